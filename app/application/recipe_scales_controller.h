#pragma once

#include "domain/scale_factor.h"

#include <QMap>
#include <QObject>

class UserDataRepository;

// The factor each recipe's amounts are cooked at, remembered per recipe; a recipe without an
// entry is cooked at 1. Every change publishes a new map (an old copy stays as it was), emits
// valueChanged() and then starts the store write without waiting.
class RecipeScalesController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecipeScalesController)

public:
    // Reads the initial value from the store.
    explicit RecipeScalesController(UserDataRepository &repository, QObject *parent = nullptr);

    [[nodiscard]] QMap<qint64, ScaleFactor> value() const { return m_value; }
    [[nodiscard]] ScaleFactor factor(qint64 id) const { return m_value.value(id); }
    // Remembers `factor` for the recipe (1 forgets the entry). Setting the factor it has
    // already changes and writes nothing.
    void setFactor(qint64 id, ScaleFactor factor);

    // Reads the value again from the store, which another program changed, and publishes it
    // when it differs; nothing is written.
    void reload();

signals:
    void valueChanged();

private:
    UserDataRepository &m_repository;
    QMap<qint64, ScaleFactor> m_value;
};
