#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Note text typed but not saved, per recipe, kept for the rest of the run so that leaving a
// recipe does not lose it. Never written to the store: only "Save note" does that.
class NoteDrafts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteDrafts)

public:
    explicit NoteDrafts(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] bool has(qint64 recipeId) const { return m_drafts.contains(recipeId); }
    [[nodiscard]] QString draft(qint64 recipeId) const { return m_drafts.value(recipeId); }
    void keep(qint64 recipeId, const QString &text) { m_drafts.insert(recipeId, text); }
    void drop(qint64 recipeId) { m_drafts.remove(recipeId); }

private:
    QHash<qint64, QString> m_drafts;
};
