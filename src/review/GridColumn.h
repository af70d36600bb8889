#pragma once

#include <QString>
#include <QVector>
#include <Qt>

// One column of a viewer grid: its title, its width in twips (0 keeps the grid's default) and
// the alignment of its cells.
struct GridColumn {
    QString title;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// What the viewer's grid shows. Full, Dxcc and Iota are the view styles the "Html" report
// follows; the e-mail and locator lists fill the grid without changing the view style.
enum class GridContent { Full, Dxcc, Iota, Email, Wwl };

// The columns each content starts with; the first title carries the sort marker " *".
QVector<GridColumn> columnsFor(GridContent content);
