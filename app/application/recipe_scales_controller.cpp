/*
 * Remembers a scale factor per recipe, publishing a changed map and then storing it whole.
 */
#include "recipe_scales_controller.h"

#include "data/user_data_repository.h"

RecipeScalesController::RecipeScalesController(UserDataRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_value(repository.getRecipeScales()) {}

void RecipeScalesController::setFactor(qint64 id, ScaleFactor factor) {
    // An absent entry reads as the default factor, so setting 1 on a recipe without an entry ends
    // here.
    if (factor == this->factor(id))
        return;
    QMap<qint64, ScaleFactor> next = m_value;
    // One is represented by having no entry, which keeps the stored map to recipes that are really
    // scaled.
    if (factor.isOne())
        next.remove(id);
    else
        next.insert(id, factor);
    m_value = next;
    emit valueChanged();
    m_repository.setRecipeScales(next);
}

void RecipeScalesController::reload() {
    const auto next = m_repository.getRecipeScales();
    if (next == m_value)
        return;
    m_value = next;
    emit valueChanged();
}
