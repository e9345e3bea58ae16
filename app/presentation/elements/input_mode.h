#pragma once

#include <QObject>
#include <qqmlregistration.h>

// Whether the user is working with the keyboard: true after a key press, false after a mouse
// button or a touch. Controls given the focus by code (a dialog's default button, the control a
// dialog hands the focus back to) show their focus ring only when the keyboard brought them
// there, as a click would not.
// QML: the singleton `InputMode`.
class InputMode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(InputMode)
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged FINAL)

public:
    explicit InputMode(QObject *parent = nullptr);
    ~InputMode() override;

    [[nodiscard]] bool keyboard() const { return m_keyboard; }
    // The focus reason that shows a ring now: Tab after keyboard use, none after a click.
    Q_INVOKABLE [[nodiscard]] int focusReason() const;

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKeyboard(bool keyboard);

    bool m_keyboard = false;
};
