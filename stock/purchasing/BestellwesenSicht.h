#pragma once
// The purchasing form (TBestellwesenFormular) as other windows call it: the
// settings form's designer entry prints the purchase orders through it. The
// form implements it and announces itself (TEreignisse::sichtAnmelden); while
// none is announced, callers do nothing.

#include "events/Ereignisse.h"

class TBestellwesenSicht : public virtual TSicht {
public:
    // Prints the order list, one document per supplier; with 1 the report
    // designer opens on the project in place of the print.
    virtual void Bestellungen_Drucken_Steuerung(int DesignerAufrufen) = 0;
};
