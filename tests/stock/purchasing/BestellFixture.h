#pragma once
// The purchasing tests' fixture on a started data module: two suppliers and
// articles whose quantities to order are known, and helpers for the order
// list of the private database.
//
//   A1  stock 2, reorder 5, max 20, 3 on order, min 10: 15 to order; Alpha GmbH, 7 days delivery
//   A2  stock 2, reorder 5, min 10: 10 to order; "Unbekannt KG" (no supplier row)
//   A3  stock 1, reorder 5, max 5: 4 to order; no supplier
//   A4  stock 50, reorder 5: no proposal; Beta AG
#include "StartedDataModule.h"

#include "datamodule/DataModuleMain.h"
#include "db/Query.h"

namespace BestellFixture {

inline Db::Connection& lager() { return *DataModuleMain->ZConMain; }
inline Db::Connection& prv() { return *DataModuleMain->ZConPrv; }

inline QVariant wert(const QString& sql, const QVariantList& werte = {}) {
    return TervaniTest::ersterWert(lager(), sql, werte);
}
inline QVariant prvWert(const QString& sql, const QVariantList& werte = {}) {
    return TervaniTest::ersterWert(prv(), sql, werte);
}
inline QVariant artikelWert(const char* spalte, const QString& artikel) {
    return wert(QStringLiteral("SELECT %1 FROM Stammdaten WHERE ARTIKELNUMMER = :P1").arg(QLatin1String(spalte)), {artikel});
}
inline int bestellzeilen() { return prvWert(QStringLiteral("SELECT COUNT(*) FROM Bestell")).toInt(); }

inline void anlegen() {
    lager().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1, NAME2, STRASSE, PLZ, ORT, LAND, FAX1, "
                    "ANSPRECHPARTNER1, EIGENE_KDNR) VALUES (1, 'Alpha GmbH', 'Werk Nord', 'Hafenweg 1', '20095', "
                    "'Hamburg', 'D', '040-1', 'Frau Alt', 'K-77')");
    lager().execute("INSERT INTO Lieferanten (LIEFERANTENNUMMER, NAME1, ORT) VALUES (2, 'Beta AG', 'Bremen')");
    const auto artikel = [](const QString& nr, double bestand, double melde, QVariant max, QVariant bestellt,
                            QVariant mindest, QVariant lieferant, QVariant lieferzeit) {
        lager().execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, MENGENEINHEIT, LAGERBESTAND, "
                        "BESTELLBESTAND, MAXIMALBESTAND, BESTELLMENGE, MINDESTBESTELLMENGE, LIEFERANT_NAME1, LIEFERZEIT, "
                        "EK_EURO, EK_2W, RABATT_AUFSCHLAG, VERPACKUNGSEINHEIT, ARTIKELNR_LIEFERANT) VALUES (?, ?, 'Stk', "
                        "?, ?, ?, ?, ?, ?, ?, 4.5, 9, 3, 6, ?)",
                        {nr, QStringLiteral("Artikel ") + nr, bestand, melde, max, bestellt, mindest, lieferant,
                         lieferzeit, QStringLiteral("L-") + nr});
    };
    const QVariant n;
    artikel("A1", 2, 5, 20.0, 3.0, 10.0, QStringLiteral("Alpha GmbH"), 7);
    artikel("A2", 2, 5, n, n, 10.0, QStringLiteral("Unbekannt KG"), n);
    artikel("A3", 1, 5, 5.0, n, n, n, n);
    artikel("A4", 50, 5, n, n, n, QStringLiteral("Beta AG"), n);
}

// An order line written directly (the tests' own lines).
inline void zeile(const QString& artikel, double menge, const QString& lieferant = QStringLiteral("Alpha GmbH"),
                  int nummer = 1, const QVariant& termin = {}, const QString& bestellnummer = {}) {
    prv().execute("INSERT INTO Bestell (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, MENGE, LIEFERANTENNUMMER, LIEFERANTENNAME1, "
                  "TERMIN, BESTELLNUMMER) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {artikel, QStringLiteral("Artikel ") + artikel, menge, nummer,
                   lieferant.isEmpty() ? QVariant() : QVariant(lieferant), termin,
                   bestellnummer.isEmpty() ? QVariant() : QVariant(bestellnummer)});
}

// The private order list is not among the tables the reused start empties.
inline void bestellungenLeeren() {
    if (DataModuleMain) prv().execute("DELETE FROM Bestell");
}

} // namespace BestellFixture
