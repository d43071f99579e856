#!/usr/bin/env python3
"""Plays the browser build in headless Chromium and checks what a player on a
phone would: the download is compressed, the page draws, a touch drag walks the swordsman, the bot clears
a level, a reload keeps the level reached, and nothing reaches the console as
an error. Then the same input script runs headless in the browser and on the
desktop, and their reports are compared; frame times of both are printed side
by side.

    python3 tests/web/web_test.py --site build/web --desktop build/release/game/zarvik
        [--screenshot docs/screenshots/web_390x844.png] [--json out.json]

Each run has its own temporary folder (site links, browser profile, desktop
data), and the server listens on a free loopback port.
"""
import argparse
import gzip
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

WIDTH, HEIGHT = 390, 844

# A drag up the screen and then to the right, held, released: the same events
# for both platforms (positions in percent of the screen).
INPUT_SCRIPT = """\
# walk forward, then to the right, then let go
30f  down 50% 30%
+1f  drag 50% 42% 0.3s
+90f drag 62% 40% 0.3s
+90f up
+30f down 50% 30%
+1f  drag 40% 38% 0.3s
+120f up
"""
SCRIPT_FRAMES = 480

# Report fields that must match between platforms (frame times may not).
COMPARED = ["frames", "fixedSteps", "exitCode", "errors", "levels", "moments", "user"]


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print(f"  ok: {message}")


def png_pixels(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def distinct_colours(path, step=4):
    w, h, ch, rows = png_pixels(path)
    seen = set()
    for y in range(0, h, step):
        row = rows[y]
        for x in range(0, w, step):
            seen.add(bytes(row[x * ch:x * ch + 3]))
    return len(seen)


def state(browser):
    text = browser.eval("typeof Module !== 'undefined' && Module.ccall ? Module.ccall('zarvik_state', 'string') : null")
    return json.loads(text) if text else None


def wait_state(browser, predicate, timeout, what):
    deadline = time.monotonic() + timeout
    s = None
    while time.monotonic() < deadline:
        try:
            s = state(browser)
        except Exception:  # the page may be between loads
            s = None
        if s and predicate(s):
            return s
        browser.pump(0.25)
    raise Failure(f"timed out after {timeout} s waiting for {what} (last state: {s})")


def start_server(site, root):
    """Serves a folder of links to the built site plus the input script."""
    served = os.path.join(root, "site")
    os.makedirs(served)
    for name in os.listdir(site):
        os.symlink(os.path.abspath(os.path.join(site, name)), os.path.join(served, name))
    with open(os.path.join(served, "input.txt"), "w") as f:
        f.write(INPUT_SCRIPT)
    port_file = os.path.join(root, "port")
    serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")
    proc = subprocess.Popen([sys.executable, serve, "--dir", served, "--port", "0", "--quiet",
                             "--port-file", port_file], stdout=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(port_file) and open(port_file).read():
            return proc, int(open(port_file).read())
        time.sleep(0.05)
    proc.kill()
    raise Failure("the static server did not start")


def compressed_download(base, root, args, results):
    """The big files go out gzip-encoded to a browser that takes them, and
    decode to exactly the built files."""
    print("compressed download")
    sent, built = 0, 0
    for name in ("zarvik.data", "zarvik.wasm", "zarvik.js"):
        request = urllib.request.Request(base + name, headers={"Accept-Encoding": "gzip"})
        with urllib.request.urlopen(request, timeout=60) as response:
            encoding = response.headers.get("Content-Encoding")
            body = response.read()
        with open(os.path.join(args.site, name), "rb") as f:
            original = f.read()
        check(encoding == "gzip", f"{name} is sent gzip-encoded (got {encoding})")
        check(gzip.decompress(body) == original, f"{name} decodes to the built file")
        sent += len(body)
        built += len(original)
    results["downloadBytes"] = {"sent": sent, "built": built}
    check(sent < built / 2, f"the download is {sent / 1e6:.1f} MB for {built / 1e6:.1f} MB of files")


def hold(browser, until, keep_moving, timeout=120):
    """Keeps the pointer where it is until the game's clock reaches `until`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        s = state(browser)
        if s["time"] >= until:
            return s
        keep_moving()
        browser.pump(0.05)
    raise Failure(f"the game's clock did not reach {until:.1f} s")


def hips_distance(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def play_in_browser(base, root, args, results):
    """Load, touch drag, bot clear, reload: one browser profile throughout."""
    browser = Browser(WIDTH, HEIGHT, scale=1.0, touch=True, profile=os.path.join(root, "profile"))
    try:
        print("load")
        browser.goto(base + "index.html")
        s = wait_state(browser, lambda s: s["running"] and s["frames"] > 60 and s["playerHips"], 90,
                       "the first level to run")
        check(s["level"] == 0, f"a new player starts at level index 0 (got {s['level']})")
        browser.pump(1.0)
        shot = os.path.join(root, "load.png")
        browser.screenshot(shot)
        colours = distinct_colours(shot)
        check(colours > 40, f"the canvas is not blank after load ({colours} distinct colours)")

        print("touch drag")
        # Held for game time, not wall time: a loaded machine draws few frames.
        start = wait_state(browser, lambda s: s["playerHips"], 10, "a player")
        x, y = WIDTH / 2, HEIGHT * 0.7
        browser.touch("touchStart", x, y)
        for i in range(1, 16):
            browser.touch("touchMove", x, y - 6 * i)
            browser.pump(0.03)
        end = hold(browser, start["time"] + 2.5, lambda: browser.touch("touchMove", x, y - 90))
        if args.screenshot:  # mid-walk, the stick under the finger
            os.makedirs(os.path.dirname(os.path.abspath(args.screenshot)), exist_ok=True)
            browser.screenshot(args.screenshot)
        browser.touch("touchEnd", x, y - 90)
        walked = hips_distance(start["playerHips"], end["playerHips"])
        check(walked > 1.0, f"a touch drag walks the player ({walked:.2f} m in {end['time'] - start['time']:.1f} s)")

        print("mouse drag")
        start = state(browser)
        browser.mouse("mousePressed", x, y)
        for i in range(1, 16):
            browser.mouse("mouseMoved", x, y - 6 * i)
            browser.pump(0.03)
        end = hold(browser, start["time"] + 3.0, lambda: browser.mouse("mouseMoved", x, y - 90))
        browser.mouse("mouseReleased", x, y - 90)
        walked = hips_distance(start["playerHips"], end["playerHips"])
        check(walked > 0.5, f"a mouse drag walks the player too ({walked:.2f} m in {end['time'] - start['time']:.1f} s)")

        print("autoplay")
        browser.goto(base + "index.html?autoplay=1")
        browser.pump(6.0)
        results["browserRafMs"] = browser.eval(
            "new Promise(r => { let n = 0, t0 = 0; function f(t) { if (n === 0) t0 = t;"
            " if (++n > 60) r((t - t0) / 60); else requestAnimationFrame(f); } requestAnimationFrame(f); })")
        results["browserFrameTime"] = state(browser)["frameTimes"]
        t0 = time.monotonic()
        s = wait_state(browser, lambda s: any(l.get("result") == "cleared" for l in s["levels"]), 300,
                       "the bot to clear a level")
        # Frozen right after the clear (the next one is seconds of play away),
        # so the level reached is known exactly before the reload.
        browser.eval("Module.pauseMainLoop()")
        check(browser.wait_for("!Module.storageBusy()", 10), "the save reached IndexedDB")
        s = state(browser)
        cleared = [l["name"] for l in s["levels"] if l.get("result") == "cleared"]
        check(bool(cleared), f"the bot clears {', '.join(cleared)} ({time.monotonic() - t0 + 6:.0f} s)")
        reached = s["level"]
        check(reached >= 1, f"clearing moves the level index on ({reached})")

        print("reload")
        browser.goto(base + "index.html")
        s = wait_state(browser, lambda s: s["running"] and s["level"] is not None and s["frames"] > 10, 90,
                       "the game after a reload")
        check(s["level"] == reached, f"a reload keeps the level index ({s['level']} == {reached})")
        browser.pump(1.0)
    finally:
        results["console"] = browser.console
        results["exceptions"] = browser.exceptions
        browser.close()
    errors = [t for level, t in browser.console if level == "error"]
    check(not errors and not browser.exceptions,
          f"no error reached the console ({len(errors)} errors, {len(browser.exceptions)} exceptions)"
          + ("".join("\n    " + e for e in errors + browser.exceptions)))


def browser_report(base, root, query, name):
    browser = Browser(WIDTH, HEIGHT, profile=os.path.join(root, "profile-" + name))
    try:
        browser.goto(base + "index.html" + query)
        if not browser.wait_for("window.zarvik && zarvik.ended !== null", 240):
            raise Failure(f"the scripted browser run {name} did not end")
        return json.loads(browser.eval("Module.readFile('/run/report.json')"))
    finally:
        browser.close()


def desktop_report(args, root, extra, name):
    script = os.path.join(root, "input.txt")
    with open(script, "w") as f:
        f.write(INPUT_SCRIPT)
    report = os.path.join(root, name + ".json")
    subprocess.run([args.desktop, "--input-script", script, "--data-dir", os.path.join(root, "data-" + name),
                    "--report", report] + extra,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    return json.load(open(report))


def scripted_reports(base, root, args, results):
    """The same input script headless in the browser and on the desktop.

    Everything must match, to the bit: both builds link the same maths
    functions (zk_libm), so the physics runs the same operations on the same
    numbers. A chaotic ragdoll grows any last-bit difference into metres
    within seconds, so the long run is what would show one."""
    print("scripted run: browser vs desktop")
    for frames, name in ((3, "short"), (SCRIPT_FRAMES, "long")):
        query = f"?headless=1&seed=1&frames={frames}&input-script=input.txt&report=1"
        web = browser_report(base, root, query, name)
        desktop = desktop_report(args, root, ["--headless", "--seed", "1", "--frames", str(frames)], name)
        results[f"scripted_{name}"] = {"browser": web, "desktop": desktop}
        check(desktop.get("playerHips") is not None and web.get("playerHips") is not None,
              f"both {frames}-frame runs end with a player")
        gap = hips_distance(web["playerHips"], desktop["playerHips"]) + abs(web["playerHips"][1] - desktop["playerHips"][1])
        results[f"scripted_{name}"]["hipsGapMetres"] = gap
        differing = [k for k in COMPARED if web.get(k) != desktop.get(k)]
        results[f"scripted_{name}"]["differing"] = differing
        for k in COMPARED:
            print(f"  {frames:4} frames {k:11} {'same' if k not in differing else 'DIFFERENT'}: "
                  f"browser {json.dumps(web.get(k))[:90]} / desktop {json.dumps(desktop.get(k))[:90]}")
        check(not differing, f"{frames} frames: the same levels, results, steps and record on both")
        check(gap < 1e-6, f"{frames} frames: the player's hips agree to {gap:.2e} m")


def desktop_frame_time(args, root, results):
    """The desktop's frame time with the bot playing in a window (Xvfb, Mesa's
    software GL): headless runs draw only the frames they save."""
    data = os.path.join(root, "desktop-frames")
    report = os.path.join(root, "desktop-frames.json")
    command = [args.desktop, "--autoplay", "--frames", "900", "--data-dir", data, "--report", report]
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            print("  (no display and no xvfb-run: desktop frame time skipped)")
            return
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, env=env)
    results["desktopFrameTime"] = json.load(open(report))["frameTimes"]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--site", default="build/web")
    p.add_argument("--desktop", default="build/release/game/zarvik")
    p.add_argument("--screenshot", help="keep the loaded page's screenshot here")
    p.add_argument("--json", help="write the measurements here")
    args = p.parse_args()
    for path in (os.path.join(args.site, "index.html"), args.desktop):
        if not os.path.exists(path):
            print(f"web_test: missing {path}", file=sys.stderr)
            return 2
    root = tempfile.mkdtemp(prefix="zk-web-test-")
    server, port = start_server(args.site, root)
    base = f"http://127.0.0.1:{port}/"
    results = {}
    failures = []
    try:
        steps = (compressed_download, play_in_browser, scripted_reports)
        for step in steps:
            try:
                step(base, root, args, results)
            except Failure as e:
                print(f"  FAILED: {e}")
                failures.append(str(e))
        try:
            desktop_frame_time(args, root, results)
        except (subprocess.SubprocessError, OSError, KeyError, ValueError) as e:
            print(f"  (desktop frame time not measured: {e})")
        b, d, raf = results.get("browserFrameTime", {}), results.get("desktopFrameTime", {}), results.get("browserRafMs")
        print("frame time with the bot playing (work per frame: tick and draw calls)")
        print(f"  browser (Chromium, SwiftShader WebGL2): mean {b.get('meanMs', 0):.2f} ms, "
              f"p95 {b.get('p95Ms', 0):.2f} ms over {b.get('count', 0)} frames; "
              f"animation frame every {raf or 0:.2f} ms")
        print(f"  desktop (Mesa llvmpipe, Xvfb window):   mean {d.get('meanMs', 0):.2f} ms, "
              f"p95 {d.get('p95Ms', 0):.2f} ms over {d.get('count', 0)} frames")
    finally:
        server.terminate()
        server.wait()
        if args.json:
            results["failures"] = failures
            with open(args.json, "w") as f:
                json.dump(results, f, indent=1)
        shutil.rmtree(root, ignore_errors=True)
    passed = len(steps) - len(failures)
    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
