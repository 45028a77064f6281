/*
 * Serves the platform's calls from one shared FakePlatform, which a test fills before a run and
 * inspects after it. Reads consume the scripted chunks, writes and commands are recorded, and the
 * read-ahead flag ties the two sides together: read_bytes_ahead sets it, while give_back_input or
 * a write clears it. State lasts from call to call until reset_fake.
 */
#include "tests/support/fake_platform.h"

#include "platform/fp_flags.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>

namespace quorlap {
namespace fake {

FakePlatform& fake() {
    static FakePlatform instance;
    return instance;
}

// Assigns over the same object, so references from fake() stay valid while counters, scripts and
// captured text return to their defaults.
void reset_fake() {
    fake() = FakePlatform{};
}

} // namespace fake

namespace platform {

bool classify_standard_handles() {
    return true;
}

// Only standard handles may index kinds, which has three elements.
HandleKind handle_kind(int handle) {
    if (!is_standard_handle(handle)) return HandleKind::character_device;
    return fake::fake().kinds[handle];
}

WriteResult write_bytes(int handle, const void* bytes, std::size_t count) {
    fake::FakePlatform& state = fake::fake();
    // A report may come in the middle of a line; the platform gives the
    // read-ahead back before any write.
    if (state.holds_read_ahead && handle == standard_output) ++state.held_across;
    state.holds_read_ahead = false;
    std::string text(static_cast<const char*>(bytes), count);
    // Errors are captured even when output_outcome makes other writes fail, so a report about a
    // failed write can still be read.
    if (handle == standard_error) {
        state.error += text;
        return {count, WriteOutcome::written};
    }
    if (state.output_outcome != WriteOutcome::written) return {0, state.output_outcome};
    state.output += text;
    state.output_writes.push_back(text);
    return {count, WriteOutcome::written};
}

ReadResult read_bytes(int, void* buffer, std::size_t capacity) {
    fake::FakePlatform& state = fake::fake();
    ++state.reads;
    if (state.input.empty()) {
        return {0, state.read_fails ? ReadOutcome::failure : ReadOutcome::end_of_input};
    }
    std::string& chunk = state.input.front();
    // An empty chunk is used up by the read that reports it, so a later read goes on with the
    // chunks behind it.
    if (chunk.empty()) {
        state.input.pop_front();
        return {0, ReadOutcome::end_of_input};
    }
    std::size_t count = chunk.size() < capacity ? chunk.size() : capacity;
    std::memcpy(buffer, chunk.data(), count);
    chunk.erase(0, count);
    // A chunk read to its end must go, or the next read would take its empty remainder for an end
    // of input. With "abcdef" and a capacity of 4, "ef" stays in front instead.
    if (chunk.empty()) state.input.pop_front();
    return {count, ReadOutcome::data};
}

ReadResult read_bytes_ahead(int handle, void* buffer, std::size_t capacity) {
    fake::FakePlatform& state = fake::fake();
    // The flag is set before the read and stays set even if that read meets the end of input.
    if (state.reads_ahead && handle == standard_input) {
        state.holds_read_ahead = true;
        ++state.reads_ahead_made;
    }
    return read_bytes(handle, buffer, capacity);
}

void give_back_input(int handle) {
    if (handle == standard_input) fake::fake().holds_read_ahead = false;
}

// Once read ahead, the front chunk counts as the rest of the block.
BufferedInput buffered_input(int handle) {
    fake::FakePlatform& state = fake::fake();
    if (!state.holds_read_ahead || handle != standard_input || state.input.empty()) {
        return {nullptr, 0};
    }
    // The pointer leads into the front chunk itself, so it holds only until a read or
    // take_buffered_input changes that chunk.
    return {state.input.front().data(), state.input.front().size()};
}

void take_buffered_input(int handle, std::size_t count) {
    fake::FakePlatform& state = fake::fake();
    if (!state.holds_read_ahead || handle != standard_input || state.input.empty()) return;
    // A count beyond the chunk removes just what is there; the following chunk is not touched.
    state.input.front().erase(0, count);
    if (state.input.front().empty()) state.input.pop_front();
}

void* allocate(std::size_t size) {
    // Asking for at least one byte keeps a null result for failure alone, as malloc(0) may return
    // null.
    return std::malloc(size == 0 ? 1 : size);
}
void* reallocate(void* block, std::size_t size) {
    return std::realloc(block, size == 0 ? 1 : size);
}
void release(void* block) {
    std::free(block);
}

CommandLine command_line() {
    return {{"quorlap", sizeof "quorlap", 1}, true};
}
StartupStrings environment_block() {
    // The size, 4, covers A=1 and its NUL; the literal's further NUL lies just past it.
    return {"A=1\0", sizeof "A=1", 1};
}
void release_environment_block(const char*) {}

void run_command(const char* text, const char* const*) {
    // Unlike a write, a command leaves the read-ahead held, so each further command counts again.
    if (fake::fake().holds_read_ahead) ++fake::fake().held_across;
    fake::fake().commands.emplace_back(text);
}

void set_fp_precision_53() {}
// The real flags: take_raised_fp_exception reads them.
void clear_fp_status() {
    std::feclearexcept(FE_ALL_EXCEPT);
}
void unmask_fp_traps() {}
void install_fp_trap_handler(FpTrapHandler) {}
bool fp_traps_take_effect() {
    return fake::fake().fp_traps_take_effect;
}
// The arithmetic runs on the real processor, never armed here: its flags
// are what a processor without traps would show.
std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

[[noreturn]] void exit_process(int status) {
    // Throwing satisfies noreturn and unwinds to the caller that catches ProcessExit, which finds
    // the status in it.
    throw fake::ProcessExit{status};
}

} // namespace platform
} // namespace quorlap
