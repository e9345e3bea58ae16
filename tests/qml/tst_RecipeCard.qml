import QtQuick
import QtTest
import Brothwell

// The recipe card as a screen reader and an eye meet it: the recipe and its heart as two
// objects with their own names, the alcohol note said once, the badge clear of the heart at
// every card width, and the same picture height whatever the length of the name.
Item {
    id: testRoot
    width: 900
    height: 700

    Component {
        id: cardComponent
        RecipeCard {
            width: 260
            height: width / 0.74
            recipeId: 11
            name: "Tantanmen"
            meta: "Spicy & Bold · Pork"
            thumbAsset: "assets/recipes/11_thumb.webp"
            alt: "A bowl of tantanmen"
            hasAlcohol: true
        }
    }

    TestCase {
        name: "RecipeCard"
        when: windowShown

        function cleanup() {
            while (Router.back()) {}
            for (const id of ["11", "12", "9007199254740993"])
                if (Favorites.containsText(id))
                    Favorites.toggleText(id)
        }

        function within(item, ancestor) {
            for (let p = item; p; p = p.parent)
                if (p === ancestor) return true
            return false
        }

        // Every name and description a screen reader can reach under `item`.
        function spoken(item, out) {
            if (item.Accessible.ignored || !item.visible) return out
            if (item.Accessible.name) out.push(item.Accessible.name)
            if (item.Accessible.description) out.push(item.Accessible.description)
            for (let i = 0; i < item.children.length; ++i)
                spoken(item.children[i], out)
            return out
        }

        function test_heart_is_named_for_its_bowl() {
            const card = createTemporaryObject(cardComponent, testRoot)
            const heart = findChild(card, "favoriteButton")
            compare(heart.Accessible.name, "Save Tantanmen to favorites")
            compare(heart.text, "Save to favorites")
            mouseClick(heart)
            compare(Favorites.contains(11), true)
            compare(heart.Accessible.name, "Remove Tantanmen from favorites")
            compare(heart.text, "Remove from favorites")
            compare(Router.depth, 0)
        }

        function test_card_and_heart_are_sibling_controls() {
            const card = createTemporaryObject(cardComponent, testRoot)
            const face = findChild(card, "cardFace")
            const heart = findChild(card, "favoriteButton")
            verify(face && heart)
            verify(!within(heart, face), "the heart is not inside the card's button")
            compare(face.Accessible.role, Accessible.Button)
            compare(face.Accessible.name, "Tantanmen")
            compare(heart.Accessible.role, Accessible.Button)
        }

        function test_alcohol_is_said_once() {
            const card = createTemporaryObject(cardComponent, testRoot)
            const mentions = spoken(card, []).filter(text => text.toLowerCase().indexOf("alcohol") >= 0)
            compare(mentions.length, 1, JSON.stringify(mentions))
        }

        function test_badge_keeps_clear_of_the_heart_data() {
            // Card widths of the grid at 360, 600 and 700 px windows and the widest tile.
            return [ { tag: "158", width: 158 }, { tag: "181", width: 181 },
                     { tag: "200", width: 200 }, { tag: "260", width: 260 } ]
        }

        function test_badge_keeps_clear_of_the_heart(data) {
            const card = createTemporaryObject(cardComponent, testRoot, { width: data.width })
            const badge = findChild(card, "alcoholBadge")
            const heart = findChild(card, "favoriteButton")
            verify(badge.visible)
            const label = badge.mapToItem(card, 0, 0, badge.width, badge.height)
            // The heart's disc is 40 wide, centred in its 48 pixel target.
            const disc = heart.mapToItem(card, 4, 4, heart.width - 8, heart.height - 8)
            verify(label.x + label.width + 4 <= disc.x,
                   "badge ends at " + (label.x + label.width) + ", heart starts at " + disc.x)
            compare(badge.Accessible.name, "Contains alcohol")
            // The words stay readable at every grid width, on two lines where one is too long.
            compare(badge.compact, false)
            const text = findChild(badge, "alcoholBadgeLabel")
            verify(text.visible)
            verify(text.contentWidth <= text.width + 0.5, text.contentWidth + " > " + text.width)
            verify(label.y + label.height <= card.height / 2)
            // The icon and the words are inside the badge, the words beside the icon.
            const icon = findChild(badge, "alcoholBadgeIcon")
            verify(icon.visible && icon.width > 0 && icon.height > 0)
            const inBadge = (item) => {
                const r = item.mapToItem(badge, 0, 0, item.width, item.height)
                return r.x >= 0 && r.y >= 0 && r.x + r.width <= badge.width + 0.5 && r.y + r.height <= badge.height + 0.5
            }
            verify(inBadge(icon), "icon at " + JSON.stringify(icon.mapToItem(badge, 0, 0)) + " in " + badge.width)
            verify(inBadge(text), "label at " + JSON.stringify(text.mapToItem(badge, 0, 0)) + ", " + text.width + " wide in " + badge.width)
            verify(icon.mapToItem(badge, 0, 0).x + icon.width <= text.mapToItem(badge, 0, 0).x)
        }

        function test_pictures_line_up_whatever_the_name() {
            const oneLine = createTemporaryObject(cardComponent, testRoot, { width: 181, name: "Pho" })
            const twoLines = createTemporaryObject(cardComponent, testRoot,
                { width: 181, name: "Roasted Tomato and Smoked Chili Coconut Noodle Soup" })
            const shortImage = findChild(oneLine, "cardImage")
            const longImage = findChild(twoLines, "cardImage")
            verify(shortImage.height > 0)
            compare(longImage.height, shortImage.height)
        }

        function test_heart_follows_only_its_own_recipe() {
            const first = createTemporaryObject(cardComponent, testRoot, { recipeId: 11 })
            const second = createTemporaryObject(cardComponent, testRoot, { recipeId: 12 })
            const firstSpy = createTemporaryObject(spyComponent, testRoot, { target: first })
            const secondSpy = createTemporaryObject(spyComponent, testRoot, { target: second })
            Favorites.toggle(11)
            compare(first.favorite, true)
            compare(second.favorite, false)
            compare(firstSpy.count, 1)
            compare(secondSpy.count, 0)
            Favorites.toggle(11)
            compare(first.favorite, false)
            compare(firstSpy.count, 2)
        }

        // An id beyond 2^53, as the model hands it over (text): a JavaScript number would round
        // it to its neighbour 9007199254740992.
        function test_an_id_beyond_2_53_keeps_every_digit() {
            const item = createTemporaryObject(cardComponent, testRoot, { recipeId: "9007199254740993" })
            mouseClick(findChild(item, "favoriteButton"))
            verify(Favorites.containsText("9007199254740993"))
            verify(!Favorites.containsText("9007199254740992"))
            compare(item.favorite, true)
            mouseClick(item, item.width / 2, item.height - 20)
            compare(Router.location, "/recipe/9007199254740993")
        }
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "favoriteChanged" }
    }
}
