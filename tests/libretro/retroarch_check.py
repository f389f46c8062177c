#!/usr/bin/env python3
"""The libretro core in Debian's RetroArch, headless and content-less.

retroarch_check.py CORE INFO_DIR REFERENCE WORK_DIR

RetroArch runs under dbus-run-session (1.14 aborts without a D-Bus session)
with the null video, audio and input drivers, its hotkeys off (F1 would open
its menu, Escape would quit) and the game focus on, so that every key is the
core's.

1. Frames and sound: a run of --max-frames recorded losslessly (ffv1 video,
   pcm_s16le sound, bgr0 pixels); its frames, duplicates left out, and its
   SID samples are checked against the scripted host on the core's clock
   rule by REFERENCE (libretro_reference). While recording, RetroArch gives
   the core its reference frame time, 16666 us, every run: that is the rule.
2. A START press through RetroArch's network remote (UDP) ends the intro,
   and a later one the reader: the core then asks RetroArch to shut down,
   and it does, long before its --max-frames.
"""
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import time

RECORD_RUNS = 360      # about 6 s at 60 runs a second: the opening and the intro
START_RUNS = 1800      # the limit of the START run; it ends well before
FRAME_USEC = 16666     # RetroArch's frame time while it records
JOYPAD, START = 1, 3   # RETRO_DEVICE_JOYPAD, RETRO_DEVICE_ID_JOYPAD_START


def config(work, extra):
    settings = {
        "video_driver": "null", "audio_driver": "null", "input_driver": "null",
        "input_joypad_driver": "null", "menu_driver": "rgui",
        "input_menu_toggle": "nul", "input_exit_emulator": "nul", "input_enable_hotkey": "nul",
        "input_auto_game_focus": "1", "config_save_on_exit": "false",
        "libretro_log_level": "1", "vrr_runloop_enable": "true",
        "libretro_info_path": INFO_DIR,
        "savefile_directory": work, "savestate_directory": work, "system_directory": work,
        "screenshot_directory": work, "content_history_path": os.path.join(work, "history.lpl"),
    }
    settings.update(extra)
    path = os.path.join(work, "retroarch.cfg")
    with open(path, "w") as f:
        for key, value in settings.items():
            f.write(f'{key} = "{value}"\n')
    return path


def retroarch(work, cfg, frames, *extra):
    """RetroArch in a session of its own, its log in WORK/retroarch.log."""
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=work, XDG_RUNTIME_DIR=work)
    log = open(os.path.join(work, "retroarch.log"), "w")
    return subprocess.Popen(
        ["dbus-run-session", "--", "retroarch", f"--config={cfg}", "-L", CORE, f"--max-frames={frames}", "-v", *extra],
        cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


def finish(run, work, seconds):
    """Waits for the run for `seconds` at most, then ends its whole session; its log."""
    try:
        run.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGKILL)
        run.wait()
    with open(os.path.join(work, "retroarch.log")) as f:
        return f.read()


def check_frames_and_sound(work):
    record_cfg = os.path.join(work, "record.cfg")
    with open(record_cfg, "w") as f:
        f.write("vcodec = ffv1\nacodec = pcm_s16le\nformat = matroska\npix_fmt = bgr0\n")
    movie = os.path.join(work, "run.mkv")
    started = time.monotonic()
    run = retroarch(work, config(work, {}), RECORD_RUNS, "--max-frames-ss",
                    f"--max-frames-ss-path={os.path.join(work, 'last.png')}",
                    f"--record={movie}", f"--recordconfig={record_cfg}")
    log = finish(run, work, 120)
    print(f"recorded run: {time.monotonic() - started:.1f} s")
    if run.returncode != 0:
        sys.exit(f"RetroArch ended with {run.returncode}:\n{log[-3000:]}")
    found = re.search(r"the clock starts at (\S+) s", log)
    if not found:
        sys.exit("the core logged no clock start:\n" + log[-3000:])
    video, sound = os.path.join(work, "video.raw"), os.path.join(work, "sound.raw")
    for stream, out, fmt in (("0:v", video, ["-f", "rawvideo", "-pix_fmt", "bgr0"]),
                             ("0:a", sound, ["-f", "s16le", "-acodec", "pcm_s16le"])):
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-map", stream, *fmt, out], check=True)
    check = subprocess.run([REFERENCE, found.group(1), str(FRAME_USEC), video, sound], text=True,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    print(check.stdout, end="")
    if check.returncode != 0:
        sys.exit("the recorded run is not the scripted host's")


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def check_start_through_the_remote(work):
    port = free_udp_port()
    # quit_on_close_content: RetroArch quits, instead of opening its menu, once the core shuts down.
    cfg = config(work, {"quit_on_close_content": "1", "network_remote_enable": "true", "network_remote_enable_user_p1": "true",
                        "network_remote_base_port": str(port)})
    started = time.monotonic()
    run = retroarch(work, cfg, START_RUNS)
    pad = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # RetroArch's struct remote_message: port, device, index, id, state (20 bytes with padding).
    def send(state):
        pad.sendto(struct.pack("=iiiiHxx", 0, JOYPAD, 0, START, state), ("127.0.0.1", port))
    presses = 0
    while run.poll() is None and time.monotonic() - started < 25:
        time.sleep(0.4)
        send(1)
        time.sleep(0.2)
        send(0)
        presses += 1
    log = finish(run, work, 5)
    seconds = time.monotonic() - started
    print(f"START run: {seconds:.1f} s, {presses} presses")
    if "SHUTDOWN" not in log:
        sys.exit("the core did not ask to shut down: START did not reach the reader\n" + log[-3000:])
    if seconds > 25:
        sys.exit("RetroArch did not quit when the core shut down")


if __name__ == "__main__":
    CORE, INFO_DIR, REFERENCE, WORK = sys.argv[1:5]
    os.makedirs(WORK, exist_ok=True)
    check_frames_and_sound(WORK)
    check_start_through_the_remote(WORK)
    print("RetroArch runs the core")
