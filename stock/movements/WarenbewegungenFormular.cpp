/*
 * Turns the state of the window's controls into reads of three views that belong to
 * DataModuleMain. Changes of article choice, time filter, dates and sort order lead to
 * sichtenLesen, which gives each view a new statement, and the grids display the result. The views
 * carry state between the methods: their SQL, parameters and master source are what tabelleDrucken
 * prints, and their field definitions keep the column layout while they are closed. FormCreate
 * sets the controls before it connects their signals; showing the window then starts the first
 * read, and hiding it closes the views.
 */
#include "WarenbewegungenFormular.h"

#include "datamodule/DataModuleMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Formularhilfen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "text/WindowsColor.h"

#include <QDate>
#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>

TWarenbewegungenFormular* WarenbewegungenFormular = nullptr;

namespace {

// The eight reports: project, title, the list printed and its message when empty.
struct Bericht {
    // Converted with fromUtf8 like titel, because the entries contain umlauts; projekt and
    // sortierung go through fromLatin1 and have to stay plain ASCII.
    const char* eintrag;
    const char* projekt;
    const char* titel;
    Journal journal;
    const char* sortierung; // nullptr: the list's own order
    int leerMeldung;
};
// The position in this table is also the index in CmbBoxWarenbewReport, which FormCreate fills in
// the same order. Inserting or moving a row therefore means adjusting kJournalbericht and
// kKundenbericht.
const std::array<Bericht, 8> kBerichte = {{
    {"Wareneingänge", "Wareneg.lst", "Wareneingaenge", Journal::Eingang, nullptr, 202},
    {"Wareneingänge: gruppiert nach Bemerkung1", "WarenegS.lst", "Wareneingaenge", Journal::Eingang,
     "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc", 202},
    {"Wareneingänge: gruppiert nach Lieferanten", "WarenegL.lst", "Wareneingaenge", Journal::Eingang,
     "LIEFERANTENNUMMER Desc,LIEFERANTENNAME1 Desc", 202},
    {"Warenausgänge", "Warenag.lst", "Warenausgaenge", Journal::Ausgang, nullptr, 203},
    {"Warenausgänge: gruppiert nach Bemerkung1", "WarenagS.lst", "Warenausgaenge", Journal::Ausgang,
     "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc", 203},
    {"Warenumbuchungen", "Warenub.lst", "Warenumbuchungen", Journal::Umbuch, nullptr, 204},
    {"Warenbewegungen", "Warbew.lst", "", Journal::Eingang, nullptr, 205},
    {"Warenausgänge: Artikel -> Welche Kunden", "WarenagKd.lst", "Warenausgaenge", Journal::Ausgang, nullptr, 203},
}};
// Of this row only eintrag is used: journalberichtDrucken has its own project name and message
// number, so a change to them in the table has no effect.
constexpr int kJournalbericht = 6;
constexpr int kKundenbericht = 7;

// The stretch of the visible lists, one, two or three of them.
constexpr std::array<std::array<int, 3>, 3> kAnteile{{{580, 0, 0}, {287, 258, 0}, {202, 173, 173}}};

const QStringList kArtikelspalten{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELBEZEICHNUNG1"),
                                  QStringLiteral("ARTIKELBEZEICHNUNG2"), QStringLiteral("ARTIKELBEZEICHNUNG3")};

void meldung(int nummer) {
    Dlg::showInformation(UMeldungstext(Sprachnummer, nummer));
}

// The fields as they stand (order, widths, visibility) become the view's
// declarations, so a read with another statement keeps the user's layout.
void spaltenMerken(Db::Dataset& ds) {
    // A closed view keeps the definitions it was last given, so calling this twice in a row does
    // not lose the layout.
    if (!ds.active()) return;
    QVector<Db::FieldDef> defs;
    for (int i = 0; i < ds.fieldCount(); ++i) defs << ds.field(i)->definition();
    ds.setFieldDefs(defs);
}

} // namespace

TWarenbewegungenFormular::TWarenbewegungenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    FormCreate();
}

Db::ReadOnlyQuery* TWarenbewegungenFormular::sicht(Journal j) const {
    switch (j) {
    case Journal::Eingang: return DataModuleMain->ZROQueryWarbewWareneingaenge;
    case Journal::Ausgang: return DataModuleMain->ZROQueryWarbewWarenausgaenge;
    case Journal::Umbuch: return DataModuleMain->ZROQueryWarbewWarenumbuchungen;
    }
    // Reached only with a value outside the enumeration; most callers use the result without a
    // null check.
    return nullptr;
}

Widgets::TDBGrid* TWarenbewegungenFormular::grid(Journal j) const {
    // Indexed by the value of Journal, so the order here has to follow the enumeration, as do
    // quellen, boxen, koepfe and kWarbewTabKz.
    const std::array<Widgets::TDBGrid*, 3> grids{DBGridWareneingaenge, DBGridWarenausgaenge, DBGridWarenumbuchungen};
    return grids[size_t(j)];
}

ArtikelWahl TWarenbewegungenFormular::artikelWahl() const {
    // The bounds keep the cast inside the enumeration: an index of -1, with no item selected,
    // becomes 0 and so reads as Alle.
    return ArtikelWahl(qBound(0, RadioGrpWarenbewWelcheArtikel->itemIndex(), 2));
}

Zeitfilter TWarenbewegungenFormular::zeitfilter() const {
    return Zeitfilter(qBound(0, RadioGrpWarenbewSicht->itemIndex(), 5));
}

TWarbewZeit TWarenbewegungenFormular::zeit() const {
    TWarbewZeit z;
    z.von = DateTimePckWarenbew->date();
    z.bis = DateTimePckWarenbewBis->date();
    // Taken afresh at each call, so a window left open past midnight works with the new day at its
    // next read.
    z.heute = QDate::currentDate();
    z.jahrText = CmbBoxWarenbewJahr->currentText();
    z.monatName = CmbBoxWarenbewMonat->currentText();
    return z;
}

// --- creation, activation, closing -------------------------------------------------

void TWarenbewegungenFormular::FormCreate() {
    m_statements = WarbewStatementsBilden();
    for (const Bericht& b : kBerichte) CmbBoxWarenbewReport->addItem(QString::fromUtf8(b.eintrag));
    CmbBoxWarenbewReport->setCurrentIndex(0);
    CmbBoxWarenbewSortierung->addItems(WarbewSortierEintraege());
    CmbBoxWarenbewSortierung->setCurrentIndex(0);
    // The years up to this one; the year of the start is selected.
    const int diesesJahr = QDate::currentDate().year();
    CmbBoxWarenbewJahr->addItems(WarbewJahre(diesesJahr));
    const int jahr = CmbBoxWarenbewJahr->findText(AktJahrText);
    // findText gives -1 when AktJahrText is not in the list; the current year, the last entry of
    // the list, is selected instead.
    CmbBoxWarenbewJahr->setCurrentIndex(jahr >= 0 ? jahr : CmbBoxWarenbewJahr->findText(QString::number(diesesJahr)));
    for (int m = 1; m <= 12; ++m) CmbBoxWarenbewMonat->addItem(MonatsNamen[size_t(m)]);
    // Months count from 1 and list entries from 0: an AktMonat of 3 selects index 2. A value
    // outside 1 to 12, such as 0, is replaced by the current month.
    CmbBoxWarenbewMonat->setCurrentIndex((AktMonat >= 1 && AktMonat <= 12 ? AktMonat : QDate::currentDate().month()) - 1);
    DateTimePckWarenbew->setDate(QDate::currentDate());
    DateTimePckWarenbewBis->setDate(QDate::currentDate());
    RadioGrpWarenbewWelcheArtikel->setItemIndex(int(ArtikelWahl::Aktueller));
    RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Aus));
    // Called directly because the radio group's signal is not connected yet, so setting its index
    // above has not adjusted the controls.
    zeitSteuerelementeZeigen();
    lblWarnung->hide();

    DBLkupCmbBoxArtikelnummern->setListSource(DataModuleMain->DataSrcMain, QStringLiteral("ARTIKELNUMMER"),
                                              QStringLiteral("ARTIKELNUMMER;ARTIKELBEZEICHNUNG1"));
    DBLkupCmbBoxArtikelnummern->setDropDownWidth(400);
    const std::array<Db::DataSource*, 3> quellen{DataModuleMain->DataSrcWarbewWareneingaenge,
                                                 DataModuleMain->DataSrcWarbewWanreausgaenge,
                                                 DataModuleMain->DataSrcWarbewWarenumbuchungen};
    for (Journal j : AlleJournale) {
        Widgets::TDBGrid* g = grid(j);
        g->setDataSource(quellen[size_t(j)]);
        g->setReadOnly(true);
        g->OnDrawCell = UAktuelleZeileHimmelblau;
        // Ties the grid to its layout key. The stored layouts themselves are loaded later, in
        // FormActivate, once the views have been read.
        UFeldpositionenGridAnmelden(QString::fromLatin1(kWarbewTabKz[size_t(j)]), g);
    }
    InfozeileFaerben();
    TabellenAnordnen();

    // Wraps a handler without parameters into a slot that runs inside Dlg::guarded. The slot takes
    // no arguments, so Qt drops those of the signal (an index, a date, a check state) and the
    // handlers ask the controls themselves.
    auto mit = [this](auto handler) { return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); }; };
    using F = TWarenbewegungenFormular;
    connect(RadioGrpWarenbewWelcheArtikel, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpWarenbewWelcheArtikelClick));
    connect(RadioGrpWarenbewSicht, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpWarenbewSichtClick));
    // Connected without the wrapper because this handler needs the signal's argument, the article
    // number picked.
    connect(DBLkupCmbBoxArtikelnummern, &TArtikelLookupBox::closeUp, this,
            [this](const QString& k) { Dlg::guarded([&] { DBLkupCmbBoxArtikelnummernCloseUp(k); }); });
    connect(DateTimePckWarenbew, &QDateEdit::dateChanged, this, mit(&F::DateTimePckWarenbewChange));
    connect(DateTimePckWarenbewBis, &QDateEdit::dateChanged, this, mit(&F::DateTimePckWarenbewBisChange));
    connect(CmbBoxWarenbewJahr, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxWarenbewJahrChange));
    connect(CmbBoxWarenbewMonat, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxWarenbewMonatChange));
    connect(ChkBoxWareneingaenge, &QCheckBox::toggled, this, mit(&F::ChkBoxWareneingaengeClick));
    connect(ChkBoxWarenausgaenge, &QCheckBox::toggled, this, mit(&F::ChkBoxWarenausgaengeClick));
    connect(ChkBoxWarenumbuchungen, &QCheckBox::toggled, this, mit(&F::ChkBoxWarenumbuchungenClick));
    connect(CmbBoxWarenbewSortierung, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxWarenbewSortierungChange));
    connect(SpeedBtnWarenbewDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnWarenbewDruckenClick));
    connect(SpeedBtnWarbewStorno, &QPushButton::clicked, this, mit(&F::SpeedBtnWarbewStornoClick));
    connect(DBGridWareneingaenge, &Widgets::TDBGrid::rightClicked, this, mit(&F::DBGridWareneingaengeMouseDown));
    connect(DBGridWarenausgaenge, &Widgets::TDBGrid::rightClicked, this, mit(&F::DBGridWarenausgaengeMouseDown));
    connect(DBGridWarenumbuchungen, &Widgets::TDBGrid::rightClicked, this, mit(&F::DBGridWarenumbuchungenMouseDown));
}

void TWarenbewegungenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; only a show by the program itself starts a read. hideEvent draws the same line, so
    // minimising does not close the views.
    if (!e->spontaneous()) Dlg::guarded([this] { FormActivate(); });
}

void TWarenbewegungenFormular::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) Dlg::guarded([this] { FormClose(); });
}

void TWarenbewegungenFormular::FormActivate() {
    lblWarnung->show();
    // Draws the warning at once, before the reads block the window; update() would wait until the
    // event loop runs again.
    repaint();
    RadioGrpWarenbewWelcheArtikelClick();
    if (!m_layoutsGeladen) {
        // The layouts are loaded once in the life of the window, after the first read. From then
        // on spaltenMerken carries the columns from one read to the next, and loading again would
        // overwrite what the user has changed since. The flag is set first, so a load that throws
        // is not repeated at the next show.
        m_layoutsGeladen = true;
        for (const char* kz : kWarbewTabKz) UFeldpositionenLaden(QString::fromLatin1(kz));
    }
    lblWarnung->hide();
    for (Journal j : AlleJournale)
        if (sicht(j)->active()) sicht(j)->first();
}

void TWarenbewegungenFormular::FormClose() {
    for (Journal j : AlleJournale) {
        // Has to come before close(), because spaltenMerken does nothing on a closed view and the
        // layout would be missing at the next show.
        spaltenMerken(*sicht(j));
        sicht(j)->close();
    }
}

// --- reading the views --------------------------------------------------------------

// Reads the three views, receipts first, with the statement of the article
// choice, time filter and sort order. A failure leaves the view and those
// after it closed; a database error is shown once with its text.
bool TWarenbewegungenFormular::sichtenLesen() {
    for (Journal j : AlleJournale) {
        Db::ReadOnlyQuery* q = sicht(j);
        // Saves the columns while the fields of the previous read still exist; the statement that
        // follows may be a different one.
        spaltenMerken(*q);
        q->close();
        const std::optional<TWarbewLesen> lesen =
            WarbewLesen(m_statements, j, artikelWahl(), zeitfilter(), zeit(), CmbBoxWarenbewSortierung->currentIndex());
        // There is no statement when the year text is not a number. The view just closed stays
        // closed and no message appears.
        if (!lesen) return false;
        try {
            q->setSql(lesen->sql);
            // The previous statement may have had other parameters, for example the two ends of a
            // range where the new one has a single day.
            q->clearParams();
            for (const auto& p : lesen->parameter) q->setParam(p.first, p.second);
            // Besides supplying :Artikelnummer, the master source is the mark by which
            // tabelleDrucken later recognises a view of one article. Null has to be set
            // explicitly, or a read of all articles would stay tied to the article list.
            q->setMasterSource(lesen->artikelAusListe ? DataModuleMain->DataSrcMain : nullptr);
            q->open();
        } catch (const Db::DatabaseError& e) {
            q->close();
            Dlg::showError(e.message());
            return false;
        }
    }
    return true;
}

void TWarenbewegungenFormular::artikelspaltenZeigen(bool zeigen) {
    for (Journal j : AlleJournale) {
        Db::ReadOnlyQuery* q = sicht(j);
        // Fetches the live layout first, so that changing the visibility below does not undo
        // widths and order the user has just set.
        spaltenMerken(*q);
        QVector<Db::FieldDef> defs = q->fieldDefs();
        bool geaendert = false;
        for (Db::FieldDef& d : defs)
            if (d.visible != zeigen && kArtikelspalten.contains(d.name, Qt::CaseInsensitive)) {
                d.visible = zeigen;
                geaendert = true;
            }
        // The definitions take effect at the next open, while the loop below changes the fields of
        // a view that is open now. Both are needed, since spaltenMerken would otherwise copy the
        // old visibility back from the open fields.
        if (geaendert) q->setFieldDefs(defs);
        for (const QString& name : kArtikelspalten)
            if (Db::Field* f = q->active() ? q->findField(name) : nullptr) f->setVisible(zeigen);
    }
}

void TWarenbewegungenFormular::gruppeFaerben(QWidget* gruppe, bool rot) {
    // A new style sheet polishes the group and its children again: set it only on a change.
    const QString blatt = rot ? QStringLiteral("QGroupBox::title { color: red; }") : QString();
    if (gruppe->styleSheet() != blatt) gruppe->setStyleSheet(blatt);
}

// --- article choice -------------------------------------------------------------------

void TWarenbewegungenFormular::RadioGrpWarenbewWelcheArtikelClick() {
    lblWarnung->show();
    const ArtikelWahl wahl = artikelWahl();
    // The red title marks a choice other than the current article; the time filter's group is
    // coloured in the same way when a filter is on.
    gruppeFaerben(RadioGrpWarenbewWelcheArtikel, wahl != ArtikelWahl::Aktueller);
    DBLkupCmbBoxArtikelnummern->setEnabled(wahl == ArtikelWahl::Anderer);
    // With Anderer neither branch applies: the labels keep their content until an article is
    // picked in the lookup box.
    if (wahl == ArtikelWahl::Alle) {
        for (QLabel* l : {LblArtikelnummer, LblArtikelgruppe, LblArtikelbezeichnung1, LblArtikelbezeichnung2,
                          LblArtikelbezeichnung3, LblLagerbestand})
            l->clear();
    } else if (wahl == ArtikelWahl::Aktueller) {
        AktuellenArtikelAnzeigen();
    }
    // Article columns are shown only in the list of all articles, since the labels name the
    // article otherwise. This comes before the read so that the views open with the right columns.
    artikelspaltenZeigen(wahl == ArtikelWahl::Alle);
    // Either path reads the views once; with a filter on, the other handler also brings its
    // controls up to date.
    if (zeitfilter() == Zeitfilter::Aus) sichtenLesen();
    else RadioGrpWarenbewSichtClick();
    lblWarnung->hide();
}

void TWarenbewegungenFormular::DBLkupCmbBoxArtikelnummernCloseUp(const QString& artikelnummer) {
    // An empty number means that no article was picked, so the current row stays.
    if (artikelnummer.isEmpty()) return;
    // Moves the current row of the article list itself. No read is started here; views of one
    // article are tied to that row by the master source set in sichtenLesen.
    DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), artikelnummer);
    AktuellenArtikelAnzeigen();
}

// --- time filter -------------------------------------------------------------------------

void TWarenbewegungenFormular::zeitSteuerelementeZeigen() {
    const Zeitfilter f = zeitfilter();
    const bool von = f == Zeitfilter::Zeitraum || f == Zeitfilter::Tag || f == Zeitfilter::Heute;
    const bool bis = f == Zeitfilter::Zeitraum;
    // A month needs its year, so Monat shows both lists, while Jahr shows only the year.
    const bool jahr = f == Zeitfilter::Jahr || f == Zeitfilter::Monat;
    const bool monat = f == Zeitfilter::Monat;
    LblTagVon->setVisible(von);
    DateTimePckWarenbew->setVisible(von);
    LblTagBis->setVisible(bis);
    DateTimePckWarenbewBis->setVisible(bis);
    LblJahr->setVisible(jahr);
    CmbBoxWarenbewJahr->setVisible(jahr);
    LblMonat->setVisible(monat);
    CmbBoxWarenbewMonat->setVisible(monat);
    if (f == Zeitfilter::Heute) {
        // Without the blocker the new date would trigger DateTimePckWarenbewChange and a read of
        // its own, in addition to the one RadioGrpWarenbewSichtClick starts right after this
        // method.
        const QSignalBlocker still(DateTimePckWarenbew);
        DateTimePckWarenbew->setDate(QDate::currentDate());
    }
    // For Heute the date stays visible but cannot be edited.
    DateTimePckWarenbew->setEnabled(f == Zeitfilter::Zeitraum || f == Zeitfilter::Tag);
}

void TWarenbewegungenFormular::RadioGrpWarenbewSichtClick() {
    gruppeFaerben(RadioGrpWarenbewSicht, zeitfilter() != Zeitfilter::Aus);
    zeitSteuerelementeZeigen();
    sichtenLesen();
}

void TWarenbewegungenFormular::DateTimePckWarenbewChange() {
    const Zeitfilter f = zeitfilter();
    if (f != Zeitfilter::Zeitraum && f != Zeitfilter::Tag && f != Zeitfilter::Heute) return;
    // Keeps a range from starting after its end. With 10 to 20 May set, moving the start to 25 May
    // moves the end to 25 May too, which leaves a range of one day. The blocked signal avoids a
    // second read through DateTimePckWarenbewBisChange.
    if (f == Zeitfilter::Zeitraum && DateTimePckWarenbewBis->date() < DateTimePckWarenbew->date()) {
        const QSignalBlocker still(DateTimePckWarenbewBis);
        DateTimePckWarenbewBis->setDate(DateTimePckWarenbew->date());
    }
    sichtenLesen();
}

void TWarenbewegungenFormular::DateTimePckWarenbewBisChange() {
    if (zeitfilter() == Zeitfilter::Zeitraum) sichtenLesen();
}

void TWarenbewegungenFormular::CmbBoxWarenbewJahrChange() {
    // The year counts for both filters; under the others its list is hidden and a change needs no
    // read.
    if (zeitfilter() == Zeitfilter::Jahr || zeitfilter() == Zeitfilter::Monat) sichtenLesen();
}

void TWarenbewegungenFormular::CmbBoxWarenbewMonatChange() {
    if (zeitfilter() == Zeitfilter::Monat) sichtenLesen();
}

void TWarenbewegungenFormular::CmbBoxWarenbewSortierungChange() {
    // The sort order is part of the statement, so a new order means a new read and not a
    // rearrangement of rows already fetched.
    sichtenLesen();
}

// --- lists, header, grids ----------------------------------------------------------------------

std::array<int, 3> TWarenbewegungenFormular::tabellenAnteile() const {
    // isVisibleTo asks whether a list would be visible if the window were shown, so the result is
    // also right while the window is hidden.
    std::array<int, 3> a{};
    for (Journal j : AlleJournale)
        a[size_t(j)] = grid(j)->isVisibleTo(this) ? LayoutTabellen->stretch(LayoutTabellen->indexOf(grid(j))) : 0;
    return a;
}

void TWarenbewegungenFormular::TabellenAnordnen() {
    const std::array<QCheckBox*, 3> boxen{ChkBoxWareneingaenge, ChkBoxWarenausgaenge, ChkBoxWarenumbuchungen};
    const std::array<QLabel*, 3> koepfe{LblWareneingaenge, LblWarenausgaenge, LblWarenumbuchungen};
    int anzahl = 0;
    for (QCheckBox* b : boxen) anzahl += b->isChecked() ? 1 : 0;
    // With no box checked the arrangement stays as it was, so the list shown last remains on
    // screen.
    if (anzahl == 0) return;
    int k = 0;
    for (Journal j : AlleJournale) {
        const size_t i = size_t(j);
        const bool an = boxen[i]->isChecked();
        koepfe[i]->setVisible(an);
        grid(j)->setVisible(an);
        // The number of checked boxes picks the row of kAnteile, and k counts only the visible
        // lists. With receipts and transfers checked, anzahl is 2 and the row is {287, 258, 0}:
        // receipts get 287, the hidden issues 0 without advancing k, and transfers 258.
        LayoutTabellen->setStretch(LayoutTabellen->indexOf(grid(j)), an ? kAnteile[size_t(anzahl - 1)][size_t(k++)] : 0);
    }
    update();
}

void TWarenbewegungenFormular::AktuellenArtikelAnzeigen() {
    Db::Query* main = DataModuleMain->ZQueryMain;
    // Gives an empty text when the article list is closed or empty or lacks the field, so the
    // labels are cleared and do not keep the previous article.
    auto text = [main](const char* feld) {
        if (!main->active() || main->isEmpty()) return QString();
        const Db::Field* f = main->findField(QString::fromLatin1(feld));
        return f ? f->asString() : QString();
    };
    LblArtikelnummer->setText(text("ARTIKELNUMMER"));
    LblArtikelgruppe->setText(text("GRUPPE"));
    LblArtikelbezeichnung1->setText(text("ARTIKELBEZEICHNUNG1"));
    LblArtikelbezeichnung2->setText(text("ARTIKELBEZEICHNUNG2"));
    LblArtikelbezeichnung3->setText(text("ARTIKELBEZEICHNUNG3"));
    LblLagerbestand->setText(text("LAGERBESTAND"));
}

void TWarenbewegungenFormular::InfozeileFaerben() {
    for (QLabel* l : {LblArtikelnummer, LblArtikelgruppe, LblArtikelbezeichnung1, LblArtikelbezeichnung2,
                      LblArtikelbezeichnung3, LblLagerbestand}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, windowsColor(FarbeInfozeileFont));
        p.setColor(QPalette::Window, windowsColor(FarbeInfozeileHintergrund));
        l->setPalette(p);
        // A label does not fill its background by default, so the Window colour set above would
        // not be seen without this.
        l->setAutoFillBackground(true);
    }
}

void TWarenbewegungenFormular::DBGridWareneingaengeMouseDown() {
    // The key has to be the one registered for this grid in FormCreate, because the layout is
    // loaded under it again; the index follows the order of Journal.
    UFeldpositionenSpeichernNachFrage(QString::fromLatin1(kWarbewTabKz[0]));
}
void TWarenbewegungenFormular::DBGridWarenausgaengeMouseDown() {
    UFeldpositionenSpeichernNachFrage(QString::fromLatin1(kWarbewTabKz[1]));
}
void TWarenbewegungenFormular::DBGridWarenumbuchungenMouseDown() {
    UFeldpositionenSpeichernNachFrage(QString::fromLatin1(kWarbewTabKz[2]));
}

// --- printing ---------------------------------------------------------------------------------

void TWarenbewegungenFormular::SpeedBtnWarenbewDruckenClick() {
    const int eintrag = CmbBoxWarenbewReport->currentIndex();
    // The index is -1 when no report is selected.
    if (eintrag < 0 || eintrag >= int(kBerichte.size())) return;
    if (eintrag == kJournalbericht) journalberichtDrucken();
    else tabelleDrucken(eintrag);
}

// A list of one view, always into the preview; the report query takes the
// view's article from the article list when the view reads one article.
void TWarenbewegungenFormular::tabelleDrucken(int eintrag) {
    const Bericht& b = kBerichte[size_t(eintrag)];
    Db::ReadOnlyQuery* q = sicht(b.journal);
    if (UDatenmengeLeer(q)) return meldung(b.leerMeldung);
    Parameterliste parameter;
    // Takes the statement the view was last read with, so the printed list has the same article
    // choice, time filter and sort order as the screen.
    QString sql = q->sql();
    const bool einArtikel = q->masterSource() != nullptr;
    if (eintrag == kKundenbericht) {
        // The parameter list stays empty here: this statement has no time filter, and its article
        // comes through the data source passed below.
        sql = WarbewKundenStatement(einArtikel);
    } else {
        // Hands on the values bound in sichtenLesen, so the report covers the same period as the
        // view.
        for (const QString& name : q->paramNames())
            if (q->hasParam(name)) parameter << qMakePair(name, q->param(name));
    }
    // An empty sort text leaves the order of the statement as it is. The grouped reports pass
    // their own, for example by supplier number and name, so that the rows of a group follow one
    // another.
    ReportSteuerungLiLab->DruckenEinfachMitDataSource(
        QString::fromUtf8(b.titel), QString::fromLatin1(b.projekt), 0, 0, {sql}, &parameter,
        einArtikel ? DataModuleMain->DataSrcMain : nullptr, b.sortierung ? QString::fromLatin1(b.sortierung) : QString(),
        false, DruckdialogZeigen, QString(), 0);
}

// "Warenbewegungen": the report control's multi-table job walks the three
// views as they stand; their grids stay still meanwhile.
void TWarenbewegungenFormular::journalberichtDrucken() {
    // The message appears only when all three views are empty; rows in a single journal are enough
    // to print.
    if (UDatenmengeLeer(sicht(Journal::Eingang)) && UDatenmengeLeer(sicht(Journal::Ausgang)) && UDatenmengeLeer(sicht(Journal::Umbuch)))
        return meldung(205);
    for (Journal j : AlleJournale) sicht(j)->disableControls();
    // Its destructor switches the grids back on however the method is left, including by an
    // exception from the print job. Each disableControls above needs its counterpart, or the grids
    // would stay frozen.
    struct Freigabe {
        TWarenbewegungenFormular* f;
        ~Freigabe() {
            for (Journal j : AlleJournale) f->sicht(j)->enableControls();
        }
    } freigabe{this};
    // Has to run before Print, since it puts the report control back to its first table. Calling
    // an empty std::function would throw, hence the test.
    if (MehrTabStart) MehrTabStart();
    for (Journal j : AlleJournale)
        if (sicht(j)->active()) sicht(j)->first();
    // From here on the job moves through the same views the grids use, which is why each was set
    // to its first row and not left at the row the user had selected.
    Report::ListLabel* job = ReportSteuerungLiLab->L14_MehrTab;
    const int r = job->Print(10, Report::ProjectList, QStringLiteral("Warbew.lst"), false, Report::OptionPreview, 0,
                             this, QStringLiteral("Drucke in Vorschau"), DruckdialogZeigen, QString());
    // A negative result is an error or the user's own cancellation; the latter is passed over in
    // silence, as is an error without a text.
    if (r < 0 && r != Report::UserAbort && !job->lastError().isEmpty()) Dlg::showError(job->lastError());
}

// --- reversal ---------------------------------------------------------------------------

void TWarenbewegungenFormular::SpeedBtnWarbewStornoClick() {
    // TStornoSicht is a private base, so only code of this class can pass the window on as one.
    // The overrides below are the reversal's access to the window's state.
    Warenbewegung_Stornieren(*this);
}

bool TWarenbewegungenFormular::aktuellerArtikelGewaehlt() const {
    return artikelWahl() == ArtikelWahl::Aktueller;
}

bool TWarenbewegungenFormular::zeitfilterAktiv() const {
    return zeitfilter() != Zeitfilter::Aus;
}

void TWarenbewegungenFormular::zeitfilterAusschalten() {
    RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Aus)); // its change handler reads the views
}

bool TWarenbewegungenFormular::ersteSortierungGewaehlt() const {
    return CmbBoxWarenbewSortierung->currentIndex() == 0;
}

void TWarenbewegungenFormular::ersteSortierungWaehlen() {
    // QComboBox signals only a real change: if the first entry is already selected, no read
    // follows.
    CmbBoxWarenbewSortierung->setCurrentIndex(0); // its change handler applies it
}

QString TWarenbewegungenFormular::artikelnummer() const {
    // Comes from the article list's current row and not from the label, which is empty while all
    // articles are shown.
    return DataModuleMain->ZQueryMain->value(QStringLiteral("ARTIKELNUMMER")).toString();
}

void TWarenbewegungenFormular::nachStorno() {
    // Fills the labels, stock included, from the article list as it stands at this moment; nothing
    // here reads that list again, only the three views.
    AktuellenArtikelAnzeigen();
    sichtenLesen();
}
