#pragma once
// The purchasing form (TBestellwesenFormular) as other windows reach it. The
// form implements it and announces itself (TEreignisse::sichtAnmelden) when
// the purchasing module is created; without it the callers do nothing.

#include "events/Ereignisse.h"

class TBestellwesenDruckSicht : public virtual TSicht {
public:
    // The purchase-order report: DesignerAufrufen 1 opens it in the designer,
    // any other value prints it.
    virtual void Bestellungen_Drucken_Steuerung(int DesignerAufrufen) = 0;
};
