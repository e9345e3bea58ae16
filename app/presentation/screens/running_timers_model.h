#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <qqmlregistration.h>

// The chips of cook mode's running-timers strip: the active countdowns of the steps other than
// the one shown, in the order their countdowns were created. A change reports only the rows
// that come and go, so the chips of the others stay as they are; a tick that changes only a
// time left changes no row.
class RunningTimersModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the cook mode state")
    Q_DISABLE_COPY_MOVE(RunningTimersModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        StepRole = Qt::UserRole + 1, // the step's index, from 0
        CountdownRole,               // the step's countdown (QObject*)
    };
    Q_ENUM(Role)

    struct Chip {
        int step = -1;
        QPointer<QObject> countdown;
        bool operator==(const Chip &other) const {
            return step == other.step && countdown == other.countdown;
        }
    };

    explicit RunningTimersModel(QObject *parent = nullptr);
    ~RunningTimersModel() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] int count() const { return int(m_chips.size()); }
    [[nodiscard]] const QList<Chip> &chips() const { return m_chips; }
    [[nodiscard]] QList<int> steps() const;

    // Makes `chips` the rows. Both lists follow the same creation order of the countdowns, so
    // the rows that stay keep their place: only the others are removed and inserted.
    void update(const QList<Chip> &chips);

signals:
    void countChanged();

private:
    QList<Chip> m_chips;
};
