"""The port and discovery dialog as a user uses it, between real instances in a sandbox network,
each on its own X display; every step is a click or key press on the real widgets of the
settings page and its dialog:

- a new port typed and "OK": the server answers on it (curl from a third host, pinned to the
  public key seen on the old port) and no longer on the old one;
- a port that another program holds: the error is shown, the store keeps the old port and the
  server runs on there;
- a new multicast group with a port: the instance announces on it (captured on a third host) and
  finds a second instance configured the same way, with the network scan off;
- multicast off and the range 10.77.0.10-20: the scan alone finds the other instance.

With --shots DIR it also saves pictures of A's window at each step."""

import base64
import hashlib
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402
from quillbay_sandbox.nodes import HomeNode, wait  # noqa: E402
from quillbay_sandbox.scenario import Scenario, main  # noqa: E402

OBSERVER = 3
NEW_PORT = 50123
TAKEN_PORT = 50200
GROUP = "239.77.0.5"
GROUP_PORT = 50400
INFO = "/velmora/quillbay/info"

# The DER certificate of a TLS server, in hex.
CERTIFICATE = r"""
import socket, ssl, sys
c = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT); c.check_hostname = False; c.verify_mode = ssl.CERT_NONE
with c.wrap_socket(socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=5)) as t:
    print(t.getpeercert(binary_form=True).hex())
"""

# Whether a TCP connection to the address is refused.
REFUSED = r"""
import socket, sys
try:
    socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=3).close()
    print("open")
except ConnectionRefusedError:
    print("refused")
"""

# Another program holding a port on every address of its host.
HOLDER = r"""
import socket, sys, time
s = socket.socket(); s.bind(("0.0.0.0", int(sys.argv[1]))); s.listen(); print("HOLDING", flush=True)
time.sleep(600)
"""

class SettingsNode(HomeNode):
    def open_port_dialog(self):
        self.until_shown("entry portDiscovery", "NO SETTINGS")
        self.until_shown("portdialog", "NO DIALOG")

    def server_port(self):
        count = len(self.lines(r"^SERVER "))
        self.command("server")
        return self.lines(r"^SERVER ")[count].split()[1]

    def listed(self, other):
        return other.ip in self.rows()


class GroupListener:
    """A program on the observer that prints every datagram of a multicast group into a file."""

    def __init__(self, sandbox, group, port):
        self.path = os.path.join(sandbox.workdir, "group-%s-%d.txt" % (group, port))
        with open(self.path, "wb") as out:
            self.process = sandbox.spawn(OBSERVER, [sb.PYTHON, "-u", "-c", sb.GROUP_LISTENER, group, str(port),
                                                    sandbox.ip(OBSERVER)], stdout=out)
        wait(lambda: self.lines()[:1] == ["LISTENING"], 10, "the listener on the group")

    def lines(self):
        with open(self.path, errors="replace") as f:
            return f.read().splitlines()

    def payload_from(self, ip, timeout):
        """The first datagram from `ip`."""
        def found():
            for line in self.lines():
                sender, _, payload = line.partition(" ")
                if sender == ip:
                    return payload
            return None
        return wait(found, timeout, "datagram from %s on the group" % ip)

    def stop(self):
        self.process.kill()
        self.process.wait()


def public_key_pin(certificate_der):
    """curl's pin of the certificate's public key: "sha256//" and the base64 of its SHA-256."""
    key = subprocess.run("openssl x509 -inform der -pubkey -noout | openssl pkey -pubin -outform der",
                         shell=True, input=certificate_der, capture_output=True, check=True).stdout
    return "sha256//" + base64.b64encode(hashlib.sha256(key).digest()).decode()


def curl_info(sandbox, ip, port, pin):
    """The info route's answer through curl from the observer, pinned to the key; None when it fails."""
    done = sandbox.run(OBSERVER, ["curl", "-sS", "--insecure", "--max-time", "5", "--pinnedpubkey", pin,
                                  "https://%s:%d%s" % (ip, port, INFO)])
    if done.returncode != 0:
        return None
    return json.loads(done.stdout)


class PortAndDiscoveryTest(Scenario):
    hosts = 3
    tag = "st"
    tools = ("curl", "openssl")
    node_class = SettingsNode
    node_hosts = (1, 2)

    @classmethod
    def start_nodes(cls):
        super().start_nodes()
        a, b = cls.nodes
        wait(lambda: a.listed(b) and b.listed(a), 40, "A and B on each other's list")
        certificate = bytes.fromhex(cls.sandbox.python(OBSERVER, CERTIFICATE, a.ip, a.port).strip())
        cls.fingerprint = hashlib.sha1(certificate).hexdigest()
        cls.pin = public_key_pin(certificate)
        for n in (a, b):
            n.until_shown("menu 3", "NO MENU")

    def shot(self, name):
        if self.shots:
            self.nodes[0].command("shot %s" % os.path.join(self.shots, name + ".png"))

    def test_a_new_port_the_server_answers_there_with_its_own_key_the_old_port_is_closed(self):
        a, _b = self.nodes
        sandbox, fingerprint, pin = self.sandbox, self.fingerprint, self.pin
        started = len(a.lines(r"Server started\. \(Port: %d" % NEW_PORT))
        a.open_port_dialog()
        a.command("portdialog field port %d" % NEW_PORT)
        self.shot("port-dialog-typed")
        a.command("portdialog ok")
        a.wait_for(r"Server started\. \(Port: %d" % NEW_PORT, 20, count=started + 1)
        assert a.read_settings().get("port") == NEW_PORT, a.read_settings()
        info = wait(lambda: curl_info(sandbox, a.ip, NEW_PORT, pin), 10, "an answer on the new port")
        assert info.get("fingerprint", "").lower() == fingerprint, (info, fingerprint)
        assert sandbox.python(OBSERVER, REFUSED, a.ip, a.port).strip() == "refused", "the old port answers"
        self.shot("port-changed")

    def test_a_port_held_by_another_program_its_error_the_store_and_the_server_keep_the_old_port(self):
        a, _b = self.nodes
        sandbox, fingerprint, pin = self.sandbox, self.fingerprint, self.pin
        holder = sandbox.spawn(1, [sb.PYTHON, "-c", HOLDER, str(TAKEN_PORT)], stdout=subprocess.PIPE)
        assert holder.stdout.readline().strip() == b"HOLDING", "the other program did not start"
        try:
            shown = len(a.lines(r"^MESSAGE "))
            a.open_port_dialog()
            a.command("portdialog field port %d" % TAKEN_PORT)
            a.command("portdialog ok")
            message = a.wait_for(r"^MESSAGE ", 20, count=shown + 1)[shown]
            assert str(TAKEN_PORT) in message, message
            self.shot("port-taken")
            wait(lambda: a.read_settings().get("port") == NEW_PORT, 10, "the old port in the store")
            wait(lambda: a.server_port() == str(NEW_PORT), 10, "the server on the old port")
            info = curl_info(sandbox, a.ip, NEW_PORT, pin)
            assert info and info.get("fingerprint", "").lower() == fingerprint, info
        finally:
            holder.kill()
            holder.wait()

    def test_a_new_multicast_group_announced_on_and_finds_a_device_configured_the_same_way(self):
        a, b = self.nodes
        listener = GroupListener(self.sandbox, GROUP, GROUP_PORT)
        try:
            a.open_port_dialog()
            a.command("portdialog field multicast %s:%d" % (GROUP, GROUP_PORT))
            a.command("portdialog scan")  # off: only multicast may find B
            a.command("portdialog ok")
            payload = listener.payload_from(a.ip, 10)
            assert self.fingerprint in payload.lower(), payload
            stored = a.read_settings()
            assert (stored.get("multicast_group"), stored.get("multicast_port"),
                    stored.get("full_net_scan")) == (GROUP, GROUP_PORT, False), stored
            # B still on the old group and A's list emptied by the restart: not found.
            time.sleep(2)
            assert not a.listed(b), a.rows()
            b.open_port_dialog()
            b.command("portdialog field port %d" % NEW_PORT)
            b.command("portdialog field multicast %s:%d" % (GROUP, GROUP_PORT))
            b.command("portdialog scan")
            b.command("portdialog ok")
            wait(lambda: a.listed(b), 30, "B on A's list through the new group")
            wait(lambda: b.listed(a), 30, "A on B's list")
            self.shot("group-found")
        finally:
            listener.stop()

    def test_multicast_off_and_a_range_the_scan_finds_the_device(self):
        a, b = self.nodes
        a.open_port_dialog()
        a.command("portdialog multicast")  # off
        a.command("portdialog scan")  # on again
        a.command("portdialog field range 10.77.0.10-20")
        self.shot("scan-range-typed")
        a.command("portdialog ok")
        wait(lambda: a.read_settings().get("scan_ip_range") == "10.77.0.10-20", 10, "the range stored")
        stored = a.read_settings()
        assert (stored.get("multicast_scan"), stored.get("full_net_scan")) == (False, True), stored
        wait(lambda: a.listed(b), 30, "B on A's list by the scan of the range")
        self.shot("scan-found")


if __name__ == "__main__":
    main("folder for pictures of A's window")
