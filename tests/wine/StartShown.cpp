// Starts a program as a shortcut set to run maximized or minimized does: with that show command
// in its start-up information. Waits for it and exits with its exit code.
// Usage: start-shown.exe max|min PROGRAM.EXE
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::wstring(argv[1]) == L"max" ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE);
    std::wstring command = L"\"" + std::wstring(argv[2]) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
