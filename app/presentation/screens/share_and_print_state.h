#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <qqmlregistration.h>

#include "document_output.h"

#include <memory>

class Catalog;
class MessageHost;
class RecipeScalesController;
struct Recipe;
struct RecipeDocumentInput;

// The recipe detail's "Share recipe" and "Print recipe". Sharing hands the share text to the
// platform's share sheet and falls back to the clipboard; printing builds the PDF off the UI
// thread and hands it to the print dialog, which prints it or saves it as a file. `busy` is true
// from the press of "Print recipe" until the print dialog has finished, whatever the outcome.
class ShareAndPrintState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ShareAndPrintState)
    // Recipe ids are 64-bit; QML passes them as text.
    Q_PROPERTY(QString recipeId READ recipeId WRITE setRecipeId NOTIFY recipeIdChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // Why documents cannot be made in this build at all; empty where they can. The print and
    // PDF actions are then disabled, with this as their tooltip.
    Q_PROPERTY(QString documentsUnavailable READ documentsUnavailable CONSTANT FINAL)

public:
    static constexpr auto kShareFallbackMessage =
        "Sharing is not available here, so the recipe was copied to the clipboard.";
    static constexpr auto kPrintFailedMessage = kCouldNotPrintMessage;

    explicit ShareAndPrintState(QObject *parent = nullptr);
    ~ShareAndPrintState() override;

    [[nodiscard]] QString recipeId() const { return m_recipeId; }
    void setRecipeId(const QString &id);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString documentsUnavailable() const;

    // Tests hand over a catalog and a message host; by default they are the application's.
    void setCatalog(std::shared_ptr<const Catalog> catalog);
    void setMessages(MessageHost *messages);
    // Where the recipe's factor is read (the share text and document are at that factor); by
    // default the application's.
    void setRecipeScales(RecipeScalesController *scales);

    // `anchor` is the share button's rectangle in screen coordinates; an empty rectangle when
    // the button has no place yet.
    Q_INVOKABLE void share(const QRectF &anchor);
    Q_INVOKABLE void print();

signals:
    void recipeIdChanged();
    void busyChanged();

private:
    [[nodiscard]] std::shared_ptr<const RecipeDocumentInput> resolve() const;
    [[nodiscard]] MessageHost *messages() const;
    void setBusy(bool busy);

    QString m_recipeId;
    bool m_busy = false;
    std::shared_ptr<const Catalog> m_catalog;
    QPointer<MessageHost> m_messages;
    QPointer<RecipeScalesController> m_scales;
};
