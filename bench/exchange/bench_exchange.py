"""Exchange figures between two instances in a sandbox network (needs root, Xvfb, xclip):
the median time of an inline text paste, and image parts of several sizes (50 and 200 MB by
default) pasted from A to B: the upload's throughput over TLS, and the receiver's resident memory
in two phases, while the part streams into its file (from B's "[TCP] Saving" line to its "saved"
line) and afterwards, while the saved image goes onto B's clipboard; each next to nginx receiving
the same body over HTTPS on loopback from curl (nginx is installed when missing). Prints figures
only."""

import argparse
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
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


def reset_peak(pid):
    """Starts a new VmHWM window (the kernel sets the peak to the current resident size)."""
    try:
        with open("/proc/%d/clear_refs" % pid, "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


class ReceiverWatch(threading.Thread):
    """Samples the receiver's VmRSS every 20 ms while following its log, and splits the figures
    into the upload (from "[TCP] Saving" to "[TCP] ... saved" or "Failed to save") and what comes
    after it (the clipboard step: until its message and `settle` seconds more, or `after` seconds
    from the save when no message is printed). At each phase boundary the kernel's peak is
    reset, so the peaks also catch what happens between two samples."""

    SAVING = re.compile(r"\[TCP\] Saving ")
    SAVED = re.compile(r"\[TCP\] (.* saved$|Failed to save file )")
    SHOWN = re.compile(r"^(INFO|MESSAGE) ")

    def __init__(self, pid, log_path, settle=2.0, after=10.0, interval=0.02):
        super().__init__(daemon=True)
        self.pid, self.log_path, self.settle, self.interval = pid, log_path, settle, interval
        self.after = after
        self.offset = os.path.getsize(log_path)
        self.phase = "before"
        self.samples = {"upload": [], "after": []}
        self.start_rss = self.upload_peak = self.saved_rss = self.after_peak = float("nan")
        self.end_rss = float("nan")
        self.saved_line = self.shown_line = None
        self.kernel_peaks = True
        self.done = threading.Event()
        self._halt = threading.Event()
        self._shown_at = None

    def _new_lines(self, pending):
        with open(self.log_path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        pending += data.decode("utf-8", "replace")
        *lines, rest = pending.split("\n")
        return lines, rest

    def run(self):
        pending = ""
        give_up = None
        while not self._halt.is_set():
            lines, pending = self._new_lines(pending)
            for line in lines:
                if self.phase == "before" and self.SAVING.search(line):
                    self.kernel_peaks = reset_peak(self.pid) and self.kernel_peaks
                    self.start_rss = status_mb(self.pid, "VmRSS")
                    self.phase = "upload"
                elif self.phase == "upload" and self.SAVED.search(line):
                    self.upload_peak = status_mb(self.pid, "VmHWM")
                    self.saved_rss = status_mb(self.pid, "VmRSS")
                    self.kernel_peaks = reset_peak(self.pid) and self.kernel_peaks
                    self.saved_line = line
                    self.phase = "after"
                    give_up = time.time() + self.after
                elif self.phase == "after" and self.shown_line is None and self.SHOWN.search(line):
                    self.shown_line = line
                    self._shown_at = time.time()
            if self.phase in self.samples:
                self.samples[self.phase].append(status_mb(self.pid, "VmRSS"))
            if self.phase == "after" and ((self._shown_at and time.time() > self._shown_at + self.settle)
                                          or time.time() > give_up):
                self.after_peak = status_mb(self.pid, "VmHWM")
                self.end_rss = status_mb(self.pid, "VmRSS")
                self.phase = "done"
                self.done.set()
                return
            time.sleep(self.interval)

    def stop(self):
        self._halt.set()
        self.join(5)

    def peak(self, phase):
        """The higher of the kernel's peak and the highest sample of a phase."""
        sampled = max((s for s in self.samples[phase] if s == s), default=float("nan"))
        kernel = self.upload_peak if phase == "upload" else self.after_peak
        if not self.kernel_peaks or kernel != kernel:
            return sampled
        return max(kernel, sampled) if sampled == sampled else kernel


NGINX_CONF = """\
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
    listen 127.0.0.1:%(tls)d ssl;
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


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def nginx_binary():
    found = shutil.which("nginx") or ("/usr/sbin/nginx" if os.path.exists("/usr/sbin/nginx") else None)
    if found:
        return found
    service_was_running = os.path.exists("/run/nginx.pid")
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for package in ("nginx-light", "nginx-core"):
        if subprocess.run(["apt-get", "install", "-y", "-q", package], env=env,
                          stdout=subprocess.DEVNULL).returncode == 0:
            break
    else:
        subprocess.run(["apt-get", "update", "-q"], env=env, stdout=subprocess.DEVNULL)
        subprocess.run(["apt-get", "install", "-y", "-q", "nginx-light"], env=env,
                       stdout=subprocess.DEVNULL, check=True)
    if not service_was_running and os.path.exists("/run/nginx.pid"):
        # The package may start the system service on install; it is not ours to leave running.
        subprocess.run(["service", "nginx", "stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return shutil.which("nginx") or "/usr/sbin/nginx"


def nginx_throughput(body_path, megabytes):
    """Seconds and MB/s of curl POSTing body_path to nginx over HTTPS on loopback."""
    binary = nginx_binary()
    work = tempfile.mkdtemp(prefix="qb-bench-nginx-")
    server = None
    try:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", os.path.join(work, "key.pem"),
                        "-out", os.path.join(work, "cert.pem")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tls, plain = free_port(), free_port()
        conf = os.path.join(work, "nginx.conf")
        with open(conf, "w") as f:
            f.write(NGINX_CONF % {"dir": work, "tls": tls, "plain": plain})
        server = subprocess.Popen([binary, "-p", work, "-c", conf], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while True:
            try:
                socket.create_connection(("127.0.0.1", tls), 0.2).close()
                break
            except OSError:
                if server.poll() is not None or time.time() > deadline:
                    raise RuntimeError("nginx did not start: %s" % open(os.path.join(work, "error.log")).read())
                time.sleep(0.05)
        out = subprocess.run(["curl", "-sS", "-k", "-o", "/dev/null", "-H", "Content-Type: image/jpeg",
                              "-H", "Expect:", "--data-binary", "@" + body_path,
                              "-w", "%{http_code} %{time_total} %{size_upload}",
                              "https://127.0.0.1:%d/upload" % tls],
                             check=True, capture_output=True, text=True).stdout.split()
        code, seconds, uploaded = int(out[0]), float(out[1]), float(out[2])
        if code // 100 != 2 or uploaded != os.path.getsize(body_path):
            raise RuntimeError("nginx answered %d after %.0f bytes" % (code, uploaded))
        return seconds, megabytes / seconds if seconds > 0 else 0
    finally:
        if server is not None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


def image_payload(megabytes):
    """A JPEG-framed body of random bytes: the receiver saves it under its type, and its clipboard
    step fails to decode it, so that step puts nothing on the clipboard."""
    block = os.urandom(1024 * 1024)
    return b"\xff\xd8\xff\xe0" + block * megabytes + b"\xff\xd9"


def paste_image(a, b, fp_b, megabytes):
    """Pastes one image part from a to b; returns its figures."""
    payload = image_payload(megabytes)
    a.xclip(["-t", "image/jpeg", "-i"], payload)
    time.sleep(2)
    before = status_mb(b.process.pid, "VmRSS")
    watch = ReceiverWatch(b.process.pid, b.log_path)
    watch.start()
    try:
        a.command("paste %s" % fp_b, 600)
        watch.done.wait(90)
    finally:
        watch.stop()
    start = [l for l in a.lines(r"\[TCP\] Uploading jpg to ")][-1]
    end = [l for l in a.lines(r"\[TCP\] Uploading finished")][-1]
    seconds = stamp(end) - stamp(start)
    return {
        "megabytes": megabytes, "payload": payload, "seconds": seconds,
        "throughput": megabytes / seconds if seconds > 0 else 0, "end": end.split("] ")[-1],
        "before": before, "watch": watch,
    }


def print_image(r):
    w = r["watch"]
    print("image part of %d MB: upload %.2f s, %.0f MB/s over TLS (%s)"
          % (r["megabytes"], r["seconds"], r["throughput"], r["end"]))
    print("  receiver resident memory before the paste: %.0f MB" % r["before"])
    print("  during the upload: %.0f MB at its start, peak %.0f MB (+%.0f MB), %.0f MB when saved; %d samples"
          % (w.start_rss, w.peak("upload"), w.peak("upload") - w.start_rss, w.saved_rss, len(w.samples["upload"])))
    shown = w.shown_line if w.shown_line else "%.0f s, no message printed" % w.after
    print("  after the save (clipboard step: %s): peak %.0f MB (+%.0f MB over the saved state), %.0f MB at the end"
          % (shown, w.peak("after"), w.peak("after") - w.saved_rss, w.end_rss))
    if not w.kernel_peaks:
        print("  (peaks are sampled only: /proc/<pid>/clear_refs could not be written)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--sizes", default="50,200",
                        help="image part sizes in MB, comma-separated, pasted in this order")
    parser.add_argument("--megabytes", type=int, help="one size only (instead of --sizes)")
    parser.add_argument("--pastes", type=int, default=20)
    options = parser.parse_args()
    sizes = [options.megabytes] if options.megabytes else [int(s) for s in options.sizes.split(",") if s.strip()]
    results = []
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
                  % (len(times), statistics.median(times), min(times), max(times)), flush=True)

            for megabytes in sizes:
                r = paste_image(a, b, fp_b, megabytes)
                with tempfile.NamedTemporaryFile(prefix="qb-bench-body-", suffix=".jpg", delete=False) as body:
                    body.write(r.pop("payload"))
                r["body"] = body.name
                print_image(r)
                sys.stdout.flush()
                results.append(r)
        finally:
            a.stop()
            b.stop()
    try:
        for r in results:
            nginx_seconds, nginx = nginx_throughput(r["body"], r["megabytes"])
            print("nginx receiving the same %d MB body over HTTPS from curl: %.2f s, %.0f MB/s; ours/nginx %.2f"
                  % (r["megabytes"], nginx_seconds, nginx, r["throughput"] / nginx if nginx > 0 else 0))
    finally:
        for r in results:
            os.unlink(r["body"])
    if len(results) > 1:
        first, last = results[0], results[-1]
        upload = [r["watch"].peak("upload") - r["watch"].start_rss for r in (first, last)]
        after = [r["watch"].peak("after") - r["watch"].saved_rss for r in (first, last)]
        print("receiver memory from %d to %d MB parts: the upload's rise %.0f -> %.0f MB, the clipboard step's rise"
              " %.0f -> %.0f MB" % (first["megabytes"], last["megabytes"], upload[0], upload[1], after[0], after[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
