/*
 * Checks, exports and prefills one movement or order line and reads the lists its dialog offers,
 * without touching a control itself. Stock data comes through one small query helper, except for
 * the article list, which is streamed straight from the connection's handle. List entries carry
 * their key in square brackets, and the check and the export read it back from there. The export
 * takes the line as it stands, so the input check has to run first; it also writes the normalised
 * price into the line. Results travel partly through shared `Zw` variables, which the issue
 * location list reads as well as sets.
 */
#include "WarenbewegungenEditRegeln.h"

#include "bookings/receipt/Lagerortvorschlag.h"
#include "bookings/issue/WarenausgangSeite.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

QString meldung(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

// Dereferences the data module without a test, so it must exist before any function here that
// reads stock data is called.
Db::Connection& stock() { return *DataModuleMain->ZConMain; }

// A query on the stock connection with its values bound to :P1, :P2, ...
std::unique_ptr<Db::Query> abfrage(const QString& sql, const QVariantList& werte = {}) {
    // Fetches until nothing is left, so bufferedCount() is the full row count and callers can
    // index rows freely. The values are numbered from 1: werte[0] is bound to :P1.
    auto q = std::make_unique<Db::Query>();
    q->setConnection(&stock());
    q->setSql(sql);
    for (int i = 0; i < werte.size(); ++i) q->setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
    q->open();
    while (q->canFetchMore()) q->fetchMore();
    return q;
}

QString text(const Db::Query& q, int zeile, int spalte) { return q.valueAt(zeile, spalte).toString(); }

// Finds the position by comparing field pointers. The result is -1 when the statement has no such
// column, and callers must test for that before using it as an index.
int spalte(const Db::Query& q, const char* name) {
    const Db::Field* f = q.findField(QLatin1String(name));
    for (int i = 0; f && i < q.fieldCount(); ++i)
        if (q.field(i) == f) return i;
    return -1;
}

TEingabeFehler warnung(TEditorFeld feld, int nummer) { return {feld, meldung(nummer), false}; }

std::optional<TEingabeFehler> mengePruefen(const TEditorZeile& z) {
    const std::optional<double> menge = UTextAlsZahl(z.menge);
    if (!menge) return warnung(TEditorFeld::Menge, 362);
    // Zero is refused too. The "0" that a new line starts with when serial numbers are on
    // therefore cannot be saved until a quantity is entered.
    if (*menge <= 0) return warnung(TEditorFeld::Menge, 361);
    return std::nullopt;
}

// On the issue side an empty price passes and zero is allowed; only text that does not convert is
// a fault. In the other modes an enabled price must be above zero, so the default "0,00" is
// refused there, while a disabled price is not looked at.
std::optional<TEingabeFehler> preisPruefen(TEditorZeile& z, TEditorModus modus) {
    if (UAusgangsseite(modus)) {
        if (!z.preis.isEmpty() && !PreisFormatieren(z.preis)) return warnung(TEditorFeld::Preis, 356);
        return std::nullopt;
    }
    if (!z.preisAn) return std::nullopt;
    const bool ok = PreisFormatieren(z.preis);
    // Reads the text again after formatting, so the rounded amount is what counts: a price that
    // rounds to "0,00" is refused.
    const std::optional<double> preis = UTextAlsZahl(z.preis);
    if (!ok || !preis || *preis <= 0) return warnung(TEditorFeld::Preis, 405);
    return std::nullopt;
}

std::optional<TEingabeFehler> rabattPruefen(const TEditorZeile& z) {
    if (z.rabatt.isEmpty()) return std::nullopt;
    const std::optional<double> rabatt = UTextAlsZahl(z.rabatt);
    if (!rabatt) return warnung(TEditorFeld::Rabatt, 1112);
    // Exactly 100 still passes; an empty discount has already been accepted above.
    if (*rabatt > 100) return warnung(TEditorFeld::Rabatt, 1113);
    return std::nullopt;
}

// Relies on the earlier checks: the article entry is known to be filled and the quantity to be a
// number above zero.
std::optional<TEingabeFehler> seriePruefen(const TEditorZeile& z, TEditorModus modus) {
    if (z.serie.trimmed().isEmpty()) {
        // Yes means the user wants to go back and enter a serial. The fault then carries no text,
        // because the question was already the message. Any other answer accepts the line without
        // a serial.
        if (Dlg::showMessage(Dlg::Kind::Confirmation, meldung(642), Dlg::Yes | Dlg::No) == Dlg::Yes)
            return TEingabeFehler{TEditorFeld::Serie, {}, false};
        return std::nullopt;
    }
    const QString artikel = UEintragSchluessel(z.artikelEintrag);
    if (UAusgangsseite(modus)) {
        // Here the serial is a chosen list entry, so its key is taken out of the brackets; the
        // receipt branch below uses the typed text directly.
        const std::optional<double> vorhanden = USerienChargenmenge(artikel, UEintragSchluessel(z.serie));
        const std::optional<double> menge = UTextAlsZahl(z.menge);
        // Taking the whole stored quantity is allowed: with 5 in stock, 5 passes and 6 is refused
        // with the available quantity appended to the message.
        if (vorhanden && menge && *menge > *vorhanden)
            return TEingabeFehler{TEditorFeld::Menge, meldung(639) + German::number(*vorhanden), true};
    } else if (modus == TEditorModus::Eingang) {
        // Tests whether a row exists, not how much it holds: a serial stored with quantity 0 still
        // counts as taken for this article.
        if (USerienChargenmenge(artikel, z.serie))
            return TEingabeFehler{TEditorFeld::Serie,
                                  QStringLiteral("Die Serien-/Chargennummer ") + z.serie +
                                      QStringLiteral(" ist schon vorhanden - bitte ändern Sie diese Nummer"),
                                  true};
    }
    return std::nullopt;
}

} // namespace

QString UEintragSchluessel(const QString& eintrag) {
    QString schluessel;
    UTextZwischenKlammern(eintrag, schluessel);
    return schluessel;
}

int UEintragNachSchluessel(const QStringList& eintraege, const QString& schluessel) {
    // The brackets belong to the search text, so key "10" finds "[10]" but not "[100]".
    const QString muster = u'[' + schluessel + u']';
    for (int i = 0; i < eintraege.size(); ++i)
        if (eintraege[i].contains(muster)) return i;
    return -1;
}

TEditorZeile NeueWarenbewegungVorbelegen(TEditorModus modus) {
    TEditorZeile z;
    z.vorgang = modus == TEditorModus::Ausgang ? QStringLiteral("A") : QStringLiteral("E");
    z.datum = QDate::currentDate();
    z.menge = SerienChargenAktiv ? QStringLiteral("0") : QStringLiteral("1");
    z.preis = QStringLiteral("0,00");
    return z;
}

TEditorZeile NeueAuftragspositionVorbelegen(const TEditorAufrufer& aufrufer) {
    // Starts from the issue defaults to get kind "A"; the receipt defaults would give "E".
    TEditorZeile z = NeueWarenbewegungVorbelegen(TEditorModus::Ausgang);
    z.mwstNormal = true;
    z.rabatt = aufrufer.auftragsRabatt();
    return z;
}

bool PreisFormatieren(QString& preis) {
    // Works on a copy and assigns to the parameter only at the end, so text that does not convert
    // stays in the field as typed. "1.5" becomes "1,5", then 1.5, then "1,50".
    QString text;
    UPunktZuKomma(preis, text);
    const std::optional<double> wert = UTextAlsZahl(text.trimmed());
    // Infinity and NaN are refused here, since neither can be written as an amount with two
    // decimals.
    if (!wert || !std::isfinite(*wert)) return false;
    preis = German::fixed(URunden(2, *wert), 2);
    return true;
}

// The order matters: the serial check needs the article and a valid quantity, and it may ask a
// question or query the stock, so it comes last. A price already normalised stays changed in the
// line even when a later check fails.
std::optional<TEingabeFehler> EditEingabePruefen(TEditorZeile& z, TEditorModus modus, const TEditorAufrufer&) {
    const bool auftrag = modus == TEditorModus::Auftrag;
    // Order positions skip this test; every other mode must carry one of the three kinds.
    if (!auftrag && z.vorgang != QLatin1String("A") && z.vorgang != QLatin1String("E") && z.vorgang != QLatin1String("S"))
        return warnung(TEditorFeld::Vorgang, 633);
    if (z.artikelEintrag.isEmpty()) return warnung(TEditorFeld::Artikel, 634);
    if (z.lagerortEintrag.isEmpty()) return warnung(TEditorFeld::Lagerort, 635);
    if (auto f = mengePruefen(z)) return f;
    if (auto f = preisPruefen(z, modus)) return f;
    if (auftrag)
        if (auto f = rabattPruefen(z)) return f;
    if (SerienChargenAktiv)
        if (auto f = seriePruefen(z, modus)) return f;
    return std::nullopt;
}

void UEingabeFehlerZeigen(const TEingabeFehler& fehler) {
    if (fehler.text.isEmpty()) return;
    Dlg::showMessage(fehler.fehler ? Dlg::Kind::Error : Dlg::Kind::Warning, fehler.text);
}

bool EditDatenExport(const TEditorZeile& z, TEditorModus modus, const TEditorAufrufer& aufrufer) {
    ZwVorgang = z.vorgang;
    ZwDatum = German::date(z.datum);
    ZwArtikelnummer = UEintragSchluessel(z.artikelEintrag);
    // On failure the kind, date and article number above have already been overwritten, so a
    // caller must not treat the exchange variables as unchanged after false.
    if (!ULagerortTextZerlegen(z.lagerortEintrag, ZwLager, ZwLagerort)) return false;
    ZwMenge = z.menge;
    ZwVorgangsnummer = z.vorgangsnummer;
    ZwSachbearbeiter = z.sachbearbeiter;
    ZwBemerkungenSetzen(z.bemerkungen);
    // A receipt line holds the serial as typed, without brackets; in the other modes it is a list
    // entry and only its key is exported.
    ZwSerienChargennummer = modus == TEditorModus::Eingang ? z.serie : UEintragSchluessel(z.serie);
    // A disabled price edit exports an empty text, whatever the line still holds as its price.
    ZwPreis = z.preisAn ? z.preis : QString();
    if (modus == TEditorModus::Auftrag) {
        // The rate comes from the caller's settings; when it has none, the exported text is empty
        // rather than "0".
        const std::optional<int> satz = z.mwstNormal ? aufrufer.mwstNormal() : aufrufer.mwstErmaessigt();
        ZwMwstSatz = satz ? QString::number(*satz) : QString();
        ZwRabatt = z.rabatt;
        ZwArtikelbezeichnung1 = z.bezeichnungen[0];
        ZwArtikelbezeichnung2 = z.bezeichnungen[1];
        ZwArtikelbezeichnung3 = z.bezeichnungen[2];
    } else {
        // Cleared so that the VAT rate and discount of an earlier order position do not carry over
        // into this line.
        ZwMwstSatz.clear();
        ZwRabatt.clear();
    }
    ZwHaltbarkeitsdatum = z.haltbarkeit ? German::date(*z.haltbarkeit) : QString();
    return true;
}

// --- lists ------------------------------------------------------------------------------------------

TEditorListe EingangLagerortVorschlag(const QString& artikelnummer) {
    TVorschlagEingabe e;
    e.modus = UVorschlagModus(LagerortvorschlagModus);
    // A limit of one quantity per location overrides the configured mode with AF; only AF1 is kept
    // as configured.
    if (MaxMengeEinsProLagerort && e.modus != TVorschlagModus::AF1) e.modus = TVorschlagModus::AF;
    const auto artikel = abfrage(QStringLiteral("SELECT ERFORD_LAGER, ERFORD_LAGERORTTYP FROM Stammdaten WHERE "
                                                "ARTIKELNUMMER = :P1"),
                                 {artikelnummer});
    // For an article without a master row the required warehouse and location type stay empty.
    if (artikel->bufferedCount() > 0) {
        e.erfordLager = text(*artikel, 0, 0);
        e.erfordTyp = text(*artikel, 0, 1);
    }
    const auto eigene = abfrage(QStringLiteral("SELECT Lager, Lagerort, Lagerortbestand FROM Lagerorte WHERE :P1 = "
                                               "Artikelnummer"),
                                {artikelnummer});
    for (int i = 0; i < eigene->bufferedCount(); ++i)
        e.eigene.append({text(*eigene, i, 0), text(*eigene, i, 1), eigene->valueAt(i, 2).toDouble()});
    const auto zeilen = abfrage(UVorschlagSql(e.modus, false));
    // The statement depends on the mode, so columns are located by name; one that is absent gives
    // -1, which the lambda below turns into an empty text or 0.
    const int lager = spalte(*zeilen, "LAGER"), ort = spalte(*zeilen, "LAGERORT"), typ = spalte(*zeilen, "LAGERORTTYP"),
              gesperrt = spalte(*zeilen, "GESPERRT"), anzahl1 = spalte(*zeilen, "ANZAHL1");
    const auto wert = [&](int i, int s) { return s < 0 ? QVariant() : zeilen->valueAt(i, s); };
    for (int i = 0; i < zeilen->bufferedCount(); ++i)
        e.zeilen.append({wert(i, lager).toString(), wert(i, ort).toString(), wert(i, typ).toString(),
                         wert(i, gesperrt).toString(), 0, wert(i, anzahl1).toLongLong(), 0});
    const TVorschlag v = ULagerortVorschlagBerechnen(e);
    return {v.eintraege, v.auswahl};
}

TEditorListe AusgangLagerorteLesen(const QString& artikelnummer) {
    // Cleared first, so that no stock from an earlier article remains when no row matches. ZwLager
    // and ZwLagerort must already hold the line's location before this call.
    ZwLagerortbestand.clear();
    const auto q = abfrage(QStringLiteral("SELECT LAGER, LAGERORT, GESPERRT, EINGANGSDATUM, LAGERORTBESTAND FROM "
                                          "Lagerorte WHERE :P1 = ARTIKELNUMMER ORDER BY EINGANGSDATUM asc"),
                           {artikelnummer});
    QVector<TWaLagerortZeile> orte;
    for (int i = 0; i < q->bufferedCount(); ++i) {
        const double bestand = q->valueAt(i, 4).toDouble();
        orte.append({text(*q, i, 0), text(*q, i, 1), text(*q, i, 2).toUpper(), QString(), bestand,
                     German::number(bestand)});
        // Looks at the article's rows before locked ones are sorted out, so the current location's
        // stock is found even if that location is not offered below. If several rows match, the
        // last one counts.
        if (orte.last().lager == ZwLager && orte.last().lagerort == ZwLagerort) ZwLagerortbestand = orte.last().bestandText;
    }
    const auto l = abfrage(QStringLiteral("SELECT Lager, Lagerort, Gesperrt FROM Lager"));
    QVector<TWaLagerZeile> lager;
    for (int i = 0; i < l->bufferedCount(); ++i) lager.append({text(*l, i, 0), text(*l, i, 1), text(*l, i, 2).toUpper()});
    TEditorListe liste;
    liste.eintraege = UWarenausgangLagerorteWaehlen(orte, lager).eintraege;
    // Preselects only when there is no choice to make; with several locations the user has to pick
    // one.
    if (liste.eintraege.size() == 1) liste.auswahl = 0;
    return liste;
}

QStringList SerienChargenlisteFuellen(const QString& artikelnummer) {
    const auto q = abfrage(QStringLiteral("SELECT Serienchargennummer, Eingangsdatum, Menge, Haltbarkeitsdatum FROM "
                                          "Seriennummern WHERE Artikelnummer = :P1 ORDER BY Eingangsdatum asc, "
                                          "E_Uhrzeit asc, Serienchargennummer asc"),
                           {artikelnummer});
    // The empty entry at index 0 lets the user choose no serial; the input check then asks about
    // it.
    QStringList liste{QString()};
    for (int i = 0; i < q->bufferedCount(); ++i) {
        const QString nummer = text(*q, i, 0);
        const QVariant datum = q->valueAt(i, 1);
        const QString datumText = datum.isNull() ? QString() : German::date(datum.toDateTime().date());
        // The number stands in front for reading and again in brackets as the key that
        // UEintragSchluessel gets back. A missing receipt date leaves its part empty but keeps the
        // separators.
        liste << nummer + QStringLiteral(" / ") + datumText + QStringLiteral(" / ") +
                     German::number(q->valueAt(i, 2).toDouble()) + QStringLiteral(" / ") + text(*q, i, 3) + u'[' +
                     nummer + u']';
    }
    return liste;
}

std::optional<double> USerienChargenmenge(const QString& artikelnummer, const QString& nummer) {
    if (nummer.isEmpty()) return std::nullopt;
    const auto q = abfrage(QStringLiteral("SELECT Menge FROM Seriennummern WHERE (:P1 = Artikelnummer) and (:P2 = "
                                          "Serienchargennummer)"),
                           {artikelnummer, nummer});
    // No row and a stored quantity of 0 are different answers: the receipt check treats the first
    // as free and the second as taken.
    if (q->bufferedCount() == 0) return std::nullopt;
    return q->valueAt(0, 0).toDouble();
}

// --- article list ------------------------------------------------------------------------------------

namespace {

// Ends in an open ORDER BY, so one of the orderings below must be appended before it is valid SQL.
constexpr const char* Spalten = "SELECT ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, "
                                "ARTIKELBEZEICHNUNG3, GRUPPE FROM Stammdaten ORDER BY ";
// Per sort: the ORDER BY, then the order of the fields in the entry
// (0 number, 1-3 descriptions, 4 group).
struct TSortierung {
    const char* ordnung;
    std::array<int, 5> felder;
    // How many leading places of felder go into the entry; the places after that are ignored.
    int anzahl;
};
// Indexed directly by the sort number, so the order of the rows must match it. Sorts 1 to 4 show
// four fields and leave out the trailing 0: there the article number appears only in the brackets.
constexpr TSortierung Sortierungen[] = {
    {"ARTIKELNUMMER,ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG2,ARTIKELBEZEICHNUNG3", {0, 1, 2, 3, 4}, 5},
    {"GRUPPE,ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG2,ARTIKELBEZEICHNUNG3", {4, 1, 2, 3, 0}, 4},
    {"ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG2,ARTIKELBEZEICHNUNG3,GRUPPE", {1, 2, 3, 4, 0}, 4},
    {"ARTIKELBEZEICHNUNG2,ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG3,GRUPPE", {2, 1, 3, 4, 0}, 4},
    {"ARTIKELBEZEICHNUNG3,ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG2,GRUPPE", {3, 1, 2, 4, 0}, 4},
};

} // namespace

QStringList ArtikellisteFuellen(int sortierung, const QString& fertigteil, const TEditorAufrufer& aufrufer) {
    // Keeps the index inside the table: -1, for example, is treated as sort 0.
    if (sortierung < 0 || sortierung > 4) sortierung = 0;
    const TSortierung& s = Sortierungen[sortierung];
    QString sql;
    QList<std::pair<QString, QVariant>> parameter;
    if (sortierung == 0) {
        // The main list's own statement with its bound values, only its order replaced.
        const TArtikellisteAbfrage a = aufrufer.artikelliste();
        // The old ordering has to go first, since a statement cannot carry two ORDER BY clauses.
        // The bound values are taken over because the remaining text may still refer to them.
        UOrderByEntfernen(a.sql, sql);
        sql += QStringLiteral(" ORDER BY ") + QLatin1String(s.ordnung);
        parameter = a.parameter;
    } else {
        sql = QLatin1String(Spalten) + QLatin1String(s.ordnung);
    }
    // Read forward through the connection's handle: a long list is read once
    // and only the five columns of the entry are converted.
    Db::Connection& con = stock();
    const Db::SqlText::Positional p = Db::SqlText::toPositional(con.isMySql() ? Db::SqlText::forMySql(sql) : sql);
    QSqlQuery q(con.database_());
    // Has to be set before the statement is prepared. Rows can then only be read onwards with
    // next(), which is all the loop below does.
    q.setForwardOnly(true);
    if (!q.prepare(p.sql)) throw con.error(q.lastError());
    // Values go in by position, one for each name in the order of p.names. Names are compared
    // without regard to case, and a name without a parameter is bound as null.
    for (const QString& name : p.names) {
        QVariant wert;
        for (const auto& [n, w] : parameter)
            if (n.compare(name, Qt::CaseInsensitive) == 0) wert = w;
        q.addBindValue(wert);
    }
    if (!q.exec()) throw con.error(q.lastError());
    std::array<int, 5> pos{};
    const char* namen[] = {"ARTIKELNUMMER", "ARTIKELBEZEICHNUNG1", "ARTIKELBEZEICHNUNG2", "ARTIKELBEZEICHNUNG3", "GRUPPE"};
    const QSqlRecord satz = q.record();
    // The main list's statement decides its own columns and their order, so positions are looked
    // up by name; a missing one is -1.
    for (int i = 0; i < 5; ++i) pos[i] = satz.indexOf(QLatin1String(namen[i]));
    // Without the article number no entry could carry a key, so the list stays empty.
    if (pos[0] < 0) return {};
    QStringList liste;
    const QString trenner = QStringLiteral(" / ");
    while (q.next()) {
        const QString nummer = q.value(pos[0]).toString();
        if (!fertigteil.isEmpty() && nummer == fertigteil) continue;
        QString eintrag;
        for (int f = 0; f < s.anzahl; ++f) {
            // The separator is added even when the column is missing, so the following parts keep
            // their place in the entry.
            if (f > 0) eintrag += trenner;
            if (pos[s.felder[f]] >= 0) eintrag += q.value(pos[s.felder[f]]).toString();
        }
        // Under sort 0, article 100 gives "100 / description 1 / description 2 / description 3 /
        // group [100]"; under sort 1 the group leads and 100 stands only in the brackets.
        eintrag += QStringLiteral(" [");
        eintrag += nummer;
        eintrag += u']';
        liste.append(eintrag);
    }
    return liste;
}

// --- numbers -------------------------------------------------------------------------------------------

namespace {

// Only the issue and receipt modes have a counter; for the others both functions below leave the
// counters alone.
std::optional<Zaehler> zaehlerVon(TEditorModus modus) {
    if (modus == TEditorModus::Ausgang) return Zaehler::Warenausgang;
    if (modus == TEditorModus::Eingang) return Zaehler::Wareneingang;
    return std::nullopt;
}

} // namespace

QString UEditorNummerVorschlag(TEditorModus modus) {
    const std::optional<Zaehler> z = zaehlerVon(modus);
    if (!z) return {};
    const std::optional<double> stand = UZaehlerstand(stock(), *z);
    // Only reads: with the counter at 41 it proposes "42" and leaves 41 stored. Two workstations
    // can therefore see the same proposal until one of them draws it.
    return stand ? QString::number(std::llround(*stand) + 1) : QString();
}

TEditorNummer UEditorNummerZiehen(TEditorModus modus, const QString& nummer, const QString& vorschlag) {
    TEditorNummer e;
    e.nummer = nummer;
    const std::optional<Zaehler> z = zaehlerVon(modus);
    const std::optional<qint64> n = German::toInteger(nummer.trimmed());
    // Draws only when the text is still the proposal, ignoring spaces around it. Anything else is
    // returned exactly as entered.
    if (!z || vorschlag.isEmpty() || nummer.trimmed() != vorschlag || !n) return e;
    try {
        // Both steps share one transaction. If the counter can be moved to the proposed number,
        // the line keeps it; otherwise the counter's next number is drawn, so the result can
        // differ from what the dialog showed.
        const std::optional<qint64> gezogen = Db::inTransaktion(stock(), [&]() -> std::optional<qint64> {
            if (UZaehlerNachziehen(stock(), *z, *n)) return *n;
            return UZaehlerWeiterzaehlen(stock(), *z);
        });
        if (gezogen) e.nummer = QString::number(*gezogen);
    } catch (const Db::DatabaseError& fehler) {
        // A database error is reported in the result instead of being thrown. The number still
        // holds the entered text then, so callers must look at ok before using it.
        e.ok = false;
        e.fehler = fehler.message();
    }
    return e;
}
