#!/bin/sh
# check-reproducible.sh BUILD...
# Builds every package that cpack made in the BUILD folders (such as
# build/release, build/arm64, build/win32) a second time, as another builder
# would, and fails, saying where, unless each one is the same bytes as the
# first and every time stamp in it is the first's SOURCE_DATE_EPOCH.
#
# The second builds start from the source tarball in the first BUILD's
# packages folder, unpacked and committed as the top of another git
# repository (as a packaging repository keeps it), at a path with glob
# characters in it, and built with SOURCE_DATE_EPOCH unset, so they also
# show that the tarball gives the clone's packages and carries its own
# epoch; the tarball they make again, from that copy and from a plain one
# in no work tree, must be the same bytes too. As root,
# Wine and qemu cannot run in them: building and packaging run nothing of
# the target. They build the program and its package alone
# (no tests or benchmarks) with each BUILD's build type and toolchain, with
# CMake's default generator, and under every variation of the builder that
# this machine allows, all at once, as Debian's reprotest does. The table at
# the start names each variation, and those that cannot be made here.
set -eu
cd "$(dirname "$0")/.."
[ "$#" -gt 0 ] || {
    echo "usage: check-reproducible.sh BUILD..." >&2
    exit 2
}
firsts=""
for build in "$@"; do firsts="$firsts $(realpath "$build")"; done
set -- $firsts
version=$(sed -n 's/^project(quorlap VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tarball=$1/packages/quorlap-$version.tar.gz
epoch=$(sed -n 's/^set(ENV{SOURCE_DATE_EPOCH} \([0-9]*\))$/\1/p' "$1/CPackProjectConfig.cmake")
[ -n "$epoch" ] || {
    echo "$1: no SOURCE_DATE_EPOCH in CPackProjectConfig.cmake" >&2
    exit 1
}
[ -f "$tarball" ] || {
    echo "$tarball: not made (cpack --config $1/CPackSourceConfig.cmake)" >&2
    exit 1
}
scratch=$(mktemp -d)
chmod 0755 "$scratch"
trap 'rm -rf "$scratch"' EXIT

# ---- the variations ----
rows=""
row() { rows="$rows$(printf '%-12s %-34s %s' "$1" "$2" "$3")
"; }
missing=""
not_varied() {
    row "$1" "NOT VARIED" "$2"
    missing="${missing:+$missing, }$1"
}
as_root=""
[ "$(id -u)" -eq 0 ] && as_root=yes

row "build path" "$1" "$scratch/second-build-path/.../br[x]/build-N"
row "source" "the git work tree" "the source tarball, committed into another git repository"
row "epoch from" "its configuration's" "the tarball's .source-date-epoch, not that commit's (SOURCE_DATE_EPOCH unset)"
row "generator" "$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt")" "CMake's default (Unix Makefiles)"
row "umask" "$(umask)" "0077"
first_jobs=$(nproc)
second_jobs=$((first_jobs > 2 ? 2 : 1))
if [ "$first_jobs" -gt 1 ]; then
    row "jobs" "$first_jobs (test.sh's)" "$second_jobs"
else
    not_varied "jobs" "one processor"
fi
row "TZ" "${TZ:-unset}" "GMT-14"
# reprotest's second locale, compiled into a folder of its own when the
# system has none: nothing is added to the system.
second_locale=fr_CH.UTF-8
LOCPATH=$scratch/locale
mkdir "$LOCPATH"
if localedef -i fr_CH -f UTF-8 "$LOCPATH/$second_locale" >/dev/null 2>&1; then
    chmod -R a+rX "$LOCPATH"
    row "locale" "LANG=${LANG:-unset} LC_ALL=${LC_ALL:-unset}" "LANG=LC_ALL=$second_locale LANGUAGE=fr_CH:fr"
else
    second_locale=C.UTF-8
    row "locale" "LANG=${LANG:-unset} LC_ALL=${LC_ALL:-unset}" "LANG=LC_ALL=C.UTF-8 LANGUAGE=fr_CH:fr"
    [ "${LANG:-}${LC_ALL:-}" = C.UTF-8 ] && not_varied "locale" "no fr_CH locale (localedef and the locales package)"
fi
export LOCPATH
row "HOME" "$HOME" "/nonexistent/second-build"
row "PATH" "\$PATH" "\$PATH:/i_capture_the_path"
row "environment" "" "CAPTURE_ENVIRONMENT=i_capture_the_environment"
if [ -n "$as_root" ]; then
    # A uid and gid that no user or group has: no user is added to the system.
    builder=$((200000 + $$ % 100000))
    while getent passwd "$builder" >/dev/null || getent group "$builder" >/dev/null; do
        builder=$((builder + 1))
    done
    row "user" "$(id -un) ($(id -u):$(id -g))" "no user's ($builder:$builder)"
    row "hostname" "$(hostname)" "second-build-host (own UTS namespace)"
    row "domainname" "$(domainname 2>/dev/null || echo '(none)')" "second-build-domain"
else
    not_varied "user" "not root: no second user"
    not_varied "hostname" "not root: no UTS namespace"
fi
# Where Wine's and qemu's programs are, for the second builds to find none
# of them runnable.
target_runners=""
for runner in wine wine64 wineserver /usr/lib/wine/wine /usr/lib/wine/wine64 \
    /usr/lib/wine/wineserver /usr/lib/wine/wineserver64 qemu-aarch64-static qemu-aarch64; do
    found=$(command -v "$runner" 2>/dev/null || true)
    [ -n "$found" ] && [ -f "$found" ] && target_runners="$target_runners $found"
done
if [ -n "$as_root" ]; then
    row "Wine, qemu" "runnable" "cannot run (/bin/false mounted over each)"
else
    not_varied "Wine, qemu" "not root: no mount over them"
fi
fuse=""
if [ -n "$as_root" ]; then
    row "filesystem" "$(stat -f -c %T "$1")" "tmpfs (a mount of its own)"
    if command -v disorderfs >/dev/null 2>&1 && [ -c /dev/fuse ]; then
        fuse=yes
        row "file order" "the filesystem's" "disorderfs over the tmpfs: entries shuffled"
    else
        not_varied "file order" "no disorderfs or no /dev/fuse"
    fi
else
    not_varied "filesystem" "not root: no tmpfs mount"
    not_varied "file order" "not root: no FUSE mount"
fi
faketime=""
if command -v faketime >/dev/null 2>&1; then
    faketime=yes
    row "clock" "now" "400 days ahead (faketime, libfaketime)"
else
    not_varied "clock" "no faketime"
fi
setarch=""
if setarch "$(uname -m)" -R --uname-2.6 true 2>/dev/null; then
    setarch=yes
    row "kernel" "$(uname -r)" "$(setarch "$(uname -m)" --uname-2.6 uname -r) (setarch --uname-2.6)"
    row "ASLR" "as the system has it" "off (setarch -R)"
else
    not_varied "kernel" "setarch cannot change the kernel version"
    not_varied "ASLR" "setarch cannot turn it off"
fi
printf '%-12s %-34s %s\n' variation "first build" "second build"
printf '%s' "$rows"
echo "All of these are in one second build of each target."

# ---- the second builds ----
# Run as root in a mount and UTS namespace of its own (so that its mounts
# and host name go with it), or as the user without either.
place=$scratch/second-build-path
mkdir -p "$place"
cat >"$scratch/second-build.sh" <<'EOF'
set -eu
if [ -n "$as_root" ]; then
    mount -t tmpfs -o mode=0755 tmpfs "$place"
    hostname second-build-host
    domainname second-build-domain 2>/dev/null || true
    if [ -n "$fuse" ]; then
        mkdir "$place/lower" "$place/tree"
        disorderfs --shuffle-dirents=yes --multi-user=yes --quiet "$place/lower" "$place/tree" >/dev/null
        tree=$place/tree
        chown "$builder:$builder" "$place/lower"
    else
        tree=$place
    fi
    chown "$builder:$builder" "$place" "$tree"
    for runner in $target_runners; do mount --bind /bin/false "$runner"; done
    as_builder="setpriv --reuid=$builder --regid=$builder --clear-groups"
else
    tree=$place
    as_builder=""
fi
status=0
$as_builder sh -c "$build_script" second-build "$tree" || status=$?
[ -n "$fuse" ] && umount "$tree"
exit $status
EOF
cat >"$scratch/build-as-builder.sh" <<'EOF'
set -eu
tree=$1
umask 0077
unset SOURCE_DATE_EPOCH
export TZ=GMT-14 LANG=$second_locale LC_ALL=$second_locale LANGUAGE=fr_CH:fr HOME=/nonexistent/second-build \
    PATH=$PATH:/i_capture_the_path CAPTURE_ENVIRONMENT=i_capture_the_environment
cd "$tree"
mkdir "br[x]" && cd "br[x]"
tar -xzf "$unpacked_tarball"
cd "quorlap-$version"
# The other repository, its files the tarball's, committed at a time of its own.
git init -q .
git add .
GIT_COMMITTER_DATE=@1000000000 GIT_AUTHOR_DATE=@1000000000 git -c user.name=other -c user.email=other@invalid \
    commit -q -m "the tarball, committed"
wrap=""
[ -n "$setarch" ] && wrap="setarch $(uname -m) -R --uname-2.6"
[ -n "$faketime" ] && wrap="$wrap faketime -f +400d"
# What the builds see, as a check that the variations took effect.
echo "the second build sees: user $(id -u), umask $(umask), $(stat -f -c %T .) $($wrap date '+%Y-%m-%d %Z'), host $(hostname), kernel $($wrap uname -r), LC_ALL=$(locale 2>/dev/null | sed -n 's/^LC_TIME=//p')"
index=0
while [ -f "$configures/$((index + 1))" ]; do
    index=$((index + 1))
    # Beside the source folder, not in it: the tarball made again from it
    # takes every file there.
    build=../build-$index
    # The configure line's arguments, one a line.
    set --
    while IFS= read -r argument; do set -- "$@" "$argument"; done <"$configures/$index"
    {
        $wrap cmake -S . -B "$build" "$@" &&
            $wrap cmake --build "$build" -j "$second_jobs" &&
            (cd "$build" && $wrap cpack)
    } >"$build.log" 2>&1 || {
        cat "$build.log" >&2
        echo "the second build $index ($*) failed" >&2
        exit 1
    }
    if [ "$index" -eq 1 ]; then
        $wrap cpack --config "$build/CPackSourceConfig.cmake" >>"$build.log" 2>&1 || {
            cat "$build.log" >&2
            echo "the second build's source tarball failed" >&2
            exit 1
        }
    fi
    cp "$build"/packages/*.deb "$build"/packages/*.zip "$build"/packages/*.tar.gz "$results/" 2>/dev/null || true
    sed -n "s|^-- \(Time stamps of the packages: .*\)|build $index: \1|p" "$build.log" >>"$results/epochs"
done
# The tarball again from a plain unpacked copy, in no git work tree and
# configured inside itself: every file it holds, less the build's own.
mkdir "$tree/plain" && cd "$tree/plain"
tar -xzf "$unpacked_tarball"
cd "quorlap-$version"
{
    $wrap cmake -S . -B obj -DBUILD_TESTING=OFF && $wrap cpack --config obj/CPackSourceConfig.cmake
} >../plain.log 2>&1 || {
    cat ../plain.log >&2
    echo "the source tarball from a plain copy failed" >&2
    exit 1
}
cp "obj/packages/quorlap-$version.tar.gz" "$results/plain-quorlap-$version.tar.gz"
EOF

cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
configures=$scratch/configure
mkdir "$configures"
index=0
for first in "$@"; do
    index=$((index + 1))
    {
        echo "-DCMAKE_BUILD_TYPE=$(cached "$first" CMAKE_BUILD_TYPE)"
        echo "-DBUILD_TESTING=OFF"
        echo "-DQUORLAP_PACKAGE_MAINTAINER=$(cached "$first" QUORLAP_PACKAGE_MAINTAINER)"
        toolchain=$(cached "$first" CMAKE_TOOLCHAIN_FILE)
        if [ -n "$toolchain" ]; then
            echo "-DCMAKE_TOOLCHAIN_FILE=${toolchain#"$(pwd)"/}"
        else
            echo "-DCMAKE_C_COMPILER=$(cached "$first" CMAKE_C_COMPILER)"
            echo "-DCMAKE_CXX_COMPILER=$(cached "$first" CMAKE_CXX_COMPILER)"
        fi
    } >"$configures/$index"
done
chmod -R a+rX "$configures"
results=$scratch/results
mkdir "$results"
chmod 0777 "$results"
mkdir "$scratch/first"
cp "$tarball" "$scratch/first/"
chmod -R a+rX "$scratch/first"
export as_root place fuse builder target_runners faketime setarch second_jobs second_locale version configures results
export unpacked_tarball=$scratch/first/$(basename "$tarball")
build_script=$(cat "$scratch/build-as-builder.sh")
export build_script
started=$(date +%s)
if [ -n "$as_root" ]; then
    unshare --mount --uts --propagation private sh "$scratch/second-build.sh"
else
    sh "$scratch/second-build.sh"
fi
echo "second builds: $(($(date +%s) - started)) s"
cat "$results/epochs"

# ---- the comparison ----
problems=0
problem() {
    echo "$name: $*" >&2
    problems=$((problems + 1))
}
table=""
export TZ=UTC
for first in "$@" "$tarball"; do
    if [ "$first" = "$tarball" ]; then
        packages=$tarball
    else
        packages=$(ls "$first"/packages/*.deb "$first"/packages/*.zip 2>/dev/null || true)
    fi
    [ -n "$packages" ] || {
        echo "$first/packages: no package made" >&2
        problems=$((problems + 1))
    }
    for package in $packages; do
        name=$(basename "$package")
        second=$results/$name
        if [ ! -f "$second" ]; then
            problem "not made by the second build"
            table="$table$(printf '%-32s %s' "$name" "NOT MADE")
"
            continue
        fi
        if cmp -s "$package" "$second"; then
            result="same ($(sha256sum "$package" | cut -c1-16)...)"
        else
            result="DIFFERENT"
            problem "the two builds differ"
            for build in 1 2; do
                mkdir -p "$scratch/$build"
                [ "$build" = 1 ] && from=$package || from=$second
                case $name in
                *.deb) dpkg-deb -R "$from" "$scratch/$build/root" ;;
                *.zip) unzip -q "$from" -d "$scratch/$build/root" ;;
                *.tar.gz) mkdir "$scratch/$build/root" && tar -xzf "$from" -C "$scratch/$build/root" ;;
                esac
            done
            diff -r "$scratch/1/root" "$scratch/2/root" >&2 || true
            rm -rf "$scratch/1" "$scratch/2"
        fi
        table="$table$(printf '%-32s %s' "$name" "$result")
"

        # Every time stamp is the epoch: the archive members' (unzip shows
        # the zip's exact Unix times) and the Windows program's header's.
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
            # The PE header's TimeDateStamp, 8 bytes into the header that
            # the 32-bit field at 0x3c points to, for any Windows target.
            unzip -p "$package" '*/quorlap.exe' >"$scratch/quorlap.exe"
            header=$(od -An -tu4 -j 60 -N 4 "$scratch/quorlap.exe" | tr -d ' ')
            stamp=$(od -An -tu4 -j $((header + 8)) -N 4 "$scratch/quorlap.exe" | tr -d ' ')
            [ "$stamp" = "$epoch" ] || problem "quorlap.exe's header time stamp is $stamp, not $epoch"
            ;;
        *.tar.gz)
            stamps=$(tar -tvzf "$package" --full-time | awk '{ print $4 " " $5 }')
            expected=$(date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
            ;;
        esac
        # Spaces squeezed on both sides: a day below 10 is padded with one.
        expected=$(printf '%s\n' "$expected" | tr -s ' ')
        unexpected=$(printf '%s\n' "$stamps" | tr -s ' ' | grep -vxF "$expected" || true)
        [ -z "$unexpected" ] || problem "time stamps other than $epoch: $(printf '%s\n' "$unexpected" | sort -u | tr '\n' ';')"
    done
done
name="$(basename "$tarball") from a plain copy"
if cmp -s "$tarball" "$results/plain-$(basename "$tarball")"; then
    result="same"
else
    result="DIFFERENT"
    problem "the tarball made again from a plain unpacked copy differs"
fi
table="$table$(printf '%-32s %s' "  again, from a plain copy" "$result")
"
printf '\n%-32s %s\n%s' package "second build against the first" "$table"
if [ -n "$missing" ]; then
    echo "not varied on this machine: $missing"
fi
[ "$problems" -eq 0 ] || exit 1
echo "the packages are the same bytes from the second builds, time stamps $epoch"
