#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 and drives it in headless Chromium
through the DevTools protocol (over a pipe, so Chromium listens on no port),
checking a whole run: the first frame within 250 ms, the icon and manifest,
the intro's gradient and its hint, a key that starts the sound and full
screen, Escape in full screen and leaving it (the intro stays), the SID tune
heard, sideways swipes for other tunes, a tap into the reader in its skin,
CHARTS changing the menu, a tapped menu entry changing the page, a swipe and
a wheel notch scrolling, a two-finger tap and a long press doing nothing, a
drag on the scroll bar, MUSIC 2 playing, a phone's screen upright and on its
side, Escape in full screen (the reader stays), Escape ending the run; then,
in fresh browsers, the page reloaded offline and the one-file page opened
from file:// (and in Firefox ESR, a screenshot).

    web_check.py PAGE_DIR SKIN_PNG SHOT_DIR TOOLS_DIR

SHOT_DIR receives screenshots of the page at each step. TOOLS_DIR holds
axe-core (scripts/web-tools.sh). Any error in a page's console fails the
check. The issue as text is checked in a browser of its own: a page opened
by its address, find, a selection, the accessibility tree, Back, the text
view on a phone, and axe-core on the page and on the text edition. Prints what it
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

    def __init__(self, chromium=None, window=(1024, 800)):
        chromium = chromium or shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise Failure("no chromium on PATH")
        self.profile = tempfile.mkdtemp(prefix="veldrane-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", f"--window-size={window[0]},{window[1]}",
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
        self.events = []  # what the browser told unasked: console and log entries, exceptions

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("method") in ("Runtime.exceptionThrown", "Runtime.consoleAPICalled", "Log.entryAdded"):
                self.events.append(reply)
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
        self.target = page["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Performance.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")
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

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove or touchEnd; points are picture pixels."""
        page = [self.picture_to_page(x, y) for x, y in points]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i} for i, (x, y) in enumerate(page)]})

    def swipe(self, start, end, steps=8, seconds=0.25):
        """One finger from picture pixel start to end, in steps over seconds."""
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / steps,
                                      start[1] + (end[1] - start[1]) * i / steps)])
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        time.sleep(0.05)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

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

    def console_errors(self):
        """Every error the page's console or the browser's log has shown so far."""
        errors = []
        for e in self.events:
            p = e["params"]
            if e["method"] == "Runtime.exceptionThrown":
                details = p["exceptionDetails"]
                errors.append(details.get("exception", {}).get("description") or details["text"])
            elif e["method"] == "Runtime.consoleAPICalled" and p["type"] == "error":
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p["args"]))
            elif e["method"] == "Log.entryAdded" and p["entry"]["level"] == "error":
                errors.append(p["entry"]["text"])
        return errors

    def check_console(self, where):
        errors = self.console_errors()
        if errors:
            raise Failure(f"{len(errors)} console error(s) in {where}, the first: {errors[0]}")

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
        return browser.eval("Module.veldranePresents"), browser.cpu_seconds(), metrics["TaskDuration"], time.monotonic()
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


FIRST_FRAME_MS = 250  # the first frame after the page began to load, at most


def sizes(page_dir):
    for name in ("index.html", "index.js", "index.wasm", "sid-worker.js", "sid-worker.wasm", "veldrane.html",
                 "text/index.html", "text/issue.txt"):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        print(f"{name}: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped")


def check_icon_and_manifest(browser):
    """The icon the page names loads, and so do the manifest and its icons."""
    found = browser.eval("""(async () => {
      const status = async (url) => (await fetch(url, {cache: "no-store"})).status;
      const icon = document.querySelector("link[rel=icon]").href;
      const manifest_url = document.querySelector("link[rel=manifest]").href;
      const manifest = await (await fetch(manifest_url)).json();
      const icons = [];
      for (const i of manifest.icons) icons.push([i.sizes, await status(new URL(i.src, manifest_url))]);
      return {icon: await status(icon), display: manifest.display, orientation: manifest.orientation,
              name: manifest.name, icons};
    })()""")
    if found["icon"] != 200 or any(status != 200 for _, status in found["icons"]) or len(found["icons"]) < 2:
        raise Failure(f"icon or manifest icons missing: {found}")
    if found["display"] != "fullscreen" or found["orientation"] != "landscape":
        raise Failure(f"the manifest asks for {found['display']}, {found['orientation']}")
    print(f"icon and manifest: {found['name']}, icons {[size for size, _ in found['icons']]}")


def wait_for_sid_worker(browser):
    """Until the SID worker has built its emulation; its set-up time in ms."""
    wait_for("the SID worker's set-up", lambda: browser.eval("Module.veldraneSetupMs !== undefined"), 20)
    return browser.eval("Module.veldraneSetupMs")


OPENING_GAP_MS = 100  # the longest wait between two frames of the flashes
BLACK_FRAME_MS = 250  # the black frame's own pause is 150 ms


def check_opening(browser):
    """The waits between the opening's frames: a black frame, which stands
    150 ms, then three flashes of half a second each and the intro's first
    frame. The SID emulation's set-up runs in its worker meanwhile and holds
    up none of them."""
    times = browser.eval("Module.veldranePresentTimes")
    flashes_end = next((i for i, t in enumerate(times) if i > 1 and t > times[1] + 1500), len(times) - 1)
    times = times[:flashes_end + 1]
    gaps = [b - a for a, b in zip(times, times[1:])]
    after_black = gaps[0] if gaps else 0
    flashes = max(gaps[1:], default=0)
    setup_ms = wait_for_sid_worker(browser)
    print(f"opening: the black frame stood {after_black:.0f} ms, the longest wait of the {len(times) - 1} frames"
          f" after it {flashes:.0f} ms; the SID worker's set-up took {setup_ms} ms")
    if after_black > BLACK_FRAME_MS:
        raise Failure(f"the opening's black frame stood {after_black:.0f} ms")
    if flashes > OPENING_GAP_MS:
        raise Failure(f"a frame of the opening waited {flashes:.0f} ms")


def intro_showing(browser):
    try:
        return not gradient_rows_wrong(browser)
    except Failure:  # the page is still loading
        return False


def check_escape_in_full_screen(browser, still_there, where):
    """Escape while the page is full screen is the browser's; the program
    keeps going. Then the browser leaves full screen its own way."""
    browser.key("Space", " ", 32)  # a gesture: the page goes full screen
    wait_for("full screen", lambda: browser.eval("!!document.fullscreenElement"), 5)
    browser.key("Escape", "Escape", 27)
    time.sleep(1.0)
    if not still_there():
        raise Failure(f"Escape in full screen left the {where}")
    browser.eval("document.exitFullscreen()")
    wait_for("the end of full screen", lambda: browser.eval("!document.fullscreenElement"), 5)
    time.sleep(0.5)
    if not still_there():
        raise Failure(f"leaving full screen left the {where}")
    print(f"{where}: Escape in full screen and leaving it keep the {where}")


def check_hidden(browser, seconds=4):
    """Another tab in front: the page, hidden, gets no animation frames; its
    run goes on by the timer, and its sound with it."""
    other = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    browser.send("Target.activateTarget", {"targetId": other}, session=False)
    try:
        wait_for("the page hidden", lambda: browser.eval("document.visibilityState") == "hidden", 5)
        starved = browser.eval("__soundLevels()")["levels"]
        presents0 = browser.eval("Module.veldranePresents")
        time.sleep(seconds)
        presents = browser.eval("Module.veldranePresents") - presents0
        levels = browser.eval("__soundLevels()")["levels"]
    finally:
        browser.send("Target.activateTarget", {"targetId": browser.target}, session=False)
        browser.send("Target.closeTarget", {"targetId": other}, session=False)
    more_starved = [b["starved"] - a["starved"] for a, b in zip(starved, levels)]
    print(f"hidden for {seconds} s: {presents / seconds:.1f} frames/s, frames of sound starved: {more_starved}")
    if presents < 5 * seconds or any(n > 0 for n in more_starved) or not levels:
        raise Failure("the hidden page's run or sound stopped")


def check_phone(browser, shots):
    """A phone upright and on its side: the picture's width and height."""
    for name, width, height in (("portrait", 390, 844), ("landscape", 844, 390)):
        browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                            "deviceScaleFactor": 3, "mobile": True})
        time.sleep(0.5)
        got = browser.eval("""(() => { const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.width, r.height, getComputedStyle(document.getElementById('turn')).display,
                  getComputedStyle(document.getElementById('canvas')).imageRendering]; })()""")
        browser.screenshot(os.path.join(shots, f"phone-{name}.png"))
        if name == "portrait" and (abs(got[0] - width) > 1 or got[2] == "none"):
            raise Failure(f"upright phone: picture {got[0]:.0f} wide of {width}, turn line {got[2]}")
        if name == "landscape" and abs(got[1] - height) > 1:
            raise Failure(f"phone on its side: picture {got[1]:.0f} high of {height}")
        print(f"phone {name} {width} x {height}: picture {got[0]:.0f} x {got[1]:.0f}, {got[3]} pixels")
    browser.send("Emulation.clearDeviceMetricsOverride")
    time.sleep(0.5)


def first_frame(browser):
    """When the first frame came and when index.js and index.wasm had loaded, in ms after navigation."""
    wait_for("the first frame", lambda: browser.eval("typeof __frames !== 'undefined' && __frames.first"), 30)
    loaded = browser.eval("performance.getEntriesByType('resource').filter(e => /index\\.(js|wasm)$/.test(e.name))"
                          ".map(e => Math.round(e.responseEnd))")
    return round(browser.eval("__frames.first")), loaded


def check_first_frame(browser, url, what="the page"):
    """The first frame of this first visit and of two more in fresh browsers:
    the quickest within FIRST_FRAME_MS (the machine's other work shows in the
    others: the quickest is the page's own time)."""
    times = [first_frame(browser)]
    for _ in range(2):
        other = Browser()
        try:
            other.open_page(url)
            times.append(first_frame(other))
        finally:
            other.close()
    quickest = min(t for t, _ in times)
    print(f"first frame of {what}: {', '.join(f'{t} ms (index.js, index.wasm loaded at {l})' for t, l in times)}"
          f" after navigation; quickest {quickest} ms")
    if quickest > FIRST_FRAME_MS:
        raise Failure(f"the first frame of {what} came {quickest} ms after navigation at the quickest of three")


def run(page_dir, skin_png, shots, tools):
    with open(skin_png, "rb") as f:
        skin = base64.b64encode(f.read()).decode()
    os.makedirs(shots, exist_ok=True)
    sizes(page_dir)
    server = serve(page_dir)
    port = server.server_address[1]
    browser = Browser()
    try:
        started = time.monotonic()
        browser.open_page(f"http://127.0.0.1:{port}/index.html")
        wait_for("the first frame", lambda: browser.eval("typeof __frames !== 'undefined' && __frames.first"), 30)
        check_first_frame(browser, f"http://127.0.0.1:{port}/index.html")
        check_icon_and_manifest(browser)

        # The intro: after the flashes the gradient along the top edge.
        wait_for("the intro's gradient", lambda: intro_showing(browser), 20)
        intro_ms = browser.eval("performance.now()")
        print(f"intro showing: {intro_ms:.0f} ms after the page began to load")
        check_opening(browser)
        hint = browser.eval("document.getElementById('hint').hidden ? null : document.getElementById('hint').textContent")
        if hint != "press a key for sound":
            raise Failure(f"the hint before a gesture is {hint!r}")
        browser.screenshot(os.path.join(shots, "intro-before-gesture.png"))

        # A key the program does not use: the gesture that starts the sound.
        # In full screen Escape is the browser's; out of it, the program's.
        check_escape_in_full_screen(browser, lambda: intro_showing(browser), "intro")
        wait_for("the sound to start", lambda: browser.eval("document.getElementById('hint').hidden"), 5)
        time.sleep(0.5)
        intro_sound = sounding(browser, 1)
        print(f"intro SID stream (mono): {intro_sound}")
        fps, cpu, busy = measure_frames(browser, 5)
        print(f"intro: {fps:.1f} frames/s, Chromium CPU {cpu:.0f}% of one core, page thread busy {busy:.0f}%")
        if not intro_showing(browser):
            raise Failure(f"gradient rows wrong in the intro: {gradient_rows_wrong(browser)}")
        browser.screenshot(os.path.join(shots, "intro.png"))
        check_hidden(browser)

        # A touch screen from here on. Sideways swipes pick another tune (a
        # new SID stream each) and never count as the left button.
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        for direction in (-1, 1):
            opened = browser.eval("__taps.length")
            browser.swipe((400, 300), (400 + direction * 200, 310))
            wait_for("another tune", lambda: browser.eval("__taps.length") > opened, 5)
        time.sleep(0.5)
        if not intro_showing(browser):
            raise Failure("a sideways swipe left the intro")
        sounding(browser, 1)
        print("intro: a sideways swipe each way picked another tune")

        # A tap is the left button: six flashes, then the reader in the
        # Grunge skin. The strips along the top and bottom edges are the skin alone.
        browser.tap(400, 300)

        def skin_shown():
            return (browser.eval(f"__differsFrom('{skin}', 200, 0, 400, 26)") == 0 and
                    browser.eval(f"__differsFrom('{skin}', 220, 582, 320, 18)") == 0)
        wait_for("the reader's skin", skin_shown, 15)
        time.sleep(1.0)
        if browser.eval("location.hash"):
            raise Failure(f"the reader, opened without an address, wrote {browser.eval('location.hash')!r}")
        reader_sound = sounding(browser, 2)
        print(f"reader XM stream (stereo), MUSIC 1: {reader_sound}")
        fps, cpu, busy = measure_frames(browser, 5)
        print(f"reader: {fps:.1f} frames/s, Chromium CPU {cpu:.0f}% of one core, page thread busy {busy:.0f}%")
        browser.screenshot(os.path.join(shots, "reader.png"))

        # CHARTS, clicked: the centre menu changes to the charts menu.
        menu = "__pixels(147, 61, 498, 59).join()"
        before = browser.eval(menu)
        browser.click_picture(80, 75)
        wait_for("the charts menu", lambda: browser.eval(menu) != before, 5)
        browser.screenshot(os.path.join(shots, "reader-charts.png"))

        # Its first entry, tapped: the text panel closes, the chart page
        # loads and the panel opens again.
        text = "__pixels(20, 200, 748, 360).join()"
        editorial = browser.eval(text)
        browser.tap(200, 66)
        time.sleep(3.0)
        wait_for("the chart page", lambda: browser.eval(text) != editorial, 5)
        browser.screenshot(os.path.join(shots, "reader-chart-page.png"))

        # Rows 252..551 hold plain text, without the animated bands. The
        # monthly chart has 39 lines, 6 more than are shown.
        rows = "__pixels(20, 252, 748, 300)"

        def moved(what, pixels, act):
            """act moves the text up (pixels > 0) or down by that much."""
            before = browser.eval(rows)
            act()
            wait_for(what, lambda: browser.eval(rows) != before, 5)
            time.sleep(0.3)
            park = browser.picture_to_page(790, 590)  # the cursor off the text
            browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": park[0], "y": park[1]})
            time.sleep(0.2)
            after = browser.eval(rows)
            up, down = (after, before) if pixels < 0 else (before, after)
            n = abs(pixels)
            if down[:748 * (300 - n)] != up[748 * n:]:
                shifts = [m for m in range(-299, 300) if m and (before[748 * m:] == after[:748 * (300 - m)] if m > 0
                                                                 else after[748 * -m:] == before[:748 * (300 + m)])]
                raise Failure(f"{what} did not move the text by {pixels} pixels (by {shifts or 'none'})")
            print(f"reader: {what} moved the text {'up' if pixels > 0 else 'down'} {n} pixels")

        # One wheel notch towards the user: 4 lines of 12 pixels. A swipe down
        # of 60 picture pixels is one wheel step back; a swipe up of 110 is
        # two, 8 lines, of which the page has room for 6.
        moved("a wheel notch", 48, lambda: browser.wheel_picture(790, 590, 100))
        moved("a swipe down", -48, lambda: browser.swipe((400, 380), (400, 440)))
        moved("a swipe up", 72, lambda: browser.swipe((400, 480), (400, 370)))

        # Two fingers, and a finger held on a menu entry: nothing happens.
        shown = browser.eval(text)
        browser.touch("touchStart", [(300, 400), (420, 400)])
        time.sleep(0.1)
        browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        browser.touch("touchStart", [(200, 78)])
        time.sleep(0.8)
        browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(3.0)
        if browser.eval(text) != shown:
            raise Failure("a two-finger tap or a long press changed the page")
        print("reader: a two-finger tap and a long press did nothing")

        # A drag on the scroll bar moves the text with the finger.
        browser.swipe((783, 205), (783, 420))
        time.sleep(0.3)
        if browser.eval(text) == shown:
            raise Failure("a drag on the scroll bar did not move the text")
        browser.screenshot(os.path.join(shots, "reader-dragged.png"))
        print("reader: a drag on the scroll bar moved the text")
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})

        # MUSIC 2: the first tune's stream closes and a new one plays.
        opened = browser.eval("__soundLevels()")["opened"]
        browser.click_picture(100, 141)
        wait_for("MUSIC 2's stream", lambda: browser.eval("__taps.length") > opened, 5)
        time.sleep(1.0)
        music2_sound = sounding(browser, 2)
        print(f"reader XM stream (stereo), MUSIC 2: {music2_sound}")
        browser.screenshot(os.path.join(shots, "reader-music2.png"))

        check_phone(browser, shots)
        check_escape_in_full_screen(browser, lambda: browser.eval("document.getElementById('ended').hidden")
                                    and skin_shown(), "reader")

        # Escape out of full screen ends the run and the page says so.
        browser.key("Escape", "Escape", 27)
        wait_for("the end of the run", lambda: browser.eval("!document.getElementById('ended').hidden"), 5)
        browser.screenshot(os.path.join(shots, "ended.png"))
        browser.check_console("the run")
    finally:
        browser.close()
    try:
        check_touch_from_load(port, skin)
        check_text(page_dir, port, skin, shots, tools)
    finally:
        server.shutdown()

    check_offline(page_dir, shots)
    check_one_file(page_dir, shots)
    print(f"whole check: {time.monotonic() - started:.1f} s")


def check_axe(browser, axe_source, where):
    """axe-core over the page as it stands: no violation."""
    browser.eval(axe_source)
    found = browser.eval("axe.run(document).then((r) => r.violations.map((v) => [v.id, v.nodes.length]))")
    if found:
        raise Failure(f"axe-core finds violations on {where}: {found}")
    print(f"axe-core: no violation on {where}")


def check_find(browser, lines):
    """A word of the page in sight is found where the picture shows it; a word
    below the view is not. The page opened at its top, with no offset."""
    def only_in(rows, pattern=r"\b[A-Z]{5,}\b"):
        import re
        for row in rows:
            for m in re.finditer(pattern, lines[row]):
                if all(m.group() not in lines[r] for r in range(len(lines)) if r not in rows):
                    return m.group(), row, m.start()
        raise Failure(f"no word only in rows {rows[0]}..{rows[-1]} of the page")
    word, row, column = only_in(range(3, 30))
    found = browser.eval(f"""(() => {{ getSelection().removeAllRanges();
      if (!window.find({json.dumps(word)}, true)) return null;
      const r = getSelection().getRangeAt(0).getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
      return [(r.left - c.left) * 800 / c.width, (r.top + r.height / 2 - c.top) * 600 / c.height]; }})()""")
    want = (23 + 9 * (column + 1), 175 + 12 * row + 6)  # its first cell's left edge, its row's middle
    if not found or abs(found[0] - want[0]) > 2 or abs(found[1] - want[1]) > 2:
        raise Failure(f"find: {word!r} found at {found}, drawn at picture {want}")
    below, _, _ = only_in(range(34, len(lines)), r"\b[A-Z]{4,}\b")
    if browser.eval(f"getSelection().removeAllRanges(), window.find({json.dumps(below)}, true)"):
        raise Failure(f"find: {below!r}, below the view, was found")
    browser.eval("getSelection().removeAllRanges()")
    print(f"text layer: find highlights {word!r} at picture {found[0]:.0f}, {found[1]:.0f} where it is drawn;"
          f" {below!r}, below the view, is not found")


def check_selection(browser, lines):
    """A drag across the text selects what it crossed, line ends included."""
    start, end = browser.picture_to_page(33, 175 + 12 * 7 + 6), browser.picture_to_page(32 + 9 * 20 + 1, 175 + 12 * 9 + 6)
    browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": start[0], "y": start[1]})
    browser.send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": start[0], "y": start[1], "button": "left",
                                              "buttons": 1, "clickCount": 1})
    for i in range(1, 6):
        x, y = start[0] + (end[0] - start[0]) * i / 5, start[1] + (end[1] - start[1]) * i / 5
        browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y, "button": "left", "buttons": 1})
    browser.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": end[0], "y": end[1], "button": "left",
                                              "buttons": 0, "clickCount": 1})
    got = browser.eval("getSelection().toString()")
    want = [lines[7] + "\n" + lines[8] + "\n" + lines[9][:n] for n in (20, 21)]
    if got not in want:
        raise Failure(f"the selection holds {got!r}, not {want[0]!r}")
    browser.eval("getSelection().removeAllRanges()")
    print(f"text layer: a drag over rows 7 to 9 selects {len(got)} characters, line ends included")


def check_accessible_text(browser, data, title, lines):
    """The canvas's name, the page's title as a heading and its whole text,
    each once in the accessibility tree."""
    nodes = browser.send("Accessibility.getFullAXTree")["nodes"]
    named = [(n.get("role", {}).get("value"), n.get("name", {}).get("value", "")) for n in nodes if not n.get("ignored")]
    want_name = f"{data['issue']}, {title}"
    last = next(line for line in reversed(lines) if line.strip())
    if not any(name == want_name for _, name in named):
        raise Failure(f"no node named {want_name!r} in the accessibility tree")
    if ("heading", title) not in named:
        raise Failure(f"no heading {title!r} in the accessibility tree")
    holding = [role for role, name in named if role == "StaticText" and last.strip() in name]
    if len(holding) != 1:
        raise Failure(f"the page's last line is {len(holding)} times in the accessibility tree")
    print(f"accessibility tree: {want_name!r}, the heading {title!r} and the whole page's text, once")


def check_address(browser, skin):
    """#page=1 opened the monthly chart; a menu entry writes its own address,
    Back opens the chart again."""
    if browser.eval("location.hash") != "#page=1" or not browser.eval("document.title").startswith("Monthly Chart"):
        raise Failure(f"#page=1 opened {browser.eval('document.title')!r}")
    rows = "__pixels(20, 252, 748, 300).join()"
    park = browser.picture_to_page(790, 590)  # the cursor off the text
    browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": park[0], "y": park[1]})
    time.sleep(0.3)
    chart = browser.eval(rows)
    browser.click_picture(200, 78)  # the charts menu's second entry
    wait_for("#page=2", lambda: browser.eval("location.hash") == "#page=2", 10)
    wait_for("the second page", lambda: browser.eval(rows) != chart, 10)
    browser.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": park[0], "y": park[1]})
    browser.eval("history.back()")
    wait_for("#page=1 again", lambda: browser.eval("location.hash") == "#page=1", 5)
    wait_for("the chart again", lambda: browser.eval(rows) == chart, 10)
    print(f"address: #page=1 opened {browser.eval('document.title')!r}; a menu entry wrote #page=2, Back opened"
          " the chart again")


def check_text_view(browser, shots):
    """Read as text on a phone, upright and on its side: 12 CSS px or more,
    every tap target 24 x 24 or more, the lines scrolling sideways."""
    for name, width, height in (("portrait", 390, 844), ("landscape", 844, 390)):
        browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                            "deviceScaleFactor": 3, "mobile": True})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        time.sleep(0.5)
        x, y = browser.eval("(() => { const r = document.getElementById('read').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        wait_for("the text view", lambda: browser.eval("!document.getElementById('text').hidden"), 5)
        got = browser.eval("""(() => {
          const lines = document.getElementById('text-lines');
          const small = [...document.querySelectorAll('#text a, #text button')].map((e) => e.getBoundingClientRect())
            .filter((r) => r.width < 24 || r.height < 24).length;
          return [parseFloat(getComputedStyle(lines).fontSize), small, lines.scrollWidth > lines.clientWidth,
                  document.querySelectorAll('#text a').length]; })()""")
        browser.screenshot(os.path.join(shots, f"text-{name}.png"))
        if got[0] < 12 or got[1] or got[3] < 16:
            raise Failure(f"text view {name}: {got[0]} px, {got[1]} tap targets under 24 x 24, {got[3]} links")
        if name == "portrait" and not got[2]:
            raise Failure("text view upright: 80 columns fit in 390 CSS px?")
        print(f"text view, phone {name}: {got[0]:.0f} CSS px, every tap target 24 x 24 or more, {got[3]} page links,"
              f" {'scrolls sideways' if got[2] else 'no sideways scroll needed'}")
        browser.eval("document.getElementById('back').click()")
        wait_for("the picture again", lambda: browser.eval("!document.getElementById('stage').hidden"), 5)
    browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})
    browser.send("Emulation.clearDeviceMetricsOverride")
    time.sleep(0.5)


def check_touch_from_load(port, skin):
    """A touch screen from the page's load on (1024 x 768, scale 1): a swipe
    up over the text scrolls it."""
    browser = Browser(window=(1024, 768))
    try:
        targets = browser.send("Target.getTargets", session=False)["targetInfos"]
        target = next(t for t in targets if t["type"] == "page")["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                       session=False)["sessionId"]
        browser.send("Emulation.setDeviceMetricsOverride", {"width": 1024, "height": 768, "deviceScaleFactor": 1,
                                                            "mobile": False})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        browser.session = None
        browser.open_page(f"http://127.0.0.1:{port}/index.html")
        wait_for("the intro", lambda: intro_showing(browser), 30)
        browser.tap(400, 300)
        wait_for("the reader", lambda: browser.eval(f"__differsFrom('{skin}', 200, 0, 400, 26)") == 0, 15)
        time.sleep(1.0)
        rows = "__pixels(20, 252, 748, 300).join()"
        before = browser.eval(rows)
        browser.swipe((400, 480), (400, 370))
        wait_for("the text to move under a swipe", lambda: browser.eval(rows) != before, 3)
        browser.check_console("the page on a touch screen")
        print("touch screen from the page's load: a swipe scrolls the text")
    finally:
        browser.close()


def check_text(page_dir, port, skin, shots, tools):
    """The issue as text beside the picture, in a fresh browser: index.html#page=1
    opens the monthly chart; find, a selection, the accessibility tree, the
    address and Back, the text view on a phone, axe-core on the page and on
    the text edition."""
    with open(os.path.join(page_dir, "page-text.json")) as f:
        data = json.load(f)
    with open(os.path.join(tools, "node_modules", "axe-core", "axe.min.js")) as f:
        axe_source = f.read()
    browser = Browser()
    try:
        browser.open_page(f"http://127.0.0.1:{port}/index.html#page=1")
        wait_for("the intro", lambda: intro_showing(browser), 30)
        browser.click_picture(400, 300)  # the left button: on to the reader
        wait_for("the reader", lambda: browser.eval(f"__differsFrom('{skin}', 200, 0, 400, 26)") == 0, 15)
        time.sleep(1.0)
        title = data["titles"]["1"]
        lines = browser.eval("document.getElementById('page-lines').textContent").split("\n")
        check_find(browser, lines)
        check_selection(browser, lines)
        check_accessible_text(browser, data, title, lines)
        check_axe(browser, axe_source, "the page")
        check_address(browser, skin)
        check_text_view(browser, shots)
        browser.check_console("the page")
        browser.send("Page.navigate", {"url": f"http://127.0.0.1:{port}/text/index.html"})
        wait_for("the text edition", lambda: browser.eval("document.readyState") == "complete"
                 and browser.eval("!!document.getElementById('page-1')"), 10)
        check_axe(browser, axe_source, "the text edition")
    finally:
        browser.close()


PAGE_FILES = ("index.html", "index.js", "index.wasm", "sid-worker.js", "sid-worker.wasm", "icon-192.png", "page-text.json",
              "icon-512.png", "veldrane.webmanifest", "sw.js")


def check_offline(page_dir, shots):
    """After one visit the page runs with the network gone; a new build served
    replaces the kept files. The page is served from a copy, which the check
    then changes as a new build would."""
    served = tempfile.mkdtemp(prefix="veldrane-served-")
    for name in PAGE_FILES:
        shutil.copy(os.path.join(page_dir, name), served)
    server = serve(served)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser()
    controlled = "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)"
    try:
        browser.open_page(url)
        wait_for("the service worker", lambda: browser.eval(controlled), 20)
        wait_for("the intro", lambda: intro_showing(browser), 20)

        # A new build: another index.html, so another sw.js.
        with open(os.path.join(served, "index.html")) as f:
            html = f.read()
        with open(os.path.join(served, "index.html"), "w") as f:
            f.write(html.replace("<title>", "<!-- a new build -->\n<title>", 1))
        package = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web-package.py")
        # The rerun leaves index.html as it is (no template) and reads the
        # manifest's names from the issue's cover, as the build did.
        issue = os.environ.get("VELDRANE_ISSUE") or os.path.join(os.path.dirname(package), "..", "assets")
        subprocess.run([sys.executable, package, served, os.path.join(page_dir, "icons"),
                        os.path.join(issue, "cover.txt")], check=True)
        with open(os.path.join(served, "sw.js")) as f:
            version = f.read().split('const CACHE = "', 1)[1].split('"', 1)[0]
        browser.send("Page.reload", {})
        wait_for("the new build's files kept", lambda: browser.eval("caches.keys()") == [version], 20)
        # The page's files now come from the new build's cache.
        if "a new build" not in browser.eval("fetch('index.html').then((r) => r.text())"):
            raise Failure("the new build's index.html is not the one kept")
        wait_for("the intro", lambda: intro_showing(browser), 20)

        browser.send("Network.enable")
        browser.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                          "uploadThroughput": -1})
        server.shutdown()
        server.server_close()
        browser.send("Page.reload", {"ignoreCache": True})
        time.sleep(1.0)
        wait_for("the intro offline", lambda: browser.eval("typeof __frames !== 'undefined'")
                 and intro_showing(browser), 20)
        if "a new build" not in browser.eval("document.documentElement.outerHTML"):
            raise Failure("offline, the page is not the new build's")
        wait_for_sid_worker(browser)
        browser.screenshot(os.path.join(shots, "offline.png"))
        browser.check_console("the page offline")
        print("offline: a new build's files replaced the kept ones; offline, the reloaded page runs its intro"
              " and its SID worker")
    finally:
        browser.close()
        shutil.rmtree(served, ignore_errors=True)


def check_one_file(page_dir, shots):
    """veldrane.html straight from disk: the intro runs in Chromium and, where
    it is installed, in Firefox ESR (a screenshot)."""
    url = "file://" + os.path.abspath(os.path.join(page_dir, "veldrane.html"))
    browser = Browser()
    try:
        browser.open_page(url)
        check_first_frame(browser, url, "the one-file page")
        wait_for("the one-file page's intro", lambda: browser.eval("typeof __frames !== 'undefined'")
                 and intro_showing(browser), 30)
        wait_for_sid_worker(browser)
        browser.key("Space", " ", 32)  # the gesture: the SID tune plays
        wait_for("the sound to start", lambda: browser.eval("document.getElementById('hint').hidden"), 5)
        time.sleep(0.5)
        sound = sounding(browser, 1)
        browser.screenshot(os.path.join(shots, "one-file.png"))
        browser.check_console("the one-file page")
        print(f"one-file page from file://: the intro runs in Chromium, its SID tune plays ({sound})")
    finally:
        browser.close()
    firefox = shutil.which("firefox-esr") or shutil.which("firefox")
    if not firefox:
        print("one-file page in Firefox: no firefox-esr installed, not checked")
        return
    # Firefox's own headless screenshot comes at the load event, before the
    # first frame: Firefox runs on a private X server and the screen is taken
    # after a while instead.
    shot = os.path.abspath(os.path.join(shots, "one-file-firefox.png"))
    if os.path.exists(shot):
        os.remove(shot)
    # Under `sh -c` a sourced script cannot find its own folder: it is named.
    scripts = os.path.dirname(os.path.abspath(__file__))
    script = f"""xvfb_scripts='{scripts}'
. "$xvfb_scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb 1024x800
profile=$(mktemp -d)
'{firefox}' --no-remote --profile "$profile" --width 1024 --height 800 '{url}' >/dev/null 2>&1 &
firefox=$!
sleep 12
import -window root '{shot}'
kill $firefox; wait $firefox 2>/dev/null
rm -rf "$profile"
"""
    subprocess.run(["sh", "-c", script], timeout=120, check=False)
    if not os.path.exists(shot):
        raise Failure("no screenshot of the one-file page in Firefox")
    # The intro's blue gradient along the picture's top edge: a blue band
    # somewhere in the upper half of the window.
    blue = subprocess.run(["convert", shot, "-crop", "600x200+212+80", "-scale", "1x200!", "-depth", "8", "txt:"],
                          capture_output=True, text=True, check=True).stdout
    rows = [tuple(int(v) for v in line.split("(")[1].split(")")[0].split(",")[:3])
            for line in blue.splitlines()[1:]]
    if not any(b > 100 and b > 3 * r for r, g, b in rows):
        raise Failure(f"the one-file page in Firefox shows no intro ({shot})")
    print(f"one-file page in Firefox ESR: screenshot {shot}")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    try:
        run(*sys.argv[1:])
    except Failure as e:
        sys.exit(f"web check failed: {e}")
    print("web check passed")
