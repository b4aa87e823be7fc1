"""The home page as a user uses it, between real instances in a sandbox network, each on its own
X display: A lists B and C on the clipboard tab; a press on B's paste button asks to pair, B's user
approves on the pairing page; a text copied with xclip on A shows on A's card and reaches B's X
clipboard with A's paste button; a 4K PNG follows, and A's card shows the progress up to the end;
B's copy button for A pulls A's clipboard. Every press is a click on the real widget.

With --shots DIR it also saves pictures of A's window: light and dark, narrow and wide, with the
devices listed and a transfer under way."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from quillbay_sandbox.images import noise_png, png_size  # noqa: E402
from quillbay_sandbox.nodes import HomeNode, wait  # noqa: E402
from quillbay_sandbox.scenario import Scenario, main  # noqa: E402

TEXT = "Hello from A \u2013 https://example.org/a."


class HomePageTest(Scenario):
    hosts = 3
    tag = "hm"
    node_class = HomeNode

    def shot(self, name, width=None, height=800):
        a = self.nodes[0]
        if not self.shots:
            return
        if width:
            a.command("size %d %d" % (width, height))
            time.sleep(0.4)
        a.command("shot %s" % os.path.join(self.shots, name + ".png"))

    def test_the_devices_of_the_network_are_listed_unpaired_ones_marked(self):
        a, b, c = self.nodes
        wait(lambda: b.ip in a.rows() and c.ip in a.rows(), 40, "B and C on A's list")
        wait(lambda: a.ip in b.rows(), 40, "A on B's list")
        rows = a.rows()
        assert rows[b.ip][2] == "B *" or rows[b.ip][2].endswith(" *"), rows

    def test_pairing_from_the_card_approved_on_the_pairing_page(self):
        a, b, _c = self.nodes
        a.command("press paste %s" % b.ip)
        a.until_shown("confirm", "NO SHEET")
        b.wait_for(r"\[TCP\] Received /PAIR from", 30)
        b.until_shown("approve", "NO PAGE")
        wait(lambda: not a.rows()[b.ip][2].endswith(" *"), 30, "B paired on A's card")
        wait(lambda: not b.rows()[a.ip][2].endswith(" *"), 30, "A paired on B's card")

    def test_a_copy_with_xclip_shows_on_the_card_and_in_the_log(self):
        a, _b, _c = self.nodes
        seen = len(a.lines(r"Clipboard state: "))
        a.xclip(["-t", "UTF8_STRING", "-i"], TEXT.encode())
        a.wait_for(r"Clipboard state: ", 10, count=seen + 1)
        wait(lambda: a.card() == ("text", TEXT), 10, "the text on A's card")

    def test_the_paste_button_puts_the_text_on_the_other_clipboard(self):
        a, b, _c = self.nodes
        a.command("press paste %s" % b.ip)
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == TEXT.encode(), 30, "the text on B's clipboard")
        wait(lambda: b.card() == ("text", TEXT), 10, "the text on B's card")

    def test_a_4k_image_pasted_with_the_cards_progress_up_to_the_end(self):
        a, b, _c = self.nodes
        a.command("theme light")
        self.shot("home-wide-light", 1200)
        png = noise_png(3840, 2160)
        a.xclip(["-t", "image/png", "-i"], png)
        wait(lambda: a.card()[0] == "image", 20, "the image on A's card")
        a.command("watch %s" % b.ip)
        shaping = ["tc", "qdisc", "add", "dev", "eth0", "root", "tbf", "rate", "150mbit", "burst", "256kb",
                   "latency", "200ms"]
        shaped = self.sandbox.run(1, shaping).returncode == 0
        try:
            seen = len(a.lines(r"^PROGRESS paste "))
            a.command("press paste %s" % b.ip)
            a.wait_for(r"^PROGRESS paste %s 0\.[0-9]*[1-9]" % re.escape(b.ip), 60)
            self.shot("home-wide-light-transfer")
            a.wait_for(r"^PROGRESS paste %s 1\.0000$" % re.escape(b.ip), 120)
            values = [float(v.split()[-1]) for v in a.lines(r"^PROGRESS paste ")[seen:] if v.split()[-1] != "-"]
            assert values == sorted(values), values
            wait(lambda: png_size(b.xclip(["-t", "image/png"])) is not None, 60, "the image on B's clipboard")
            wait(lambda: a.rows()[b.ip][1] == "-", 20, "the indicator gone after the transfer")
        finally:
            if shaped:
                self.sandbox.run(1, ["tc", "qdisc", "del", "dev", "eth0", "root"])

    def test_the_copy_button_pulls_the_other_clipboard(self):
        a, b, _c = self.nodes
        pull = "pulled from A by B's copy button"
        a.xclip(["-t", "UTF8_STRING", "-i"], pull.encode())
        wait(lambda: a.card() == ("text", pull), 10, "the text on A's card")
        b.command("press copy %s" % a.ip)
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == pull.encode(), 30, "A's text on B's clipboard")

    def test_pictures_narrow_and_dark(self):
        if not self.shots:
            self.skipTest("no --shots folder")
        a = self.nodes[0]
        self.shot("home-narrow-light", 600)
        a.command("theme dark")
        time.sleep(0.5)
        self.shot("home-narrow-dark", 600)
        self.shot("home-wide-dark", 1200)


if __name__ == "__main__":
    main("folder for pictures of A's window")
