/*
 * Fills, edits and numbers the movement lists of the private database without touching a widget of
 * the list form. The mode picks a table, and the rows of that table travel to the line editor and
 * back through the global Zw variables as German-formatted text. The issue list can also be
 * refilled from a location: articles are first read on the stock connection, then rows are written
 * on the private one, and the counter WANUMMER is moved last. Database errors end in a message box
 * and a false result here, so callers test the return value.
 */
#include "ScannerImportListe.h"

#include "bookings/editor/WarenbewegungenEditWerte.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace {

const QString AusgangListe = QStringLiteral("WB_WARENAUSGANGPRV");

// Parameters are named P1, P2 and so on in the order of werte. An empty result gives an invalid
// QVariant, which callers see as null, just like a NULL from MAX on an empty table.
QVariant ersterWert(Db::Connection& con, const QString& sql, const QVariantList& werte = {}) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(sql);
    for (int i = 0; i < werte.size(); ++i) q.setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0)->value();
}

QString feldText(const Db::Dataset& ds, const char* name) {
    const Db::Field* f = ds.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// A column the dataset lacks is skipped without an error, so one routine can write to lists whose
// columns differ.
void feldSetzen(Db::Dataset& ds, const char* name, const QVariant& wert) {
    if (Db::Field* f = ds.findField(QLatin1String(name))) f->setValue(wert);
}

// Stores empty text as a typed NULL, so an empty input and a column never filled look the same in
// the table.
QVariant textOderNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }

} // namespace

// --- modes ----------------------------------------------------------------------------------------

TListenModus UListenModus(int modus, bool serien) {
    TListenModus m;
    switch (modus) {
    case 0:
        m.tabelle = QStringLiteral("WB_IMPORTPRV");
        m.titel = QStringLiteral("MORVEL Lager 2 - Warenbewegungen/Datenimport");
        m.zielZeigen = m.kundeZeigen = true;
        m.serieZeigen = m.haltbarkeitZeigen = serien;
        m.importZeigen = m.gridEditierbar = true;
        // Returns before the shared lines at the end: this list is edited in the grid, so the
        // editor buttons and the insert permission keep their false defaults.
        return m;
    case 1:
        m.tabelle = QStringLiteral("WB_WARENAUSGANGPRV");
        m.titel = QStringLiteral("MORVEL Lager 2 - Warenausgänge/Listenerfassung");
        m.serieZeigen = serien;
        break;
    default:
        m.tabelle = QStringLiteral("WB_WARENEINGANGPRV");
        m.titel = QStringLiteral("MORVEL Lager 2 - Wareneingänge/Listenerfassung");
        m.serieZeigen = m.haltbarkeitZeigen = serien;
        break;
    }
    m.editorKnoepfe = m.einfuegenErlaubt = true;
    return m;
}

QString UListenSql(const QString& tabelle) {
    // A table name cannot be bound as a parameter, so it becomes part of the statement text and
    // passes through UBekannteTabelle first.
    return QStringLiteral("SELECT * FROM ") + UBekannteTabelle(tabelle, 2) +
           QStringLiteral(" ORDER BY EINGANG_AUSGANG_UMBUCH DESC, DATUM ASC, ARTIKELNUMMER ASC, LAGER ASC, LAGERORT ASC");
}

// --- customers and clerks ---------------------------------------------------------------------------

void KundennummerExtrahieren(const QString& eintrag, QString& nummer) {
    // Cleared first, so the caller's old number does not survive an entry without a customer.
    nummer.clear();
    if (eintrag == KeineKundenzuordnung) return;
    UTextZwischenKlammern(eintrag, nummer);
}

QStringList KundenlisteFuellen() { return {KeineKundenzuordnung}; }

int UKundeWaehlen(const QStringList& eintraege, const QString& kundennummer) {
    if (kundennummer.isEmpty()) return 0;
    // The brackets belong to the search text: key 12 looks for "[12]" and so does not hit an entry
    // with "[112]".
    const QString muster = u'[' + kundennummer + u']';
    for (int i = 0; i < eintraege.size(); ++i)
        if (eintraege[i].contains(muster)) return i;
    return 0;
}

QStringList USachbearbeiterliste() {
    QStringList liste;
    for (int i = 1; i <= 10; ++i) {
        const QString name = USystemWert(QStringLiteral("SACHBEARBEITER%1").arg(i)).toString();
        // Gaps close up: with only clerks 1 and 3 set, the list has two entries, so an index does
        // not give the clerk's number.
        if (!name.isEmpty()) liste << name;
    }
    return liste;
}

// --- exchange with the editor ----------------------------------------------------------------------------

void UListenzeileInEditor(const Db::Dataset& l) {
    ZwVorgang = feldText(l, "EINGANG_AUSGANG_UMBUCH");
    const Db::Field* datum = l.findField(QStringLiteral("DATUM"));
    // A null date, quantity or price becomes empty text instead of a zero value;
    // EditorwerteUebernehmen turns empty text back into null.
    ZwDatum = datum && !datum->isNull() ? German::date(datum->value().toDateTime().date()) : QString();
    ZwArtikelnummer = feldText(l, "ARTIKELNUMMER");
    ZwLager = feldText(l, "LAGER");
    ZwLagerort = feldText(l, "LAGERORT");
    const Db::Field* menge = l.findField(QStringLiteral("MENGE"));
    ZwMenge = menge && !menge->isNull() ? German::number(menge->value().toDouble()) : QString();
    const Db::Field* preis = l.findField(QStringLiteral("PREIS"));
    ZwPreis = preis && !preis->isNull() ? German::fixed(preis->value().toDouble(), 2) : QString();
    ZwSachbearbeiter = feldText(l, "SACHBEARBEITER");
    ZwBemerkung1 = feldText(l, "BEMERKUNG1");
    ZwBemerkung2 = feldText(l, "BEMERKUNG2");
    ZwBemerkung3 = feldText(l, "BEMERKUNG3");
    ZwBemerkung4 = feldText(l, "BEMERKUNG4");
    ZwVorgangsnummer = feldText(l, "EAU_NUMMER");
    ZwArtikelbezeichnung1 = feldText(l, "ARTIKELBEZEICHNUNG1");
    ZwArtikelbezeichnung2 = feldText(l, "ARTIKELBEZEICHNUNG2");
    ZwArtikelbezeichnung3 = feldText(l, "ARTIKELBEZEICHNUNG3");
    ZwSerienChargennummer = feldText(l, "SERIENCHARGENNUMMER");
    ZwHaltbarkeitsdatum = feldText(l, "HALTBARKEITSDATUM");
}

// The Zw variables must hold the edited line before the call. The dataset is put into insert or
// edit state, filled column by column and then posted by UPostenOderAbbrechen, whose result is
// passed on.
bool EditorwerteUebernehmen(Db::Dataset& l, const QString& tabelle, bool neu) {
    try {
        qint64 zaehler = 0;
        if (neu) {
            const QString name = UBekannteTabelle(tabelle, 2);
            const QVariant hoechster = ersterWert(*DataModuleMain->ZConPrv, QStringLiteral("SELECT MAX(ZAEHLER) FROM ") + name);
            // MAX is NULL for an empty table, which makes the first row 1; with a highest ZAEHLER
            // of 7 the new row gets 8. It is read before append, so a failing query leaves no
            // half-open row.
            zaehler = (hoechster.isNull() ? 0 : hoechster.toLongLong()) + 1;
            if (!l.append()) return false;
        } else if (!l.edit()) {
            return false;
        }
        feldSetzen(l, "EINGANG_AUSGANG_UMBUCH", ZwVorgang);
        const QDate datum = German::toDate(ZwDatum);
        // Text that is no valid date is stored as null; warehouse, quantity and price follow the
        // same rule when their text does not convert.
        feldSetzen(l, "DATUM", datum.isValid() ? QVariant(datum.startOfDay()) : QVariant());
        feldSetzen(l, "ARTIKELNUMMER", ZwArtikelnummer);
        const std::optional<qint64> lager = German::toInteger(ZwLager);
        feldSetzen(l, "LAGER", lager ? QVariant(*lager) : QVariant());
        feldSetzen(l, "LAGERORT", ZwLagerort);
        const std::optional<double> menge = UTextAlsZahl(ZwMenge), preis = UTextAlsZahl(ZwPreis);
        feldSetzen(l, "MENGE", menge ? QVariant(*menge) : QVariant());
        feldSetzen(l, "PREIS", preis ? QVariant(*preis) : QVariant());
        feldSetzen(l, "SACHBEARBEITER", textOderNull(ZwSachbearbeiter));
        feldSetzen(l, "BEMERKUNG1", textOderNull(ZwBemerkung1));
        feldSetzen(l, "BEMERKUNG2", textOderNull(ZwBemerkung2));
        feldSetzen(l, "BEMERKUNG3", textOderNull(ZwBemerkung3));
        feldSetzen(l, "BEMERKUNG4", textOderNull(ZwBemerkung4));
        feldSetzen(l, "EAU_NUMMER", textOderNull(ZwVorgangsnummer));
        feldSetzen(l, "SERIENCHARGENNUMMER", textOderNull(ZwSerienChargennummer));
        feldSetzen(l, "HALTBARKEITSDATUM", textOderNull(ZwHaltbarkeitsdatum));
        // An edited row keeps its ZAEHLER, the key by which nummernZiehen finds rows.
        if (neu) feldSetzen(l, "ZAEHLER", zaehler);
        QString b1, b2, b3, gruppe, einheit;
        double vk = 0, ve = 0, wa = 0, we = 0;
        // When the article cannot be read, the three description columns are left alone: a changed
        // row keeps its earlier texts.
        if (UArtikeldatenLesen(ZwArtikelnummer, b1, b2, b3, gruppe, vk, einheit, ve, wa, we)) {
            feldSetzen(l, "ARTIKELBEZEICHNUNG1", textOderNull(b1));
            feldSetzen(l, "ARTIKELBEZEICHNUNG2", textOderNull(b2));
            feldSetzen(l, "ARTIKELBEZEICHNUNG3", textOderNull(b3));
        }
        return UPostenOderAbbrechen(l);
    } catch (const Db::DatabaseError& e) {
        // The error may come before the row was opened or after it was closed, so cancel runs only
        // while an edit or insert is pending.
        if (l.state() == Db::State::Edit || l.state() == Db::State::Insert) l.cancel();
        Dlg::showError(e.message());
        return false;
    }
}

// --- painting -------------------------------------------------------------------------------------------

QColor UListenZellfarbe(const QString& gebucht, bool aktuelleZeile, bool ausgewaehlt) {
    // The order of the tests decides: selection beats booked, and booked beats current, so a
    // booked current row stays green.
    if (ausgewaehlt) return {};
    if (gebucht.toUpper() == QLatin1String("G")) return QColor(0, 255, 0);
    if (aktuelleZeile) return QColor(166, 202, 240);
    return {};
}

// --- the issue list from a location -------------------------------------------------------------------

namespace {

struct TListenzeile {
    // Points into the vector given to artikelLesen, which must outlive the list built from it.
    const TLagerortArtikel* ort;
    QString b1, b2, b3;
    double vk = 0;
};

// Draws the block of numbers for the rows that hold start + 1 ... start + n:
// when the counter still stands at start, it moves to start + n; when
// another workstation drew meanwhile, the block after its draw is taken and
// the rows numbered anew. Runs in a short transaction on the stock
// connection; the private transaction commits inside it, so a failed commit
// of the list gives the numbers back.
void nummernZiehen(Db::Connection& lager, Db::Connection& prv, Db::Transaktion& liste, qint64 start, int n) {
    Db::inTransaktion(lager, [&] {
        // The WHERE clause tests and moves the counter in one statement. With start 100 and n 3 it
        // becomes 103, and the rows already hold 101 to 103.
        const int getroffen = lager.execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = ? WHERE WANUMMER = ?"),
                                            {QVariant(start + n), QVariant(start)});
        if (getroffen <= 0) {
            if (lager.execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = WANUMMER + ? WHERE WANUMMER IS NOT NULL"),
                              {QVariant(n)}) <= 0)
                throw Db::DatabaseError(QStringLiteral("Der Warenausgangszähler ist leer"));
            // Read after the own update in the same transaction, so it is the end of this block.
            // If another workstation had moved the counter from 100 to 105, ende is 108 and the
            // three rows get 106 to 108.
            const qint64 ende = std::llround(ersterWert(lager, QStringLiteral("SELECT WANUMMER FROM ALSYSTEM")).toDouble());
            for (int i = 1; i <= n; ++i)
                prv.execute(QStringLiteral("UPDATE WB_WARENAUSGANGPRV SET EAU_NUMMER = ? WHERE ZAEHLER = ?"),
                            {QString::number(ende - n + i), QVariant(i)});
        }
        // Must stay inside the stock transaction: an exception here leaves the lambda before the
        // new counter value is committed.
        liste.commit();
    });
}

} // namespace

namespace {

// One prepared statement on a connection's handle; its errors are thrown as
// the connection's database errors.
class TAnweisung {
public:
    TAnweisung(Db::Connection& con, const QString& sql) : m_con(con), m_q(con.database_()) {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql)) throw m_con.error(m_q.lastError());
    }
    QSqlQuery& ausfuehren(const QVariantList& werte) {
        // Values are bound by position, so their order must follow the question marks of the
        // statement. The returned query is the shared member, and its result lasts only until the
        // next call.
        for (const QVariant& w : werte) m_q.addBindValue(w);
        if (!m_q.exec()) throw m_con.error(m_q.lastError());
        return m_q;
    }

private:
    Db::Connection& m_con;
    QSqlQuery m_q;
};

// The articles of the unlocked rows with their descriptions and price;
// std::nullopt with the number of the first article missing from Stammdaten.
std::optional<QVector<TListenzeile>> artikelLesen(const QVector<TLagerortArtikel>& zeilen, QString& fehlt) {
    TAnweisung lesen(*DataModuleMain->ZConMain,
                     QStringLiteral("SELECT ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, VK_EURO FROM "
                                    "Stammdaten WHERE ARTIKELNUMMER = ?"));
    QVector<TListenzeile> liste;
    liste.reserve(zeilen.size());
    for (const TLagerortArtikel& z : zeilen) {
        // Tested before the lookup, so a locked article that is missing from Stammdaten does not
        // stop the fill.
        if (z.gesperrt.toUpper() == QLatin1String("J")) continue;
        QSqlQuery& q = lesen.ausfuehren({z.artikelnummer});
        if (!q.next()) {
            fehlt = z.artikelnummer;
            return std::nullopt;
        }
        liste.append({&z, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
        // Releases the result before the same prepared statement runs again for the next article.
        q.finish();
    }
    return liste;
}

} // namespace

bool UArtikelAlsWAEinlesen(const QVector<TLagerortArtikel>& zeilen) {
    QString fehlt, fehler;
    std::optional<QVector<TListenzeile>> gelesen;
    try {
        gelesen = artikelLesen(zeilen, fehlt);
    } catch (const Db::DatabaseError& e) {
        fehler = e.message();
    }
    // Empty for two reasons: a missing article leaves fehler empty and sets fehlt, while a
    // database error sets fehler. The message box below tells them apart that way.
    if (!gelesen) {
        // No lock is held here: another workstation draws while the box is open.
        try {
            // A failure to empty the list is swallowed, so the user sees the first error and not a
            // follow-up.
            UTabelleLeeren(AusgangListe, 2);
        } catch (...) {
        }
        Dlg::showError(fehler.isEmpty() ? fehlt + QStringLiteral("\r") + UMeldungstext(Sprachnummer, 627) : fehler);
        return false;
    }
    const QVector<TListenzeile>& liste = *gelesen;
    Db::Connection& lager = *DataModuleMain->ZConMain;
    Db::Connection& prv = *DataModuleMain->ZConPrv;
    try {
        // Without a counter value the rows get EAU_NUMMER "0" and nothing is drawn below.
        const std::optional<double> stand = UZaehlerstand(lager, Zaehler::Warenausgang);
        const qint64 start = stand ? std::llround(*stand) : 0;
        Db::Transaktion t(prv);
        prv.execute(QStringLiteral("DELETE FROM WB_WARENAUSGANGPRV"));
        const QDateTime heute = QDate::currentDate().startOfDay();
        TAnweisung einfuegen(
            prv, QStringLiteral("INSERT INTO WB_WARENAUSGANGPRV (ARTIKELNUMMER, LAGER, LAGERORT, MENGE, "
                                "ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, EINGANG_AUSGANG_UMBUCH, "
                                "DATUM, ZAEHLER, PREIS, EAU_NUMMER) VALUES (?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, ?)"));
        for (int i = 0; i < liste.size(); ++i) {
            const TListenzeile& l = liste[i];
            // ZAEHLER runs from 1 without gaps because nummernZiehen addresses the rows by it.
            // With start 100 the first row has ZAEHLER 1 and number 101.
            einfuegen.ausfuehren({l.ort->artikelnummer, l.ort->lager, l.ort->lagerort, l.ort->bestand, textOderNull(l.b1),
                                  textOderNull(l.b2), textOderNull(l.b3), heute, i + 1, l.vk,
                                  stand ? QString::number(start + i + 1) : QStringLiteral("0")});
        }
        // With no rows the counter stays put, but the commit is still needed to make the DELETE
        // last.
        if (stand && !liste.isEmpty()) nummernZiehen(lager, prv, t, start, int(liste.size()));
        else t.commit();
    } catch (const Db::DatabaseError& e) {
        fehler = e.message();
    }
    // Runs after success and failure alike, once the drawing of numbers is over.
    USystemNeuLesen();
    if (fehler.isEmpty()) return true;
    try {
        // Needed even though the fill ran in a transaction: the list commits before the stock
        // transaction does, so a failing stock commit would leave rows whose numbers were never
        // drawn.
        UTabelleLeeren(AusgangListe, 2);
    } catch (...) {
    }
    Dlg::showError(fehler);
    return false;
}

bool AlleArtikeleinesLagerortesAlsWAEinlesen() {
    Db::Dataset* q = DataModuleMain->ZROQueryLagerortZugArtikel;
    QVector<TLagerortArtikel> zeilen;
    // A closed query gives no rows, and the call below then empties the issue list and returns
    // true.
    if (q->active()) {
        // The loop moves the dataset's cursor, so the current row is remembered and restored if
        // its bookmark is still valid.
        const Db::Bookmark merke = q->bookmark();
        for (q->first(); !q->eof(); q->next())
            zeilen.append({feldText(*q, "ARTIKELNUMMER"), q->value(QStringLiteral("LAGER")).toInt(), feldText(*q, "LAGERORT"),
                           q->value(QStringLiteral("LAGERORTBESTAND")).toDouble(), feldText(*q, "GESPERRT")});
        if (q->bookmarkValid(merke)) q->gotoBookmark(merke);
    }
    return UArtikelAlsWAEinlesen(zeilen);
}
