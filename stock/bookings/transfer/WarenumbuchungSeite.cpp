/*
 * Connects the transfer page with the booking: it fills and clears the controls, checks the input,
 * proposes locations, prints the slip and stores the input as a template.
 * Warenumbuchung_EingabePruefen splits the chosen locations into the four global Wu values, and
 * both Warenumbuchung_SeiteLesen and Warenumbuchung_VorlageSpeichern take the locations from
 * there, not from the combo boxes. The check must therefore run before either of them. Controls
 * may be null in much of the code, and a missing one then reads as empty text.
 */
#include "WarenumbuchungSeite.h"

#include "bookings/receipt/WareneingangVorschlag.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>

namespace {

const QString TextMengeGroesser0 = QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Datenfeld Menge ein");
const QString TextMengeNumerisch = QStringLiteral("Bitte geben Sie einen numerischen Wert im Datenfeld Menge ein");

QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// Returns true, meaning "fault found", so a check can show the message, set the focus and leave in
// one return statement.
bool fehler(Dlg::Kind art, const QString& text, QWidget* fokus) {
    Dlg::showMessage(art, text);
    if (fokus) fokus->setFocus();
    return true;
}

QString text(const QLineEdit* e) { return e ? e->text() : QString(); }
QString text(const QComboBox* c) { return c ? c->currentText() : QString(); }

// Empties the choice but keeps the items. An editable box can also hold typed text that belongs to
// no item, so its text is emptied separately.
void comboLeeren(QComboBox* c) {
    if (!c) return;
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
}

// Empty when the article list is closed or has no row.
QString artikelnummer() {
    Db::Query* q = DataModuleMain ? DataModuleMain->ZQueryMain : nullptr;
    return q && q->active() && !q->isEmpty() ? q->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString() : QString();
}

// The entry without its stock part.
QString ohneBestand(const QString& eintrag) {
    const qsizetype marke = eintrag.indexOf(LagerortBestandMarke);
    return marke < 0 ? eintrag : eintrag.left(marke);
}

// Splits an entry into the two working values: a fault with its message and
// focus when it has no separator or its warehouse is no number.
bool ortZerlegen(QComboBox* ort, QString& lager, QString& lagerort, int ungueltig, int lagerUngueltig) {
    if (!ULagerortTextZerlegen(text(ort), lager, lagerort)) return fehler(Dlg::Kind::Error, meldung(ungueltig), ort);
    if (!German::toInteger(lager.trimmed())) return fehler(Dlg::Kind::Error, meldung(lagerUngueltig), ort);
    return false;
}

QVector<TWuLagerortZeile> eigeneOrteLesen() {
    QVector<TWuLagerortZeile> orte;
    Db::Dataset* t = DataModuleMain->ZTblLagerorte;
    if (!t->active()) return orte;
    // The walk moves the cursor of a table that views also use. The position is remembered and the
    // controls are switched off, so they do not follow each row.
    const int position = t->recNo();
    t->disableControls();
    try {
        for (t->first(); !t->eof(); t->next()) {
            // The stock is kept twice: as a number for the chart bar and as displayed text for the
            // list entry.
            const Db::Field& bestand = t->fieldByName(QStringLiteral("LAGERORTBESTAND"));
            orte.append({t->fieldByName(QStringLiteral("LAGER")).asString(), t->fieldByName(QStringLiteral("LAGERORT")).asString(),
                         t->fieldByName(QStringLiteral("GESPERRT")).asString(), bestand.asFloat(), bestand.displayText()});
        }
    } catch (...) {
    }
    // Reached after a read error too, because the catch above swallows it; otherwise the views
    // would stay switched off. The rows read so far are returned.
    t->enableControls();
    if (position > 0) t->setRecNo(position);
    return orte;
}

QVector<TWuLagerZeile> lagerLesen() {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    // The fields are read by position below, so the column order here must match TWuLagerZeile.
    q->setSql(QStringLiteral("SELECT Lager, Lagerort, Gesperrt FROM Lager"));
    q->open();
    QVector<TWuLagerZeile> lager;
    for (q->first(); !q->eof(); q->next())
        lager.append({q->field(0)->asString(), q->field(1)->asString(), q->field(2)->asString()});
    return lager;
}

void quellenVorschlagen(const TWarenumbuchungSeite& s) {
    QComboBox* quelle = s.CmbBoxWarenumbuchungLagerortAusgang;
    quelle->clear();
    if (WarenbewegungenGrafisch) {
        UGrafikSerie4Loeschen();
        UGrafikTitelSetzen(WuTextQuellenTitel);
        UGrafikMarkenZeigen(4, true);
    }
    // If reading fails, the source list stays as far as it was filled and the page remains usable.
    try {
        const TWuQuellen q = UWarenumbuchungQuellenWaehlen(eigeneOrteLesen(), lagerLesen());
        for (int i = 0; i < q.eintraege.size(); ++i) {
            // The three lists run in parallel: index i is the same location as entry, bar text and
            // bar value.
            quelle->addItem(q.eintraege[i]);
            UGrafikSerie4Hinzufuegen(q.balkenTexte[i], GrafikGruen, q.balkenWerte[i], i);
        }
    } catch (...) {
    }
    // A single possible source is chosen at once.
    if (quelle->count() == 1) quelle->setCurrentIndex(0);
}

// The rows the template list holds now (the current article's templates of
// the kind last shown).
int vorlagenAnzahl() {
    Db::Query* liste = DataModuleMain->ZQueryQuickBuch;
    if (!liste->active()) return 0;
    while (liste->canFetchMore()) liste->fetchMore();
    // This counts loaded rows only, so the loop above first fetches the rest; otherwise a long
    // list would give too small a number.
    return liste->bufferedCount();
}

} // namespace

// A location qualifies as source when its own row is not locked, the warehouse table knows it, and
// it is not locked there either.
TWuQuellen UWarenumbuchungQuellenWaehlen(const QVector<TWuLagerortZeile>& orte, const QVector<TWuLagerZeile>& lager) {
    QHash<QString, QString> gesperrt;
    for (const TWuLagerZeile& l : lager) {
        // The separator keeps pairs apart that would read the same when joined: warehouse "1" with
        // location "23" and "12" with "3".
        const QString schluessel = l.lager + u'\x1f' + l.lagerort;
        // With duplicate rows in the warehouse table, the first one decides.
        if (!gesperrt.contains(schluessel)) gesperrt.insert(schluessel, l.gesperrt);
    }
    TWuQuellen q;
    for (const TWuLagerortZeile& o : orte) {
        const auto it = gesperrt.constFind(o.lager + u'\x1f' + o.lagerort);
        if (o.gesperrt == QLatin1String("J") || it == gesperrt.constEnd() || *it == QLatin1String("J")) continue;
        QString eintrag, ohne;
        // The list entry shows the stock, the bar text does not.
        ULagerortTextMitBestand(o.lager, o.lagerort, o.bestandText, eintrag);
        ULagerortText(o.lager, o.lagerort, ohne);
        q.eintraege << eintrag;
        q.balkenTexte << ohne;
        q.balkenWerte << int(URundenGanzzahl(o.bestand));
    }
    return q;
}

bool Warenumbuchung_Vorbelegen(const TWarenumbuchungSeite& s) {
    try {
        // Without a counter transfers are not numbered, and the number field is left as it is.
        if (!USystemWert(QStringLiteral("WUNUMMER")).isNull() && s.EditWarenumbuchungNummer) {
            QString nummer;
            Warenumbuchung_NaechsteNummer(nummer);
            s.EditWarenumbuchungNummer->setText(nummer);
        }
        if (s.DateTimePckWarenumbuchungUmbuchungsdatum)
            s.DateTimePckWarenumbuchungUmbuchungsdatum->setDate(QDate::currentDate());
        // When a location may hold only one piece, the quantity is preset to 1; otherwise it
        // starts empty.
        if (s.EditWarenumbuchungMenge)
            s.EditWarenumbuchungMenge->setText(MaxMengeEinsProLagerort ? QStringLiteral("1") : QString());
        if (s.CmbBoxWarenumbuchungSachbearbeiter && s.CmbBoxWarenumbuchungSachbearbeiter->count() > 0)
            s.CmbBoxWarenumbuchungSachbearbeiter->setCurrentIndex(0);
        return true;
    } catch (...) {
        return false;
    }
}

void Warenumbuchung_FelderLeeren(const TWarenumbuchungSeite& s) {
    if (s.DateTimePckWarenumbuchungUmbuchungsdatum)
        s.DateTimePckWarenumbuchungUmbuchungsdatum->setDate(QDate::currentDate());
    for (QLineEdit* e : {s.EditWarenumbuchungMenge, s.EditWarenumbuchungNummer})
        if (e) e->clear();
    comboLeeren(s.CmbBoxWarenumbuchungSachbearbeiter);
    for (QComboBox* c : s.CmbBoxWarenumbuchungBemerkungen) comboLeeren(c);
    // Here the items go too, unlike with clerk and remarks: the source entries carry stock figures
    // that a booking makes outdated.
    for (QComboBox* c : {s.CmbBoxWarenumbuchungLagerortAusgang, s.CmbBoxWarenumbuchungLagerortEingang})
        if (c) {
            c->clear();
            if (c->isEditable()) c->setEditText(QString());
        }
}

// True means a fault was found and already shown. The first fault ends the check.
bool Warenumbuchung_EingabePruefen(const TWarenumbuchungSeite& s) {
    QLineEdit* mengeFeld = s.EditWarenumbuchungMenge;
    QComboBox* quelle = s.CmbBoxWarenumbuchungLagerortAusgang;
    QComboBox* ziel = s.CmbBoxWarenumbuchungLagerortEingang;
    const std::optional<double> menge = UTextAlsZahl(text(mengeFeld));
    // A number that is too small and a text that is no number get different messages: "-3" stops
    // here, "abc" on the next line.
    if (menge && *menge <= 0) return fehler(Dlg::Kind::Error, TextMengeGroesser0, mengeFeld);
    if (!menge) return fehler(Dlg::Kind::Error, TextMengeNumerisch, mengeFeld);
    if (text(quelle).isEmpty()) return fehler(Dlg::Kind::Error, WuTextAusgangWaehlen, quelle);
    if (text(ziel).isEmpty()) return fehler(Dlg::Kind::Error, WuTextEingangWaehlen, ziel);
    // The source entry carries its stock and the target entry does not, so the stock part is cut
    // off before comparing. Otherwise the same location would pass as two different ones.
    if (ohneBestand(text(quelle)) == text(ziel)) return fehler(Dlg::Kind::Warning, meldung(632), quelle);
    // These two calls also write the global values. A fault in the target leaves the source values
    // already set.
    if (ortZerlegen(quelle, WuAusgangslager, WuAusgangslagerort, 454, 453)) return true;
    return ortZerlegen(ziel, WuEingangslager, WuEingangslagerort, 456, 455);
}

TWarenumbuchungDaten Warenumbuchung_SeiteLesen(const TWarenumbuchungSeite& s) {
    TWarenumbuchungDaten d = Warenumbuchung_Vorgaben();
    d.artikelnummer = artikelnummer();
    d.menge = text(s.EditWarenumbuchungMenge);
    d.nummer = text(s.EditWarenumbuchungNummer);
    d.datum = s.DateTimePckWarenumbuchungUmbuchungsdatum ? s.DateTimePckWarenumbuchungUmbuchungsdatum->date()
                                                         : QDate::currentDate();
    // Taken as the input check split them; if it has not run for this input, they still belong to
    // an earlier one.
    d.ausgangslager = WuAusgangslager;
    d.ausgangslagerort = WuAusgangslagerort;
    d.eingangslager = WuEingangslager;
    d.eingangslagerort = WuEingangslagerort;
    d.sachbearbeiter = text(s.CmbBoxWarenumbuchungSachbearbeiter);
    for (int i = 0; i < 10; ++i) d.bemerkungen[i] = text(s.CmbBoxWarenumbuchungBemerkungen[i]);
    return d;
}

namespace {

// Stores the first five of the ten remarks. An error is ignored, since the transfer is already
// booked.
void bemerkungenMerken(const TWarenumbuchungSeite& s) {
    try {
        const auto b = [&](int i) { return text(s.CmbBoxWarenumbuchungBemerkungen[i]); };
        UWUBemerkungenSpeichern(b(0), b(1), b(2), b(3), b(4));
    } catch (...) {
    }
}

void belegDrucken(const TWarenumbuchungSeite& s) {
    const QString artikel = artikelnummer();
    // The date comes from the text of the booking just made, because together with WuUhrzeit it
    // must match the journal row.
    const QDate datum = German::toDate(WuDatum);
    // A checked box prints without asking. Otherwise the question appears only if
    // DruckenNachfragen is set, and a no prints nothing.
    if (s.ChkBoxWarenumbuchungDrucken && s.ChkBoxWarenumbuchungDrucken->isChecked())
        Warenumbuchung_Drucken(artikel, WuUhrzeit, datum);
    else if (DruckenNachfragen && Dlg::askYesNo(meldung(451)))
        Warenumbuchung_Drucken(artikel, WuUhrzeit, datum);
}

void nochEineFragen(const TWarenumbuchungSeite& s) {
    if (!FrageNochEineWarenumbuchung) return;
    bool angehakt = false;
    if (UDialogNichtMehrZeigen(2, WuTextNochEine, angehakt) && s.seiteVorbereiten) s.seiteVorbereiten();
    // The tick counts whatever the answer was: someone who declines another transfer can still
    // turn the question off.
    FrageNochEineWarenumbuchung = !angehakt;
    if (!FrageNochEineWarenumbuchung) UMeldungAbschalten(QStringLiteral("MELDUNG3"));
}

} // namespace

void Warenumbuchung_Buchen(const TWarenumbuchungSeite& s) {
    if (!WeWaBuchenErlaubt) {
        Dlg::showInformation(WuTextKeineRechte);
        return;
    }
    if (!Dlg::askYesNo(WuTextBuchenFrage)) return;
    // The check has already shown its message, so nothing more is reported here.
    if (Warenumbuchung_EingabePruefen(s)) return;
    TWarenumbuchungDaten d = Warenumbuchung_SeiteLesen(s);
    // On failure the fields are not cleared, so the user can correct the input and book again.
    if (!Warenumbuchung_Durchfuehren(d)) {
        Dlg::showError(WuTextFehler);
        return;
    }
    // Remarks are read from the fields, so they must be saved before clearing. The question for
    // another transfer comes last, because a yes prepares the page anew and clearing afterwards
    // would wipe that.
    bemerkungenMerken(s);
    belegDrucken(s);
    Warenumbuchung_FelderLeeren(s);
    nochEineFragen(s);
}

void Warenumbuchung_LagerortVorschlag(const TWarenumbuchungSeite& s) {
    if (!DataModuleMain || !s.CmbBoxWarenumbuchungLagerortAusgang || !s.CmbBoxWarenumbuchungLagerortEingang) return;
    quellenVorschlagen(s);
    try {
        // A failure here leaves the source proposals in place, and the reset below still runs.
        ULagerortVorschlagFuellen(s.CmbBoxWarenumbuchungLagerortEingang, AnzahlZugLagerorteWU);
    } catch (...) {
    }
    // lagerLesen works on the shared query ZQueryVar2, so it is put back to its basic state for
    // the next user.
    UZQueryVar2Grundstellung();
}

int Warenumbuchung_EigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v) {
    const int balken = UEigeneLagerorteVorschlagen(e, v);
    // Remembered beyond the call: Warenumbuchung_LagerortVorschlag passes this count on when it
    // fills the target list.
    AnzahlZugLagerorteWU = v.anzahlEigene;
    return balken;
}

int Warenumbuchung_EigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v) {
    // The index is built from the rows of the same input, so both describe the same locations.
    const int balken = UEigeneFreieLagerorteVorschlagen(e, UVorschlagIndex(e.zeilen), v);
    AnzahlZugLagerorteWU = v.anzahlEigene;
    return balken;
}

bool Warenumbuchung_Drucken(const QString& Artikelnummer, const QString& Uhrzeit, const QDate& Umbuchdatum) {
    try {
        // Thrown into the catch below, so a missing report control gives the same message as a
        // failed print.
        if (!ReportSteuerungLiLab) throw std::runtime_error("ReportSteuerungLiLab");
        // The slip is given the sort order of the journal list.
        const QString sortierung = DataModuleMain ? DataModuleMain->ZQueryWarenumbuchungen->sortedFields() : QString();
        ReportSteuerungLiLab->DruckenEinfach(
            QStringLiteral("Einzelwarenumbuchung"), QStringLiteral("EinzelWu.crd"), 1, 0,
            {QStringLiteral("SELECT * FROM Umbuch JOIN Stammdaten ON Umbuch.Artikelnummer = Stammdaten.Artikelnummer "
                            "WHERE (Umbuch.Artikelnummer = :P1) and (Umbuch.Umbuchdatum = :P2) and (Umbuch.Uhrzeit "
                            "=:P3)ORDER BY Umbuch.Artikelnummer")},
            {{QStringLiteral("P1"), Artikelnummer},
             {QStringLiteral("P2"), Umbuchdatum.startOfDay()},
             {QStringLiteral("P3"), Uhrzeit}},
            sortierung, false, DruckdialogZeigen, QString(), 0);
        return true;
    } catch (...) {
        Dlg::showError(meldung(450));
        return false;
    }
}

bool Warenumbuchung_VorlageSpeichern(const TWarenumbuchungSeite& s) {
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    TBuchungsvorlage v;
    v.artikelnummer = artikelnummer();
    v.art = u'U';
    // A template may be incomplete: a quantity that is no number is stored as 0, where the booking
    // would refuse it.
    v.menge = UTextAlsZahl(text(s.EditWarenumbuchungMenge)).value_or(0);
    v.ausgang = TLagerortSchluessel{int(German::toInteger(WuAusgangslager.trimmed()).value_or(0)), WuAusgangslagerort};
    v.eingang = TLagerortSchluessel{int(German::toInteger(WuEingangslager.trimmed()).value_or(0)), WuEingangslagerort};
    v.sachbearbeiter = text(s.CmbBoxWarenumbuchungSachbearbeiter);
    for (int i = 0; i < 10; ++i) v.bemerkungen[i] = text(s.CmbBoxWarenumbuchungBemerkungen[i]);
    try {
        // Inside the try, because counting may still fetch rows from the database. Three loaded
        // templates give number 4.
        v.lfdNummer = vorlagenAnzahl() + 1;
        v.anlagedatum = QDate::currentDate();
        // An existing template counts as success: the user is informed and no list refresh is
        // needed.
        if (UBuchungsvorlageSpeichern(con, v) == TVorlageGespeichert::Vorhanden) {
            Dlg::showInformation(meldung(654));
            return true;
        }
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return false;
    }
    try {
        // The template is stored by now, so a failed refresh is ignored.
        if (DataModuleMain->ZQueryQuickBuch->active()) DataModuleMain->ZQueryQuickBuch->refresh();
    } catch (...) {
    }
    return true;
}
