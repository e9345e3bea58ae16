#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

#include <memory>

class Catalog;
class CatalogProvider;
class RecipeResultsModel;
struct Sauce;

// One sauce of the catalog for the sauce detail screen, looked up by the id of its route. The
// route's text is parsed here, so 64-bit ids never pass through a JavaScript number.
class SauceDetailScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(SauceDetailScreenState)
    Q_MOC_INCLUDE("application/catalog_provider.h")
    Q_MOC_INCLUDE("presentation/screens/recipe_results_model.h")

    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The page's location, "/sauce/{id}"; a location that names no sauce gives id -1.
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    // The id as text.
    Q_PROPERTY(QString sauceId READ sauceIdText NOTIFY locationChanged)
    Q_PROPERTY(bool found READ found NOTIFY sauceChanged)
    Q_PROPERTY(QString name READ name NOTIFY sauceChanged)
    // "{type} · Master sauce"
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY sauceChanged)
    Q_PROPERTY(QStringList ingredients READ ingredients NOTIFY sauceChanged)
    Q_PROPERTY(QStringList instructions READ instructions NOTIFY sauceChanged)
    Q_PROPERTY(QString tip READ tip NOTIFY sauceChanged)
    Q_PROPERTY(QStringList alcoholWords READ alcoholWords NOTIFY sauceChanged)
    // The bowls made with the sauce, in catalog order.
    Q_PROPERTY(RecipeResultsModel *bowls READ bowls CONSTANT)

public:
    explicit SauceDetailScreenState(QObject *parent = nullptr);
    ~SauceDetailScreenState() override;

    [[nodiscard]] CatalogProvider *provider() const { return m_provider; }
    void setProvider(CatalogProvider *provider);
    void setCatalog(std::shared_ptr<const Catalog> catalog);

    [[nodiscard]] QString location() const { return m_location; }
    void setLocation(const QString &location);
    [[nodiscard]] qint64 sauceId() const { return m_id; }
    [[nodiscard]] QString sauceIdText() const { return QString::number(m_id); }

    [[nodiscard]] bool found() const { return m_sauce != nullptr; }
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString typeLabel() const;
    [[nodiscard]] QStringList ingredients() const;
    [[nodiscard]] QStringList instructions() const;
    [[nodiscard]] QString tip() const;
    [[nodiscard]] QStringList alcoholWords() const { return m_alcohol; }
    [[nodiscard]] RecipeResultsModel *bowls() const { return m_bowls; }

signals:
    void providerChanged();
    void locationChanged();
    void sauceChanged();

private:
    void lookUp();

    QPointer<CatalogProvider> m_provider;
    std::shared_ptr<const Catalog> m_catalog;
    QString m_location;
    qint64 m_id = -1;
    const Sauce *m_sauce = nullptr;
    QStringList m_alcohol;
    RecipeResultsModel *m_bowls;
};
