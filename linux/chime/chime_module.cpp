// The timer's chime, played with Qt Multimedia through the desktop's sound server. Built as a
// module of its own that the host loads the first time a timer ends, so that neither Qt
// Multimedia nor the sound file is loaded at start-up.
#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QPointer<QSoundEffect> s_effect;

void playWhenReady(QSoundEffect *effect) {
    switch (effect->status()) {
    case QSoundEffect::Ready:
        effect->play();
        break;
    case QSoundEffect::Loading:
        // Decoding is asynchronous; play once it is done.
        QObject::connect(
            effect, &QSoundEffect::statusChanged, effect,
            [effect] {
                if (effect->status() == QSoundEffect::Ready)
                    effect->play();
            },
            Qt::SingleShotConnection);
        break;
    case QSoundEffect::Null:
    case QSoundEffect::Error:
        // Nothing to play (no device, undecodable file): the alert stays silent.
        break;
    }
}

} // namespace

extern "C" Q_DECL_EXPORT void brothwell_play_chime() {
    if (s_effect.isNull()) {
        s_effect = new QSoundEffect(QCoreApplication::instance());
        s_effect->setSource(QUrl(QStringLiteral("qrc:/assets/sounds/chime.wav")));
    }
    playWhenReady(s_effect);
}

// For tests: the effect's status, -1 before the first play.
extern "C" Q_DECL_EXPORT int brothwell_chime_status() {
    return s_effect.isNull() ? -1 : int(s_effect->status());
}
