#pragma once

#include <QObject>

// The desktop's appearance settings the application follows: whether it prefers dark, and
// whether the user asked for fewer animations. The host creates the platform's
// implementation; tests use FakeSystemAppearance. Both default to light with full motion,
// which is also what a desktop that cannot be asked gets.
class SystemAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
public:
    explicit SystemAppearance(QObject *parent = nullptr);
    ~SystemAppearance() override;
    Q_DISABLE_COPY_MOVE(SystemAppearance)

    [[nodiscard]] bool dark() const { return m_dark; }
    [[nodiscard]] bool reducedMotion() const { return m_reducedMotion; }

signals:
    void darkChanged();
    void reducedMotionChanged();

protected:
    // Each emits its signal only when the value changes.
    void setDark(bool dark);
    void setReducedMotion(bool reduced);

private:
    bool m_dark = false;
    bool m_reducedMotion = false;
};
