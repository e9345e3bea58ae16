import QtQuick
import Brothwell

PlaceholderPage {
    title: "Sauces"
}
