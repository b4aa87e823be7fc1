"""A peer written with Python's standard library and its own TLS certificate: pairs with an
instance, pastes a text onto it, asks it for its clipboard and receives the paste that answers.

Then it opens a receive session of two parts and tries uploads that must be refused: a wrong
session id, no session id, a wrong token, another IP address, a used token; one part arrives
whole and the other breaks off half-way.

Usage: python_peer.py <workdir> <instance ip> <instance port> <own ip> <own port> <second own ip>
Prints "RESULT <name> <value>" lines and "END" when done."""

import hashlib
import http.client
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

workdir, ip, port, own_ip, own_port = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
second_ip = sys.argv[6]
cert, key = os.path.join(workdir, "peer.crt"), os.path.join(workdir, "peer.key")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                "-days", "2", "-subj", "/CN=Py"], check=True, capture_output=True)
der = ssl.PEM_cert_to_DER_cert(open(cert).read())
fingerprint = hashlib.sha1(der).hexdigest()
BASE = "/velmora/quillbay/"
received = []


def say(*words):
    print(" ".join(str(w) for w in words), flush=True)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        received.append((self.path, body))
        if self.path.startswith(BASE + "paste"):
            self.send_response(204)
            self.send_header("content-type", "application/json")
            self.end_headers()
            return
        self.send_response(404)
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer((own_ip, own_port), Handler)
server_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
server_context.load_cert_chain(cert, key)
server.socket = server_context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()

client_context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
client_context.check_hostname = False
client_context.verify_mode = ssl.CERT_NONE
client_context.load_cert_chain(cert, key)


def post(route, document, timeout=60):
    connection = http.client.HTTPSConnection(ip, port, context=client_context, timeout=timeout)
    connection.request("POST", BASE + route, body=json.dumps(document).encode(),
                       headers={"content-type": "application/json"})
    answer = connection.getresponse()
    body = answer.read()
    connection.close()
    return answer.status, body


info = {"alias": "Py", "deviceModel": None, "deviceType": "linux", "fingerprint": fingerprint,
        "port": own_port, "version": "Q10"}
say("PAIRING")
status, body = post("pair", {"info": info, "pairId": "python-pair-id"})
say("RESULT pair", status)
their_pair_id = json.loads(body)["pairId"] if status == 200 else ""

status, _ = post("paste", {"pairId": their_pair_id, "textId": "t1", "files": {
    "t1": {"id": "t1", "fileName": "txt", "size": 0, "fileType": "text/plain", "preview": "from python"}}})
say("RESULT paste", status)

say("COPYING")
status, _ = post("copy", {"pairId": their_pair_id, "copyId": "python-copy-id"})
say("RESULT copy", status)
deadline = time.time() + 20
while time.time() < deadline and not any(p.startswith(BASE + "paste") for p, _ in received):
    time.sleep(0.1)
pastes = [json.loads(b) for p, b in received if p.startswith(BASE + "paste")]
if pastes:
    paste = pastes[0]
    text = paste["files"][paste["textId"]].get("preview") if paste.get("textId") else None
    say("RESULT answer-copy-id", paste.get("copyId"))
    say("RESULT answer-pair-id", paste.get("pairId"))
    say("RESULT answer-text", json.dumps(text))
else:
    say("RESULT answer-copy-id none")


def upload(query, body, source=own_ip):
    connection = http.client.HTTPSConnection(ip, port, context=client_context, timeout=30,
                                             source_address=(source, 0))
    connection.request("POST", BASE + "upload?" + query, body=body, headers={"content-type": "image/png"})
    answer = connection.getresponse()
    text = answer.read()
    connection.close()
    try:
        message = json.loads(text).get("message", "")
    except ValueError:
        message = text.decode("utf-8", "replace")
    return "%d %s" % (answer.status, message)


# A session of a small image and a text: every refused upload is answered before its body counts.
image = b"\x89PNG\r\n\x1a\n" + b"\x00" * 92
status, body = post("paste", {"pairId": their_pair_id, "imageId": "i3", "textId": "t2", "files": {
    "i3": {"id": "i3", "fileName": "png", "size": len(image), "fileType": "image/png"},
    "t2": {"id": "t2", "fileName": "txt", "size": 200000, "fileType": "text/plain"}}})
say("RESULT broken-paste", status)
if status == 200:
    answer = json.loads(body)
    session, image_token, text_token = answer["sessionId"], answer["files"]["i3"], answer["files"]["t2"]
    say("RESULT upload-wrong-session", upload("sessionId=nope&fileId=i3&token=%s" % image_token, image))
    say("RESULT upload-no-session", upload("fileId=i3&token=%s" % image_token, image))
    say("RESULT upload-wrong-token", upload("sessionId=%s&fileId=i3&token=%s" % (session, text_token), image))
    say("RESULT upload-other-ip", upload("sessionId=%s&fileId=i3&token=%s" % (session, image_token), image,
                                         source=second_ip))
    say("RESULT upload-image", upload("sessionId=%s&fileId=i3&token=%s" % (session, image_token), image))
    say("RESULT upload-used-token", upload("sessionId=%s&fileId=i3&token=%s" % (session, image_token), image))

    # The text part broken off half-way: the receiver must keep no part of it.
    import socket
    raw = socket.create_connection((ip, port), timeout=10)
    tls = client_context.wrap_socket(raw)
    query = "sessionId=%s&fileId=t2&token=%s" % (session, text_token)
    tls.sendall(("POST %supload?%s HTTP/1.1\r\nHost: %s\r\nContent-Type: text/plain\r\n"
                 "Content-Length: 200000\r\n\r\n" % (BASE, query, ip)).encode() + b"x" * 50000)
    time.sleep(1.0)
    tls.close()
    say("RESULT broken-upload sent")
say("END")
server.shutdown()
