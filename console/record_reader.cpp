#include "console/record_reader.h"

#include "console/buffered_records.h"
#include "console/input_characters.h"
#include "platform/platform.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {
namespace {

// Asked afresh each time: nothing caches the handle's kind.
bool interactive() {
    return platform::is_character_device(platform::standard_input);
}

// The pause reads through here too and reports with the kind of the last
// statement, so the kind is not fixed to READ.
[[noreturn]] void fail(runtime::ErrorNumber number) {
    runtime::raise_error(number, runtime::current_statement_kind);
}

// Only a line that has outrun its record is read ahead, so that the
// records of an ordinary dialogue are read as the file answers them.
platform::ReadResult read_input(bool ahead, char* into, int capacity) {
    auto size = static_cast<std::size_t>(capacity);
    return ahead ? platform::read_bytes_ahead(platform::standard_input, into, size)
                 : platform::read_bytes(platform::standard_input, into, size);
}

} // namespace

int skip_line(ConsoleUnit& unit, bool carriage_return_ends) {
    // The usual case: a value's record end, its LF the next byte.
    if (unit.pos <= unit.last && unit.record[unit.pos] == line_feed) {
        ++unit.pos;
        return line_feed;
    }
    for (;;) {
        if (unit.pos > unit.last) {
            pass_buffered_records(carriage_return_ends);
            int c = fill_record(unit);
            if (c == line_feed || (carriage_return_ends && c == carriage_return)) return c;
        }
        // fill_record has scanned a record whose line goes on: it holds no
        // LF, so only a CR could end the line in it.
        if (unit.line_goes_on && !carriage_return_ends) {
            unit.pos = unit.last + 1;
            continue;
        }
        const char* found =
            find_line_end(unit.record + unit.pos,
                          static_cast<std::size_t>(unit.last - unit.pos + 1), carriage_return_ends);
        if (found != nullptr) {
            unit.pos = static_cast<int>(found - unit.record) + 1;
            return static_cast<unsigned char>(*found);
        }
        unit.pos = unit.last + 1;
    }
}

int next_non_blank(ConsoleUnit& unit) {
    for (;;) {
        if (unit.pos > unit.last) {
            pass_buffered_blank_records();
            int c = fill_record(unit);
            if (!is_blank_or_tab(c)) return c;
        }
        auto rest = static_cast<std::size_t>(unit.last - unit.pos + 1);
        std::size_t blanks = blank_prefix(unit.record + unit.pos, rest);
        unit.pos += static_cast<int>(blanks);
        if (blanks < rest) return static_cast<unsigned char>(unit.record[unit.pos++]);
    }
}

int fill_record(ConsoleUnit& unit) {
    bool ahead = unit.line_goes_on;
    unit.line_goes_on = false;
    char* record = unit.record;
    unit.pos = 0;
    unit.last = -1;
    const bool console = interactive();
    platform::ReadResult read = read_input(ahead, record, record_size);
    if (read.outcome == platform::ReadOutcome::failure) fail(runtime::ErrorNumber::read_failed);
    if (read.count == 0) {
        unit.end_of_file = true;
        fail(runtime::ErrorNumber::end_of_file);
    }
    int n = static_cast<int>(read.count);
    // A pipe hands over whatever its writer has written so far, so a read
    // may end inside a line; the record goes on until its LF, a full
    // buffer or the end of input, and the same bytes give the same records
    // however slowly they come. A terminal's read is always a whole line.
    if (!console) {
        while (n < record_size && record[n - 1] != line_feed) {
            read = read_input(ahead, record + n, record_size - n);
            if (read.outcome == platform::ReadOutcome::failure)
                fail(runtime::ErrorNumber::read_failed);
            if (read.count == 0) break;
            n += static_cast<int>(read.count);
        }
    }
    unit.line_goes_on = n == record_size && !record_holds_line_feed(record);
    // A long line ends in this record: whatever comes after it is read as
    // the file answers, and nothing of the file stays held meanwhile.
    if (ahead && !unit.line_goes_on) platform::give_back_input(platform::standard_input);
    unit.last = n - 1;
    // The final line of the input needs no line end.
    if (n < record_size && record[n - 1] != line_feed) {
        record[n] = line_feed;
        unit.last = n;
    }
    // A console line that fills the buffer has lost its line end.
    if (n == record_size && record[n - 1] != line_feed && console)
        fail(runtime::ErrorNumber::terminal_buffer_overflow);
    if (marks_end_of_input(record, static_cast<std::size_t>(n))) {
        unit.end_of_file = true;
        fail(runtime::ErrorNumber::end_of_file);
    }
    unit.pos = 1;
    return static_cast<unsigned char>(record[0]);
}

void end_record(ConsoleUnit& unit) {
    if (interactive()) {
        // Nothing of the record taken yet and nothing read: the statement
        // still consumes one line.
        if (unit.pos == 0 && unit.last < 0) fill_record(unit);
        unit.last = -1;
        unit.pos = 0;
    } else {
        skip_line(unit, false);
    }
    unit.line_open = false;
}

} // namespace quorlap::console
