// The QML theme object: which of the two themes is current for each theme mode and desktop
// appearance, live switching, and what QML sees of it.
#include "application/theme_mode_controller.h"
#include "core/app_theme.h"
#include "core/theme.h"
#include "data/user_data_repository.h"
#include "services/fake_system_appearance.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The data tables carry the mode through the meta-type system, in addColumn() and QFETCH.
Q_DECLARE_METATYPE(ThemeMode)

namespace {

// The application's own mode controller over a throw-away store, and a settable desktop.
struct Fixture {
    // Member order matters: the directory is destroyed after the repository whose file lies in it,
    // and the repository after the controller that was built on it.
    QTemporaryDir dir;
    std::unique_ptr<UserDataRepository> repository;
    // Held by pointer so that a test can destroy it while a theme still follows it.
    std::unique_ptr<ThemeModeController> controller;
    FakeSystemAppearance appearance;

    // The store must be initialised before the controller is built on it. Mode and desktop are set
    // before any theme exists, so a signal spy made later counts only the test's own changes.
    explicit Fixture(ThemeMode mode = ThemeMode::System, bool desktopDark = false) {
        repository = std::make_unique<UserDataRepository>(dir.filePath(QStringLiteral("b.ini")));
        // A constructor cannot report a failure through the QVERIFY macros, so a store that does
        // not open aborts the run.
        if (!repository->init().ok)
            qFatal("cannot open the test store");
        controller = std::make_unique<ThemeModeController>(*repository);
        controller->set(mode);
        appearance.setDark(desktopDark);
    }

    // A theme wired the way the entry wires it.
    std::unique_ptr<Theme> theme() {
        // The theme keeps working with this fixture's appearance and controller, so tests declare
        // the fixture first and the theme is destroyed before it.
        auto theme = std::make_unique<Theme>(&appearance);
        theme->followMode(controller.get());
        return theme;
    }
};

// The properties are bindings, not one-time reads, so they follow the theme only if its change
// signal reaches QML.
const QByteArray kQmlProbe = R"(
import QtQuick
import Brothwell
QtObject {
    property color primary: Theme.primary
    property color background: Theme.background
    property bool dark: Theme.dark
    property int fadeMs: Theme.fadeMs
}
)";

} // namespace

class TestTheme final : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, even a failed one. The instance points at a theme
    // local to the test, so it must be cleared before the next test looks at it.
    void cleanup() { Theme::setInstance(nullptr); }

    void currentThemeFollowsModeAndDesktop_data();
    void currentThemeFollowsModeAndDesktop();
    void systemModeFollowsDesktopLive();
    void fixedModesIgnoreDesktop_data();
    void fixedModesIgnoreDesktop();
    void modeChangeSignalsOnlyWhenThemeChanges();
    void withoutDesktopSystemModeIsLight();
    void modeSourceGoneMeansSystem();
    void reducedMotionFollowsDesktop();
    void exposesEveryRoleWithOneSignal();
    void qmlSeesTheEntrysInstance();
    void qmlWithoutInstanceGetsLight();
};

// All six combinations of mode and desktop. The desktop decides only in the two system rows.
void TestTheme::currentThemeFollowsModeAndDesktop_data() {
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<bool>("dark");

    QTest::newRow("light, light desktop") << ThemeMode::Light << false << false;
    QTest::newRow("light, dark desktop") << ThemeMode::Light << true << false;
    QTest::newRow("dark, light desktop") << ThemeMode::Dark << false << true;
    QTest::newRow("dark, dark desktop") << ThemeMode::Dark << true << true;
    QTest::newRow("system, light desktop") << ThemeMode::System << false << false;
    QTest::newRow("system, dark desktop") << ThemeMode::System << true << true;
}

void TestTheme::currentThemeFollowsModeAndDesktop() {
    QFETCH(ThemeMode, mode);
    QFETCH(bool, desktopDark);
    QFETCH(bool, dark);

    Fixture f(mode, desktopDark);
    const auto theme = f.theme();
    const AppTheme expected = dark ? AppTheme::dark() : AppTheme::light();
    QCOMPARE(theme->mode(), mode);
    QCOMPARE(theme->dark(), dark);
    // Compares the whole scheme, then single getters below, which would reveal a getter that
    // returns another role's colour.
    QVERIFY(theme->current() == expected);
    QCOMPARE(theme->primary(), expected.primary);
    QCOMPARE(theme->surface(), expected.surface);
    QCOMPARE(theme->background(), expected.background);
    QCOMPARE(theme->onSurface(), expected.onSurface);
}

void TestTheme::systemModeFollowsDesktopLive() {
    Fixture f(ThemeMode::System, false);
    const auto theme = f.theme();
    // The counts are read straight after each setter with no event loop in between, so the signal
    // has to arrive synchronously.
    QSignalSpy changed(theme.get(), &Theme::changed);

    f.appearance.setDark(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(theme->dark());
    QCOMPARE(theme->background(), AppTheme::dark().background);

    f.appearance.setDark(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!theme->dark());
    QCOMPARE(theme->background(), AppTheme::light().background);
}

void TestTheme::fixedModesIgnoreDesktop_data() {
    QTest::addColumn<ThemeMode>("mode");
    QTest::newRow("light") << ThemeMode::Light;
    QTest::newRow("dark") << ThemeMode::Dark;
}

void TestTheme::fixedModesIgnoreDesktop() {
    QFETCH(ThemeMode, mode);
    Fixture f(mode, false);
    const auto theme = f.theme();
    QSignalSpy changed(theme.get(), &Theme::changed);

    // The desktop passes through both appearances, so each fixed mode meets one that disagrees
    // with it: light at the dark steps, dark at the light one.
    f.appearance.setDark(true);
    f.appearance.setDark(false);
    f.appearance.setDark(true);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(theme->dark(), mode == ThemeMode::Dark);
}

// A switch cross-fades the whole interface, so a mode change that keeps the same theme must
// not signal one.
void TestTheme::modeChangeSignalsOnlyWhenThemeChanges() {
    Fixture f(ThemeMode::System, false);
    const auto theme = f.theme();
    QSignalSpy changed(theme.get(), &Theme::changed);

    f.controller->set(ThemeMode::Light); // light desktop: still light
    QCOMPARE(changed.count(), 0);

    f.controller->set(ThemeMode::Dark);
    QCOMPARE(changed.count(), 1);
    QVERIFY(theme->dark());
    // Written out rather than taken from AppTheme, so an accidental change to the scheme's own
    // primary colour fails here too.
    QCOMPARE(theme->primary(), QColor(0xF0, 0x80, 0x6F));

    // Neither step may signal: first the fixed dark mode ignores the desktop, then system mode
    // arrives at the same dark theme. The count therefore stays at 1.
    f.appearance.setDark(true);
    f.controller->set(ThemeMode::System); // dark desktop: still dark
    QCOMPARE(changed.count(), 1);
    QVERIFY(theme->dark());

    f.controller->set(ThemeMode::Light);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(theme->primary(), QColor(0xB3, 0x26, 0x1E));
}

void TestTheme::withoutDesktopSystemModeIsLight() {
    // A null appearance is valid input and reads as a light desktop without reduced motion.
    Theme theme(nullptr);
    QCOMPARE(theme.mode(), ThemeMode::System);
    QVERIFY(!theme.dark());
    QVERIFY(!theme.reducedMotion());
    QVERIFY(theme.current() == AppTheme::light());

    // A desktop that goes away leaves the theme where it can be used.
    auto appearance = std::make_unique<FakeSystemAppearance>();
    appearance->setDark(true);
    // No mode source is attached, so the mode is System and the theme starts out dark with the
    // desktop.
    Theme following(appearance.get());
    QVERIFY(following.dark());
    appearance.reset();
    // The recalculation is requested explicitly; the test does not expect destroying the
    // appearance to trigger it.
    following.update();
    QVERIFY(!following.dark());
}

void TestTheme::modeSourceGoneMeansSystem() {
    Fixture f(ThemeMode::Dark, false);
    const auto theme = f.theme();
    QVERIFY(theme->dark());
    // mode() must fall back to System at once, whereas dark() is checked only after update(). The
    // desktop is light, so the theme turns from dark to light.
    f.controller.reset();
    QCOMPARE(theme->mode(), ThemeMode::System);
    theme->update();
    QVERIFY(!theme->dark());
}

void TestTheme::reducedMotionFollowsDesktop() {
    Fixture f(ThemeMode::Light, false);
    const auto theme = f.theme();
    QSignalSpy changed(theme.get(), &Theme::changed);
    QVERIFY(!theme->reducedMotion());

    // The colours stay the same here, yet changed must fire, because it also announces the motion
    // setting.
    f.appearance.setReducedMotion(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(theme->reducedMotion());
    // The cross-fade length stays; views that honour reduced motion read reducedMotion.
    QCOMPARE(theme->fadeMs(), 200);
}

// QML names the roles; a role the scheme has but QML cannot read, or one that does not
// announce changes, would leave a view stuck in the old theme.
void TestTheme::exposesEveryRoleWithOneSignal() {
    Fixture f(ThemeMode::Dark);
    const auto theme = f.theme();
    const QMetaObject *meta = theme->metaObject();
    const QMetaMethod changed = QMetaMethod::fromSignal(&Theme::changed);

    QStringList names;
// The role list applies this macro to each role, and # turns the role into the property name to
// look up. A role added to the list is thus checked without editing the loop.
#define BROTHWELL_ROLE_NAME(role) names << QStringLiteral(#role);
    BROTHWELL_COLOR_ROLES(BROTHWELL_ROLE_NAME)
#undef BROTHWELL_ROLE_NAME
    QCOMPARE(names.size(), 34);
    // These two are not in the role list, so they are added after its size has been checked.
    names << QStringLiteral("background") << QStringLiteral("focusRing");

    const AppTheme &current = theme->current();
    for (const QString &name : names) {
        // Looked up by name at run time, as QML does; a missing property gives -1 instead of a
        // compile error.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(name));
        const QMetaProperty property = meta->property(index);
        QCOMPARE(property.metaType(), QMetaType::fromType<QColor>());
        QVERIFY2(property.notifySignal() == changed, qPrintable(name));
        // A default-constructed QColor is invalid, so this catches a role that was declared but
        // never given a colour.
        QVERIFY2(property.read(theme.get()).value<QColor>().isValid(), qPrintable(name));
    }
    // Validity alone would not notice swapped roles, so two of them are compared with the fields
    // of the scheme.
    QCOMPARE(meta->property(meta->indexOfProperty("primary")).read(theme.get()).value<QColor>(),
             current.primary);
    QCOMPARE(meta->property(meta->indexOfProperty("scrim")).read(theme.get()).value<QColor>(),
             current.scrim);
    const QMetaProperty dark = meta->property(meta->indexOfProperty("dark"));
    QCOMPARE(dark.notifySignal(), changed);
    QCOMPARE(dark.read(theme.get()).toBool(), true);
}

void TestTheme::qmlSeesTheEntrysInstance() {
    Fixture f(ThemeMode::Light);
    const auto theme = f.theme();
    // Must come before the probe is created, since its bindings read Theme at that moment.
    Theme::setInstance(theme.get());
    QCOMPARE(Theme::instance(), theme.get());

    {
        // The block destroys the engine before the final checks. Inside it, the probe goes first,
        // then the component, then the engine.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(kQmlProbe, QUrl(QStringLiteral("probe.qml")));
        // create() hands ownership to the caller and returns null on failure, with the reason in
        // errorString().
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));

        QCOMPARE(probe->property("primary").value<QColor>(), AppTheme::light().primary);
        QCOMPARE(probe->property("dark").toBool(), false);
        QCOMPARE(probe->property("fadeMs").toInt(), 200);

        // No property is set on the probe itself; the new values can only come from its bindings
        // being evaluated again.
        f.controller->set(ThemeMode::Dark);
        QCOMPARE(probe->property("primary").value<QColor>(), AppTheme::dark().primary);
        QCOMPARE(probe->property("background").value<QColor>(), AppTheme::dark().background);
        QCOMPARE(probe->property("dark").toBool(), true);
    }
    // The engine must not have taken the instance with it.
    QCOMPARE(Theme::instance(), theme.get());
    // Reads through the object, as comparing the pointers alone would not show that the theme is
    // still alive.
    QVERIFY(theme->dark());
}

// Depends on no instance being set, which cleanup() ensures whatever test ran before.
void TestTheme::qmlWithoutInstanceGetsLight() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kQmlProbe, QUrl(QStringLiteral("probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(probe->property("primary").value<QColor>(), AppTheme::light().primary);
    QCOMPARE(probe->property("dark").toBool(), false);
}

// The probe imports QtQuick, which needs a GUI application, so the guiless main would not do.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
