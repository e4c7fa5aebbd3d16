/*
 * Builds statement texts, parameter values, column layouts and report choices for the location
 * form; nothing here runs a query or keeps state between calls. The form passes in the positions
 * of its choice lists, and the result tells it what to run and which parameters to bind. The
 * movement list depends on agreement between several routines: the SELECT texts,
 * UWarenbewegungenSpalten and the entries of UWarenbewegungenSortierungen share column order and
 * index numbers, so a change in one has to be carried into the others.
 */
#include "LagerortAbfragen.h"

#include "routines/GridSuche.h"
#include "text/GermanFormat.h"

#include <array>

namespace {

// %1 takes a WHERE clause that ends in a blank, or nothing. The outer join keeps locations without
// a row in Lagerorte, whose Anzahl is then NULL; several articles at one location are added up
// into one row.
const QString ChartSql = QStringLiteral(
    "SELECT L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max, Sum(La.Lagerortbestand) AS Anzahl FROM "
    "Lager L  LEFT OUTER JOIN Lagerorte La ON (L.Lager = La.Lager) and (L.Lagerort = La.Lagerort) %1GROUP BY "
    "L.Lager, L.Lagerort, L.Lagerorttyp, L.Gesperrt, L.Bestand_Max ORDER BY L.Lager Asc, L.Lagerort Asc");
const QString ChartTitel = QStringLiteral("(Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)");

// %1 is the journal table, Eingang or Ausgang, which have the same columns here. The inner join
// leaves out movements whose article has no row in Stammdaten. The closing blank lets the WHERE
// clause follow directly.
const QString SelectEinAusgang = QStringLiteral(
    "SELECT U.ARTIKELNUMMER, U.LIEFERDATUM, U.UHRZEIT, U.LIEFERMENGE, U.LAGER, U.LAGERORT, U.SACHBEARBEITER, U.PREIS, "
    "U.BEMERKUNG, U.BEMERKUNG2, U.BEMERKUNG3, U.BEMERKUNG4, U.BEMERKUNG5, U.BEMERKUNG6, U.BEMERKUNG7, U.BEMERKUNG8, "
    "U.BEMERKUNG9, U.BEMERKUNG10, U.PALETTEN, U.AUFTRAGSNUMMER, S.ARTIKELNUMMER as SARTNR, S.EK_EURO, S.VK_EURO, "
    "S.VERPACKUNGSEINHEIT FROM %1 U JOIN Stammdaten S ON U.ARTIKELNUMMER = S.ARTIKELNUMMER ");
const QString SelectUmbuch = QStringLiteral(
    "SELECT U.ARTIKELNUMMER, U.UMBUCHDATUM, U.UHRZEIT, U.MENGE, U.AUSGANGSLAGER, U.AUSGANGSLAGERORT, U.EINGANGSLAGER, "
    "U.EINGANGSLAGERORT, U.SACHBEARBEITER, U.BEMERKUNG, U.BEMERKUNG2, U.BEMERKUNG3, U.BEMERKUNG4, U.BEMERKUNG5, "
    "U.BEMERKUNG6, U.BEMERKUNG7, U.BEMERKUNG8, U.BEMERKUNG9, U.BEMERKUNG10, U.PALETTEN, U.KUNDENNUMMER, "
    "U.AUFTRAGSNUMMER, S.ARTIKELNUMMER as SARTNR, S.EK_EURO, S.VK_EURO, S.VERPACKUNGSEINHEIT FROM Umbuch U JOIN "
    "Stammdaten S ON U.ARTIKELNUMMER = S.ARTIKELNUMMER ");

// Position of "Lager,Lagerort" in UWarenbewegungenSortierungen: four entries, then Bemerkung2 to
// Bemerkung10, make it index 13.
constexpr int SortierungLagerort = 13;
constexpr int SortierungDatum = 1;

// The ORDER BY of a sort index (0 to 12) with the journal's date column.
QString sortierung(int index, const QString& datum) {
    // Rows with the same sort value follow with the newest first. Index 1 already sorts by date
    // and time, so it breaks ties by article number instead.
    const QString danach = QStringLiteral(", U.%1 desc, U.UHRZEIT desc").arg(datum);
    switch (index) {
    case 0: return QStringLiteral("ORDER BY U.ARTIKELNUMMER desc") + danach;
    case 1: return QStringLiteral("ORDER BY U.%1 desc, U.UHRZEIT desc, U.ARTIKELNUMMER desc").arg(datum);
    case 2: return QStringLiteral("ORDER BY U.SACHBEARBEITER desc") + danach;
    case 3: return QStringLiteral("ORDER BY U.BEMERKUNG desc") + danach;
    // Indexes 4 to 12 are the numbered remarks: 4 gives BEMERKUNG2, 12 gives BEMERKUNG10.
    default: return QStringLiteral("ORDER BY U.BEMERKUNG%1 desc").arg(index - 2) + danach;
    }
}

} // namespace

// A column name cannot be a bound parameter, so it is written into the text and has to be in
// `felder` first. The term itself stays outside as P1; modes 3 and 4 have no parameter.
std::optional<QString> ULagerFilterSql(int modus, const QString& feld, const QStringList& felder) {
    switch (modus) {
    case LagerSuchmodus::FilterExakt:
        if (!felder.contains(feld)) return std::nullopt;
        return QStringLiteral("SELECT * from Lager WHERE ") + feld + QStringLiteral(" = :P1");
    case LagerSuchmodus::FilterTeilstring:
        if (!felder.contains(feld)) return std::nullopt;
        // No wildcards are added here: the caller puts the % signs into P1, otherwise the whole
        // value has to match. UPPER on both sides makes the comparison ignore case.
        return QStringLiteral("SELECT * from Lager WHERE UPPER (") + feld + QStringLiteral(") LIKE UPPER(:P1)");
    case LagerSuchmodus::FreieLagerorte: return FreieLagerorteSql;
    case LagerSuchmodus::GesperrteLagerorte: return GesperrteLagerorteSql;
    default: return std::nullopt;
    }
}

// Two kinds of "no value" have to be kept apart: std::nullopt means the term is unusable and the
// filter should not run, while an invalid QVariant inside the optional leaves P1 unset.
std::optional<QVariant> ULagerFilterWert(Db::FieldType typ, const QString& begriff) {
    if (typ != Db::FieldType::Date && typ != Db::FieldType::DateTime) return UFilterbegriffWert(typ, begriff);
    // A location's date term may carry a time of day.
    const QDateTime d = German::toDateTime(begriff.trimmed());
    if (!d.isValid()) return std::nullopt;
    return QVariant(d);
}

// The count is known only once the chart's rows are there, so the title stays a template until
// then: 12 free locations give "Alle 12 freien Lagerorte " followed by the legend.
QString TLagerChartAbfrage::titel(int anzahl) const { return titelVorlage.arg(anzahl); }

TLagerChartAbfrage ULagerChartAbfrage(bool filterAktiv, int modus) {
    // Free means that no Lagerorte row joins at all; a location that still has a row with stock 0
    // counts as occupied. The mode is looked at only while the filter is active.
    if (filterAktiv && modus == LagerSuchmodus::FreieLagerorte)
        return {ChartSql.arg(QStringLiteral("WHERE (La.Lagerort is NULL) and (L.Gesperrt <> 'J') ")),
                QStringLiteral("Alle %1 freien Lagerorte ") + ChartTitel};
    if (filterAktiv && modus == LagerSuchmodus::GesperrteLagerorte)
        return {ChartSql.arg(QStringLiteral("WHERE L.Gesperrt = 'J' ")),
                QStringLiteral("Alle %1 gesperrten Lagerorte ") + ChartTitel};
    // The field filters (modes 1 and 2) end here too, so the chart then covers all locations
    // although the list shows fewer.
    return {ChartSql.arg(QString()), QStringLiteral("Alle %1 Lagerorte ") + ChartTitel};
}

// Puts the statement together from SELECT, WHERE and ORDER BY. P1 and P2 are the warehouse number
// and location name for each kind; P3 to P5 appear only with their flag set, and the caller binds
// by these flags.
std::optional<TWarenbewegungenAbfrage> UWarenbewegungenAbfrage(int art, bool nurArtikel, bool zeitfilter, int monat,
                                                               int sortierung) {
    // The sort index must be checked before use, because sortierung() treats everything above 3 as
    // a remark: 14 would ask for a column BEMERKUNG12.
    if (art < 0 || art > 3 || sortierung < 0 || sortierung > SortierungLagerort) return std::nullopt;
    TWarenbewegungenAbfrage a;
    const bool umbuch = art >= 2;
    const QString datum = umbuch ? QStringLiteral("UMBUCHDATUM") : QStringLiteral("LIEFERDATUM");
    QString orderBy;
    if (sortierung == SortierungLagerort) {
        // Receipts and issues are filtered to one location, so sorting by location would order
        // nothing. The flag lets the form set its choice back to match the sort used.
        if (!umbuch) {
            a.sortierungZurueckgesetzt = true;
            // The leading :: is needed, as the parameter of the same name hides the function.
            orderBy = ::sortierung(SortierungDatum, datum);
        } else {
            // The filter fixes one side of a transfer to the current location, so the sort uses
            // the other: transfers in (2) by where they came from, transfers out (3) by where they
            // went.
            const QString andereSeite = art == 2 ? QStringLiteral("AUSGANGS") : QStringLiteral("EINGANGS");
            orderBy = QStringLiteral("ORDER BY U.%1LAGER desc, U.%1LAGERORT desc, U.UMBUCHDATUM desc, U.UHRZEIT desc")
                          .arg(andereSeite);
        }
    } else {
        orderBy = ::sortierung(sortierung, datum);
    }
    const QString select = umbuch ? SelectUmbuch
                                  : SelectEinAusgang.arg(art == 0 ? QStringLiteral("Eingang") : QStringLiteral("Ausgang"));
    QString where;
    if (art <= 1) where = QStringLiteral("WHERE (U.LAGER = :P1 and U.LAGERORT = :P2) ");
    else if (art == 2) where = QStringLiteral("WHERE (U.EINGANGSLAGER = :P1 and U.EINGANGSLAGERORT = :P2) ");
    else where = QStringLiteral("WHERE (U.AUSGANGSLAGER = :P1 and U.AUSGANGSLAGERORT = :P2) ");
    if (nurArtikel) {
        where += QStringLiteral("and U.ARTIKELNUMMER = :P3 ");
        a.artikel = true;
    }
    // The month narrows the year and is ignored without the time filter. March 2024 gives P4 =
    // 2024 and P5 = 3; month 0 ("AUS") leaves the whole year.
    if (zeitfilter) {
        where += QStringLiteral("and Extract(YEAR From U.%1) = :P4 ").arg(datum);
        a.jahr = true;
        if (monat > 0) {
            where += QStringLiteral("and Extract(MONTH From U.%1) = :P5 ").arg(datum);
            a.monat = true;
        }
    }
    a.sql = select + where + orderBy;
    return a;
}

// The entries follow the SELECT of the same kind column by column, including the hidden ones. A
// column added to a SELECT needs its entry at the same place here.
std::optional<QVector<Db::FieldDef>> UWarenbewegungenSpalten(int art) {
    if (art < 0 || art > 3) return std::nullopt;
    const bool umbuch = art >= 2;
    const QString preis = QStringLiteral("#########0.00");
    QVector<Db::FieldDef> spalten;
    // Appends one column; without a title the label stays empty, and a width of 0 is passed on as
    // it is.
    const auto spalte = [&](const char* name, const char* titel = nullptr, int breite = 0, bool sichtbar = true,
                            const QString& format = QString()) {
        Db::FieldDef d;
        d.name = QLatin1String(name);
        d.label = titel ? QString::fromUtf8(titel) : QString();
        d.displayWidth = breite;
        d.visible = sichtbar;
        d.displayFormat = format;
        spalten << d;
    };
    spalte("ARTIKELNUMMER", "Artikelnummer");
    if (!umbuch) {
        spalte("LIEFERDATUM", "Datum", 10);
        spalte("UHRZEIT", "Uhrzeit", 10);
        spalte("LIEFERMENGE", "Menge");
        // They repeat the current location.
        spalte("LAGER", "Lager", 0, false);
        spalte("LAGERORT", "Lagerort", 0, false);
        spalte("SACHBEARBEITER", "Sachbearbeiter");
        spalte("PREIS", "Preis", 0, true, preis);
    } else {
        spalte("UMBUCHDATUM", "Datum", 10);
        spalte("UHRZEIT", "Uhrzeit", 10);
        spalte("MENGE", "Menge");
        // The side that equals the current location is hidden: the source for transfers out (3),
        // the target for transfers in (2).
        spalte("AUSGANGSLAGER", "Ausgangslager", 0, art != 3);
        spalte("AUSGANGSLAGERORT", "Ausgangslagerort", 0, art != 3);
        spalte("EINGANGSLAGER", "Eingangslager", 0, art != 2);
        spalte("EINGANGSLAGERORT", "Eingangslagerort", 0, art != 2);
        spalte("SACHBEARBEITER", "Sachbearbeiter");
    }
    spalte("BEMERKUNG", "Bemerkung");
    static const std::array<const char*, 9> bemerkungen{"BEMERKUNG2", "BEMERKUNG3", "BEMERKUNG4",
                                                        "BEMERKUNG5", "BEMERKUNG6", "BEMERKUNG7",
                                                        "BEMERKUNG8", "BEMERKUNG9", "BEMERKUNG10"};
    for (const char* b : bemerkungen) {
        // "BEMERKUNG" has nine letters, so mid(9) leaves the number: BEMERKUNG10 becomes
        // "Bemerkung10". The array has to live until spalte() has copied the text.
        const QByteArray titel = QByteArray("Bemerkung") + QByteArray(b).mid(9);
        spalte(b, titel.constData());
    }
    spalte("PALETTEN", nullptr, 0, false);
    if (umbuch) spalte("KUNDENNUMMER");
    spalte("AUFTRAGSNUMMER", "Auftragsnr./Warbew.Nr.");
    spalte("SARTNR", nullptr, 0, false);
    spalte("EK_EURO", "EK/Preis", 0, true, preis);
    spalte("VK_EURO", "VK/Preis", 0, true, preis);
    // Hidden but needed: UWarenbewegungenSummen divides the prices by it.
    spalte("VERPACKUNGSEINHEIT", nullptr, 0, false);
    return spalten;
}

// The position of an entry is the sort index that UWarenbewegungenAbfrage expects, so the order
// must not change on its own.
QStringList UWarenbewegungenSortierungen() {
    QStringList s{QStringLiteral("Artikelnummer"), QStringLiteral("Datum, Uhrzeit"), QStringLiteral("Sachbearbeiter"),
                  QStringLiteral("Bemerkung")};
    for (int i = 2; i <= 10; ++i) s << QStringLiteral("Bemerkung%1").arg(i);
    s << QStringLiteral("Lager,Lagerort");
    return s;
}

// With "AUS" at 0, the position equals the month number bound as P5.
QStringList UWarenbewegungenMonate() {
    return {QStringLiteral("AUS"), QStringLiteral("Januar"), QStringLiteral("Februar"),
            QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai"),
            QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
            QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
            QStringLiteral("Dezember")};
}

QStringList UWarenbewegungenJahre(int diesesJahr) {
    QStringList jahre;
    // For 2024 the list ends at 2030, for 2033 it ends at 2033.
    for (int j = 2000; j <= std::max(2030, diesesJahr); ++j) jahre << QString::number(j);
    return jahre;
}

QStringList ULagerBerichtEintraege() {
    return {QStringLiteral("Akt. Lagerort m. Artikel"), QStringLiteral("Lager(orte)übersicht"),
            QStringLiteral("Belegte Lagerorte"), QStringLiteral("Freie Lagerorte/Kurz"),
            QStringLiteral("Freie Lagerorte/Lang"), QStringLiteral("Gesperrte Lagerorte")};
}

// Indexes 0 to 5 are the positions in ULagerBerichtEintraege. Index 6 has no entry there and is
// the movement report, the one case that reads `bewegungsart`. An empty `sql` means that the
// statement comes from the source named by `daten`.
std::optional<TLagerBericht> ULagerBericht(int index, int bewegungsart) {
    static const QString frei = QStringLiteral(
        "SELECT * FROM Lager LEFT JOIN Lagerorte ON (Lager.Lager = Lagerorte.Lager) and (Lager.Lagerort = "
        "Lagerorte.Lagerort) WHERE (Lagerorte.Lagerort is NULL) and (Lager.Gesperrt <> 'J') ORDER BY Lager.Lager, "
        "Coalesce(Lager.Lagerorttyp,''), Lager.Lagerort");
    static const QString gesperrt =
        QStringLiteral("SELECT * FROM Lager WHERE (Gesperrt = 'J') ORDER BY Lagerorttyp, Lager, Lagerort");
    using D = TBerichtsdaten;
    switch (index) {
    case 0: return TLagerBericht{QStringLiteral("Lagerorte/Artikel"), QStringLiteral("Lag_Art.lst"), D::MasterDetail, {}};
    case 1: return TLagerBericht{QStringLiteral("Lagerorte"), QStringLiteral("Lager.lst"), D::LagerListe, {}};
    case 2:
        return TLagerBericht{QStringLiteral("Lagerorte/Artikel"), QStringLiteral("LagArt.lst"), D::ZugeordneteArtikel, {}};
    case 3: return TLagerBericht{QStringLiteral("Lagerorte-Frei"), QStringLiteral("Lag_FreiK.lst"), D::FreieLagerorte, frei};
    case 4: return TLagerBericht{QStringLiteral("Lagerorte-Frei"), QStringLiteral("Lag_FreiL.lst"), D::FreieLagerorte, frei};
    case 5:
        return TLagerBericht{QStringLiteral("Lagerorte-Gesperrt"), QStringLiteral("Lag_Gesperrt.lst"),
                             D::GesperrteLagerorte, gesperrt};
    case 6: {
        static const std::array<std::pair<const char*, const char*>, 4> bewegung{{{"Lagerort/WE", "LagerWE.lst"},
                                                                                  {"Lagerort/WA", "LagerWA.lst"},
                                                                                  {"Lagerort/WU", "LagerWUE.lst"},
                                                                                  {"Lagerort/WU", "LagerWUA.lst"}}};
        // Checked before the array access. Both transfer kinds share a title but have their own
        // project: 2 gives LagerWUE.lst, 3 gives LagerWUA.lst.
        if (bewegungsart < 0 || bewegungsart > 3) return std::nullopt;
        const auto& b = bewegung[size_t(bewegungsart)];
        return TLagerBericht{QString::fromLatin1(b.first), QString::fromLatin1(b.second), D::Warenbewegungen, {}};
    }
    default: return std::nullopt;
    }
}
