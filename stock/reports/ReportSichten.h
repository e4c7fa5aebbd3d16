#pragma once
// What the report callbacks read of other windows while a report runs: the
// settings form's clerk and lead-day edits and the serial/batch grids of the
// main window's booking pages. Each window implements its view and announces
// itself (TEreignisse::sichtAnmelden).

#include "events/Ereignisse.h"

#include <QString>

// The settings form's edits as they show the settings row now.
class TReportEinstellungenSicht : public virtual TSicht {
public:
    // DBEditSachbearbeiter1 ... DBEditSachbearbeiter10 (k from 1).
    virtual QString sachbearbeiterText(int k) const = 0;
    // DBEditVorwarnzeitMindesthaltbarkeit.
    virtual QString vorwarnzeitText() const = 0;
};

// The serial/batch grids of the receipt (1) and issue (2) pages.
class TSerienChargenGridSicht : public virtual TSicht {
public:
    // The number of data rows below the heading.
    virtual int serienChargenZeilen(int welcheDaten) const = 0;
    // The cell of data row `datensatz` (from 1) and column `spalte` (from 0)
    // as the grid holds it; empty outside the grid.
    virtual QString serienChargenZelle(int welcheDaten, int datensatz, int spalte) const = 0;
};
