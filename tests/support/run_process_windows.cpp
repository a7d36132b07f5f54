/*
 * Runs a program on Windows with CreateProcessW. It builds one quoted command line from the
 * program and its arguments, and an environment block from the current environment plus the
 * changes. It opens inheritable handles on NUL and on two capture files, then waits for the
 * process and reads the files back through capturedResult. The three handles are closed in the
 * parent right after CreateProcessW, before a failure to start is thrown.
 */
#include "tests/support/run_process.hpp"

#include <stdexcept>

#include <windows.h>

#include "tests/support/temp_folder.hpp"

namespace vantor::support {

namespace {

// Converts UTF-8 to UTF-16 in two calls, the first measuring the result and the second writing it;
// empty text skips both calls.
std::wstring wide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

// One argument as the C runtime's command-line parser splits it back out: quoted, with the
// backslashes before a quote doubled.
void appendQuoted(std::wstring& commandLine, const std::wstring& argument) {
    commandLine += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n+1, so the quote stays literal; elsewhere they
        // stay n. For example, a\"b becomes a\\\"b.
        commandLine.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        commandLine += c;
    }
    commandLine.append(backslashes * 2, L'\\');
    commandLine += L'"';
}

// The current environment with the given changes, in CreateProcessW's block form.
std::wstring environmentBlock(const std::map<std::string, std::string>& changes) {
    // The map keeps one entry per name and hands them out sorted by their wide characters, which
    // sets the order of the block.
    std::map<std::wstring, std::wstring> variables;
    wchar_t* current = ::GetEnvironmentStringsW();
    // The block is a run of NUL-ended entries closed by an empty one, so each step skips one entry
    // and its NUL.
    for (const wchar_t* entry = current; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        // Entries such as "=C:=C:\" name the current folder of a drive; their name starts at 1.
        const auto equals = text.find(L'=', 1);
        // Entries with no = after their first character are dropped.
        if (equals != std::wstring::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    ::FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : changes) {
        // An empty value removes the variable, as runProcess's contract says.
        if (value.empty()) {
            variables.erase(wide(name));
        } else {
            variables[wide(name)] = wide(value);
        }
    }
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L'=' + value;
        block += L'\0';
    }
    // A final NUL closes the block after the last entry's own NUL.
    block += L'\0';
    return block;
}

HANDLE inheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // bInheritHandle TRUE lets the child receive the handle through STARTUPINFO.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return file;
}

} // namespace

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::map<std::string, std::string>& environment) {
    TempFolder capture;
    const auto outPath = capture / "out";
    const auto errPath = capture / "err";

    std::wstring commandLine;
    // The program also goes first on the command line, because the child reads that as its
    // argument 0.
    appendQuoted(commandLine, program.native());
    for (const auto& argument : arguments) {
        commandLine += L' ';
        appendQuoted(commandLine, wide(argument));
    }
    std::wstring block = environmentBlock(environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // Inheritance is on so the child gets the three standard handles, and
    // CREATE_UNICODE_ENVIRONMENT matches the wide block.
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                          workingFolder.c_str(), &startup, &process);
    ::CloseHandle(startup.hStdInput);
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    if (!started) {
        throw std::runtime_error("cannot start " + program.string());
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    // The exit code is kept as is; a status such as 0xC0000005 becomes a negative int after the
    // cast.
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    return capturedResult(static_cast<int>(exitCode), outPath, errPath);
}

} // namespace vantor::support
