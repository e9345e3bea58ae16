// libcups is opened on the first print. When the library in its place cannot be used (not a
// library at all, or one without the functions printing needs), the print dialog lists no
// printer and sending a job fails with the reason; nothing crashes. The test is run once per
// broken library, found first through LD_LIBRARY_PATH; BROTHWELL_EXPECTED_CUPS_ERROR names the
// reason that run must give.
#include "cups_print_service.h"

#include <QRegularExpression>
#include <QTest>

class TstCupsUnavailable final : public QObject {
    Q_OBJECT

private slots:
    void printingFailsWithTheReason() {
        const QByteArray expected = qgetenv("BROTHWELL_EXPECTED_CUPS_ERROR");
        QVERIFY2(!expected.isEmpty(), "run by ctest, which names the expected reason");

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^No printers: .*") +
                                                QRegularExpression::escape(
                                                    QString::fromUtf8(expected))));
        QVERIFY(CupsPrintService::destinations().isEmpty());

        PrintChoice choice;
        choice.destination = QStringLiteral("Office");
        choice.copies = 1;
        const QString error = CupsPrintService::submit(QStringLiteral("Bowl"), "%PDF-1.5", choice);
        QVERIFY2(error.contains(QString::fromUtf8(expected)), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TstCupsUnavailable)
#include "tst_cups_unavailable.moc"
