#!/bin/sh
# Fails, naming the files, when a C or C++ source of the project is not laid
# out as .clang-format says. The sources are the files git tracks when this
# folder is the top of a git work tree, else (an unpacked source tarball)
# every such file outside the build folders.
set -eu
cd "$(dirname "$0")/.."
list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files '*.c' '*.cpp' '*.h' >"$list"
else
    find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print |
        sed 's|^\./||' | LC_ALL=C sort >"$list"
fi
if [ ! -s "$list" ]; then
    echo "check-format.sh: no C or C++ source found in $(pwd) to check" >&2
    exit 1
fi
unformatted=""
while read -r file; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done <"$list"
if [ -n "$unformatted" ]; then
    echo "not formatted (run clang-format -i):$unformatted" >&2
    exit 1
fi
echo "check-format.sh: $(wc -l <"$list") sources laid out as .clang-format says"
