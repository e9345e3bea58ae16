/*
 * Keeps a list model of favourite recipes in step with two inputs, the catalog and the favourite
 * ids; while either is missing the list is empty. A new catalog resets the model, while changed
 * ids only update its rows. The same rows feed the cookbook, which is rendered through a future
 * and then passed to printOrSaveDocument, with the busy flag held until that reports its end.
 */
#include "favorites_screen_state.h"

#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "catalog_follow.h"
#include "core/message_host.h"
#include "document_output.h"
#include "domain/catalog.h"
#include "recipe_results_model.h"
#include "services/recipe_export.h"

#include <QFutureWatcher>
#include <QSet>

// Walks the catalog, not the ids, so rows come out ascending and a repeated id counts once. With
// recipe ids 7, 3, 9 and favourites 9, 7, 50 the result is rows 0 and 2.
QList<qsizetype> favoriteRows(const Catalog &catalog, const QList<qint64> &ids) {
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QList<qsizetype> rows;
    const QList<Recipe> &recipes = catalog.recipes();
    for (qsizetype i = 0; i < recipes.size(); ++i) {
        if (wanted.contains(recipes.at(i).id))
            rows.append(i);
    }
    return rows;
}

FavoritesScreenState::FavoritesScreenState(QObject *parent)
    : QObject(parent), m_results(new RecipeResultsModel(this)) {}

FavoritesScreenState::~FavoritesScreenState() = default;

QString FavoritesScreenState::documentsUnavailable() const {
    return documentsUnavailableReason();
}

void FavoritesScreenState::setProvider(CatalogProvider *provider) {
    if (followCatalog(m_provider, provider, this, &FavoritesScreenState::setCatalog))
        emit providerChanged();
}

void FavoritesScreenState::setFavorites(FavoritesController *favorites) {
    if (m_favorites == favorites)
        return;
    // Without this, the previous controller would go on triggering refreshes.
    if (m_favorites)
        disconnect(m_favorites, nullptr, this, nullptr);
    m_favorites = favorites;
    if (m_favorites)
        connect(m_favorites, &FavoritesController::valueChanged, this,
                &FavoritesScreenState::refresh);
    emit favoritesChanged();
    refresh();
}

void FavoritesScreenState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    if (catalog == m_catalog)
        return;
    // Read from the model before it changes, so that countChanged is emitted only for a real
    // difference.
    const int before = count();
    // Must come before rows(), which reads m_catalog: row numbers are positions in one particular
    // catalog.
    m_catalog = std::move(catalog);
    m_results->reset(m_catalog, rows());
    if (count() != before)
        emit countChanged();
}

int FavoritesScreenState::count() const {
    return m_results->rowCount();
}

QList<qsizetype> FavoritesScreenState::rows() const {
    if (!m_catalog || !m_favorites)
        return {};
    return favoriteRows(*m_catalog, m_favorites->value());
}

void FavoritesScreenState::setMessages(MessageHost *messages) {
    m_messages = messages;
}

void FavoritesScreenState::setCookbookBusy(bool busy) {
    if (busy == m_cookbookBusy)
        return;
    m_cookbookBusy = busy;
    emit cookbookBusyChanged();
}

void FavoritesScreenState::makeCookbook() {
    const QList<qsizetype> favourites = rows();
    if (m_cookbookBusy || favourites.isEmpty())
        return;
    QList<RecipeDocumentInput> recipes;
    for (const qsizetype row : favourites)
        recipes.append(recipeDocumentInput(*m_catalog, m_catalog->recipes().at(row)));
    setCookbookBusy(true);
    // The print dialog can outlive this screen; `end` then does nothing.
    QPointer<FavoritesScreenState> self(this);
    QPointer<MessageHost> messages = m_messages ? m_messages.data() : MessageHost::instance();
    const auto end = [self] {
        if (self)
            self->setCookbookBusy(false);
    };
    // Child and context are both this object, so if the screen is destroyed during rendering, no
    // print dialog follows.
    auto *watcher = new QFutureWatcher<RecipePdfResult>(this);
    // Taken once, so the PDF and the pages drawn on a device carry the same date even past
    // midnight.
    const QDate date = QDate::currentDate();
    connect(watcher, &QFutureWatcher<RecipePdfResult>::finished, this,
            [watcher, messages, end, recipes, date] {
                watcher->deleteLater();
                const RecipePdfResult pdf = watcher->result();
                if (!pdf.ok()) {
                    if (messages)
                        messages->show(QString::fromUtf8(kCookbookFailedMessage));
                    // Every way out has to reach `end`, or the busy flag would block further
                    // cookbooks.
                    end();
                    return;
                }
                // The drawing callback holds its own recipes and date, independent of this screen
                // and its catalog.
                PrintableDocument document{cookbookPdfName(), pdf.bytes, pdf.pages,
                                           [recipes, date](const DevicePrintJob &job) {
                                               return drawCookbookOnDevice(recipes, date, job);
                                           }};
                printOrSaveDocument(document, messages, end);
            });
    watcher->setFuture(cookbookPdf(recipes, date));
}

void FavoritesScreenState::refresh() {
    const int before = count();
    m_results->update(rows());
    // Swapping one favourite for another changes rows but not the count, so no signal is sent.
    if (count() != before)
        emit countChanged();
}
