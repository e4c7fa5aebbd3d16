#pragma once
// TWarenbewegungenEditFormular: the modal dialog in which one line of a
// movement list, an order position or a bill-of-materials component is
// entered or changed, and the finished-part choice of the bill of materials.
// It never writes a row: it exchanges the line through the `Zw` variables
// (WarenbewegungenEditWerte.h); the rules stand in WarenbewegungenEditRegeln.h.

#include "WarenbewegungenEditRegeln.h"

#include <QDialog>
#include <QString>

#include "ui_WarenbewegungenEditFormular.h"

class TWarenbewegungenEditFormular : public QDialog, public Ui::WarenbewegungenEditFormular {
    Q_OBJECT
public:
    explicit TWarenbewegungenEditFormular(QWidget* parent = nullptr);

    // State kept between uses.
    QString AktuelleArtikelnummer;
    bool SucheVonAnfang = true;
    QString VorgeschlageneWANummer, VorgeschlageneWENummer;

    void FormCreate();
    void FormActivate();
    void FormClose();

    bool EditDatenImport();
    bool EditAuftragsDatenImport();
    bool EditDatenExport();
    void NeueWarenbewegungVorbelegen();
    void NeueAuftragspositionVorbelegen();
    void EingangLagerortVorschlag();
    void AusgangLagerorteLesen();
    void SerienChargenlisteFuellen();
    void ArtikellisteFuellen();
    bool PreisFormatieren();
    // True when the input is faulty (its message shown, the focus on the field).
    bool EditEingabePruefen();

    void BitBtnSpeichernClick();
    void BitBtnCancelClick();
    void CmbBoxScannerDatenimportEditArtikelnummerChange();
    void CmbBoxScannerDatenimportEditVorgangChange();
    void CmbBoxScannerdatenimportEditSerienChargennummerChange();
    void CmbBoxScannerDatenimportEditBemerkung1DropDown();
    void CmbBoxScannerDatenimportEditBemerkung2DropDown();
    void CmbBoxScannerDatenimportEditBemerkung3DropDown();
    void CmbBoxSCannerDatenimportEditBemerkung4DropDown();
    void EditScannerDatenimportEditPreisExit();

    // The article choice.
    void CmbBoxArtikelSortierungChange();
    void SpeedBtnArtikelwahlStammdatenSuchenClick();
    void CmbBoxArtikelwahlStammdatenFelderChange();
    void CmbBoxArtikelwahlStammdatenSuchbegriffChange();
    void CmbBoxArtikelwahlStammdatenSuchbegriffKeyPress();
    void SpeedBtnArtikelwahlAuswaehlenClick();
    void DBGridArtikelwahlStammdatenSuchenDblClick();
    void DBGridArtikelwahlStammdatenSuchenKeyPress();

    // The controls as a line value, and back.
    TEditorZeile zeile() const;
    TEditorModus modus() const { return m_modus; }
    // Chooses the article entry of the key (none when it is not listed) and
    // runs the article-change rule.
    void artikelWaehlen(const QString& artikelnummer);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void verbinden();
    void modusEinstellen();
    void bemerkungenLaden(QComboBox* box, const QString& feld);
    void feldFokussieren(TEditorFeld feld);
    void zeileZeigen(const TEditorZeile& z);
    void sachbearbeiterFuellen();

    TEditorModus m_modus = TEditorModus::Andere;
    bool m_laedt = false;
};

extern TWarenbewegungenEditFormular* WarenbewegungenEditFormular;

// Runs the editor for one use: activation, the modal dialog, closing. The
// dialog's result (QDialog::Accepted for OK).
int UWarenbewegungenEditAusfuehren();

// Registers the editor with the start (Startplatz::WarenbewegungenEditFormular).
void WarenbewegungenEditAnmelden();
