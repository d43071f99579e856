#!/usr/bin/env python3
"""Time from opening the browser build's page to its first frame, over a
link throttled to a phone's speed (Chromium's network emulation), served by
web/serve.py. Most of it is the download of the game's files.

    python3 bench/web/load.py [--site build/web] [--mbit 20] [--latency-ms 40] [--runs 3]
        [--serve web/serve.py]

Each run has a fresh browser profile (nothing cached) and a fresh server.
Prints each run and the median."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from cdp import Browser  # noqa: E402

FRAMES = "typeof Module !== 'undefined' && Module.ccall ? " \
         "JSON.parse(Module.ccall('zarvik_state', 'string')).frames : 0"


def one_run(args):
    root = tempfile.mkdtemp(prefix="zk-web-load-")
    port_file = os.path.join(root, "port")
    server = subprocess.Popen([sys.executable, args.serve, "--dir", args.site, "--port", "0",
                               "--quiet", "--port-file", port_file], stdout=subprocess.DEVNULL)
    browser = None
    try:
        deadline = time.monotonic() + 10
        while not (os.path.exists(port_file) and open(port_file).read()):
            if time.monotonic() > deadline:
                raise RuntimeError("the static server did not start")
            time.sleep(0.05)
        browser = Browser(390, 844, profile=os.path.join(root, "profile"))
        browser.page("Network.enable")
        bytes_per_s = args.mbit * 1e6 / 8
        browser.page("Network.emulateNetworkConditions", offline=False, latency=args.latency_ms,
                     downloadThroughput=bytes_per_s, uploadThroughput=bytes_per_s)
        start = time.monotonic()
        browser.goto(f"http://127.0.0.1:{open(port_file).read()}/index.html")
        while time.monotonic() - start < 300:
            try:
                if browser.eval(FRAMES):
                    return time.monotonic() - start
            except Exception:  # the page is still loading its script
                pass
            browser.pump(0.05)
        raise RuntimeError("no frame within 300 s")
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--site", default=os.path.join(ROOT, "build", "web"))
    p.add_argument("--serve", default=os.path.join(ROOT, "web", "serve.py"))
    p.add_argument("--mbit", type=float, default=20.0, help="link speed, both ways")
    p.add_argument("--latency-ms", type=float, default=40.0)
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    times = []
    for i in range(args.runs):
        times.append(one_run(args))
        print(f"run {i + 1}: first frame after {times[-1]:.2f} s")
    print(f"median of {args.runs}: {statistics.median(times):.2f} s at {args.mbit:g} Mbit/s, "
          f"{args.latency_ms:g} ms latency")


if __name__ == "__main__":
    sys.exit(main())
