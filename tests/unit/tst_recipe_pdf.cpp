/*
 * Builds recipe PDFs from sample data, saves them to a temporary folder and runs poppler's
 * command-line programs on the saved files, so the assertions rest on what a separate reader finds
 * and not on the raw bytes. A typical test goes from buildRecipePdf through a check of ok() to
 * write() and tool(), then compares the extracted text with flat() and inOrder(). The sample
 * recipe, sauce and alcohol words are shared, so a change to them moves the expected strings of
 * several tests. Programs are looked up once at the start, because tool() itself reports no
 * failure.
 */
#include "recipes_fixture.h"
#include "services/recipe_export.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Test tables and QFETCH carry their values through Qt's meta-type system; shapes() passes its
// optional sauce that way.
Q_DECLARE_METATYPE(Recipe)
Q_DECLARE_METATYPE(std::optional<Sauce>)

// The document read back with poppler's tools: its information, fonts, pictures, pages and
// the order of what is on them.
class TstRecipePdf final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name before the first test, and a failure here keeps the
    // tests from running.
    void initTestCase();
    void informationAndFonts();
    void sectionsInOrder();
    void scaledAmounts();
    void shapes_data();
    void shapes();
    void photoOrNone_data();
    void photoOrNone();
    void longRecipeFlowsOverThreePages();
    void asynchronousGivesTheSameDocument();

private:
    // The document written to a file in the temporary folder.
    QString write(const QByteArray &bytes);
    // Gives back standard output alone. Exit code and error output are not looked at, so a program
    // that fails shows up as missing text in the caller's own check.
    static QString tool(const QString &program, const QStringList &args);
    // Deleted with its contents when the test object goes, so the written documents need no
    // clean-up.
    QTemporaryDir m_dir;
    // Numbers the files: scaledAmounts() writes three documents in one test, and none may
    // overwrite another.
    int m_files = 0;
};

namespace {

// Recipe ids 1 to 32 have a shipped photo; 990 has none.
Recipe bowl(qint64 id = 7) {
    // The amounts feed the scaling test: at ×2 they become 4 nests, 2 soft eggs and 2 tbsp, at ×½
    // they become 1 nest, a rounded egg and 1½ tsp. Changing one means changing the expected lines
    // there.
    return recipesfixture::recipe(
        id, u"Shoyu Ramen"_s, 3, u"Asian Classics"_s, u"Chicken"_s,
        {u"2 nests ramen"_s, u"1 soft egg"_s, u"1 tbsp mirin"_s},
        {u"Boil the noodles for 3 minutes."_s, u"Pour the broth over the noodles."_s},
        u"Warm the bowls with boiling water first so the broth stays hot at the table."_s);
}

Sauce tare() {
    // "sake" stands only in the sauce and "mirin" only in the recipe, so the two alcohol words
    // come from different parts of the document.
    Sauce s = recipesfixture::sauce(3, u"Shoyu Tare"_s, {u"soy sauce"_s, u"splash of sake"_s});
    s.instructions = {u"Simmer everything gently for five minutes, then leave it to cool."_s};
    return s;
}

const QStringList kAlcohol{u"mirin"_s, u"sake"_s};

// Positions of the texts in `text`, which must all be found, in increasing order.
bool inOrder(const QString &text, const QStringList &parts, QString *message) {
    qsizetype from = 0;
    for (const QString &part : parts) {
        // Taking the earliest match leaves the most text for the parts that follow, so a list that
        // can be matched in order is not rejected.
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            *message = u"not found after position %1: %2"_s.arg(from).arg(part);
            return false;
        }
        // Going past the match, not just to its start, keeps one occurrence from serving two
        // parts: "Steps" found at 0 sets the next start to 5.
        from = at + part.size();
    }
    return true;
}

// Words of the text collapsed to single spaces, so that wrapped lines read as one.
QString flat(const QString &text) {
    // Line breaks and the form feeds between pages count as white space too, so expected strings
    // must be written with single spaces.
    return text.simplified();
}

} // namespace

void TstRecipePdf::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Without this lookup a missing program would give empty output, and the tests would complain
    // about the document instead.
    for (const QString &program : {u"pdfinfo"_s, u"pdftotext"_s, u"pdffonts"_s, u"pdfimages"_s})
        QVERIFY2(!QStandardPaths::findExecutable(program).isEmpty(), qPrintable(program));
}

QString TstRecipePdf::write(const QByteArray &bytes) {
    const QString path = m_dir.filePath(u"doc%1.pdf"_s.arg(++m_files));
    // The file object ends with this function, which closes and flushes it, so a tool started with
    // the returned path reads the finished document.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString TstRecipePdf::tool(const QString &program, const QStringList &args) {
    QProcess process;
    // The arguments go to the program as a list without a shell, so a path with spaces needs no
    // quoting.
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TstRecipePdf::informationAndFonts() {
    const Sauce sauce = tare();
    const RecipePdfResult pdf = buildRecipePdf(bowl(), &sauce, kAlcohol);
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    QVERIFY(pdf.bytes.startsWith("%PDF-"));
    const QString path = write(pdf.bytes);

    const QString info = tool(u"pdfinfo"_s, {path});
    // pdfinfo prints one field per line, and the multiline option lets ^ and $ match at those
    // lines. The " +" takes up the padding after the field name.
    QVERIFY2(info.contains(QRegularExpression(u"^Title: +Shoyu Ramen$"_s,
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(u"^Author: +Brothwell$"_s,
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    // The year the document was made, whatever the time zone.
    QVERIFY2(
        info.contains(QRegularExpression(u"^CreationDate: .*%1"_s.arg(QDate::currentDate().year()),
                                         QRegularExpression::MultilineOption)),
        qPrintable(info));
    // At 72 points to the inch, 612 x 792 is 8.5 x 11 inches.
    QVERIFY2(info.contains(u"Page size:       612 x 792 pts (letter)"_s), qPrintable(info));

    // Both Roboto faces, embedded as subsets (a face may come in more than one subset), and no
    // other font.
    const QStringList fonts = tool(u"pdffonts"_s, {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    QStringList names;
    for (const QString &line : fonts) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        // A subset's name has a tag before a plus sign: "ABCDEF+Roboto-Bold" gives "Roboto-Bold".
        // Dropping the tag makes several subsets of one face count once.
        if (!names.contains(columns.first().section(u'+', -1)))
            names.append(columns.first().section(u'+', -1));
        QVERIFY2(line.contains(QRegularExpression(u" yes +yes "_s)), qPrintable(line)); // emb sub
    }
    // The fonts are listed in the order the tool meets them; sorting makes the comparison
    // independent of that.
    names.sort();
    QCOMPARE(names, (QStringList{u"Roboto-Bold"_s, u"Roboto-Regular"_s}));
}

void TstRecipePdf::sectionsInOrder() {
    const Sauce sauce = tare();
    const RecipePdfResult pdf = buildRecipePdf(bowl(), &sauce, kAlcohol);
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    // With -raw the text comes in the order of the page's content stream, so the test checks the
    // order of drawing. The final "-" sends it to standard output, where tool() picks it up.
    const QString text = flat(tool(u"pdftotext"_s, {u"-raw"_s, write(pdf.bytes), u"-"_s}));
    QString message;
    // The sauce's name is listed twice on purpose of the layout: once in the title block and once
    // as the heading over the sauce's own lines.
    QVERIFY2(inOrder(text,
                     {u"Shoyu Ramen"_s,
                      u"Asian Classics \u00B7 Chicken"_s,
                      u"Master sauce: Shoyu Tare"_s,
                      u"Contains alcohol: mirin, sake. Alcohol does not always cook off"_s,
                      u"non-alcoholic substitute."_s,
                      u"Ingredients"_s,
                      u"2 nests ramen"_s,
                      u"1 soft egg"_s,
                      u"1 tbsp mirin"_s,
                      u"Master sauce: Shoyu Tare"_s,
                      u"soy sauce"_s,
                      u"splash of sake"_s,
                      u"Simmer everything gently"_s,
                      u"Steps"_s,
                      u"1. Boil the noodles for 3 minutes."_s,
                      u"2. Pour the broth over the noodles."_s,
                      u"Chef's tip"_s,
                      u"Warm the bowls"_s,
                      u"Brothwell \u00B7 https://quillfern.com/brothwell"_s,
                      u"1/1"_s},
                     &message),
             qPrintable(message + u"\n"_s + text));
    // No warning sign in the document, unlike the share text.
    QVERIFY(!text.contains(u'\u26A0'));
}

void TstRecipePdf::scaledAmounts() {
    const Sauce sauce = tare();
    // fromHalves() counts in halves: 4 halves are ×2, and the 1 half used further down is ×½. Its
    // result is dereferenced at once, so the number must be one it accepts.
    const RecipePdfResult pdf =
        buildRecipePdf(bowl(), &sauce, kAlcohol, *ScaleFactor::fromHalves(4));
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    const QString text = flat(tool(u"pdftotext"_s, {u"-raw"_s, write(pdf.bytes), u"-"_s}));
    QString message;
    // The factor in the title block under the meta line; the sauce's own lines as they are.
    QVERIFY2(inOrder(text,
                     {u"Shoyu Ramen"_s, u"Asian Classics \u00B7 Chicken"_s,
                      u"Amounts \u00D72. Steps and times are for the original amounts."_s,
                      u"Master sauce: Shoyu Tare"_s, u"Contains alcohol: mirin, sake."_s,
                      u"Ingredients"_s, u"4 nests ramen"_s, u"2 soft eggs"_s, u"2 tbsp mirin"_s,
                      u"Master sauce: Shoyu Tare"_s, u"soy sauce"_s, u"splash of sake"_s,
                      u"Steps"_s, u"1. Boil the noodles for 3 minutes."_s},
                     &message),
             qPrintable(message + u"\n"_s + text));
    // The note belongs to the title block and is not repeated at the ingredients or the sauce.
    QCOMPARE(text.count(u"Amounts"_s), 1);
    // Nothing was rounded at ×2.
    QVERIFY2(!text.contains(u'\u2248'), qPrintable(text));
    // Half an egg is one, marked as rounded; the exact half tablespoon is not. Fractions and the
    // mark are drawn with the embedded fonts, not a fallback.
    const RecipePdfResult half =
        buildRecipePdf(bowl(), &sauce, kAlcohol, *ScaleFactor::fromHalves(1));
    QVERIFY2(half.ok(), qPrintable(half.error));
    const QString path = write(half.bytes);
    const QString halfText = flat(tool(u"pdftotext"_s, {u"-raw"_s, path, u"-"_s}));
    // Half of 2 nests is exactly 1, and the noun turns singular. Half of 1 egg is 0.5, printed as
    // 1 with the ≈ mark. Half of 1 tbsp is 1½ tsp, since a tablespoon holds three teaspoons, so it
    // needs no mark.
    QVERIFY2(
        inOrder(halfText,
                {u"Amounts \u00D7\u00BD. Steps and times are for the original amounts."_s,
                 u"1 nest ramen"_s, u"1 soft egg \u2248"_s, u"1\u00BD tsp mirin"_s, u"soy sauce"_s},
                &message),
        qPrintable(message + u"\n"_s + halfText));
    // Only the egg was rounded.
    QCOMPARE(halfText.count(u'\u2248'), 1);
    const QString fonts = tool(u"pdffonts"_s, {path});
    QVERIFY2(!fonts.contains(u"DejaVu"_s) && fonts.contains(u"Roboto"_s), qPrintable(fonts));

    // Without a factor argument the amounts note must be missing altogether.
    const RecipePdfResult plain = buildRecipePdf(bowl(), &sauce, kAlcohol);
    QVERIFY(!flat(tool(u"pdftotext"_s, {u"-raw"_s, write(plain.bytes), u"-"_s}))
                 .contains(u"Amounts"_s));
}

void TstRecipePdf::shapes_data() {
    QTest::addColumn<std::optional<Sauce>>("sauce");
    QTest::addColumn<QStringList>("alcohol");
    QTest::addColumn<QString>("tip");
    // Checked with inOrder(), while the texts in "absent" may stand nowhere in the document.
    QTest::addColumn<QStringList>("expected"); // in this order
    QTest::addColumn<QStringList>("absent");

    // Each row takes away one part of the document and lists the texts that have to disappear with
    // it.
    QTest::newRow("no sauce: the steps follow the ingredients")
        << std::optional<Sauce>() << kAlcohol << u"Keep it hot."_s
        << QStringList{u"Contains alcohol"_s, u"Ingredients"_s, u"1 tbsp mirin"_s, u"Steps"_s,
                       u"Chef's tip"_s}
        << QStringList{u"Master sauce"_s};
    QTest::newRow("no alcohol: no box")
        << std::optional(tare()) << QStringList{} << u"Keep it hot."_s
        << QStringList{u"Asian Classics \u00B7 Chicken"_s, u"Master sauce: Shoyu Tare"_s,
                       u"Ingredients"_s}
        << QStringList{u"Contains alcohol"_s, u"cook off"_s};
    // With no tip, the next text expected after the last step is the footer.
    QTest::newRow("no tip: the last step ends the body")
        << std::optional(tare()) << kAlcohol << QString()
        << QStringList{u"Steps"_s, u"2. Pour the broth over the noodles."_s, u"Brothwell \u00B7"_s}
        << QStringList{u"Chef's tip"_s};
}

void TstRecipePdf::shapes() {
    QFETCH(std::optional<Sauce>, sauce);
    QFETCH(QStringList, alcohol);
    QFETCH(QString, tip);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    Recipe recipe = bowl();
    recipe.tip = tip;
    // A null pointer stands for "no sauce". Otherwise the pointer leads into the local optional,
    // which outlives the call.
    const RecipePdfResult pdf = buildRecipePdf(recipe, sauce ? &*sauce : nullptr, alcohol);
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    const QString text = flat(tool(u"pdftotext"_s, {u"-raw"_s, write(pdf.bytes), u"-"_s}));
    QString message;
    QVERIFY2(inOrder(text, expected, &message), qPrintable(message + u"\n"_s + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part));
}

void TstRecipePdf::photoOrNone_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("images");
    QTest::addColumn<double>("titleLeft"); // points from the page's left edge
    // The expected left edge depends on the photo: with one, the title starts to its right;
    // without one, it moves back to the margin.
    QTest::newRow("shipped photo beside the title") << qint64(7) << 1 << 230.0;
    QTest::newRow("no photo: the title at the margin") << qint64(990) << 0 << 40.0;
}

void TstRecipePdf::photoOrNone() {
    QFETCH(qint64, id);
    QFETCH(int, images);
    QFETCH(double, titleLeft);

    const RecipePdfResult pdf = buildRecipePdf(bowl(id), nullptr, {});
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    const QString path = write(pdf.bytes);
    // Two heading lines are cut off here as well; for a document with no pictures the list is then
    // empty and its size 0.
    const QStringList list =
        tool(u"pdfimages"_s, {u"-list"_s, path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(list.size(), images);
    // The row without a photo has no line to take apart.
    if (images == 1) {
        // Square, embedded as JPEG.
        const QStringList columns = list.first().split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(columns.at(3), columns.at(4)); // width, height
        // Counted from 0, the columns are page, num, type, width, height, color, comp, bpc, enc,
        // so column 8 is the encoding.
        QCOMPARE(columns.at(8), u"jpeg"_s);
    }

    // The first word of the title, from the words' boxes.
    const QString boxes = tool(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    const QRegularExpressionMatch word =
        QRegularExpression(u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Shoyu</word>"_s)
            .match(boxes);
    QVERIFY2(word.hasMatch(), qPrintable(boxes));
    // The tolerance leaves room for the blank space beside the first letter: for 230 it accepts
    // positions between 227.5 and 232.5.
    QVERIFY2(qAbs(word.captured(1).toDouble() - titleLeft) < 2.5, qPrintable(word.captured(1)));
    // With or without a photo the title's top lies between 32 and 48 points.
    QVERIFY2(qAbs(word.captured(2).toDouble() - 40) < 8, qPrintable(word.captured(2)));
}

void TstRecipePdf::longRecipeFlowsOverThreePages() {
    Recipe recipe = bowl(990);
    recipe.name = u"Long Simmered Bowl"_s;
    recipe.ingredients.clear();
    recipe.instructions.clear();
    // These counts, together with the length of the step text, are what fills three pages; fewer
    // or shorter entries could change the page count checked below.
    for (int i = 1; i <= 30; ++i)
        recipe.ingredients.append(u"ingredient number %1, finely chopped"_s.arg(i));
    for (int i = 1; i <= 24; ++i)
        recipe.instructions.append(
            u"Step text %1: stir the pot slowly and keep the heat low, tasting as you go and "
            u"adjusting the seasoning with a little more tare when the broth needs it."_s.arg(i));
    recipe.tip = u"The closing tip."_s;
    const Sauce sauce = tare();
    const RecipePdfResult pdf = buildRecipePdf(recipe, &sauce, kAlcohol);
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    const QString path = write(pdf.bytes);

    // The line break after the 3 keeps a count such as 30 from matching.
    QVERIFY(tool(u"pdfinfo"_s, {path}).contains(QRegularExpression(u"Pages: +3\n"_s)));
    QString all;
    // Pages are read one at a time with -f and -l set to the same number, and -layout keeps texts
    // of one row on one line, which the footer check needs.
    for (int page = 1; page <= 3; ++page) {
        const QString n = QString::number(page);
        const QString text =
            tool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, n, u"-l"_s, n, path, u"-"_s});
        // The footer on every page: the product line and the page number on the same row.
        QVERIFY2(text.contains(QRegularExpression(
                     u"Brothwell \u00B7 https://quillfern.com/brothwell +%1/3"_s.arg(page))),
                 qPrintable(text));
        QCOMPARE(text.count(u"quillfern.com"_s), 1);
        all += text;
    }
    // Nothing lost or repeated across the breaks.
    const QString text = flat(all);
    QStringList order{u"Long Simmered Bowl"_s};
    // The comma ends the number, so "ingredient number 1," cannot be found inside "ingredient
    // number 10,".
    for (int i = 1; i <= 30; ++i)
        order.append(u"ingredient number %1,"_s.arg(i));
    // arg() fills both places of %1, giving "3. Step text 3:", so the printed number is tied to
    // the step's own text.
    for (int i = 1; i <= 24; ++i)
        order.append(u"%1. Step text %1:"_s.arg(i));
    order.append(u"The closing tip."_s);
    QString message;
    QVERIFY2(inOrder(text, order, &message), qPrintable(message));
    // inOrder() does not notice a text that comes again later, so the last step is counted
    // separately.
    QCOMPARE(text.count(u"Step text 24:"_s), 1);
    // The title block is not repeated on later pages.
    QCOMPARE(text.count(u"Long Simmered Bowl"_s), 1);

    // Each footer's address is a link to that address, and nothing else on the page is (the
    // cookbook's test checks where the link lies).
    const QString xml = tool(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, path});
    QStringList pages = xml.split(u"<page number="_s);
    // What stands before the first page element is the head of the XML, not a page.
    pages.removeFirst();
    QCOMPARE(pages.size(), 3);
    const QString address = u"https://quillfern.com/brothwell"_s;
    for (const QString &page : pages) {
        // One link in total and one link to the address together mean that the page's only link is
        // the right one.
        QCOMPARE(page.count(u"<a href="_s), 1);
        QCOMPARE(page.count(u"<a href=\""_s + address + u"\">"_s), 1);
    }
}

void TstRecipePdf::asynchronousGivesTheSameDocument() {
    const Sauce sauce = tare();
    // The sauce is passed by pointer and lives in this function, which waits for the result before
    // it returns.
    QFuture<RecipePdfResult> future = recipePdf(bowl(), &sauce, kAlcohol);
    future.waitForFinished();
    const RecipePdfResult pdf = future.result();
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    const QString text = flat(tool(u"pdftotext"_s, {u"-raw"_s, write(pdf.bytes), u"-"_s}));
    QString message;
    // Landmarks in the text are compared, not the bytes.
    QVERIFY2(inOrder(text, {u"Shoyu Ramen"_s, u"Master sauce: Shoyu Tare"_s, u"Steps"_s}, &message),
             qPrintable(message));
}

// Starts only a QCoreApplication, so the documents have to be built without a GUI application.
QTEST_GUILESS_MAIN(TstRecipePdf)
#include "tst_recipe_pdf.moc"
