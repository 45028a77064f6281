#!/bin/sh
# check-packages.sh deb BUILD [ARCHITECTURE]
# check-packages.sh zip BUILD
# Checks the package that cpack made in BUILD/packages (BUILD is a build
# folder such as build/release). Fails, saying why, when the package holds a
# file too many or too few, or a wrong program or text: the Debian package's
# program must be static and the package depend on nothing; the zip's
# program may import from KERNEL32.dll alone (no C run-time DLL, none beside
# it) and its texts have CR LF line ends.
set -eu
kind=$1
packages=$(realpath "$2")/packages
architecture=${3:-$(dpkg --print-architecture)}
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(quorlap VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case $kind in
deb) package=$packages/quorlap_${version}_$architecture.deb ;;
zip) package=$packages/quorlap-$version-win32.zip ;;
*)
    echo "usage: check-packages.sh deb BUILD [ARCHITECTURE] | zip BUILD" >&2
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
./usr/share/man/man1/quorlap.1.gz" "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }')"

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
    top=quorlap-$version-win32
    same_files "$top/quorlap.exe
$top/README.txt
$top/quorlap.txt" "$(unzip -Z1 "$package" | grep -v '/$')"

    unzip -q "$package" -d "$scratch"
    program=$scratch/$top/quorlap.exe
    if [ -f "$program" ]; then
        dump=$(i686-w64-mingw32-objdump -p "$program")
        printf '%s\n' "$dump" | grep -q 'file format pei-i386' || problem "quorlap.exe is not a 32-bit program"
        libraries=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]')
        for library in $libraries; do
            case $library in
            KERNEL32.DLL) ;;
            *) problem "quorlap.exe imports from $library, not KERNEL32.dll alone" ;;
            esac
        done
    fi
    readme=$scratch/$top/README.txt
    if [ -f "$readme" ]; then
        crlf_text "$readme"
        sed 's/$/\r/' README.md | cmp -s - "$readme" || problem "README.txt is not README.md"
    fi
    manual=$scratch/$top/quorlap.txt
    if [ -f "$manual" ]; then
        crlf_text "$manual"
        cr=$(printf '\r')
        for heading in NAME SYNOPSIS DESCRIPTION ENVIRONMENT 'EXIT STATUS' EXAMPLE DIAGNOSTICS 'SEE ALSO'; do
            grep -q "^$heading$cr\$" "$manual" || problem "quorlap.txt has no $heading section"
        done
    fi
}

"check_$kind"
if [ "$problems" -gt 0 ]; then
    exit 1
fi
echo "$package: as expected"
