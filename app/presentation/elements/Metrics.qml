pragma Singleton
import QtQuick

// The one set of sizes of the interface: Material 3 type scale, corner radii, spacing and
// component dimensions. Fonts carry no family so that text uses the platform's sans.
QtObject {
    // Type scale
    readonly property font displayMedium: Qt.font({ pixelSize: 45 })
    readonly property font displaySmall: Qt.font({ pixelSize: 36 })
    readonly property font headlineSmall: Qt.font({ pixelSize: 24 })
    readonly property font titleLarge: Qt.font({ pixelSize: 22 })
    readonly property font titleMedium: Qt.font({ pixelSize: 16, weight: Font.Medium, letterSpacing: 0.15 })
    readonly property font titleSmall: Qt.font({ pixelSize: 14, weight: Font.Medium, letterSpacing: 0.1 })
    readonly property font bodyLarge: Qt.font({ pixelSize: 16, letterSpacing: 0.5 })
    readonly property font bodyMedium: Qt.font({ pixelSize: 14, letterSpacing: 0.25 })
    readonly property font bodySmall: Qt.font({ pixelSize: 12, letterSpacing: 0.4 })
    readonly property font labelLarge: Qt.font({ pixelSize: 14, weight: Font.Medium, letterSpacing: 0.1 })
    readonly property font labelMedium: Qt.font({ pixelSize: 12, weight: Font.Medium, letterSpacing: 0.5 })
    readonly property font labelSmall: Qt.font({ pixelSize: 11, weight: Font.Medium, letterSpacing: 0.5 })

    // Corner radii
    readonly property real radiusExtraSmall: 4
    readonly property real radiusSmall: 8
    readonly property real radiusMedium: 12
    readonly property real radiusLarge: 16
    readonly property real radiusExtraLarge: 28

    // Spacing
    readonly property real space1: 4
    readonly property real space2: 8
    readonly property real space3: 12
    readonly property real space4: 16
    readonly property real space6: 24
    readonly property real space8: 32

    // Components
    readonly property real iconSize: 24
    readonly property real smallIconSize: 18
    readonly property real touchTarget: 48
    readonly property real appBarHeight: 64
    readonly property real navigationBarHeight: 80
    readonly property real navigationRailWidth: 80
    // Cook mode's bar of Previous and Next: a button and 16 pixels above and below it.
    readonly property real cookBarHeight: buttonHeight + 32
    readonly property real buttonHeight: 48
    readonly property real textButtonHeight: 40
    readonly property real chipHeight: 32
    readonly property real segmentHeight: 40
    readonly property real focusRingWidth: 3
    readonly property real focusRingOffset: 2

    // State layer opacities
    readonly property real hoverOpacity: 0.08
    readonly property real focusOpacity: 0.10
    readonly property real pressedOpacity: 0.10
    readonly property real disabledContentOpacity: 0.38
    readonly property real disabledContainerOpacity: 0.12
}
