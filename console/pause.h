// The last prompt: waits for one line and runs it as a command when it
// holds two or more characters.
#pragma once

namespace quorlap::console {

// With no message text the standard prompt is written.
void pause(int message_length, const char* message);

} // namespace quorlap::console
