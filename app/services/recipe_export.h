#pragma once

#include "domain/scale_factor.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

struct Recipe;
struct Sauce;

// A recipe, with its master sauce and its alcohol words, as plain text and as a PDF document.

// The share text: name, meta line, the alcohol warning when there are alcohol words, the
// ingredients, the master sauce block when there is a sauce, the numbered steps, the tip when
// there is one, and the footer with the product page. Lines end with "\n"; the footer has none.
// At another factor than 1 the recipe's ingredients are scaled and "Amounts ×{factor}" follows
// the meta line; the sauce's lines stay as they are.
[[nodiscard]] QString recipeShareText(const Recipe &recipe, const Sauce *sauce,
                                      const QStringList &alcohol, ScaleFactor scale = {});

// The finished document's bytes, or why there are none.
struct RecipePdfResult {
    QByteArray bytes;
    QString error; // empty on success

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Builds the PDF on US Letter pages with the fonts and the photo read afresh from the asset
// bundle. A photo that is missing or cannot be decoded leaves the document without one; a font
// that cannot be loaded or a builder failure is an error. Safe to call from any thread.
// `scale` as for the share text: scaled recipe ingredients, and "Amounts ×{factor}" in the
// title block under the meta line.
[[nodiscard]] RecipePdfResult buildRecipePdf(const Recipe &recipe, const Sauce *sauce,
                                             const QStringList &alcohol, ScaleFactor scale = {});

// buildRecipePdf on a worker thread. The recipe and sauce are copied.
[[nodiscard]] QFuture<RecipePdfResult> recipePdf(const Recipe &recipe, const Sauce *sauce,
                                                 const QStringList &alcohol,
                                                 ScaleFactor scale = {});

// The document's file name: the recipe name without \ / : * ? " < > | and with ".pdf" after it.
[[nodiscard]] QString recipePdfName(const Recipe &recipe);
