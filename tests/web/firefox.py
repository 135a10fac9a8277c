"""Headless Firefox driven through its built-in WebDriver BiDi: trusted input actions, scripts in
the page's realm, screenshots. A fresh profile each time, its prefs set before it starts."""
import base64
import contextlib
import json
import os
import shutil
import subprocess
import tempfile
import threading

import actions
import acceptance
import sound
import websocket

# The machine's network stays closed: nothing fetched at start-up.
QUIET = {
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "data:,",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "network.connectivity-service.enabled": False,
}


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, scale=1, dark=False, webassembly=True):
        self.profile = tempfile.mkdtemp(prefix="horunema-firefox.")
        prefs = {**QUIET, "layout.css.devPixelsPerPx": str(scale), "ui.systemUsesDarkTheme": int(dark),
                 "javascript.options.wasm": webassembly}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # Without a sound server an AudioContext's resume() never settles.
        self.sound = sound.NullSink()
        # The profile is its home too: nothing it keeps (its caches) outlives the run.
        environment = dict(os.environ, HOME=self.profile, XDG_CACHE_HOME=self.profile + "/cache",
                           **self.sound.environment)
        self.process = subprocess.Popen(
            [shutil.which("firefox-esr") or "firefox", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        for line in self.process.stderr:
            if line.startswith("WebDriver BiDi listening on ws://"):
                address = line.split("ws://", 1)[1].strip()
                break
        # Firefox writes on to its stderr: read so that it never blocks on a full pipe.
        self._drain = threading.Thread(target=self.process.stderr.read, daemon=True)
        self._drain.start()
        try:
            if not address:
                raise RuntimeError("Firefox did not start its WebDriver BiDi")
            host, port = address.rsplit(":", 1)
            self.socket = websocket.WebSocket(host, int(port), "/session")
            self._next_id = 0
            self.call("session.new", capabilities={})
        except BaseException:
            self.close()
            raise

    def call(self, method, **params):
        self._next_id += 1
        self.socket.send(json.dumps({"id": self._next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.receive(timeout=60))
            if message.get("id") == self._next_id:
                if message.get("type") == "error":
                    raise ProtocolError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]

    def close(self):
        if hasattr(self, "socket"):
            with contextlib.suppress(ProtocolError, OSError, websocket.Closed):
                self.call("browser.close")
            self.socket.close()
        else:
            self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._drain.join()
        self.process.stderr.close()
        self.sound.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def tab(self):
        return self.call("browsingContext.create", type="tab")["context"]


class Drill(acceptance.Drill):
    """The page in a tab of its own: headless Firefox never focuses its first tab."""

    def __init__(self, browser, url):
        self.browser = browser
        self.other = None
        self.context = browser.tab()
        browser.call("browsingContext.setViewport", context=self.context, viewport={"width": 480, "height": 320})
        browser.call("script.addPreloadScript", functionDeclaration="() => {" + acceptance.RECORDER + "}",
                     contexts=[self.context])
        browser.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def js(self, expression):
        result = self.browser.call("script.evaluate", expression=f"(async () => JSON.stringify(await ({expression})))()",
                                   target={"context": self.context}, awaitPromise=True, resultOwnership="none")
        if result["type"] == "exception":
            raise ProtocolError(f"{expression}: {result['exceptionDetails']['text']}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def press(self, *names):
        self.browser.call("input.performActions", context=self.context, actions=actions.keys(*names))

    def click(self, x, y):
        self.browser.call("input.performActions", context=self.context, actions=actions.click(x, y))

    def focus_away(self):
        if not self.other:
            self.other = self.browser.tab()
        self.browser.call("browsingContext.activate", context=self.other)
        self.wait_for("!document.hasFocus()", what="the page's tab left")

    def focus_back(self):
        self.browser.call("browsingContext.activate", context=self.context)
        self.wait_for("document.hasFocus()", what="the page's tab back")

    def png(self):
        return base64.b64decode(self.browser.call("browsingContext.captureScreenshot", context=self.context)["data"])


@contextlib.contextmanager
def opened(url, **look):
    with contextlib.closing(Browser(**look)) as browser:
        yield Drill(browser, url)
