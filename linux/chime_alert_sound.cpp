/*
 * Finds the chime module on the first play() and calls its exported function then and on later
 * plays, doing nothing when no candidate works.
 */
#include "chime_alert_sound.h"

#include "services/app_library.h"

ChimeAlertSound::ChimeAlertSound(QStringList candidates) : m_candidates(std::move(candidates)) {
    if (m_candidates.isEmpty()) {
        if (const QString folder = appLibraryFolder(); !folder.isEmpty())
            m_candidates = {folder + QStringLiteral("/libbrothwell_chime.so")};
    }
}

void ChimeAlertSound::play() {
    if (!m_tried) {
        // Set before the search, so a failed one is not repeated at each alert.
        m_tried = true;
        for (const QString &path : std::as_const(m_candidates)) {
            m_module.setFileName(path);
            if (!m_module.load())
                continue;
            m_play = reinterpret_cast<void (*)()>(m_module.resolve("brothwell_play_chime"));
            if (m_play != nullptr)
                break;
            m_module.unload();
        }
    }
    if (m_play != nullptr)
        m_play();
}
