#!/bin/sh
# check-packages.sh deb BUILD [ARCHITECTURE]
# check-packages.sh zip BUILD [win32|win64]
# check-packages.sh source BUILD
# Checks the package that cpack made in BUILD/packages (BUILD is a build
# folder such as build/release). Fails, saying why, when the package holds a
# file too many or too few, or a wrong program or text: the Debian package's
# program must be static and run (under qemu for arm64 and riscv64), the
# package depend on nothing, carry LICENSE as its copyright and the changelog, have the
# Installed-Size that dpkg computes, and lintian find no error or warning in
# it; the zip's program (32-bit for win32, the default, 64-bit for win64) may import from KERNEL32.dll alone (no C run-time
# DLL, none beside it) and carries the version, and its texts have CR LF
# line ends; the source tarball holds exactly the tracked files and its
# epoch. In every package the entries are in sorted order, folders and
# programs 0755 and other files 0644, owned by root; the zip records no
# owner at all. The man page's version is the project's.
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

# listed LISTING: LISTING has lines "MODE OWNER NAME" (MODE as ls shows it,
# OWNER as user/group or uid/gid): each entry is a folder or program of
# mode 0755 or another file of 0644, owned by OWNER_IS, and the names come
# in sorted order, each folder's entries after it, by name.
listed() {
    printf '%s\n' "$1" | awk -v owner="$2" '
        $1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$/ { print "mode " $1 " of " $3 }
        owner != "" && $2 != owner { print "owner " $2 " of " $3 }' >"$scratch/modes"
    [ -s "$scratch/modes" ] && problem "$(head -n 3 "$scratch/modes" | tr '\n' ';')"
    printf '%s\n' "$1" | awk '{ print $3 }' | tr '/' '\001' >"$scratch/order"
    LC_ALL=C sort -c "$scratch/order" 2>/dev/null || problem "the entries are not in sorted order"
    return 0
}

# The version in the man page's .TH line, as "quorlap VERSION".
man_page_version() {
    th=$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "quorlap \([^"]*\)".*/\1/p' docs/quorlap.1)
    [ "$th" = "$version" ] || problem "docs/quorlap.1's .TH line gives version '$th', not $version"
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

    man_page_version
    for part in --ctrl-tarfile --fsys-tarfile; do
        listed "$(dpkg-deb "$part" "$package" | tar -tv | awk '{ print $1, $2, $6 }')" root/root
    done
    ar tv "$package" | awk '$1 != "rw-r--r--" || $2 != "0/0" { print }' >"$scratch/members"
    [ -s "$scratch/members" ] && problem "ar members not 0644 and 0/0: $(tr '\n' ';' <"$scratch/members")"
    # dpkg-gencontrol's size: each file rounded up to a KiB, a KiB for each
    # other entry (the folders, the top one included).
    size=$(dpkg-deb --fsys-tarfile "$package" | tar -tv |
        awk '$1 ~ /^-/ { kib += int(($3 + 1023) / 1024); next } { kib += 1 } END { print kib }')
    field_is Installed-Size "$size"

    dpkg-deb -x "$package" "$scratch/root"
    program=$scratch/root/usr/bin/quorlap
    man_page=$scratch/root/usr/share/man/man1/quorlap.1.gz
    if [ -f "$program" ]; then
        readelf -lW "$program" | grep -q 'INTERP' && problem "usr/bin/quorlap has a program interpreter"
        readelf -dW "$program" | grep -q '(NEEDED)' && problem "usr/bin/quorlap needs shared libraries"
        readelf -SW "$program" | grep -Eq ' \.(comment|note) ' && problem "usr/bin/quorlap keeps .comment or .note"
        case $architecture in
        "$(dpkg --print-architecture)") runner="" ;;
        arm64) runner=qemu-aarch64-static ;;
        riscv64) runner=qemu-riscv64-static ;;
        *) runner=none ;;
        esac
        if [ "$runner" = none ]; then
            problem "no way to run a program for $architecture here"
        else
            printf '5\n10\n10\n20\n30\n\n' | $runner "$program" >"$scratch/transcript" 2>&1 ||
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
    # Debian's own checks: any error or warning fails. Its caches go to the
    # scratch folder, not to /tmp, where lintian would leave them.
    mkdir "$scratch/tmp"
    TMPDIR=$scratch/tmp lintian --fail-on error,warning --display-info "$package" >"$scratch/lintian" 2>&1 ||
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
    man_page_version
    listed "$(unzip -Z "$package" | awk '/^[-d]/ { print $1, "", $9 }')" ""
    unzip -Zv "$package" | grep -q 'Unix UID/GID\|ID 0x7875' && problem "records the builder's uid and gid"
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
    for text in docs/windows/README.txt:README.txt LICENSE:LICENSE.txt changelog:changelog.txt; do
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
    listed "$(tar -tvzf "$package" | awk '{ print $1, $2, $6 }')" root/root
    tar -tzf "$package" | grep -v '/$' | sed "s|^$top/||" | sort >"$scratch/members"
    grep -E '^build/|(^|/)\.git(/|$)' "$scratch/members" >"$scratch/unwanted" &&
        problem "holds build or version-control files: $(head -n 3 "$scratch/unwanted" | tr '\n' ' ')"
    epoch=$(sed -n 's/^set(ENV{SOURCE_DATE_EPOCH} \([0-9]*\))$/\1/p' "$packages/../CPackProjectConfig.cmake")
    shipped_epoch=$(tar -xzOf "$package" "$top/.source-date-epoch" 2>/dev/null || true)
    [ "$shipped_epoch" = "$epoch" ] || problem "its .source-date-epoch is '$shipped_epoch', not $epoch"
    # This work tree alone is safe to git, whoever owns it.
    git_here() { git -c safe.directory="$(pwd -P)" "$@"; }
    if [ "$(git_here rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        # Exactly what git tracks (and is in the work tree), and the epoch.
        { git_here ls-files --cached; echo .source-date-epoch; } | grep -vx '.gitignore' | while read -r file; do
            [ -f "$file" ] && [ ! -L "$file" ] && printf '%s\n' "$file"
            [ "$file" = .source-date-epoch ] && printf '%s\n' "$file"
        done | sort -u >"$scratch/tracked"
        comm -23 "$scratch/tracked" "$scratch/members" >"$scratch/left_out"
        [ -s "$scratch/left_out" ] && problem "leaves out $(head -n 3 "$scratch/left_out" | tr '\n' ' ')"
        comm -13 "$scratch/tracked" "$scratch/members" >"$scratch/untracked"
        [ -s "$scratch/untracked" ] && problem "holds untracked files: $(head -n 3 "$scratch/untracked" | tr '\n' ' ')"
    else
        problem "cannot tell the tracked files: $(pwd -P) is not the top of a git work tree"
    fi
    return 0
}

"check_$kind"
if [ "$problems" -gt 0 ]; then
    exit 1
fi
echo "$package: as expected"
