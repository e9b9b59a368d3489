"""The other two engines the page is tested in, driven as their own test
drivers drive them, each on a fresh profile in its own X server:

- Firefox ESR over WebDriver BiDi (its --remote-debugging-port socket);
- WebKitGTK's MiniBrowser under WebKitWebDriver, over the W3C WebDriver's
  HTTP/JSON.

Both offer what the tests ask of devtools.Browser: navigate, evaluate, title,
wait_for, wait_for_title, pump, key, click, tap, screenshot, set_viewport,
errors. A sound server is optional: NullSound starts a private PulseAudio with
only a null sink, which gives the engines a working output."""

import base64
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket
from PIL import Image

from devtools import Waits

# The keys the tests press, as WebDriver names them.
WEBDRIVER_KEYS = {"Escape": "\ue00c", "F12": "\ue03c", "f": "f"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _stop(process, timeout=10):
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, 15)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, 9)
        process.wait()


class Xvfb:
    """An X server of its own on the first free display."""

    def __init__(self, width=2560, height=1600):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            _stop(self.process)
            raise RuntimeError("Xvfb gave no display")
        self.display = ":" + number

    def close(self):
        _stop(self.process)


class NullSound:
    """A PulseAudio of its own with one null sink, for the engines started with
    env(): a sound output that works, with nothing to hear."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="brevanti-pulse-")
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.runtime, mode=0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home,
                   PULSE_RUNTIME_PATH=os.path.join(self.runtime, "pulse"))
        env.pop("PULSE_SERVER", None)
        self.socket_path = os.path.join(self.runtime, "pulse", "native")
        config = os.path.join(self.home, "default.pa")
        with open(config, "w") as f:
            f.write("load-module module-null-sink sink_name=nothing\n"
                    "set-default-sink nothing\n"
                    "load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n"
                    % self.socket_path)
        args = ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                "--use-pid-file=no", "--system=false", "-n", "-F", config]
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.socket_path):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("PulseAudio did not start")
            time.sleep(0.05)

    def env(self):
        return {"PULSE_SERVER": "unix:" + self.socket_path}

    def close(self):
        _stop(self.process)
        shutil.rmtree(self.home, ignore_errors=True)


def _no_sound_env():
    # No server to find: the engines' sound output cannot start.
    return {"PULSE_SERVER": "unix:/nonexistent", "ALSA_CONFIG_PATH": "/dev/null"}


class _Driven(Waits):
    """What both WebDriver engines share: waits, and input as W3C actions."""

    def pump(self, seconds):
        time.sleep(seconds)

    def key(self, name, hold=0.25):
        value = WEBDRIVER_KEYS[name]
        self._perform([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "pause", "duration": int(hold * 1000)},
            {"type": "keyUp", "value": value}]}])

    def click(self, x, y, count=1, kind="mouse"):
        steps = [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport",
                  "duration": 0}]
        for _ in range(count):
            steps += [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self._perform([{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                        "actions": steps}])

    def tap(self, x, y, count=1):
        self.click(x, y, count, kind="touch")

    @staticmethod
    def _picture(data, width, height):
        """The top left width x height CSS pixels of a shot, in device pixels as
        the engine took them."""
        shot = Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")
        ratio = max(1, round(shot.size[0] / width)) if shot.size[0] >= 2 * width else 1
        box = (0, 0, width * ratio, height * ratio)
        return shot.crop(box) if shot.size != box[2:] else shot


def _deserialise(value):
    """A BiDi remote value as Python."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return value["value"]
    if kind == "number":
        v = value["value"]
        return v if not isinstance(v, str) else float(v.replace("Infinity", "inf"))
    if kind == "array":
        return [_deserialise(v) for v in value.get("value", [])]
    if kind == "object":
        return {k if isinstance(k, str) else _deserialise(k): _deserialise(v)
                for k, v in value.get("value", [])}
    return value.get("value")


class Firefox(_Driven):
    name = "firefox"

    def __init__(self, width=640, height=480, sound=None, autoplay=False, webgl=True):
        self.x = Xvfb()
        self.profile = tempfile.mkdtemp(prefix="brevanti-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # Sound without a gesture is blocked unless asked for, as for viewers.
            for pref, value in (("media.autoplay.default", 0 if autoplay else 1),
                                ("media.autoplay.blocking_policy", 0),
                                ("browser.shell.checkDefaultBrowser", False),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("app.update.disabledForTesting", True),
                                ("browser.aboutwelcome.enabled", False),
                                ("security.fileuri.strict_origin_policy", True),
                                ("webgl.disabled", not webgl)):
                f.write("user_pref(%s, %s);\n" % (json.dumps(pref), json.dumps(value)))
        port = free_port()
        env = dict(os.environ, DISPLAY=self.x.display, MOZ_CRASHREPORTER_DISABLE="1",
                   **(sound.env() if sound else _no_sound_env()))
        self.process = subprocess.Popen(
            ["firefox-esr", "--remote-debugging-port=%d" % port, "--profile", self.profile,
             "--no-remote", "--new-instance", "about:blank"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 60
        while True:
            try:
                self.socket = websocket.create_connection(
                    "ws://127.0.0.1:%d/session" % port, timeout=120, suppress_origin=True)
                break
            except (ConnectionRefusedError, websocket.WebSocketException, OSError):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("Firefox opened no WebDriver BiDi socket")
                time.sleep(0.2)
        self.next_id = 0
        self.errors = []
        self.send("session.new", capabilities={})
        self.send("session.subscribe", events=["log.entryAdded"])
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.set_viewport(width, height)

    def send(self, method, **params):
        self.next_id += 1
        sent = self.next_id
        self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == sent:
                if message.get("type") == "error":
                    raise RuntimeError("%s: %s %s" % (method, message.get("error"),
                                                      message.get("message")))
                return message.get("result", {})
            self._keep(message)

    def _keep(self, message):
        if message.get("method") == "log.entryAdded":
            entry = message["params"]
            if entry.get("level") == "error" or "WebGL" in entry.get("text", ""):
                self.errors.append("%s: %s" % (entry.get("level"), entry.get("text")))

    def pump(self, seconds):
        self.socket.settimeout(0.05)
        deadline = time.monotonic() + seconds
        try:
            while time.monotonic() < deadline:
                try:
                    self._keep(json.loads(self.socket.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.socket.settimeout(120)

    def navigate(self, url, timeout=60):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        result = self.send("script.evaluate", expression=expression,
                           target={"context": self.context}, awaitPromise=True,
                           resultOwnership="none")
        if result.get("type") == "exception":
            raise RuntimeError("evaluate %s: %s" % (expression, result.get("exceptionDetails")))
        return _deserialise(result["result"])

    def set_viewport(self, width, height, ratio=1):
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, devicePixelRatio=ratio)

    def _perform(self, actions):
        self.send("input.performActions", context=self.context, actions=actions)
        self.send("input.releaseActions", context=self.context)

    def screenshot(self, width=640, height=480):
        shot = self.send("browsingContext.captureScreenshot", context=self.context,
                         clip={"type": "box", "x": 0, "y": 0, "width": width, "height": height})
        return self._picture(shot["data"], width, height)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        _stop(getattr(self, "process", None))
        self.x.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def minibrowser_path():
    for folder in ("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1"):
        path = os.path.join(folder, "MiniBrowser")
        if os.path.exists(path):
            return path
    return None


class WebKit(_Driven):
    name = "webkit"

    def __init__(self, width=640, height=480, sound=None, ratio=1, webgl=True):
        self.x = Xvfb()
        self.port = free_port()
        env = dict(os.environ, DISPLAY=self.x.display, **(sound.env() if sound else _no_sound_env()))
        if ratio != 1:
            env["GDK_SCALE"] = str(ratio)
        self.home = tempfile.mkdtemp(prefix="brevanti-webkit-")
        env["HOME"] = self.home
        env["XDG_CACHE_HOME"] = os.path.join(self.home, "cache")
        env["XDG_DATA_HOME"] = os.path.join(self.home, "data")
        self.process = subprocess.Popen(["WebKitWebDriver", "--port=%d" % self.port], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.base = "http://127.0.0.1:%d" % self.port
        deadline = time.monotonic() + 30
        while True:
            try:
                self._http("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("WebKitWebDriver did not start")
                time.sleep(0.1)
        session = self._http("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": minibrowser_path(),
                                         "args": ["--automation"] +
                                         ([] if webgl else ["--enable-webgl=false"])}}}})
        self.session = "/session/" + session["sessionId"]
        self.ratio = ratio
        # Classic WebDriver hears nothing of the console; WebGL's own errors are
        # read from the context by the tests.
        self.errors = []
        self.set_viewport(width, height)

    # The device pixel ratio is the X server's scale, set when MiniBrowser starts.
    def _http(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response).get("value")
        except urllib.error.HTTPError as error:
            raise RuntimeError("%s %s: %s" % (method, path, error.read().decode(errors="replace")))

    def _command(self, method, path, body=None):
        return self._http(method, self.session + path, body)

    def navigate(self, url, timeout=60):
        self._command("POST", "/url", {"url": url})

    def evaluate(self, expression):
        # Statements as well as expressions, in the page's global scope, and
        # promises awaited, as the other drivers take them.
        script = ("const done = arguments[arguments.length - 1];"
                  " Promise.resolve(arguments[0]).then((0, eval)).then(done,"
                  " (e) => done({__error: String(e)}));")
        value = self._command("POST", "/execute/async", {"script": script, "args": [expression]})
        if isinstance(value, dict) and "__error" in value:
            raise RuntimeError("evaluate %s: %s" % (expression, value["__error"]))
        return value

    def set_viewport(self, width, height, ratio=None):
        if ratio is not None and ratio != self.ratio:
            raise ValueError("this WebKit runs at a device pixel ratio of %d" % self.ratio)
        # The window's outer size is what WebDriver sets: grow it until the inner
        # size is the one asked for.
        inner = None
        for _ in range(4):
            if inner is None:
                outer = [width, height]
            else:
                outer = [outer[0] + width - inner[0], outer[1] + height - inner[1]]
            self._command("POST", "/window/rect", {"width": outer[0], "height": outer[1],
                                                   "x": 0, "y": 0})
            time.sleep(0.2)
            inner = self.evaluate("[innerWidth, innerHeight]")
            if inner == [width, height]:
                return
        raise RuntimeError("the window's inner size is %s, not %dx%d" % (inner, width, height))

    def _perform(self, actions):
        self._command("POST", "/actions", {"actions": actions})
        self._command("DELETE", "/actions")

    def screenshot(self, width=640, height=480):
        data = self._command("GET", "/screenshot")
        return self._picture(data, width, height)

    def close(self):
        try:
            if getattr(self, "session", None):
                self._http("DELETE", self.session, timeout=20)
        except Exception:
            pass
        _stop(getattr(self, "process", None))
        self.x.close()
        shutil.rmtree(getattr(self, "home", ""), ignore_errors=True)
