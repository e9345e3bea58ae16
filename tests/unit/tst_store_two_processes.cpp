// Two running copies of the application saving into one store at the same moment: each keeps
// what it wrote, whatever the other one saves meanwhile. The copies are this program started
// again as savers, each answering the test's "save now" with a save of its own key.
#include "application/app_container.h"
#include "application/favorites_controller.h"
#include "application/notes_controller.h"
#include "data/user_data_repository.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRounds = 30;
const char *const kSaverOption = "--saver";

// Which key a saver writes, and the value it holds after round n.
enum class Key { Favorites, Notes };

QList<qint64> favoritesAfter(int round) {
    return {qint64(round), qint64(round) + 1000};
}

NoteMap notesAfter(int round) {
    return NoteMap({{3, QStringLiteral("round %1").arg(round)}});
}

// The saver's side: opens the store, says "ready", then for every round number read from
// standard input sets its key and saves at once, and says "saved {n}" (or "failed {n}").
int runSaver(const QString &path, Key key) {
    UserDataRepository repo(path);
    if (!repo.init().ok) {
        std::puts("failed to open");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const int round = QByteArray(line).trimmed().toInt();
        const bool set = key == Key::Favorites ? repo.setFavorites(favoritesAfter(round))
                                               : repo.setNotes(notesAfter(round));
        const bool saved = set && repo.flush();
        std::printf("%s %d\n", saved ? "saved" : "failed", round);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TestStoreTwoProcesses final : public QObject {
    Q_OBJECT

private slots:
    void savesAtTheSameMomentKeepEachKey();
    void changesOfAnotherCopyAreShown();

private:
    // Starts a saver of `key` on the store file.
    bool startSaver(QProcess &saver, const QString &path, Key key);
    // The saver's next line, waiting for it as long as a loaded machine may need.
    static QByteArray nextLine(QProcess &saver);
};

bool TestStoreTwoProcesses::startSaver(QProcess &saver, const QString &path, Key key) {
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kSaverOption), path,
                 key == Key::Favorites ? QStringLiteral("favorites") : QStringLiteral("notes")});
    return saver.waitForStarted(30000) && nextLine(saver) == "ready";
}

QByteArray TestStoreTwoProcesses::nextLine(QProcess &saver) {
    while (!saver.canReadLine()) {
        if (!saver.waitForReadyRead(60000))
            return "<no answer: " + saver.errorString().toUtf8() + '>';
    }
    return saver.readLine().trimmed();
}

void TestStoreTwoProcesses::savesAtTheSameMomentKeepEachKey() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Brothwell.ini"));
    // A large store (long notes, say) keeps each save busy for a while, so that the two
    // copies' saves overlap whenever nothing keeps them apart.
    const QByteArray filler(1 << 20, 'x');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\ntheme_mode=dark\n[Kept]\nfiller=" + filler + '\n');
    }

    std::array<QProcess, 2> savers;
    const std::array<Key, 2> keys{Key::Favorites, Key::Notes};
    for (std::size_t i = 0; i < savers.size(); ++i)
        QVERIFY(startSaver(savers[i], path, keys[i]));
    const auto stopSavers = qScopeGuard([&savers] {
        for (QProcess &saver : savers) {
            saver.closeWriteChannel();
            if (!saver.waitForFinished(30000))
                saver.kill();
        }
    });

    // Round after round, both copies are told to save at once; afterwards the file holds
    // each one's newest value, and what neither of them wrote is still there.
    for (int round = 1; round <= kRounds; ++round) {
        const QByteArray go = QByteArray::number(round) + '\n';
        for (QProcess &saver : savers)
            saver.write(go);
        for (QProcess &saver : savers)
            QVERIFY(saver.waitForBytesWritten(30000));
        for (QProcess &saver : savers)
            QCOMPARE(nextLine(saver), "saved " + QByteArray::number(round));

        UserDataRepository reader(path);
        QVERIFY(reader.init().ok);
        const QByteArray where = "round " + QByteArray::number(round);
        QVERIFY2(reader.getFavorites() == favoritesAfter(round), where.constData());
        QVERIFY2(reader.getNotes().entries() == notesAfter(round).entries(), where.constData());
        QVERIFY2(reader.getThemeMode() == ThemeMode::Dark, where.constData());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\n[Kept]\nfiller=" + filler + '\n'));
}

// A running copy whose file another copy (on a second machine sharing the home, say) saves
// into: what the other one changed is read again and published to the views, while a key
// changed here in the meantime keeps this copy's value, on disk too.
void TestStoreTwoProcesses::changesOfAnotherCopyAreShown() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Brothwell.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nfavorites=8\nnotes=\"{\\\"3\\\":\\\"old\\\"}\"\n");
    }
    UserDataRepository repo(path);
    QVERIFY(repo.init().ok);
    AppContainer container(&repo);
    repo.setChangeHandler([&container] { container.reloadUserData(); });
    FavoritesController *favorites = container.favoritesProvider();
    NotesController *notes = container.notesProvider();
    QCOMPARE(notes->note(3), QStringLiteral("old"));
    QSignalSpy notesChanged(notes, &NotesController::valueChanged);

    // The user hearts recipe 5; before this copy's save has run, the other copy saves both
    // its favourites and its notes.
    QVERIFY(favorites->toggle(5));
    std::array<QProcess, 2> savers;
    const std::array<Key, 2> keys{Key::Favorites, Key::Notes};
    for (std::size_t i = 0; i < savers.size(); ++i) {
        QVERIFY(startSaver(savers[i], path, keys[i]));
        savers[i].write("1\n");
        QVERIFY(savers[i].waitForBytesWritten(30000));
        QCOMPARE(nextLine(savers[i]), QByteArray("saved 1"));
        savers[i].closeWriteChannel();
        QVERIFY(savers[i].waitForFinished(30000));
    }

    QTRY_COMPARE(notes->note(3), notesAfter(1).value(3));
    QVERIFY(notesChanged.count() >= 1);
    QCOMPARE(favorites->value(), QList<qint64>({8, 5}));
    QVERIFY(repo.flush());
    UserDataRepository reader(path);
    QVERIFY(reader.init().ok);
    QCOMPARE(reader.getFavorites(), QList<qint64>({8, 5}));
    QCOMPARE(reader.getNotes().entries(), notesAfter(1).entries());

    // Later saves of the other copy keep reaching the window.
    QSignalSpy favoritesChanged(favorites, &FavoritesController::valueChanged);
    QProcess saver;
    QVERIFY(startSaver(saver, path, Key::Favorites));
    saver.write("2\n");
    QVERIFY(saver.waitForBytesWritten(30000));
    QCOMPARE(nextLine(saver), QByteArray("saved 2"));
    saver.closeWriteChannel();
    QVERIFY(saver.waitForFinished(30000));
    QTRY_COMPARE(favorites->value(), favoritesAfter(2));
    QVERIFY(favoritesChanged.count() >= 1);
}

int main(int argc, char *argv[]) {
    if (argc == 4 && qstrcmp(argv[1], kSaverOption) == 0) {
        // Saves are queued on the event loop's timer, which needs an application object.
        QCoreApplication app(argc, argv);
        return runSaver(QString::fromLocal8Bit(argv[2]),
                        qstrcmp(argv[3], "favorites") == 0 ? Key::Favorites : Key::Notes);
    }
    QCoreApplication app(argc, argv);
    TestStoreTwoProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_two_processes.moc"
