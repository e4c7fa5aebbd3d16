#pragma once
// Small helpers the master-data windows share: the empty-dataset check, the
// colour of a panel, and the sky-blue current row of their grids.

#include <QColor>

class QPainter;
class QRect;
class QWidget;

namespace Db {
class Dataset;
}
namespace Widgets {
struct CellInfo;
struct CellStyle;
} // namespace Widgets

// True for no dataset, a closed one, or one without rows.
bool UDatenmengeLeer(const Db::Dataset* ds);

// A panel's background: `farbe`, or the style's button colour for an invalid
// colour (the panel's normal look).
void UFlaecheFaerben(QWidget* w, const QColor& farbe);

// Sky blue (Windows colour value 15780518), the background of a grid's current row.
QColor UFarbeAktuelleZeile();

// A grid's OnDrawCell that lays the sky blue behind the current row unless it
// is selected.
void UAktuelleZeileHimmelblau(QPainter& maler, const QRect& rechteck, const Widgets::CellInfo& zelle,
                              Widgets::CellStyle& stil);
