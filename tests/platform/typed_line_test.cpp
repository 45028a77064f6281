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
    const std::string text_x(TypedLine::text_size, 'x');
    const std::string text_blank(TypedLine::text_size, ' ');
    struct Case {
        const char* what;
        LineEnd end;
        std::string typed;
        std::size_t chunk;
        std::string line;
    };
    const Case cases[] = {
        {"a short console line", LineEnd::cr_lf, "5\r\n", 132, "5\r\n"},
        {"a console line that fills the buffer", LineEnd::cr_lf, text_x + "\r\n", 132,
         text_x + "\r\n"},
        {"one byte over", LineEnd::cr_lf, text_x + "y\r\n", 132, text_x.substr(1) + "y\r\n"},
        {"far over, in small reads", LineEnd::cr_lf, std::string(10000, 'x') + "\r\n", 100,
         text_x + "\r\n"},
        {"far over, in reads the size of the buffer", LineEnd::cr_lf,
         std::string(20000, 'x') + "\r\n", std::string::npos, text_x + "\r\n"},
        {"a console line that ends with the input", LineEnd::cr_lf, "abc", 132, "abc\r\n"},
        {"a short terminal line", LineEnd::line_feed, "5\n", 132, "5\r\n"},
        {"a CR before a terminal's LF is text", LineEnd::line_feed, "5\r\n", 132, "5\r\r\n"},
        {"a terminal line that fills the text", LineEnd::line_feed, text_x + "\n", 132,
         text_x + "\r\n"},
        {"a terminal line far over", LineEnd::line_feed, std::string(10000, 'x') + "\n", 100,
         text_x + "\r\n"},
        {"a terminal line ended by the end of input", LineEnd::line_feed, "abc", 132, "abc\r\n"},
        {"keys ended by a CR", LineEnd::cr_or_line_feed, "5\r", 1, "5\r\n"},
        {"keys ended by an LF", LineEnd::cr_or_line_feed, "5\n", 1, "5\r\n"},
        // What is dropped past the text still shows whether text went on.
        {"only blanks dropped", LineEnd::line_feed, "dir" + std::string(9000, ' ') + "\n", 100,
         "dir" + text_blank.substr(3) + "\r\n"},
        {"text dropped after blanks", LineEnd::line_feed,
         "dir" + std::string(9000, ' ') + "rm x \t\n", 100, "dir" + text_blank.substr(4) + "x\r\n"},
        {"a CR dropped before the LF", LineEnd::cr_lf,
         "dir" + std::string(TypedLine::text_size, ' ') + "\r\n", 132,
         "dir" + text_blank.substr(3) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char last = c.typed.back();
        const bool next_typed = last == '\n' || last == '\r';
        Keyboard keyboard{c.typed, c.chunk};
        if (next_typed) keyboard.typed += c.end == LineEnd::cr_lf ? "next\r\n" : "next\n";
        TypedLine line;
        auto read_line = [&] {
            return line.read(c.end, [&keyboard](void* into, std::size_t room) {
                return keyboard.read(into, room);
            });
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
        line.read(LineEnd::cr_lf,
                  [&keyboard](void* into, std::size_t room) { return keyboard.read(into, room); }),
        ReadOutcome::failure);
    EXPECT_TRUE(line.used_up());
}

} // namespace
} // namespace quorlap::platform
