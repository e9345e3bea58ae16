import QtQuick
import QtQuick.Controls
import Brothwell

// Cook mode: one step of the recipe at a time, large, with a countdown on every step that
// names a time, the strip of countdowns running on other steps, and the ingredients in a
// sheet. It covers the whole window; back (or "Finish") returns to the screen below. The
// state disposes every countdown when the screen goes.
FocusScope {
    id: root

    // The route it was opened by, "/recipe/{id}/cook": the id is read from the text.
    property string location

    CookModeState {
        id: cook
        objectName: "cookModeState"
        provider: CatalogState
        location: root.location
    }

    // While the catalog loads or failed: back stays at hand.
    AppBar {
        id: waitingBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: !cook.hasCatalog
        showBack: true
    }

    CatalogBuilder {
        anchors { left: parent.left; right: parent.right; top: cook.hasCatalog ? parent.top : waitingBar.bottom; bottom: parent.bottom }
        focus: true
        content: cook.found ? cookView : notFound
    }

    Component {
        id: notFound

        Item {
            AppBar {
                id: bar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                showBack: true
            }
            EmptyState {
                anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
                iconName: Icons.noodleBowl
                title: "This recipe could not be found."
                message: ""
            }
        }
    }

    Component {
        id: cookView

        FocusScope {
            id: view
            objectName: "cookView"
            focus: true
            // The step text grows with the window (24 pixels at least, 36 at 1280 x 800) and
            // its column with it, about 26 ems, so that lines stay comfortable to read. The
            // height is the room between the bars, whether banners and running timers take
            // part of it or not: the text keeps its size and place when they come and go.
            readonly property real stepPixelSize: Math.round(Math.max(24, Math.min(44, pager.width / 36,
                (height - bar.height - progress.height - bottomBar.height) / 16)))

            // The ingredients sheet opens to 60 % of the height, unless its top edge would cut
            // through the shown step's clock and leave its digits peeking above it: then it stops
            // below the clock, or rises above it where that is the smaller move.
            function sheetFraction() {
                const usual = 0.6
                const page = pager.itemAtIndex(cook.currentStep)
                const clock = page ? page.clockArea() : null
                const height = view.height
                if (clock === null || !clock.visible || height <= 0)
                    return usual
                const top = clock.mapToItem(view, 0, 0).y
                const bottom = top + clock.height
                const edge = height * (1 - usual)
                // Out of sight (scrolled away, or under the bars), or clear of the edge.
                if (bottom <= pager.y || top >= pager.y + pager.height || edge <= top - 8 || edge >= bottom + 8)
                    return usual
                const below = (height - bottom - 16) / height
                const above = (height - top + 16) / height
                return above - usual < usual - below && above <= sheet.maxFraction || below < 0.3 ? Math.min(above, sheet.maxFraction) : below
            }

            // The banner's buttons go with their banner: the focus they had moves on to the first
            // control of the step then shown (once the pager has got there), else to the page.
            property bool focusStepPending: false
            function focusStepLater() { focusStepPending = true; Qt.callLater(focusStep) }
            function focusStep() {
                if (!focusStepPending || move.running)
                    return
                focusStepPending = false
                const page = pager.itemAtIndex(cook.currentStep)
                const first = page ? page.firstControl() : null
                if (first) first.forceActiveFocus(Qt.TabFocusReason)
                else view.forceActiveFocus(Qt.TabFocusReason)
            }
            // The keys work at once, however the page was reached.
            Component.onCompleted: forceActiveFocus()

            Keys.onRightPressed: cook.next()
            Keys.onLeftPressed: cook.previous()
            Keys.onSpacePressed: cook.next()

            AppBar {
                id: bar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                title: cook.recipeName
                showBack: true
                // Buttons clicked here leave the keys with the page; Tab still reaches them.
                backFocusPolicy: Qt.TabFocus
                TextButton {
                    objectName: "ingredientsButton"
                    focusPolicy: Qt.TabFocus
                    iconName: "list"
                    text: "Ingredients"
                    onClicked: { sheet.openFraction = view.sheetFraction(); sheet.open() }
                }
            }

            LinearProgress {
                id: progress
                objectName: "cookProgress"
                anchors { left: parent.left; right: parent.right; top: bar.bottom }
                value: cook.progress
                text: cook.progressText
            }

            // A countdown that ran out on another step: a banner until it is dismissed or
            // its step is shown. The announcer below reads it out once.
            Column {
                id: banners
                objectName: "timeUpBanners"
                anchors { left: parent.left; right: parent.right; top: progress.bottom }

                Repeater {
                    model: cook.timeUpSteps
                    delegate: Rectangle {
                        id: banner
                        required property int modelData
                        objectName: "timeUpBanner"
                        width: banners.width
                        height: Math.max(Metrics.touchTarget + 8, bannerText.implicitHeight + 16)
                        color: Theme.errorContainer
                        Accessible.role: Accessible.Grouping
                        Accessible.ignored: !visible
                        Accessible.name: bannerText.text

                        Icon {
                            id: bannerIcon
                            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                            name: "alarm"
                            color: Theme.onErrorContainer
                        }
                        Text {
                            id: bannerText
                            objectName: "timeUpText"
                            anchors { left: bannerIcon.right; leftMargin: 12; right: goButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            text: cook.timeUpText(banner.modelData)
                            font: Metrics.titleLarge
                            color: Theme.onErrorContainer
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                        TextButton {
                            id: goButton
                            objectName: "timeUpGo"
                            anchors { right: dismiss.left; verticalCenter: parent.verticalCenter }
                            focusPolicy: Qt.TabFocus
                            contentColor: Theme.onErrorContainer
                            text: S.goToStep(banner.modelData + 1)
                            onClicked: { const had = activeFocus; const page = view; cook.goTo(banner.modelData); if (had) page.focusStepLater() }
                        }
                        IconButton {
                            id: dismiss
                            objectName: "timeUpDismiss"
                            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                            focusPolicy: Qt.TabFocus
                            iconName: "close"
                            iconColor: Theme.onErrorContainer
                            toolTip: "Dismiss"
                            // The banner, and this button with it, is gone once dismissed.
                            onClicked: { const had = activeFocus; const page = view; cook.dismissTimeUp(banner.modelData); if (had) page.focusStepLater() }
                        }
                    }
                }
            }

            ListView {
                id: strip
                objectName: "runningTimersStrip"
                anchors { left: parent.left; right: parent.right; top: banners.bottom; topMargin: visible ? 8 : 0 }
                height: visible ? Metrics.touchTarget : 0
                visible: count > 0
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 16
                rightMargin: 16
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                model: cook.runningTimers
                delegate: AssistChip {
                    required property int step
                    required property QtObject countdown
                    objectName: "timerChip"
                    focusPolicy: Qt.TabFocus
                    iconName: countdown !== null && countdown.finished ? "alarm" : "timer"
                    text: countdown !== null && countdown.finished ? S.stepTimerChipFinished(step + 1) : S.stepTimerChip(step + 1, countdown !== null ? countdown.clockText : "")
                    toolTip: "Go to step " + (step + 1)
                    onClicked: cook.goTo(step)
                    onActiveFocusChanged: if (activeFocus) strip.positionViewAtIndex(index, ListView.Contain)
                }
            }

            Announcer {
                id: announcer
                objectName: "cookAnnouncer"
                anchors { left: parent.left; top: strip.bottom }
            }

            Connections {
                target: cook
                function onAnnouncement(text) { announcer.announce(text) }
                function onMoveRequested(index) { pager.moveTo(index) }
            }

            ListView {
                id: pager
                objectName: "cookPager"

                // The page the pager is moving to, while it moves.
                property int moveTarget: -1

                function moveTo(index) {
                    move.stop()
                    moveTarget = index
                    move.to = originX + index * width
                    move.start()
                }

                anchors { left: parent.left; right: parent.right; top: strip.bottom; topMargin: strip.visible ? 8 : 0; bottom: bottomBar.top; bottomMargin: MessageArea.room }
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                clip: true
                model: cook.stepCount
                // No role for screen readers: a focus scope with one would read as focused
                // together with the control inside that has the focus. The progress bar and
                // each page's heading say which step this is.

                onMovementEnded: cook.settle(Math.round((contentX - originX) / width))
                // A new width moves every page, and the view lays its pages out afresh later:
                // once it has, the current step is put back in view.
                // It starts on the current step too, which kept countdowns may have chosen.
                onWidthChanged: if (width > 0) contentX = originX + cook.currentStep * width
                onContentWidthChanged: Qt.callLater(keepCurrentInView)
                function keepCurrentInView() {
                    if (width > 0 && !moving && !move.running && Math.abs(contentX - originX - cook.currentStep * width) > 0.5)
                        positionViewAtIndex(cook.currentStep, ListView.Beginning)
                }

                NumberAnimation {
                    id: move
                    target: pager
                    property: "contentX"
                    duration: Motion.standard
                    easing.type: Easing.OutCubic
                    onFinished: { cook.settle(pager.moveTarget); view.focusStep() }
                }

                delegate: Flickable {
                    id: page

                    required property int index
                    readonly property QtObject countdown: cook.timerFor(index)

                    // The area of the step's clock, or null when the step has no countdown.
                    function clockArea() { return countdownLoader.item ? countdownLoader.item.clockArea : null }

                    // The first control of the step, or null when it has none.
                    function firstControl() {
                        const next = column.nextItemInFocusChain(true)
                        for (let it = next; it; it = it.parent)
                            if (it === column) return next
                        return null
                    }

                    objectName: "stepPage"
                    // Only a page in the pager's view shows its content, so the pages beside it
                    // are out of the Tab order and the accessibility tree; while the pager moves,
                    // both pages in view show. (The page itself stays visible: the pager lays out
                    // visible pages only.)
                    readonly property bool shown: x + width > pager.contentX + 1 && x < pager.contentX + pager.width - 1
                    width: pager.width
                    height: pager.height
                    contentWidth: width
                    contentHeight: column.height + 48
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.vertical: AppScrollBar {}

                    Column {
                        id: column
                        visible: page.shown
                        x: (page.width - width) / 2
                        y: 24
                        width: Math.max(0, Math.min(view.stepPixelSize * 26, page.width - 48))

                        Text {
                            objectName: "stepOfText"
                            width: parent.width
                            text: S.stepOf(page.index + 1, cook.stepCount)
                            font: Metrics.titleMedium
                            color: Theme.primary
                            Accessible.role: Accessible.Heading
                            Accessible.ignored: !visible
                            Accessible.name: text
                        }
                        Item { width: 1; height: 12 }
                        Text {
                            objectName: "stepText"
                            width: parent.width
                            text: cook.steps[page.index]
                            font.pixelSize: view.stepPixelSize
                            lineHeight: 1.4
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.ignored: !visible
                            Accessible.name: text
                        }
                        Item { width: 1; height: 32; visible: page.countdown !== null }
                        Loader {
                            id: countdownLoader
                            objectName: "stepCountdown"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(parent.width, implicitWidth)
                            visible: page.countdown !== null
                            Component.onCompleted: if (page.countdown !== null) setSource("qrc:/qt/qml/Brothwell/presentation/elements/CountdownPanel.qml", { controller: page.countdown, large: true, buttonFocusPolicy: Qt.TabFocus })
                            onLoaded: item.clockPixelSize = Qt.binding(() => Math.round(view.stepPixelSize * 1.6))
                        }
                        Item { width: 1; height: 32; visible: tip.visible }
                        TipCard {
                            id: tip
                            width: parent.width
                            visible: page.index === cook.stepCount - 1 && cook.tip !== ""
                            tip: cook.tip
                        }
                    }
                }

                // A horizontal wheel (or touchpad swipe) turns the pages; vertical scrolling
                // stays with the page.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    onWheel: (wheel) => wheel.accepted = Math.abs(wheel.angleDelta.x) > Math.abs(wheel.angleDelta.y) && cook.turnByWheel(wheel.angleDelta.x)
                }
            }

            Rectangle {
                id: bottomBar
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: Metrics.cookBarHeight
                color: Theme.surface

                Row {
                    id: buttons
                    readonly property real buttonWidth: (width - spacing) / 2
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 720)
                    spacing: 12

                    OutlinedButton {
                        objectName: "previousButton"
                        focusPolicy: Qt.TabFocus
                        width: buttons.buttonWidth
                        iconName: "chevron_left"
                        text: "Previous"
                        enabled: !cook.onFirstStep
                        onClicked: cook.previous()
                    }
                    FilledButton {
                        objectName: "nextButton"
                        focusPolicy: Qt.TabFocus
                        width: buttons.buttonWidth
                        iconName: cook.onLastStep ? "check" : "chevron_right"
                        text: cook.onLastStep ? "Finish" : "Next"
                        onClicked: cook.onLastStep ? cook.finish() : cook.next()
                    }
                }
            }

            ConfirmDialog {
                id: leaveDialog
                // Asked for the window's close (or Ctrl+Q) rather than for leaving cook mode;
                // fixed while the dialog shows.
                property bool forClose: false
                objectName: "leaveDialog"
                title: S.stopRunningTimers(Math.max(1, cook.runningCount))
                message: forClose ? "Closing Brothwell stops them." : "Leaving cook mode stops them."
                cancelText: "Keep cooking"
                acceptText: forClose ? "Stop and quit" : "Stop and leave"
                onAccepted: cook.stopAndLeave()
                onRejected: cook.keepCooking()
            }

            Connections {
                target: cook
                function onConfirmingLeaveChanged() {
                    if (!cook.confirmingLeave)
                        return
                    leaveDialog.forClose = cook.confirmingClose
                    leaveDialog.open()
                }
            }

            BottomSheet {
                id: sheet
                objectName: "ingredientsSheet"
                title: "Ingredients"

                AlcoholWarning {
                    width: parent.width
                    words: cook.alcoholWords
                }
                SectionTitle {
                    width: parent.width
                    title: "Ingredients"
                }
                IngredientList {
                    objectName: "sheetIngredients"
                    width: parent.width
                    lines: cook.ingredientRows
                }
                Text {
                    objectName: "sheetAmountsNote"
                    width: parent.width
                    visible: text !== ""
                    topPadding: Metrics.space2
                    text: cook.scaleNote
                    font: Metrics.bodyMedium
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                SectionTitle {
                    width: parent.width
                    visible: cook.hasSauce
                    title: cook.sauceName
                }
                IngredientList {
                    width: parent.width
                    visible: cook.hasSauce
                    lines: cook.sauceIngredients
                }
            }
        }
    }
}
