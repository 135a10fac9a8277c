"""The drill's page in headless Chromium, used as a person uses it: trusted keys and clicks
through the DevTools protocol, what shows read from the page's own nodes and pixels, what a screen
reader gets from the accessibility tree, what is heard from Web Audio.

Scenario runs the acceptance scenario that every platform's driver runs (tests/scenario); Page
checks what only a browser has to show."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import devtools

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import png  # noqa: E402

PAGE = os.environ.get("HORUNEMA_PAGE", "")
ARTIFACTS = os.environ.get("HORUNEMA_ARTIFACTS") or tempfile.mkdtemp(prefix="horunema-web.")

PROGRESS = '[aria-label="入力した文字"]'
TIME = '[aria-label="掛かった時間（秒）"]'
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# Long enough for a change to show: a tick is due every 100 ms.
STILL_MS = 300


def contrast(a, b):
    """WCAG 2's contrast ratio of two (r, g, b) colours."""
    def luminance(rgb):
        linear = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


# What the page hears and says, recorded as it happens: the beeps (and whether the audio runs),
# the live region's additions and the time label's changes, each with the page's clock.
RECORDER = """
window.__heard = {beeps: [], said: [], times: []};
(() => {
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
        // Heard if its context runs once the tone is due (a page may suspend it when silent).
        const context = this.context;
        const beep = {at: performance.now(), state: context.state};
        __heard.beeps.push(beep);
        context.addEventListener('statechange', () => {
            if (context.state === 'running')
                beep.state = 'running';
        });
        return start.apply(this, args);
    };
    new MutationObserver(changes => {
        for (const change of changes) {
            if (change.type === 'characterData' && change.target.parentNode.matches('[aria-label="掛かった時間（秒）"]'))
                __heard.times.push({at: performance.now(), text: change.target.data});
            for (const node of change.addedNodes) {
                if (node.nodeName === 'P' && node.closest('[role=status]'))
                    __heard.said.push(node.textContent);
            }
        }
    }).observe(document, {subtree: true, childList: true, characterData: true});
})();
"""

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

# Each layout's keys for A to Z, as the browser reports them: (key, code).
US_PLACES = ["Key" + letter for letter in ALPHABET]
LAYOUTS = {
    "French": [(letter.lower(), {"A": "KeyQ", "Q": "KeyA", "Z": "KeyW", "W": "KeyZ", "M": "Semicolon"}
                .get(letter, "Key" + letter)) for letter in ALPHABET],
    "German": [(letter.lower(), {"Y": "KeyZ", "Z": "KeyY"}.get(letter, "Key" + letter)) for letter in ALPHABET],
    # Dotless ı on the US I, the dotted i on the US quote.
    "Turkish": [(letter.lower(), {"I": "Quote"}.get(letter, "Key" + letter)) for letter in ALPHABET],
    "Russian": list(zip("фисвуапршолдьтщзйкыегмцчня", US_PLACES)),
    "Greek": list(zip("αβψδεφγηιξκλμνοπ;ρστθωςχυζ", US_PLACES)),
    "InputMethod": [("Process", code) for code in US_PLACES],
}
# Keys of each layout that give no letter, typed before the letter they could be taken for.
WRONG = {
    "French": {"M": [(",", "KeyM")], "A": [("q", "KeyA")]},
    "German": {"Y": [("z", "KeyY")]},
    "Turkish": {"I": [("ı", "KeyI")]},
    "Russian": {"B": [("б", "Comma")]},
    "Greek": {"Q": [("ς", "KeyW")]},
    "InputMethod": {"C": [("Process", "Space")]},
}


def scenario_steps():
    """The scenario's rows, as its reader for drivers outside C++ prints them."""
    scenario = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenario")
    output = subprocess.run([os.path.join(scenario, "rows"), os.path.join(scenario, "whole-run.md")],
                            check=True, capture_output=True, text=True)
    steps = []
    for line in output.stdout.splitlines():
        row, progress, time_text, start, beep, said = line.split("|")
        verb, _, keys = row.partition(" ")
        steps.append({"row": row, "action": "keys" if verb == "key" else row, "keys": keys.split(),
                      "progress": progress, "time": time_text, "start": start, "beeps": 1 if beep == "beep" else 0,
                      "said": said.split(", ") if said else []})
    return steps


class Drill:
    """The page open in a tab of its own, with a second tab to take the focus away."""

    def __init__(self, browser, url=None, viewport=(480, 320), scale=1, before_load=RECORDER):
        self.browser = browser
        self.page = browser.new_page()
        self.page.call("Emulation.setDeviceMetricsOverride", width=viewport[0], height=viewport[1],
                       deviceScaleFactor=scale, mobile=False)
        self.page.open(url or "file://" + PAGE, before_load)
        self.other = None

    def shown(self):
        # The page holds the window from the start, busy until the program runs it.
        self.page.wait_for("document.querySelector('.window:not([hidden]):not([aria-busy]) button') !== null",
                           what="the window shown")
        return self

    def js(self, expression):
        return self.page.evaluate(expression)

    def frame(self):
        """After the next frame: what the last input changed is on screen."""
        return self.js("new Promise(r => document.hidden ? r(true) :"
                       " requestAnimationFrame(() => requestAnimationFrame(() => r(true))))")

    def key(self, key, code, vk=0, text=None, modifiers=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down.update(text=text, unmodifiedText=text)
        self.page.call("Input.dispatchKeyEvent", **down)
        self.page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                       modifiers=modifiers)

    def press(self, name):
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

    def click_start(self):
        box = self.js("(b => { const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })"
                      "(document.querySelector('.window button'))")
        for kind in ("mousePressed", "mouseReleased"):
            self.page.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)

    def focus_away(self):
        if not self.other:
            self.other = self.browser.new_page()
        self.browser.call("Target.activateTarget", targetId=self.other.target)
        self.page.wait_for("!document.hasFocus()", what="the page's tab left")

    def focus_back(self):
        self.browser.call("Target.activateTarget", targetId=self.page.target)
        self.page.wait_for("document.hasFocus()", what="the page's tab back")

    def progress(self):
        return self.js(f"document.querySelector('{PROGRESS}').textContent")

    def time_text(self):
        return self.js(f"document.querySelector('{TIME}').textContent")

    def start_state(self):
        return self.js("""(() => {
            const button = document.querySelector('.window button');
            if (button.disabled) return 'disabled';
            return document.activeElement === button ? 'focused' : 'enabled';
        })()""")

    def heard(self):
        return self.js("__heard")

    def type_letters(self, pairs):
        for key, code in pairs:
            self.key(key, code, 229 if key == "Process" else ord(code[-1]), None if key == "Process" else key)


class Scenario(unittest.TestCase):
    """The acceptance scenario of every platform, in the browser."""

    def test_whole_runs(self):
        with devtools.Browser() as browser:
            drill = None
            for number, step in enumerate(scenario_steps(), 1):
                with self.subTest(row=number, step=step["row"]):
                    if step["action"] == "open":
                        drill = Drill(browser).shown()
                    heard = drill.heard()
                    if step["action"] == "keys":
                        for name in step["keys"]:
                            drill.press(name)
                    elif step["action"] == "click START":
                        drill.click_start()
                    elif step["action"] == "focus away":
                        drill.focus_away()
                    elif step["action"] == "focus back":
                        drill.focus_back()
                    drill.frame()
                    self.check(drill, step, heard)
            drill.page.screenshot(os.path.join(ARTIFACTS, "scenario-end.png"))

    def check(self, drill, step, heard_before):
        self.assertEqual(drill.progress(), step["progress"], "progress")
        if step["start"]:
            self.assertEqual(drill.start_state(), step["start"], "START")
        beeps = len(drill.heard()["beeps"]) - len(heard_before["beeps"])
        self.assertEqual(beeps, step["beeps"], "beeps")
        for beep in range(len(heard_before["beeps"]), len(heard_before["beeps"]) + beeps):
            drill.page.wait_for(f"__heard.beeps[{beep}].state === 'running'", timeout=5,
                                what="the beep heard: its audio running")
        if step["time"]:
            self.check_time(drill, step["time"])
        # After the time's watch: an announcement that comes late is caught too.
        heard = drill.heard()
        time_shown = drill.time_text().strip()
        said = [text.replace("{time}", time_shown) for text in step["said"]]
        self.assertEqual(heard["said"][len(heard_before["said"]):], said, "said")

    def check_time(self, drill, expected):
        before = drill.time_text()
        if expected == "runs":
            count = len(drill.heard()["times"])
            drill.page.wait_for(f"__heard.times.length >= {count + 3}", timeout=10, what="three ticks")
            times = drill.heard()["times"][count:]
            start = drill.heard()["beeps"][-1]["at"]
            for tick, after in zip(times, times[1:]):
                # Re-armed after each tick: the times it samples never come sooner than the
                # interval (the texts are rounded to hundredths).
                hundredths = round(float(after["text"]) * 100) - round(float(tick["text"]) * 100)
                self.assertGreaterEqual(hundredths, 9, f"ticks {tick} {after}")
            for tick in times:
                # The text is the time since START as it was written: never ahead of the page's
                # clock, and behind it only by the moment it took to show.
                since_start = (tick["at"] - start) / 1000
                self.assertLessEqual(float(tick["text"]), since_start + 0.005, tick)
                self.assertGreaterEqual(float(tick["text"]), since_start - 0.25, tick)
            return
        time.sleep(STILL_MS / 1000)
        self.assertEqual(drill.time_text(), before, "the time stands still")
        if expected == "00.00":
            self.assertEqual(before, "00.00")
        else:
            self.assertNotEqual(before, "00.00")
            self.assertRegex(before, r"^ *\d+\.\d\d$")


class Page(unittest.TestCase):
    """What only a browser has to show."""

    @classmethod
    def setUpClass(cls):
        cls.browser = devtools.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def drill(self, **options):
        return Drill(self.browser, **options).shown()

    def test_window_shows_and_takes_keys_before_the_program_runs(self):
        # The module held back until the test lets it go, as on a slow machine.
        hold_module = RECORDER + """
            window.__release = null;
            const instantiate = WebAssembly.instantiate;
            WebAssembly.instantiate = (...args) => new Promise(resolve => {
                window.__release = () => resolve(instantiate(...args));
            });
        """
        for way in ("Return", "click START"):
            with self.subTest(way=way):
                drill = Drill(self.browser, before_load=hold_module)
                drill.page.wait_for("window.__release !== null", what="the module held")
                drill.frame()
                held = os.path.join(ARTIFACTS, "page-before-the-program.png")
                drill.page.screenshot(held)
                self.assertTrue(drill.js("document.querySelector('.window').matches('[aria-busy]')"))
                if way == "Return":
                    drill.press("Return")
                else:
                    drill.click_start()
                drill.type_letters([("a", "KeyA"), ("c", "KeyC"), ("b", "KeyB")])
                self.assertEqual(drill.progress(), ALPHABET, "nothing runs yet")
                drill.js("__release()")
                drill.shown()
                drill.frame()
                self.assertEqual(drill.progress(), "AB", "the keys taken in their order")
                self.assertEqual(drill.start_state(), "disabled")
                self.assertEqual(len(drill.heard()["beeps"]), 1)
                drill.page.wait_for(f"document.querySelector('{TIME}').textContent.trim() !== '00.00'",
                                    what="the clock running")
        # What the program shows at first is what the page showed before it ran.
        drill = self.drill()
        drill.frame()
        running = os.path.join(ARTIFACTS, "page-when-the-program-runs.png")
        drill.page.screenshot(running)
        with open(held, "rb") as before, open(running, "rb") as after:
            self.assertTrue(png.read(before.read()) == png.read(after.read()), "the same window, pixel for pixel")

    def test_layouts_by_key_and_code(self):
        for name, letters in LAYOUTS.items():
            with self.subTest(layout=name):
                drill = self.drill()
                drill.press("Return")
                for letter, pair in zip(ALPHABET, letters):
                    typed = drill.progress()
                    for wrong in WRONG[name].get(letter, []):
                        drill.type_letters([wrong])
                        self.assertEqual(drill.progress(), typed, f"{wrong} is not {letter}")
                    drill.type_letters([pair])
                    self.assertEqual(drill.progress(), typed + letter, f"{pair} is {letter}")
                self.assertEqual(drill.start_state(), "enabled")

    def test_keys_the_page_keeps_from_the_browser(self):
        # Smaller than the page: whatever scrolls it shows.
        drill = self.drill(viewport=(200, 120))
        drill.js("""window.__defaults = [];
            addEventListener('keydown', e => __defaults.push([e.key, e.defaultPrevented]));""")
        drill.press("space")  # START, clicked on release
        self.assertEqual(drill.start_state(), "disabled")
        for name in ("space", "Tab", "Left", "Return"):
            drill.press(name)
        drill.key("PageDown", "PageDown", 34)
        drill.key("ArrowDown", "ArrowDown", 40)
        drill.key("End", "End", 35)
        drill.frame()
        self.assertEqual(drill.js("[scrollX, scrollY]"), [0, 0], "the drill's keys scroll nothing")
        self.assertTrue(drill.js("document.activeElement.matches('.window')"), "Tab stays in the drill during a run")
        # The browser's own, reaching the drill all the same: Ctrl+R, F5, Ctrl+L, Alt+Left.
        drill.key("r", "KeyR", 82, modifiers=2)
        drill.key("F5", "F5", 116)
        drill.key("l", "KeyL", 76, modifiers=2)
        drill.key("ArrowLeft", "ArrowLeft", 37, modifiers=1)
        prevented = dict(drill.js("__defaults.slice(-4).map(([k, p]) => [k, p])"))
        self.assertEqual(prevented, {"r": False, "F5": False, "l": False, "ArrowLeft": False})
        self.assertTrue(all(p for k, p in drill.js("__defaults.slice(0, 8)")), "the drill's keys are its own")
        # Alt with the expected letter counts, its default left to the browser.
        drill.key("a", "KeyA", 65, modifiers=1)
        self.assertEqual(drill.progress(), "A")

    def test_focus_leaving_the_tab_and_coming_back(self):
        drill = self.drill()
        # From START, the page's only control, Tab goes on to the browser, as from any page's
        # last: the page sets no trap for the keyboard. Coming back (a click beside the window)
        # finds START focused.
        drill.js("window.__tab = []; addEventListener('keydown', e => __tab.push(e.defaultPrevented))")
        drill.press("Tab")
        self.assertEqual(drill.js("__tab"), [False], "Tab from START is the browser's")
        for kind in ("mousePressed", "mouseReleased"):
            drill.page.call("Input.dispatchMouseEvent", type=kind, x=460, y=300, button="left", clickCount=1)
        drill.page.wait_for("document.hasFocus()", what="the page clicked into")
        self.assertEqual(drill.start_state(), "focused")
        drill.press("Return")
        drill.type_letters(LAYOUTS["German"][:3])
        drill.focus_away()
        drill.focus_back()
        self.assertEqual(drill.start_state(), "disabled")
        drill.type_letters([("d", "KeyD")])
        self.assertEqual(drill.progress(), "ABCD", "typing goes on after coming back")
        drill.type_letters([(c.lower(), "Key" + c) for c in ALPHABET[4:]])
        self.assertEqual(drill.start_state(), "enabled")
        drill.focus_away()
        drill.focus_back()
        self.assertEqual(drill.start_state(), "focused", "START takes the focus as the window comes back")
        drill.type_letters([("a", "KeyA")])
        self.assertEqual(drill.progress(), ALPHABET, "letters go to START")

    def test_device_pixel_ratio_and_colour_schemes(self):
        looks = {}
        for name, scale, media in (("light", 1, []), ("light-2x", 2, []),
                                   ("dark", 1, [{"name": "prefers-color-scheme", "value": "dark"}]),
                                   ("dark-2x", 2, [{"name": "prefers-color-scheme", "value": "dark"}]),
                                   ("forced-colors", 1, [{"name": "forced-colors", "value": "active"}])):
            with self.subTest(look=name):
                drill = self.drill(scale=scale)
                drill.page.call("Emulation.setEmulatedMedia", features=media)
                drill.press("Return")
                drill.type_letters([("a", "KeyA"), ("b", "KeyB")])
                drill.frame()
                looks[name] = self.check_window_pixels(drill, name, scale)
        for name, look in looks.items():
            self.assertGreaterEqual(contrast(look["face"], look["text"]), 4.5, f"{name}: the text reads on the face")
        self.assertNotEqual(looks["light"]["face"], looks["dark"]["face"], "the dark scheme is followed")
        self.assertLess(sum(looks["dark"]["face"]), sum(looks["light"]["face"]))
        self.assertNotEqual(looks["light"], looks["forced-colors"], "forced colours are followed")

    def test_text_reads_where_the_button_face_pair_does_not(self):
        # As WebKit resolves them in its dark scheme: white button text on a grey button face.
        webkit_dark = RECORDER + """
            const resolve = getComputedStyle;
            window.getComputedStyle = function (element, ...rest) {
                const keyword = element.localName === 'i' && element.style.color;
                if (keyword === 'buttontext')
                    return {color: 'rgb(255, 255, 255)'};
                if (keyword === 'buttonface')
                    return {color: 'rgb(192, 192, 192)'};
                return resolve.call(this, element, ...rest);
            };
        """
        drill = Drill(self.browser, before_load=webkit_dark)
        drill.page.wait_for("document.querySelector('.window') !== null", what="the window")
        system = "(k => { const i = document.createElement('i'); i.style.color = k; document.body.append(i);" \
                 " const c = getComputedStyle(i).color; i.remove(); return c; })"
        # Chosen before the program runs: the page's own pair, which every engine keeps readable.
        window = "getComputedStyle(document.querySelector('.window'))"
        self.assertEqual(drill.js(f"{window}.backgroundColor"), drill.js(f"{system}('Canvas')"))
        self.assertEqual(drill.js(f"{window}.color"), drill.js(f"{system}('CanvasText')"))

    def test_the_program_makes_unreadable_system_colours_readable(self):
        # System colours that resolve to a dark text on a dark face, in the light scheme only.
        unreadable = RECORDER + """
            const sheet = new CSSStyleSheet();
            sheet.replaceSync('@media not (prefers-color-scheme: dark) {' +
                ':root { --horunema-face: #212121 !important; --horunema-text: #2e3436 !important; } }');
            document.adoptedStyleSheets = [sheet];
        """
        drill = Drill(self.browser, before_load=unreadable).shown()
        drill.press("Return")
        drill.type_letters([("a", "KeyA"), ("b", "KeyB")])
        drill.frame()
        override = "document.querySelector('.window').style.getPropertyValue('--horunema-text')"
        self.assertEqual(drill.js(override), "#ffffff")
        look = self.check_window_pixels(drill, "unreadable-system-colours", 1)
        self.assertEqual(look, {"face": (0x21, 0x21, 0x21), "text": (255, 255, 255)})
        # The user's colours change while the page is open: the system's text reads again.
        drill.page.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": "dark"}])
        drill.frame()
        self.assertEqual(drill.js(override), "", "the system's own text again")
        look = self.check_window_pixels(drill, "unreadable-system-colours-gone", 1)
        self.assertGreaterEqual(contrast(look["face"], look["text"]), 4.5)

    def check_window_pixels(self, drill, name, scale):
        box = drill.js("(r => [r.x, r.y, r.width, r.height])(document.querySelector('.window').getBoundingClientRect())")
        self.assertEqual(box[2:], [338, 209], "336 × 207 inside the frame")
        path = os.path.join(ARTIFACTS, f"page-{name}.png")
        drill.page.screenshot(path)
        with open(path, "rb") as f:
            width, height, rows = png.read(f.read())
        self.assertEqual((width, height), (480 * scale, 320 * scale))
        x0, y0 = round((box[0] + 1) * scale), round((box[1] + 1) * scale)

        def at(x, y):
            return rows[y0 + round(y * scale)][x0 + round(x * scale)]

        # The band: as wide as "AB" in a 24-pixel fixed-pitch face, white to its edge and blue inside.
        blue = [p for y in range(128 * scale, 152 * scale) for x in range(8 * scale, 32 * scale)
                for p in [rows[y0 + y][x0 + x]] if p[2] > 128 and p[0] < 100 and p[1] < 100]
        self.assertGreater(len(blue), 20 * scale * scale, "blue letters on the band")
        face = at(300, 130)
        self.assertEqual(at(8 + 24 + 2, 130), face, "the band ends after the letters typed")
        self.assertEqual(at(8 + 24 - 1, 129), (255, 255, 255), "the band is white to its end")
        # Crisp at any ratio: the band's top edge falls on a device pixel (where the face is not
        # white too, as a high-contrast scheme's may be).
        self.assertEqual(rows[y0 + 128 * scale][x0 + 10 * scale], (255, 255, 255))
        if face != (255, 255, 255):
            self.assertEqual(rows[y0 + 128 * scale - 1][x0 + 10 * scale], face)
        reference = [rows[y0 + y][x0 + x] for y in range(96 * scale, 120 * scale) for x in range(8 * scale, 320 * scale)]
        return {"face": face, "text": max(set(reference), key=lambda p: (p != face, reference.count(p)))}

    def test_window_centred_on_whole_device_pixels(self):
        # Before the program runs too: the module never loads.
        never_runs = "WebAssembly.instantiate = () => new Promise(() => {});"
        for viewport, scale in (((480, 320), 1), ((641, 399), 1), ((641, 399), 2), ((641, 399), 1.25),
                                ((700, 500), 1.5)):
            with self.subTest(viewport=viewport, scale=scale):
                drill = Drill(self.browser, viewport=viewport, scale=scale, before_load=never_runs)
                drill.frame()
                self.assertTrue(drill.js("document.querySelector('.window').matches('[aria-busy]')"))
                self.check_centred(drill, viewport)
        drill.page.screenshot(os.path.join(ARTIFACTS, "page-centred-1.5x.png"))
        # A browser's zoom, or a screen's own ratio, as opposed to the emulated one above: Chromium
        # then lays the page out in device pixels.
        with devtools.Browser(["--force-device-scale-factor=1.1"]) as zoomed:
            drill = Drill(zoomed, viewport=(650, 400), scale=0).shown()
            self.assertAlmostEqual(drill.js("devicePixelRatio"), 1.1, places=5)
            self.check_centred(drill, (650, 400))
        drill = self.drill()
        for viewport in ((800, 600), (333, 205)):
            with self.subTest(resized_to=viewport):
                drill.page.call("Emulation.setDeviceMetricsOverride", width=viewport[0], height=viewport[1],
                                deviceScaleFactor=1, mobile=False)
                drill.page.wait_for(f"innerWidth === {viewport[0]} && innerHeight === {viewport[1]}",
                                    what="the viewport resized")
                drill.frame()
                self.check_centred(drill, viewport)
        drill.page.screenshot(os.path.join(ARTIFACTS, "page-smaller-than-the-window.png"))

    def check_centred(self, drill, viewport):
        box = drill.js("(r => [r.x + scrollX, r.y + scrollY, r.width, r.height])"
                       "(document.querySelector('.window').getBoundingClientRect())")
        scale = drill.js("devicePixelRatio")
        # A CSS pixel is laid out in 64ths.
        precision = scale / 64
        for axis, room, start, size in (("x", viewport[0], box[0], box[2]), ("y", viewport[1], box[1], box[3])):
            device = start * scale
            self.assertLessEqual(abs(device - round(device)), precision, f"{axis} {start} on a device pixel")
            if scale == round(scale):
                self.assertEqual(start, round(start), f"{axis} {start} on a CSS pixel")
            if room >= size:
                self.assertLessEqual(abs(start - (room - size) / 2), 0.5 + 0.5 / scale + precision, f"{axis} centred")
            else:
                self.assertEqual(start, 0, f"{axis} at the corner when it does not fit")
        # Never clipped: the page scrolls to all of it, and only when it must.
        extent = drill.js("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
        self.assertEqual(extent, [max(viewport[0], box[0] + box[2]), max(viewport[1], box[1] + box[3])])

    def test_accessibility_tree(self):
        drill = self.drill()
        nodes = drill.page.call("Accessibility.getFullAXTree")["nodes"]

        def named(role, name):
            return [n for n in nodes if n.get("role", {}).get("value") == role and n.get("name", {}).get("value") == name]

        self.assertTrue(named("application", "ホルネマ"), "the window, named by its caption")
        for name in ("説明", "掛かった時間（秒）", "お手本", "入力した文字"):
            self.assertTrue(named("group", name), name)
        self.assertTrue(named("button", "START"))
        self.assertTrue(named("StaticText", "準備が出来たら、下のボタンを押してね！"))
        status = [n for n in nodes if n.get("role", {}).get("value") == "status"]
        self.assertEqual(len(status), 1)
        live = {p["name"]: p["value"]["value"] for p in status[0].get("properties", []) if "value" in p}
        self.assertEqual(live.get("live"), "polite")
        drill.press("Return")
        drill.type_letters([("a", "KeyA")])
        drill.frame()
        nodes = drill.page.call("Accessibility.getFullAXTree")["nodes"]
        button = named("button", "START")[0]
        self.assertIn({"name": "disabled", "value": {"type": "boolean", "value": True}}, button.get("properties", []))
        texts = [n["name"]["value"] for n in nodes if n.get("role", {}).get("value") == "StaticText"]
        self.assertIn("開始", texts, "the live region says the run started")
        self.assertIn("A", texts)
        self.assertEqual(drill.heard()["said"], ["開始", "A"])

    def test_announcements_readable_for_their_time_then_gone(self):
        drill = self.drill()
        shown = "[...document.querySelectorAll('[role=status] p')].map(p => p.textContent)"

        def run_clock(ms):
            # The page's clock, run ahead and held there.
            drill.page.call("Emulation.setVirtualTimePolicy", policy="advance", budget=ms)
            self.browser.wait_event("Emulation.virtualTimeBudgetExpired", drill.page.session)

        drill.press("Return")
        run_clock(800)
        drill.type_letters([("a", "KeyA"), ("b", "KeyB")])
        self.assertEqual(drill.js(shown), ["開始", "A", "B"])
        # Each readable for 15 s from its own announcement, none taken with an earlier one, and
        # gone within a second after.
        for ms, since_start, expected in ((14100, 14.9, ["開始", "A", "B"]), (500, 15.4, ["A", "B"]),
                                          (1500, 16.9, [])):
            run_clock(ms)
            self.assertEqual(drill.js(shown), expected, f"{since_start} s after START")

    def test_title_and_icon(self):
        drill = self.drill()
        self.assertEqual(drill.js("document.title"), "ホルネマ")
        icon = drill.js("document.querySelector('link[rel=icon]').href")
        self.assertTrue(icon.startswith("data:image/x-icon;base64,"))
        self.assertEqual(drill.js("(async () => { const b = await (await fetch(document.querySelector('link[rel=icon]').href))"
                                  ".arrayBuffer(); return new Uint8Array(b).slice(0, 4).join(','); })()"), "0,0,1,0")

    def test_time_keeps_its_leading_blanks(self):
        drill = self.drill()
        node = drill.js("(window.__timeNode = document.querySelector('" + TIME + "').firstChild, true)")
        self.assertTrue(node)
        drill.press("Return")
        drill.page.wait_for("/^  0\\.\\d\\d$/.test(document.querySelector('" + TIME + "').textContent)",
                            what="the first tick's text, two blanks before it")
        self.assertTrue(drill.js("document.querySelector('" + TIME + "').firstChild === __timeNode"),
                        "the same node, updated in place")
        width = drill.js("document.querySelector('" + TIME + "').getBoundingClientRect().width")
        self.assertGreater(width, drill.js("(() => { const c = document.createElement('canvas').getContext('2d');"
                                           "c.font = getComputedStyle(document.querySelector('" + TIME + "')).font;"
                                           "return c.measureText('0.00').width; })()") + 1, "the blanks take room")

    def test_without_webassembly(self):
        # V8 without its compilers has no WebAssembly, as some locked-down browsers run.
        with devtools.Browser(["--js-flags=--jitless"]) as browser:
            drill = Drill(browser)
            drill.page.wait_for("!document.getElementById('horunema-need-wasm').hidden", what="the message")
            self.assertIn("WebAssembly", drill.js("document.getElementById('horunema-need-wasm').textContent"))
            self.assertEqual(drill.js("document.querySelector('.window')"), None)

    def test_without_scripts(self):
        page = self.browser.new_page()
        page.call("Emulation.setScriptExecutionDisabled", value=True)
        page.open("file://" + PAGE)
        nodes = page.call("Accessibility.getFullAXTree")["nodes"]
        texts = [n.get("name", {}).get("value", "") for n in nodes]
        self.assertTrue(any("JavaScript を有効に" in t for t in texts), texts)
        self.assertFalse(any("START" == t for t in texts))

    def test_start_up_failure_shows_in_the_page(self):
        folder = tempfile.mkdtemp(prefix="horunema-page.")
        try:
            with open(PAGE, encoding="utf-8") as f:
                page = f.read()
            broken = os.path.join(folder, "no-window.html")
            with open(broken, "w", encoding="utf-8") as f:
                f.write(page.replace('<div id="horunema">', '<div id="elsewhere">', 1))
            drill = Drill(self.browser, url="file://" + broken)
            drill.page.wait_for("document.querySelector('dialog[open]') !== null", what="the error box")
            self.assertEqual(drill.js("document.querySelector('dialog h1').textContent"), "アプリケーション エラー")
            self.assertIn("#horunema", drill.js("document.querySelector('dialog p').textContent"))
            self.assertIsNone(drill.js("document.querySelector('.window')"), "no window that takes no key")
            drill.key("Enter", "Enter", 13, "\r")
            drill.page.wait_for("document.querySelector('dialog') === null", what="the box dismissed by Enter")
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main()
