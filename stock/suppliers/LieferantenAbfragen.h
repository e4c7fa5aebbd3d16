#pragma once
// The statements of the supplier form, built without a window: the sorts
// and filters of the supplier list, the supplier's deliveries, and the
// supplier pool of an article. A column name comes only from the six sort
// columns or from the list's own visible fields; every value is a bound
// parameter.

#include "db/Connection.h"
#include "db/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// RadioGrpLieferantenSuchmodus.
namespace LieferantenSuchmodus {
inline constexpr int Suchen = 0;
inline constexpr int FilterExakt = 1;
inline constexpr int FilterTeilstring = 2;
} // namespace LieferantenSuchmodus

inline const QString LieferantenListeSql = QStringLiteral("SELECT * FROM Lieferanten ORDER BY Lieferantennummer, Name1");

// The columns of the sort menu in its order ("Lieferantennummer", "Name1",
// "Name2", "Name3", "Ort", "Freifeld1"), upper-cased.
QStringList ULieferantenSortierspalten();

// The list ordered by the upper-cased text of one of the six columns
// (compared without letter case); std::nullopt for any other column.
std::optional<QString> ULieferantenSortierSql(const QString& spalte);

// The filter statement of mode 1 or 2 on `feld`, ordered by `sortierfeld`.
// The field must be one of `felder` (the list's visible fields, compared
// exactly) and the sort one of the six columns; else std::nullopt.
std::optional<QString> ULieferantenFilterSql(int modus, const QString& feld, const QStringList& felder,
                                             const QString& sortierfeld);

// P1 of "Filter/Exakt" by the field's type: text unchanged, a date, a number,
// a whole number; std::nullopt when the term does not convert; an invalid
// QVariant for other types (P1 stays unset).
std::optional<QVariant> ULieferantenFilterWert(Db::FieldType typ, const QString& begriff);

// The not-found and the conversion message of a search or filter.
QString ULieferantNichtGefundenText(const QString& begriff, const QString& feld);
QString UKonvertierungsText(const QString& begriff);

// --- deliveries ------------------------------------------------------------------

// The fourteen entries of the delivery sort list.
QStringList ULieferungenSortierungen();
// The deliveries of the supplier (:LIEFERANTENNUMMER, :NAME1 from the
// supplier list), only of one article (:P1) when asked, in one of the
// fourteen orders; std::nullopt outside them.
std::optional<QString> ULieferungenSql(bool nurMarkierterArtikel, int sortierung);
// The columns of the delivery grid in the order of the statement, with their
// labels, widths, formats and visibility.
QVector<Db::FieldDef> ULieferungenSpalten();

// --- the supplier pool of an article (ZugLiefer) ----------------------------------------------

// How many pool rows the article has for the supplier. Database errors are thrown.
int ZugLieferZaehlen(Db::Connection& con, const QString& artikelnummer, int lieferantennummer, const QString& name1);
// Adds the pool row (other columns empty) in a transaction of its own;
// rolled back and thrown on failure.
void ZugLieferEinfuegen(Db::Connection& con, const QString& artikelnummer, int lieferantennummer, const QString& name1);
