// The reports of the supplier form: the suppliers with their articles
// ("Lief_Art.lst", master/detail on the report job L14_1), the supplier list
// and the deliveries of the current supplier, all to the preview.
#include "LieferantenFormular.h"

#include "datamodule/DataModuleMain.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

namespace {

const QString StatischeTabelle = QStringLiteral("LLStaticTable");
constexpr int Listenprojekt = 2;

Db::Query* liste() { return DataModuleMain->ZQueryLieferanten; }

} // namespace

void TLieferantenFormular::SpeedBtnLieferantenDruckenClick() {
    if (!ReportSteuerungLiLab) return;
    switch (CmbBoxLieferantenReport->currentIndex()) {
    case 0: return DruckenSteuerung(false, false);
    case 1: return DruckenSteuerung(true, false);
    case 2:
        ReportSteuerungLiLab->DruckenEinfach(QStringLiteral("Lieferanten"), QStringLiteral("Liefer.lst"), 0, 0,
                                             {liste()->sql()}, ParameterVon(*liste()), QString(), false,
                                             DruckdialogZeigen, QString(), 0);
        return;
    case 3: {
        Db::Query* lieferungen = DataModuleMain->ZQueryVar4;
        if (!lieferungen->active()) return;
        const Parameterliste parameter = ParameterVon(*lieferungen);
        ReportSteuerungLiLab->DruckenEinfachMitDataSource(
            QStringLiteral("Artikel-Lieferungen"), QStringLiteral("LiefLief.lst"), 0, 0, {lieferungen->sql()}, &parameter,
            DataModuleMain->DataSrcLieferanten, QString(), false, DruckdialogZeigen, QString(), 0);
        return;
    }
    default: return;
    }
}

bool TLieferantenFormular::LiefArtDruckVorbereiten(bool alle) {
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    Db::ReadOnlyQuery* m = DataModuleMain->ZROQueryDrucken;
    Db::ReadOnlyQuery* d = DataModuleMain->ZROQueryDruckenDetail;
    try {
        if (alle) {
            m->setSql(liste()->sql());
            for (const auto& p : ParameterVon(*liste())) m->setParam(p.first, p.second);
        } else {
            if (!liste()->active() || liste()->isEmpty()) throw Db::DatabaseError(QStringLiteral("Kein Lieferant"));
            m->setSql(QStringLiteral("SELECT * FROM Lieferanten WHERE Lieferantennummer = :P1 and Name1 = :P2"));
            m->setParam(QStringLiteral("P1"), liste()->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger());
            m->setParam(QStringLiteral("P2"), liste()->fieldByName(QStringLiteral("NAME1")).asString());
        }
        m->open();
        d->setSql(DataModuleMain->ZROQueryLieferantenZugArtikel->sql());
        d->setMasterSource(DataModuleMain->DataSrcRODrucken);
        d->setMasterFields(QStringLiteral("LIEFERANTENNUMMER;NAME1"), QStringLiteral("LIEFERANTENNUMMER;NAME1"));
        d->open();
    } catch (const Db::DatabaseError&) {
        r->ZROQueryDruckenGrundstellung();
        r->ZROQueryDruckenDetailGrundstellung();
        return false;
    }
    MasterTabelle = QStringLiteral("Lief");
    DetailTabelle = QStringLiteral("Art");
    r->L14_1->LlDbAddTable(QString(), QString());
    r->L14_1->LlDbAddTable(QStringLiteral("Lief"), QStringLiteral("Lieferanten"));
    r->L14_1->LlDbAddTable(QStringLiteral("Art"), QStringLiteral("Artikel"));
    r->L14_1->LlDbAddTableRelation(QStringLiteral("Art"), QStringLiteral("Lief"), QStringLiteral("Lief2Art"),
                                   QStringLiteral("1zuN"));
    ReportProjektDatei = QStringLiteral("Lief_Art.lst");
    return true;
}

void TLieferantenFormular::DruckenSteuerung(bool alle, bool designer) {
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    if (!r) return;
    if (!LiefArtDruckVorbereiten(alle)) {
        Dlg::showInformation([] {
            QString t;
            UMeldungstextHolen(Sprachnummer, 500, t);
            return t;
        }());
        return;
    }
    struct Grundstellung {
        TReportSteuerungLiLab* r;
        ~Grundstellung() {
            r->ZROQueryDruckenGrundstellung();
            r->ZROQueryDruckenDetailGrundstellung();
        }
    } grundstellung{r};
    r->MasterDetail_Felder(MasterTabelle, DetailTabelle);
    if (designer)
        r->L14_1->LlDefineLayout(this, QStringLiteral("Lieferanten/Artikel"), Listenprojekt, ReportProjektDatei);
    else
        MasterDetailDrucken(true);
}

// The master/detail loop with this form as the parent of the kit's progress
// box, options dialog and preview.
void TLieferantenFormular::MasterDetailDrucken(bool vorschau) {
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    Report::ListLabel* job = r->L14_1;
    const int start = job->LlPrintWithBoxStart(
        Listenprojekt, ReportProjektDatei, vorschau ? Report::OptionPreview : Report::OptionPrinter, 7, this,
        vorschau ? QStringLiteral("Drucke Report in Vorschau...") : QStringLiteral("Drucke Report..."));
    if (start != Report::Ok) {
        Dlg::showInformation(QStringLiteral("Fehler während LlPrintWithBoxStart"));
        return;
    }
    if (DruckdialogZeigen &&
        job->LlPrintOptionsDialog(this, QStringLiteral("Wählen Sie die Druckoptionen..")) == Report::UserAbort) {
        job->LlPrintEnd(0);
        return;
    }
    const QString ausgabe = job->LlPrintGetOptionString(Report::kOptionStringExport);
    while (job->LlPrint() == Report::PageFull) {
    }
    MasterDetailDruckAktiv = true;
    struct Aus {
        ~Aus() { MasterDetailDruckAktiv = false; }
    } aus;
    if (job->LlPrintDbGetRootTableCount() > 0) {
        int tabellenNummer = 0;
        int ergebnis = Report::Ok;
        do {
            const QString tabelle = job->LlPrintDbGetCurrentTable();
            if (tabelle != StatischeTabelle) {
                DruckDataSet = tabelle == MasterTabelle ? static_cast<Db::Dataset*>(DataModuleMain->ZROQueryDrucken)
                                                        : DataModuleMain->ZROQueryDruckenDetail;
                ++tabellenNummer;
            }
            ergebnis = r->PrintDataView(DruckDataSet, 0, tabellenNummer);
        } while (ergebnis == Report::TableChange);
    }
    job->LlPrintEnd(0);
    if (ausgabe == QLatin1String("PRV")) {
        job->LlPreviewDisplay(ReportProjektDatei, QString(), this);
        job->LlPreviewDeleteFiles(ReportProjektDatei, QString());
    }
}
