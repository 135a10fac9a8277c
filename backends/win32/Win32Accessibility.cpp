#include "Win32Accessibility.h"

#include "Win32SystemFunction.h"
#include "Win32Text.h"

#include <utility>

namespace {

// UI Automation's constants; the C header here does not compile as C++, and has no notifications.
constexpr LONG kUiaRootObjectId = -25;
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingAll = 2;

} // namespace

// Where the system lacks any of them, the window answers Active Accessibility alone.
struct Win32Accessibility::UiAutomation {
    using ProviderFromIAccessible = HRESULT(WINAPI*)(IAccessible*, long, DWORD, IRawElementProviderSimple**);
    using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    using DisconnectProvider = HRESULT(WINAPI*)(IRawElementProviderSimple*);

    ProviderFromIAccessible providerFrom;
    ReturnRawElementProvider returnProvider;
    RaiseNotificationEvent raiseNotification;
    DisconnectProvider disconnect;

    bool Complete() const { return providerFrom && returnProvider && raiseNotification && disconnect; }
};

// Loaded once and kept for the process: COM may call into what the DLL made until COM shuts down,
// after every window has gone.
const Win32Accessibility::UiAutomation& Win32Accessibility::Automation()
{
    static const UiAutomation functions = [] {
        const HMODULE dll = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return UiAutomation{
            SystemFunction<UiAutomation::ProviderFromIAccessible>(dll, "UiaProviderFromIAccessible"),
            SystemFunction<UiAutomation::ReturnRawElementProvider>(dll, "UiaReturnRawElementProvider"),
            SystemFunction<UiAutomation::RaiseNotificationEvent>(dll, "UiaRaiseNotificationEvent"),
            SystemFunction<UiAutomation::DisconnectProvider>(dll, "UiaDisconnectProvider"),
        };
    }();
    return functions;
}

Win32Accessibility::Win32Accessibility(const TForm& form, HWND hwnd, Win32WindowAccessible::Controls controls)
    : hwnd_(hwnd), accessible_(new Win32WindowAccessible(form, hwnd, std::move(controls))), automation_(Automation())
{
    if (!automation_.Complete() || FAILED(automation_.providerFrom(accessible_, CHILDID_SELF, 0, &provider_)))
        provider_ = nullptr;
}

// Before the window is destroyed, while its handle is still its own: UI Automation lets go of the
// window's objects, and its clients of the provider, before the provider goes; Active
// Accessibility's clients then get errors from the object they may still hold.
Win32Accessibility::~Win32Accessibility()
{
    if (provider_) {
        automation_.returnProvider(hwnd_, 0, 0, nullptr);
        automation_.disconnect(provider_);
        provider_->Release();
    }
    accessible_->Disconnect();
}

LRESULT Win32Accessibility::Answer(WPARAM wParam, LPARAM lParam)
{
    const auto id = static_cast<LONG>(lParam);
    if (id == OBJID_CLIENT)
        return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(accessible_));
    if (id == kUiaRootObjectId && provider_)
        return automation_.returnProvider(hwnd_, wParam, lParam, provider_);
    return 0;
}

void Win32Accessibility::Announce(const std::string& said)
{
    accessible_->Announce(said);
    if (!provider_)
        return;
    const std::wstring text = Wide(said);
    BSTR displayString = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"horunema.announcement");
    if (displayString && activity)
        automation_.raiseNotification(provider_, kNotificationKindOther, kNotificationProcessingAll, displayString,
                                      activity);
    SysFreeString(displayString);
    SysFreeString(activity);
}
