#!/usr/bin/env python3
"""An outside peer for the exchange tests, speaking the routes with ssl and http.client.
Prints one JSON object {"status", "body"} (or {"error"}) on standard output.

Modes:
  post    PATH [--body TEXT]                      one POST with a JSON body
  upload  PATH --size N [--chunk B] [--pause S] [--break-after B] [--pause-file F]
          a POST whose body is N bytes of a fixed pattern sent in pieces of B bytes with
          "Content-Length: N"; with --break-after the connection is closed after that many bytes;
          with --pause-file the upload stops after the first piece until the file exists
Common: --port P, --host H (default 127.0.0.1), --source ADDR (local address to connect from),
        --cert/--key (a client certificate of the peer's own)
"""
import argparse
import http.client
import json
import os
import socket
import ssl
import sys
import time


def pattern(size):
    block = bytes(range(256)) * 256
    out = bytearray()
    while len(out) < size:
        out += block
    return bytes(out[:size])


def connect(a):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    if a.cert:
        ctx.load_cert_chain(a.cert, a.key)
    source = (a.source, 0) if a.source else None
    return http.client.HTTPSConnection(a.host, a.port, timeout=60, context=ctx, source_address=source)


def result(resp):
    return {"status": resp.status, "body": resp.read().decode("utf-8", "replace")}


def mode_post(a):
    conn = connect(a)
    body = (a.body or "").encode()
    conn.request("POST", a.path, body=body, headers={"Content-Type": "application/json"})
    return result(conn.getresponse())


def mode_upload(a):
    conn = connect(a)
    data = pattern(a.size)
    conn.putrequest("POST", a.path)
    conn.putheader("Content-Type", "application/octet-stream")
    conn.putheader("Content-Length", str(a.size))
    conn.endheaders()
    sent = 0
    first = True
    while sent < a.size:
        piece = data[sent:sent + a.chunk]
        if a.break_after is not None and sent + len(piece) > a.break_after:
            piece = piece[:a.break_after - sent]
            conn.sock.sendall(piece)
            conn.sock.shutdown(socket.SHUT_RDWR)
            conn.sock.close()
            return {"broken": True, "sent": a.break_after}
        conn.sock.sendall(piece)
        sent += len(piece)
        if first and a.pause_file:
            deadline = time.monotonic() + 60
            while not os.path.exists(a.pause_file) and time.monotonic() < deadline:
                time.sleep(0.02)
        first = False
        if a.pause:
            time.sleep(a.pause)
    return result(conn.getresponse())


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["post", "upload"])
    p.add_argument("path")
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--source")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--body")
    p.add_argument("--size", type=int, default=0)
    p.add_argument("--chunk", type=int, default=65536)
    p.add_argument("--pause", type=float, default=0)
    p.add_argument("--break-after", type=int)
    p.add_argument("--pause-file")
    a = p.parse_args()
    try:
        out = mode_post(a) if a.mode == "post" else mode_upload(a)
    except Exception as e:  # the test reads what happened
        out = {"error": "%s: %s" % (type(e).__name__, e)}
    print(json.dumps(out))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
