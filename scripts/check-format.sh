#!/bin/sh
# Fails, naming the files, when a C or C++ source of the project is not laid
# out as .clang-format says.
set -eu
cd "$(dirname "$0")/.."
unformatted=""
for file in $(git ls-files '*.c' '*.cpp' '*.h'); do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
    echo "not formatted (run clang-format -i):$unformatted" >&2
    exit 1
fi
