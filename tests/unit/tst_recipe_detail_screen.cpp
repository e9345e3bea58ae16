// The recipe detail screen's state: lookup, steps with their timers, the favourite heart and
// its messages, the layout rules, and the note editor with its unsaved-text keeping.
#include "recipes_fixture.h"

#include "application/favorites_controller.h"
#include "application/note_drafts.h"
#include "application/notes_controller.h"
#include "application/recipe_scales_controller.h"
#include "application/shopping_list_controller.h"
#include "core/message_host.h"
#include "data/user_data_repository.h"
#include "presentation/screens/notes_editor_state.h"
#include "presentation/screens/recipe_detail_state.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

using recipesfixture::recipe;
using recipesfixture::sauce;

namespace {

// This is 9223372036854775801. The nearest double is 2^63, already outside qint64, so an id that
// passed through a double on its way could not come back intact.
constexpr qint64 kBigId = std::numeric_limits<qint64>::max() - 6; // beyond a double's integers
// The recipe for rounding and escaping: three eggs do not halve to a whole number, and its second
// line contains <, > and &.
constexpr qint64 kEggsId = 990;

// Adds two recipes to the shared fixture and builds a new catalog at each call. The first covers a
// sauce batch line, an alcohol word and steps with and without a time; the second covers rounding
// and escaping.
std::shared_ptr<const Catalog> detailCatalog() {
    QList<Recipe> recipes = recipesfixture::recipes();
    recipes.append(recipe(
        kBigId, QStringLiteral("Midnight Shoyu"), 10, QStringLiteral("Asian Classics"),
        QStringLiteral("Chicken"),
        {QStringLiteral("1 batch Sesame Miso Tare"), QStringLiteral("2 tbsp sake")},
        {QStringLiteral("Warm the bowls."), QStringLiteral("Simmer the broth for 2–3 minutes."),
         QStringLiteral("Rest for 1 hour before slicing.")},
        QStringLiteral("Skim often.")));
    recipes.append(
        recipe(kEggsId, QStringLiteral("Egg Drop"), 10, QStringLiteral("Asian Classics"),
               QStringLiteral("Egg"),
               {QStringLiteral("3 eggs, beaten"), QStringLiteral("1 tsp <salt> & pepper")},
               {QStringLiteral("Stir.")}, QString()));
    return std::make_shared<const Catalog>(recipes, recipesfixture::sauces());
}

// The index counts from 0, while the "number" inside the returned map counts from 1.
QVariantMap stepAt(const RecipeDetailState &state, int i) {
    return state.steps().at(i).toMap();
}

} // namespace

class TestRecipeDetailScreen final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void recipeWithSauceAndAlcohol();
    void recipeWithoutSauceOrTip();
    void stepsCarryTheirTimers();
    void amountsAtTheRememberedFactor();
    void shoppingListGetsTheScaledLines();
    void roundedAmountsAreMarked();
    void heartTogglesWithMessages();
    void heartFollowsOnlyItsOwnRecipe();
    void layoutBreakpoint_data();
    void layoutBreakpoint();
    void photoDecodeWidth_data();
    void photoDecodeWidth();

    void typingEnablesSaveAndTypingBackDisablesIt();
    void savingSpacesRemovesTheNote();
    void savingTrimsTheStoredNote();
    void unsavedTextIsKeptForTheRunButNotStored();
    void savedNoteIsNotKeptAsADraft();
    void draftOutlivesARestart();
    void draftIsWrittenWhenTypingPauses();
    void storedDraftTheNoteCaughtUpWithIsDropped();

private:
    std::unique_ptr<RecipeDetailState> detailFor(const QString &id);
    std::unique_ptr<NotesEditorState> editorFor(const QString &id);

    // Declared in the order init() builds them, so the implicit destruction runs in the same order
    // as cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDataRepository> m_repo;
    std::unique_ptr<FavoritesController> m_favorites;
    std::unique_ptr<NotesController> m_notes;
    std::unique_ptr<RecipeScalesController> m_scales;
    std::unique_ptr<NoteDrafts> m_drafts;
    std::unique_ptr<MessageHost> m_messages;
};

// Qt Test calls this before every test function and every data row, so each starts with an empty
// store in its own directory.
void TestRecipeDetailScreen::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_repo = std::make_unique<UserDataRepository>(m_dir->filePath(QStringLiteral("Brothwell.ini")));
    QVERIFY(m_repo->init().ok);
    m_favorites = std::make_unique<FavoritesController>(*m_repo);
    m_notes = std::make_unique<NotesController>(*m_repo);
    m_scales = std::make_unique<RecipeScalesController>(*m_repo);
    // Built without the repository, so drafts live in memory only. The tests about stored drafts
    // replace this object with one that is given m_repo.
    m_drafts = std::make_unique<NoteDrafts>();
    m_messages = std::make_unique<MessageHost>();
}

// Undoes init() backwards: the controllers go before the repository they were built on, and the
// directory goes last, after whatever uses the file in it.
void TestRecipeDetailScreen::cleanup() {
    m_messages.reset();
    m_drafts.reset();
    m_scales.reset();
    m_notes.reset();
    m_favorites.reset();
    m_repo.reset();
    m_dir.reset();
}

// The fixture keeps ownership of the objects handed over as raw pointers. The returned state must
// therefore be gone before cleanup() runs, which holds while tests keep it in a local variable.
std::unique_ptr<RecipeDetailState> TestRecipeDetailScreen::detailFor(const QString &id) {
    auto state = std::make_unique<RecipeDetailState>();
    state->setFavorites(m_favorites.get());
    state->setMessages(m_messages.get());
    state->setRecipeScales(m_scales.get());
    state->setCatalog(detailCatalog());
    // Set last, so the favorites, the remembered factor and the catalog are in place when the
    // recipe is chosen.
    state->setRecipeId(id);
    return state;
}

// Opens the editor as the screen would, with the kept draft as its text if there is one and the
// stored note otherwise. As in detailFor, the editor must not outlive the fixture's objects.
std::unique_ptr<NotesEditorState> TestRecipeDetailScreen::editorFor(const QString &id) {
    auto editor = std::make_unique<NotesEditorState>();
    editor->setNotes(m_notes.get());
    editor->setDrafts(m_drafts.get());
    editor->setMessages(m_messages.get());
    editor->setRecipeId(id);
    return editor;
}

// An empty name stands for a recipe that must not be found.
void TestRecipeDetailScreen::lookup_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("known") << QStringLiteral("4") << QStringLiteral("Coconut Curry Laksa");
    QTest::newRow("64-bit id kept exact")
        << QString::number(kBigId) << QStringLiteral("Midnight Shoyu");
    // As doubles this id and kBigId are equal, so a lookup that lost precision would find Midnight
    // Shoyu here.
    QTest::newRow("its double neighbour") << QString::number(kBigId - 1) << QString();
    QTest::newRow("unknown") << QStringLiteral("404") << QString();
    QTest::newRow("unparsable route id") << QStringLiteral("-1") << QString();
    // Recipe 4 exists, so a parser that stopped at the first letter would wrongly find it.
    QTest::newRow("not a number") << QStringLiteral("4abc") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestRecipeDetailScreen::lookup() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    const auto state = detailFor(id);
    QCOMPARE(state->found(), !name.isEmpty());
    QCOMPARE(state->name(), name);
    // An unknown recipe must leave the screen with empty lists and an unset heart.
    if (name.isEmpty()) {
        QVERIFY(state->steps().isEmpty());
        QVERIFY(state->shoppingLines().isEmpty());
        QVERIFY(!state->favorite());
    }
}

void TestRecipeDetailScreen::recipeWithSauceAndAlcohol() {
    const auto state = detailFor(QString::number(kBigId));
    QVERIFY(state->hasSauce());
    QCOMPARE(state->sauceName(), QStringLiteral("Sesame Miso Tare"));
    // The 10 is the sauce id given to this recipe in detailCatalog().
    QCOMPARE(state->sauceLocation(), QStringLiteral("/sauce/10"));
    // The full 64-bit id has to survive in the route, and in the picture's path below as well.
    QCOMPARE(state->cookLocation(), QStringLiteral("/recipe/%1/cook").arg(kBigId));
    QCOMPARE(state->alcoholWords(), QStringList{QStringLiteral("sake")});
    // The batch line gives way to the sauce's own lines.
    QCOMPARE(state->shoppingLines(),
             (QStringList{QStringLiteral("2 tbsp sake"), QStringLiteral("white miso"),
                          QStringLiteral("yuzu kosho")}));
    QCOMPARE(state->imageAsset(), QStringLiteral("assets/recipes/%1.webp").arg(kBigId));
    QCOMPARE(state->tip(), QStringLiteral("Skim often."));
}

void TestRecipeDetailScreen::recipeWithoutSauceOrTip() {
    // Laksa names sauce 99, which does not exist.
    const auto laksa = detailFor(QStringLiteral("4"));
    QVERIFY(!laksa->hasSauce());
    QCOMPARE(laksa->sauceName(), QString());
    // With no sauce to put in place of a line, the shopping lines are the recipe's ingredients
    // unchanged.
    QCOMPARE(laksa->shoppingLines(), recipesfixture::recipes().at(0).ingredients);
    QVERIFY(laksa->alcoholWords().isEmpty());
    QCOMPARE(laksa->alt(), QStringLiteral("Golden broth photographed from above"));

    const auto tantanmen = detailFor(QStringLiteral("7"));
    QCOMPARE(tantanmen->tip(), QString());
    QVERIFY(tantanmen->steps().isEmpty());
}

// Uses the three steps of the big-id recipe: one without a time, one with a range and one in
// hours.
void TestRecipeDetailScreen::stepsCarryTheirTimers() {
    const auto state = detailFor(QString::number(kBigId));
    QCOMPARE(state->steps().size(), 3);
    QCOMPARE(stepAt(*state, 0).value(QStringLiteral("number")).toInt(), 1);
    // Zero seconds means that the step has no timer.
    QCOMPARE(stepAt(*state, 0).value(QStringLiteral("timerSeconds")).toInt(), 0);
    QCOMPARE(stepAt(*state, 1).value(QStringLiteral("number")).toInt(), 2);
    QCOMPARE(stepAt(*state, 1).value(QStringLiteral("text")).toString(),
             QStringLiteral("Simmer the broth for 2–3 minutes."));
    // A range starts the timer at its lower end: 2 minutes × 60 = 120 seconds, while the label
    // keeps the whole range.
    QCOMPARE(stepAt(*state, 1).value(QStringLiteral("timerSeconds")).toInt(), 120);
    QCOMPARE(stepAt(*state, 1).value(QStringLiteral("timerLabel")).toString(),
             QStringLiteral("2–3 minutes"));
    QCOMPARE(stepAt(*state, 2).value(QStringLiteral("timerSeconds")).toInt(), 3600);
}

void TestRecipeDetailScreen::amountsAtTheRememberedFactor() {
    const QString id = QString::number(kBigId);
    const auto state = detailFor(id);
    const QStringList original{QStringLiteral("1 batch Sesame Miso Tare"),
                               QStringLiteral("2 tbsp sake")};
    // Factors are counted in halves, so 2 is ×1, the value of a recipe for which nothing is
    // remembered.
    QCOMPARE(state->scaleHalves(), 2);
    QCOMPARE(state->ingredients(), original);
    QCOMPARE(state->scaleNote(), QString());
    QCOMPARE(state->scaleName(), QStringLiteral("Amounts: \u00D71"));
    // Kept for the comparison after scaling, which must leave steps and timers untouched.
    const QVariantList steps = state->steps();

    QSignalSpy changed(state.get(), &RecipeDetailState::ingredientsChanged);
    // Four halves are ×2, so 2 tbsp become 4 tbsp. Only the number changes: "1 batch" becomes "2
    // batch", with no plural.
    state->setScaleHalves(4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state->scaleHalves(), 4);
    QCOMPARE(state->ingredients(), (QStringList{QStringLiteral("2 batch Sesame Miso Tare"),
                                                QStringLiteral("4 tbsp sake")}));
    QCOMPARE(state->scaleNote(),
             QStringLiteral("Amounts \u00D72. Steps and times are for the original amounts."));
    QCOMPARE(state->scaleName(), QStringLiteral("Amounts: \u00D72"));
    // Steps and their timers are for the original amounts.
    QCOMPARE(state->steps(), steps);
    // Remembered per recipe, in the store.
    QCOMPARE(m_repo->getRecipeScales().value(kBigId), *ScaleFactor::fromHalves(4));
    // A new state for the same recipe picks up the stored factor, while recipe 4 stays at ×1.
    QCOMPARE(detailFor(id)->ingredients(), state->ingredients());
    QCOMPARE(detailFor(QStringLiteral("4"))->scaleHalves(), 2);

    // Anything but the six factors changes nothing.
    for (const int halves : {0, 5, 7, -2, 16})
        state->setScaleHalves(halves);
    // The count is still the one from the change to ×2, so refused values send no signal either.
    // Among them, 5 would be ×2½ and 16 would be ×8.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state->scaleHalves(), 4);

    // The list of choices the control shows.
    QStringList labels;
    for (const QVariant &choice : RecipeDetailState::scaleChoices())
        labels.append(choice.toMap().value(QStringLiteral("label")).toString());
    // In halves these choices are 1, 2, 3, 4, 6 and 8.
    QCOMPARE(labels,
             (QStringList{QStringLiteral("\u00BD"), QStringLiteral("1"), QStringLiteral("1\u00BD"),
                          QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));

    // Going back to ×1 removes the recipe's entry from the store and does not save a 2, which is
    // why the map ends up empty.
    state->setScaleHalves(2);
    QCOMPARE(state->ingredients(), original);
    QVERIFY(m_repo->getRecipeScales().isEmpty());
}

void TestRecipeDetailScreen::shoppingListGetsTheScaledLines() {
    // Works on the same repository as the fixture and, being local, is destroyed before cleanup()
    // resets it.
    ShoppingListController shopping(*m_repo);
    // Already open at the scaled amount: the duplicate check compares the scaled text.
    QCOMPARE(shopping.addAll({QStringLiteral("4 TBSP sake")}, QStringLiteral("Earlier")), 1);
    const auto state = detailFor(QString::number(kBigId));
    state->setScaleHalves(4);
    // The batch line is left out, the sauce's own lines are not scaled.
    QCOMPARE(state->shoppingLines(),
             (QStringList{QStringLiteral("4 tbsp sake"), QStringLiteral("white miso"),
                          QStringLiteral("yuzu kosho")}));
    // addAll returns how many lines it added. Three are offered, but "4 tbsp sake" matches the
    // open "4 TBSP sake" apart from case, so two are new.
    QCOMPARE(shopping.addAll(state->shoppingLines(), state->name()), 2);
    // At ×½ the recipe line differs from the open one and is added.
    state->setScaleHalves(1);
    QCOMPARE(state->shoppingLines().constFirst(), QStringLiteral("1 tbsp sake"));
    // Only "1 tbsp sake" is new here; the two sauce lines are on the list from the call before.
    QCOMPARE(shopping.addAll(state->shoppingLines(), state->name()), 1);
}

// The list's rows say which lines rounding moved, how a screen reader reads them, and carry
// the text escaped for the styled text that draws the mark.
void TestRecipeDetailScreen::roundedAmountsAreMarked() {
    const auto state = detailFor(QString::number(kEggsId));
    // Reads the rows afresh at each call, so the same lambda serves before and after a change of
    // factor.
    const auto rows = [&] {
        QList<QVariantMap> maps;
        for (const QVariant &row : state->ingredientRows())
            maps.append(row.toMap());
        return maps;
    };
    // Builds an expected row with exactly these four keys; one more or one fewer in the real row
    // makes the comparison fail.
    const auto row = [](const QString &text, bool rough, const QString &name, const QString &html) {
        return QVariantMap{{QStringLiteral("text"), text},
                           {QStringLiteral("rough"), rough},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("html"), html}};
    };
    const QString salt = QStringLiteral("1 tsp <salt> & pepper");
    const QString saltHtml = QStringLiteral("1 tsp &lt;salt&gt; &amp; pepper");
    // At ×1 no amount is rounded. The name keeps the plain characters for the screen reader, and
    // only the html field is escaped.
    QCOMPARE(rows(), (QList<QVariantMap>{row(QStringLiteral("3 eggs, beaten"), false,
                                             QStringLiteral("3 eggs, beaten"),
                                             QStringLiteral("3 eggs, beaten")),
                                         row(salt, false, salt, saltHtml)}));

    QSignalSpy changed(state.get(), &RecipeDetailState::ingredientsChanged);
    // One half is ×½: 3 eggs give 1.5, which is rounded to 2 and marked, while 1 tsp gives an
    // exact ½ and stays unmarked.
    state->setScaleHalves(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rows(),
             (QList<QVariantMap>{row(QStringLiteral("2 eggs, beaten"), true,
                                     QStringLiteral("About 2 eggs, beaten"),
                                     QStringLiteral("2 eggs, beaten")),
                                 row(QStringLiteral("\u00BD tsp <salt> & pepper"), false,
                                     QStringLiteral("\u00BD tsp <salt> & pepper"),
                                     QStringLiteral("\u00BD tsp &lt;salt&gt; &amp; pepper"))}));
    QCOMPARE(state->ingredients(), (QStringList{QStringLiteral("2 eggs, beaten"),
                                                QStringLiteral("\u00BD tsp <salt> & pepper")}));
    // The shopping list takes the text, without the mark.
    QCOMPARE(state->shoppingLines().constFirst(), QStringLiteral("2 eggs, beaten"));

    // Six halves are ×3, and 3 × 3 = 9 eggs is exact, so the mark must go away again.
    state->setScaleHalves(6);
    QCOMPARE(rows().constFirst().value(QStringLiteral("rough")).toBool(), false);
    QCOMPARE(rows().constFirst().value(QStringLiteral("text")).toString(),
             QStringLiteral("9 eggs, beaten"));
}

void TestRecipeDetailScreen::heartTogglesWithMessages() {
    const auto state = detailFor(QStringLiteral("1"));
    // Created before the first press, so the final count of 2 covers both presses, with one signal
    // for each.
    QSignalSpy heart(state.get(), &RecipeDetailState::favoriteChanged);
    QVERIFY(!state->favorite());
    state->toggleFavorite();
    QVERIFY(state->favorite());
    QCOMPARE(m_favorites->value(), QList<qint64>{1});
    QCOMPARE(m_messages->text(), QStringLiteral("Saved to favorites"));
    QVERIFY(m_messages->isVisible());
    QVERIFY(!m_messages->hasAction());
    // The serial tells one message from the next; it must have grown after the second press, which
    // shows that a new message was posted.
    const int first = m_messages->serial();
    // A second press at once replaces the message.
    state->toggleFavorite();
    QVERIFY(!state->favorite());
    QVERIFY(m_favorites->value().isEmpty());
    QCOMPARE(m_messages->text(), QStringLiteral("Removed from favorites"));
    QVERIFY(m_messages->serial() > first);
    QCOMPARE(heart.count(), 2);
}

// The favorites controller is shared by all recipes, so the state has to filter its changes and
// signal only when its own recipe's heart flips.
void TestRecipeDetailScreen::heartFollowsOnlyItsOwnRecipe() {
    const auto state = detailFor(QStringLiteral("1"));
    QSignalSpy heart(state.get(), &RecipeDetailState::favoriteChanged);
    // Toggled directly on the controller, as another screen would do it, and not through the
    // state.
    m_favorites->toggle(2);
    m_favorites->toggle(3);
    QCOMPARE(heart.count(), 0);
    m_favorites->toggle(1); // elsewhere, e.g. on a card
    QCOMPARE(heart.count(), 1);
    QVERIFY(state->favorite());
}

void TestRecipeDetailScreen::layoutBreakpoint_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("899") << 899.0 << false;
    // Still narrow: the width is compared as it is, since rounding it first would give 900 and the
    // wide layout.
    QTest::newRow("899.5") << 899.5 << false;
    // The limit itself belongs to the wide layout.
    QTest::newRow("900") << 900.0 << true;
    QTest::newRow("1280") << 1280.0 << true;
}

void TestRecipeDetailScreen::layoutBreakpoint() {
    QFETCH(double, width);
    QFETCH(bool, wide);
    QCOMPARE(RecipeDetailState::isWide(width), wide);
}

// The expected width is the photo's share of the window times the pixel ratio, rounded and then
// kept between 200 and 1080. The share is the whole width in the narrow layout and half of it from
// 900 on.
void TestRecipeDetailScreen::photoDecodeWidth_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("decode");
    QTest::newRow("narrow 600 at 1") << 600.0 << 1.0 << 600;
    // Half of 1600 is 800, times 2 is 1600, which is cut to the upper limit of 1080.
    QTest::newRow("wide 1600 at 2, clamped") << 1600.0 << 2.0 << 1080;
    QTest::newRow("150 at 1, clamped up") << 150.0 << 1.0 << 200;
    QTest::newRow("wide 900 at 1 is half") << 900.0 << 1.0 << 450;
    // One unit below the breakpoint the photo takes the full width, so the result is about twice
    // that of the row above.
    QTest::newRow("narrow 899 at 1 is whole") << 899.0 << 1.0 << 899;
    QTest::newRow("half rounds away from zero") << 333.0 << 1.5 << 500; // 499.5
    QTest::newRow("below a half rounds down") << 401.0 << 1.25 << 501;  // 501.25
    // Half of 1000 is 500, and 500 × 1.25 = 625, within both limits.
    QTest::newRow("wide 1000 at 1.25") << 1000.0 << 1.25 << 625;
}

void TestRecipeDetailScreen::photoDecodeWidth() {
    QFETCH(double, width);
    QFETCH(double, ratio);
    QFETCH(int, decode);
    QCOMPARE(RecipeDetailState::photoDecodeWidth(width, ratio), decode);
}

void TestRecipeDetailScreen::typingEnablesSaveAndTypingBackDisablesIt() {
    // Saved before the editor is opened, so that the editor starts from this text with nothing to
    // save.
    m_notes->save(1, QStringLiteral("less salt"));
    const auto editor = editorFor(QStringLiteral("1"));
    QCOMPARE(editor->text(), QStringLiteral("less salt"));
    QVERIFY(!editor->canSave());
    QSignalSpy canSave(editor.get(), &NotesEditorState::canSaveChanged);
    editor->setText(QStringLiteral("less salt!"));
    QVERIFY(editor->canSave());
    editor->setText(QStringLiteral("less salt"));
    QVERIFY(!editor->canSave());
    // One signal when saving becomes possible and one when it stops being so.
    QCOMPARE(canSave.count(), 2);
}

void TestRecipeDetailScreen::savingSpacesRemovesTheNote() {
    m_notes->save(2, QStringLiteral("old note"));
    const auto editor = editorFor(QStringLiteral("2"));
    editor->setText(QStringLiteral("   "));
    editor->save();
    QCOMPARE(m_notes->note(2), QString());
    // The entry itself must be gone: note() gives an empty string for a missing note, so the line
    // above could not tell it from a stored empty one.
    QVERIFY(!m_notes->value().contains(2));
    QCOMPARE(m_messages->text(), QStringLiteral("Note removed"));
    // The editor keeps what was typed although the note was removed, and the leftover spaces must
    // not count as a change to save.
    QCOMPARE(editor->text(), QStringLiteral("   "));
    QVERIFY(!editor->canSave());
}

void TestRecipeDetailScreen::savingTrimsTheStoredNote() {
    const auto editor = editorFor(QString::number(kBigId));
    editor->setText(QStringLiteral("  extra chili  "));
    QVERIFY(editor->canSave());
    editor->save();
    QCOMPARE(m_notes->note(kBigId), QStringLiteral("extra chili"));
    QCOMPARE(m_messages->text(), QStringLiteral("Note saved"));
    // Trimming applies to the stored note, not to the text in the open editor, and that difference
    // alone must not enable saving again.
    QCOMPARE(editor->text(), QStringLiteral("  extra chili  "));
    QVERIFY(!editor->canSave());
    // Opening the recipe again shows the stored, trimmed note.
    const auto reopened = editorFor(QString::number(kBigId));
    QCOMPARE(reopened->text(), QStringLiteral("extra chili"));
    QVERIFY(!reopened->canSave());
}

void TestRecipeDetailScreen::unsavedTextIsKeptForTheRunButNotStored() {
    m_notes->save(3, QStringLiteral("stored"));
    // Created after the save above, so it counts only writes caused by typing or by closing the
    // editor.
    QSignalSpy stored(m_notes.get(), &NotesController::valueChanged);
    {
        // The inner scope destroys the editor while m_drafts lives on, and that object carries the
        // text to the next editor.
        const auto editor = editorFor(QStringLiteral("3"));
        editor->setText(QStringLiteral("stored, and typed on"));
    } // the screen is left
    QCOMPARE(stored.count(), 0);
    QCOMPARE(m_notes->note(3), QStringLiteral("stored"));

    const auto again = editorFor(QStringLiteral("3"));
    QCOMPARE(again->text(), QStringLiteral("stored, and typed on"));
    // text() gives the draft and saved() the stored note; their difference is what makes saving
    // possible.
    QCOMPARE(again->saved(), QStringLiteral("stored"));
    QVERIFY(again->canSave());
    // Another recipe's editor is not affected.
    QCOMPARE(editorFor(QStringLiteral("4"))->text(), QString());
}

void TestRecipeDetailScreen::savedNoteIsNotKeptAsADraft() {
    {
        const auto editor = editorFor(QStringLiteral("5"));
        editor->setText(QStringLiteral("typed"));
        editor->save();
        // Setting the text that was just saved must not create a new draft.
        editor->setText(QStringLiteral("typed"));
    }
    QVERIFY(!m_drafts->has(5));
    {
        // Typing back the saved text drops the draft too.
        const auto editor = editorFor(QStringLiteral("5"));
        editor->setText(QStringLiteral("typed more"));
        // Checked in between, so that the later absence shows a draft being dropped and not one
        // that was never made.
        QVERIFY(m_drafts->has(5));
        editor->setText(QStringLiteral("typed"));
        QVERIFY(!m_drafts->has(5));
    }
    const auto again = editorFor(QStringLiteral("5"));
    QCOMPARE(again->text(), QStringLiteral("typed"));
    QVERIFY(!again->canSave());
}

// Closing the program with text typed and not saved: the next run shows it again, ready to be
// saved, while the saved note is still the old one.
void TestRecipeDetailScreen::draftOutlivesARestart() {
    // The same path as in init(), kept because the store is opened on it again after the restart
    // and once more for the final reading.
    const QString file = m_dir->filePath(QStringLiteral("Brothwell.ini"));
    m_notes->save(3, QStringLiteral("stored"));
    // Replaces the memory-only drafts with ones backed by the store. It has to happen before
    // editorFor(), which hands the current m_drafts to the editor.
    m_drafts = std::make_unique<NoteDrafts>(m_repo.get());
    {
        // Both editors must be destroyed before m_drafts is reset, because they were given a plain
        // pointer to it.
        const auto editor = editorFor(QStringLiteral("3"));
        editor->setText(QStringLiteral("stored, and typed on"));
        const auto other = editorFor(QString::number(kBigId));
        other->setText(QStringLiteral("  as typed, spaces and all \n"));
    }
    // The program ends: the drafts go before the store, as in the application.
    m_drafts.reset();
    m_notes.reset();
    m_repo.reset();

    // A new repository on the same file plays the next run: it can know only what reached the
    // disk.
    m_repo = std::make_unique<UserDataRepository>(file);
    QVERIFY(m_repo->init().ok);
    m_notes = std::make_unique<NotesController>(*m_repo);
    m_drafts = std::make_unique<NoteDrafts>(m_repo.get());
    QCOMPARE(m_notes->note(3), QStringLiteral("stored"));
    const auto editor = editorFor(QStringLiteral("3"));
    QCOMPARE(editor->text(), QStringLiteral("stored, and typed on"));
    QCOMPARE(editor->saved(), QStringLiteral("stored"));
    QVERIFY(editor->canSave());
    const auto other = editorFor(QString::number(kBigId));
    // Unlike a saved note, a draft is not trimmed: the spaces and the final newline come back.
    QCOMPARE(other->text(), QStringLiteral("  as typed, spaces and all \n"));
    QVERIFY(other->canSave());
    // A draft must not show up among the notes before it is saved.
    QVERIFY(!m_notes->value().contains(kBigId));
    // "Save note" makes it the note and the draft goes, on disk too.
    editor->save();
    QCOMPARE(m_notes->note(3), QStringLiteral("stored, and typed on"));
    // The order matters: this hands the pending draft changes to the repository, and the next call
    // writes them to disk. The other way round the file could still hold the dropped draft.
    m_drafts->flush();
    QVERIFY(m_repo->flush());
    // A second repository reads the file itself, so the check does not rest on what m_repo holds
    // in memory.
    UserDataRepository reread(file);
    QVERIFY(reread.init().ok);
    // Only the draft of the other recipe is left; saving removed the one for recipe 3.
    QCOMPARE(reread.getNoteDrafts().entries(),
             (QList<NoteMap::Entry>{{kBigId, QStringLiteral("  as typed, spaces and all \n")}}));
}

// Every key changes the draft; the store is written when the typing pauses, and at least every
// few seconds while it goes on, not at every key.
void TestRecipeDetailScreen::draftIsWrittenWhenTypingPauses() {
    // Needs the store-backed kind, since the test watches the repository for writes.
    m_drafts = std::make_unique<NoteDrafts>(m_repo.get());
    const auto editor = editorFor(QStringLiteral("4"));
    QElapsedTimer typing;
    typing.start();
    QString text;
    int written = 0;
    // The state before any typing, so that the first write already shows up as a difference.
    NoteMap last = m_repo->getNoteDrafts();
    // Two keys a tenth of a second apart, for longer than the longest wait.
    while (typing.elapsed() < NoteDrafts::kMaxDelayMs + 1500) {
        text += u'x';
        editor->setText(text);
        // qWait runs the event loop, without which no timer could fire. The gap must stay shorter
        // than kIdleMs, or every key would count as a pause.
        QTest::qWait(100);
        const NoteMap stored = m_repo->getNoteDrafts();
        // The store is compared after each key, so each change of its content counts as one write.
        if (!(stored == last)) {
            ++written;
            last = stored;
        }
    }
    // No write would mean that each key restarts the wait without limit, and many would mean a
    // write for every key. Typing goes on for 1.5 seconds past the longest wait, so one write is
    // due and a second is allowed.
    QVERIFY2(written >= 1 && written <= 2, qPrintable(QString::number(written)));
    // The last keys came after the latest write, so something must still be waiting.
    QVERIFY(m_drafts->pending());
    // The pause: the rest is written within a second and a bit.
    QTRY_COMPARE_WITH_TIMEOUT(m_repo->getNoteDrafts().value(4), text, NoteDrafts::kIdleMs + 500);
    QVERIFY(!m_drafts->pending());
}

// A draft stored earlier that equals the saved note (saved by another copy, say) is not offered
// as something to save, and goes from the store.
void TestRecipeDetailScreen::storedDraftTheNoteCaughtUpWithIsDropped() {
    m_notes->save(6, QStringLiteral("same"));
    // Put in the store before the NoteDrafts object exists, as if left by an earlier run. Recipe 6
    // has a draft equal to its note; recipe 7 has a draft and no note.
    m_repo->setNoteDrafts(NoteMap({{6, QStringLiteral("same")}, {7, QStringLiteral("other")}}));
    m_drafts = std::make_unique<NoteDrafts>(m_repo.get());
    const auto editor = editorFor(QStringLiteral("6"));
    QCOMPARE(editor->text(), QStringLiteral("same"));
    QVERIFY(!editor->canSave());
    QVERIFY(!m_drafts->has(6));
    // Brings the removal to the repository at once, without waiting for the delay, so the next
    // line can read it.
    m_drafts->flush();
    // Recipe 7 keeps its draft, so the cleaning up touches only the draft that matches its note.
    QCOMPARE(m_repo->getNoteDrafts().entries(),
             (QList<NoteMap::Entry>{{7, QStringLiteral("other")}}));
}

QTEST_MAIN(TestRecipeDetailScreen)
#include "tst_recipe_detail_screen.moc"
