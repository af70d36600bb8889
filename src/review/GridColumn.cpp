/*
 * Builds the starting column list for each grid content from a fixed table. The local helper fills
 * one GridColumn from a Latin-1 title, a width in twips and an alignment, so most entries only
 * need a title.
 */
#include "review/GridColumn.h"

namespace {
// The default width of 0 and the left, vertically centred alignment match GridColumn's own
// defaults, so a bare title keeps the grid's default width.
GridColumn column(const char* title, int widthTwips = 0,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return GridColumn{QString::fromLatin1(title), widthTwips, alignment};
}
}  // namespace

QVector<GridColumn> columnsFor(GridContent content) {
    switch (content) {
        case GridContent::Full:
            return {column("QSO # *", 1000, Qt::AlignCenter),
                    column("Callsign", 1500),
                    column("Dxcc", 2000),
                    column("Name", 1500),
                    column("QTH", 2000),
                    column("IOTA", 800),
                    column("Info", 2000),
                    column("QSO Date-Time", 1500),
                    column("RST-S"),
                    column("RST-R"),
                    column("Mode"),
                    column("IMD"),
                    column("Audiofrq"),
                    column("Locator", 3000)};
        case GridContent::Dxcc:
            return {column("DXCC *"), column("Cont."), column("Country")};
        case GridContent::Iota:
            return {column("IOTA # *", 1000), column("DXCC", 3500)};
        case GridContent::Email:
            return {column("QSO # *", 800), column("Callsign", 1500), column("E-mail", 3500)};
        case GridContent::Wwl:
            return {column("QSO # *"), column("Callsign"), column("WWL Locator"),
                    column("Distance")};
    }
    // Reached only for a value outside the five enumerators, such as one cast from an int; the
    // caller then gets no columns at all.
    return {};
}
