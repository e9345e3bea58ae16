/*
 * Exports one recipe as shared text or as a printed document. Both paths start in resolve(), which
 * copies the recipe, the catalog data that goes with it and the current factor into one shared
 * input, so later changes on the screen don't reach an export under way. Sharing is a chain of
 * callbacks that don't refer to this object. Printing sets busy, builds the PDF through a future
 * and passes the result on, and one lambda clears busy at its exits.
 */
#include "share_and_print_state.h"

#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "application/recipe_scales_controller.h"
#include "core/message_host.h"
#include "domain/catalog.h"
#include "services/platform.h"
#include "services/recipe_export.h"

#include <QFutureWatcher>

ShareAndPrintState::ShareAndPrintState(QObject *parent) : QObject(parent) {}

ShareAndPrintState::~ShareAndPrintState() = default;

QString ShareAndPrintState::documentsUnavailable() const {
    return documentsUnavailableReason();
}

void ShareAndPrintState::setRecipeId(const QString &id) {
    if (id == m_recipeId)
        return;
    m_recipeId = id;
    emit recipeIdChanged();
}

void ShareAndPrintState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    m_catalog = std::move(catalog);
}

void ShareAndPrintState::setMessages(MessageHost *messages) {
    m_messages = messages;
}

void ShareAndPrintState::setRecipeScales(RecipeScalesController *scales) {
    m_scales = scales;
}

// A host that was set but has since been destroyed reads as null, so the application's is used
// again.
MessageHost *ShareAndPrintState::messages() const {
    return m_messages ? m_messages.data() : MessageHost::instance();
}

// The recipe with what the exports need of the catalog, copied so that it outlives the screen.
std::shared_ptr<const RecipeDocumentInput> ShareAndPrintState::resolve() const {
    std::shared_ptr<const Catalog> catalog = m_catalog;
    if (!catalog && AppContainer::instance())
        catalog = AppContainer::instance()->catalogProvider()->catalog();
    bool ok = false;
    const qint64 id = m_recipeId.toLongLong(&ok);
    // Text that is no 64-bit number, such as "" or "abc", leaves ok false and ends as a null
    // result.
    const Recipe *recipe = catalog && ok ? catalog->recipe(id) : nullptr;
    if (!recipe)
        return nullptr;
    RecipeDocumentInput input = recipeDocumentInput(*catalog, *recipe);
    RecipeScalesController *scales = m_scales;
    if (!scales && AppContainer::instance())
        scales = AppContainer::instance()->recipeScalesProvider();
    // Without a controller the scale keeps the value recipeDocumentInput() gave it.
    if (scales)
        input.scale = scales->factor(recipe->id);
    return std::make_shared<const RecipeDocumentInput>(std::move(input));
}

void ShareAndPrintState::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ShareAndPrintState::share(const QRectF &anchor) {
    const auto resolved = resolve();
    if (!resolved)
        return;
    const QString text =
        recipeShareText(resolved->recipe, resolved->saucePtr(), resolved->alcohol, resolved->scale);
    // Taken now: the screen may be gone when the share sheet answers.
    QPointer<MessageHost> messages = this->messages();
    const auto copyInstead = [text, messages] {
        Clipboard *clipboard = Platform::get().clipboard;
        if (!clipboard)
            return;
        // The message waits for the clipboard's callback and is dropped if the host is gone by
        // then.
        clipboard->setText(text, [messages] {
            if (messages)
                messages->show(QString::fromUtf8(kShareFallbackMessage));
        });
    };
    ShareSheet *sheet = Platform::get().shareSheet;
    if (!sheet) {
        copyInstead();
        return;
    }
    sheet->share(text, resolved->recipe.name, anchor,
                 [copyInstead](std::optional<ShareSheet::Outcome> outcome) {
                     // Shown, dismissed or unavailable: the sheet has said its piece.
                     if (!outcome)
                         copyInstead();
                 });
}

void ShareAndPrintState::print() {
    if (m_busy)
        return;
    setBusy(true);
    QPointer<ShareAndPrintState> self(this);
    QPointer<MessageHost> messages = this->messages();
    // Has to run on each way out, or `busy` stays true and print() ignores later presses. It holds
    // guarded pointers because the dialog may finish after the screen is gone.
    const auto end = [self, messages](bool failed) {
        if (failed && messages)
            messages->show(QString::fromUtf8(kPrintFailedMessage));
        if (self)
            self->setBusy(false);
    };

    const auto resolved = resolve();
    PrintService *service = Platform::get().printService;
    if (!resolved || !service) {
        end(true);
        return;
    }
    // Parent and connection context are both this object: if it goes while the PDF is being built,
    // the handler never runs and no dialog opens.
    auto *watcher = new QFutureWatcher<RecipePdfResult>(this);
    connect(watcher, &QFutureWatcher<RecipePdfResult>::finished, this,
            [watcher, resolved, end, messages] {
                // Deletion is deferred because the watcher is still emitting the signal that runs
                // this handler.
                watcher->deleteLater();
                const RecipePdfResult pdf = watcher->result();
                if (!pdf.ok()) {
                    end(true);
                    return;
                }
                // The drawing callback holds the shared input, so the recipe's data stays alive as
                // long as the document keeps the callback.
                PrintableDocument document{recipePdfName(resolved->recipe), pdf.bytes, pdf.pages,
                                           [resolved](const DevicePrintJob &job) {
                                               return drawRecipeOnDevice(*resolved, job);
                                           }};
                printOrSaveDocument(document, messages, [end] { end(false); });
            });
    // Set after connecting, so that finished() can't be missed when the future completes at once.
    watcher->setFuture(recipePdf(*resolved));
}
