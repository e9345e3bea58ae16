/*
 * Builds PDFs of shipped recipes with the export code, has pdftotext read them back and checks
 * where the text landed. The catalog is loaded once and shared; input() turns a recipe id into the
 * export's input, and lines() turns that input into text lines ordered by page and height. The
 * layout tests then look up lines by their opening words and compare indexes and pages, so they
 * depend on the headings' exact wording. One table-driven test checks the span finder on plain
 * strings, without a PDF.
 */
#include "core/keep_together.h"
#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Line and page breaks of the recipe document, read back with pdftotext's word positions:
// numbers stay with their ranges and units, the master-sauce section is not torn apart, and
// the chef's tip never starts a page on its own.
class TstPdfTypography final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void unbreakableSpans_data();
    void unbreakableSpans();
    void numbersNeverBreakInShippedRecipes();
    void sauceSectionStaysTogether_data();
    void sauceSectionStaysTogether();
    void chefsTipNeverStandsAlone();

private:
    // One line of text as pdftotext places it.
    struct Line {
        // Counted from 1, because lines() raises its counter at a page tag before it adds that
        // page's lines.
        int page;
        // The line's yMin, which grows down the page: a smaller value is higher up.
        double top;
        QString text;
    };
    [[nodiscard]] QList<Line> lines(const RecipeDocumentInput &input);
    [[nodiscard]] RecipeDocumentInput input(qint64 id) const;

    std::shared_ptr<const Catalog> m_catalog;
    QTemporaryDir m_dir;
    // Numbers the files in m_dir, so each call of lines() writes its own: doc1.pdf, doc2.pdf and
    // so on.
    int m_files = 0;
};

// When a check fails here, Qt Test runs none of the test functions, so they can use m_catalog
// without a null check.
void TstPdfTypography::initTestCase() {
    QVERIFY(m_dir.isValid());
    const CatalogLoadResult loaded = CatalogRepository().load();
    QVERIFY(loaded.ok());
    m_catalog = loaded.catalog;
}

// The id must exist in the catalog, because the lookup's result is dereferenced directly.
RecipeDocumentInput TstPdfTypography::input(qint64 id) const {
    return recipeDocumentInput(*m_catalog, *m_catalog->recipe(id));
}

// An empty list means that the PDF was not built, its file could not be opened, or pdftotext gave
// no lines.
QList<TstPdfTypography::Line> TstPdfTypography::lines(const RecipeDocumentInput &input) {
    const RecipePdfResult pdf = buildRecipePdf(input);
    if (!pdf.ok())
        return {};
    const QString path = m_dir.filePath(u"doc%1.pdf"_s.arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf.bytes);
    // Closing writes out the buffered bytes before another process reads the file.
    file.close();
    QProcess process;
    // The final "-" sends the XML to standard output, so there is no second file to read.
    process.start(u"pdftotext"_s, {u"-bbox-layout"_s, path, u"-"_s});
    process.waitForFinished(60000);
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());

    QList<Line> result;
    // Matches come in document order: a page tag, a line tag with its yMin in group 1, or a word
    // with its text in group 2. A word therefore belongs to the line tag matched last.
    static const QRegularExpression tags(
        u"<page |<line xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"|<word[^>]*>([^<]*)</word>"_s);
    int page = 0;
    for (auto it = tags.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(u"<page"_s))
            ++page;
        else if (m.capturedLength(1) > 0)
            result.append({page, m.captured(1).toDouble(), {}});
        else if (!result.isEmpty())
            result.last().text += (result.last().text.isEmpty() ? u""_s : u" "_s) +
                                  QString(m.captured(2))
                                      .replace(u"&amp;"_s, u"&"_s)
                                      .replace(u"&apos;"_s, u"'"_s)
                                      .replace(u"&quot;"_s, u"\""_s);
    }
    // The tests read index + 1 as the next line down, so the order must follow page and height.
    // Lines of equal height keep pdftotext's order because the sort is stable.
    std::stable_sort(result.begin(), result.end(), [](const Line &a, const Line &b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    return result;
}

void TstPdfTypography::unbreakableSpans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("spans");
    QTest::newRow("range and unit")
        << u"simmer for 10–12 hours, topping up"_s << QStringList{u"10–12 hours"_s};
    QTest::newRow("range alone") << u"serves 3-4"_s << QStringList{u"3-4"_s};
    QTest::newRow("weights and spoons") << u"600 g pork belly, 2 tbsp soy sauce, 1.5 l water"_s
                                        << QStringList{u"600 g"_s, u"2 tbsp"_s, u"1.5 l"_s};
    QTest::newRow("fractions and degrees")
        << u"½ tsp salt at 180 °C"_s << QStringList{u"½ tsp"_s, u"180 °C"_s};
    // Scallions, cloves and large are not units, so these numbers may be parted from the next
    // word.
    QTest::newRow("counts are no units")
        << u"2 scallions, 3 cloves garlic, 1 large egg"_s << QStringList{};
    // The g in "600 g" is a unit, but here it begins a longer word.
    QTest::newRow("a letter after a unit makes a word") << u"2 garlic 5 salmon"_s << QStringList{};
    QTest::newRow("numbers inside words") << u"a B12 tablet and 2x zoom"_s << QStringList{};
    QTest::newRow("minute singular") << u"stir for 1 minute."_s << QStringList{u"1 minute"_s};
}

void TstPdfTypography::unbreakableSpans() {
    QFETCH(QString, text);
    QFETCH(QStringList, spans);
    QStringList found;
    // The leading :: is needed because the test method of the same name hides the free function.
    // The end is exclusive: in "serves 3-4" the span is 7 to 10, which gives "3-4".
    for (const auto &[start, end] : ::unbreakableSpans(text))
        found.append(text.mid(start, end - start));
    QCOMPARE(found, spans);
}

void TstPdfTypography::numbersNeverBreakInShippedRecipes() {
    for (const Recipe &recipe : m_catalog->recipes()) {
        const RecipeDocumentInput doc = input(recipe.id);
        QStringList texts = recipe.ingredients + recipe.instructions + QStringList{recipe.tip};
        if (doc.sauce)
            texts += doc.sauce->ingredients + doc.sauce->instructions;
        QStringList spans;
        // simplified() reduces whitespace to single spaces, the way lines() joins words; otherwise
        // a match could fail on spacing alone.
        for (const QString &text : texts)
            for (const auto &[start, end] : ::unbreakableSpans(text))
                spans.append(text.mid(start, end - start).simplified());
        const QList<Line> placed = lines(doc);
        // Without this check a recipe with no spans would pass even if no PDF came out.
        QVERIFY(!placed.isEmpty());
        // The newline between lines makes a broken span fail: "10–12\nhours" does not contain
        // "10–12 hours".
        QString all;
        for (const Line &line : placed)
            all += line.text + u'\n';
        // Every span sits whole on some line: none was broken into two.
        for (const QString &span : spans)
            QVERIFY2(
                all.contains(span),
                qPrintable(u"recipe %1: \"%2\" broken across lines"_s.arg(recipe.id).arg(span)));
    }
}

void TstPdfTypography::sauceSectionStaysTogether_data() {
    QTest::addColumn<qint64>("id");
    for (const qint64 id : {1, 8, 24, 29})
        QTest::addRow("recipe %lld", id) << id;
}

void TstPdfTypography::sauceSectionStaysTogether() {
    QFETCH(qint64, id);
    const RecipeDocumentInput doc = input(id);
    QVERIFY(doc.sauce && !doc.sauce->instructions.isEmpty());
    const QList<Line> placed = lines(doc);
    // Gives the index of the first line at or after from that begins with the text, or -1.
    const auto find = [&](const QString &start, qsizetype from = 0) -> qsizetype {
        for (qsizetype i = from; i < placed.size(); ++i)
            if (placed[i].text.startsWith(start))
                return i;
        return -1;
    };
    const QString headingText = u"Master sauce: "_s + doc.sauce->name;
    // The first "Master sauce:" line is the header's; the section heading comes after the
    // recipe's ingredients.
    const qsizetype ingredients = find(u"Ingredients"_s);
    const qsizetype heading = find(headingText, ingredients);
    QVERIFY(ingredients >= 0 && heading > ingredients);
    // The first three words are enough to find the item's line even when the rest of it wraps.
    const QString lastItem = doc.sauce->ingredients.last().section(u' ', 0, 2);
    const qsizetype listEnd = find(lastItem, heading);
    const QString method = doc.sauce->instructions.first().section(u' ', 0, 3);
    const qsizetype methodStart = find(method, listEnd);
    QVERIFY2(listEnd > heading && methodStart > listEnd, qPrintable(method));

    // The heading, its list and the first line of the method share a page; the heading has
    // at least two lines below it on its page.
    QCOMPARE(placed[listEnd].page, placed[heading].page);
    QCOMPARE(placed[methodStart].page, placed[heading].page);
    QVERIFY(heading + 2 < placed.size());
    QCOMPARE(placed[heading + 2].page, placed[heading].page);
    // Every heading keeps two lines with it, or all that follows it when that is one line
    // (then only the footer of the last page comes after: its two texts, two lines here).
    static const QRegularExpression pageNumber(u"^\\d+/\\d+$"_s);
    // Footer lines are known by their text alone: a fixed prefix, or a page number such as "1/2".
    const auto footer = [&](qsizetype i) {
        return placed[i].text.startsWith(u"Brothwell "_s) ||
               pageNumber.match(placed[i].text).hasMatch();
    };
    for (const QString &name : {u"Ingredients"_s, u"Steps"_s, u"Chef's tip"_s}) {
        // The recipe's own ingredients come before the sauce heading, while the other two headings
        // are looked for after it. A recipe without one of them skips it.
        const qsizetype at = find(name, name == u"Ingredients"_s ? 0 : heading);
        if (at < 0)
            continue;
        QVERIFY2(at + 2 < placed.size() && !footer(at + 1), qPrintable(name));
        // Lines are sorted by page, so when the second line below is on the heading's page, the
        // first one is too.
        const bool twoLines = !footer(at + 2) && placed[at + 2].page == placed[at].page;
        // A single line of body text from at + 2 on turns this false for good.
        bool oneLineThenTheEnd = true;
        for (qsizetype i = at + 2; i < placed.size(); ++i)
            oneLineThenTheEnd = oneLineThenTheEnd && footer(i);
        QVERIFY2(twoLines || oneLineThenTheEnd, qPrintable(name));
    }
}

void TstPdfTypography::chefsTipNeverStandsAlone() {
    int secondPages = 0;
    for (const Recipe &recipe : m_catalog->recipes()) {
        if (recipe.tip.isEmpty())
            continue;
        const QList<Line> placed = lines(input(recipe.id));
        qsizetype at = -1;
        for (qsizetype i = 0; i < placed.size(); ++i)
            if (placed[i].text == u"Chef's tip"_s)
                at = i;
        // Strictly above zero, since the line before the heading is read next.
        QVERIFY2(at > 0, qPrintable(recipe.name));
        // A line of the recipe above the heading on the same page: the tip took the end of
        // the steps along rather than start a page by itself.
        QVERIFY2(placed[at - 1].page == placed[at].page,
                 qPrintable(u"recipe %1: its tip starts page %2 alone"_s.arg(recipe.id).arg(
                     placed[at].page)));
        secondPages += placed[at].page > 1 ? 1 : 0;
    }
    // At least one tip must land after page 1, or the loop would never have met a page break.
    QVERIFY(secondPages > 0);
}

QTEST_GUILESS_MAIN(TstPdfTypography)
#include "tst_pdf_typography.moc"
