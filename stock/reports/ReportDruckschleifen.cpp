// The step-by-step print loops on L14_1: the serial/batch list of one
// movement and the master/detail reports of articles with their locations or
// their supplier pool.
#include "ReportSteuerungLiLab.h"

#include "dialogs/Dialogs.h"
#include "routines/Einstellungswerte.h"

#include <QCheckBox>
#include <cmath>

QWidget* DruckFensterHandle = nullptr;
// Written by masterDetailVorbereiten once both queries are open and read by
// DruckenMasterDetailReport, so a preparation has to succeed before a master/detail print starts.
QString ReportProjektDatei;
// The table name under which the master is announced to the kit. datensatzDerTabelle compares the
// kit's current table with it, and it is also the prefix of the master's field names.
QString MasterTabelle;
QString DetailTabelle;
// The dataset of the table the kit is printing now. While the kit is at a static table it keeps
// its previous value, because that branch of PrintDataView does not read it.
Db::Dataset* DruckDataSet = nullptr;
bool MasterDetailDruckAktiv = false;

namespace {

constexpr int kListenprojekt = 2;
constexpr int kMaxBoxtext = 255;
const QString kStatischeTabelle = QStringLiteral("LLStaticTable");

// Rounded to the nearest whole number, ties to the even one.
int gerundet(double wert) { return int(std::nearbyint(wert)); }

} // namespace

// The kit keeps the first 64000 characters of a value.
void TReportSteuerungLiLab::spaltenAlsFelder(const Db::Dataset& ds, const QString& tabelle)
{
    // The kit names are cached for each table prefix, since this runs for each printed row. For
    // the table "Art" and the column "Artikelnummer" the cached entry is the result of
    // Name("Art.Artikelnummer").
    TFeldnamen& cache = m_feldnamen[tabelle];
    const int anzahl = ds.fieldCount();
    // The sizes are compared first, so the loop cannot index past a shorter cache. A changed name
    // or a changed order of the columns also rebuilds both lists, which have to stay parallel.
    bool gleich = cache.spalten.size() == anzahl;
    for (int i = 0; gleich && i < anzahl; ++i) gleich = cache.spalten[i] == ds.field(i)->fieldName();
    if (!gleich) {
        cache.spalten.clear();
        cache.namen.clear();
        for (int i = 0; i < anzahl; ++i) {
            cache.spalten << ds.field(i)->fieldName();
            cache.namen << Report::ListLabel::Name(tabelle + QLatin1Char('.') + ds.field(i)->fieldName());
        }
    }
    // Without a current row the columns are still declared, with empty values, so the project
    // finds its field names even when an article has no detail rows.
    const bool aufSatz = ds.active() && !ds.isEmpty();
    for (int i = 0; i < anzahl; ++i) L14_1->LlDefineField(cache.namen[i], aufSatz ? ds.field(i)->asString() : QString());
}

// --- serial/batch list of one movement -----------------------------------------------

void TReportSteuerungLiLab::bewegungVariablen(const QString& sql, const QString& artikelnummer, const QDate& datum,
                                              const QString& zeit)
{
    // Declares the columns of the movement found as variables. It borrows the report query and
    // closes it again before the list is printed, as the list's rows come from the grids and not
    // from this query.
    Db::Query* q = m_daten.ZROQueryDrucken;
    q->clearSql();
    q->setSql(sql);
    q->setParam(QStringLiteral("P1"), artikelnummer);
    q->setParam(QStringLiteral("P2"), datum);
    q->setParam(QStringLiteral("P3"), zeit);
    q->open();
    L14_1->LlDefineVariableStart();
    // When no movement matches, the loop still runs over the columns and declares each one empty,
    // so the names the project uses exist.
    const bool gefunden = !q->isEmpty();
    for (int i = 0; i < q->fieldCount(); ++i) {
        const Db::Field& f = *q->field(i);
        L14_1->LlDefineVariable(f.fieldName(), gefunden ? f.asString() : QString());
    }
    q->close();
}

void TReportSteuerungLiLab::SerienChargenWE_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum,
                                                     const QString& Buchungszeit)
{
    QString nummer = Artikelnummer;
    // An empty number falls back to the current row of the article list. If that list is missing,
    // closed or empty, the number stays empty and goes into the query like that.
    if (nummer.isEmpty() && m_daten.ZQueryMain && m_daten.ZQueryMain->active() && !m_daten.ZQueryMain->isEmpty())
        nummer = m_daten.ZQueryMain->fieldByName(QStringLiteral("Artikelnummer")).asString();
    // Article, delivery date and time together pick the movement. SELECT * over the join makes the
    // columns of Eingang and of Stammdaten available as variables.
    bewegungVariablen(QStringLiteral("SELECT * FROM Eingang JOIN Stammdaten ON Eingang.Artikelnummer = "
                                     "Stammdaten.Artikelnummer WHERE (Eingang.Artikelnummer = :P1) and "
                                     "(Eingang.Lieferdatum = :P2) and (Eingang.Uhrzeit =:P3)ORDER BY Eingang.Artikelnummer"),
                      nummer, Buchungsdatum, Buchungszeit);
}

// Works like the receipt variant but takes the number as given, without falling back to the
// article list.
void TReportSteuerungLiLab::SerienChargenWA_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum,
                                                     const QString& Buchungszeit)
{
    bewegungVariablen(QStringLiteral("SELECT * FROM Ausgang JOIN Stammdaten ON Ausgang.Artikelnummer = "
                                     "Stammdaten.Artikelnummer WHERE (Ausgang.Artikelnummer = :P1) and "
                                     "(Ausgang.Lieferdatum = :P2) and (Ausgang.Uhrzeit =:P3)ORDER BY Ausgang.Artikelnummer"),
                      Artikelnummer, Buchungsdatum, Buchungszeit);
}

QString TReportSteuerungLiLab::serienChargenZelle(int welche, int datensatz, int spalte) const
{
    // The grids belong to another window. If no window has announced this view, the cell reads as
    // empty and the print goes on.
    const auto* grids = TEreignisse::instanz().sicht<TSerienChargenGridSicht>();
    return grids ? grids->serienChargenZelle(welche, datensatz, spalte) : QString();
}

// Declares one receipt row. Grid rows count from 1 and columns from 0, so the first row's quantity
// is the cell (1, 1) of grid 1.
void TReportSteuerungLiLab::SerienChargenWE_Felder(int Datensatz)
{
    L14_1->LlDefineField(QStringLiteral("Serien/Chargennummer"), serienChargenZelle(1, Datensatz, 0));
    L14_1->LlDefineField(QStringLiteral("Menge"), serienChargenZelle(1, Datensatz, 1));
    L14_1->LlDefineField(QStringLiteral("Haltbarkeitsdatum"), serienChargenZelle(1, Datensatz, 2));
}

void TReportSteuerungLiLab::SerienChargenWA_Felder(int Datensatz)
{
    L14_1->LlDefineField(QStringLiteral("Serien/Chargennummer"), serienChargenZelle(2, Datensatz, 0));
    L14_1->LlDefineField(QStringLiteral("Menge"), serienChargenZelle(2, Datensatz, 1));
}

// Prints the list in a fixed order: start, options dialog, rows, end of table, end of job,
// preview. The variables have to be declared before the call, because only the row fields are
// declared here.
void TReportSteuerungLiLab::Report_Liste_Drucken(int WelcheDaten, const QString& Dateiname, bool bPreview,
                                                 int nRecsRemaining)
{
    const int start = L14_1->LlPrintWithBoxStart(kListenprojekt, Dateiname,
                                                 bPreview ? Report::OptionPreview : Report::OptionPrinter, 0,
                                                 DruckFensterHandle,
                                                 bPreview ? QStringLiteral("Drucke in Vorschau...") : QStringLiteral("Drucke..."));
    if (bPreview) L14_1->LlPreviewSetTempPath(QString());
    // The job is closed even after a failed start, and before the message appears. A project the
    // kit cannot read gets its own text.
    if (start != Report::Ok) {
        L14_1->LlPrintEnd(0);
        Dlg::showError(start == Report::BadProject ? QStringLiteral("Fehlerhafter Report")
                                                   : QStringLiteral("Fehler beim drucken..."));
        return;
    }
    const QString boxtext = bPreview ? QStringLiteral("Drucke in Vorschau") : QStringLiteral("Drucke");
    // The dialog opens only when the box is checked. An answer other than Ok, not just a cancel,
    // closes the job without printing a row.
    if (ChkDruckDialog->isChecked() && L14_1->LlPrintOptionsDialog(DruckFensterHandle, boxtext) != Report::Ok) {
        L14_1->LlPrintEnd(0);
        return;
    }
    // The printer's name is read after the dialog, since the user can choose another printer
    // there.
    listenzeilenDrucken(WelcheDaten, nRecsRemaining, L14_1->LlPrintGetPrinterInfo());
    // PageFull here means the table's footer did not fit, so the call is repeated once for the
    // next page. If the footer does not fit there either, the warning appears and the job still
    // ends.
    int ende = L14_1->LlPrintFieldsEnd();
    if (ende == Report::PageFull) ende = L14_1->LlPrintFieldsEnd();
    if (ende == Report::PageFull)
        Dlg::showMessage(Dlg::Kind::Warning, QStringLiteral("Error because table is too small for footer!"), Dlg::Ok,
                         QStringLiteral("List & Label Sample App"));
    // The job has to end before the preview is shown, as that completes the preview file. The file
    // is deleted after the display call returns.
    L14_1->LlPrintEnd(0);
    if (bPreview) {
        L14_1->LlPreviewDisplay(Dateiname, QString(), DruckFensterHandle);
        L14_1->LlPreviewDeleteFiles(Dateiname, QString());
    }
}

void TReportSteuerungLiLab::listenzeilenDrucken(int WelcheDaten, int nRecsRemaining, const QString& drucker)
{
    const int bisSeite = L14_1->LlPrintGetOption(Report::OptionLastPage);
    // The expected total only feeds the progress box. For all pages it is nRecsRemaining; for
    // pages 2 to 4 with 30 items each it is (4 - 2 + 1) * 30 = 90.
    const int gesamt = bisSeite == Report::kAllPages
                           ? nRecsRemaining
                           : (bisSeite - L14_1->LlPrintGetOption(Report::OptionFirstPage) + 1) * L14_1->LlPrintGetItemsPerPage();
    const auto* grids = TEreignisse::instanz().sicht<TSerienChargenGridSicht>();
    const int letzteZeile = grids ? grids->serienChargenZeilen(WelcheDaten) : 0;
    const QString text = QStringLiteral("Drucke auf %1").arg(drucker).left(kMaxBoxtext);
    // Both loops share this condition: rows run from 1 up to and including letzteZeile, and the
    // chosen last page also ends the list.
    auto weiter = [&](int zeile) { return zeile <= letzteZeile && L14_1->LlPrintGetCurrentPage() <= bisSeite; };
    int zeile = 1;
    int ergebnis = Report::Ok;
    while (weiter(zeile)) {
        // LlPrint opens the first page and, after PageFull, the next one. Its answer replaces the
        // PageFull, so the row loop starts again with Ok.
        if (ergebnis == Report::Ok || ergebnis == Report::PageFull) ergebnis = L14_1->LlPrint();
        // Any other answer of the kit ends the list.
        if (ergebnis != Report::Ok) break;
        while (ergebnis == Report::Ok && weiter(zeile)) {
            // An expected total of 0 shows 0 %.
            L14_1->LlPrintSetBoxText(text, gesamt > 0 ? zeile * 100 / gesamt : 0);
            if (WelcheDaten == 1) SerienChargenWE_Felder(zeile);
            else if (WelcheDaten == 2) SerienChargenWA_Felder(zeile);
            ergebnis = L14_1->LlPrintFields();
            // The row number moves on only after a successful print. If row 41 meets a full page,
            // zeile stays 41, the outer loop opens a new page, and row 41 is declared and printed
            // there.
            if (ergebnis == Report::Ok) {
                L14_1->LlPrintDidMatchFilter();
                ++zeile;
            }
        }
        if (ergebnis != Report::Ok && ergebnis != Report::PageFull) break;
    }
}

// --- master/detail reports -------------------------------------------------------------

bool TReportSteuerungLiLab::masterVorbereiten()
{
    // The article list's statement and parameters are copied into a query of its own, so stepping
    // through the report rows does not move the list. A failure is answered with false, not with
    // an exception.
    Db::Query* q = m_daten.ZROQueryDrucken;
    try {
        q->clearSql();
        q->setSql(m_daten.ZQueryMain->sql());
        for (const auto& p : ParameterVon(*m_daten.ZQueryMain)) q->setParam(p.first, p.second);
        q->open();
        return true;
    } catch (...) {
        q->close();
        ZROQueryDruckenGrundstellung();
        return false;
    }
}

// Opens the master, then the detail, and announces the tables only when both are open. If the
// detail fails, both queries are reset, so the caller never gets a half-prepared pair.
bool TReportSteuerungLiLab::masterDetailVorbereiten(const TDetail& detail)
{
    if (!masterVorbereiten()) return false;
    Db::Query* d = m_daten.ZROQueryDruckenDetail;
    try {
        d->clearSql();
        d->setSql(detail.sql);
        // The master source and the paired field lists tie the detail rows to the current master
        // row. They are set before opening, so the first detail rows already belong to the first
        // article.
        d->setMasterSource(m_daten.DataSrcRODrucken);
        d->setMasterFields(detail.masterFelder, detail.detailFelder);
        d->open();
    } catch (...) {
        d->close();
        ZROQueryDruckenGrundstellung();
        ZROQueryDruckenDetailGrundstellung();
        return false;
    }
    MasterTabelle = QStringLiteral("Art");
    DetailTabelle = detail.tabelle;
    L14_1->LlDbAddTable(QString(), QString());
    L14_1->LlDbAddTable(QStringLiteral("Art"), QStringLiteral("Artikel"));
    L14_1->LlDbAddTable(detail.tabelle, detail.tabellenname);
    // The relation names the detail table first and its parent second, for example LOrt, Art and
    // Art2LOrt. Both tables have to be announced before it.
    L14_1->LlDbAddTableRelation(detail.tabelle, QStringLiteral("Art"), detail.relation, QStringLiteral("1zuN"));
    ReportProjektDatei = detail.projekt;
    return true;
}

bool TReportSteuerungLiLab::ArtikelLagerorte_Vorbereiten()
{
    return masterDetailVorbereiten({QStringLiteral("Select * from Lagerorte Order by Artikelnummer"),
                                    QStringLiteral("Artikelnummer"), QStringLiteral("Artikelnummer"),
                                    QStringLiteral("LOrt"), QStringLiteral("Lagerorte"), QStringLiteral("Art2LOrt"),
                                    QStringLiteral("Art_Lag.lst")});
}

bool TReportSteuerungLiLab::ArtikelLieferanten_Vorbereiten()
{
    // The statement and the link fields come from the form's supplier pool query, so the report
    // follows the same link. Several field names are joined with a semicolon.
    const Db::Query* pool = m_daten.ZQueryZugLieferanten;
    return masterDetailVorbereiten({pool->sql(), pool->masterFields().join(QLatin1Char(';')),
                                    pool->linkedFields().join(QLatin1Char(';')), QStringLiteral("Lief"),
                                    QStringLiteral("ZugLieferanten"), QStringLiteral("Art2Lief"),
                                    QStringLiteral("Art_Lief.lst")});
}

void TReportSteuerungLiLab::ArtikelLagerorte_Variable()
{
    L14_1->LlDefineVariableStart();
    L14_1->LlDefineVariable(QStringLiteral("Testvariable"), QStringLiteral("0123456789"));
}

void TReportSteuerungLiLab::ArtikelLieferanten_Variable()
{
    L14_1->LlDefineVariableStart();
    L14_1->LlDefineVariable(QStringLiteral("Testvariable"), QStringLiteral("0123456789"));
}

int TReportSteuerungLiLab::MasterDetail_Felder(const QString& MasterTabellenID, const QString& ServantTabellenID)
{
    spaltenAlsFelder(*m_daten.ZROQueryDrucken, MasterTabellenID);
    spaltenAlsFelder(*m_daten.ZROQueryDruckenDetail, ServantTabellenID);
    return 0;
}

Db::Dataset* TReportSteuerungLiLab::datensatzDerTabelle(const QString& tabelle) const
{
    // A name other than the master's counts as the detail table. That suffices because only these
    // two data tables are announced; a static table is sorted out by the callers.
    if (tabelle == MasterTabelle) return m_daten.ZROQueryDrucken;
    return m_daten.ZROQueryDruckenDetail;
}

// Needs a successful preparation and declared variables and fields. The kit leads the run: it
// names the table it wants, and this loop supplies the matching dataset until no further root
// table follows.
void TReportSteuerungLiLab::DruckenMasterDetailReport(bool bPreview)
{
    const int start = L14_1->LlPrintWithBoxStart(
        kListenprojekt, ReportProjektDatei, bPreview ? Report::OptionPreview : Report::OptionPrinter, 0, this,
        bPreview ? QStringLiteral("Drucke Report in Vorschau...") : QStringLiteral("Drucke Report..."));
    if (start != Report::Ok) {
        Dlg::showMessage(Dlg::Kind::Information, QStringLiteral("Fehler während LlPrintWithBoxStart"));
        return;
    }
    // Only a cancel ends the run here; another answer of the dialog lets the print go on.
    if (DruckdialogZeigen && L14_1->LlPrintOptionsDialog(this, QStringLiteral("Wählen Sie die Druckoptionen..")) ==
                                 Report::UserAbort) {
        L14_1->LlPrintEnd(0);
        return;
    }
    // Read after the dialog, where the user can change the destination. This value, and not
    // bPreview, decides at the end whether a preview is shown.
    const QString ausgabe = L14_1->LlPrintGetOptionString(Report::kOptionStringExport);
    // Repeated until the kit stops reporting a full page, so that the first page is open before a
    // table row is printed.
    while (L14_1->LlPrint() == Report::PageFull) {
    }
    int ergebnis = Report::Ok;
    if (L14_1->LlPrintDbGetRootTableCount() > 0) {
        int tabellenNummer = 0;
        do {
            const QString tabelle = L14_1->LlPrintDbGetCurrentTable();
            if (tabelle != kStatischeTabelle) {
                DruckDataSet = datensatzDerTabelle(tabelle);
                ++tabellenNummer;
            }
            // TableChange as the result means another root table is waiting, so the loop asks for
            // its name. Another result ends the report.
            ergebnis = PrintDataView(DruckDataSet, 0, tabellenNummer);
        } while (ergebnis == Report::TableChange);
    }
    L14_1->LlPrintEnd(0);
    if (ergebnis == Report::UserAbort) Dlg::showInformation(QStringLiteral("Druckaufbereitung abgebrochen.."));
    if (ausgabe == QLatin1String("PRV")) {
        // A cancelled run shows no preview, but its files are still deleted.
        if (ergebnis != Report::UserAbort) L14_1->LlPreviewDisplay(ReportProjektDatei, QString(), this);
        L14_1->LlPreviewDeleteFiles(ReportProjektDatei, QString());
    }
}

// Prints one table and calls itself for the tables below each row. Level 0 is a root table. The
// result of LlPrintFieldsEnd goes back to the caller, where TableChange means that a further table
// follows on the caller's level.
int TReportSteuerungLiLab::PrintDataView(Db::Dataset* Table, int Level, int CurrentTableNo)
{
    if (L14_1->LlPrintDbGetCurrentTable() == kStatischeTabelle) {
        // A part of the project without data.
        if (L14_1->LlPrintFields() == Report::PageFull) {
            // A static part that does not fit is tried once more on a new page. If it is still too
            // large, the table is only brought to its end, which keeps the loop from opening pages
            // forever.
            L14_1->LlPrint();
            if (L14_1->LlPrintFields() == Report::PageFull)
                while (L14_1->LlPrintFieldsEnd() == Report::PageFull) {
                }
        }
    } else if (Table) {
        Table->first();
        // The share of one root table in the progress, in ten-thousandths of a percent. With two
        // root tables each gets 100 / 2 * 10000 = 500000; qMax keeps a count of 0 from dividing.
        const double anteil = std::nearbyint(100.0 / qMax(1, L14_1->LlPrintDbGetRootTableCount()) * 10000);
        const int anzahl = Table->recordCount();
        for (int i = 0; i < anzahl; ++i) {
            // Below the master's line the master stays on its row, so its
            // fields stand as that line declared them; only the detail's change.
            if (Level == 0) MasterDetail_Felder(MasterTabelle, DetailTabelle);
            else spaltenAlsFelder(*m_daten.ZROQueryDruckenDetail, DetailTabelle);
            int ergebnis = L14_1->LlPrintFields();
            // A row that does not fit is printed again after the page break. The fields declared
            // above still hold, because the dataset has not moved.
            while (ergebnis == Report::PageFull) {
                L14_1->LlPrint();
                ergebnis = L14_1->LlPrintFields();
            }
            // After a row the kit can ask for a table that hangs below it. The nested call prints
            // that table, and a further TableChange from it starts the next one for the same row.
            while (ergebnis == Report::TableChange) {
                DruckDataSet = datensatzDerTabelle(L14_1->LlPrintDbGetCurrentTable());
                ergebnis = PrintDataView(DruckDataSet, Level + 1, 0);
            }
            // A cancel returns at once through each level, without closing the tables on the way.
            if (ergebnis == Report::UserAbort) return Report::UserAbort;
            if (Level == 0) {
                // With i = 5 of 10 rows in the second of two root tables this is 0.5 * 500000 +
                // 500000 = 1000000 - 250000 = 750000, shown as 75 %.
                const double prozent = std::nearbyint(double(i) / anzahl * anteil + (CurrentTableNo - 1) * anteil);
                L14_1->LlPrintSetBoxText(QStringLiteral("Drucke Report..."), gerundet(prozent / 10000));
            }
            // The master may move only after its detail tables are printed, because the detail
            // rows depend on its current row.
            Table->next();
        }
    }
    // Closes the table, also one without rows. PageFull repeats the call until the footer has
    // found room on a following page.
    int ende = L14_1->LlPrintFieldsEnd();
    while (ende == Report::PageFull) ende = L14_1->LlPrintFieldsEnd();
    return ende;
}
