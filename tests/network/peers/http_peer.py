#!/usr/bin/env python3
"""An outside HTTPS client for the server tests. Prints one JSON object on standard output.

Modes:
  request  METHOD PATH [--body TEXT | --body-file F | --body-size N] [--header K:V ...] [--continue]
           one request with http.client; prints status, headers, body
  raw      --send TEXT [--send TEXT ...] [--pause S]
           writes the pieces (\\r\\n escapes allowed) on one TLS connection, pausing between them,
           then reads until the server closes; prints the bytes received and the seconds it took
  tcp      a TCP connection without TLS handshake; prints whether and when the server closed it
  gone     METHOD PATH [--body TEXT]
           sends a request and closes the connection at once
  many     PATH --count N
           N concurrent connections, each one POST with its own body; prints how many echoed right
  stream   PATH --chunks N --chunk-size B [--pause S]
           a chunked upload of N pieces, pausing between them; prints status and body
  scan     --count N
           N TCP connections closed at once, before any handshake (what a port scanner does)
  hold     --count N [--sources A,B,...] [--partial]
           N idle TLS connections (with --partial: each with a request whose body never ends), from
           the source addresses in turn, then a request on a fresh connection from the first
           source; prints its status and how many held ones were closed
  trickle  --send TEXT [--send MORE] --pause S
           sends TEXT one byte at a time, S seconds apart, until the server answers or closes
           (with MORE: sends TEXT at once and trickles MORE); prints the bytes received and the
           seconds it took
  flood    PATH --count N
           pipelines up to N GET requests on one connection without reading an answer; prints
           whether the server closed the connection and how many requests were written
  tls      [--tls12 CIPHERS]
           a TLS handshake only, TLS 1.2 with the given OpenSSL cipher list or else the default;
           prints whether it succeeded and the version and cipher agreed on
  reset    --send TEXT [--send TEXT ...] [--pause S] [--read B] [--count N]
           N times: writes the pieces on a fresh TLS connection, pausing between them, reads B bytes
           of the answer, then resets the connection (SO_LINGER 0) without reading the rest
Common: --port P, --cert/--key (a client certificate to present)
"""
import argparse
import http.client
import json
import socket
import ssl
import struct
import sys
import threading
import time


CLIENT_CERT = None  # (certificate file, key file) to present, from --cert and --key


def context():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    if CLIENT_CERT:
        ctx.load_cert_chain(*CLIENT_CERT)
    return ctx


def connection(port, timeout=20):
    return http.client.HTTPSConnection("127.0.0.1", port, timeout=timeout, context=context())


def unescape(text):
    return text.encode("utf-8").decode("unicode_escape").encode("latin-1")


def answer(resp):
    body = resp.read()
    return {
        "status": resp.status,
        "headers": {k.lower(): v for k, v in resp.getheaders()},
        "body": body.decode("utf-8", "replace"),
    }


def mode_request(a):
    conn = connection(a.port, a.timeout)
    headers = dict(h.split(":", 1) for h in a.header)
    body = None
    if a.body is not None:
        body = a.body.encode()
    elif a.body_file is not None:
        with open(a.body_file, "rb") as f:
            body = f.read()
    elif a.body_size is not None:
        body = b"x" * a.body_size
    if a.cont:
        # http.client does not wait for 100 Continue by itself: do it by hand.
        conn.putrequest(a.method, a.path)
        for k, v in headers.items():
            conn.putheader(k, v)
        conn.putheader("Content-Length", str(len(body or b"")))
        conn.putheader("Expect", "100-continue")
        conn.endheaders()
        sock = conn.sock
        sock.settimeout(5)
        first = b""
        try:
            while b"\r\n\r\n" not in first:
                piece = sock.recv(1)
                if not piece:
                    break
                first += piece
        except socket.timeout:
            pass
        got_continue = first.startswith(b"HTTP/1.1 100")
        if got_continue:
            sock.sendall(body or b"")
            rest = b""
            sock.settimeout(10)
            try:
                while True:
                    piece = sock.recv(65536)
                    if not piece:
                        break
                    rest += piece
                    if b"\r\n\r\n" in rest:
                        head, _, tail = rest.partition(b"\r\n\r\n")
                        length = 0
                        for line in head.split(b"\r\n")[1:]:
                            k, _, v = line.partition(b":")
                            if k.strip().lower() == b"content-length":
                                length = int(v)
                        if len(tail) >= length:
                            break
            except socket.timeout:
                pass
            print(json.dumps({"continue": True, "raw": rest.decode("utf-8", "replace")}))
        else:
            print(json.dumps({"continue": False, "raw": first.decode("utf-8", "replace")}))
        return
    conn.request(a.method, a.path, body=body, headers=headers)
    print(json.dumps(answer(conn.getresponse())))


def mode_raw(a):
    raw = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout)
    sock = context().wrap_socket(raw)
    start = time.monotonic()
    received = b""
    error = None
    try:
        for i, piece in enumerate(a.send):
            if i:
                time.sleep(a.pause)
            sock.sendall(unescape(piece))
        while True:
            piece = sock.recv(65536)
            if not piece:
                break
            received += piece
    except (socket.timeout, ssl.SSLError, OSError) as e:
        error = type(e).__name__
    print(json.dumps({"received": received.decode("utf-8", "replace"), "seconds": time.monotonic() - start,
                      "error": error}))


def mode_tcp(a):
    # A plain TCP connection that never starts its TLS handshake.
    sock = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout)
    start = time.monotonic()
    closed = False
    try:
        closed = sock.recv(1) == b""
    except OSError:
        closed = True
    print(json.dumps({"closed": closed, "seconds": time.monotonic() - start}))


def mode_gone(a):
    raw = socket.create_connection(("127.0.0.1", a.port), timeout=10)
    sock = context().wrap_socket(raw)
    body = (a.body or "").encode()
    sock.sendall(f"{a.method} {a.path} HTTP/1.1\r\nHost: x\r\nContent-Length: {len(body)}\r\n\r\n".encode() + body)
    time.sleep(0.2)
    sock.close()
    print(json.dumps({"closed": True}))


def mode_many(a):
    results = []
    lock = threading.Lock()

    def one(i):
        try:
            conn = connection(a.port)
            text = f"body-{i}"
            conn.request("POST", a.path, body=text.encode())
            got = conn.getresponse().read().decode()
            ok = got == text
        except Exception:  # noqa: BLE001 - every failure counts as a wrong answer
            ok = False
        with lock:
            results.append(ok)

    threads = [threading.Thread(target=one, args=(i,)) for i in range(a.count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(json.dumps({"ok": sum(results), "count": a.count}))


def mode_stream(a):
    conn = connection(a.port, timeout=60)
    conn.putrequest("POST", a.path)
    conn.putheader("Transfer-Encoding", "chunked")
    conn.endheaders()
    for _ in range(a.chunks):
        piece = b"y" * a.chunk_size
        conn.send(b"%x\r\n" % len(piece) + piece + b"\r\n")
        if a.pause:
            time.sleep(a.pause)
    conn.send(b"0\r\n\r\n")
    print(json.dumps(answer(conn.getresponse())))


def mode_scan(a):
    for _ in range(a.count):
        socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout).close()
    print(json.dumps({"count": a.count}))


def mode_hold(a):
    sources = a.sources.split(",")
    held = []
    for i in range(a.count):
        raw = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout,
                                       source_address=(sources[i % len(sources)], 0))
        held.append(context().wrap_socket(raw))
        if a.partial:
            held[-1].sendall(b"POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nx")
        time.sleep(0.02)
    raw = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout, source_address=(sources[0], 0))
    sock = context().wrap_socket(raw)
    sock.sendall(b"GET /query HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    answer = b""
    while True:
        piece = sock.recv(65536)
        if not piece:
            break
        answer += piece
    time.sleep(0.3)
    closed = 0
    for s in held:
        s.settimeout(0.05)
        try:
            closed += s.recv(1) == b""
        except socket.timeout:
            pass
        except (ssl.SSLError, OSError):
            closed += 1
    status = int(answer.split(b" ")[1]) if answer.startswith(b"HTTP/1.1 ") else 0
    print(json.dumps({"status": status, "closed": closed, "held": len(held)}))


def mode_trickle(a):
    raw = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout)
    sock = context().wrap_socket(raw)
    start = time.monotonic()
    received = b""
    trickled = unescape(a.send[-1])
    if len(a.send) > 1:
        sock.sendall(unescape(a.send[0]))
    sock.setblocking(False)
    try:
        for byte in trickled:
            sock.sendall(bytes([byte]))
            deadline = time.monotonic() + a.pause
            while time.monotonic() < deadline:
                try:
                    piece = sock.recv(65536)
                    if not piece:
                        raise EOFError
                    received += piece
                except (ssl.SSLWantReadError, BlockingIOError):
                    time.sleep(0.01)
    except (EOFError, ssl.SSLError, OSError):
        pass
    print(json.dumps({"received": received.decode("utf-8", "replace"), "seconds": time.monotonic() - start}))


def mode_flood(a):
    sock = context().wrap_socket(socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout))
    batch = f"GET {a.path} HTTP/1.1\r\nHost: x\r\n\r\n".encode() * 1000
    written = 0
    closed = False
    try:
        while written < a.count:
            sock.sendall(batch)
            written += 1000
    except (socket.timeout, ssl.SSLError, OSError) as e:
        closed = not isinstance(e, socket.timeout)
    print(json.dumps({"closed": closed, "written": written}))


def mode_tls(a):
    ctx = context()
    if a.tls12:
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        ctx.set_ciphers(a.tls12)
    try:
        sock = ctx.wrap_socket(socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout))
        print(json.dumps({"ok": True, "version": sock.version(), "cipher": sock.cipher()[0]}))
        sock.close()
    except (ssl.SSLError, OSError) as e:
        print(json.dumps({"ok": False, "error": str(e)}))


def mode_reset(a):
    done = 0
    for _ in range(a.count):
        raw = socket.create_connection(("127.0.0.1", a.port), timeout=a.timeout)
        sock = context().wrap_socket(raw)
        try:
            for i, piece in enumerate(a.send):
                if i:
                    time.sleep(a.pause)
                sock.sendall(unescape(piece))
            got = 0
            while got < a.read:
                piece = sock.recv(min(65536, a.read - got))
                if not piece:
                    break
                got += len(piece)
        except (socket.timeout, ssl.SSLError, OSError):
            pass
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        sock.close()
        done += 1
    print(json.dumps({"count": done}))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode")
    p.add_argument("args", nargs="*")
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--body")
    p.add_argument("--body-size", type=int)
    p.add_argument("--body-file")
    p.add_argument("--header", action="append", default=[])
    p.add_argument("--continue", dest="cont", action="store_true")
    p.add_argument("--send", action="append", default=[])
    p.add_argument("--pause", type=float, default=0)
    p.add_argument("--timeout", type=float, default=20)
    p.add_argument("--count", type=int, default=1)
    p.add_argument("--chunks", type=int, default=1)
    p.add_argument("--chunk-size", type=int, default=1024)
    p.add_argument("--sources", default="127.0.0.1")
    p.add_argument("--read", type=int, default=0)
    p.add_argument("--tls12")
    p.add_argument("--partial", action="store_true")
    p.add_argument("--cert")
    p.add_argument("--key")
    a = p.parse_args()
    global CLIENT_CERT
    if a.cert:
        CLIENT_CERT = (a.cert, a.key)
    if a.mode in ("request", "gone"):
        a.method, a.path = a.args[0], a.args[1]
    elif a.mode in ("many", "stream", "flood"):
        a.path = a.args[0]
    {"request": mode_request, "raw": mode_raw, "tcp": mode_tcp, "gone": mode_gone, "many": mode_many, "stream": mode_stream,
     "scan": mode_scan, "hold": mode_hold, "trickle": mode_trickle, "reset": mode_reset, "flood": mode_flood, "tls": mode_tls}[a.mode](a)


if __name__ == "__main__":
    sys.exit(main())
