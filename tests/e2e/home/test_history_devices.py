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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange"))
import sandbox as sb  # noqa: E402
from test_exchange import wait  # noqa: E402
from test_home import HomeNode, noise_png, png_size  # noqa: E402


class TabsNode(HomeNode):
    def listing(self, command, prefix):
        """The lines a listing command prints before its "END", split into words."""
        ends = len(self.lines(r"^END$"))
        self.send(command)
        self.wait_for(r"^END$", 10, count=ends + 1)
        lines = self.log().splitlines()
        last_end = max(i for i, line in enumerate(lines) if line == "END")
        start = last_end
        while start > 0 and lines[start - 1].startswith(prefix + " "):
            start -= 1
        return [line.split(" ")[1:] for line in lines[start:last_end]]

    def history(self):
        """The shown entries as (kind, fingerprint, image file, text)."""
        return [(kind, fp, image, base64.b64decode(text).decode("utf-8", "replace"))
                for _row, kind, fp, image, text in self.listing("history", "ENTRY")]

    def devices(self):
        """The tiles as (ip, may copy, may paste)."""
        return [(ip, copy == "copy", paste == "paste") for _row, ip, copy, paste, *_name in
                self.listing("devices", "DEVICE")]

    def find_file(self, name):
        """The path of a file of that name under the instance's home, or None."""
        for folder, _dirs, files in os.walk(self.home):
            if name in files:
                return os.path.join(folder, name)
        return None


def b64(text):
    return base64.b64encode(text.encode()).decode()


def pair(sender, receiver):
    sender.command("press paste %s" % receiver.ip)
    sender.until_shown("confirm", "NO SHEET")
    receiver.until_shown("approve", "NO PAGE")
    wait(lambda: not sender.rows()[receiver.ip][2].endswith(" *"), 30, "%s paired" % receiver.ip)


def main():
    started = sb.display_test(3, "hd", "folder for pictures of B's window")
    if started is None:
        return 1
    options, sandbox, shots = started
    check = sb.Checks(lambda: "--- A:\n%s\n--- B:\n%s" % (a.tail(15), b.tail(25)))
    with sandbox:
        a = TabsNode(sandbox, 1, options.node)
        b = TabsNode(sandbox, 2, options.node)
        c = TabsNode(sandbox, 3, options.node)
        try:
            for n in (a, b, c):
                n.start()

            def shot(name):
                if shots:
                    time.sleep(0.5)
                    b.command("shot %s" % os.path.join(shots, name + ".png"))

            def paired():
                wait(lambda: b.ip in a.rows() and b.ip in c.rows(), 40, "B on the lists of A and C")
                pair(a, b)
                pair(c, b)
                b.command("tab devices")
                wait(lambda: [d[0] for d in b.devices()] == [a.ip, c.ip], 20, "A and C on B's devices tab")
            check("A and C pair with B and show on B's devices tab", paired)

            text = "Plain text from A"
            html_text = "Bold from A"
            html = "<b>Bold</b> from A"
            png = noise_png(640, 400)

            def exchanged():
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
                chips = b.listing("chips", "CHIP")
                labels = [" ".join(chip[1:]) for chip in chips]
                assert name_of_a in labels, (name_of_a, labels)
                b.command("chip %s" % chips[labels.index(name_of_a)][0])
                wait(lambda: [e[0] for e in b.history()] == ["image", "html", "text"], 20,
                     "image, HTML and text under A's chip")
                shown = b.history()
                assert len({e[1] for e in shown}) == 1 and shown[0][1] != "-", shown
                assert shown[1][3] == html_text and shown[2][3] == text, shown
            check("a text, an HTML text and an image from A show under A's chip on B", exchanged)
            shot("b-history-light")

            def image_back():
                b.xclip(["-t", "UTF8_STRING", "-i"], b"something else")
                wait(lambda: b.xclip(["-t", "UTF8_STRING"]) == b"something else", 10, "B's clipboard replaced")
                b.command("history click 0")
                wait(lambda: png_size(b.xclip(["-t", "image/png"])) == (640, 400), 20, "the image on B's clipboard")
            check("a click on the image entry puts the image back on B's clipboard", image_back)

            def deleted():
                image = b.history()[0][2]
                path = b.find_file(image)
                assert path and os.path.basename(os.path.dirname(path)) == "History", (path, image)
                b.command("history delete 0")
                wait(lambda: [e[0] for e in b.history()] == ["html", "text"], 20, "the image entry gone")
                wait(lambda: not os.path.exists(path), 10, "the image file removed")
            check("Delete in the entry's menu removes the entry and its file", deleted)

            def forbidden():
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
            check("A forbidden to paste in B's device dialog: A's paste fails with the message", forbidden)
            shot("b-devices-light")

            def dragged():
                b.command("drag 0 1")
                wait(lambda: [d[0] for d in b.devices()] == [c.ip, a.ip], 10, "A below C")
                b.stop()
                b.start()
                b.command("tab devices")
                wait(lambda: [d[0] for d in b.devices()] == [c.ip, a.ip], 20, "A below C after the restart")
                assert b.devices()[1] == (a.ip, True, False), b.devices()
            check("A dragged below C on B's devices tab stays there after a restart", dragged)

            if shots:
                b.command("theme dark")
                shot("b-devices-dark")
                b.command("tab history")
                shot("b-history-dark")
        finally:
            for n in (a, b, c):
                n.stop()
    return check.result()


if __name__ == "__main__":
    sys.exit(main())
