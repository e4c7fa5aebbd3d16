#pragma once
// The settings form (global EinstellungenFormular). The start creates it as
// its fourth window; its create handler applies the stored settings once to
// the main window, the shared datasets and the flags of
// routines/Einstellungswerte.h, and creates the optional modules that are
// switched on. It lives for the whole run: other windows read its edits (the
// conversion factor, the clerks, the lead days) while the program runs.

#include "ui_EinstellungenFormular.h"
#include "EinstellungenRegeln.h"
#include "reports/ReportSichten.h"

#include <QDialog>

class TDesignerLauf;
class TEinstellungenSicht;

class TEinstellungenFormular : public QDialog, public Ui::EinstellungenFormular, public TReportEinstellungenSicht {
    Q_OBJECT
public:
    explicit TEinstellungenFormular(QWidget* parent = nullptr);
    ~TEinstellungenFormular() override;

    // The settings applied at start, step by step.
    void FormCreate();
    // The info-line colours onto the main window; failures are ignored.
    void InfozeileFarbenSetzen();

    // --- handlers (EinstellungenFormularAktionen.cpp) ---------------------------------
    // Every showing: the look-up table again when ZQueryVar4 is closed.
    void FormActivate();
    // Closing: the info-line colours onto the main window, ZQueryVar4 released.
    void FormClose();
    // Writes both settings rows and the info-line colours, then asks for a
    // restart. The ten rights of ALSYSTEMPRV are written only while the rights
    // panel is unlocked; otherwise they stay as stored.
    void SpeedBtnEinstellungenSpeichernClick();
    // Locks the rights panel, or unlocks it after the settings password.
    void BtnPasswordClick();
    void BtnNeuesPasswortClick();
    void SpeedBtbInfozeileTextfarbeWaehlenClick();
    void SpeedBtnInfozeileHintergrundfarbeWaehlenClick();
    // Deletes every stored grid layout after message 750.
    void SpeedBtnTabAnsichtResetClick();
    void BitBtnSachbearbeiterDruckenClick();
    void SpeedBtnLagerDefinitionClick();
    // The report designer for the entry of CmbBoxDesigner.
    void SpeedBtnExportDesignerClick();

    // --- the look-up table editor (EinstellungenNachschlagen.cpp) ------------------------
    // Opens one look-up table in ZQueryVar4; only the tables and remark keys of
    // the list of RadioGrpWelcheTabelle are accepted. False after the error box.
    bool NachschlagetabelleOeffnen(const QString& Tabelle, const QString& Schluessel);
    void RadioGrpWelcheTabelleClick();
    // Deletes the value of the grid's current row; a location type that an
    // article still requires stays (message 752).
    void SpeedBtnNachschlagetabelleLoeschenClick();

    // The rights panel is unlocked in this run.
    bool rechteFreigegeben() const;
    // The report control's operations the designer list and the clerk list
    // use; tests put a recorder here.
    TDesignerLauf* designerLauf = nullptr;

    // --- what the reports read of the form -------------------------------------------
    QString sachbearbeiterText(int k) const override;
    QString vorwarnzeitText() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;

private:
    void verbinden();
    void rechteFreigeben(bool an);
    void rechteZuruecksetzen();
    bool lagerorttypVergeben(const QString& wert);
    TDesignerLauf& lauf();
    void datenbankAnzeigen();
    void vorlaufTageSetzen(const TStartwerte& w);
    void seitenUndModuleSetzen(const TStartwerte& w);
    void kundenmodulSetzen(const TStartwerte& w);
    void serienChargenSetzen(const TStartwerte& w);
    void farbenUndRechteSetzen(const TStartwerte& w);
    void artikelBeschriften(const TStartwerte& w);
    void freifeldSetzen(const TStartwerte& w, int k);
    void bemerkungenZeigen(const TStartwerte& w);
    void bemerkungSetzen(const TStartwerte& w, TBuchungsart art, int k);
    void bemerkungenBeschriften(const TStartwerte& w);
    void buchungsmodiSetzen(const TStartwerte& w);
    void preiseSetzen(const TStartwerte& w);
    void druckUndListenSetzen(const TStartwerte& w);
    void wePreisSetzen(const TStartwerte& w);
    // The main window's view, or nullptr while it has not announced itself.
    static TEinstellungenSicht* hauptfenster();

    QString m_nachschlageSql; // the statement of the look-up table opened last
};

extern TEinstellungenFormular* EinstellungenFormular;
