"""The history and devices tabs as a user uses them, between real instances in a sandbox network,
each on its own X display: A and C pair with B; A pastes a text, an HTML text and an image to B;
B's history shows the three under A's chip; a click on the image entry puts it back on B's X
clipboard (xclip); Delete in its menu removes its file from B's history folder; B forbids A to
paste in the device dialog, and A's next paste fails with "No paste permission"; A dragged below
C on B's devices tab stays there after B restarts. Every press is a click on the real widget.

With --shots DIR it also saves pictures of B's history and devices tabs, light and dark."""

import base64
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from quillbay_sandbox.images import noise_png, png_size  # noqa: E402
from quillbay_sandbox.nodes import HomeNode, wait  # noqa: E402
from quillbay_sandbox.scenario import Scenario, main  # noqa: E402


class TabsNode(HomeNode):
    def words(self, command, prefix):
        """The lines a listing command prints before its "END", split into words."""
        return [line.split(" ")[1:] for line in self.listing(command, prefix)]

    def history(self):
        """The shown entries as (kind, fingerprint, image file, text)."""
        return [(kind, fp, image, base64.b64decode(text).decode("utf-8", "replace"))
                for _row, kind, fp, image, text in self.words("history", "ENTRY")]

    def devices(self):
        """The tiles as (ip, may copy, may paste)."""
        return [(ip, copy == "copy", paste == "paste") for _row, ip, copy, paste, *_name in
                self.words("devices", "DEVICE")]

    def find_file(self, name):
        """The path of a file of that name under the instance's home, or None."""
        for folder, _dirs, files in os.walk(self.home):
            if name in files:
                return os.path.join(folder, name)
        return None


def b64(text):
    return base64.b64encode(text.encode()).decode()


def pair_from_the_card(sender, receiver):
    sender.command("press paste %s" % receiver.ip)
    sender.until_shown("confirm", "NO SHEET")
    receiver.until_shown("approve", "NO PAGE")
    wait(lambda: not sender.rows()[receiver.ip][2].endswith(" *"), 30, "%s paired" % receiver.ip)


class HistoryAndDevicesTest(Scenario):
    hosts = 3
    tag = "hd"
    node_class = TabsNode
    context_lines = (15, 25)

    def shot(self, name):
        if self.shots:
            time.sleep(0.5)
            self.nodes[1].command("shot %s" % os.path.join(self.shots, name + ".png"))

    def test_two_devices_pair_and_show_on_the_devices_tab(self):
        a, b, c = self.nodes
        wait(lambda: b.ip in a.rows() and b.ip in c.rows(), 40, "B on the lists of A and C")
        pair_from_the_card(a, b)
        pair_from_the_card(c, b)
        b.command("tab devices")
        wait(lambda: [d[0] for d in b.devices()] == [a.ip, c.ip], 20, "A and C on B's devices tab")

    def test_a_text_an_html_text_and_an_image_show_under_the_senders_chip(self):
        a, b, _c = self.nodes
        text = "Plain text from A"
        html_text = "Bold from A"
        html = "<b>Bold</b> from A"
        png = noise_png(640, 400)
        for n in (a, b):
            n.command("preserve 1")
        a.xclip(["-t", "UTF8_STRING", "-i"], text.encode())
        wait(lambda: a.card() == ("text", text), 10, "the text on A's card")
        a.command("press paste %s" % b.ip)
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == text.encode(), 30, "the text on B's clipboard")
        a.command("clip %s %s" % (b64(html_text), b64(html)))
        wait(lambda: a.card() == ("text", html_text), 10, "the HTML text on A's card")
        a.command("press paste %s" % b.ip)
        wait(lambda: b"Bold" in (b.xclip(["-t", "text/html"]) or b""), 30, "the HTML on B's clipboard")
        a.xclip(["-t", "image/png", "-i"], png)
        wait(lambda: a.card()[0] == "image", 20, "the image on A's card")
        a.command("press paste %s" % b.ip)
        wait(lambda: png_size(b.xclip(["-t", "image/png"])) == (640, 400), 60, "the image on B's clipboard")
        b.command("tab history")
        name_of_a = b.rows()[a.ip][2]
        chips = b.words("chips", "CHIP")
        labels = [" ".join(chip[1:]) for chip in chips]
        assert name_of_a in labels, (name_of_a, labels)
        b.command("chip %s" % chips[labels.index(name_of_a)][0])
        wait(lambda: [e[0] for e in b.history()] == ["image", "html", "text"], 20,
             "image, HTML and text under A's chip")
        shown = b.history()
        assert len({e[1] for e in shown}) == 1 and shown[0][1] != "-", shown
        assert shown[1][3] == html_text and shown[2][3] == text, shown
        self.shot("b-history-light")

    def test_a_click_on_the_image_entry_puts_the_image_back_on_the_clipboard(self):
        b = self.nodes[1]
        b.xclip(["-t", "UTF8_STRING", "-i"], b"something else")
        wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == b"something else", 10, "B's clipboard replaced")
        b.command("history click 0")
        wait(lambda: png_size(b.xclip(["-t", "image/png"])) == (640, 400), 20, "the image on B's clipboard")

    def test_delete_in_the_entrys_menu_removes_the_entry_and_its_file(self):
        b = self.nodes[1]
        image = b.history()[0][2]
        path = b.find_file(image)
        assert path and os.path.basename(os.path.dirname(path)) == "History", (path, image)
        b.command("history delete 0")
        wait(lambda: [e[0] for e in b.history()] == ["html", "text"], 20, "the image entry gone")
        wait(lambda: not os.path.exists(path), 10, "the image file removed")

    def test_forbidden_to_paste_in_the_device_dialog_the_paste_fails_with_the_message(self):
        a, b, _c = self.nodes
        b.command("tab devices")
        row = [d[0] for d in b.devices()].index(a.ip)
        b.command("edit %d" % row)
        b.command("editor paste")
        b.command("editor ok")
        wait(lambda: b.devices()[row] == (a.ip, True, False), 10, "A without paste permission on B")
        seen = len(a.lines(r"No paste permission"))
        a.xclip(["-t", "UTF8_STRING", "-i"], b"refused")
        time.sleep(0.5)
        a.command("press paste %s" % b.ip)
        a.wait_for(r"^MESSAGE .*: No paste permission$", 30, count=seen + 1)
        self.shot("b-devices-light")

    def test_a_device_dragged_below_another_stays_there_after_a_restart(self):
        a, b, c = self.nodes
        b.command("drag 0 1")
        wait(lambda: [d[0] for d in b.devices()] == [c.ip, a.ip], 10, "A below C")
        b.stop()
        b.start()
        b.command("tab devices")
        wait(lambda: [d[0] for d in b.devices()] == [c.ip, a.ip], 20, "A below C after the restart")
        assert b.devices()[1] == (a.ip, True, False), b.devices()

    def test_pictures_dark(self):
        if not self.shots:
            self.skipTest("no --shots folder")
        b = self.nodes[1]
        b.command("theme dark")
        self.shot("b-devices-dark")
        b.command("tab history")
        self.shot("b-history-dark")


if __name__ == "__main__":
    main("folder for pictures of B's window")
