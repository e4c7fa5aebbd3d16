/*
 * Runs the goods receipt page: fills its controls with presets, checks the entries, books them,
 * prints the slip and empties the page again. Wareneingang_Buchen ties these steps together in a
 * fixed order and leaves the booking itself to Wareneingang_Durchfuehren. The check puts the
 * chosen location into the globals WeLager and WeLagerort, and printing finds the receipt again by
 * article, WeDatum and WeUhrzeit. The article is the current row of ZQueryMain. The customer check
 * and the print routines come in as registered callbacks, which are kept here in function-local
 * statics.
 */
#include "WareneingangSeite.h"

#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Held inside a function so that the object is built on first use; a registration made while other
// static objects are still being set up finds it ready.
std::function<bool(const QString&)>& kundenPruefung() {
    static std::function<bool(const QString&)> pruefung;
    return pruefung;
}

TBuchungsDruckwege& druckwege() {
    static TBuchungsDruckwege wege;
    return wege;
}

// For steps whose failure must not stop the caller: an exception is dropped without a message and
// the caller goes on. Whatever the step did before throwing stays done.
template <class F>
void still(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

QString katalogtext(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// A fault of the check: its message, the focus on the control to correct.
bool fehler(Dlg::Kind art, const QString& text, QWidget* feld) {
    Dlg::showMessage(art, text);
    if (feld) feld->setFocus();
    // True stands for "fault found", so a check can end with return fehler(...).
    return true;
}

bool mitPreis() { return WePreisModus == u'J' || WePreisModus == u'M'; }

// Null when there is no current article to read, be it that the data module is missing, the query
// is closed or it has no rows. Callers test for this before reading a field.
Db::Query* artikelliste() {
    Db::Query* q = DataModuleMain ? DataModuleMain->ZQueryMain : nullptr;
    return q && q->active() && !q->isEmpty() ? q : nullptr;
}

QString artikelnummer() {
    Db::Query* q = artikelliste();
    return q ? q->value(QStringLiteral("ARTIKELNUMMER")).toString() : QString();
}

// The quantity as the master-data page shows a float column: empty for NULL.
QString zahlText(const QVariant& wert) { return wert.isNull() ? QString() : German::number(wert.toDouble()); }

void leeren(QComboBox* box) {
    if (!box) return;
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

// The location's stock of all articles against its maximum; true when the
// quantity fits (or the location has no maximum).
bool maximalbestandPasst(double menge) {
    Db::Query* q = DataModuleMain->ZQueryVar2;
    // Empties the shared ZQueryVar2 on both returns and also when open() throws. The location
    // proposals borrow the same query, so it must not stay open here.
    struct Freigabe {
        Db::Query* q;
        ~Freigabe() {
            q->close();
            q->clearSql();
        }
    } freigabe{q};
    q->close();
    q->setConnection(DataModuleMain->ZConMain);
    q->setSql(QStringLiteral(
        "SELECT L.Lager, L.Lagerort, L.Bestand_Max, SUM(La.Lagerortbestand) AS Anzahl FROM Lager L LEFT OUTER JOIN "
        "Lagerorte La ON (L.Lager = La.Lager) and (L.Lagerort = La.Lagerort) WHERE (L.Lager = :P1) and (L.Lagerort = "
        ":P2) GROUP BY L.Lager, L.Lagerort, L.Bestand_Max"));
    // Reads the globals, not the controls, so Wareneingang_EingabePruefen has to set WeLager and
    // WeLagerort before it calls this.
    q->setParam(QStringLiteral("P1"), German::toInteger(WeLager).value_or(0));
    q->setParam(QStringLiteral("P2"), WeLagerort);
    q->open();
    if (q->isEmpty()) return true;
    const double maximal = q->value(QStringLiteral("BESTAND_MAX")).toDouble();
    // The outer join also returns a location without stock rows; its SUM is NULL, which reads as
    // 0.
    const double anzahl = q->value(QStringLiteral("ANZAHL")).toDouble();
    // With a maximum of 100 and 95 in stock, a receipt of 5 gives 100 and fits, while 6 gives 101
    // and is refused. A maximum of 0 or NULL sets no limit.
    return !(maximal > 0 && menge + anzahl > maximal);
}

// The quantity field, with an optional pallets part after '/'; the first
// fault's message, or an empty text with the quantity part in `menge`.
QString mengeFehler(const QString& text, QString& mengeTeil, double& menge) {
    mengeTeil = text;
    const qsizetype strich = text.indexOf(u'/');
    // "12/3" is split into the pallets "3", which are only checked, and the quantity part "12",
    // which gives menge = 12. The pallets are tested first, so "x/0" reports the pallets and not
    // the quantity.
    if (strich >= 0) {
        const std::optional<double> paletten = UTextAlsZahl(text.mid(strich + 1).trimmed());
        if (!paletten) return WeTextPalettenNumerisch;
        if (*paletten <= 0) return WeTextPalettenGroesser0;
        mengeTeil = text.left(strich).trimmed();
    }
    const std::optional<double> zahl = UTextAlsZahl(mengeTeil);
    if (!zahl) return WeTextMengeNumerisch;
    if (*zahl <= 0) return WeTextMengeGroesser0;
    menge = *zahl;
    return QString();
}

// The customer field, shown only with the customer module: false when the
// booking stops here.
bool kundePasst(const TWareneingangFelder& f) {
    QComboBox* kunde = f.CmbBoxWareneingangKundennummer;
    if (!kunde || kunde->isHidden()) return true;
    const QString nummer = kunde->currentText();
    if (nummer.isEmpty()) {
        if (!FrageWareneingangOhneKunde) return true;
        bool angehakt = false;
        const bool ja = UDialogNichtMehrZeigen(0, katalogtext(403), angehakt);
        // The tick counts whichever answer was given: the flag stops the question for the running
        // program, and UMeldungAbschalten is told as well. From then on an empty customer number
        // passes without a question.
        if (angehakt) {
            FrageWareneingangOhneKunde = false;
            UMeldungAbschalten(QStringLiteral("MELDUNG4"));
        }
        if (!ja) kunde->setFocus();
        return ja;
    }
    if (UKKundeVorhanden(nummer)) return true;
    Dlg::showWarning(katalogtext(354));
    kunde->setFocus();
    return false;
}

// WeDatum and WeUhrzeit must still be those of the receipt just booked, as they select the rows to
// print. A ticked box prints at once; otherwise the user is asked, provided DruckenNachfragen is
// on.
void nachBuchungDrucken(const TWareneingangFelder& f) {
    const QDate datum = German::toDate(WeDatum);
    const QString artikel = artikelnummer();
    if (f.ChkBoxWareneingangDrucken && f.ChkBoxWareneingangDrucken->isChecked()) {
        Wareneingang_Drucken(f.StringGridWESerienChargen, artikel, WeUhrzeit, datum);
    } else if (DruckenNachfragen && Dlg::askYesNo(katalogtext(401))) {
        Wareneingang_Drucken(f.StringGridWESerienChargen, artikel, WeUhrzeit, datum);
    }
}

void weitererEingangFragen(const std::function<void()>& seiteVorbereiten) {
    if (!FrageNochEinWareneingang) return;
    bool angehakt = false;
    const bool ja = UDialogNichtMehrZeigen(2, WeTextNochEiner, angehakt);
    if (angehakt) {
        FrageNochEinWareneingang = false;
        UMeldungAbschalten(QStringLiteral("MELDUNG1"));
    }
    if (ja && seiteVorbereiten) seiteVorbereiten();
}

} // namespace

void UKKundeVorhandenAnmelden(std::function<bool(const QString&)> pruefung) { kundenPruefung() = std::move(pruefung); }

bool UKKundeVorhanden(const QString& kundennummer) {
    // Calling an empty std::function would throw, so a missing registration is answered with false
    // here.
    return kundenPruefung() ? kundenPruefung()(kundennummer) : false;
}

// Replaces the whole set: a callback left empty in a later registration is gone, even if an
// earlier one had supplied it.
void UBuchungsDruckwegeAnmelden(TBuchungsDruckwege wege) { druckwege() = std::move(wege); }

const TBuchungsDruckwege& UBuchungsDruckwege() { return druckwege(); }

// The four presets run separately under still(), so a failed database read in one leaves its
// control as it was and the others are still filled. A return inside a lambda ends only that
// preset.
bool Wareneingang_Vorbelegen(const TWareneingangFelder& f) {
    still([&] {
        if (!f.EditWareneingangNummer) return;
        const QVariant zaehler = USystemWert(QStringLiteral("WENUMMER"));
        if (zaehler.isNull() || zaehler.toString().isEmpty()) return;
        QString nummer;
        Wareneingang_NaechsteNummer(nummer);
        f.EditWareneingangNummer->setText(nummer);
    });
    still([&] {
        if (f.DateTimePckWareneingangEingangsdatum) f.DateTimePckWareneingangEingangsdatum->setDate(QDate::currentDate());
    });
    still([&] {
        if (!f.EditWareneingangMenge) return;
        if (MaxMengeEinsProLagerort) {
            f.EditWareneingangMenge->setText(QStringLiteral("1"));
            return;
        }
        Db::Query* q = artikelliste();
        if (!q) return;
        const QString bestellt = zahlText(q->value(QStringLiteral("BESTELLMENGE")));
        const double vorgabe = q->value(QStringLiteral("VORGABE_WE_MENGE")).toDouble();
        // Only a NULL order quantity gives an empty text and lets the default quantity have its
        // turn. Without a default above 0 the field is emptied, so no quantity of an earlier
        // article stays behind.
        if (!bestellt.isEmpty()) f.EditWareneingangMenge->setText(bestellt);
        else if (vorgabe > 0) f.EditWareneingangMenge->setText(German::number(vorgabe));
        else f.EditWareneingangMenge->clear();
    });
    still([&] {
        if (f.CmbBoxWareneingangSachbearbeiter && f.CmbBoxWareneingangSachbearbeiter->count() > 0)
            f.CmbBoxWareneingangSachbearbeiter->setCurrentIndex(0);
    });
    return true;
}

void Wareneingang_FelderLeeren(const TWareneingangFelder& f) {
    if (f.DateTimePckWareneingangEingangsdatum) f.DateTimePckWareneingangEingangsdatum->setDate(QDate::currentDate());
    for (QLineEdit* e : {f.EditWareneingangMenge, f.EditWareneingangNummer, f.EditWareneingangPreis})
        if (e) e->clear();
    leeren(f.CmbBoxWareneingangSachbearbeiter);
    for (QComboBox* b : f.CmbBoxWareneingangBemerkungen) leeren(b);
    leeren(f.CmbBoxWareneingangKundennummer);
    if (f.CmbBoxWareneingangKundennummer) f.CmbBoxWareneingangKundennummer->setToolTip(QString());
    if (f.CmbBoxWareneingangLagerort) f.CmbBoxWareneingangLagerort->setCurrentIndex(-1);
    if (SerienChargenAktiv && f.StringGridWESerienChargen) Wareneingang_SerienChargenLeeren(f.StringGridWESerienChargen);
}

// The result is reversed from what the name suggests: true means a fault was shown and the caller
// must stop, false means the page can be used.
bool Wareneingang_EingabePruefen(const TWareneingangFelder& f, int flag) {
    // Emptied first, so that a fault in the price or location does not leave the location of an
    // earlier receipt in the globals.
    WeLager.clear();
    WeLagerort.clear();
    if (mitPreis()) {
        const std::optional<double> preis =
            UTextAlsZahl(f.EditWareneingangPreis ? f.EditWareneingangPreis->text() : QString());
        if (!preis || *preis <= 0) return fehler(Dlg::Kind::Warning, katalogtext(405), f.EditWareneingangPreis);
    }
    QComboBox* ort = f.CmbBoxWareneingangLagerort;
    if (!ort || ort->currentIndex() < 0) return fehler(Dlg::Kind::Error, WeTextLagerortWaehlen, ort);
    QString lager, lagerort;
    if (!ULagerortTextZerlegen(ort->currentText(), lager, lagerort))
        return fehler(Dlg::Kind::Error, katalogtext(360), ort);
    if (!German::toInteger(lager.trimmed())) return fehler(Dlg::Kind::Error, katalogtext(359), ort);
    // Set only once the location text has been split and its first part is a whole number;
    // maximalbestandPasst below relies on both values.
    WeLager = lager.trimmed();
    WeLagerort = lagerort;

    QString mengeTeil;
    double menge = 0;
    const QString text = f.EditWareneingangMenge ? f.EditWareneingangMenge->text() : QString();
    const QString mengeText = mengeFehler(text, mengeTeil, menge);
    if (!mengeText.isEmpty()) return fehler(Dlg::Kind::Error, mengeText, f.EditWareneingangMenge);
    // Writes "12" back for "12/3", because the field is read again as a plain quantity, for
    // instance by the serial number check in Wareneingang_Buchen.
    if (mengeTeil != text) f.EditWareneingangMenge->setText(mengeTeil);

    if (flag != 0) return false;
    if (!maximalbestandPasst(menge)) return fehler(Dlg::Kind::Error, WeTextMaximalbestand, ort);
    // kundePasst answers true when the booking may go on, the opposite of this function's result,
    // hence the negation.
    return !kundePasst(f);
}

// The order matters: the checks come before the transaction, the remarks are saved before the page
// is emptied, and the question for a further receipt comes last, since its Yes prepares the page
// anew.
void Wareneingang_Buchen(const TWareneingangFelder& f, const std::function<void()>& seiteVorbereiten) {
    // The right is checked here too: the disabled buttons are not the only way in.
    if (!WeWaBuchenErlaubt) {
        Dlg::showInformation(WeTextKeineRechte);
        return;
    }
    if (!Dlg::askYesNo(WeTextBuchenFrage)) return;
    // True means a fault whose message is already on screen, so nothing more is said and the
    // entries stay for correction.
    if (Wareneingang_EingabePruefen(f, 0)) return;
    if (SerienChargenAktiv &&
        Wareneingang_SerienChargenPruefen(f.StringGridWESerienChargen, artikelnummer(), f.EditWareneingangMenge->text()))
        return;

    // Starts as a general fault, so a failure that leaves the outcome unset still gets the error
    // message below.
    TBuchungsausgang ausgang = TBuchungsausgang::Fehler;
    if (!Wareneingang_Durchfuehren(f, &ausgang)) {
        // A failed transaction empties the page too, unlike a failed check, which keeps the
        // entries.
        Wareneingang_FelderLeeren(f);
        // A lock wait that ran out has shown its own message.
        if (ausgang != TBuchungsausgang::Gesperrt) Dlg::showError(WeTextFehler);
        return;
    }
    // The receipt is booked by now, so trouble with the remark histories must neither report a
    // failure nor keep the slip from printing.
    still([&] {
        const auto text = [&](int i) {
            QComboBox* b = f.CmbBoxWareneingangBemerkungen[i];
            return b ? b->currentText() : QString();
        };
        UWEBemerkungenSpeichern(text(0), text(1), text(2), text(3), text(4));
    });
    nachBuchungDrucken(f);
    Wareneingang_FelderLeeren(f);
    weitererEingangFragen(seiteVorbereiten);
}

bool Wareneingang_SerienChargenLaden(QTableWidget* grid, const QString& artikelnummer, const QString& uhrzeit,
                                     const QDate& datum) {
    Db::Query* q = DataModuleMain->ZQueryVar3;
    // Closes ZQueryVar3 on leaving the function, also when the query throws; Wareneingang_Drucken
    // then catches that exception.
    struct Freigabe {
        Db::Query* q;
        ~Freigabe() {
            q->close();
            q->clearSql();
        }
    } freigabe{q};
    q->close();
    q->setConnection(DataModuleMain->ZConMain);
    q->setSql(QStringLiteral("SELECT * FROM Seriennummern WHERE (Artikelnummer = :P1) and (Eingangsdatum = :P2) and "
                             "(E_Uhrzeit = :P3)"));
    q->setParam(QStringLiteral("P1"), artikelnummer);
    q->setParam(QStringLiteral("P2"), datum);
    q->setParam(QStringLiteral("P3"), uhrzeit);
    q->open();
    // Row 0 is left untouched; the first serial number goes into row 1.
    int zeile = 1;
    const auto setzen = [grid](int z, int s, const QString& text) {
        // Serial numbers beyond the last row are dropped: a grid of 11 rows takes ten, in rows 1
        // to 10. For the others setItem takes over the new item and deletes the one it replaces.
        if (z >= grid->rowCount()) return;
        grid->setItem(z, s, new QTableWidgetItem(text));
    };
    for (q->first(); !q->eof(); q->next(), ++zeile) {
        setzen(zeile, SerienChargenSpalte::Nummer, q->value(QStringLiteral("SERIENCHARGENNUMMER")).toString());
        setzen(zeile, SerienChargenSpalte::Menge, zahlText(q->value(QStringLiteral("MENGE"))));
        const QDate haltbar = German::toDate(q->value(QStringLiteral("HALTBARKEITSDATUM")).toString());
        setzen(zeile, SerienChargenSpalte::Haltbarkeit, haltbar.isValid() ? German::date(haltbar) : QString());
    }
    return true;
}

// Both ways of printing report failure by exception, whether from a missing form, the query or the
// report, and the one catch turns it into message 400 and false.
bool Wareneingang_Drucken(QTableWidget* grid, const QString& artikelnummer, const QString& uhrzeit,
                          const QDate& datum) {
    try {
        if (SerienChargenAktiv) {
            const TBuchungsDruckwege& wege = UBuchungsDruckwege();
            if (!wege.serienChargenWeListe || !grid) throw std::runtime_error("serial list not available");
            // The grid is only a carrier for the print, so it is emptied again afterwards, even if
            // loading or printing throws. It is declared after the null test, as its destructor
            // uses the grid.
            struct Leeren {
                QTableWidget* grid;
                ~Leeren() { Wareneingang_SerienChargenLeeren(grid); }
            } leeren{grid};
            Wareneingang_SerienChargenLaden(grid, artikelnummer, uhrzeit, datum);
            wege.serienChargenWeListe(grid->window(), artikelnummer, datum, uhrzeit, SerienChargenZeilen);
            return true;
        }
        if (!ReportSteuerungLiLab) throw std::runtime_error("report form not available");
        ReportSteuerungLiLab->DruckenEinfach(
            QStringLiteral("Einzelwareneingang"), QStringLiteral("EinzelWe.crd"), 1, 0,
            {QStringLiteral("SELECT * FROM Eingang JOIN Stammdaten ON Eingang.Artikelnummer = Stammdaten.Artikelnummer "
                            "WHERE (Eingang.Artikelnummer = :P1) and (Eingang.Lieferdatum = :P2) and (Eingang.Uhrzeit "
                            "=:P3)ORDER BY Eingang.Artikelnummer")},
            {{QStringLiteral("P1"), artikelnummer}, {QStringLiteral("P2"), datum}, {QStringLiteral("P3"), uhrzeit}},
            DataModuleMain->ZQueryWareneingaenge->sortedFields(), false, DruckdialogZeigen, QString(), 0);
        return true;
    } catch (...) {
        Dlg::showError(katalogtext(400));
        return false;
    }
}
