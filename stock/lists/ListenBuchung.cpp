/*
 * Books the open rows of a stock movement list, handing each to the receipt, issue or transfer
 * routines by its kind. UListeBuchen drives the run: it saves a pending edit, asks the user, has
 * the whole list checked, and only then books row by row, refreshes the views and reports the
 * count. The GEBUCHT mark links the passes, since marked rows are skipped by both the check and
 * the booking, which lets a list be run again after a partial run.
 */
#include "ListenBuchung.h"

#include "bookings/issue/WarenausgangZeile.h"
#include "bookings/receipt/WareneingangZeile.h"
#include "bookings/transfer/WarenumbuchungZeile.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

namespace {

const QString Gebucht = QStringLiteral("G");

// A missing column and a null both give an empty text, so lists with fewer columns can be read by
// the same code. Dates and floating-point numbers are put into German form because the row
// routines parse them back from text.
QString text(const Db::Dataset& l, const char* name) {
    const Db::Field* f = l.findField(QLatin1String(name));
    if (!f || f->isNull()) return {};
    const QVariant v = f->value();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return German::date(v.toDateTime().date());
    case QMetaType::QDate: return German::date(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float: return German::number(v.toDouble());
    default: return v.toString();
    }
}

// A lower-case 'g' counts as booked too; an empty or missing mark means open.
bool istGebucht(const Db::Dataset& l) { return text(l, "GEBUCHT").toUpper() == Gebucht; }

// Suspends the list's grid updates until the scope ends.
class TAnzeigePause {
public:
    // The destructor switches the updates back on, so early returns and exceptions in the loops
    // below cannot leave the grid frozen.
    explicit TAnzeigePause(Db::Dataset& ds) : m_ds(ds) { m_ds.disableControls(); }
    ~TAnzeigePause() { m_ds.enableControls(); }
    TAnzeigePause(const TAnzeigePause&) = delete;
    TAnzeigePause& operator=(const TAnzeigePause&) = delete;

private:
    Db::Dataset& m_ds;
};

bool zeilePruefen(const TListenzeile& z, const TZeilenpruefung& p) {
    if (z.art == QLatin1String("E") || z.art == QLatin1String("ES")) return Wareneingang_ZeilePruefen(z, p);
    if (z.art == QLatin1String("A") || z.art == QLatin1String("AS")) return Warenausgang_ZeilePruefen(z, p);
    if (z.art == QLatin1String("U")) return Warenumbuchung_ZeilePruefen(z, p);
    // An unknown kind stops the check with 604 and points at the kind column, which keeps such a
    // row from reaching zeileBuchen.
    return UZeilenfehler(p, UZeilenMeldung(604), QStringLiteral("EINGANG_AUSGANG_UMBUCH"));
}

bool zeileBuchen(const TListenzeile& z, const TZeilenvorgaben& v, const QString& kunde) {
    if (z.art == QLatin1String("E") || z.art == QLatin1String("ES")) return Wareneingang_ZeileBuchen(z, v, kunde);
    // Receives a No to a question but is not passed on: for the run, a refused row and a failed
    // one are both simply not booked.
    bool abgelehnt = false;
    if (z.art == QLatin1String("A") || z.art == QLatin1String("AS"))
        return Warenausgang_ZeileDurchfuehren(z, v, kunde, abgelehnt);
    if (z.art == QLatin1String("U")) return Warenumbuchung_ZeileBuchen(z, v, abgelehnt);
    return false;
}

// Marks the current row booked; the error names the row.
void markieren(Db::Dataset& l, const TListenzeile& z) {
    QString grund;
    try {
        // edit or post may also fail by returning false; the code then falls through to the error
        // below with an empty reason.
        if (l.edit()) {
            l.fieldByName(QStringLiteral("GEBUCHT")).setValue(Gebucht);
            if (l.post()) return;
        }
    } catch (const Db::DatabaseError& e) {
        grund = e.message();
    }
    // Leaves edit mode before throwing, so the half-made change is not posted by a later move of
    // the cursor.
    if (l.state() == Db::State::Edit) l.cancel();
    // Thrown although the stock is already booked: it has to end the run, because a row without
    // its mark would be booked a second time by the next one.
    throw Db::DatabaseError(QStringLiteral("Die Warenbewegung \"") + z.art + QStringLiteral("\" des Artikels ") +
                            z.artikelnummer + QStringLiteral(" (") + z.lager + u'/' + z.lagerort +
                            QStringLiteral(") wurde gebucht, konnte aber nicht als gebucht markiert werden - der "
                                           "Buchungslauf wurde beendet. Bitte löschen Sie diese Zeile, bevor Sie "
                                           "erneut buchen.") +
                            (grund.isEmpty() ? QString() : u'\r' + grund));
}

template <class F>
void stillAusfuehren(F&& f) {
    // Refreshing comes after the bookings, so an error here must neither hide their result nor
    // stop the remaining views from being refreshed.
    try {
        f();
    } catch (...) {
    }
}

void ansichtenAuffrischen(Db::Dataset& liste) {
    stillAusfuehren([&] {
        liste.first();
        liste.refresh();
        liste.first();
    });
    TDataModuleMain* dm = DataModuleMain;
    stillAusfuehren([&] {
        Db::Query* artikel = dm->ZQueryMain;
        if (!artikel->active()) return;
        // Remembers the position by row number and restores it after the refresh; 0 or less means
        // there was no current row to go back to.
        const int satz = artikel->recNo();
        artikel->refresh();
        if (satz > 0) artikel->setRecNo(satz);
    });
    QList<Db::Dataset*> ansichten{dm->ZTblLagerorte, dm->ZQueryWareneingaenge, dm->ZQueryWarenausgaenge,
                                  dm->ZQueryWarenumbuchungen};
    if (SerienChargenAktiv) ansichten << dm->ZQuerySerienChargen;
    for (Db::Dataset* ds : ansichten)
        stillAusfuehren([&] {
            if (ds->active()) ds->refresh();
        });
}

} // namespace

TListenzeile UListenzeileLesen(const Db::Dataset& l) {
    TListenzeile z;
    z.art = text(l, "EINGANG_AUSGANG_UMBUCH");
    z.datum = text(l, "DATUM");
    z.artikelnummer = text(l, "ARTIKELNUMMER");
    z.lager = text(l, "LAGER");
    z.lagerort = text(l, "LAGERORT");
    z.lager2 = text(l, "LAGER2");
    z.lagerort2 = text(l, "LAGERORT2");
    z.menge = text(l, "MENGE");
    z.preis = text(l, "PREIS");
    z.sachbearbeiter = text(l, "SACHBEARBEITER");
    z.bemerkungen = {text(l, "BEMERKUNG1"), text(l, "BEMERKUNG2"), text(l, "BEMERKUNG3"), text(l, "BEMERKUNG4")};
    z.kundennummer = text(l, "KUNDENNUMMER");
    z.eauNummer = text(l, "EAU_NUMMER");
    z.serienchargennummer = text(l, "SERIENCHARGENNUMMER");
    z.haltbarkeitsdatum = text(l, "HALTBARKEITSDATUM");
    z.gebucht = text(l, "GEBUCHT");
    return z;
}

bool AlleZeilenPruefen(Db::Dataset& liste, TListenbuchungSicht& sicht) {
    TZeilenAbfragen abfragen(*DataModuleMain->ZConMain);
    const TZeilenpruefung pruefung{abfragen, [&sicht](const QString& feld) { sicht.TabellenSpalteEinstellen(feld); },
                                   SerienChargenAktiv};
    const TAnzeigePause pause(liste);
    for (liste.first(); !liste.eof(); liste.next()) {
        if (istGebucht(liste)) continue;
        // Returning here leaves the list on the rejected row, where the user can correct it.
        if (!zeilePruefen(UListenzeileLesen(liste), pruefung)) return false;
    }
    return true;
}

int AlleZeilenBuchen(Db::Dataset& liste, TListenbuchungSicht& sicht, QString& fehler) {
    fehler.clear();
    // Read once before the loop, so the rows of one run share the same defaults and customer.
    const TZeilenvorgaben vorgaben = sicht.vorgaben();
    const QString kunde = sicht.kundennummer();
    int anzahl = 0;
    const TAnzeigePause pause(liste);
    try {
        for (liste.first(); !liste.eof(); liste.next()) {
            if (istGebucht(liste)) continue;
            const TListenzeile z = UListenzeileLesen(liste);
            // A row that was refused or failed stays unmarked and the run goes on with the next
            // one.
            if (!zeileBuchen(z, vorgaben, kunde)) continue;
            ++anzahl; // booked, whether or not its mark can be saved
            markieren(liste, z);
        }
    } catch (const Db::DatabaseError& e) {
        // The try encloses the whole loop, so an exception ends the run but keeps the count. If
        // the second of three rows is booked but cannot be marked, the result is 2 with a text in
        // fehler, and the third is not tried.
        fehler = e.message();
    } catch (const std::exception& e) {
        fehler = QString::fromUtf8(e.what());
    }
    return anzahl;
}

int UListeBuchen(Db::Dataset& liste, int modus, TListenbuchungSicht& sicht) {
    // The loops move the cursor and read stored fields, so a row still being edited is settled
    // first: saved if possible, otherwise dropped.
    if (liste.state() == Db::State::Edit || liste.state() == Db::State::Insert) {
        try {
            if (!liste.post()) liste.cancel();
        } catch (const Db::DatabaseError&) {
            liste.cancel();
        }
    }
    if (!liste.active() || liste.isEmpty()) {
        Dlg::showInformation(UZeilenMeldung(modus == 0 ? 615 : modus == 1 ? 637
                                                                          : 638));
        return 0;
    }
    if (!Dlg::askYesNo(UZeilenMeldung(614))) return 0;
    // One rejected row prevents the whole run, so nothing is booked until every open row has
    // passed.
    if (!AlleZeilenPruefen(liste, sicht)) return 0;
    QString fehler;
    const int anzahl = AlleZeilenBuchen(liste, sicht, fehler);
    // Done even after an error, because rows booked before it have already changed the stock.
    ansichtenAuffrischen(liste);
    if (!fehler.isEmpty()) Dlg::showError(fehler);
    Dlg::showInformation(UZeilenMeldung(612) + QString::number(anzahl) + UZeilenMeldung(613));
    return anzahl;
}
