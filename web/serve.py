#!/usr/bin/python3
"""Serves the web build on localhost: serve.py FOLDER [PORT] [--log] (port 0: any free one).

Every answer carries the two cross-origin isolation headers (the page runs threads). A file with
a pre-compressed FILE.gz beside it is sent compressed to a browser that accepts gzip. Every
answer, compressed or not, carries a validator (ETag and Last-Modified) and a conditional request
for an unchanged file gets "304 Not Modified"; files whose names carry a content hash
(NAME.0123456789abcdef.EXT) may be kept for a year, the others are asked about on each load.
With --log, one line per answer on standard output: "sent STATUS BYTES PATH".
Prints "serving http://127.0.0.1:PORT/" once listening."""
import email.utils
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9.]+$")
LOG = False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        path = self.path.split("?", 1)[0]
        if HASHED.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            return super().send_head()
        gz = path + ".gz"
        compressed = os.path.isfile(path) and os.path.isfile(gz) and "gzip" in self.headers.get("Accept-Encoding", "")
        source = gz if compressed else path
        try:
            f = open(source, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        # The compressed copy has a validator of its own: a cache that holds one form must not
        # take the other for it.
        etag = f'"{int(stat.st_mtime_ns):x}-{stat.st_size:x}{"-gz" if compressed else ""}"'
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        wanted = self.headers.get("If-None-Match")
        since = self.headers.get("If-Modified-Since")
        unchanged = False
        if wanted is not None:
            unchanged = etag in [t.strip() for t in wanted.split(",")] or wanted.strip() == "*"
        elif since is not None:
            try:
                unchanged = int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                unchanged = False
        if unchanged:
            f.close()
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self._sending = stat.st_size  # logged by send_response
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return f

    def log_request(self, code="-", size="-"):
        if LOG:
            sent = getattr(self, "_sending", 0) if str(code) == "200" else 0
            print(f"sent {code} {sent} {self.path}", flush=True)
        self._sending = 0

    def log_message(self, *args):
        pass


def main():
    global LOG
    args = [a for a in sys.argv[1:] if a != "--log"]
    LOG = len(args) != len(sys.argv) - 1
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"serve: {folder} has no index.html; build it with scripts/web.sh build")
    os.chdir(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
