// The reports of the supplier form: the suppliers with their articles
// ("Lief_Art.lst", master/detail on the report job L14_1), the supplier list
// and the deliveries of the current supplier, all to the preview.
#include "LieferantenFormular.h"

#include "datamodule/DataModuleMain.h"
#include "reports/MasterDetailDruck.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

namespace {

// Designer and print loop get the same project type, so a layout is edited as the kind of project
// it is printed as.
constexpr int Listenprojekt = 2;

Db::Query* liste() { return DataModuleMain->ZQueryLieferanten; }

} // namespace

void TLieferantenFormular::SpeedBtnLieferantenDruckenClick() {
    if (!ReportSteuerungLiLab) return;
    // The index follows the order in which FormCreate fills the combo box; a new report needs its
    // entry and its case at the same position. No selection (-1) ends in default.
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
        // The report takes over the query as LieferungenLaden left it, with its sort and article
        // restriction. After a failed load it is inactive and nothing is printed.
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

// Opens the master and detail queries and declares their tables to the report job. On false both
// queries are already reset; on true the caller has to reset them.
bool TLieferantenFormular::LiefArtDruckVorbereiten(bool alle) {
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    Db::ReadOnlyQuery* m = DataModuleMain->ZROQueryDrucken;
    Db::ReadOnlyQuery* d = DataModuleMain->ZROQueryDruckenDetail;
    try {
        if (alle) {
            // The list's own SQL and parameters are reused, so an active filter and the chosen
            // sort also apply to the print.
            m->setSql(liste()->sql());
            for (const auto& p : ParameterVon(*liste())) m->setParam(p.first, p.second);
        } else {
            // Thrown into the catch below, so a missing supplier takes the same way out as a
            // database failure.
            if (!liste()->active() || liste()->isEmpty()) throw Db::DatabaseError(QStringLiteral("Kein Lieferant"));
            m->setSql(QStringLiteral("SELECT * FROM Lieferanten WHERE Lieferantennummer = :P1 and Name1 = :P2"));
            m->setParam(QStringLiteral("P1"), liste()->fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger());
            m->setParam(QStringLiteral("P2"), liste()->fieldByName(QStringLiteral("NAME1")).asString());
        }
        m->open();
        // The form's article SQL is reused, but linked to the print master instead of the list on
        // screen. Number and name together form the link, as in the single-supplier SELECT above.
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
    // In List & Label an empty table name clears the job's table list, so tables of an earlier
    // print do not remain.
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
        Dlg::showInformation(UMeldungstext(Sprachnummer, 500));
        return;
    }
    // Resets both print queries on each way out from here, exceptions included. It starts after
    // the preparation, which cleans up its own database failures.
    struct Grundstellung {
        TReportSteuerungLiLab* r;
        ~Grundstellung() {
            r->ZROQueryDruckenGrundstellung();
            r->ZROQueryDruckenDetailGrundstellung();
        }
    } grundstellung{r};
    // Designer and print both need the fields of the two tables declared first.
    r->MasterDetail_Felder(MasterTabelle, DetailTabelle);
    if (designer)
        r->L14_1->LlDefineLayout(this, QStringLiteral("Lieferanten/Artikel"), Listenprojekt, ReportProjektDatei);
    else
        MasterDetailDrucken(true);
}

// The master/detail loop with this form as the parent of the kit's progress
// box, options dialog and preview.
void TLieferantenFormular::MasterDetailDrucken(bool vorschau) { UMasterDetailDrucken(Listenprojekt, vorschau, this); }
