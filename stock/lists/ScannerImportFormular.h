#pragma once
// TScannerImportFormular: the one modal form of the three movement lists
// (scanner import, goods-issue list, goods-receipt list). Lines of the two
// lists are entered and changed with the movement line editor; the form
// prints the list and empties it. Its routines without a screen stand in
// ScannerImportListe.h.

#include "ListenBuchung.h"
#include "ScannerImportListe.h"
#include "widgets/DBNavigator.h"

#include <QDialog>
#include <QString>

#include "ui_ScannerImportFormular.h"

class TScannerImportFormular : public QDialog, public Ui::ScannerImportFormular, public TListenbuchungSicht {
    Q_OBJECT
public:
    explicit TScannerImportFormular(QWidget* parent = nullptr);
    ~TScannerImportFormular() override;

    QString ListenTabelle;
    bool EinfuegenErlaubt = false;
    QString GewaehlterKundeText = KeineKundenzuordnung;
    QString GewaehlteKundennummer;
    int AnzahlGebuchteZeilen = 0;

    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormClose();
    void ModusEinstellen();
    void KundenlisteFuellen();
    void TabellenSpalteEinstellen(const QString& feldname) override;
    // The panel's defaults and the chosen customer, for the booking run.
    TZeilenvorgaben vorgaben() const override;
    QString kundennummer() const override;
    // The navigator's insert and edit run the line editor instead.
    void DBNavMainBeforeAction(Widgets::TDBNavigator::Button knopf);
    bool EditorwerteUebernehmen(bool neu);
    void SpeedBtnScannerDatenimportBemerkungenLoeschenClick();
    void SpeedBtnScannerDatenimportKundennummerLoeschenClick();
    void SpeedBtnWarbewDruckenClick();
    void SpeedBtnTabelleLeerenClick();
    void DBGridScannerImportEnter();
    // "&Buchen": the booking run of the list (ListenBuchung.h).
    void SpeedBtScannerDatenimportBuchenClick();
    bool AlleZeilenPruefen();
    int AlleZeilenBuchen();
    // "&Importieren": the scanner file (ScannerImport.h).
    void SpeedBtnScannerDatenimportImportierenClick();
    // Splits a line into Felder (UFelderTrennen); false when it has fewer
    // than `minimum` fields.
    bool FelderTrennen(const QString& zeile, int minimum, int& anzahl);
    QStringList Felder;

private:
    void zeileBearbeiten();
    void neueZeile();
};

extern TScannerImportFormular* ScannerImportFormular;

// Registers the form with the start and the openers of its three lists
// (DatenimportScanner1, SpeedBtnWAListe, SpeedBtnWEListe).
void ScannerImportBereichAnmelden();
