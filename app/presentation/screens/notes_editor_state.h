#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

class MessageHost;
class NoteDrafts;
class NotesController;

// The note editor of one recipe. It starts from the stored note (read once, not followed) or,
// when the user typed text there earlier without saving it (in this run or before a restart),
// from that draft, so nothing typed is lost by leaving the screen or closing the program. The
// saved note changes only through save().
class NotesEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(NotesEditorState)

    // The recipe's id as decimal text; set once.
    Q_PROPERTY(QString recipeId READ recipeId WRITE setRecipeId NOTIFY recipeIdChanged)
    // The field's text, as typed.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text that counts as saved: the stored note, then the text as last saved (untrimmed).
    Q_PROPERTY(QString saved READ saved NOTIFY savedChanged)
    // The field differs from `saved`, character for character.
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    explicit NotesEditorState(QObject *parent = nullptr);
    ~NotesEditorState() override;

    // Collaborators; by default the application's instances. Set before the recipe id.
    void setNotes(NotesController *notes);
    void setDrafts(NoteDrafts *drafts);
    void setMessages(MessageHost *messages);

    [[nodiscard]] QString recipeId() const { return m_recipeIdText; }
    void setRecipeId(const QString &id);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QString saved() const { return m_saved; }
    [[nodiscard]] bool canSave() const { return m_text != m_saved; }

    // Stores the text (the controller trims it, or removes the note when nothing is left),
    // makes it the saved text and says "Note saved" or "Note removed".
    Q_INVOKABLE void save();

signals:
    void recipeIdChanged();
    void textChanged();
    void savedChanged();
    void canSaveChanged();

private:
    [[nodiscard]] NotesController *notes() const;
    [[nodiscard]] NoteDrafts *drafts() const;
    [[nodiscard]] MessageHost *messages() const;
    void keepDraft();

    QPointer<NotesController> m_notes;
    QPointer<NoteDrafts> m_drafts;
    QPointer<MessageHost> m_messages;
    QString m_recipeIdText;
    qint64 m_recipeId = -1;
    QString m_text;
    QString m_saved;
};
