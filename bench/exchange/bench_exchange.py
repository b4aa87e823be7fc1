"""Exchange figures in a sandbox network (needs Xvfb, xclip; nginx comes from
`scripts/setup --bench`). Everything runs inside the sandbox's namespaces: instance A on host 1,
instance B on host 2, nginx on host 2, curl on host 1.

Printed: the median time of an inline text paste (until the sender shows the receiver's answer,
and until the paste ends); then for each part size (1, 50, 200 MB image
parts and a 1 GB file part by default), medians of several runs of four uploads of the same body:
A to B, curl to nginx, curl to B's upload route and A's client to nginx, with the ratios to
curl->nginx; the resident memory of the receiver B and the sender A during the upload (the rise
over the start of the upload, and the peak) and the longest time either event loop was busy during
the upload (and the sender's before it started). Prints figures only."""

import argparse
import base64
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time
from datetime import datetime

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402
from quillbay_sandbox.nodes import ExchangeNode, pair  # noqa: E402

STAMP = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)")


def stamp(line):
    return datetime.strptime(STAMP.match(line).group(1), "%Y-%m-%d %H:%M:%S.%f").timestamp()


def status_mb(pid, field):
    """VmRSS (resident now) or VmHWM (resident peak since the last reset) of a process, in MB."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def cpu_ms(pid):
    """CPU time that a process's threads have run so far, in ms (the scheduler's own count, in ns)."""
    total = 0
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        pass
    return total / 1e6


def idle_cpu_rate(pids, seconds=2.0):
    """CPU ms per second that each process uses while nothing happens (its timers)."""
    before = [cpu_ms(pid) for pid in pids]
    time.sleep(seconds)
    return [(cpu_ms(pid) - b) / seconds for pid, b in zip(pids, before)]


def reset_peak(pid):
    """Starts a new VmHWM window (the kernel sets the peak to the current resident size)."""
    try:
        with open("/proc/%d/clear_refs" % pid, "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


# The sandbox runs nginx as root, in a user namespace that maps root alone: the default user
# (nobody) does not exist there, and handing the temporary folders to it fails.
NGINX_CONF = """\
user root root;
daemon off;
master_process off;
worker_processes 1;
pid %(dir)s/nginx.pid;
error_log %(dir)s/error.log warn;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path %(dir)s/body;
  proxy_temp_path %(dir)s/proxy;
  fastcgi_temp_path %(dir)s/fastcgi;
  uwsgi_temp_path %(dir)s/uwsgi;
  scgi_temp_path %(dir)s/scgi;
  server {
    listen %(ip)s:%(tls)d ssl;
    ssl_certificate %(dir)s/cert.pem;
    ssl_certificate_key %(dir)s/key.pem;
    client_max_body_size 0;
    client_body_in_file_only clean;
    location = /upload {
      limit_except POST { deny all; }
      # The proxy reads the whole body into a file first; only the headers go upstream.
      proxy_pass http://127.0.0.1:%(plain)d/done;
      proxy_pass_request_body off;
      proxy_set_header Content-Length "";
    }
  }
  server {
    listen 127.0.0.1:%(plain)d;
    location = /done { return 204; }
  }
}
"""

ROOT = os.path.join(HERE, "..", "..")


def nginx_binary():
    subprocess.run([os.path.join(ROOT, "scripts", "setup"), "--bench"], check=True, stdout=subprocess.DEVNULL)
    return shutil.which("nginx") or "/usr/sbin/nginx"


class Nginx:
    """nginx with a certificate of its own on host `host` of the sandbox."""

    def __init__(self, sandbox, host, port):
        self.sandbox, self.host, self.port = sandbox, host, port
        self.work = os.path.join(sandbox.workdir, "nginx")
        os.makedirs(self.work, exist_ok=True)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=nginx", "-keyout", os.path.join(self.work, "key.pem"),
                        "-out", os.path.join(self.work, "cert.pem")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        conf = os.path.join(self.work, "nginx.conf")
        with open(conf, "w") as f:
            f.write(NGINX_CONF % {"dir": self.work, "ip": sandbox.ip(host), "tls": port, "plain": port + 1})
        self.process = sandbox.spawn(host, [nginx_binary(), "-p", self.work, "-c", conf],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while True:
            try:
                self.fingerprint = sb.server_fingerprint(sandbox, 1, sandbox.ip(host), port, 2)
                break
            except RuntimeError:
                if self.process.poll() is not None or time.time() > deadline:
                    raise RuntimeError("nginx did not start: %s" % open(os.path.join(self.work, "error.log")).read())
                time.sleep(0.2)
        self.url = "https://%s:%d/upload" % (sandbox.ip(host), port)


def curl_upload(sandbox, host, url, path, extra=()):
    """Streams the file with curl -T from host; returns (seconds, http code)."""
    out = sandbox.run(host, ["curl", "-sS", "-k", "-o", "/dev/null", "-X", "POST", "-T", path,
                             "-H", "Expect:", "-H", "Content-Type: application/octet-stream",
                             "-w", "%{http_code} %{time_total} %{size_upload}"] + list(extra) + [url],
                      timeout=600)
    words = out.stdout.split()
    if out.returncode != 0 or len(words) != 3:
        raise RuntimeError("curl failed: %s %s" % (out.stdout, out.stderr))
    code, seconds, uploaded = int(words[0]), float(words[1]), float(words[2])
    if code // 100 != 2 or uploaded != os.path.getsize(path):
        raise RuntimeError("%s answered %d after %.0f bytes" % (url, code, uploaded))
    return seconds


def pem(text, kind):
    text = text.strip()
    if text.startswith("-----BEGIN"):
        return text + "\n"
    body = "\n".join(text[i:i + 64] for i in range(0, len(text), 64))
    return "-----BEGIN %s-----\n%s\n-----END %s-----\n" % (kind, body, kind)


class RoutePeer:
    """curl speaking for A: A's identity, a paste request that opens a session of one file part on
    B, then the part streamed by curl into B's upload route."""

    PASTE = r"""
import json, ssl, sys, http.client
ip, port, cert, key, pair_id, size = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6])
c = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT); c.check_hostname = False; c.verify_mode = ssl.CERT_NONE
c.load_cert_chain(cert, key)
body = json.dumps({"pairId": pair_id, "files": {"part1": {"id": "part1", "fileName": "bench.bin", "size": size,
                                                          "fileType": "other"}}})
h = http.client.HTTPSConnection(ip, port, context=c, timeout=30)
h.request("POST", "/velmora/quillbay/paste", body, {"Content-Type": "application/json"})
r = h.getresponse()
print(r.status, r.read().decode())
"""

    def __init__(self, sandbox, a, b):
        self.sandbox, self.b = sandbox, b
        settings = a.read_settings()
        self.cert = os.path.join(sandbox.workdir, "a-cert.pem")
        self.key = os.path.join(sandbox.workdir, "a-key.pem")
        with open(self.cert, "w") as f:
            f.write(pem(settings["cert"], "CERTIFICATE"))
        with open(self.key, "w") as f:
            f.write(pem(settings["key"], "RSA PRIVATE KEY"))
        devices = settings.get("devices")
        devices = json.loads(devices) if isinstance(devices, str) else devices
        favourite = [json.loads(d) if isinstance(d, str) else d for d in devices][0]
        self.pair_id = favourite["pairId"]

    def upload(self, path):
        out = self.sandbox.python(1, self.PASTE, self.b.ip, self.b.port, self.cert, self.key, self.pair_id,
                                  os.path.getsize(path)).strip()
        status, _, text = out.partition(" ")
        if status != "200":
            raise RuntimeError("paste for curl answered %s" % out)
        answer = json.loads(text)
        url = "https://%s:%d/velmora/quillbay/upload?sessionId=%s&fileId=part1&token=%s" % (
            self.b.ip, self.b.port, answer["sessionId"], answer["files"]["part1"])
        return curl_upload(self.sandbox, 1, url, path, ["--cert", self.cert, "--key", self.key])


class PeakWatch(threading.Thread):
    """The resident memory of a process: at the start and the peak until stopped (kernel peak
    after a reset, and samples every 20 ms)."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.kernel = reset_peak(pid)
        self.start_rss = status_mb(pid, "VmRSS")
        self.sampled = self.start_rss
        self._halt = threading.Event()

    def run(self):
        while not self._halt.wait(0.02):
            self.sampled = max(self.sampled, status_mb(self.pid, "VmRSS"))

    def stop(self):
        """The peak over the start, and the peak itself (MB)."""
        self._halt.set()
        self.join(5)
        peak = max(self.sampled, status_mb(self.pid, "VmHWM")) if self.kernel else self.sampled
        return peak - self.start_rss, peak


# A JPEG of 32 x 32 pixels.
SMALL_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAAgACADAREAAhEBAxEB/8QAFgABAQEAAAAAAAAAAAAAAAAAAAYI/8QAFhAAAwAAAAAAAAAAAAAAAAAAABRh/8QAFwEBAQEBAAAAAAAAAAAAAAAAAAcGCf/EABYRAAMAAAAAAAAAAAAAAAAAAAAVYf/aAAwDAQACEQMRAD8AzO9TAJodJ21D1CaBtQ9QmgbUPUJoG1J5+l1TQjLah+hNA2ofoTQNqH6E0Dak+9S6poRltQ9QmgbUPUJoG1D1CaBtSfepdk0Iy2oeoTQNqHqE0Dah6hNA2p//2Q==")


def image_payload(path, megabytes):
    """A small JPEG followed by random bytes: the receiver saves it under its type and its
    clipboard step decodes the small picture alone (the decoder stops at its end) and offers the
    whole file, as it must answer the last upload with the clipboard ready; a body that decodes
    to nothing would be answered with an error."""
    block = os.urandom(1024 * 1024)
    with open(path, "wb") as f:
        f.write(SMALL_JPEG)
        for _ in range(megabytes):
            f.write(block)


def file_payload(path, megabytes):
    block = os.urandom(1024 * 1024)
    with open(path, "wb") as f:
        for _ in range(megabytes):
            f.write(block)


def remove_received(b, before):
    """Deletes what B saved during one run (files, and the folders of file parts)."""
    folder = b.history_folder()
    for name in set(b.history_files()) - before:
        target = os.path.join(folder, name)
        if os.path.isdir(target):
            shutil.rmtree(target, ignore_errors=True)
        else:
            try:
                os.unlink(target)
            except OSError:
                pass


def a_to_b(a, b, fp_b, path, as_image):
    """One upload from A to B; returns seconds, B's and A's memory rise, and both stalls."""
    before, before_a = set(b.history_files()), set(a.history_files())
    if as_image:
        with open(path, "rb") as f:
            a.xclip(["-t", "image/jpeg", "-i"], f.read())
        time.sleep(1.5)
        # A large image may still hold A's loop in its clipboard read: "stall" is answered once it
        # is done, but the gap counts only at the loop's next tick, so let that tick pass here.
        stall(a)
        time.sleep(0.05)
    marks = len(a.lines(r"\[TCP\] Uploading finished"))
    starts = len(a.lines(UPLOADING))
    saved = len(b.lines(SAVED))
    line = "paste %s" % fp_b if as_image else "sendfile %s %s" % (fp_b, path)
    done = len(a.lines(r"^DONE %s$" % re.escape(line)))
    stall(a)
    stall(b)
    receiver, sender = PeakWatch(b.process.pid), PeakWatch(a.process.pid)
    receiver.start()
    sender.start()
    try:
        a.send(line)
        # The sender's stall until its upload starts (reading the clipboard, preparing the part)
        # is kept apart from the stalls during the upload.
        a.wait_for(UPLOADING, 900, count=starts + 1)
        before_upload = stall(a)
        a.wait_for(r"^DONE %s$" % re.escape(line), 900, count=done + 1)
        wait_until(lambda: len(a.lines(r"\[TCP\] Uploading finished")) > marks, 60, "the upload's end")
        b.wait_for(SAVED, 60, count=saved + 1)
    finally:
        (rise_b, peak_b), (rise_a, peak_a) = receiver.stop(), sender.stop()
    stall_a, stall_b = stall(a), stall(b)
    start = a.lines(UPLOADING)[-1]
    end = [l for l in a.lines(r"\[TCP\] Uploading finished")][-1]
    if "successfully" not in end:
        raise RuntimeError("A to B: " + end)
    remove_received(b, before)
    remove_received(a, before_a)
    return {"seconds": stamp(end) - stamp(start), "rise_b": rise_b, "rise_a": rise_a, "peak_b": peak_b, "peak_a": peak_a,
            "stall_a": stall_a, "stall_b": stall_b, "stall_before": before_upload}


UPLOADING = r"\[TCP\] Uploading \S+ to "
SAVED = r"\[TCP\] (.* saved$|Failed to save file )"


def stall(node):
    """The longest time the node's event loop was busy since the last call, in ms."""
    node.command("stall")
    return float(node.lines(r"^STALL ")[-1].split()[1])


def wait_until(condition, timeout, what):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.05)


def client_to_nginx(a, nginx, path):
    a.command("post %s %s %s" % (nginx.url, nginx.fingerprint, path), 900)
    words = a.lines(r"^TIME post ")[-1].split()
    if words[3] not in ("200", "204"):
        raise RuntimeError("our client to nginx: " + " ".join(words[3:]))
    return float(words[2]) / 1000.0


def med(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--sizes", default="1,50,200,1024", help="part sizes in MB, comma-separated")
    parser.add_argument("--file-from", type=int, default=1000,
                        help="parts of at least this many MB travel as file parts, smaller ones as images")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pastes", type=int, default=20)
    options = parser.parse_args()
    sizes = [int(x) for x in options.sizes.split(",") if x.strip()]
    with sb.Sandbox(2, tag="bx") as sandbox:
        a = ExchangeNode(sandbox, 1, options.node)
        b = ExchangeNode(sandbox, 2, options.node)
        a.start()
        b.start()
        fp_b = pair(sandbox, a, b)
        nginx = Nginx(sandbox, 2, 48000 + os.getpid() % 1000)
        route = RoutePeer(sandbox, a, b)

        times, shown = [], []
        cpu_a = cpu_b = 0.0
        # The stall timers cost ten times a paste's CPU: off while pastes are counted.
        a.command("stall pause")
        b.command("stall pause")
        idle_a, idle_b = idle_cpu_rate([a.process.pid, b.process.pid])
        for i in range(options.pastes):
            a.xclip(["-t", "UTF8_STRING", "-i"], ("inline paste %d" % i).encode())
            # CPU from the command to the end of B's own work (its clipboard and history follow the
            # answer), less what the idle processes use in as long.
            time.sleep(0.3)
            began = time.perf_counter()
            before_a, before_b = cpu_ms(a.process.pid), cpu_ms(b.process.pid)
            a.command("paste %s" % fp_b, 60)
            time.sleep(0.3)
            took = time.perf_counter() - began
            cpu_a += cpu_ms(a.process.pid) - before_a - idle_a * took
            cpu_b += cpu_ms(b.process.pid) - before_b - idle_b * took
            words = a.lines(r"^TIME paste ")[-1].split()
            times.append(float(words[2]))
            shown.append(float(words[3]))
        a.command("stall resume")
        b.command("stall resume")
        print("inline text paste, median of %d: %.1f ms until A shows B's answer (min %.1f, max %.1f), "
              "%.1f ms until the paste ends with A's history written (min %.1f, max %.1f); "
              "CPU per paste (mean, less the idle processes' own): sender %.2f ms, receiver %.2f ms; load average %.1f"
              % (len(times), med(shown), min(shown), max(shown), med(times), min(times), max(times),
                 cpu_a / len(times), cpu_b / len(times), os.getloadavg()[0]), flush=True)

        rows = []
        for megabytes in sizes:
            as_image = megabytes < options.file_from
            path = os.path.join(sandbox.workdir, "body-%d.bin" % megabytes)
            (image_payload if as_image else file_payload)(path, megabytes)
            runs = {"ab": [], "nginx": [], "route": [], "client": []}
            extra = []
            for _ in range(options.runs):
                r = a_to_b(a, b, fp_b, path, as_image)
                runs["ab"].append(r["seconds"])
                extra.append(r)
                runs["nginx"].append(curl_upload(sandbox, 1, nginx.url, path))
                before = set(b.history_files())
                runs["route"].append(route.upload(path))
                remove_received(b, before)
                runs["client"].append(client_to_nginx(a, nginx, path))
            mb = os.path.getsize(path) / 1e6
            rate = {k: mb / med(v) for k, v in runs.items()}
            row = {"megabytes": megabytes, "kind": "image" if as_image else "file", "rate": rate,
                   "rise_b": med([r["rise_b"] for r in extra]), "rise_a": med([r["rise_a"] for r in extra]),
                   "max_rise_b": max(r["rise_b"] for r in extra), "max_rise_a": max(r["rise_a"] for r in extra),
                   "peak_b": max(r["peak_b"] for r in extra), "peak_a": max(r["peak_a"] for r in extra),
                   "stall_a": max(r["stall_a"] for r in extra), "stall_b": max(r["stall_b"] for r in extra),
                   "stall_before": max(r["stall_before"] for r in extra)}
            rows.append(row)
            n = rate["nginx"]
            print("%d MB %s part, medians of %d runs (MB/s; ratio to curl->nginx):" % (megabytes, row["kind"], options.runs))
            print("  A -> B           %7.0f  %.2fx" % (rate["ab"], rate["ab"] / n))
            print("  curl -> nginx    %7.0f  1.00x" % n)
            print("  curl -> B route  %7.0f  %.2fx" % (rate["route"], rate["route"] / n))
            print("  A client -> nginx%7.0f  %.2fx" % (rate["client"], rate["client"] / n))
            print("  resident memory during A -> B: receiver rise %.0f MB (max %.0f, peak %.0f MB), "
                  "sender rise %.0f MB (max %.0f, peak %.0f MB)"
                  % (row["rise_b"], row["max_rise_b"], row["peak_b"], row["rise_a"], row["max_rise_a"], row["peak_a"]))
            print("  longest event-loop stall during the upload A -> B: sender %.1f ms, receiver %.1f ms; "
                  "sender before its upload started: %.1f ms"
                  % (row["stall_a"], row["stall_b"], row["stall_before"]), flush=True)
            os.unlink(path)

        print("summary: A->B / curl->nginx " + ", ".join(
            "%d MB %.2fx" % (r["megabytes"], r["rate"]["ab"] / r["rate"]["nginx"]) for r in rows))
        print("summary: resident peak receiver " + " -> ".join("%.0f" % r["peak_b"] for r in rows)
              + " MB, sender " + " -> ".join("%.0f" % r["peak_a"] for r in rows) + " MB across "
              + ", ".join("%d" % r["megabytes"] for r in rows) + " MB")
        if rows:
            print("summary: longest stall during the uploads: sender %.1f ms, receiver %.1f ms"
                  % (max(r["stall_a"] for r in rows), max(r["stall_b"] for r in rows)))
        print("summary: inline text paste %.1f ms to B's answer shown, %.1f ms to its end, CPU per paste sender %.2f ms, "
              "receiver %.2f ms; load average %.1f" % (med(shown), med(times), cpu_a / len(times), cpu_b / len(times),
                                                     os.getloadavg()[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
