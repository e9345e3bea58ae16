import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 400
    height: 300

    Component {
        id: picture
        RecipeImage {
            width: 200
            height: 150
            label: "A bowl of ramen"
            decodeWidth: 30
        }
    }

    TestCase {
        name: "RecipeImage"
        when: windowShown

        function shownPicture(image) {
            const pictures = [findChild(image, "picture0"), findChild(image, "picture1")]
            return pictures.filter(p => p.visible)
        }

        function test_unusable_asset_shows_fallback_data() {
            return [
                { tag: "missing", asset: "assets/recipes/does_not_exist_thumb.webp" },
                { tag: "not a picture", asset: "images/not_a_picture.png" },
                { tag: "empty path", asset: "" },
            ]
        }

        function test_unusable_asset_shows_fallback(data) {
            failOnWarning(/.*/)
            const image = createTemporaryObject(picture, testRoot, { asset: data.asset })
            verify(image)
            wait(50)
            compare(image.failed, true)
            compare(findChild(image, "pictureFallback").visible, true)
            compare(shownPicture(image).length, 0)
            compare(image.Accessible.name, "A bowl of ramen")
        }

        function test_picture_decoded_at_the_given_width() {
            const image = createTemporaryObject(picture, testRoot, { asset: "images/blue_60x30.png" })
            tryCompare(image, "ready", true)
            compare(findChild(image, "pictureFallback").visible, false)
            const shown = shownPicture(image)
            compare(shown.length, 1)
            compare(shown[0].implicitWidth, 30)
            compare(shown[0].implicitHeight, 15)
            compare(shown[0].fillMode, Image.PreserveAspectCrop)
        }

        function test_prefetched_picture_is_shown_when_built() {
            // Decoded ahead by the test's setup: ready the moment the image exists.
            const image = createTemporaryObject(picture, testRoot, { asset: "images/red_40x20.png", decodeWidth: 20 })
            compare(image.ready, true)
            let shown = shownPicture(image)
            compare(shown.length, 1)
            compare(shown[0].implicitWidth, 20)
            compare(shown[0].implicitHeight, 10)
            // Handed over once: the next image of it loads the usual way.
            const again = createTemporaryObject(picture, testRoot, { asset: "images/red_40x20.png", decodeWidth: 20 })
            tryCompare(again, "ready", true)
            shown = shownPicture(again)
            compare(shown.length, 1)
            compare(String(shown[0].source), "qrc:/images/red_40x20.png")
            compare(shown[0].implicitWidth, 20)
        }

        function test_old_picture_stays_until_new_one_is_ready() {
            const image = createTemporaryObject(picture, testRoot, { asset: "images/red_40x20.png", decodeWidth: 40 })
            tryCompare(image, "ready", true)
            image.asset = "images/blue_60x30.png"
            // At once, before the new picture has loaded: the old one is still on screen.
            let shown = shownPicture(image)
            compare(shown.length, 1)
            compare(String(shown[0].source), "qrc:/images/red_40x20.png")
            compare(shown[0].status, Image.Ready)
            tryCompare(image, "ready", true)
            shown = shownPicture(image)
            compare(shown.length, 1)
            compare(String(shown[0].source), "qrc:/images/blue_60x30.png")
        }

        function test_picture_replaced_by_missing_one_shows_fallback() {
            const image = createTemporaryObject(picture, testRoot, { asset: "images/red_40x20.png" })
            tryCompare(image, "ready", true)
            image.asset = "assets/recipes/does_not_exist_thumb.webp"
            compare(findChild(image, "pictureFallback").visible, true)
            compare(shownPicture(image).length, 0)
        }
    }
}
