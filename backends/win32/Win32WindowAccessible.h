#pragma once

#include "components/backend/AnnouncementSlots.h"

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TControl;
class TForm;

// The window's client area as a screen reader sees it through Active Accessibility: the form's
// controls in their order as its children (a painted label as static text named by its caption,
// a button as its own window's object) and, outside that list, the window's announcement slots,
// each under the child id of the event that raised it, so that a reader that asks for the text
// after the next announcement still gets its own.
class Win32WindowAccessible final : public IAccessible {
public:
    // What the window knows of the form's controls beyond the form itself.
    struct Controls {
        std::vector<std::pair<const TControl*, HWND>> windows; // of each control that has one
        std::function<RECT(const TControl&)> clientBounds; // where the window shows one
    };
    Win32WindowAccessible(const TForm& form, HWND hwnd, Controls controls);
    Win32WindowAccessible(const Win32WindowAccessible&) = delete;
    Win32WindowAccessible& operator=(const Win32WindowAccessible&) = delete;

    // The window is going: every later call from a client fails with CO_E_OBJNOTCONNECTED, and
    // the window's own reference goes.
    void Disconnect();
    // Raises the event of a live region for `said` (before Windows 8, which has none, the name
    // change of its slot): Active Accessibility's readers' one path.
    void Announce(const std::string& said);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; clients call IAccessible's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~Win32WindowAccessible();

    enum class Part { Self, Label, Window, Announcement, None, Gone };
    struct Child {
        Part part;
        const TControl* control = nullptr;
        HWND window = nullptr; // of a control with one
        std::size_t slot = 0; // of an announcement
    };
    // Gone for every child once the window is.
    Child ChildOf(const VARIANT& child) const;
    // Every call's one way in: `answering` answers for the child that `child` names. With no
    // child of that id the call fails with E_INVALIDARG; with none at all since Disconnect, with
    // CO_E_OBJNOTCONNECTED.
    template <typename Answering>
    HRESULT Answer(const VARIANT& child, Answering answering) const;
    long AnnouncementId(std::size_t slot) const;
    // The child as a client expects it: by id, or by its object for a control with a window.
    HRESULT ChildVariant(long id, VARIANT* out) const;
    static VARIANT IdVariant(long id);

    LONG references_ = 1;
    const TForm* form_;
    HWND hwnd_;
    Controls controls_;
    IAccessible* standard_ = nullptr; // the system's object of the client area, for the rest
    AnnouncementSlots announcements_;
    DWORD announcementEvent_;
};
