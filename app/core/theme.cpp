#include "core/theme.h"

#include "services/system_appearance.h"

#include <QJSEngine>

namespace {

QPointer<Theme> &sharedInstance() {
    static QPointer<Theme> instance;
    return instance;
}

} // namespace

Theme::Theme(SystemAppearance *appearance, QObject *parent)
    : QObject(parent), m_lightTheme(AppTheme::light()), m_darkTheme(AppTheme::dark()),
      m_appearance(appearance) {
    if (appearance != nullptr) {
        connect(appearance, &SystemAppearance::darkChanged, this, &Theme::update);
        connect(appearance, &SystemAppearance::reducedMotionChanged, this, &Theme::update);
    }
    update();
}

Theme::~Theme() = default;

void Theme::setModeReader(ModeReader reader) {
    m_readMode = std::move(reader);
    update();
}

ThemeMode Theme::mode() const {
    return m_readMode ? m_readMode() : ThemeMode::System;
}

void Theme::update() {
    bool dark = false;
    switch (mode()) {
    case ThemeMode::Light:
        dark = false;
        break;
    case ThemeMode::Dark:
        dark = true;
        break;
    case ThemeMode::System:
        dark = m_appearance && m_appearance->dark();
        break;
    }
    const bool reducedMotion = m_appearance && m_appearance->reducedMotion();
    if (dark == m_dark && reducedMotion == m_reducedMotion)
        return;
    m_dark = dark;
    m_reducedMotion = reducedMotion;
    emit changed();
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
    Theme *theme = sharedInstance();
    if (theme == nullptr)
        return new Theme(nullptr); // owned by the engine
    // The entry owns it; the engine must not delete it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setInstance(Theme *theme) {
    sharedInstance() = theme;
}

Theme *Theme::instance() {
    return sharedInstance();
}
