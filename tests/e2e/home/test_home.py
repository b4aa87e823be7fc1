"""The home page as a user uses it, between real instances in a sandbox network, each on its own
X display: A lists B and C on the clipboard tab; a press on B's paste button asks to pair, B's user
approves on the pairing page; a text copied with xclip on A shows on A's card and reaches B's X
clipboard with A's paste button; a 4K PNG follows, and A's card shows the progress up to the end;
B's copy button for A pulls A's clipboard. Every press is a click on the real widget.

With --shots DIR it also saves pictures of A's window: light and dark, narrow and wide, with the
devices listed and a transfer under way."""

import base64
import os
import random
import re
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange"))
import sandbox as sb  # noqa: E402
from test_exchange import ExchangeNode, wait  # noqa: E402


class HomeNode(ExchangeNode):
    def rows(self):
        """The cards as {ip: (copy progress, paste progress, name)}."""
        ends = len(self.lines(r"^END$"))
        self.send("rows")
        self.wait_for(r"^END$", 10, count=ends + 1)
        lines = self.log().splitlines()
        last_end = max(i for i, line in enumerate(lines) if line == "END")
        start = last_end
        while start > 0 and lines[start - 1].startswith("ROW "):
            start -= 1
        listed = {}
        for line in lines[start:last_end]:
            _, ip, copy, paste, name = line.split(" ", 4)
            listed[ip] = (copy, paste, name)
        return listed

    def card(self):
        count = len(self.lines(r"^CARD "))
        self.command("card")
        line = self.lines(r"^CARD ")[count]
        _, kind, text = (line.split(" ", 2) + [""])[:3]
        return kind, base64.b64decode(text).decode("utf-8", "replace")

    def until_shown(self, command, missing, timeout=20):
        """Presses `command` until what it presses is there."""
        deadline = time.time() + timeout
        while True:
            before = len(self.lines("^%s$" % missing))
            self.command(command)
            if len(self.lines("^%s$" % missing)) == before:
                return
            assert time.time() < deadline, "%s: nothing to press for %r: %s" % (self.ip, command, self.tail())
            time.sleep(0.2)


def noise_png(width, height):
    """A PNG of random pixels: large, so that its upload takes a moment."""
    rng = random.Random(4)
    row = bytes(rng.getrandbits(8) for _ in range(width * 3))
    raw = b"".join(b"\x00" + row[(y * 7) % 97:] + row[:(y * 7) % 97] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def png_size(data):
    if not data or data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def main():
    started = sb.display_test(3, "hm", "folder for pictures of A's window")
    if started is None:
        return 1
    options, sandbox, shots = started
    check = sb.Checks(lambda: "--- A:\n%s\n--- B:\n%s" % (a.tail(15), b.tail(15)))
    with sandbox:
        a = HomeNode(sandbox, 1, options.node)
        b = HomeNode(sandbox, 2, options.node)
        c = HomeNode(sandbox, 3, options.node)
        try:
            for n in (a, b, c):
                n.start()

            def shot(name, width=None, height=800):
                if not shots:
                    return
                if width:
                    a.command("size %d %d" % (width, height))
                    time.sleep(0.4)
                a.command("shot %s" % os.path.join(shots, name + ".png"))

            def listed():
                wait(lambda: b.ip in a.rows() and c.ip in a.rows(), 40, "B and C on A's list")
                wait(lambda: a.ip in b.rows(), 40, "A on B's list")
                rows = a.rows()
                assert rows[b.ip][2] == "B *" or rows[b.ip][2].endswith(" *"), rows
            check("the devices of the network are listed, unpaired ones marked", listed)

            def paired():
                a.command("press paste %s" % b.ip)
                a.until_shown("confirm", "NO SHEET")
                b.wait_for(r"\[TCP\] Received /PAIR from", 30)
                b.until_shown("approve", "NO PAGE")
                wait(lambda: not a.rows()[b.ip][2].endswith(" *"), 30, "B paired on A's card")
                wait(lambda: not b.rows()[a.ip][2].endswith(" *"), 30, "A paired on B's card")
            check("pairing from the card, approved on B's pairing page", paired)

            text = "Hello from A \u2013 https://example.org/a."

            def copied_shows():
                seen = len(a.lines(r"Clipboard state: "))
                a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
                a.wait_for(r"Clipboard state: ", 10, count=seen + 1)
                wait(lambda: a.card() == ("text", text), 10, "the text on A's card")
            check("a copy with xclip shows on the card and in the log", copied_shows)

            def pasted():
                a.command("press paste %s" % b.ip)
                wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == text.encode(), 30, "the text on B's clipboard")
                wait(lambda: b.card() == ("text", text), 10, "the text on B's card")
            check("A's paste button puts the text on B's clipboard", pasted)

            a.command("theme light")
            shot("home-wide-light", 1200)

            png = noise_png(3840, 2160)

            def image_progress():
                a.xclip(["-t", "image/png", "-i"], png)
                wait(lambda: a.card()[0] == "image", 20, "the image on A's card")
                a.command("watch %s" % b.ip)
                shaping = ["tc", "qdisc", "add", "dev", "eth0", "root", "tbf", "rate", "150mbit", "burst", "256kb",
                           "latency", "200ms"]
                shaped = sandbox.run(1, shaping).returncode == 0
                try:
                    seen = len(a.lines(r"^PROGRESS paste "))
                    a.command("press paste %s" % b.ip)
                    a.wait_for(r"^PROGRESS paste %s 0\.[0-9]*[1-9]" % re.escape(b.ip), 60)
                    shot("home-wide-light-transfer")
                    a.wait_for(r"^PROGRESS paste %s 1\.0000$" % re.escape(b.ip), 120)
                    values = [float(v.split()[-1]) for v in a.lines(r"^PROGRESS paste ")[seen:] if v.split()[-1] != "-"]
                    assert values == sorted(values), values
                    wait(lambda: png_size(b.xclip(["-t", "image/png"])) is not None, 60, "the image on B's clipboard")
                    wait(lambda: a.rows()[b.ip][1] == "-", 20, "the indicator gone after the transfer")
                finally:
                    if shaped:
                        sandbox.run(1, ["tc", "qdisc", "del", "dev", "eth0", "root"])
            check("a 4K image pasted with the card's progress up to the end", image_progress)

            def pulled():
                pull = "pulled from A by B's copy button"
                a.xclip(["-t", "UTF8_STRING", "-i"], pull.encode())
                wait(lambda: a.card() == ("text", pull), 10, "the text on A's card")
                b.command("press copy %s" % a.ip)
                wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == pull.encode(), 30, "A's text on B's clipboard")
            check("B's copy button pulls A's clipboard", pulled)

            if shots:
                shot("home-narrow-light", 600)
                a.command("theme dark")
                time.sleep(0.5)
                shot("home-narrow-dark", 600)
                shot("home-wide-dark", 1200)
        finally:
            for n in (a, b, c):
                n.stop()
    return check.result()


if __name__ == "__main__":
    sys.exit(main())
