// Runs the command line after its own name with the console's input out of
// line mode (keys reach a read as they are typed, Enter as a CR, nothing
// echoed), waits for it, gives the console its mode back and ends with the
// command's status.
#include <windows.h>

namespace {

// The command line past this program's own name and the blanks after it.
char* command_after_own_name(char* line) {
    bool quoted = false;
    for (; *line != '\0' && (quoted || (*line != ' ' && *line != '\t')); ++line) {
        if (*line == '"') quoted = !quoted;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

} // namespace

int main() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode) ||
        !SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT))) {
        return 120;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DWORD status = 121;
    if (CreateProcessA(nullptr, command_after_own_name(GetCommandLineA()), nullptr, nullptr, TRUE,
                       0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    SetConsoleMode(input, mode);
    return static_cast<int>(status);
}
