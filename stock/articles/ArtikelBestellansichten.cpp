/*
 * Shows the order views in the shared article list ZQueryMain. A click handler names its view,
 * ansichtZeigen builds the statement with the current SortierFeld, and BestellfilterAktivieren
 * runs it, sets the filter marks and reports the outcome. An empty result or a failure brings back
 * the whole list.
 */
#include "ArtikelBestellansichten.h"

#include "ArtikelDateiliste.h"
#include "ArtikelSeitenSteuerung.h"
#include "ArtikellisteAbfragen.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/HauptfensterWerte.h"

#include <QDate>
#include <stdexcept>

QString UBestellansichtSql(TBestellansicht ansicht, const QString& sortierFeld) {
    // A column name cannot be a bound parameter and is appended to the text below, so it has to
    // pass this check first.
    if (!UIstArtikelSpalte(sortierFeld))
        throw std::invalid_argument("Kein Sortierfeld der Artikelliste: " + sortierFeld.toStdString());
    QString sql;
    switch (ansicht) {
    case TBestellansicht::Alle: sql = QStringLiteral("SELECT * FROM Stammdaten WHERE BestellDatum IS NOT NULL ORDER BY "); break;
    // The comparison is strict: with today as 15 May, a delivery date of 14 May is listed here,
    // while 15 May belongs to the next view.
    case TBestellansicht::Faellig:
        sql = QStringLiteral("SELECT * FROM Stammdaten WHERE (BestellDatum IS NOT NULL) and (Liefertermin IS NOT NULL) "
                             "and (Liefertermin < :P1) ORDER BY ");
        break;
    case TBestellansicht::HeuteLiefertermin:
        sql = QStringLiteral("SELECT * FROM Stammdaten WHERE (BestellDatum IS NOT NULL) and (Liefertermin IS NOT NULL) "
                             "and (Liefertermin = :P1) ORDER BY ");
        break;
    }
    return sql + sortierFeld;
}

bool UBestellansichtMitDatum(TBestellansicht ansicht) { return ansicht != TBestellansicht::Alle; }

TArtikelBestellansichten::TArtikelBestellansichten(TArtikelSeitenSteuerung* artikelSeiten, QObject* parent)
    : QObject(parent), m_artikelSeiten(artikelSeiten) {}

void TArtikelBestellansichten::AlleBestellungen1Click() { ansichtZeigen(TBestellansicht::Alle); }
void TArtikelBestellansichten::FlligeBestellungen1Click() { ansichtZeigen(TBestellansicht::Faellig); }
void TArtikelBestellansichten::HeuteLiefertermin1Click() { ansichtZeigen(TBestellansicht::HeuteLiefertermin); }

void TArtikelBestellansichten::ansichtZeigen(TBestellansicht ansicht) {
    QString sql;
    try {
        sql = UBestellansichtSql(ansicht, SortierFeld);
    } catch (const std::invalid_argument&) {
        // No statement from an unknown column: the view fails as a database error would.
    }
    // After a rejected column sql is still empty, which the callee treats as a failure.
    BestellfilterAktivieren(sql, UBestellansichtMitDatum(ansicht));
}

void TArtikelBestellansichten::BestellfilterAktivieren(const QString& sql, bool mitDatum) {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    TAnzeigeSperre sperre(liste);
    int meldung = 901;
    try {
        // Thrown before the list is closed, and caught below like a database error, so it also
        // ends with 902.
        if (sql.isEmpty()) throw std::invalid_argument("keine Ansicht");
        liste->close();
        liste->setSql(sql);
        liste->clearParams();
        // Only statements containing :P1 get the parameter, and only after clearParams has removed
        // those of the previous statement.
        if (mitDatum) liste->setParam(QStringLiteral("P1"), QDate::currentDate());
        liste->open();
        m_artikelSeiten->FilterMarkenSetzen();
        if (liste->isEmpty()) {
            m_artikelSeiten->SpeedBtnStammdatenAllesZeigenClick();
            meldung = 900;
        }
    } catch (...) {
        m_artikelSeiten->SpeedBtnStammdatenAllesZeigenClick();
        meldung = 902;
    }
    // One message per call, after the list has its final content: 901 unless the empty result or
    // the catch block replaced it.
    UKatalogMeldung(meldung, meldung == 902 ? Dlg::Kind::Error : Dlg::Kind::Information);
}

void TArtikelBestellansichten::SpeedBtnBestellwesenClick() {
    if (const TMenueOeffner oeffnen = UMenueOeffner(QStringLiteral("SpeedBtnBestellwesen"))) oeffnen();
}
