// The recipe document and the cookbook, built by the document builder module. The module is
// opened the first time a document is asked for and stays loaded; its libraries (cairo, Pango)
// never weigh on the start of the application.
#include "recipe_export.h"

#include "domain/catalog.h"
#include "services/app_library.h"
#include "services/pdf_builder/recipe_document_module.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// The failure returns in loadBuilder fill the first three members by position, so `error` must
// stay third and the drawing entries after it.
struct DocumentBuilder {
    BuildRecipePdfEntry recipe = nullptr;
    BuildCookbookPdfEntry cookbook = nullptr;
    QString error; // why there is no builder; empty when there is one
    // Only where the builder draws onto printers' devices.
    DrawRecipeEntry drawRecipe = nullptr;
    DrawCookbookEntry drawCookbook = nullptr;
};

// Resolves the module's entry points by name. Each failure gives null PDF entries and a non-empty
// error, which is what the callers below rely on.
DocumentBuilder loadBuilder() {
    const QString folder = appLibraryFolder();
    if (folder.isEmpty())
        return {nullptr, nullptr, u"the document builder cannot be found"_s};
    const QString path = folder + u'/' + QString::fromLatin1(kDocumentBuilderModule);
    // Never closed: the entries stay valid for the life of the process.
    QString why;
    void *module = openModule(path, &why);
    if (!module)
        return {nullptr, nullptr, u"the document builder cannot be loaded: "_s + why};
    DocumentBuilder builder;
    builder.recipe =
        reinterpret_cast<BuildRecipePdfEntry>(moduleSymbol(module, "brothwell_build_recipe_pdf"));
    builder.cookbook = reinterpret_cast<BuildCookbookPdfEntry>(
        moduleSymbol(module, "brothwell_build_cookbook_pdf"));
    // Both PDF entries are required. With only one found the whole builder is refused, so a caller
    // that finds its own entry null also finds a reason in `error`.
    if (!builder.recipe || !builder.cookbook)
        return {nullptr, nullptr, u"the document builder is incomplete: "_s + path};
    // The drawing entries may be missing without failing the load; the two draw functions check
    // for them.
    builder.drawRecipe =
        reinterpret_cast<DrawRecipeEntry>(moduleSymbol(module, "brothwell_draw_recipe"));
    builder.drawCookbook =
        reinterpret_cast<DrawCookbookEntry>(moduleSymbol(module, "brothwell_draw_cookbook"));
    return builder;
}

// Worker threads may ask at the same moment: one loads while the others wait, and afterwards the
// builder is only read. A failed load is kept too, so later calls return the same error without
// trying again.
const DocumentBuilder &documentBuilder() {
    static DocumentBuilder builder;
    static std::once_flag once;
    std::call_once(once, [] { builder = loadBuilder(); });
    return builder;
}

} // namespace

// Looks only for the module's file and does not load it. A module that is present but fails to
// load shows up later as the error of the document asked for.
QString documentsUnavailableReason() {
#ifdef Q_OS_WIN
    // A Windows program built without the document builder's libraries ships without it.
    if (!QFile::exists(appLibraryFolder() + u'/' + QString::fromLatin1(kDocumentBuilderModule)))
        return QString::fromUtf8(kDocumentsUnavailableOnWindows);
#endif
    return {};
}

// The sauce is copied out of the catalog, so the input holds no pointer to it; a recipe whose
// sauce is not found gets none. The scale is left at its default.
RecipeDocumentInput recipeDocumentInput(const Catalog &catalog, const Recipe &recipe) {
    const Sauce *sauce = catalog.sauce(recipe.sauceId);
    return {recipe,
            sauce ? std::optional<Sauce>(*sauce) : std::nullopt,
            catalog.alcoholForRecipe(recipe),
            {}};
}

RecipePdfResult buildRecipePdf(const Recipe &recipe, const Sauce *sauce, const QStringList &alcohol,
                               ScaleFactor scale) {
    return buildRecipePdf(RecipeDocumentInput{
        recipe, sauce ? std::optional<Sauce>(*sauce) : std::nullopt, alcohol, scale});
}

// The module fills `result` in place. Without a builder the result carries the load error, so ok()
// is false and there are no bytes.
RecipePdfResult buildRecipePdf(const RecipeDocumentInput &input) {
    const DocumentBuilder &builder = documentBuilder();
    if (!builder.recipe)
        return {{}, builder.error};
    RecipePdfResult result;
    builder.recipe(input, result);
    return result;
}

RecipePdfResult buildCookbookPdf(const QList<RecipeDocumentInput> &recipes, const QDate &date) {
    const DocumentBuilder &builder = documentBuilder();
    if (!builder.cookbook)
        return {{}, builder.error};
    RecipePdfResult result;
    builder.cookbook(recipes, date, result);
    return result;
}

QString drawRecipeOnDevice(const RecipeDocumentInput &input, const DevicePrintJob &job) {
    const DocumentBuilder &builder = documentBuilder();
    // This check must come before the one for drawing: a loaded builder that cannot draw has an
    // empty `error`, and returning that would read as success.
    if (!builder.recipe)
        return builder.error;
    if (!builder.drawRecipe)
        return u"this document builder cannot draw onto a printer"_s;
    QString error;
    builder.drawRecipe(input, job, error);
    return error;
}

QString drawCookbookOnDevice(const QList<RecipeDocumentInput> &recipes, const QDate &date,
                             const DevicePrintJob &job) {
    const DocumentBuilder &builder = documentBuilder();
    // Same order as in drawRecipeOnDevice, for the same reason.
    if (!builder.cookbook)
        return builder.error;
    if (!builder.drawCookbook)
        return u"this document builder cannot draw onto a printer"_s;
    QString error;
    builder.drawCookbook(recipes, date, job, error);
    return error;
}

QFuture<RecipePdfResult> cookbookPdf(const QList<RecipeDocumentInput> &recipes, const QDate &date) {
    // The list and date are captured by value, since the caller's may be gone when the worker
    // runs. The first load of the module then also happens on the worker.
    return QtConcurrent::run([recipes, date] { return buildCookbookPdf(recipes, date); });
}

QString cookbookPdfName() {
    return QString::fromUtf8(kCookbookTitle) + u".pdf"_s;
}

// The sauce behind the pointer is copied before the task is queued, so the caller need not keep it
// alive until the future finishes.
QFuture<RecipePdfResult> recipePdf(const Recipe &recipe, const Sauce *sauce,
                                   const QStringList &alcohol, ScaleFactor scale) {
    return recipePdf(RecipeDocumentInput{
        recipe, sauce ? std::optional<Sauce>(*sauce) : std::nullopt, alcohol, scale});
}

QFuture<RecipePdfResult> recipePdf(const RecipeDocumentInput &input) {
    return QtConcurrent::run([input] { return buildRecipePdf(input); });
}
