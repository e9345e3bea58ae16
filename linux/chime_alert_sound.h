#pragma once

#include "services/platform.h"

#include <QLibrary>
#include <QStringList>

// The alert sound: our chime, played by the chime module (Qt Multimedia), which is loaded the
// first time the sound is asked for. When the module or an audio device is missing, the alert
// is silent and nothing is reported.
class ChimeAlertSound final : public AlertSound {
public:
    // `candidates`: where the module may be, tried in order. Empty: beside the application
    // library (the build tree's lib/, or the installation's library folder).
    explicit ChimeAlertSound(QStringList candidates = {});

    void play() override;

    // Whether the module has been loaded (only after the first play()).
    [[nodiscard]] bool loaded() const { return m_play != nullptr; }

private:
    QStringList m_candidates;
    QLibrary m_module;
    void (*m_play)() = nullptr;
    bool m_tried = false;
};
