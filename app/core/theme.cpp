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
    // Long enough for one frame of a busy window; a fade never waits longer than this.
    m_pendingTimer.setInterval(150);
    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &Theme::applyPending);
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
    m_pendingDark = dark;
    m_pendingReducedMotion = reducedMotion;
    if (dark == m_dark && reducedMotion == m_reducedMotion) {
        m_pendingTimer.stop();
        return;
    }
    // A view that cross-fades takes a picture of the old look first; it calls applyPending()
    // once that frame is drawn. The timer applies the change anyway if no frame comes.
    if (m_deferChanges && dark != m_dark && !reducedMotion) {
        if (!m_pendingTimer.isActive()) {
            m_pendingTimer.start();
            emit aboutToChange();
        }
        return;
    }
    applyPending();
}

void Theme::applyPending() {
    m_pendingTimer.stop();
    if (m_pendingDark == m_dark && m_pendingReducedMotion == m_reducedMotion)
        return;
    m_dark = m_pendingDark;
    m_reducedMotion = m_pendingReducedMotion;
    emit changed();
}

void Theme::setDeferChanges(bool defer) {
    if (m_deferChanges == defer)
        return;
    m_deferChanges = defer;
    emit deferChangesChanged();
    if (!defer)
        applyPending();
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
