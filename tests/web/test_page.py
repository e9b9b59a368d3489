"""The show's page in a real browser: Debian's headless Chromium on SwiftShader's
WebGL, driven over its DevTools protocol, against the site scripts/build-web.sh
made (BREVANTI_WEB_SITE, build-web/ by default). The frames are held against the
native show's own frames, captured by the native vantor (BREVANTI_VANTOR,
build/vantor by default) at the same moments.

    /usr/bin/python3 -m unittest discover -s tests/web -v
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy as np
from PIL import Image

from devtools import Browser, StaticServer

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.environ.get("BREVANTI_WEB_SITE", os.path.join(ROOT, "build-web"))
VANTOR = os.environ.get("BREVANTI_VANTOR", os.path.join(ROOT, "build", "vantor"))
OUTPUT = os.environ.get("BREVANTI_WEB_TEST_OUTPUT", os.path.join(ROOT, "build", "test-output", "web"))

# The moments the native show's golden frames hold (tests/show/ShowFrames_gltest.cpp).
GOLDEN_SECONDS = [5, 20, 30, 40, 60, 70, 78, 85, 95, 105, 130, 150]
# How close a browser frame must come to the native one: per channel, the mean
# difference in levels, and the share of channels off by more than LARGE.
MEAN_LIMIT = 1.5
LARGE = 24
LARGE_SHARE_LIMIT = 0.01

SHOW_TITLE = "It's done..."
PAGE_TITLE = "Brevanti"


def difference(a, b):
    d = np.abs(np.asarray(a, dtype=np.int16) - np.asarray(b, dtype=np.int16))
    return float(d.mean()), float((d > LARGE).mean())


def copy_site():
    """A copy of the site to damage, without the one-file page."""
    site = tempfile.mkdtemp(prefix="brevanti-site-")
    shutil.copytree(SITE, site, dirs_exist_ok=True,
                    ignore=shutil.ignore_patterns(".cmake", "brevanti.html"))
    return site


class PageTest(unittest.TestCase):
    site = SITE

    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(cls.site)
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.browser.errors.clear()

    def open(self, query=""):
        self.browser.navigate(self.server.url + "index.html" + query)

    def open_moment(self, at, play=False, fit=False):
        self.open("?at=%s%s%s" % (at, "&play=1" if play else "", "&fit=1" if fit else ""))
        self.browser.wait_for_title(lambda t: t == "ready %s" % at, timeout=300)

    def visible(self, element_id):
        return self.browser.evaluate(
            "(() => { const e = document.getElementById('%s');"
            " return !!e && !e.hidden && e.getClientRects().length > 0; })()" % element_id)

    def report(self):
        return self.browser.evaluate("document.getElementById('report').textContent")


class FirstScreenTest(PageTest):
    def test_loads_without_console_errors_and_offers_play(self):
        self.open()
        self.browser.wait_for("!document.getElementById('play').disabled")
        self.assertEqual(self.browser.title(), PAGE_TITLE)
        self.assertTrue(self.visible("first"))
        self.assertFalse(self.visible("stage"))
        self.assertFalse(self.visible("report"), self.report())
        self.assertEqual(self.browser.errors, [])
        os.makedirs(OUTPUT, exist_ok=True)
        self.browser.screenshot().save(os.path.join(OUTPUT, "first_screen.png"))


class MomentTest(PageTest):
    """?at=T: the first frame at or after T, only the canvas, paused, silent."""

    def test_frames_match_the_native_show(self):
        native = tempfile.mkdtemp(prefix="brevanti-native-")
        self.addCleanup(shutil.rmtree, native, ignore_errors=True)
        subprocess.run([VANTOR, "capture", "--at", ",".join(map(str, GOLDEN_SECONDS)),
                        "--frames", native], check=True, cwd=os.path.dirname(VANTOR),
                       stdout=subprocess.DEVNULL)
        os.makedirs(OUTPUT, exist_ok=True)
        for seconds in GOLDEN_SECONDS:
            with self.subTest(at=seconds):
                self.open_moment(seconds)
                shot = self.browser.screenshot()
                shot.save(os.path.join(OUTPUT, "at_%d.png" % seconds))
                reference = Image.open(os.path.join(
                    native, "frame_%06d.png" % (seconds * 60))).convert("RGB")
                mean, share = difference(shot, reference)
                print("at %3d s: mean %.2f levels, %.2f %% of channels off by > %d"
                      % (seconds, mean, 100 * share, LARGE))
                self.assertLess(mean, MEAN_LIMIT)
                self.assertLess(share, LARGE_SHARE_LIMIT)
        self.assertEqual(self.browser.errors, [])

    def test_only_the_canvas_at_the_top_left_paused_and_silent(self):
        self.open_moment("20.5")
        layout = self.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " const d = document.documentElement;"
            " return [r.left, r.top, r.width, r.height, d.scrollWidth, d.scrollHeight]; })()")
        self.assertEqual(layout, [0, 0, 640, 480, 640, 480])
        self.assertFalse(self.visible("first"))
        self.assertFalse(self.visible("report"), self.report())
        # The frame at or after 20.5 s is frame 1230, and the show stays on it.
        self.assertAlmostEqual(self.browser.evaluate("brevanti.showTime()"), 1230 / 60, places=9)
        first = self.browser.screenshot()
        self.browser.pump(1.0)
        self.assertEqual(self.browser.title(), "ready 20.5")
        self.assertFalse(self.browser.evaluate("brevanti.playing()"))
        self.assertEqual(self.browser.evaluate("brevanti.audioState()"), "none")
        self.assertEqual(difference(first, self.browser.screenshot()), (0.0, 0.0))
        self.assertEqual(self.browser.errors, [])


class PlayTest(PageTest):
    def test_f12_toggles_the_frame_rate_readout_in_the_title(self):
        self.open_moment(5, play=True)
        self.browser.wait_for("brevanti.showTime() > 5.1")
        self.browser.press("F12", "F12", 123)
        self.browser.wait_for_title(lambda t: t.startswith("! " + SHOW_TITLE + " .:[fps"))
        self.browser.press("F12", "F12", 123)
        self.browser.wait_for_title(lambda t: t == SHOW_TITLE)
        self.assertEqual(self.browser.errors, [])

    def test_play_follows_the_audio_clock_and_esc_brings_the_first_screen_back(self):
        self.open()
        self.browser.wait_for("!document.getElementById('play').disabled")
        self.browser.evaluate("document.getElementById('play').click()")
        self.browser.wait_for("brevanti.playing() && brevanti.showTime() > 0.5")
        self.assertTrue(self.visible("stage"))
        self.assertFalse(self.visible("first"))
        self.assertEqual(self.browser.evaluate("brevanti.audioState()"), "running")
        sample = "[brevanti.showTime(), brevanti.audioTime(), performance.now() / 1000]"
        frames = "window.framesSeen = 0; (function count() { framesSeen++;" \
                 " requestAnimationFrame(count); })(); 1"
        self.browser.evaluate(frames)
        show0, audio0, page0 = self.browser.evaluate(sample)
        self.browser.wait_for("brevanti.audioTime() > %f" % (audio0 + 10), timeout=60, step=0.5)
        show1, audio1, page1 = self.browser.evaluate(sample)
        rate = self.browser.evaluate("framesSeen") / (page1 - page0)
        print("over %.2f s of audio clock the show moved %.3f s; %.1f animation frames a second"
              % (audio1 - audio0, show1 - show0, rate))
        self.assertLess(abs((show1 - show0) - (audio1 - audio0)), 0.05)

        # In a wide window the canvas has the window's pixels and the frame keeps
        # 4:3 in it between black bars; a double click and F toggle fullscreen.
        self.browser.set_viewport(1000, 500)
        self.browser.pump(0.5)
        canvas = self.browser.evaluate("brevanti.canvas()")
        self.assertEqual([canvas["width"], canvas["height"], canvas["cssWidth"], canvas["cssHeight"]],
                         [1000, 500, 1000, 500])
        wide = np.asarray(self.browser.screenshot(1000, 500))
        self.assertEqual(int(wide[:, :166].max()), 0)
        self.assertEqual(int(wide[:, 834:].max()), 0)
        self.assertGreater(int(wide[:, 170:830].max()), 0)
        # The same window on a denser screen: the canvas follows its device pixels.
        self.browser.set_viewport(1000, 500, 2)
        self.browser.wait_for("brevanti.canvas().width === 2000 && brevanti.canvas().height === 1000",
                              timeout=10)
        self.browser.click(500, 250, count=1)
        self.browser.click(500, 250, count=2)
        self.browser.wait_for("document.fullscreenElement !== null", timeout=30)
        self.browser.press("f", "KeyF", 70)
        self.browser.wait_for("document.fullscreenElement === null", timeout=30)
        self.browser.set_viewport(640, 480)

        self.browser.press("Escape", "Escape", 27)
        self.browser.wait_for("!document.getElementById('first').hidden")
        self.assertEqual(self.browser.title(), PAGE_TITLE)
        self.assertFalse(self.visible("stage"))
        self.assertFalse(self.browser.evaluate("brevanti.playing()"))
        self.assertEqual(self.browser.errors, [])

    def test_the_end_of_the_show_brings_the_first_screen_back(self):
        self.open_moment("160.9", play=True)
        self.browser.wait_for("!document.getElementById('first').hidden", timeout=60)
        self.assertEqual(self.browser.title(), PAGE_TITLE)
        self.assertFalse(self.browser.evaluate("brevanti.playing()"))


def frame_at_or_after(seconds):
    """The page's frame for a show time (web/WebMoment.h), up to the show's end."""
    import math
    return min(max(0, math.ceil(seconds * 60 - 1e-6)), 161 * 60)


class TimelineTest(PageTest):
    """The timeline, as a video player's: the pointer brings it along the bottom,
    a press and a drag on it show the frame of every position they pass, back and
    forth, the frame left is the native show's, the sound follows on release and
    the bar goes once the pointer rests. Pointer events dispatched as Chromium's
    input sends them."""

    BAR_Y = 473  # in the 14 pixels along the bottom of a 640 x 480 page

    def x_of(self, seconds):
        return round(seconds / 161 * 640)  # a whole pixel, as the pointer gives it

    def test_a_drag_shows_every_position_and_leaves_the_native_frame(self):
        self.open_moment(20)
        self.assertFalse(self.browser.evaluate("brevanti.timeline().shown"))
        rest = self.browser.screenshot()
        self.browser.pointer("mouseMoved", 320, 240)
        self.browser.wait_for("brevanti.timeline().shown", timeout=5)
        self.browser.pump(0.2)
        shown = self.browser.screenshot()
        os.makedirs(OUTPUT, exist_ok=True)
        shown.save(os.path.join(OUTPUT, "timeline_shown.png"))
        bottom = lambda shot: np.asarray(shot)[466:480]
        self.assertGreater(difference(bottom(rest), bottom(shown))[0], 1.0)
        self.assertEqual(difference(np.asarray(rest)[:460], np.asarray(shown)[:460]), (0.0, 0.0))

        # From 100 s back to 30 s, then on to 60 s: every position shows its frame.
        self.browser.pointer("mousePressed", self.x_of(100), self.BAR_Y)
        path = list(range(100, 29, -5)) + list(range(32, 61, 4))
        shown_frames = []
        started = time.monotonic()
        for seconds in path:
            x = self.x_of(seconds)
            self.browser.pointer("mouseMoved", x, self.BAR_Y, pressed=True)
            shown_frames.append((frame_at_or_after(x / 640 * 161),
                                 self.browser.evaluate("brevanti.frame()")))
        spent = time.monotonic() - started
        self.browser.pointer("mouseReleased", self.x_of(60), self.BAR_Y)
        print("dragged over %d positions in %.2f s: %.1f positions a second with the test's own"
              " round trips" % (len(path), spent, len(path) / spent))
        for wanted, got in shown_frames:
            self.assertEqual(got, wanted)
        self.assertTrue(self.browser.evaluate("brevanti.timeline().positions") >= len(path))
        # A paused moment stays paused where the drag left it.
        last = shown_frames[-1][0]
        self.browser.pump(0.5)
        self.assertFalse(self.browser.evaluate("brevanti.playing()"))
        self.assertEqual(self.browser.evaluate("brevanti.frame()"), last)

        # The bar goes once the pointer rests; the frame is the native show's.
        self.browser.wait_for("!brevanti.timeline().shown", timeout=10)
        self.browser.pump(0.2)
        left = self.browser.screenshot()
        left.save(os.path.join(OUTPUT, "timeline_left_%d.png" % last))
        native = tempfile.mkdtemp(prefix="brevanti-native-")
        self.addCleanup(shutil.rmtree, native, ignore_errors=True)
        subprocess.run([VANTOR, "capture", "--at", "%d.%06d" % (last // 60, (last % 60) * 1000000 // 60),
                        "--frames", native], check=True, cwd=os.path.dirname(VANTOR),
                       stdout=subprocess.DEVNULL)
        reference = Image.open(os.path.join(native, sorted(os.listdir(native))[0])).convert("RGB")
        mean, share = difference(left, reference)
        print("frame %d after the drag: mean %.2f levels, %.2f %% of channels off by > %d"
              % (last, mean, 100 * share, LARGE))
        self.assertLess(mean, MEAN_LIMIT)
        self.assertLess(share, LARGE_SHARE_LIMIT)
        self.assertEqual(self.browser.errors, [])

    def test_released_while_playing_the_show_and_its_song_go_on_from_there(self):
        self.open()
        self.browser.wait_for("!document.getElementById('play').disabled")
        self.browser.evaluate("document.getElementById('play').click()")
        self.browser.wait_for("brevanti.playing() && brevanti.showTime() > 0.5")
        self.browser.pointer("mouseMoved", 320, 240)
        self.browser.wait_for("brevanti.timeline().shown", timeout=5)
        self.browser.pointer("mousePressed", self.x_of(150), self.BAR_Y)
        self.assertFalse(self.browser.evaluate("brevanti.playing()"))
        self.browser.pointer("mouseMoved", self.x_of(120), self.BAR_Y, pressed=True)
        self.assertEqual(self.browser.evaluate("brevanti.frame()"),
                         frame_at_or_after(self.x_of(120) / 640 * 161))
        # Held, the show and its song stand.
        self.browser.pump(0.5)
        self.assertEqual(self.browser.evaluate("Module.page.songPosition()"), -1)
        self.browser.pointer("mouseReleased", self.x_of(120), self.BAR_Y)
        self.browser.wait_for("brevanti.playing() && brevanti.showTime() > 120.5", timeout=30)
        song = self.browser.evaluate("brevanti.song()")
        self.assertIsNotNone(song)
        self.assertAlmostEqual(song["offset"], 120, delta=0.1)
        self.browser.pump(1.0)
        heard, show = self.browser.evaluate("[Module.page.songPosition(), brevanti.showTime()]")
        print("1 s after the release: the song at %.3f s, the show at %.3f s" % (heard, show))
        self.assertLess(abs(heard - show), 0.1)
        self.browser.key("Escape")
        self.browser.wait_for("!document.getElementById('first').hidden")
        self.assertEqual(self.browser.errors, [])


class TouchTest(PageTest):
    """A phone: no keyboard, a touch screen. The line of keys gives way to the
    gestures, a tap anywhere plays, a double tap toggles fullscreen."""

    def test_a_tap_plays_and_a_double_tap_toggles_fullscreen(self):
        self.browser.send("Emulation.setDeviceMetricsOverride", width=400, height=700,
                          deviceScaleFactor=2, mobile=True)
        self.browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.addCleanup(self.browser.set_viewport, 640, 480)
        self.addCleanup(self.browser.send, "Emulation.setTouchEmulationEnabled", enabled=False)
        self.open()
        self.browser.wait_for("!document.getElementById('play').disabled")
        keys = self.browser.evaluate("document.getElementById('keys').textContent")
        self.assertNotIn("Esc", keys)
        self.assertIn("tap", keys)
        # The first screen keeps clear of the edges.
        box = self.browser.evaluate(
            "(() => { const r = document.getElementById('keys').getBoundingClientRect();"
            " return [r.left, r.right]; })()")
        self.assertGreaterEqual(box[0], 8)
        self.assertLessEqual(box[1], 392)
        self.browser.tap(200, 100)  # above the title, away from the Play button
        self.browser.wait_for("brevanti.playing() && brevanti.frame() >= 0", timeout=30)
        self.browser.tap(200, 350, count=2)
        self.browser.wait_for("document.fullscreenElement !== null", timeout=30)
        self.browser.tap(200, 350, count=2)
        self.browser.wait_for("document.fullscreenElement === null", timeout=30)
        self.browser.key("Escape")
        self.browser.wait_for("!document.getElementById('first').hidden")
        self.assertEqual(self.browser.errors, [])


class CrispTest(PageTest):
    """On a 1280 x 720 window at a device pixel ratio of 2 the show draws its
    frame natively at 3x, as the native capture does at --scale 3."""

    def test_the_frame_is_drawn_at_the_windows_device_pixels(self):
        native = tempfile.mkdtemp(prefix="brevanti-native-")
        self.addCleanup(shutil.rmtree, native, ignore_errors=True)
        subprocess.run([VANTOR, "capture", "--at", "20", "--scale", "3", "--gl", "es2",
                        "--frames", native], check=True, cwd=os.path.dirname(VANTOR),
                       stdout=subprocess.DEVNULL)
        self.browser.set_viewport(1280, 720, 2)
        self.addCleanup(self.browser.set_viewport, 640, 480)
        self.open_moment(20, fit=True)
        shot = self.browser.screenshot(1280, 720)  # in device pixels: 2560 x 1440
        os.makedirs(OUTPUT, exist_ok=True)
        shot.save(os.path.join(OUTPUT, "crisp_1280x720@2_at_20.png"))
        self.assertEqual(shot.size, (2560, 1440))
        frame = np.asarray(shot)
        # Black bars beside the 1920 x 1440 frame; the frame as the native one.
        self.assertEqual(int(frame[:, :320].max()), 0)
        self.assertEqual(int(frame[:, 2240:].max()), 0)
        reference = Image.open(os.path.join(native, "frame_001200.png")).convert("RGB")
        mean, share = difference(frame[:, 320:2240], reference)
        print("1280 x 720 at a ratio of 2, 20 s: mean %.2f levels, %.2f %% of channels off by > %d"
              " from vantor capture --scale 3" % (mean, 100 * share, LARGE))
        self.assertLess(mean, MEAN_LIMIT)
        self.assertLess(share, LARGE_SHARE_LIMIT)


class FullWindowRateTest(PageTest):
    """At 1920 x 1080 the show draws at the window's pixels in every part, or
    steps them down where the browser cannot keep up. How many frames a second it
    draws is measured and reported, not held to: this machine is shared."""

    PARTS = {"title": 20, "DNA": 70, "logo": 90, "cube": 130}
    COUNT = ("window.drawn = {n: 0, last: brevanti.frame()}; (function count() {"
             " const f = brevanti.frame(); if (f !== drawn.last) { drawn.n++; drawn.last = f; }"
             " requestAnimationFrame(count); })(); performance.now() / 1000")

    def test_every_part_plays_at_1920_by_1080(self):
        self.browser.set_viewport(1920, 1080)
        self.addCleanup(self.browser.set_viewport, 640, 480)
        for part, seconds in self.PARTS.items():
            with self.subTest(part=part):
                self.open("?at=%d&play=1&fit=1" % seconds)
                self.browser.wait_for_title(lambda t: t == "ready %d" % seconds, timeout=60)
                self.browser.pump(1.5)
                start = self.browser.evaluate(self.COUNT)
                self.browser.pump(3.0)
                drawn, end = self.browser.evaluate("[drawn.n, performance.now() / 1000]")
                canvas = self.browser.evaluate("brevanti.canvas()")
                rate = drawn / (end - start)
                print("%-5s at 1920 x 1080: %.1f frames drawn a second on a %d x %d canvas%s"
                      % (part, rate, canvas["width"], canvas["height"],
                         " (lowered for speed)" if canvas["lowered"] else ""))
                self.assertGreaterEqual(canvas["scale"], 1.0)
                if not canvas["lowered"]:
                    self.assertEqual([canvas["width"], canvas["height"]], [1920, 1080])


class PacingTest(PageTest):
    """The page shows the frames of the 60 fps show on the song's clock, however
    fast or slow the browser's animation frames come: an unthrottled Chromium
    makes hundreds a second, and one whose every animation frame costs 40 ms
    makes fewer than 25."""

    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(cls.site)
        cls.browser = Browser(extra_flags=("--disable-frame-rate-limit", "--disable-gpu-vsync"))

    # Counts the animation frames and the distinct show frames they put on screen.
    COUNT = ("window.pace = {calls: 0, shown: 0, last: -1}; (function count() {"
             " pace.calls++; const f = brevanti.frame();"
             " if (f !== pace.last) { pace.shown++; pace.last = f; }"
             " requestAnimationFrame(count); })(); 1")
    SAMPLE = "[brevanti.frame(), brevanti.showTime(), brevanti.audioTime()," \
             " performance.now() / 1000, pace.calls, pace.shown]"

    def pace_over(self, seconds):
        self.open_moment(5, play=True)
        self.browser.wait_for("brevanti.frame() > 310")
        self.browser.evaluate(self.COUNT)
        frame0, show0, audio0, page0, calls0, shown0 = self.browser.evaluate(self.SAMPLE)
        self.browser.pump(seconds)
        frame1, show1, audio1, page1, calls1, shown1 = self.browser.evaluate(self.SAMPLE)
        self.assertAlmostEqual(show1, frame1 / 60, places=9)
        wall = page1 - page0
        result = {"frames per show second": (frame1 - frame0) / (show1 - show0),
                  "frames per audio second": (frame1 - frame0) / (audio1 - audio0),
                  "animation frames a second": (calls1 - calls0) / wall,
                  "frames shown a second": (shown1 - shown0) / wall}
        print(", ".join("%s %.1f" % item for item in result.items()))
        return result

    def test_an_unthrottled_browser_shows_60_frames_a_second_of_show_time(self):
        pace = self.pace_over(3.0)
        if pace["animation frames a second"] <= 61:
            self.skipTest("the browser made only %.1f animation frames a second here"
                          % pace["animation frames a second"])
        self.assertLessEqual(abs(pace["frames per show second"] - 60), 1)
        self.assertLessEqual(abs(pace["frames per audio second"] - 60), 1)
        self.assertLessEqual(pace["frames shown a second"], 61)
        self.assertEqual(self.browser.errors, [])

    # slowWhile() says whether an animation frame costs 40 ms more; a test may
    # replace it on the page to make the page fast again, or slow at some sizes.
    SLOWING = ("(() => { const raf = window.requestAnimationFrame.bind(window);"
               " window.slowWhile = () => true;"
               " window.requestAnimationFrame = (callback) => raf((time) => { callback(time);"
               " if (!window.slowWhile()) { return; }"
               " const until = performance.now() + 40; while (performance.now() < until) {} }); })()")
    # Every canvas size the page goes through, as the page sees it.
    WATCH_SIZES = ("(() => { const c = document.getElementById('canvas');"
                   " window.sizesSeen = [[c.width, c.height]]; setInterval(() => {"
                   " const last = sizesSeen[sizesSeen.length - 1];"
                   " if (c.width !== last[0] || c.height !== last[1]) { sizesSeen.push([c.width, c.height]); }"
                   " }, 50); })()")
    SIZE = "[brevanti.canvas().width, brevanti.canvas().height]"

    def slowed(self):
        """From the next page on, every animation frame costs 40 ms more."""
        slowing = self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=self.SLOWING)
        self.addCleanup(self.browser.send, "Page.removeScriptToEvaluateOnNewDocument",
                        identifier=slowing["identifier"])

    def test_a_page_slower_than_60_still_moves_60_frames_a_second_of_show_time(self):
        self.slowed()
        pace = self.pace_over(3.0)
        self.assertLess(pace["frames shown a second"], 25)
        self.assertLessEqual(abs(pace["frames per show second"] - 60), 1)
        self.assertLessEqual(abs(pace["frames per audio second"] - 60), 1)

    def test_a_slow_page_steps_its_canvas_down_to_the_frames_own_size_and_no_further(self):
        self.slowed()
        self.browser.set_viewport(960, 720)
        self.addCleanup(self.browser.set_viewport, 640, 480)
        self.open_moment(20, play=True, fit=True)
        self.assertEqual(self.browser.evaluate("[brevanti.canvas().width, brevanti.canvas().height]"),
                         [960, 720])
        sizes = set()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            canvas = self.browser.evaluate("brevanti.canvas()")
            sizes.add((canvas["width"], canvas["height"]))
            if canvas["scale"] <= 1.0:
                break
            self.browser.pump(0.2)
        print("a slow page's canvas went through", sorted(sizes, reverse=True))
        self.assertTrue(canvas["lowered"])
        self.assertEqual([canvas["width"], canvas["height"]], [640, 480])
        self.assertGreater(len(sizes), 2)  # step by step
        self.browser.pump(3.5)
        self.assertEqual(self.browser.evaluate("[brevanti.canvas().width, brevanti.canvas().height]"),
                         [640, 480])

        # No longer slowed, it comes back to the window's device pixels one step
        # at a time, and the show keeps its time meanwhile.
        os.makedirs(OUTPUT, exist_ok=True)
        self.browser.screenshot(960, 720).save(os.path.join(OUTPUT, "slow_page_lowered.png"))
        self.browser.evaluate(self.WATCH_SIZES)
        self.browser.evaluate("window.slowWhile = () => false")
        # A slowed page's last frame lags its clock by up to an animation frame:
        # the show's time is taken once the page is fast, before any step up.
        self.browser.pump(0.5)
        show0, audio0 = self.browser.evaluate("[brevanti.showTime(), brevanti.audioTime()]")
        self.browser.wait_for("!brevanti.canvas().lowered", timeout=60, step=0.2)
        show1, audio1 = self.browser.evaluate("[brevanti.showTime(), brevanti.audioTime()]")
        self.browser.pump(2.5)
        self.browser.screenshot(960, 720).save(os.path.join(OUTPUT, "slow_page_stepped_up.png"))
        canvas = self.browser.evaluate("brevanti.canvas()")
        print("fast again, it went through %s in %.1f s" % (
            self.browser.evaluate("sizesSeen"), audio1 - audio0))
        self.assertEqual(self.browser.evaluate("sizesSeen"), [[640, 480], [720, 540], [960, 720]])
        self.assertEqual(canvas["stepUps"], 2)
        self.assertEqual([canvas["width"], canvas["height"]], canvas["device"])
        self.assertLess(abs((show1 - show0) - (audio1 - audio0)), 0.05)
        self.assertEqual(self.browser.errors, [])

    def test_a_page_that_cannot_hold_the_larger_size_tries_it_less_and_less_often(self):
        self.slowed()
        self.browser.set_viewport(720, 540)
        self.addCleanup(self.browser.set_viewport, 640, 480)
        self.open_moment(20, play=True, fit=True)
        self.browser.evaluate(self.WATCH_SIZES)
        # Slow at the window's pixels, fast at the frame's own.
        self.browser.evaluate("window.slowWhile = () => document.getElementById('canvas').width > 640")
        # It steps down, tries the larger size after its first wait, and steps
        # down again; the next try waits twice as long.
        self.browser.wait_for("brevanti.canvas().stepUps === 1 && brevanti.canvas().width === 640",
                              timeout=40, step=0.2)
        failed = time.monotonic()
        self.assertEqual(self.browser.evaluate("brevanti.canvas().upWait"), 16)
        # Without the longer wait the next try would come 9 s after the last step down.
        self.browser.pump(13)
        canvas = self.browser.evaluate("brevanti.canvas()")
        sizes = self.browser.evaluate("sizesSeen")
        print("held slow at its larger size for %.1f s after a failed try: %s, %d step-ups tried"
              % (time.monotonic() - failed, sizes, canvas["stepUps"]))
        self.assertEqual(sizes, [[720, 540], [640, 480], [720, 540], [640, 480]])
        self.assertEqual(canvas["stepUps"], 1)
        self.assertTrue(canvas["lowered"])


class DataFaultTest(PageTest):
    """A site with a data file missing and another damaged: the show plays
    without those pieces, and the page says what it could not load or use."""

    @classmethod
    def setUpClass(cls):
        cls.site = copy_site()
        os.remove(os.path.join(cls.site, "data", "logo.tga"))
        with open(os.path.join(cls.site, "data", "dna.svx"), "r+b") as f:
            f.truncate(100)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.site, ignore_errors=True)

    def test_missing_and_damaged_files_are_left_out_and_said_in_one_line(self):
        self.open_moment(70)
        report = self.report()
        self.assertTrue(self.visible("report"))
        self.assertNotIn("\n", report)
        self.assertIn("could not load data/logo.tga (404", report)
        # The scene reader's own words, as its message box gives them on the desktop.
        self.assertIn("Error loading Selvane Scene", report)
        self.assertNotIn("cubo.svx", report)


if __name__ == "__main__":
    unittest.main()
