#pragma once
// The statements that replace the article list (ZQueryMain): the whole list
// in the order of a sort key, the filter over the last confirmed filter
// record, and the shelf-life check. They are built here, without a window,
// from fixed lists only: a column is one of the article columns, an operator
// one of the six comparisons, a link "and" or "or"; every term is a bound
// parameter.

#include "db/Field.h"
#include "routines/HauptfensterWerte.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>
#include <stdexcept>

// --- sort keys ----------------------------------------------------------------------

// One sort key of the article list: the entry of the sort menu, its text,
// the column and the caption of the article page that is underlined while
// the key is in force.
struct TSortierschluessel {
    const char* eintrag;
    const char* text;
    const char* spalte;
    const char* beschriftung;
};
// The twelve keys in the order of the sort menu.
extern const std::array<TSortierschluessel, 12> Sortierschluessel;
// The position of a column (any letter case) among the twelve keys, -1 when
// it is none of them.
int USortierschluesselIndex(const QString& spalte);

// The column (any letter case) is one of the article columns of Stammdaten.
bool UIstArtikelSpalte(const QString& spalte);

// The base select ordered by the column, rows whose key is empty first:
// grundSelect + "ORDER BY " + column + " NULLS FIRST". MariaDB puts NULLs
// first in an ascending order by itself and knows no NULLS FIRST, so there
// the statement ends with the column. A column that is not an article
// column throws std::invalid_argument; no statement is built from it.
QString UStammdatenSortierSql(const QString& grundSelect, const QString& spalte, bool mysql);

// --- filter ---------------------------------------------------------------------------

// A term that cannot be read as the type of its field.
class TFilterwertFehler : public std::runtime_error {
public:
    explicit TFilterwertFehler(const QString& begriff)
        : std::runtime_error("Filterwert nicht konvertierbar: " + begriff.toStdString()) {}
};

struct TFilterAbfrage {
    QString sql;
    QList<QPair<QString, QVariant>> parameter; // "P1" … "Pk", in order
};

// The filter's statement and parameters for the confirmed record, ordered
// by the sort key: UPPER around a text key, a number or date key by its
// value. The field types are the article list's declarations.
//   Without substring filtering each term is typed by its field: text as
//   it is, a date-time as a German date at 00:00, a floating-point number
//   with decimal comma, an integer as a whole number; any other type (the
//   memo) leaves its parameter without a value. A term that does not
//   convert throws TFilterwertFehler.
//   With substring filtering every term is text; when one of them holds a
//   wildcard ("%" or "_") all are passed unchanged, otherwise each as
//   "%" + term + "%"; the operators are not used.
// std::nullopt, and no statement, when a field, operator or link that the
// statement uses is not one of the fixed lists (a field without selection
// after a file was loaded), or the sort key is no article column. What the
// statement does not use (operators with substring filtering, link 2,
// fields 2 and 3 beyond the conditions in use) is not looked at.
std::optional<TFilterAbfrage> UFilterAbfrage(const TFilterdaten& filter, const QString& sortierFeld,
                                             const QVector<Db::FieldDef>& felder, bool mysql);

// --- shelf-life check -----------------------------------------------------------------

// The articles with stock whose shelf-life date falls due by :P1.
inline const QString HaltbarkeitSql = QStringLiteral(
    "SELECT * from Stammdaten WHERE (VORLAGE_TERMIN <= :P1) AND (LAGERBESTAND > 0) ORDER BY VORLAGE_TERMIN");
// :P1 of the check: the key date at 00:00 plus the lead days.
QDateTime UHaltbarkeitStichtag(const QDate& stichtag, int vorlaufTage);
