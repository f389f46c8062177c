// The reader's text around the picture, from the loaded page the program
// draws (reader_text.cpp tells each change of the view and the page):
// - the lines in sight in a transparent layer over the canvas, cell for cell,
//   for the browser's find and for selecting and copying;
// - the open page's whole text inside the canvas element, its accessible
//   content, with the canvas's name, the document's title and a polite line
//   when the page changes;
// - the address index.html#page=N of the page shown, and the page's history
//   steps handed to the reader;
// - the open page as text, readable on any screen ("Read as text").
// The names come from page-text.json (tools/text_edition), which the build
// writes from the program's own tables.
Module.veldraneText = (() => {
  const $ = (id) => document.getElementById(id);
  const data = JSON.parse($("page-text").textContent);
  $("text-css").textContent = data.css;
  const characters = data.cp437.map((c) => String.fromCodePoint(c));
  const COLUMNS = 81;                        // cells per row; column 0 is always empty
  const TEXT_TOP = 193, FIRST_Y = 175;       // the text band's first row; view row 0's glyph top
  const PITCH = 12, CELL = 9, TEXT_LEFT = 32, ROWS = 33;
  const layer = $("layer"), layerLines = layer.firstElementChild;
  const view = {shown: 0, slot: 0, top: 0, offset: 0, lines: 0, clip: 569, glyphs: 0, colours: 0, styles: 0,
                codes: 0, said: 0};
  let reading = false;
  let address = location.hash;
  let advance = 0;  // a monospace character's width per pixel of font size

  function cell(row, column) {
    const at = row * COLUMNS + column;
    const glyph = HEAPU8[view.glyphs + at];
    return glyph < 32 || HEAPU8[view.styles + at] === 0 ? " " : characters[glyph];
  }

  function lineText(row) {
    let s = "";
    for (let c = 1; c < COLUMNS; ++c) s += cell(row, c);
    return s.trimEnd();
  }

  const escapes = {"<": "&lt;", ">": "&gt;", "&": "&amp;"};
  const escaped = (s) => s.replace(/[<>&]/g, (c) => escapes[c]);

  // A line as the text edition writes it: a span per run of one colour and
  // style, inside its band's span where it has one.
  function lineHtml(row) {
    let out = "", run = "", runClass = "";
    const flush = () => {
      if (run) out += runClass ? `<span class="${runClass}">${escaped(run)}</span>` : escaped(run);
      run = "";
    };
    const text = lineText(row);
    for (let c = 1; c <= text.length; ++c) {
      const ch = text[c - 1];
      if (ch !== " ") {
        const at = row * COLUMNS + c;
        const cls = "c" + HEAPU8[view.colours + at] + (HEAPU8[view.styles + at] === 2 ? " t" : "");
        if (cls !== runClass) {
          flush();
          runClass = cls;
        }
      }
      run += ch;
    }
    flush();
    const code = HEAPU8[view.codes + row] - 48;
    return code >= 1 && code <= 8 ? `<span class="b${code}">${out}</span>` : out;
  }

  const title = () => data.titles[view.slot] || "";

  // The lines in sight where the canvas shows them: a view row is there when
  // any of its pixel rows is inside the text band, and the band cuts it.
  function drawLayer() {
    if (!view.shown || reading) {
      layerLines.textContent = "";
      return;
    }
    const scale = Module.canvas.getBoundingClientRect().width / 800;
    if (!advance) {
      const context = document.createElement("canvas").getContext("2d");
      context.font = "100px monospace";
      advance = context.measureText("0".repeat(100)).width / 10000;
    }
    const rows = [];
    let first = -1;
    for (let v = 0; v < ROWS && view.top + v < view.lines; ++v) {
      const y = FIRST_Y + view.offset + PITCH * v;
      if (y + PITCH - 1 < TEXT_TOP || y > view.clip) continue;
      if (first < 0) first = v;
      rows.push(lineText(view.top + v));
    }
    layer.style.top = `${TEXT_TOP * scale}px`;
    layer.style.height = `${(view.clip - TEXT_TOP + 1) * scale}px`;
    const size = PITCH * scale;
    Object.assign(layerLines.style, {
      top: `${(FIRST_Y + view.offset + PITCH * first - TEXT_TOP) * scale}px`, left: `${TEXT_LEFT * scale}px`,
      fontSize: `${size}px`, lineHeight: `${size}px`, letterSpacing: `${CELL * scale - advance * size}px`,
    });
    layerLines.textContent = rows.join("\n");
  }

  function wholePage() {
    const lines = [];
    for (let row = 0; row < view.lines; ++row) lines.push(lineText(row));
    return lines.join("\n");
  }

  function fillTextView() {
    $("text-title").textContent = title();
    let html = "";
    for (let row = 0; row < view.lines; ++row) html += lineHtml(row) + "\n";
    $("text-lines").innerHTML = html;
  }

  function pageChanged() {
    $("page-title").textContent = title();
    $("page-lines").textContent = wholePage();
    document.title = `${title()} - ${data.issue}`;
    Module.canvas.setAttribute("aria-label", `${data.issue}, ${title()}`);
    if (reading) fillTextView();
  }

  // The address of the page shown; Back and Forward fire popstate and
  // hashchange both, and the page hands each step to the reader once.
  const addressSlot = () => {
    const m = /^#page=(\d{1,2})$/.exec(location.hash);
    return m ? Number(m[1]) : 0;
  };
  function addressed() {
    if (location.hash === address) return;
    address = location.hash;
    if (Module._web_history_step) Module._web_history_step(addressSlot());
  }
  addEventListener("popstate", addressed);
  addEventListener("hashchange", addressed);

  function writeAddress() {
    const hash = `#page=${view.slot}`;
    if (location.hash === hash) return;
    address = hash;
    try {
      history.pushState(null, "", hash);
    } catch (e) {
      location.hash = hash;  // where pushState refuses: the same step in the history
    }
  }

  function showText() {
    reading = true;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    document.documentElement.classList.add("reading");
    $("stage").hidden = true;
    $("text").hidden = false;
    fillTextView();
    $("back").focus();
  }

  function showPicture() {
    reading = false;
    document.documentElement.classList.remove("reading");
    $("text").hidden = true;
    $("stage").hidden = false;
    drawLayer();
    $("read").focus();
  }

  $("text-pages").innerHTML = Object.entries(data.titles)
    .map(([slot, name]) => `<li><a href="#page=${slot}">${escaped(name)}</a></li>`).join("");
  $("read").addEventListener("click", showText);
  $("back").addEventListener("click", showPicture);
  new ResizeObserver(drawLayer).observe(Module.canvas);

  return {
    addressSlot,
    get reading() { return reading; },
    // From reader_text.cpp, when the view or the page changed.
    view(shown, slot, top, offset, lines, clip, glyphs, colours, styles, codes, changed, byReader) {
      Object.assign(view, {shown, slot, top, offset, lines, clip, glyphs, colours, styles, codes});
      if (changed) {
        pageChanged();
        if (byReader) writeAddress();
      }
      if (shown && view.said !== slot) {
        view.said = slot;
        $("said").textContent = title();
        $("read").hidden = false;
      }
      drawLayer();
    },
    end() {
      if (reading) showPicture();
      $("read").hidden = true;
    },
  };
})();

Module.veldraneAddressSlot = () => Module.veldraneText.addressSlot();
Module.veldraneTextView = (...args) => Module.veldraneText.view(...args);
