#!/bin/sh
# check-reproducible.sh BUILD
# Makes the package that cpack made in BUILD/packages (BUILD is a build
# folder such as build/release or build/win32) a second time, from a copy of
# the source tree in another folder and in another build folder, and fails,
# saying where, unless the two packages are the same bytes and every time
# stamp in them is BUILD's SOURCE_DATE_EPOCH. The second build is of the
# program and its package alone (no tests or benchmarks), with BUILD's
# compiler, toolchain and build type.
set -eu
first=$(realpath "$1")
cd "$(dirname "$0")/.."
again=$(dirname "$first")/reproduce-$(basename "$first")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cached() { sed -n "s/^$1:[A-Z]*=//p" "$first/CMakeCache.txt"; }
epoch=$(sed -n 's/^set(ENV{SOURCE_DATE_EPOCH} \([0-9]*\))$/\1/p' "$first/CPackProjectConfig.cmake")
if [ -z "$epoch" ]; then
    echo "$first: no SOURCE_DATE_EPOCH in CPackProjectConfig.cmake" >&2
    exit 1
fi

# The copy: what git tracks or would track, as it is now in the tree.
rm -rf "$again"
mkdir -p "$again/source"
if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        tar -cf - --null --ignore-failed-read -T - | tar -xf - -C "$again/source"
else
    tar -cf - --exclude=./build . | tar -xf - -C "$again/source"
fi
set -- -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" -DBUILD_TESTING=OFF \
    -DCMAKE_C_COMPILER="$(cached CMAKE_C_COMPILER)" -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" \
    -DQUORLAP_PACKAGE_MAINTAINER="$(cached QUORLAP_PACKAGE_MAINTAINER)"
toolchain=$(cached CMAKE_TOOLCHAIN_FILE)
if [ -n "$toolchain" ]; then
    set -- "$@" -DCMAKE_TOOLCHAIN_FILE="$again/source/${toolchain#"$(pwd)"/}"
fi
SOURCE_DATE_EPOCH=$epoch cmake -S "$again/source" -B "$again/build" -G "$(cached CMAKE_GENERATOR)" "$@" >"$scratch/log" 2>&1 &&
    cmake --build "$again/build" >>"$scratch/log" 2>&1 &&
    (cd "$again/build" && cpack) >>"$scratch/log" 2>&1 || {
    cat "$scratch/log" >&2
    echo "$again: the second build failed" >&2
    exit 1
}

# The binutils of the zip's processor.
objdump_for() {
    case $1 in
    *-win64.zip) tool=x86_64-w64-mingw32-objdump ;;
    *) tool=i686-w64-mingw32-objdump ;;
    esac
    shift
    "$tool" "$@"
}

problems=0
problem() {
    echo "$name: $*" >&2
    problems=$((problems + 1))
}
for second in "$again"/build/packages/*.deb "$again"/build/packages/*.zip; do
    [ -f "$second" ] || continue
    name=$(basename "$second")
    package=$first/packages/$name
    if [ ! -f "$package" ]; then
        problem "made by the second build, not in $first/packages"
        continue
    fi
    sha256sum "$package" "$second"
    if ! cmp -s "$package" "$second"; then
        problem "the two builds differ"
        for build in 1 2; do
            mkdir "$scratch/$build"
            [ "$build" = 1 ] && from=$package || from=$second
            case $name in
            *.deb) dpkg-deb -R "$from" "$scratch/$build/root" ;;
            *.zip) unzip -q "$from" -d "$scratch/$build/root" ;;
            esac
        done
        diff -r "$scratch/1/root" "$scratch/2/root" >&2 || true
    fi

    # Every time stamp is the epoch: the archive members' (unzip shows the
    # zip's exact Unix times) and the Windows program's header's.
    export TZ=UTC
    case $name in
    *.deb)
        stamps=$(for part in --ctrl-tarfile --fsys-tarfile; do
            dpkg-deb "$part" "$package" | tar -tv --full-time | awk '{ print $4 " " $5 }'
        done)
        expected=$(date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
        stamps="$stamps
$(ar tv "$package" | awk '{ print $4 " " $5 " " $6 " " $7 }')"
        expected="$expected
$(date -d "@$epoch" '+%b %e %H:%M %Y')"
        ;;
    *.zip)
        stamps=$(unzip -Z -T "$package" | awk '/^[-d]/ { print $7 }')
        expected=$(date -d "@$epoch" '+%Y%m%d.%H%M%S')
        unzip -p "$package" '*/quorlap.exe' >"$scratch/quorlap.exe"
        stamps="$stamps
$(objdump_for "$name" -p "$scratch/quorlap.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')"
        expected="$expected
$(date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')"
        ;;
    esac
    # Spaces squeezed on both sides: a day below 10 is padded with one.
    expected=$(printf '%s\n' "$expected" | tr -s ' ')
    unexpected=$(printf '%s\n' "$stamps" | tr -s ' ' | grep -vxF "$expected" || true)
    [ -z "$unexpected" ] || problem "time stamps other than $epoch: $(printf '%s\n' "$unexpected" | sort -u | tr '\n' ';')"
done
if [ -z "${name:-}" ]; then
    echo "$again/build/packages: no package made" >&2
    exit 1
fi
[ "$problems" -eq 0 ] || exit 1
echo "$first: the packages are the same from a second build in $again, time stamps $epoch"
