// The services the run-time takes from the operating system. Everything that
// touches an OS header lives behind this interface, in linux/ or win32/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorlap::platform {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;
inline constexpr int standard_handle_count = 3;

inline bool is_standard_handle(int handle) {
    return handle >= 0 && handle < standard_handle_count;
}

enum class HandleKind : std::uint8_t { character_device, pipe, disk_file };

// Start-up: classifies the three standard handles into the handle table.
// A missing handle, or one whose kind cannot be told, is entered without a
// handle and counted as a character device. Returns false when the table's
// storage cannot be had.
bool classify_standard_handles();

// The kind recorded for a standard handle by classify_standard_handles.
HandleKind handle_kind(int handle);

inline bool is_character_device(int handle) {
    return handle_kind(handle) == HandleKind::character_device;
}

enum class WriteOutcome : std::uint8_t {
    written,           // every byte transferred
    device_full,       // the device is full, or nothing went out without an error
    access_denied,     // access denied or a lock violation
    unreported_failure // any other failure; the caller carries on
};

struct WriteResult {
    std::size_t transferred;
    WriteOutcome outcome;
};

// Writes the bytes exactly as given (no line-end translation). A short
// transfer is continued until every byte is out or the write fails.
WriteResult write_bytes(int handle, const void* bytes, std::size_t count);

enum class ReadOutcome : std::uint8_t { data, end_of_input, failure };

struct ReadResult {
    std::size_t count;
    ReadOutcome outcome;
};

// One untranslated read of at most capacity bytes. A line typed at a
// terminal or console arrives ending in CR LF; it is read whole and handed
// out over as many reads as it takes, and what of it is not handed out
// reaches no other reader (a command run, or whatever reads after the
// program).
ReadResult read_bytes(int handle, void* buffer, std::size_t capacity);

// read_bytes, except that standard input from a regular file may be read
// ahead in large blocks, each read still handing out what a read of its own
// would have. Made only over one long line: whoever reads ahead gives the
// rest back with give_back_input before anything else is done (a write
// gives it back too).
ReadResult read_bytes_ahead(int handle, void* buffer, std::size_t capacity);

// Forgets what was read ahead and not handed out and puts the file offset
// back over it, where reads of the file itself would have left it.
void give_back_input(int handle);

// The bytes read ahead and not handed out yet: empty on a handle that reads
// directly or holds nothing.
struct BufferedInput {
    const char* bytes;
    std::size_t count;
};
BufferedInput buffered_input(int handle);

// Hands out the first count buffered bytes without copying them, as reads
// of those bytes would have (count at most what buffered_input showed).
void take_buffered_input(int handle, std::size_t count);

// The heap all of the program's storage comes from. allocate returns
// nullptr when the storage cannot be had.
void* allocate(std::size_t size);
void* reallocate(void* block, std::size_t size);
void release(void* block);

// What start-up copies from the platform: count NUL-terminated strings, one
// after another, size bytes in all with their NULs. text is nullptr when the
// platform cannot supply it. Where the platform found the strings in an
// array of their own, laid out one after another as text holds them,
// laid_out is that array (count addresses: string i begins at text +
// laid_out[i] - laid_out[0]), so that they need not be measured again;
// else nullptr.
struct StartupStrings {
    const char* text;
    std::size_t size;
    std::size_t count;
    const char* const* laid_out = nullptr;
};

// The command line, obtained once at start-up. Where the process is handed
// its arguments already apart (POSIX), the strings are those arguments and
// split is true; otherwise (Windows) it is one string, the line that the
// arguments are split from.
struct CommandLine {
    StartupStrings strings;
    bool split;
};
CommandLine command_line();

// The environment block, obtained once at start-up: "NAME=value" strings.
// A block of the platform's own is followed by an empty string, which size
// and count leave out; where the process was handed its environment as
// strings laid out one after another, they may be the block themselves.
// release_environment_block hands the block's text back.
StartupStrings environment_block();
void release_environment_block(const char* block);

// Runs text through the command interpreter and waits for it to end; the
// command finds standard input where the reads handed out so far left it. The
// environment copy is a null-terminated array of "NAME=value" strings.
// Failures are silent; the command's status is ignored.
void run_command(const char* text, const char* const* environment);

// Floating-point control, in traps and flags: each implementation maps them
// onto its own unit (the x87 control word, and MXCSR on x86-64, where the
// compiler does the arithmetic on SSE; FPCR on 64-bit Arm).

// Start-up: products at 53-bit precision. On the x87 this sets its
// precision control; binary64 arithmetic elsewhere already is.
void set_fp_precision_53();
// Clears the raised flags (on the x87 its register stack too), keeping the
// controls.
void clear_fp_status();
// Unmasks invalid operation, division by zero and overflow and masks
// denormal operand, underflow and inexact, keeping precision and rounding.
void unmask_fp_traps();

enum class FpTrapKind : std::uint8_t { invalid, divide_by_zero, overflow, stack_fault };
using FpTrapHandler = void (*)(FpTrapKind);
// Unmasked floating-point exceptions reach handler, which does not return.
void install_fp_trap_handler(FpTrapHandler handler);

// False where the processor cannot deliver the exceptions that
// unmask_fp_traps unmasked (most 64-bit Arm cores, and qemu): the program
// then checks the results it stores instead of relying on traps.
bool fp_traps_take_effect();

// The first of invalid operation, division by zero and overflow whose flag
// has been raised since the last call (in that order when several are),
// with the three flags cleared; nullopt when none is raised.
std::optional<FpTrapKind> take_raised_fp_exception();

// The program's entry, called from main (on Windows from the program's own
// entry symbol, with no arguments): sets up what this platform needs before
// anything else runs, then calls start, which never returns.
using ProcessStart = void (*)();
[[noreturn]] void enter_process(int argc, char** argv, ProcessStart start);

// Ends the process at once with the status, leaving standard input where
// the reads handed out so far left it.
[[noreturn]] void exit_process(int status);

} // namespace quorlap::platform
