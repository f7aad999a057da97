#!/usr/bin/env python3
"""Serves the browser build on loopback: serve.py DIR PORT.

The page has no threads, so it needs no cross-origin isolation; the headers are
sent anyway so that a build with shared memory runs from the same server."""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # the page's own console says what happened


def main():
    directory, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(PageHandler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
