import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 1280
    height: 900

    Component {
        id: screenComponent
        RecipeDetailScreen { width: testRoot.width; height: testRoot.height }
    }

    TestCase {
        name: "RecipeDetailScreen"
        when: windowShown

        function open(id, width) {
            testRoot.width = width === undefined ? 1280 : width
            const screen = createTemporaryObject(screenComponent, testRoot, { recipeId: id })
            tryCompare(CatalogState, "status", CatalogState.Loaded, 10000)
            waitForItemPolished(screen)
            return screen
        }

        function firstVisible(item, name) {
            if (item.objectName === name && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const hit = firstVisible(item.children[i], name)
                if (hit !== null)
                    return hit
            }
            return null
        }

        function overlayChild(name) { return findChild(testRoot.Window.contentItem, name) }

        function test_unknown_ids_show_not_found_data() {
            return [ { tag: "unknown", id: "999" }, { tag: "unparsable", id: "-1" }, { tag: "text", id: "abc" } ]
        }

        function test_unknown_ids_show_not_found(data) {
            const screen = open(data.id)
            const empty = findChild(screen, "recipeNotFound")
            verify(empty !== null)
            compare(empty.title, "This recipe could not be found.")
            compare(empty.message, "")
            compare(empty.hasAction, false)
            compare(findChild(screen, "favoriteAction").visible, false)
            compare(findChild(screen, "recipeDetail"), null)
        }

        function test_layout_switches_at_900_data() {
            return [
                { tag: "900 is wide", width: 900, wide: true },
                { tag: "899 is narrow", width: 899, wide: false },
                { tag: "1280 is wide", width: 1280, wide: true },
                { tag: "700 is narrow", width: 700, wide: false },
            ]
        }

        function test_layout_switches_at_900(data) {
            const screen = open("1", data.width)
            const photo = findChild(screen, "recipePhoto")
            const details = findChild(screen, "recipeDetails")
            verify(photo !== null && details !== null)
            if (data.wide) {
                const page = Math.min(data.width - 48, 1200)
                fuzzyCompare(photo.width, (page - 32) * 5 / 11, 0.01)
                fuzzyCompare(photo.height, photo.width, 0.01)
                fuzzyCompare(details.width, (page - 32) * 6 / 11, 0.01)
                verify(details.mapToItem(screen, 0, 0).x > photo.mapToItem(screen, 0, 0).x + photo.width)
                compare(photo.decodeWidth, Math.max(200, Math.min(1080, Math.round(data.width / 2 * Screen.devicePixelRatio))))
            } else {
                compare(photo.width, data.width)
                fuzzyCompare(photo.height, data.width * 3 / 4, 0.01)
                compare(details.width, data.width - 32)
                verify(details.mapToItem(screen, 0, 0).y > photo.mapToItem(screen, 0, 0).y + photo.height)
            }
        }

        function test_wide_columns_share_a_top_and_the_photo_column_stays_data() {
            // Recipe 14 has the alcohol warning on top of its body, recipe 5 starts with a heading.
            return [ { tag: "1280x800 warning first", id: "14", height: 800 },
                     { tag: "1280x800 heading first", id: "5", height: 800 },
                     { tag: "1280x1000", id: "14", height: 1000 } ]
        }

        function test_wide_columns_share_a_top_and_the_photo_column_stays(data) {
            testRoot.height = data.height
            const screen = open(data.id, 1280)
            const flick = findChild(screen, "recipeDetail")
            const photo = findChild(screen, "recipePhoto")
            const details = findChild(screen, "recipeDetails")
            const firstInk = findChild(screen, data.id === "14" ? "alcoholWarning" : "ingredientsTitle")
            fuzzyCompare(firstInk.mapToItem(screen, 0, 0).y + (data.id === "14" ? 0 : firstInk.topPadding),
                         photo.mapToItem(screen, 0, 0).y, 0.5)

            const button = findChild(screen, "addToShoppingList")
            const inView = function() {
                const top = button.mapToItem(flick, 0, 0).y
                return top >= 0 && top + button.height <= flick.height
            }
            const column = findChild(screen, "recipeLeftColumn")
            const fits = column.height <= flick.height - 48
            compare(inView(), fits)
            const photoTop = photo.mapToItem(flick, 0, 0).y
            // Scrolled well into the body, the actions stay on screen; a column that fits the
            // window does not move at all.
            for (const y of [400, flick.contentHeight - flick.height]) {
                flick.contentY = y
                verify(inView(), "the shopping action scrolled away at " + y)
                if (fits)
                    fuzzyCompare(photo.mapToItem(flick, 0, 0).y, photoTop, 0.5)
            }
            testRoot.height = 900
        }

        function test_wide_page_is_centred_and_capped() {
            const screen = open("1", 1600)
            const details = findChild(screen, "recipeDetails")
            const photo = findChild(screen, "recipePhoto")
            const left = photo.mapToItem(screen, 0, 0).x
            const right = details.mapToItem(screen, 0, 0).x + details.width
            fuzzyCompare(right - left, 1200, 0.01)
            fuzzyCompare(left, 200, 0.01)
        }

        function test_sections_follow_the_recipe_data() {
            return [
                { tag: "sauce, tip, alcohol", id: "14", sauce: true, tip: true, alcohol: true },
                { tag: "no sauce", id: "5", sauce: false, tip: true },
                { tag: "no tip", id: "16", sauce: true, tip: false },
            ]
        }

        function test_sections_follow_the_recipe(data) {
            const screen = open(data.id)
            compare(findChild(screen, "sauceRow").visible, data.sauce)
            compare(findChild(screen, "tipCard").visible, data.tip)
            if (data.alcohol !== undefined)
                compare(findChild(screen, "alcoholWarning").visible, data.alcohol)
        }

        function test_timer_chip_opens_a_running_countdown() {
            const screen = open("1")
            // The first step that names a time.
            const found = firstVisible(screen, "stepTimerChip")
            verify(found !== null)
            verify(found.text.startsWith("Timer: "))
            mouseClick(found)
            tryVerify(function() { return overlayChild("stepTimerPanel") !== null })
            const panel = overlayChild("stepTimerPanel")
            compare(overlayChild("stepTimerTitle").text, found.text)
            verify(panel.controller.running)
            verify(panel.controller.durationSeconds >= 10)
            keyClick(Qt.Key_Escape)
            tryVerify(function() { return overlayChild("stepTimerPanel") === null })
        }

        function test_heart_toggles_with_messages() {
            const screen = open("2")
            const heart = findChild(screen, "favoriteAction")
            compare(heart.visible, true)
            const before = Favorites.contains(2)
            mouseClick(heart)
            compare(Favorites.contains(2), !before)
            compare(Messages.text, before ? "Removed from favorites" : "Saved to favorites")
            compare(heart.checked, !before)
            compare(heart.toolTip, before ? "Save to favorites" : "Remove from favorites")
            mouseClick(heart)
            compare(Favorites.contains(2), before)
            compare(Messages.text, before ? "Saved to favorites" : "Removed from favorites")
        }

        function test_typing_a_note_enables_save() {
            const screen = open("3")
            const field = findChild(screen, "noteField")
            const save = findChild(screen, "saveNote")
            compare(save.enabled, false)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(field.text, "a")
            compare(save.enabled, true)
            keyClick(Qt.Key_Backspace)
            compare(save.enabled, false)
        }
    }
}
