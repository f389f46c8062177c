#!/usr/bin/env python3
"""The page's CPU beside its yardsticks, in headless Chromium at 1024 x 768:
each page in a fresh browser, the CPU of all Chromium's processes over the
same stretch of time after a gesture.

    measure-web.py PAGE_DIR [SECONDS]

  floor   measure/floor.html: one fixed 800 x 600 frame put each animation frame
  sid     measure/sid.html: SID tune 1 through the page's audio worklet, no picture
  intro   the page's intro, tune 1 (F1), sound on
  reader  the page's reader, MUSIC 1

PAGE_DIR is what scripts/build-web.sh made. The machine's other work makes
the numbers noisy: compare runs made side by side."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_check import Browser, Failure, serve, wait_for  # noqa: E402


def measure(browser, seconds):
    cpu0, t0 = browser.cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    return 100 * (browser.cpu_seconds() - cpu0) / (time.monotonic() - t0)


def run_page(port, name, seconds):
    browser = Browser(window=(1024, 768))
    try:
        path = {"floor": "measure/floor.html", "sid": "measure/sid.html?tune=1"}.get(name, "index.html")
        browser.open_page(f"http://127.0.0.1:{port}/{path}")
        time.sleep(3.0)
        browser.key("Space", " ", 32)  # the gesture: sound may start
        if name in ("intro", "reader"):
            browser.key("F1", "F1", 112)
        if name == "reader":
            browser.click_picture(400, 300)  # the left button: on to the reader
            time.sleep(6.0)
        time.sleep(2.0)
        return measure(browser, seconds)
    finally:
        browser.close()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 10.0
    server = serve(sys.argv[1])
    try:
        cpu = {name: run_page(server.server_address[1], name, seconds)
               for name in ("floor", "sid", "intro", "reader")}
    except Failure as e:
        sys.exit(f"measure-web: {e}")
    finally:
        server.shutdown()
    floor = cpu["floor"]
    print(f"Chromium, all processes, % of one core over {seconds:.0f} s at 1024 x 768:")
    for name, value in cpu.items():
        print(f"  {name:6} {value:5.1f} %  {value / floor:.2f} x the floor")
    print(f"  intro against floor + sid: {cpu['intro'] / (floor + cpu['sid']):.2f} x"
          f" (the SID tune alone costs {cpu['sid']:.1f} %)")


if __name__ == "__main__":
    main()
