#pragma once

#include "domain/catalog.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

// The outcome of a catalog load: the catalog, or the message of the first fault found.
struct CatalogLoadResult {
    std::shared_ptr<const Catalog> catalog; // null on failure
    QString error;                          // empty on success

    [[nodiscard]] bool ok() const { return catalog != nullptr; }
    [[nodiscard]] static CatalogLoadResult success(std::shared_ptr<const Catalog> catalog) {
        return {std::move(catalog), QString()};
    }
    [[nodiscard]] static CatalogLoadResult failure(QString error) {
        return {nullptr, std::move(error)};
    }
};

// Reads the two catalog files and builds the Catalog. Stateless and safe to call from any
// thread. Any fault fails the whole load; the message names the file, the element (by its
// zero-based index in the array) and the key at fault, for example
// "assets/data/recipes.json: element 3: \"id\" must be an integer".
class CatalogRepository final {
public:
    // The shipped files in the application's resources.
    static constexpr auto recipesResource = ":/assets/data/recipes.json";
    static constexpr auto saucesResource = ":/assets/data/sauces.json";

    [[nodiscard]] CatalogLoadResult load() const;

    // The same load from two files on disk (or in resources); messages name the paths given.
    [[nodiscard]] static CatalogLoadResult loadFiles(const QString &recipesPath,
                                                     const QString &saucesPath);

    // The same load from the files' bytes; the names are used in messages.
    [[nodiscard]] static CatalogLoadResult
    fromBytes(QByteArrayView recipesJson, QByteArrayView saucesJson,
              const QString &recipesName = QStringLiteral("assets/data/recipes.json"),
              const QString &saucesName = QStringLiteral("assets/data/sauces.json"));
};
