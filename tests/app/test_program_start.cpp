#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The `unshare` options that give the program a network namespace of its own: any user may make
// one inside a user namespace of its own; where the kernel forbids that, root makes it directly.
QStringList isolation() {
  static const QStringList options = [] {
    QProcess probe;
    probe.start("unshare", {"--user", "--map-root-user", "--net", "--", "true"});
    const bool userNamespace =
        probe.waitForFinished(10'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    return userNamespace ? QStringList{"--user", "--map-root-user", "--net"} : QStringList{"--net"};
  }();
  return options;
}

}  // namespace

// Runs the program as a new user would: a home folder of its own, the offscreen platform, inside a
// new network namespace (only a loopback interface, so nothing it does can leave the machine).
class ProgramRun {
 public:
  ProgramRun(const QString& home, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(name);
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(home);
    process_.setProgram("unshare");
    process_.setArguments(isolation() + QStringList{"--", QStringLiteral(QB_PROGRAM_PATH)} + arguments);
    process_.start();
  }
  ~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

namespace {

QString storePath(const QString& home) { return home + "/.local/share/Quillbay/settings.json"; }

QJsonObject readStore(const QString& home) {
  QFile f(storePath(home));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// Waits until the store holds the device name, the last value of the first start.
bool waitForSeededStore(const QString& home, QProcess& process) {
  QDeadlineTimer deadline(60'000);
  while (!deadline.hasExpired()) {
    if (readStore(home).contains("alias")) return true;
    if (process.state() == QProcess::NotRunning) return false;
    QTest::qWait(50);
  }
  return false;
}

}  // namespace

class TestProgramStart : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QProcess probe;
    probe.start("unshare", isolation() + QStringList{"--", "true"});
    QVERIFY2(probe.waitForFinished(10'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             "the program is started inside a new network namespace: needs `unshare` (util-linux) and user "
             "namespaces (sysctl kernel.unprivileged_userns_clone, user.max_user_namespaces) or root");
  }

  // A first start, and a start over a store file that is not JSON: the program runs, writes its
  // store and keeps running.
  void firstStart_data() {
    QTest::addColumn<QByteArray>("storeContent");  // "-": no file
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("new user") << QByteArray("-") << QStringList{};
    QTest::newRow("new user, hidden, verbose") << QByteArray("-") << QStringList{"/startup", "-v"};
    QTest::newRow("broken store") << QByteArray("{\"alias\": \"PC\", ") << QStringList{};
    QTest::newRow("store of wrong shape") << QByteArray("[1, 2]") << QStringList{"-startup"};
  }
  void firstStart() {
    QFETCH(QByteArray, storeContent);
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    if (storeContent != "-") {
      QDir().mkpath(QFileInfo(storePath(home.path())).absolutePath());
      QFile f(storePath(home.path()));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(storeContent);
    }
    ProgramRun run(home.path(), arguments);
    QVERIFY2(run.process().waitForStarted(10'000), qPrintable(run.process().errorString()));
    QVERIFY2(waitForSeededStore(home.path(), run.process()),
             qPrintable("no seeded store; output: " + run.process().readAll()));
    // Still running after the start (not ended by an error).
    QTest::qWait(300);
    QCOMPARE(run.process().state(), QProcess::Running);

    const QJsonObject store = readStore(home.path());
    QCOMPARE(store.value("version").toInt(), 1);
    QCOMPARE(store.value("history_path").toString(), home.path() + "/.local/share/Quillbay/History");
    QVERIFY(!store.value("alias").toString().isEmpty());
    QVERIFY(QFileInfo(storePath(home.path())).permissions() ==
            (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));
  }

  // A folder where the store file goes used to end the start; it is moved aside and the program runs.
  void folderInPlaceOfTheStoreIsMovedAside() {
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(storePath(home.path()) + "/blocked"));
    ProgramRun run(home.path(), {"-startup"});
    QVERIFY2(waitForSeededStore(home.path(), run.process()),
             qPrintable("no seeded store; output: " + run.process().readAll()));
    QTest::qWait(300);
    QCOMPARE(run.process().state(), QProcess::Running);
    const QStringList aside =
        QDir(QFileInfo(storePath(home.path())).absolutePath()).entryList({"settings.json.damaged-*"}, QDir::Dirs);
    QCOMPARE(aside.size(), 1);
  }

  // A store that cannot be written at all (a file where its folder goes) ends the program with
  // an error line and exit code 1.
  void unusableStoreEndsStart() {
    QTemporaryDir home;
    const QString folder = QFileInfo(storePath(home.path())).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProgramRun run(home.path(), {});
    QVERIFY(run.process().waitForFinished(60'000));
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 1);
    const QString output = QString::fromUtf8(run.process().readAllStandardOutput());
    QVERIFY2(output.contains("[WARNING] [Init] Start-up failed"), qPrintable(output));
  }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
