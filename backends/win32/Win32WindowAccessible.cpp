#include "Win32WindowAccessible.h"

#include "Win32Text.h"
#include "components/TForm.h"
#include "components/TLabel.h"

#include <versionhelpers.h>

#include <algorithm>

namespace {

// A VARIANT of another type becomes -1, so ChildOf rejects it by the same test as a negative id.
long ChildId(const VARIANT& child)
{
    return child.vt == VT_I4 ? child.lVal : -1;
}

// The length is passed along, so an embedded null survives, and an empty text gives an empty BSTR
// with S_OK, not a null one. The caller frees the result.
HRESULT ReturnText(const std::wstring& text, BSTR* out)
{
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// `number` for a part that has one, else the call's error for a child that is not there.
HRESULT ReturnNumber(long number, bool known, VARIANT* out)
{
    // `out` stays as the caller prepared it: VT_EMPTY, after the VariantInit in get_accRole and
    // get_accState.
    if (!known)
        return E_INVALIDARG;
    out->vt = VT_I4;
    out->lVal = number;
    return S_OK;
}

// The accessible object of a control's own window, for the caller.
HRESULT WindowObject(HWND hwnd, IAccessible** object)
{
    return AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IAccessible),
                                      reinterpret_cast<void**>(object));
}

} // namespace

Win32WindowAccessible::Win32WindowAccessible(const TForm& form, HWND hwnd, Controls controls)
    : form_(&form), hwnd_(hwnd), controls_(std::move(controls)),
      // Windows 7's readers know no live region: they hear the slot's new name. VerifyVersionInfo
      // answers this truly whatever the manifest names.
      announcementEvent_(IsWindows8OrGreater() ? EVENT_OBJECT_LIVEREGIONCHANGED : EVENT_OBJECT_NAMECHANGE)
{
    CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard_));
}

Win32WindowAccessible::~Win32WindowAccessible()
{
    if (standard_)
        standard_->Release();
}

void Win32WindowAccessible::Disconnect()
{
    // Cleared before Release, which may delete this object. A client that still holds a reference
    // then finds form_ null.
    form_ = nullptr;
    // Gives back the reference that references_ starts with, so Disconnect may run only once, and
    // the window must not use the object afterwards.
    Release();
}

void Win32WindowAccessible::Announce(const std::string& said)
{
    const std::size_t slot = announcements_.Add(said, GetTickCount());
    NotifyWinEvent(announcementEvent_, hwnd_, OBJID_CLIENT, AnnouncementId(slot));
}

// The reverse of the arithmetic in ChildOf: with 5 controls, slot 2 gets id 8, and ChildOf takes 8
// back to index 7 and slot 2. It reads form_, so it must not be called after Disconnect, and an id
// holds only while the number of controls stays the same.
long Win32WindowAccessible::AnnouncementId(std::size_t slot) const
{
    return static_cast<long>(form_->Controls().size() + 1 + slot);
}

Win32WindowAccessible::Child Win32WindowAccessible::ChildOf(const VARIANT& child) const
{
    const long id = ChildId(child);
    // Tested before the id, so that after Disconnect even a malformed child gives Gone and not
    // None.
    if (!form_)
        return {Part::Gone};
    if (id < 0)
        return {Part::None};
    if (id == CHILDID_SELF)
        return {Part::Self};
    const auto& controls = form_->Controls();
    // Ids below 1 have left by now, so the subtraction cannot wrap round.
    const auto index = static_cast<std::size_t>(id - 1);
    if (index < controls.size()) {
        const TControl* control = controls[index];
        // The window is looked up before the type, so a label with a window of its own would be
        // answered as Window.
        const auto window = std::find_if(controls_.windows.begin(), controls_.windows.end(),
                                         [&](const auto& pair) { return pair.first == control; });
        if (window != controls_.windows.end())
            return {Part::Window, control, window->second};
        if (dynamic_cast<const TLabel*>(control))
            return {Part::Label, control};
        // Such a control keeps its id, so the ids after it do not shift, but questions about it
        // are refused.
        return {Part::None};
    }
    // index is at least controls.size() here, so the unsigned difference is a true slot number or
    // too large.
    if (index - controls.size() < AnnouncementSlots::kSlots)
        return {Part::Announcement, nullptr, nullptr, index - controls.size()};
    return {Part::None};
}

template <typename Answering>
HRESULT Win32WindowAccessible::Answer(const VARIANT& child, Answering answering) const
{
    const Child part = ChildOf(child);
    if (part.part == Part::Gone)
        return CO_E_OBJNOTCONNECTED;
    if (part.part == Part::None)
        return E_INVALIDARG;
    return answering(part);
}

HRESULT Win32WindowAccessible::QueryInterface(REFIID riid, void** object)
{
    // The three interfaces form one line of inheritance, so a single pointer serves them all.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Win32WindowAccessible::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG Win32WindowAccessible::Release()
{
    // Kept in a local, because references_ is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT Win32WindowAccessible::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT Win32WindowAccessible::get_accParent(IDispatch** parent)
{
    *parent = nullptr;
    return Answer(IdVariant(CHILDID_SELF),
                  [&](const Child&) { return standard_ ? standard_->get_accParent(parent) : E_FAIL; });
}

// The announcements are not counted: they are no part of what the window shows.
HRESULT Win32WindowAccessible::get_accChildCount(long* count)
{
    *count = 0;
    return Answer(IdVariant(CHILDID_SELF), [&](const Child&) {
        *count = static_cast<long>(form_->Controls().size());
        return S_OK;
    });
}

HRESULT Win32WindowAccessible::get_accChild(VARIANT child, IDispatch** dispatch)
{
    *dispatch = nullptr;
    return Answer(child, [&](const Child& part) {
        switch (part.part) {
        case Part::Window: {
            IAccessible* object = nullptr;
            const HRESULT result = WindowObject(part.window, &object);
            *dispatch = object;
            return result;
        }
        case Part::Label:
        case Part::Announcement:
            return S_FALSE; // a simple child, answered here
        default:
            return E_INVALIDARG;
        }
    });
}

HRESULT Win32WindowAccessible::get_accName(VARIANT child, BSTR* name)
{
    *name = nullptr;
    return Answer(child, [&](const Child& part) {
        switch (part.part) {
        case Part::Self:
            return standard_ ? standard_->get_accName(child, name) : E_FAIL;
        case Part::Label:
            return ReturnText(Wide(part.control->Caption()), name);
        case Part::Announcement:
            return ReturnText(Wide(announcements_.Text(part.slot, GetTickCount())), name);
        default:
            return E_INVALIDARG; // a window's own object names it
        }
    });
}

HRESULT Win32WindowAccessible::get_accValue(VARIANT child, BSTR* value)
{
    *value = nullptr;
    return Answer(child, [](const Child&) { return DISP_E_MEMBERNOTFOUND; });
}

// What the label is, when the design names it: the caption alone may not say ("00.00").
HRESULT Win32WindowAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    *description = nullptr;
    return Answer(child, [&](const Child& part) {
        if (part.part != Part::Label || part.control->AccessibleName().empty())
            return S_FALSE;
        return ReturnText(Wide(part.control->AccessibleName()), description);
    });
}

HRESULT Win32WindowAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    VariantInit(role);
    return Answer(child, [&](const Child& part) {
        if (part.part == Part::Self)
            return standard_ ? standard_->get_accRole(child, role) : E_FAIL;
        return ReturnNumber(ROLE_SYSTEM_STATICTEXT, part.part == Part::Label || part.part == Part::Announcement, role);
    });
}

// An announcement is never on screen; a label is while the window is.
HRESULT Win32WindowAccessible::get_accState(VARIANT child, VARIANT* state)
{
    VariantInit(state);
    return Answer(child, [&](const Child& part) {
        if (part.part == Part::Self)
            return standard_ ? standard_->get_accState(child, state) : E_FAIL;
        const bool shown = part.part == Part::Label && IsWindowVisible(hwnd_);
        return ReturnNumber(STATE_SYSTEM_READONLY | (shown ? 0 : STATE_SYSTEM_INVISIBLE),
                            part.part == Part::Label || part.part == Part::Announcement, state);
    });
}

HRESULT Win32WindowAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    *help = nullptr;
    return Answer(child, [](const Child&) { return S_FALSE; });
}

HRESULT Win32WindowAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    *file = nullptr;
    *topic = -1;
    return Answer(child, [](const Child&) { return S_FALSE; });
}

HRESULT Win32WindowAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    *shortcut = nullptr;
    return Answer(child, [](const Child&) { return S_FALSE; });
}

HRESULT Win32WindowAccessible::get_accFocus(VARIANT* focus)
{
    VariantInit(focus);
    return Answer(IdVariant(CHILDID_SELF),
                  [&](const Child&) { return standard_ ? standard_->get_accFocus(focus) : E_FAIL; });
}

HRESULT Win32WindowAccessible::get_accSelection(VARIANT* selection)
{
    VariantInit(selection);
    return Answer(IdVariant(CHILDID_SELF), [](const Child&) { return S_FALSE; });
}

HRESULT Win32WindowAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    *action = nullptr;
    return Answer(child, [](const Child&) { return S_FALSE; });
}

HRESULT Win32WindowAccessible::accSelect(long, VARIANT child)
{
    return Answer(child, [](const Child&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT Win32WindowAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    *left = *top = *width = *height = 0;
    return Answer(child, [&](const Child& part) {
        switch (part.part) {
        case Part::Self:
            return standard_ ? standard_->accLocation(left, top, width, height, child) : E_FAIL;
        case Part::Label: {
            const RECT bounds = controls_.clientBounds(*part.control);
            POINT origin{bounds.left, bounds.top};
            ClientToScreen(hwnd_, &origin);
            *left = origin.x;
            *top = origin.y;
            *width = bounds.right - bounds.left;
            *height = bounds.bottom - bounds.top;
            return S_OK;
        }
        case Part::Announcement:
            return S_FALSE; // nowhere on screen
        default:
            return E_INVALIDARG; // a window's own object places it
        }
    });
}

// Among the form's controls in their order, from the window itself to the first or the last;
// the rest as the system's object of the client area goes. Announcements are no part of it.
HRESULT Win32WindowAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    VariantInit(end);
    return Answer(start, [&](const Child& from) {
        const long count = static_cast<long>(form_->Controls().size());
        if (from.part == Part::Self && (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD))
            return count == 0 ? S_FALSE : ChildVariant(direction == NAVDIR_FIRSTCHILD ? 1 : count, end);
        if (from.part == Part::Self)
            return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
        const long id = ChildId(start);
        const long to = direction == NAVDIR_NEXT ? id + 1 : direction == NAVDIR_PREVIOUS ? id - 1 : 0;
        if (from.part == Part::Announcement || to < 1 || to > count)
            return S_FALSE;
        return ChildVariant(to, end);
    });
}

// A label under the point, else what the system finds there (the button, the window).
HRESULT Win32WindowAccessible::accHitTest(long x, long y, VARIANT* child)
{
    VariantInit(child);
    return Answer(IdVariant(CHILDID_SELF), [&](const Child&) {
        if (!standard_)
            return E_FAIL;
        POINT point{x, y};
        ScreenToClient(hwnd_, &point);
        const auto& controls = form_->Controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const RECT bounds = controls_.clientBounds(*controls[i]);
            if (PtInRect(&bounds, point) && ChildOf(IdVariant(static_cast<long>(i + 1))).part == Part::Label) {
                child->vt = VT_I4;
                child->lVal = static_cast<long>(i + 1);
                return S_OK;
            }
        }
        return standard_->accHitTest(x, y, child);
    });
}

HRESULT Win32WindowAccessible::accDoDefaultAction(VARIANT child)
{
    return Answer(child, [](const Child&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT Win32WindowAccessible::ChildVariant(long id, VARIANT* out) const
{
    VariantInit(out);
    const Child part = ChildOf(IdVariant(id));
    if (part.part == Part::Window) {
        IAccessible* object = nullptr;
        const HRESULT result = WindowObject(part.window, &object);
        // The client receives the object's reference along with the VARIANT and has to release it.
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return result;
    }
    out->vt = VT_I4;
    out->lVal = id;
    return S_OK;
}

// Lets the methods here send their own ids through ChildOf on the same path as a client's.
VARIANT Win32WindowAccessible::IdVariant(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}
