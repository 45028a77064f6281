#!/bin/sh
# step_count_check.sh STEP_COUNT BARE_FLOOR: the counter on the bare floor,
# whose run with empty input is known: execve, one read, one write and
# exit_group, and its main called once, its instructions fewer than the
# whole run's.
set -eu
report=$(mktemp)
trap 'rm -f "$report"' EXIT
main=$(nm "$2" | awk '/ bare_floor_main$/ { print $1 }')
"$1" "$report" "bare_floor_main=$main" -- "$2" </dev/null >/dev/null
cat "$report"
awk '
    $1 == "instructions" { total = $2 }
    $1 == "system_calls" { calls = $2 }
    $1 == "status" { status = $2 }
    $1 == "function" { main_calls = $3; main_instructions = $4 }
    END {
        ok = calls == 4 && status == 0 && main_calls == 1 && main_instructions > 0 &&
             main_instructions < total
        exit ok ? 0 : 1
    }' "$report"
