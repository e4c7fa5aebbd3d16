#pragma once
// The supplier form (TLieferantenFormular) as the supplier rules drive it.
// The form implements it and announces itself (TEreignisse::sichtAnmelden);
// while it has not, the rules leave the display alone.

#include "events/Ereignisse.h"

#include <QString>
#include <array>

class TLieferantenSicht : public virtual TSicht {
public:
    // The controls the form must carry for this view (object names in its form).
    static constexpr std::array Steuerelemente{"PageCtrlLieferanten", "TabSheetLieferanten",
                                               "DBEditLieferantennummer", "DBEditLieferantName1", "PanStatus"};

    // PageCtrlLieferanten on TabSheetLieferanten.
    virtual void lieferantenSeiteZeigen() = 0;
    virtual void fokusLieferantennummer() = 0;
    virtual void fokusName1() = 0;
    // The supplier number read-only with the hint as its tool tip, or editable without one.
    virtual void lieferantennummerSperren(bool nurLesen, const QString& hinweis) = 0;
    virtual void statusSetzen(const QString& text) = 0;
};
