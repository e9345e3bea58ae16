/*
 * Turns two JSON texts, one of recipes and one of sauces, into a single shared Catalog, or into
 * the message of the first fault met. The public entry points differ only in where the bytes come
 * from: each fills two Source values and passes them to build. There decodeArray parses a text and
 * checks its outer shape, and convert turns its elements into records. A read fault does not stop
 * the flow at once but travels inside the Source until build looks at it.
 */
#include "catalog_repository.h"

#include "domain/json_value.h"

#include <QFile>

#include <optional>

namespace {

struct Source {
    QString name;
    QByteArray storage; // the bytes when read from a file
    // What build decodes: a view of storage after a file read, or of the caller's memory in
    // fromBytes, where storage stays empty.
    QByteArrayView bytes;
    QString readError; // empty when the bytes were read
};

Source readFile(const QString &path, QString name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {
            std::move(name), {}, {}, QStringLiteral("cannot be read (%1)").arg(file.errorString())};
    Source source{std::move(name), file.readAll(), {}, QString()};
    // readAll returns whatever it got before a fault, so only the file's error state tells a short
    // read from a whole one.
    if (file.error() != QFileDevice::NoError)
        source.readError = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    // The view stays valid when the Source is moved, since a QByteArray keeps its data on the heap
    // and a move hands over the same block.
    source.bytes = source.storage;
    return source;
}

// The file's top-level array, or the message of why it is not one.
std::optional<json::Value> decodeArray(const QString &name, QByteArrayView bytes, QString &error) {
    json::ParseError parseError;
    std::optional<json::Value> doc = json::parse(bytes, &parseError);
    if (!doc) {
        error = name + QStringLiteral(": not valid JSON at ") + parseError.toString();
        return std::nullopt;
    }
    if (!doc->isArray()) {
        error = name + QStringLiteral(": the top level must be an array");
        return std::nullopt;
    }
    return doc;
}

// Stops at the first element that fromJson refuses; out then still holds the records before it, so
// the caller must drop it.
template <typename Record>
bool convert(const QString &name, const json::Value &array, QList<Record> &out, QString &error) {
    const auto &items = array.items();
    out.reserve(qsizetype(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        QString message;
        std::optional<Record> record = Record::fromJson(items[i], &message);
        if (!record) {
            error = QStringLiteral("%1: element %2: %3").arg(name).arg(i).arg(message);
            return false;
        }
        out.append(std::move(*record));
    }
    return true;
}

// The order of the checks decides which fault is reported: both texts must be read and parsed
// before an element is converted, so broken JSON in the sauces hides a bad recipe.
CatalogLoadResult build(const Source &recipesSource, const Source &saucesSource) {
    QString error;
    if (!recipesSource.readError.isEmpty())
        return CatalogLoadResult::failure(recipesSource.name + QStringLiteral(": ") +
                                          recipesSource.readError);
    const auto recipesArray = decodeArray(recipesSource.name, recipesSource.bytes, error);
    if (!recipesArray)
        return CatalogLoadResult::failure(error);
    if (!saucesSource.readError.isEmpty())
        return CatalogLoadResult::failure(saucesSource.name + QStringLiteral(": ") +
                                          saucesSource.readError);
    const auto saucesArray = decodeArray(saucesSource.name, saucesSource.bytes, error);
    if (!saucesArray)
        return CatalogLoadResult::failure(error);

    QList<Recipe> recipes;
    if (!convert(recipesSource.name, *recipesArray, recipes, error))
        return CatalogLoadResult::failure(error);
    QList<Sauce> sauces;
    if (!convert(saucesSource.name, *saucesArray, sauces, error))
        return CatalogLoadResult::failure(error);
    return CatalogLoadResult::success(
        std::make_shared<const Catalog>(std::move(recipes), std::move(sauces)));
}

} // namespace

CatalogLoadResult CatalogRepository::load() const {
    // The resource paths without ":/" are the names the catalog format uses.
    const QString recipes = QString::fromLatin1(recipesResource);
    const QString sauces = QString::fromLatin1(saucesResource);
    return build(readFile(recipes, recipes.mid(2)), readFile(sauces, sauces.mid(2)));
}

CatalogLoadResult CatalogRepository::loadFiles(const QString &recipesPath,
                                               const QString &saucesPath) {
    return build(readFile(recipesPath, recipesPath), readFile(saucesPath, saucesPath));
}

CatalogLoadResult CatalogRepository::fromBytes(QByteArrayView recipesJson,
                                               QByteArrayView saucesJson,
                                               const QString &recipesName,
                                               const QString &saucesName) {
    // No bytes are copied here, so the caller's buffers must live until build returns.
    return build(Source{recipesName, {}, recipesJson, QString()},
                 Source{saucesName, {}, saucesJson, QString()});
}
