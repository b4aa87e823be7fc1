/*
 * Tests applyAutostart and XdgAutostartFolder against a temporary XDG config folder. initTestCase
 * points XDG_CONFIG_HOME at that folder, and init clears the autostart folder before each case.
 * Each apply row first prepares an entry state, then runs applyAutostart while a Warnings object
 * collects warning log lines, then checks the result, the warnings and what is left on disk.
 * validEntry runs desktop-file-validate on a generated entry, and unwritable covers a folder that
 * cannot be made and one that cannot be written.
 */
#include <QtTest>

#include <unistd.h>

#include "core/Logger.h"
#include "desktop/Autostart.h"
#include "tests/support/Files.h"

using namespace qb;
using platform::XdgAutostartFolder;
using qb::testing::readFile;

namespace {

// Collects the warnings of the loggers.
struct Warnings {
  QStringList lines;
  Warnings() {
    // Replaces the root listener for this object's lifetime; the destructor puts printLogRecord
    // back.
    setRootLogListener([this](const LogRecord& r) {
      if (r.level == LogLevel::Warning) lines << r.loggerName + ": " + r.message;
    });
  }
  ~Warnings() { setRootLogListener(printLogRecord); }
};

// Creates or overwrites the file; a failed open is recorded through QVERIFY.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

const QByteArray kForeignEntry = "[Desktop Entry]\nType=Application\nName=Quillbay\nExec=/old/place/quillbay /startup\n";

}  // namespace

class TestAutostart : public QObject {
  Q_OBJECT

  QTemporaryDir config_;
  QString folder_;
  QString entry_;

 private slots:
  void initTestCase() {
    // The entry file name Quillbay.desktop, used for entry_ below, follows this name.
    QCoreApplication::setApplicationName("Quillbay");
    // Set before userFolder is called, so the folder resolves inside the temporary directory.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    folder_ = config_.path() + "/autostart";
    entry_ = folder_ + "/Quillbay.desktop";
    QCOMPARE(XdgAutostartFolder::userFolder(), folder_);
  }
  void init() {
    QDir(folder_).removeRecursively();
    // unwritable may leave a plain file at the folder path, which removeRecursively does not
    // delete.
    QFile::remove(folder_);
  }

  // What the entry is before, the preference, the outcome and what the entry is afterwards.
  void apply_data() {
    QTest::addColumn<QString>("before");  // none, own, foreign, dir, dangling, link
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");
    QTest::newRow("absent, on: created") << "none" << true << true << "own";
    QTest::newRow("absent, off: nothing") << "none" << false << true << "none";
    QTest::newRow("present, on: left alone, even with another path") << "foreign" << true << true << "foreign";
    QTest::newRow("present, off: removed") << "foreign" << false << true << "none";
    QTest::newRow("dangling link, on: replaced by the entry") << "dangling" << true << true << "own";
    QTest::newRow("dangling link, off: absent, left") << "dangling" << false << true << "dangling";
    // Turning autostart off removes the link itself; the last check below shows its target is
    // untouched.
    QTest::newRow("link to an entry, off: the link goes, its target stays") << "link" << false << true << "none";
    QTest::newRow("directory, off: absent, left") << "dir" << false << true << "dir";
    QTest::newRow("directory, on: not replaced, failure") << "dir" << true << false << "dir";
  }
  void apply() {
    QFETCH(QString, before);
    QFETCH(bool, enabled);
    QFETCH(bool, result);
    QFETCH(QString, after);
    QVERIFY(QDir().mkpath(folder_));
    const QString target = config_.path() + "/elsewhere.desktop";
    QFile::remove(target);
    if (before == "foreign") writeFile(entry_, kForeignEntry);
    if (before == "dir") QVERIFY(QDir().mkpath(entry_ + "/keep"));
    if (before == "dangling") QVERIFY(QFile::link(config_.path() + "/gone.desktop", entry_));
    if (before == "link") {
      writeFile(target, kForeignEntry);
      QVERIFY(QFile::link(target, entry_));
    }

    Warnings warnings;
    QCOMPARE(applyAutostart(enabled), result);
    // The result is true exactly when no warning was logged.
    QCOMPARE(warnings.lines.isEmpty(), result);
    if (!result) QCOMPARE(warnings.lines, QStringList{"AutoStartHelper: Failed to save auto start in registry"});

    const QFileInfo info(entry_);
    if (after == "none") QVERIFY(!info.exists() && !info.isSymLink());
    if (after == "own") {
      QVERIFY(info.isFile() && !info.isSymLink());
      // The own entry runs this program by its quoted path, with "/startup" as a quoted argument.
      QVERIFY(readFile(entry_).contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" \"/startup\"\n"));
    }
    if (after == "foreign") QCOMPARE(readFile(entry_), kForeignEntry);
    if (after == "dir") QVERIFY(QFileInfo::exists(entry_ + "/keep"));
    if (after == "dangling") QVERIFY(info.isSymLink() && !info.exists());
    if (before == "link") QCOMPARE(readFile(target), kForeignEntry);
  }

  // The entry is created in a folder that does not exist yet and passes desktop-file-validate, also
  // for a program path with spaces and the characters that the Exec key reserves.
  void validEntry_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/quillbay" << "Exec=\"/usr/bin/quillbay\" \"/startup\"";
    // In the file, $, " and ` each get a backslash and every backslash is then doubled; the C++
    // literal doubles them once more, so a lone backslash shows up as eight here.
    QTest::newRow("reserved characters")
        << "/opt/My Apps/qb$1 \"x\"\\y`z" << "Exec=\"/opt/My Apps/qb\\\\$1 \\\\\"x\\\\\"\\\\\\\\y\\\\`z\" \"/startup\"";
  }
  void validEntry() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing (Debian package desktop-file-utils)");
    // Two folder levels that do not exist yet, which create has to make.
    XdgAutostartFolder list(folder_ + "/new/deeper");
    list.create("Quillbay", program, "/startup");
    const QString path = list.entryPath("Quillbay");
    QVERIFY(list.isPresent("Quillbay"));
    QVERIFY(readFile(path).split('\n').contains(exec.toUtf8()));
    QVERIFY(readFile(path).split('\n').contains("Icon=com.velmora.quillbay"));
    QProcess validate;
    validate.start(validator, {path});
    QVERIFY(validate.waitForFinished(10000));
    QVERIFY2(validate.exitCode() == 0 && validate.readAllStandardOutput().trimmed().isEmpty(),
             qPrintable(readFile(path)));
  }

  // A folder that cannot be written and a folder that cannot be made: the warning, result false,
  // and nothing changed.
  void unwritable() {
    Warnings warnings;
    // A plain file at the folder path makes creating the folder fail.
    writeFile(folder_, "not a folder");
    QVERIFY(!applyAutostart(true));
    QCOMPARE(readFile(folder_), QByteArray("not a folder"));
    QFile::remove(folder_);

    QVERIFY(QDir().mkpath(folder_));
    // Others must be able to reach the config folder once the effective user is no longer the
    // owner.
    QFile::setPermissions(config_.path(), QFile::permissions(config_.path()) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Root writes anywhere: the write is made as nobody.
    const bool root = geteuid() == 0;
    // Running as root would bypass the read-only folder, so the write is done as user 65534.
    if (root) QCOMPARE(seteuid(65534), 0);
    const bool ok = applyAutostart(true);
    // The root user is restored before any check, so a failing assertion cannot leave the process
    // as 65534.
    if (root) QCOMPARE(seteuid(0), 0);
    // Write access comes back before the checks so that init and the temporary directory can
    // remove the folder.
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!ok);
    QVERIFY(!QFileInfo::exists(entry_));
    // One warning per failed applyAutostart call.
    QCOMPARE(warnings.lines, QStringList(2, "AutoStartHelper: Failed to save auto start in registry"));
  }
};

QTEST_MAIN(TestAutostart)
#include "test_autostart.moc"
