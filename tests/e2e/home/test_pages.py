"""The add-device and IP-lookup dialogs and the network log page as a user uses them, between real
instances in a sandbox network, each on its own X display. Multicast is off everywhere, so a
device is found only by a scan or a lookup:

- A opens the add-device dialog from the devices tab; B starts while it is open, and a press on
  the dialog's scan button lists B while the scan runs; a click on B asks to pair, and B's user
  approves on the pairing page.
- C scans only an IP range that holds no device, so its dialog does not list B; its IP lookup of
  an address where nothing answers says "Failed to connect" and stays usable; the lookup of B's
  address asks to pair after the confirmation sheet, and B approves.
- The network log page of each shows its pairing lines; its copy button puts exactly the shown
  lines on the X clipboard (xclip), and its clear button empties it.

Every step is a click or a key press on the real widgets. With --shots DIR it also saves pictures
of the dialogs and the log page."""

import base64
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from quillbay_sandbox.nodes import wait  # noqa: E402
from quillbay_sandbox.scenario import Scenario, main  # noqa: E402
from test_history_devices import TabsNode  # noqa: E402

# An address of the sandbox's network where no host answers.
SILENT_ADDRESS = "10.77.0.99"
# A range of the sandbox's network that holds no host: a scan of it finds nothing.
EMPTY_RANGE = "10.77.0.200-10.77.0.201"
# The client's connect time-out is 2 s; the rest is room for a loaded machine.
LOOKUP_FAILS_WITHIN = 10


class PagesNode(TabsNode):
    def __init__(self, sandbox, i, program, settings):
        super().__init__(sandbox, i, program)
        # The store's first values, before the first start (the rest are first-start values).
        folder = os.path.join(self.home, ".local", "share", "Quillbay")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "settings.json"), "w") as f:
            json.dump(settings, f)

    def add_dialog(self):
        """The open add-device dialog as (listed names, scanning, "No unpaired devices" shown)."""
        names = [" ".join(words[1:]) for words in self.words("adddialog", "ADDTILE")]
        state = self.lines(r"^ADDSTATE ")[-1].split()
        return names, state[1] == "1", state[2] == "1"

    def until_scanned(self, timeout):
        """Waits for the open dialog's scan to end, after it was seen running (when it was seen)."""
        deadline = time.time() + 5
        while not self.add_dialog()[1] and time.time() < deadline:
            time.sleep(0.1)
        wait(lambda: not self.add_dialog()[1], timeout, "the end of %s's scan" % self.ip)

    def lookup(self):
        """The lookup dialog as (busy, failed, failure row shown, field text)."""
        count = len(self.lines(r"^LOOKUP "))
        self.command("lookup")
        words = self.lines(r"^LOOKUP ")[count].split(" ")
        field = base64.b64decode(words[4]).decode() if len(words) > 4 else ""
        return words[1] == "1", words[2] == "1", words[3] == "1", field

    def log_page(self):
        """The network log page as (shown lines, "Empty" shown, copy enabled, clear enabled)."""
        lines = [base64.b64decode(words[0]).decode("utf-8", "replace") if words else ""
                 for words in self.words("log", "LOGLINE")]
        state = self.lines(r"^LOGSTATE ")[-1].split()
        return lines, state[1] == "1", state[2] == "1", state[3] == "1"

    def open_log_page(self):
        self.command("tab clipboard")
        self.command("menu 3")
        self.until_shown("entry networkLog", "NO SETTINGS")
        self.until_shown("log", "NO LOG PAGE")


class PagesTest(Scenario):
    hosts = 3
    tag = "pg"

    @classmethod
    def start_nodes(cls):
        quiet = {"multicast_scan": False}
        cls.nodes = [PagesNode(cls.sandbox, 1, cls.node, dict(quiet, alias="Ann")),
                     PagesNode(cls.sandbox, 2, cls.node, dict(quiet, alias="Ben")),
                     PagesNode(cls.sandbox, 3, cls.node, dict(quiet, alias="Cid", scan_ip_range=EMPTY_RANGE))]
        a, _b, c = cls.nodes
        a.start()
        c.start()

    @classmethod
    def context(cls):
        return "\n".join("--- %s:\n%s" % (n.ip, n.tail(20)) for n in cls.nodes)

    def shot(self, node, name):
        if self.shots:
            time.sleep(0.4)
            node.command("shot %s" % os.path.join(self.shots, name + ".png"))

    def test_a_new_instance_appears_in_the_open_add_device_dialog_while_it_scans(self):
        a, b, _c = self.nodes
        a.command("tab devices")
        a.command("fab")
        # The dialog's own scan finds C; B is not running yet.
        wait(lambda: a.add_dialog()[0] == ["Cid"], 40, "C listed in A's dialog")
        a.until_scanned(60)
        b.start()
        a.command("adddialog scan")
        seen = wait(lambda: (lambda d: d if "Ben" in d[0] else None)(a.add_dialog()), 60,
                    "B listed in A's open dialog")
        assert seen[1], "B was listed after the scan had ended: %s" % (seen,)
        self.shot(a, "add-device-dialog")

    def test_a_click_on_the_listed_device_pairs_approved_on_the_others_pairing_page(self):
        a, b, _c = self.nodes
        names = a.add_dialog()[0]
        a.command("adddialog pick %d" % names.index("Ben"))
        b.until_shown("approve", "NO PAGE")
        a.wait_for(r"\[TCP\] Pairing response from Ben: 200", 30)
        a.command("tab devices")
        wait(lambda: [d[0] for d in a.devices()] == [b.ip], 20, "B on A's devices tab")

    def test_a_scan_of_a_range_without_the_device_does_not_find_it(self):
        c = self.nodes[2]
        c.command("tab devices")
        c.command("fab")
        c.until_scanned(30)
        names, _scanning, _empty = c.add_dialog()
        assert "Ben" not in names, names

    def test_the_lookup_of_an_address_where_nothing_answers_fails_to_connect(self):
        c = self.nodes[2]
        c.command("adddialog lookup")
        c.command("lookup type %s" % SILENT_ADDRESS)
        started = time.time()
        c.command("lookup return")
        wait(lambda: c.lookup()[:3] == (False, True, True), LOOKUP_FAILS_WITHIN, '"Failed to connect"')
        print("lookup of a silent address failed after %.1f s" % (time.time() - started))
        assert c.lookup()[3] == SILENT_ADDRESS, c.lookup()
        self.shot(c, "ip-lookup-failed")

    def test_the_ip_lookup_of_an_address_pairs_after_the_confirmation_sheet(self):
        _a, b, c = self.nodes
        c.command("lookup type %s" % b.ip)
        c.command("lookup return")
        c.until_shown("confirm", "NO SHEET")
        b.until_shown("approve", "NO PAGE")
        c.wait_for(r"\[TCP\] Pairing response from Ben: 200", 30)
        c.command("tab devices")
        wait(lambda: [d[0] for d in c.devices()] == [b.ip], 20, "B on C's devices tab")

    def test_the_network_log_shows_the_pairing_lines_copies_exactly_them_and_clears(self):
        a, b, c = self.nodes
        expected = {
            a: [r"\[TCP\] Pairing response from Ben: 200"],
            b: [r"\[TCP\] Received /PAIR from Ann, %s" % re.escape(a.ip),
                r"\[TCP\] Approved pairing with Ann, %s" % re.escape(a.ip),
                r"\[TCP\] Received /PAIR from Cid, %s" % re.escape(c.ip),
                r"\[TCP\] Approved pairing with Cid, %s" % re.escape(c.ip)],
            c: [r"\[TCP\] Pairing response from Ben: 200"],
        }
        for node, name in ((a, "A"), (b, "B"), (c, "C")):
            with self.subTest("%s's network log shows the pairing lines, copies exactly them and clears" % name):
                node.open_log_page()
                lines, empty, can_copy, can_clear = node.log_page()
                assert not empty and can_copy and can_clear, (empty, can_copy, can_clear)
                for line in lines:
                    assert re.match(r"^\[\d\d:\d\d:\d\d\] \[", line), line
                for pattern in expected[node]:
                    assert any(re.search(r"^\[\d\d:\d\d:\d\d\] " + pattern + "$", line) for line in lines), \
                        (pattern, lines)
                if node is b:
                    self.shot(b, "network-log")
                # A line may arrive between the listing and the click: then it is tried again.
                for _ in range(5):
                    node.command("log copy")
                    copied = node.xclip(["-t", "UTF8_STRING"])
                    after = node.log_page()[0]
                    if after == lines and copied is not None:
                        break
                    lines = after
                assert copied == "\n".join(lines).encode(), (copied, lines)
                node.command("log clear")
                cleared = node.log_page()
                assert cleared == ([], True, False, False), cleared
                assert node.xclip(["-t", "UTF8_STRING"]) == copied, "clear changed the clipboard"


if __name__ == "__main__":
    main("folder for pictures of the dialogs and the log page")
