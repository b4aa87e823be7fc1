"""Exchange figures between two instances in a sandbox network (needs root, Xvfb, xclip):
the median time of an inline text paste, and a 200 MB image part pasted from A to B: the
upload's throughput over TLS and the receiver's peak resident memory. Prints figures only."""

import argparse
import os
import re
import statistics
import sys
import time
from datetime import datetime

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "exchange"))
import sandbox as sb  # noqa: E402
from test_exchange import ExchangeNode, pair  # noqa: E402

STAMP = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)")


def stamp(line):
    return datetime.strptime(STAMP.match(line).group(1), "%Y-%m-%d %H:%M:%S.%f").timestamp()


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--megabytes", type=int, default=200)
    parser.add_argument("--pastes", type=int, default=20)
    options = parser.parse_args()
    with sb.Sandbox(2, tag="bx") as sandbox:
        base = 500 + os.getpid() % 300
        a = ExchangeNode(sandbox, 1, options.node, base)
        b = ExchangeNode(sandbox, 2, options.node, base + 1)
        try:
            a.start()
            b.start()
            fp_b = pair(sandbox, a, b)

            times = []
            for i in range(options.pastes):
                a.xclip(["-t", "UTF8_STRING", "-i"], ("inline paste %d" % i).encode())
                a.command("paste %s" % fp_b, 60)
                times.append(float(a.lines(r"^TIME paste ")[-1].split()[-1]))
            print("inline paste, median of %d: %.1f ms (min %.1f, max %.1f)"
                  % (len(times), statistics.median(times), min(times), max(times)))

            rss_before = peak_rss_mb(b.process.pid)
            size = options.megabytes * 1024 * 1024
            payload = b"\xff\xd8\xff\xe0" + os.urandom(1024 * 1024) * (size // (1024 * 1024)) + b"\xff\xd9"
            a.xclip(["-t", "image/jpeg", "-i"], payload)
            time.sleep(2)
            a.command("paste %s" % fp_b, 600)
            start = [l for l in a.lines(r"\[TCP\] Uploading jpg to ")][-1]
            end = [l for l in a.lines(r"\[TCP\] Uploading finished")][-1]
            seconds = stamp(end) - stamp(start)
            print("image part of %d MB: upload %.2f s, %.0f MB/s over TLS (%s)"
                  % (options.megabytes, seconds, options.megabytes / seconds if seconds > 0 else 0,
                     end.split("] ")[-1]))
            print("receiver peak resident memory: %.0f MB (before the upload %.0f MB)"
                  % (peak_rss_mb(b.process.pid), rss_before))
        finally:
            a.stop()
            b.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
