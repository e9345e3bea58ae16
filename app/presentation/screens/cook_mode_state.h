#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class Catalog;
class CatalogProvider;
class IdleInhibitor;
class RecipeScalesController;
class RunningTimersController;
class RunningTimersModel;
class Router;

// Cook mode for one recipe: its steps one page at a time, a countdown for every step that
// names a time (created the first time its page is built, kept across steps, started by the
// user), and the strip of the countdowns active on other steps. While a recipe is shown the
// screen is kept from blanking. Destroying the state disposes every countdown, so nothing
// keeps ticking or sounding, and lets the screen blank again.
//
// The countdowns outlive the program: each change of one's state (start, pause, resume,
// +1 min, its end, a dismissed banner) is kept in the running-timers store, and cook mode opened
// on the recipe again puts every kept countdown back at its true time left, on the step of the
// one that ends first; one that ran out meanwhile comes back ended, with a banner that says when,
// and no alert. Leaving cook mode (not the program's end) forgets them.
class CookModeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CookModeState)
    Q_MOC_INCLUDE("application/catalog_provider.h")
    Q_MOC_INCLUDE("presentation/screens/running_timers_model.h")

    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The route's id; -1 names nothing. Set once, before the catalog arrives or after.
    Q_PROPERTY(qint64 recipeId READ recipeId WRITE setRecipeId NOTIFY recipeChanged)
    // The route it was opened by ("/recipe/{id}/cook"): sets recipeId, exactly, from the text.
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY recipeChanged)
    Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY recipeChanged)
    // A catalog is there and holds the recipe.
    Q_PROPERTY(bool found READ found NOTIFY recipeChanged)
    Q_PROPERTY(QString recipeName READ recipeName NOTIFY recipeChanged)
    Q_PROPERTY(QStringList steps READ steps NOTIFY recipeChanged)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY recipeChanged)
    Q_PROPERTY(QString tip READ tip NOTIFY recipeChanged)
    // The recipe's ingredients at the factor remembered for it (the recipe detail's choice).
    Q_PROPERTY(QStringList ingredients READ ingredients NOTIFY recipeChanged)
    // The same lines as IngredientList shows them, with the rounding they went through.
    Q_PROPERTY(QVariantList ingredientRows READ ingredientRows NOTIFY recipeChanged)
    // "Amounts ×{factor}. Steps and times are for the original amounts."; empty at 1.
    Q_PROPERTY(QString scaleNote READ scaleNote NOTIFY recipeChanged)
    Q_PROPERTY(QStringList alcoholWords READ alcoholWords NOTIFY recipeChanged)
    Q_PROPERTY(bool hasSauce READ hasSauce NOTIFY recipeChanged)
    Q_PROPERTY(QString sauceName READ sauceName NOTIFY recipeChanged)
    Q_PROPERTY(QStringList sauceIngredients READ sauceIngredients NOTIFY recipeChanged)
    // The step shown, from 0: where the pager last settled.
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)
    // "Step {n} of {m}" for the current step; empty without steps.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // (current step + 1) / steps; 0 without steps.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool onFirstStep READ onFirstStep NOTIFY progressChanged)
    Q_PROPERTY(bool onLastStep READ onLastStep NOTIFY progressChanged)
    Q_PROPERTY(RunningTimersModel *runningTimers READ runningTimers CONSTANT)
    // Countdowns started and not finished: leaving cook mode would throw them away.
    Q_PROPERTY(int runningCount READ runningCount NOTIFY runningCountChanged)
    // A way out was taken while countdowns run: the view asks "Stop {n} running timer(s)?".
    Q_PROPERTY(bool confirmingLeave READ confirmingLeave NOTIFY confirmingLeaveChanged)
    // The way out asked about is closing the window (or Ctrl+Q), not leaving cook mode.
    Q_PROPERTY(bool confirmingClose READ confirmingClose NOTIFY confirmingLeaveChanged)
    // Steps other than the one shown whose countdown ran out and that the user has not seen
    // since: each gets a "Time's up" banner until it is dismissed or its step is shown.
    Q_PROPERTY(QList<int> timeUpSteps READ timeUpSteps NOTIFY timeUpStepsChanged)

public:
    // Makes the countdown of a step: not started, `duration` long, named `label` where it
    // tells the user that its time is up. The object needs the properties `running` and
    // `finished`, the signal `changed()` and the invokable `dispose()`. The state owns it.
    using CountdownFactory = std::function<QObject *(std::chrono::seconds duration,
                                                     const QString &label, QObject *parent)>;

    static constexpr auto kIdleReason = "Cook mode is open";

    explicit CookModeState(QObject *parent = nullptr);
    // Disposes every countdown and ends the idle inhibition.
    ~CookModeState() override;

    // The countdowns of the application by default; tests pass their own.
    void setCountdownFactory(CountdownFactory factory);
    // The default factory. Null until one is set (the application sets it at start).
    static void setDefaultCountdownFactory(CountdownFactory factory);

    [[nodiscard]] CatalogProvider *provider() const;
    void setProvider(CatalogProvider *provider);
    // For tests: the catalog to look the recipe up in, instead of a provider's.
    void setCatalog(std::shared_ptr<const Catalog> catalog);
    [[nodiscard]] qint64 recipeId() const { return m_recipeId; }
    void setRecipeId(qint64 id);
    [[nodiscard]] QString location() const { return m_location; }
    void setLocation(const QString &location);

    [[nodiscard]] bool hasCatalog() const { return m_hasCatalog; }
    [[nodiscard]] bool found() const { return m_found; }
    [[nodiscard]] QString recipeName() const { return m_name; }
    [[nodiscard]] QStringList steps() const { return m_steps; }
    [[nodiscard]] int stepCount() const { return int(m_steps.size()); }
    [[nodiscard]] QString tip() const { return m_tip; }
    [[nodiscard]] QStringList ingredients() const { return m_ingredients; }
    [[nodiscard]] QVariantList ingredientRows() const { return m_ingredientRows; }
    [[nodiscard]] QString scaleNote() const { return m_scaleNote; }
    // Where the recipe's factor is read; by default the application's. Set before the lookup.
    void setRecipeScales(RecipeScalesController *scales);
    // Where the countdowns are kept across restarts; by default the application's. Set before
    // the lookup.
    void setRunningTimers(RunningTimersController *store);
    [[nodiscard]] QStringList alcoholWords() const { return m_alcoholWords; }
    [[nodiscard]] bool hasSauce() const { return m_hasSauce; }
    [[nodiscard]] QString sauceName() const { return m_sauceName; }
    [[nodiscard]] QStringList sauceIngredients() const { return m_sauceIngredients; }

    [[nodiscard]] int currentStep() const { return m_current; }
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] double progress() const;
    [[nodiscard]] bool onFirstStep() const { return m_current <= 0; }
    [[nodiscard]] bool onLastStep() const { return m_current >= stepCount() - 1; }
    [[nodiscard]] RunningTimersModel *runningTimers() const { return m_running; }
    [[nodiscard]] int runningCount() const;
    [[nodiscard]] bool confirmingLeave() const { return m_confirmingLeave; }
    [[nodiscard]] bool confirmingClose() const { return m_confirmingLeave && m_closeHeld; }
    [[nodiscard]] QList<int> timeUpSteps() const;

    // The countdown of step `index`, created on first use; null when the step names no time
    // (or there is no such step).
    Q_INVOKABLE QObject *timerFor(int index);
    // The countdowns created so far, in creation order.
    [[nodiscard]] QList<QObject *> countdowns() const;

    // Moves the pager to step `index` (moveRequested); any other index is ignored. The current
    // step changes when the pager settles there.
    Q_INVOKABLE void goTo(int index);
    // The step after / before the one the pager is on or heading to, so that a held key moves
    // on at every repeat. Nothing happens past the ends; neither ever finishes.
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // A horizontal wheel: every notch (120) towards the right moves one step on, towards the
    // left one step back; a touchpad's smaller deltas add up. Returns true: the wheel is used.
    Q_INVOKABLE bool turnByWheel(int angleDeltaX);
    // The pager has come to rest on `index`.
    Q_INVOKABLE void settle(int index);
    // "Finish": "Enjoy your bowl!" and back to the screen below, when there is one. While
    // countdowns run, the user is asked first.
    Q_INVOKABLE void finish();
    // The answers to the leave question: stop every countdown and go where the user was
    // going, or stay with the countdowns as they are.
    Q_INVOKABLE void stopAndLeave();
    Q_INVOKABLE void keepCooking();
    // Hides the "Time's up" banner of `step` (the countdown stays finished).
    Q_INVOKABLE void dismissTimeUp(int step);
    // The banner's text for `step`: "Step {n}: Time's up", or, for a countdown that ran out
    // while the program was closed, "Step {n}: Time's up at {HH:mm}".
    Q_INVOKABLE [[nodiscard]] QString timeUpText(int step) const;

signals:
    void providerChanged();
    void recipeChanged();
    void currentStepChanged();
    void progressChanged();
    // The view moves its pager to `index`.
    void moveRequested(int index);
    // Read out to screen readers: a countdown of another step ran out.
    void announcement(const QString &text);
    void runningCountChanged();
    void confirmingLeaveChanged();
    void timeUpStepsChanged();

private slots:
    void onCountdownChanged();

private:
    struct Entry {
        int step = -1;
        QPointer<QObject> countdown;
        bool active = false;
        bool finished = false;
        bool started = false;
        // Finished on another step and not seen since.
        bool alert = false;
        // What was last kept of it: running, the length and, when stopped, the time left.
        bool keptRunning = false;
        qint64 keptDurationMs = -1;
        qint64 keptLeftMs = -1;
        // Wall clock: when it ends (running) or ended (finished); when it last changed.
        QDateTime endsAt;
        QDateTime changedAt;
        // It ran out before this cook mode was opened.
        bool endedBefore = false;
    };

    void lookUp();
    void rebuildStrip();
    void holdScreenAwake(bool hold);
    void guardLeave();
    void askToLeave(bool forFinish);
    void setConfirmingLeave(bool asking);
    void leaveNow();
    // Clears the banner of the step shown: it is in sight now.
    void seeCurrentStep();
    [[nodiscard]] RunningTimersController *runningTimersStore() const;
    // Notes a change of the countdown's state in the store; ticks change nothing.
    void keepState(Entry &entry, bool newlyFinished);
    // Writes every countdown's state as kept in the entries.
    void saveTimers();
    void forgetTimers();
    void restoreTimers();

    QPointer<CatalogProvider> m_provider;
    std::shared_ptr<const Catalog> m_catalog;
    CountdownFactory m_factory;
    qint64 m_recipeId = -1;
    QString m_location;
    bool m_hasCatalog = false;
    bool m_found = false;
    bool m_lookedUp = false;
    QString m_name;
    QStringList m_steps;
    QString m_tip;
    QStringList m_ingredients;
    QVariantList m_ingredientRows;
    QString m_scaleNote;
    QPointer<RecipeScalesController> m_scales;
    QPointer<RunningTimersController> m_store;
    bool m_restoring = false;
    bool m_closeHeld = false;
    QStringList m_alcoholWords;
    bool m_hasSauce = false;
    QString m_sauceName;
    QStringList m_sauceIngredients;
    int m_current = 0;
    int m_target = 0;
    int m_wheel = 0; // angle not yet turned into a step
    bool m_confirmingLeave = false;
    bool m_finishHeld = false; // the question came from "Finish", not from the router
    bool m_leaving = false;    // the user chose to stop the countdowns and leave
    QList<Entry> m_entries;    // creation order
    RunningTimersModel *m_running;
    // The router that asks this state before cook mode is left.
    QPointer<Router> m_guardRouter;
    // The inhibitor asked to keep the screen awake, while it is asked.
    IdleInhibitor *m_inhibitor = nullptr;
};
