/*
 * Drives the goods-issue page: it proposes field values and locations, checks what was typed,
 * hands the result to the booking, and prints the slip or stores the input as a template.
 * Warenausgang_Buchen runs the whole path from the question to the user, through the two checks
 * and the reading of the page, to Warenausgang_Durchfuehren and the slip. The checks return true
 * when the booking must stop and false when it may go on. Warenausgang_EingabePruefen leaves the
 * chosen location in the globals WaLager and WaLagerort, so it has to run before
 * Warenausgang_SeiteLesen or Warenausgang_VorlageSpeichern, which read them from there.
 */
#include "WarenausgangSeite.h"

#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/LagerortChart.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityGrafik.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "reports/ReportSteuerungLiLab.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"
#include "widgets/DBControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>
#include <memory>

namespace {

const QString Wartetext = QStringLiteral("Geeignete Lagerorte werden eingelesen..");
const QString TextPalettenGroesser0 =
    QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge für die Paletten ein");
const QString TextPalettenNumerisch =
    QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge für die Paletten ein");
const QString TextMengeGroesser0 = QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge ein");
const QString TextMengeNumerisch = QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge ein");
const QString TextSerieMengeNumerisch =
    QStringLiteral("Bitte geben Sie einen numerischen Wert im Serien-/Chargen Datenfeld \"Menge\" ein");
const QString TextSerieMengeGroesser0 =
    QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Serien-/Chargen Datenfeld \"Menge\" ein");
const QString TextKeineSerien = QStringLiteral(
    "Sie haben keine (gültigen) Serien-/Chargennummern eingegeben - möchten Sie trotzdem buchen");
const QString TextSummeAnders = QStringLiteral(
    "Die Summe der Serien-/Chargen Mengen entspricht nicht der obigen Gesamtmenge - möchten Sie trotzdem buchen");

// The function-local static is built on first use, so registering a printer does not depend on the
// order in which globals are initialised. It starts out empty, which Warenausgang_Drucken treats
// as a failed print.
TWaSerienbelegDrucker& serienbelegDrucker() {
    static TWaSerienbelegDrucker drucker;
    return drucker;
}

QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// A fault of the input: its message, the control focused, true.
bool fehler(Dlg::Kind art, const QString& text, QWidget* fokus) {
    Dlg::showMessage(art, text);
    if (fokus) fokus->setFocus();
    return true;
}

// A control the page does not have reads as an empty text, so callers treat it like an empty
// field.
QString text(const QLineEdit* e) { return e ? e->text() : QString(); }
QString text(const QComboBox* c) { return c ? c->currentText() : QString(); }
// isHidden is false for a control that merely sits on a parent not shown at the moment; isVisible
// would be false there, and the checks tied to the field would be skipped.
bool gezeigt(const QWidget* w) { return w && !w->isHidden(); }

void comboLeeren(QComboBox* c) {
    if (!c) return;
    // The edit text is cleared on its own because an index that is already -1 does not change, and
    // freely typed text would then stay.
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
}

// Numbers compare rounded to 6 places: sums of typed quantities carry the
// binary rest of their parts.
double gerundet(double wert) { return URunden(6, wert); }

// Gives null for a missing data module, a closed query and an empty result alike; artikelText then
// returns an empty text and artikelZahl 0.
Db::Query* artikelliste() {
    Db::Query* q = DataModuleMain ? DataModuleMain->ZQueryMain : nullptr;
    return q && q->active() && !q->isEmpty() ? q : nullptr;
}

// The text the article page's data-aware edit shows for a column.
QString artikelText(const char* spalte) {
    Db::Query* q = artikelliste();
    return q ? q->fieldByName(QString::fromLatin1(spalte)).displayText() : QString();
}
double artikelZahl(const char* spalte) {
    Db::Query* q = artikelliste();
    return q ? q->fieldByName(QString::fromLatin1(spalte)).asFloat() : 0;
}

QString zelle(const QTableWidget* g, int zeile, int spalte) { return USerienChargenZelle(g, zeile, spalte); }

void zelleSetzen(QTableWidget* g, int zeile, int spalte, const QString& wert) {
    // A cell that was never filled has no item yet; the grid takes ownership of the one created
    // here.
    if (QTableWidgetItem* it = g->item(zeile, spalte)) it->setText(wert);
    else g->setItem(zeile, spalte, new QTableWidgetItem(wert));
}

bool serienFehler(QTableWidget* g, int zeile, int spalte, const QString& text) {
    Dlg::showError(text);
    g->setCurrentCell(zeile, spalte);
    g->setFocus();
    return true;
}

// The quantity part (before the first '/') checked, with the pallet part
// after it; the first fault shows its message.
bool mengePruefen(const TWarenausgangSeite& s, QString& menge) {
    // "12/3" splits into the quantity "12" and the pallet part "3". The pallet part is only
    // checked, never handed on; without a '/' the whole text is the quantity.
    const QString eingabe = text(s.EditWarenausgangMenge);
    const qsizetype strich = eingabe.indexOf(u'/');
    menge = strich < 0 ? eingabe : eingabe.left(strich);
    if (strich >= 0) {
        const std::optional<double> paletten = UTextAlsZahl(eingabe.mid(strich + 1));
        if (paletten && *paletten <= 0) return fehler(Dlg::Kind::Error, TextPalettenGroesser0, s.EditWarenausgangMenge);
        if (!paletten) return fehler(Dlg::Kind::Error, TextPalettenNumerisch, s.EditWarenausgangMenge);
    }
    // A return of false guarantees that menge converts to a number above 0;
    // Warenausgang_EingabePruefen relies on that when it dereferences the conversion.
    const std::optional<double> zahl = UTextAlsZahl(menge);
    if (zahl && *zahl <= 0) return fehler(Dlg::Kind::Error, TextMengeGroesser0, s.EditWarenausgangMenge);
    if (!zahl) return fehler(Dlg::Kind::Error, TextMengeNumerisch, s.EditWarenausgangMenge);
    return false;
}

// Fills WaLager and WaLagerort as a side effect. The warehouse part must also be a whole number,
// since the template stores it as an int.
bool lagerortPruefen(const TWarenausgangSeite& s) {
    QComboBox* ort = s.CmbBoxWarenausgangLagerort;
    const QString eintrag = text(ort);
    if (eintrag.isEmpty()) return fehler(Dlg::Kind::Error, meldung(357), ort);
    if (!ULagerortTextZerlegen(eintrag, WaLager, WaLagerort)) return fehler(Dlg::Kind::Error, meldung(360), ort);
    if (!German::toInteger(WaLager.trimmed())) return fehler(Dlg::Kind::Error, meldung(359), ort);
    return false;
}

// The article's total after the issue: a notice at 0, a question below.
bool gesamtbestandPruefen(double menge, bool* gesamtUnterNull) {
    // Works on the stock shown in the article list, and a text that is no number counts as 0. With
    // 5 in stock, an issue of 5 gives 0 and only a notice, while an issue of 7 gives -2 and the
    // question.
    const double neu = UTextAlsZahl(artikelText("LAGERBESTAND")).value_or(0) - menge;
    if (neu == 0) Dlg::showInformation(WaTextGesamtNull);
    if (neu >= 0) return false;
    if (Dlg::showMessage(Dlg::Kind::Warning, WaTextGesamtUnterNull, Dlg::Yes | Dlg::No) != Dlg::Yes) {
        Dlg::showInformation(WaTextNichtGebucht);
        return true;
    }
    // The Yes has to reach the booking data, because the transaction lets the total go below 0
    // only when this answer was given.
    if (gesamtUnterNull) *gesamtUnterNull = true;
    return false;
}

// Only while the customer field is shown: an empty one asks (355), an
// unknown one is refused (354); both stop silently.
bool kundePruefen(const TWarenausgangSeite& s) {
    QComboBox* kunde = s.CmbBoxWarenausgangKundennummer;
    if (!gezeigt(kunde)) return false;
    const QString nummer = kunde->currentText();
    if (nummer.isEmpty()) {
        if (!FrageWarenausgangOhneKunde) return false;
        bool angehakt = false;
        const bool ja = UDialogNichtMehrZeigen(0, meldung(355), angehakt);
        // The tick counts whatever the answer was: from then on an empty customer number passes
        // without a question.
        FrageWarenausgangOhneKunde = !angehakt;
        if (!FrageWarenausgangOhneKunde) UMeldungAbschalten(QStringLiteral("MELDUNG5"));
        if (ja) return false;
        // setFocus would also work on a control whose policy refuses focus, hence the test.
        if (kunde->focusPolicy() != Qt::NoFocus) kunde->setFocus();
        return true;
    }
    // Without a kundeVorhanden callback every filled number is refused as unknown.
    if (s.kundeVorhanden && s.kundeVorhanden(nummer)) return false;
    Dlg::showWarning(meldung(354));
    if (kunde->focusPolicy() != Qt::NoFocus) kunde->setFocus();
    return true;
}

// True means that the article has no such number, and menge is then left untouched; false means it
// was found and menge holds its stored quantity.
bool serienmengeLesen(Db::Query* q, const QString& artikelnummer, const QString& nummer, double& menge) {
    TAusleihe<Db::Query> a(q, DataModuleMain->ZConMain);
    a->setSql(QStringLiteral("SELECT Menge FROM Seriennummern WHERE (:P1 = Artikelnummer) and (:P2 = "
                             "Serienchargennummer)"));
    a->setParam(QStringLiteral("P1"), artikelnummer);
    a->setParam(QStringLiteral("P2"), nummer);
    a->open();
    if (a->isEmpty()) return true;
    menge = a->field(0)->asFloat();
    return false;
}

// One line of the serial grid for the summed check.
struct TSerienSumme {
    double gespeichert = 0;
    double summe = 0;
    // The grid row that last added to the sum; the cursor goes there when the sum is too large.
    int letzteZeile = 0;
};

void alleZeilenLesen(Db::Dataset& ds) {
    while (ds.canFetchMore()) ds.fetchMore();
}

// The oldest receipt comes first. This order carries through UWarenausgangLagerorteWaehlen into
// the selection list, so the oldest stock is offered at the top.
QVector<TWaLagerortZeile> orteLesen(const QString& artikelnummer) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
    q->setSql(QStringLiteral("SELECT ARTIKELNUMMER, LAGER, LAGERORT, GESPERRT, EINGANGSDATUM, LAGERORTBESTAND FROM "
                             "Lagerorte WHERE :P1 = ARTIKELNUMMER ORDER BY EINGANGSDATUM asc"));
    q->setParam(QStringLiteral("P1"), artikelnummer);
    q->open();
    QVector<TWaLagerortZeile> orte;
    for (q->first(); !q->eof(); q->next()) {
        const Db::Field& datum = q->fieldByName(QStringLiteral("EINGANGSDATUM"));
        const Db::Field& bestand = q->fieldByName(QStringLiteral("LAGERORTBESTAND"));
        orte.append({q->fieldByName(QStringLiteral("LAGER")).asString(), q->fieldByName(QStringLiteral("LAGERORT")).asString(),
                     q->fieldByName(QStringLiteral("GESPERRT")).asString(),
                     datum.isNull() ? QString() : German::date(datum.value().toDateTime().date()), bestand.asFloat(),
                     bestand.displayText()});
    }
    return orte;
}

// Reads all locations of all warehouses without a filter; the match with the article's rows
// happens in memory in UWarenausgangLagerorteWaehlen.
QVector<TWaLagerZeile> lagerLesen() {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(QStringLiteral("SELECT Lager, Lagerort, Gesperrt FROM Lager"));
    q->open();
    alleZeilenLesen(*q);
    QVector<TWaLagerZeile> lager;
    for (q->first(); !q->eof(); q->next())
        lager.append({q->field(0)->asString(), q->field(1)->asString(), q->field(2)->asString()});
    return lager;
}

// The rows the template list holds now (the current article's templates of
// the kind last shown).
int vorlagenAnzahl() {
    Db::Query* liste = DataModuleMain->ZQueryQuickBuch;
    if (!liste->active()) return 0;
    while (liste->canFetchMore()) liste->fetchMore();
    // The count covers the buffered rows only, so the loop above fetches the rest first.
    return liste->bufferedCount();
}

} // namespace

void UWarenausgangSerienbelegAnmelden(TWaSerienbelegDrucker drucker) { serienbelegDrucker() = std::move(drucker); }

// Works only on the rows passed in, without database or window. The three result lists grow
// together, so one index means the same location in each of them.
TWaLagerortAngebot UWarenausgangLagerorteWaehlen(const QVector<TWaLagerortZeile>& orte,
                                                 const QVector<TWaLagerZeile>& lager) {
    QHash<QString, QString> gesperrt; // by warehouse and location: Lager.Gesperrt
    for (const TWaLagerZeile& l : lager) {
        // The separator keeps the pairs apart: without it, warehouse "1" with location "23" and
        // warehouse "12" with location "3" would both become "123".
        const QString schluessel = l.lager + u'\x1f' + l.lagerort;
        // If a pair occurs twice, the first row decides.
        if (!gesperrt.contains(schluessel)) gesperrt.insert(schluessel, l.gesperrt);
    }
    TWaLagerortAngebot a;
    for (const TWaLagerortZeile& o : orte) {
        const auto it = gesperrt.constFind(o.lager + u'\x1f' + o.lagerort);
        // A location is offered only if neither its own row nor its Lager row is marked 'J'. One
        // that is missing from Lager is left out as well.
        if (o.gesperrt == QLatin1String("J") || it == gesperrt.constEnd() || *it == QLatin1String("J")) continue;
        QString eintrag;
        ULagerortTextMitBestand(o.lager, o.lagerort, o.bestandText, eintrag);
        a.eintraege << eintrag;
        a.balkenTexte << o.lagerort + LagerortTrenner + o.lager + QStringLiteral(" (") + o.eingangsdatum + u')';
        // The bar needs a whole number, while the entry above keeps the stock as its exact display
        // text.
        a.balkenWerte << int(URundenGanzzahl(o.bestand));
    }
    return a;
}

// Returns false when a step raises; the fields filled up to that point keep their new values.
bool Warenausgang_Vorbelegen(const TWarenausgangSeite& s) {
    try {
        if (!USystemWert(QStringLiteral("WANUMMER")).isNull() && s.EditWarenausgangNummer) {
            QString nummer;
            Warenausgang_NaechsteNummer(nummer);
            s.EditWarenausgangNummer->setText(nummer);
        }
        if (s.DateTimePckWarenausgangAusgangsdatum) s.DateTimePckWarenausgangAusgangsdatum->setDate(QDate::currentDate());
        if (s.EditWarenausgangMenge) {
            // With MaxMengeEinsProLagerort the proposal is 1, whatever the article's own
            // VORGABE_WA_MENGE says. Otherwise a value of 0 or less empties the field.
            if (MaxMengeEinsProLagerort) s.EditWarenausgangMenge->setText(QStringLiteral("1"));
            else s.EditWarenausgangMenge->setText(artikelZahl("VORGABE_WA_MENGE") > 0 ? artikelText("VORGABE_WA_MENGE")
                                                                                      : QString());
        }
        // An article without a price above 0 leaves the price field as it is; it does not clear
        // it.
        if (artikelZahl("VK_EURO") > 0 && s.EditWarenausgangPreis)
            s.EditWarenausgangPreis->setText(artikelText("VK_EURO"));
        if (s.CmbBoxWarenausgangSachbearbeiter && s.CmbBoxWarenausgangSachbearbeiter->count() > 0)
            s.CmbBoxWarenausgangSachbearbeiter->setCurrentIndex(0);
        if (SerienChargenAktiv && s.RadioGrpWATabellenansichtUmschalter) s.RadioGrpWATabellenansichtUmschalter->setItemIndex(1);
        return true;
    } catch (...) {
        return false;
    }
}

void Warenausgang_FelderLeeren(const TWarenausgangSeite& s) {
    if (s.DateTimePckWarenausgangAusgangsdatum) s.DateTimePckWarenausgangAusgangsdatum->setDate(QDate::currentDate());
    for (QLineEdit* e : {s.EditWarenausgangMenge, s.EditWarenausgangNummer, s.EditWarenausgangPreis})
        if (e) e->clear();
    comboLeeren(s.CmbBoxWarenausgangSachbearbeiter);
    for (QComboBox* c : s.CmbBoxWarenausgangBemerkungen) comboLeeren(c);
    comboLeeren(s.CmbBoxWarenausgangKundennummer);
    if (s.CmbBoxWarenausgangKundennummer) s.CmbBoxWarenausgangKundennummer->setToolTip(QString());
    // Only the selection goes. The entries stay until Warenausgang_LagerortVorschlag fills the
    // list again.
    if (s.CmbBoxWarenausgangLagerort) s.CmbBoxWarenausgangLagerort->setCurrentIndex(-1);
    if (SerienChargenAktiv && s.StringGridWASerienChargen) SerienChargen_WAGridLeeren(s.StringGridWASerienChargen);
}

void Warenausgang_LagerortVorschlag(const TWarenausgangSeite& s, const QString& Artikelnummer) {
    QComboBox* auswahl = s.CmbBoxWarenausgangLagerort;
    if (!auswahl || !DataModuleMain) return;
    auswahl->clear();
    // Owned by the function, so the wait window goes away on return even when the reading fails.
    const std::unique_ptr<QWidget> warten(UWartefensterZeigen(Wartetext));
    if (WarenbewegungenGrafisch) {
        UGrafikSerienLoeschen();
        UGrafikTitelSetzen(QStringLiteral("Lagerorte des Artikels"));
        UGrafikMarkenZeigen(1, true);
    }
    try {
        // The two readers borrow different shared queries, ZQueryVar1 and ZQueryVar2. C++ leaves
        // the order of the two calls open, so they must not depend on each other.
        const TWaLagerortAngebot a = UWarenausgangLagerorteWaehlen(orteLesen(Artikelnummer), lagerLesen());
        for (int i = 0; i < a.eintraege.size(); ++i) {
            auswahl->addItem(a.eintraege[i]);
            UGrafikSerie1Hinzufuegen(a.balkenTexte[i], GrafikGruen, a.balkenWerte[i], i);
        }
    } catch (...) {
    }
    // A single location is selected at once. With several, nothing is selected, and
    // lagerortPruefen insists on a choice.
    auswahl->setCurrentIndex(auswahl->count() == 1 ? 0 : -1);
}

bool Warenausgang_EingabePruefen(const TWarenausgangSeite& s, bool NurVorlage, bool* gesamtUnterNull) {
    // Cleared before the first check, so that a stop at the price cannot leave the location of an
    // earlier issue in the globals.
    WaLager.clear();
    WaLagerort.clear();
    if (gesamtUnterNull) *gesamtUnterNull = false;
    // With NurVorlage the price, the total and the customer are not checked. A hidden or empty
    // price field passes, and the converted text serves the check only; the field keeps what was
    // typed.
    if (!NurVorlage && gezeigt(s.EditWarenausgangPreis) && !s.EditWarenausgangPreis->text().isEmpty()) {
        QString komma;
        UPunktZuKomma(s.EditWarenausgangPreis->text(), komma);
        if (!UTextAlsZahl(komma)) return fehler(Dlg::Kind::Warning, meldung(356), s.EditWarenausgangPreis);
    }
    if (lagerortPruefen(s)) return true;
    QString menge;
    if (mengePruefen(s, menge)) return true;
    if (!NurVorlage && gesamtbestandPruefen(*UTextAlsZahl(menge), gesamtUnterNull)) return true;
    // Takes the pallet part out of the field, "12/3" becoming "12", because
    // Warenausgang_SeiteLesen reads the field again and the booking expects the bare quantity.
    // This comes after the checks on quantity and total, so input refused there stays as typed.
    if (s.EditWarenausgangMenge && s.EditWarenausgangMenge->text().contains(u'/')) s.EditWarenausgangMenge->setText(menge);
    return !NurVorlage && kundePruefen(s);
}

bool Warenausgang_SerienChargenmengeLesen(const QString& Artikelnummer, const QString& Nummer, double& Menge) {
    return serienmengeLesen(DataModuleMain->ZQueryVar2, Artikelnummer, Nummer, Menge);
}

bool Warenausgang_SerienChargenmengeLesenVar4(const QString& Artikelnummer, const QString& Nummer, double& Menge) {
    return serienmengeLesen(DataModuleMain->ZQueryVar4, Artikelnummer, Nummer, Menge);
}

// Two passes: the first checks each line by itself and adds up the quantities per number, the
// second compares these sums with the stored quantities. Only then is the grand total compared
// with the quantity of the issue.
bool Warenausgang_SerienChargenPruefen(const TWarenausgangSeite& s) {
    if (!SerienChargenAktiv) return false;
    QTableWidget* g = s.StringGridWASerienChargen;
    if (!g) return false;
    const QString artikel = artikelText("ARTIKELNUMMER");
    QHash<QString, TSerienSumme> summen;
    QStringList reihenfolge;
    double summe = 0;
    for (int zeile = 1; zeile < g->rowCount(); ++zeile) {
        const QString nummer = zelle(g, zeile, SerienChargenSpalte::Nummer);
        // A line without a number is skipped even if it has a quantity; Warenausgang_SeiteLesen
        // skips it in the same way.
        if (nummer.isEmpty()) continue;
        double gespeichert = 0;
        if (Warenausgang_SerienChargenmengeLesen(artikel, nummer, gespeichert))
            return serienFehler(g, zeile, SerienChargenSpalte::Nummer, nummer + meldung(640));
        const std::optional<double> menge = UTextAlsZahl(zelle(g, zeile, SerienChargenSpalte::Menge));
        if (!menge) return serienFehler(g, zeile, SerienChargenSpalte::Menge, TextSerieMengeNumerisch);
        if (*menge <= 0) return serienFehler(g, zeile, SerienChargenSpalte::Menge, TextSerieMengeGroesser0);
        // One number on several lines: their sum must fit its stored quantity.
        if (!summen.contains(nummer)) reihenfolge << nummer;
        TSerienSumme& n = summen[nummer];
        n.gespeichert = gespeichert;
        n.summe += *menge;
        n.letzteZeile = zeile;
        summe += *menge;
    }
    // A QHash has no fixed order, so the separate list makes sure that the number entered first is
    // also reported first.
    for (const QString& nummer : std::as_const(reihenfolge)) {
        const TSerienSumme& n = summen[nummer];
        // With 10 stored, lines of 6 and 5 each fit alone, but their sum of 11 is refused at the
        // second line. Rounding matters for fractions: 0.1 + 0.2 is slightly more than 0.3 in
        // binary and would otherwise be refused against a stored 0.3.
        if (gerundet(n.summe) > gerundet(n.gespeichert))
            return serienFehler(g, n.letzteZeile, SerienChargenSpalte::Menge, meldung(639) + German::number(n.gespeichert));
    }
    // Each accepted line adds more than 0, so a sum of 0 means that no line was filled. Yes to the
    // question lets the booking go on, hence the negation.
    if (summe == 0) return !Dlg::askYesNo(TextKeineSerien);
    if (gerundet(summe) == gerundet(UTextAlsZahl(text(s.EditWarenausgangMenge)).value_or(0))) return false;
    return !Dlg::askYesNo(TextSummeAnders);
}

TWarenausgangDaten Warenausgang_SeiteLesen(const TWarenausgangSeite& s) {
    TWarenausgangDaten d = Warenausgang_Vorgaben();
    d.artikelnummer = artikelText("ARTIKELNUMMER");
    d.menge = text(s.EditWarenausgangMenge);
    d.preis = text(s.EditWarenausgangPreis);
    d.nummer = text(s.EditWarenausgangNummer);
    d.datum = s.DateTimePckWarenausgangAusgangsdatum ? s.DateTimePckWarenausgangAusgangsdatum->date()
                                                     : QDate::currentDate();
    // Comes from the globals and not from the selection list, so the values are those of the last
    // Warenausgang_EingabePruefen.
    d.lager = WaLager;
    d.lagerort = WaLagerort;
    d.sachbearbeiter = text(s.CmbBoxWarenausgangSachbearbeiter);
    for (int i = 0; i < 10; ++i) d.bemerkungen[i] = text(s.CmbBoxWarenausgangBemerkungen[i]);
    d.kundennummer = text(s.CmbBoxWarenausgangKundennummer);
    if (QTableWidget* g = s.StringGridWASerienChargen)
        for (int zeile = 1; zeile < g->rowCount(); ++zeile)
            if (!zelle(g, zeile, 0).isEmpty()) d.serienChargen.append({zelle(g, zeile, 0), zelle(g, zeile, 1)});
    return d;
}

namespace {

// Runs after the commit, so an error here is swallowed: it must not make a booked issue look
// failed. Only the first five of the ten remarks are kept.
void bemerkungenMerken(const TWarenausgangSeite& s) {
    try {
        const auto b = [&](int i) { return text(s.CmbBoxWarenausgangBemerkungen[i]); };
        UWABemerkungenSpeichern(b(0), b(1), b(2), b(3), b(4));
    } catch (...) {
    }
}

void belegDrucken(const TWarenausgangSeite& s) {
    const QString artikel = artikelText("ARTIKELNUMMER");
    // Date and time are those the booking wrote, not those on the page, because the slip finds its
    // journal row by exactly these values.
    const QDate datum = German::toDate(WaDatum);
    if (s.ChkBoxWarenausgangDrucken && s.ChkBoxWarenausgangDrucken->isChecked())
        Warenausgang_Drucken(s, artikel, WaUhrzeit, datum);
    else if (DruckenNachfragen && Dlg::askYesNo(meldung(351)))
        Warenausgang_Drucken(s, artikel, WaUhrzeit, datum);
}

void nochEinerFragen(const TWarenausgangSeite& s) {
    if (!FrageNochEinWarenausgang) return;
    bool angehakt = false;
    // The dialog comes first in the condition, so the question appears even without a
    // seiteVorbereiten callback; a Yes then simply has no effect.
    if (UDialogNichtMehrZeigen(2, WaTextNochEiner, angehakt) && s.seiteVorbereiten) s.seiteVorbereiten();
    FrageNochEinWarenausgang = !angehakt;
    if (!FrageNochEinWarenausgang) UMeldungAbschalten(QStringLiteral("MELDUNG2"));
}

} // namespace

void Warenausgang_Buchen(const TWarenausgangSeite& s) {
    if (!WeWaBuchenErlaubt) {
        Dlg::showInformation(WaTextKeineRechte);
        return;
    }
    if (!Dlg::askYesNo(WaTextBuchenFrage)) return;
    bool gesamtUnterNull = false;
    if (Warenausgang_EingabePruefen(s, false, &gesamtUnterNull)) return;
    if (SerienChargenAktiv && Warenausgang_SerienChargenPruefen(s)) return;
    TWarenausgangDaten d = Warenausgang_SeiteLesen(s);
    // Set after the page is read, because Warenausgang_SeiteLesen starts from fresh defaults and
    // does not know the answer.
    d.gesamtUnterNull = gesamtUnterNull;
    bool bestandZuKlein = false;
    const bool gebucht = Warenausgang_Durchfuehren(d, bestandZuKlein);
    // Tested before gebucht, because a refusal is also not a commit but must keep the input. With
    // 3 at the location and 5 typed, the field now offers 3 and the rest of the page stays for
    // another try.
    if (bestandZuKlein) {
        if (s.EditWarenausgangMenge) {
            s.EditWarenausgangMenge->setText(German::number(WaLagerortbestand));
            s.EditWarenausgangMenge->setFocus();
        }
        Dlg::showInformation(WaTextAbgebrochen);
        return;
    }
    if (!gebucht) {
        Warenausgang_FelderLeeren(s);
        Dlg::showError(WaTextFehler);
        return;
    }
    // The order matters: the remarks have to be read before the fields are cleared, and the
    // question comes last because a Yes prepares the page anew, which clearing afterwards would
    // undo.
    bemerkungenMerken(s);
    belegDrucken(s);
    Warenausgang_FelderLeeren(s);
    nochEinerFragen(s);
}

bool Warenausgang_SerienChargenInGridLaden(const TWarenausgangSeite& s, const QString& Artikelnummer,
                                           const QString& Uhrzeit, const QDate& Lieferdatum) {
    QTableWidget* g = s.StringGridWASerienChargen;
    if (!g || !DataModuleMain) return false;
    try {
        TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar3, DataModuleMain->ZConMain);
        q->setSql(QStringLiteral("SELECT * FROM Seriennummern_Alt WHERE (Artikelnummer = :P1) and (Ausgangsdatum = "
                                 ":P2) and (A_Uhrzeit = :P3)"));
        q->setParam(QStringLiteral("P1"), Artikelnummer);
        // The column is compared with midnight of the day, so rows are found only if their date
        // was stored without a time of day.
        q->setParam(QStringLiteral("P2"), Lieferdatum.startOfDay());
        q->setParam(QStringLiteral("P3"), Uhrzeit);
        q->open();
        int zeile = 1;
        // Row 0 is left alone, as in the other loops over this grid. Loading ends at the last grid
        // row, since the grid is not enlarged.
        for (q->first(); !q->eof() && zeile < g->rowCount(); q->next(), ++zeile) {
            zelleSetzen(g, zeile, SerienChargenSpalte::Nummer, q->fieldByName(QStringLiteral("SERIENCHARGENNUMMER")).asString());
            zelleSetzen(g, zeile, SerienChargenSpalte::Menge,
                        German::number(q->fieldByName(QStringLiteral("MENGE")).asFloat()));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool Warenausgang_Drucken(const TWarenausgangSeite& s, const QString& Artikelnummer, const QString& Uhrzeit,
                          const QDate& Lieferdatum) {
    try {
        if (SerienChargenAktiv) {
            // The destructor empties the serial grid on every way out of this branch, including
            // the exceptions thrown below.
            struct Leeren {
                QTableWidget* g;
                ~Leeren() {
                    if (g) SerienChargen_WAGridLeeren(g);
                }
            } leeren{s.StringGridWASerienChargen};
            // The exceptions thrown in this function all end in its own catch, so the user gets
            // the same message 350 for each cause and the caller gets false.
            if (!serienbelegDrucker()) throw std::runtime_error("EinzelWaSer.lst");
            if (!Warenausgang_SerienChargenInGridLaden(s, Artikelnummer, Uhrzeit, Lieferdatum))
                throw std::runtime_error("Seriennummern_Alt");
            serienbelegDrucker()(s.StringGridWASerienChargen ? s.StringGridWASerienChargen->window() : nullptr,
                                 Artikelnummer, Lieferdatum, Uhrzeit);
            return true;
        }
        // Without serial numbers the slip is a report on the journal row, found by article, day at
        // midnight and time text together.
        if (!ReportSteuerungLiLab) throw std::runtime_error("ReportSteuerungLiLab");
        const QString sortierung = DataModuleMain ? DataModuleMain->ZQueryWarenausgaenge->sortedFields() : QString();
        ReportSteuerungLiLab->DruckenEinfach(
            QStringLiteral("Einzelwarenausgang"), QStringLiteral("EinzelWa.crd"), 1, 0,
            {QStringLiteral("SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.Artikelnummer = Stammdaten.Artikelnummer "
                            "WHERE (Ausgang.Artikelnummer = :P1) and (Ausgang.Lieferdatum = :P2) and (Ausgang.Uhrzeit "
                            "=:P3)ORDER BY Ausgang.Artikelnummer")},
            {{QStringLiteral("P1"), Artikelnummer},
             {QStringLiteral("P2"), Lieferdatum.startOfDay()},
             {QStringLiteral("P3"), Uhrzeit}},
            sortierung, false, DruckdialogZeigen, QString(), 0);
        return true;
    } catch (...) {
        Dlg::showError(meldung(350));
        return false;
    }
}

// Expects a preceding Warenausgang_EingabePruefen, which sets the location and removes a pallet
// part from the quantity. A quantity that is no number would be stored as 0.
bool Warenausgang_VorlageSpeichern(const TWarenausgangSeite& s) {
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    TBuchungsvorlage v;
    v.artikelnummer = artikelText("ARTIKELNUMMER");
    v.art = u'A';
    v.menge = UTextAlsZahl(text(s.EditWarenausgangMenge)).value_or(0);
    v.ausgang = TLagerortSchluessel{int(German::toInteger(WaLager.trimmed()).value_or(0)), WaLagerort};
    v.sachbearbeiter = text(s.CmbBoxWarenausgangSachbearbeiter);
    for (int i = 0; i < 10; ++i) v.bemerkungen[i] = text(s.CmbBoxWarenausgangBemerkungen[i]);
    try {
        // The running number follows from the template list as it is loaded: with four rows the
        // new template gets 5, with a closed list 1.
        v.lfdNummer = vorlagenAnzahl() + 1;
        v.anlagedatum = QDate::currentDate();
        // An existing template of this kind is no failure: the user is told, the result is true,
        // and the list needs no refresh because nothing was added.
        if (UBuchungsvorlageSpeichern(con, v) == TVorlageGespeichert::Vorhanden) {
            Dlg::showInformation(meldung(654));
            return true;
        }
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return false;
    }
    try {
        // The template is already stored at this point, so a failed refresh does not change the
        // result.
        if (DataModuleMain->ZQueryQuickBuch->active()) DataModuleMain->ZQueryQuickBuch->refresh();
    } catch (...) {
    }
    return true;
}
