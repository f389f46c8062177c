// The SID worker's side of the page's messages (sid_worker.cpp does the
// work). As the worker starts it builds the emulation and says how long that
// took; then, in their order: {play: image bytes, subtune, tune} starts a
// tune, {stop} ends it, and {fill: frames, tune} is answered with
// {chunk: Int16Array, tune}. Messages that come before the WebAssembly is
// ready wait for it.
const waiting = [];
let handle = (m) => waiting.push(m);

self.onmessage = (e) => handle(e.data);

Module.onRuntimeInitialized = () => {
  self.postMessage({ready: Math.round(Module._sid_worker_prepare())});
  handle = (m) => {
    if (m.play) {
      const image = Module._sid_worker_image(m.play.length);  // the memory may grow here
      HEAPU8.set(m.play, image);
      Module._sid_worker_play(m.subtune);
    } else if (m.stop) {
      Module._sid_worker_stop();
    } else if (m.fill) {
      const samples = Module._sid_worker_render(m.fill) >> 1;
      const chunk = HEAP16.slice(samples, samples + m.fill);
      self.postMessage({chunk, tune: m.tune}, [chunk.buffer]);
    }
  };
  for (const m of waiting) handle(m);
  waiting.length = 0;
};
