#pragma once

#include "services/platform.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// Platform fakes that record what the application asked for. Header-only.

class FakeUrlOpener final : public UrlOpener {
public:
    enum class Answer { Opened, Failed, Later };

    explicit FakeUrlOpener(Answer answer = Answer::Opened) : m_answer(answer) {}

    void open(const QUrl &url, std::function<void(bool)> done) override {
        opened.append(url);
        switch (m_answer) {
        case Answer::Opened:
            done(true);
            break;
        case Answer::Failed:
            done(false);
            break;
        case Answer::Later:
            pending.append(std::move(done));
            break;
        }
    }

    // Answers the oldest request held back with Answer::Later.
    void answer(bool result) {
        if (pending.isEmpty())
            return;
        auto done = pending.takeFirst();
        done(result);
    }

    void setAnswer(Answer answer) { m_answer = answer; }

    QList<QUrl> opened;
    QList<std::function<void(bool)>> pending;

private:
    Answer m_answer;
};

class FakeAlertSound final : public AlertSound {
public:
    void play() override { ++plays; }
    int plays = 0;
};

class FakeNotifier final : public DesktopNotifier {
public:
    struct Notification {
        QString summary;
        QString body;
    };
    void notify(const QString &summary, const QString &body) override {
        sent.append({summary, body});
    }
    QList<Notification> sent;
};

class FakeHaptics final : public Haptics {
public:
    void heavyImpact() override { ++impacts; }
    int impacts = 0;
};

class FakeAppInfo final : public AppInfo {
public:
    FakeAppInfo(QString version = QStringLiteral("1.2.3"), QString build = QStringLiteral("45"))
        : m_version(std::move(version)), m_build(std::move(build)) {}
    [[nodiscard]] QString version() const override { return m_version; }
    [[nodiscard]] QString buildNumber() const override { return m_build; }

private:
    QString m_version;
    QString m_build;
};

// A share sheet that answers with the outcome it is given, or fails (nothing), at once or when
// told to.
class FakeShareSheet final : public ShareSheet {
public:
    struct Call {
        QString text;
        QString subject;
        QRectF anchor;
    };

    explicit FakeShareSheet(std::optional<Outcome> answer = std::nullopt, bool later = false)
        : m_answer(answer), m_later(later) {}

    void share(const QString &text, const QString &subject, const QRectF &anchor,
               std::function<void(std::optional<Outcome>)> done) override {
        calls.append({text, subject, anchor});
        if (m_later)
            pending.append(std::move(done));
        else
            done(m_answer);
    }

    void answerPending() {
        while (!pending.isEmpty())
            pending.takeFirst()(m_answer);
    }

    QList<Call> calls;
    QList<std::function<void(std::optional<Outcome>)>> pending;

private:
    std::optional<Outcome> m_answer;
    bool m_later;
};

class FakeClipboard final : public Clipboard {
public:
    void setText(const QString &value, std::function<void()> done) override {
        texts.append(value);
        done();
    }
    QStringList texts;
};

// A print service whose dialog is answered by the test: each request waits in `pending`
// until answer() is called.
class FakePrintService final : public PrintService {
public:
    struct Request {
        QString name;
        std::function<QByteArray(const QPageSize &)> document;
        std::function<void(Outcome)> done;
    };

    void layoutPdf(const QString &name, std::function<QByteArray(const QPageSize &)> document,
                   std::function<void(Outcome)> done) override {
        requests.append({name, std::move(document), std::move(done)});
    }

    // Finishes the oldest open request with `outcome`.
    void answer(Outcome outcome) {
        if (requests.isEmpty())
            return;
        Request request = requests.takeFirst();
        answered.append(request.name);
        request.done(outcome);
    }

    QList<Request> requests;
    QStringList answered;
};

// A file chooser that answers at once with the path the test set (nothing: cancelled), and
// remembers what it was asked.
class FakeFileChooser final : public FileChooser {
public:
    void chooseSaveFile(const QString &title, const QString &suggestedName,
                        std::function<void(std::optional<QString>)> done) override {
        titles.append(title);
        suggestedNames.append(suggestedName);
        done(answer);
    }
    std::optional<QString> answer;
    QStringList titles;
    QStringList suggestedNames;
};

// Registers a platform for the lifetime of a test and restores the previous one afterwards.
class ScopedPlatform final {
public:
    explicit ScopedPlatform(const Platform &platform) : m_previous(Platform::get()) {
        Platform::set(platform);
    }
    ~ScopedPlatform() { Platform::set(m_previous); }
    ScopedPlatform(const ScopedPlatform &) = delete;
    ScopedPlatform &operator=(const ScopedPlatform &) = delete;

private:
    Platform m_previous;
};
