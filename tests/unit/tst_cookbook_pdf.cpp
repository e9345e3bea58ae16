#include "data/catalog_repository.h"
#include "services/recipe_export.h"

#include <QFile>
#include <QProcess>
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
    void emptyCookbookIsAnError();

private:
    static QString tool(const QString &program, const QStringList &args);
    [[nodiscard]] QString pageText(int page) const;

    std::shared_ptr<const Catalog> m_catalog;
    QList<RecipeDocumentInput> m_recipes;
    QTemporaryDir m_dir;
    QString m_path;
    int m_pages = 0;
};

QString TstCookbookPdf::tool(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString TstCookbookPdf::pageText(int page) const {
    const QString n = QString::number(page);
    return tool(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, n, u"-l"_s, n, m_path, u"-"_s});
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
        for (int p = listed[i] + 1; p < end; ++p)
            QVERIFY(!pageText(p).trimmed().startsWith(m_recipes[i].recipe.name));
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

void TstCookbookPdf::emptyCookbookIsAnError() {
    const RecipePdfResult pdf = buildCookbookPdf({}, QDate(2026, 12, 14));
    QVERIFY(!pdf.ok());
    QVERIFY(pdf.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TstCookbookPdf)
#include "tst_cookbook_pdf.moc"
