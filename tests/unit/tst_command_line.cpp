/*
 * Runs the built program as a child process and judges it from outside: by its exit code, its two
 * output streams and what it leaves on disk. run() does the starting and waiting for nearly every
 * test, and a test's setup callback bends the child's environment, descriptors or limits first.
 * The catalog is loaded once in this process before the tests, and ids, names and share texts
 * expected of the program are taken from it. Faults are provoked with real system objects such as
 * pipes, sockets, full devices, size limits and closed descriptors. Across the tests, 0 means
 * done, 2 a command line that cannot be carried out as given, and 1 an export or output that
 * failed.
 */
#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The real program's command line, run without any display.
class TstCommandLine final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exitAndOutput_data();
    void exitAndOutput();
    void shareTextIsExact();
    void scaledExports();
    void exportPdf();
    void exportPdfToUnwritablePlace_data();
    void exportPdfToUnwritablePlace();
    void exportPdfThroughAFifo();
    void exportPdfToStandardOutput();
    void exportPdfToASocket();
    void outputToAFullDevice_data();
    void outputToAFullDevice();
    void failedWriteKeepsTheOldFile();
    void failedExportNamesItsCause_data();
    void failedExportNamesItsCause();
    void closedStandardDescriptors_data();
    void closedStandardDescriptors();
    void exportPdfToReadOnlyFolder();
    void exportCookbook_data();
    void exportCookbook();
    void exportCookbookOnlyReadsTheStore_data();
    void exportCookbookOnlyReadsTheStore();
    void exportWithoutTheDocumentBuilder_data();
    void exportWithoutTheDocumentBuilder();

private:
    // The exit code of -1 stays when the child did not start, crashed or ran out of time. No
    // normal exit yields it, so a comparison with 0, 1 or 2 then fails.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // `setup` adjusts the child before it starts (its standard output, limits); `wrapper` runs
    // the program under another one (strace).
    static Run run(const QStringList &args, const std::function<void(QProcess &)> &setup = {},
                   const QStringList &wrapper = {});
    // Needs the loaded catalog with at least one recipe. Data functions may call it too, since Qt
    // Test runs initTestCase() before them.
    [[nodiscard]] QString firstId() const {
        return QString::number(m_catalog->recipes().first().id);
    }
    // Filled once by initTestCase() and const, so no test can alter what a later one expects.
    std::shared_ptr<const Catalog> m_catalog;
};

namespace {

// True only if the file opened and took all the bytes. An existing file is truncated, and the
// QFile closes on return, so the child started afterwards sees the whole content.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Blocks until the child has ended, so it does not suit a test that must serve the program while
// it runs. A setup that redirects standard output to a file leaves `out` empty.
TstCommandLine::Run TstCommandLine::run(const QStringList &args,
                                        const std::function<void(QProcess &)> &setup,
                                        const QStringList &wrapper) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing to show a window on: the commands must not need one.
    for (const auto &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    process.setProcessEnvironment(env);
    // Called after the environment is set, so that a setup can read it back with
    // processEnvironment(), add a variable and set it again. The other way round, its changes
    // would be overwritten.
    if (setup)
        setup(process);
    // The wrapper's first entry is the program to start and the rest are its own arguments. The
    // list {strace, -f} thus runs "strace -f PROGRAM ARGS...".
    if (wrapper.isEmpty())
        process.start(QStringLiteral(BROTHWELL_PROGRAM), args);
    else
        process.start(wrapper.first(),
                      wrapper.mid(1) + QStringList{QStringLiteral(BROTHWELL_PROGRAM)} + args);
    // Also false when the child could not be started at all. While waiting, QProcess keeps reading
    // the child's pipes, so a long PDF on standard output does not stall it.
    if (!process.waitForFinished(60000))
        return {};
    // After a crash the exit code means nothing, so the default Run with -1 is returned instead.
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A failure here keeps Qt Test from running the other tests, which use m_catalog without checking
// it.
void TstCommandLine::initTestCase() {
    const auto loaded = CatalogRepository().load();
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    m_catalog = loaded.catalog;
}

void TstCommandLine::exitAndOutput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // exact, or a part when outPart
    QTest::addColumn<bool>("outPart");
    QTest::addColumn<QByteArray>("errPart"); // must appear on standard error

    // Looked for in two places: on standard output when help was asked for, and on standard error
    // after an unknown option.
    const QByteArray usage = "Usage: brothwell";
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << QByteArray("Brothwell " BROTHWELL_PROJECT_VERSION "\n") << false
                               << QByteArray();
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << true << QByteArray();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << usage << true << QByteArray();
    QTest::newRow("unknown id") << QStringList{u"--share-text"_s, u"424242"_s} << 2 << QByteArray()
                                << false << QByteArray("brothwell: No recipe with id 424242.\n");
    // A word that is no number gets the same message and exit code as a number without a recipe.
    QTest::newRow("id that is no number")
        << QStringList{u"--share-text"_s, u"five"_s} << 2 << QByteArray() << false
        << QByteArray("brothwell: No recipe with id five.\n");
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << QByteArray() << false
                                    << QByteArray("Unknown option --frobnicate.");
    QTest::newRow("unknown option gives the usage")
        << QStringList{u"--frobnicate"_s} << 2 << QByteArray() << false << usage;
    QTest::newRow("missing id") << QStringList{u"--share-text"_s} << 2 << QByteArray() << false
                                << QByteArray("--share-text needs a recipe id.");
    QTest::newRow("stray argument") << QStringList{u"5"_s} << 2 << QByteArray() << false
                                    << QByteArray("Unexpected argument 5.");
    QTest::newRow("--export-pdf without a file")
        << QStringList{u"--export-pdf"_s, u"5"_s} << 2 << QByteArray() << false
        << QByteArray("--export-pdf needs a recipe id and a file.");
    // The -3 is read as an id and not as an option. The target could not be written either, but
    // the id is what must be reported, with 2 and not the 1 of a failed write.
    QTest::newRow("--export-pdf of an unknown id")
        << QStringList{u"--export-pdf"_s, u"-3"_s, u"/nonexistent/x.pdf"_s} << 2 << QByteArray()
        << false << QByteArray("brothwell: No recipe with id -3.\n");
    QTest::newRow("--help names the cookbook")
        << QStringList{u"--help"_s} << 0 << QByteArray("--export-cookbook FILE [ID...]") << true
        << QByteArray();
    QTest::newRow("--export-cookbook without a file")
        << QStringList{u"--export-cookbook"_s} << 2 << QByteArray() << false
        << QByteArray("brothwell: --export-cookbook needs a file.");
    QTest::newRow("two commands") << QStringList{u"--version"_s, u"--help"_s} << 2 << QByteArray()
                                  << false << QByteArray("Only one of");
    const QByteArray badScale = "brothwell: Scale must be one of 0.5, 1, 1.5, 2, 3, 4.\n";
    // The spelling counts and not just the number: 2.0 and .5 equal allowed factors and are still
    // refused.
    for (const QString &value : {u"2.5"_s, u"0"_s, u"two"_s, u"2.0"_s, u".5"_s, u""_s, u"-2"_s})
        QTest::newRow(qPrintable(u"--scale "_s + value))
            << QStringList{u"--share-text"_s, u"1"_s, u"--scale"_s, value} << 2 << QByteArray()
            << false << badScale;
    QTest::newRow("--scale=2.5") << QStringList{u"--share-text"_s, u"1"_s, u"--scale=2.5"_s} << 2
                                 << QByteArray() << false << badScale;
    QTest::newRow("--scale without a factor")
        << QStringList{u"--share-text"_s, u"1"_s, u"--scale"_s} << 2 << QByteArray() << false
        << QByteArray("--scale needs a factor.");
    // A factor alone is no command, so even the allowed value 2 is an error here.
    QTest::newRow("--scale without an export")
        << QStringList{u"--scale"_s, u"2"_s} << 2 << QByteArray() << false
        << QByteArray("--scale goes with --share-text or --export-pdf.");
    QTest::newRow("--scale twice")
        << QStringList{u"--share-text"_s, u"1"_s, u"--scale"_s, u"2"_s, u"--scale"_s, u"3"_s} << 2
        << QByteArray() << false << QByteArray("--scale may be given once.");
    QTest::newRow("--help describes --scale")
        << QStringList{u"--help"_s} << 0 << QByteArray("--scale F") << true << QByteArray();
}

void TstCommandLine::exitAndOutput() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(bool, outPart);
    QFETCH(QByteArray, errPart);

    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    // Help is matched in part, so its wording can grow. Otherwise the comparison is exact, and a
    // row with an empty `out` demands that nothing was printed there.
    if (outPart)
        QVERIFY2(r.out.contains(out), r.out.constData());
    else
        QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(errPart), r.err.constData());
    // Every message names the program first.
    if (!r.err.isEmpty())
        QVERIFY2(r.err.startsWith("brothwell: "), r.err.constData());
    // An empty errPart is contained in any text, so the check above proves nothing for such rows.
    // Success must therefore be shown to be silent here.
    if (exitCode == 0)
        QCOMPARE(r.err, QByteArray());
}

void TstCommandLine::shareTextIsExact() {
    // The bowl with a sauce and alcohol words, so every block of the text is there.
    const Recipe *chosen = nullptr;
    // Takes the first recipe that has both a sauce and alcohol words. If the catalog held none,
    // the test would fail at the check below and not pass on a shorter text.
    for (const Recipe &recipe : m_catalog->recipes()) {
        if (m_catalog->sauce(recipe.sauceId) && !m_catalog->alcoholForRecipe(recipe).isEmpty()) {
            chosen = &recipe;
            break;
        }
    }
    QVERIFY(chosen);
    const Run r = run({u"--share-text"_s, QString::number(chosen->id)});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // Built by the library function in this process, so the comparison is about what the command
    // adds or loses on the way: encoding, line ends, a stray newline.
    const QString expected = recipeShareText(*chosen, m_catalog->sauce(chosen->sauceId),
                                             m_catalog->alcoholForRecipe(*chosen));
    QCOMPARE(QString::fromUtf8(r.out), expected);
    QVERIFY(r.out.contains("\xE2\x9A\xA0 Contains alcohol: ")); // the warning sign in UTF-8
}

// Relies on the catalog having a recipe with id 1, whose pointer is used unchecked, and on that
// recipe containing pork belly for the PDF check at the end.
void TstCommandLine::scaledExports() {
    const Recipe &recipe = *m_catalog->recipe(1);
    const Sauce *sauce = m_catalog->sauce(recipe.sauceId);
    const QStringList alcohol = m_catalog->alcoholForRecipe(recipe);
    // Every factor, either spelling; 1 gives the text without a factor.
    for (const ScaleFactor f : ScaleFactor::all()) {
        // The factor is passed once as an argument of its own and once joined by "=", and both
        // must give the same text.
        for (const QStringList &option :
             {QStringList{u"--scale"_s, f.decimal()}, QStringList{u"--scale="_s + f.decimal()}}) {
            const Run r = run(QStringList{u"--share-text"_s, u"1"_s} + option);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(QString::fromUtf8(r.out), recipeShareText(recipe, sauce, alcohol, f));
        }
    }
    QCOMPARE(run({u"--share-text"_s, u"1"_s, u"--scale"_s, u"1"_s}).out,
             run({u"--share-text"_s, u"1"_s}).out);
    // The bytes C3 97 are the multiplication sign in UTF-8. The literal is split before the 2
    // because a hex escape takes in every hex digit that follows, and \x972 would not fit a char.
    QVERIFY(run({u"--share-text"_s, u"1"_s, u"--scale"_s, u"2"_s})
                .out.contains("\nAmounts \xC3\x97"
                              "2\n"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"bowl.pdf"_s);
    const Run r = run({u"--export-pdf"_s, u"1"_s, path, u"--scale"_s, u"0.5"_s});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QProcess text;
    // Needs pdftotext on the path: if it cannot start, the wait below returns false and the test
    // fails. The "-" sends the text to standard output.
    text.start(u"pdftotext"_s, {u"-raw"_s, path, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    // Runs of spaces and line breaks become one space, so a phrase that the page layout wraps is
    // still found.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    // The factor 0.5 is printed as the sign ×½, and the 300 g is the amount at that factor.
    // Finding both shows that the heading and the ingredients were scaled together.
    QVERIFY2(words.contains(u"Amounts \u00D7\u00BD"_s) && words.contains(u"300 g pork belly"_s),
             qPrintable(words));
}

void TstCommandLine::exportPdf() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"bowl.pdf"_s);
    // An older file in the way is replaced whole.
    QVERIFY(writeFile(path, QByteArray(200000, 'x')));

    const qint64 id = m_catalog->recipes().first().id;
    const Run r = run({u"--export-pdf"_s, QString::number(id), path});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Trimmed first, because a PDF may end with a line break after its end marker.
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    // The old file was 200000 bytes of x. Writing over it in place without truncating would leave
    // its tail behind any shorter document.
    QVERIFY(!bytes.contains("xxxxxxxx"));
    // Nothing but the document is left in the folder (no temporary file).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bowl.pdf"_s});
}

void TstCommandLine::exportPdfToUnwritablePlace_data() {
    QTest::addColumn<QString>("target"); // relative to a temporary folder
    QTest::newRow("missing folder") << u"no/such/folder/bowl.pdf"_s;
    QTest::newRow("a folder in the way") << u"taken"_s;
}

// Both rows get the folder "taken", though only one aims at it. The command line itself is valid,
// so the exit code is 1 and not 2.
void TstCommandLine::exportPdfToUnwritablePlace() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"taken"_s));
    const Run r = run({u"--export-pdf"_s, QString::number(m_catalog->recipes().first().id),
                       dir.filePath(target)});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains("could not write " + dir.filePath(target).toUtf8()), r.err.constData());
    // The folder in the way must still be a folder, neither removed nor replaced by the document.
    QVERIFY(QFileInfo(dir.filePath(u"taken"_s)).isDir());
}

namespace {

// Looks at both ends, so a document cut off half way does not pass.
bool isPdf(const QByteArray &bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

// A pipe has to be written directly: putting a finished temporary file in its place by renaming
// would turn it into a regular file and leave the reader without data. The listing at the end asks
// for QDir::System because Qt counts pipes among system files and would otherwise leave this one
// out.
void TstCommandLine::exportPdfThroughAFifo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(u"pipe"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader, another process, is waiting on the pipe before the export opens it.
    QProcess reader;
    reader.start(u"cat"_s, {fifo});
    QVERIFY(reader.waitForStarted());

    const Run r = run({u"--export-pdf"_s, firstId(), fifo});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // The pipe is still a pipe (else the reader waits on a pipe no one can open any more).
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    // cat ends only when the last writer has closed the pipe, so this also shows that the export
    // let go of it.
    QVERIFY(reader.waitForFinished(60000));
    QVERIFY(isPdf(reader.readAllStandardOutput()));
    // Nothing else appeared beside it.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"pipe"_s});
}

void TstCommandLine::exportPdfToStandardOutput() {
    const Run r = run({u"--export-pdf"_s, firstId(), u"-"_s});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QVERIFY(isPdf(r.out));
    // The child inherits this process's working folder, so a "-" mistaken for a file name would
    // appear here.
    QVERIFY(!QFileInfo::exists(u"-"_s));
}

// Does not use run(), which returns only after the child has ended: here the test must accept the
// connection and read while the program is still writing.
void TstCommandLine::exportPdfToASocket() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(u"sock"_s));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that one byte is left for the terminator. The address was zeroed, so the
    // copied path is already terminated.
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    // Must come before the program starts, or its connection would be refused.
    QCOMPARE(::listen(listener, 1), 0);

    QProcess program;
    program.start(QStringLiteral(BROTHWELL_PROGRAM),
                  {u"--export-pdf"_s, firstId(), dir.filePath(u"sock"_s)});
    QVERIFY(program.waitForStarted());
    // Blocks until the program connects.
    const int connection = ::accept(listener, nullptr, nullptr);
    QVERIFY(connection >= 0);
    QByteArray received;
    char buffer[65536];
    // Ends when the program closes its side and read() returns 0. Reading comes before waiting for
    // the exit, since a document larger than the socket's buffer would block the program until
    // someone reads.
    for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(connection);
    ::close(listener);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(isPdf(received));
    struct stat st {};
    QCOMPARE(::stat(path.constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
}

// The "@" in the arguments is replaced by the first recipe's id in the test.
void TstCommandLine::outputToAFullDevice_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("toStandardOutput"); // else the device is the file argument
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("share text") << QStringList{u"--share-text"_s, u"@"_s} << true
                                << QByteArray("brothwell: could not write to standard output: ");
    QTest::newRow("help") << QStringList{u"--help"_s} << true
                          << QByteArray("brothwell: could not write to standard output: ");
    QTest::newRow("pdf to -") << QStringList{u"--export-pdf"_s, u"@"_s, u"-"_s} << true
                              << QByteArray("brothwell: could not write to standard output: ");
    QTest::newRow("pdf to the device")
        << QStringList{u"--export-pdf"_s, u"@"_s, u"/dev/full"_s} << false
        << QByteArray("brothwell: could not write /dev/full: ");
}

// Opening /dev/full works, but each write to it fails with ENOSPC. The error thus shows up only if
// the program checks its writes and the final flush.
void TstCommandLine::outputToAFullDevice() {
    QFETCH(QStringList, args);
    QFETCH(bool, toStandardOutput);
    QFETCH(QByteArray, message);
    if (!QFileInfo(u"/dev/full"_s).exists())
        QSKIP("no /dev/full here");
    args.replaceInStrings(u"@"_s, firstId());
    const Run r = run(args, [toStandardOutput](QProcess &p) {
        if (toStandardOutput)
            p.setStandardOutputFile(u"/dev/full"_s);
    });
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(message), r.err.constData());
    // The reason comes from strerror() and is not spelled out, so the test follows the system's
    // wording.
    QVERIFY2(r.err.contains(qPrintable(QString::fromLocal8Bit(std::strerror(ENOSPC)))),
             r.err.constData());
    // The device must still be a character device. With root's rights, an export that renames a
    // temporary file over its target could have replaced it.
    struct stat st {};
    QCOMPARE(::stat("/dev/full", &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
}

void TstCommandLine::failedWriteKeepsTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"bowl.pdf"_s);
    QVERIFY(writeFile(path, "the old document"));
    // The disk fills up half way: the child may write files of at most 512 KiB (its fonts
    // fit), and gets EFBIG (not the signal) beyond, half way through a book of 20 recipes.
    QStringList args{u"--export-cookbook"_s, path};
    // Needs a catalog of at least 20 recipes.
    for (int i = 0; i < 20; ++i)
        args.append(QString::number(m_catalog->recipes().at(i).id));
    const Run r = run(args, [](QProcess &p) {
        // Runs in the child between fork and exec, where only simple system calls are allowed.
        // Both settings survive the exec. Without ignoring SIGXFSZ the program would be killed at
        // the limit, and run() would report -1 where a message is expected.
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{512 * 1024, 512 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    });
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("brothwell: could not write " + path.toUtf8() + ": "),
             r.err.constData());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The old bytes can only survive if the new document is completed elsewhere before it takes
    // the old one's name.
    QCOMPARE(kept.readAll(), QByteArray("the old document"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bowl.pdf"_s});
}

void TstCommandLine::failedExportNamesItsCause_data() {
    QTest::addColumn<QString>("fault"); // "full" (a full tmpfs) or a call to fail: call:errno
    QTest::addColumn<int>("error");
    QTest::newRow("the disk is full") << u"full"_s << ENOSPC;
    QTest::newRow("the sync fails") << u"fsync:EIO"_s << EIO;
    QTest::newRow("the sync finds the disk full") << u"fsync:ENOSPC"_s << ENOSPC;
    QTest::newRow("the rename fails") << u"rename:ENOSPC"_s << ENOSPC;
}

// An export that fails names the system's reason, and the file it would have replaced stays.
void TstCommandLine::failedExportNamesItsCause() {
    QFETCH(QString, fault);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    QStringList wrapper;
    // Its destructor also runs when a check or a skip leaves the function early. Declared after
    // `dir`, it is destroyed before it, so the tmpfs is detached before the temporary folder is
    // deleted. An empty `at` means nothing was mounted.
    struct Unmount {
        QByteArray at;
        ~Unmount() {
            if (!at.isEmpty())
                ::umount2(at.constData(), MNT_DETACH);
        }
    } unmount;
    if (fault == u"full"_s) {
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        folder = dir.filePath(u"small"_s);
        QVERIFY(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        // The 64 KiB hold the old document but are meant to be too few for the PDF, so the write
        // runs into a genuine ENOSPC.
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a tmpfs here");
        // Set only after the mount succeeded, so the guard never unmounts something it did not
        // mount.
        unmount.at = native;
    } else {
        if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
            QSKIP("needs strace");
        // For "fsync:EIO" this gives "fsync", and the options below become trace=fsync and
        // inject=fsync:error=EIO: the call is not carried out and reports EIO.
        const QString call = fault.section(u':', 0, 0);
        // Here -f covers the program's threads and children too, while -qq and the output to
        // /dev/null keep strace's own lines out of standard error, which is compared exactly
        // below. strace passes on the program's exit code.
        wrapper = {u"strace"_s,
                   u"-f"_s,
                   u"-qq"_s,
                   u"-o"_s,
                   u"/dev/null"_s,
                   u"-e"_s,
                   u"trace="_s + call,
                   u"-e"_s,
                   u"inject="_s + call + u":error="_s + fault.section(u':', 1)};
    }
    const QString path = folder + u"/bowl.pdf"_s;
    QVERIFY(writeFile(path, "the old document"));
    const Run r = run({u"--export-pdf"_s, firstId(), path}, {}, wrapper);
    QCOMPARE(r.exitCode, 1);
    const QByteArray expected = "brothwell: could not write " + path.toUtf8() + ": " +
                                QByteArray(std::strerror(error)) + '\n';
    QCOMPARE(r.err, expected);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the old document"));
    // The unfinished document must be gone as well, whichever step failed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"bowl.pdf"_s});
}

void TstCommandLine::closedStandardDescriptors_data() {
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<bool>("toStandardOutput"); // else to a file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err"); // empty: nothing said
    QTest::newRow("no standard output, PDF to it")
        << QList<int>{1} << true << 1
        << QByteArray("brothwell: could not write to standard output: ") + std::strerror(EBADF) +
               '\n';
    QTest::newRow("no standard output, PDF to a file")
        << QList<int>{1} << false << 0 << QByteArray();
    // With descriptor 2 closed no message can arrive, so for this row the test skips the
    // comparison of standard error.
    QTest::newRow("none of the three, PDF to a file")
        << QList<int>{0, 1, 2} << false << 0 << QByteArray();
    QTest::newRow("no standard input") << QList<int>{0} << true << 0 << QByteArray();
}

// A program started without some of its standard descriptors: nothing of its own takes their
// numbers, so the PDF goes only where it was asked to.
void TstCommandLine::closedStandardDescriptors() {
    QFETCH(QList<int>, closed);
    QFETCH(bool, toStandardOutput);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"bowl.pdf"_s);
    const QString outPath = dir.filePath(u"out"_s);
    const Run r =
        run({u"--export-pdf"_s, firstId(), toStandardOutput ? u"-"_s : path}, [&](QProcess &p) {
            // QProcess creates this file before the child runs, so it exists and can be opened
            // below even when descriptor 1 is closed.
            p.setStandardOutputFile(outPath);
            // Runs after QProcess has put the child's descriptors in place, so it closes the final
            // 0, 1 and 2. A new file takes the lowest free number: with 1 closed, the next one
            // opened could become standard output by accident.
            p.setChildProcessModifier([closed] {
                for (const int fd : closed)
                    ::close(fd);
            });
        });
    QCOMPARE(r.exitCode, exitCode);
    if (!closed.contains(2))
        QCOMPARE(r.err, err);
    QFile out(outPath);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray written = out.readAll();
    // The PDF belongs here only if it was asked for and descriptor 1 was open. In the other cases,
    // even one stray byte fails the test.
    if (toStandardOutput && !closed.contains(1)) {
        QVERIFY(written.startsWith("%PDF-"));
    } else {
        QCOMPARE(written, QByteArray());
    }
    if (!toStandardOutput) {
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
    }
}

void TstCommandLine::exportPdfToReadOnlyFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Reading and entering stay allowed for everyone, so the missing write permission is the only
    // obstacle, also for the other user below.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readOnly));
    const QString path = dir.filePath(u"bowl.pdf"_s);
    // Root writes into read-only folders: the program then runs as "nobody", for whom the
    // folder is read-only.
    const Run r = run({u"--export-pdf"_s, firstId(), path}, [](QProcess &p) {
        // Evaluated in the test's own process before the child starts. Without root, the folder's
        // permissions already bind the child and nothing is changed.
        if (::geteuid() == 0)
            p.setChildProcessModifier([] {
                // The group goes first, because after giving up root the process may no longer
                // change it. A failure ends the child at once with 99, which the check for 1 then
                // catches.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
    });
    // Restored before the checks, because a failed check returns at once and QTemporaryDir could
    // then not delete what is inside.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("brothwell: could not write " + path.toUtf8() + ": "),
             r.err.constData());
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TstCommandLine::exportCookbook_data() {
    QTest::addColumn<QByteArray>("store"); // the settings file; empty: none
    QTest::addColumn<QStringList>("ids");  // after the file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");     // exact
    QTest::addColumn<QStringList>("titles"); // the recipes in the book, in order
    // Stored as 3, 1, 999 and expected as 1, 3: the stored order does not count, and an id without
    // a recipe is dropped silently.
    QTest::newRow("stored favourites, in catalog order")
        << QByteArray("[General]\nfavorites=3, 1, 999\n") << QStringList{} << 0 << QByteArray()
        << QStringList{u"1"_s, u"3"_s};
    // Ids on the command line replace the stored favourites, so recipe 5 must not appear, and here
    // the given order is kept.
    QTest::newRow("ids in the order given")
        << QByteArray("[General]\nfavorites=5\n") << QStringList{u"3"_s, u"1"_s} << 0
        << QByteArray() << QStringList{u"3"_s, u"1"_s};
    // One unknown id refuses the whole book, although recipe 1 exists. A stored unknown id is
    // merely skipped.
    QTest::newRow("an unknown id writes nothing")
        << QByteArray() << QStringList{u"1"_s, u"424242"_s} << 2
        << QByteArray("brothwell: No recipe with id 424242.\n") << QStringList{};
    QTest::newRow("a negative id is an id")
        << QByteArray() << QStringList{u"-3"_s} << 2
        << QByteArray("brothwell: No recipe with id -3.\n") << QStringList{};
    QTest::newRow("no favourites and no ids")
        << QByteArray() << QStringList{} << 1 << QByteArray("brothwell: No favourites to export.\n")
        << QStringList{};
}

void TstCommandLine::exportCookbook() {
    QFETCH(QByteArray, store);
    QFETCH(QStringList, ids);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QStringList, titles);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(u"config"_s);
    QVERIFY(QDir().mkpath(config + u"/Quillfern"_s));
    if (!store.isEmpty())
        QVERIFY(writeFile(config + u"/Quillfern/Brothwell.ini"_s, store));
    const QString path = dir.filePath(u"book.pdf"_s);
    // The settings are looked up under XDG_CONFIG_HOME. Pointing it at the temporary folder keeps
    // the user's own favourites out of the result.
    const Run r = run(QStringList{u"--export-cookbook"_s, path} + ids, [config](QProcess &p) {
        QProcessEnvironment env = p.processEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, config);
        p.setProcessEnvironment(env);
    });
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, err);
    QCOMPARE(QFileInfo::exists(path), exitCode == 0);
    if (exitCode != 0)
        return;
    // The contents page lists the recipes of the book in its order.
    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, path, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    const QString contents = QString::fromUtf8(text.readAllStandardOutput());
    qsizetype from = 0;
    // Each search starts after the previous hit, so the names must appear in this order. For 3, 1
    // the name of recipe 1 counts only if it comes after that of recipe 3.
    for (const QString &id : titles) {
        const QString name = m_catalog->recipe(id.toLongLong())->name;
        const qsizetype at = contents.indexOf(name, from);
        QVERIFY2(at >= 0, qPrintable(name + u"\n"_s + contents));
        from = at + name.size();
    }
    // And no more than those.
    QProcess title;
    title.start(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
    QVERIFY(title.waitForFinished(60000));
    QVERIFY(title.readAllStandardOutput().contains(QByteArray::number(titles.size()) + " recipes"));
}

void TstCommandLine::exportCookbookOnlyReadsTheStore_data() {
    QTest::addColumn<bool>("folder");      // the settings folder exists
    QTest::addColumn<QByteArray>("store"); // the settings file; null: none
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no settings folder") << false << QByteArray() << 1;
    QTest::newRow("a folder without the file") << true << QByteArray() << 1;
    QTest::newRow("a store readable by others, beside a save's leftover")
        << true << QByteArray("[General]\nfavorites=2\n") << 0;
}

// Reading the favourites for a cookbook creates, changes and removes nothing: no folder, no
// file, no permissions taken away, no leftover of an interrupted save cleaned up.
void TstCommandLine::exportCookbookOnlyReadsTheStore() {
    QFETCH(bool, folder);
    QFETCH(QByteArray, store);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(u"config"_s);
    const QString settings = config + u"/Quillfern"_s;
    // The profile folder itself exists in every row, and only the settings folder below it may be
    // missing.
    QVERIFY(QDir().mkpath(folder ? settings : config));
    if (!store.isNull()) {
        QVERIFY(writeFile(settings + u"/Brothwell.ini"_s, store));
        QVERIFY(writeFile(settings + u"/Brothwell.ini.saving-AbC123"_s, "half a save"));
        // Set explicitly, so the mode does not depend on the umask. If the program narrowed it to
        // its owner, the listing would change.
        for (const auto &name : {u"/Brothwell.ini"_s, u"/Brothwell.ini.saving-AbC123"_s})
            QCOMPARE(::chmod(QFile::encodeName(settings + name).constData(), 0644), 0);
    }
    // Every entry under the profile with its kind, permissions, size and time.
    auto listing = [&] {
        // Folders are listed too, and their time changes when an entry is added or removed. A file
        // created and deleted again during the run would therefore still show.
        QStringList entries;
        QProcess find;
        find.start(u"find"_s, {config, u"-printf"_s, u"%p %y %m %s %T@\n"_s});
        find.waitForFinished(30000);
        entries = QString::fromUtf8(find.readAllStandardOutput()).split(u'\n');
        // find reports entries in the folder's own order, which is not fixed, so they are sorted
        // before being compared.
        entries.sort();
        return entries;
    };
    const QStringList before = listing();
    // Lies outside the profile, so writing the book does not disturb the listing.
    const QString book = dir.filePath(u"book.pdf"_s);
    const Run r = run({u"--export-cookbook"_s, book}, [config](QProcess &p) {
        QProcessEnvironment env = p.processEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, config);
        p.setProcessEnvironment(env);
    });
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(listing(), before);
    QCOMPARE(QFileInfo::exists(book), exitCode == 0);
}

// A null module means that no file is put beside the library, while given bytes become a file that
// exists but cannot be loaded. For the latter only the file's name is required in the message, not
// the loader's wording.
void TstCommandLine::exportWithoutTheDocumentBuilder_data() {
    QTest::addColumn<QStringList>("command"); // %1: the target file
    QTest::addColumn<QByteArray>("module");   // the module's bytes; null: no module at all
    QTest::addColumn<QByteArray>("errPart");
    const QString second = QString::number(m_catalog->recipes().at(1).id);
    const QStringList recipe{u"--export-pdf"_s, firstId(), u"%1"_s};
    const QStringList cookbook{u"--export-cookbook"_s, u"%1"_s, firstId(), second};
    QTest::newRow("recipe, no module")
        << recipe << QByteArray() << QByteArray("No such file or directory");
    QTest::newRow("cookbook, no module")
        << cookbook << QByteArray() << QByteArray("No such file or directory");
    QTest::newRow("recipe, a module that is no library")
        << recipe << QByteArray("not a library") << QByteArray("libbrothwell_pdf.so");
}

// The document builder is a module opened on the first document. Without it, or with a broken
// one, an export fails with the reason and leaves no file; it never crashes.
void TstCommandLine::exportWithoutTheDocumentBuilder() {
    QFETCH(QStringList, command);
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, errPart);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The program takes this copy of the application library before its own: the module is
    // looked for beside the library in use.
    const QString lib = dir.filePath(u"lib"_s);
    QVERIFY(QDir().mkpath(lib));
    QVERIFY(QFile::copy(QStringLiteral(BROTHWELL_APP_LIBRARY), lib + u"/libapp.so"_s));
    if (!module.isNull())
        QVERIFY(writeFile(lib + u"/libbrothwell_pdf.so"_s, module));
    const QString target = dir.filePath(u"out.pdf"_s);
    // Works on the test's own copy of the row. In both commands the target takes the place of %1,
    // wherever it stands.
    for (QString &arg : command)
        arg.replace(u"%1"_s, target);

    const Run r = run(command, [lib](QProcess &p) {
        QProcessEnvironment env = p.processEnvironment();
        // Replaces an inherited value, so the loader searches this folder for the application
        // library.
        env.insert(u"LD_LIBRARY_PATH"_s, lib);
        p.setProcessEnvironment(env);
    });
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains("the document builder cannot be loaded"), r.err.constData());
    QVERIFY2(r.err.contains(errPart), r.err.constData());
    QVERIFY(!QFileInfo::exists(target));
}

// Creates only a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_command_line.moc"
