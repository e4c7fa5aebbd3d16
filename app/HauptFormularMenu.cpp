// The main window's menus and toolbar: the Edit menu, the windows that the
// window opens, the manual and the about box.
#include "HauptFormular.h"

#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "routines/Lesemodus.h"
#include "routines/Meldungen.h"
#include "reports/ReportSteuerungLiLab.h"
#include "dialogs/Dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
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
    QString text;
    UMeldungstextHolen(Sprachnummer, nummer, text);
    Dlg::showMessage(art, text);
}

bool zwischenablageHatText() {
    const QMimeData* daten = QApplication::clipboard()->mimeData();
    return daten && daten->hasText() && !daten->text().isEmpty();
}

} // namespace

// The sort keys of the article list; what a pick does is the sorting's own
// business, the menu only holds the entries and their check marks.
void THauptFormular::sortiermenueAnlegen() {
    struct Eintrag { const char* name; const char* text; };
    static const Eintrag eintraege[] = {
        {"Artikelnummer1", "Artikelnummer"},         {"Artikelbezeichnung1", "Artikelbezeichnung"},
        {"Artikelbezeichnung21", "Artikelbezeichnung2"}, {"Artikelbezeichnung31", "Artikelbezeichnung3"},
        {"Artikelgruppe1", "Artikelgruppe"},         {"Freifeld11", "Freifeld1"},
        {"Freifeld21", "Freifeld2"},                 {"Lagerbestand1", "Lagerbestand"},
        {"Bestellbestand1", "Bestellbestand"},       {"EKPreisEuro1", "EK Preis / Euro"},
        {"VKPreisEuro1", "VK Preis / Euro"},         {"LieferantName1", "Lieferant/Name1"}};
    PopupMenuSortierung = new QMenu(this);
    PopupMenuSortierung->setObjectName(QStringLiteral("PopupMenuSortierung"));
    auto* gruppe = new QActionGroup(PopupMenuSortierung);
    for (const Eintrag& e : eintraege) {
        QAction* a = PopupMenuSortierung->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QLatin1String(e.name));
        a->setCheckable(true);
        gruppe->addAction(a);
    }
    Artikelnummer1 = PopupMenuSortierung->findChild<QAction*>(QStringLiteral("Artikelnummer1"));
}

// Openers whose window or function the program does not have yet are
// disabled, so none of them opens a stand-in; each is enabled where its
// target is added.
void THauptFormular::offeneZieleSperren() {
    for (QToolButton* knopf : {SpeedBtnSuchen, SpeedBtnSortierung, SpeedBtnKunden, SpeedBtnLieferanten, SpeedBtnLager,
                               SpeedBtnWarenbewegungen, SpeedBtnWEListe, SpeedBtnWAListe, SpeedBtnBestellwesen})
        knopf->setEnabled(false);
    for (QAction* eintrag : {Kunden1, Lieferanten1, Lagerorte1, Suchen1, Artikelsortierung1, Einstellungen1,
                             SerienChargennr1, Stcklistenverwaltung1, Datenexport1, DatenimportScanner1, Inventur1,
                             AlleBestellungen1, FaelligeBestellungen1, HeuteLiefertermin1, Report1})
        eintrag->setEnabled(false);
}

void THauptFormular::menueVerbinden() {
    offeneZieleSperren();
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

    verbinden(Bearbeiten1, &QMenu::aboutToShow, &THauptFormular::Bearbeiten1Click);
    verbinden(Ausschneiden1, &QAction::triggered, &THauptFormular::Ausschneiden1Click);
    verbinden(Kopieren1, &QAction::triggered, &THauptFormular::Kopieren1Click);
    verbinden(Einfuegen1, &QAction::triggered, &THauptFormular::Einfuegen1Click);

    verbinden(SpeedBtnSchreibschutz, &QToolButton::clicked, &THauptFormular::SpeedBtnSchreibschutzClick);
    verbinden(Report1, &QAction::triggered, &THauptFormular::Report1Click);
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
    const QStringList gleich = hier.entryList(QDir::Files).filter(QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(kHandbuch) + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption));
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
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(datei).absoluteFilePath()));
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
