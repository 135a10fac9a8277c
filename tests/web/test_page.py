"""What only Chromium's protocol lets a test show of the drill's page, used as a person uses it:
layouts by key and code, forced colours, the accessibility tree, the page's clock run ahead, the
page before its program runs. What every engine must show is in test_engines.py."""
import os
import shutil
import tempfile
import unittest

import chromium
import devtools
import png
from acceptance import ALPHABET, ARTIFACTS, RECORDER, TIME

PAGE = os.environ.get("HORUNEMA_PAGE", "")
URL = "file://" + PAGE

# Each layout's keys for A to Z, as the browser reports them: (key, code).
US_PLACES = ["Key" + letter for letter in ALPHABET]
LAYOUTS = {
    "French": [(letter.lower(), {"A": "KeyQ", "Q": "KeyA", "Z": "KeyW", "W": "KeyZ", "M": "Semicolon"}
                .get(letter, "Key" + letter)) for letter in ALPHABET],
    "German": [(letter.lower(), {"Y": "KeyZ", "Z": "KeyY"}.get(letter, "Key" + letter)) for letter in ALPHABET],
    "Russian": list(zip("фисвуапршолдьтщзйкыегмцчня", US_PLACES)),
    "Greek": list(zip("αβψδεφγηιξκλμνοπ;ρστθωςχυζ", US_PLACES)),
    "InputMethod": [("Process", code) for code in US_PLACES],
}
# Keys of each layout that give no letter, typed before the letter they could be taken for.
WRONG = {
    "French": {"M": [(",", "KeyM")], "A": [("q", "KeyA")]},
    "German": {"Y": [("z", "KeyY")]},
    "Russian": {"B": [("б", "Comma")]},
    "Greek": {"Q": [("ς", "KeyW")]},
    "InputMethod": {"C": [("Process", "Space")]},
}


class Page(unittest.TestCase):
    """What only Chromium's protocol lets a test show."""

    @classmethod
    def setUpClass(cls):
        cls.browser = devtools.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def drill(self, **options):
        return chromium.Drill(self.browser, URL, **options).shown()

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
                drill = chromium.Drill(self.browser, URL, before_load=hold_module)
                drill.wait_for("window.__release !== null", what="the module held")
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
                drill.wait_for(f"document.querySelector('{TIME}').textContent.trim() !== '00.00'",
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
        drill.wait_for("document.hasFocus()", what="the page clicked into")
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
        self.assertNotEqual(looks["light"]["face"], looks["dark"]["face"], "the dark scheme is followed")
        self.assertLess(sum(looks["dark"]["face"]), sum(looks["light"]["face"]))
        self.assertNotEqual(looks["light"], looks["forced-colors"], "forced colours are followed")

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
        drill.press("Return")
        drill.type_letters([("a", "KeyA"), ("b", "KeyB")])
        shown = "[...document.querySelectorAll('[role=status] p')].map(p => p.textContent)"
        # The page's clock, run ahead: 13.5 s, then 16.5 s after the announcements.
        for budget, expected in ((13500, ["開始", "A", "B"]), (3000, [])):
            drill.page.call("Emulation.setVirtualTimePolicy", policy="advance", budget=budget)
            self.browser.wait_event("Emulation.virtualTimeBudgetExpired", drill.page.session)
            self.assertEqual(drill.js(shown), expected)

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
        drill.wait_for("/^  0\\.\\d\\d$/.test(document.querySelector('" + TIME + "').textContent)",
                            what="the first tick's text, two blanks before it")
        self.assertTrue(drill.js("document.querySelector('" + TIME + "').firstChild === __timeNode"),
                        "the same node, updated in place")
        width = drill.js("document.querySelector('" + TIME + "').getBoundingClientRect().width")
        self.assertGreater(width, drill.js("(() => { const c = document.createElement('canvas').getContext('2d');"
                                           "c.font = getComputedStyle(document.querySelector('" + TIME + "')).font;"
                                           "return c.measureText('0.00').width; })()") + 1, "the blanks take room")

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
            drill = chromium.Drill(self.browser, "file://" + broken)
            drill.wait_for("document.querySelector('dialog[open]') !== null", what="the error box")
            self.assertEqual(drill.js("document.querySelector('dialog h1').textContent"), "アプリケーション エラー")
            self.assertIn("#horunema", drill.js("document.querySelector('dialog p').textContent"))
            self.assertIsNone(drill.js("document.querySelector('.window')"), "no window that takes no key")
            drill.key("Enter", "Enter", 13, "\r")
            drill.wait_for("document.querySelector('dialog') === null", what="the box dismissed by Enter")
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main()
