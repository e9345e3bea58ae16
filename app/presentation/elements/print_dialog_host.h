#pragma once

#include "services/print_dialog.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The print dialog of the window: the print service asks, the window's PrintDialog view
// shows the question and answers through accept() or cancel(). One question at a time; a new
// one cancels the one open.
// QML: the singleton `PrintDialogHost`.
class PrintDialogHost final : public QObject, public PrintDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintDialogHost)
    Q_PROPERTY(bool open READ isOpen NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString documentName READ documentName NOTIFY requestChanged FINAL)
    // The printers' descriptions, the default one first, then "Save as PDF".
    Q_PROPERTY(QStringList destinations READ destinationNames NOTIFY requestChanged FINAL)
    Q_PROPERTY(bool hasPrinters READ hasPrinters NOTIFY requestChanged FINAL)
    // The index of "Save as PDF" in `destinations`: the last one.
    Q_PROPERTY(int saveAsPdfIndex READ saveAsPdfIndex NOTIFY requestChanged FINAL)

public:
    static constexpr int kMaxCopies = 99;
    static constexpr auto kSaveAsPdf = "Save as PDF";

    explicit PrintDialogHost(QObject *parent = nullptr);
    ~PrintDialogHost() override;

    void ask(const QString &documentName, const QList<PrintDestination> &destinations,
             std::function<void(std::optional<PrintChoice>)> done) override;

    [[nodiscard]] bool isOpen() const { return bool(m_done); }
    [[nodiscard]] QString documentName() const { return m_documentName; }
    [[nodiscard]] QStringList destinationNames() const;
    [[nodiscard]] bool hasPrinters() const { return !m_destinations.isEmpty(); }
    [[nodiscard]] int saveAsPdfIndex() const { return int(m_destinations.size()); }

    // Whether `pages` is empty (every page) or a list of pages and ranges such as "1-3, 5".
    Q_INVOKABLE bool pagesValid(const QString &pages) const;
    // Answers the open question. Does nothing, and returns false, when no question is open or
    // the answer is not valid (no such destination, copies out of 1..kMaxCopies, bad pages).
    // Choosing "Save as PDF" ignores copies and pages.
    Q_INVOKABLE bool accept(int destination, int copies, const QString &pages);
    // Answers the open question with "cancelled".
    Q_INVOKABLE void cancel();

    static void setInstance(PrintDialogHost *host);
    [[nodiscard]] static PrintDialogHost *instance();
    static PrintDialogHost *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

signals:
    void requestChanged();

private:
    void finish(std::optional<PrintChoice> choice);

    QString m_documentName;
    QList<PrintDestination> m_destinations;
    std::function<void(std::optional<PrintChoice>)> m_done;
};

// Qt 6.4 constructs a default-constructible singleton itself; the foreign wrapper's create()
// makes QML use the instance the entry set.
struct PrintDialogHostForeign {
    Q_GADGET
    QML_FOREIGN(PrintDialogHost)
    QML_NAMED_ELEMENT(PrintDialogHost)
    QML_SINGLETON
public:
    static PrintDialogHost *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine) {
        return PrintDialogHost::create(qmlEngine, jsEngine);
    }
};
