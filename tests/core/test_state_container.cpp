// Stores, notifiers, actions, derived values and the container that builds them.

#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/AppContainer.h"
#include "core/HomeTab.h"
#include "core/Platform.h"
#include "core/Providers.h"
#include "core/State.h"

using namespace qb;
using namespace std::chrono_literals;

namespace {

// The defaulted equality compares both fields. QCOMPARE on vectors of Pair needs it, and the store
// tests rely on equal values being recognised as equal.
struct Pair {
  int a = 0;
  int b = 0;
  bool operator==(const Pair&) const = default;
};

// Integer store starting at 0, the target of the reducers below.
class CounterStore : public ActionStore<CounterStore, int> {
 public:
  CounterStore() : ActionStore(0) {}
};

struct Add {
  int amount;
  // A synchronous reducer returns the next state: with state 5, Add{3} gives 8.
  int reduce(CounterStore& store) const { return store.state() + amount; }
};

// Awaits, then adds to the state as it is after the wait.
struct AddLater {
  int amount;
  std::chrono::milliseconds delay;
  // The state is read only after the sleep, so a dispatch that finishes during the wait is
  // included in the result.
  QCoro::Task<int> reduce(CounterStore& store) const {
    co_await QCoro::sleepFor(delay);
    co_return store.state() + amount;
  }
};

// Awaits, then gives a fixed value without looking at the store again.
struct SetLater {
  int value;
  QCoro::Task<int> reduce(CounterStore&) const {
    co_await QCoro::sleepFor(5ms);
    co_return value;
  }
};

struct FailLater {
  // Throws only after its first suspension, so the error comes out of the awaited task, not out of
  // the dispatch call itself.
  QCoro::Task<int> reduce(CounterStore&) const {
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("reduce failed");
  }
};

// A notifier that sets its state twice while its init runs.
class InitNotifier : public Notifier<int> {
 public:
  // Built with the object, so it also counts any changed signal emitted while init runs.
  QSignalSpy spy{this, &StoreBase::changed};

 protected:
  // The test expects state 3 afterwards with no signal at all, even though 1 and 2 were set on the
  // way.
  int init() override {
    setState(1);
    setState(2);
    return 3;
  }
};

// Records the order in which values of the container are destroyed.
struct Tracked {
  Tracked(std::vector<QString>* log, QString name) : log(log), name(std::move(name)) {}
  // Appends on destruction, so the log order is the destruction order.
  ~Tracked() { log->push_back(name); }
  std::vector<QString>* log;
  QString name;
};

// Shared by every test in this file; the tests that use them reset them first.
std::vector<QString> destroyedLog;
int createdCount = 0;

inline const Provider<Tracked> firstProvider{"firstProvider", [](AppContainer&) {
                                               ++createdCount;
                                               return std::make_shared<Tracked>(&destroyedLog, "first");
                                             }};
inline const Provider<Tracked> secondProvider{"secondProvider", [](AppContainer& c) {
                                                // Reading firstProvider here builds it before the
                                                // second value exists, which is why the second is
                                                // expected to be destroyed first.
                                                c.read(firstProvider);
                                                return std::make_shared<Tracked>(&destroyedLog, "second");
                                              }};
inline const Provider<int> selfProvider{"selfProvider", [](AppContainer& c) {
                                          // Reads itself while being built, which the container
                                          // rejects as a self-dependency.
                                          return std::make_shared<int>(c.read(selfProvider) + 1);
                                        }};
int failuresLeft = 0;
inline const Provider<int> flakyProvider{"flakyProvider", [](AppContainer&) {
                                           // Post-decrement: with failuresLeft 1, the first call
                                           // sees 1 > 0, throws and leaves 0; the next call
                                           // returns 7.
                                           if (failuresLeft-- > 0) throw std::runtime_error("body failed");
                                           return std::make_shared<int>(7);
                                         }};
inline const Provider<InitNotifier> initNotifierProvider{
    "initNotifierProvider", [](AppContainer&) { return std::make_shared<InitNotifier>(); }};
std::vector<int> seenByInitialAction;
inline const Provider<CounterStore> counterProvider{
    "counterProvider", [](AppContainer&) { return std::make_shared<CounterStore>(); },
    [](AppContainer&, CounterStore& store) {
      // The initial action receives the freshly built store; recording its state here shows it
      // runs after construction and before the first reader sees the store.
      seenByInitialAction.push_back(store.state());
      store.dispatchNow(Add{10});
    }};

// Runs the task to its end on the event loop; rethrows its error. (QCoro::waitFor never returns
// when the task throws.)
template <class T>
T awaitTask(QCoro::Task<T> task) {
  // Filled only when the task returns normally; error is set instead when it throws.
  std::optional<T> result;
  std::exception_ptr error;
  bool done = false;
  // The coroutine gets everything by reference, so all four locals must outlive it; qWaitFor below
  // keeps this frame alive until done is set.
  auto runner = [](QCoro::Task<T>& t, std::optional<T>& r, std::exception_ptr& e, bool& d) -> QCoro::Task<void> {
    try {
      r = co_await t;
    } catch (...) {
      e = std::current_exception();
    }
    d = true;
  }(task, result, error, done);
  // Spins the event loop for up to 10 seconds so timers inside the task can fire.
  if (!QTest::qWaitFor([&] { return done; }, 10000)) throw std::runtime_error("task did not finish");
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

template <class T>
QString errorOf(std::function<void()> call) {
  try {
    call();
  } catch (const T& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<no error>");
}

}  // namespace

class StateContainerTest : public QObject {
  Q_OBJECT

 private slots:
  void storeTellsOnlyRealChanges() {
    Store<Pair> store(Pair{1, 2});
    QSignalSpy spy(&store, &StoreBase::changed);
    std::vector<Pair> heard;
    QObject context;
    store.listen(&context, [&](const Pair& p) { heard.push_back(p); });
    // Only the two states that differ from the previous one count: 2 signals and 2 listener calls.
    store.setState(Pair{1, 3});
    store.setState(Pair{1, 3});  // equal: nobody is told
    store.setState(Pair{4, 3});
    QCOMPARE(spy.count(), 2);
    QCOMPARE(heard, (std::vector<Pair>{{1, 3}, {4, 3}}));
  }

  void listenerEndsWithItsContext() {
    Store<int> store(0);
    int calls = 0;
    auto context = std::make_unique<QObject>();
    store.listen(context.get(), [&](int) { ++calls; });
    store.setState(1);
    // Destroying the context ends the listener, so setState(2) reaches no one and calls stays 1.
    context.reset();
    store.setState(2);
    QCOMPARE(calls, 1);
  }

  void selectionWatcherSeesOnlyItsPart() {
    Store<Pair> store(Pair{1, 1});
    QObject context;
    std::vector<int> seen;
    // The selector picks field a, and the callback runs only when a changes: 1 to 1 twice is
    // silent, 1 to 5 and 5 to 1 are heard, and the starting value is not delivered.
    store.watchSelect(&context, [](const Pair& p) { return p.a; }, [&](const int& a) { seen.push_back(a); });
    store.setState(Pair{1, 2});
    store.setState(Pair{1, 3});
    store.setState(Pair{5, 3});
    store.setState(Pair{5, 4});
    store.setState(Pair{1, 4});
    QCOMPARE(seen, (std::vector<int>{5, 1}));
  }

  void initOnlyStoresUntilItHasFinished() {
    AppContainer container;
    InitNotifier& notifier = container.read(initNotifierProvider);
    QCOMPARE(notifier.state(), 3);
    // No signal from the setState calls made inside init; the first one afterwards emits.
    QCOMPARE(notifier.spy.count(), 0);
    QVERIFY(notifier.initialized());
    notifier.setState(4);
    QCOMPARE(notifier.spy.count(), 1);
  }

  void initialActionRunsOnceAfterInit() {
    seenByInitialAction.clear();
    AppContainer container;
    QCOMPARE(container.read(counterProvider).state(), 10);
    // The second read returns the stored value, so the initial action ran only once and saw 0.
    QCOMPARE(container.read(counterProvider).state(), 10);
    QCOMPARE(seenByInitialAction, std::vector<int>{0});
  }

  void synchronousAndAsynchronousDispatch() {
    CounterStore store;
    QSignalSpy spy(&store, &StoreBase::changed);
    // dispatch also wraps a synchronous reducer in a task: 0+2=2, then 2+3=5 and 5+4=9, giving
    // three changes.
    QCOMPARE(awaitTask(store.dispatch(Add{2})), 2);
    QCOMPARE(store.dispatchNow(Add{3}), 5);
    QCOMPARE(awaitTask(store.dispatch(AddLater{4, 1ms})), 9);
    QCOMPARE(spy.count(), 3);
  }

  void asynchronousReducesInterleaveAtTheirAwaits() {
    // Each reduce reads the state when it resumes, so neither loses the other's change.
    CounterStore store;
    auto slow = store.dispatch(AddLater{100, 30ms});
    auto fast = store.dispatch(AddLater{1, 1ms});
    // fast resumes at 1 ms, reads 0 and stores 1; slow resumes at 30 ms, reads 1 and stores 101.
    QCOMPARE(awaitTask(std::move(fast)), 1);
    QCOMPARE(awaitTask(std::move(slow)), 101);
    QCOMPARE(store.state(), 101);
  }

  void failedReduceKeepsTheStateAndReachesTheCaller() {
    CounterStore store;
    store.dispatchNow(Add{5});
    QSignalSpy spy(&store, &StoreBase::changed);
    QCOMPARE(errorOf<std::runtime_error>([&] { awaitTask(store.dispatch(FailLater{})); }),
             QStringLiteral("reduce failed"));
    // The thrown reduce leaves 5 in place and emits nothing.
    QCOMPARE(store.state(), 5);
    QCOMPARE(spy.count(), 0);
  }

  void storeDestroyedDuringAsynchronousReduce() {
    auto store = std::make_unique<CounterStore>();
    bool failed = false;
    auto task = [](CounterStore* s, bool* failed) -> QCoro::Task<void> {
      try {
        // SetLater is still sleeping when the store is destroyed, so this await fails with
        // logic_error.
        co_await s->dispatch(SetLater{1});
      } catch (const std::logic_error&) {
        *failed = true;
      }
    }(store.get(), &failed);
    // Destroyed right after dispatch starts, while the reduce is suspended in its 5 ms sleep.
    store.reset();
    QTRY_VERIFY(failed);
  }

  void selectTabAction() {
    HomeTabStore tabs;
    QVERIFY(tabs.state() == HomeTab::clipboard);
    QSignalSpy spy(&tabs, &StoreBase::changed);
    // Selecting the tab already shown returns it without a change signal.
    QVERIFY(tabs.dispatchNow(SelectTabAction{HomeTab::clipboard}) == HomeTab::clipboard);
    QCOMPARE(spy.count(), 0);
    QVERIFY(awaitTask(tabs.dispatch(SelectTabAction{HomeTab::devices})) == HomeTab::devices);
    QCOMPARE(spy.count(), 1);
  }

  void derivedValueFollowsItsSources() {
    Store<int> a(1);
    Store<int> b(10);
    // Recomputed from both sources whenever either changes; it signals only when the maximum
    // itself changes.
    DerivedStore<int> largest([&] { return std::max(a.state(), b.state()); }, {&a, &b});
    QSignalSpy spy(&largest, &StoreBase::changed);
    QCOMPARE(largest.state(), 10);
    a.setState(5);  // the derived value stays 10: its watchers are not told
    QCOMPARE(spy.count(), 0);
    // b=20 moves the maximum from 10 to 20 and a=30 moves it to 30: two signals in all.
    b.setState(20);
    a.setState(30);
    QCOMPARE(largest.state(), 30);
    QCOMPARE(spy.count(), 2);
  }

  void futureValue() {
    FutureStore<QString> ok([]() -> QCoro::Task<QString> {
      co_await QCoro::sleepFor(1ms);
      co_return QStringLiteral("1.0.0");
    });
    // Loading until the task finishes; then data is set, or error when the task throws.
    QVERIFY(ok.state().isLoading());
    QTRY_VERIFY(ok.state().data() != nullptr);
    QCOMPARE(*ok.state().data(), QStringLiteral("1.0.0"));

    FutureStore<QString> failing([]() -> QCoro::Task<QString> {
      co_await QCoro::sleepFor(1ms);
      throw std::runtime_error("no version");
    });
    QTRY_VERIFY(failing.state().error() != nullptr);
    QVERIFY(!failing.state().isLoading());
  }

  void providersAreBuiltOnceAndDestroyedNewestFirst() {
    destroyedLog.clear();
    createdCount = 0;
    {
      AppContainer container;
      Tracked& second = container.read(secondProvider);
      // The same address shows the value is built once per container; createdCount 1 shows
      // firstProvider was built only once, as a dependency.
      QCOMPARE(&container.read(secondProvider), &second);
      QCOMPARE(createdCount, 1);
      QVERIFY(container.isBuilt(firstProvider));
    }
    // Values are destroyed newest first: second was finished after first, so it goes first.
    QCOMPARE(destroyedLog, (std::vector<QString>{"second", "first"}));
  }

  void twoContainersSideBySide() {
    AppContainer one;
    AppContainer two;
    one.read(homeTabProvider).dispatchNow(SelectTabAction{HomeTab::history});
    // Each container holds its own store, so a change in one does not reach the other.
    QVERIFY(two.read(homeTabProvider).state() == HomeTab::clipboard);
    QVERIFY(one.read(homeTabProvider).state() == HomeTab::history);
  }

  void providerErrors() {
    AppContainer container;
    QCOMPARE(errorOf<std::logic_error>([&] { container.read(selfProvider); }),
             QStringLiteral("provider depends on itself: selfProvider"));

    failuresLeft = 1;
    QCOMPARE(errorOf<std::runtime_error>([&] { container.read(flakyProvider); }), QStringLiteral("body failed"));
    // A failed build is not kept, so the next read runs the body again and gets 7.
    QVERIFY(!container.isBuilt(flakyProvider));
    QCOMPARE(container.read(flakyProvider), 7);

    // Overriding is refused once the value has been built.
    QCOMPARE(errorOf<std::logic_error>([&] { container.overrideWith(flakyProvider, std::make_shared<int>(1)); }),
             QStringLiteral("provider already built: flakyProvider"));

    // A second object with the name of a known provider: a provider defined once per source file.
    const Provider<int> copy{"flakyProvider", [](AppContainer&) { return std::make_shared<int>(1); }};
    // Providers are recognised by name; a different object under a known name is refused.
    QCOMPARE(errorOf<std::logic_error>([&] { container.read(copy); }),
             QStringLiteral("provider defined twice: flakyProvider"));
  }

  void overridableProvidersFailUntilOverridden_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("persistence") << 0 << "persistenceProvider not initialized";
    QTest::newRow("device raw info") << 1 << "deviceRawInfoProvider not initialized";
    // The colour-scheme provider's message carries no provider name, unlike the others.
    QTest::newRow("system colour schemes") << 2 << "not initialized";
    // deviceInfoProvider fails through its dependency, so its message names deviceRawInfoProvider.
    QTest::newRow("device info reads the raw info") << 3 << "deviceRawInfoProvider not initialized";
  }
  void overridableProvidersFailUntilOverridden() {
    QFETCH(int, which);
    QFETCH(QString, message);
    // With no overrides, only argumentsProvider has a usable default: an empty list.
    auto container = createAppContainer({});
    const QString error = errorOf<std::logic_error>([&] {
      switch (which) {
        case 0: container->read(persistenceProvider); break;
        case 1: container->read(deviceRawInfoProvider); break;
        case 2: container->read(systemColorSchemesProvider); break;
        case 3: container->read(deviceInfoProvider); break;
      }
    });
    QCOMPARE(error, message);
    QVERIFY(container->read(argumentsProvider).isEmpty());
  }

  void overridesGiveTheStartValues() {
    const SystemColorSchemes schemes{QColor(0xff336699), QColor(0xff112233)};
    auto container = createAppContainer({.deviceRawInfo = DeviceInfo{DeviceType::unknown, "Model X"},
                                         .arguments = QStringList{"-v", "/startup"},
                                         .systemColorSchemes = schemes});
    QCOMPARE(container->read(argumentsProvider), (QStringList{"-v", "/startup"}));
    QCOMPARE(container->read(systemColorSchemesProvider), std::optional(schemes));
    // The derived description takes the model from the raw information and the type of this build.
    QCOMPARE(container->read(deviceInfoProvider).state(), (DeviceInfo{platformDeviceType(), "Model X"}));

    // An explicitly empty value counts as an override, so reading gives an empty optional instead
    // of the not-initialized error seen when nothing is overridden.
    auto noColours = createAppContainer({.systemColorSchemes = std::optional<SystemColorSchemes>()});
    QCOMPARE(noColours->read(systemColorSchemesProvider), std::optional<SystemColorSchemes>());
  }

  void thisDeviceDescription_data() {
    QTest::addColumn<QStringList>("localIps");
    QTest::addColumn<bool>("serverRunning");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("alias");
    // The IP is the first local address or "-"; without a server the port is -1 and the alias "-".
    QTest::newRow("before start, no address") << QStringList{} << false << "-" << -1 << "-";
    QTest::newRow("stopped, addresses") << QStringList{"10.77.0.2", "10.77.1.2"} << false << "10.77.0.2" << -1 << "-";
    QTest::newRow("running") << QStringList{"10.77.0.3"} << true << "10.77.0.3" << 50001 << "Desk";
    QTest::newRow("running, no address") << QStringList{} << true << "-" << 50001 << "Desk";
  }
  void thisDeviceDescription() {
    QFETCH(QStringList, localIps);
    QFETCH(bool, serverRunning);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(QString, alias);
    std::optional<ServerState> server;
    if (serverRunning) server = ServerState{.alias = "Desk", .port = 50001};
    const StoredSecurityContext identity{"K", "C", "00112233445566778899aabbccddeeff00112233"};
    const Device device = describeThisDevice(NetworkState{localIps, true}, server,
                                             DeviceInfo{DeviceType::linux, "Linux"}, identity);
    QCOMPARE(device.ip, ip);
    QCOMPARE(device.port, port);
    QCOMPARE(device.alias, alias);
    // The fingerprint is the identity's certificate hash, taken over as it is.
    QCOMPARE(device.fingerprint, identity.certificateHash);
    QCOMPARE(device.deviceModel, std::optional<QString>("Linux"));
    QVERIFY(device.deviceType == DeviceType::linux);
  }

  void platformTests() {
    // Holds only where the tests run on a desktop platform.
    QVERIFY(isDesktop());
    QVERIFY(!isMobilePlatform());
#if defined(Q_OS_LINUX)
    QCOMPARE(currentPlatform(), Platform::linux);
    QCOMPARE(rawDeviceInfo(), (DeviceInfo{DeviceType::linux, "Linux"}));
#elif defined(Q_OS_WIN)
    QCOMPARE(rawDeviceInfo(), (DeviceInfo{DeviceType::windows, "Windows"}));
#endif
    QVERIFY(rawDeviceInfo().deviceType == platformDeviceType());
    QVERIFY(isPlatformIn({Platform::android, currentPlatform()}));
    // An empty list matches no platform.
    QVERIFY(!isPlatformIn({}));
  }
};

QTEST_GUILESS_MAIN(StateContainerTest)
#include "test_state_container.moc"
