#!/usr/bin/env python3
"""Serves the web build's site (build/web/site) on 127.0.0.1, as a static host would: each file
gzip-compressed once, before the first page asks (a rebuilt file again when asked), for clients that
accept it, with the right types. Stops on Ctrl+C.

    web/serve.py [--port N] [--root DIR] [--quiet]
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
         '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png'}


class Site:
    """The site's files, read and compressed on first request (a rebuild is seen by mtime)."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.cache = {}
        self.lock = threading.Lock()

    def compress_all(self):
        """Compresses every file now, as a static host keeps them compressed, so no page waits for it."""
        for folder, _, names in os.walk(self.root):
            for name in names:
                self.get('/' + os.path.relpath(os.path.join(folder, name), self.root))

    def get(self, url_path):
        rel = url_path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            return None
        mtime = os.stat(path).st_mtime_ns
        with self.lock:
            entry = self.cache.get(path)
            if entry is None or entry[0] != mtime:
                with open(path, 'rb') as f:
                    body = f.read()
                entry = (mtime, body, gzip.compress(body, 6))
                self.cache[path] = entry
        return TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'), entry[1], entry[2]


def make_handler(site, quiet):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            found = site.get(self.path)
            if found is None:
                self.send_error(404)
                return
            kind, plain, packed = found
            use_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
            body = packed if use_gzip else plain
            self.send_response(200)
            self.send_header('Content-Type', kind)
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Cache-Control', 'no-cache')
            if use_gzip:
                self.send_header('Content-Encoding', 'gzip')
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, fmt, *args):
            if not quiet:
                super().log_message(fmt, *args)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..', 'build', 'web', 'site'))
    parser.add_argument('--quiet', action='store_true')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, 'index.html')):
        sys.exit(f'web-serve: no site in {args.root}: run scripts/web-build first')
    site = Site(args.root)
    site.compress_all()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), make_handler(site, args.quiet))
    print(f'Bubble Siege is served at http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
