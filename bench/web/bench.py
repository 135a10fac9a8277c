#!/usr/bin/python3
"""The web benchmark: pages of the drill's design, measured side by side in one headless Chromium.

Usage: bench.py ROUNDS SOAK_RUNS NAME=PAGE.html...  (the first page is the floor; prints Markdown)

Each round opens every page in turn (interleaved) in a fresh browser context, with a trace of
Chromium's own timeline running, and: presses a trusted Enter from navigation on, again 4 ms after
each press has been handled, until one starts a run (load); watches the clock for 25 ticks; types A
to Z, each key once the last one has shown, then Enter and A to Z again; then leaves the page alone
for 16 s, and 3 s more with the trace stopped. The soak, after the
rounds, types whole runs without a trace and reads the page's memory.
"""

import base64
import gzip
import json
import os
import random
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import devtools  # noqa: E402  (the browser tests' client of the DevTools protocol)
TRACE_CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing"]
PROBE_INTERVAL = 0.004
TICKS_WATCHED = 25
KEYED_RUNS = 2
IDLE_SECONDS = 3.0
# Longer than anything the pages keep for a while after a run (the drill's announcements, 15 s).
TRACED_IDLE_SECONDS = 16
SETTLE_SECONDS = 20
JS_WAKE_UPS = {"TimerFire", "FireAnimationFrame", "FireIdleCallback", "FunctionCall", "EventDispatch",
               "v8.run", "ParseHTML", "EvaluateScript"}


def key_event(kind, letter):
    if letter == "\r":
        event = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13}
    else:
        event = {"key": letter.lower(), "code": "Key" + letter, "windowsVirtualKeyCode": ord(letter)}
    event["type"] = kind
    if kind == "keyDown":
        event["text"] = letter if letter == "\r" else letter.lower()
    return event


class Tab:
    """One page in a browser context of its own, with the bench's instrument in it."""

    def __init__(self, browser):
        self.browser = browser
        self.context = browser.call("Target.createBrowserContext")["browserContextId"]
        target = browser.call("Target.createTarget", url="about:blank", browserContextId=self.context)
        self.session = browser.call("Target.attachToTarget", targetId=target["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Performance.enable")
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)
        self.call("Runtime.addBinding", name="__webbench")
        with open(os.path.join(HERE, "instrument.js")) as instrument:
            self.call("Page.addScriptToEvaluateOnNewDocument", source=instrument.read())

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def change(self, kind, where=lambda text: True, timeout=10):
        """The next change of that label the instrument reports."""
        def reported(params):
            payload = json.loads(params["payload"])
            return params["name"] == "__webbench" and payload["kind"] == kind and where(payload["text"])
        event = self.browser.wait_event("Runtime.bindingCalled", self.session, timeout, reported)
        return json.loads(event["params"]["payload"])["text"]

    def key(self, letter):
        """Presses a key (released apart); returns the time it was sent, once the page has taken it."""
        # What the page said before this key is of no more use.
        self.browser.events.clear()
        sent = time.monotonic()
        self.call("Input.dispatchKeyEvent", **key_event("keyDown", letter))
        return sent

    def release(self, letter):
        self.call("Input.dispatchKeyEvent", **key_event("keyUp", letter))

    def metrics(self):
        return {entry["name"]: entry["value"] for entry in self.call("Performance.getMetrics")["metrics"]}

    def close(self):
        self.browser.call("Target.disposeBrowserContext", browserContextId=self.context)


def start_trace(browser):
    browser.call("Tracing.start", traceConfig={"includedCategories": TRACE_CATEGORIES,
                                               "recordMode": "recordContinuously"}, transferMode="ReportEvents")


def stop_trace(browser):
    browser.call("Tracing.end")
    browser.wait_event("Tracing.tracingComplete", timeout=60)
    collected = [event for event in browser.events if event.get("method") == "Tracing.dataCollected"]
    browser.events[:] = [event for event in browser.events if event.get("method") != "Tracing.dataCollected"]
    return [trace_event for event in collected for trace_event in event["params"]["value"]]


def chromium_threads(browser_pid):
    """Context switches of all threads of each of Chromium's processes, by pid."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                parents[int(pid)] = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
    counts = {}
    for pid in parents:
        ancestor = pid
        while ancestor != browser_pid and ancestor in parents:
            ancestor = parents[ancestor]
        try:
            if ancestor == browser_pid:
                counts[pid] = sum(
                    int(line.split()[1])
                    for task in os.listdir(f"/proc/{pid}/task")
                    for line in open(f"/proc/{pid}/task/{task}/status") if "ctxt_switches" in line)
        except (FileNotFoundError, ProcessLookupError):
            continue
    return counts


class Trace:
    """The page's own threads in a trace, found by the instrument's marks."""

    def __init__(self, events):
        marks = [e for e in events if e.get("name", "").startswith("webbench:")]
        self.pid = marks[0]["pid"]
        self.main = marks[0]["tid"]
        mine = [e for e in events if e.get("pid") == self.pid]
        mine.sort(key=lambda e: e["ts"])
        self.events = mine
        self.marks = [(*e["name"].split(":", 2)[1:], e["ts"]) for e in mine if e["name"].startswith("webbench:")]
        self.paints = [e["ts"] for e in mine if e["name"] == "Paint" and e["tid"] == self.main]
        self.draws = [(e["ts"], (e["args"].get("layerTreeId"), e["args"].get("frameSeqId")))
                      for e in mine if e["name"] == "DrawFrame"]
        # A frame's presentation closes its pipeline reporter, which opened with the frame's ids.
        reporters, self.presentation = {}, {}
        for e in mine:
            if e["name"] != "PipelineReporter":
                continue
            key = json.dumps(e.get("id2") or e.get("id"))
            frame = e.get("args", {}).get("frame_reporter", {})
            if e["ph"] == "b" and frame.get("state", "").startswith("STATE_PRESENTED"):
                reporters[key] = (frame.get("layer_tree_host_id"), frame.get("frame_sequence"))
            elif e["ph"] == "e" and key in reporters:
                self.presentation.setdefault(reporters.pop(key), e["ts"])

    def shown(self, changed):
        """When the frame that first shows a change made at that time reached the screen."""
        paint = next((ts for ts in self.paints if ts >= changed), None)
        if paint is None:
            return None
        draw = next(((ts, sequence) for ts, sequence in self.draws if ts >= paint), None)
        if draw is None:
            return None
        presented = self.presentation.get(draw[1], draw[0])
        return presented if presented >= paint else draw[0]

    def first_mark(self, kind, after, where=lambda text: True):
        return next((ts for name, text, ts in self.marks if name == kind and ts >= after and where(text)), None)

    def tick_writes(self, until):
        return [ts for name, text, ts in self.marks if name == "time" and len(text) >= 6 and ts <= until]

    def timer_fired(self, written):
        """When the timer whose handler wrote a time text fired."""
        return max(e["ts"] for e in self.events
                   if e["name"] == "TimerFire" and e["tid"] == self.main and e["ts"] <= written)

    def wake_ups(self, begin, end):
        """Top-level JavaScript entries and timeline tasks on the page's main thread."""
        count, busy_until = 0, 0
        for e in self.events:
            if e["tid"] != self.main or e["ph"] != "X" or not begin <= e["ts"] < end:
                continue
            data = e.get("args", {}).get("data", {})
            instrument = data.get("url") == "" and data.get("functionName", "").startswith("MutationObserver")
            if e["name"] in JS_WAKE_UPS and not instrument and e["ts"] >= busy_until:
                count += 1
                busy_until = e["ts"] + e.get("dur", 0)
        return count

    def pending(self, at):
        """Timers and animation frames asked for before that time and neither run nor cancelled by it."""
        asked = {}
        for e in self.events:
            if e["tid"] != self.main or e["ts"] >= at:
                continue
            data = e.get("args", {}).get("data", {})
            key = ("timer", data.get("timerId")) if e["name"].startswith("Timer") else ("frame", data.get("id"))
            if e["name"] in ("TimerInstall", "RequestAnimationFrame"):
                asked[key] = data.get("singleShot", True)
            elif e["name"] in ("TimerRemove", "CancelAnimationFrame", "FireAnimationFrame") or (
                    e["name"] == "TimerFire" and asked.get(key)):
                asked.pop(key, None)
        return len(asked)

    def navigation_start(self, url):
        return next(e["ts"] for e in self.events if e["name"] == "navigationStart"
                    and e["args"]["data"].get("documentLoaderURL") == url)


def round_of(browser, path):
    tab = Tab(browser)
    start_trace(browser)
    time.sleep(0.3)
    navigated = time.monotonic()
    url = "file://" + os.path.abspath(path)
    tab.call("Page.navigate", url=url)
    probes = []
    while True:
        probes.append(tab.key("\r"))
        tab.release("\r")
        try:
            tab.change("progress", lambda text: text == "", timeout=PROBE_INTERVAL)
            break
        except TimeoutError:
            if time.monotonic() - navigated > 30:
                raise SystemExit(f"bench: {path} never started a run")

    for _ in range(TICKS_WATCHED):
        tab.change("time", lambda text: len(text) >= 6, timeout=5)
    ticks_end = time.monotonic()

    presses = []
    for run in range(KEYED_RUNS):
        if run:
            tab.key("\r")
            tab.release("\r")
            tab.change("progress", lambda text: text == "")
        for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
            time.sleep(random.uniform(0.005, 0.02))
            presses.append((letter, tab.key(letter)))
            tab.change("progress", lambda text, letter=letter: text.endswith(letter))
            tab.release(letter)

    time.sleep(0.3)
    idle_begin = time.monotonic()
    time.sleep(TRACED_IDLE_SECONDS)
    idle_end = time.monotonic()
    paint = tab.evaluate(
        "performance.getEntriesByType('paint').find(e => e.name === 'first-contentful-paint')?.startTime")
    trace = Trace(stop_trace(browser))
    # Tracing wakes every process: the processes' own wake-ups are counted with it stopped.
    time.sleep(0.3)
    before, threads_before = tab.metrics(), chromium_threads(browser.process.pid)
    time.sleep(IDLE_SECONDS)
    after, threads_after = tab.metrics(), chromium_threads(browser.process.pid)
    tab.close()
    # The next page should not share the processor with this one's renderer going away.
    deadline = time.monotonic() + 10
    while os.path.exists(f"/proc/{trace.pid}") and time.monotonic() < deadline:
        time.sleep(0.05)

    to_us = 1e6
    navigation = trace.navigation_start(url)
    first_start = trace.first_mark("progress", probes[0] * to_us, lambda text: text == "")
    accepted = max(p for p in probes if p * to_us <= first_start) * to_us
    writes = trace.tick_writes(ticks_end * to_us)
    fired = [trace.timer_fired(written) for written in writes]
    ticks = [shown for shown in map(trace.shown, writes) if shown is not None]
    keys = []
    for letter, sent in presses:
        change = trace.first_mark("progress", sent * to_us, lambda text, letter=letter: text.endswith(letter))
        shown = change is not None and trace.shown(change)
        if shown:
            keys.append((shown - sent * to_us) / 1000)
    return {
        "first_content": paint,
        "keys_accepted": max(paint or 0, (accepted - navigation) / 1000),
        "key_to_screen": keys,
        "tick_writes": [(b - a) / 1000 for a, b in zip(fired, fired[1:])],
        "tick_intervals": [(b - a) / 1000 for a, b in zip(ticks, ticks[1:])],
        "wake_ups_per_tick": trace.wake_ups(writes[0], writes[-1]) / (len(writes) - 1),
        "idle_wake_ups": trace.wake_ups(idle_begin * to_us, idle_end * to_us),
        "pending_after_run": trace.pending(idle_begin * to_us),
        "idle_task_ms": (after["TaskDuration"] - before["TaskDuration"]) * 1000,
        "idle_renderer_switches_per_s": (threads_after[trace.pid] - threads_before[trace.pid]) / IDLE_SECONDS,
        # Processes that came or went in the window (a spare renderer) are left out.
        "idle_chromium_switches_per_s": sum(threads_after[pid] - threads_before[pid]
                                            for pid in threads_after.keys() & threads_before.keys()) / IDLE_SECONDS,
    }


def whole_run(tab):
    tab.key("\r")
    tab.release("\r")
    tab.change("progress", lambda text: text == "")
    tab.change("time", lambda text: len(text) >= 6, timeout=5)
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        tab.key(letter)
        tab.release(letter)
    tab.change("progress", lambda text: text.endswith("Z"))


def memory(tab):
    tab.call("HeapProfiler.collectGarbage")
    metrics = tab.metrics()
    wasm = tab.evaluate("self.__webbenchMemories.reduce((sum, m) => sum + m.buffer.byteLength, 0)")
    return {"js_heap_kb": metrics["JSHeapUsedSize"] / 1024, "nodes": metrics["Nodes"],
            "listeners": metrics["JSEventListeners"], "wasm_kb": wasm / 1024}


def soak(browser, path, runs):
    tab = Tab(browser)
    tab.call("HeapProfiler.enable")
    tab.call("Page.navigate", url="file://" + os.path.abspath(path))
    browser.wait_event("Page.loadEventFired", tab.session)
    time.sleep(1)
    for _ in range(10):
        whole_run(tab)
    time.sleep(SETTLE_SECONDS)
    samples = [memory(tab)]
    for done in range(1, runs + 1):
        whole_run(tab)
        if done % (runs // 4 or 1) == 0:
            samples.append(memory(tab))
    time.sleep(SETTLE_SECONDS)
    samples.append(memory(tab))
    tab.close()
    return samples


def sizes(path):
    """The file and what each part of it costs, raw and gzip-compressed, in bytes."""
    text = open(path, encoding="utf-8").read()
    parts = {"WebAssembly": "", "fonts": "", "JS": "", "HTML/CSS": ""}
    decoded = 0

    def take_data(match):
        nonlocal decoded
        kind = "fonts" if "font" in match.group(1) else "WebAssembly" if re.search(
            "wasm|octet-stream", match.group(1)) else "HTML/CSS"
        if kind == "WebAssembly":
            decoded += len(base64.b64decode(match.group(2)))
        parts[kind] += match.group(0)
        return ""

    rest = re.sub(r"data:([\w/+.-]+);base64,([A-Za-z0-9+/=]+)", take_data, text)
    parts["JS"] = "".join(re.findall(r"<script\b[^>]*>(.*?)</script>", rest, flags=re.S))
    parts["HTML/CSS"] += re.sub(r"<script\b[^>]*>.*?</script>", "", rest, flags=re.S)

    def packed(data):
        return len(data), len(gzip.compress(data, 9, mtime=0))

    result = {"file": packed(open(path, "rb").read())}
    result.update({name: packed(part.encode()) for name, part in parts.items() if part})
    if decoded:
        result["WebAssembly, decoded"] = (decoded, None)
    return result


def spread(values, digits):
    values = [v for v in values if v is not None]
    if not values:
        return "–", None
    median = statistics.median(values)
    return f"{median:.{digits}f} [{min(values):.{digits}f}–{max(values):.{digits}f}]", median


def main():
    rounds, soak_runs = int(sys.argv[1]), int(sys.argv[2])
    pages = [argument.split("=", 1) for argument in sys.argv[3:]]
    # Frames are drawn as soon as they are ready, not on a 60 Hz beat: key to screen is then the
    # pages' own work and Chromium's, not the phase of the key against the beat.
    browser = devtools.Browser(["--disable-frame-rate-limit"])
    try:
        for _, path in pages:
            round_of(browser, path)
        results = {name: [] for name, _ in pages}
        for number in range(rounds):
            # Each page in turn follows each other one.
            for name, path in pages[number % len(pages):] + pages[:number % len(pages)]:
                results[name].append(round_of(browser, path))
        soaks = {name: soak(browser, path, soak_runs) for name, path in pages} if soak_runs else {}
    finally:
        browser.close()
    report(pages, results, soaks, rounds, soak_runs)


TIMINGS = [
    # metric, heading, pooled over a round's samples, digits, compared with the floor
    ("first_content", "first content, ms", False, 0, True),
    ("keys_accepted", "keys accepted, ms", False, 0, True),
    ("key_to_screen", "key to screen, ms", True, 2, True),
    ("tick_writes", "ticks fired apart, ms", True, 1, False),
    ("tick_intervals", "ticks on screen apart, ms", True, 1, False),
    ("wake_ups_per_tick", "wake-ups a tick", False, 2, False),
    ("pending_after_run", "timers and frames pending after the runs", False, 0, False),
    ("idle_wake_ups", "JS wake-ups in the 16 s after", False, 0, False),
    ("idle_task_ms", "idle main-thread work, ms / 3 s", False, 1, False),
    ("idle_renderer_switches_per_s", "idle renderer wake-ups / s", False, 1, False),
    ("idle_chromium_switches_per_s", "idle Chromium wake-ups / s", False, 1, False),
]


def kilobytes(pair):
    raw, packed = pair
    return f"{raw / 1024:.1f}" + (f" ({packed / 1024:.1f})" if packed is not None else "")


def report(pages, results, soaks, rounds, soak_runs):
    os.makedirs("build-bench", exist_ok=True)
    all_sizes = {name: sizes(path) for name, path in pages}
    with open("build-bench/web.json", "w") as raw:
        json.dump({"results": results, "soaks": soaks, "sizes": all_sizes}, raw, indent=1)
    floor = pages[0][0]

    part_names = ["file", "WebAssembly", "WebAssembly, decoded", "JS", "HTML/CSS", "fonts"]
    print("| page | " + " | ".join(f"{part}, KB (gzip)" for part in part_names) + " |")
    print("|---" * (len(part_names) + 1) + "|")
    for name, _ in pages:
        size = all_sizes[name]
        cells = [kilobytes(size[part]) if part in size else "–" for part in part_names]
        ratio = size["file"][1] / all_sizes[floor]["file"][1]
        if name != floor:
            cells[0] += f" ({ratio:.0f}× gzip)"
        print(f"| {name} | " + " | ".join(cells) + " |")

    print("\n| page | " + " | ".join(heading for _, heading, *_ in TIMINGS) + " |")
    print("|---" * (len(TIMINGS) + 1) + "|")
    medians = {}
    for name, _ in pages:
        cells = []
        for metric, _, pooled, digits, compared in TIMINGS:
            rows = results[name]
            values = [v for row in rows for v in row[metric]] if pooled else [row[metric] for row in rows]
            text, median = spread(values, digits)
            medians[name, metric] = median
            floor_median = medians.get((floor, metric))
            if compared and name != floor and median and floor_median:
                text += f" ({median / floor_median:.2f}×)"
            cells.append(text)
        print(f"| {name} | " + " | ".join(cells) + " |")
    print(f"\n{rounds} rounds, interleaved; median [min–max], over the rounds, or over every sample of"
          " every round for key to screen and the ticks; (×) is the ratio of medians to the floor's.")

    if soaks:
        print("\n| page | after | JS heap, KB | WebAssembly memory, KB | DOM nodes | JS event listeners |")
        print("|---|---|---|---|---|---|")
        for name, samples in soaks.items():
            for index, sample in enumerate(samples):
                after = f"10 runs, then {SETTLE_SECONDS} s" if index == 0 else f"10 + {min(index, 4) * (soak_runs // 4)} runs"
                if index == len(samples) - 1:
                    after += f", then {SETTLE_SECONDS} s"
                print(f"| {name} | {after} | {sample['js_heap_kb']:.0f} | {sample['wasm_kb']:.0f} | "
                      f"{sample['nodes']:.0f} | {sample['listeners']:.0f} |")


if __name__ == "__main__":
    main()
