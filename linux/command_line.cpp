/*
 * Turns the program's arguments into one CommandLine value and carries out the actions that need
 * no window. parse() walks the list once and reports a bad argument by returning a value whose
 * action is Usage. runCommand() settles help, version and usage errors first, then loads the
 * catalog for the actions that work on recipes. A PDF is built whole in memory before
 * writeDocument() chooses between standard output and a file, so a failed build leaves the target
 * untouched. The helpers return an exit status that their callers pass straight up.
 */
#include "command_line.h"

#include "data/catalog_repository.h"
#include "data/user_data_repository.h"
#include "services/document_file.h"
#include "services/recipe_export.h"

#include <QTextStream>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's own options: those that take a value, and those that do not. Either form, "-x" or
// "--x", reaches the application object unchanged.
const QStringList kQtValueOptions{u"platform"_s,
                                  u"platformpluginpath"_s,
                                  u"platformtheme"_s,
                                  u"plugin"_s,
                                  u"qwindowgeometry"_s,
                                  u"qwindowtitle"_s,
                                  u"qwindowicon"_s,
                                  u"display"_s,
                                  u"geometry"_s,
                                  u"style"_s,
                                  u"stylesheet"_s,
                                  u"session"_s,
                                  u"name"_s,
                                  u"title"_s};
const QStringList kQtFlags{u"reverse"_s, u"nograb"_s, u"dograb"_s, u"sync"_s, u"widgetcount"_s};

// "-platform" / "--platform" -> "platform"; an option with "=value" keeps only its name.
QString qtOptionName(const QString &arg) {
    QString name = arg.mid(arg.startsWith(u"--"_s) ? 2 : 1);
    return name.section(u'=', 0, 0);
}

// Tells a negative id from an option: "-5" passes, "-x" does not. A number outside the 64-bit
// range does not pass either.
bool isNumber(const QString &text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// Starts from a fresh CommandLine, so nothing parsed before the mistake is carried along with the
// error.
CommandLine usage(QString error) {
    CommandLine c;
    c.action = CommandLine::Action::Usage;
    c.error = std::move(error);
    return c;
}

// Recipe ids are 64-bit integers; anything else names no recipe.
const Recipe *findRecipe(const Catalog &catalog, const QString &id) {
    // toLongLong() gives 0 for text it cannot read, so without `ok` an id such as "abc" would look
    // up recipe 0.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok ? catalog.recipe(value) : nullptr;
}

} // namespace

// The action starts as Window and may change once; that is how a second action is noticed.
// Branches that take operands move `i` onto the last one, and the loop's own increment then steps
// past it.
CommandLine CommandLine::parse(const QStringList &args) {
    CommandLine c;
    bool scaled = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--scale"_s || arg.startsWith(u"--scale="_s)) {
            const bool joined = arg.contains(u'=');
            if (!joined && i + 1 >= args.size())
                return usage(u"--scale needs a factor."_s);
            // In the joined form everything after the first "=" is the value, so "--scale=2" gives
            // "2" and "--scale=" an empty text. In the other form the next argument is consumed
            // here.
            const QString value = joined ? arg.section(u'=', 1) : args.at(++i);
            const std::optional<ScaleFactor> factor = ScaleFactor::fromDecimal(value);
            if (!factor)
                return usage(u"Scale must be one of 0.5, 1, 1.5, 2, 3, 4."_s);
            if (scaled)
                return usage(u"--scale may be given once."_s);
            scaled = true;
            c.scale = *factor;
            continue;
        }
        // Returns the new state instead of changing `c`, so a mistake comes back as a Usage value
        // for the caller to assign. It does advance `i`, which is captured by reference, past the
        // operands.
        const auto own = [&](Action action, qsizetype operands) {
            if (c.action != Action::Window)
                return usage(u"Only one of --help, --version, --share-text, --export-pdf and "
                             u"--export-cookbook may be given."_s);
            // The last operand sits at i + operands. For "--export-pdf 12", i is 0 and the size 2,
            // so 0 + 2 >= 2 reports the missing file. Operands are taken as they stand, even with
            // a leading "-", which lets "-" be the file.
            if (i + operands >= args.size())
                return usage(arg + u" needs "_s +
                             (operands == 1 ? u"a recipe id."_s : u"a recipe id and a file."_s));
            // Copying `c` keeps a --scale that was given before the action.
            CommandLine next = c;
            next.action = action;
            if (operands >= 1)
                next.recipeId = args.at(i + 1);
            if (operands >= 2)
                next.file = args.at(i + 2);
            i += operands;
            return next;
        };
        if (arg == u"--help"_s || arg == u"-h"_s)
            c = own(Action::Help, 0);
        else if (arg == u"--version"_s)
            c = own(Action::Version, 0);
        else if (arg == u"--share-text"_s)
            c = own(Action::ShareText, 1);
        else if (arg == u"--export-pdf"_s)
            c = own(Action::ExportPdf, 2);
        else if (arg == u"--export-cookbook"_s) {
            // An action is already set, so own() is called just for its "Only one of" error.
            if (c.action != Action::Window)
                c = own(Action::ExportCookbook, 0);
            else if (i + 1 >= args.size())
                return usage(arg + u" needs a file."_s);
            else {
                // In "--export-cookbook out.pdf 5 -3 --style x" the file is out.pdf and the ids
                // are 5 and -3. "--style" ends the list and goes through the main loop as usual.
                c.action = Action::ExportCookbook;
                c.file = args.at(++i);
                // The ids that follow: anything that is no option (a negative number counts
                // as an id, one that names no recipe).
                while (i + 1 < args.size() &&
                       (!args.at(i + 1).startsWith(u'-') || isNumber(args.at(i + 1))))
                    c.cookbookIds.append(args.at(++i));
            }
        } else if (arg.startsWith(u'-') && arg.size() > 1 &&
                   kQtValueOptions.contains(qtOptionName(arg))) {
            // The value is skipped so that it is not taken for an unexpected argument. With
            // "=value" the first test fails and `i` stays where it is.
            if (!arg.contains(u'=') && ++i >= args.size())
                return usage(arg + u" needs a value."_s);
        } else if (arg.startsWith(u'-') && arg.size() > 1 &&
                   (kQtFlags.contains(qtOptionName(arg)) ||
                    qtOptionName(arg).startsWith(u"qmljsdebugger"_s))) {
            continue;
        } else if (arg.startsWith(u'-')) {
            return usage(u"Unknown option "_s + arg + u'.');
        } else {
            return usage(u"Unexpected argument "_s + arg + u'.');
        }
        // An error from own() arrives in `c`. Parsing stops here, before a later argument can
        // replace the message.
        if (c.action == Action::Usage)
            return c;
    }
    // Checked after the loop because --scale may come before or after its action: "--scale 2
    // --share-text 5" is fine, while "--scale 2" alone is refused.
    if (scaled && c.action != Action::ShareText && c.action != Action::ExportPdf)
        return usage(u"--scale goes with --share-text or --export-pdf."_s);
    return c;
}

// The scale factors are spelled out here and in parse()'s error message, and the exit statuses
// repeat those returned below; they need to change together.
QString usageText() {
    return u"Usage: brothwell [option]\n"
           u"\n"
           u"Without an option, opens the Brothwell window.\n"
           u"\n"
           u"Options:\n"
           u"  -h, --help                 Show this help and exit.\n"
           u"  --version                  Show the version and exit.\n"
           u"  --share-text ID            Write the share text of recipe ID to standard output.\n"
           u"  --export-pdf ID FILE       Write the PDF document of recipe ID to FILE; \"-\" is\n"
           u"                             standard output. A regular file is replaced only once\n"
           u"                             the whole document is written; a pipe or device is\n"
           u"                             written in place.\n"
           u"  --export-cookbook FILE [ID...]\n"
           u"                             Write a cookbook PDF to FILE (\"-\" is standard\n"
           u"                             output): recipes ID... in that order, or without ids\n"
           u"                             your favourites in catalog order.\n"
           u"  --scale F                  With --share-text or --export-pdf: the amounts times F,\n"
           u"                             one of 0.5, 1, 1.5, 2, 3, 4 (default 1).\n"
           u"\n"
           u"Exit status: 0 done, 1 the catalog could not be loaded or the file could not be\n"
           u"written, 2 bad usage or no recipe with that id.\n"_s;
}

namespace {

// Every message of the command line starts with the program's name.
int fail(QTextStream &err, const QString &message, int status) {
    // Returns `status` so that a caller can report and leave in one statement.
    err << "brothwell: " << message << '\n';
    err.flush();
    return status;
}

// Writes `bytes` to standard output; a failed write (a full device, a closed pipe) is an error.
int writeOut(int outFd, const QByteArray &bytes, QTextStream &err) {
    const QString error = writeAllToDescriptor(outFd, bytes);
    return error.isEmpty() ? 0 : fail(err, u"could not write to standard output: "_s + error, 1);
}

// The document to `file`: "-" is standard output, anything else goes through writeDocumentFile.
int writeDocument(const QString &file, const QByteArray &bytes, int outFd, QTextStream &err) {
    // A file really named "-" can still be reached as "./-". The terminal test is made here and
    // not in writeOut(), because help, version and share text are meant to be read on a terminal.
    if (file == u"-"_s) {
        // A PDF on a terminal is only noise, and the user surely meant to redirect it.
        if (::isatty(outFd))
            return fail(err, u"standard output is a terminal; redirect it or give a file name"_s,
                        1);
        return writeOut(outFd, bytes, err);
    }
    const QString error = writeDocumentFile(file, bytes);
    return error.isEmpty() ? 0 : fail(err, u"could not write "_s + file + u": "_s + error, 1);
}

// Gathers the recipes into one list, in the order typed or in catalog order, then builds and
// writes a single document. An id typed twice is added twice.
int exportCookbook(const CommandLine &command, const Catalog &catalog, int outFd,
                   QTextStream &err) {
    QList<RecipeDocumentInput> recipes;
    if (!command.cookbookIds.isEmpty()) {
        // Every id is checked before anything is written.
        for (const QString &id : command.cookbookIds) {
            // The first unknown id ends the command with status 2, as it does for a single recipe.
            const Recipe *recipe = findRecipe(catalog, id);
            if (!recipe)
                return fail(err, u"No recipe with id "_s + id + u'.', 2);
            recipes.append(recipeDocumentInput(catalog, *recipe));
        }
    } else {
        // Only read: the folder, the file and its permissions stay as they are.
        UserDataRepository store;
        const UserDataRepository::InitResult opened =
            store.init(UserDataRepository::Access::ReadOnly);
        if (!opened.ok)
            return fail(err, u"your favourites could not be read: "_s + opened.errorString, 1);
        const QList<qint64> favourites = store.getFavorites();
        // Walking the catalog rather than the favourites gives catalog order: favourites 3 and 1
        // come out as 1, 3. A favourite that the catalog lacks is passed over, so the list can be
        // empty even when favourites are stored.
        for (const Recipe &recipe : catalog.recipes())
            if (favourites.contains(recipe.id))
                recipes.append(recipeDocumentInput(catalog, recipe));
        if (recipes.isEmpty())
            return fail(err, u"No favourites to export."_s, 1);
    }
    const RecipePdfResult pdf = buildCookbookPdf(recipes, QDate::currentDate());
    if (!pdf.ok())
        return fail(err, u"the cookbook could not be built: "_s + pdf.error, 1);
    return writeDocument(command.file, pdf.bytes, outFd, err);
}

} // namespace

int runCommand(const CommandLine &command, int outFd, QTextStream &err) {
    switch (command.action) {
    case CommandLine::Action::Window:
        return 0;
    case CommandLine::Action::Usage:
        // The error and the usage text both go to `err`, so a redirected standard output receives
        // nothing.
        err << "brothwell: " << command.error << "\n\n" << usageText();
        err.flush();
        return 2;
    case CommandLine::Action::Help:
        return writeOut(outFd, usageText().toUtf8(), err);
    case CommandLine::Action::Version:
        // The three parts are joined at compile time, so BROTHWELL_VERSION has to be a string
        // literal.
        return writeOut(outFd, "Brothwell " BROTHWELL_VERSION "\n", err);
    case CommandLine::Action::ShareText:
    case CommandLine::Action::ExportPdf:
    case CommandLine::Action::ExportCookbook:
        // These actions need the catalog and go on below the switch.
        break;
    }

    // `loaded` must outlive everything below, since `catalog` refers to what it holds. ok() is
    // tested before the catalog is dereferenced.
    const CatalogLoadResult loaded = CatalogRepository().load();
    if (!loaded.ok())
        return fail(err, u"the recipe catalog could not be loaded: "_s + loaded.error, 1);
    const Catalog &catalog = *loaded.catalog;
    // Has to come before the lookup of recipeId, which is empty for a cookbook and would end in
    // "No recipe with id".
    if (command.action == CommandLine::Action::ExportCookbook)
        return exportCookbook(command, catalog, outFd, err);
    const Recipe *recipe = findRecipe(catalog, command.recipeId);
    if (!recipe)
        return fail(err, u"No recipe with id "_s + command.recipeId + u'.', 2);
    const Sauce *sauce = catalog.sauce(recipe->sauceId);
    const QStringList alcohol = catalog.alcoholForRecipe(*recipe);

    if (command.action == CommandLine::Action::ShareText)
        return writeOut(outFd, recipeShareText(*recipe, sauce, alcohol, command.scale).toUtf8(),
                        err);

    const RecipePdfResult pdf = buildRecipePdf(*recipe, sauce, alcohol, command.scale);
    if (!pdf.ok())
        return fail(err, u"the PDF document could not be built: "_s + pdf.error, 1);
    return writeDocument(command.file, pdf.bytes, outFd, err);
}
