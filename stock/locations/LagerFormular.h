#pragma once
// The stock-location form: the locations of all warehouses (ZQueryLager),
// one at a time with the articles stored there and the movements that
// touched it, or all in a grid with search and filters; the location chart,
// the location reports, and moving a location's stock to the main locations
// or into the goods-issue list. It owns no dataset: it works on those of
// DataModuleMain, whose location rules drive it through TLagerSicht.

#include "LagerSicht.h"
#include "reports/ReportSteuerungLiLab.h"

#include "ui_LagerFormular.h"

#include <QDialog>
#include <QStringList>
#include <functional>

// One list report as the form hands it to the report control.
struct TLagerortDruck {
    QString titel;
    QString projekt;
    QStringList sql;
    Parameterliste parameter;
};

class TLagerFormular : public QDialog, public Ui::LagerFormular, public TLagerSicht, public TLagerDruckSicht {
    Q_OBJECT
public:
    explicit TLagerFormular(QWidget* parent = nullptr);
    // Leaves the rules before the controls go.
    ~TLagerFormular() override;

    // State held outside the controls.
    bool LagerortSucheVonAnfang = false;

    // Runs a list report (indices 1 to 6); by default the report control's
    // DruckenEinfach in the preview.
    std::function<void(const TLagerortDruck&)> Berichtsausgabe;

    // --- published ---
    void SummenBerechnungSteuerung();
    void RadioGrpLagerortWelcheWarenbewegungenClick();
    void DruckenSteuerung(bool designer) override;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void DBNavLagerorteBeforeAction(Widgets::TDBNavigator::Button knopf);
    void TabSheetLagerorteTabellarischEnter();
    void TabSheetLagerorteTabellarischExit();
    void SpeedBtnLagerortSuchenClick();
    void DBGridLagerorteDblClick();
    void RadioGrpLagerorteSuchmodusClick();
    void CmbBoxLagerorteSuchenChange();
    void EditLagerorteSuchbegriffChange();
    void SpeedBtnLagerorteSuchenClick();
    void SpeedBtnLagerorteAllesZeigenClick();
    void PanFilterClick();
    void DBCmbBoxErfLagerorttypDropDown();
    void SpeedBtnArtikelZeigenClick();
    void PageCtrlLagerorteVarChange();
    void SpeedBtnGrafikClick();
    void SpeedBtnLagerorteDruckenClick();
    void SpeedBtnZugArtikelHauptLagerortClick();
    void SpeedBtnZugArtikelWarenausgangClick();
    // the movement page
    void ChkBoxNurMarkiertenArtikelZeigenClick() { WarenbewegungenAnzeigen(); }
    void CmbBoxLagerortWarenbewJahrChange() { WarenbewegungenAnzeigen(); }
    void CmbBoxLagerortWarenbewMonatChange() { WarenbewegungenAnzeigen(); }
    void CmbBoxLagerortWarenbewSortierungChange() { WarenbewegungenAnzeigen(); }
    void SpeedBtnLagerortWarbewFilterClick();
    void SpeedBtnLagerortWarbewSortierungClick();

    // --- routines ---
    QString ZugeordneteArtikelSummen();
    QString WarenbewegungenSummen();
    void WarenbewegungenAnzeigen();
    bool LagerorteArtikel_Vorbereiten();
    void LagerorteArtikel_Drucken(bool vorschau);
    bool LeereLagerortzeilenLoeschen(int lager, const QString& lagerort);
    bool GesperrteArtikelVorhanden();

    // The fields offered for searching (the declared-visible fields of the list).
    QStringList suchfelder() const;
    bool filterAktiv() const;

    // --- TLagerSicht ---
    void lagerorteSeiteZeigen() override;
    void fokusLagerort() override;
    void fokusLagernummer() override;
    void schluesselSperren(bool nurLesen, const QString& hinweisNummer, const QString& hinweisOrt) override;
    void neuenLagerortVorbelegen() override;
    void gesperrtAnzeigen(bool gesperrt) override;
    void statusSetzen(const QString& text) override;
    bool warenbewegungenGezeigt() const override;
    void artikelknoepfeFreigeben(bool an) override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void verbinden();
    void gridsEinrichten();
    void suchfelderFuellen(bool alleDatenfelder);
    void filterSetzen(int modus);
    void filterMarkenSetzen();
    void filterAusMitFokus();
    void berichtDrucken(int index);
    void standardBericht(const TLagerortDruck& druck);
    void chartFuellen();
    QStringList artikelDerLagerortliste();

    int m_tabellarischVorher = -1;
};

extern TLagerFormular* LagerFormular;
