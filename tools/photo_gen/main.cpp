// photo_gen: paints every recipe's photo and thumbnail and the application icon.
//
//   photo_gen <assets dir> [--only <id> | --icons] [--preview <dir>]
//
// Reads <assets dir>/data/recipes.json and writes <assets dir>/recipes/NN.webp (1080 x 1080),
// NN_thumb.webp (600 x 600), <assets dir>/branding/app_icon.png (512 x 512) and the smaller
// icons desktops look for, <assets dir>/branding/app_icon_<side>.png. --icons paints only the
// icons. --preview also writes PNG copies for looking at.

#include "bowl_painter.h"
#include "bowl_scene.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr int kPhotoSide = 1080;
constexpr int kThumbSide = 600;
constexpr int kIconSide = 512;
// Each size is painted on its own rather than scaled down from the large one, so that the
// small ones stay sharp.
constexpr int kSmallIconSides[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWebpQuality = 80;

// A value that is missing or not an array gives an empty list, and an element that is not a string
// becomes an empty string.
QStringList strings(const QJsonValue &v) {
    QStringList out;
    for (const QJsonValue &s : v.toArray())
        out << s.toString();
    return out;
}

// A negative quality leaves the writer's default in place, which is how the icons are written. A
// failure is reported on err and returned, so the caller can go on with the next image.
bool write(const QImage &image, const QString &path, const char *format, int quality,
           QTextStream &err) {
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        err << "photo_gen: cannot write " << path << ": " << writer.errorString() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Painting needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it. A value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("assets", "The assets directory (holding data/recipes.json).");
    QCommandLineOption only("only", "Paint only the recipe with this id.", "id");
    QCommandLineOption icons("icons", "Paint only the application icons.");
    QCommandLineOption preview("preview", "Also write PNG copies into this directory.", "dir");
    parser.addOption(only);
    parser.addOption(icons);
    parser.addOption(preview);
    // Ends the program by itself for --help and for unknown options.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // Checked before any painting, so a missing plugin is reported once and not for every recipe.
    // It applies to --icons as well.
    if (!QImageWriter::supportedImageFormats().contains("webp")) {
        err << "photo_gen: Qt has no WebP writer (install qt6-image-formats-plugins)" << Qt::endl;
        return 1;
    }

    const QDir assets(parser.positionalArguments().first());
    QFile file(assets.filePath("data/recipes.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "photo_gen: cannot read " << file.fileName() << Qt::endl;
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A failed parse yields a null document, which is not an array either, so this one test covers
    // broken JSON and JSON of another shape.
    if (!doc.isArray()) {
        err << "photo_gen: " << file.fileName()
            << " is not a JSON array: " << parseError.errorString() << Qt::endl;
        return 1;
    }
    assets.mkpath("recipes");
    assets.mkpath("branding");
    const QString previewDir = parser.value(preview);
    if (!previewDir.isEmpty())
        QDir().mkpath(previewDir);

    bool ok = true;
    // With --icons the list is empty and the loop below does nothing, though the recipe file must
    // still be readable.
    const QJsonArray recipes = parser.isSet(icons) ? QJsonArray() : doc.array();
    for (const QJsonValue &v : recipes) {
        const QJsonObject o = v.toObject();
        RecipeText r;
        r.id = o.value("id").toInteger();
        // Compared as text: --only 7 finds recipe 7, while --only 07 finds nothing.
        if (parser.isSet(only) && QString::number(r.id) != parser.value(only))
            continue;
        r.name = o.value("name").toString();
        r.category = o.value("category").toString();
        r.protein = o.value("protein").toString();
        r.ingredients = strings(o.value("ingredients"));
        r.instructions = strings(o.value("instructions"));
        r.alt = o.value("alt").toString();

        // The full path of one recipe: texts to scene, scene to pixels.
        const QImage photo = paintBowl(bowlSceneFor(r), kPhotoSide);
        // The thumbnail is scaled down from the finished photo, so the two always show the same
        // picture. Both are square, so ignoring the aspect ratio distorts nothing.
        const QImage thumb =
            photo.scaled(kThumbSide, kThumbSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Pads with zeros to at least two digits: 7 gives "07", 12 stays "12" and 123 stays "123".
        const QString base = QStringLiteral("%1").arg(r.id, 2, 10, QLatin1Char('0'));
        const QString photoPath = assets.filePath("recipes/" + base + ".webp");
        const QString thumbPath = assets.filePath("recipes/" + base + "_thumb.webp");
        // write stands on the left of && on purpose: with ok first, one earlier failure would skip
        // every later file.
        ok = write(photo, photoPath, "webp", kWebpQuality, err) && ok;
        ok = write(thumb, thumbPath, "webp", kWebpQuality, err) && ok;
        if (!previewDir.isEmpty())
            photo.save(QDir(previewDir).filePath(base + ".png"));
        // Sizes are read back from the files on disk, and whole-number division rounds them down
        // to full KB.
        out << base << "  " << QFileInfo(photoPath).size() / 1024 << " KB, thumb "
            << QFileInfo(thumbPath).size() / 1024 << " KB  " << r.name << Qt::endl;
    }

    // Painting a single recipe leaves the icons alone.
    if (!parser.isSet(only)) {
        QList<std::pair<int, QString>> iconFiles{{kIconSide, QStringLiteral("app_icon.png")}};
        for (const int side : kSmallIconSides)
            iconFiles.append({side, QStringLiteral("app_icon_%1.png").arg(side)});
        // The large icon keeps the plain name and the smaller ones carry their side, such as
        // app_icon_48.png.
        for (const auto &[side, name] : iconFiles) {
            const QString iconPath = assets.filePath("branding/" + name);
            ok = write(paintAppIcon(side), iconPath, "png", -1, err) && ok;
            if (!previewDir.isEmpty())
                QFile::copy(iconPath, QDir(previewDir).filePath(name));
            out << name << "  " << QFileInfo(iconPath).size() << " bytes" << Qt::endl;
        }
    }
    // One failed write is enough for exit code 1, even though the remaining files were still
    // attempted; wrong usage gives 2.
    return ok ? 0 : 1;
}
