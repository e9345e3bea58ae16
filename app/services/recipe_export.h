#pragma once

#include "domain/recipe.h"
#include "domain/sauce.h"
#include "domain/scale_factor.h"
#include "services/platform.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A recipe, with its master sauce and its alcohol words, as plain text and as a PDF document.

// The share text: name, meta line, the alcohol warning when there are alcohol words, the
// ingredients, the master sauce block when there is a sauce, the numbered steps, the tip when
// there is one, and the footer with the product page. Lines end with "\n"; the footer has none.
// At another factor than 1 the recipe's ingredients are scaled and "Amounts ×{factor}" follows
// the meta line; the sauce's lines stay as they are.
[[nodiscard]] QString recipeShareText(const Recipe &recipe, const Sauce *sauce,
                                      const QStringList &alcohol, ScaleFactor scale = {});

// Why this build cannot make documents at all (print them or save them as PDF), in words for
// the user; empty where it can. Failures of one document are that document's result instead.
[[nodiscard]] QString documentsUnavailableReason();
inline constexpr char kDocumentsUnavailableOnWindows[] =
    "Printing and saving as PDF are not available in this version of the Windows program.";

// The finished document's bytes, or why there are none.
struct RecipePdfResult {
    QByteArray bytes;
    QString error; // empty on success
    int pages = 0;

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// One recipe as its document shows it: the recipe, its master sauce (none when the catalog
// has none), its alcohol words and the factor of its amounts. Options that change how one
// recipe is shown belong here, so that the single document and the cookbook pass them alike.
struct RecipeDocumentInput {
    Recipe recipe;
    std::optional<Sauce> sauce;
    QStringList alcohol;
    ScaleFactor scale;

    [[nodiscard]] const Sauce *saucePtr() const { return sauce ? &*sauce : nullptr; }
};

class Catalog;
// A recipe of `catalog` with its master sauce and alcohol words from the same catalog.
[[nodiscard]] RecipeDocumentInput recipeDocumentInput(const Catalog &catalog, const Recipe &recipe);

// Builds the PDF on US Letter pages with the fonts and the photo read afresh from the asset
// bundle. A photo that is missing or cannot be decoded leaves the document without one; a font
// that cannot be loaded or a builder failure is an error. Safe to call from any thread.
// `scale` as for the share text: scaled recipe ingredients, and "Amounts ×{factor}" in the
// title block under the meta line.
[[nodiscard]] RecipePdfResult buildRecipePdf(const Recipe &recipe, const Sauce *sauce,
                                             const QStringList &alcohol, ScaleFactor scale = {});

[[nodiscard]] RecipePdfResult buildRecipePdf(const RecipeDocumentInput &input);

// buildRecipePdf on a worker thread. The recipe and sauce are copied.
[[nodiscard]] QFuture<RecipePdfResult> recipePdf(const Recipe &recipe, const Sauce *sauce,
                                                 const QStringList &alcohol,
                                                 ScaleFactor scale = {});
[[nodiscard]] QFuture<RecipePdfResult> recipePdf(const RecipeDocumentInput &input);

// The document's file name: the recipe name without \ / : * ? " < > | and with ".pdf" after it.
[[nodiscard]] QString recipePdfName(const Recipe &recipe);

// "My Brothwell cookbook": the cookbook's title, on its title page and in its information.
inline constexpr auto kCookbookTitle = "My Brothwell cookbook";

// A cookbook: a title page (the title, the number of recipes, `date`), the contents (every
// recipe with the page it starts on, each entry a link there), then every recipe from a new
// page in the single-recipe layout. The footers number the pages of the whole book; the
// outline has one entry per recipe. Photos are decoded one recipe at a time. Fails for an
// empty list, a font that cannot be loaded or a builder failure. Safe on any thread.
[[nodiscard]] RecipePdfResult buildCookbookPdf(const QList<RecipeDocumentInput> &recipes,
                                               const QDate &date);
// buildCookbookPdf on a worker thread.
[[nodiscard]] QFuture<RecipePdfResult> cookbookPdf(const QList<RecipeDocumentInput> &recipes,
                                                   const QDate &date);
// "My Brothwell cookbook.pdf".
[[nodiscard]] QString cookbookPdfName();

// The same documents drawn page by page onto a printer's device (DevicePrintJob), where the
// platform prints that way; the pages are those of the PDF. Empty on success, else the reason.
// Safe on any thread, one job per device at a time.
[[nodiscard]] QString drawRecipeOnDevice(const RecipeDocumentInput &input,
                                         const DevicePrintJob &job);
[[nodiscard]] QString drawCookbookOnDevice(const QList<RecipeDocumentInput> &recipes,
                                           const QDate &date, const DevicePrintJob &job);
