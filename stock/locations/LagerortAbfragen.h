#pragma once
// The statements of the location form, built without a window: the filters
// of the location list, the location chart, the movement list of one
// location and the location reports. Identifiers come only from the fixed
// texts here and the declared-visible fields of the location list; every
// value is a bound parameter.

#include "db/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// RadioGrpLagerorteSuchmodus.
namespace LagerSuchmodus {
inline constexpr int Suchen = 0;
inline constexpr int FilterExakt = 1;
inline constexpr int FilterTeilstring = 2;
inline constexpr int FreieLagerorte = 3;
inline constexpr int GesperrteLagerorte = 4;
} // namespace LagerSuchmodus

inline const QString LagerListeSql = QStringLiteral("SELECT * FROM Lager ORDER BY Lager, Lagerort");
inline const QString FreieLagerorteSql = QStringLiteral(
    "SELECT * FROM Lager LEFT JOIN Lagerorte ON (Lager.Lager = Lagerorte.Lager) and (Lager.Lagerort = "
    "Lagerorte.Lagerort) WHERE (Lagerorte.Lagerort is NULL) and (Lager.Gesperrt <> 'J') ORDER BY Lager.Lager, "
    "Lager.Lagerort");
inline const QString GesperrteLagerorteSql =
    QStringLiteral("SELECT * FROM Lager WHERE Lager.Gesperrt = 'J' ORDER BY Lager.Lager, Lager.Lagerort");

// The statement of a filter mode (1 to 4). Modes 1 and 2 take the field only
// when it is one of `felder` (the list's declared-visible fields, compared
// exactly); any other field or mode gives std::nullopt and no statement.
std::optional<QString> ULagerFilterSql(int modus, const QString& feld, const QStringList& felder);

// P1 of mode 1 by the field's type: the term as text, as a whole number, as a
// German number or date-time. std::nullopt when the term does not convert; an
// invalid QVariant for a type that takes no value (P1 stays unset).
std::optional<QVariant> ULagerFilterWert(Db::FieldType typ, const QString& begriff);

// The location chart's statement and title by the filter state of the list:
// only the free and locked filters carry over.
struct TLagerChartAbfrage {
    QString sql;
    QString titel(int anzahl) const;
    QString titelVorlage; // %1: the number of locations
};
TLagerChartAbfrage ULagerChartAbfrage(bool filterAktiv, int modus);

// The movement list of one location (RadioGrpLagerortWelcheWarenbewegungen:
// 0 receipts, 1 issues, 2 transfers in, 3 transfers out).
struct TWarenbewegungenAbfrage {
    QString sql;
    bool artikel = false; // P3 bound
    bool jahr = false;    // P4 bound
    bool monat = false;   // P5 bound
    // Sort 13 ("Lager,Lagerort") asked for receipts or issues: the list is
    // sorted by date and time and the choice goes back to index 1 (message 317).
    bool sortierungZurueckgesetzt = false;
};
// std::nullopt for a kind outside 0 to 3 or a sort index outside 0 to 13.
std::optional<TWarenbewegungenAbfrage> UWarenbewegungenAbfrage(int art, bool nurArtikel, bool zeitfilter, int monat,
                                                               int sortierung);
// The columns of the movement list of a kind in the order of its SELECT,
// with their labels, widths, formats and visibility; std::nullopt outside 0
// to 3. Given to the list before it opens, so the grid is laid out once.
std::optional<QVector<Db::FieldDef>> UWarenbewegungenSpalten(int art);
// The fourteen sort entries and the twelve months with "AUS" first.
QStringList UWarenbewegungenSortierungen();
QStringList UWarenbewegungenMonate();
// The years of the year choice: 2000 to 2030, and on to `diesesJahr` after that.
QStringList UWarenbewegungenJahre(int diesesJahr);

// The location reports of CmbBoxLagerorteReport.
enum class TBerichtsdaten {
    MasterDetail,       // index 0: DruckenSteuerung
    LagerListe,         // SQL and parameters of ZQueryLager as they stand
    ZugeordneteArtikel, // SQL and parameters of ZROQueryLagerortZugArtikel
    FreieLagerorte,     // fixed SQL, parameters of ZQueryLager
    GesperrteLagerorte, // fixed SQL, parameters of ZQueryLager
    Warenbewegungen,    // SQL and parameters of ZROQueryLagerorteVar
};
struct TLagerBericht {
    QString titel;
    QString projekt;
    TBerichtsdaten daten = TBerichtsdaten::MasterDetail;
    QString sql; // the fixed statement of the free and locked reports
};
QStringList ULagerBerichtEintraege();
// The report of an entry; for index 6 by the movement kind. std::nullopt
// outside the list.
std::optional<TLagerBericht> ULagerBericht(int index, int bewegungsart);
