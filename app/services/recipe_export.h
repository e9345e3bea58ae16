#pragma once

#include <QString>
#include <QStringList>

struct Recipe;
struct Sauce;

// A recipe, with its master sauce and its alcohol words, as plain text and as a PDF document.

// The share text: name, meta line, the alcohol warning when there are alcohol words, the
// ingredients, the master sauce block when there is a sauce, the numbered steps, the tip when
// there is one, and the footer with the product page. Lines end with "\n"; the footer has none.
[[nodiscard]] QString recipeShareText(const Recipe &recipe, const Sauce *sauce,
                                      const QStringList &alcohol);

// The document's file name: the recipe name without \ / : * ? " < > | and with ".pdf" after it.
[[nodiscard]] QString recipePdfName(const Recipe &recipe);
