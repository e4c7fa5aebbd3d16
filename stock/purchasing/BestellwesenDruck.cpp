// Printing the order list as purchase orders, one document per supplier:
// the list is read by supplier number and name, and a change of supplier
// starts a new page with its own header, page number 1 and position 1.
#include "BestellwesenFormular.h"
#include "Bestellwesen.h"

#include "datamodule/DataModuleMain.h"
#include "reports/ReportSteuerungLiLab.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

namespace {

const QString Projekt = QStringLiteral("Bestell.lst");
constexpr int Listenprojekt = 2;
constexpr int ListeMitFestemNamen = 32770;
// Longest text given to the progress box; the printer info is cut to fit.
constexpr int MaxBoxtext = 255;

// The column of the order list behind each page variable.
const std::pair<const char*, const char*> Lieferantenvariablen[] = {
    {"LieferantName1", "LIEFERANTENNAME1"},
    {"LieferantName2", "LIEFERANTENNAME2"},
    {"LieferantName3", "LIEFERANTENNAME3"},
    {"LieferantStrasse", "LIEFERANTENSTRASSE"},
    {"LieferantPlz", "LIEFERANTENPLZ"},
    {"LieferantOrt", "LIEFERANTENORT"},
    {"LieferantLand", "LIEFERANTENLAND"},
    {"LieferantFax", "LIEFERANTENFAX1"},
    {"LieferantAnSprPartner", "LIEFERANTENANSPRECHPARTNER1"},
    {"LieferantEigeneKundennummer", "LIEFERANTENEIGENE_KDNR"},
    {"Bestellnummer", "BESTELLNUMMER"},
    {"Bemerkung", "BEMERKUNG1"},
    {"Bemerkung2", "BEMERKUNG2"},
    {"Bemerkung3", "BEMERKUNG3"},
    {"Bemerkung4", "BEMERKUNG4"},
    {"Bemerkung5", "BEMERKUNG5"},
};

// Company data from ZTblSystem. It is the same for every supplier and therefore set only in the
// definition pass.
const std::pair<const char*, const char*> Firmenvariablen[] = {
    {"FirmaName1", "FIRMA_NAME1"},
    {"FirmaName2", "FIRMA_NAME2"},
    {"FirmaName3", "FIRMA_NAME3"},
    {"FirmaName4", "FIRMA_NAME4"},
    {"FirmaStrasse", "FIRMA_STRASSE"},
    {"FirmaPlz", "FIRMA_PLZ"},
    {"FirmaOrt", "FIRMA_ORT"},
    {"FirmaLand", "FIRMA_LAND"},
};

// Second names for columns of the order list: Bestellungen_Felder passes the columns under their
// own names first, then these under the names on the left.
const std::pair<const char*, const char*> Zusatzfelder[] = {
    {"Bezeichnung2", "ARTIKELBEZEICHNUNG2"},
    {"Bezeichnung3", "ARTIKELBEZEICHNUNG3"},
    {"Lieferanten-Artikelnummer", "LIEFERANTENARTIKELNUMMER"},
    {"Verpackungseinheit", "VERPACKUNGSEINHEIT"},
};

// A closed or empty dataset and an unknown column all give an empty text, so the definition pass
// can register its variables without a row.
QString anzeige(const Db::Dataset& ds, const char* feld) {
    if (!ds.active() || ds.isEmpty()) return {};
    const Db::Field* f = ds.findField(QLatin1String(feld));
    return f ? f->asString() : QString();
}

// Null without the report control. Bestellungen_Drucken_Steuerung tests for that; the other print
// methods rely on being called from there.
Report::ListLabel* job() { return ReportSteuerungLiLab ? ReportSteuerungLiLab->L14_1 : nullptr; }

// Lines whose LIEFERANTENNAME1 is empty; a failed read counts none.
int ohneLieferant() {
    try {
        Db::Query q;
        q.setConnection(DataModuleMain->ZConPrv);
        q.setSql(QStringLiteral(
            "SELECT Count(*) FROM Bestell WHERE Lieferantenname1 IS NULL OR Lieferantenname1 = ''"));
        q.open();
        return q.field(0)->asInteger();
    } catch (const Db::DatabaseError&) {
        return 0;
    }
}

} // namespace

// Runs in two modes. With bDefine true it registers all variables, so that designer and project
// know them; with false, once per page, it refreshes only those the project uses. The supplier
// values come from the current row of m_druck, which must then be the first row of the new page.
void TBestellwesenFormular::Bestellungen_Variable(bool bDefine, int) {
    Report::ListLabel* j = job();
    const auto setzen = [&](const QString& name, const QString& wert) {
        if (bDefine || j->LlPrintIsVariableUsed(name)) j->LlDefineVariable(name, wert);
    };
    if (bDefine) {
        j->LlDefineVariableStart();
        for (const auto& [name, spalte] : Firmenvariablen)
            j->LlDefineVariable(QLatin1String(name), anzeige(*DataModuleMain->ZTblSystem, spalte));
    }
    for (const auto& [name, spalte] : Lieferantenvariablen) setzen(QLatin1String(name), anzeige(m_druck, spalte));
    setzen(QStringLiteral("Seite"), QString::number(Seitennummer));
}

// Same two modes as the variables, but refreshed once per line. The columns are taken from the
// query by index, so m_druck must already be open in the definition pass.
void TBestellwesenFormular::Bestellungen_Felder(bool bDefine, int) {
    Report::ListLabel* j = job();
    const auto setzen = [&](const QString& name, const QString& wert) {
        if (bDefine || j->LlPrintIsFieldUsed(name)) j->LlDefineField(name, wert);
    };
    if (bDefine) j->LlDefineFieldStart();
    for (int i = 0; i < m_druck.fieldCount(); ++i) {
        const Db::Field* f = m_druck.field(i);
        setzen(f->fieldName(), m_druck.isEmpty() ? QString() : f->asString());
    }
    setzen(QStringLiteral("Position"), QString::number(Position));
    for (const auto& [name, spalte] : Zusatzfelder) setzen(QLatin1String(name), anzeige(m_druck, spalte));
}

// Number and name are compared together: 70010 with "Nord" and 70010 with "Süd" count as two
// suppliers. Before the first row nothing is remembered, and the answer is false.
bool TBestellwesenFormular::lieferantGewechselt() const {
    const QPair<QVariant, QString> zeile{m_druck.value(QStringLiteral("LIEFERANTENNUMMER")),
                                         m_druck.fieldByName(QStringLiteral("LIEFERANTENNAME1")).asString()};
    return GemerkterLieferant && zeile != *GemerkterLieferant;
}

// Entry for both print and designer. Either way the query has to be open and the variables and
// fields defined before List & Label starts.
void TBestellwesenFormular::Bestellungen_Drucken_Steuerung(int DesignerAufrufen) {
    if (!job()) return;
    // Lines without a supplier would be printed under an empty name, hence the question; No leaves
    // before the query is touched.
    if (ohneLieferant() > 0 && !Dlg::askYesNo(UBestellMeldung(174))) return;
    // Closes m_druck on every way out from here, including the designer's return and an exception.
    struct Schliessen {
        Db::Query& q;
        ~Schliessen() { q.close(); }
    } schliessen{m_druck};
    m_druck.close();
    // The order has to match the pair compared in lieferantGewechselt: if the rows of a supplier
    // were not adjacent, that supplier would get several documents.
    m_druck.setSql(QStringLiteral("SELECT * FROM Bestell ORDER BY Lieferantennummer, Lieferantenname1"));
    m_druck.open();
    Seitennummer = 0;
    GemerkterLieferant.reset();
    Bestellungen_Variable(true, 1);
    Bestellungen_Felder(true, 1);
    ReportProjektDatei = Projekt;
    if (DesignerAufrufen == 1) {
        job()->LlDefineLayout(this, QStringLiteral("Title"), ListeMitFestemNamen, ReportProjektDatei);
        return;
    }
    // The first supplier does not count as a change, so the print loop would not reset the
    // position for it.
    Position = 1;
    Bestellungen_Report_Drucken(true);
}

void TBestellwesenFormular::Bestellungen_Report_Drucken(bool bPreview) {
    Report::ListLabel* j = job();
    const int zeilen = m_druck.recordCount();
    const int start = j->LlPrintWithBoxStart(Listenprojekt, ReportProjektDatei,
                                             bPreview ? Report::OptionPreview : Report::OptionPrinter, 1, this,
                                             QStringLiteral("Drucke in Vorschau..."));
    j->LlPreviewSetTempPath(QString());
    if (start != Report::Ok) {
        j->LlPrintEnd(0);
        Dlg::showError(start == Report::BadProject ? QStringLiteral("Fehlerhafter Report")
                                                   : QStringLiteral("Fehler beim drucken..."));
        return;
    }
    j->LlPrintSetOption(Report::OptionCopies, Report::kCopiesHidden);
    const int bisSeite = j->LlPrintGetOption(Report::OptionLastPage);
    // With a page range the total is an estimate: pages 2 to 4 with 30 items each give (4 - 2 + 1)
    // * 30 = 90. Without one it is the number of rows.
    const int gesamt = bisSeite != Report::kAllPages
                           ? (bisSeite - j->LlPrintGetOption(Report::OptionFirstPage) + 1) * j->LlPrintGetItemsPerPage()
                           : zeilen;
    const QString boxtext = (QStringLiteral("Drucke auf ") + j->LlPrintGetPrinterInfo()).left(MaxBoxtext);
    m_druck.first();
    int zeile = 1;
    int ergebnis = Report::Ok;
    while (!m_druck.eof()) {
        // PageFull is the normal end of a page and leads to the next one; any other result than
        // Ok, or going past the last chosen page, ends the run.
        if (bisSeite < j->LlPrintGetCurrentPage() || (ergebnis != Report::Ok && ergebnis != Report::PageFull)) break;
        // A new supplier's first page: its counters start again.
        if (lieferantGewechselt()) {
            Seitennummer = 0;
            Position = 1;
        }
        // Remembered before the lines are printed, so the inner loop compares each following row
        // with the supplier in this page's header.
        GemerkterLieferant = QPair<QVariant, QString>(m_druck.value(QStringLiteral("LIEFERANTENNUMMER")),
                                                      m_druck.fieldByName(QStringLiteral("LIEFERANTENNAME1")).asString());
        ++Seitennummer;
        Bestellungen_Variable(false, zeile);
        ergebnis = j->LlPrint();
        // If supplier A has three lines and two fit on a page, the result is A page 1 with
        // positions 1 and 2, A page 2 with position 3, then B page 1 starting at position 1.
        while (!m_druck.eof() && ergebnis == Report::Ok && bisSeite >= j->LlPrintGetCurrentPage()) {
            // Another supplier ends the page.
            if (lieferantGewechselt()) break;
            j->LlPrintSetBoxText(boxtext, gesamt > 0 ? zeile * 100 / gesamt : 0);
            Bestellungen_Felder(false, zeile);
            ergebnis = j->LlPrintFields();
            // Only a printed line moves on. On PageFull the row, Position and zeile stay as they
            // are, so the same line is offered again on the next page.
            if (ergebnis == Report::Ok) {
                j->LlPrintDidMatchFilter();
                m_druck.next();
                ++Position;
                ++zeile;
            }
        }
    }
    // PageFull here means that the end of the table, such as its footer, did not fit; the second
    // call tries again on a new page, and only a second PageFull brings the warning.
    int ende = j->LlPrintFieldsEnd();
    if (ende == Report::PageFull) ende = j->LlPrintFieldsEnd();
    if (ende == Report::PageFull)
        Dlg::showMessage(Dlg::Kind::Warning, QStringLiteral("Error because table is too small for footer!"), Dlg::Ok,
                         QStringLiteral("List & Label Sample App"));
    // The job has to be ended before its preview is displayed; the preview files are deleted after
    // that.
    j->LlPrintEnd(0);
    j->LlPreviewDisplay(ReportProjektDatei, QString(), this);
    j->LlPreviewDeleteFiles(ReportProjektDatei, QString());
}

void TBestellwesenFormular::SpeedBtnBestellungenDruckenClick() {
    const Db::Query* liste = DataModuleMain->ZQueryPrvBestell;
    // Tests the list shown in the form, while the print reads the table anew through m_druck.
    if (!liste->active() || liste->isEmpty()) {
        Dlg::showInformation(UBestellMeldung(152));
        return;
    }
    if (Dlg::askYesNo(UBestellMeldung(163))) Bestellungen_Drucken_Steuerung(0);
}
