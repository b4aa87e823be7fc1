"""The program installed like a desktop program: `cmake --install` into a prefix of this test's
own puts every file in its place, the menu entry and the metainfo validate, the installed program
starts from the prefix (offscreen, in a sandbox namespace), finds its language files and writes
a valid autostart entry naming its icon, and `cpack -G DEB` makes a package holding the same
files with dependencies from the linked libraries.

Run by CTest as: test_install.py --build <build folder> [unittest arguments]
Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream) and dpkg-shlibdeps
(dpkg-dev); scripts/setup installs them. The validators run in a network namespace without any
interface but loopback, so that they fetch nothing.
"""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from quillbay_sandbox import sandbox as sb  # noqa: E402

BUILD = None
APP_ID = "com.velmora.quillbay"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
LANGUAGES = 22


def project_version():
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", f.read(), re.M).group(1)


def promised():
    """The files that installing promises, relative to the prefix."""
    languages = sorted(os.listdir(os.path.join(BUILD, "assets", "i18n")))
    files = ["bin/quillbay",
             "share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID,
             "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
             "share/doc/quillbay/copyright"]
    files += ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]
    files += ["share/quillbay/assets/i18n/" + name for name in languages]
    return files, languages


def offline(argv):
    """argv inside a new network namespace holding only loopback."""
    isolate = ["--user", "--map-root-user", "--net"] if sb.check_can_make_namespaces() == "user" else ["--net"]
    return ["unshare"] + isolate + ["--"] + list(argv)


def run(argv, **kwargs):
    done = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(argv), done.returncode, done.stdout, done.stderr))
    return done


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def tool(name, package):
    found = shutil.which(name)
    if not found:
        raise AssertionError("%s is missing (Debian package %s; scripts/setup installs it)" % (name, package))
    return found


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="qbinstall-")
        cls.prefix = os.path.join(cls.work, "prefix with space")
        run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        cls.files, cls.languages = promised()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_files_in_their_places(self):
        self.assertEqual(len(self.languages), LANGUAGES, self.languages)
        missing = [f for f in self.files if not os.path.isfile(self.path(f))]
        self.assertEqual(missing, [])
        self.assertTrue(os.access(self.path("bin/quillbay"), os.X_OK))
        for size in ICON_SIZES:
            self.assertEqual(png_size(self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))),
                             (size, size))
        with open(self.path("share/icons/hicolor/scalable/apps/%s.svg" % APP_ID)) as f:
            self.assertIn("<svg", f.read(4096))
        # The licences that the About page lists.
        with open(self.path("share/doc/quillbay/copyright"), errors="replace") as f:
            licences = f.read()
        for library in ("qt6-base", "openssl", "icu"):
            self.assertRegex(licences, r"(?m)^%s$" % re.escape(library))

    def test_menu_entry_and_metainfo_validate(self):
        entry = self.path("share/applications/%s.desktop" % APP_ID)
        checked = run(offline([tool("desktop-file-validate", "desktop-file-utils"), entry]))
        self.assertEqual(checked.stdout.strip(), "")
        with open(entry) as f:
            lines = f.read().splitlines()
        for line in ("Type=Application", "Exec=quillbay", "Icon=" + APP_ID, "Name=Quillbay"):
            self.assertIn(line, lines)
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        run(offline([tool("appstreamcli", "appstream"), "validate", "--no-net", metainfo]))
        with open(metainfo) as f:
            text = f.read()
        self.assertIn('<launchable type="desktop-id">%s.desktop</launchable>' % APP_ID, text)
        self.assertIn('<release version="%s"' % project_version(), text)

    def test_installed_program_starts_and_finds_its_language_files(self):
        program = self.path("bin/quillbay")
        with sb.Sandbox(1, tag="inst") as box:
            instance = sb.Instance(box, 1, program, args=("-v",))
            instance.start()
            instance.wait_for(r"\[Init\] Language files in %s$"
                              % re.escape(self.path("share/quillbay/assets/i18n")), 90)
            self.assertEqual(instance.lines(r"Language files not found"), [])
            instance.wait_for(r"\[Server\] Server started", 90)
            # The autostart entry, written 2 s after the first scan, starts this program and names its icon.
            autostart = os.path.join(instance.home, ".config", "autostart", "Quillbay.desktop")
            instance.wait_until(lambda: os.path.isfile(autostart), 120, "autostart entry")
            checked = run(offline([tool("desktop-file-validate", "desktop-file-utils"), autostart]))
            self.assertEqual(checked.stdout.strip(), "")
            with open(autostart) as f:
                lines = f.read().splitlines()
            self.assertIn('Exec="%s" "/startup"' % program, lines)
            self.assertIn("Icon=" + APP_ID, lines)
            instance.stop()

    def test_debian_package(self):
        tool("dpkg-shlibdeps", "dpkg-dev")
        out = os.path.join(self.work, "package")
        run(offline(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(BUILD, "CPackConfig.cmake")]))
        packages = glob.glob(os.path.join(out, "*.deb"))
        self.assertEqual(len(packages), 1, os.listdir(out))
        deb = packages[0]
        contents = run(["dpkg-deb", "--contents", deb]).stdout
        listed = {line.split()[-1].lstrip(".") for line in contents.splitlines()}
        missing = ["/usr/" + f for f in self.files if "/usr/" + f not in listed]
        self.assertEqual(missing, [])
        fields = {name: run(["dpkg-deb", "-f", deb, name]).stdout.strip()
                  for name in ("Package", "Version", "Depends", "Architecture")}
        self.assertEqual(fields["Package"], "quillbay")
        self.assertEqual(fields["Version"], project_version())
        depends = {d.split()[0] for d in fields["Depends"].split(", ")}
        # From the linked libraries (dpkg-shlibdeps), the image plugins and the icon font the program loads.
        for package in ("libc6", "libqt6core6", "libqt6widgets6", "libqt6dbus6", "libssl3", "qt6-image-formats-plugins",
                        "fonts-material-design-icons-iconfont"):
            self.assertIn(package, depends, fields["Depends"])


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--build" in args:
        i = args.index("--build")
        BUILD = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)
