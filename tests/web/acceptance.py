"""What the page must show in every browser engine, checked the same way whichever drives it: the
acceptance scenario's rows (tests/scenario), every text readable in the engine's colours at pixel
ratios 1 and 2, light and dark, and the page without WebAssembly.

An engine's driver is a Drill: it gives keys by the scenario's names (press), a click at a point of
the viewport (click), the focus taken away and back, a script's value (js) and a screenshot (png).
What is read from the page goes through js, the same for all."""
import math
import os
import subprocess
import tempfile
import time

import png

URL = "file://" + os.environ.get("HORUNEMA_PAGE", "")
ARTIFACTS = os.environ.get("HORUNEMA_ARTIFACTS") or tempfile.mkdtemp(prefix="horunema-web.")

PROGRESS = '[aria-label="入力した文字"]'
TIME = '[aria-label="掛かった時間（秒）"]'
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# Long enough for a change to show: a tick is due every 100 ms.
STILL_MS = 300

# What the page hears and says, recorded as it happens: the beeps (and whether the audio runs),
# the live region's additions and the time label's changes, each with the page's clock. Installed
# before the page loads where the engine can, else as soon as it has loaded.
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

# Each text the window shows (the announcements are for screen readers only): the box of its
# characters within its element's own, in CSS pixels.
TEXTS = """[...document.querySelectorAll('.window *:not([role=status], [role=status] *)')].flatMap(e => [...e.childNodes]
    .filter(n => n.nodeType === Node.TEXT_NODE && n.data.trim())
    .map(n => { const range = document.createRange(); range.selectNodeContents(n);
                const r = range.getBoundingClientRect(), own = e.getBoundingClientRect();
                return [e.getAttribute('aria-label') || n.data.trim(), Math.max(r.left, own.left),
                        Math.max(r.top, own.top), Math.min(r.right, own.right), Math.min(r.bottom, own.bottom)]; }))"""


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
    """The page in one engine, read through the engine's js."""

    def wait_for(self, expression, timeout=30, what=None):
        """Until `expression` is truthy in the page."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.js(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"not within {timeout} s: {what or expression}")
            time.sleep(0.01)

    def shown(self):
        # The page holds the window from the start, busy until the program runs it.
        self.wait_for("document.querySelector('.window:not([hidden]):not([aria-busy]) button') !== null",
                      what="the window shown")
        return self

    def frame(self):
        """After the next frame: what the last input changed is on screen."""
        return self.js("new Promise(r => document.hidden ? r(true) :"
                       " requestAnimationFrame(() => requestAnimationFrame(() => r(true))))")

    def click_start(self):
        # Wherever the page puts its window.
        self.click(*self.js("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                            "(document.querySelector('.window button').getBoundingClientRect())"))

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


def luminance(colour):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    light, dark = sorted((luminance(one), luminance(other)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class EveryEngine:
    """What every engine must show: a TestCase whose `driver` module opens the page in its engine
    (`opened(url, scale, dark, webassembly)`, a browser of its own, the recorder in the page)."""
    LOOKS = (("light", 1, False), ("light-2x", 2, False), ("dark", 1, True), ("dark-2x", 2, True))

    def artifact(self, name, data):
        with open(os.path.join(ARTIFACTS, f"{type(self).__name__.lower()}-{name}.png"), "wb") as f:
            f.write(data)

    def test_whole_runs(self):
        with self.driver.opened(URL) as drill:
            for number, step in enumerate(scenario_steps(), 1):
                with self.subTest(row=number, step=step["row"]):
                    if step["action"] == "open":
                        drill.shown()
                    heard = drill.heard()
                    if step["action"] == "keys":
                        drill.press(*step["keys"])
                    elif step["action"] == "click START":
                        drill.click_start()
                    elif step["action"] == "focus away":
                        drill.focus_away()
                    elif step["action"] == "focus back":
                        drill.focus_back()
                    drill.frame()
                    self.check(drill, step, heard)
            self.artifact("scenario-end", drill.png())

    def check(self, drill, step, heard_before):
        self.assertEqual(drill.progress(), step["progress"], "progress")
        if step["start"]:
            self.assertEqual(drill.start_state(), step["start"], "START")
        beeps = len(drill.heard()["beeps"]) - len(heard_before["beeps"])
        self.assertEqual(beeps, step["beeps"], "beeps")
        for beep in range(len(heard_before["beeps"]), len(heard_before["beeps"]) + beeps):
            drill.wait_for(f"__heard.beeps[{beep}].state === 'running'", timeout=5,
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
            drill.wait_for(f"__heard.times.length >= {count + 3}", timeout=10, what="three ticks")
            times = drill.heard()["times"][count:]
            start = drill.heard()["beeps"][-1]["at"]
            for tick, after in zip(times, times[1:]):
                # Re-armed after each tick: the times it samples never come sooner than the
                # interval (the texts are rounded to hundredths).
                hundredths = round(float(after["text"]) * 100) - round(float(tick["text"]) * 100)
                self.assertGreaterEqual(hundredths, 9, f"ticks {tick} {after}")
            for tick in times:
                # The text is the time since START as it was written: never ahead of the page's
                # clock, and behind it only by the moment it took to show. Ahead by the rounding
                # to hundredths, and by under a millisecond: the tick counter counts whole ones,
                # and what START's sample lost to that adds to the difference.
                since_start = (tick["at"] - start) / 1000
                self.assertLessEqual(float(tick["text"]), since_start + 0.005 + 0.001, tick)
                self.assertGreaterEqual(float(tick["text"]), since_start - 0.25, tick)
            return
        time.sleep(STILL_MS / 1000)
        self.assertEqual(drill.time_text(), before, "the time stands still")
        if expected == "00.00":
            self.assertEqual(before, "00.00")
        else:
            self.assertNotEqual(before, "00.00")
            self.assertRegex(before, r"^ *\d+\.\d\d$")

    def test_every_text_readable_at_each_ratio_and_scheme(self):
        for name, scale, dark in self.LOOKS:
            with self.subTest(look=name), self.driver.opened(URL, scale=scale, dark=dark) as drill:
                # A person's first key comes after the first paint (where WebKit gives an autofocus
                # button the focus: before it, START would take it back at the run's end).
                drill.shown().frame()
                self.assertEqual(drill.js("devicePixelRatio"), scale)
                self.assertEqual(drill.js("matchMedia('(prefers-color-scheme: dark)').matches"), dark)
                # After a whole run every text shows, START enabled and without its focus ring.
                drill.press("Return", *ALPHABET.lower())
                drill.wait_for("document.querySelector('.window button:enabled:not(:focus)') !== null",
                               what="the run done")
                drill.frame()
                self.check_readable(drill, name, scale)

    def check_readable(self, drill, name, scale):
        data = drill.png()
        self.artifact(name, data)
        width, height, rows = png.read(data)
        self.assertAlmostEqual(width, drill.js("innerWidth") * scale, delta=1, msg="the screenshot's device pixels")
        texts = drill.js(TEXTS)
        self.assertEqual(len(texts), 7, texts)
        for label, left, top, right, bottom in texts:
            pixels = [rows[y][x] for y in range(math.ceil(top * scale), math.floor(bottom * scale))
                      for x in range(math.ceil(left * scale), math.floor(right * scale))]
            ground = max(set(pixels), key=pixels.count)
            ink = max(pixels, key=lambda p: contrast(p, ground))
            if label == "入力した文字":
                self.assertEqual(ground, (255, 255, 255), "the progress band is white")
                self.assertTrue(ink[2] > 128 and ink[0] < 100 and ink[1] < 100, f"its letters blue: {ink}")
            self.assertGreaterEqual(contrast(ink, ground), 4.5, f"{label}: {ink} on {ground}")

    def test_without_webassembly(self):
        with self.driver.opened(URL, webassembly=False) as drill:
            # The page says what it needs, and shows no window that takes no key.
            drill.wait_for("!document.getElementById('horunema-need-wasm').hidden", what="the message")
            self.assertIn("WebAssembly", drill.js("document.getElementById('horunema-need-wasm').textContent"))
            self.assertIsNone(drill.js("document.querySelector('.window')"))
