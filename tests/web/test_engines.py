"""The page as viewers meet it, in Chromium, Firefox ESR and WebKitGTK alike:
Play starts the show and its time follows the heard song (with a sound server)
or the page's own clock, said in one line (without one); moments are reached
quickly, with no call WebGL rejects, and match the native frames; the canvas has
the window's device pixels; every fault gets plain words; the one-file page
plays from the disk.

    /usr/bin/python3 -m unittest discover -s tests/web -v -p test_engines.py
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy as np
from PIL import Image

import engines
from devtools import Browser, StaticServer
from test_page import (LARGE, LARGE_SHARE_LIMIT, MEAN_LIMIT, OUTPUT, SITE, VANTOR, copy_site,
                       difference)

MOMENTS = [5, 90, 157]
HEARD_LIMIT = 0.040  # seconds between the show's time and the heard song, on average
# A single reading may be a frame further off: the show's time is its frame's
# (k / 60 at or before the clock), and some engines move their context's time in
# blocks of several milliseconds.
HEARD_SAMPLE_LIMIT = HEARD_LIMIT + 1 / 60

# The heard song's position as the test reads it: the context's time less its
# output latency, from where the song started on that clock.
HEARD = ("(() => { const s = brevanti.song(); return s === null ? null :"
         " [brevanti.showTime(), brevanti.audioTime() - s.latency - s.contextTime + s.offset,"
         " performance.now() / 1000]; })()")
PAGE_CLOCK = "[brevanti.showTime(), performance.now() / 1000]"

_native = {}


def native_frames():
    """The native show's frames at the moments, captured once."""
    if not _native:
        folder = tempfile.mkdtemp(prefix="brevanti-native-")
        subprocess.run([VANTOR, "capture", "--at", ",".join(map(str, MOMENTS)), "--frames",
                        folder], check=True, cwd=os.path.dirname(VANTOR), stdout=subprocess.DEVNULL)
        for seconds in MOMENTS:
            _native[seconds] = Image.open(
                os.path.join(folder, "frame_%06d.png" % (seconds * 60))).convert("RGB")
        shutil.rmtree(folder, ignore_errors=True)
    return _native


def report_line(browser):
    return browser.evaluate("document.getElementById('report').textContent")


def webgl_error(browser):
    """The first error WebGL flagged on the show's context since it was made (the
    show never asks, so nothing has cleared it)."""
    return browser.evaluate(
        "(() => { const c = document.getElementById('canvas');"
        " const gl = c.getContext('webgl') || c.getContext('experimental-webgl');"
        " return gl ? gl.getError() : -1; })()")


def note(engine, text):
    line = "%-8s %s" % (engine, text)
    print(line)
    os.makedirs(OUTPUT, exist_ok=True)
    with open(os.path.join(OUTPUT, "engines.txt"), "a") as f:
        f.write(line + "\n")


class Engine:
    """Tests every engine passes; a subclass names the engine."""

    engine = None
    sound = False

    @classmethod
    def start_browser(cls, **options):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        os.makedirs(OUTPUT, exist_ok=True)
        cls.server = StaticServer(SITE)
        cls.pulse = engines.NullSound() if cls.sound else None
        cls.browser = cls.start_browser(sound=cls.pulse)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        if cls.pulse is not None:
            cls.pulse.close()
        cls.server.close()

    def setUp(self):
        self.browser.errors.clear()

    def open(self, query=""):
        self.browser.navigate(self.server.url + "index.html" + query)

    def click_play(self):
        box = self.browser.wait_for(
            "(() => { const b = document.getElementById('play');"
            " if (b.disabled) return null; const r = b.getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        started = time.monotonic()
        self.browser.click(*box)
        self.browser.wait_for("brevanti.playing() && brevanti.frame() >= 0", timeout=30, step=0.02)
        return time.monotonic() - started

    def test_play_starts_at_once_and_keeps_the_heard_time(self):
        self.browser.set_viewport(640, 480)
        self.open()
        took = self.click_play()
        self.browser.pump(1.0)
        heard = self.browser.evaluate("brevanti.song() !== null && brevanti.audioState() === 'running'")
        samples = []
        for _ in range(12):
            samples.append(self.browser.evaluate(HEARD if heard else PAGE_CLOCK))
            self.browser.pump(0.25)
        if heard:
            self.assert_in_step(samples, "%s sound: Play to show %.2f s"
                                % ("with" if self.sound else "without", took))
            self.assertNotIn("no sound", report_line(self.browser))
        else:
            # Silent, and said so; the page's clock runs at its own pace.
            (show0, page0), (show1, page1) = samples[0], samples[-1]
            drift = (show1 - show0) - (page1 - page0)
            note(self.engine, "%s sound: Play to show %.2f s; silent, on the page clock"
                 " (%+.3f s over %.1f s); said: %s"
                 % ("with" if self.sound else "without", took, drift, page1 - page0,
                    report_line(self.browser)))
            self.assertFalse(self.sound, "a sound server runs, yet the song is not heard")
            self.assertIn("no sound: ", report_line(self.browser))
            self.assertLess(abs(drift), HEARD_LIMIT)
        self.browser.key("Escape")
        self.browser.wait_for("!document.getElementById('first').hidden", timeout=30)


    def assert_in_step(self, samples, what):
        gaps = [show - heard_time for show, heard_time, _ in samples]
        mean = sum(gaps) / len(gaps)
        note(self.engine, "%s; show time - heard time %+.3f s on average, %+.3f to %+.3f s"
             % (what, mean, min(gaps), max(gaps)))
        self.assertLess(abs(mean), HEARD_LIMIT, gaps)
        self.assertLess(max(abs(g) for g in gaps), HEARD_SAMPLE_LIMIT, gaps)

    def test_play_on_without_a_gesture_asks_for_a_click_then_sounds_in_step(self):
        self.browser.set_viewport(640, 480)
        self.open("?at=30&play=1")
        self.browser.wait_for("brevanti.frame() > 30 * 60 + 20", timeout=30)
        if self.browser.evaluate("brevanti.audioState()") == "running":
            self.skipTest("this browser lets the page start its sound without a gesture")
        self.assertIn("click for sound", report_line(self.browser))
        self.browser.click(320, 240)
        if not self.sound:
            # The sound may not start at all; the page then says why it is silent.
            self.browser.wait_for("brevanti.audioState() === 'running' ||"
                                  " document.getElementById('report').textContent"
                                  ".indexOf('no sound: ') >= 0", timeout=10)
            if self.browser.evaluate("brevanti.audioState()") != "running":
                self.assertNotIn("click for sound", report_line(self.browser))
                return
        self.browser.wait_for("brevanti.audioState() === 'running' && brevanti.song() !== null",
                              timeout=10)
        self.assertNotIn("click for sound", report_line(self.browser))
        # Once the output runs: until then the show waits for the song to be heard.
        started = self.browser.evaluate("brevanti.audioTime()")
        self.browser.wait_for("brevanti.audioTime() > %f" % (started + 0.5), timeout=10)
        samples = []
        for _ in range(8):
            samples.append(self.browser.evaluate(HEARD))
            self.browser.pump(0.25)
        self.assert_in_step(samples, "click for sound, clicked")


class Moments:
    """The moments from the address; run without a sound server only."""

    def test_moments_are_reached_quickly_cleanly_and_as_native(self):
        native = native_frames()
        self.browser.set_viewport(640, 480)
        for seconds in MOMENTS:
            with self.subTest(at=seconds):
                started = time.monotonic()
                self.open("?at=%d" % seconds)
                self.browser.wait_for_title(lambda t: t == "ready %d" % seconds, timeout=120)
                took = time.monotonic() - started
                error = webgl_error(self.browser)
                shot = self.browser.screenshot()
                shot.save(os.path.join(OUTPUT, "%s_at_%d.png" % (self.engine, seconds)))
                mean, share = difference(shot, native[seconds])
                note(self.engine, "at=%d: ready in %.2f s, WebGL error %d, mean %.2f levels,"
                     " %.2f %% of channels off by > %d" % (seconds, took, error, mean,
                                                          100 * share, LARGE))
                self.assertEqual(error, 0)
                self.assertLess(mean, MEAN_LIMIT)
                self.assertLess(share, LARGE_SHARE_LIMIT)
        self.assertEqual(list(self.browser.errors), [])

    def canvas_at(self, width, height, ratio):
        browser = self.browser
        if self.engine == "webkit" and ratio != 1:
            browser = self.start_browser(ratio=ratio)
            self.addCleanup(browser.close)
        browser.set_viewport(width, height, ratio)
        browser.navigate(self.server.url + "index.html?at=20&play=1&fit=1")
        browser.wait_for_title(lambda t: t == "ready 20", timeout=60)
        browser.pump(0.5)
        canvas = browser.evaluate("brevanti.canvas()")
        browser.screenshot(width, height).save(
            os.path.join(OUTPUT, "%s_%dx%d@%d.png" % (self.engine, width, height, ratio)))
        return canvas

    def test_the_canvas_has_the_windows_device_pixels(self):
        for width, height, ratio in ((1920, 1080, 1), (1280, 720, 2)):
            with self.subTest(size=(width, height, ratio)):
                canvas = self.canvas_at(width, height, ratio)
                note(self.engine, "%dx%d@%d: canvas %dx%d (device %dx%d)%s" % (
                    width, height, ratio, canvas["width"], canvas["height"],
                    canvas["device"][0], canvas["device"][1],
                    ", lowered for speed" if canvas["lowered"] else ""))
                self.assertEqual([canvas["cssWidth"], canvas["cssHeight"]], [width, height])
                if not canvas["lowered"]:
                    self.assertEqual([canvas["width"], canvas["height"]],
                                     [width * ratio, height * ratio])
                self.assertGreaterEqual(canvas["scale"], 1.0)
        self.browser.set_viewport(640, 480)

    def test_faults_are_said_in_plain_words(self):
        self.browser.set_viewport(640, 480)
        self.open("?at=99999")
        self.browser.wait_for("!document.getElementById('play').disabled")
        self.assertIn("the show ends at 161 s", report_line(self.browser))
        # From the disk the served page cannot fetch its files, and says so.
        self.browser.navigate("file://" + os.path.join(SITE, "index.html"))
        self.browser.wait_for("document.getElementById('report').textContent !== ''", timeout=30)
        self.assertIn("opened from a file", report_line(self.browser))

    def test_a_missing_program_is_named_with_its_status(self):
        site = copy_site()
        self.addCleanup(shutil.rmtree, site, ignore_errors=True)
        os.remove(os.path.join(site, "brevanti.wasm"))
        server = StaticServer(site)
        self.addCleanup(server.close)
        self.browser.navigate(server.url + "index.html")
        self.browser.wait_for("document.getElementById('report').textContent !== ''", timeout=30)
        line = report_line(self.browser)
        self.assertIn("could not download brevanti.wasm (404", line)
        self.assertNotIn("ASSERTIONS", line)

    def test_a_browser_without_webgl_is_told_so_plainly(self):
        browser = self.start_browser(webgl=False)
        self.addCleanup(browser.close)
        browser.navigate(self.server.url + "index.html")
        browser.wait_for("document.getElementById('report').textContent !== ''", timeout=30)
        self.assertEqual(report_line(browser), "this browser cannot draw WebGL, which the show needs")
        self.assertTrue(browser.evaluate("document.getElementById('play').disabled"))

    def test_the_one_file_page_plays_from_the_disk(self):
        one = os.path.join(SITE, "brevanti.html")
        self.browser.set_viewport(640, 480)
        self.browser.navigate("file://" + one)
        took = self.click_play()
        self.browser.wait_for("brevanti.frame() > 60", timeout=30)
        note(self.engine, "brevanti.html (%.1f MB) from file://: Play to show %.2f s" % (
            os.path.getsize(one) / 1e6, took))
        self.assertEqual(report_line(self.browser).replace(
            "no sound: the browser's sound output did not start, the show plays silently", ""), "")
        self.browser.key("Escape")


def chromium(sound=None, webgl=True, **options):
    return Browser(env=sound.env() if sound else None, autoplay=False,
                   extra_flags=() if webgl else ("--disable-webgl", "--disable-3d-apis"), **options)


def firefox(sound=None, **options):
    return engines.Firefox(sound=sound, **options)


def webkit(sound=None, **options):
    return engines.WebKit(sound=sound, **options)


class ChromiumPage(Engine, Moments, unittest.TestCase):
    engine = "chromium"
    start_browser = staticmethod(chromium)


class ChromiumPageWithSound(Engine, unittest.TestCase):
    engine = "chromium"
    sound = True
    start_browser = staticmethod(chromium)


class FirefoxPage(Engine, Moments, unittest.TestCase):
    engine = "firefox"
    start_browser = staticmethod(firefox)


class FirefoxPageWithSound(Engine, unittest.TestCase):
    engine = "firefox"
    sound = True
    start_browser = staticmethod(firefox)


class WebKitPage(Engine, Moments, unittest.TestCase):
    engine = "webkit"
    start_browser = staticmethod(webkit)


class WebKitPageWithSound(Engine, unittest.TestCase):
    engine = "webkit"
    sound = True
    start_browser = staticmethod(webkit)


if __name__ == "__main__":
    unittest.main()
