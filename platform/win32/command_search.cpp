/*
 * Turns variable names, program names and PATH values into strings a process can be started with.
 * Variables are looked up in an array of "NAME=value" strings ended by nullptr, and the result
 * points into that array. A program name is completed by testing which files exist, while a PATH
 * value is cut into directories one call at a time without testing the candidates. File names are
 * built by one joining helper in new storage, which the caller has to release.
 */
#include "platform/win32/command_search.h"

#include "platform/win32/win32.h"

#include <cstring>

namespace quorlap::platform::win32 {
namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_separator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// Only a dot after the last separator counts: in "c:\my.dir\shell" the component restarts at
// "shell", so the answer is false.
bool last_component_has_dot(const char* name) {
    const char* component = name;
    for (const char* at = name; *at != '\0'; ++at) {
        if (is_separator(*at)) component = at + 1;
    }
    return std::strchr(component, '.') != nullptr;
}

bool is_file(const char* name) {
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// first may be a piece of a longer string, as its length is given; the NUL copied with last ends
// the result.
char* joined(const char* first, std::size_t first_length, const char* between, const char* last) {
    const std::size_t between_length = std::strlen(between);
    const std::size_t last_length = std::strlen(last);
    auto* text = static_cast<char*>(allocate(first_length + between_length + last_length + 1));
    if (text == nullptr) return nullptr;
    std::memcpy(text, first, first_length);
    std::memcpy(text + first_length, between, between_length);
    std::memcpy(text + first_length + between_length, last, last_length + 1);
    return text;
}

} // namespace

const char* find_variable(const char* const* environment, const char* name) {
    if (environment == nullptr) return nullptr;
    const std::size_t length = std::strlen(name);
    for (; *environment != nullptr; ++environment) {
        const char* entry = *environment;
        std::size_t at = 0;
        while (at < length && upper(entry[at]) == upper(name[at])) ++at;
        // The "=" must follow at once, or "PATH" would match "PATHEXT=.COM".
        if (at == length && entry[at] == '=') return entry + length + 1;
    }
    return nullptr;
}

char* program_file(const char* name) {
    const std::size_t length = std::strlen(name);
    if (!last_component_has_dot(name)) {
        static const char* const extensions[] = {".com", ".exe", ".bat", ".cmd"};
        for (const char* extension : extensions) {
            char* candidate = joined(name, length, extension, "");
            if (candidate == nullptr) return nullptr;
            if (is_file(candidate)) return candidate;
            release(candidate);
        }
    }
    return joined(name, length, "", "");
}

char* PathDirectories::next_candidate(const char* file) {
    while (next_ != nullptr && *next_ != '\0') {
        const char* start = next_;
        const char* end = std::strchr(start, ';');
        // Moved on before anything is returned, so the next call resumes after the ";". With
        // "x.exe", the value "C:\bin;;D:\" gives "C:\bin\x.exe", then "D:\x.exe".
        next_ = end == nullptr ? nullptr : end + 1;
        if (end == nullptr) end = start + std::strlen(start);
        // A directory may be quoted, for the blanks in its name.
        if (end - start >= 2 && *start == '"' && end[-1] == '"') {
            ++start;
            --end;
        }
        if (start == end) continue;
        // A ":" does not count here: "C:" becomes "C:\x.exe", since "C:x.exe" would mean the
        // current directory of that drive.
        const bool ends_in_separator = end[-1] == '\\' || end[-1] == '/';
        return joined(start, static_cast<std::size_t>(end - start), ends_in_separator ? "" : "\\",
                      file);
    }
    return nullptr;
}

} // namespace quorlap::platform::win32
