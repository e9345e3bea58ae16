#pragma once

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The web addresses the application names: the product page (share text footer, PDF footer,
// the settings screen's website link), its privacy policy and the maker's contact page. One
// place, so that every screen and export names the same addresses.
namespace AppLinks {
inline QString productPage() { return QStringLiteral("https://quillfern.com/brothwell"); }
inline QString privacyPage() { return productPage() + QStringLiteral("/privacy"); }
inline QString contactPage() { return QStringLiteral("https://quillfern.com/contact"); }
} // namespace AppLinks

// The same addresses for QML: `Links.productPage` etc.
class AppLinksQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Links)
    QML_SINGLETON
    Q_PROPERTY(QString productPage READ productPage CONSTANT)
    Q_PROPERTY(QString privacyPage READ privacyPage CONSTANT)
    Q_PROPERTY(QString contactPage READ contactPage CONSTANT)
    Q_DISABLE_COPY_MOVE(AppLinksQml)

public:
    explicit AppLinksQml(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QString productPage() const { return AppLinks::productPage(); }
    [[nodiscard]] QString privacyPage() const { return AppLinks::privacyPage(); }
    [[nodiscard]] QString contactPage() const { return AppLinks::contactPage(); }
};
