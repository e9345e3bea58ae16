/*
 * Filters the application object's events to learn which kind of input came last, and turns that
 * into the focus reason for focus set by code.
 */
#include "input_mode.h"

#include <QCoreApplication>
#include <QEvent>

InputMode::InputMode(QObject *parent) : QObject(parent) {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputMode::~InputMode() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

int InputMode::focusReason() const {
    return m_keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

bool InputMode::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setKeyboard(false);
        break;
    default:
        break;
    }
    // The base filter returns false, so events still reach their receivers; this one only watches.
    return QObject::eventFilter(watched, event);
}

void InputMode::setKeyboard(bool keyboard) {
    // Repeated key presses or clicks send no further signal.
    if (keyboard == m_keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}
