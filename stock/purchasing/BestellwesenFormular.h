#pragma once
// The purchasing form: the order proposals of the stock database
// (ZQueryBestellvorschlaege) above the order list of the private database
// (ZQueryPrvBestell). Proposals are copied into the order list, lines are
// imported from "Bestell.txt", booked into the article master data and
// printed as one purchase order per supplier. Created by the settings start
// when purchasing is switched on; the settings form reaches its print through
// TBestellwesenSicht.

#include "BestellwesenSicht.h"

#include "db/Query.h"
#include "ui_BestellwesenFormular.h"

#include <QDialog>
#include <QPair>
#include <optional>

class TBestellwesenFormular : public QDialog, public Ui::BestellwesenFormular, public TBestellwesenSicht {
    Q_OBJECT
public:
    explicit TBestellwesenFormular(QWidget* parent = nullptr);
    ~TBestellwesenFormular() override;

    // --- handlers ---
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void BitBtnBestellwesenSchliessenClick();
    void RadioGrpBestellwesenSelektionClick();
    void RadioGrpBestellwesenSortClick();
    void SpeedBtnBestellvorschlaegeDruckenClick();
    void SpeedBtnKopierenClick();
    void SpeedBtnAlleKopierenClick();
    void SpeedBtnBestellungenBuchenClick();
    void SpeedBtnBestellungenDruckenClick();
    void SpeedBtnBestellungenImportClick();
    void SpeedBtnBestellvorschlagFindenClick();
    void SpeedBtnBestellvorschlaegeSuchenClick();
    void CmbBoxBestellvorschlaegeSuchbegriffChange();
    void SpeedBtnBestellvorschlagSuchenClick();
    void DBGridBestellungenColEnter();
    void DBGridBestellungenEnter();
    void DBGridBestellungenMouseDown();
    void DBGridBestellvorschlaegeMouseDown();

    // --- routines ---
    void Bestellvorschlaege_Oeffnen();
    void Bestellung_Uebernehmen();

    // --- purchase-order printing ---
    void Bestellungen_Drucken_Steuerung(int DesignerAufrufen) override;
    void Bestellungen_Variable(bool bDefine, int Datensatz);
    void Bestellungen_Felder(bool bDefine, int Datensatz);
    void Bestellungen_Report_Drucken(bool bPreview);

    // The counters of the last print run.
    int Seitennummer = 0;
    int Position = 1;
    // Supplier number and LIEFERANTENNAME1 of the last row handed to the report.
    std::optional<QPair<QVariant, QString>> GemerkterLieferant;
    bool VonAnfangSuchen = true;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void verbinden();
    void gridsEinrichten();
    void suchfelderFuellen();
    void bestellungenNeuOeffnen(const QString& artikelnummer = QString());
    void buchungsmeldungenZeigen(const struct TBestellbuchung& e);
    // The row about to be printed names another supplier than the last one.
    bool lieferantGewechselt() const;

    Db::ReadOnlyQuery m_druck; // the order list as the print reads it
    bool m_bestellLayoutGeladen = false;
};

extern TBestellwesenFormular* BestellwesenFormular;
