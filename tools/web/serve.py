#!/usr/bin/env python3
"""Serves the browser build as a static host with compression would: each
file's .br or .gz copy (tools/web/site.py writes them) to a browser that
accepts that encoding, with its Content-Encoding and its own type, else the
file as it is. Prints the address, what a first visit transfers, and a line
for every response (status, path, encoding, bytes sent), which the browser
test reads to add up a visit.

usage: serve.py BUILD_WEB_DIR [--port N] [--bind ADDRESS]
"""
import argparse
import json
import re
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
         ".ico": "image/x-icon", ".webmanifest": "application/manifest+json", ".json": "application/json"}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # best first


def chosen(path, accepted):
    """The copy of `path` to send and its encoding, for an Accept-Encoding header."""
    names = {part.split(";")[0].strip() for part in accepted.split(",")}
    for encoding, suffix in ENCODINGS:
        if encoding in names and Path(str(path) + suffix).is_file():
            return Path(str(path) + suffix), encoding
    return path, None


def site_files(root):
    """The files the service worker keeps (its list, from sw.js), and sw.js itself."""
    text = (root / "sw.js").read_text()
    match = re.search(r"^const FILES = (.*);$", text, re.M)
    if not match:
        sys.exit(f"serve: {root / 'sw.js'} has no file list")
    return [f["url"] for f in json.loads(match.group(1))] + ["sw.js"]


def first_visit_bytes(root, accepted):
    return sum(chosen(root / name, accepted)[0].stat().st_size for name in site_files(root))


class Handler(BaseHTTPRequestHandler):
    root = Path(".")
    site = set()  # only the site's files: not the build's own (CMakeCache.txt, the sources)

    def send(self, body):
        name = self.path.split("?")[0].split("#")[0]
        name = "index.html" if name == "/" else name.lstrip("/")
        path = self.root / name
        if name not in self.site or not path.is_file():
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.log(404, name, None, 0)
            return
        sent, encoding = chosen(path, self.headers.get("Accept-Encoding", ""))
        data = sent.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # Ask again every time: the service worker, not the HTTP cache, keeps the game for offline play.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.log(200, name, encoding, len(data) if body else 0)

    def do_GET(self):
        self.send(True)

    def do_HEAD(self):
        self.send(False)

    def log(self, status, name, encoding, sent):
        print(f"serve: {status} /{name} {encoding or 'identity'} {sent}", flush=True)

    def log_message(self, *args):
        pass  # one line a response, above


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=8023)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    Handler.root = Path(args.root).resolve()
    if not (Handler.root / "sw.js").is_file():
        sys.exit(f"serve: {Handler.root} has no sw.js: run `make web` first")
    Handler.site = set(site_files(Handler.root))
    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    host, port = server.server_address[:2]
    sizes = {label: first_visit_bytes(Handler.root, accepted) / 1e6
             for label, accepted in [("brotli", "br, gzip"), ("gzip", "gzip"), ("plain", "")]}
    print(f"minihaul on http://{host}:{port}/", flush=True)
    print("serve: a first visit transfers " + ", ".join(f"{mb:.2f} MB ({label})" for label, mb in sizes.items()) +
          " (the service worker's files; the page's own few kB come twice)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
