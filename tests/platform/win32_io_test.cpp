// Reads and writes of the standard handles: bytes unchanged, and the
// outcomes the callers act on.
#include "platform/platform.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorlap::platform::testing {
namespace {

namespace fs = std::filesystem;
namespace os = win32::testing;

// Standard handle `number` replaced by handle and classified for the
// test's duration.
class Redirected {
public:
    // The swap happens in the initializer list, so the classification in the body already sees the
    // new handle and a test can read or write at once.
    Redirected(int number, os::Handle handle)
        : number_(number), saved_(os::swap_standard_handle(number, handle)) {
        classify_standard_handles();
    }
    // Restores first and classifies second, so that the layer has let go of the test's handle
    // before the test closes it.
    ~Redirected() {
        os::swap_standard_handle(number_, saved_);
        classify_standard_handles();
    }
    // Two copies would both restore the saved handle, the later one perhaps over a newer
    // redirection.
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

private:
    int number_;
    os::Handle saved_;
};

// Binary mode matters: a text stream on Windows would turn CR LF into LF and stop at Ctrl-Z,
// hiding just the changes the tests look for.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Line ends, a lone CR, Ctrl-Z and a NUL: nothing is changed either way.
const std::string awkward_bytes("one\r\ntwo\nthree\rfour\x1A\0five\r\n", 26);

TEST(Win32Io, WrittenBytesReachTheFileUnchanged) {
    const std::string path = (fs::temp_directory_path() / "quorlap-write.txt").string();
    os::Handle file = os::create_file(path, false);
    ASSERT_NE(file, nullptr);
    {
        // The inner block ends the redirection before the file is closed and its contents are
        // compared.
        Redirected out(1, file);
        const WriteResult result = write_bytes(1, awkward_bytes.data(), awkward_bytes.size());
        EXPECT_EQ(result.outcome, WriteOutcome::written);
        EXPECT_EQ(result.transferred, awkward_bytes.size());
    }
    os::close(file);
    EXPECT_EQ(contents(path), awkward_bytes);
    fs::remove(path);
}

TEST(Win32Io, ReadBytesArriveUnchangedThenEndOfInput) {
    const std::string path = (fs::temp_directory_path() / "quorlap-read.txt").string();
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file is closed before it is opened for reading.
    std::ofstream(path, std::ios::binary) << awkward_bytes;
    os::Handle file = os::open_file(path, false);
    ASSERT_NE(file, nullptr);
    {
        Redirected in(0, file);
        char buffer[64];
        // Asks for less than the file holds: the five bytes are "one\r\n", and the next read must
        // go on from there with the remaining 21 of 26.
        ReadResult first = read_bytes(0, buffer, 5);
        ASSERT_EQ(first.outcome, ReadOutcome::data);
        ASSERT_EQ(first.count, 5u);
        ReadResult rest = read_bytes(0, buffer + 5, sizeof buffer - 5);
        ASSERT_EQ(rest.outcome, ReadOutcome::data);
        EXPECT_EQ(std::string(buffer, first.count + rest.count), awkward_bytes);
        // The end is an outcome of its own, not data with a count of zero.
        EXPECT_EQ(read_bytes(0, buffer, sizeof buffer).outcome, ReadOutcome::end_of_input);
    }
    os::close(file);
    fs::remove(path);
}

TEST(Win32Io, APipeWhoseWriterHasGoneEndsTheInput) {
    os::Pipe pipe = os::create_pipe(false);
    // Nobody reads yet, so the text must be small enough for the pipe's buffer; otherwise this
    // write would wait forever.
    ASSERT_TRUE(os::write_all(pipe.write, "5\r\n"));
    // With a writing end still open, the second read below would wait for more bytes instead of
    // reporting the end. Bytes already written stay readable.
    os::close(pipe.write);
    {
        Redirected in(0, pipe.read);
        char buffer[16];
        const ReadResult result = read_bytes(0, buffer, sizeof buffer);
        ASSERT_EQ(result.outcome, ReadOutcome::data);
        EXPECT_EQ(std::string(buffer, result.count), "5\r\n");
        EXPECT_EQ(read_bytes(0, buffer, sizeof buffer).outcome, ReadOutcome::end_of_input);
    }
    os::close(pipe.read);
}

TEST(Win32Io, FailedWritesMapToTheirOutcomes) {
    const std::string path = (fs::temp_directory_path() / "quorlap-readonly.txt").string();
    std::ofstream(path, std::ios::binary) << "x";
    os::Pipe pipe = os::create_pipe(false);
    // Leaves the pipe without a reader, which is what makes the write to it fail.
    os::close(pipe.read);
    struct Case {
        os::Handle handle;
        WriteOutcome outcome;
        const char* what;
    };
    std::vector<Case> cases = {
        {pipe.write, WriteOutcome::unreported_failure, "pipe without reader"},
        {os::open_file(path, false), WriteOutcome::access_denied, "file opened for reading"},
    };
    // A full device exists only where there are Unix devices.
    if (os::running_under_wine()) {
        // Wine's drive Z: is normally the Unix root, so this opens /dev/full, where every write
        // fails for lack of space.
        cases.push_back(
            {os::open_file("Z:\\dev\\full", true), WriteOutcome::device_full, "full device"});
    }
    const std::string line = " Base area=      78.539820 cm2";
    for (const Case& c : cases) {
        ASSERT_NE(c.handle, nullptr) << c.what;
        {
            Redirected out(1, c.handle);
            const WriteResult result = write_bytes(1, line.data(), line.size());
            EXPECT_EQ(result.outcome, c.outcome) << c.what;
            // A failed write must not claim that part of the line went out.
            EXPECT_EQ(result.transferred, 0u) << c.what;
        }
        // The loop closes each case's handle, the pipe's writing end included, so only the file is
        // left to remove afterwards.
        os::close(c.handle);
    }
    fs::remove(path);
}

} // namespace
} // namespace quorlap::platform::testing
