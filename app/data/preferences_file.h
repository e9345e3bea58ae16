#pragma once

#include "ini_format.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <utility>

// The preferences file: an INI text read into memory when opened. Values are set in memory at
// once and saved from the event loop, by save(), and at the latest on destruction. A save
// replaces the file atomically and rewrites only the lines of the keys set since the last
// successful save, on top of what another instance may have saved meanwhile; every other
// byte stays. A failed save keeps its changes for the next one.
class PreferencesFile final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesFile)

public:
    struct OpenResult {
        bool ok = true;
        QString errorString; // "{path}: {why}"
    };

    explicit PreferencesFile(QString path, QObject *parent = nullptr);
    ~PreferencesFile() override;

    // Reads the file, or creates it empty and private (mode 0600) when absent. The path must
    // name a regular file, a symbolic link to one, or nothing: anything else (a folder, a
    // FIFO, a device) fails at once, without opening it for more than a look. A file that
    // others may read is made private. Nothing is written when opening fails.
    OpenResult open();
    [[nodiscard]] const QString &path() const { return m_path; }

    // The raw INI text of the key's value: the latest one set, else the one in the file.
    [[nodiscard]] std::optional<QByteArray> rawValue(const QByteArray &key) const;
    // Sets the key's raw INI value (ini::encodeText or ini::encodeList) and starts a save.
    void setRawValue(const QByteArray &key, QByteArray raw);

    // Saves the pending changes now; true when the file holds all of them.
    bool save();
    // The last save failed and its changes are still pending.
    [[nodiscard]] bool isFailing() const { return m_failing; }

signals:
    // A save failed after the last one succeeded (or was the first); failures that follow
    // are not signalled again until a save succeeds.
    void saveFailed(const QString &reason);

public:
    // Identity and version of the file on disk, to notice another program's save.
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp &) const = default;
    };

private:
    bool writeOut(QString &error);

    QString m_path;
    ini::Document m_document;
    Stamp m_stamp;
    QList<std::pair<QByteArray, QByteArray>> m_pending;
    QTimer m_saveTimer;
    bool m_open = false;
    bool m_failing = false;
};
