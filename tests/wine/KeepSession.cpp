// Keeps a Wine session up for as long as it runs: Wine ends its services and its desktop a moment
// after the last program that uses them, so without this each test's program would start them
// again, under load past Wine's own time limits. It owns a hidden window and waits.
#include <windows.h>

int main()
{
    CreateWindowW(L"STATIC", L"keep-session", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
