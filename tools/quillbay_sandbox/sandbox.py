"""A sandbox network of Linux network namespaces and Quillbay instances running inside it.

Every host is a namespace of its own with loopback and one interface (10.77.0.<10+i>/24) on a
bridge that lives in a further namespace; see scripts/netns. Nothing is attached to this
machine's own namespace and no host has a default route, so the program's /24 scans and
multicast announcements never leave the sandbox. Any user can make one: a user namespace of the
sandbox's own owns its namespaces (as root, where the kernel forbids that, named namespaces).
Everything is removed on exit, on failure and on SIGINT/SIGTERM.
"""

import atexit
import json
import os
import re
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NETNS = os.path.join(ROOT, "scripts", "netns")
PYTHON = sys.executable or "python3"


class SandboxUnavailable(RuntimeError):
    """The machine cannot make network namespaces (no user namespaces and not root, no iproute2)."""


_mode = None


def check_can_make_namespaces():
    """How sandboxes are made here: "user" (a user namespace of their own, any user) or "root"."""
    global _mode
    if _mode is None:
        if shutil.which("ip") is None:
            raise SandboxUnavailable("the 'ip' command is missing (Debian package iproute2; scripts/setup installs it)")
        found = subprocess.run([NETNS, "mode"], capture_output=True, text=True)
        if found.returncode != 0:
            raise SandboxUnavailable(found.stderr.strip())
        _mode = found.stdout.strip()
    return _mode


def sandbox_names():
    """The names of the sandboxes that exist (those of this user, or all of them as root)."""
    listed = subprocess.run([NETNS, "list"], capture_output=True, text=True, check=True).stdout
    return set(listed.split())


_live_sandboxes = []


def _cleanup_all():
    for sandbox in list(_live_sandboxes):
        sandbox.close()


def _on_signal(signum, _frame):
    _cleanup_all()
    sys.exit(128 + signum)


atexit.register(_cleanup_all)
for _sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(_sig, _on_signal)


def require(program):
    """Fails the calling test with what is missing: namespaces, or the program under test."""
    try:
        check_can_make_namespaces()
    except SandboxUnavailable as e:
        raise AssertionError("cannot run: " + str(e))
    if not program or not os.access(program, os.X_OK):
        raise AssertionError("the program to test is missing: %r" % program)


class Sandbox:
    def __init__(self, hosts, tag="e2e"):
        check_can_make_namespaces()
        # Unique per run, so parallel runs never share a namespace.
        self.name = "qb%s%d%s" % (tag, os.getpid() % 100000, secrets.token_hex(2))
        self.hosts = hosts
        self.processes = []
        self.instances = []
        self._entries = {}
        self.workdir = tempfile.mkdtemp(prefix=self.name + "-")
        made = subprocess.run([NETNS, "up", self.name, str(hosts)], capture_output=True, text=True)
        if made.returncode != 0:
            raise SandboxUnavailable("scripts/netns up failed: " + made.stderr.strip())
        _live_sandboxes.append(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def namespace(self, i):
        return "%s-h%d" % (self.name, i)

    def _enter(self, i):
        """The command that runs a command inside host i."""
        if i not in self._entries:
            found = subprocess.run([NETNS, "enter", self.name, str(i)], capture_output=True, text=True)
            if found.returncode != 0:
                raise SandboxUnavailable(found.stderr.strip())
            self._entries[i] = found.stdout.splitlines()
        return self._entries[i]

    @staticmethod
    def ip(i):
        return "10.77.0.%d" % (10 + i)

    def command(self, i, argv):
        return self._enter(i) + list(argv)

    def run(self, i, argv, **kwargs):
        kwargs.setdefault("capture_output", True)
        kwargs.setdefault("text", True)
        return subprocess.run(self.command(i, argv), **kwargs)

    def spawn(self, i, argv, **kwargs):
        process = subprocess.Popen(self.command(i, argv), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def python(self, i, code, *args, timeout=20):
        """Runs a Python snippet inside host i; returns its standard output."""
        done = self.run(i, [PYTHON, "-c", code] + [str(a) for a in args], timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError("python in %s failed: %s" % (self.namespace(i), done.stderr))
        return done.stdout

    def send_udp(self, i, payload, address, port, group=False):
        """Sends one datagram from host i (to a multicast group when group is true)."""
        code = (
            "import socket,sys\n"
            "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
            "s.setsockopt(socket.IPPROTO_IP,socket.IP_MULTICAST_TTL,1)\n"
            "s.sendto(bytes.fromhex(sys.argv[1]),(sys.argv[2],int(sys.argv[3])))\n")
        self.python(i, code, payload.hex(), address, port)

    def close(self):
        for instance in self.instances:
            instance.stop()
        self.instances = []
        for process in self.processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.time() + 5
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        self.processes = []
        if self in _live_sandboxes:
            subprocess.run([NETNS, "down", self.name], capture_output=True)
            _live_sandboxes.remove(self)
            if os.environ.get("QB_E2E_KEEP") is None:
                shutil.rmtree(self.workdir, ignore_errors=True)



# A program that joins a multicast group (argv: group, port, the address of the host's interface)
# and prints "LISTENING", then "<sender> <payload>" for every datagram, one a line.
GROUP_LISTENER = r"""
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", int(sys.argv[2])))
s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, struct.pack("4s4s", socket.inet_aton(sys.argv[1]), socket.inet_aton(sys.argv[3])))
print("LISTENING", flush=True)
while True:
    data, sender = s.recvfrom(65536)
    print(sender[0], data.decode("utf-8", "replace"), flush=True)
"""


def start_xvfb(sandbox, i, size=(1280, 1024), stderr=subprocess.DEVNULL):
    """Starts an X server (Xvfb) inside host i; returns (process, display name such as ":12").

    Xvfb picks a free display number itself and reports it, so X servers that tests running
    beside this one start cannot collide with it. Its socket is a file, reachable from every
    namespace. Under a full parallel test run a server once reported its number, then had no
    socket file 20 seconds later (and nothing in its log): a server whose file does not appear,
    does not stay or that ends at once is started again."""
    for _ in range(5):
        reader, writer = os.pipe()
        process = sandbox.spawn(i, ["Xvfb", "-displayfd", str(writer), "-nolisten", "tcp", "-screen", "0",
                                    "%dx%dx24" % tuple(size)],
                                stdout=subprocess.DEVNULL, stderr=stderr, pass_fds=(writer,))
        os.close(writer)
        with os.fdopen(reader) as numbers:
            ready, _, _ = select.select([numbers], [], [], 30)
            number = numbers.readline().strip() if ready else ""
        if not number.isdigit():
            raise AssertionError("Xvfb in %s reported no display number" % sandbox.namespace(i))
        if _socket_file_stays(process, "/tmp/.X11-unix/X" + number):
            return process, ":" + number
        stop_process(process)
    raise AssertionError("Xvfb in %s kept no socket file in 5 starts" % sandbox.namespace(i))


def stop_process(process):
    """SIGTERM, and SIGKILL when the process is still there 5 seconds later."""
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _socket_file_stays(process, path, settle=0.5, timeout=20):
    """Whether the X server's socket file exists and is still there a moment later."""
    deadline = time.time() + timeout
    while not os.path.exists(path):
        if time.time() > deadline or process.poll() is not None:
            return False
        time.sleep(0.05)
    time.sleep(settle)
    return os.path.exists(path) and process.poll() is None


def server_fingerprint(sandbox, from_host, ip, port, timeout=5):
    """SHA-1 of the certificate that the server at ip:port presents, seen from host from_host."""
    code = (
        "import hashlib,socket,ssl,sys\n"
        "c=ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT);c.check_hostname=False;c.verify_mode=ssl.CERT_NONE\n"
        "s=socket.create_connection((sys.argv[1],int(sys.argv[2])),timeout=float(sys.argv[3]))\n"
        "t=c.wrap_socket(s)\n"
        "print(hashlib.sha1(t.getpeercert(binary_form=True)).hexdigest())\n")
    return sandbox.python(from_host, code, ip, port, timeout).strip()


class Instance:
    """One real program instance in host i of a sandbox, with a home folder of its own."""

    def __init__(self, sandbox, i, program, args=("-v",)):
        self.sandbox = sandbox
        self.host = i
        self.ip = sandbox.ip(i)
        self.program = program
        self.args = list(args)
        self.home = os.path.join(sandbox.workdir, "home%d" % i)
        os.makedirs(self.home, exist_ok=True)
        self.log_path = os.path.join(self.home, "quillbay.log")
        self.process = None
        self.started_at = None
        self._log_file = None
        sandbox.instances.append(self)

    def environment(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, ".run"),
            "QT_QPA_PLATFORM": "offscreen",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        return env

    stdin = subprocess.DEVNULL

    def start(self):
        self._log_file = open(self.log_path, "ab")
        self.started_at = time.time()
        self._log_offset = os.path.getsize(self.log_path)
        self.process = self.sandbox.spawn(
            self.host, ["env", "-i"] + ["%s=%s" % kv for kv in self.environment().items()] + [self.program] + self.args,
            stdout=self._log_file, stderr=subprocess.STDOUT, stdin=self.stdin)
        return self

    def stop(self, sig=signal.SIGTERM):
        """Ends the instance; SIGTERM lets it send its exit announcement, SIGKILL does not."""
        if self.process and self.process.stdin:
            try:
                self.process.stdin.close()
            except OSError:
                pass
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, sig)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        if self._log_file:
            self._log_file.close()
            self._log_file = None

    def log(self):
        """The log of the current run."""
        with open(self.log_path, "rb") as f:
            f.seek(self._log_offset)
            return f.read().decode("utf-8", "replace")

    def wait_for(self, pattern, timeout=30, count=1):
        """Waits until `pattern` (a regular expression) matched `count` lines of the log."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        while True:
            matches = [line for line in self.log().splitlines() if regex.search(line)]
            if len(matches) >= count:
                return matches
            if self.process.poll() is not None:
                raise AssertionError("%s ended with code %s while waiting for %r; log:\n%s"
                                     % (self.ip, self.process.returncode, pattern, self.tail()))
            if time.time() > deadline:
                raise AssertionError("%s: no line matching %r within %ss; log:\n%s"
                                     % (self.ip, pattern, timeout, self.tail()))
            time.sleep(0.1)

    def wait_until(self, condition, timeout, what):
        deadline = time.time() + timeout
        while not condition():
            if self.process.poll() is not None:
                raise AssertionError("%s ended with code %s while waiting for %s; log:\n%s"
                                     % (self.ip, self.process.returncode, what, self.tail()))
            if time.time() > deadline:
                raise AssertionError("%s: no %s within %ss; log:\n%s" % (self.ip, what, timeout, self.tail()))
            time.sleep(0.1)

    def lines(self, pattern):
        regex = re.compile(pattern)
        return [line for line in self.log().splitlines() if regex.search(line)]

    def tail(self, n=40):
        return "\n".join(self.log().splitlines()[-n:])

    def settings_file(self):
        for folder, _dirs, files in os.walk(self.home):
            if "settings.json" in files:
                return os.path.join(folder, "settings.json")
        return None

    def read_settings(self):
        path = self.settings_file()
        if not path:
            return {}
        try:
            with open(path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def write_settings(self, changes):
        """Changes keys of the settings store while the instance is stopped (None removes a key)."""
        path = self.settings_file()
        if path is None:
            raise AssertionError("%s has no settings store yet" % self.ip)
        values = self.read_settings()
        for key, value in changes.items():
            if value is None:
                values.pop(key, None)
            else:
                values[key] = value
        with open(path, "w") as f:
            json.dump(values, f)


class Node(Instance):
    """A headless instance (tests/e2e/discovery_node.cpp and the nodes built on it) that takes
    commands on standard input."""

    stdin = subprocess.PIPE

    def command(self, line, timeout=60):
        done = len(self.lines(r"^DONE %s$" % re.escape(line)))
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()
        self.wait_for(r"^DONE %s$" % re.escape(line), timeout, count=done + 1)

    def listing(self, command, prefix, timeout=10):
        """The lines starting with `prefix` that a listing command prints before its "END"."""
        ends = len(self.lines(r"^END$"))
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        self.wait_for(r"^END$", timeout, count=ends + 1)
        lines = self.log().splitlines()
        last_end = max(i for i, l in enumerate(lines) if l == "END")
        start = last_end
        while start > 0 and lines[start - 1].startswith(prefix + " "):
            start -= 1
        return lines[start:last_end]

    def nearby(self):
        """The listed devices as {ip: (port, fingerprint, alias)}."""
        listed = {}
        for line in self.listing("list", "NEARBY"):
            _, ip, port, fingerprint, alias = line.split(" ", 4)
            listed[ip] = (int(port), fingerprint, alias)
        return listed
