// A typed line against the terminal or console it is read from: the line is
// taken whole, what does not fit is read and dropped, and the next line is
// left as it was typed.
#include "platform/typed_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorlap::platform {
namespace {

// Typed lines as a terminal or console gives them: a read takes at most one
// line, at most `chunk` bytes of it at a time; past the end, end of input
// or a failure.
struct Keyboard {
    std::string typed;
    std::size_t chunk = std::string::npos;
    bool fails_at_end = false;
    std::size_t at = 0;

    ReadResult read(void* into, std::size_t room) {
        if (at == typed.size())
            return {0, fails_at_end ? ReadOutcome::failure : ReadOutcome::end_of_input};
        std::size_t line_end = typed.find('\n', at);
        std::size_t line_rest = (line_end == std::string::npos ? typed.size() : line_end + 1) - at;
        std::size_t count = std::min({room, chunk, line_rest});
        typed.copy(static_cast<char*>(into), count, at);
        at += count;
        return {count, ReadOutcome::data};
    }
};

// All of the line, in reads of `capacity` bytes.
std::string handed_out(TypedLine& line, std::size_t capacity) {
    std::string bytes;
    while (!line.used_up()) {
        std::string piece(capacity, '\0');
        ReadResult got = line.hand_out(piece.data(), capacity);
        EXPECT_EQ(got.outcome, ReadOutcome::data);
        EXPECT_LE(got.count, capacity);
        bytes += piece.substr(0, got.count);
    }
    return bytes;
}

TEST(TypedLine, TheRestOfALongLineIsDroppedAndTheNextLineKept) {
    const std::string size_x(TypedLine::size, 'x');
    const std::string text_x(TypedLine::text_size, 'x');
    struct Case {
        const char* what;
        bool terminal; // LF-ended lines, given a CR LF; else kept as read
        std::string typed;
        std::size_t chunk;
        std::string line;
    };
    const Case cases[] = {
        {"a short console line", false, "5\r\n", 132, "5\r\n"},
        {"a console line that fills the buffer", false, text_x + "\r\n", 132, text_x + "\r\n"},
        {"one byte over: the LF dropped", false, text_x + "x\r\n", 132, text_x + "x\r"},
        {"far over, in small reads", false, std::string(10000, 'x') + "\r\n", 100, size_x},
        {"far over, in reads the size of the buffer", false, std::string(20000, 'x') + "\r\n",
         std::string::npos, size_x},
        {"a short terminal line", true, "5\n", 132, "5\r\n"},
        {"a terminal line that fills the text", true, text_x + "\n", 132, text_x + "\r\n"},
        {"a terminal line far over", true, std::string(10000, 'x') + "\n", 100, text_x + "\r\n"},
        {"a terminal line ended by the end of input", true, "abc", 132, "abc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool next_typed = c.typed.back() == '\n';
        Keyboard keyboard{c.typed, c.chunk};
        if (next_typed) keyboard.typed += c.terminal ? "next\n" : "next\r\n";
        TypedLine line;
        auto read_line = [&] {
            ReadOutcome outcome = line.read(
                c.terminal ? TypedLine::text_size : TypedLine::size,
                [&keyboard](void* into, std::size_t room) { return keyboard.read(into, room); });
            if (outcome == ReadOutcome::data && c.terminal) line.end_in_cr_lf();
            return outcome;
        };

        ASSERT_EQ(read_line(), ReadOutcome::data);
        for (std::size_t capacity : {std::size_t{132}, std::size_t{1}, TypedLine::size + 1}) {
            SCOPED_TRACE(capacity);
            TypedLine again = line;
            EXPECT_EQ(handed_out(again, capacity), c.line);
        }
        handed_out(line, 132);
        if (next_typed) {
            ASSERT_EQ(read_line(), ReadOutcome::data);
            EXPECT_EQ(handed_out(line, 132), "next\r\n");
        }
        EXPECT_EQ(read_line(), ReadOutcome::end_of_input);
    }
}

TEST(TypedLine, AFailureInsideALineLosesIt) {
    Keyboard keyboard{"abc", 132, true};
    TypedLine line;
    EXPECT_EQ(
        line.read(TypedLine::size,
                  [&keyboard](void* into, std::size_t room) { return keyboard.read(into, room); }),
        ReadOutcome::failure);
    EXPECT_TRUE(line.used_up());
}

} // namespace
} // namespace quorlap::platform
