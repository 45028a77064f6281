#include "console/pause.h"

#include "console/console_unit.h"
#include "console/input_characters.h"
#include "console/line_control.h"
#include "console/record_reader.h"
#include "platform/platform.h"
#include "runtime/environment.h"
#include "runtime/run_time_error.h"

#include <cstddef>
#include <cstring>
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

// The pause's line as far as the buffer holds it. A line whose text, once
// trimmed, goes on beyond the buffer is a command nobody typed in full: it
// is read to its end, so that nothing of it reaches a later reader, and
// marked, so that nothing of it runs.
struct PauseLine {
    char text[line_capacity + 1];
    int length = 0;
    bool too_long = false;
};

// Reads on to the end of a typed line longer than one read: held are the
// two bytes of the first read past the room, the line's last two bytes are
// its CR LF. True when what lies between is more than blanks and tabs, or
// when the line cannot be had to its end.
bool typed_rest_holds_text(const char* held_start) {
    char held[2] = {held_start[0], held_start[1]};
    bool text = false;
    for (;;) {
        char piece[line_capacity];
        platform::ReadResult result =
            platform::read_bytes(platform::standard_input, piece, sizeof piece);
        if (result.outcome != platform::ReadOutcome::data || result.count == 0) return true;
        for (std::size_t i = 0; i < result.count; ++i) {
            text = text || !is_blank_or_tab(held[0]);
            held[0] = held[1];
            held[1] = piece[i];
        }
        // The console hands a line out in full reads but its last.
        if (result.count < sizeof piece || piece[result.count - 1] == line_feed) return text;
    }
}

// At a console the line is one read of the handle, the last two bytes being
// its CR LF, so 126 characters fit; a line that fills the read without its
// LF goes on, and the rest is read too. The unit's record buffer is not
// involved.
void read_typed_line(PauseLine& line) {
    platform::ReadResult result =
        platform::read_bytes(platform::standard_input, line.text, line_capacity);
    if (result.outcome != platform::ReadOutcome::data || result.count < 2) return;
    int count = static_cast<int>(result.count);
    if (count == line_capacity && line.text[count - 1] != line_feed) {
        line.too_long = typed_rest_holds_text(line.text + count - 2);
    }
    line.length = count - 2;
}

// Redirected, the line comes out of the unit's records, so lines already
// buffered by the read statements are used first; end of input is an error
// raised by the refill. Past the buffer, blanks and tabs are passed in bulk,
// and at anything else the rest is skipped in bulk.
void read_redirected_line(PauseLine& line) {
    ConsoleUnit& unit = input_unit();
    int c = next_char(unit);
    while (c != line_feed && c != carriage_return && line.length < line_capacity) {
        line.text[line.length++] = static_cast<char>(c);
        c = next_char(unit);
    }
    if (c != line_feed && c != carriage_return && is_blank_or_tab(c)) c = next_non_blank(unit);
    if (c != line_feed && c != carriage_return) {
        line.too_long = true;
        c = skip_line(unit, true);
    }
    if (c == carriage_return) next_char(unit); // the LF of a CR LF pair, or whatever stands there
    // Read ahead over a long line, the file is given back before the
    // command shares it or the run ends.
    platform::give_back_input(platform::standard_input);
}

int trimmed_length(const char* text, int length) {
    while (length > 0 && is_blank_or_tab(text[length - 1])) --length;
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

    PauseLine line;
    if (platform::is_character_device(platform::standard_input)) {
        read_typed_line(line);
    } else {
        read_redirected_line(line);
    }
    // Too long, or with a NUL the interpreter would end it at: what would
    // run is not what was typed, so nothing runs.
    if (line.too_long) return;
    int length = trimmed_length(line.text, line.length);
    if (length < 2 || std::memchr(line.text, '\0', static_cast<std::size_t>(length)) != nullptr) {
        return;
    }
    line.text[length] = '\0';
    platform::run_command(line.text, runtime::environment());
}

} // namespace quorlap::console
