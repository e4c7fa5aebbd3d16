/*
 * Exports a dataset through a report project, or opens that project in the designer.
 * UExportStarten asks the user, rewinds the dataset and hands control to the kit, whose events
 * come back through the form's handlers. The record loop therefore lies in the kit:
 * UExportFelderDefinieren supplies one row per call, moves the dataset on and signals the end
 * through letzterSatz. The exporter names tie the format table, the project name and the export
 * options together, so they must stay equal in all three.
 */
#include "Datenexport.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

#include <QDir>
#include <cmath>

namespace {

const QString kExtension = QStringLiteral("Export.");

QString projektPfad(const TExportLauf& lauf) {
    const QString gefunden = Report::findProjectFile(lauf.projekt, lauf.projektordner);
    if (!gefunden.isEmpty()) return gefunden;
    // When the search finds nothing, the path where the project was expected is passed on, so the
    // kit's return code decides the outcome.
    return lauf.projektordner.isEmpty() ? lauf.projekt : QDir(lauf.projektordner).filePath(lauf.projekt);
}

// The order matters: a null pointer is caught first, and only an open dataset is asked whether it
// is empty.
bool keineDaten(const Db::Dataset* daten) { return !daten || !daten->active() || daten->isEmpty(); }

int kitAusfuehren(Report::ListLabel& ll, const TExportLauf& lauf, TExportArt art, const TExportParameter& p) {
    const QString projekt = projektPfad(lauf);
    if (art == TExportArt::Designer)
        return ll.Design(0, lauf.fenster, QStringLiteral("Datenexport"), Report::ProjectList, projekt, false, false);
    return ll.Print(0, Report::ProjectList, projekt, false, Report::OptionExport, p.boxTyp, lauf.fenster,
                    QStringLiteral("Exportiere..."), false, QString());
}

// A job that an error left running ends without writing anything.
void jobBeenden(Report::ListLabel& ll) {
    // An error can come before the kit has started a job, for instance from first(), and then
    // there is nothing to abort.
    if (ll.jobRunning()) ll.LlPrintAbort();
}

} // namespace

const QVector<TExportformat>& UExportformate() {
    static const QVector<TExportformat> formate{
        {QStringLiteral("Adobe Reader  (pdf)"), QStringLiteral("*.PDF"), QStringLiteral("export.pdf"), QStringLiteral("PDF")},
        {QStringLiteral("Microsoft Excel (xls)"), QStringLiteral("*.XLS"), QStringLiteral("export.xls"), QStringLiteral("XLS")},
        {QStringLiteral("HTML"), QStringLiteral("*.HTM"), QStringLiteral("export.htm"), QStringLiteral("HTML")},
        {QStringLiteral("MHTML"), QStringLiteral("*.MHT"), QStringLiteral("export.mht"), QStringLiteral("MHTML")},
        {QStringLiteral("Rich Text Format (rtf)"), QStringLiteral("*.RTF"), QStringLiteral("export.rtf"), QStringLiteral("RTF")},
        {QStringLiteral("Text (csv,txt)"), QStringLiteral("*.CSV"), QStringLiteral("export.csv"), QStringLiteral("TXT")},
        {QStringLiteral("XML"), QStringLiteral("*.XML"), QStringLiteral("export.xml"), QStringLiteral("XML")},
    };
    return formate;
}

// The comparison is exact: base "Artikel" gives "ArtikelGr.lst" for "XLS" and "Artikel.lst" for
// "PDF".
QString UExportProjekt(const QString& basis, const QString& exporter) {
    const bool tabelle = exporter == QLatin1String("XLS") || exporter == QLatin1String("TXT");
    return basis + (tabelle ? QStringLiteral("Gr.lst") : QStringLiteral(".lst"));
}

TExportziel UExportzielTeilen(const QString& dateiname, bool schraegstrichAnhaengen) {
    // Starting at -1 makes a name without separator all file: left(0) is empty and mid(0) is the
    // whole name. For "C:\tmp/a.pdf" the last separator is at 6, giving "C:\tmp/" and "a.pdf".
    int trenner = -1;
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        trenner = std::max(trenner, int(dateiname.lastIndexOf(c)));
    TExportziel ziel{dateiname.left(trenner + 1), dateiname.mid(trenner + 1)};
    // An empty folder stays empty, because a lone "/" would mean the root directory.
    if (schraegstrichAnhaengen && !ziel.pfad.isEmpty() && !ziel.pfad.endsWith(QLatin1Char('/')))
        ziel.pfad += QLatin1Char('/');
    return ziel;
}

void UExportOptionenSetzen(Report::ListLabel& ll, const QString& exporter, const QString& dateiname,
                           bool dateiZeigen, bool schraegstrichAnhaengen) {
    const TExportziel ziel = UExportzielTeilen(dateiname, schraegstrichAnhaengen);
    ll.LlPrintSetOptionString(Report::kOptionStringExport, exporter);
    ll.LlXSetParameter(1, exporter, kExtension + QStringLiteral("Path"), ziel.pfad);
    ll.LlXSetParameter(1, exporter, kExtension + QStringLiteral("File"), ziel.datei);
    ll.LlXSetParameter(1, exporter, kExtension + QStringLiteral("Quiet"), QStringLiteral("1"));
    if (exporter == QLatin1String("TXT")) {
        ll.LlXSetParameter(1, exporter, QStringLiteral("TXT.IgnoreHeaderFooterLines"), QStringLiteral("2"));
        ll.LlXSetParameter(1, exporter, QStringLiteral("TXT.Charset"), QStringLiteral("ANSI"));
        ll.LlSetOption(Report::kOptionCodePage, 1252);
    }
    ll.LlXSetParameter(1, exporter, kExtension + QStringLiteral("ShowResult"),
                       dateiZeigen ? QStringLiteral("1") : QStringLiteral("0"));
}

void UExportFelderDefinieren(Report::ListLabel& ll, Db::Dataset& daten, bool entwurf, int& prozent,
                             bool& letzterSatz, TGenutzteFelder* genutzt) {
    if (entwurf || !genutzt) {
        for (int i = 0; i < daten.fieldCount(); ++i) ll.LlDefineFieldFromTField(*daten.field(i));
        if (entwurf) return;
    } else {
        // An unset optional means the project was not asked yet; a set but empty list means it
        // uses no field, and is not searched again. The list holds field positions, so the
        // dataset's fields must not change during the job.
        if (!*genutzt) {
            genutzt->emplace();
            for (int i = 0; i < daten.fieldCount(); ++i)
                if (ll.LlPrintIsFieldUsed(daten.field(i)->fieldName())) (*genutzt)->append(i);
        }
        for (int i : **genutzt) ll.LlDefineFieldFromTField(*daten.field(i));
    }
    const int anzahl = daten.recordCount();
    // Taken before next(), so it counts the row just declared: record 50 of 200 gives 25. A count
    // of zero or less gives 100 and avoids the division.
    prozent = anzahl > 0 ? int(std::lround(double(daten.recNo()) / anzahl * 100.0)) : 100;
    daten.next();
    // Set in the same call that declares the last row, and not cleared here, so the caller must
    // start each job with false.
    if (daten.eof()) letzterSatz = true;
}

TExportErgebnis UExportStarten(Report::ListLabel& ll, const TExportLauf& lauf, TExportArt art,
                               const TExportParameter& parameter) {
    const bool designer = art == TExportArt::Designer;
    if (!Dlg::askYesNo(designer ? QStringLiteral("Möchten Sie jetzt den Export-Designer aufrufen")
                                : QStringLiteral("Möchten Sie die Daten jetzt exportieren")))
        return TExportErgebnis::Nein;
    int ergebnis = 0;
    try {
        if (!designer && keineDaten(lauf.daten)) {
            Dlg::showInformation(QStringLiteral("Mit diesen Einstellungen sind zur Zeit keine Daten zu exportieren.."));
            return TExportErgebnis::KeineDaten;
        }
        // An earlier export leaves the dataset at its end, so without this a second run would not
        // start from the first record.
        if (!keineDaten(lauf.daten)) lauf.daten->first();
        ll.LlXSetParameter(1, QStringLiteral("XLS"), QStringLiteral("XLS.WorksheetName"), lauf.tabellenblatt);
        ergebnis = kitAusfuehren(ll, lauf, art, parameter);
    } catch (const Db::DatabaseError&) {
        // The job ends before the dataset is closed, because its events read from that dataset.
        jobBeenden(ll);
        if (lauf.datenSchliessen) lauf.datenSchliessen();
        Dlg::showError(QStringLiteral("Datenexport nicht erfolgreich.."));
        return TExportErgebnis::Datenfehler;
    } catch (...) {
        // Here the dataset stays open and no message appears; both are left to the caller.
        jobBeenden(ll);
        throw;
    }
    // Without a cancel text a cancel falls through to the failure test below.
    if (ergebnis == Report::UserAbort && !parameter.abbruchText.isEmpty()) {
        Dlg::showInformation(parameter.abbruchText);
        return TExportErgebnis::Abgebrochen;
    }
    if (ergebnis < 0) {
        Dlg::showError(QStringLiteral("Datenexport nicht erfolgreich, Fehler im Report.."));
        return TExportErgebnis::Fehler;
    }
    return TExportErgebnis::Ausgefuehrt;
}
