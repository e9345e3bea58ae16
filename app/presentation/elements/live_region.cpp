#include "live_region.h"


LiveRegion::LiveRegion(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &LiveRegion::announce);
}

LiveRegion::~LiveRegion() = default;

void LiveRegion::setTarget(QQuickItem *target) {
    if (m_target == target)
        return;
    m_target = target;
    emit targetChanged();
}

void LiveRegion::setText(const QString &text) {
    if (m_hasText && m_text == text)
        return;
    // The first text is what the region says when it appears; only changes are announced.
    const bool first = !m_hasText;
    m_hasText = true;
    m_text = text;
    emit textChanged();
    if (first) {
        m_announced = text;
        emit announced(text);
        return;
    }
    m_timer.start();
}

void LiveRegion::setSettleMs(int ms) {
    if (m_timer.interval() == ms)
        return;
    m_timer.setInterval(ms);
    emit settleMsChanged();
}

void LiveRegion::announce() {
    // Back where it was after a burst of changes: nothing new to say.
    if (m_text == m_announced)
        return;
    m_announced = m_text;
    emit announced(m_text);
}
