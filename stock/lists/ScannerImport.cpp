/*
 * Imports a scanner file in two passes: the first parses each line and looks up its article
 * without writing, the second parses the file again and inserts the rows. Both passes share one
 * set of prepared statements and an article cache, so an article found in the first needs no
 * second query. Rows get provisional numbers counted on from the counters read at the start; the
 * counters are advanced only after the last row, and the rows are renumbered if the counters had
 * moved. Control enters through the function at the end, which asks the questions, empties the
 * table if wanted, runs both passes and reopens the list.
 */
#include "ScannerImport.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Importdatei.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "db/DbError.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <cmath>

QString ScannerImportSachbearbeiter, ScannerImportKundennummer;

namespace {

QString meldung(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

// An empty text becomes a NULL of string type, so that optional columns are left NULL instead of
// holding an empty string.
QVariant textOderNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Blanks around the number are allowed, but the rest must be a whole decimal number that fits an
// int: " 12 " gives 12, while "12.0", "12a" and an empty text give nothing.
std::optional<int> ganzeZahl(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> zahl(const QString& text) {
    QString komma;
    UPunktZuKomma(text, komma);
    return UTextAlsZahl(komma);
}

// The numbering of a kind: receipts ("E", "ES"), issues ("A", "AS"), transfers ("U").
int nummernkreis(const QString& art) { return art.startsWith(u'E') ? 0 : art.startsWith(u'A') ? 1
                                                                                              : 2; }
// Indexed by the result of nummernkreis, so the order must match it: 0 receipts, 1 issues, 2
// transfers.
constexpr std::array<Zaehler, 3> Zaehlerkreise{Zaehler::Wareneingang, Zaehler::Warenausgang, Zaehler::Warenumbuchung};

// A table name cannot be bound as a parameter and goes into the statement as it is; the caller
// passes the name that UBekannteTabelle returned.
int zeilenzahl(Db::Connection& con, const QString& tabelle) {
    QSqlQuery q(con.database_());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle)) throw con.error(q.lastError());
    return q.next() ? q.value(0).toInt() : 0;
}

// The error of a failed import step, with the line it names.
struct TImportFehler {
    // 0 means that the failure belongs to no line; fehlerZeigen then leaves the line number out.
    int zeile = 0;
    QString grund;
};

} // namespace

// --- the fields of a line ------------------------------------------------------------------

QString UScannerSatzPruefen(const QStringList& f, TScannerSatz& s) {
    // The callers reuse one record for the whole file. Without this reset an "E" line would keep
    // the serial number or expiry text of an "ES" line before it.
    s = TScannerSatz{};
    // The kind stands in field 5, so even "S" and "K" lines need six fields before it can be read.
    if (f.size() < 6) return QStringLiteral("weniger als 6 Felder");
    s.art = f[5];
    if (s.art == QLatin1String("S") || s.art == QLatin1String("K")) return {};
    // The exact field count of each kind: six common fields, then target warehouse and location
    // for "U", serial number and price for "AS", and serial number, expiry and price for "ES".
    static const QHash<QString, int> felder{{QStringLiteral("E"), 6},
                                            {QStringLiteral("A"), 6},
                                            {QStringLiteral("U"), 8},
                                            {QStringLiteral("ES"), 9},
                                            {QStringLiteral("AS"), 8}};
    if (!felder.contains(s.art)) return QStringLiteral("unbekannter Vorgang \"%1\"").arg(s.art);
    if (f.size() != felder.value(s.art))
        return QStringLiteral("Vorgang \"%1\" verlangt %2 Felder, die Zeile hat %3")
            .arg(s.art)
            .arg(felder.value(s.art))
            .arg(f.size());
    const std::optional<int> lager = ganzeZahl(f[0]);
    if (!lager) return QStringLiteral("Lager \"%1\" ist keine ganze Zahl").arg(f[0]);
    s.lager = *lager;
    s.lagerort = f[1];
    s.artikelnummer = f[2];
    // Kept as text because an unreadable quantity does not make the line faulty; UScannerMenge
    // turns it into 0 later.
    s.menge = f[3];
    s.bemerkung = f[4].trimmed();
    if (s.art == QLatin1String("U")) {
        const std::optional<int> ziel = ganzeZahl(f[6]);
        if (!ziel) return QStringLiteral("Eingangslager \"%1\" ist keine ganze Zahl").arg(f[6]);
        s.lager2 = *ziel;
        s.lagerort2 = f[7];
    }
    if (s.art == QLatin1String("ES") || s.art == QLatin1String("AS")) {
        s.serie = f[6];
        // The price is the last field of both kinds: field 8 for "ES", where the expiry takes
        // field 7, and field 7 for "AS", which has no expiry.
        const QString preis = s.art == QLatin1String("ES") ? f[8] : f[7];
        if (s.art == QLatin1String("ES")) s.haltbarkeit = f[7].trimmed();
        const std::optional<double> p = zahl(preis);
        if (!p) return QStringLiteral("Preis \"%1\" ist keine Zahl").arg(preis);
        s.preis = *p;
    }
    return {};
}

// Only a positive number is taken as written. Zero or less means that no quantity was given: "E"
// and "A" then take the article's default, or 0 without one, and the other kinds stay NULL. With a
// receipt default of 12, an "E" line with "0" gives 12, an "ES" line with "0" gives NULL, and an
// "E" line with "abc" gives 0.
QVariant UScannerMenge(const TScannerSatz& s, const TImportartikel& a) {
    const std::optional<double> menge = zahl(s.menge);
    if (!menge) return 0.0;
    if (*menge > 0) return *menge;
    if (s.art == QLatin1String("E")) return a.vorgabeWe > 0 ? a.vorgabeWe : 0.0;
    if (s.art == QLatin1String("A")) return a.vorgabeWa > 0 ? a.vorgabeWa : 0.0;
    return QVariant(QMetaType(QMetaType::Double));
}

// --- the run -----------------------------------------------------------------------------------

// The statements of one run, prepared once.
class TImportAnweisungen {
public:
    // The article query runs on the stock database, the other two on the private one. A statement
    // that cannot be prepared throws here, before a line of the file is read.
    TImportAnweisungen(Db::Connection& lager, Db::Connection& prv, const QString& tabelle)
        : m_lager(lager), m_prv(prv), m_artikel(lager.database_()), m_einfuegen(prv.database_()),
          m_nummer(prv.database_()) {
        vorbereiten(m_lager, m_artikel,
                    QStringLiteral("SELECT ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
                                   "VORGABE_WE_MENGE, VORGABE_WA_MENGE FROM Stammdaten WHERE ARTIKELNUMMER = ?"));
        vorbereiten(m_prv, m_einfuegen,
                    QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LAGER, LAGERORT, LAGER2, LAGERORT2, MENGE, "
                                   "ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
                                   "EINGANG_AUSGANG_UMBUCH, DATUM, ZAEHLER, SACHBEARBEITER, BEMERKUNG1, EAU_NUMMER, "
                                   "KUNDENNUMMER, SERIENCHARGENNUMMER, HALTBARKEITSDATUM, PREIS) VALUES (?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(tabelle));
        // Row counter and old number must both match, so that renumbering one row never touches
        // another that happens to carry the same number.
        vorbereiten(m_prv, m_nummer,
                    QStringLiteral("UPDATE %1 SET EAU_NUMMER = ? WHERE ZAEHLER = ? AND EAU_NUMMER = ?").arg(tabelle));
    }

    std::optional<TImportartikel> artikel(const QString& nummer) {
        ausfuehren(m_lager, m_artikel, {nummer});
        std::optional<TImportartikel> a;
        // NULL default quantities are read as 0, which UScannerMenge treats as no default.
        if (m_artikel.next())
            a = TImportartikel{m_artikel.value(0).toString(), m_artikel.value(1).toString(),
                               m_artikel.value(2).toString(), m_artikel.value(3).toDouble(),
                               m_artikel.value(4).toDouble()};
        // Ends the read, so that no result set stays open on the stock database until the next
        // look-up.
        m_artikel.finish();
        return a;
    }
    void einfuegen(const QVariantList& werte) { ausfuehren(m_prv, m_einfuegen, werte); }
    // The values follow the placeholders of the UPDATE, not the parameters: new number first, then
    // the row's ZAEHLER, then the old number.
    void umnummerieren(int zaehler, const QString& alt, const QString& neu) {
        ausfuehren(m_prv, m_nummer, {neu, zaehler, alt});
    }

private:
    static void vorbereiten(Db::Connection& con, QSqlQuery& q, const QString& sql) {
        // Set before prepare, since a driver may choose its kind of cursor there; the results are
        // read forwards only.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw con.error(q.lastError());
    }
    // Values are bound by position, so each list must have the length and order of the statement's
    // placeholders.
    static void ausfuehren(Db::Connection& con, QSqlQuery& q, const QVariantList& werte) {
        for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
        if (!q.exec()) throw con.error(q.lastError());
    }

    Db::Connection& m_lager;
    Db::Connection& m_prv;
    QSqlQuery m_artikel, m_einfuegen, m_nummer;
};

TScannerImport::TScannerImport(Db::Connection& lager, Db::Connection& prv, const QString& tabelle,
                               const QString& sachbearbeiter, const QString& kunde)
    : m_lager(lager), m_prv(prv), m_tabelle(UBekannteTabelle(tabelle, 2)), m_startSachbearbeiter(sachbearbeiter),
      m_startKunde(kunde) {
    // Must come before the statements are prepared, because the table name becomes part of their
    // SQL text.
    if (m_tabelle.isEmpty()) throw Db::DatabaseError(QStringLiteral("Unbekannte Tabelle"));
    m_anweisungen = std::make_unique<TImportAnweisungen>(lager, prv, m_tabelle);
}

// Defined here because the header only declares TImportAnweisungen, and the unique_ptr needs the
// complete type to delete it.
TScannerImport::~TScannerImport() = default;

// A missing article is cached too, as an empty value, so it is queried only once. As the cache
// lasts for the whole run, the inserting pass uses the same names and default quantities that the
// checking pass read, even if the article is changed in between.
std::optional<TImportartikel> TScannerImport::artikel(const QString& artikelnummer) {
    auto it = m_artikel.constFind(artikelnummer);
    if (it != m_artikel.constEnd()) return *it;
    const std::optional<TImportartikel> a = m_anweisungen->artikel(artikelnummer);
    m_artikel.insert(artikelnummer, a);
    return a;
}

void TScannerImport::fehlerZeigen(int zeile, const QString& grund) {
    QString text = meldung(601);
    if (!grund.isEmpty()) text += (zeile > 0 ? QStringLiteral("\rZeile %1: ").arg(zeile) : QStringLiteral("\r")) + grund;
    Dlg::showError(text);
}

bool TScannerImport::pruefen(const QString& pfad) {
    TImportdateiLeser leser;
    if (!leser.oeffnen(pfad)) {
        fehlerZeigen(0, QStringLiteral("die Datei kann nicht gelesen werden"));
        return false;
    }
    TImportFehler fehler;
    try {
        TScannerSatz satz;
        while (const std::optional<QString> zeile = leser.naechsteZeile()) {
            if (zeile->isEmpty()) continue;
            // Noted before the checks, so that a database error thrown by the article look-up is
            // also shown with its line.
            fehler.zeile = leser.zeilennummer();
            fehler.grund = UScannerSatzPruefen(UFelderTrennen(*zeile), satz);
            if (!fehler.grund.isEmpty()) break;
            // These lines name no article, so there is nothing to look up.
            if (satz.art == QLatin1String("S") || satz.art == QLatin1String("K")) continue;
            if (!artikel(satz.artikelnummer)) {
                Dlg::showError(satz.artikelnummer + u'\r' + meldung(627));
                fehler.grund = QStringLiteral("Artikel \"%1\" ist nicht in den Stammdaten gespeichert").arg(satz.artikelnummer);
                break;
            }
        }
    } catch (const Db::DatabaseError& e) {
        fehler.grund = e.message();
    }
    // Faulty lines, missing articles and database errors all meet here: each has left its text in
    // `grund`, and an empty one means that the file passed.
    if (fehler.grund.isEmpty()) return true;
    fehlerZeigen(fehler.zeile, fehler.grund);
    return false;
}

// The values must stay in the column order of the INSERT in TImportAnweisungen. Target warehouse
// and location are filled for "U" only, the customer for every kind but "U", the serial number for
// "ES" and "AS" only; elsewhere they are NULL, while an unused price is 0. The date is the day of
// the import at midnight, not one from the file.
void TScannerImport::DatensatzEinfuegen(const TScannerSatz& s, int zaehler, const QString& nummer) {
    const TImportartikel a = artikel(s.artikelnummer).value_or(TImportartikel{});
    const bool umbuchung = s.art == QLatin1String("U");
    const bool serie = s.art == QLatin1String("ES") || s.art == QLatin1String("AS");
    const QVariant keineZahl(QMetaType(QMetaType::Int));
    m_anweisungen->einfuegen({s.artikelnummer, s.lager, s.lagerort, umbuchung ? QVariant(s.lager2) : keineZahl,
                              umbuchung ? textOderNull(s.lagerort2) : textOderNull(QString()), UScannerMenge(s, a),
                              textOderNull(a.bezeichnung1), textOderNull(a.bezeichnung2), textOderNull(a.bezeichnung3),
                              s.art, QDate::currentDate().startOfDay(), zaehler, textOderNull(m_sachbearbeiter),
                              textOderNull(s.bemerkung), nummer, textOderNull(umbuchung ? QString() : m_kunde),
                              textOderNull(serie ? s.serie : QString()), textOderNull(s.haltbarkeit),
                              serie ? s.preis : 0.0});
}

namespace {

// Per numbering: the counter at the start (empty: off), the rows numbered.
struct TNummernblock {
    std::optional<qint64> start;
    QVector<std::pair<int, qint64>> zeilen; // ZAEHLER, number given
};

} // namespace

// The order of the steps keeps numbers unique: rows are inserted but not committed, the counters
// are advanced and committed, the rows are corrected, and only then the list commits. Were the
// list committed first, a failed draw would leave rows whose numbers the counters could hand out
// again.
bool TScannerImport::einfuegen(const QString& pfad, int vorhandeneZeilen) {
    std::array<TNummernblock, 3> bloecke;
    TImportFehler fehler;
    try {
        for (size_t i = 0; i < bloecke.size(); ++i) {
            // The counters are only read here, not advanced, so the stock database need not be
            // held while the file is read. An empty counter leaves `start` empty, and the rows of
            // that numbering get the number 0.
            const std::optional<double> stand = UZaehlerstand(m_lager, Zaehlerkreise[i]);
            if (stand) bloecke[i].start = std::llround(*stand);
        }
        TImportdateiLeser leser;
        if (!leser.oeffnen(pfad)) throw Db::DatabaseError(QStringLiteral("die Datei kann nicht gelesen werden"));
        Db::Transaktion liste(m_prv);
        // Each run begins with the clerk and customer passed to the constructor; "S" and "K" lines
        // change them for the rows that follow, not for those before.
        m_sachbearbeiter = m_startSachbearbeiter;
        m_kunde = m_startKunde;
        int position = 0;
        TScannerSatz satz;
        while (const std::optional<QString> zeile = leser.naechsteZeile()) {
            if (zeile->isEmpty()) continue;
            fehler.zeile = leser.zeilennummer();
            fehler.grund = UScannerSatzPruefen(UFelderTrennen(*zeile), satz);
            if (!fehler.grund.isEmpty()) throw Db::DatabaseError(fehler.grund); // the file changed meanwhile
            // The checked record holds only the kind of such a line, so the line is split again to
            // get the value in field 2.
            if (satz.art == QLatin1String("S")) m_sachbearbeiter = UFelderTrennen(*zeile).value(2);
            if (satz.art == QLatin1String("K")) m_kunde = UFelderTrennen(*zeile).value(2);
            if (satz.art == QLatin1String("S") || satz.art == QLatin1String("K")) continue;
            TNummernblock& b = bloecke[size_t(nummernkreis(satz.art))];
            // Counts on over all kinds: with 5 rows already in the list, the first three records
            // get 6, 7 and 8, whatever their kinds.
            const int zaehler = vorhandeneZeilen + ++position;
            qint64 nummer = 0;
            if (b.start) {
                // `zeilen` holds the numbers already given in this block. With the counter at 100
                // the first row gets 101 and the second 102.
                nummer = *b.start + b.zeilen.size() + 1;
                b.zeilen.append({zaehler, nummer});
            }
            DatensatzEinfuegen(satz, zaehler, QString::number(nummer));
        }
        // All lines are done, so an error from here on is shown without a line number.
        fehler = {};
        // The numbers last, in a short stock transaction: when another
        // workstation drew meanwhile, the rows take the block drawn here.
        std::array<qint64, 3> versatz{};
        Db::inTransaktion(m_lager, [&] {
            for (size_t i = 0; i < bloecke.size(); ++i) {
                const TNummernblock& b = bloecke[i];
                versatz[i] = 0;
                // A numbering that is off or has no rows in this file leaves its counter
                // untouched.
                if (!b.start || b.zeilen.isEmpty()) continue;
                const std::optional<qint64> letzte = UZaehlerWeiterzaehlen(m_lager, Zaehlerkreise[i], b.zeilen.size());
                if (!letzte) throw Db::DatabaseError(QStringLiteral("Der Zähler %1 ist leer").arg(UZaehlerSpalte(Zaehlerkreise[i])));
                // With the counter at 100 at the start, three rows hold 101 to 103. If others drew
                // five numbers meanwhile, the draw ends at 108 and the offset is 108 - 3 - 100 =
                // 5, so the rows become 106 to 108. An undisturbed draw ends at 103 and gives 0.
                versatz[i] = *letzte - b.zeilen.size() - *b.start;
            }
        });
        // The blocks may overlap: with an offset of 1 the first row takes 102 while the second
        // still holds it. The ZAEHLER in the UPDATE keeps the two apart.
        for (size_t i = 0; i < bloecke.size(); ++i)
            if (versatz[i] != 0)
                for (const auto& [zaehler, nummer] : bloecke[i].zeilen)
                    m_anweisungen->umnummerieren(zaehler, QString::number(nummer), QString::number(nummer + versatz[i]));
        liste.commit();
    } catch (const Db::DatabaseError& e) {
        // A reason left by the line check is kept; otherwise the database error supplies it, still
        // with the line that was being inserted.
        if (fehler.grund.isEmpty()) fehler.grund = e.message();
        fehlerZeigen(fehler.zeile, fehler.grund);
        return false;
    }
    return true;
}

bool UScannerdateiImportieren(Db::Dataset& liste, const QString& tabelle) {
    if (!Dlg::askYesNo(meldung(602))) return false;
    Db::Connection& prv = *DataModuleMain->ZConPrv;
    const QString name = UBekannteTabelle(tabelle, 2);
    if (name.isEmpty()) return false;
    // Also the offset for the ZAEHLER of the new rows: 0 once the table is emptied, else the count
    // of the rows that stay.
    int vorhanden = zeilenzahl(prv, name);
    if (vorhanden > 0 && Dlg::askYesNo(meldung(603))) {
        try {
            Db::inTransaktion(prv, [&] { prv.execute(QStringLiteral("DELETE FROM ") + name); });
            vorhanden = 0;
        } catch (const Db::DatabaseError&) {
            // The old rows stay; the new ones are numbered after them.
        }
    }
    const QString pfad = UImportdateiFinden(QDir::currentPath(), ScannerDateiName);
    // Opened only to report an unreadable file with 600 before the run is set up; each pass opens
    // a reader of its own.
    TImportdateiLeser probe;
    if (pfad.isEmpty() || !probe.oeffnen(pfad)) {
        Dlg::showError(meldung(600));
        // The table may just have been emptied, so the list is read again although nothing was
        // imported.
        if (vorhanden == 0) liste.refresh();
        return false;
    }
    bool importiert = false;
    {
        // The enclosing block destroys the import, and with it the statements prepared on the
        // private database, before the list is closed and reopened.
        TScannerImport import(*DataModuleMain->ZConMain, prv, name, ScannerImportSachbearbeiter,
                              ScannerImportKundennummer);
        importiert = import.pruefen(pfad) && import.einfuegen(pfad, vorhanden);
        if (importiert) {
            // Kept for the next import only when nothing of this one failed.
            ScannerImportSachbearbeiter = import.sachbearbeiter();
            ScannerImportKundennummer = import.kunde();
        }
    }
    // Done after a failed import as well, since the table may have been emptied before it. An
    // error here does not change the result, because imported rows are already committed.
    try {
        liste.close();
        liste.open();
    } catch (const Db::DatabaseError&) {
    }
    if (importiert) USystemNeuLesen();
    return importiert;
}
