"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe.

The pipe needs nothing beyond the standard library and opens no port: the bench runs on a closed
machine, beside other browsers, and its timings see no socket layer.
"""

import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    """Debian's binary, not its wrapper script, whose /dev/shm check can fail; else PATH."""
    configured = os.environ.get("CHROMIUM")
    if configured:
        return configured
    if os.access("/usr/lib/chromium/chromium", os.X_OK):
        return "/usr/lib/chromium/chromium"
    found = shutil.which("chromium") or shutil.which("chromium-browser")
    if not found:
        raise SystemExit("bench: no chromium found (install Debian's chromium, or set CHROMIUM)")
    return found


class Browser:
    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="webbench-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--mute-audio",
            f"--user-data-dir={self.profile}", "--remote-debugging-pipe",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)

        def give_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [find_chromium(), *flags, "about:blank"], preexec_fn=give_pipes, pass_fds=(3, 4),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._replies = {}
        self._reply_ready = threading.Condition()
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._reply_ready:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                else:
                    message["received"] = time.monotonic()
                    self.events.put(message)
        with self._reply_ready:
            self._replies[None] = {"error": {"message": "the browser closed its pipe"}}
            self._reply_ready.notify_all()

    def send(self, method, params=None, session=None):
        """Sends a command without waiting; returns its id."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        return self._next_id

    def reply(self, command_id, timeout=60):
        deadline = time.monotonic() + timeout
        with self._reply_ready:
            while command_id not in self._replies and None not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"no reply to command {command_id}")
                self._reply_ready.wait(left)
            message = self._replies.pop(command_id, None) or self._replies[None]
        if "error" in message:
            raise RuntimeError(f"{message['error']}")
        return message["result"]

    def call(self, method, params=None, session=None, timeout=60):
        return self.reply(self.send(method, params, session), timeout)

    def event(self, method, session=None, timeout=60, where=lambda params: True):
        """The next event of that method (other events are dropped)."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no {method} event")
            try:
                message = self.events.get(timeout=left)
            except queue.Empty:
                continue
            if message["method"] == method and (session is None or message.get("sessionId") == session) \
                    and where(message["params"]):
                return message

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (RuntimeError, TimeoutError, OSError):
            self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
