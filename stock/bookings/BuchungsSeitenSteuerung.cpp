// The booking pages: entering, booking, discarding and the handlers around
// them; while the quantity field of the booking page shown has the focus,
// one wheel step changes it by one; the movement grids' colours and the
// question to store their layout on a right click.
#include "BuchungsSeitenSteuerung.h"

#include "text/GermanFormat.h"
#include "articles/ArtikelSeitenSteuerung.h"
#include "bookings/receipt/WareneingangSeite.h"
#include "bookings/receipt/WareneingangVorschlag.h"
#include "bookings/serials/SerienChargen.h"
#include "bookings/templates/QuickbuchFormular.h"
#include "bookings/templates/WareneingangVorlage.h"
#include "datamodule/DataModuleMain.h"
#include "reports/ReportSteuerungLiLab.h"
#include "report/Project.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityGrafik.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QString katalogtext(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// Null entries are skipped, so a caller may list buttons that its page does not have.
void aktivieren(std::initializer_list<QAbstractButton*> knoepfe, bool an) {
    for (QAbstractButton* k : knoepfe)
        if (k) k->setEnabled(an);
}

void zeigen(std::initializer_list<QWidget*> felder, bool an) {
    for (QWidget* w : felder)
        if (w) w->setVisible(an);
}

QString artikelWert(const char* spalte) {
    Db::Query* q = DataModuleMain ? DataModuleMain->ZQueryMain : nullptr;
    if (!q || !q->active() || q->isEmpty()) return QString();
    return q->value(QLatin1String(spalte)).toString();
}

// Loads a page's grid layout the first time in a run; a failed load leaves
// its flag unset, so the next change tries again.
void layoutEinmalLaden(const QString& tabKz, bool& geladen) {
    if (geladen) return;
    geladen = UFeldpositionenLaden(tabKz);
}

} // namespace

// --- drawing and keys of the input fields ------------------------------------------------

void ULagerortEintragZeichnen(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              int eigene) {
    // The first eigene rows are painted green, the rest in the base colour of the list: with
    // eigene = 2, rows 0 and 1 are green and row 2 onwards is not; with 0 no row is green. The
    // count therefore relies on the proposal putting those locations at the top.
    const QWidget* box = option.widget;
    const QPalette pal = box ? box->palette() : option.palette;
    const QColor hintergrund = index.row() < eigene ? QColor(0, 255, 0) : pal.color(QPalette::Base);
    // save and restore bracket the changed pen and font, since the view goes on to paint other
    // rows with the same painter.
    painter->save();
    painter->fillRect(option.rect, hintergrund);
    painter->setPen(pal.color(QPalette::Text));
    painter->setFont(option.font);
    const QRect text = option.rect.adjusted(2, 1, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// Keeps the drawing function by value and calls it for each entry. It must not be empty, as
// calling an empty std::function throws std::bad_function_call.
TLagerortDelegate::TLagerortDelegate(
    std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> zeichnen, QObject* parent)
    : QStyledItemDelegate(parent), m_zeichnen(std::move(zeichnen)) {}

void TLagerortDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    m_zeichnen(painter, option, index);
}

// True means that the key is to be swallowed. Keys without text, such as the arrows, give an empty
// string and pass. Only the first character is judged: "7", backspace and the decimal sign of
// German::locale() pass, "x" is discarded.
bool UPreistasteVerwerfen(const QString& zeichen) {
    if (zeichen.isEmpty()) return false;
    const QChar c = zeichen.at(0);
    // isDigit() also accepts the digits of other scripts, so the limit of 128 narrows it to 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128) return false;
    if (c == u'\b') return false;
    return c != German::locale().decimalPoint().at(0);
}

// One wheel step on the text of a quantity field. Empty text becomes "1" in both directions, and
// text that is not a number gives nullopt, which the callers take as no change. Up adds 1; down
// takes 1 off only above 1, so 3 becomes 2 and 1.5 becomes 0.5, while 1 and 0.5 stay as they are.
std::optional<QString> UMengeSchritt(const QString& menge, bool hoch) {
    if (menge.isEmpty()) return QStringLiteral("1");
    const std::optional<double> zahl = UTextAlsZahl(menge);
    if (!zahl) return std::nullopt;
    double wert = *zahl;
    if (hoch) wert += 1;
    else if (wert > 1) wert -= 1;
    return German::number(wert);
}

namespace {
// The receipt page prints its serial list and labels through the report
// control; without one (no start window yet) nothing is printed.
TBuchungsDruckwege buchungsDruckwege() {
    // The lambdas that print look at ReportSteuerungLiLab when they are called, not when they are
    // registered, so BuchungsSeitenAnmelden may run before the report control exists.
    TBuchungsDruckwege wege;
    wege.serienChargenWeListe = [](QWidget* parent, const QString& artikelnummer, const QDate& datum,
                                   const QString& uhrzeit, int zeilen) {
        if (!ReportSteuerungLiLab) return;
        // The window and the variables have to be in place before Report_Liste_Drucken starts, as
        // that call itself gets neither the article nor the parent.
        DruckFensterHandle = parent;
        ReportSteuerungLiLab->SerienChargenWE_Variable(artikelnummer, datum, uhrzeit);
        ReportSteuerungLiLab->Report_Liste_Drucken(1, QStringLiteral("EinzelWeSer.lst"), true, zeilen);
    };
    wege.etikettenAnzahlSetzen = [](const QString& anzahl) {
        if (ReportSteuerungLiLab) ReportSteuerungLiLab->MEditAnzahlEtiketten->setText(anzahl);
    };
    wege.etikettenZaehlerZuruecksetzen = [] { EtikettenZaehler = 0; };
    wege.stuecklisteMengeSetzen = [](const QString& menge) { StuecklisteMenge = menge; };
    return wege;
}

// The serial slip: the grid's lines 1 to 100 with preview.
void warenausgangSerienbelegDrucken(QWidget* parent, const QString& artikelnummer, const QDate& datum,
                                    const QString& uhrzeit) {
    // Unlike the receipt's list above, this one throws without a report control, so the caller
    // learns that no slip was printed.
    if (!ReportSteuerungLiLab) throw std::runtime_error("ReportSteuerungLiLab");
    DruckFensterHandle = parent;
    ReportSteuerungLiLab->SerienChargenWA_Variable(artikelnummer, datum, uhrzeit);
    ReportSteuerungLiLab->Report_Liste_Drucken(2, QStringLiteral("EinzelWaSer.lst"), true, 100);
}
} // namespace

// Enters what other modules look up by key or callback: the three journals with their grids under
// WE, WA and WU, the template window, the print ways of the receipt and the serial slip of the
// issue. The layout calls further down use the same three keys, so keep them alike.
void BuchungsSeitenAnmelden() {
    UTabellenansichtAnmelden(
        {"WE", "DataModuleMain", "ZQueryWareneingaenge", "HauptFormular.DBGridWareneingaenge", 404});
    UTabellenansichtAnmelden(
        {"WA", "DataModuleMain", "ZQueryWarenausgaenge", "HauptFormular.DBGridWarenausgaenge", 363});
    UTabellenansichtAnmelden(
        {"WU", "DataModuleMain", "ZQueryWarenumbuchungen", "HauptFormular.DBGridWarenumbuchungen", 219});
    QuickbuchFormularAnmelden();
    UBuchungsDruckwegeAnmelden(buchungsDruckwege());
    UWarenausgangSerienbelegAnmelden(warenausgangSerienbelegDrucken);
}

// Runs the handler inside Dlg::guarded, so that an exception does not leave the slot into Qt's
// event loop. The lambda takes no arguments, which lets one form serve signals that carry
// different ones, such as currentChanged(int) and textChanged(QString). With this as the context
// object, Qt drops the connection when the object is destroyed.
template <class Sender, class Signal>
void TBuchungsSeitenSteuerung::verbinden(Sender* sender, Signal signal, void (TBuchungsSeitenSteuerung::*handler)()) {
    connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
}

// Connects the grids, buttons and fields first and registers the object with TEreignisse after
// that, so other windows find it only once it is wired. The serial number grids are registered as
// a pair or not at all. m_s holds widgets that this class uses but does not delete.
TBuchungsSeitenSteuerung::TBuchungsSeitenSteuerung(const TBuchungsSeiten& seiten, QObject* parent)
    : QObject(parent), m_s(seiten) {
    gridsVerbinden();
    knoepfeVerbinden();
    felderVerbinden();
    if (m_s.StringGridWESerienChargen && m_s.StringGridWASerienChargen)
        SerienChargenAnmelden(m_s.StringGridWESerienChargen, m_s.StringGridWASerienChargen);
    // The casts choose the interface under which the view is registered; the destructor has to use
    // the same two.
    TEreignisse::instanz().sichtAnmelden(static_cast<TGrafikSeitenSicht*>(this));
    TEreignisse::instanz().sichtAnmelden(static_cast<TQuickbuchSeitenSicht*>(this));
    connect(&TEreignisse::instanz(), &TEreignisse::lagerorteBearbeitet, this, &TBuchungsSeitenSteuerung::LagerorteBearbeitet);
}

// Takes both views out again, or TEreignisse would keep pointers to a destroyed object.
TBuchungsSeitenSteuerung::~TBuchungsSeitenSteuerung() {
    TEreignisse::instanz().sichtAbmelden(static_cast<TGrafikSeitenSicht*>(this));
    TEreignisse::instanz().sichtAbmelden(static_cast<TQuickbuchSeitenSicht*>(this));
}

// The result holds the widgets, not their values: whoever gets it works on the live fields of the
// pages.
TGrafikSeitenfelder TBuchungsSeitenSteuerung::grafikSeitenfelder() const {
    TGrafikSeitenfelder f;
    f.CmbBoxWareneingangLagerort = m_s.CmbBoxWareneingangLagerort;
    f.EditWareneingangMenge = m_s.EditWareneingangMenge;
    f.CmbBoxWarenausgangLagerort = m_s.CmbBoxWarenausgangLagerort;
    f.EditWarenausgangMenge = m_s.EditWarenausgangMenge;
    f.CmbBoxWarenumbuchungLagerortAusgang = m_s.CmbBoxWarenumbuchungLagerortAusgang;
    f.CmbBoxWarenumbuchungLagerortEingang = m_s.CmbBoxWarenumbuchungLagerortEingang;
    f.EditWarenumbuchungMenge = m_s.EditWarenumbuchungMenge;
    return f;
}

void TBuchungsSeitenSteuerung::Wareneingang_LagerortVorschlag() {
    ::Wareneingang_LagerortVorschlag(m_s.CmbBoxWareneingangLagerort);
}

void TBuchungsSeitenSteuerung::gridsVerbinden() {
    UFeldpositionenGridAnmelden(QStringLiteral("WE"), m_s.DBGridWareneingaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WA"), m_s.DBGridWarenausgaenge);
    UFeldpositionenGridAnmelden(QStringLiteral("WU"), m_s.DBGridWarenumbuchungen);

    Db::DataSource* we = DataModuleMain ? DataModuleMain->DataSrcWareneingaenge : nullptr;
    Db::DataSource* wa = DataModuleMain ? DataModuleMain->DataSrcWarenausgaenge : nullptr;
    Db::DataSource* wu = DataModuleMain ? DataModuleMain->DataSrcWarenumbuchungen : nullptr;
    // The date column differs: receipts and issues have LIEFERDATUM, transfers have UMBUCHDATUM.
    // The print handlers below read the same columns.
    UGridFarbenSetzen(m_s.DBGridWareneingaenge, we, "LIEFERDATUM");
    UGridFarbenSetzen(m_s.DBGridWarenausgaenge, wa, "LIEFERDATUM");
    UGridFarbenSetzen(m_s.DBGridWarenumbuchungen, wu, "UMBUCHDATUM");

    verbinden(m_s.DBGridWareneingaenge, &Widgets::TDBGrid::rightClicked,
              &TBuchungsSeitenSteuerung::DBGridWareneingaengeMouseDown);
    verbinden(m_s.DBGridWarenausgaenge, &Widgets::TDBGrid::rightClicked,
              &TBuchungsSeitenSteuerung::DBGridWarenausgaengeMouseDown);
    verbinden(m_s.DBGridWarenumbuchungen, &Widgets::TDBGrid::rightClicked,
              &TBuchungsSeitenSteuerung::DBGridWarenumbuchungenMouseDown);
}

// --- the quantity under the mouse wheel ------------------------------------------------

QLineEdit* TBuchungsSeitenSteuerung::MausradMengenfeld() const {
    // Picks the quantity field of the page shown and returns it only while it has the focus. A
    // null result tells the wheel handlers that the step is not meant for a quantity, for instance
    // while another field of the same page is being edited.
    QWidget* seite = m_s.PageCtrlMain->currentWidget();
    QLineEdit* feld = seite == m_s.TabSheetWareneingang     ? m_s.EditWareneingangMenge
                      : seite == m_s.TabSheetWarenausgang   ? m_s.EditWarenausgangMenge
                      : seite == m_s.TabSheetWarenumbuchung ? m_s.EditWarenumbuchungMenge
                                                            : nullptr;
    return feld && feld->hasFocus() ? feld : nullptr;
}

double TBuchungsSeitenSteuerung::artikelLagerbestand() const {
    return DataModuleMain->ZQueryMain->value(QStringLiteral("LAGERBESTAND")).toDouble();
}

void TBuchungsSeitenSteuerung::mengeFaerben(QLineEdit* feld, bool rot) {
    QPalette pal = feld->palette();
    // Back to normal means the base colour of the window, not a remembered colour of the field.
    pal.setColor(QPalette::Base, rot ? QColor(Qt::red) : m_s.fenster->palette().color(QPalette::Base));
    feld->setPalette(pal);
}

void TBuchungsSeitenSteuerung::MengeErhoehen() {
    // The raised quantity is written even beyond the stock; the red field is only a warning. With
    // a stock of 5, the step from 5 to 6 on the issue page turns the field red, while the receipt
    // page goes on without colour. setText also fires textChanged, so the page's buttons follow
    // the new text through mengeGeaendert.
    QLineEdit* feld = MausradMengenfeld();
    if (!feld) return;
    const auto neu = UMengeSchritt(feld->text(), true);
    if (!neu) return;
    feld->setText(*neu);
    // A receipt adds to the stock; issues and transfers cannot take more
    // than the article holds.
    if (feld != m_s.EditWareneingangMenge && UTextAlsZahl(*neu).value_or(0) > artikelLagerbestand())
        mengeFaerben(feld, true);
}

// Takes the red away only once the quantity fits the stock again: with a stock of 5, the step from
// 7 to 6 leaves the field red and the step from 6 to 5 clears it.
void TBuchungsSeitenSteuerung::MengeVerringern() {
    QLineEdit* feld = MausradMengenfeld();
    if (!feld) return;
    const auto neu = UMengeSchritt(feld->text(), false);
    if (!neu) return;
    feld->setText(*neu);
    if (UTextAlsZahl(*neu).value_or(0) <= artikelLagerbestand()) mengeFaerben(feld, false);
}

// The result tells the caller whether the wheel was meant for a quantity field. It is taken before
// the step, so it stays true when the step fails or the text is not a number.
bool TBuchungsSeitenSteuerung::FormMouseWheelUp() {
    const bool wirkt = MausradMengenfeld() != nullptr;
    try {
        MengeErhoehen();
    } catch (...) {
    }
    return wirkt;
}

bool TBuchungsSeitenSteuerung::FormMouseWheelDown() {
    const bool wirkt = MausradMengenfeld() != nullptr;
    try {
        MengeVerringern();
    } catch (...) {
    }
    return wirkt;
}

// --- right click: store the layout -------------------------------------------------------

// The receipt and issue grids offer it only while they show the movements.
void TBuchungsSeitenSteuerung::DBGridWareneingaengeMouseDown() {
    // Index 0 is the view of the movements. While the serial numbers are shown the grid has
    // another data source, and storing would put its columns under the WE layout of the movements.
    if (m_s.RadioGrpWETabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WE"));
}

void TBuchungsSeitenSteuerung::DBGridWarenausgaengeMouseDown() {
    if (m_s.RadioGrpWATabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WA"));
}

// The transfer page has no switch between two views, so there is nothing to check before the
// question.
void TBuchungsSeitenSteuerung::DBGridWarenumbuchungenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WU"));
}

// --- connections ---------------------------------------------------------------------------

void TBuchungsSeitenSteuerung::knoepfeVerbinden() {
    using S = TBuchungsSeitenSteuerung;
    // One table for all buttons: a new button needs a line here and a handler without parameters.
    // The loop below leaves out null entries, so a page may lack a button.
    const std::pair<QAbstractButton*, void (S::*)()> knoepfe[] = {
        {m_s.SpeedBtnEingangSpeichern, &S::SpeedBtnEingangSpeichernClick},
        {m_s.SpeedBtnWarenausgangSpeichern, &S::SpeedBtnWarenausgangSpeichernClick},
        {m_s.SpeedBtnWarenumbuchungSpeichern, &S::SpeedBtnWarenumbuchungSpeichernClick},
        {m_s.SpeedBtnEingangCancel, &S::SpeedBtnEingangCancelClick},
        {m_s.SpeedBtnWarenausgangCancel, &S::SpeedBtnWarenausgangCancelClick},
        {m_s.SpeedBtnWarenumbuchungCancel, &S::SpeedBtnWarenumbuchungCancelClick},
        {m_s.SpeedBtnEingangDrucken, &S::SpeedBtnEingangDruckenClick},
        {m_s.SpeedBtnAusgangDrucken, &S::SpeedBtnAusgangDruckenClick},
        {m_s.SpeedBtnUmbuchungDrucken, &S::SpeedBtnUmbuchungDruckenClick},
        {m_s.SpeedBtnEingangVorlage, &S::SpeedBtnEingangVorlageClick},
        {m_s.SpeedBtnAusgangVorlage, &S::SpeedBtnAusgangVorlageClick},
        {m_s.SpeedBtnWarenumbuchungVorlage, &S::SpeedBtnWarenumbuchungVorlageClick},
        {m_s.SpeedBtnWareneingangGrafik, &S::SpeedBtnWareneingangGrafikClick},
        {m_s.SpeedBtnWarenausgangGrafik, &S::SpeedBtnWarenausgangGrafikClick},
        {m_s.SpeedBtnWarenumbuchungAusgangslagerortGrafik, &S::SpeedBtnWarenumbuchungAusgangslagerortGrafikClick},
        {m_s.SpeedBtnWarenumbuchungEingangslagerortGrafik, &S::SpeedBtnWarenumbuchungEingangslagerortGrafikClick},
        {m_s.SpeedBtnWareneingangAktuelleKdnrKopieren, &S::SpeedBtnWareneingangAktuelleKdnrKopierenClick},
        {m_s.SpeedBtnWarenausgangAktuelleKdnrKopieren, &S::SpeedBtnWarenausgangAktuelleKdnrKopierenClick},
        {m_s.SpeedBtnWASNInWarenausgang, &S::SpeedBtnWASNInWarenausgangClick},
        {m_s.SpeedBtnEingangEtikettenDrucken, &S::SpeedBtnEingangEtikettenDruckenClick},
        {m_s.SpeedBtnStuecklistePruefen, &S::SpeedBtnStuecklistePruefenClick},
    };
    for (const auto& [knopf, handler] : knoepfe)
        if (knopf) verbinden(knopf, &QAbstractButton::clicked, handler);
}

void TBuchungsSeitenSteuerung::felderVerbinden() {
    using S = TBuchungsSeitenSteuerung;
    // Each change of page runs through PageCtrlMainChange; quickbuchSeiteVorbereiten relies on
    // this connection.
    if (m_s.PageCtrlMain) verbinden(m_s.PageCtrlMain, &QTabWidget::currentChanged, &S::PageCtrlMainChange);
    // textChanged is used and not textEdited, because the buttons also have to follow when code
    // sets the quantity, as a wheel step or a serial number taken over does.
    if (m_s.EditWareneingangMenge)
        verbinden(m_s.EditWareneingangMenge, &QLineEdit::textChanged, &S::EditWareneingangMengeChange);
    if (m_s.EditWarenausgangMenge)
        verbinden(m_s.EditWarenausgangMenge, &QLineEdit::textChanged, &S::EditWarenausgangMengeChange);
    if (m_s.EditWarenumbuchungMenge)
        verbinden(m_s.EditWarenumbuchungMenge, &QLineEdit::textChanged, &S::EditWarenumbuchungMengeChange);
    if (m_s.RadioGrpWETabellenansichtUmschalter)
        verbinden(m_s.RadioGrpWETabellenansichtUmschalter, &Widgets::TDBRadioGroup::changed,
                  &S::RadioGrpWETabellenansichtUmschalterClick);
    if (m_s.RadioGrpWATabellenansichtUmschalter)
        verbinden(m_s.RadioGrpWATabellenansichtUmschalter, &Widgets::TDBRadioGroup::changed,
                  &S::RadioGrpWATabellenansichtUmschalterClick);
    // The filter sees a key press before the field does, and eventFilter decides whether the field
    // gets it.
    for (QLineEdit* preis : {m_s.EditWareneingangPreis, m_s.EditWarenausgangPreis})
        if (preis) preis->installEventFilter(this);

    // Remark fields 1 to 5 refill their history each time they drop down.
    const std::pair<QChar, const std::array<QComboBox*, 10>*> seiten[] = {
        {u'E', &m_s.CmbBoxWareneingangBemerkungen},
        {u'A', &m_s.CmbBoxWarenausgangBemerkungen},
        {u'U', &m_s.CmbBoxWarenumbuchungBemerkungen}};
    // Of the ten boxes in each array only the first five are connected. qobject_cast gives null
    // for an empty place or a plain combo box, and these are skipped. seite and feld are captured
    // by copy, as the local array seiten ends with this function.
    for (const auto& [seite, boxen] : seiten)
        for (int feld = 1; feld <= 5; ++feld)
            if (auto* box = qobject_cast<Widgets::TDBComboBox*>((*boxen)[size_t(feld - 1)]))
                connect(box, &Widgets::TDBComboBox::dropDown, this, [this, seite, feld] {
                    Dlg::guarded([this, seite, feld] { BemerkungenDropDown(seite, feld); });
                });

    // A view does not take ownership of its delegate, so the combo box is made the parent and
    // deletes it. The lambda leads through this to the draw handler, which reads the count of
    // green rows at each paint; the colours therefore follow a new proposal without a new
    // delegate.
    if (m_s.CmbBoxWareneingangLagerort)
        m_s.CmbBoxWareneingangLagerort->view()->setItemDelegate(new TLagerortDelegate(
            [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
                CmbBoxWareneingangLagerortDrawItem(p, o, i);
            },
            m_s.CmbBoxWareneingangLagerort));
    if (m_s.CmbBoxWarenumbuchungLagerortEingang)
        m_s.CmbBoxWarenumbuchungLagerortEingang->view()->setItemDelegate(new TLagerortDelegate(
            [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
                CmbBoxWarenumbuchungLagerortEingangDrawItem(p, o, i);
            },
            m_s.CmbBoxWarenumbuchungLagerortEingang));
}

// A true result swallows the key press. Both price fields share one handler, and events of other
// objects or of other types take the normal way.
bool TBuchungsSeitenSteuerung::eventFilter(QObject* objekt, QEvent* e) {
    if (e->type() == QEvent::KeyPress &&
        (objekt == m_s.EditWareneingangPreis || objekt == m_s.EditWarenausgangPreis))
        return EditWareneingangPreisKeyPress(static_cast<QKeyEvent*>(e));
    return QObject::eventFilter(objekt, e);
}

// --- the views the template window and the chart use ------------------------------------

TWareneingangFelder TBuchungsSeitenSteuerung::wareneingangFelder() const {
    // Built anew for each call from m_s; the receipt functions take their widgets from it and need
    // not know this class.
    TWareneingangFelder f;
    f.EditWareneingangNummer = m_s.EditWareneingangNummer;
    f.DateTimePckWareneingangEingangsdatum = m_s.DateTimePckWareneingangEingangsdatum;
    f.EditWareneingangMenge = m_s.EditWareneingangMenge;
    f.EditWareneingangPreis = m_s.EditWareneingangPreis;
    f.CmbBoxWareneingangSachbearbeiter = m_s.CmbBoxWareneingangSachbearbeiter;
    f.CmbBoxWareneingangBemerkungen = m_s.CmbBoxWareneingangBemerkungen;
    f.CmbBoxWareneingangKundennummer = m_s.CmbBoxWareneingangKundennummer;
    f.StringGridWESerienChargen = m_s.StringGridWESerienChargen;
    f.CmbBoxWareneingangLagerort = m_s.CmbBoxWareneingangLagerort;
    f.ChkBoxWareneingangDrucken = m_s.ChkBoxWareneingangDrucken;
    return f;
}

// Besides the widgets the issue gets two functions, one that leads back to PageCtrlMainChange and
// one that looks up a customer. The first captures this, so the result must not be used after the
// object is gone. The receipt gets the same callback as an argument of Wareneingang_Buchen
// instead.
TWarenausgangSeite TBuchungsSeitenSteuerung::warenausgangSeite() {
    TWarenausgangSeite f;
    f.EditWarenausgangNummer = m_s.EditWarenausgangNummer;
    f.DateTimePckWarenausgangAusgangsdatum = m_s.DateTimePckWarenausgangAusgangsdatum;
    f.EditWarenausgangMenge = m_s.EditWarenausgangMenge;
    f.EditWarenausgangPreis = m_s.EditWarenausgangPreis;
    f.CmbBoxWarenausgangLagerort = m_s.CmbBoxWarenausgangLagerort;
    f.CmbBoxWarenausgangSachbearbeiter = m_s.CmbBoxWarenausgangSachbearbeiter;
    f.CmbBoxWarenausgangBemerkungen = m_s.CmbBoxWarenausgangBemerkungen;
    f.CmbBoxWarenausgangKundennummer = m_s.CmbBoxWarenausgangKundennummer;
    f.StringGridWASerienChargen = m_s.StringGridWASerienChargen;
    f.RadioGrpWATabellenansichtUmschalter = m_s.RadioGrpWATabellenansichtUmschalter;
    f.ChkBoxWarenausgangDrucken = m_s.ChkBoxWarenausgangDrucken;
    f.seiteVorbereiten = [this] { PageCtrlMainChange(); };
    f.kundeVorhanden = UKKundeVorhanden;
    return f;
}

// Here too the callback ties the result to the life of this object. A transfer has two location
// boxes, one for each side, and carries no price or customer.
TWarenumbuchungSeite TBuchungsSeitenSteuerung::warenumbuchungSeite() {
    TWarenumbuchungSeite f;
    f.EditWarenumbuchungNummer = m_s.EditWarenumbuchungNummer;
    f.DateTimePckWarenumbuchungUmbuchungsdatum = m_s.DateTimePckWarenumbuchungUmbuchungsdatum;
    f.EditWarenumbuchungMenge = m_s.EditWarenumbuchungMenge;
    f.CmbBoxWarenumbuchungSachbearbeiter = m_s.CmbBoxWarenumbuchungSachbearbeiter;
    f.CmbBoxWarenumbuchungBemerkungen = m_s.CmbBoxWarenumbuchungBemerkungen;
    f.CmbBoxWarenumbuchungLagerortAusgang = m_s.CmbBoxWarenumbuchungLagerortAusgang;
    f.CmbBoxWarenumbuchungLagerortEingang = m_s.CmbBoxWarenumbuchungLagerortEingang;
    f.ChkBoxWarenumbuchungDrucken = m_s.ChkBoxWarenumbuchungDrucken;
    f.seiteVorbereiten = [this] { PageCtrlMainChange(); };
    return f;
}

// 'A' gives the issue page, 'U' the transfer page and any other letter the receipt page.
// lagerortEingang is set for 'U' alone, where lagerort is the location the goods leave.
TQuickbuchSeite TBuchungsSeitenSteuerung::quickbuchSeite(QChar art) const {
    TQuickbuchSeite s;
    if (art == u'A') {
        s.menge = m_s.EditWarenausgangMenge;
        s.sachbearbeiter = m_s.CmbBoxWarenausgangSachbearbeiter;
        s.lagerort = m_s.CmbBoxWarenausgangLagerort;
        s.bemerkungen = m_s.CmbBoxWarenausgangBemerkungen;
        s.bemerkungsTitel = m_s.LblWarenausgangNameBemerkung;
    } else if (art == u'U') {
        s.menge = m_s.EditWarenumbuchungMenge;
        s.sachbearbeiter = m_s.CmbBoxWarenumbuchungSachbearbeiter;
        s.lagerort = m_s.CmbBoxWarenumbuchungLagerortAusgang;
        s.lagerortEingang = m_s.CmbBoxWarenumbuchungLagerortEingang;
        s.bemerkungen = m_s.CmbBoxWarenumbuchungBemerkungen;
        s.bemerkungsTitel = m_s.LblWarenumbuchungNameBemerkung;
    } else {
        s.menge = m_s.EditWareneingangMenge;
        s.sachbearbeiter = m_s.CmbBoxWareneingangSachbearbeiter;
        s.lagerort = m_s.CmbBoxWareneingangLagerort;
        s.bemerkungen = m_s.CmbBoxWareneingangBemerkungen;
        s.bemerkungsTitel = m_s.LblWareneingangNameBemerkung;
    }
    return s;
}

// When this returns, the page for the letter is in front and prepared: setCurrentWidget emits
// currentChanged, and the connected slot runs at once. Calling PageCtrlMainChange in both cases
// would prepare a newly shown page twice.
void TBuchungsSeitenSteuerung::quickbuchSeiteVorbereiten(QChar art) {
    QWidget* seite = art == u'A'   ? m_s.TabSheetWarenausgang
                     : art == u'U' ? m_s.TabSheetWarenumbuchung
                                   : m_s.TabSheetWareneingang;
    // Changing the page prepares it; a page already shown is prepared here.
    if (m_s.PageCtrlMain->currentWidget() != seite) m_s.PageCtrlMain->setCurrentWidget(seite);
    else PageCtrlMainChange();
}

// --- entering a page ---------------------------------------------------------------------

void TBuchungsSeitenSteuerung::fokusSetzen(QLineEdit* menge, QComboBox* lagerort) {
    // setFocus gives no focus to a disabled field, so a locked quantity passes it on to the
    // location.
    if (menge && menge->isEnabled()) menge->setFocus();
    else if (lagerort) lagerort->setFocus();
}

// The journal of the page shown is open, the others closed.
void TBuchungsSeitenSteuerung::journaleSchalten(QWidget* seite) {
    if (!DataModuleMain) return;
    const std::pair<Db::Dataset*, QWidget*> journale[] = {
        {DataModuleMain->ZQueryWareneingaenge, m_s.TabSheetWareneingang},
        {DataModuleMain->ZQueryWarenausgaenge, m_s.TabSheetWarenausgang},
        {DataModuleMain->ZQueryWarenumbuchungen, m_s.TabSheetWarenumbuchung}};
    // Closing has a pass of its own before the opening, so this method does not hold the journals
    // of two pages open at once.
    for (const auto& [journal, eigeneSeite] : journale)
        if (journal && eigeneSeite != seite) journal->close();
    // A journal that is already open is left as it is and not read again.
    for (const auto& [journal, eigeneSeite] : journale)
        if (journal && eigeneSeite == seite && !journal->active()) journal->open();
}

void TBuchungsSeitenSteuerung::PageCtrlMainChange() {
    seiteVorbereiten(m_s.PageCtrlMain->currentWidget());
}

// After an edit of the locations only the proposals are made anew. The steps of seiteVorbereiten
// that empty, preset and focus the fields are left out, so that an entry already begun can go on.
// The issue page is not touched.
void TBuchungsSeitenSteuerung::LagerorteBearbeitet() {
    if (!m_s.PageCtrlMain) return;
    QWidget* seite = m_s.PageCtrlMain->currentWidget();
    try {
        if (seite == m_s.TabSheetWareneingang) {
            if (m_s.fenster) m_s.fenster->repaint();
            Wareneingang_LagerortVorschlag();
        } else if (seite == m_s.TabSheetWarenumbuchung) {
            if (m_s.fenster) m_s.fenster->repaint();
            // No stock means that there is nothing to move: no proposal is made, and
            // UGrafikSerienLoeschen runs in its place.
            if (artikelWert("LAGERBESTAND").toDouble() > 0) Warenumbuchung_LagerortVorschlag(warenumbuchungSeite());
            else UGrafikSerienLoeschen();
        }
    } catch (const std::exception&) {
        // The proposals stay as they were; the next page change refills them.
    }
}

// The three booking pages go through the same order: repaint, empty the fields, propose locations,
// preset, set the focus, switch the journal, load the layout once. Emptying has to come before
// presetting, or it would wipe what was just entered. An exception leaves out the later steps; a
// layout not loaded by then keeps its flag unset and is loaded at the next change.
void TBuchungsSeitenSteuerung::seiteVorbereiten(QWidget* seite) {
    if (seite == m_s.TabSheetWareneingang) {
        if (m_s.fenster) m_s.fenster->repaint();
        const TWareneingangFelder f = wareneingangFelder();
        Wareneingang_FelderLeeren(f);
        Wareneingang_LagerortVorschlag();
        Wareneingang_Vorbelegen(f);
        fokusSetzen(m_s.EditWareneingangMenge, m_s.CmbBoxWareneingangLagerort);
        journaleSchalten(seite);
        layoutEinmalLaden(QStringLiteral("WE"), LayoutWEGeladen);
    } else if (seite == m_s.TabSheetWarenausgang) {
        if (m_s.fenster) m_s.fenster->repaint();
        const TWarenausgangSeite f = warenausgangSeite();
        Warenausgang_FelderLeeren(f);
        Warenausgang_LagerortVorschlag(f, artikelWert("ARTIKELNUMMER"));
        Warenausgang_Vorbelegen(f);
        fokusSetzen(m_s.EditWarenausgangMenge, m_s.CmbBoxWarenausgangLagerort);
        journaleSchalten(seite);
        layoutEinmalLaden(QStringLiteral("WA"), LayoutWAGeladen);
    } else if (seite == m_s.TabSheetWarenumbuchung) {
        if (m_s.fenster) m_s.fenster->repaint();
        const TWarenumbuchungSeite f = warenumbuchungSeite();
        Warenumbuchung_FelderLeeren(f);
        if (artikelWert("LAGERBESTAND").toDouble() > 0) Warenumbuchung_LagerortVorschlag(f);
        else UGrafikSerienLoeschen();
        Warenumbuchung_Vorbelegen(f);
        fokusSetzen(m_s.EditWarenumbuchungMenge, m_s.CmbBoxWarenumbuchungLagerortAusgang);
        journaleSchalten(seite);
        layoutEinmalLaden(QStringLiteral("WU"), LayoutWUGeladen);
    } else {
        // null matches none of the booking pages, so on the other pages all three journals are
        // closed.
        journaleSchalten(nullptr);
    }
}

// --- book, discard, quantity -----------------------------------------------------------

void TBuchungsSeitenSteuerung::SpeedBtnEingangSpeichernClick() {
    // The callback lets the booking prepare the page again; the issue and the transfer find the
    // same one in their page structures.
    Wareneingang_Buchen(wareneingangFelder(), [this] { PageCtrlMainChange(); });
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenausgangSpeichernClick() { Warenausgang_Buchen(warenausgangSeite()); }

void TBuchungsSeitenSteuerung::SpeedBtnWarenumbuchungSpeichernClick() { Warenumbuchung_Buchen(warenumbuchungSeite()); }

// Discarding empties and presets the fields in the order of seiteVorbereiten, but makes no new
// location proposal and leaves the journal and its layout alone.
void TBuchungsSeitenSteuerung::SpeedBtnEingangCancelClick() {
    const TWareneingangFelder f = wareneingangFelder();
    Wareneingang_FelderLeeren(f);
    Wareneingang_Vorbelegen(f);
    fokusSetzen(m_s.EditWareneingangMenge, m_s.CmbBoxWareneingangLagerort);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenausgangCancelClick() {
    const TWarenausgangSeite f = warenausgangSeite();
    Warenausgang_FelderLeeren(f);
    Warenausgang_Vorbelegen(f);
    fokusSetzen(m_s.EditWarenausgangMenge, m_s.CmbBoxWarenausgangLagerort);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenumbuchungCancelClick() {
    const TWarenumbuchungSeite f = warenumbuchungSeite();
    Warenumbuchung_FelderLeeren(f);
    Warenumbuchung_Vorbelegen(f);
    fokusSetzen(m_s.EditWarenumbuchungMenge, m_s.CmbBoxWarenumbuchungLagerortAusgang);
}

// Enables the listed buttons while the field has text and disables them when it is empty. Only the
// presence of text counts here, not the number in it. Without the right to book, the user gets a
// message and the buttons keep the state they have.
void TBuchungsSeitenSteuerung::mengeGeaendert(QLineEdit* menge, std::initializer_list<QAbstractButton*> knoepfe) {
    if (!WeWaBuchenErlaubt) {
        Dlg::showInformation(WeTextKeineRechte);
        return;
    }
    aktivieren(knoepfe, !menge->text().isEmpty());
}

// The bill-of-materials button belongs to this list because its print takes the quantity from this
// field.
void TBuchungsSeitenSteuerung::EditWareneingangMengeChange() {
    mengeGeaendert(m_s.EditWareneingangMenge,
                   {m_s.SpeedBtnEingangSpeichern, m_s.SpeedBtnEingangCancel, m_s.SpeedBtnStuecklistePruefen});
}

void TBuchungsSeitenSteuerung::EditWarenausgangMengeChange() {
    mengeGeaendert(m_s.EditWarenausgangMenge, {m_s.SpeedBtnWarenausgangSpeichern, m_s.SpeedBtnWarenausgangCancel});
}

void TBuchungsSeitenSteuerung::EditWarenumbuchungMengeChange() {
    mengeGeaendert(m_s.EditWarenumbuchungMenge,
                   {m_s.SpeedBtnWarenumbuchungSpeichern, m_s.SpeedBtnWarenumbuchungCancel});
}

bool TBuchungsSeitenSteuerung::EditWareneingangPreisKeyPress(QKeyEvent* taste) {
    return UPreistasteVerwerfen(taste->text());
}

// --- reports of the marked journal row ---------------------------------------------------

void TBuchungsSeitenSteuerung::SpeedBtnEingangDruckenClick() {
    if (!Dlg::askYesNo(katalogtext(220))) return;
    Db::Query* q = DataModuleMain->ZQueryWareneingaenge;
    // The journal may be closed or empty. The lambda then gives invalid variants, which become
    // empty texts and an invalid date, and the print function is called with these all the same.
    const bool zeile = q->active() && !q->isEmpty();
    const auto wert = [&](const char* spalte) { return zeile ? q->value(QLatin1String(spalte)) : QVariant(); };
    Wareneingang_Drucken(m_s.StringGridWESerienChargen, wert("ARTIKELNUMMER").toString(), wert("UHRZEIT").toString(),
                         wert("LIEFERDATUM").toDate());
}

void TBuchungsSeitenSteuerung::SpeedBtnAusgangDruckenClick() {
    if (!Dlg::askYesNo(katalogtext(221))) return;
    Db::Query* q = DataModuleMain->ZQueryWarenausgaenge;
    const bool zeile = q->active() && !q->isEmpty();
    const auto wert = [&](const char* spalte) { return zeile ? q->value(QLatin1String(spalte)) : QVariant(); };
    // Article number, time and date of the marked row stand for the booking to be printed.
    Warenausgang_Drucken(warenausgangSeite(), wert("ARTIKELNUMMER").toString(), wert("UHRZEIT").toString(),
                         wert("LIEFERDATUM").toDate());
}

void TBuchungsSeitenSteuerung::SpeedBtnUmbuchungDruckenClick() {
    if (!Dlg::askYesNo(katalogtext(222))) return;
    Db::Query* q = DataModuleMain->ZQueryWarenumbuchungen;
    const bool zeile = q->active() && !q->isEmpty();
    const auto wert = [&](const char* spalte) { return zeile ? q->value(QLatin1String(spalte)) : QVariant(); };
    Warenumbuchung_Drucken(wert("ARTIKELNUMMER").toString(), wert("UHRZEIT").toString(), wert("UMBUCHDATUM").toDate());
}

// --- templates -------------------------------------------------------------------------

void TBuchungsSeitenSteuerung::SpeedBtnEingangVorlageClick() {
    // The button does two things: with no quantity entered it opens the template window, with one
    // it offers to store the entry as a template.
    if (m_s.EditWareneingangMenge->text().isEmpty()) return UQuickbuchFormularZeigen(QStringLiteral("WE"));
    if (!Dlg::askYesNo(katalogtext(402))) return;
    const TWareneingangFelder f = wareneingangFelder();
    // The check answers true when the entry must not be used, so only an entry that passes is
    // stored.
    if (!Wareneingang_EingabePruefen(f, 1)) Wareneingang_VorlageSpeichern(f);
}

void TBuchungsSeitenSteuerung::SpeedBtnAusgangVorlageClick() {
    if (m_s.EditWarenausgangMenge->text().isEmpty()) return UQuickbuchFormularZeigen(QStringLiteral("WA"));
    if (!Dlg::askYesNo(katalogtext(352))) return;
    const TWarenausgangSeite f = warenausgangSeite();
    if (!Warenausgang_EingabePruefen(f, true)) Warenausgang_VorlageSpeichern(f);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenumbuchungVorlageClick() {
    if (m_s.EditWarenumbuchungMenge->text().isEmpty()) return UQuickbuchFormularZeigen(QStringLiteral("WU"));
    if (!Dlg::askYesNo(katalogtext(452))) return;
    const TWarenumbuchungSeite f = warenumbuchungSeite();
    if (!Warenumbuchung_EingabePruefen(f)) Warenumbuchung_VorlageSpeichern(f);
}

// --- location charts -----------------------------------------------------------------------

void TBuchungsSeitenSteuerung::grafikZeigen(const QString& caption, bool mengeZeigen, bool quelle,
                                            QComboBox* auswahl) {
    // An empty list means that there is no location to chart, and the user gets message 301. If no
    // chart view is registered, the method ends without a message.
    if (!auswahl || auswahl->count() == 0) {
        Dlg::showInformation(katalogtext(301));
        return;
    }
    TGrafikSicht* grafik = TEreignisse::instanz().sicht<TGrafikSicht>();
    if (!grafik) return;
    TGrafikOeffnung o;
    o.caption = caption;
    o.mengeZeigen = mengeZeigen;
    o.lagerortZeigen = true;
    // The transfer source shows the stock bars of series 4 alone.
    o.serien = quelle ? std::array<bool, 4>{false, false, false, true} : std::array<bool, 4>{true, true, true, false};
    grafik->grafikZeigen(o);
}

void TBuchungsSeitenSteuerung::SpeedBtnWareneingangGrafikClick() {
    grafikZeigen(QStringLiteral("Wareneingang"), true, false, m_s.CmbBoxWareneingangLagerort);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenausgangGrafikClick() {
    grafikZeigen(QStringLiteral("Warenausgang"), true, false, m_s.CmbBoxWarenausgangLagerort);
}

// The only caller that passes quelle as true, which picks series 4 alone. The list checked for
// entries is the one of the location the goods leave.
void TBuchungsSeitenSteuerung::SpeedBtnWarenumbuchungAusgangslagerortGrafikClick() {
    grafikZeigen(QStringLiteral("Warenumbuchung/Ausgangslagerort"), true, true,
                 m_s.CmbBoxWarenumbuchungLagerortAusgang);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenumbuchungEingangslagerortGrafikClick() {
    grafikZeigen(QStringLiteral("Warenumbuchung/Eingangslagerort"), false, false,
                 m_s.CmbBoxWarenumbuchungLagerortEingang);
}

// --- current customer ---------------------------------------------------------------------

void TBuchungsSeitenSteuerung::kundeKopieren(QComboBox* kundennummer) {
    // All the ways to fail, be it no customer view, no combo box, no customer chosen or an
    // exception further down, meet in the catch block and give the one message 353.
    try {
        TKundenAuswahlSicht* kunden = TEreignisse::instanz().sicht<TKundenAuswahlSicht>();
        QString kdnr, name, name2, ort;
        if (!kunden || !kundennummer || !kunden->aktuellenKundenWaehlen(kdnr, name, name2, ort))
            throw std::runtime_error("no customer");
        kundennummer->setEditText(kdnr);
        // Joins the four values, for example 4711/Holz/Nord/Kiel; an empty part keeps its slashes,
        // as in 4711/Holz//Kiel.
        kundennummer->setToolTip(kdnr + u'/' + name + u'/' + name2 + u'/' + ort);
    } catch (...) {
        Dlg::showWarning(katalogtext(353));
    }
}

void TBuchungsSeitenSteuerung::SpeedBtnWareneingangAktuelleKdnrKopierenClick() {
    kundeKopieren(m_s.CmbBoxWareneingangKundennummer);
}

void TBuchungsSeitenSteuerung::SpeedBtnWarenausgangAktuelleKdnrKopierenClick() {
    kundeKopieren(m_s.CmbBoxWarenausgangKundennummer);
}

// --- table views -------------------------------------------------------------------------

void TBuchungsSeitenSteuerung::RadioGrpWETabellenansichtUmschalterClick() {
    // Index 1 is the view of the serial numbers. One grid serves both views by changing its data
    // source; the label controls appear with the serial numbers only, the report button with the
    // movements only.
    const bool serien = m_s.RadioGrpWETabellenansichtUmschalter->itemIndex() == 1;
    m_s.DBGridWareneingaenge->setDataSource(serien ? DataModuleMain->DataSrcSerienChargen
                                                   : DataModuleMain->DataSrcWareneingaenge);
    if (m_s.LBLWETabellenansicht)
        m_s.LBLWETabellenansicht->setText(serien ? QStringLiteral("Serien-/Chargennummern")
                                                 : QStringLiteral("Wareneingänge"));
    zeigen({m_s.SpeedBtnEingangEtikettenDrucken, m_s.LblEingangAnzahlEtiketten, m_s.MEditEingangAnzahlEtiketten,
            m_s.UpDownEingangAnzahlEtiketten},
           serien);
    zeigen({m_s.SpeedBtnEingangDrucken}, !serien);
    // Loaded at each return to the movements, past the once-only flag LayoutWEGeladen; the view of
    // the serial numbers loads no layout here.
    if (!serien) UFeldpositionenLaden(QStringLiteral("WE"));
}

void TBuchungsSeitenSteuerung::RadioGrpWATabellenansichtUmschalterClick() {
    // This page and the receipt page show the serial numbers through the same data source, so both
    // grids stand on the same current row.
    const bool serien = m_s.RadioGrpWATabellenansichtUmschalter->itemIndex() == 1;
    m_s.DBGridWarenausgaenge->setDataSource(serien ? DataModuleMain->DataSrcSerienChargen
                                                   : DataModuleMain->DataSrcWarenausgaenge);
    if (m_s.LblWATabellenansicht)
        m_s.LblWATabellenansicht->setText(serien ? QStringLiteral("Serien-/Chargennummern")
                                                 : QStringLiteral("Warenausgänge"));
    // SpeedBtnWASNInWarenausgangClick works on the serial query, so its button shows only together
    // with that view.
    zeigen({m_s.SpeedBtnWASNInWarenausgang, m_s.LblWASNModus}, serien);
    zeigen({m_s.SpeedBtnAusgangDrucken}, !serien);
    if (!serien) UFeldpositionenLaden(QStringLiteral("WA"));
}

// --- remark histories, location drawing --------------------------------------------------

void TBuchungsSeitenSteuerung::BemerkungenDropDown(QChar seite, int feld) {
    // Fields count from 1, the array from 0. Page 'U' with feld = 3 fills the third transfer box
    // from column B3 of WU_BEMERKUNGEN; a letter other than 'A' and 'U' means the receipt.
    if (feld < 1 || feld > 5) return;
    const std::array<QComboBox*, 10>& boxen = seite == u'A'   ? m_s.CmbBoxWarenausgangBemerkungen
                                              : seite == u'U' ? m_s.CmbBoxWarenumbuchungBemerkungen
                                                              : m_s.CmbBoxWareneingangBemerkungen;
    const QString tabelle = seite == u'A'   ? QStringLiteral("WA_BEMERKUNGEN")
                            : seite == u'U' ? QStringLiteral("WU_BEMERKUNGEN")
                                            : QStringLiteral("WE_BEMERKUNGEN");
    UBemerkungenLaden(boxen[size_t(feld - 1)], tabelle, QStringLiteral("B%1").arg(feld));
}

void TBuchungsSeitenSteuerung::CmbBoxWareneingangLagerortDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                                  const QModelIndex& index) {
    // The count is read at paint time, so it has to match the proposal that is in the list at that
    // moment.
    ULagerortEintragZeichnen(painter, option, index, AnzahlZugLagerorteWE);
}

void TBuchungsSeitenSteuerung::CmbBoxWarenumbuchungLagerortEingangDrawItem(QPainter* painter,
                                                                           const QStyleOptionViewItem& option,
                                                                           const QModelIndex& index) {
    ULagerortEintragZeichnen(painter, option, index, AnzahlZugLagerorteWU);
}

// --- serial numbers into the issue ---------------------------------------------------------

int TBuchungsSeitenSteuerung::SerienChargenZeileSuchen(const QString& nummer, bool& doppelt) const {
    // Returns the first empty row from row 1 on, or -1 with doppelt telling why: true for a number
    // already entered, false for a full or missing grid. With A1 and A2 in rows 1 and 2, A2 gives
    // -1 and true, while A3 gives row 3. The search ends at the first empty row, so it counts on
    // rows filled without gaps.
    doppelt = false;
    QTableWidget* grid = m_s.StringGridWASerienChargen;
    for (int zeile = 1; grid && zeile < grid->rowCount(); ++zeile) {
        const QString zelle = USerienChargenZelle(grid, zeile, SerienChargenSpalte::Nummer);
        if (zelle.isEmpty()) return zeile;
        if (zelle == nummer) {
            doppelt = true;
            return -1;
        }
    }
    return -1;
}

void TBuchungsSeitenSteuerung::SpeedBtnWASNInWarenausgangClick() {
    Db::Query* q = DataModuleMain->ZQuerySerienChargen;
    if (!q->active() || q->isEmpty()) {
        Dlg::showInformation(katalogtext(804));
        return;
    }
    // In this mode SerienChargen_InWarenausgangUebernehmen gets the grid, the quantity and the
    // location and does the whole step; the code below, which takes over the marked row alone, is
    // not reached. On failure its status chooses the message: 1 gives 805, 2 gives 806 and any
    // other value 801.
    if (WarenausgangManuellFifoLifo == QLatin1String("F")) {
        int status = 0;
        if (!SerienChargen_InWarenausgangUebernehmen(m_s.StringGridWASerienChargen, m_s.EditWarenausgangMenge->text(),
                                                     m_s.CmbBoxWarenausgangLagerort, status))
            Dlg::showWarning(katalogtext(status == 1 ? 805 : status == 2 ? 806
                                                                         : 801));
        return;
    }
    try {
        const QString nummer = q->value(QStringLiteral("SERIENCHARGENNUMMER")).toString();
        const double menge = q->value(QStringLiteral("MENGE")).toDouble();
        bool doppelt = false;
        const int zeile = SerienChargenZeileSuchen(nummer, doppelt);
        if (doppelt) {
            Dlg::showWarning(katalogtext(802));
            return;
        }
        // A full grid goes through the catch block and ends in message 803, the same as a quantity
        // field that holds no number.
        if (zeile < 0) throw std::runtime_error("full");
        QTableWidget* grid = m_s.StringGridWASerienChargen;
        grid->setItem(zeile, SerienChargenSpalte::Nummer, new QTableWidgetItem(nummer));
        grid->setItem(zeile, SerienChargenSpalte::Menge, new QTableWidgetItem(German::number(menge)));
        QComboBox* ort = m_s.CmbBoxWarenausgangLagerort;
        // Only an open choice is filled with the location of the serial number; one made by the
        // user or set by an earlier number is kept.
        if (ort->currentIndex() < 0) {
            QString text;
            ULagerortText(q->value(QStringLiteral("LAGER")).toString(), q->value(QStringLiteral("LAGERORT")).toString(),
                          text);
            ort->setCurrentIndex(UComboEintragSuchen(ort, text));
        }
        QLineEdit* feld = m_s.EditWarenausgangMenge;
        // The quantity adds up over the numbers taken: an empty field becomes 2, and a further
        // number with 3 makes it 5. setText fires textChanged, so mengeGeaendert updates the
        // page's buttons.
        if (feld->text().isEmpty()) {
            feld->setText(German::number(menge));
        } else {
            const std::optional<double> bisher = UTextAlsZahl(feld->text());
            if (!bisher) throw std::runtime_error("quantity");
            feld->setText(German::number(*bisher + menge));
        }
    } catch (...) {
        Dlg::showInformation(katalogtext(803));
    }
}

// --- labels and the bill of materials ------------------------------------------------------

void TBuchungsSeitenSteuerung::SpeedBtnEingangEtikettenDruckenClick() {
    if (!ReportSteuerungLiLab) return;
    const TBuchungsDruckwege& wege = UBuchungsDruckwege();
    if (wege.etikettenAnzahlSetzen && m_s.MEditEingangAnzahlEtiketten)
        wege.etikettenAnzahlSetzen(m_s.MEditEingangAnzahlEtiketten->text());

    Db::Query* serien = DataModuleMain->ZQuerySerienChargen;
    Db::ReadOnlyQuery* r = DataModuleMain->ZROQueryDrucken;
    // Closes the print query and has it put back to its basic state on each way out, after the
    // print as well as after the early return. Exceptions are held back, since one that leaves a
    // destructor would end the program.
    struct Grundstellung {
        Db::ReadOnlyQuery* r;
        ~Grundstellung() {
            try {
                r->close();
                ReportSteuerungLiLab->ZROQueryDruckenGrundstellung();
            } catch (...) {
            }
        }
    } grundstellung{r};
    // If reading the marked row or opening the query fails, nothing is printed and no message
    // appears; the guard above still runs.
    try {
        const QString artikel = serien->value(QStringLiteral("ARTIKELNUMMER")).toString();
        const QString nummer = serien->value(QStringLiteral("SERIENCHARGENNUMMER")).toString();
        r->close();
        r->setConnection(DataModuleMain->ZConMain);
        r->setSql(serien->sql());
        // The print query repeats the SQL of the serial query with the same parameters, and the
        // filter then narrows its rows to the marked one.
        for (const auto& [name, wert] : ParameterVon(*serien)) r->setParam(name, wert);
        // The marked row by value: the texts are compared, never pasted into a filter.
        r->setFilter([artikel, nummer](const Db::RecordView& zeile) {
            // Both columns are compared, so the same serial number under another article is left
            // out.
            return zeile.asString(QStringLiteral("ARTIKELNUMMER")) == artikel &&
                   zeile.asString(QStringLiteral("SERIENCHARGENNUMMER")) == nummer;
        });
        r->setFiltered(true);
        r->open();
    } catch (...) {
        return;
    }
    // The label counter starts again for each job, once the query is open and before Print runs.
    if (wege.etikettenZaehlerZuruecksetzen) wege.etikettenZaehlerZuruecksetzen();
    ReportSteuerungLiLab->L14_E->Print(10, Report::ProjectLabel, QStringLiteral("EtikettS.lbl"), false, 512, 6,
                                       m_s.fenster, QStringLiteral("Drucke in Vorschau"), DruckdialogZeigen, QString());
}

void TBuchungsSeitenSteuerung::SpeedBtnStuecklistePruefenClick() {
    const TBuchungsDruckwege& wege = UBuchungsDruckwege();
    // The quantity has to be set before the print: it goes into StuecklisteMenge, where the
    // bill-of-materials window writes 1 for its own print of the same list.
    if (wege.stuecklisteMengeSetzen) wege.stuecklisteMengeSetzen(m_s.EditWareneingangMenge->text());
    if (!ReportSteuerungLiLab) return;
    Db::Query* stueckliste = DataModuleMain->ZQueryStckliste;
    // The list is passed on by address, so it needs a local of its own that lives until the call
    // returns.
    const Parameterliste parameter = ParameterVon(*stueckliste);
    // The finished part comes from the main article list here, while the bill-of-materials window
    // passes the data source of its own list.
    ReportSteuerungLiLab->DruckenEinfachMitDataSource(QStringLiteral("Stueckliste"), QStringLiteral("Stcklst.lst"),
                                                      0, 0, {stueckliste->sql()}, &parameter,
                                                      DataModuleMain->DataSrcMain, QString(), false,
                                                      DruckdialogZeigen, QString(), 0);
}
