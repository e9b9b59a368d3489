"""A small client of Chromium's DevTools protocol for the browser tests: starts
Debian's headless Chromium on a fresh profile, serves a folder over HTTP on the
loopback, and drives one page (navigate, evaluate, keys, screenshots) while
collecting what the page reports as errors."""

import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image


class StaticServer:
    """The site folder on http://127.0.0.1:PORT/, as any static server serves it."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".opus": "audio/ogg"})

    def log_message(self, *args):
        pass


class Waits:
    """Waits on a page, for any driver with evaluate and pump."""

    def title(self):
        return self.evaluate("document.title")

    def wait_for(self, expression, timeout=120, step=0.1):
        """Waits until the expression is truthy and returns its value; the limit
        only keeps a broken page from holding the suite for ever."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("still false after %d s: %s" % (timeout, expression))
            self.pump(step)

    def wait_for_title(self, predicate, timeout=120):
        deadline = time.monotonic() + timeout
        while True:
            title = self.title()
            if predicate(title):
                return title
            if time.monotonic() > deadline:
                raise AssertionError("the title is still %r after %d s" % (title, timeout))
            self.pump(0.05)


def chromium_path():
    return shutil.which("chromium")


class Browser(Waits):
    """One headless Chromium with one page, driven over its DevTools socket."""

    name = "chromium"

    def __init__(self, width=640, height=480, extra_flags=(), env=None, autoplay=True):
        self.profile = tempfile.mkdtemp(prefix="brevanti-chromium-")
        flags = [
            chromium_path(),
            "--headless=new",
            "--enable-unsafe-swiftshader",
            "--use-angle=swiftshader",
            "--disable-background-networking",
            "--disable-component-update",
            "--no-first-run",
            "--disable-sync",
            "--no-default-browser-check",
            "--mute-audio",
            "--user-data-dir=" + self.profile,
            "--remote-debugging-port=0",
            "--window-size=%d,%d" % (width, height),
        ]
        if autoplay:
            flags.append("--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags.extend(extra_flags)
        flags.append("about:blank")
        self.process = subprocess.Popen(flags, env=dict(os.environ, **(env or {})),
                                        stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        port = self._wait_for_port()
        page = self._first_page(port)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.errors = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.set_viewport(width, height)

    def set_viewport(self, width, height, ratio=1):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=False)

    def _wait_for_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at start-up (exit %d)" % self.process.returncode)
            try:
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (FileNotFoundError, ValueError):
                pass
            time.sleep(0.05)
        raise RuntimeError("chromium opened no DevTools port")

    @staticmethod
    def _first_page(port):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            if pages:
                return pages[0]
            time.sleep(0.05)
        raise RuntimeError("chromium has no page")

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol: one command at a time; events that arrive meanwhile are kept.
    def send(self, method, **params):
        self.next_id += 1
        sent = self.next_id
        self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == sent:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self._keep(message)

    def _keep(self, event):
        self.events.append(event)
        method = event["method"]
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.errors.append("console.error: " + text)
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.errors.append("exception: " + text)
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            entry = params["entry"]
            self.errors.append("log: %s %s" % (entry.get("text", ""), entry.get("url", "")))

    def pump(self, seconds):
        """Reads events for a while (the page runs on its own meanwhile)."""
        self.socket.settimeout(0.05)
        deadline = time.monotonic() + seconds
        try:
            while time.monotonic() < deadline:
                try:
                    message = json.loads(self.socket.recv())
                except websocket.WebSocketTimeoutException:
                    continue
                if "method" in message:
                    self._keep(message)
        finally:
            self.socket.settimeout(120)

    def navigate(self, url, timeout=60):
        """Opens the address and returns once its page has loaded, so that what
        is asked next is asked of the new page."""
        seen = len(self.events)
        self.send("Page.navigate", url=url)
        deadline = time.monotonic() + timeout
        while not any(e["method"] == "Page.loadEventFired" for e in self.events[seen:]):
            if time.monotonic() > deadline:
                raise AssertionError("%s did not load in %d s" % (url, timeout))
            self.pump(0.05)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("evaluate %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def press(self, key, code, key_code, hold=0.25):
        """A key pressed as a person presses it: held for a few frames, since the
        show reads the keys that are down when its loop looks."""
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
            if kind == "rawKeyDown":
                self.pump(hold)

    KEYS = {"Escape": ("Escape", 27), "F12": ("F12", 123), "f": ("KeyF", 70)}

    def key(self, name, hold=0.25):
        code, key_code = self.KEYS[name]
        self.press(name, code, key_code, hold)

    def click(self, x, y, count=1):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=count)

    def pointer(self, kind, x, y, pressed=False):
        """One mouse event as Chromium's input sends it: kind is mouseMoved,
        mousePressed or mouseReleased; a move with pressed drags."""
        held = {"button": "left", "buttons": 1} if pressed or kind != "mouseMoved" else {}
        if kind != "mouseMoved":
            held["clickCount"] = 1
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, **held)

    def tap(self, x, y, count=1):
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        for _ in range(count):
            for kind in ("touchStart", "touchEnd"):
                points = [{"x": x, "y": y}] if kind == "touchStart" else []
                self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)
            self.pump(0.08)

    def screenshot(self, width=640, height=480):
        """The page as composited, top left width x height, as an RGB picture."""
        shot = self.send("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


