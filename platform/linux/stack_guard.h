// The stack protector's guard, the value every protected function stores
// below its return address and checks before it returns.
#pragma once

namespace quorlap::platform::start_up {

// Sets the guard from the kernel's 16 random bytes (AT_RANDOM), its lowest
// byte zero, so that a string copied over it ends there. Runs at entry,
// before any protected function: one that was running would find its guard
// changed when it returned.
void set_stack_guard(const unsigned char* random);

} // namespace quorlap::platform::start_up
