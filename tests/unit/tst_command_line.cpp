#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

private:
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    static Run run(const QStringList &args);
    std::shared_ptr<const Catalog> m_catalog;
};

TstCommandLine::Run TstCommandLine::run(const QStringList &args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing to show a window on: the commands must not need one.
    for (const auto &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(BROTHWELL_PROGRAM), args);
    if (!process.waitForFinished(60000))
        return {};
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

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

    const QByteArray usage = "Usage: brothwell";
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << QByteArray("Brothwell " BROTHWELL_PROJECT_VERSION "\n") << false
                               << QByteArray();
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << true << QByteArray();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << usage << true << QByteArray();
    QTest::newRow("unknown id") << QStringList{u"--share-text"_s, u"424242"_s} << 2 << QByteArray()
                                << false << QByteArray("No recipe with id 424242.\n");
    QTest::newRow("id that is no number")
        << QStringList{u"--share-text"_s, u"five"_s} << 2 << QByteArray() << false
        << QByteArray("No recipe with id five.\n");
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
    QTest::newRow("--export-pdf of an unknown id")
        << QStringList{u"--export-pdf"_s, u"-3"_s, u"/nonexistent/x.pdf"_s} << 2 << QByteArray()
        << false << QByteArray("No recipe with id -3.\n");
    QTest::newRow("two commands") << QStringList{u"--version"_s, u"--help"_s} << 2 << QByteArray()
                                  << false << QByteArray("Only one of");
    const QByteArray badScale = "brothwell: Scale must be one of 0.5, 1, 1.5, 2, 3, 4.\n";
    for (const QString &value : {u"2.5"_s, u"0"_s, u"two"_s, u"2.0"_s, u".5"_s, u""_s, u"-2"_s})
        QTest::newRow(qPrintable(u"--scale "_s + value))
            << QStringList{u"--share-text"_s, u"1"_s, u"--scale"_s, value} << 2 << QByteArray()
            << false << badScale;
    QTest::newRow("--scale=2.5") << QStringList{u"--share-text"_s, u"1"_s, u"--scale=2.5"_s} << 2
                                 << QByteArray() << false << badScale;
    QTest::newRow("--scale without a factor")
        << QStringList{u"--share-text"_s, u"1"_s, u"--scale"_s} << 2 << QByteArray() << false
        << QByteArray("--scale needs a factor.");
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
    if (outPart)
        QVERIFY2(r.out.contains(out), r.out.constData());
    else
        QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(errPart), r.err.constData());
    if (exitCode == 0)
        QCOMPARE(r.err, QByteArray());
}

void TstCommandLine::shareTextIsExact() {
    // The bowl with a sauce and alcohol words, so every block of the text is there.
    const Recipe *chosen = nullptr;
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
    const QString expected = recipeShareText(*chosen, m_catalog->sauce(chosen->sauceId),
                                             m_catalog->alcoholForRecipe(*chosen));
    QCOMPARE(QString::fromUtf8(r.out), expected);
    QVERIFY(r.out.contains("\xE2\x9A\xA0 Contains alcohol: ")); // the warning sign in UTF-8
}

void TstCommandLine::scaledExports() {
    const Recipe &recipe = *m_catalog->recipe(1);
    const Sauce *sauce = m_catalog->sauce(recipe.sauceId);
    const QStringList alcohol = m_catalog->alcoholForRecipe(recipe);
    // Every factor, either spelling; 1 gives the text without a factor.
    for (const ScaleFactor f : ScaleFactor::all()) {
        for (const QStringList &option :
             {QStringList{u"--scale"_s, f.decimal()}, QStringList{u"--scale="_s + f.decimal()}}) {
            const Run r = run(QStringList{u"--share-text"_s, u"1"_s} + option);
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(QString::fromUtf8(r.out), recipeShareText(recipe, sauce, alcohol, f));
        }
    }
    QCOMPARE(run({u"--share-text"_s, u"1"_s, u"--scale"_s, u"1"_s}).out,
             run({u"--share-text"_s, u"1"_s}).out);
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
    text.start(u"pdftotext"_s, {u"-raw"_s, path, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(words.contains(u"Amounts \u00D7\u00BD"_s) && words.contains(u"300 g pork belly"_s),
             qPrintable(words));
}

void TstCommandLine::exportPdf() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"bowl.pdf"_s);
    // An older file in the way is replaced whole.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(200000, 'x'));
    old.close();

    const qint64 id = m_catalog->recipes().first().id;
    const Run r = run({u"--export-pdf"_s, QString::number(id), path});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(!bytes.contains("xxxxxxxx"));
    // Nothing but the document is left in the folder (no temporary file).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bowl.pdf"_s});
}

void TstCommandLine::exportPdfToUnwritablePlace_data() {
    QTest::addColumn<QString>("target"); // relative to a temporary folder
    QTest::newRow("missing folder") << u"no/such/folder/bowl.pdf"_s;
    QTest::newRow("a folder in the way") << u"taken"_s;
}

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
    QVERIFY(QFileInfo(dir.filePath(u"taken"_s)).isDir());
}

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_command_line.moc"
