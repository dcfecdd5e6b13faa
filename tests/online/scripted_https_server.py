#!/usr/bin/env python3
"""A loopback HTTPS server with scripted replies, for the network job tests.

    scripted_https_server.py CERT KEY ROUTES LOG

Listens on 127.0.0.1 at a free port and prints that port on its first line. ROUTES is a
JSON object read anew for every request; its keys are "host/path" (the host without its
port) and its values say how to answer:

    status       HTTP status (200)
    head_status  status of a HEAD request (status)
    body         the body text ("")
    body64       the body's bytes in base64 (in place of body)
    length       the Content-Length to declare (the body's length)
    slow         send the body in 1 KiB pieces, 50 ms apart, this many pieces
    location     a Location header

An unknown key answers 404. Every request is logged as "METHOD host/path" on its own line
in LOG before it is answered.
"""
import base64
import http.server
import json
import os
import ssl
import sys
import threading
import time

CERT, KEY, ROUTES, LOG = sys.argv[1:5]
log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, method):
        host = (self.headers.get("Host") or "").split(":")[0]
        key = host + self.path
        length = int(self.headers.get("Content-Length") or 0)
        sent = self.rfile.read(length) if length else b""
        with log_lock, open(LOG, "a") as log, open(LOG + ".bodies", "a") as bodies:
            log.write(method + " " + key + "\n")
            bodies.write(base64.b64encode(sent).decode() + "\n")
        try:
            with open(ROUTES) as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}
        route = routes.get(key, {"status": 404, "body": "not here"})
        status = route.get("status", 200)
        if method == "HEAD":
            status = route.get("head_status", status)
        if "body64" in route:
            body = base64.b64decode(route["body64"])
        else:
            body = route.get("body", "").encode()
        slow = route.get("slow", 0)
        declared = route.get("length", 1024 * slow if slow else len(body))
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(declared))
        if "location" in route:
            self.send_header("Location", route["location"])
        self.end_headers()
        if method == "HEAD":
            return
        if slow:
            for _ in range(slow):
                self.wfile.write(b"x" * 1024)
                self.wfile.flush()
                time.sleep(0.05)
        else:
            self.wfile.write(body)

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def do_HEAD(self):
        self.answer("HEAD")

    def do_GET(self):
        self.answer("GET")

    def do_POST(self):
        self.answer("POST")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def exit_with_parent():
    """The test keeps our standard input open; its end means the test has gone."""
    sys.stdin.read()
    os._exit(0)


def main():
    threading.Thread(target=exit_with_parent, daemon=True).start()
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
