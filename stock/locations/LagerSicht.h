#pragma once
// The location form (TLagerFormular) as the location rules drive it. The
// form implements it and announces itself (TEreignisse::sichtAnmelden);
// while it has not, the rules leave the display alone. The form follows
// TEreignisse::lagerortGewechselt (its sums) and lagerortWarenbewegungenVeraltet
// (its movement list).

#include "events/Ereignisse.h"

#include <QString>
#include <array>

class TLagerSicht : public virtual TSicht {
public:
    // The controls the form must carry for this view (object names in its form).
    static constexpr std::array Steuerelemente{
        "PageCtrlLagerorte", "TabSheetLagerorte", "DBCmbBoxLagernummer", "DBEditLagerort", "DBChkBoxGesperrt",
        "DBChkBoxBlocklager", "LblLagerortGesperrt", "PanStatus", "PageCtrlLagerorteVar",
        "TabSheetLagerorteWarenbewegungen", "SpeedBtnZugArtikelWarenausgang", "SpeedBtnZugArtikelHauptLagerort"};

    // PageCtrlLagerorte on TabSheetLagerorte.
    virtual void lagerorteSeiteZeigen() = 0;
    virtual void fokusLagerort() = 0;
    virtual void fokusLagernummer() = 0;
    // Warehouse number and location name read-only with their hints as tool
    // tips, or editable without them.
    virtual void schluesselSperren(bool nurLesen, const QString& hinweisNummer, const QString& hinweisOrt) = 0;
    // A new location: the first warehouse number of the list, both check boxes off.
    virtual void neuenLagerortVorbelegen() = 0;
    // LblLagerortGesperrt red for a locked location, else in the button colour.
    virtual void gesperrtAnzeigen(bool gesperrt) = 0;
    virtual void statusSetzen(const QString& text) = 0;
    // PageCtrlLagerorteVar shows TabSheetLagerorteWarenbewegungen.
    virtual bool warenbewegungenGezeigt() const = 0;
    // The issue and main-location buttons of the location's article list.
    virtual void artikelknoepfeFreigeben(bool an) = 0;
};

// The location form as other windows reach it for its report "Lag_Art.lst".
class TLagerDruckSicht : public virtual TSicht {
public:
    // Prints the report, or opens it in the designer.
    virtual void DruckenSteuerung(bool designer) = 0;
};
