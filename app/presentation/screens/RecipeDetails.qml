import QtQuick
import Brothwell

// The body of a recipe: the alcohol warning, the ingredients, the numbered steps with their
// timers, the chef's tip, the user's note, and sharing and printing the recipe.
Column {
    id: root

    required property RecipeDetailState detail
    // Where step timer dialogs open: an item that outlives the steps.
    property Item dialogContext: root
    // Start with the first block itself, without the space above it, so that the body's top
    // lines up with a column beside it.
    property bool flushTop: false

    Item { width: 1; height: Metrics.space4; visible: warning.visible && !root.flushTop }
    AlcoholWarning {
        id: warning
        objectName: "alcoholWarning"
        width: root.width
        words: root.detail.alcoholWords
    }

    SectionTitle {
        objectName: "ingredientsTitle"
        width: root.width
        topPadding: root.flushTop && !warning.visible ? 0 : 24
        title: "Ingredients"
    }
    AmountsControl {
        objectName: "amountsControl"
        choices: root.detail.scaleChoices
        halves: root.detail.scaleHalves
        accessibleName: root.detail.scaleName
        onChosen: (halves) => root.detail.scaleHalves = halves
    }
    Item { width: 1; height: Metrics.space3 }
    IngredientList {
        objectName: "ingredients"
        width: root.width
        lines: root.detail.ingredientRows
    }
    Text {
        objectName: "amountsNote"
        width: root.width
        visible: text !== ""
        topPadding: Metrics.space2
        text: root.detail.scaleNote
        font: Metrics.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    SectionTitle { width: root.width; title: "Steps" }
    Column {
        objectName: "steps"
        width: root.width
        Accessible.role: Accessible.List
        Accessible.ignored: !visible
        Repeater {
            model: root.detail.steps
            StepTile {
                required property var modelData
                width: root.width
                number: modelData.number
                text: modelData.text
                timerSeconds: modelData.timerSeconds
                timerLabel: modelData.timerLabel
                dialogContext: root.dialogContext
            }
        }
    }

    Item { width: 1; height: Metrics.space6; visible: tipCard.visible }
    TipCard {
        id: tipCard
        objectName: "tipCard"
        width: root.width
        visible: root.detail.tip !== ""
        tip: root.detail.tip
    }

    SectionTitle { width: root.width; title: "My notes" }
    NotesEditor {
        objectName: "notesEditor"
        width: root.width
        recipeId: root.detail.recipeId
    }

    Item { width: 1; height: Metrics.space6 }
    ShareAndPrint {
        objectName: "shareAndPrint"
        width: root.width
        recipeId: root.detail.recipeId
    }
}
