#pragma once
// The bulk definition of storage locations: up to three levels with a count,
// a start number and a name each, previewed, checked against Lager, confirmed
// and inserted in one transaction.

#include "LagerDefinition.h"

#include "ui_LagerDefinitionsFormular.h"

#include <QDialog>
#include <optional>

class TLagerDefinitionsFormular : public QDialog, public Ui::LagerDefinitionsFormular {
    Q_OBJECT
public:
    explicit TLagerDefinitionsFormular(QWidget* parent = nullptr);

    void FormCreate();
    void RadioGrpLagerartClick();
    void SpeedBtnLagerorteInitClick();
    void SpinEditRegalAnzahlRegaleChange();
    void SpeedBtnLagerorteErstellenClick();
    // The preview handlers.
    void SpinEditRegalAnzahlBoedenChange() { MusterAnzeigen(); }
    void SpinEditRegalAnzahlFaecherChange() { MusterAnzeigen(); }
    void SpinEditRegalStartwertRegaleChange() { MusterAnzeigen(); }
    void SpinEditRegalStartwertBoedenChange() { MusterAnzeigen(); }
    void SpinEditRegalStartwertFaecherChange() { MusterAnzeigen(); }
    void CmbBoxRegaleTrennerChange() { MusterAnzeigen(); }
    void CmbBoxBoedenTrennerChange() { MusterAnzeigen(); }
    void EditRegalBezeichnungChange() { MusterAnzeigen(); }
    void EditRegalBodenBezeichnungChange() { MusterAnzeigen(); }
    void EditRegalFachbezeichnungChange() { MusterAnzeigen(); }

    void VorgabenZuruecksetzen();
    void LagerartAnzeigen(int art);
    // The inputs as a definition; std::nullopt when one is not a whole number.
    std::optional<TLagerDefinition> VorgabenLesen() const;
    void MusterAnzeigen();
    // The outcome of the check: 0 all new, 1303 some exists, 1304 the check
    // failed, 302 a name with a character a location may not hold.
    int LagerortePruefen(QStringList& namen);
    bool LagerorteAnlegen(const QStringList& namen, int& meldung);

private:
    void verbinden();
};

extern TLagerDefinitionsFormular* LagerDefinitionsFormular;
