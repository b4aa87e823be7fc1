#!/usr/bin/env python3
"""An announcement flood against one real instance, and what it costs.

In a sandbox network (tools/quillbay_sandbox: network namespaces, nothing reaches a real network)
host 1 runs the program, host 2 floods the multicast group with announcements (random
fingerprints, from 100 source addresses of the sandbox, a tenth of them with the port "abc"), and
host 3 is an honest client asking the program's info route every 50 ms. For each rate it prints
the program's memory (RSS) and open descriptors before, at the peak and 5 s after the flood, the
honest client's latency (median, 95th percentile, worst, failures) during the flood, and the
log lines the flood caused. It asserts nothing.

    bench/discovery/flood.py --program build/app/quillbay [--rates 1000,10000] [--seconds 10]
"""

import argparse
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

SOURCES = ["10.77.0.%d" % i for i in range(100, 200)]

FLOODER = r"""
import os, random, socket, sys, time
rate, seconds, port = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
sources = sys.argv[4].split(",")
socks = []
for a in sources:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 1)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(a))
    s.bind((a, 0))
    socks.append(s)
sent = 0
start = time.monotonic()
while True:
    now = time.monotonic() - start
    if now >= seconds:
        break
    due = int(now * rate)
    while sent < due:
        fp = os.urandom(20).hex()
        third = b"abc" if sent % 10 == 0 else str(random.randint(1, 65535)).encode()
        socks[sent % len(socks)].sendto(b"Q10|" + fp.encode() + b"|" + third, ("224.0.0.192", port))
        sent += 1
    time.sleep(0.001)
print(sent)
"""

CLIENT = r"""
import socket, ssl, sys, time
ip, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT); ctx.check_hostname = False; ctx.verify_mode = ssl.CERT_NONE
end = time.monotonic() + seconds
while time.monotonic() < end:
    t = time.monotonic()
    try:
        s = ctx.wrap_socket(socket.create_connection((ip, port), timeout=5))
        s.sendall(b"GET /velmora/quillbay/info HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        data = b""
        while True:
            piece = s.recv(65536)
            if not piece:
                break
            data += piece
        ok = data.startswith(b"HTTP/1.1 200")
    except OSError:
        ok = False
    print("%s %.6f" % ("ok" if ok else "fail", time.monotonic() - t), flush=True)
    time.sleep(0.05)
"""


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def descriptors(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def one_rate(program, rate, seconds):
    with sb.Sandbox(3, tag="flood") as box:
        for address in SOURCES:
            box.run(2, ["ip", "addr", "add", address + "/24", "dev", "eth0"], check=True)
        instance = sb.Instance(box, 1, program)
        instance.start()
        instance.wait_for(r"Server started", timeout=60)
        instance.wait_for(r"\[UDP\] (Starting|Restarting) multicast listener", timeout=60)
        time.sleep(2)
        pid = instance.process.pid
        before = (rss_kb(pid), descriptors(pid))
        log_before = len(instance.log().splitlines())

        samples = []
        stop = threading.Event()

        def sample():
            while not stop.is_set():
                try:
                    samples.append((rss_kb(pid), descriptors(pid)))
                except OSError:
                    pass
                time.sleep(0.2)

        sampler = threading.Thread(target=sample)
        sampler.start()
        client = box.spawn(3, [sb.PYTHON, "-c", CLIENT, instance.ip, "49282", str(seconds)],
                           stdout=sb.subprocess.PIPE, text=True)
        flooder = box.spawn(2, [sb.PYTHON, "-c", FLOODER, str(rate), str(seconds), "49282", ",".join(SOURCES)],
                            stdout=sb.subprocess.PIPE, text=True)
        sent = int(flooder.communicate(timeout=seconds + 60)[0].strip() or 0)
        answers = client.communicate(timeout=seconds + 60)[0].split()
        time.sleep(5)
        stop.set()
        sampler.join()
        after = (rss_kb(pid), descriptors(pid))
        lines = instance.log().splitlines()[log_before:]
        alive = instance.process.poll() is None

    latencies = [float(answers[i + 1]) * 1000 for i in range(0, len(answers), 2) if answers[i] == "ok"]
    failures = sum(1 for i in range(0, len(answers), 2) if answers[i] != "ok")
    peak = (max(s[0] for s in samples), max(s[1] for s in samples)) if samples else before
    return {
        "rate": rate, "sent": sent, "before": before, "peak": peak, "after": after, "alive": alive,
        "latencies": latencies, "failures": failures, "log_lines": len(lines),
        "udp_lines": sum(1 for l in lines if "[UDP]" in l),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", default="1000,10000")
    parser.add_argument("--seconds", type=float, default=10)
    a = parser.parse_args()
    print("announcements/s  sent    RSS MB before/peak/after   fds before/peak/after   "
          "info latency ms p50/p95/max  failed  log lines (UDP)  alive")
    for rate in [int(r) for r in a.rates.split(",")]:
        r = one_rate(os.path.abspath(a.program), rate, a.seconds)
        lat = sorted(r["latencies"])
        p50 = statistics.median(lat) if lat else float("nan")
        p95 = lat[int(len(lat) * 0.95) - 1] if lat else float("nan")
        worst = lat[-1] if lat else float("nan")
        print("%15d  %6d  %6.1f / %6.1f / %6.1f      %4d / %4d / %4d        %6.1f / %6.1f / %6.1f   %5d  %9d (%d)  %s" % (
            rate, r["sent"], r["before"][0] / 1024, r["peak"][0] / 1024, r["after"][0] / 1024,
            r["before"][1], r["peak"][1], r["after"][1], p50, p95, worst, r["failures"],
            r["log_lines"], r["udp_lines"], "yes" if r["alive"] else "NO"))


if __name__ == "__main__":
    main()
