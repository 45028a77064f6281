#!/bin/sh
# Builds the calculator (the app preset) and starts it on this terminal,
# installing first, with apt-get, what the build needs and is missing, and
# nothing that those packages merely recommend. The
# set-up's own messages go to standard error, so that standard output holds
# the calculator's bytes alone; the calculator runs in the folder this was
# started from.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$top"
    ./scripts/install-missing.sh --no-install-recommends cmake ninja-build g++
    cmake --preset app
    cmake --build --preset app
) </dev/null >&2
exec "$top/build/app/quorlap"
