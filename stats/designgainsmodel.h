#pragma once

#include "designs/designicons.h"
#include "stats/gainfigures.h"

#include <QAbstractTableModel>

namespace tessaron {

// What each design won over the chosen range and in this run, with the design's picture and name:
// a row for each design that won or took back anything in either, in the designs' order.
class DesignGainsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DesignColumn, RangeColumn, RunColumn, ColumnCount };
    static constexpr int PictureSize = 24;

    explicit DesignGainsModel(QObject *parent = nullptr);

    void setFigures(const DesignGains &overRange, const DesignGains &thisRun);
    // The design (0 to 31 as the log numbers them) of a row.
    int design(int row) const { return m_designs.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString designNameOf(int row) const;

    DesignGains m_overRange {};
    DesignGains m_thisRun {};
    QList<int> m_designs;
    DesignIcons m_pictures;
};

} // namespace tessaron
