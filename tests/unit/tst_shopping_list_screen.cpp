// The shopping list screen's logic: typed lines, ticking and removing by row key, the menu's
// clearings and their "Undo" messages, and the rows a view sees.
#include "application/shopping_list_controller.h"
#include "core/message_host.h"
#include "data/user_data_repository.h"
#include "presentation/screens/shopping_list_model.h"
#include "presentation/screens/shopping_list_screen_state.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives the screen state against a real controller and a real preferences file in a temporary
// folder, without a window. A change enters through addTyped, toggle, remove or onMenu and is read
// back from the model, the controller, the message host or the repository. Rows are named by the
// model's keys, not by their position, so a test looks a key up with keyOf before it acts on a
// row. Undo is pressed by calling trigger on the message host. init builds the whole set afresh
// for each test and cleanup drops it, so no state passes between tests.
Q_DECLARE_METATYPE(ShoppingItem)

using MenuAction = ShoppingListScreenState::MenuAction;

namespace {

// The defaults give an open line without a source, the same shape that addTyped produces.
ShoppingItem item(const QString &text, std::optional<QString> source = std::nullopt,
                  bool done = false) {
    return ShoppingItem{text, std::move(source), done};
}

// Ticked lines get a "+" after their text, so a ticked "Milk" and an open "milk" read as {"Milk+",
// "milk"}. Sources do not show here; tests that care about them compare ShoppingItem lists
// instead. A test text must not end in "+" itself, or it would read as ticked.
QStringList texts(const QList<ShoppingItem> &items) {
    QStringList out;
    for (const ShoppingItem &i : items)
        out.append(i.text + (i.done ? QStringLiteral("+") : QString()));
    return out;
}

} // namespace

class TestShoppingListScreen final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addTyped_data();
    void addTyped();
    void countsFollowTheList();
    void toggleByKey();
    void removeOffersUndoAtTheSameIndex_data();
    void removeOffersUndoAtTheSameIndex();
    void onlyTheLatestRemovalCanBeUndone();
    void undoPressedTwiceRestoresOnce();
    void staleKeysDoNothing();
    void clearings_data();
    void clearings();
    void undoOfAClearingDropsLaterEdits();
    void clearingNothingShowsNothing();
    void modelKeepsRowsThatStay();
    void storeFollowsEveryStep();

private:
    // Puts the list in place through the controller, so that no message is up when the test proper
    // begins.
    void seed(const QList<ShoppingItem> &items);
    [[nodiscard]] QStringList shown() const { return texts(m_state->model()->items()); }
    // The key holds only for the line now at this row; after a removal the same row answers with
    // another key.
    [[nodiscard]] int keyOf(int row) const { return m_state->model()->keyAt(row); }

    // Declared in order of dependence: the repository's file lies in the folder, the controller
    // refers to the repository, and the state is given pointers to the controller and the message
    // host.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDataRepository> m_repo;
    std::unique_ptr<ShoppingListController> m_list;
    std::unique_ptr<MessageHost> m_messages;
    std::unique_ptr<ShoppingListScreenState> m_state;
};

void TestShoppingListScreen::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_repo = std::make_unique<UserDataRepository>(m_dir->filePath("Brothwell.ini"));
    QVERIFY(m_repo->init().ok);
    m_list = std::make_unique<ShoppingListController>(*m_repo);
    m_messages = std::make_unique<MessageHost>();
    m_state = std::make_unique<ShoppingListScreenState>();
    m_state->setList(m_list.get());
    m_state->setMessages(m_messages.get());
    // The tester is a child of the state and goes with it. It follows the model's signals through
    // the whole test and reports a broken model rule as a test failure, even where the test checks
    // only the texts.
    new QAbstractItemModelTester(
        m_state->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_state.get());
}

// Takes things down in the reverse of the order in init, so that nothing outlives what it points
// to: the state goes before the list and the messages, and the folder goes last.
void TestShoppingListScreen::cleanup() {
    m_state.reset();
    m_messages.reset();
    m_list.reset();
    m_repo.reset();
    m_dir.reset();
}

void TestShoppingListScreen::seed(const QList<ShoppingItem> &items) {
    m_list->restore(items);
    // The model must have followed by the time restore returns, with no event loop turn between. A
    // failed compare here marks the test as failed but returns only from this helper.
    QCOMPARE(m_state->model()->items(), items);
}

void TestShoppingListScreen::addTyped_data() {
    QTest::addColumn<QList<ShoppingItem>>("before");
    QTest::addColumn<QString>("typed");
    // Expected return value of addTyped: true when the text was dealt with and the field can be
    // emptied, false when it stays.
    QTest::addColumn<bool>("clearsField");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("new line, trimmed")
        << QList<ShoppingItem>{} << QStringLiteral("  Milk \t") << true << QStringList{"Milk"};
    QTest::newRow("only blanks: kept in the field")
        << QList<ShoppingItem>{item("Eggs")} << QStringLiteral("   ") << false
        << QStringList{"Eggs"};
    QTest::newRow("empty") << QList<ShoppingItem>{} << QString() << false << QStringList{};
    QTest::newRow("open already, other case: cleared, unchanged")
        << QList<ShoppingItem>{item("Milk")} << QStringLiteral("mILK") << true
        << QStringList{"Milk"};
    // Only an open line counts as a duplicate. The ticked "Milk" does not stop "milk" from being
    // added, and it keeps its own tick and spelling.
    QTest::newRow("only ticked: a new open line")
        << QList<ShoppingItem>{item("Milk", std::nullopt, true)} << QStringLiteral("milk") << true
        << QStringList{"Milk+", "milk"};
}

void TestShoppingListScreen::addTyped() {
    QFETCH(QList<ShoppingItem>, before);
    QFETCH(QString, typed);
    QFETCH(bool, clearsField);
    QFETCH(QStringList, after);
    seed(before);

    QCOMPARE(m_state->addTyped(typed), clearsField);
    QCOMPARE(shown(), after);
    QVERIFY(!m_messages->isVisible()); // typing never shows a message
    // A typed line has no source ("Added by you").
    for (const ShoppingItem &i : m_list->value())
        QVERIFY(!i.source.has_value());
}

void TestShoppingListScreen::countsFollowTheList() {
    // The spy is set up before the first change, since it records only signals sent after it was
    // made.
    QSignalSpy changed(m_state.get(), &ShoppingListScreenState::changed);
    QCOMPARE(m_state->count(), 0);
    QCOMPARE(m_state->remainingText(), QStringLiteral("0 to buy"));
    QVERIFY(!m_state->hasDone());

    m_state->addTyped(QStringLiteral("Milk"));
    QCOMPARE(m_state->remainingText(), QStringLiteral("1 to buy"));
    // Asks for at least one signal, not an exact number, so a step may announce itself more than
    // once.
    QVERIFY(!changed.isEmpty());

    // Ticking the only open line: "0 to buy" and "Clear checked items" becomes available.
    m_state->toggle(keyOf(0));
    QCOMPARE(m_state->count(), 1);
    QCOMPARE(m_state->openCount(), 0);
    QCOMPARE(m_state->remainingText(), QStringLiteral("0 to buy"));
    QVERIFY(m_state->hasDone());
}

void TestShoppingListScreen::toggleByKey() {
    seed({item("A"), item("B"), item("C")});
    // Taken once and used for all the toggles below, which works only while ticking leaves the key
    // alone.
    const int keyB = keyOf(1);
    m_state->toggle(keyB);
    QCOMPARE(shown(), QStringList({"A", "B+", "C"}));
    // The tile keeps its key when only its tick changes.
    QCOMPARE(keyOf(1), keyB);
    // A double click is two toggles: back to where it was, nothing else touched.
    m_state->toggle(keyB);
    // With the two before it and the one after, B is toggled four times: ticked, open, ticked,
    // open. An even number must end where it began.
    m_state->toggle(keyB);
    m_state->toggle(keyB);
    QCOMPARE(shown(), QStringList({"A", "B", "C"}));
}

void TestShoppingListScreen::removeOffersUndoAtTheSameIndex_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("afterRemove");
    // True when the list is emptied between the removal and its undo.
    QTest::addColumn<bool>("shrinkFirst");
    QTest::addColumn<QStringList>("afterUndo");

    QTest::newRow("second of three")
        << 1 << QStringList{"A", "C"} << false << QStringList{"A", "B", "C"};
    QTest::newRow("first") << 0 << QStringList{"B", "C"} << false << QStringList{"A", "B", "C"};
    QTest::newRow("last") << 2 << QStringList{"A", "B"} << false << QStringList{"A", "B", "C"};
    // The list became shorter than the old index meanwhile: the item goes to the end.
    QTest::newRow("list shrank meanwhile")
        << 2 << QStringList{"A", "B"} << true << QStringList{"C"};
}

void TestShoppingListScreen::removeOffersUndoAtTheSameIndex() {
    QFETCH(int, row);
    QFETCH(QStringList, afterRemove);
    QFETCH(bool, shrinkFirst);
    QFETCH(QStringList, afterUndo);
    seed({item("A", QStringLiteral("Tonkotsu")), item("B"), item("C", std::nullopt, false)});
    // A copy made before the removal, because afterwards the line can no longer be read from the
    // list.
    const ShoppingItem removed = m_list->value().at(row);

    m_state->remove(keyOf(row));
    QCOMPARE(shown(), afterRemove);
    QVERIFY(m_messages->isVisible());
    QCOMPARE(m_messages->text(), QStringLiteral("Item removed"));
    QCOMPARE(m_messages->actionLabel(), QStringLiteral("Undo"));
    QVERIFY(m_messages->hasAction()); // stays until acted on

    if (shrinkFirst)
        m_list->clearAll(); // straight on the controller: the message stays up
    // With the list emptied first, the old index 2 lies past the end of an empty list, so "C"
    // comes back at row 0 and the result is {"C"}.
    m_messages->trigger();
    QCOMPARE(shown(), afterUndo);
    QVERIFY(m_list->value().contains(removed)); // source and tick come back as they were
    QVERIFY(!m_messages->isVisible());
}

void TestShoppingListScreen::onlyTheLatestRemovalCanBeUndone() {
    seed({item("A"), item("B"), item("C")});
    m_state->remove(keyOf(0));
    // Row 0 is "B" by now, so this removes a second line and its message takes the place of the
    // first.
    m_state->remove(keyOf(0)); // a swipe while the first "Item removed" is up
    QCOMPARE(shown(), QStringList({"C"}));
    m_messages->trigger();
    QCOMPARE(shown(), QStringList({"B", "C"}));
    // The undo of "B" was used up by the first press and "A" was given up when "B" was removed, so
    // nothing more comes back.
    m_messages->trigger();
    QCOMPARE(shown(), QStringList({"B", "C"}));
}

// Covers both kinds of undo, the one that puts back a single line and the one that restores a
// whole list. A second press must not add a duplicate in either case.
void TestShoppingListScreen::undoPressedTwiceRestoresOnce() {
    seed({item("A"), item("B")});
    m_state->remove(keyOf(1));
    m_messages->trigger();
    m_messages->trigger();
    QCOMPARE(shown(), QStringList({"A", "B"}));

    m_state->onMenu(MenuAction::ClearAll);
    m_messages->trigger();
    m_messages->trigger();
    QCOMPARE(shown(), QStringList({"A", "B"}));
}

void TestShoppingListScreen::staleKeysDoNothing() {
    seed({item("A"), item("B"), item("C")});
    // Kept past the removal on purpose; reading keyOf(0) again would give the key of "B".
    const int keyA = keyOf(0);
    m_state->remove(keyA);
    const QStringList after = shown();
    // A late click or second swipe on the tile that is gone must not hit "B", now first.
    m_state->toggle(keyA);
    m_state->remove(keyA);
    QCOMPARE(shown(), after);
    QCOMPARE(m_messages->text(), QStringLiteral("Item removed"));
    // Nor do keys of a cleared list, even when the same lines come back.
    const int keyB = keyOf(0);
    m_state->onMenu(MenuAction::ClearAll);
    m_messages->trigger();
    QCOMPARE(shown(), after);
    // The undo brings the same texts back under new keys, so a key from before the clearing
    // matches none of them.
    QVERIFY(keyOf(0) != keyB);
    m_state->toggle(keyB);
    QCOMPARE(shown(), after);
}

void TestShoppingListScreen::clearings_data() {
    QTest::addColumn<QList<ShoppingItem>>("before");
    // The action travels as an int, which needs no metatype of its own; the test casts it back to
    // MenuAction.
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");

    // Ticked and open lines alternate and one has a source, so an undo that lost the order, a tick
    // or a source would be noticed.
    const QList<ShoppingItem> mixed{item("A", std::nullopt, true), item("B"),
                                    item("C", QStringLiteral("Shoyu tare"), true), item("D")};
    QTest::newRow("checked, two") << mixed << int(MenuAction::ClearChecked) << QStringList{"B", "D"}
                                  << QStringLiteral("2 items cleared");
    // The number counts what was removed, open lines included: four here, against two for the
    // ticked lines of the same list.
    QTest::newRow("whole list") << mixed << int(MenuAction::ClearAll) << QStringList{}
                                << QStringLiteral("4 items cleared");
    QTest::newRow("whole list of one")
        << QList<ShoppingItem>{item("A")} << int(MenuAction::ClearAll) << QStringList{}
        << QStringLiteral("1 item cleared");
    QTest::newRow("checked, one") << QList<ShoppingItem>{item("A"), item("B", std::nullopt, true)}
                                  << int(MenuAction::ClearChecked) << QStringList{"A"}
                                  << QStringLiteral("1 item cleared");
}

void TestShoppingListScreen::clearings() {
    QFETCH(QList<ShoppingItem>, before);
    QFETCH(int, action);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    seed(before);

    m_state->onMenu(MenuAction(action));
    QCOMPARE(shown(), after);
    QCOMPARE(m_messages->text(), message);
    QCOMPARE(m_messages->actionLabel(), QStringLiteral("Undo"));
    m_messages->trigger();
    // The whole list as it was: order, sources and ticks.
    QCOMPARE(m_list->value(), before);
    QCOMPARE(m_state->model()->items(), before);
}

// The undo of a clearing puts the saved list in place of the current one, unlike the undo of a
// removal, which inserts one line into whatever is there.
void TestShoppingListScreen::undoOfAClearingDropsLaterEdits() {
    const QList<ShoppingItem> before{item("A"), item("B", std::nullopt, true)};
    seed(before);
    m_state->onMenu(MenuAction::ClearAll);
    QCOMPARE(m_state->count(), 0);
    // Edits while "2 items cleared" is up: they go with the undo.
    m_state->addTyped(QStringLiteral("Nori"));
    m_state->toggle(keyOf(0));
    QCOMPARE(shown(), QStringList({"Nori+"}));
    m_messages->trigger();
    QCOMPARE(m_list->value(), before);
}

void TestShoppingListScreen::clearingNothingShowsNothing() {
    seed({item("A"), item("B")});
    // A message without an action, already up. With no ticked line to clear, it must be neither
    // replaced nor given an "Undo".
    m_messages->show(QStringLiteral("Earlier"));
    m_state->onMenu(MenuAction::ClearChecked);
    QCOMPARE(shown(), QStringList({"A", "B"}));
    QCOMPARE(m_messages->text(), QStringLiteral("Earlier"));
    QVERIFY(!m_messages->hasAction());
}

void TestShoppingListScreen::modelKeepsRowsThatStay() {
    seed({item("A"), item("B"), item("C"), item("D")});
    ShoppingListModel *model = m_state->model();
    // Keys of the lines that stay. "B" is left out because it is the one removed.
    const int keyA = keyOf(0), keyC = keyOf(2), keyD = keyOf(3);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    m_state->remove(keyOf(1));
    QCOMPARE(removed.size(), 1);
    // The arguments of rowsRemoved are the parent, the first row and the last row, so position 1
    // holds the first row removed.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(keyOf(0), keyA);
    QCOMPARE(keyOf(1), keyC);
    QCOMPARE(keyOf(2), keyD);

    m_state->addTyped(QStringLiteral("E"));
    QCOMPARE(inserted.size(), 1);
    // After the removal the list is A, C, D, so the new line goes in at row 3.
    QCOMPARE(inserted.first().at(1).toInt(), 3);
    QCOMPARE(model->indexOfKey(keyD), 2);

    // Same text twice (a ticked and an open line): each keeps its own row.
    m_state->toggle(keyA);
    m_state->addTyped(QStringLiteral("A"));
    QCOMPARE(shown(), QStringList({"A+", "C", "D", "E", "A"}));
    QCOMPARE(model->indexOfKey(keyA), 0);
    // Holds for all the steps above: removing, adding and ticking are told as row changes. A reset
    // would make a view rebuild its tiles.
    QCOMPARE(reset.size(), 0);

    const QModelIndex first = model->index(0);
    QCOMPARE(model->data(first, ShoppingListModel::TextRole).toString(), QStringLiteral("A"));
    QCOMPARE(model->data(first, ShoppingListModel::DoneRole).toBool(), true);
    // A line without a source reads as an empty string through this role.
    QCOMPARE(model->data(first, ShoppingListModel::SourceRole).toString(), QString());
}

// Compares the repository with the controller after each step, without asking for a flush: what
// counts is that the change was handed over at once, not that it is on disk.
void TestShoppingListScreen::storeFollowsEveryStep() {
    seed({item("A"), item("B", QStringLiteral("Miso tare"))});
    m_state->remove(keyOf(0));
    QCOMPARE(m_repo->getShoppingList(), m_list->value());
    m_messages->trigger();
    QCOMPARE(m_repo->getShoppingList(), m_list->value());
    m_state->onMenu(MenuAction::ClearAll);
    QCOMPARE(m_repo->getShoppingList(), QList<ShoppingItem>{});
    m_messages->trigger();
    // Spelled out rather than compared with the controller, so that a source lost in both places
    // would still be noticed.
    QCOMPARE(m_repo->getShoppingList(),
             QList<ShoppingItem>({item("A"), item("B", QStringLiteral("Miso tare"))}));
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestShoppingListScreen)
#include "tst_shopping_list_screen.moc"
