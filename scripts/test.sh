#!/bin/sh
# Installs what the tests need, then builds and tests the three targets:
# Linux with ASan and UBSan, Linux release (benchmarks run briefly), a
# bounded fuzzing run, the 32-bit Windows build under Wine and the 64-bit
# Arm Linux build under qemu; then the Debian package and the Windows zip
# are made and their contents checked.
set -eu
cd "$(dirname "$0")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

needed=""
want() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed" || needed="$needed $1"; }
for package in cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
    clang-format python3 mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 groff-base unzip lintian; do
    want "$package"
done
# The 64-bit Arm cross compiler, and qemu to run what it builds.
for package in g++-aarch64-linux-gnu qemu-user-static; do want "$package"; done
if [ -n "$needed" ]; then
    if ! dpkg --print-foreign-architectures | grep -q i386; then as_root dpkg --add-architecture i386; fi
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $needed
fi

# Checks of the source tree itself, before anything is built.
python3 scripts/check-layers.py
./scripts/check-format.sh

jobs=$(nproc)
for preset in debug release; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --test-dir build/fuzz -R '^fuzz\.' --output-on-failure

cmake --preset win32
cmake --build --preset win32 -j "$jobs"
ctest --preset win32 -j "$jobs"

cmake --preset arm64
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"

cpack --preset release
./scripts/check-packages.sh deb build/release
./scripts/check-reproducible.sh build/release
cpack --config build/release/CPackSourceConfig.cmake
./scripts/check-packages.sh source build/release
cpack --preset win32
./scripts/check-packages.sh zip build/win32
./scripts/check-reproducible.sh build/win32
