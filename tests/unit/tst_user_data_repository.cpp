/*
 * Exercises UserDataRepository against real INI files in a temporary folder: how stored text is
 * read, which bytes are written, when they reach the disk and what happens if the store cannot be
 * opened or saved. Before a test or data row runs, init() sets up an empty folder, and openWith()
 * turns INI text into an opened repository. Reading tests feed in raw text and compare the result.
 * Writing tests call setters, let flush(), destruction or the event loop save, and then inspect
 * the file or open it again. Cases that depend on denied permissions run through ordinary_user.
 */
#include "data/preferences_file.h"
#include "data/user_data_repository.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

#include "unit/ordinary_user.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test identifies column types through the meta-type system, which is why types used in the
// data tables are declared here, at global scope.
Q_DECLARE_METATYPE(ShoppingItem)
Q_DECLARE_METATYPE(NoteMap)
Q_DECLARE_METATYPE(ThemeMode)

namespace {

// A file that cannot be opened reads as empty, the same as an empty file. That lets the polling
// checks below call this before a save has happened.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE returns from this helper alone. The test is marked as failed, but
// its caller carries on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A value as it appears on an INI line: quoted, with " and \ escaped.
QByteArray iniQuoted(const QByteArray &text) {
    QByteArray out = text;
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

// Follows symlinks. A failed stat gives 0, which the comparisons with 0600 and 0644 cannot take
// for success.
mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Drops the file type bits, so a regular file's 0100644 becomes 0644.
    return st.st_mode & 07777;
}

// Tells a replaced file from one rewritten in place: a rename over the path brings a different
// inode, while writing into the file keeps it.
ino_t inodeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_ino;
}

// Without a source argument the item has no source at all, which is distinct from an item whose
// source is an empty string.
ShoppingItem item(const QString &text, std::optional<QString> source = std::nullopt,
                  bool done = false) {
    return ShoppingItem{text, std::move(source), done};
}

using Call = std::function<void(UserDataRepository &)>;

} // namespace

// Placed outside the unnamed namespace because the macro specializes a template of the global
// namespace.
Q_DECLARE_METATYPE(Call)

class TestUserDataRepository final : public QObject {
    Q_OBJECT

private slots:
    void init();

    void callsBeforeInitThrow_data();
    void callsBeforeInitThrow();
    void opensTheUsersStore();
    void secondInitDoesNothing();

    void readsFavorites_data();
    void readsFavorites();
    void readsShoppingList_data();
    void readsShoppingList();
    void readsNotes_data();
    void readsNotes();
    void readsRunningTimers_data();
    void readsRunningTimers();
    void runningTimersRoundTrip();
    void readsThemeMode_data();
    void readsThemeMode();
    void readsRecipeScales_data();
    void readsRecipeScales();
    void recipeScalesRoundTripAndKeepOtherKeys();

    void storedFormats();
    void roundTripsThroughTheFile();

    void writesReachDiskFromTheEventLoop();
    void writesReachDiskAtDestruction();
    void fileIsPrivateToItsOwner();
    void existingReadableFileIsMadePrivate();
    void saveReplacesTheFileAtomically();
    void unopenableStoreFailsUntouched_data();
    void unopenableStoreFailsUntouched();
    void specialFilesFailAtOnce_data();
    void specialFilesFailAtOnce();
    void symlinkToAFileIsFollowed();

    void hostileValuesReadAsDefaults_data();
    void hostileValuesReadAsDefaults();
    void writingAKeyKeepsEveryOtherByte_data();
    void writingAKeyKeepsEveryOtherByte();
    void newBlockBeforeARewrittenFirstLine();
    void byteOrderMarksSurviveARestart();
    void anotherInstancesSaveIsKept();
    void failedSaveIsReportedOnceAndRetried();

private:
    // Writes the INI text to a fresh store file and opens a repository on it.
    std::unique_ptr<UserDataRepository> openWith(const QByteArray &ini);

    // Owns the folder of the current test. Replacing it deletes the previous folder and its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Store path inside m_dir. After init() it is just a name; the file does not exist yet.
    QString m_path;
};

// Qt Test calls this before each test function and each data row, so no row sees a store left by
// another. It is unrelated to the init() of the repository.
void TestUserDataRepository::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("Brothwell.ini");
}

std::unique_ptr<UserDataRepository> TestUserDataRepository::openWith(const QByteArray &ini) {
    // Null and empty differ here. A null array leaves the disk alone, which gives either a missing
    // file or, later in a test, the file that an earlier repository saved. QByteArray("") creates
    // an empty file.
    if (!ini.isNull()) {
        // Scoped to this block so that the file is closed, and its buffer written out, before the
        // repository reads it.
        QFile f(m_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
            return nullptr;
    }
    auto repo = std::make_unique<UserDataRepository>(m_path);
    const UserDataRepository::InitResult result = repo->init();
    if (!result.ok) {
        qWarning() << result.errorString;
        // Callers have to check the pointer before using it; the reason has gone to the test log.
        return nullptr;
    }
    return repo;
}

// The rows hold closures instead of results, because the calls must run against a repository that
// the test body constructs and leaves unopened.
void TestUserDataRepository::callsBeforeInitThrow_data() {
    QTest::addColumn<Call>("call");
    QTest::newRow("getFavorites") << Call([](UserDataRepository &r) { (void)r.getFavorites(); });
    QTest::newRow("setFavorites") << Call([](UserDataRepository &r) { r.setFavorites({1}); });
    QTest::newRow("getShoppingList")
        << Call([](UserDataRepository &r) { (void)r.getShoppingList(); });
    QTest::newRow("setShoppingList") << Call([](UserDataRepository &r) { r.setShoppingList({}); });
    QTest::newRow("getNotes") << Call([](UserDataRepository &r) { (void)r.getNotes(); });
    QTest::newRow("setNotes") << Call([](UserDataRepository &r) { r.setNotes({}); });
    QTest::newRow("getThemeMode") << Call([](UserDataRepository &r) { (void)r.getThemeMode(); });
    QTest::newRow("setThemeMode") << Call(
        [](UserDataRepository &r) { r.setThemeMode(ThemeMode::Dark); });
    QTest::newRow("getRecipeScales")
        << Call([](UserDataRepository &r) { (void)r.getRecipeScales(); });
    QTest::newRow("setRecipeScales") << Call([](UserDataRepository &r) { r.setRecipeScales({}); });
}

void TestUserDataRepository::callsBeforeInitThrow() {
    QFETCH(Call, call);
    UserDataRepository repo(m_path);
    try {
        // Only std::logic_error is caught below, so an exception of another type does not pass for
        // the expected one.
        call(repo);
        QFAIL("no exception");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "UserDataRepository.init() was not called");
    }
    // Nothing was created on the way.
    QVERIFY(!QFile::exists(m_path));
}

void TestUserDataRepository::opensTheUsersStore() {
    // The test runs with its own XDG_CONFIG_HOME.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Stops before the removal below. The variable has to name a throwaway folder, since the store
    // under it is deleted at the start and at the end of this test.
    QVERIFY(!configHome.isEmpty());
    const QString expected = configHome + "/Quillfern/Brothwell.ini";
    QFile::remove(expected);

    {
        UserDataRepository repo;
        // Without a path argument, the name stays empty until init() works out the location.
        QVERIFY(repo.fileName().isEmpty());
        const auto result = repo.init();
        QVERIFY2(result.ok, qPrintable(result.errorString));
        QVERIFY(repo.isOpen());
        QCOMPARE(repo.fileName(), expected);
        // Opening alone creates the file and its folder, already private to the owner, before a
        // value has been set.
        QVERIFY(QFile::exists(expected));
        QCOMPARE(modeOf(expected), mode_t(0600));
        // There is no flush() here: leaving the block destroys the repository, and that has to
        // save the value for the next one to find.
        QVERIFY(repo.setThemeMode(ThemeMode::Light));
    }
    UserDataRepository again;
    QVERIFY(again.init().ok);
    QCOMPARE(again.getThemeMode(), ThemeMode::Light);
    QVERIFY(QFile::remove(expected));
}

void TestUserDataRepository::secondInitDoesNothing() {
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QVERIFY(repo.setFavorites({3}));
    // Neither flush() nor the event loop has run since the setter, so an init() that read the file
    // again could lose the 3 held in memory.
    QVERIFY(repo.init().ok);
    QCOMPARE(repo.getFavorites(), QList<qint64>({3}));
}

void TestUserDataRepository::readsFavorites_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("absent") << QByteArray("[General]\nother=1\n") << QList<qint64>{};
    // x does not parse and the second 3 repeats the first, which leaves 3 and 12.
    QTest::newRow("bad elements dropped, repeats collapse")
        << QByteArray("[General]\nfavorites=3, x, 3, 12\n") << QList<qint64>{3, 12};
    QTest::newRow("stored order kept")
        << QByteArray("[General]\nfavorites=12, 3, -4\n") << QList<qint64>{12, 3, -4};
    // An INI value without a comma is a single text and not a list, yet it has to give a list of
    // one id.
    QTest::newRow("one element reads back as a text")
        << QByteArray("[General]\nfavorites=7\n") << QList<qint64>{7};
    QTest::newRow("empty list") << QByteArray("[General]\nfavorites=@Invalid()\n")
                                << QList<qint64>{};
    // Comparison is by number and not by spelling: +7 and 007 are both 7, -0 and 0 are both 0, and
    // the first of each pair keeps its place.
    QTest::newRow("signs and zeros")
        << QByteArray("[General]\nfavorites=+7, 007, -0, 0\n") << QList<qint64>{7, 0};
    // The first three are numbers in other notations, and the 20-digit one exceeds the signed
    // 64-bit maximum 9223372036854775807. The last element is an empty text.
    QTest::newRow("not decimal integers")
        << QByteArray("[General]\nfavorites=3.0, 1e2, 0x10, 99999999999999999999, \"\"\n")
        << QList<qint64>{};
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
    // turn it into 9007199254740992.
    QTest::newRow("64-bit ids") << QByteArray("[General]\nfavorites=9007199254740993\n")
                                << QList<qint64>{Q_INT64_C(9007199254740993)};
    QTest::newRow("no file") << QByteArray() << QList<qint64>{};
    // Typed elements are elements that do not parse; the others stay.
    QTest::newRow("one typed element")
        << QByteArray("[General]\nfavorites=3, @x, 4\n") << QList<qint64>{3, 4};
    // In this format @@5 stands for the text "@5", which is no integer. The two typed elements are
    // dropped as well, leaving 6 and 7.
    QTest::newRow("escaped at sign and variant elements")
        << QByteArray("[General]\nfavorites=@@5, 6, @Invalid(), \"@Variant(\\0)\", 7\n")
        << QList<qint64>{6, 7};
    QTest::newRow("a typed value")
        << QByteArray("[General]\nfavorites=@Variant(\\0\\0)\n") << QList<qint64>{};
    // Quotes around a number do no harm, but a space inside them belongs to the value, so " 4" is
    // refused. The unquoted space after 5 is trimmed.
    QTest::newRow("quoted elements")
        << QByteArray("[General]\nfavorites=\"3\", \" 4\", 5 \n") << QList<qint64>{3, 5};
    // Keys above the first section header count as general ones, while the same key under [Other]
    // is not looked at.
    QTest::newRow("keys before any section")
        << QByteArray("favorites=8, 9\n[Other]\nfavorites=1\n") << QList<qint64>{8, 9};
    QTest::newRow("last of repeated keys")
        << QByteArray("[General]\nfavorites=1\nfavorites=2\n") << QList<qint64>{2};
}

void TestUserDataRepository::readsFavorites() {
    QFETCH(QByteArray, ini);
    QFETCH(QList<qint64>, expected);
    auto repo = openWith(ini);
    QVERIFY(repo);
    QCOMPARE(repo->getFavorites(), expected);
}

void TestUserDataRepository::readsShoppingList_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<ShoppingItem>>("expected");
    const QByteArray none; // the key is absent

    QTest::newRow("absent") << none << QList<ShoppingItem>{};
    QTest::newRow("valid") << QByteArray(
                                  R"([{"text":"2 eggs","source":"Shoyu Ramen","done":false},)"
                                  R"({"text":"Nori","done":true}])")
                           << QList<ShoppingItem>{item("2 eggs", "Shoyu Ramen"),
                                                  item("Nori", std::nullopt, true)};
    QTest::newRow("empty array") << QByteArray("[]") << QList<ShoppingItem>{};
    // A missing or null "done" means false, and a null "source" means no source, just like a
    // missing one.
    QTest::newRow("done missing or null, source null")
        << QByteArray(R"([{"text":"a"},{"text":"b","done":null,"source":null}])")
        << QList<ShoppingItem>{item("a"), item("b")};
    QTest::newRow("unknown keys ignored") << QByteArray(R"([{"qty":2,"text":"a","done":true}])")
                                          << QList<ShoppingItem>{item("a", std::nullopt, true)};
    QTest::newRow("non-ASCII and escapes")
        << QByteArray(R"([{"text":"Crème \"fraîche\", 2\u00bd cups 🍜"}])")
        << QList<ShoppingItem>{item(QString::fromUtf8("Crème \"fraîche\", 2½ cups 🍜"))};
    // One bad element empties the whole list.
    QTest::newRow("second element with numeric text")
        << QByteArray(R"([{"text":"a","done":false},{"text":5,"done":false}])")
        << QList<ShoppingItem>{};
    QTest::newRow("text missing") << QByteArray(R"([{"text":"a"},{"done":true}])")
                                  << QList<ShoppingItem>{};
    QTest::newRow("text null") << QByteArray(R"([{"text":null}])") << QList<ShoppingItem>{};
    // "done" has to be a JSON boolean. Neither the text "true" nor the number 1 is converted.
    QTest::newRow("done a string")
        << QByteArray(R"([{"text":"a","done":"true"}])") << QList<ShoppingItem>{};
    QTest::newRow("done a number")
        << QByteArray(R"([{"text":"a","done":1}])") << QList<ShoppingItem>{};
    QTest::newRow("source a number")
        << QByteArray(R"([{"text":"a","source":3}])") << QList<ShoppingItem>{};
    QTest::newRow("element not an object")
        << QByteArray(R"([{"text":"a"},"b"])") << QList<ShoppingItem>{};
    QTest::newRow("top level object") << QByteArray(R"({"text":"a"})") << QList<ShoppingItem>{};
    QTest::newRow("not JSON") << QByteArray(R"([{"text":"a")") << QList<ShoppingItem>{};
    // Empty but not null, so the key is written with the value "" and this differs from the absent
    // row.
    QTest::newRow("empty text") << QByteArray("") << QList<ShoppingItem>{};
}

void TestUserDataRepository::readsShoppingList() {
    QFETCH(QByteArray, stored);
    QFETCH(QList<ShoppingItem>, expected);
    QByteArray ini = "[General]\n";
    // The JSON is stored quoted, because its commas, quotes and semicolons would otherwise have a
    // meaning of their own in an INI line.
    if (!stored.isNull())
        ini += "shopping_list=" + iniQuoted(stored) + "\n";
    auto repo = openWith(ini);
    QVERIFY(repo);
    QCOMPARE(repo->getShoppingList(), expected);
}

void TestUserDataRepository::readsNotes_data() {
    QTest::addColumn<QByteArray>("stored");
    // Entries are compared as a list so that their order counts, not just their content.
    QTest::addColumn<QList<NoteMap::Entry>>("expected");
    using E = QList<NoteMap::Entry>;

    QTest::newRow("absent") << QByteArray() << E{};
    // An unusable key costs only its own entry, whereas a value that is not a string, further
    // down, empties the whole map.
    QTest::newRow("keys that are not integers skipped")
        << QByteArray(R"({"4":"less soy","abc":"x","7":"more chili"})")
        << E{{4, "less soy"}, {7, "more chili"}};
    // The key is judged first: 3 would be a bad value, but under "abc" it does not empty the map.
    QTest::newRow("skipped key whatever its value")
        << QByteArray(R"({"abc":3,"4":"a"})") << E{{4, "a"}};
    // QJsonObject would reorder these as "10", "9".
    QTest::newRow("map order kept")
        << QByteArray(R"({"9":"x","10":"y","-2":"z"})") << E{{9, "x"}, {10, "y"}, {-2, "z"}};
    // "07" parses to the id 7 and therefore replaces the value of "7", while the entry stays in
    // first place.
    QTest::newRow("repeated id replaces in place")
        << QByteArray(R"({"7":"a","8":"b","07":"c"})") << E{{7, "c"}, {8, "b"}};
    QTest::newRow("non-string value empties all") << QByteArray(R"({"4":"a","7":3})") << E{};
    QTest::newRow("null value empties all") << QByteArray(R"({"4":null})") << E{};
    QTest::newRow("top level array") << QByteArray(R"(["a"])") << E{};
    QTest::newRow("not JSON") << QByteArray(R"({"4":"a")") << E{};
    QTest::newRow("empty object") << QByteArray("{}") << E{};
    // A repeated id counts with its last value, in the place of its first.
    QTest::newRow("repeated id, number then text")
        << QByteArray(R"({"4":5,"7":"b","4":"a"})") << E{{4, "a"}, {7, "b"}};
    // Here the last value of id 4 is a number, so the rule for values that are not strings applies
    // and nothing is kept.
    QTest::newRow("repeated id, text then number") << QByteArray(R"({"4":"a","4":5})") << E{};
    // The literal is split after \xBF because a hex escape takes in as many hex digits as follow,
    // and the 4 is one.
    QTest::newRow("BOM before the digits is not an id") << QByteArray("{\"\xEF\xBB\xBF"
                                                                      "4\":\"a\",\"5\":\"b\"}")
                                                        << E{{5, "b"}};
}

// The unsaved drafts are stored as the notes are, and read by the same rules.
void TestUserDataRepository::readsNotes() {
    QFETCH(QByteArray, stored);
    QFETCH(QList<NoteMap::Entry>, expected);
    QByteArray ini = "[General]\n";
    if (!stored.isNull())
        ini += "notes=" + iniQuoted(stored) + "\nnote_drafts=" + iniQuoted(stored) + "\n";
    auto repo = openWith(ini);
    QVERIFY(repo);
    QCOMPARE(repo->getNotes().entries(), expected);
    QCOMPARE(repo->getNoteDrafts().entries(), expected);
}

void TestUserDataRepository::readsRunningTimers_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<int>>("steps"); // the steps of the entries read, in order

    // Valid entry with step 1 that other rows spoil with a single replacement. Its times agree:
    // 18:32 plus 600000 ms is 18:42.
    const QByteArray running =
        R"({"recipe":4,"step":1,"label":"Pho · Step 2 of 5",)"
        R"("durationMs":600000,"state":"running",)"
        R"("endsAt":"2027-01-04T18:42:00.000Z","savedAt":"2027-01-04T18:32:00.000Z"})";
    // Valid entry with step 3. A paused timer stores the time left in leftMs where a running one
    // stores endsAt.
    const QByteArray paused = R"({"recipe":4,"step":3,"label":"","durationMs":60000,)"
                              R"("state":"paused","leftMs":1500,"savedAt":"2027-01-04T18:32:00Z"})";
    QTest::newRow("absent") << QByteArray() << QList<int>{};
    QTest::newRow("running and paused") << "[" + running + "," + paused + "]" << QList<int>{1, 3};
    // One bad entry costs only itself.
    QTest::newRow("bad entries skipped")
        << "[" + running + R"(,{"recipe":"4"},3,)" +
               QByteArray(paused).replace("paused", "stopped") + R"(,)" +
               QByteArray(paused).replace(R"("leftMs":1500)", R"("leftMs":-1)") + R"(,)" +
               QByteArray(running).replace("18:42:00.000Z", "18:42:00") + "," + paused + "]"
        << QList<int>{1, 3};
    // The replacement hits both endsAt and savedAt, so neither time says which zone it is in.
    QTest::newRow("a time that names no zone")
        << "[" + QByteArray(running).replace(".000Z", "") + "]" << QList<int>{};
    QTest::newRow("an offset is a zone")
        << "[" + QByteArray(running).replace(".000Z", "+01:00") + "]" << QList<int>{1};
    QTest::newRow("negative step")
        << "[" + QByteArray(running).replace(R"("step":1)", R"("step":-1)") + "]" << QList<int>{};
    QTest::newRow("no length") << "[" + QByteArray(running).replace("600000", "0") + "]"
                               << QList<int>{};
    // 30 days are 30 * 86400000 = 2592000000 ms, and this length is one millisecond more.
    QTest::newRow("a month-long length")
        << "[" + QByteArray(running).replace("600000", "2592000001") + "]" << QList<int>{};
    // The same value in leftMs, which shows that the time left is checked too and not just the
    // full length.
    QTest::newRow("a month left") << "[" + QByteArray(paused).replace("1500", "2592000001") + "]"
                                  << QList<int>{};
    // The object is valid by itself but is not wrapped in an array.
    QTest::newRow("not an array") << QByteArray(running) << QList<int>{};
    QTest::newRow("not JSON") << QByteArray("[{") << QList<int>{};
}

void TestUserDataRepository::readsRunningTimers() {
    QFETCH(QByteArray, stored);
    QFETCH(QList<int>, steps);
    QByteArray ini = "[General]\n";
    if (!stored.isNull())
        ini += "running_timers=" + iniQuoted(stored) + "\n";
    auto repo = openWith(ini);
    QVERIFY(repo);
    // Collecting the steps is enough to see which entries survived and in what order. Their other
    // fields are compared in runningTimersRoundTrip().
    QList<int> read;
    for (const SavedTimer &timer : repo->getRunningTimers())
        read.append(timer.step);
    QCOMPARE(read, steps);
}

void TestUserDataRepository::runningTimersRoundTrip() {
    // The 250 ms are there so that a format cutting times to whole seconds would fail.
    const QDateTime saved(QDate(2027, 1, 4), QTime(18, 32, 0, 250), Qt::UTC);
    // One timer per state. Among them are an id beyond the exact range of a double, a label with
    // quotes and non-ASCII letters, an empty label, and an end time that lies before the time of
    // saving.
    const QList<SavedTimer> timers = {
        {Q_INT64_C(9007199254740993), 0, QString::fromUtf8("Ph\u1edf \"b\u00f2\" · Step 1 of 5"),
         600000, SavedTimer::State::Running, saved.addSecs(600), 0, saved},
        {4, 2, QString(), 120000, SavedTimer::State::Paused, QDateTime(), 61234, saved},
        {4, 3, QStringLiteral("x"), 60000, SavedTimer::State::Ended, saved.addSecs(-5), 0, saved},
    };
    {
        auto repo = openWith(QByteArray());
        QVERIFY(repo);
        QVERIFY(repo->setRunningTimers(timers));
    }
    // The argument must be null again: INI text passed here would overwrite what the first
    // repository saved when it was destroyed.
    auto repo = openWith(QByteArray());
    QVERIFY(repo);
    QCOMPARE(repo->getRunningTimers(), timers);
    QSettings raw(m_path, QSettings::IniFormat);
    // Fixes the stored form of the paused timer: leftMs follows state directly, with no endsAt
    // between them, and the time is UTC with milliseconds.
    QVERIFY(
        raw.value("running_timers")
            .toString()
            .contains(R"("state":"paused","leftMs":61234,"savedAt":"2027-01-04T18:32:00.250Z"})"));
}

void TestUserDataRepository::readsThemeMode_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<ThemeMode>("expected");
    QTest::newRow("absent") << QByteArray("[General]\n") << ThemeMode::System;
    QTest::newRow("system") << QByteArray("[General]\ntheme_mode=system\n") << ThemeMode::System;
    QTest::newRow("light") << QByteArray("[General]\ntheme_mode=light\n") << ThemeMode::Light;
    QTest::newRow("dark") << QByteArray("[General]\ntheme_mode=dark\n") << ThemeMode::Dark;
    // Names are matched exactly. Another case, a padding space inside quotes or an unknown word
    // falls back to System.
    QTest::newRow("Dark") << QByteArray("[General]\ntheme_mode=Dark\n") << ThemeMode::System;
    QTest::newRow("padded") << QByteArray("[General]\ntheme_mode=\" dark\"\n") << ThemeMode::System;
    // An unquoted comma makes the value a list, and its first element is not picked out as the
    // mode.
    QTest::newRow("a list") << QByteArray("[General]\ntheme_mode=dark, light\n")
                            << ThemeMode::System;
    QTest::newRow("other") << QByteArray("[General]\ntheme_mode=sepia\n") << ThemeMode::System;
}

void TestUserDataRepository::readsThemeMode() {
    QFETCH(QByteArray, ini);
    QFETCH(ThemeMode, expected);
    auto repo = openWith(ini);
    QVERIFY(repo);
    QCOMPARE(repo->getThemeMode(), expected);
}

void TestUserDataRepository::readsRecipeScales_data() {
    QTest::addColumn<QByteArray>("stored");
    // Plain pairs in ascending id order, the order in which the QMap read by the test is iterated.
    QTest::addColumn<QList<std::pair<qint64, double>>>("expected");
    using E = QList<std::pair<qint64, double>>;

    QTest::newRow("absent") << QByteArray() << E{};
    // 1 is the default, so its entry is left out of the result: a missing id and a factor of 1
    // mean the same.
    QTest::newRow("every factor but 1")
        << QByteArray(R"({"3":0.5,"4":1.5,"5":2,"6":3,"7":4,"8":1})")
        << E{{3, 0.5}, {4, 1.5}, {5, 2}, {6, 3}, {7, 4}};
    // Factors are compared as numbers, so the spelling does not matter: 5e-1 and 0.50 are both
    // 0.5.
    QTest::newRow("written with a fraction or exponent")
        << QByteArray(R"({"3":2.0,"4":5e-1,"5":0.50})") << E{{3, 2}, {4, 0.5}, {5, 0.5}};
    // Unlike in the notes, a bad value costs only its own entry, so id 9 survives. 2.5 is a number
    // but not one of the factors, and "2" is a text.
    QTest::newRow("values that are no factor read as 1")
        << QByteArray(R"({"1":2.5,"2":"2","3":null,"4":true,"5":[2],"6":0,"7":-2,"8":1e300,)"
                      R"("9":3})")
        << E{{9, 3}};
    QTest::newRow("keys that are not integers skipped")
        << QByteArray(R"({"x":2,"1.5":2,"":2,"12":4})") << E{{12, 4}};
    // -4 comes first although it is stored second, because the result is sorted by id.
    QTest::newRow("64-bit ids exact") << QByteArray(R"({"9007199254740993":2,"-4":3})")
                                      << E{{Q_INT64_C(-4), 3}, {Q_INT64_C(9007199254740993), 2}};
    // Id 5 ends as 3. The last value of id 6 is a text, so the earlier valid 2 does not count and
    // the id is dropped.
    QTest::newRow("a repeated id counts with its last value")
        << QByteArray(R"({"5":2,"5":3,"6":2,"6":"x"})") << E{{5, 3}};
    QTest::newRow("top level array") << QByteArray(R"([2])") << E{};
    QTest::newRow("not JSON") << QByteArray(R"({"5":2)") << E{};
}

void TestUserDataRepository::readsRecipeScales() {
    QFETCH(QByteArray, stored);
    using Scales = QList<std::pair<qint64, double>>;
    // QFETCH is a macro, and the comma inside std::pair<qint64, double> would split its argument,
    // hence the alias.
    QFETCH(Scales, expected);
    QByteArray ini = "[General]\n";
    if (!stored.isNull())
        ini += "recipe_scales=" + iniQuoted(stored) + "\n";
    auto repo = openWith(ini);
    QVERIFY(repo);
    QList<std::pair<qint64, double>> got;
    // Held in a local so that both iterators belong to the same map object.
    const QMap<qint64, ScaleFactor> scales = repo->getRecipeScales();
    for (auto it = scales.cbegin(); it != scales.cend(); ++it)
        got.append({it.key(), it->value()});
    QCOMPARE(got, expected);
}

void TestUserDataRepository::recipeScalesRoundTripAndKeepOtherKeys() {
    // Lines that a full rewrite of the file would disturb: a comment, CRLF line ends, and notes
    // whose value is not a string and so cannot be used.
    const QByteArray others = "; kept comment\r\n"
                              "favorites=3\r\n"
                              "notes=\"{\\\"4\\\":3}\" ; undecodable JSON for us\r\n";
    // Sorted by id, without spaces, with the quotes escaped for INI. Id 5 is missing because its
    // factor is 1.
    const QByteArray scalesLine = R"(recipe_scales="{\"-2\":0.5,\"7\":1.5,\"12\":4}")";
    QMap<qint64, ScaleFactor> scales;
    // The argument counts halves: 8 gives 4, 3 gives 1.5 and 1 gives 0.5. The result is
    // dereferenced unchecked, so these have to be valid factors.
    scales.insert(12, *ScaleFactor::fromHalves(8));
    scales.insert(7, *ScaleFactor::fromHalves(3));
    scales.insert(-2, *ScaleFactor::fromHalves(1));
    scales.insert(5, ScaleFactor()); // 1 is not stored
    {
        auto repo = openWith("[General]\r\n" + others + "\r\n[Window]\r\nsize=1\r\n");
        QVERIFY(repo);
        QVERIFY(repo->setRecipeScales(scales));
        QVERIFY(repo->flush());
        // The expected map loses the factor of 1 as well, since reading back reports no entry for
        // it.
        scales.remove(5);
        QCOMPARE(repo->getRecipeScales(), scales);
    }
    // The new line follows the last line of the section, ahead of the blank one. It ends in a bare
    // \n even though the lines around it use \r\n.
    QCOMPARE(readAll(m_path),
             "[General]\r\n" + others + scalesLine + "\n\r\n[Window]\r\nsize=1\r\n");
    {
        UserDataRepository reopened(m_path);
        QVERIFY(reopened.init().ok);
        QCOMPARE(reopened.getRecipeScales(), scales);
        QCOMPARE(reopened.getFavorites(), QList<qint64>{3});
        // Back to no factors at all: an empty object, every other byte as it was.
        QVERIFY(reopened.setRecipeScales({}));
        QVERIFY(reopened.flush());
    }
    QCOMPARE(readAll(m_path),
             "[General]\r\n" + others + "recipe_scales={}\n\r\n[Window]\r\nsize=1\r\n");
}

void TestUserDataRepository::storedFormats() {
    {
        auto repo = openWith(QByteArray());
        QVERIFY(repo);
        QVERIFY(repo->setFavorites({3, 12, -4}));
        QVERIFY(repo->setShoppingList(
            {item("2 eggs", "Shoyu Ramen"), item("Nori", std::nullopt, true)}));
        NoteMap notes;
        notes.insert(9, "x");
        notes.insert(10, "say \"hi\"");
        QVERIFY(repo->setNotes(notes));
        QVERIFY(repo->setThemeMode(ThemeMode::Dark));
    }
    // Read the file as another program would.
    QSettings raw(m_path, QSettings::IniFormat);
    // The ids are stored as a plain comma-separated list, which QSettings reads back as texts.
    QCOMPARE(raw.value("favorites").toStringList(), QStringList({"3", "12", "-4"}));
    // Compact JSON; an item without a source has no "source" key.
    QCOMPARE(raw.value("shopping_list").toString(),
             R"([{"text":"2 eggs","source":"Shoyu Ramen","done":false},)"
             R"({"text":"Nori","done":true}])");
    // Insertion order is kept: sorted as texts, "10" would come before "9".
    QCOMPARE(raw.value("notes").toString(), R"({"9":"x","10":"say \"hi\""})");
    QCOMPARE(raw.value("theme_mode").toString(), "dark");
}

void TestUserDataRepository::roundTripsThroughTheFile() {
    // Texts full of characters that INI or QSettings treats specially: separators, quotes,
    // backslashes, a leading @ and line breaks. The lone surrogate has no valid UTF-8 form and
    // still has to come back as it was.
    const QList<ShoppingItem> items = {
        item("a, b; c=d \\ \"e\"", "Pho, \"the\" best"),
        item("@first", QString()), // an empty source is still a source
        item(QString::fromUtf8("Crème fraîche 🍜\n\t\u3000"), std::nullopt, true),
        item(QString::fromUtf16(u"lone \xd800 surrogate")),
    };
    NoteMap notes;
    notes.insert(12, "less soy");
    notes.insert(4, QString::fromUtf8("mehr Schärfe, \"bitte\""));
    // Written without quoting, this note would look like a typed value followed by further INI
    // lines.
    notes.insert(Q_INT64_C(9007199254740993), "@[General]\n=;");
    const QList<qint64> favorites = {Q_INT64_C(9007199254740993), -1, 0};

    // The passes share one file, so the second and third replace existing keys instead of creating
    // them. Ending on System checks that the default is written over an earlier Dark.
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark, ThemeMode::System}) {
        {
            UserDataRepository repo(m_path);
            QVERIFY(repo.init().ok);
            QVERIFY(repo.setFavorites(favorites));
            QVERIFY(repo.setShoppingList(items));
            QVERIFY(repo.setNotes(notes));
            QVERIFY(repo.setThemeMode(mode));
            // Memory answers at once.
            QCOMPARE(repo.getFavorites(), favorites);
            QCOMPARE(repo.getShoppingList(), items);
            QCOMPARE(repo.getNotes(), notes);
            QCOMPARE(repo.getThemeMode(), mode);
        }
        UserDataRepository reopened(m_path);
        QVERIFY(reopened.init().ok);
        QCOMPARE(reopened.getFavorites(), favorites);
        QCOMPARE(reopened.getShoppingList(), items);
        // Comparing entries() also checks the order, which is 12, 4 and then the large id, and not
        // sorted.
        QCOMPARE(reopened.getNotes().entries(), notes.entries());
        QCOMPARE(reopened.getThemeMode(), mode);
    }

    // Empty values stay empty.
    {
        // The file still holds the values from the loop, so an empty value has to be written out;
        // skipping it would bring the old ones back.
        UserDataRepository repo(m_path);
        QVERIFY(repo.init().ok);
        QVERIFY(repo.setFavorites({}));
        QVERIFY(repo.setShoppingList({}));
        QVERIFY(repo.setNotes({}));
    }
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QVERIFY(reopened.getFavorites().isEmpty());
    QVERIFY(reopened.getShoppingList().isEmpty());
    QVERIFY(reopened.getNotes().isEmpty());
}

void TestUserDataRepository::writesReachDiskFromTheEventLoop() {
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QVERIFY(repo.setFavorites({3, 12}));
    QVERIFY(repo.setThemeMode(ThemeMode::Dark));
    // The repository stays open; only the event loop can have saved it.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("favorites=3, 12"), 2000);
    // Not polled: both setters ran before the event loop got a turn, so the save that brought the
    // favorites has to contain the theme too.
    QVERIFY(readAll(m_path).contains("theme_mode=dark"));
}

void TestUserDataRepository::writesReachDiskAtDestruction() {
    {
        UserDataRepository repo(m_path);
        QVERIFY(repo.init().ok);
        // The setter only queues the save. With no event loop running, the destructor has to write
        // the value.
        QVERIFY(repo.setFavorites({5}));
    } // no event loop ran
    QVERIFY(readAll(m_path).contains("favorites=5"));
}

void TestUserDataRepository::fileIsPrivateToItsOwner() {
    // Even with a permissive umask the new file is owner-only.
    const mode_t oldMask = ::umask(0);
    UserDataRepository repo(m_path);
    // The result is kept for later so that the umask is restored before a check can leave the
    // function. Otherwise a failure here would leave the mask at 0 for the tests that follow.
    const bool ok = repo.init().ok;
    ::umask(oldMask);
    QVERIFY(ok);
    QCOMPARE(modeOf(m_path), mode_t(0600));

    // The save goes through a temporary file renamed over the old one; it keeps 0600.
    const ino_t before = inodeOf(m_path);
    QVERIFY(repo.setFavorites({1}));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("favorites=1"), 2000);
    // A changed inode shows that the file was replaced, so the mode checked next belongs to a new
    // file and was not simply inherited.
    QVERIFY(inodeOf(m_path) != before);
    QCOMPARE(modeOf(m_path), mode_t(0600));
    // The second save starts from a file that a save created, and the mode has to hold there too.
    QVERIFY(repo.setFavorites({2}));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("favorites=2"), 2000);
    QCOMPARE(modeOf(m_path), mode_t(0600));
}

void TestUserDataRepository::existingReadableFileIsMadePrivate() {
    // A file others could read, as an older build or a restored backup may leave it.
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nfavorites=4\n");
    }
    // Set explicitly, because the mode of a newly created file depends on the umask of the test
    // run.
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QCOMPARE(modeOf(m_path), mode_t(0644));
    UserDataRepository repo(m_path);
    // Opening by itself tightens the mode; no value has been written yet.
    QVERIFY(repo.init().ok);
    QCOMPARE(modeOf(m_path), mode_t(0600));
    QCOMPARE(repo.getFavorites(), QList<qint64>{4});
    QVERIFY(repo.setFavorites({4, 9}));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("favorites=4, 9"), 2000);
    QCOMPARE(modeOf(m_path), mode_t(0600));
}

void TestUserDataRepository::saveReplacesTheFileAtomically() {
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QVERIFY(repo.setNotes(NoteMap({{1, "first"}})));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("first"), 2000);
    // Taken after the first save has landed, as the reference for the old inode below.
    const QByteArray firstSave = readAll(m_path);

    // A second name for the saved file: a save that rewrote the file in place would change it.
    const QString oldLink = m_dir->filePath("old-inode");
    // A hard link keeps the old inode reachable after the path has been given a new one.
    QCOMPARE(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(oldLink).constData()),
             0);
    QVERIFY(repo.setNotes(NoteMap({{1, "second"}})));
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("second"), 2000);
    // The bytes under the old name are untouched, so a reader that opened the file before the save
    // would still see the complete first version.
    QCOMPARE(readAll(oldLink), firstSave);
    QVERIFY(inodeOf(oldLink) != inodeOf(m_path));
    // The new file holds the replacement alone, with no remains of the first note.
    QVERIFY(!readAll(m_path).contains("first"));

    // No temporary or lock file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"Brothwell.ini", "old-inode"}));
}

void TestUserDataRepository::unopenableStoreFailsUntouched_data() {
    // The kind selects the branch in the test body that prepares the path.
    QTest::addColumn<QString>("kind");
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("too large to be a store") << "size";
    QTest::newRow("unreadable file") << "unreadable";
    QTest::newRow("folder cannot be created") << "parent";
}

void TestUserDataRepository::unopenableStoreFailsUntouched() {
    QFETCH(QString, kind);
    QString path = m_path;
    QByteArray content;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "size") {
        content = "[General]\nfavorites=3\n";
        // One byte over the limit. The text in front of the padding is a valid store, so the size
        // is the reason for the refusal.
        content.resize(PreferencesFile::sizeLimit + 1, ' ');
        writeFile(path, content);
    } else if (kind == "unreadable") {
        content = "[General]\nfavorites=3\n";
        writeFile(path, content);
        // The owner may write but not read, so a repository that skipped reading could still
        // damage the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // Root reads any file: the open is tried by an ordinary user who owns it.
        QVERIFY(QFile::setPermissions(m_dir->path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther));
        QVERIFY(ordinary_user::handOver({path}));
    } else {
        // A plain file sits where the folder would have to be, so the store's folder cannot be
        // created.
        const QString blocker = m_dir->filePath("Quillfern");
        writeFile(blocker, "not a folder");
        content = "not a folder";
        path = blocker + "/Brothwell.ini";
    }
    // In the parent case the store path cannot exist, so the file blocking it is the one that must
    // stay unchanged.
    const QString watched = kind == "parent" ? m_dir->filePath("Quillfern") : path;
    const QFileInfo before(watched);
    const mode_t modeBefore = modeOf(watched);

    if (kind == "unreadable") {
        // Runs in a child process, where the checks of Qt Test would not reach this one. The block
        // therefore returns a bool and prints details to stderr.
        const bool refused = ordinary_user::run([&] {
            UserDataRepository repo(path);
            const UserDataRepository::InitResult result = repo.init();
            if (result.ok || result.errorString != path + ": cannot be read (Permission denied)" ||
                repo.isOpen()) {
                fprintf(stderr, "init: %s\n", qPrintable(result.errorString));
                return false;
            }
            // Turns an expected exception into a bool that can be returned from the child.
            const auto throwsUnopened = [](const std::function<void()> &call) {
                try {
                    call();
                } catch (const std::logic_error &) {
                    return true;
                }
                return false;
            };
            return throwsUnopened([&] { (void)repo.getFavorites(); }) &&
                   throwsUnopened([&] { repo.setFavorites({1}); });
        });
        QVERIFY(refused);
    } else {
        UserDataRepository repo(path);
        const UserDataRepository::InitResult result = repo.init();
        QVERIFY(!result.ok);
        // The reasons differ between the remaining kinds, so just the leading path is checked.
        QVERIFY2(result.errorString.startsWith(path + ": "), qPrintable(result.errorString));
        QVERIFY(!repo.isOpen());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)repo.getFavorites());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, repo.setFavorites({1}));
        QTest::qWait(50); // any queued save would run now
    }

    const QFileInfo after(watched);
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(modeOf(watched), modeBefore);
    if (kind == "folder") {
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    } else {
        // The unreadable row has left the file write-only. Its mode was compared above, so it can
        // be made readable now to check the content.
        QFile::setPermissions(watched, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readAll(watched), content);
    }
    // One entry has to remain, the watched one under its last path component. A temporary or lock
    // file would show up here.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({watched.section('/', -1)}));
}

void TestUserDataRepository::specialFilesFailAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symlink to a FIFO") << "fifo-link";
    QTest::newRow("character device") << "device";
}

void TestUserDataRepository::specialFilesFailAtOnce() {
    QFETCH(QString, kind);
    if (kind == "device") {
        // The store path is a symlink to the device, so the refusal has to look at what the link
        // leads to.
        QVERIFY(QFile::link("/dev/zero", m_path));
    } else {
        // For "fifo" the store path is the pipe itself. For "fifo-link" the pipe has its own name
        // and the store path is a symlink to it.
        const QString fifo = kind == "fifo" ? m_path : m_dir->filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (fifo != m_path)
            QVERIFY(QFile::link(fifo, m_path));
    }
    // Opening a FIFO for reading would wait for a writer for ever; /dev/zero never ends.
    UserDataRepository repo(m_path);
    const UserDataRepository::InitResult result = repo.init();
    QVERIFY(!result.ok);
    // The message is the same in the three cases. Getting this far also shows that init() did not
    // block.
    QCOMPARE(result.errorString, m_path + ": is not a file");
    QVERIFY(!repo.isOpen());
}

void TestUserDataRepository::symlinkToAFileIsFollowed() {
    const QString target = m_dir->filePath("real.ini");
    writeFile(target, "[General]\nfavorites=4\n");
    QVERIFY(QFile::link(target, m_path));
    {
        UserDataRepository repo(m_path);
        QVERIFY(repo.init().ok);
        // Read through the link, before the save has to write through it.
        QCOMPARE(repo.getFavorites(), QList<qint64>{4});
        QVERIFY(repo.setFavorites({4, 5}));
        QVERIFY(repo.flush());
    }
    // The link stays a link; the file it names holds the change.
    QVERIFY(QFileInfo(m_path).isSymLink());
    // The whole target is compared: the favorites are replaced in place and nothing else is added.
    QCOMPARE(readAll(target), QByteArray("[General]\nfavorites=4, 5\n"));
}

namespace {

// A "@Variant(...)" value holding a list nested depth deep, every byte escaped, as QSettings
// would decode it through QDataStream.
QByteArray nestedVariant(int depth) {
    // A level takes 9 bytes: a 4-byte type, a null flag and a 4-byte element count. The count is 1
    // in the outer levels and 0 in the innermost, so depth 2 gives 27 bytes.
    QByteArray stream;
    const QByteArray list("\x00\x00\x00\x09\x00", 5); // QVariantList, not null
    for (int i = 0; i < depth; ++i)
        stream += list + QByteArray("\x00\x00\x00\x01", 4); // one element
    stream += list + QByteArray(4, '\0');                   // the innermost, empty
    QByteArray escaped = "@Variant(";
    // A byte turns into four characters such as \x09, and 16 more leave room for "@Variant(" and
    // the bracket. Depth 100000 comes to about 3.6 million characters, which must stay within
    // PreferencesFile::sizeLimit or the file would be refused on opening.
    escaped.reserve(stream.size() * 4 + 16);
    for (char c : std::as_const(stream))
        escaped += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return escaped + ')';
}

} // namespace

void TestUserDataRepository::hostileValuesReadAsDefaults_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<qint64>>("favorites");
    QTest::addColumn<ThemeMode>("theme");
    // Decoding this value would recurse 100000 levels deep. The key is not one the repository
    // uses, yet the file has to open and the keys after it have to be read.
    QTest::newRow("deeply nested variant under an unused key")
        << "[General]\njunk=" + nestedVariant(100000) + "\nfavorites=3\ntheme_mode=dark\n"
        << QList<qint64>{3} << ThemeMode::Dark;
    QTest::newRow("deeply nested variant in every key")
        << "[General]\nfavorites=" + nestedVariant(100000) + "\ntheme_mode=" + nestedVariant(1000) +
               "\nnotes=" + nestedVariant(1000) + "\nshopping_list=" + nestedVariant(1000) + "\n"
        << QList<qint64>{} << ThemeMode::System;
    // The typed form is not unpacked, even though its content spells a valid mode.
    QTest::newRow("typed theme") << QByteArray("[General]\ntheme_mode=@ByteArray(dark)\n")
                                 << QList<qint64>{} << ThemeMode::System;
    // @@dark stands for the text "@dark", which names no mode.
    QTest::newRow("escaped at sign is text")
        << QByteArray("[General]\ntheme_mode=@@dark\n") << QList<qint64>{} << ThemeMode::System;
    // The length is given because the array contains a NUL byte, at which a plain C string would
    // end. It must be updated along with the text.
    QTest::newRow("invalid UTF-8 and NUL bytes")
        << QByteArray("[General]\njunk=\xff\xfe\x00\xc0\nfavorites=\xff, 5\ntheme_mode=light\n", 52)
        << QList<qint64>{5} << ThemeMode::Light;
    // A byte order mark in front of the value is part of it, so the text is not equal to "dark".
    // The literal is split because d would extend the hex escape.
    QTest::newRow("BOM before the value")
        << QByteArray("\xEF\xBB\xBF[General]\ntheme_mode=\xEF\xBB\xBF"
                      "dark\n")
        << QList<qint64>{} << ThemeMode::System;
    // The open quote takes in the rest of the file, including the theme_mode line, so the theme is
    // absent. The favorites line before it still counts.
    QTest::newRow("quote open to the end")
        << QByteArray("[General]\nfavorites=1\njunk=\"x\ntheme_mode=dark\n") << QList<qint64>{1}
        << ThemeMode::System;
    // The backslash joins the next line to the list, giving 1 and 2, and the text after the
    // semicolon is dropped. The last line is a comment as a whole, so no theme is set.
    QTest::newRow("continued lines and comments")
        << QByteArray("; a comment\n[General]\nfavorites=1,\\\n2 ; more\n;theme_mode=dark\n")
        << QList<qint64>{1, 2} << ThemeMode::System;
}

void TestUserDataRepository::hostileValuesReadAsDefaults() {
    QFETCH(QByteArray, ini);
    QFETCH(QList<qint64>, favorites);
    QFETCH(ThemeMode, theme);
    {
        // The block ends before the file is compared, so a write made by the destructor would be
        // noticed as well.
        auto repo = openWith(ini);
        QVERIFY(repo);
        QCOMPARE(repo->getFavorites(), favorites);
        QCOMPARE(repo->getThemeMode(), theme);
        (void)repo->getNotes();
        (void)repo->getShoppingList();
    }
    // Reading changes nothing on disk.
    QCOMPARE(readAll(m_path), ini);
}

void TestUserDataRepository::writingAKeyKeepsEveryOtherByte_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("expected"); // after setThemeMode(Dark)
    // Bytes that parsing and writing the file anew would be likely to change: CRLF line ends,
    // invalid UTF-8, a typed value and a trailing comment.
    const QByteArray others = "; kept comment\r\n"
                              "junk=\xff\xfe not UTF-8\r\n"
                              "shape=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0)\r\n"
                              "notes=\"{\\\"4\\\":3}\" ; undecodable JSON for us\r\n";
    QTest::newRow("replaced in place")
        << "[General]\r\n" + others + "theme_mode=light\r\n\r\n[Window]\r\nsize=@Size(1 2)\r\n"
        << "[General]\r\n" + others + "theme_mode=dark\r\n\r\n[Window]\r\nsize=@Size(1 2)\r\n";
    // Just the word light is exchanged. The space, the comment and the missing final line break
    // stay as they were.
    QTest::newRow("comment after the value stays")
        << QByteArray("[General]\ntheme_mode=light ; chosen in May\nx=1")
        << QByteArray("[General]\ntheme_mode=dark ; chosen in May\nx=1");
    // The key above the header belongs to the general section too. The last occurrence is the one
    // that is read, so that is the one to change.
    QTest::newRow("the last of repeated keys")
        << QByteArray("theme_mode=light\n[General]\ntheme_mode=system\n")
        << QByteArray("theme_mode=light\n[General]\ntheme_mode=dark\n");
    // The line goes after the last entry of the section and before the blank line, and ends in \n.
    QTest::newRow("added after the general section")
        << "[General]\r\n" + others + "\r\n[Window]\r\nsize=@Size(1 2)\r\n"
        << "[General]\r\n" + others + "theme_mode=dark\n\r\n[Window]\r\nsize=@Size(1 2)\r\n";
    // The last line first gets the line break it lacks, or the new key would become part of the
    // value of x.
    QTest::newRow("added to a last line without a line break")
        << QByteArray("[General]\nx=1") << QByteArray("[General]\nx=1\ntheme_mode=dark\n");
    // With no general section present, a new one goes to the top. The byte order mark has to stay
    // in front of it as the first bytes of the file.
    QTest::newRow("added as a new section")
        << QByteArray("\xEF\xBB\xBF; comment\n[Window]\nsize=1\n")
        << QByteArray("\xEF\xBB\xBF[General]\ntheme_mode=dark\n\n; comment\n[Window]\nsize=1\n");
    // Text added at the end would fall inside the open quote, so a second [General] block is
    // placed at the front although one exists already.
    QTest::newRow("added before a quote open to the end")
        << QByteArray("[General]\nx=1\ny=\"open")
        << QByteArray("[General]\ntheme_mode=dark\n\n[General]\nx=1\ny=\"open");
    QTest::newRow("empty file") << QByteArray("") << QByteArray("[General]\ntheme_mode=dark\n");
}

void TestUserDataRepository::writingAKeyKeepsEveryOtherByte() {
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, expected);
    {
        auto repo = openWith(ini);
        QVERIFY(repo);
        QVERIFY(repo->setThemeMode(ThemeMode::Dark));
        QVERIFY(repo->flush());
        // Compared while the repository is still open, so this is the work of flush() and not of
        // the destructor.
        QCOMPARE(readAll(m_path), expected);
    }
    // Reading with a second repository proves that the line landed where the reader finds it, for
    // instance not inside a quote.
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Dark);
}

void TestUserDataRepository::newBlockBeforeARewrittenFirstLine() {
    // The new key cannot follow the open quote, so it opens the file, right where the
    // rewritten first line starts.
    {
        auto repo = openWith("theme_mode=light\ny=\"open");
        QVERIFY(repo);
        // Two edits meet at the start of the file: the block inserted for favorites and the new
        // value of theme_mode in the first line. Neither may overwrite or displace the other.
        QVERIFY(repo->setFavorites({1, 2}));
        QVERIFY(repo->setThemeMode(ThemeMode::Dark));
        QVERIFY(repo->flush());
    }
    // The inserted block comes first and the rewritten line follows it. That line now falls under
    // the new [General] header, so it is still a general key.
    QCOMPARE(readAll(m_path), "[General]\nfavorites=1, 2\n\ntheme_mode=dark\ny=\"open");
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getFavorites(), QList<qint64>({1, 2}));
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Dark);
}

void TestUserDataRepository::byteOrderMarksSurviveARestart() {
    // U+FEFF, a character that decoders may strip from the start of a text. Inside a stored value
    // it is user text and has to be kept.
    const QString bom = QString(QChar(0xFEFF));
    // The mark appears at the start of a text, after a line break and as the whole text.
    const QList<ShoppingItem> items = {item(bom + "Nori", bom + "Pho"), item("a\n" + bom + "b"),
                                       item(bom)};
    NoteMap notes;
    notes.insert(4, bom + "less soy");
    notes.insert(5, "\"" + bom + "\"");
    {
        auto repo = openWith(QByteArray());
        QVERIFY(repo);
        QVERIFY(repo->setShoppingList(items));
        QVERIFY(repo->setNotes(notes));
    }
    // The first repository is gone by now, so these values come from the file and not from memory.
    UserDataRepository fresh(m_path);
    QVERIFY(fresh.init().ok);
    QCOMPARE(fresh.getShoppingList(), items);
    QCOMPARE(fresh.getNotes().entries(), notes.entries());
}

void TestUserDataRepository::anotherInstancesSaveIsKept() {
    // Loads the file before the second instance changes it, so its own view holds no theme.
    auto first = openWith("[General]\nfavorites=1\n");
    QVERIFY(first);
    {
        UserDataRepository second(m_path);
        QVERIFY(second.init().ok);
        QVERIFY(second.setThemeMode(ThemeMode::Dark));
        QVERIFY(second.flush());
    }
    // The first instance writes its own key on top of the second one's save.
    QVERIFY(first->setFavorites({1, 2}));
    // The save has to apply its change to the file as it is now. Writing out the state loaded at
    // the start would drop the theme.
    QVERIFY(first->flush());
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getFavorites(), QList<qint64>({1, 2}));
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Dark);
}

void TestUserDataRepository::failedSaveIsReportedOnceAndRetried() {
    // A subfolder of its own can be made read-only without touching the test's temporary folder.
    const QString folder = m_dir->filePath("store");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Brothwell.ini";
    writeFile(path, "[General]\nfavorites=3\n");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner |
                                                     QFileDevice::ExeOther));
    QVERIFY(ordinary_user::handOver({folder, path}));
    // Without write permission on the folder, no file can be created in it or renamed over the
    // store, even though the store itself stays writable.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto writable = readOnly | QFileDevice::WriteOwner;

    // Each step's outcome, reported by the child as one failing step's name.
    const bool ok = ordinary_user::run([&] {
        // Prints the name of the step and returns false, so a single return statement both reports
        // and ends the child's work.
        auto fail = [](const char *step) {
            fprintf(stderr, "failed at: %s\n", step);
            return false;
        };
        UserDataRepository repo(path);
        if (!repo.init().ok)
            return fail("open");
        QStringList reasons;
        // Collects the reasons so that the number of reports can be checked after each flush().
        repo.setSaveFailureHandler([&](const QString &reason) { reasons.append(reason); });
        if (!QFile::setPermissions(folder, readOnly))
            return fail("make the folder read-only");
        // The save cannot replace the file: reported once, the value kept in memory.
        repo.setFavorites({3, 4});
        // The save must fail and be reported exactly once, however it was triggered.
        if (repo.flush() || reasons.size() != 1)
            return fail("first failure reported");
        if (repo.getFavorites() != QList<qint64>({3, 4}))
            return fail("value kept in memory");
        // Still failing: setters say so, and it is not reported again.
        if (repo.setThemeMode(ThemeMode::Dark) || repo.flush() || reasons.size() != 1)
            return fail("second failure quiet");
        // The file keeps its old content in full while the newer values wait in memory.
        if (readAll(path) != "[General]\nfavorites=3\n")
            return fail("file untouched");
        // Once the folder is writable again the next change saves everything.
        QFile::setPermissions(folder, writable);
        // The setter's result is not checked here; the flush() below and the file content decide.
        repo.setFavorites({3, 4, 5});
        // The theme set during the failures is written along with the new favorites, although it
        // was not set again.
        if (!repo.flush() || readAll(path) != "[General]\nfavorites=3, 4, 5\ntheme_mode=dark\n")
            return fail("retried with the next change");
        // A failure after a success is reported again.
        QFile::setPermissions(folder, readOnly);
        repo.setFavorites({3});
        // The success in between ends the quiet period, so this failure brings the count to 2.
        const bool reportedAgain = !repo.flush() && reasons.size() == 2;
        // Made writable again before returning, whatever the outcome, so that the repository can
        // save on destruction and the temporary folder can be removed.
        QFile::setPermissions(folder, writable);
        return reportedAgain || fail("later failure reported");
    });
    QVERIFY(ok);
}

// Runs on a QCoreApplication, which supplies the event loop that the queued saves need and works
// without a display.
QTEST_GUILESS_MAIN(TestUserDataRepository)
#include "tst_user_data_repository.moc"
