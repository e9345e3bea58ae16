#pragma once

#include "application/catalog_provider.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Catalog;

// Points a screen state at `provider`: it stops following the provider in `current`, follows
// the new one, and calls (owner->*apply)(catalog) now and whenever the provider's catalog
// changes. Returns false, changing nothing, when `provider` is the one followed already.
template <typename Owner>
bool followCatalog(QPointer<CatalogProvider> &current, CatalogProvider *provider, Owner *owner,
                   void (Owner::*apply)(std::shared_ptr<const Catalog>)) {
    if (current == provider)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, owner, nullptr);
    current = provider;
    if (provider)
        QObject::connect(provider, &CatalogProvider::catalogChanged, owner,
                         [owner, provider, apply] { (owner->*apply)(provider->catalog()); });
    (owner->*apply)(provider ? provider->catalog() : nullptr);
    return true;
}
