/*
 * Passes one component line, or the choice of a finished part, through the global Zw fields into
 * the movement line editor and takes the result back. Flags and fields are set first, then the
 * editor runs with a caller object that names the finished part, and last the dialog result
 * becomes a TEditorAntwort, which decides whether a component line is written back. Because the
 * fields are global, calls must not overlap.
 */
#include "StuecklistenEditorAnbindung.h"

#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "bookings/editor/WarenbewegungenEditWerte.h"

#include <QDialog>
#include <memory>

namespace {

// The editor learns the finished part, which it leaves out of its choice.
class TStuecklistenAufrufer : public TEditorAufrufer {
public:
    explicit TStuecklistenAufrufer(QString fertigteil) : m_fertigteil(std::move(fertigteil)) {}
    QString stuecklisteFertigteil() const override { return m_fertigteil; }

private:
    QString m_fertigteil;
};

void zeileInEditor(const TKomponentenzeile& z) {
    ZwVorgang = z.vorgang;
    ZwArtikelnummer = z.artikelnummer;
    ZwLager = z.lager;
    ZwLagerort = z.lagerort;
    ZwMenge = z.menge;
    ZwBemerkung1 = z.bemerkungen[0];
    ZwBemerkung2 = z.bemerkungen[1];
    ZwBemerkung3 = z.bemerkungen[2];
    ZwBemerkung4 = z.bemerkungen[3];
    ZwArtikelbezeichnung1 = z.bezeichnungen[0];
    ZwArtikelbezeichnung2 = z.bezeichnungen[1];
    ZwArtikelbezeichnung3 = z.bezeichnungen[2];
}

// Vorgang and the three descriptions are not taken back; in the line they keep what they held
// before the call.
void zeileAusEditor(TKomponentenzeile& z) {
    z.artikelnummer = ZwArtikelnummer;
    z.lager = ZwLager;
    z.lagerort = ZwLagerort;
    z.menge = ZwMenge;
    z.bemerkungen = {ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4};
}

TEditorAntwort antwort(int ergebnis) {
    if (ergebnis == QDialog::Accepted) return TEditorAntwort::Ok;
    if (ergebnis == QDialog::Rejected) return TEditorAntwort::Abbrechen;
    return TEditorAntwort::Anderes;
}

// Runs the editor with the caller's interface set for this one use.
int editorAusfuehren(const QString& fertigteil) {
    UEditorAufruferSetzen(std::make_shared<TStuecklistenAufrufer>(fertigteil));
    // The destructor runs on return and on an exception alike, so the caller object does not stay
    // registered after the editor ends.
    struct Zuruecksetzen {
        ~Zuruecksetzen() { UEditorAufruferSetzen(nullptr); }
    } zuruecksetzen;
    return UWarenbewegungenEditAusfuehren();
}

} // namespace

TEditorAntwort UStuecklistenzeileImEditor(TEditorAufruf aufruf, const QString& fertigteil, TKomponentenzeile& zeile) {
    ZwAuftragsModus = false;
    ScannerImportModus = 4;
    if (aufruf == TEditorAufruf::Fertigteilwahl) {
        ZwNurArtikelwahl = true;
        ZwNeuerEintrag = false;
        int ergebnis = QDialog::Rejected;
        try {
            ergebnis = editorAusfuehren(fertigteil);
        } catch (...) {
            // Cleared on an exception too, since the flag is global and would outlive this call.
            ZwNurArtikelwahl = false;
            throw;
        }
        ZwNurArtikelwahl = false;
        // The last pick counts whatever the dialog's result.
        zeile.artikelnummer = ZwGewaehlteArtikelnummer;
        return antwort(ergebnis);
    }
    ZwNurArtikelwahl = false;
    ZwNeuerEintrag = aufruf == TEditorAufruf::NeueKomponente;
    if (aufruf == TEditorAufruf::KomponenteAendern) zeileInEditor(zeile);
    const TEditorAntwort a = antwort(editorAusfuehren(fertigteil));
    // Any answer but Abbrechen writes back, so Anderes carries the changed line to the form as
    // well.
    if (a != TEditorAntwort::Abbrechen) zeileAusEditor(zeile);
    return a;
}

void UStuecklistenEditorMitZeileneditorAnmelden() { UStuecklistenEditorAnmelden(UStuecklistenzeileImEditor); }
