#include "core/app_links.h"
#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The cookbook read back with poppler's tools: the title page, the contents against the pages
// where the recipes really start, the outline, the footers and the document information.
class TstCookbookPdf final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contentsMatchThePages();
    void everyRecipeAsItsOwnDocumentLaysItOut();
    void continuationPages_data();
    void continuationPages();
    void footerAddressIsALink();
    void emptyCookbookIsAnError();

private:
    // A cookbook written to a file, with the page each recipe starts on (from the contents).
    struct Book {
        QString path;
        int pages = 0;
        QList<RecipeDocumentInput> recipes;
        QList<int> starts;
    };
    static QString tool(const QString &program, const QStringList &args);
    static QString pageText(const QString &path, int page);
    [[nodiscard]] QString pageText(int page) const { return pageText(m_path, page); }
    bool writeBook(const QList<qint64> &ids, const QString &name, Book *book);
    static bool readStarts(Book *book);

    std::shared_ptr<const Catalog> m_catalog;
    QList<RecipeDocumentInput> m_recipes;
    QTemporaryDir m_dir;
    QString m_path;
    int m_pages = 0;
    Book m_six; // the book above
    // Five recipes in which Beef Pho's last page held nothing but its chef's tip.
    Book m_five;
};

QString TstCookbookPdf::tool(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString TstCookbookPdf::pageText(const QString &path, int page) {
    const QString n = QString::number(page);
    return tool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, n, u"-l"_s, n, path, u"-"_s});
}

bool TstCookbookPdf::writeBook(const QList<qint64> &ids, const QString &name, Book *book) {
    for (const qint64 id : ids)
        book->recipes.append(recipeDocumentInput(*m_catalog, *m_catalog->recipe(id)));
    const RecipePdfResult pdf = buildCookbookPdf(book->recipes, QDate(2026, 12, 14));
    if (!pdf.ok())
        return false;
    book->path = m_dir.filePath(name);
    QFile file(book->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size())
        return false;
    file.close();
    book->pages = QRegularExpression(u"Pages: +(\\d+)"_s)
                      .match(tool(u"pdfinfo"_s, {book->path}))
                      .captured(1)
                      .toInt();
    return readStarts(book);
}

bool TstCookbookPdf::readStarts(Book *book) {
    const QString contents = pageText(book->path, 2);
    for (const RecipeDocumentInput &input : book->recipes)
        book->starts.append(
            QRegularExpression(QRegularExpression::escape(input.recipe.name) + u" +(\\d+)\\n"_s)
                .match(contents)
                .captured(1)
                .toInt());
    book->starts.append(book->pages + 1);
    return book->pages > 2 && !book->starts.contains(0);
}

void TstCookbookPdf::initTestCase() {
    QVERIFY(m_dir.isValid());
    const CatalogLoadResult loaded = CatalogRepository().load();
    QVERIFY(loaded.ok());
    m_catalog = loaded.catalog;
    // Not in catalog order, with recipes of one and of two pages.
    for (const qint64 id : {8, 1, 3, 24, 29, 12}) {
        const Recipe *recipe = m_catalog->recipe(id);
        QVERIFY(recipe);
        m_recipes.append(recipeDocumentInput(*m_catalog, *recipe));
    }
    const RecipePdfResult pdf = buildCookbookPdf(m_recipes, QDate(2026, 12, 14));
    QVERIFY2(pdf.ok(), qPrintable(pdf.error));
    m_path = m_dir.filePath(u"cookbook.pdf"_s);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf.bytes);
    file.close();
    const QString info = tool(u"pdfinfo"_s, {m_path});
    const QRegularExpressionMatch pages = QRegularExpression(u"Pages: +(\\d+)"_s).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    m_pages = pages.captured(1).toInt();
    QVERIFY(info.contains(u"Title:           My Brothwell cookbook\n"_s));
    QVERIFY(info.contains(u"Author:          Brothwell\n"_s));
    m_six = {m_path, m_pages, m_recipes, {}};
    QVERIFY(readStarts(&m_six));
    QVERIFY(writeBook({4, 5, 14, 23, 32}, u"five.pdf"_s, &m_five));
}

void TstCookbookPdf::contentsMatchThePages() {
    const QString title = pageText(1);
    QVERIFY2(title.contains(u"My Brothwell cookbook"_s), qPrintable(title));
    QVERIFY(title.contains(u"6 recipes"_s));
    QVERIFY(title.contains(u"14 December 2026"_s));

    // The contents: "{name}   {page}" per recipe, in the order given.
    const QString contents = pageText(2);
    QVERIFY(contents.contains(u"Contents"_s));
    QList<int> listed;
    for (const RecipeDocumentInput &input : m_recipes) {
        const QRegularExpressionMatch row =
            QRegularExpression(QRegularExpression::escape(input.recipe.name) + u" +(\\d+)\\n"_s)
                .match(contents);
        QVERIFY2(row.hasMatch(), qPrintable(input.recipe.name + u"\n"_s + contents));
        listed.append(row.captured(1).toInt());
    }

    // Where each title really is: the page whose text starts with it.
    for (qsizetype i = 0; i < m_recipes.size(); ++i) {
        const QString page = pageText(listed[i]).trimmed();
        QVERIFY2(page.startsWith(m_recipes[i].recipe.name),
                 qPrintable(u"page %1: "_s.arg(listed[i]) + page.left(200)));
        // A recipe runs until the next one starts, and no other page starts with its title.
        const int end = i + 1 < m_recipes.size() ? listed[i + 1] : m_pages + 1;
        QVERIFY(end > listed[i]);
        for (int p = listed[i] + 1; p < end; ++p) {
            const QString text = pageText(p).trimmed();
            QVERIFY(!text.startsWith(m_recipes[i].recipe.name) ||
                    text.startsWith(m_recipes[i].recipe.name + u" (continued)\n"_s));
        }
    }

    // Footers count the whole book, on every page after the title page.
    for (int p = 2; p <= m_pages; ++p)
        QVERIFY2(pageText(p).contains(QRegularExpression(u" %1/%2\\s*$"_s.arg(p).arg(m_pages))),
                 qPrintable(u"page %1"_s.arg(p)));

    // One outline entry per recipe, in order, each pointing at the recipe's first page; and a
    // link from each contents row to the same page.
    const QString xml = tool(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, m_path});
    const QRegularExpression item(u"<item page=\"(\\d+)\">([^<]*)</item>"_s);
    QList<int> outlinePages;
    QStringList outlineNames;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        outlinePages.append(m.captured(1).toInt());
        outlineNames.append(m.captured(2));
    }
    QStringList names;
    for (const RecipeDocumentInput &input : m_recipes)
        names.append(input.recipe.name.toHtmlEscaped());
    QCOMPARE(outlineNames, names);
    QCOMPARE(outlinePages, listed);
    const QRegularExpression link(u"<a href=\"[^\"]*#(\\d+)\">"_s);
    QList<int> linked;
    for (auto it = link.globalMatch(xml); it.hasNext();)
        linked.append(it.next().captured(1).toInt());
    for (const int page : listed)
        QVERIFY2(linked.contains(page), qPrintable(u"no link to page %1"_s.arg(page)));
}

void TstCookbookPdf::everyRecipeAsItsOwnDocumentLaysItOut() {
    // Each recipe spans as many pages in the book as its own document has.
    const QString contents = pageText(2);
    QList<int> listed;
    for (const RecipeDocumentInput &input : m_recipes)
        listed.append(
            QRegularExpression(QRegularExpression::escape(input.recipe.name) + u" +(\\d+)\\n"_s)
                .match(contents)
                .captured(1)
                .toInt());
    listed.append(m_pages + 1);
    for (qsizetype i = 0; i < m_recipes.size(); ++i) {
        const RecipePdfResult single = buildRecipePdf(m_recipes[i]);
        QVERIFY(single.ok());
        const QString path = m_dir.filePath(u"single%1.pdf"_s.arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(single.bytes);
        file.close();
        const int pages = QRegularExpression(u"Pages: +(\\d+)"_s)
                              .match(tool(u"pdfinfo"_s, {path}))
                              .captured(1)
                              .toInt();
        QCOMPARE(listed[i + 1] - listed[i], pages);
        // The first page reads the same, the footer aside.
        const QString own = tool(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
        const QString inBook = tool(u"pdftotext"_s, {u"-f"_s, QString::number(listed[i]), u"-l"_s,
                                                     QString::number(listed[i]), m_path, u"-"_s});
        const auto withoutFooter = [](QString text) {
            return text.remove(QRegularExpression(u"\\d+/\\d+"_s)).simplified();
        };
        QCOMPARE(withoutFooter(inBook), withoutFooter(own));
    }
}

void TstCookbookPdf::continuationPages_data() {
    QTest::addColumn<int>("book");
    QTest::newRow("six recipes") << 6;
    QTest::newRow("five recipes") << 5;
}

// Every page of a recipe after its first starts with "{name} (continued)" in small type; a
// chef's tip never stands alone on a page, it takes at least one line before it along.
void TstCookbookPdf::continuationPages() {
    QFETCH(int, book);
    const Book &b = book == 6 ? m_six : m_five;
    int continued = 0;
    for (qsizetype i = 0; i < b.recipes.size(); ++i) {
        const QString head = b.recipes[i].recipe.name + u" (continued)"_s;
        QVERIFY2(!pageText(b.path, b.starts[i]).contains(u"(continued)"_s),
                 qPrintable(u"page %1"_s.arg(b.starts[i])));
        for (int p = b.starts[i]; p < b.starts[i + 1]; ++p) {
            QStringList lines = pageText(b.path, p).split(u'\n');
            lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
            QVERIFY(!lines.isEmpty());
            if (p > b.starts[i]) {
                QVERIFY2(lines.first().trimmed() == head,
                         qPrintable(u"page %1 starts with: "_s.arg(p) + lines.first()));
                lines.removeFirst();
                ++continued;
            }
            const qsizetype tip = lines.indexOf(u"Chef's tip"_s);
            QVERIFY2(tip != 0, qPrintable(u"page %1 holds only the chef's tip"_s.arg(p)));
        }
    }
    QVERIFY(continued > 0);
    if (book == 5) {
        // Beef Pho's second page, which used to hold only the tip.
        QCOMPARE(b.recipes[1].recipe.name, u"Beef Pho"_s);
        const QString second = pageText(b.path, b.starts[1] + 1);
        QVERIFY2(second.contains(u"Chef's tip"_s) && second.contains(u"6."_s), qPrintable(second));
    }
}

// The footer's address is a link to the product page on every page that has a footer, as the
// contents rows are links to the recipes: each page's link area covers the address and not
// the product name before it.
void TstCookbookPdf::footerAddressIsALink() {
    const QString address = AppLinks::productPage();
    const QString xml = tool(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, m_five.path});
    QStringList pages = xml.split(u"<page number="_s);
    pages.removeFirst();
    QCOMPARE(pages.size(), m_five.pages);
    for (int p = 1; p <= m_five.pages; ++p) // the title page has no footer
        QCOMPARE(pages[p - 1].count(u"<a href=\""_s + address + u"\">"_s), p == 1 ? 0 : 1);

    // The annotations in the file, in PDF space (y upwards), against the words' boxes.
    QFile file(m_five.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(file.readAll());
    static const QRegularExpression annotation(
        u"/Rect \\[ *([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) *\\][^>]*/S /URI\\s*/URI \\(([^)]*)\\)"_s);
    QList<QRectF> areas;
    for (auto it = annotation.globalMatch(bytes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QCOMPARE(m.captured(5), address);
        areas.append(QRectF(QPointF(m.captured(1).toDouble(), 792 - m.captured(4).toDouble()),
                            QPointF(m.captured(3).toDouble(), 792 - m.captured(2).toDouble())));
    }
    QCOMPARE(areas.size(), m_five.pages - 1);
    const QString words =
        tool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"3"_s, u"-l"_s, u"3"_s, m_five.path, u"-"_s});
    const auto box = [&](const QString &word) {
        const QRegularExpressionMatch m =
            QRegularExpression(u"xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                               u"yMax=\"([0-9.]+)\">"_s +
                               QRegularExpression::escape(word) + u"</word>"_s)
                .match(words);
        return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    };
    const QRectF url = box(address);
    const QRectF name = box(u"Brothwell"_s);
    QVERIFY(url.isValid() && name.isValid());
    for (const QRectF &area : areas) {
        QVERIFY2(
            area.adjusted(-1, -1, 1, 1).contains(url),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
        QVERIFY(area.left() > name.right());
    }
}

void TstCookbookPdf::emptyCookbookIsAnError() {
    const RecipePdfResult pdf = buildCookbookPdf({}, QDate(2026, 12, 14));
    QVERIFY(!pdf.ok());
    QVERIFY(pdf.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TstCookbookPdf)
#include "tst_cookbook_pdf.moc"
