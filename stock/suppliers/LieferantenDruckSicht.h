#pragma once
// The supplier form's print as other windows call it: the settings form's
// designer entry opens the supplier report's designer through it. The form
// implements it and announces itself (TEreignisse::sichtAnmelden); while none
// is announced, callers do nothing.

#include "events/Ereignisse.h"

class TLieferantenDruckSicht : public virtual TSicht {
public:
    // Prints "Lief_Art.lst" for the current supplier (alle false) or all listed
    // suppliers with their articles; with
    // designer true the report designer opens on it in place of the print.
    virtual void DruckenSteuerung(bool alle, bool designer) = 0;
};
