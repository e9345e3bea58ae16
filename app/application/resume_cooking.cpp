/*
 * Offers to resume the recipe whose countdown ends first, once the catalog can supply its name.
 * With the catalog already answered the offer is made at once; otherwise a one-shot connection to
 * its status tries again. Pressing the action navigates through the router.
 */
#include "resume_cooking.h"

#include "application/catalog_provider.h"
#include "application/running_timers_controller.h"
#include "core/message_host.h"
#include "core/router.h"
#include "core/strings.h"
#include "domain/catalog.h"

#include <QPointer>

namespace {

// True once the catalog has answered, loaded or failed.
bool offerWith(RunningTimersController &timers, CatalogProvider &catalog, MessageHost &messages,
               Router &router) {
    if (catalog.status() == CatalogProvider::Status::Loading)
        return false;
    // Asked again here, because the countdowns may have changed while the catalog was loading.
    const qint64 id = timers.resumableRecipe();
    const std::shared_ptr<const Catalog> loaded = catalog.catalog();
    const Recipe *recipe = loaded && id >= 0 ? loaded->recipe(id) : nullptr;
    // A failed load or an unknown recipe also counts as answered: the wait ends, and a later
    // successful retry makes no offer.
    if (!recipe)
        return true;
    // The action can be pressed long after this call, so it holds a guarded pointer and the id,
    // not the recipe, which belongs to the catalog.
    QPointer<Router> target(&router);
    messages.show(S::resumeCooking(recipe->name), QStringLiteral("Resume"), [target, id] {
        const QString cook = QStringLiteral("/recipe/%1/cook").arg(id);
        // Opened meanwhile from the recipe: it is resumed already.
        if (!target || target->location() == cook)
            return;
        // Back from cook mode leads to the recipe, as when cook mode is started from it.
        target->open(QStringLiteral("/recipe/%1").arg(id));
        target->open(cook);
    });
    return true;
}

} // namespace

void offerResumeCooking(RunningTimersController &timers, CatalogProvider &catalog,
                        MessageHost &messages, Router &router) {
    if (timers.resumableRecipe() < 0)
        return;
    catalog.ensureLoaded();
    if (offerWith(timers, catalog, messages, router))
        return;
    // Context object of the connection: deleting it disconnects the lambda. As a child of the
    // catalog it also goes with it, which is why the lambda can hold the catalog as a plain
    // pointer.
    auto *once = new QObject(&catalog);
    QObject::connect(&catalog, &CatalogProvider::statusChanged, once,
                     [once, timers = QPointer(&timers), catalog = &catalog,
                      messages = QPointer(&messages), router = QPointer(&router)] {
                         if (!timers || !messages || !router ||
                             offerWith(*timers, *catalog, *messages, *router))
                             delete once;
                     });
}
