#!/bin/sh
# test.sh [STAGE...]
# Installs what the tests need, then runs these stages (all of them, or the
# ones named), each under a heading:
#   checks    the source tree itself: includes, layout, the man page
#   debug     Linux x86-64 with ASan and UBSan
#   release   Linux x86-64 release (benchmarks run briefly)
#   fuzz      a bounded fuzzing run
#   win32     the 32-bit Windows build under Wine
#   win64     the 64-bit Windows build under Wine's 64-bit loader
#   arm64     the 64-bit Arm Linux build under qemu
#   riscv64   the 64-bit RISC-V Linux build under qemu
#   builders  Linux x86-64 as builders configure it: CMake's default
#             generator with no build type (build/plain), and Debian's
#             hardening flags through CFLAGS, CXXFLAGS and LDFLAGS with the
#             build type None (build/hardening), each built and tested
#   packages  the Debian packages (amd64, arm64, riscv64), the two Windows zips
#             and the source tarball, their contents, lintian, and a second build of
#             each from the tarball, as another builder would make it, that
#             must match it byte for byte
# A failed stage does not stop the run: the stages after it still run, so
# that one run shows every failure, except that packages is skipped when the
# release, win32, win64, arm64 or riscv64 stage it packs failed. The run
# ends with one line per stage and exits non-zero when any stage failed.
set -eu
cd "$(dirname "$0")/.."

packages="cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
    clang-format python3 mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 groff-base unzip mandoc lintian"
# The 64-bit Windows cross compiler, and Wine's 64-bit loader.
packages="$packages g++-mingw-w64-x86-64-posix wine64"
# The 64-bit Arm cross compiler, and qemu to run what it builds.
packages="$packages g++-aarch64-linux-gnu qemu-user-static"
# The same for 64-bit RISC-V.
packages="$packages g++-riscv64-linux-gnu"
# The reproducibility check's clock, file order and second locale, and make
# for its second builds with CMake's default generator.
packages="$packages faketime disorderfs locales make"
# The hardening flags of a Debian package build.
packages="$packages dpkg-dev"
# fast_float, a contender in the conversion benchmark.
packages="$packages libfast-float-dev"
# What the packages merely recommend stays out: the tests need none of it.
./scripts/install-missing.sh --no-install-recommends $packages

jobs=$(nproc)

build_and_test() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

stage_checks() {
    python3 scripts/check-layers.py
    python3 tests/layers/check_layers_test.py
    ./scripts/check-format.sh
    # mandoc's lint says nothing of a clean page.
    lint=$(mandoc -T lint docs/quorlap.1 2>&1 || true)
    if [ -n "$lint" ]; then
        printf '%s\n' "$lint" >&2
        return 1
    fi
}

stage_debug() { build_and_test debug; }
stage_release() { build_and_test release; }
stage_fuzz() { build_and_test fuzz; }
stage_win32() { build_and_test win32; }
stage_win64() { build_and_test win64; }
stage_arm64() { build_and_test arm64; }
stage_riscv64() { build_and_test riscv64; }

# Configured afresh each time, since CMake reads the flags' variables only
# when it first configures a folder.
stage_builders() {
    cmake --fresh -S . -B build/plain
    cmake --build build/plain -j "$jobs"
    ctest --test-dir build/plain -j "$jobs"
    (
        export DEB_BUILD_MAINT_OPTIONS=hardening=+all
        # As Debian's cmake helper passes them: CPPFLAGS folded into the
        # compilers' flags; and the control-flow protection newer releases add.
        cppflags=$(dpkg-buildflags --get CPPFLAGS)
        CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags -fcf-protection"
        CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags -fcf-protection"
        LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
        export CFLAGS CXXFLAGS LDFLAGS
        cmake --fresh -S . -B build/hardening -G Ninja -DCMAKE_BUILD_TYPE=None
    )
    cmake --build build/hardening -j "$jobs"
    ctest --test-dir build/hardening -j "$jobs"
}

stage_packages() {
    cpack --preset release
    ./scripts/check-packages.sh deb build/release
    cpack --preset arm64
    ./scripts/check-packages.sh deb build/arm64 arm64
    cpack --preset riscv64
    ./scripts/check-packages.sh deb build/riscv64 riscv64
    for windows in win32 win64; do
        cpack --preset "$windows"
        ./scripts/check-packages.sh zip "build/$windows" "$windows"
    done
    # An untracked file in the work tree must stay out of the tarball.
    stray=untracked-notes-$$.orig
    echo "not tracked" >"$stray"
    status=0
    cpack --config build/release/CPackSourceConfig.cmake || status=$?
    rm -f "$stray"
    [ "$status" -eq 0 ]
    ./scripts/check-packages.sh source build/release
    # Second builds from the tarball with CMake's default generator, the
    # amd64 one configured as the app preset is (Release, no tests).
    ./scripts/check-reproducible.sh build/release build/arm64 build/riscv64 build/win32 build/win64
}

all_stages="checks debug release fuzz win32 win64 arm64 riscv64 builders packages"
stages=${*:-$all_stages}
for stage in $stages; do
    case " $all_stages " in
    *" $stage "*) ;;
    *)
        echo "test.sh: no stage $stage (stages: $all_stages)" >&2
        exit 2
        ;;
    esac
done

summary=""
failed=""
passed_count=0
failed_count=0
skipped_count=0
for stage in $stages; do
    printf '\n======== %s ========\n\n' "$stage"
    skip=""
    if [ "$stage" = packages ]; then
        case " $failed " in *" release "* | *" win32 "* | *" win64 "* | *" arm64 "* | *" riscv64 "*) skip=yes ;; esac
    fi
    if [ -n "$skip" ]; then
        echo "skipped: it packs the release, win32, win64, arm64 and riscv64 builds, and one of them failed"
        result="skipped (release, win32, win64, arm64 or riscv64 failed)"
        skipped_count=$((skipped_count + 1))
    else
        started=$(date +%s)
        # A subshell of its own, so that the stage stops at its first failing
        # command without ending the run.
        set +e
        (
            set -e
            "stage_$stage"
        )
        status=$?
        set -e
        seconds=$(($(date +%s) - started))
        if [ "$status" -eq 0 ]; then
            result="passed in $seconds s"
            passed_count=$((passed_count + 1))
        else
            result="FAILED (status $status) after $seconds s"
            failed="$failed $stage"
            failed_count=$((failed_count + 1))
        fi
    fi
    summary="$summary$(printf '%-9s %s' "$stage" "$result")
"
done

printf '\n======== results ========\n\n%s\n' "$summary"
echo "stages: $passed_count passed, $failed_count failed, $skipped_count skipped"
[ -z "$failed" ]
