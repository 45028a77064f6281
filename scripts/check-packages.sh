#!/bin/sh
# check-packages.sh deb BUILD [ARCHITECTURE]
# check-packages.sh zip BUILD [win32|win64]
# check-packages.sh source BUILD
# Checks the package that cpack made in BUILD/packages (BUILD is a build
# folder such as build/release). Fails, saying why, when the package holds a
# file too many or too few, or a wrong program or text: the Debian package's
# program must be static, the package depend on nothing, carry LICENSE as
# its copyright and the changelog, and lintian find no error or warning in
# it; the zip's program (32-bit for win32, the default, 64-bit for win64)
# may import from KERNEL32.dll alone (no C run-time DLL, none beside it)
# and carries the version, and its texts have CR LF
# line ends; the source tarball holds the tracked files and no build or
# version-control files.
set -eu
kind=$1
packages=$(realpath "$2")/packages
case $kind in
zip) architecture=${3:-win32} ;;
*) architecture=${3:-$(dpkg --print-architecture)} ;;
esac
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(quorlap VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case $kind in
deb) package=$packages/quorlap_${version}_$architecture.deb ;;
zip) package=$packages/quorlap-$version-$architecture.zip ;;
source) package=$packages/quorlap-$version.tar.gz ;;
*)
    echo "usage: check-packages.sh deb BUILD [ARCHITECTURE] | zip BUILD [win32|win64] | source BUILD" >&2
    exit 2
    ;;
esac
if [ ! -f "$package" ]; then
    echo "$package: not made" >&2
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
problems=0
problem() {
    echo "$package: $*" >&2
    problems=$((problems + 1))
}

# same_files EXPECTED ACTUAL: the two lists, one name a line, name the same files.
same_files() {
    printf '%s\n' "$1" | sort >"$scratch/expected"
    printf '%s\n' "$2" | sort >"$scratch/actual"
    comm -23 "$scratch/expected" "$scratch/actual" | while read -r name; do
        echo "$package: missing $name" >&2
    done
    comm -13 "$scratch/expected" "$scratch/actual" | while read -r name; do
        echo "$package: not expected: $name" >&2
    done
    cmp -s "$scratch/expected" "$scratch/actual" || problems=$((problems + 1))
}

field_is() {
    actual=$(dpkg-deb -f "$package" "$1")
    [ "$actual" = "$2" ] || problem "$1 is '$actual', expected '$2'"
}

check_deb() {
    same_files "./usr/bin/quorlap
./usr/share/man/man1/quorlap.1.gz
./usr/share/doc/quorlap/copyright
./usr/share/doc/quorlap/changelog.gz
./usr/share/lintian/overrides/quorlap" "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }')"

    field_is Package quorlap
    field_is Version "$version"
    field_is Architecture "$architecture"
    field_is Section math
    # Linked statically, the program needs nothing installed beside it.
    for relation in Depends Pre-Depends Recommends; do
        field_is "$relation" ""
    done
    dpkg-deb -f "$package" Maintainer | grep -q '^[^<>]* <[^<>@]*@[^<>]*>$' ||
        problem "Maintainer is not 'name <address>'"
    [ -n "$(dpkg-deb -f "$package" Description)" ] || problem "no Description"

    dpkg-deb -x "$package" "$scratch/root"
    program=$scratch/root/usr/bin/quorlap
    man_page=$scratch/root/usr/share/man/man1/quorlap.1.gz
    if [ -f "$program" ]; then
        readelf -lW "$program" | grep -q 'INTERP' && problem "usr/bin/quorlap has a program interpreter"
        readelf -dW "$program" | grep -q '(NEEDED)' && problem "usr/bin/quorlap needs shared libraries"
        readelf -SW "$program" | grep -Eq ' \.(comment|note) ' && problem "usr/bin/quorlap keeps .comment or .note"
        if [ "$architecture" = "$(dpkg --print-architecture)" ]; then
            printf '5\n10\n10\n20\n30\n\n' | "$program" >"$scratch/transcript" 2>&1 ||
                problem "usr/bin/quorlap did not complete a run"
            grep -q 'Base area=      78.539820 cm2' "$scratch/transcript" ||
                problem "usr/bin/quorlap did not answer the radius 5"
        fi
    fi
    if [ -f "$man_page" ]; then
        gzip -cd "$man_page" | cmp -s - docs/quorlap.1 ||
            problem "the man page is not docs/quorlap.1 compressed with gzip"
    fi
    docs=$scratch/root/usr/share/doc/quorlap
    if [ -f "$docs/changelog.gz" ]; then
        gzip -cd "$docs/changelog.gz" | cmp -s - changelog || problem "changelog.gz is not the changelog"
        latest=$(sed -n '1s/^quorlap (\([^)]*\)).*/\1/p' changelog)
        [ "$latest" = "$version" ] || problem "the changelog's latest entry is '$latest', not $version"
    fi
    if [ -f "$docs/copyright" ]; then
        head -n 1 "$docs/copyright" |
            grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            problem "the copyright file is not in the machine-readable format"
        # The last paragraph's text, unfolded, is LICENSE from its permission notice on.
        awk '/^License:/ { text = "" ; next } /^ / { line = substr($0, 2); if (line == ".") line = ""; text = text line "\n" } END { printf "%s", text }' \
            "$docs/copyright" >"$scratch/license"
        sed -n '/^Permission/,$p' LICENSE | cmp -s - "$scratch/license" ||
            problem "the copyright file's license is not LICENSE"
        grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' LICENSE)" "$docs/copyright" ||
            problem "the copyright file does not name LICENSE's holder"
    fi
    # Debian's own checks: any error or warning fails.
    lintian --fail-on error,warning --display-info "$package" >"$scratch/lintian" 2>&1 ||
        problem "lintian found errors or warnings"
    grep -v 'running with root privileges' "$scratch/lintian" >&2 || true
}

# crlf_text FILE: every line of FILE ends in CR LF, and nothing in it but
# printable text, tabs and line ends.
crlf_text() {
    awk '!/\r$/ { bad = 1 } END { exit bad }' "$1" || problem "$(basename "$1") has a line without CR LF"
    tr -d '\r\n\t' <"$1" | LC_ALL=C grep -q '[[:cntrl:]]' &&
        problem "$(basename "$1") holds control characters"
    return 0
}

check_zip() {
    top=quorlap-$version-$architecture
    case $architecture in
    win32) format=pei-i386 objdump=i686-w64-mingw32-objdump ;;
    win64) format=pei-x86-64 objdump=x86_64-w64-mingw32-objdump ;;
    *)
        echo "check-packages.sh: no Windows zip for $architecture (win32 or win64)" >&2
        exit 2
        ;;
    esac
    same_files "$top/quorlap.exe
$top/README.txt
$top/quorlap.txt
$top/LICENSE.txt
$top/changelog.txt" "$(unzip -Z1 "$package" | grep -v '/$')"

    unzip -q "$package" -d "$scratch"
    program=$scratch/$top/quorlap.exe
    if [ -f "$program" ]; then
        dump=$($objdump -p "$program")
        printf '%s\n' "$dump" | grep -q "file format $format\$" || problem "quorlap.exe is not a $format program"
        libraries=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]')
        for library in $libraries; do
            case $library in
            KERNEL32.DLL) ;;
            *) problem "quorlap.exe imports from $library, not KERNEL32.dll alone" ;;
            esac
        done
        # The version resource's texts are UTF-16.
        strings -e l -n 3 "$program" >"$scratch/resource"
        for value in ProductVersion "$version" "$(sed -n 's/^\(Copyright (c) .*\)/\1. MIT License./p' LICENSE)"; do
            grep -qxF "$value" "$scratch/resource" || problem "quorlap.exe's version resource has no '$value'"
        done
    fi
    for text in README.md:README.txt LICENSE:LICENSE.txt changelog:changelog.txt; do
        source=${text%%:*}
        shipped=$scratch/$top/${text#*:}
        if [ -f "$shipped" ]; then
            crlf_text "$shipped"
            sed 's/$/\r/' "$source" | cmp -s - "$shipped" || problem "${text#*:} is not $source"
        fi
    done
    manual=$scratch/$top/quorlap.txt
    if [ -f "$manual" ]; then
        crlf_text "$manual"
        cr=$(printf '\r')
        for heading in NAME SYNOPSIS DESCRIPTION ENVIRONMENT 'EXIT STATUS' EXAMPLE DIAGNOSTICS 'SEE ALSO'; do
            grep -q "^$heading$cr\$" "$manual" || problem "quorlap.txt has no $heading section"
        done
    fi
}

check_source() {
    top=quorlap-$version
    tar -tzf "$package" | grep -v '/$' | sed "s|^$top/||" >"$scratch/members"
    grep -E '^build/|(^|/)\.git(/|$)' "$scratch/members" >"$scratch/unwanted" &&
        problem "holds build or version-control files: $(head -n 3 "$scratch/unwanted" | tr '\n' ' ')"
    if git rev-parse --git-dir >/dev/null 2>&1; then
        git ls-files | grep -vx '.gitignore' | sort >"$scratch/tracked"
        sort "$scratch/members" | comm -23 "$scratch/tracked" - >"$scratch/left_out"
        [ -s "$scratch/left_out" ] && problem "leaves out $(head -n 3 "$scratch/left_out" | tr '\n' ' ')"
    fi
    return 0
}

"check_$kind"
if [ "$problems" -gt 0 ]; then
    exit 1
fi
echo "$package: as expected"
