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

    // --- what the reports read of the form -------------------------------------------
    QString sachbearbeiterText(int k) const override;
    QString vorwarnzeitText() const override;

private:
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
};

extern TEinstellungenFormular* EinstellungenFormular;
