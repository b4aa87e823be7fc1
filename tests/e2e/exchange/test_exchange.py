"""Exchange between real instances in a sandbox network, as their users would use them: pairing
approved and declined on the receiver's pairing page; texts, HTML (by both sides' formatting
switch) and PNG, JPEG and BMP images pasted and pulled with the copy button, checked on the
receiver's X clipboard (xclip) and in its history folder; refusals (401 with the pairing asked
again, 403, 409, 429); cancels from each side during a large upload; and a peer written in Python
whose wrong, used and foreign uploads are refused."""

import base64
import os
import re
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from quillbay_sandbox.nodes import ExchangeNode, fingerprint, pair, wait  # noqa: E402
from quillbay_sandbox.scenario import Scenario, main  # noqa: E402


def b64(text):
    return base64.b64encode(text.encode()).decode()


def answer_dialog(node, answer, timeout=15):
    """Answers the confirmation dialog on top as soon as it is shown."""
    deadline = time.time() + timeout
    while True:
        missing = len(node.lines(r"^NO DIALOG$"))
        node.command("dialog " + answer)
        if len(node.lines(r"^NO DIALOG$")) == missing:
            return
        assert time.time() < deadline, "no confirmation dialog: " + node.tail()
        time.sleep(0.2)


PYTHON_PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "python_peer.py")

IMAGE_SIZE = (200, 150)

# A noisy 200x150 image on standard output, written without outside modules.
IMAGE_MAKER = r'''
import struct, sys, zlib, random
fmt = sys.argv[1]
w, h = 200, 150
random.seed(7)
rows = [bytes(random.randrange(256) for _ in range(w * 3)) for _ in range(h)]
if fmt == "png":
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
else:
    stride = (w * 3 + 3) & ~3
    pixels = b"".join(r + b"\x00" * (stride - w * 3) for r in reversed(rows))
    out = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) \
        + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels
sys.stdout.buffer.write(out)
'''



class ExchangeTest(Scenario):
    hosts = 4
    tag = "ex"
    node_class = ExchangeNode
    context_lines = (12, 12)

    @classmethod
    def start_nodes(cls):
        super().start_nodes()
        a, b, _c = cls.nodes
        cls.fp_b = pair(cls.sandbox, a, b, approve=True)
        cls.fp_a = fingerprint(cls.sandbox, a, b)

    def paste_text(self, text):
        a, b, _c = self.nodes
        a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
        a.command("paste %s" % self.fp_b, 60)
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == text.encode(), 20, "text on B's clipboard")

    def text_on_b(self, text, html=None):
        b = self.nodes[1]

        def arrived():
            if b.xclip(["-t", "UTF8_STRING"]) != text.encode():
                return False
            targets = b.xclip(["-t", "TARGETS"]) or b""
            if html is None:
                assert b"text/html" not in targets, targets
            else:
                assert html.encode() in (b.xclip(["-t", "text/html"]) or b""), b.xclip(["-t", "text/html"])
            return True
        return arrived

    def image_on_b(self):
        png = self.nodes[1].xclip(["-t", "image/png"]) or b""
        return png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == IMAGE_SIZE

    def both_ways(self, put_on_a, arrived, saved_prefix=None, saved_content=None):
        """Pasted by A onto B, then pulled by B from A with B's copy button; each time the
        content must reach B's clipboard, and a part that travels as a file B's history folder."""
        a, b, _c = self.nodes
        put_on_a()
        for direction in ("paste", "copy"):
            before = set(b.history_files())
            if direction == "paste":
                a.command("paste %s" % self.fp_b, 60)
            else:
                b.xclip(["-t", "UTF8_STRING", "-i"], b"before the copy")
                wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == b"before the copy", 10, "B's own text")
                b.command("copy %s" % self.fp_a, 60)
            wait(arrived, 20, "the %s on B's clipboard" % direction)
            if saved_prefix:
                new = wait(lambda: [f for f in set(b.history_files()) - before
                                    if f.startswith(saved_prefix)], 10, "the %s in B's history" % direction)
                with open(os.path.join(b.history_folder(), new[0]), "rb") as f:
                    data = f.read()
                assert data == saved_content if saved_content is not None else len(data) > 0, new

    def text_on_a(self, text, html=None):
        a = self.nodes[0]

        def put():
            if html is None:
                a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
            else:
                a.command("clip %s %s" % (b64(text), b64(html)))
        return put

    def image_on_a(self, fmt, mime):
        a = self.nodes[0]

        def put():
            made = subprocess.run(["python3", "-c", IMAGE_MAKER, "png" if fmt == "jpg" else fmt],
                                  capture_output=True, check=True).stdout
            if fmt == "jpg":
                made = subprocess.run(["convert", "png:-", "jpg:-"], input=made, capture_output=True,
                                      check=True).stdout
            a.xclip(["-t", mime, "-i"], made)
        return put

    def test_pairing_approved_on_the_receivers_page(self):
        a, _b, _c = self.nodes
        a.command("favorites")
        assert any(l == "FAV %s 1" % self.fp_b for l in a.lines(r"^FAV ")), a.tail()
        assert a.lines(r"\[TCP\] Pairing response from B: 200")

    def test_pairing_declined(self):
        _a, b, c = self.nodes
        pair(self.sandbox, c, b, approve=False)
        assert c.lines(r"Pairing request declined"), c.tail()
        c.command("favorites")
        assert not any(l.endswith(" 1") for l in c.lines(r"^FAV ")), c.tail()

    def test_texts_and_images_pasted_and_copied(self):
        short_text = "h\u00e9 from A!"  # 10 characters
        long_text = "long text " * 500  # 5,000 characters
        for name, put, arrived, prefix, content in [
                ("text of 10 characters", self.text_on_a(short_text), self.text_on_b(short_text), None, None),
                ("text of 5,000 characters, as a file", self.text_on_a(long_text), self.text_on_b(long_text), "TXT_",
                 long_text.encode()),
                ("PNG", self.image_on_a("png", "image/png"), self.image_on_b, "IMG_", None),
                ("JPEG", self.image_on_a("jpg", "image/jpeg"), self.image_on_b, "IMG_", None),
                ("BMP", self.image_on_a("bmp", "image/bmp"), self.image_on_b, "IMG_", None)]:
            with self.subTest(name + ", pasted and copied"):
                self.both_ways(put, arrived, prefix, content)

    def test_html_by_both_sides_formatting_switch_pasted_and_copied(self):
        # The sender's "Preserve text formatting" decides what is sent, the receiver's what is kept.
        a, b, _c = self.nodes
        short_html = "<p><b>bold</b> and <i>italic</i></p>"
        long_html = "<p>" + "<b>formatted</b> " * 80 + "</p>"
        for name, a_keeps, b_keeps, text, html, kept in [
                ("HTML with formatting kept on both sides", 1, 1, "bold and italic", short_html, True),
                ("long HTML, as a file", 1, 1, "formatted " * 80, long_html, True),
                ("HTML dropped by a receiver that does not keep formatting", 1, 0, "dropped by B", short_html,
                 False),
                ("HTML not sent by a sender that does not keep formatting", 0, 1, "not sent by A", short_html,
                 False)]:
            with self.subTest(name + ", pasted and copied"):
                a.command("preserve %d" % a_keeps)
                b.command("preserve %d" % b_keeps)
                long_kept = kept and len(html) > 1024
                self.both_ways(self.text_on_a(text, html), self.text_on_b(text, html if kept else None),
                               "HTML_" if long_kept else None, html.encode() if long_kept else None)

    def test_html_alone_pasted(self):
        # A clipboard of HTML alone goes as that HTML, with the text it reads as.
        a, b, _c = self.nodes
        a.command("preserve 1")
        b.command("preserve 1")
        a.xclip(["-t", "text/html", "-i"], b"<p>only <b>HTML</b> here</p>")
        a.command("paste %s" % self.fp_b, 60)
        wait(self.text_on_b("only HTML here", "<p>only <b>HTML</b> here</p>"), 20, "the HTML on B's clipboard")

    def test_a_49_mp_photo_pasted_at_full_size(self):
        # Over Qt's default decoding limit of 128 MB: B's clipboard holds it at full size.
        a, b, _c = self.nodes
        photo = subprocess.run(["convert", "-size", "7000x7000", "gradient:#204080-#e0a020", "jpg:-"],
                               capture_output=True, check=True).stdout
        a.xclip(["-t", "image/jpeg", "-i"], photo)
        count = len(a.lines(r"^INFO "))
        a.command("paste %s" % self.fp_b, 120)

        def arrived():
            # Qt serves a PNG this large in many small chunks: on a loaded machine that takes a while.
            try:
                png = b.xclip(["-t", "image/png"], timeout=90) or b""
            except subprocess.TimeoutExpired:
                return False
            return png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (7000, 7000)
        wait(arrived, 240, "the 7000 x 7000 image on B's clipboard")
        wait(lambda: len(a.lines(r"^INFO ")) > count, 20, "A's message")
        assert a.lines(r"^INFO ")[-1] == "INFO B: Pasted to clipboard", a.tail()

    def test_an_image_the_receiver_cannot_read_pasted(self):
        # What cannot go on B's clipboard is an error for A, and B says why in words.
        a, b, _c = self.nodes
        a.xclip(["-t", "image/jpeg", "-i"], b"these bytes are no JPEG at all" * 100)
        errors_a, errors_b = len(a.lines(r"^MESSAGE ")), len(b.lines(r"^MESSAGE "))
        infos_a = len(a.lines(r"^INFO "))
        a.command("paste %s" % self.fp_b, 60)
        wait(lambda: len(a.lines(r"^MESSAGE ")) > errors_a, 30, "A's error")
        assert a.lines(r"^MESSAGE ")[-1] == "MESSAGE Paste to B: Error", a.tail()
        wait(lambda: len(b.lines(r"^MESSAGE ")) > errors_b, 10, "B's error")
        assert b.lines(r"^MESSAGE ")[-1].endswith("The image received cannot be read, so it is not on the "
                                                  "clipboard"), b.tail()
        assert len(a.lines(r"^INFO ")) == infos_a, a.tail()  # no "Pasted to clipboard"

    def refused(self, command, allow, message):
        a, b, _c = self.nodes
        a.command("preserve 0")
        b.command("preserve 0")
        b.command("allow %s %s 0" % (self.fp_a, allow))
        try:
            a.xclip(["-t", "UTF8_STRING", "-i"], b"not allowed")
            count = len(a.lines(r"^MESSAGE "))
            a.command("%s %s" % (command, self.fp_b), 60)
            a.wait_for(r"^MESSAGE ", 10, count=count + 1)
            assert a.lines(r"^MESSAGE ")[-1] == "MESSAGE " + message, a.tail()
        finally:
            b.command("allow %s %s 1" % (self.fp_a, allow))

    def test_paste_refused_without_paste_permission_403(self):
        self.refused("paste", "paste", "B: No paste permission")

    def test_copy_refused_without_copy_permission_403(self):
        self.refused("copy", "copy", "B: No copy permission")

    def test_pairing_while_another_request_waits_429_to_the_same_device_409_to_another(self):
        a, b, c = self.nodes
        line = "pair %s %d %s B" % (b.ip, b.port, self.fp_b)
        done_c = len(c.lines(r"^DONE %s$" % re.escape(line)))
        done_a = len(a.lines(r"^DONE %s$" % re.escape(line)))
        asked = len(b.lines(r"\[TCP\] Received /PAIR from"))
        c.send(line)
        b.wait_for(r"\[TCP\] Received /PAIR from", 30, count=asked + 1)
        time.sleep(0.5)
        c.send(line)
        c.wait_for(r"^INFO Waiting for user to approve your pairing request on B$", 30)
        a.send(line)
        a.wait_for(r"^MESSAGE B: Busy with another request$", 30)
        a.wait_for(r"^DONE %s$" % re.escape(line), 30, count=done_a + 1)
        b.command("decline")
        c.wait_for(r"^DONE %s$" % re.escape(line), 30, count=done_c + 2)
        assert c.lines(r"^MESSAGE B: Pairing request declined$"), c.tail()

    def test_a_forgotten_pairing_answers_401_and_the_user_pairs_again(self):
        a, b, _c = self.nodes
        b.command("forget %s" % self.fp_a)
        a.xclip(["-t", "UTF8_STRING", "-i"], b"after forgetting")
        a.command("paste %s" % self.fp_b, 60)
        a.wait_for(r"^MESSAGE B: Unpaired devices$", 10)
        # Two seconds later A asks its user to pair again; the user agrees and B approves.
        asked = len(b.lines(r"\[TCP\] Received /PAIR from"))
        answered = len(a.lines(r"\[TCP\] Pairing response from B: 200"))
        deadline = time.time() + 15
        while True:
            sheets = len(a.lines(r"^NO SHEET$"))
            a.command("confirm")
            if len(a.lines(r"^NO SHEET$")) == sheets:
                break
            assert time.time() < deadline, "no pairing confirmation on A: " + a.tail()
            time.sleep(0.5)
        b.wait_for(r"\[TCP\] Received /PAIR from", 30, count=asked + 1)
        time.sleep(1.0)
        b.command("approve")
        a.wait_for(r"\[TCP\] Pairing response from B: 200", 30, count=answered + 1)
        self.paste_text("paired again")

    def cancelled(self, big, by_sender):
        a, b, _c = self.nodes
        fp_a, fp_b = self.fp_a, self.fp_b
        a.xclip(["-t", "image/jpeg", "-i"], big)
        time.sleep(1.0)
        before = set(b.history_files())
        saving = len(b.lines(r"\[TCP\] Saving jpg to "))
        saved = len(b.lines(r"\[TCP\] jpg saved"))
        broken = len(b.lines(r"\[TCP\] Failed to save file jpg: "))
        shown = len(a.lines(r"^(MESSAGE|INFO) "))
        line = "paste %s" % fp_b
        done = len(a.lines(r"^DONE %s$" % re.escape(line)))
        a.send(line)
        b.wait_for(r"\[TCP\] Saving jpg to ", 120, count=saving + 1)
        # The user presses the device's paste button (sender) or copy button (receiver)
        # again and confirms "Cancel paste?" or "Cancel copy?".
        user, other = (a, fp_b) if by_sender else (b, fp_a)
        again = ("paste %s" if by_sender else "copy %s") % other
        user.send(again)
        answer_dialog(user, "yes")
        user.wait_for(r"^INFO %s$" % ("B: Paste canceled" if by_sender else ".+: Copy canceled"), 20)
        if by_sender:
            b.wait_for(r"\[TCP\] Received /CANCEL from %s" % re.escape(a.ip), 20)
        else:
            a.wait_for(r"\[TCP\] Uploading was canceled", 20)
        a.wait_for(r"^DONE %s$" % re.escape(line), 60, count=done + (2 if by_sender else 1))
        b.command("sessions")
        assert b.lines(r"^RECEIVING ")[-1] == "RECEIVING none", b.tail()
        a.command("sessions")
        assert a.lines(r"^SENDING ")[-1] == "SENDING 0", a.tail()
        wait(lambda: not [f for f in set(b.history_files()) - before if f.startswith("IMG_")], 20,
             "removal of the partial image on B")
        # The cancel met the part while it streamed.
        b.wait_for(r"\[TCP\] Failed to save file jpg: ", 20, count=broken + 1)
        assert len(b.lines(r"\[TCP\] jpg saved")) == saved, b.tail()
        # Besides the cancel's own message, neither side says anything.
        assert len(a.lines(r"^(MESSAGE|INFO) ")) == shown + (1 if by_sender else 0), a.tail()
        # The next paste is accepted.
        self.paste_text("after the cancel %d" % by_sender)

    def test_a_cancel_from_each_side_during_a_large_upload(self):
        big = b"\xff\xd8\xff\xe0" + os.urandom(1024 * 1024) * 100 + b"\xff\xd9"
        # A's link is held to 200 Mbit/s meanwhile, so that the upload lasts seconds, not a moment.
        shaping = ["tc", "qdisc", "add", "dev", "eth0", "root", "tbf", "rate", "200mbit", "burst", "256kb",
                   "latency", "200ms"]
        shaped = self.sandbox.run(1, shaping).returncode == 0
        if not shaped:
            print("NOTE: traffic control (tc) is not available here; the uploads run at full speed")
        try:
            for name, by_sender in [("a cancel by the sender during a large upload", True),
                                    ("a cancel by the receiver during a large upload", False)]:
                with self.subTest(name):
                    self.cancelled(big, by_sender)
        finally:
            if shaped:
                self.sandbox.run(1, ["tc", "qdisc", "del", "dev", "eth0", "root"])

    def test_a_python_peer_and_refused_uploads(self):
        """A Python peer pastes, gets its copy answered; wrong, used and foreign uploads are refused and a
        broken upload leaves no file."""
        _a, b, _c = self.nodes
        sandbox = self.sandbox
        out_path = os.path.join(sandbox.workdir, "python_peer.out")
        second_ip = "10.77.0.%d" % (110 + 4)
        sandbox.run(4, ["ip", "addr", "add", second_ip + "/24", "dev", "eth0"], check=True)
        with open(out_path, "wb") as out:
            peer = sandbox.spawn(4, [sys.executable, PYTHON_PEER, sandbox.workdir, b.ip, str(b.port),
                                     sandbox.ip(4), "53400", second_ip], stdout=out, stderr=subprocess.STDOUT)
        b.wait_for(r"\[TCP\] Received /PAIR from Py", 60)
        time.sleep(1.0)
        before = set(b.history_files())
        b.command("approve")
        peer.wait(60)
        with open(out_path) as f:
            results = dict(l.split(" ", 2)[1:] for l in f.read().splitlines() if l.startswith("RESULT "))
        assert results.get("pair") == "200", results
        assert results.get("paste") == "204", results
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == b"from python", 20, "Python's text on B's clipboard")
        assert results.get("copy") == "200", results
        assert results.get("answer-copy-id") == "python-copy-id", results
        assert results.get("answer-pair-id") == "python-pair-id", results
        # B's clipboard holds what Python pasted, and that is what answers the copy.
        assert results.get("answer-text") == '"from python"', results
        assert results.get("broken-paste") == "200", results
        for name, expected in [("upload-wrong-session", "403 Invalid session id"),
                               ("upload-no-session", "400 Missing parameters"),
                               ("upload-wrong-token", "403 Invalid token"),
                               ("upload-other-ip", "403 Invalid IP address: " + second_ip),
                               ("upload-image", "200 "),
                               ("upload-used-token", "403 Invalid token")]:
            assert results.get(name) == expected, (name, results)
        assert results.get("broken-upload") == "sent", results
        assert b.lines(r"\[TCP\] Confirming upload from Py"), b.tail()
        b.wait_for(r"\[TCP\] Failed to save file txt: ", 20)
        time.sleep(1)
        new = set(b.history_files()) - before
        assert not [f for f in new if f.startswith("TXT_")], "a broken upload left %s" % new
        assert [f for f in new if f.startswith("IMG_")], "the whole part is missing: %s" % new


if __name__ == "__main__":
    main()
