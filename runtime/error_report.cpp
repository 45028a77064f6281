#include "platform/platform.h"
#include "runtime/error_catalogue.h"
#include "runtime/exit.h"
#include "runtime/run_time_error.h"

#include <cstddef>
#include <cstdint>

namespace quorlap::runtime {

StatementKind current_statement_kind = StatementKind::NONE;
const char* current_unit_name = "CON";

namespace {

// Fills the report from the front; a text that does not fit is cut, so
// nothing is ever written beyond the end.
class ReportWriter {
public:
    ReportWriter(char* out, std::size_t capacity) : out_(out), next_(out), end_(out + capacity) {}

    void put(char c) {
        if (next_ != end_) *next_++ = c;
    }

    // At most limit characters of text; nullptr puts nothing.
    void put(const char* text, std::size_t limit = SIZE_MAX) {
        if (text == nullptr) return;
        for (std::size_t i = 0; i < limit && text[i] != '\0'; ++i) put(text[i]);
    }

    // Four digits at least; this program's numbers are all 6000 ... 6999.
    void put_number(std::int32_t number) {
        char digits[12];
        int count = 0;
        auto magnitude = static_cast<std::uint32_t>(number);
        if (number < 0) {
            put('-');
            magnitude = 0u - magnitude;
        }
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 || count < 4);
        while (count > 0) put(digits[--count]);
    }

    // Room left after keeping reserve bytes back.
    std::size_t room(std::size_t reserve) const {
        const auto left = static_cast<std::size_t>(end_ - next_);
        return left > reserve ? left - reserve : 0;
    }

    int count() const { return static_cast<int>(next_ - out_); }

private:
    char* out_;
    char* next_;
    char* end_;
};

constexpr char line_end[] = "\r\n";
constexpr std::size_t line_end_size = sizeof line_end - 1;

// The longest heading: line end, "run-time error ", letter, an 11-character
// number, ": WRITE(", the unit text, ")", line end and "- ".
constexpr std::size_t heading_size_max = 2 + 15 + 1 + 11 + 8 + unit_text_max + 1 + 2 + 2;
static_assert(heading_size_max + line_end_size < report_size_max);

} // namespace

int compose_report(const RunTimeError& error, char* out) {
    ReportWriter report(out, report_size_max);
    report.put(line_end);
    report.put("run-time error ");
    report.put(error.kind == StatementKind::MATH ? 'M' : 'F');
    report.put_number(error.number);
    switch (error.kind) {
    case StatementKind::READ:
    case StatementKind::WRITE:
        report.put(error.kind == StatementKind::READ ? ": READ(" : ": WRITE(");
        report.put(error.unit_text, unit_text_max);
        report.put(")");
        break;
    case StatementKind::MATH:
        report.put(": MATH");
        break;
    case StatementKind::NONE:
        break;
    }
    report.put(line_end);
    report.put("- ");
    // The heading cannot fill the report, so the final line end always has
    // its room.
    report.put(error.message, report.room(line_end_size));
    report.put(line_end);
    return report.count();
}

[[noreturn]] void report_error(const RunTimeError& error) {
    // A stack buffer lets even error 6700, heap space exhausted, be composed without allocating.
    char report[report_size_max];
    int length = compose_report(error, report);
    // A lost report still ends the run with status 1.
    platform::write_bytes(platform::standard_error, report, static_cast<std::size_t>(length));
    exit_program(1);
}

[[noreturn]] void raise_error(ErrorNumber number, StatementKind kind) {
    RunTimeError error{static_cast<std::int32_t>(number), kind, nullptr, catalogue_message(number)};
    if (kind == StatementKind::READ || kind == StatementKind::WRITE) {
        error.unit_text = current_unit_name;
    }
    report_error(error);
}

} // namespace quorlap::runtime
