/*
 * Builds the SELECT statements of the receipt, issue and transfer journals and the parameters that
 * go with them; it runs no query itself. WarbewStatementsBilden derives the three journals from
 * the ten Eingang texts. WarbewLesen picks one by journal and WarbewVariante, has WarbewSortiert
 * replace its ORDER BY, and fills P1 and P2 to suit the time filter. Positions carry meaning: even
 * variants select one article and odd ones all articles, and the first six sort entries are
 * indexes into kSortierungen.
 */
#include "WarenbewegungenAbfragen.h"

#include "routines/UtilityZahlen.h"

#include <algorithm>

namespace {

// The ten statements of Eingang; the other journals are built from them.
const std::array<const char*, 10> kEingang = {
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
    "Eingang.Artikelnummer = :Artikelnummer ORDER BY Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer ORDER BY "
    "Eingang.Artikelnummer, Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
    "(Eingang.Artikelnummer = :Artikelnummer) AND (EXTRACT(YEAR FROM Lieferdatum) = :P1) AND(EXTRACT(MONTH FROM "
    "Lieferdatum) = :P2) ORDER BY Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE (EXTRACT(YEAR "
    "FROM Lieferdatum) = :P1) AND (EXTRACT(MONTH FROM Lieferdatum) = :P2) ORDER BY Eingang.Artikelnummer, "
    "Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
    "(Eingang.Artikelnummer = :Artikelnummer) and (EXTRACT(YEAR FROM Lieferdatum) = :P1) ORDER BY "
    "Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE (EXTRACT(YEAR "
    "FROM Lieferdatum) = :P1) ORDER BY Eingang.Artikelnummer, Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
    "(Eingang.Artikelnummer = :Artikelnummer) AND (Lieferdatum = :P1) ORDER BY Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE (Lieferdatum = "
    ":P1) ORDER BY Eingang.Artikelnummer, Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE "
    "(Eingang.Artikelnummer = :Artikelnummer) AND (Lieferdatum >= :P1) AND (Lieferdatum <= :P2) ORDER BY "
    "Eingang.Lieferdatum, Eingang.Uhrzeit",
    "SELECT * FROM Eingang Join Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer WHERE (Lieferdatum >= "
    ":P1) AND (Lieferdatum <= :P2) ORDER BY Eingang.Artikelnummer, Eingang.Lieferdatum, Eingang.Uhrzeit",
};

struct Sortierung {
    const char* eintrag;
    const char* bewegung; // receipts and issues
    const char* umbuchung;
};

// A row's place is the entry number passed to WarbewSortierung. Bemerkung1 must stay last, since
// the higher remark entries are made from it. Rows 2 and 3 sort receipts and issues alike; only
// for transfers do they differ, by issuing or receiving location.
const std::array<Sortierung, 6> kSortierungen = {{
    {"Artikelnummer, Datum", "ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc",
     "ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"},
    {"Datum", "LIEFERDATUM Desc,UHRZEIT Desc,ARTIKELNUMMER Desc", "UMBUCHDATUM Desc,UHRZEIT Desc,ARTIKELNUMMER Desc"},
    {"(Ausgangs)Lagerort", "LAGER Desc,LAGERORT Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc",
     "AUSGANGSLAGER Desc,AUSGANGSLAGERORT Desc,Artikelnummer Desc,UMBUCHDATUM Desc,UHRZEIT Desc"},
    {"(Eingangs)Lagerort", "LAGER Desc,LAGERORT Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc",
     "EINGANGSLAGER Desc, EINGANGSLAGERORT Desc, ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"},
    {"Sachbearbeiter", "SACHBEARBEITER Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc",
     "SACHBEARBEITER Desc,ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"},
    {"Bemerkung1", "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc",
     "BEMERKUNG Desc,ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"},
}};
constexpr int kBemerkungen = 10;

// Variants in the order of kEingang: all time, month, year, day, range.
int zeitBasis(Zeitfilter filter) {
    switch (filter) {
    case Zeitfilter::Aus: return 0;
    case Zeitfilter::Monat: return 2;
    case Zeitfilter::Jahr: return 4;
    case Zeitfilter::Tag:
    // Today uses the day statement; only the value bound to P1 differs.
    case Zeitfilter::Heute: return 6;
    case Zeitfilter::Zeitraum: return 8;
    }
    return 0;
}

} // namespace

QString JournalTabelle(Journal j) {
    switch (j) {
    case Journal::Eingang: return QStringLiteral("Eingang");
    case Journal::Ausgang: return QStringLiteral("Ausgang");
    case Journal::Umbuch: return QStringLiteral("Umbuch");
    }
    return {};
}

WarbewStatements WarbewStatementsBilden() {
    WarbewStatements s;
    for (int v = 0; v < 10; ++v) {
        const QString eingang = QString::fromLatin1(kEingang[v]);
        s[0][v] = eingang;
        // replace changes a string in place, hence the copy. It is case-sensitive and changes each
        // hit, so "Eingang.Lieferdatum" ends up as "Umbuch.Umbuchdatum" for transfers; the base
        // texts have to keep exactly this spelling.
        s[1][v] = QString(eingang).replace(QStringLiteral("Eingang"), QStringLiteral("Ausgang"));
        s[2][v] = QString(eingang)
                      .replace(QStringLiteral("Eingang"), QStringLiteral("Umbuch"))
                      .replace(QStringLiteral("Lieferdatum"), QStringLiteral("Umbuchdatum"));
    }
    return s;
}

int WarbewVariante(ArtikelWahl wahl, Zeitfilter filter) {
    // The month filter over all articles gives 2 + 1 = 3, the fourth text of kEingang.
    return zeitBasis(filter) + (wahl == ArtikelWahl::Alle ? 1 : 0);
}

// Built once, on the first call: six named entries and Bemerkung2 to Bemerkung10, together 15,
// numbered 0 to 14.
const QStringList& WarbewSortierEintraege() {
    static const QStringList eintraege = [] {
        QStringList e;
        for (const Sortierung& s : kSortierungen) e << QString::fromUtf8(s.eintrag);
        for (int b = 2; b <= kBemerkungen; ++b) e << QStringLiteral("Bemerkung%1").arg(b);
        return e;
    }();
    return eintraege;
}

QString WarbewSortierung(Journal j, int eintrag) {
    if (eintrag < 0 || eintrag >= WarbewSortierEintraege().size()) return {};
    const Sortierung& s = kSortierungen[std::min<size_t>(size_t(eintrag), kSortierungen.size() - 1)];
    QString text = QString::fromLatin1(j == Journal::Umbuch ? s.umbuchung : s.bewegung);
    // Entries above 5 start from the Bemerkung1 row, whose first 9 characters are BEMERKUNG. Entry
    // 6 makes that BEMERKUNG2 and entry 14 BEMERKUNG10; the rest of the order stays.
    if (eintrag > 5) text.replace(0, 9, QStringLiteral("BEMERKUNG%1").arg(eintrag - 4));
    return text;
}

QString WarbewSortiert(const QString& statement, Journal j, int eintrag) {
    QStringList spalten;
    for (const QString& teil : WarbewSortierung(j, eintrag).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = teil.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        // The table name is needed because the joined Stammdaten has an ARTIKELNUMMER too. Each
        // part is cut to its first word, so " EINGANGSLAGERORT Desc" becomes
        // "Umbuch.EINGANGSLAGERORT DESC".
        spalten << JournalTabelle(j) + QLatin1Char('.') + name + QStringLiteral(" DESC");
    }
    const qsizetype order = statement.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
    const QString rumpf = order < 0 ? statement : statement.left(order);
    // An entry out of range leaves spalten empty; the statement then loses its own ORDER BY as
    // well and is returned unsorted.
    return spalten.isEmpty() ? rumpf : rumpf + QStringLiteral(" ORDER BY ") + spalten.join(QStringLiteral(", "));
}

std::optional<TWarbewLesen> WarbewLesen(const WarbewStatements& statements, Journal j, ArtikelWahl wahl,
                                        Zeitfilter filter, const TWarbewZeit& zeit, int sortierung) {
    TWarbewLesen l;
    // size_t(j) is the first index, so the values of Journal must follow the order in which
    // WarbewStatementsBilden fills s.
    l.sql = WarbewSortiert(statements[size_t(j)][size_t(WarbewVariante(wahl, filter))], j, sortierung);
    // The article number is not among l.parameter; this flag tells the caller that the statement
    // contains :Artikelnummer.
    l.artikelAusListe = wahl != ArtikelWahl::Alle;
    auto jahr = [&]() -> std::optional<int> {
        bool ok = false;
        const int n = zeit.jahrText.trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    switch (filter) {
    case Zeitfilter::Aus: break;
    // Both ends belong to the range (>= and <=), so equal dates select that single day.
    case Zeitfilter::Zeitraum:
        l.parameter << qMakePair(QStringLiteral("P1"), QVariant(zeit.von))
                    << qMakePair(QStringLiteral("P2"), QVariant(zeit.bis));
        break;
    case Zeitfilter::Jahr:
    case Zeitfilter::Monat: {
        const std::optional<int> j = jahr();
        // Year text that is not a whole number gives no result at all, so no statement goes out
        // with P1 unfilled.
        if (!j) return std::nullopt;
        // P1 is the year for both filters; the month statement also needs the month number as P2.
        l.parameter << qMakePair(QStringLiteral("P1"), QVariant(*j));
        if (filter == Zeitfilter::Monat)
            l.parameter << qMakePair(QStringLiteral("P2"), QVariant(UMonatsnummer(zeit.monatName)));
        break;
    }
    case Zeitfilter::Tag: l.parameter << qMakePair(QStringLiteral("P1"), QVariant(zeit.von)); break;
    case Zeitfilter::Heute: l.parameter << qMakePair(QStringLiteral("P1"), QVariant(zeit.heute)); break;
    }
    return l;
}

QStringList WarbewJahre(int bisJahr) {
    QStringList jahre;
    // The first year is fixed: 1992 gives 1990, 1991 and 1992, and a bisJahr below 1990 gives an
    // empty list.
    for (int j = 1990; j <= bisJahr; ++j) jahre << QString::number(j);
    return jahre;
}

QString WarbewKundenStatement(bool einArtikel) {
    // Sorts the issues by customer first and has no time filter. Only the one-article form
    // contains :Artikelnummer, so a value may be bound only there.
    return einArtikel ? QStringLiteral("SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.ARTIKELNUMMER = "
                                       "Stammdaten.ARTIKELNUMMER WHERE Ausgang.ARTIKELNUMMER = :Artikelnummer ORDER "
                                       "BY Ausgang.KUNDENNUMMER desc, Ausgang.ARTIKELNUMMER desc, Ausgang.LIEFERDATUM "
                                       "desc, Ausgang.UHRZEIT desc")
                      : QStringLiteral("SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.ARTIKELNUMMER = "
                                       "Stammdaten.ARTIKELNUMMER ORDER BY Ausgang.KUNDENNUMMER desc, "
                                       "Ausgang.ARTIKELNUMMER desc, Ausgang.LIEFERDATUM desc, Ausgang.UHRZEIT desc");
}
