#include "console/pause.h"

#include "console/console_unit.h"
#include "console/input_characters.h"
#include "console/line_control.h"
#include "console/record_reader.h"
#include "platform/platform.h"
#include "runtime/environment.h"
#include "runtime/run_time_error.h"

#include <cstddef>
#include <string_view>

namespace quorlap::console {
namespace {

constexpr std::string_view prompt =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
static_assert(prompt.size() == 67);

constexpr int line_capacity = 128;

void write_text(const char* text, std::size_t length) {
    platform::write_bytes(platform::standard_output, text, length);
}

// At a console the line is one read of the handle, the last two bytes being
// its CR LF. Whatever does not fit stays unread, and the unit's record
// buffer is not involved.
int read_typed_line(char* text) {
    platform::ReadResult result =
        platform::read_bytes(platform::standard_input, text, line_capacity);
    if (result.outcome != platform::ReadOutcome::data || result.count < 2) return 0;
    return static_cast<int>(result.count) - 2;
}

// Redirected, the line comes out of the unit's records, so lines already
// buffered by the read statements are used first; end of input is an error
// raised by the refill. What does not fit is skipped in bulk.
int read_redirected_line(char* text) {
    ConsoleUnit& unit = input_unit();
    int length = 0;
    int c = next_char(unit);
    while (c != line_feed && c != carriage_return) {
        if (length == line_capacity) {
            c = skip_line(unit, true);
            break;
        }
        text[length++] = static_cast<char>(c);
        c = next_char(unit);
    }
    if (c == carriage_return) next_char(unit); // the LF of a CR LF pair, or whatever stands there
    // Read ahead over a long line, the file is given back before the
    // command shares it or the run ends.
    platform::give_back_input(platform::standard_input);
    return length;
}

int trimmed_length(const char* text, int length) {
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
    return length;
}

} // namespace

void pause(int message_length, const char* message) {
    // shutdown still owes the line end after the prompt, so line_open stays.
    end_open_line(output_unit());

    if (message == nullptr) {
        write_text(prompt.data(), prompt.size());
    } else {
        if (message_length > 0) write_text(message, static_cast<std::size_t>(message_length));
        write_text("\r\n", 2);
    }

    // An error while the line is read names the console unit but keeps the
    // kind of the last statement.
    runtime::current_unit_name = console_units.console->name;

    char text[line_capacity + 1];
    int length = platform::is_character_device(platform::standard_input)
                     ? read_typed_line(text)
                     : read_redirected_line(text);
    length = trimmed_length(text, length);
    if (length < 2) return;
    text[length] = '\0';
    platform::run_command(text, runtime::environment());
}

} // namespace quorlap::console
