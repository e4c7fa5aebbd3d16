/*
 * Holds the process-wide variables through which the movement line editor and its callers hand
 * over one line, and derives the editor's mode from the flags among them. Two function-local slots
 * keep the registered filter switches and the current caller interface, so a caller has to set
 * flags and interface before the editor asks for them. With no interface set, a plain
 * TEditorAufrufer answers, taking the article list from the data module.
 */
#include "WarenbewegungenEditWerte.h"

#include "datamodule/DataModuleMain.h"
#include "db/Query.h"

int ScannerImportModus = 0;

bool ZwNeuerEintrag = false;
bool ZwAuftragsModus = false;
bool ZwNurArtikelwahl = false;

QString ZwVorgang, ZwDatum, ZwArtikelnummer, ZwLager, ZwLagerort, ZwLagerortbestand, ZwMenge, ZwPreis,
    ZwSachbearbeiter, ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4, ZwArtikelbezeichnung1,
    ZwArtikelbezeichnung2, ZwArtikelbezeichnung3, ZwVorgangsnummer, ZwSerienChargennummer, ZwHaltbarkeitsdatum,
    ZwRabatt, ZwMwstSatz, ZwGewaehlteArtikelnummer, ZwFertigteil;

std::array<QString, 4> ZwBemerkungen() { return {ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4}; }

void ZwBemerkungenSetzen(const std::array<QString, 4>& b) {
    ZwBemerkung1 = b[0];
    ZwBemerkung2 = b[1];
    ZwBemerkung3 = b[2];
    ZwBemerkung4 = b[3];
}

bool ZwFelderGrundstellung() {
    for (QString* v : {&ZwVorgang, &ZwDatum, &ZwArtikelnummer, &ZwLager, &ZwLagerort, &ZwMenge, &ZwPreis,
                       &ZwVorgangsnummer, &ZwSerienChargennummer, &ZwHaltbarkeitsdatum, &ZwRabatt})
        v->clear();
    return true;
}

TEditorModus UEditorModus(bool nurArtikelwahl, bool auftragsModus, int scannerImportModus) {
    // The first match wins, so both flags outrank the list mode: with auftragsModus true and
    // scannerImportModus 2 the result is Auftrag, not Eingang.
    if (nurArtikelwahl) return TEditorModus::Fertigteil;
    if (auftragsModus) return TEditorModus::Auftrag;
    switch (scannerImportModus) {
    case 1: return TEditorModus::Ausgang;
    case 2: return TEditorModus::Eingang;
    case 4: return TEditorModus::Komponente;
    default: return TEditorModus::Andere;
    }
}

TEditorModus UEditorModus() { return UEditorModus(ZwNurArtikelwahl, ZwAuftragsModus, ScannerImportModus); }

namespace {

TArtikelfilterSchalter& filterSchalter() {
    static TArtikelfilterSchalter s;
    return s;
}

std::shared_ptr<const TEditorAufrufer>& aufrufer() {
    static std::shared_ptr<const TEditorAufrufer> a;
    return a;
}

} // namespace

TArtikellisteAbfrage TEditorAufrufer::artikelliste() const {
    TArtikellisteAbfrage a;
    // Before the data module exists the result is an empty statement without parameters, not a
    // null dereference.
    if (!DataModuleMain) return a;
    const Db::Query* main = DataModuleMain->ZQueryMain;
    a.sql = main->sql();
    for (const QString& name : main->paramNames()) a.parameter.append({name, main->param(name)});
    return a;
}

bool TEditorAufrufer::artikelfilterAn() const { return filterSchalter().an && filterSchalter().an(); }

void TEditorAufrufer::artikelfilterAusschalten() const {
    if (filterSchalter().ausschalten) filterSchalter().ausschalten();
}

void UEditorAufruferSetzen(std::shared_ptr<const TEditorAufrufer> a) { aufrufer() = std::move(a); }

const TEditorAufrufer& UEditorAufrufer() {
    static const TEditorAufrufer standard;
    // The reference points into the registered object, so it must not be kept across a call of
    // UEditorAufruferSetzen, which may release that object.
    return aufrufer() ? *aufrufer() : standard;
}

void UArtikelfilterSchalterAnmelden(TArtikelfilterSchalter schalter) { filterSchalter() = std::move(schalter); }
