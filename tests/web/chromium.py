"""Headless Chromium driven through its DevTools protocol (devtools.py): trusted key and pointer
events, device metrics and media emulated for each page."""
import base64
import contextlib

import acceptance
import devtools

KEYS = {
    "Return": ("Enter", "Enter", 13, "\r"),
    "space": (" ", "Space", 32, " "),
    "Tab": ("Tab", "Tab", 9, None),
    "Escape": ("Escape", "Escape", 27, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "F5": ("F5", "F5", 116, None),
    "Super_L": ("Meta", "MetaLeft", 91, None),
    "Super_R": ("Meta", "MetaRight", 92, None),
}
SHIFT, META = 8, 4


class Drill(acceptance.Drill):
    """The page open in a tab of its own, with a second tab to take the focus away."""

    def __init__(self, browser, url, viewport=(480, 320), scale=1, before_load=acceptance.RECORDER):
        self.browser = browser
        self.page = browser.new_page()
        self.page.call("Emulation.setDeviceMetricsOverride", width=viewport[0], height=viewport[1],
                       deviceScaleFactor=scale, mobile=False)
        self.page.open(url, before_load)
        self.other = None

    def js(self, expression):
        return self.page.evaluate(expression)

    def key(self, key, code, vk=0, text=None, modifiers=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down.update(text=text, unmodifiedText=text)
        self.page.call("Input.dispatchKeyEvent", **down)
        self.page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                       modifiers=modifiers)

    def press(self, *names):
        """Keys by the scenario's (X keysym) names, in turn."""
        for name in names:
            self.press_one(name)

    def press_one(self, name):
        """A key by the scenario's (X keysym) name; Shift+ holds Shift around it."""
        shifted = name.startswith("Shift+")
        name = name[len("Shift+"):] if shifted else name
        modifiers = SHIFT if shifted else 0
        if shifted:
            self.page.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Shift", code="ShiftLeft",
                           windowsVirtualKeyCode=16, modifiers=SHIFT)
        if len(name) == 1 and name.isalpha():
            letter = name.upper() if shifted else name.lower()
            self.key(letter, "Key" + name.upper(), ord(name.upper()), letter, modifiers)
        else:
            key, code, vk, text = KEYS[name]
            self.key(key, code, vk, text, modifiers | (META if key == "Meta" else 0))
        if shifted:
            self.page.call("Input.dispatchKeyEvent", type="keyUp", key="Shift", code="ShiftLeft",
                           windowsVirtualKeyCode=16)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def focus_away(self):
        if not self.other:
            self.other = self.browser.new_page()
        self.browser.call("Target.activateTarget", targetId=self.other.target)
        self.wait_for("!document.hasFocus()", what="the page's tab left")

    def focus_back(self):
        self.browser.call("Target.activateTarget", targetId=self.page.target)
        self.wait_for("document.hasFocus()", what="the page's tab back")

    def png(self):
        return base64.b64decode(self.page.call("Page.captureScreenshot", format="png")["data"])

    def type_letters(self, pairs):
        for key, code in pairs:
            self.key(key, code, 229 if key == "Process" else ord(code[-1]), None if key == "Process" else key)


@contextlib.contextmanager
def opened(url, scale=1, dark=False, webassembly=True):
    # V8 without its compilers has no WebAssembly, as some locked-down browsers run.
    with devtools.Browser([] if webassembly else ["--js-flags=--jitless"]) as browser:
        drill = Drill(browser, url, scale=scale)
        drill.page.call("Emulation.setEmulatedMedia",
                        features=[{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])
        yield drill
