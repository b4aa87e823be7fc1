#pragma once

// A small tmpfs mounted for one test, to make a disk fill up. Needs root, or a mount namespace of
// the test's own (CTest runs such tests through tests/support/with-own-mounts); `error()` says why
// the mount failed otherwise.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qb::testing {

class SmallDisk {
 public:
  explicit SmallDisk(qint64 bytes) : path_(tmp_.filePath("disk")) {
    QDir().mkpath(path_);
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(bytes), "tmpfs", path_});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
      error_ = "this test mounts a small tmpfs (as root or through tests/support/with-own-mounts): " + QString::fromLocal8Bit(mount.readAllStandardError());
    else
      mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) QProcess::execute("umount", {path_});
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const QString& error() const { return error_; }
  const QString& path() const { return path_; }

  // Fills the disk with one file until only about `left` bytes stay free.
  bool fillLeaving(qint64 left) {
    QFile filler(path_ + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    return filler.resize(std::max<qint64>(0, filler.size() - left));
  }

 private:
  QTemporaryDir tmp_;
  QString path_;
  QString error_;
  bool mounted_ = false;
};

}  // namespace qb::testing
