#pragma once

#include "services/recipe_export.h"

#include <QDate>
#include <QList>

// The document builder module (libbrothwell_pdf.so, beside the application library): cairo,
// Pango and their libraries, opened on the first document. Each entry writes the finished
// document, or the reason there is none, into `result`.
#ifdef Q_OS_WIN
inline constexpr char kDocumentBuilderModule[] = "brothwell_pdf.dll";
#else
inline constexpr char kDocumentBuilderModule[] = "libbrothwell_pdf.so";
#endif

extern "C" {
Q_DECL_EXPORT void brothwell_build_recipe_pdf(const RecipeDocumentInput &input,
                                              RecipePdfResult &result);
Q_DECL_EXPORT void brothwell_build_cookbook_pdf(const QList<RecipeDocumentInput> &recipes,
                                                const QDate &date, RecipePdfResult &result);
// Where the builder can draw onto a printer's device (Windows): the same pages, onto
// `job.deviceContext`. `error` is left empty on success.
Q_DECL_EXPORT void brothwell_draw_recipe(const RecipeDocumentInput &input,
                                         const DevicePrintJob &job, QString &error);
Q_DECL_EXPORT void brothwell_draw_cookbook(const QList<RecipeDocumentInput> &recipes,
                                           const QDate &date, const DevicePrintJob &job,
                                           QString &error);
}

using BuildRecipePdfEntry = void (*)(const RecipeDocumentInput &, RecipePdfResult &);
using BuildCookbookPdfEntry = void (*)(const QList<RecipeDocumentInput> &, const QDate &,
                                       RecipePdfResult &);
using DrawRecipeEntry = void (*)(const RecipeDocumentInput &, const DevicePrintJob &, QString &);
using DrawCookbookEntry = void (*)(const QList<RecipeDocumentInput> &, const QDate &,
                                   const DevicePrintJob &, QString &);
