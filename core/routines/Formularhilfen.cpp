/*
 * Stateless helpers for form appearance and dataset checks; the draw handler paints nothing itself
 * and only changes the cell's style.
 */
#include "Formularhilfen.h"

#include "db/Dataset.h"
#include "text/WindowsColor.h"
#include "widgets/DBGrid.h"

#include <QPalette>
#include <QStyle>
#include <QWidget>

bool UDatenmengeLeer(const Db::Dataset* ds) { return !ds || !ds->active() || ds->isEmpty(); }

void UFlaecheFaerben(QWidget* w, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe.isValid() ? farbe : w->style()->standardPalette().color(QPalette::Button));
    w->setPalette(p);
}

// Windows colour values hold blue, green, red from the high byte down: 15780518 is hex F0CAA6, so
// red 166, green 202, blue 240.
QColor UFarbeAktuelleZeile() { return windowsColor(15780518); }

void UAktuelleZeileHimmelblau(QPainter&, const QRect&, const Widgets::CellInfo& zelle, Widgets::CellStyle& stil) {
    if (zelle.currentRow && !zelle.selected) stil.background = UFarbeAktuelleZeile();
}
