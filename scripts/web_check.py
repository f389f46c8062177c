#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 and drives it in headless Chromium
through the DevTools protocol (over a pipe, so Chromium listens on no port),
checking a whole run: the intro's gradient, a key that starts the sound, the
SID tune heard, Escape, the reader in its skin, CHARTS changing the menu, a
page change, a wheel notch, MUSIC 2 playing, Escape ending the run.

    web_check.py PAGE_DIR SKIN_PNG SHOT_DIR

SHOT_DIR receives screenshots of the page at each step. Prints what it
measured: the sizes of index.js and index.wasm, the time to the first frame,
frames per second and CPU in intro and reader, and the sound levels.
Exits 1 with a message at the first check that fails."""
import base64
import functools
import gzip
import http.server
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# Installed into the page before its own scripts: counts the frames drawn into
# the canvas and taps every sound that reaches the speakers.
PROBE = r"""
(() => {
  const frames = {count: 0, first: null};
  window.__frames = frames;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (frames.first === null) frames.first = performance.now();
    frames.count++;
    return put.apply(this, args);
  };
  const Worklet = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends Worklet {
    constructor(context, name, options) {
      super(context, name, options);
      this.tapChannels = options.outputChannelCount[0];
      this.tapStarved = 0;  // frames the stream went without sound while playing
      this.port.addEventListener("message", (e) => { this.tapStarved = e.data.starved; });
    }
  };
  const taps = [];
  window.__taps = taps;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      taps.push({node: this, analyser, channels: this.tapChannels, connected: true});
    }
    return connect.call(this, target, ...rest);
  };
  const disconnect = AudioNode.prototype.disconnect;
  AudioNode.prototype.disconnect = function (...args) {
    for (const t of taps) if (t.node === this) t.connected = false;
    return disconnect.apply(this, args);
  };
  // The loudest of ten looks over a second at each stream still playing.
  window.__soundLevels = async () => {
    const live = taps.filter(t => t.connected);
    const data = new Float32Array(2048);
    const levels = live.map(t => ({channels: t.channels, rms: 0, peak: 0, starved: 0}));
    for (let n = 0; n < 10; ++n) {
      live.forEach((t, i) => {
        t.analyser.getFloatTimeDomainData(data);
        let sum = 0;
        for (const v of data) { sum += v * v; levels[i].peak = Math.max(levels[i].peak, Math.abs(v)); }
        levels[i].rms = Math.max(levels[i].rms, Math.sqrt(sum / data.length));
        levels[i].starved = t.node.tapStarved;
      });
      await new Promise(r => setTimeout(r, 100));
    }
    return {opened: taps.length, levels};
  };
  // Pixels of the picture: a rectangle of the canvas as 0xRRGGBB numbers.
  window.__pixels = (x, y, w, h) => {
    const d = document.getElementById("canvas").getContext("2d").getImageData(x, y, w, h).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push(d[i] << 16 | d[i + 1] << 8 | d[i + 2]);
    return out;
  };
  // How many pixels of a rectangle differ from the same place in a picture.
  window.__differsFrom = async (png, x, y, w, h) => {
    const blob = await (await fetch("data:image/png;base64," + png)).blob();
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: "none", premultiplyAlpha: "none"});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const want = context.getImageData(x, y, w, h).data;
    const got = document.getElementById("canvas").getContext("2d").getImageData(x, y, w, h).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4)
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) differing++;
    return differing;
  };
})();
"""


class Failure(Exception):
    pass


class Browser:
    """Headless Chromium with its DevTools protocol on fds 3 and 4."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="veldrane-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", "--window-size=1024,800",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run its sandbox as root
        self.process = subprocess.Popen(args + ["about:blank"], pass_fds=(3, 4), preexec_fn=wire,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def receive(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise Failure("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def open_page(self, url):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Performance.enable")
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        self.send("Page.navigate", {"url": url})

    def eval(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(f"in the page: {result['exceptionDetails'].get('exception', {}).get('description')}")
        return result["result"].get("value")

    def key(self, code, key, virtual_key):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "code": code, "key": key,
                                                 "windowsVirtualKeyCode": virtual_key})

    def click_picture(self, x, y):
        """A left click on picture pixel (x, y)."""
        cx, cy = self.picture_to_page(x, y)
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": cx, "y": cy})
        time.sleep(0.1)  # the reader reads the mouse once a frame: be where the click is first
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": cx, "y": cy, "button": "left",
                                                   "clickCount": 1})

    def picture_to_page(self, x, y):
        """Where picture pixel (x, y) is on the page, wherever the page has put the canvas."""
        rect = self.eval("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                         " return [r.left, r.top, r.width, r.height]; })()")
        return rect[0] + (x + 0.5) * rect[2] / 800, rect[1] + (y + 0.5) * rect[3] / 600

    def wheel_picture(self, x, y, delta_y):
        cx, cy = self.picture_to_page(x, y)
        self.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": cx, "y": cy, "deltaX": 0,
                                               "deltaY": delta_y})

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def cpu_seconds(self):
        """CPU time of Chromium and every process it started, from /proc."""
        total = 0
        pids = [self.process.pid]
        while pids:
            pid = pids.pop()
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    pids += [int(p) for p in f.read().split()]
            except OSError:
                pass
        return total / os.sysconf("SC_CLK_TCK")

    def close(self):
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def wait_for(what, condition, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"waited {timeout} s for {what}")


def gradient_rows_wrong(browser):
    """Rows 0..50 of the intro: row 0 black, row y blue 153 - 3y. Stars and
    text may cross a row, so a row is right when nearly all of it is."""
    pixels = browser.eval("__pixels(0, 0, 800, 51)")
    wrong = []
    for y in range(51):
        want = 0 if y == 0 else 153 - 3 * y
        row = pixels[y * 800:(y + 1) * 800]
        if sum(1 for p in row if p == want) < 760:
            wrong.append(y)
    return wrong


def measure_frames(browser, seconds):
    """Frames a second, Chromium's CPU (all its processes) and how busy the
    page's own thread is (the program, its sound and the canvas), in percent."""
    def sample():
        metrics = {m["name"]: m["value"] for m in browser.send("Performance.getMetrics")["metrics"]}
        return browser.eval("__frames.count"), browser.cpu_seconds(), metrics["TaskDuration"], time.monotonic()
    count0, cpu0, busy0, t0 = sample()
    time.sleep(seconds)
    count1, cpu1, busy1, t1 = sample()
    return (count1 - count0) / (t1 - t0), 100 * (cpu1 - cpu0) / (t1 - t0), 100 * (busy1 - busy0) / (t1 - t0)


def db(level):
    return "-inf" if level <= 0 else f"{20 * math.log10(level):.1f}"


def sounding(browser, channels):
    """The level of the one open stream with that many channels, checked not
    silent. A tune may rest for up to two seconds, so it gets four tries."""
    for _ in range(4):
        levels = browser.eval("__soundLevels()")["levels"]
        streams = [s for s in levels if s["channels"] == channels]
        if len(streams) != 1:
            raise Failure(f"expected one playing {channels}-channel stream, found {levels}")
        s = streams[0]
        if s["rms"] >= 0.003:
            return f"rms {db(s['rms'])} dBFS, peak {db(s['peak'])} dBFS, {s['starved']} frames starved"
    raise Failure(f"the {channels}-channel stream is silent (rms {s['rms']:.5f})")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    """The page on a free port of 127.0.0.1, served from a thread until the check ends."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def run(page_dir, skin_png, shots):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        raise Failure("no chromium on PATH")
    with open(skin_png, "rb") as f:
        skin = base64.b64encode(f.read()).decode()
    os.makedirs(shots, exist_ok=True)
    for name in ("index.js", "index.wasm"):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        print(f"{name}: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped")
    server = serve(page_dir)
    browser = Browser(chromium)
    try:
        started = time.monotonic()
        browser.open_page(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        wait_for("the first frame", lambda: browser.eval("typeof __frames !== 'undefined' && __frames.first"), 30)
        first_frame_ms = browser.eval("__frames.first")
        print(f"first frame: {first_frame_ms:.0f} ms after the page began to load")

        # The intro: after the flashes the gradient along the top edge.
        wait_for("the intro's gradient", lambda: not gradient_rows_wrong(browser), 20)
        intro_ms = browser.eval("performance.now()")
        print(f"intro showing: {intro_ms:.0f} ms after the page began to load")
        if browser.eval("document.getElementById('hint').hidden"):
            raise Failure("the sound hint is not shown before a gesture")
        browser.screenshot(os.path.join(shots, "intro-before-gesture.png"))

        # A key the program does not use: the gesture that starts the sound.
        browser.key("Space", " ", 32)
        wait_for("the sound to start", lambda: browser.eval("document.getElementById('hint').hidden"), 5)
        time.sleep(0.5)
        intro_sound = sounding(browser, 1)
        print(f"intro SID stream (mono): {intro_sound}")
        fps, cpu, busy = measure_frames(browser, 5)
        print(f"intro: {fps:.1f} frames/s, Chromium CPU {cpu:.0f}% of one core, page thread busy {busy:.0f}%")
        wrong = gradient_rows_wrong(browser)
        if wrong:
            raise Failure(f"gradient rows wrong in the intro: {wrong}")
        browser.screenshot(os.path.join(shots, "intro.png"))

        # Escape: six flashes, then the reader in the Grunge skin. The strips
        # along the top and bottom edges are the skin alone.
        browser.key("Escape", "Escape", 27)

        def skin_shown():
            return (browser.eval(f"__differsFrom('{skin}', 200, 0, 400, 26)") == 0 and
                    browser.eval(f"__differsFrom('{skin}', 220, 582, 320, 18)") == 0)
        wait_for("the reader's skin", skin_shown, 15)
        time.sleep(1.0)
        reader_sound = sounding(browser, 2)
        print(f"reader XM stream (stereo), MUSIC 1: {reader_sound}")
        fps, cpu, busy = measure_frames(browser, 5)
        print(f"reader: {fps:.1f} frames/s, Chromium CPU {cpu:.0f}% of one core, page thread busy {busy:.0f}%")
        browser.screenshot(os.path.join(shots, "reader.png"))

        # CHARTS: the centre menu changes to the charts menu.
        menu = "__pixels(147, 61, 498, 59).join()"
        before = browser.eval(menu)
        browser.click_picture(80, 75)
        wait_for("the charts menu", lambda: browser.eval(menu) != before, 5)
        browser.screenshot(os.path.join(shots, "reader-charts.png"))

        # Its first entry: the text panel closes, the chart page loads and
        # the panel opens again, 150 frames that present from inside a click.
        text = "__pixels(20, 200, 748, 360).join()"
        editorial = browser.eval(text)
        browser.click_picture(200, 66)
        time.sleep(3.0)
        wait_for("the chart page", lambda: browser.eval(text) != editorial, 5)
        browser.screenshot(os.path.join(shots, "reader-chart-page.png"))

        # One wheel notch towards the user: the text moves up 4 lines of 12
        # pixels. Rows 252..551 hold plain text, without the animated bands.
        rows = "__pixels(20, 252, 748, 300)"
        before = browser.eval(rows)
        browser.wheel_picture(790, 590, 100)
        wait_for("the wheel's scroll", lambda: browser.eval(rows) != before, 5)
        after = browser.eval(rows)
        if after[:748 * 252] != before[748 * 48:]:
            raise Failure("one wheel notch did not move the text up by 48 pixels")

        # MUSIC 2: the first tune's stream closes and a new one plays.
        opened = browser.eval("__soundLevels()")["opened"]
        browser.click_picture(100, 141)
        wait_for("MUSIC 2's stream", lambda: browser.eval("__taps.length") > opened, 5)
        time.sleep(1.0)
        music2_sound = sounding(browser, 2)
        print(f"reader XM stream (stereo), MUSIC 2: {music2_sound}")
        browser.screenshot(os.path.join(shots, "reader-music2.png"))

        # Escape ends the run and the page says so.
        browser.key("Escape", "Escape", 27)
        wait_for("the end of the run", lambda: browser.eval("!document.getElementById('ended').hidden"), 5)
        browser.screenshot(os.path.join(shots, "ended.png"))
        print(f"whole check: {time.monotonic() - started:.1f} s")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    try:
        run(*sys.argv[1:])
    except Failure as e:
        sys.exit(f"web check failed: {e}")
    print("web check passed")
