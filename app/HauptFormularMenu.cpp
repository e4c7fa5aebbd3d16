// The main window's menus and toolbar: the Edit menu, the windows that the
// window opens, the manual and the about box.
#include "HauptFormular.h"

#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "routines/Lesemodus.h"
#include "events/Registrierung.h"
#include "routines/Meldungen.h"
#include "reports/ReportSteuerungLiLab.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kHandbuch = QStringLiteral("MorvelLager2V10_5.pdf");

// The data-aware edit field or memo that has the window's focus, if any.
QWidget* datenfeldMitFokus(const QWidget* fenster) {
    QWidget* w = fenster->focusWidget();
    if (qobject_cast<Widgets::TDBEdit*>(w) || qobject_cast<Widgets::TDBMemo*>(w)) return w;
    return nullptr;
}

// A read-only field takes neither cut nor paste.
bool beschreibbar(QWidget* feld) {
    if (auto* edit = qobject_cast<Widgets::TDBEdit*>(feld)) return !edit->isReadOnly();
    if (auto* memo = qobject_cast<Widgets::TDBMemo*>(feld)) return !memo->isReadOnly();
    return false;
}

bool hatAuswahl(QWidget* feld) {
    if (auto* edit = qobject_cast<Widgets::TDBEdit*>(feld)) return edit->hasSelectedText();
    if (auto* memo = qobject_cast<Widgets::TDBMemo*>(feld)) return memo->textCursor().hasSelection();
    return false;
}

// A message of the catalogue with an OK button.
void katalogMeldung(Dlg::Kind art, int nummer) {
    Dlg::showMessage(art, UMeldungstext(Sprachnummer, nummer));
}

bool zwischenablageHatText() {
    const QMimeData* daten = QApplication::clipboard()->mimeData();
    return daten && daten->hasText() && !daten->text().isEmpty();
}

} // namespace

// The openers of windows of the areas: an entry, or a toolbar button without
// an entry, is enabled and opens its window when its area registered an
// opener under its name; the others stay disabled, so none of them opens a
// stand-in. An entry with a toolbar button clicks the button (connected in
// menueVerbinden), so the button takes the entry's opener and state.
void THauptFormular::oeffnerVerbinden() {
    struct Oeffner {
        QAction* eintrag;
        QToolButton* knopf;
    };
    const Oeffner oeffner[] = {
        {Kunden1, SpeedBtnKunden}, {Lieferanten1, SpeedBtnLieferanten}, {Lagerorte1, SpeedBtnLager}, {Suchen1, SpeedBtnSuchen}, {Artikelsortierung1, SpeedBtnSortierung}, {Einstellungen1, nullptr}, {SerienChargennr1, nullptr}, {Stcklistenverwaltung1, nullptr}, {Datenexport1, nullptr}, {DatenimportScanner1, nullptr}, {Inventur1, nullptr}, {Report1, nullptr}, {nullptr, SpeedBtnWarenbewegungen}, {nullptr, SpeedBtnWEListe}, {nullptr, SpeedBtnWAListe}};
    for (const Oeffner& o : oeffner) {
        const TMenueOeffner oeffnen = UMenueOeffner(o.eintrag ? o.eintrag->objectName() : o.knopf->objectName());
        if (o.eintrag) o.eintrag->setEnabled(bool(oeffnen));
        if (o.knopf) o.knopf->setEnabled(bool(oeffnen));
        if (!oeffnen) continue;
        const auto guarded = [oeffnen] { Dlg::guarded(oeffnen); };
        if (o.knopf) connect(o.knopf, &QToolButton::clicked, this, guarded);
        else connect(o.eintrag, &QAction::triggered, this, guarded);
    }
}

void THauptFormular::menueVerbinden() {
    oeffnerVerbinden();
    verbinden(SpeedBtnProgrammende, &QToolButton::clicked, &THauptFormular::SpeedBtnProgrammendeClick);
    connect(Beenden1, &QAction::triggered, SpeedBtnProgrammende, &QToolButton::click);
    // Menu entries that stand for a toolbar button click it, so that the
    // button's handler serves both.
    connect(Lagerorte1, &QAction::triggered, SpeedBtnLager, &QToolButton::click);
    connect(Lieferanten1, &QAction::triggered, SpeedBtnLieferanten, &QToolButton::click);
    connect(Kunden1, &QAction::triggered, SpeedBtnKunden, &QToolButton::click);
    connect(Suchen1, &QAction::triggered, SpeedBtnSuchen, &QToolButton::click);
    connect(Artikelsortierung1, &QAction::triggered, SpeedBtnSortierung, &QToolButton::click);
    PanFilter->installEventFilter(this);
    // The order views are the article list's own; their submenu is shown
    // with the purchasing module. The purchasing button opens its window
    // once the purchasing area registered the opener.
    verbinden(AlleBestellungen1, &QAction::triggered, &THauptFormular::AlleBestellungen1Click);
    verbinden(FlligeBestellungen1, &QAction::triggered, &THauptFormular::FlligeBestellungen1Click);
    verbinden(HeuteLiefertermin1, &QAction::triggered, &THauptFormular::HeuteLiefertermin1Click);
    SpeedBtnBestellwesen->setEnabled(bool(UMenueOeffner(SpeedBtnBestellwesen->objectName())));
    verbinden(SpeedBtnBestellwesen, &QToolButton::clicked, &THauptFormular::SpeedBtnBestellwesenClick);

    verbinden(Bearbeiten1, &QMenu::aboutToShow, &THauptFormular::Bearbeiten1Click);
    verbinden(Ausschneiden1, &QAction::triggered, &THauptFormular::Ausschneiden1Click);
    verbinden(Kopieren1, &QAction::triggered, &THauptFormular::Kopieren1Click);
    verbinden(Einfuegen1, &QAction::triggered, &THauptFormular::Einfuegen1Click);

    verbinden(SpeedBtnSchreibschutz, &QToolButton::clicked, &THauptFormular::SpeedBtnSchreibschutzClick);
    verbinden(ErsteSchritte1, &QAction::triggered, &THauptFormular::ErsteSchritte1Click);
    verbinden(Kalender1, &QAction::triggered, &THauptFormular::Kalender1Click);
    verbinden(Handbuch1, &QAction::triggered, &THauptFormular::Handbuch1Click);
    verbinden(Info1, &QAction::triggered, &THauptFormular::Info1Click);
    auto* hilfeTaste = new QShortcut(QKeySequence(QStringLiteral("Ctrl+H")), this);
    connect(hilfeTaste, &QShortcut::activated, this, [this] { Hauptmenu->setActiveAction(Hilfe1->menuAction()); });
}

// --- Edit menu ------------------------------------------------------------------------

void THauptFormular::Bearbeiten1Click() {
    BearbeitenMenueAktualisieren();
}

void THauptFormular::BearbeitenMenueAktualisieren() {
    QWidget* feld = datenfeldMitFokus(this);
    const bool auswahl = feld && hatAuswahl(feld);
    Ausschneiden1->setEnabled(auswahl && beschreibbar(feld));
    Kopieren1->setEnabled(auswahl);
    Einfuegen1->setEnabled(feld && beschreibbar(feld) && zwischenablageHatText());
}

void THauptFormular::Ausschneiden1Click() {
    QWidget* feld = datenfeldMitFokus(this);
    if (auto* edit = qobject_cast<Widgets::TDBEdit*>(feld)) edit->cut();
    else if (auto* memo = qobject_cast<Widgets::TDBMemo*>(feld)) memo->cut();
}

void THauptFormular::Kopieren1Click() {
    QWidget* feld = datenfeldMitFokus(this);
    if (auto* edit = qobject_cast<Widgets::TDBEdit*>(feld)) edit->copy();
    else if (auto* memo = qobject_cast<Widgets::TDBMemo*>(feld)) memo->copy();
}

void THauptFormular::Einfuegen1Click() {
    QWidget* feld = datenfeldMitFokus(this);
    if (auto* edit = qobject_cast<Widgets::TDBEdit*>(feld)) edit->paste();
    else if (auto* memo = qobject_cast<Widgets::TDBMemo*>(feld)) memo->paste();
}

// --- read/edit switch -------------------------------------------------------------------

void THauptFormular::SpeedBtnSchreibschutzClick() {
    USchreibschutzSetzen(StammdatenLesemodus ? 0 : 1);
    // The button shows the mode in force, also when the switch was refused.
    SpeedBtnSchreibschutz->setChecked(StammdatenLesemodus);
}

// --- windows of the start ---------------------------------------------------------------

void THauptFormular::Report1Click() {
    if (ReportSteuerungLiLab) Dlg::execModal(*ReportSteuerungLiLab);
}

void THauptFormular::ErsteSchritte1Click() {
    if (!HilfeFormular) return;
    HilfeFormular->show();
    HilfeFormular->raise();
}

void THauptFormular::Kalender1Click() {
    if (!KalenderFormular) return;
    KalenderFormular->show();
    KalenderFormular->raise();
}

// --- manual ------------------------------------------------------------------------------

QString THauptFormular::HandbuchDatei() {
    const QDir hier = QDir::current();
    if (QFileInfo(hier.filePath(kHandbuch)).isFile()) return hier.filePath(kHandbuch);
    const QStringList gleich = hier.entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(kHandbuch) + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption));
    return gleich.isEmpty() ? QString() : hier.filePath(gleich.first());
}

// The manual opens in the desktop's program for PDF files; whether that
// program starts is the desktop's business.
void THauptFormular::Handbuch1Click() {
    try {
        const QString datei = HandbuchDatei();
        if (datei.isEmpty()) {
            katalogMeldung(Dlg::Kind::Information, 38);
            return;
        }
        Dlg::openWithDefaultProgram(datei);
    } catch (...) {
        katalogMeldung(Dlg::Kind::Error, 37);
    }
}

// --- about box ---------------------------------------------------------------------------

void THauptFormular::Info1Click() {
    QDialog box(this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(QStringLiteral("Info über MORVEL Lager 2"));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(QStringLiteral("<h2>MORVEL Lager 2</h2>"
                                           "<p>Lagerverwaltung: Artikelstammdaten, Lagerorte,<br>"
                                           "Wareneingänge, Warenausgänge und Warenumbuchungen.</p>"
                                           "<p>Version 10.5</p><p>Qt %1</p>")
                                .arg(QString::fromLatin1(qVersion())),
                            &box);
    layout->addWidget(text);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(knoepfe);
    Dlg::execModal(box);
}
