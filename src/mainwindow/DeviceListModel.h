#pragma once

#include "devices/DeviceKey.h"

#include <QHash>
#include <QIcon>
#include <QSortFilterProxyModel>

class QWidget;

// The device table as the list shows it: in the order the operator chose by clicking a header
// (arrival order until then), kept for the whole run and applied to every new search as its rows
// arrive; and the address cell of a marked row with its icon. The table's own row numbers stay
// the devices' numbers: "N." shows each device's arrival, and SelectedDevice names a table row.
class DeviceListModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // iconsFrom: the widget whose style draws the icons (the list).
    DeviceListModel(QAbstractItemModel *devices, QWidget *iconsFrom, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What became of a change the operator sent to a device from a dialog: on its way, or
    // unanswered. Its row shows an icon in the number column, and the text in every cell's tooltip
    // and accessible description, until ClearChange or the next search.
    enum class ChangeMark { InFlight, NoAnswer };
    void MarkChange(const DeviceKey &device, ChangeMark mark, const QString &text);
    void ClearChange(const DeviceKey &device);

protected:
    // MAC addresses and IP addresses by their numbers, field by field; names, versions and
    // adapters in natural order without regard to case ("Nodo2" before "Nodo10"); "N." by arrival.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The style's icons, asked for once: every paint of a marked row wants one.
    const QIcon &Icon(int standardPixmap, QIcon &cached) const;

    void ChangeMarkChanged(const DeviceKey &device);

    struct Mark
    {
        ChangeMark Kind;
        QString Text;
    };

    QWidget *m_iconsFrom;
    mutable QIcon m_warning;
    mutable QIcon m_information;
    mutable QIcon m_inFlight;
    QHash<DeviceKey, Mark> m_changeMarks;
};
