import QtQuick
import QtQuick.Controls.Basic as Basic
import Brothwell

// The user's private note for one recipe: a multi-line field (3 to 8 lines before it scrolls)
// and "Save note", enabled while the field differs from the saved text. Text typed and not
// saved is kept as a draft and is back when the recipe is opened again, after a restart too.
Column {
    id: root

    property string recipeId

    spacing: Metrics.space2

    NotesEditorState {
        id: editor
        recipeId: root.recipeId
    }

    FontMetrics {
        id: lineMetrics
        font: Metrics.bodyLarge
    }

    // The filled container sits behind the scrolling area rather than inside it, so that the
    // focus ring around it is not clipped.
    Item {
        width: root.width
        height: scroller.height

        FieldBackground {
            anchors.fill: parent
            input: field
        }

        Basic.ScrollView {
            id: scroller
            width: root.width
            height: Math.min(Math.max(field.implicitHeight, 3 * lineMetrics.height + field.topPadding + field.bottomPadding),
                             8 * lineMetrics.height + field.topPadding + field.bottomPadding)
            clip: true
            // Only the field's frame: a nameless panel, and a focus scope that would read as
            // focused together with the field.
            Accessible.ignored: true
            // The kit's scroll bars, which leave the accessibility tree while hidden.
            Basic.ScrollBar.vertical: AppScrollBar {}
            Basic.ScrollBar.horizontal: AppScrollBar {}

            Basic.TextArea {
                id: field
                objectName: "noteField"
                placeholderText: "Swaps, timings, what you would change next time…"
                placeholderTextColor: Theme.onSurfaceVariant
                color: Theme.onSurface
                selectionColor: Theme.primaryContainer
                selectedTextColor: Theme.onPrimaryContainer
                font: Metrics.bodyLarge
                wrapMode: TextEdit.Wrap
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                inputMethodHints: Qt.ImhMultiLine
                Accessible.role: Accessible.EditableText
                Accessible.ignored: !visible
                Accessible.name: "My notes"
                Accessible.description: placeholderText
                // Tab leaves the field rather than typing a tab, to "Save note" or, while there
                // is nothing to save, to whatever follows.
                Keys.onTabPressed: field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Component.onCompleted: text = editor.text
                onTextChanged: editor.text = text

                background: null
            }
        }
    }

    TonalButton {
        id: saveButton
        objectName: "saveNote"
        anchors.right: parent.right
        text: "Save note"
        enabled: editor.canSave
        // Saved, the button is disabled: the focus goes back to the note.
        onClicked: { editor.save(); field.forceActiveFocus() }
    }
}
