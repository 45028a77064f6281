#!/bin/sh
# install-missing.sh [--no-install-recommends] PACKAGE...
# Installs with apt-get those of the named Debian packages that are not
# installed yet, as root or through sudo; a name ending in ":i386" adds
# that architecture first. With --no-install-recommends, what the packages
# only recommend stays out. Reads nothing from standard input, so that what
# is typed meanwhile stays for the program started after it.
set -eu
options=""
if [ "${1:-}" = --no-install-recommends ]; then
    options=$1
    shift
fi
needed=""
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        needed="$needed $package"
done
if [ -z "$needed" ]; then exit 0; fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
else
    echo "install-missing.sh: these packages are needed, and installing them needs root or sudo:$needed" >&2
    exit 1
fi
case "$needed" in
*:i386*)
    dpkg --print-foreign-architectures | grep -qx i386 || $as_root dpkg --add-architecture i386
    ;;
esac
$as_root apt-get update -q </dev/null
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $options $needed </dev/null
