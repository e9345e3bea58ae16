/*
 * Holds the timer chips as rows of step number and countdown pointer, and brings them in line with
 * a wanted list. update() walks the old and the wanted rows together and reports single-row
 * removals and insertions.
 */
#include "running_timers_model.h"

RunningTimersModel::RunningTimersModel(QObject *parent) : QAbstractListModel(parent) {}

RunningTimersModel::~RunningTimersModel() = default;

int RunningTimersModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RunningTimersModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip &chip = m_chips.at(index.row());
    switch (role) {
    case StepRole:
        return chip.step;
    case CountdownRole:
        // The countdown is held by a QPointer, so this is a null QObject pointer once the
        // countdown has been destroyed.
        return QVariant::fromValue(chip.countdown.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningTimersModel::roleNames() const {
    return {{StepRole, "step"}, {CountdownRole, "countdown"}};
}

QList<int> RunningTimersModel::steps() const {
    QList<int> out;
    out.reserve(m_chips.size());
    for (const Chip &chip : m_chips)
        out.append(chip.step);
    return out;
}

void RunningTimersModel::update(const QList<Chip> &chips) {
    if (chips == m_chips)
        return;
    const int oldCount = count();
    int row = 0;
    qsizetype next = 0;
    // Walk both lists: a row that is not the next wanted chip goes; a wanted chip that is not
    // the row there comes in before it.
    while (row < m_chips.size() || next < chips.size()) {
        // Steps 1, 2, 4 becoming 1, 4, 5: 1 matches, 2 is not wanted any more and goes, 4 matches,
        // and 5 is inserted at the end.
        if (next < chips.size() && row < m_chips.size() && m_chips.at(row) == chips.at(next)) {
            ++row;
            // When the wanted list is used up, mid() is empty and the leftover rows are removed
            // here. The insertion below therefore has a chip at `next`.
            ++next;
        } else if (row < m_chips.size() && !chips.mid(next).contains(m_chips.at(row))) {
            beginRemoveRows({}, row, row);
            m_chips.removeAt(row);
            endRemoveRows();
        } else {
            beginInsertRows({}, row, row);
            m_chips.insert(row, chips.at(next));
            endInsertRows();
            ++row;
            ++next;
        }
    }
    if (count() != oldCount)
        emit countChanged();
}
