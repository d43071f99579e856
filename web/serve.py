#!/usr/bin/env python3
"""A small static server for the browser build: the right types for .wasm and
.data, no caching (a rebuilt game is what a reload gets), and the game's big
files gzip-encoded for a browser that takes them: the asset package shrinks
about four times (its meshes are text), and on a phone over Wi-Fi the
download is most of the start."""
import argparse
import functools
import gzip
import http.server
import os
import threading

# Compressed bodies by path, for as long as the file is unchanged.
_compressed = {}
_compressed_lock = threading.Lock()


def compressed_body(path):
    stat = os.stat(path)
    key = (stat.st_mtime_ns, stat.st_size)
    with _compressed_lock:
        cached = _compressed.get(path)
        if cached and cached[0] == key:
            return cached[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        _compressed[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }
    compressible = (".data", ".wasm", ".js")

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.endswith(self.compressible) and os.path.isfile(path)):
            return super().send_head()
        body = compressed_body(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self._gzip_body = body
        return None

    def do_GET(self):
        self._gzip_body = None
        super().do_GET()
        if self._gzip_body is not None:
            self.wfile.write(self._gzip_body)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--port-file", help="write the port here once listening")
    a = parser.parse_args()
    server = http.server.ThreadingHTTPServer((a.bind, a.port), functools.partial(Handler, directory=a.dir))
    server.verbose = not a.quiet
    if a.port_file:
        with open(a.port_file, "w") as f:
            f.write(str(server.server_address[1]))
    print(f"[serve] {a.dir} on {a.bind}:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
