import QtQuick
import QtTest
import Brothwell

// Ingredient lines as text, and scaled lines with the quiet mark of a rounded amount: the mark
// follows the last word, screen readers hear "about" instead, and markup in a line stays text.
Item {
    id: testRoot
    width: 400
    height: 400

    IngredientList {
        id: list
        width: 300
    }

    TestCase {
        name: "IngredientList"
        when: windowShown

        function rows() {
            const found = []
            for (let i = 0; i < list.children.length; ++i) {
                const child = list.children[i]
                if (child.Accessible.role === Accessible.ListItem)
                    found.push(child)
            }
            return found
        }

        function label(row) {
            return findChild(row, "ingredientText")
        }

        function test_plain_lines() {
            list.lines = ["2 eggs", "1 <b>tsp</b> salt"]
            const shown = rows()
            compare(shown.length, 2)
            compare(shown[0].Accessible.name, "2 eggs")
            compare(label(shown[1]).text, "1 <b>tsp</b> salt")
            compare(label(shown[1]).textFormat, Text.PlainText)
        }

        function test_rounded_lines_carry_the_mark() {
            list.lines = [
                { text: "3 egg yolks", rough: true, name: "About 3 egg yolks", html: "3 egg yolks" },
                { text: "1 <b>tsp</b> salt", rough: false, name: "1 <b>tsp</b> salt", html: "1 &lt;b&gt;tsp&lt;/b&gt; salt" },
                { text: "2 <i>cloves</i>", rough: true, name: "About 2 <i>cloves</i>", html: "2 &lt;i&gt;cloves&lt;/i&gt;" },
            ]
            const shown = rows()
            compare(shown.length, 3)
            compare(shown[0].Accessible.name, "About 3 egg yolks")
            const yolks = label(shown[0])
            compare(yolks.textFormat, Text.StyledText)
            verify(yolks.text.endsWith("\u2248</font>"), yolks.text)
            verify(yolks.text.startsWith("3 egg yolks\u00A0"), yolks.text)
            // The mark is drawn in the quiet colour of the theme.
            verify(yolks.text.indexOf(String(Theme.onSurfaceVariant)) > 0, yolks.text)

            const salt = label(shown[1])
            compare(salt.textFormat, Text.PlainText)
            compare(salt.text, "1 <b>tsp</b> salt")
            verify(salt.text.indexOf("\u2248") < 0)

            // Markup inside a rounded line is shown as typed: the styled text keeps it escaped.
            const cloves = label(shown[2])
            compare(cloves.textFormat, Text.StyledText)
            verify(cloves.text.startsWith("2 &lt;i&gt;cloves&lt;/i&gt;"), cloves.text)
            compare(shown[2].Accessible.name, "About 2 <i>cloves</i>")
        }
    }
}
