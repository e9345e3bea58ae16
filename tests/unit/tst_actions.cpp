/*
 * Tests the actions that report through the message host: putting ingredient lines on the shopping
 * list and opening an outside address. It also covers the address check and the text made from
 * category and protein. The free functions are called directly, and the Actions object is tested
 * for what it adds, such as moving the router and taking loose values from QML. Shopping tests use
 * a store in a temporary directory, while link tests register a fake opener that answers at once
 * or when the test tells it to.
 */
#include "application/shopping_list_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "data/user_data_repository.h"
#include "domain/recipe.h"
#include "presentation/elements/actions.h"
#include "unit/fakes/fake_platform.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The same text is expected whether the address was refused, no opener was registered or the
// opener failed.
const QString kCouldNotOpen = QStringLiteral("Could not open the link.");

// A shopping list over a throw-away store, with a message host whose timeout is short
// enough to watch.
struct Fixture {
    Fixture() : repository(dir.filePath("user.ini")) {
        // A QVERIFY in here would only leave the constructor and let the test run on, so the
        // result is kept in ok and each test checks it first.
        ok = dir.isValid() && repository.init().ok;
        shopping = std::make_unique<ShoppingListController>(repository);
        messages.setTimeoutInterval(50);
    }

    bool ok = false;
    // The order of these members matters. The repository needs the directory's path and the
    // controller needs the repository, and destruction runs the other way, so the directory is
    // removed last of the three.
    QTemporaryDir dir;
    UserDataRepository repository;
    std::unique_ptr<ShoppingListController> shopping;
    MessageHost messages;
};

} // namespace

// Qt Test runs each slot as a test, and a slot ending in _data fills the table for the slot it is
// named after, which then runs once per row. Some slots share a name with the free function they
// test, so the calls need the leading :: to reach the function and not the slot.
class TestActions final : public QObject {
    Q_OBJECT

private slots:
    void addShowsCountWithViewList_data();
    void addShowsCountWithViewList();
    void addKeepsSource();
    void twoAddsShowOnlyTheSecond();
    void viewListGoesToShoppingTab();
    void qmlAddWithoutSourceOrList();
    void externalUrl_data();
    void externalUrl();
    void openExternal_data();
    void openExternal();
    void openExternalAnswerArrivesLater();
    void openExternalAfterHostIsGone();
    void openExternalAnswersTwice();
    void recipeMeta();
};

void TestActions::addShowsCountWithViewList_data() {
    QTest::addColumn<QStringList>("onList");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    // Lines match items already on the list whatever their case or outer blanks, so both count as
    // present and nothing is added.
    QTest::newRow("all already open")
        << QStringList{"2 eggs", "Spring onions"} << QStringList{"2 EGGS", " spring onions "}
        << "Everything is already on your shopping list";
    QTest::newRow("nothing but blanks")
        << QStringList{} << QStringList{"", "   "} << "Everything is already on your shopping list";
    QTest::newRow("one new") << QStringList{"2 eggs"} << QStringList{"2 eggs", "1 leek"}
                             << "Added 1 item to your shopping list";
    // Of these seven lines the blank one is dropped and "A" repeats "a", which leaves five.
    QTest::newRow("five new") << QStringList{} << QStringList{"a", "b", "c", "d", "e", "", "A"}
                              << "Added 5 items to your shopping list";
}

void TestActions::addShowsCountWithViewList() {
    QFETCH(QStringList, onList);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);

    Fixture f;
    QVERIFY(f.ok);
    // Filled through the controller itself, which has no message host, so the message checked
    // below can only come from the call under test.
    f.shopping->addAll(onList, std::nullopt);
    int viewed = 0;
    addToShoppingList(
        f.messages, *f.shopping, lines, [&] { ++viewed; }, QStringLiteral("Ramen"));

    QVERIFY(f.messages.isVisible());
    QCOMPARE(f.messages.text(), text);
    QCOMPARE(f.messages.actionLabel(), QStringLiteral("View list"));
    QVERIFY(f.messages.hasAction());
    // Offered until taken: it outlives the (shortened) timeout.
    QTest::qWait(200);
    // The wait is four times the 50 ms set in Fixture, so a message that followed the timeout
    // would be gone by now.
    QVERIFY(f.messages.isVisible());
    f.messages.trigger();
    QCOMPARE(viewed, 1);
}

void TestActions::addKeepsSource() {
    Fixture f;
    QVERIFY(f.ok);
    addToShoppingList(
        f.messages, *f.shopping, {"200 g pork belly"}, [] {}, QStringLiteral("Tonkotsu"));
    addToShoppingList(
        f.messages, *f.shopping, {"1 leek"}, [] {}, std::nullopt);
    // Items come back in the order they were added, so index 0 is the pork belly with its source
    // and index 1 the leek without one.
    const QList<ShoppingItem> items = f.shopping->value();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].source, std::optional<QString>(QStringLiteral("Tonkotsu")));
    QVERIFY(!items[1].source.has_value());
}

void TestActions::twoAddsShowOnlyTheSecond() {
    Fixture f;
    QVERIFY(f.ok);
    QSignalSpy changed(&f.messages, &MessageHost::messageChanged);
    int first = 0;
    int second = 0;
    addToShoppingList(
        f.messages, *f.shopping, {"a", "b"}, [&] { ++first; }, std::nullopt);
    addToShoppingList(
        f.messages, *f.shopping, {"c"}, [&] { ++second; }, std::nullopt);

    QCOMPARE(f.messages.text(), QStringLiteral("Added 1 item to your shopping list"));
    // One change per add: the second message replaces the first directly, with no separate change
    // for hiding it and no queue behind it.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(f.messages.serial(), 2);
    f.messages.trigger();
    // The callback of a replaced message is dropped with it, so the trigger reaches only the
    // second.
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
}

void TestActions::viewListGoesToShoppingTab() {
    Fixture f;
    QVERIFY(f.ok);
    Router router;
    Actions actions(&f.messages, f.shopping.get(), &router);
    // Starts on another tab with two pages opened, so the test can tell that adding leaves the
    // user in place and that only the message's action moves them.
    router.selectTab(1);
    router.open("/sauce/2");
    router.open("/recipe/7");

    actions.addToShoppingList({"1 leek"}, QStringLiteral("Shoyu"));
    QCOMPARE(f.shopping->value().value(0).source, std::optional<QString>("Shoyu"));
    QCOMPARE(router.location(), QStringLiteral("/recipe/7"));
    f.messages.trigger();
    QCOMPARE(router.location(), QStringLiteral("/shopping"));
    QCOMPARE(router.currentTab(), 3);
    // Depth 0 means the shopping tab shows its root, with none of the pages opened before on top.
    QCOMPARE(router.depth(), 0);
    QVERIFY(router.tabBuilt(3));
}

void TestActions::qmlAddWithoutSourceOrList() {
    Fixture f;
    QVERIFY(f.ok);
    Router router;
    Actions actions(&f.messages, f.shopping.get(), &router);
    // The three ways a caller can give no source: an invalid QVariant, which is how undefined
    // arrives from QML, a null, and an empty string. Each must store no source at all, not an
    // empty one.
    actions.addToShoppingList({"1 leek"}, QVariant());
    actions.addToShoppingList({"2 eggs"}, QVariant::fromValue(nullptr));
    actions.addToShoppingList({"salt"}, QString());
    for (const ShoppingItem &item : f.shopping->value())
        QVERIFY(!item.source.has_value());
    QCOMPARE(f.shopping->count(), 3);

    // Without a shopping list (no container) nothing is shown.
    MessageHost messages;
    Actions unbound(&messages, nullptr, &router);
    // Must be set before the call that warns. The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no message host or shopping list"));
    unbound.addToShoppingList({"1 leek"});
    QVERIFY(!messages.isVisible());
}

void TestActions::externalUrl_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("https") << "https://brothwell.example/privacy" << true;
    QTest::newRow("http") << "http://brothwell.example" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://brothwell.example" << true;
    QTest::newRow("mailto") << "mailto:hello@quillfern.example" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no scheme") << "brothwell.example" << false;
    // Blanks are not repaired or trimmed: one inside the host or in front of the scheme is enough
    // to refuse the address.
    QTest::newRow("blank inside") << "https://broth well.example" << false;
    QTest::newRow("leading blank") << " https://brothwell.example" << false;
    QTest::newRow("no host") << "https://" << false;
    // Ports end at 65535.
    QTest::newRow("bad port") << "https://brothwell.example:99999" << false;
    QTest::newRow("empty mailto") << "mailto:" << false;
    // This row and the next two are well-formed URLs with a scheme, so parsing alone would let
    // them through; the scheme itself has to be refused.
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "steam://run/1" << false;
    QTest::newRow("plain words") << "not a link" << false;
}

void TestActions::externalUrl() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    // Only acceptance is checked here. The openExternal test compares the URL that is handed on.
    QCOMPARE(::externalUrl(address).has_value(), accepted);
}

void TestActions::openExternal_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("opener"); // -1: none registered, else FakeUrlOpener::Answer
    // "asked" says whether the request reaches the opener, "opened" what the callback is told. A
    // failing opener gives true and false.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");

    const int none = -1;
    const int opens = int(FakeUrlOpener::Answer::Opened);
    const int fails = int(FakeUrlOpener::Answer::Failed);
    QTest::newRow("opened") << "https://brothwell.example" << opens << true << true;
    QTest::newRow("mail opened") << "mailto:hello@quillfern.example" << opens << true << true;
    QTest::newRow("opener fails") << "https://brothwell.example" << fails << true << false;
    QTest::newRow("no opener") << "https://brothwell.example" << none << false << false;
    // This row and the two after it use an opener that would succeed, so the failure can only come
    // from the address check.
    QTest::newRow("unparsable") << "https://broth well.example" << opens << false << false;
    QTest::newRow("empty") << "" << opens << false << false;
    QTest::newRow("file scheme") << "file:///etc/passwd" << opens << false << false;
}

void TestActions::openExternal() {
    QFETCH(QString, address);
    QFETCH(int, opener);
    QFETCH(bool, asked);
    QFETCH(bool, opened);

    // For -1 the fake is still built, because its list of opened addresses is read below, but it
    // is not registered. It is declared before the platform and so outlives it.
    FakeUrlOpener fake(opener < 0 ? FakeUrlOpener::Answer::Opened : FakeUrlOpener::Answer(opener));
    ScopedPlatform platform({opener < 0 ? nullptr : &fake, nullptr, nullptr});
    MessageHost messages;
    messages.setTimeoutInterval(50);
    QSignalSpy changed(&messages, &MessageHost::messageChanged);
    std::optional<bool> outcome;

    ::openExternal(&messages, address, [&](bool result) { outcome = result; });

    // An empty outcome would mean that the callback never ran, which differs from a reported
    // false. This opener answers during the call, so no waiting is needed.
    QCOMPARE(outcome, std::optional<bool>(opened));
    QCOMPARE(fake.opened.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(fake.opened.first(), QUrl(address));
    if (opened) {
        // Success stays silent: no message appears, not even for a moment.
        QVERIFY(!messages.isVisible());
        QCOMPARE(changed.size(), 0);
        return;
    }
    QVERIFY(messages.isVisible());
    QCOMPARE(messages.text(), kCouldNotOpen);
    QVERIFY(!messages.hasAction());
    QCOMPARE(changed.size(), 1);
    QTRY_VERIFY(!messages.isVisible());
    // The first change showed the message and the second took it away after the 50 ms timeout.
    // Unlike the shopping message it has no action, so it does not wait for the user.
    QCOMPARE(changed.size(), 2);

    // With no message host it fails silently.
    outcome.reset();
    ::openExternal(nullptr, address, [&](bool result) { outcome = result; });
    // Only failing rows get this far, so false is right for each of them.
    QCOMPARE(outcome, std::optional<bool>(false));
}

void TestActions::openExternalAnswerArrivesLater() {
    FakeUrlOpener fake(FakeUrlOpener::Answer::Later);
    ScopedPlatform platform({&fake, nullptr, nullptr});
    MessageHost messages;
    Router router;
    Actions actions(&messages, nullptr, &router);

    actions.openExternal("https://brothwell.example");
    QCOMPARE(fake.pending.size(), 1);
    // Nothing may be shown while the answer is still open, since the address may yet be opened.
    QVERIFY(!messages.isVisible());
    fake.answer(false);
    QVERIFY(messages.isVisible());
    QCOMPARE(messages.text(), kCouldNotOpen);
}

void TestActions::openExternalAfterHostIsGone() {
    FakeUrlOpener fake(FakeUrlOpener::Answer::Later);
    ScopedPlatform platform({&fake, nullptr, nullptr});
    // Held by pointer so that the host can be destroyed while the request is still waiting for its
    // answer.
    auto messages = std::make_unique<MessageHost>(nullptr);
    bool finished = false;
    ::openExternal(messages.get(), "https://brothwell.example", [&](bool) { finished = true; });
    messages.reset();
    fake.answer(false); // must not touch the destroyed host
    // The caller is still told the result, even though there is no host left to show it.
    QVERIFY(finished);
}

void TestActions::openExternalAnswersTwice() {
    FakeUrlOpener fake(FakeUrlOpener::Answer::Later);
    ScopedPlatform platform({&fake, nullptr, nullptr});
    MessageHost messages;
    QSignalSpy changed(&messages, &MessageHost::messageChanged);
    int finished = 0;
    ::openExternal(&messages, "https://brothwell.example", [&](bool) { ++finished; });
    // Takes the stored callback out of the fake so that the test can call it twice by hand.
    auto done = fake.pending.takeFirst();
    done(false);
    done(false);
    // The first answer settles the request. The second may neither show the message again nor run
    // the callback again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(finished, 1);
}

void TestActions::recipeMeta() {
    Recipe recipe;
    recipe.category = QStringLiteral("Spicy & Bold");
    recipe.protein = QStringLiteral("Pork");
    const QString expected = QStringLiteral("Spicy & Bold \u00B7 Pork");
    QCOMPARE(::recipeMeta(recipe), expected);

    // The QML form reads any object with category and protein.
    QQmlEngine engine;
    // Lets the engine find the Brothwell module among the compiled-in resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Brothwell
        QtObject {
            property string fromObject: Actions.recipeMeta({category: "Spicy & Bold", protein: "Pork"})
            property string fromTexts: Actions.recipeMeta("Mild", "Tofu")
            property string missing: Actions.recipeMeta({category: "Mild"})
        }
    )",
                      QUrl());
    // The caller owns what create() returns. The pointer is null if the QML text has an error, and
    // the next line then prints it. Declared after the engine, the object is destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("fromObject").toString(), expected);
    QCOMPARE(object->property("fromTexts").toString(), QStringLiteral("Mild \u00B7 Tofu"));
    // A missing protein reads as empty text and the separator stays, trailing blank included.
    QCOMPARE(object->property("missing").toString(), QStringLiteral("Mild \u00B7 "));
}

// The class is defined in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
