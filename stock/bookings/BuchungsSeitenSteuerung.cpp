// The booking pages: while the quantity field of the booking page shown has
// the focus, one wheel step changes it by one; the movement grids' colours
// and the question to store their layout on a right click.
#include "BuchungsSeitenSteuerung.h"

#include "text/GermanFormat.h"
#include "articles/ArtikelSeitenSteuerung.h"
#include "bookings/receipt/WareneingangVorschlag.h"
#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Feldpositionen.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QLineEdit>
#include <QTabWidget>

std::optional<QString> UMengeSchritt(const QString& menge, bool hoch) {
    if (menge.isEmpty()) return QStringLiteral("1");
    const std::optional<double> zahl = UTextAlsZahl(menge);
    if (!zahl) return std::nullopt;
    double wert = *zahl;
    if (hoch) wert += 1;
    else if (wert > 1) wert -= 1;
    return German::number(wert);
}

void BuchungsSeitenAnmelden() {
    UTabellenansichtAnmelden(
        {"WE", "DataModuleMain", "ZQueryWareneingaenge", "HauptFormular.DBGridWareneingaenge", 404});
    UTabellenansichtAnmelden(
        {"WA", "DataModuleMain", "ZQueryWarenausgaenge", "HauptFormular.DBGridWarenausgaenge", 363});
    UTabellenansichtAnmelden(
        {"WU", "DataModuleMain", "ZQueryWarenumbuchungen", "HauptFormular.DBGridWarenumbuchungen", 219});
}

template <class Sender, class Signal>
void TBuchungsSeitenSteuerung::verbinden(Sender* sender, Signal signal, void (TBuchungsSeitenSteuerung::*handler)()) {
    connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
}

TBuchungsSeitenSteuerung::TBuchungsSeitenSteuerung(const TBuchungsSeiten& seiten, QObject* parent)
    : QObject(parent), m_s(seiten) {
    gridsVerbinden();
    if (m_s.StringGridWESerienChargen && m_s.StringGridWASerienChargen)
        SerienChargenAnmelden(m_s.StringGridWESerienChargen, m_s.StringGridWASerienChargen);
    TEreignisse::instanz().sichtAnmelden(this);
}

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
    pal.setColor(QPalette::Base, rot ? QColor(Qt::red) : m_s.fenster->palette().color(QPalette::Base));
    feld->setPalette(pal);
}

void TBuchungsSeitenSteuerung::MengeErhoehen() {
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

void TBuchungsSeitenSteuerung::MengeVerringern() {
    QLineEdit* feld = MausradMengenfeld();
    if (!feld) return;
    const auto neu = UMengeSchritt(feld->text(), false);
    if (!neu) return;
    feld->setText(*neu);
    if (UTextAlsZahl(*neu).value_or(0) <= artikelLagerbestand()) mengeFaerben(feld, false);
}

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
    if (m_s.RadioGrpWETabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WE"));
}

void TBuchungsSeitenSteuerung::DBGridWarenausgaengeMouseDown() {
    if (m_s.RadioGrpWATabellenansichtUmschalter->itemIndex() != 0) return;
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WA"));
}

void TBuchungsSeitenSteuerung::DBGridWarenumbuchungenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("WU"));
}
