#!/bin/sh
# wine-run.sh LOADER PREFIX PROGRAM [ARGUMENT...]: runs a Windows program
# under Wine, quietly, through LOADER (wine, or the 64-bit loader) with its
# prefix at PREFIX. The first run creates the prefix; runs started at the
# same time wait for it instead of racing to create it too.
# wine-run.sh LOADER PREFIX --start-server | --stop-server: one Wine server
# for a whole test run, so that each test does not start its own.
set -e
loader=$1
WINEPREFIX=$2
shift 2
WINEDEBUG=-all
# No menu builder: it would write menus, desktop entries and MIME types
# into the user's home folder.
WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# A loader given by its path starts the program's children too, as Debian's
# own wrapper has it do.
case $loader in /*) WINELOADER=$loader && export WINELOADER ;; esac
if [ ! -f "$WINEPREFIX/.ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # No .NET or HTML engine to offer: the prefix is for console programs.
    flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/.ready" ] ||
        { WINEDLLOVERRIDES="mscoree,mshtml=;$WINEDLLOVERRIDES" "$1" wineboot -i && wineserver -w &&
          touch "$WINEPREFIX/.ready"; }' sh "$loader"
fi
case $1 in
--start-server)
    # Lingers a while after its last client, should the stop never come.
    # Neither it nor the services Wine starts may keep the caller's output
    # open: CTest waits for that.
    wineserver -p60 </dev/null >/dev/null 2>&1
    exec "$loader" cmd /c exit 0 </dev/null >/dev/null 2>&1 ;;
--stop-server)
    wineserver -k 2>/dev/null || true # not running: nothing to stop
    # The server's folder in the temporary directory, named for the
    # prefix's device and inode, goes too: it would outlive the prefix.
    device=$(stat -c %D "$WINEPREFIX" 2>/dev/null) || exit 0
    server=server-$device-$(printf %x "$(stat -c %i "$WINEPREFIX")")
    for folder in "${TMPDIR:-/tmp}"/wine-*/"$server"; do
        if [ -d "$folder" ] && [ -O "$folder" ]; then
            rm -rf "$folder"
            rmdir "$(dirname "$folder")" 2>/dev/null || true
        fi
    done
    exit 0 ;;
esac
exec "$loader" "$@"
