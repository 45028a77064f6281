// Classification of the standard handles at start-up.
#include "platform/platform.h"
#include "tests/platform/win32_child.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace quorlap::platform::testing {
namespace {

namespace fs = std::filesystem;
namespace os = win32::testing;

// These tests check which kind the platform layer gives standard handles 0, 1 and 2, both in this
// process and in a child started with handles of its own. In this process StandardHandle swaps a
// handle in, the test asks for a new classification, and the guard's destructor undoes both. For a
// child, run_self starts this same executable; report_handle_kinds classifies there and packs the
// three kinds into the exit status, which the parent compares with its own call of encoded.
constexpr int code(HandleKind kind) {
    return static_cast<int>(kind);
}

// The three kinds as one status: handle n's kind in bits 2n and 2n + 1.
int encoded(HandleKind in, HandleKind out, HandleKind error) {
    // Each kind must fit in two bits, or it would spill into its neighbour's. Kinds valued 1, 2
    // and 3 would give 1 + 8 + 48 = 57.
    return code(in) | code(out) << 2 | code(error) << 4;
}

// Puts a handle in place of a standard one for the test's duration.
class StandardHandle {
public:
    // Classification is left to the test, so that its result can be asserted and two handles can
    // be replaced before it runs once.
    StandardHandle(int number, os::Handle handle)
        : number_(number), saved_(os::swap_standard_handle(number, handle)) {}
    // The old handle has to be back before classifying, since otherwise the recorded kinds would
    // go on describing the test's handle.
    ~StandardHandle() {
        os::swap_standard_handle(number_, saved_);
        classify_standard_handles();
    }
    // A copy would put the saved handle back a second time when destroyed, possibly over a later
    // replacement.
    StandardHandle(const StandardHandle&) = delete;
    StandardHandle& operator=(const StandardHandle&) = delete;

private:
    int number_;
    os::Handle saved_;
};

std::string scratch_file(const char* name) {
    return (fs::temp_directory_path() / name).string();
}

TEST(Win32Handles, EachStandardHandleIsClassifiedByItsType) {
    const std::string path = scratch_file("quorlap-handles.txt");
    os::Handle file = os::create_file(path, false);
    os::Pipe pipe = os::create_pipe(false);
    os::Handle null = os::null_device(false);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(pipe.read, nullptr);
    ASSERT_NE(null, nullptr);
    struct Case {
        os::Handle handle;
        HandleKind kind;
        const char* what;
    };
    // A handle that is absent or invalid is expected to count as a character device, so that kind
    // alone does not show that a handle can be used.
    const Case cases[] = {
        {file, HandleKind::disk_file, "disk file"},
        {pipe.read, HandleKind::pipe, "pipe"},
        {null, HandleKind::character_device, "null device"},
        {nullptr, HandleKind::character_device, "missing handle"},
        {os::invalid_handle, HandleKind::character_device, "invalid handle"},
    };
    for (int number = 0; number < 3; ++number) {
        for (const Case& c : cases) {
            // The guard dies at the end of each pass, so the next one saves the original handle
            // and not the previous case's. None of the handles closed below is then still
            // installed.
            StandardHandle replaced(number, c.handle);
            ASSERT_TRUE(classify_standard_handles());
            EXPECT_EQ(handle_kind(number), c.kind) << c.what << " as handle " << number;
        }
    }
    os::close(file);
    os::close(pipe.read);
    os::close(pipe.write);
    os::close(null);
    fs::remove(path);
}

TEST(Win32Handles, AHandleWithoutPlatformHandleNeitherReadsNorWrites) {
    // Both handles are replaced before the single classification below. The guards are undone in
    // reverse order, output first.
    StandardHandle in(0, nullptr);
    StandardHandle out(1, nullptr);
    ASSERT_TRUE(classify_standard_handles());
    char byte = 'x';
    EXPECT_EQ(write_bytes(1, &byte, 1).outcome, WriteOutcome::unreported_failure);
    EXPECT_EQ(read_bytes(0, &byte, 1).outcome, ReadOutcome::failure);
}

// A table of handles passed at process creation: a count, one flag byte
// per handle, then the handles.
std::vector<unsigned char> passed_table(int count, unsigned char flags, os::Handle handle) {
    // There is room for two entries whatever count says, which lets a case claim more entries than
    // the block holds. With a 4-byte int and 8-byte handles this is 4 + 2 * 9 = 22 bytes.
    std::vector<unsigned char> table(sizeof(int) + 2 * (1 + sizeof(os::Handle)));
    std::memcpy(table.data(), &count, sizeof count);
    for (std::size_t n = 0; n < 2; ++n) {
        table[sizeof(int) + n] = flags;
        // The handles follow the two flag bytes directly, at offset 6 with a 4-byte int, where
        // they need not be aligned; hence the byte copy.
        std::memcpy(table.data() + sizeof(int) + 2 + n * sizeof(os::Handle), &handle,
                    sizeof handle);
    }
    return table;
}

// The child's own handles: input the null device, output a pipe, error a
// disk file. The table covers input and output; what it marks open is
// taken over with the kind its flags give, the rest is asked of the system.
TEST(Win32Handles, APassedHandleTableIsTakenOverFirst) {
    const std::string path = scratch_file("quorlap-passed.txt");
    os::Handle file = os::create_file(path, true);
    os::Pipe pipe = os::create_pipe(true);
    os::Handle null = os::null_device(true);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(null, nullptr);
    os::Child child;
    child.input = null;
    child.output = pipe.write;
    child.error = file;
    constexpr HandleKind device = HandleKind::character_device;
    constexpr HandleKind pipe_kind = HandleKind::pipe;
    constexpr HandleKind disk = HandleKind::disk_file;
    // The "-" only fills the argument's place: main accepts a child's command line with exactly
    // four arguments, and this mode ignores the last.
    EXPECT_EQ(run_self("kinds", "-", child), encoded(device, pipe_kind, disk)) << "no table";

    struct Case {
        int count;
        unsigned char flags;
        HandleKind in, out;
        const char* what;
    };
    // The table's handle is the disk file in every case, so a result of device or pipe for input
    // can only come from the flags or from the child's own handles. With one entry, input is taken
    // from the table (disk) and output stays the child's own pipe. Error lies outside the table
    // and remains the disk file throughout.
    const Case cases[] = {
        {2, 0x01 | 0x40, device, device, "open device"},
        {2, 0x01 | 0x08, pipe_kind, pipe_kind, "open pipe"},
        {2, 0x01, disk, disk, "open, neither device nor pipe"},
        {2, 0x40, device, pipe_kind, "not open: own handles"},
        {1, 0x01, disk, pipe_kind, "one entry"},
        {1000, 0x01, disk, disk, "count beyond the block: cut to the block"},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> table = passed_table(c.count, c.flags, file);
        // The child description holds a pointer into the vector, so the table must live until
        // run_self returns.
        child.passed_table = table.data();
        child.passed_table_size = static_cast<std::uint16_t>(table.size());
        EXPECT_EQ(run_self("kinds", "-", child), encoded(c.in, c.out, disk)) << c.what;
    }
    os::close(file);
    os::close(pipe.read);
    os::close(pipe.write);
    os::close(null);
    fs::remove(path);
}

} // namespace

// Runs in the child process, reached from main. The exit status is the only way the kinds travel
// back, and as the call does not return, main's later mode checks are not reached.
[[noreturn]] void report_handle_kinds() {
    classify_standard_handles();
    exit_process(encoded(handle_kind(0), handle_kind(1), handle_kind(2)));
}

} // namespace quorlap::platform::testing
