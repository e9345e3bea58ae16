import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 600

    Component {
        id: heart
        FavoriteButton {
            recipeId: 7
            favorite: Favorites.ids.indexOf(recipeId) >= 0
        }
    }

    Component {
        id: card
        RecipeCard {
            width: 260
            height: 260 / 0.74
            recipeId: 9
            name: "Tonkotsu Ramen"
            meta: "Asian Classics · Pork"
            thumbAsset: "assets/recipes/does_not_exist_thumb.webp"
            alt: "A bowl of tonkotsu ramen"
            hasAlcohol: true
        }
    }

    TestCase {
        name: "FavoriteButton"
        when: windowShown

        function cleanup() {
            while (Router.back()) {}
            for (const id of [7, 9])
                if (Favorites.contains(id))
                    Favorites.toggle(id)
        }

        function press(button, how) {
            if (how === "mouse") {
                mouseClick(button)
            } else {
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(how === "space" ? Qt.Key_Space : Qt.Key_Return)
            }
        }

        function test_press_toggles_and_shows_no_message_data() {
            return [ { tag: "mouse", how: "mouse" }, { tag: "space", how: "space" }, { tag: "enter", how: "enter" } ]
        }

        function test_press_toggles_and_shows_no_message(data) {
            const button = createTemporaryObject(heart, testRoot)
            const serial = Messages.serial
            compare(Favorites.contains(7), false)
            compare(button.text, "Save to favorites")

            press(button, data.how)
            compare(Favorites.contains(7), true)
            compare(button.favorite, true)
            compare(button.text, "Remove from favorites")
            compare(button.Accessible.name, "Remove from favorites")

            press(button, data.how)
            compare(Favorites.contains(7), false)
            compare(button.text, "Save to favorites")

            compare(Messages.visible, false)
            compare(Messages.serial, serial)
        }

        function test_heart_on_card_does_not_open_recipe() {
            const item = createTemporaryObject(card, testRoot)
            const button = findChild(item, "favoriteButton")
            verify(button)
            const serial = Messages.serial
            mouseClick(button)
            compare(Favorites.contains(9), true)
            compare(item.favorite, true)
            compare(Router.depth, 0)
            compare(Messages.serial, serial)
        }

        function test_card_opens_recipe_data() {
            return [ { tag: "mouse", how: "mouse" }, { tag: "enter", how: "enter" }, { tag: "space", how: "space" } ]
        }

        function test_card_opens_recipe(data) {
            const item = createTemporaryObject(card, testRoot)
            if (data.how === "mouse")
                mouseClick(item, item.width / 2, item.height - 20)
            else
                press(item, data.how)
            compare(Router.depth, 1)
            compare(Router.location, "/recipe/9")
            compare(Favorites.contains(9), false)
        }
    }
}
