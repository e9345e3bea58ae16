/*
 * Edits one recipe's note by holding the typed text beside the text that counts as saved. Setting
 * the recipe id loads both, preferring a kept draft for the typed text. Every later edit passes
 * through keepDraft(), which stores or drops the draft depending on whether the two texts differ.
 * save() hands the text to the controller, then makes it the saved text, which ends the draft.
 */
#include "notes_editor_state.h"

#include "application/app_container.h"
#include "application/note_drafts.h"
#include "application/notes_controller.h"
#include "core/message_host.h"
#include "core/router.h"

NotesEditorState::NotesEditorState(QObject *parent) : QObject(parent) {}

NotesEditorState::~NotesEditorState() = default;

void NotesEditorState::setNotes(NotesController *notes) {
    m_notes = notes;
}

void NotesEditorState::setDrafts(NoteDrafts *drafts) {
    m_drafts = drafts;
}

void NotesEditorState::setMessages(MessageHost *messages) {
    m_messages = messages;
}

NotesController *NotesEditorState::notes() const {
    // A QPointer turns null when its object is destroyed, so the application's instance takes over
    // in that case too.
    if (m_notes)
        return m_notes;
    AppContainer *container = AppContainer::instance();
    return container ? container->notesProvider() : nullptr;
}

NoteDrafts *NotesEditorState::drafts() const {
    if (m_drafts)
        return m_drafts;
    AppContainer *container = AppContainer::instance();
    return container ? container->noteDraftsProvider() : nullptr;
}

MessageHost *NotesEditorState::messages() const {
    return m_messages ? m_messages.data() : MessageHost::instance();
}

void NotesEditorState::setRecipeId(const QString &id) {
    if (id == m_recipeIdText)
        return;
    // Read before either text changes, so that canSaveChanged is emitted only when the answer
    // flips.
    const bool couldSave = canSave();
    m_recipeIdText = id;
    m_recipeId = Router::parseId(id);
    NotesController *notes = this->notes();
    NoteDrafts *drafts = this->drafts();
    m_saved = notes && m_recipeId >= 0 ? notes->note(m_recipeId) : QString();
    m_text = drafts && drafts->has(m_recipeId) ? drafts->draft(m_recipeId) : m_saved;
    // A draft the note has caught up with (saved meanwhile) is nothing to keep.
    keepDraft();
    emit recipeIdChanged();
    emit savedChanged();
    emit textChanged();
    if (couldSave != canSave())
        emit canSaveChanged();
}

void NotesEditorState::setText(const QString &text) {
    if (text == m_text)
        return;
    const bool couldSave = canSave();
    m_text = text;
    keepDraft();
    emit textChanged();
    if (couldSave != canSave())
        emit canSaveChanged();
}

void NotesEditorState::keepDraft() {
    NoteDrafts *drafts = this->drafts();
    if (!drafts || m_recipeId < 0)
        return;
    // Typing "ab" over a saved "a" keeps a draft; deleting the "b" again drops it.
    if (canSave())
        drafts->keep(m_recipeId, m_text);
    else
        drafts->drop(m_recipeId);
}

void NotesEditorState::save() {
    NotesController *notes = this->notes();
    if (!notes || m_recipeId < 0)
        return;
    notes->save(m_recipeId, m_text);
    const bool couldSave = canSave();
    // Must precede keepDraft(): once both texts are equal canSave() is false, so the draft is
    // dropped rather than kept.
    m_saved = m_text;
    keepDraft();
    emit savedChanged();
    if (couldSave)
        emit canSaveChanged();
    // The stored note picks the wording, because text made only of blanks is not empty here yet
    // leaves no note once trimmed.
    if (MessageHost *messages = this->messages())
        messages->show(notes->note(m_recipeId).isEmpty() ? QStringLiteral("Note removed")
                                                         : QStringLiteral("Note saved"));
}
