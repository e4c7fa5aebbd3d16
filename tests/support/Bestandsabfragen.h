#pragma once
// Reads of the stock database for the booking tests, through the started
// data module's stock connection: one value of a statement, a column of an
// article's master row, a table's row count. Header-only; for tests that
// link the booking engine.
//
//   using namespace TervaniTest::Bestand;
//   QCOMPARE(artikelWert("LAGERBESTAND").toDouble(), 5.0);
//   QCOMPARE(anzahl("Ausgang"), 1);

#include "bookings/engine/BuchungsEngine.h"
#include "datamodule/DataModuleMain.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace TervaniTest::Bestand {

inline Db::Connection& con() { return *DataModuleMain->ZConMain; }

// The first column of the first row (NULL when there is none); `werte` go to
// the statement's "?" in order.
inline QVariant wert(const QString& sql, const QVariantList& werte = {}) {
    const auto zeile = UErsteZeile(con(), sql, werte);
    return zeile ? zeile->value(0) : QVariant();
}

// A column of an article's Stammdaten row.
inline QVariant artikelWert(const char* spalte, const QString& artikel = QStringLiteral("A1")) {
    return wert(QStringLiteral("SELECT %1 FROM Stammdaten WHERE ARTIKELNUMMER = ?").arg(QLatin1String(spalte)), {artikel});
}

inline int anzahl(const QString& tabelle) { return wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt(); }

// The date of a stored date-time; an invalid date for NULL.
inline QDate datumVon(const QVariant& v) { return v.isNull() ? QDate() : v.toDateTime().date(); }

// A location of store 1 in Lager, the list the booking pages offer.
inline void lagerAnlegen(const QString& ort, const QString& gesperrt = QString()) {
    con().execute(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (1, ?, ?)"), {ort, gesperrt});
}

} // namespace TervaniTest::Bestand
