#pragma once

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

protected:
    // MAC addresses and IP addresses by their numbers, field by field; names, versions and
    // adapters in natural order without regard to case ("Nodo2" before "Nodo10"); "N." by arrival.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The style's icons, asked for once: every paint of a marked row wants one.
    const QIcon &Icon(int standardPixmap, QIcon &cached) const;

    QWidget *m_iconsFrom;
    mutable QIcon m_warning;
    mutable QIcon m_information;
};
