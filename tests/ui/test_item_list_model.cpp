// The keyed list model: only what differs between two lists reaches a view.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "ui/model/ItemListModel.h"

using namespace qb;

namespace {

struct Row {
  QString key;
  int value = 0;
  // Equality compares both the key and the value.
  bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const QString& spec) {
  // "a1 b2 c3": key a with value 1, ...
  std::vector<Row> rows;
  // The first character of each part is the key and the rest is the value, so "b12" becomes key b
  // with value 12; a part with no digits gets value 0.
  for (const QString& part : spec.split(' ', Qt::SkipEmptyParts)) rows.push_back({part.left(1), part.mid(1).toInt()});
  return rows;
}

// Writes the rows back in the same "a1 b2" form as rowsOf reads, so the result can be compared
// with the spec.
QString shown(const ItemListModel<Row>& model) {
  QStringList parts;
  for (int i = 0; i < model.rowCount(); ++i)
    parts << model.data(model.index(i), kItemKeyRole).toString() + model.data(model.index(i), Qt::DisplayRole).toString();
  return parts.join(' ');
}

ItemListModel<Row>* makeModel(QObject* parent) {
  // Rows are keyed by their key field, and only the display role has data.
  return new ItemListModel<Row>([](const Row& r) { return r.key; },
                                [](const Row& r, int role) { return role == Qt::DisplayRole ? QVariant(r.value) : QVariant(); },
                                parent);
}

// Every signal of the model, in order, as text.
struct Journal : QObject {
  QStringList events;
  explicit Journal(QAbstractItemModel* m) {
    connect(m, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int a, int b) { events << QStringLiteral("insert %1-%2").arg(a).arg(b); });
    connect(m, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int a, int b) { events << QStringLiteral("remove %1-%2").arg(a).arg(b); });
    // Records the first moved row and the destination row it was given.
    connect(m, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
      events << QStringLiteral("move %1>%2").arg(a).arg(to);
    });
    connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
      events << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
    });
    connect(m, &QAbstractItemModel::modelReset, this, [this] { events << QStringLiteral("reset"); });
  }
};

}  // namespace

class ItemListModelTest : public QObject {
  Q_OBJECT
 private slots:
  void diffs_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("one record changes: one row") << "a1 b2 c3" << "a1 b9 c3" << QStringList{"change 1-1"};
    QTest::newRow("same list: nothing") << "a1 b2 c3" << "a1 b2 c3" << QStringList{};
    QTest::newRow("append") << "a1 b2" << "a1 b2 c3" << QStringList{"insert 2-2"};
    QTest::newRow("prepend") << "b2 c3" << "a1 b2 c3" << QStringList{"insert 0-0"};
    QTest::newRow("remove a block") << "a1 b2 c3 d4" << "a1 d4" << QStringList{"remove 1-2"};
    // The later row is removed first, so row 0 keeps its index for the second removal.
    QTest::newRow("remove both ends") << "a1 b2 c3" << "b2" << QStringList{"remove 2-2", "remove 0-0"};
    QTest::newRow("last moves to front and changes")
        << "a1 b2 c3" << "c7 a1 b2" << QStringList{"move 2>0", "change 0-0"};
    QTest::newRow("emptied") << "a1 b2" << "" << QStringList{"remove 0-1"};
    // Rows arriving in an empty model are inserted one at a time.
    QTest::newRow("from empty") << "" << "a1 b2" << QStringList{"insert 0-0", "insert 1-1"};
    // When a key repeats, the first record with it is kept and the later one is dropped.
    QTest::newRow("duplicate key: first wins") << "a1" << "a1 b2 b3" << QStringList{"insert 1-1"};
  }
  void diffs() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, events);
    QObject owner;
    auto* model = makeModel(&owner);
    // The tester checks the model's consistency while it changes and reports any breach as a
    // QtTest failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setItems(rowsOf(before));
    Journal journal(model);
    model->setItems(rowsOf(after));
    QCOMPARE(journal.events, events);
    QString expected = after;
    // The dropped duplicate means this row shows one record fewer than its after spec.
    if (QTest::currentDataTag() == QByteArray("duplicate key: first wins")) expected = "a1 b2";
    QCOMPARE(shown(*model), expected);
  }

  // Reordering a whole list through the walk of moves ends in the new order.
  void reorderEndsInNewOrder() {
    QObject owner;
    auto* model = makeModel(&owner);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setItems(rowsOf("a1 b2 c3 d4 e5"));
    // The rows are reordered and f6 is appended.
    model->setItems(rowsOf("e5 c3 a1 d4 b2 f6"));
    QCOMPARE(shown(*model), QStringLiteral("e5 c3 a1 d4 b2 f6"));
    QCOMPARE(model->rowOf("d"), 3);
    // An unknown key gives -1.
    QCOMPARE(model->rowOf("x"), -1);
  }

  // A long list: one changed record costs one signal, not a rebuild.
  void longListOneChange() {
    QObject owner;
    auto* model = makeModel(&owner);
    std::vector<Row> rows;
    for (int i = 0; i < 2000; ++i) rows.push_back({QString::number(i), i});
    model->setItems(rows);
    Journal journal(model);
    rows[1234].value = -1;
    model->setItems(rows);
    // Changing one value in 2000 rows yields a single dataChanged signal for that row.
    QCOMPARE(journal.events, QStringList{"change 1234-1234"});
  }
};

// No QApplication is needed, since no widgets are created.
QTEST_APPLESS_MAIN(ItemListModelTest)
#include "test_item_list_model.moc"
