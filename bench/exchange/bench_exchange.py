"""Exchange figures between two instances in a sandbox network (needs root, Xvfb, xclip):
the median time of an inline text paste, and a 200 MB image part pasted from A to B: the
upload's throughput over TLS and the receiver's peak resident memory, next to nginx receiving the
same body over HTTPS on loopback from curl (nginx is installed when missing). Prints figures only."""

import argparse
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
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
            ours = options.megabytes / seconds if seconds > 0 else 0
            print("image part of %d MB: upload %.2f s, %.0f MB/s over TLS (%s)"
                  % (options.megabytes, seconds, ours, end.split("] ")[-1]))
            print("receiver peak resident memory: %.0f MB (before the upload %.0f MB)"
                  % (peak_rss_mb(b.process.pid), rss_before))
        finally:
            a.stop()
            b.stop()
    with tempfile.NamedTemporaryFile(prefix="qb-bench-body-", suffix=".jpg") as body:
        body.write(payload)
        body.flush()
        del payload
        nginx_seconds, nginx = nginx_throughput(body.name, options.megabytes)
    print("nginx receiving the same body over HTTPS from curl: %.2f s, %.0f MB/s; ours/nginx %.2f"
          % (nginx_seconds, nginx, ours / nginx if nginx > 0 else 0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
