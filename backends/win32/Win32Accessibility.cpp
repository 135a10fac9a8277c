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

Win32Accessibility::Win32Accessibility(const TForm& form, HWND hwnd, Win32WindowAccessible::Controls controls)
    : hwnd_(hwnd), accessible_(new Win32WindowAccessible(form, hwnd, std::move(controls)))
{
    // Handing the object to another process marshals it, which needs COM on this thread.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    automation_ = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto providerFrom = SystemFunction<ProviderFromIAccessible>(automation_, "UiaProviderFromIAccessible");
    returnProvider_ = SystemFunction<ReturnRawElementProvider>(automation_, "UiaReturnRawElementProvider");
    raiseNotification_ = SystemFunction<RaiseNotificationEvent>(automation_, "UiaRaiseNotificationEvent");
    if (!providerFrom || !returnProvider_ || !raiseNotification_ ||
        FAILED(providerFrom(accessible_, CHILDID_SELF, 0, &provider_)))
        provider_ = nullptr;
}

Win32Accessibility::~Win32Accessibility()
{
    if (provider_) {
        returnProvider_(hwnd_, 0, 0, nullptr); // UI Automation lets go of the window's objects
        provider_->Release();
    }
    accessible_->Disconnect();
    if (automation_)
        FreeLibrary(automation_);
    if (comStarted_)
        CoUninitialize();
}

LRESULT Win32Accessibility::Answer(WPARAM wParam, LPARAM lParam)
{
    const auto id = static_cast<LONG>(lParam);
    if (id == OBJID_CLIENT)
        return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(accessible_));
    if (id == kUiaRootObjectId && provider_)
        return returnProvider_(hwnd_, wParam, lParam, provider_);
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
        raiseNotification_(provider_, kNotificationKindOther, kNotificationProcessingAll, displayString, activity);
    SysFreeString(displayString);
    SysFreeString(activity);
}
