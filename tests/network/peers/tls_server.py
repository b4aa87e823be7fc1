#!/usr/bin/env python3
"""A TLS server on 127.0.0.1 for the client tests. Prints JSON lines on standard output:

  {"event": "listening", "port": N}
  {"event": "request", "conn": i, "line": "GET /path HTTP/1.1", "bodyBytes": n, "clientFingerprint": "..."}
  {"event": "closed", "conn": i, "bytes": total bytes received after the handshake}

Options: --cert/--key (server identity), --status, --body, --content-type, --delay (seconds before
each answer), --silent (accept TCP connections but never start TLS), --client-ca (ask for a client
certificate signed by this file). For request bodies: --hold (stop reading after the header for
this many seconds), --early (answer right after the header, then read and drop the body),
--reset-after N (reset the connection once N body bytes have arrived). --addresses N listens on
127.0.0.1 to 127.0.0.N, all on the same port. --endless body|chunked|headers answers each request
with a body, chunks or header lines that never end, until the client closes.
"""
import argparse
import hashlib
import json
import socket
import ssl
import struct
import sys
import threading
import time

lock = threading.Lock()


def emit(obj):
    with lock:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()


def serve(conn_id, raw, ctx, a):
    total = 0
    sock = None
    try:
        if a.silent:
            raw.settimeout(30)
            while raw.recv(4096):
                pass
            return
        sock = ctx.wrap_socket(raw, server_side=True)
        der = sock.getpeercert(binary_form=True)
        client_fp = hashlib.sha1(der).hexdigest() if der else None
        buf = b""
        while True:
            while b"\r\n\r\n" not in buf:
                piece = sock.recv(65536)
                if not piece:
                    return
                total += len(piece)
                buf += piece
            head, _, buf = buf.partition(b"\r\n\r\n")
            lines = head.split(b"\r\n")
            length = 0
            for line in lines[1:]:
                k, _, v = line.partition(b":")
                if k.strip().lower() == b"content-length":
                    length = int(v)
            if a.hold:
                emit({"event": "holding", "conn": conn_id})
                time.sleep(a.hold)
                return
            if a.early:
                emit({"event": "request", "conn": conn_id, "line": lines[0].decode(), "bodyBytes": -1,
                      "clientFingerprint": client_fp})
                sock.sendall(f"HTTP/1.1 {a.status} X\r\ncontent-type: {a.content_type}\r\n"
                             f"content-length: {len(a.body)}\r\nconnection: close\r\n\r\n".encode() + a.body.encode())
                while sock.recv(65536):
                    pass
                return
            while len(buf) < length:
                if a.reset_after is not None and len(buf) >= a.reset_after:
                    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    return
                piece = sock.recv(65536)
                if not piece:
                    return
                total += len(piece)
                buf += piece
            body, buf = buf[:length], buf[length:]
            emit({"event": "request", "conn": conn_id, "line": lines[0].decode(), "bodyBytes": len(body),
                  "clientFingerprint": client_fp})
            if a.delay:
                time.sleep(a.delay)
            if a.endless:
                endless(sock, a.endless)
                return
            out = a.body.replace("{bodyBytes}", str(len(body))).encode()
            sock.sendall(f"HTTP/1.1 {a.status} X\r\ncontent-type: {a.content_type}\r\n"
                         f"content-length: {len(out)}\r\n\r\n".encode() + out)
    except (OSError, ssl.SSLError):
        pass
    finally:
        emit({"event": "closed", "conn": conn_id, "bytes": total})
        try:
            (sock or raw).close()
        except OSError:
            pass


def endless(sock, kind):
    block = b"z" * 65536
    if kind == "body":
        sock.sendall(b"HTTP/1.1 200 X\r\ncontent-type: application/json\r\ncontent-length: 100000000000\r\n\r\n")
    elif kind == "chunked":
        sock.sendall(b"HTTP/1.1 200 X\r\ncontent-type: application/json\r\ntransfer-encoding: chunked\r\n\r\n")
        block = b"%x\r\n" % len(block) + block + b"\r\n"
    else:
        sock.sendall(b"HTTP/1.1 200 X\r\n")
        block = b"x-filler: " + b"z" * 100 + b"\r\n"
        block = block * (65536 // len(block))
    while True:
        sock.sendall(block)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--status", type=int, default=200)
    p.add_argument("--body", default='{"ok":true}')
    p.add_argument("--content-type", default="application/json")
    p.add_argument("--delay", type=float, default=0)
    p.add_argument("--silent", action="store_true")
    p.add_argument("--client-ca")
    p.add_argument("--hold", type=float, default=0)
    p.add_argument("--early", action="store_true")
    p.add_argument("--reset-after", type=int)
    p.add_argument("--addresses", type=int, default=1)
    p.add_argument("--endless", choices=["body", "chunked", "headers"])
    p.add_argument("--tls12")
    a = p.parse_args()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if a.tls12:
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        ctx.set_ciphers(a.tls12)
    if not a.silent:
        ctx.load_cert_chain(a.cert, a.key)
        if a.client_ca:
            # Ask for a client certificate (the client's own self-signed one is the only trusted root).
            ctx.verify_mode = ssl.CERT_OPTIONAL
            ctx.load_verify_locations(cafile=a.client_ca)
    listeners = []
    port = 0
    for i in range(1, a.addresses + 1):
        listener = socket.socket()
        listener.bind(("127.0.0.%d" % i, port))
        listener.listen(64)
        port = listener.getsockname()[1]
        listeners.append(listener)
    counter = [0]

    def accept(listener):
        while True:
            raw, _ = listener.accept()
            with lock:
                counter[0] += 1
                conn_id = counter[0]
            threading.Thread(target=serve, args=(conn_id, raw, ctx, a), daemon=True).start()

    for listener in listeners[1:]:
        threading.Thread(target=accept, args=(listener,), daemon=True).start()
    emit({"event": "listening", "port": port})
    accept(listeners[0])


if __name__ == "__main__":
    main()
