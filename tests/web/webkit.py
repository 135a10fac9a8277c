"""WebKitGTK's MiniBrowser driven through WebKitWebDriver (W3C WebDriver over HTTP) on a private X
server: trusted input actions, scripts, screenshots. WebKitGTK has no headless mode, and with no
window manager to give the keyboard focus xdotool gives it. The engine's looks come from its
environment, which the driver passes on to the browser."""
import base64
import contextlib
import glob
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import actions
import acceptance

# webkit2gtk-driver's own browser, in the library's folder: not on PATH.
MINIBROWSER = (glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser") or ["MiniBrowser"])[0]
# WebKitWebDriver sends WebDriver's Meta as Alt: the Super keys come from X's keyboard instead,
# to the window that has the focus, as a person's do.
X_KEYS = {"Super_L", "Super_R"}


class ProtocolError(RuntimeError):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Browser:
    def __init__(self, scale=1, dark=False, webassembly=True):
        self.processes = []
        read, write = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write,))
        os.close(write)
        with os.fdopen(read, "rb") as named:
            display = named.readline().strip()
        if not display:
            self.close()
            raise RuntimeError("Xvfb did not start")
        # A fresh home: nothing the browser keeps (its caches, its data) outlives the run.
        self.home = tempfile.mkdtemp(prefix="horunema-webkit.")
        self.environment = dict(os.environ, DISPLAY=":" + display.decode(), HOME=self.home,
                                XDG_CACHE_HOME=self.home + "/cache", XDG_CONFIG_HOME=self.home + "/config",
                                XDG_DATA_HOME=self.home + "/data", GDK_SCALE=str(scale),
                                GTK_THEME="Adwaita:dark" if dark else "Adwaita")
        if not webassembly:
            self.environment["JSC_useWasm"] = "false"
        self.port = free_port()
        self._start(["WebKitWebDriver", f"--port={self.port}"], env=self.environment)
        try:
            self._wait_for_driver()
            options = {"binary": MINIBROWSER, "args": ["--automation"]}
            self.session = "/session/" + self.call("POST", "/session", {
                "capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": options}}})["sessionId"]
        except BaseException:
            self.close()
            raise

    def _wait_for_driver(self):
        deadline = time.monotonic() + 30
        while True:
            try:
                return self.call("GET", "/status")
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.01)

    def _start(self, args, **options):
        self.processes.append(subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options))

    def call(self, method, path, body=None):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            raise ProtocolError(f"{method} {path}: {json.load(error)['value']}") from None

    def command(self, method, path, body=None):
        return self.call(method, self.session + path, body)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.environment, check=True, capture_output=True,
                              text=True).stdout.split()

    def windows(self, besides=None):
        """The browser's X windows on screen other than `besides`, once there is one."""
        deadline = time.monotonic() + 30
        while True:
            found = [w for w in self.xdotool("search", "--sync", "--onlyvisible", "--class", "MiniBrowser") if w != besides]
            if found or time.monotonic() > deadline:
                return found
            time.sleep(0.01)

    def close(self):
        if hasattr(self, "session"):
            with contextlib.suppress(OSError, ProtocolError):
                self.call("DELETE", self.session)
        for process in reversed(self.processes):
            process.terminate()
            process.wait()
        if hasattr(self, "home"):
            shutil.rmtree(self.home, ignore_errors=True)


class Drill(acceptance.Drill):
    """The page in the browser's window; a second window takes the focus away."""

    def __init__(self, browser, url):
        self.browser = browser
        self.other = None
        browser.command("POST", "/window/rect", {"width": 480, "height": 360})
        self.window = self.focus(browser.windows()[0])
        browser.command("POST", "/url", {"url": url})
        # WebKitGTK has no script run before a page's own: the recorder comes in once it has loaded.
        self.js(f"(() => {{ {acceptance.RECORDER} }})()")
        self.js("(window.__keyups = 0, addEventListener('keyup', () => ++__keyups, true), true)")

    def focus(self, window):
        self.browser.xdotool("windowfocus", "--sync", window)
        return window

    def js(self, expression):
        value = self.browser.command("POST", "/execute/sync", {
            "script": f"return (async () => JSON.stringify(await ({expression})))()", "args": []})
        return None if value is None else json.loads(value)

    def press(self, *names):
        for name in names:
            if name in X_KEYS:
                # A key the page has seen once its release has come.
                seen = self.js("__keyups")
                self.browser.xdotool("key", name)
                self.wait_for(f"__keyups > {seen}", what=f"{name} released")
            else:
                self.browser.command("POST", "/actions", {"actions": actions.keys(name)})

    def click(self, x, y):
        self.browser.command("POST", "/actions", {"actions": actions.click(x, y)})

    def focus_away(self):
        if not self.other:
            handle = self.browser.command("GET", "/window")
            self.browser.command("POST", "/window/new", {"type": "window"})
            self.browser.command("POST", "/window", {"handle": handle})
            self.other = self.browser.windows(besides=self.window)[0]
        self.focus(self.other)
        self.wait_for("!document.hasFocus()", what="the page's window left")

    def focus_back(self):
        self.focus(self.window)
        self.wait_for("document.hasFocus()", what="the page's window back")

    def png(self):
        return base64.b64decode(self.browser.command("GET", "/screenshot"))


@contextlib.contextmanager
def opened(url, **look):
    with contextlib.closing(Browser(**look)) as browser:
        yield Drill(browser, url)
