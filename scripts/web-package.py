#!/usr/bin/env python3
"""Completes the page that the web build made in PAGE_DIR (index.js,
index.wasm, the SID worker sid-worker.js and sid-worker.wasm, and the text
data page-text.json): the page itself, its icons, its web app manifest, its
service worker and the one-file page.

    web-package.py PAGE_DIR ICON_DIR COVER [TEMPLATE]

  index.html                  written from TEMPLATE (src/web/index.html) with
                              the issue's name, the page's description and
                              the text data from page-text.json; without
                              TEMPLATE the index.html there stays as it is
  icon-192.png, icon-512.png  the program's icon, as make_icon drew it into
                              ICON_DIR (the same files the desktop installs)
  veldrane.webmanifest        installable, full screen, landscape; its name
                              and description are web.name and
                              web.description of the issue's COVER (cover.txt)
  sw.js                       keeps the page's files for offline reading; each
                              file is kept under its content's hash, so a new
                              build replaces exactly the files that changed
  veldrane.html               the whole page in one file (the WebAssembly
                              inlined, the SID worker from a blob), for
                              opening straight from disk

The CMake build runs it after every link of the page."""
import base64
import hashlib
import json
import os
import re
import sys


# The name and description come from page-text.json.
MANIFEST = {
    "short_name": "VELDRANE",
    "start_url": "./index.html",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "landscape",
    "background_color": "#000000",
    "theme_color": "#000000",
    "icons": [{"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
              {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"}],
}

# The service worker. FILES: each file of the page by its content's hash.
# Installing copies what an older build already kept under the same hash and
# fetches the rest; activating drops every other build's cache. Requests for
# the page's files are answered from the cache, everything else from the net.
SERVICE_WORKER = """// The page's files for offline reading, written by scripts/web-package.py.
const FILES = %(files)s;
const CACHE = "veldrane-%(version)s";
const keyOf = (name) => name + "?sha256=" + FILES[name];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      const kept = await caches.match(keyOf(name));
      await cache.put(keyOf(name), kept || await fetch(name, {cache: "reload"}));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "") name = "index.html";
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(keyOf(name))) || fetch(event.request);
  })());
});
"""


def cover_value(cover, key):
    """The quoted value of KEY in the issue's cover.txt."""
    with open(cover, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*' + re.escape(key) + r'\s*=\s*"(.*)"\s*$', line)
            if m:
                return m.group(1)
    sys.exit(f"web-package: {cover} has no {key} = \"...\"")


def read(page_dir, name, mode="r"):
    with open(os.path.join(page_dir, name), mode) as f:
        return f.read()


def base64_of(page_dir, name):
    return base64.b64encode(read(page_dir, name, "rb")).decode()


# Base64 to bytes with a plain loop: Uint8Array.from with a mapping function
# takes twenty times as long over the WebAssembly's megabytes.
BYTES_OF = ("function veldraneBytes(text) { const s = atob(text), bytes = new Uint8Array(s.length);"
            " for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i); return bytes; }")


def wasm_binary(page_dir, name):
    """JavaScript that sets Module.wasmBinary to the bytes of NAME."""
    return f'{BYTES_OF}\nModule.wasmBinary = veldraneBytes("{base64_of(page_dir, name)}");'


def in_script(text):
    """TEXT inside a script element, where it may not close it or open a comment."""
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


def one_file_page(page_dir):
    """index.html with index.js and index.wasm inside it, the SID worker (its
    script and WebAssembly) as a blob, and the icon as data."""
    html = read(page_dir, "index.html")
    icon_data = "data:image/png;base64," + base64_of(page_dir, "icon-192.png")
    worker = "var Module = {};\n" + wasm_binary(page_dir, "sid-worker.wasm") + "\n" + read(page_dir, "sid-worker.js")
    loader = ("<script>" + wasm_binary(page_dir, "index.wasm") + "\n" +
              "Module.veldraneSidWorker = URL.createObjectURL(new Blob([" + in_script(json.dumps(worker)) +
              "], {type: \"text/javascript\"}));</script>\n" +
              "<script>" + in_script(read(page_dir, "index.js")) + "</script>")
    replacements = [('<script src="index.js"></script>', loader),
                    ('href="icon-192.png"', 'href="' + icon_data + '"'),
                    ('<link rel="manifest" href="veldrane.webmanifest">\n', "")]
    for old, new in replacements:
        if old not in html:
            sys.exit(f"web-package: index.html has no {old!r}")
        html = html.replace(old, new)
    return html


def page_from_template(template, text):
    """The page: the template's names filled in from the text data, which it carries inline."""
    with open(template) as f:
        html = f.read()
    attribute = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"}
    escaped = lambda value: "".join(attribute.get(c, c) for c in value)  # noqa: E731
    for key, value in (("@ISSUE@", escaped(text["issue"])), ("@DESCRIPTION@", escaped(text["description"])),
                       ("@PAGE_TEXT@", in_script(json.dumps(text, ensure_ascii=False)))):
        if key not in html:
            sys.exit(f"web-package: {template} has no {key}")
        html = html.replace(key, value)
    return html


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    page_dir, icon_dir, cover = sys.argv[1:4]
    manifest = {"name": cover_value(cover, "web.name"), "short_name": MANIFEST["short_name"],
                "description": cover_value(cover, "web.description"), **MANIFEST}

    def write(name, data):
        with open(os.path.join(page_dir, name), "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    with open(os.path.join(page_dir, "page-text.json")) as f:
        text = json.load(f)
    if len(sys.argv) == 5:
        write("index.html", page_from_template(sys.argv[4], text))

    for size in (192, 512):
        with open(os.path.join(icon_dir, f"{size}x{size}", "apps", "veldrane.png"), "rb") as f:
            write(f"icon-{size}.png", f.read())
    write("veldrane.webmanifest", json.dumps(manifest, indent=2) + "\n")
    files = {}
    for name in ("index.html", "index.js", "index.wasm", "sid-worker.js", "sid-worker.wasm", "icon-192.png",
                 "icon-512.png", "veldrane.webmanifest"):
        with open(os.path.join(page_dir, name), "rb") as f:
            files[name] = hashlib.sha256(f.read()).hexdigest()[:16]
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    write("sw.js", SERVICE_WORKER % {"files": json.dumps(files, indent=2), "version": version})
    write("veldrane.html", one_file_page(page_dir))


if __name__ == "__main__":
    main()
