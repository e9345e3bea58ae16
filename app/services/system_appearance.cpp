/*
 * Keeps the two settings and tells listeners of changes, storing the new value before the signal
 * so that handlers read it.
 */
#include "services/system_appearance.h"

SystemAppearance::SystemAppearance(QObject *parent) : QObject(parent) {}

SystemAppearance::~SystemAppearance() = default;

void SystemAppearance::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

void SystemAppearance::setReducedMotion(bool reduced) {
    if (m_reducedMotion == reduced)
        return;
    m_reducedMotion = reduced;
    emit reducedMotionChanged();
}
