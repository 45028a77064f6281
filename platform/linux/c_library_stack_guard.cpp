// The guard variable for the programs that keep the C library (the tests,
// the sanitizers' builds): x86-64's protected functions read it, as arm64's
// do, and that C library defines none on x86-64. Weak, so that the release
// program's own, set at entry (stack_guard.cpp), takes its place there.
#include <cstdint>

extern "C" {
__attribute__((weak)) std::uintptr_t __stack_chk_guard = 0;
}
