#!/usr/bin/env python3
"""Serves the built web page (build/wasm/app/site) as a web server should.

    scripts/serve_page.py SITE_DIR [--bind ADDRESS] [--port N]

Only the page's own files are served, never a listing, a folder or a path outside
the site; each goes out precompressed (.br, else .gz, as the browser accepts) with
its own Content-Type and Content-Encoding. The page and its service worker are
checked on every visit; the files the page asks for under its version are kept.
With --port 0 a free port is taken. The line "serving SITE_DIR on PORT" tells which.
"""

import argparse
import http.server
import pathlib
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, parameters = part.strip().partition(";")
        quality = parameters.strip()
        if quality.startswith("q=") and float(quality[2:] or 0) == 0:
            continue
        codings.add(name.strip().lower())
    return codings


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "garage-page"
    files = {}  # the URL path -> the file, made once from the site folder

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        file = self.files.get("/index.html" if path == "/" else path)
        if file is None:
            self.send_error(404)
            return
        coding, body = None, file
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            packed = file.with_name(file.name + suffix)
            if name in codings and packed.is_file():
                coding, body = name, packed
                break
        data = body.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[file.suffix])
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(data)))
        # What the page asks for under its build's version never changes.
        versioned = urllib.parse.parse_qs(url.query).get("v")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
        self.end_headers()
        if send_body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        pass


def site_files(root):
    """The page's files by URL path: what the site folder holds, but not its packed forms."""
    files = {}
    for file in root.rglob("*"):
        if file.is_file() and file.suffix in TYPES:
            files["/" + file.relative_to(root).as_posix()] = file
    return files


def main(argv):
    parser = argparse.ArgumentParser(description="Serves the built web page.")
    parser.add_argument("site")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    options = parser.parse_args(argv[1:])
    root = pathlib.Path(options.site).resolve()
    if not (root / "index.html").is_file():
        sys.exit(f"serve_page: no web page in {root} (build it with scripts/web.sh --build-only)")
    PageHandler.files = site_files(root)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), PageHandler)
    print(f"serving {root} on {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
