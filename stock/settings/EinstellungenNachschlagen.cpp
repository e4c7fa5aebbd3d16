// The look-up table editor of the page "Datenbank": one look-up table at a
// time in the scratch query ZQueryVar4, whose current value can be deleted.
#include "EinstellungenFormular.h"

#include "articles/ArtikelSeitenSteuerung.h"
#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "events/Ereignisse.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"

bool TEinstellungenFormular::NachschlagetabelleOeffnen(const QString& Tabelle, const QString& Schluessel) {
    Db::Query* q = DataModuleMain->ZQueryVar4;
    q->close();
    q->setConnection(DataModuleMain->ZConMain);
    q->clearSql();
    q->clearParams();
    try {
        const QString sql = UNachschlageSql(Tabelle, Schluessel);
        if (sql.isEmpty()) throw Db::DatabaseError(QStringLiteral("Keine Nachschlagetabelle: ") + Tabelle);
        q->setSql(sql);
        if (!Schluessel.isEmpty()) q->setParam(QStringLiteral("P1"), Schluessel);
        q->open();
        if (!Schluessel.isEmpty())
            if (Db::Field* f = q->findField(QStringLiteral("WELCHES_FELD"))) f->setVisible(false);
        m_nachschlageSql = sql;
        return true;
    } catch (...) {
        q->close();
        Dlg::showError(QStringLiteral("Tabelle konnte nicht geöffnet werden."));
        return false;
    }
}

void TEinstellungenFormular::RadioGrpWelcheTabelleClick() {
    if (!DataModuleMain) return;
    const std::optional<TNachschlagetabelle> t = UNachschlagetabelleVon(RadioGrpWelcheTabelle->itemIndex());
    if (t) NachschlagetabelleOeffnen(t->tabelle, t->schluessel);
}

// Whether an article requires the location type: searched in the whole
// article list (a filter is switched off for good), without regard to case,
// the type also as the beginning of a longer one. The list stays on its row.
bool TEinstellungenFormular::lagerorttypVergeben(const QString& wert) {
    Db::Dataset* liste = DataModuleMain->ZQueryMain;
    liste->disableControls();
    struct Freigabe {
        Db::Dataset* ds;
        ~Freigabe() { ds->enableControls(); }
    } freigabe{liste};
    if (auto* sicht = TEreignisse::instanz().sicht<TArtikellistenSicht>(); sicht && sicht->filterAktiv())
        sicht->SpeedBtnStammdatenAllesZeigenClick();
    const Db::Bookmark zeile = liste->bookmark();
    const bool gefunden =
        liste->locate(QStringLiteral("ERFORD_LAGERORTTYP"), wert, Db::CaseInsensitive | Db::PartialKey);
    if (liste->bookmarkValid(zeile)) liste->gotoBookmark(zeile);
    return gefunden;
}

void TEinstellungenFormular::SpeedBtnNachschlagetabelleLoeschenClick() {
    if (!DataModuleMain) return;
    try {
        Db::Query* q = DataModuleMain->ZQueryVar4;
        // Only a table this form opened: another borrower's rows are not ours to delete.
        if (!q->active() || q->isEmpty() || q->sql() != m_nachschlageSql) return;
        if (!Dlg::askYesNo(QStringLiteral("Möchten den markierten Nachschlagebegriff wirklich löschen"))) return;
        const int item = RadioGrpWelcheTabelle->itemIndex();
        if (item == 2 && lagerorttypVergeben(q->value(QStringLiteral("LAGERORTTYP")).toString())) {
            Dlg::showInformation(UMeldungstext(Sprachnummer, 752));
            return;
        }
        if (!q->deleteRecord()) return;
        Db::Table* liste = item == 0   ? DataModuleMain->ZTblGruppe
                           : item == 1 ? DataModuleMain->ZTblMengeneinheit
                           : item == 2 ? DataModuleMain->ZTblErfLagerorttyp
                                       : nullptr;
        if (liste && liste->active()) liste->refresh();
    } catch (...) {
        // A failed delete leaves the row as it was; nothing is reported.
    }
}
