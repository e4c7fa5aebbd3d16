// The report control form's window: the choice of the twelve reports, the
// label count, the print-dialog switch and the three buttons that run the
// chosen report as preview, print or in the designer.
#include "ReportSteuerungLiLab.h"
#include "ui_ReportSteuerungLiLab.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Reports 0, 3 to 9 and 11: job title, project, kind (0 list, 1 card, 2 label)
// and the list whose statement and parameters they print.
enum class Liste { Artikel,
                   Lager,
                   LagerorteMitArtikeln,
                   Lieferanten };
struct EinfacherReport {
    // The position in the radio group. 1, 2 and 10 are absent because ReportAusfuehren sends them
    // to their own methods.
    int index;
    // Titles hold umlauts as UTF-8 bytes, so they have to be read with fromUtf8.
    const char* titel;
    const char* projekt;
    int art;
    // Selects the query whose statement and parameters are copied. The report therefore covers the
    // same search as the list on the screen.
    Liste liste;
};
constexpr EinfacherReport kEinfacheReports[] = {
    {0, "Artikelübersicht", "ART_UEBN.lst", 0, Liste::Artikel},
    {3, "Artikel/Warenwert", "Art_Kost.lst", 0, Liste::Artikel},
    {4, "Artikel-Datenblatt", "Datblatt.crd", 1, Liste::Artikel},
    {5, "Lagerorte", "Lager.lst", 0, Liste::Lager},
    {6, "Lagerorte/Artikel", "LagArt.lst", 0, Liste::LagerorteMitArtikeln},
    {7, "Lieferanten", "Liefer.lst", 0, Liste::Lieferanten},
    {8, "Bestellvorschläge", "Bestellv.lst", 0, Liste::Artikel},
    {9, "Etiketten", "ETIKETT1.lbl", 2, Liste::Artikel},
    {11, "Etiketten", "ETIKETT3.lbl", 2, Liste::Lager},
};

} // namespace

// The order matters: the widgets are created, then the member pointers are set, then the signals
// are connected. FormCreate runs last, because it uses the pointers and relies on the connected
// handlers.
void TReportSteuerungLiLab::fensterEinrichten()
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(502, 500);
    RadioGrpReportWahl = m_ui->RadioGrpReportWahl;
    LblAnzEtiketten = m_ui->LblAnzEtiketten;
    MEditAnzahlEtiketten = m_ui->MEditAnzahlEtiketten;
    UpDownAnzahlEtiketten = m_ui->UpDownAnzahlEtiketten;
    ChkDruckDialog = m_ui->ChkDruckDialog;
    SpeedBtnVorschau = m_ui->SpeedBtnVorschau;
    SpeedBtnDrucken = m_ui->SpeedBtnDrucken;
    SpeedBtnDesigner = m_ui->SpeedBtnDesigner;
    BitBtnOk = m_ui->BitBtnOk;
    Panel1 = m_ui->Panel1;
    LblArtikelFilterWarnung = m_ui->LblArtikelFilterWarnung;
    Lbl2 = m_ui->Lbl2;
    Lbl3 = m_ui->Lbl3;
    LblLieferantenFilterWarnung = m_ui->LblLieferantenFilterWarnung;
    BtnSpeichern = m_ui->BtnSpeichern;
    Panel1->setVisible(false);
    BitBtnOk->setDefault(true);

    // Wraps a handler in Dlg::guarded, since Qt does not support an exception leaving a slot and
    // passing through its event loop.
    const auto geschuetzt = [this](void (TReportSteuerungLiLab::*handler)()) {
        return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(RadioGrpReportWahl, &Widgets::TDBRadioGroup::changed, this,
            geschuetzt(&TReportSteuerungLiLab::RadioGrpReportWahlClick));
    connect(ChkDruckDialog, &QCheckBox::toggled, this, geschuetzt(&TReportSteuerungLiLab::ChkDruckDialogClick));
    connect(SpeedBtnVorschau, &QPushButton::clicked, this, geschuetzt(&TReportSteuerungLiLab::SpeedBtnVorschauClick));
    connect(SpeedBtnDrucken, &QPushButton::clicked, this, geschuetzt(&TReportSteuerungLiLab::SpeedBtnDruckenClick));
    connect(SpeedBtnDesigner, &QPushButton::clicked, this, geschuetzt(&TReportSteuerungLiLab::SpeedBtnDesignerClick));
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // The up-down and the edit show one count.
    connect(UpDownAnzahlEtiketten, &QSpinBox::valueChanged, this, [this](int n) {
        // The numbers are compared, not the texts. Typing "7" sets the up-down to 7, which finds
        // the edit already at 7 and leaves the text alone; stepping from 6 to 7 writes "007". The
        // comparison also keeps the two handlers from calling each other endlessly.
        if (MEditAnzahlEtiketten->text().trimmed().toInt() != n)
            MEditAnzahlEtiketten->setText(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    });
    connect(MEditAnzahlEtiketten, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        // Text that is empty, not a number or outside 1 to 999 leaves the up-down at its last
        // valid count, so the edit can be cleared while typing.
        if (ok && n >= 1 && n <= 999 && UpDownAnzahlEtiketten->value() != n) UpDownAnzahlEtiketten->setValue(n);
    });
    Dlg::guarded([this] { FormCreate(); });
}

void TReportSteuerungLiLab::FormCreate()
{
    RadioGrpReportWahl->setItemIndex(0);
    // Called directly as well, so the label count is switched to match report 0 whether or not
    // setItemIndex reports a change.
    RadioGrpReportWahlClick();
    // The settings start has set DruckdialogZeigen from the settings form's check box.
    const bool druckdialog = DruckdialogZeigen;
    ChkDruckDialog->setChecked(druckdialog);
    DruckdialogZeigen = druckdialog;
    // The change reaches the up-down through the textChanged handler, which sets it to 24.
    MEditAnzahlEtiketten->setText(QStringLiteral("024"));
    SpeedBtnDesigner->setEnabled(true);
    if (Sprachnummer > 0) UFormularUebersetzen(10, Sprachnummer);
}

void TReportSteuerungLiLab::FormActivate()
{
    // Runs each time the form is shown, so the two filter warnings and their captions start hidden
    // again.
    for (QWidget* w : {static_cast<QWidget*>(LblArtikelFilterWarnung), static_cast<QWidget*>(Lbl2),
                       static_cast<QWidget*>(LblLieferantenFilterWarnung), static_cast<QWidget*>(Lbl3)})
        w->setVisible(false);
}

void TReportSteuerungLiLab::FormClose() {}

void TReportSteuerungLiLab::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Dlg::guarded([this] { FormActivate(); });
}

void TReportSteuerungLiLab::closeEvent(QCloseEvent* event)
{
    Dlg::guarded([this] { FormClose(); });
    QDialog::closeEvent(event);
}

void TReportSteuerungLiLab::RadioGrpReportWahlClick()
{
    // Only report 10, the labels of the current article, takes a label count; for the others both
    // inputs are disabled.
    const bool etiketten = RadioGrpReportWahl->itemIndex() == 10;
    MEditAnzahlEtiketten->setEnabled(etiketten);
    UpDownAnzahlEtiketten->setEnabled(etiketten);
}

// The switch is global, so the choice made here outlives this form and is read by each of the
// print paths below.
void TReportSteuerungLiLab::ChkDruckDialogClick() { DruckdialogZeigen = ChkDruckDialog->isChecked(); }

void TReportSteuerungLiLab::SpeedBtnVorschauClick() { ReportAusfuehren(Knopf::Vorschau); }
void TReportSteuerungLiLab::SpeedBtnDruckenClick() { ReportAusfuehren(Knopf::Drucken); }
void TReportSteuerungLiLab::SpeedBtnDesignerClick() { ReportAusfuehren(Knopf::Designer); }
void TReportSteuerungLiLab::BitBtnDesigner1Click() {}

// Routes by the radio group's index: 1 and 2 are the master/detail reports, 10 is the labels of
// the current article, and the rest come from the table. With nothing selected the index is
// negative and nothing happens.
void TReportSteuerungLiLab::ReportAusfuehren(Knopf knopf)
{
    const int bericht = RadioGrpReportWahl->itemIndex();
    if (bericht == 1 || bericht == 2) masterDetailReport(bericht, knopf);
    else if (bericht == 10) etikettenAktuellerArtikel(knopf);
    else if (bericht >= 0) einfacherReport(bericht, knopf);
}

void TReportSteuerungLiLab::einfacherReport(int bericht, Knopf knopf)
{
    for (const EinfacherReport& r : kEinfacheReports) {
        if (r.index != bericht) continue;
        // The last branch covers LagerorteMitArtikeln, so a new value of Liste needs a branch of
        // its own before it. A list without a query ends the call without a message.
        Db::Query* liste = r.liste == Liste::Artikel       ? m_daten.ZQueryMain
                           : r.liste == Liste::Lager       ? m_daten.ZQueryLager
                           : r.liste == Liste::Lieferanten ? m_daten.ZQueryLieferanten
                                                           : m_daten.ZROQueryLagerortZugArtikel;
        if (!liste) return;
        const bool designer = knopf == Knopf::Designer;
        // The list's SQL and parameters are run again on the report query, on the main connection
        // and without an extra filter. For the designer the print options are switched off, and
        // the preview flag passed with it has no effect.
        DruckenEinfach(QString::fromUtf8(r.titel), QString::fromUtf8(r.projekt), r.art, knopf == Knopf::Drucken ? 1 : 0,
                       {liste->sql()}, ParameterVon(*liste), QString(), designer, designer ? false : DruckdialogZeigen,
                       QString(), 0);
        return;
    }
}

void TReportSteuerungLiLab::masterDetailReport(int bericht, Knopf knopf)
{
    // Both report queries go back to their rest state, whatever happens.
    struct Grundstellung {
        TReportSteuerungLiLab* form;
        ~Grundstellung()
        {
            form->ZROQueryDruckenGrundstellung();
            form->ZROQueryDruckenDetailGrundstellung();
        }
    } grundstellung{this};
    const bool lagerorte = bericht == 1;
    // A failed preparation shows the message and returns; the guard above still resets the
    // queries. The same guard also covers an exception during the print.
    if (!(lagerorte ? ArtikelLagerorte_Vorbereiten() : ArtikelLieferanten_Vorbereiten())) {
        Dlg::showInformation(UMeldungstext(Sprachnummer, 500));
        return;
    }
    // Variables and fields are declared before either the designer or the print opens the project,
    // because the kit resolves the project's names against what is declared by then.
    if (lagerorte) ArtikelLagerorte_Variable();
    else ArtikelLieferanten_Variable();
    MasterDetail_Felder(QStringLiteral("Art"), lagerorte ? QStringLiteral("LOrt") : QStringLiteral("Lief"));
    if (knopf == Knopf::Designer)
        L14_1->LlDefineLayout(this, lagerorte ? QStringLiteral("Artikel/Lagerorte") : QStringLiteral("Artikel/Lieferanten"),
                              Report::ProjectList, lagerorte ? QStringLiteral("ART_LAG.lst") : QStringLiteral("ART_LIEF.lst"));
    else DruckenMasterDetailReport(knopf == Knopf::Vorschau);
}

// The current article only, selected by equality on its number: a number
// holding a quote or a filter word prints exactly that article.
void TReportSteuerungLiLab::etikettenAktuellerArtikel(Knopf knopf)
{
    Db::ReadOnlyQuery* q = m_daten.ZROQueryDrucken;
    struct Grundstellung {
        TReportSteuerungLiLab* form;
        ~Grundstellung()
        {
            // The query is closed and reset on each way out, including the early returns, so the
            // next report starts from an empty query.
            form->m_daten.ZROQueryDrucken->close();
            form->ZROQueryDruckenGrundstellung();
        }
    } grundstellung{this};
    try {
        q->close();
        q->clearSql();
        QString nummer;
        // The number shown in the article window comes first, and the list's current row is used
        // only when no such window is announced. If the list is closed too, the number stays
        // empty.
        if (auto* sicht = TEreignisse::instanz().sicht<TReportArtikelSicht>()) nummer = sicht->artikelnummerText();
        else if (m_daten.ZQueryMain->active()) nummer = m_daten.ZQueryMain->value(QStringLiteral("ARTIKELNUMMER")).toString();
        // The article list's statement (its search or filter included) as a
        // derived table, so the database reads the one article by its key.
        QString liste;
        // The sort is taken off because the statement becomes a subquery, where an ORDER BY has no
        // use for a single article and some databases refuse it.
        UOrderByEntfernen(m_daten.ZQueryMain->sql(), liste);
        q->setSql(QStringLiteral("SELECT * FROM (") + liste +
                  QStringLiteral(") ETIKETT WHERE ETIKETT.ARTIKELNUMMER = :ETIKETT_ARTIKELNUMMER"));
        // The list's own parameters still stand inside the subquery and need their values. The
        // added parameter has a long name of its own so that it does not collide with one of them.
        for (const auto& p : ParameterVon(*m_daten.ZQueryMain)) q->setParam(p.first, p.second);
        q->setParam(QStringLiteral("ETIKETT_ARTIKELNUMMER"), nummer);
        q->open();
    } catch (...) {
        // A failure while preparing ends the call without a message and without a print.
        return;
    }
    if (knopf == Knopf::Designer) {
        // The designer gets its variables declared directly here. For a print, L14_E asks for them
        // through the callback set in the constructor.
        Etiketten_Variable();
        L14_1->LlDefineLayout(this, QStringLiteral("Etiketten"), Report::ProjectLabel, QStringLiteral("Etikett1.lbl"));
        return;
    }
    // Reset before the job starts, so a count from an earlier run does not carry over.
    EtikettenZaehler = 0;
    const bool vorschau = knopf == Knopf::Vorschau;
    // The query has to stay open until Print returns, since the guard closes it on leaving the
    // method.
    L14_E->Print(10, Report::ProjectLabel, QStringLiteral("Etikett1.lbl"), false,
                 vorschau ? Report::OptionPreview : Report::OptionPrinter, 6, this,
                 vorschau ? QStringLiteral("Drucke in Vorschau") : QStringLiteral("Drucke.."), DruckdialogZeigen,
                 QString());
}

void TReportSteuerungLiLab::UFormularUebersetzen(int formular, int sprache)
{
    // Only form 10 in language 1 is translated here; another number leaves the texts as the form
    // was built with them.
    if (formular != 10 || sprache != 1) return;
    setWindowTitle(QStringLiteral("Control de reporte"));
    SpeedBtnVorschau->setText(QStringLiteral("Vista previa"));
    SpeedBtnDrucken->setText(QStringLiteral("Imprimir"));
    SpeedBtnDesigner->setText(QStringLiteral("Diseñador"));
    BtnSpeichern->setText(QStringLiteral("Guardar"));
    Lbl2->setText(QStringLiteral("Artículo"));
    Lbl3->setText(QStringLiteral("Proveedores"));
    LblAnzEtiketten->setText(QStringLiteral("Cantidad de etiqu./artíc.actuales"));
    ChkDruckDialog->setText(QStringLiteral("Mostrar impresión de diálogo"));
    RadioGrpReportWahl->setTitle(QStringLiteral("Seleccione un reporte"));
    static const char* const texte[] = {"Vista de artículos", "Lugar de almac.del artíc.", "Hoja de datos",
                                        "Proveedores", "Sujerencias de pedido", "Inventario", "Evaluación",
                                        "Etiquetas/todos los artíc.", "Etiquetas/artículos act.", "Control de caducidad"};
    QStringList items = RadioGrpReportWahl->items();
    // Replaces at most the first ten entries and stops earlier if the group has fewer. Entries
    // after that keep their text.
    for (int i = 0; i < 10 && i < items.size(); ++i) items[i] = QString::fromUtf8(texte[i]);
    // The selection is remembered because replacing the items can lose it, and it is set again
    // afterwards.
    const int gewaehlt = RadioGrpReportWahl->itemIndex();
    RadioGrpReportWahl->setItems(items);
    RadioGrpReportWahl->setItemIndex(gewaehlt);
}
