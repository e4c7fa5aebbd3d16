/*
 * Supplies what the checks and bookings of list rows have in common: defaults for empty fields,
 * prepared look-ups, message texts and read-only access to article and location. A check pass
 * builds one TZeilenAbfragen and reuses its three statements for row after row, while
 * UZeilenfehler reports a fault and hands back the false that ends the check. A booking reads its
 * article and location here to word its questions, runs its transaction, and passes the outcome to
 * UZeilenergebnisZeigen. Database failures in the prepared look-ups are thrown, so an empty result
 * there means "not found".
 */
#include "Listenzeile.h"

#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"

#include <QSqlError>
#include <QSqlQuery>

QString UZeilenSachbearbeiter(const TListenzeile& z, const TZeilenvorgaben& v) {
    return z.sachbearbeiter.isEmpty() ? v.sachbearbeiter : z.sachbearbeiter;
}

// Defaults fill in position by position: row remarks "A", "" with defaults "X", "Y" give "A", "Y".
// The loop stops at 4 because both sources hold four remarks; the other six stay empty.
std::array<QString, 10> UZeilenBemerkungen(const TListenzeile& z, const TZeilenvorgaben& v) {
    std::array<QString, 10> b;
    for (size_t i = 0; i < 4; ++i) b[i] = z.bemerkungen[i].isEmpty() ? v.bemerkungen[i] : z.bemerkungen[i];
    return b;
}

QString UZeilenKunde(const TListenzeile& z, const QString& vorgabekunde) {
    return z.kundennummer.isEmpty() ? vorgabekunde : z.kundennummer;
}

// --- look-ups ---------------------------------------------------------------------------

namespace {

// Throws when preparing fails, which makes the TZeilenAbfragen constructor fail too, so an object
// that exists has all three statements ready.
std::unique_ptr<QSqlQuery> vorbereiten(Db::Connection& con, const QString& sql) {
    auto q = std::make_unique<QSqlQuery>(con.database_());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) throw con.error(q->lastError());
    return q;
}

} // namespace

TZeilenAbfragen::TZeilenAbfragen(Db::Connection& con)
    : m_con(con),
      m_artikel(vorbereiten(con, QStringLiteral("SELECT ARTIKELNUMMER FROM STAMMDATEN WHERE ARTIKELNUMMER = ?"))),
      m_lager(vorbereiten(con, QStringLiteral("SELECT GESPERRT FROM LAGER WHERE (LAGER = ?) and (LAGERORT = ?)"))),
      m_lagerort(vorbereiten(con, QStringLiteral("SELECT GESPERRT FROM LAGERORTE WHERE (ARTIKELNUMMER = ?) and "
                                                 "(LAGER = ?) and (LAGERORT = ?)"))) {}

TZeilenAbfragen::~TZeilenAbfragen() = default;

// Values bind by position, so their order must follow the question marks in the SQL. A found row
// whose column is NULL gives an empty text, while no row gives std::nullopt; callers rely on that
// difference.
std::optional<QString> TZeilenAbfragen::ersterText(QSqlQuery& q, const QVariantList& werte) {
    for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
    if (!q.exec()) throw m_con.error(q.lastError());
    std::optional<QString> text;
    if (q.next()) text = q.value(0).toString();
    // Ends the result set but keeps the statement prepared for the next row.
    q.finish();
    return text;
}

bool TZeilenAbfragen::artikelVorhanden(const QString& artikelnummer) {
    return ersterText(*m_artikel, {artikelnummer}).has_value();
}

std::optional<QString> TZeilenAbfragen::lager(int lager, const QString& lagerort) {
    return ersterText(*m_lager, {lager, lagerort});
}

std::optional<QString> TZeilenAbfragen::lagerort(const QString& artikelnummer, int lager, const QString& lagerort) {
    return ersterText(*m_lagerort, {artikelnummer, lager, lagerort});
}

// --- texts ------------------------------------------------------------------------------

bool UZeilenfehler(const TZeilenpruefung& p, const QString& text, const QString& spalte, bool warnung) {
    // The callback may be unset, in which case just the message appears.
    Dlg::showMessage(warnung ? Dlg::Kind::Warning : Dlg::Kind::Error, text);
    if (p.spalteEinstellen) p.spalteEinstellen(spalte);
    return false;
}

QString UZeilenMeldung(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

QString UZeilenFehlertext(const QString& artikelnummer, const QString& lager, const QString& lagerort, int nummer) {
    return QStringLiteral("Artikelnummer: ") + artikelnummer + QStringLiteral("\rLagernummer/Lagerort: ") + lager +
           u'/' + lagerort + u'\r' + UZeilenMeldung(nummer);
}

QString UZeilenUnterNullFrage(const QString& artikelnummer, const QString& bez1, const QString& bez2,
                              const QString& lager, const QString& lagerort) {
    return UZeilenMeldung(606) + u'\r' + artikelnummer + u',' + bez1 + u',' + bez2 + u'\r' + lager + u',' + lagerort;
}

// The values may be outdated by the time the booking starts, so UZeilenTransaktion reads the
// article again under lock.
std::optional<TZeilenartikel> UZeilenartikelLesen(Db::Connection& con, const QString& artikelnummer) {
    const auto zeile = UErsteZeile(con,
                                   QStringLiteral("SELECT ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, "
                                                  "ARTIKELBEZEICHNUNG3 FROM Stammdaten WHERE ARTIKELNUMMER = ?"),
                                   {artikelnummer});
    if (!zeile) return std::nullopt;
    return TZeilenartikel{zeile->at(0).toString(), zeile->at(1).toString(), zeile->at(2).toString(),
                          zeile->at(3).toString()};
}

void UZeilenergebnisZeigen(const TZeilenErgebnis& e) {
    if (e.gebucht()) return;
    // UZeilenErgebnis fills `meldung` for the outcome Fehler alone, so a stale answer shows
    // nothing here.
    if (e.ausgang == TBuchungsausgang::Gesperrt) Dlg::showError(e.text);
    else if (!e.meldung.isEmpty()) Dlg::showError(e.meldung);
}

// Text that does not parse also gives 0, so the result cannot tell a typed "0" from unreadable
// input.
double UZeilenZahl(const QString& text) { return UTextAlsZahl(text).value_or(0); }

QString UZeilenDatumText(const QVariant& datum) {
    return datum.isNull() ? QString() : UBuchungsdatumText(datum.toDateTime().date());
}

bool UZeilenLagerortLesen(Db::Connection& con, const TListenzeile& zeile, TLagerortDatum spalte, double& bestand,
                          QString& datumText) {
    const std::optional<int> lager = ULagerNummer(zeile.lager);
    // On a false return `bestand` and `datumText` keep the caller's values.
    if (!lager) return false;
    const std::optional<TLagerortZeile> z =
        ULagerortLesen(con, zeile.artikelnummer, *lager, zeile.lagerort, con.inTransaction());
    if (!z) return false;
    bestand = z->bestand;
    datumText = UZeilenDatumText(z->daten[static_cast<int>(spalte)]);
    return true;
}
