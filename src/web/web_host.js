// The page side of the browser host: full screen and sound at the user's
// gesture, the message line under the picture, and the page after the run.
// Browsers allow full screen and sound only after a click or key press.

Module.canvas = document.getElementById("canvas");

// Scaled up, the picture keeps sharp pixels; scaled down, dropping whole rows
// would cut lines out of the text, so the browser smooths it instead.
// A pinch-zoom scales the picture up too, without a resize.
function veldraneSharpness() {
  const zoom = window.visualViewport ? visualViewport.scale : 1;
  const scaled_up = Module.canvas.getBoundingClientRect().width * devicePixelRatio * zoom >= Module.canvas.width;
  Module.canvas.style.imageRendering = scaled_up ? "pixelated" : "auto";
}
new ResizeObserver(veldraneSharpness).observe(Module.canvas);
if (window.visualViewport) visualViewport.addEventListener("resize", veldraneSharpness);

// The audio streams: one worklet node each, playing what the program's pump
// pushed and reporting how many frames it has played.
Module.veldraneAudio = (() => {
  const RATE = 44100;
  const processor = `
    class VeldraneStream extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];      // Int16Array pieces, interleaved
        this.offset = 0;       // frames of chunks[0] already played
        this.paused = 1;
        this.played = 0;
        this.starved = 0;      // frames of silence while playing, for want of sound
        this.quanta = 0;
        this.closed = false;
        this.port.onmessage = (e) => {
          const m = e.data;
          if (m.chunk) this.chunks.push(m.chunk);
          else if (m.close) this.closed = true;
          else this.paused = m.paused;
        };
      }
      process(inputs, outputs) {
        if (this.closed) return false;
        const out = outputs[0];
        const channels = out.length;
        const frames = out[0].length;
        let i = 0;
        while (!this.paused && i < frames && this.chunks.length > 0) {
          const chunk = this.chunks[0];
          const length = chunk.length / channels;
          const take = Math.min(frames - i, length - this.offset);
          for (let c = 0; c < channels; ++c)
            for (let f = 0; f < take; ++f) out[c][i + f] = chunk[(this.offset + f) * channels + c] / 32768;
          i += take;
          this.offset += take;
          if (this.offset === length) { this.chunks.shift(); this.offset = 0; }
        }
        this.played += i;
        if (!this.paused && this.played > 0) this.starved += frames - i;
        // Every fourth quantum, about 12 ms: the program's idea of what is heard.
        if (++this.quanta % 4 === 0) this.port.postMessage({played: this.played, starved: this.starved});
        return true;
      }
    }
    registerProcessor("veldrane-stream", VeldraneStream);`;

  const streams = new Map();  // id -> {channels, paused, produced, asked, played, waiting, node, feeder}
  let context = null;
  let ready = false;

  function attach(s) {
    s.node = new AudioWorkletNode(context, "veldrane-stream",
                                  {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [s.channels]});
    s.node.port.onmessage = (e) => { s.played = e.data.played; };
    s.node.port.postMessage({paused: s.paused});
    for (const chunk of s.waiting) s.node.port.postMessage({chunk}, [chunk.buffer]);
    s.waiting = [];
    s.node.connect(context.destination);
  }

  return {
    // At a gesture: the context starts, then every open stream gets its node.
    // Without Web Audio worklets (an old browser, or a page not served from
    // https or this machine) the streams stay silent.
    start(onRunning, onFailed) {
      if (context) {
        if (context.state === "suspended") context.resume();
        return;
      }
      try {
        context = new AudioContext({sampleRate: RATE, latencyHint: "interactive"});
      } catch (e) {
        context = null;
      }
      if (!context || !context.audioWorklet) {
        onFailed();
        return;
      }
      context.onstatechange = () => { if (context.state === "running") onRunning(); };
      if (context.state === "running") onRunning();
      // A data: address, not a blob: a page opened from disk may not load a
      // worklet from a blob of its own.
      const url = "data:text/javascript," + encodeURIComponent(processor);
      context.audioWorklet.addModule(url).then(() => {
        ready = true;
        for (const s of streams.values()) attach(s);
      }, onFailed);
    },
    open(id, channels) {
      const s = {channels, paused: 1, produced: 0, asked: 0, played: 0, waiting: [], node: null, feeder: null};
      streams.set(id, s);
      if (ready) attach(s);
    },
    // A fed stream's chunks come from feeder(frames), which answers later with
    // feed; until they come the frames asked count as produced.
    feedFrom(id, feeder) {
      streams.get(id).feeder = feeder;
    },
    ask(id, frames) {
      const s = streams.get(id);
      s.asked += frames;
      if (s.feeder) s.feeder(frames);
    },
    push(id, samples, frames) {
      const s = streams.get(id);
      this.feed(id, HEAP16.slice(samples >> 1, (samples >> 1) + frames * s.channels));
    },
    // Interleaved samples for an open stream; its own buffer goes with them.
    feed(id, chunk) {
      const s = streams.get(id);
      const frames = chunk.length / s.channels;
      s.produced += frames;
      s.asked = Math.max(0, s.asked - frames);
      if (s.node) s.node.port.postMessage({chunk}, [chunk.buffer]);
      else s.waiting.push(chunk);
    },
    pause(id, paused) {
      const s = streams.get(id);
      s.paused = paused;
      if (s.node) s.node.port.postMessage({paused});
    },
    // Produced and not yet heard: what the node holds and the output's own delay.
    pending(id) {
      const s = streams.get(id);
      const delay = context ? Math.round((context.outputLatency || context.baseLatency || 0) * RATE) : 0;
      const ahead = s.produced + s.asked;
      return Math.min(ahead, ahead - s.played + delay);
    },
    close(id) {
      const s = streams.get(id);
      if (s.node) {
        s.node.port.postMessage({close: true});
        s.node.disconnect();
      }
      streams.delete(id);
    },
    stop() {
      if (context) context.close();
    },
  };
})();

// The SID emulation on a thread of its own: a worker with its own WebAssembly
// instance (sid-worker.js, src/web/sid_worker.cpp) builds the emulation as
// the page starts and renders the tune the intro plays, a chunk for each
// request the pump makes of its stream. Its set-up, about half a second, thus
// holds up no frame. Chunks of a tune stopped meanwhile are dropped.
Module.veldraneSid = (() => {
  let worker = null;
  let failed = false;
  let tune = 0;    // counts the tunes started: the worker's answers name theirs
  let stream = 0;  // the audio stream of the tune that plays, 0 when none

  function answer(e) {
    const m = e.data;
    if (m.ready !== undefined) Module.veldraneSetupMs = m.ready;
    if (m.chunk && m.tune === tune && stream) Module.veldraneAudio.feed(stream, m.chunk);
  }

  return {
    // Starts the worker; true while it runs (a browser without workers, or a
    // worker whose script failed, plays no SID tune).
    start() {
      if (worker || failed) return !failed;
      try {
        worker = new Worker(Module.veldraneSidWorker || "sid-worker.js");
        worker.onmessage = answer;
        worker.onerror = () => { failed = true; };
      } catch (e) {
        failed = true;
      }
      return !failed;
    },
    // Tune `image` (its bytes), song `subtune`, into the open stream `id`.
    play(id, image, subtune) {
      if (!this.start()) return false;
      const mine = ++tune;
      stream = id;
      worker.postMessage({play: image, subtune, tune}, [image.buffer]);
      Module.veldraneAudio.feedFrom(id, (frames) => worker.postMessage({fill: frames, tune: mine}));
      return true;
    },
    stop() {
      if (!stream) return;
      ++tune;
      stream = 0;
      worker.postMessage({stop: true});
    },
    // The run is over: the worker and its memory go.
    end() {
      if (worker) worker.terminate();
      worker = null;
      failed = true;
      stream = 0;
    },
  };
})();

// Without keyboard lock the browser keeps Escape in full screen and leaves
// full screen with it; the host then keeps that Escape from the program.
// A key pressed on the page's own buttons starts the sound but leaves the
// page as it is. Sound needs a secure page: https, or this machine.
Module.veldraneGesture = () => {
  const stage = document.getElementById("stage");
  const on_control = document.activeElement && document.activeElement.closest("button, a");
  if (!on_control && !document.fullscreenElement && stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  const hint = document.getElementById("hint");
  Module.veldraneAudio.start(() => { hint.hidden = true; }, () => {
    hint.textContent = isSecureContext ? "this browser plays no sound here"
                                       : "no sound here: the browser plays it only from https or from localhost";
    hint.hidden = false;
  });
};

// Events the program does not take: on the page's buttons and links, and
// all of them while the page is read as text.
Module.veldraneNotForProgram = (x, y) => {
  if (Module.veldraneText.reading) return 1;
  const under = document.elementFromPoint(x, y);
  return under && under.closest("button, a") ? 1 : 0;
};

// A touch screen has no F keys and its tap is the left button, which ends the intro.
if (matchMedia("(pointer: coarse)").matches)
  document.getElementById("hint").textContent = "swipe sideways for sound and another tune; a tap opens the issue";

// Served, the page keeps its files for offline reading (sw.js); opened from
// disk it needs nothing kept.
if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
  navigator.serviceWorker.register("sw.js").catch(() => {});

Module.veldraneMessage = (text) => {
  const line = document.getElementById("message");
  line.textContent = text;
  line.hidden = false;
};

// The run is over: Escape or QUIT (0), or no picture could be shown (-1).
Module.onExit = (status) => {
  Module.veldraneAudio.stop();
  Module.veldraneSid.end();
  Module.veldraneText.end();
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  document.getElementById("stage").hidden = true;
  document.getElementById(status === 0 ? "ended" : "failed").hidden = false;
};

Module.onAbort = () => Module.onExit(-1);

// Passive touch listeners on the stage beside the host's (see web_host.cpp).
Module.veldraneTouchBeside = () => {
  for (const type of ["touchstart", "touchmove"])
    document.getElementById("stage").addEventListener(type, () => {}, {passive: true});
};

// The canvas, for the host's calls (web_host.cpp).
Module.veldraneCanvasRect = (rect) => {
  const r = Module.canvas.getBoundingClientRect();
  HEAP32[(rect >> 2) + 0] = Math.round(r.left);
  HEAP32[(rect >> 2) + 1] = Math.round(r.top);
  HEAP32[(rect >> 2) + 2] = Math.round(r.width);
  HEAP32[(rect >> 2) + 3] = Math.round(r.height);
};

Module.veldraneCanvasOpen = (width, height) => {
  const canvas = Module.canvas;
  canvas.width = width;
  canvas.height = height;
  Module.veldraneContext = canvas.getContext("2d", {alpha: false});
  Module.veldraneImage = null;
  return Module.veldraneContext ? 1 : 0;
};

// Rows first_row.. of the picture. Its bytes stay in the program's memory;
// the image over them is made again only when that memory has moved (it grows).
Module.veldraneCanvasPut = (rgba, width, height, first_row, rows) => {
  let image = Module.veldraneImage;
  if (!image || image.data.buffer !== HEAPU8.buffer) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    Module.veldraneImage = image;
  }
  Module.veldraneContext.putImageData(image, 0, 0, 0, first_row, width, rows);
};
