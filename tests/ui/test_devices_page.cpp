/*
 * Drives the devices tab of a home shell with mouse, keyboard and dialogs. It checks what is
 * shown, what the favourite-devices notifier holds and what is stored through the persistence
 * provider. Each test calls open to build a fresh HomeShell with a given favourites list and
 * select the devices tab; cleanup drops the shell, so no state passes between tests. Drags use
 * real press, move and release events on the window, so they go through the list's handles as a
 * user's would. Dialogs are found with waitFor and their buttons by object name, and stored
 * results are read back after each action.
 */
#include <QtTest>

#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/ui/HomeTestSupport.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/widgets/EmptyPlaceholder.h"
#include "ui/widgets/PageScaffold.h"
#include "ui/widgets/SwitchTile.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

// Every favourite gets the same address and device type, so only the name tells favourites apart.
// Tests later call device(name) again to get the fingerprint of a favourite added earlier.
FavoriteDevice device(const QString& name, std::optional<QString> edited = std::nullopt) {
  FavoriteDevice f = favoriteOf(nearbyDevice(name, QStringLiteral("10.77.0.9"), DeviceType::windows));
  // An empty editedAlias means no user-chosen name; the tile then shows the alias.
  f.editedAlias = std::move(edited);
  return f;
}

// Keeps aliases only, in order, so lists compare by order regardless of edited names or addresses.
QStringList aliases(const QList<FavoriteDevice>& list) {
  QStringList out;
  for (const FavoriteDevice& f : list) out << f.alias;
  return out;
}

}  // namespace

class TestDevicesPage : public QObject {
  Q_OBJECT

  std::unique_ptr<HomeShell> shell_;

  // The page is looked up on each call, because a test may delete it or reopen the shell.
  DevicesPage* page() { return qobject_cast<DevicesPage*>(shell_->home()->tabPage(HomeTab::devices)); }
  FavoriteDevicesNotifier& favorites() { return shell_->container().read(favoriteDevicesProvider); }
  // Reads through the persistence provider, so this checks what was written, not the notifier's
  // in-memory state.
  QStringList stored() { return aliases(loadFavoriteDevices(shell_->container().read(persistenceProvider))); }
  QStringList shownNames() {
    QStringList out;
    // fullText is the name before eliding, so long names compare whole although the label shows
    // them cut.
    for (DeviceTile* tile : page()->tiles()) out << static_cast<ElidedLabel*>(tile->titleLabel())->fullText();
    return out;
  }
  void open(QSize size, QList<FavoriteDevice> list) {
    shell_ = std::make_unique<HomeShell>(size);
    shell_->setFavorites(std::move(list));
    shell_->home()->selectHomeTab(int(HomeTab::devices));
    // Lets the tab switch and the first layout run before the test looks at tiles.
    QCoreApplication::processEvents();
  }
  template <class T>
  T* waitFor() {
    // Polls for up to 3 seconds for the first T under the root, because dialogs open after the
    // click has been handled. It returns null on timeout, which callers check with QVERIFY.
    T* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = shell_->root->findChild<T*>()) != nullptr; }, 3000);
    return found;
  }
  QWindow* window() { return shell_->root->windowHandle(); }
  // Events go to the window handle, so widget points must be mapped into root coordinates.
  QPoint inWindow(const QWidget* widget, QPoint at) { return widget->mapTo(shell_->root.get(), at); }
  // Presses the handle of `row` and moves the pointer by `dy` in steps, through the window.
  QPoint pressAndMove(int row, int dy) {
    // The pointer stays pressed; the caller must release it at the returned point.
    QWidget* handle = page()->list()->handleOf(row);
    const QPoint start = inWindow(handle, handle->rect().center());
    QTest::mousePress(window(), Qt::LeftButton, {}, start);
    const int steps = 10;
    // Ten moves with a 5 ms delay each. Integer division puts step i at dy*i/10, so for dy 100 the
    // steps are 10, 20, … 100, and the last lands exactly on dy.
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(window(), start + QPoint(0, dy * i / steps), 5);
    return start + QPoint(0, dy);
  }

 private slots:
  // Destroying the shell after each test closes its window and any open dialog before the next
  // open.
  void cleanup() { shell_.reset(); }

  // A drag with the mouse: the new order shows at once, is stored under "devices" and reported
  // with the new index already adjusted.
  void dragWithTheMouse_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("rowsDown");  // tile heights the pointer moves
    QTest::addColumn<QVariantList>("reported");
    QTest::addColumn<QStringList>("order");
    // Row 0 moved 2.2 tile heights goes past the third tile's middle, so it reports (0, 2) and
    // gives B, C, A.
    QTest::newRow("first below the last") << 0 << 2.2 << QVariantList{0, 2} << QStringList{"B", "C", "A"};
    QTest::newRow("last above the first") << 2 << -2.4 << QVariantList{2, 0} << QStringList{"C", "A", "B"};
    QTest::newRow("past the middle of the next") << 0 << 0.6 << QVariantList{0, 1} << QStringList{"B", "A", "C"};
    // 0.4 heights does not reach the next tile's middle, so no signal is emitted and the order
    // stays.
    QTest::newRow("not past a middle") << 1 << 0.4 << QVariantList{} << QStringList{"A", "B", "C"};
    // Nine heights on a three-tile list ends at the last index, 2.
    QTest::newRow("far beyond the end") << 1 << 9.0 << QVariantList{1, 2} << QStringList{"A", "C", "B"};
  }
  void dragWithTheMouse() {
    QFETCH(int, row);
    QFETCH(double, rowsDown);
    QFETCH(QVariantList, reported);
    QFETCH(QStringList, order);
    open({900, 700}, {device("A"), device("B"), device("C")});
    QSignalSpy moves(page()->list(), &ReorderableListBase::reordered);
    // The pixel distance is rowsDown times the tile height, truncated to an int.
    const QPoint end = pressAndMove(row, int(rowsDown * DeviceTile::kHeight));
    // The list must be dragging before release, so the moves started a drag.
    QVERIFY(page()->list()->isDragging());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, end, 5);
    QVERIFY(!page()->list()->isDragging());
    // A drop that changes nothing emits no reordered signal; otherwise there is exactly one,
    // carrying the old and new index.
    QCOMPARE(moves.size(), reported.isEmpty() ? 0 : 1);
    if (!reported.isEmpty()) QCOMPARE(moves[0], reported);
    QCOMPARE(shownNames(), order);
    // The notifier's state may update after the event returns, hence QTRY.
    QTRY_COMPARE(aliases(favorites().state()), order);
    QCOMPARE(stored(), order);
    // The tiles are back in a column, in the new order.
    const QList<DeviceTile*> tiles = page()->tiles();
    // QRect::bottom is inclusive, so each tile starting one pixel after the previous bottom means
    // no gap or overlap after the drop.
    for (int i = 1; i < tiles.size(); ++i) QCOMPARE(tiles[i]->y(), tiles[i - 1]->geometry().bottom() + 1);
  }

  // The dragged tile rises on a surface with a shadow over 200 ms and settles when dropped.
  void raisedWhileDragged() {
    open({900, 700}, {device("A"), device("B")});
    DeviceTile* tile = page()->tiles()[0];
    // 20 pixels starts a drag without reaching the next tile's middle.
    const QPoint end = pressAndMove(0, 20);
    QVERIFY(tile->graphicsEffect());
    // The shadow effect is set at once, but lift rises to 1.0 over time, hence QTRY.
    QTRY_COMPARE(tile->lift(), 1.0);
    QVERIFY(tile->geometry().top() > 0);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, end);
    // Dropping removes the effect and resets lift to 0 with no wait.
    QVERIFY(!tile->graphicsEffect());
    QCOMPARE(tile->lift(), 0.0);
    // Escape drops nothing.
    named<QToolButton>(shell_->home(), "HomeFab")->setFocus();
    const QPoint far = pressAndMove(0, 100);
    // Escape ends the drag while the button is still down, so the later release 100 pixels below
    // moves nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!page()->list()->isDragging());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, far);
    QCOMPARE(aliases(favorites().state()), (QStringList{"A", "B"}));
  }

  // Alt+Up and Alt+Down move the focused tile; focus stays on it.
  void keyboardReorder_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << QStringList{"B", "A", "C"};
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << QStringList{"A", "C", "B"};
    // Alt+Up on the first tile and Alt+Down on the last leave the order, and what is stored,
    // unchanged.
    QTest::newRow("first stays first") << 0 << int(Qt::Key_Up) << QStringList{"A", "B", "C"};
    QTest::newRow("last stays last") << 2 << int(Qt::Key_Down) << QStringList{"A", "B", "C"};
  }
  void keyboardReorder() {
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(QStringList, order);
    open({900, 700}, {device("A"), device("B"), device("C")});
    DeviceTile* tile = page()->tiles()[row];
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(shownNames(), order);
    QTRY_COMPARE(aliases(favorites().state()), order);
    QCOMPARE(stored(), order);
    // The moved tile object keeps focus; QTRY allows focus to be restored after relayout.
    QTRY_VERIFY(tile->hasFocus());
  }

  // The favourites change while the user drags: a new address is taken and the drop made; a list
  // in another order is shown and the drop refused. Nothing is lost either way.
  void listChangedDuringDrag_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("order");
    // The dragged device gets a new address but the order holds, so the drop of A past B's middle
    // is applied: B, A, C.
    QTest::newRow("address announced") << "address" << QStringList{"B", "A", "C"};
    // Adding D while dragging changes the list; the expected order has D after A, B, C, with the
    // drop refused.
    QTest::newRow("device paired") << "paired" << QStringList{"A", "B", "C", "D"};
    // Deleting the dragged device leaves the other two in their order.
    QTest::newRow("dragged device deleted") << "delete A" << QStringList{"B", "C"};
    QTest::newRow("another device deleted") << "delete C" << QStringList{"A", "B"};
  }
  void listChangedDuringDrag() {
    QFETCH(QString, change);
    QFETCH(QStringList, order);
    open({900, 700}, {device("A"), device("B"), device("C")});
    // 0.8 tile heights passes the next tile's middle; with no change, the drop would give B, A, C.
    const QPoint end = pressAndMove(0, int(0.8 * DeviceTile::kHeight));
    if (change == "paired") {
      shell_->setFavorites({device("D")});
    } else if (change.startsWith("delete ")) {
      testing::await(favorites().dispatch(DeleteFavoriteAction{device(change.mid(7)).fingerprint}));
    } else {
      testing::await(favorites().dispatch(
          UpdateFavoriteAddressAction{device("A").fingerprint, QStringLiteral("A"), QStringLiteral("10.77.0.50"), 49282}));
    }
    // Lets the page react to the changed favourites before the release.
    QCoreApplication::processEvents();
    // The change does not cancel the drag; only the drop decides whether the move is taken.
    QVERIFY(page()->list()->isDragging());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, end);
    QTRY_COMPARE(aliases(favorites().state()), order);
    QTRY_COMPARE(shownNames(), order);
    QCOMPARE(stored(), order);
    // After the accepted drop, A is second and its tile carries the new address.
    if (change == "address") QCOMPARE(page()->tiles()[1]->device().ip, QStringLiteral("10.77.0.50"));
    // The list takes the next drag as usual.
    const QPoint next = pressAndMove(0, int(0.8 * DeviceTile::kHeight));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, next);
    // The next drag moves the first tile below the second, so the expected order is the last one
    // with its first two entries swapped.
    order.move(0, 1);
    QTRY_COMPARE(shownNames(), order);
    QTRY_COMPARE(stored(), order);
  }

  // Without favourites the page shows the hint instead of a list, and goes back to it after the
  // last one is deleted.
  void emptyPage() {
    open({900, 700}, {});
    QVERIFY(page()->placeholder()->isVisible());
    QVERIFY(!page()->list()->isVisible());
    QCOMPARE(page()->placeholder()->textLabel()->text(),
             QStringLiteral("Run the app on another device\nand click the \"+\" button"));
    shell_->setFavorites({device("A")});
    QTRY_VERIFY(page()->list()->isVisible());
    testing::await(favorites().dispatch(DeleteFavoriteAction{device("A").fingerprint}));
    QTRY_VERIFY(page()->placeholder()->isVisible());
  }

  // Widths: padding, rounded corners, at most 540 wide and centred; a long name stays in its tile.
  void layoutByWidth_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QMargins>("padding");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("rtl");
    // Per width the list gets full padding, side padding only, or none. The narrowest width also
    // drops the rounded corners.
    QTest::newRow("wide") << QSize(1100, 700) << QMargins(15, 15, 15, 15) << true << false;
    QTest::newRow("between") << QSize(600, 700) << QMargins(15, 0, 15, 0) << true << false;
    QTest::newRow("narrow") << QSize(420, 700) << QMargins() << false << false;
    QTest::newRow("wide, right to left") << QSize(1100, 700) << QMargins(15, 15, 15, 15) << true << true;
    QTest::newRow("narrow, right to left") << QSize(420, 700) << QMargins() << false << true;
  }
  void layoutByWidth() {
    QFETCH(QSize, size);
    QFETCH(QMargins, padding);
    QFETCH(bool, rounded);
    QFETCH(bool, rtl);
    // 500 characters force eliding at every width tested.
    const QString longName(500, QLatin1Char('L'));
    open(size, {device("A"), device(longName)});
    shell_->root->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Gives the direction change time to relayout before geometry is read.
    QTest::qWait(20);
    QCOMPARE(page()->list()->padding(), padding);
    const QList<DeviceTile*> tiles = page()->tiles();
    QCOMPARE(shownNames(), (QStringList{"A", longName}));
    for (DeviceTile* tile : tiles) {
      QCOMPARE(tile->isRounded(), rounded);
      // A tile is never wider than kMaxWidth less the side padding; at 540 with 15 on each side,
      // that is at most 510.
      QVERIFY(tile->width() <= DevicesPage::kMaxWidth - padding.left() - padding.right());
      const int viewport = page()->list()->viewport()->width();
      // Tile centres sit within a pixel of the viewport's centre, which allows for rounding on odd
      // widths.
      QVERIFY(qAbs(tile->geometry().center().x() - viewport / 2) <= 1);
    }
    // The long name is cut before the delete button, which keeps its place before the handle;
    // right to left, all of it mirrored. Positions are taken from the tile's start edge.
    DeviceTile* tile = tiles[1];
    QCOMPARE(tile->isRightToLeft(), rtl);
    // Right to left, mirrors a rectangle across the tile so positions count from the start edge.
    // For example, x 10 to 19 in a 300-wide tile becomes 280 to 289.
    const auto fromStart = [&](QRect r) { return rtl ? QRect(tile->width() - 1 - r.right(), r.y(), r.width(), r.height()) : r; };
    const QRect title = fromStart(tile->titleLabel()->geometry());
    const QRect remove = fromStart(tile->deleteButton()->geometry());
    QWidget* handleWidget = page()->list()->handleOf(1);
    const QRect handle = fromStart(handleWidget->geometry());
    // The title starts at a fixed 72 pixels from the start edge, given as 16 + 40 + 16.
    QCOMPARE(title.left(), 16 + 40 + 16);
    QVERIFY(title.right() < remove.left());
    // The delete button ends where the handle's reserved kHandleSpace begins.
    QCOMPARE(remove.right(), tile->width() - ReorderableListBase::kHandleSpace - 1);
    // U+2026 is the ellipsis the elided label ends with; the tooltip keeps the whole name.
    QVERIFY(tile->titleLabel()->text().endsWith(QChar(0x2026)));
    QCOMPARE(tile->titleLabel()->toolTip(), longName);
    // Together with the next check, the handle is centred in its reserved space, with
    // (kHandleSpace - kHandleSize) / 2 on each side.
    QCOMPARE(handle.left() - remove.right() - 1, (ReorderableListBase::kHandleSpace - ReorderableListBase::kHandleSize) / 2);
    QCOMPARE(tile->width() - 1 - handle.right(), (ReorderableListBase::kHandleSpace - ReorderableListBase::kHandleSize) / 2);
    // The handle keeps the same room to the window's edge as it does left to right.
    const QRect inWindow(handleWidget->mapTo(shell_->root.get(), QPoint()), handleWidget->size());
    // Right to left the handle sits near the window's left edge; left to right, near its right
    // edge.
    const int edge = rtl ? inWindow.left() : shell_->root->width() - 1 - inWindow.right();
    // padding.left stands for both sides, because every row's padding is symmetric.
    QVERIFY2(edge >= (ReorderableListBase::kHandleSpace - ReorderableListBase::kHandleSize) / 2 + padding.left(),
             qPrintable(QString::number(edge)));
  }

  // Delete asks first; only a confirmation on a page still there removes the device.
  void deleteAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("confirmed") << "ok" << QStringList{"A"};
    QTest::newRow("declined") << "cancel" << QStringList{"A", "B"};
    QTest::newRow("dismissed") << "escape" << QStringList{"A", "B"};
    QTest::newRow("confirmed after the page went away") << "gone" << QStringList{"A", "B"};
  }
  void deleteAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    // B has the edited alias "Bee", so the question must use it rather than the alias.
    open({900, 700}, {device("A"), device("B", QStringLiteral("Bee"))});
    QTest::mouseClick(page()->tiles()[1]->deleteButton(), Qt::LeftButton);
    auto* dialog = waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels) texts << label->text();
    // On failure, every label's text is printed joined by '|'.
    QVERIFY2(texts.contains("Delete Bee?") && texts.contains("This action cannot be undone."),
             qPrintable(texts.join('|')));
    // Deletes the page while the dialog is open; OK is then pressed and must remove nothing.
    if (answer == "gone") delete page();
    if (answer == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
    else
      QTest::mouseClick(
          answer == "cancel" ? named<QPushButton>(dialog, "CancelButton") : named<QPushButton>(dialog, "OkButton"),
          Qt::LeftButton);
    QTRY_VERIFY(!shell_->root->findChild<ConfirmDialog*>());
    // A short wait after the dialog closes, so a delayed removal would have happened before the
    // lists are compared.
    QTest::qWait(20);
    QTRY_COMPARE(aliases(favorites().state()), left);
    QCOMPARE(stored(), left);
    // With the page gone, there are no tiles left to read.
    if (answer == "gone") return;
    QStringList shown;
    for (DeviceTile* tile : page()->tiles()) shown << tile->device().alias;
    QCOMPARE(shown, left);
  }

  // A click on a tile edits the device. Steps are run in order; "OK" stores the dialog's result,
  // "Cancel" and Escape store nothing. The favourite starts as "Office" named "Mine" by the user.
  void editDialog_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("title");     // shown after the steps ("" while editing)
    QTest::addColumn<QString>("edited");    // the stored edited alias, "-" for none
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("hidden");
    // Unticking paste alone keeps the edited name "Mine".
    QTest::newRow("only paste unticked") << "paste,ok" << "Mine" << "Mine" << true << false << false;
    QTest::newRow("copy off and hidden") << "copy,hide,ok" << "Mine" << "Mine" << false << true << true;
    // Clearing the field and pressing Done drops the edited alias, so the title falls back to the
    // alias "Office".
    QTest::newRow("name cleared with Done") << "edit,clear,done,ok" << "Office" << "-" << true << true << false;
    // A name of spaces only, confirmed with Done, counts as blank.
    QTest::newRow("blank name with Done") << "edit,type:   ,done,ok" << "Office" << "-" << true << true << false;
    // Without Done the field's text is stored as typed, spaces kept. The title is empty because
    // the field is still open.
    QTest::newRow("spaces kept without Done") << "edit,type:  Desk  ,ok" << "" << "  Desk  " << true << true << false;
    // A blank field without Done still stores no edited alias.
    QTest::newRow("blank without Done") << "edit,type:  ,ok" << "" << "-" << true << true << false;
    QTest::newRow("typed and Enter") << "edit,type:Laptop,enter,ok" << "Laptop" << "Laptop" << true << true << false;
    // Return ends editing but does not close the dialog, so nothing is stored and "Mine" remains.
    QTest::newRow("Return in the field does not press OK")
        << "edit,type:Laptop,enter" << "Laptop" << "Mine" << true << true << false;
    // Cancel throws away every earlier change made in the dialog.
    QTest::newRow("cancel after changes") << "paste,hide,edit,type:Z,done,cancel" << "Z" << "Mine" << true << true
                                           << false;
    QTest::newRow("escape after changes") << "copy,escape" << "Mine" << "Mine" << true << true << false;
  }
  void editDialog() {
    QFETCH(QString, steps);
    QFETCH(QString, title);
    QFETCH(QString, edited);
    QFETCH(bool, copy);
    QFETCH(bool, paste);
    QFETCH(bool, hidden);
    // Every row starts from this favourite: alias Office, edited alias Mine, copy and paste
    // allowed, not hidden.
    const FavoriteDevice original = device(QStringLiteral("Office"), QStringLiteral("Mine"));
    open({900, 700}, {original});
    QTest::mouseClick(page()->tiles()[0], Qt::LeftButton);
    auto* dialog = waitFor<EditDeviceDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->nameLabel()->fullText(), QStringLiteral("Mine"));
    QVERIFY(named<CheckTile>(dialog, "CopyTile")->isChecked() && named<CheckTile>(dialog, "PasteTile")->isChecked() &&
            !named<SwitchTile>(dialog, "HideTile")->isChecked());
    bool closes = false;
    // Steps run in the row's order. The first ok, cancel or escape closes the dialog and ends the
    // loop.
    for (const QString& step : steps.split(',')) {
      if (step == "paste") QTest::mouseClick(named<CheckTile>(dialog, "PasteTile"), Qt::LeftButton);
      if (step == "copy") QTest::mouseClick(named<CheckTile>(dialog, "CopyTile"), Qt::LeftButton);
      if (step == "hide") QTest::mouseClick(named<SwitchTile>(dialog, "HideTile"), Qt::LeftButton);
      if (step == "edit") {
        QTest::mouseClick(named<IconButton>(dialog, "EditNameButton"), Qt::LeftButton);
        QVERIFY(dialog->isEditing());
        QVERIFY(named<QLineEdit>(dialog, "EditDeviceNameField")->hasFocus());
        QCOMPARE(named<QLineEdit>(dialog, "EditDeviceNameField")->text(), QStringLiteral("Mine"));
      }
      if (step == "clear") named<QLineEdit>(dialog, "EditDeviceNameField")->clear();
      if (step.startsWith("type:")) {
        // Selects all first, so the typed keys replace the text instead of being appended.
        named<QLineEdit>(dialog, "EditDeviceNameField")->selectAll();
        QTest::keyClicks(named<QLineEdit>(dialog, "EditDeviceNameField"), step.mid(5));
      }
      if (step == "done") QTest::mouseClick(named<IconButton>(dialog, "DoneNameButton"), Qt::LeftButton);
      if (step == "enter") QTest::keyClick(named<QLineEdit>(dialog, "EditDeviceNameField"), Qt::Key_Return);
      if (step == "ok") QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
      if (step == "cancel") QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
      if (step == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
      // closes is reassigned on each step, so only the step that breaks the loop leaves it true.
      closes = step == "ok" || step == "cancel" || step == "escape";
      if (closes) break;
      // After Done or Enter, editing has ended and the label shows the row's title; rows with an
      // empty title skip this check.
      if (!title.isEmpty() && (step == "done" || step == "enter")) {
        QVERIFY(!dialog->isEditing());
        QCOMPARE(dialog->nameLabel()->fullText(), title);
      }
    }
    if (closes) QTRY_VERIFY(!shell_->root->findChild<EditDeviceDialog*>());
    else QVERIFY(shell_->root->findChild<EditDeviceDialog*>());
    QTest::qWait(20);
    // Comparing the whole favourite also checks that alias, address and fingerprint were left
    // alone.
    FavoriteDevice expected = original;
    expected.editedAlias = edited == "-" ? std::nullopt : std::optional<QString>(edited);
    expected.allowCopy = copy;
    expected.allowPaste = paste;
    expected.hideDevice = hidden;
    QTRY_COMPARE(favorites().state(), QList<FavoriteDevice>{expected});
    QCOMPARE(loadFavoriteDevices(shell_->container().read(persistenceProvider)), QList<FavoriteDevice>{expected});
    // The tile shows the edited alias, or the alias when there is none.
    QTRY_COMPARE(static_cast<ElidedLabel*>(page()->tiles()[0]->titleLabel())->fullText(),
             expected.editedAlias.value_or(expected.alias));
  }

  // The dialog's choices go onto the favourite as stored when "OK" is pressed: an address that
  // came meanwhile stays.
  void editKeepsANewAddress() {
    open({900, 700}, {device(QStringLiteral("Office"))});
    // Return on the tile opens the dialog, as a click does.
    QTest::keyClick(page()->tiles()[0], Qt::Key_Return);
    auto* dialog = waitFor<EditDeviceDialog>();
    QVERIFY(dialog);
    // The new address arrives while the dialog is open. After OK, the favourite must hold both
    // that address and port and the unticked paste.
    testing::await(favorites().dispatch(UpdateFavoriteAddressAction{device("Office").fingerprint, "Office",
                                                                    "10.77.0.77", 49300}));
    QTest::mouseClick(named<CheckTile>(dialog, "PasteTile"), Qt::LeftButton);
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    QTRY_VERIFY(!favorites().state()[0].allowPaste);
    QCOMPARE(favorites().state()[0].ip, QStringLiteral("10.77.0.77"));
    QCOMPARE(favorites().state()[0].port, 49300);
  }

  // A name of 500 characters: cut in the dialog's title and in the question, both inside the
  // window; a typed name of that length is stored whole.
  void fiveHundredCharacterName() {
    const QString longName(500, QLatin1Char('L'));
    open({700, 600}, {device(longName)});
    // The root's rectangle in its own coordinates, used to check that widgets lie within the
    // window.
    const QRect window = shell_->root->rect();
    QTest::mouseClick(page()->tiles()[0], Qt::LeftButton);
    auto* dialog = waitFor<EditDeviceDialog>();
    QVERIFY(dialog);
    // Gives the dialog time to lay out before its geometry is read.
    QTest::qWait(50);
    // A widget counts as inside when its rectangle, mapped to the root, is wholly contained in the
    // window.
    const auto inside = [&](QWidget* w) { return window.contains(QRect(w->mapTo(shell_->root.get(), QPoint()), w->size())); };
    QVERIFY(inside(named<QPushButton>(dialog, "OkButton")));
    QVERIFY(inside(dialog->nameLabel()));
    QVERIFY(dialog->nameLabel()->text().endsWith(QChar(0x2026)));
    QVERIFY(inside(named<IconButton>(dialog, "EditNameButton")));
    QTest::mouseClick(named<IconButton>(dialog, "EditNameButton"), Qt::LeftButton);
    // The field holds the full 500-character name, not the elided text.
    QCOMPARE(named<QLineEdit>(dialog, "EditDeviceNameField")->text(), longName);
    const QString typed(500, QLatin1Char('T'));
    named<QLineEdit>(dialog, "EditDeviceNameField")->selectAll();
    QTest::keyClicks(named<QLineEdit>(dialog, "EditDeviceNameField"), typed);
    QVERIFY(inside(named<IconButton>(dialog, "DoneNameButton")));
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    // All 500 typed characters are stored as the edited alias, in the notifier and on disk.
    QTRY_COMPARE(favorites().state()[0].editedAlias, std::optional<QString>(typed));
    QCOMPARE(loadFavoriteDevices(shell_->container().read(persistenceProvider))[0].editedAlias,
             std::optional<QString>(typed));

    // The delete question for the same long name must fit too; Cancel keeps the device.
    QTest::mouseClick(page()->tiles()[0]->deleteButton(), Qt::LeftButton);
    auto* question = waitFor<ConfirmDialog>();
    QVERIFY(question);
    QTest::qWait(50);
    QVERIFY(inside(named<QPushButton>(question, "OkButton")));
    QVERIFY(inside(named<QPushButton>(question, "CancelButton")));
    QTest::mouseClick(named<QPushButton>(question, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell_->root->findChild<ConfirmDialog*>());
    QCOMPARE(favorites().state().size(), 1);
  }

  // The Delete key on a focused tile asks the same question.
  void deleteKey() {
    open({900, 700}, {device("A")});
    page()->tiles()[0]->setFocus();
    // The Delete key on a focused tile opens the same ConfirmDialog as the delete button.
    QTest::keyClick(page()->tiles()[0], Qt::Key_Delete);
    auto* dialog = waitFor<ConfirmDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    QTRY_VERIFY(favorites().state().isEmpty());
  }
};

// QTEST_MAIN creates the application object the widgets need, then runs every private slot in
// order.
QTEST_MAIN(TestDevicesPage)
#include "test_devices_page.moc"
