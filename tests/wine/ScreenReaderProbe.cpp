// Meets the drill as a screen reader does, from a process of its own: finds the form's window,
// lists what its accessible object holds (each child's role and name), then hooks the window's
// live-region and name-change events out of context and writes, for each, the name of the object
// it names, listing the children again after it (either may carry an announcement: the name
// change before Windows 8). Ends when the window goes.
// Each line is written as it happens, in UTF-8:
//   tree, then child ROLE NAME or window ROLE NAME for each child (a listing); ready (after the
//   first listing); live NAME; name NAME.
// Usage: screen-reader-probe.exe LOG-FILE
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kFormClass = L"HorunemaForm";
HWND form = nullptr;
std::FILE* out = nullptr;

struct Event {
    DWORD event;
    LONG child;
};
// Taken in order from the message loop: a call into the window's process pumps messages, which
// would deliver the next event in the middle of handling this one.
std::deque<Event> events;

std::string Utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

void Write(const std::string& line)
{
    std::fputs((line + "\n").c_str(), out);
    std::fflush(out);
}

VARIANT ChildId(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string NameOf(IAccessible* object, const VARIANT& child)
{
    BSTR name = nullptr;
    if (FAILED(object->get_accName(child, &name)) || !name)
        return "";
    const std::string result = Utf8(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    return result;
}

long RoleOf(IAccessible* object, const VARIANT& child)
{
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(child, &role)) || role.vt != VT_I4)
        return -1;
    return role.lVal;
}

// A child with an object of its own is a window (written as such): a reader goes on to its
// client area.
void WriteChild(IAccessible* parent, VARIANT& child)
{
    if (child.vt == VT_DISPATCH && child.pdispVal) {
        IAccessible* window = nullptr;
        HWND hwnd = nullptr;
        child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&window));
        if (window && SUCCEEDED(WindowFromAccessibleObject(window, &hwnd)) && hwnd) {
            IAccessible* client = nullptr;
            if (SUCCEEDED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&client)))) {
                const VARIANT self = ChildId(CHILDID_SELF);
                Write("window " + std::to_string(RoleOf(client, self)) + " " + NameOf(client, self));
                client->Release();
            }
        }
        if (window)
            window->Release();
        return;
    }
    if (child.vt == VT_I4)
        Write("child " + std::to_string(RoleOf(parent, child)) + " " + NameOf(parent, child));
}

void WriteTree()
{
    Write("tree");
    IAccessible* client = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&client));
    if (FAILED(found))
        return;
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    long obtained = 0;
    if (count > 0 && SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &obtained))) {
        for (long i = 0; i < obtained; ++i) {
            WriteChild(client, children[static_cast<std::size_t>(i)]);
            VariantClear(&children[static_cast<std::size_t>(i)]);
        }
    }
    client->Release();
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (hwnd == form && object == OBJID_CLIENT &&
        (event == EVENT_OBJECT_LIVEREGIONCHANGED || event == EVENT_OBJECT_NAMECHANGE))
        events.push_back({event, child});
}

void WriteEvent(const Event& event)
{
    IAccessible* accessible = nullptr;
    VARIANT target;
    VariantInit(&target);
    if (FAILED(AccessibleObjectFromEvent(form, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(event.child),
                                         &accessible, &target)))
        return;
    Write((event.event == EVENT_OBJECT_LIVEREGIONCHANGED ? "live " : "name ") + NameOf(accessible, target));
    accessible->Release();
    VariantClear(&target);
    WriteTree();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2 || !(out = _wfopen(argv[1], L"wb")))
        return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (int i = 0; i < 300 && !form; ++i, Sleep(100))
        form = FindWindowW(kFormClass, nullptr);
    if (!form)
        return 3;
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    // Not WINEVENT_SKIPOWNPROCESS: with a process given, Wine then delivers nothing.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return 4;
    WriteTree();
    Write("ready");
    SetTimer(nullptr, 0, 100, nullptr);
    MSG message;
    while (IsWindow(form) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
        while (!events.empty()) {
            const Event event = events.front();
            events.pop_front();
            WriteEvent(event);
        }
    }
    UnhookWinEvent(hook);
    std::fclose(out);
    return 0;
}
