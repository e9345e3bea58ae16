import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 200

    Component {
        id: tileComponent
        SauceTile {
            height: 96
            sauceId: "1"
            name: "Shoyu Tare"
            subtitle: "Tare · Used in 12 bowls"
        }
    }

    TestCase {
        name: "SauceTile"
        when: windowShown

        function test_text_wraps_inside_the_tile_data() {
            // 280 is a tile of the two-column grid in a 600 px window; 520 the widest tile.
            return [
                { tag: "280 short", width: 280, name: "Shoyu Tare", subtitle: "Tare · Used in 12 bowls" },
                { tag: "280 long", width: 280, name: "Smoked Chili and Black Garlic Master Oil",
                  subtitle: "Aromatic oil · Used in 12 bowls" },
                { tag: "520", width: 520, name: "Shoyu Tare", subtitle: "Tare · Used in 1 bowl" },
            ]
        }

        function test_text_wraps_inside_the_tile(data) {
            const tile = createTemporaryObject(tileComponent, testRoot,
                { width: data.width, name: data.name, subtitle: data.subtitle })
            const subtitle = findChild(tile, "sauceSubtitle")
            waitForItemPolished(tile)
            verify(!subtitle.truncated, "the subtitle is cut at " + data.width)
            const bottom = subtitle.mapToItem(tile, 0, subtitle.height).y
            const top = subtitle.parent.mapToItem(tile, 0, 0).y
            verify(top >= 0 && bottom <= tile.height, "text runs from " + top + " to " + bottom)
        }
    }
}
