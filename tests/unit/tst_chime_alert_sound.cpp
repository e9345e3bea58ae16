// The chime: its module is loaded on the first alert and not before, decodes our sound file,
// and a missing module or audio device leaves the alert silent without a word.
#include "chime_alert_sound.h"
#include "services/platform.h"

#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTest>

namespace {

bool multimediaLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Multimedia.so");
}

} // namespace

class TestChimeAlertSound final : public QObject {
    Q_OBJECT

private slots:
    void missingModuleIsSilent();
    void loadsQtMultimediaOnFirstUseAndDecodesTheChime();
    void findsTheModuleBesideTheApplicationLibrary();
};

void TestChimeAlertSound::missingModuleIsSilent() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    ChimeAlertSound sound({QStringLiteral("/nonexistent/libbrothwell_chime.so")});
    sound.play();
    sound.play();
    QVERIFY(!sound.loaded());
}

void TestChimeAlertSound::loadsQtMultimediaOnFirstUseAndDecodesTheChime() {
    // The chime is an asset of the application library; using it keeps the library linked.
    (void)Platform::get();
    QVERIFY(QFile::exists(QStringLiteral(":/assets/sounds/chime.wav")));
    ChimeAlertSound sound({QStringLiteral("/nonexistent/libbrothwell_chime.so"),
                           QStringLiteral(BROTHWELL_CHIME_MODULE)});
    QVERIFY(!sound.loaded());
    QVERIFY2(!multimediaLoaded(), "Qt Multimedia was loaded before the first alert");

    // No audio device here (and none in CI): the chime is decoded and the play fails quietly.
    sound.play();
    QVERIFY(sound.loaded());
    QVERIFY(multimediaLoaded());
    QLibrary module(QStringLiteral(BROTHWELL_CHIME_MODULE));
    const auto status = reinterpret_cast<int (*)()>(module.resolve("brothwell_chime_status"));
    QVERIFY(status != nullptr);
    constexpr int kReady = 2; // QSoundEffect::Ready
    QTRY_COMPARE_WITH_TIMEOUT(status(), kReady, 10000);
    sound.play();
}

// Without candidates, the module is looked for beside the application library in use, wherever
// the program itself is.
void TestChimeAlertSound::findsTheModuleBesideTheApplicationLibrary() {
    ChimeAlertSound sound;
    sound.play();
    QVERIFY(sound.loaded());
}

QTEST_MAIN(TestChimeAlertSound)
#include "tst_chime_alert_sound.moc"
