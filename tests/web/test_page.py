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
from acceptance import ALPHABET, ARTIFACTS, RECORDER, TIME, contrast

PAGE = os.environ.get("HORUNEMA_PAGE", "")
URL = "file://" + PAGE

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
        drill = chromium.Drill(self.browser, URL, before_load=webkit_dark)
        drill.wait_for("document.querySelector('.window') !== null", what="the window")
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
        drill = chromium.Drill(self.browser, URL, before_load=unreadable).shown()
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
                drill = chromium.Drill(self.browser, URL, viewport=viewport, scale=scale, before_load=never_runs)
                drill.frame()
                self.assertTrue(drill.js("document.querySelector('.window').matches('[aria-busy]')"))
                self.check_centred(drill, viewport)
        drill.page.screenshot(os.path.join(ARTIFACTS, "page-centred-1.5x.png"))
        # A browser's zoom, or a screen's own ratio, as opposed to the emulated one above: Chromium
        # then lays the page out in device pixels.
        with devtools.Browser(["--force-device-scale-factor=1.1"]) as zoomed:
            drill = chromium.Drill(zoomed, URL, viewport=(650, 400), scale=0).shown()
            self.assertAlmostEqual(drill.js("devicePixelRatio"), 1.1, places=5)
            self.check_centred(drill, (650, 400))
        drill = self.drill()
        for viewport in ((800, 600), (333, 205)):
            with self.subTest(resized_to=viewport):
                drill.page.call("Emulation.setDeviceMetricsOverride", width=viewport[0], height=viewport[1],
                                deviceScaleFactor=1, mobile=False)
                drill.wait_for(f"innerWidth === {viewport[0]} && innerHeight === {viewport[1]}",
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
