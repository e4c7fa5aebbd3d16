#include "Einstellungen.h"
#include "datamodule/DataModuleMain.h"
#include "Meldungen.h"
#include "Passwort.h"

#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <cmath>

namespace {

QVariant zeilenWert(Db::Dataset* tabelle, const QString& spalte) {
    if (!tabelle || !tabelle->active() || tabelle->isEmpty()) return {};
    const Db::Field* f = tabelle->findField(spalte);
    return f ? f->value() : QVariant();
}

// Each counter step below is one commit unit (Db::inTransaktion): inside the
// caller's transaction a failed step undoes its own writes and the error goes
// to the caller, who decides; outside one the step commits on its own.

std::optional<double> zaehlerLesen(Db::Connection& con, const QString& spalte) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(QStringLiteral("SELECT %1 FROM ALSYSTEM").arg(spalte));
    q.open();
    std::optional<double> wert;
    if (!q.isEmpty() && !q.fieldByName(spalte).isNull()) wert = q.fieldByName(spalte).asFloat();
    q.close();
    return wert;
}

} // namespace

bool UFlagGesetzt(const QVariant& wert, QStringView gesetztWert) {
    return !wert.isNull() && wert.toString() == gesetztWert;
}

QVariant USystemWert(const QString& spalte) {
    return DataModuleMain ? zeilenWert(DataModuleMain->ZTblSystem, spalte) : QVariant();
}

QVariant USystemPrvWert(const QString& spalte) {
    return DataModuleMain ? zeilenWert(DataModuleMain->ZTblSystemPrv, spalte) : QVariant();
}

bool USystemFlag(const QString& spalte, QStringView gesetztWert) {
    return UFlagGesetzt(USystemWert(spalte), gesetztWert);
}

bool USystemPrvFlag(const QString& spalte, QStringView gesetztWert) {
    return UFlagGesetzt(USystemPrvWert(spalte), gesetztWert);
}

QString UZaehlerSpalte(Zaehler zaehler) {
    switch (zaehler) {
    case Zaehler::Artikelnummer: return QStringLiteral("ARTIKELNUMMER");
    case Zaehler::Lieferantennummer: return QStringLiteral("LIEFERANTENNUMMER");
    case Zaehler::Wareneingang: return QStringLiteral("WENUMMER");
    case Zaehler::Warenausgang: return QStringLiteral("WANUMMER");
    case Zaehler::Warenumbuchung: return QStringLiteral("WUNUMMER");
    case Zaehler::BildSortzahl: return QStringLiteral("BILDVERWALTUNG_SORTZAHL");
    case Zaehler::DokumentSortzahl: return QStringLiteral("DOKUMENTENVERWALTUNG_SORTZAHL");
    }
    return QStringLiteral("ARTIKELNUMMER");
}

std::optional<qint64> UZaehlerWeiterzaehlen(Db::Connection& con, Zaehler zaehler) {
    return UZaehlerWeiterzaehlen(con, zaehler, 1);
}

std::optional<qint64> UZaehlerWeiterzaehlen(Db::Connection& con, Zaehler zaehler, qint64 anzahl) {
    const QString spalte = UZaehlerSpalte(zaehler);
    return Db::inTransaktion(con, [&]() -> std::optional<qint64> {
        // The update locks the row: the read below sees our own increment and
        // nobody else's until this transaction ends.
        const int zeilen = con.execute(
            QStringLiteral("UPDATE ALSYSTEM SET %1 = %1 + ? WHERE %1 IS NOT NULL").arg(spalte), {QVariant(anzahl)});
        if (zeilen <= 0) return std::nullopt;
        const std::optional<double> wert = zaehlerLesen(con, spalte);
        if (!wert) return std::nullopt;
        return std::llround(*wert);
    });
}

namespace {

bool istBuchungszaehler(Zaehler zaehler) {
    return zaehler == Zaehler::Wareneingang || zaehler == Zaehler::Warenausgang || zaehler == Zaehler::Warenumbuchung;
}

} // namespace

bool UZaehlerNachziehen(Db::Connection& con, Zaehler zaehler, qint64 benutzteNummer) {
    const QString spalte = UZaehlerSpalte(zaehler);
    const bool einschalten = benutzteNummer == 1 && istBuchungszaehler(zaehler);
    const QString sql = einschalten ? QStringLiteral("UPDATE ALSYSTEM SET %1 = ? WHERE %1 = ? OR %1 IS NULL")
                                    : QStringLiteral("UPDATE ALSYSTEM SET %1 = ? WHERE %1 = ?");
    return Db::inTransaktion(con, [&] {
        return con.execute(sql.arg(spalte), {QVariant(benutzteNummer), QVariant(benutzteNummer - 1)}) > 0;
    });
}

qint64 UZaehlerGerundet(double wert) {
    // nearbyint rounds in the current rounding mode, which is to nearest with
    // ties to even unless somebody changed it.
    return static_cast<qint64>(std::nearbyint(wert));
}

std::optional<double> UZaehlerstand(Db::Connection& con, Zaehler zaehler) {
    return zaehlerLesen(con, UZaehlerSpalte(zaehler));
}

namespace {

// How far a draw looks for a free number before it gives up.
constexpr int ZiehenGrenze = 10000;

// Locks the settings row for the rest of the transaction and returns the
// counter; std::nullopt when it is empty.
std::optional<double> zaehlerSperrenUndLesen(Db::Connection& con, const QString& spalte) {
    // The row count is no use here: MariaDB counts only rows whose value
    // changed, and this update changes none. The lock is what it is for.
    con.execute(QStringLiteral("UPDATE ALSYSTEM SET %1 = %1").arg(spalte));
    return zaehlerLesen(con, spalte);
}

} // namespace

GezogeneNummer UZaehlerZiehen(Db::Connection& con, Zaehler zaehler, const std::function<bool(qint64)>& vergeben) {
    const QString spalte = UZaehlerSpalte(zaehler);
    return Db::inTransaktion(con, [&] {
        GezogeneNummer ergebnis;
        const std::optional<double> stand = zaehlerSperrenUndLesen(con, spalte);
        if (!stand) return ergebnis;
        qint64 nummer = UZaehlerGerundet(*stand) + 1;
        for (int schritt = 0; vergeben && vergeben(nummer); ++nummer, ++schritt)
            if (schritt == ZiehenGrenze) {
                ergebnis.ergebnis = GezogeneNummer::Ergebnis::KeineFreieNummer;
                return ergebnis;
            }
        con.execute(QStringLiteral("UPDATE ALSYSTEM SET %1 = ?").arg(spalte), {QVariant(nummer)});
        ergebnis.ergebnis = GezogeneNummer::Ergebnis::Gezogen;
        ergebnis.nummer = nummer;
        return ergebnis;
    });
}

bool UZaehlerGerundetNachziehen(Db::Connection& con, Zaehler zaehler, qint64 benutzteNummer) {
    const QString spalte = UZaehlerSpalte(zaehler);
    const auto istNaechste = [&](const std::optional<double>& stand) {
        return stand && UZaehlerGerundet(*stand) + 1 == benutzteNummer;
    };
    // Most typed numbers are not the next one: those need no lock at all.
    if (!istNaechste(zaehlerLesen(con, spalte))) return false;
    return Db::inTransaktion(con, [&] {
        if (!istNaechste(zaehlerSperrenUndLesen(con, spalte))) return false;
        con.execute(QStringLiteral("UPDATE ALSYSTEM SET %1 = ?").arg(spalte), {QVariant(benutzteNummer)});
        return true;
    });
}

bool USystemNeuLesen() {
    if (!DataModuleMain) return false;
    Db::Table* t = DataModuleMain->ZTblSystem;
    if (t->state() != Db::State::Browse) return false;
    return t->refresh();
}

QString UPasswortGrossschreiben(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

QString UEinstellungsPasswortSchuetzen(const QString& eingabe) {
    return UPasswortSchuetzen(UPasswortGrossschreiben(eingabe));
}

bool UEinstellungsPasswortPasst(const QString& eingabe, const QString& gespeichert) {
    // The protected form was made from the upper-cased password; an older
    // plain value is upper-cased the same way before the comparison.
    const QString vergleich = UIstPasswortHash(gespeichert) ? gespeichert : UPasswortGrossschreiben(gespeichert);
    return UPasswortPasst(UPasswortGrossschreiben(eingabe), vergleich);
}

PasswortPruefung UEinstellungsPasswortPruefen(const PasswortAbfrage& passwortDialog) {
    const std::optional<QString> eingabe = passwortDialog ? passwortDialog() : std::nullopt;
    if (!eingabe) return PasswortPruefung::Abgebrochen;
    if (UEinstellungsPasswortPasst(*eingabe, USystemWert(QStringLiteral("BEZEICHNUNG_P")).toString()))
        return PasswortPruefung::Richtig;
    Dlg::showError(UMeldungstext(SpracheDeutsch, 790));
    return PasswortPruefung::Falsch;
}
