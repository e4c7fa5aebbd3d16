// The actions of the location form: the location chart, the reports and
// moving the location's stock.
#include "LagerFormular.h"

#include "LagerortAbfragen.h"
#include "LagerortBestaende.h"

#include "bookings/chart/GrafikSicht.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "reports/MasterDetailDruck.h"
#include "routines/Einstellungswerte.h"
#include "routines/Formularhilfen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityGrafik.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

namespace {

Db::Query* lager() { return DataModuleMain->ZQueryLager; }
Db::ReadOnlyQuery* zugArtikel() { return DataModuleMain->ZROQueryLagerortZugArtikel; }

QString meldungstext(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

// Disables the controls of a dataset until the scope ends.
class ControlsAus {
public:
    explicit ControlsAus(Db::Dataset* ds) : m_ds(ds) { m_ds->disableControls(); }
    ~ControlsAus() { m_ds->enableControls(); }
    // Copying is deleted so that one disableControls is matched by exactly one enableControls. The
    // destructor also runs when an exception leaves the scope, so the controls cannot stay
    // switched off.
    ControlsAus(const ControlsAus&) = delete;
    ControlsAus& operator=(const ControlsAus&) = delete;

private:
    Db::Dataset* m_ds;
};

Parameterliste parameterVon(const Db::Query& q) { return ParameterVon(q); }

} // namespace

// --- the location chart ----------------------------------------------------------------------

void TLagerFormular::SpeedBtnGrafikClick() {
    TGrafikSicht* grafik = TEreignisse::instanz().sicht<TGrafikSicht>();
    // The chart is cleared before the empty check, so a click on an empty location list ends with
    // the message and without the series and title of an earlier chart.
    UGrafikSerienLoeschen();
    UGrafikTitelSetzen(QString());
    UGrafikMarkenZeigen(1, true);
    if (UDatenmengeLeer(lager())) {
        Dlg::showInformation(meldungstext(301));
        return;
    }
    chartFuellen();
    if (grafik) {
        TGrafikOeffnung oeffnung;
        oeffnung.caption = QString::fromUtf8("Lagerübersicht");
        oeffnung.mengeZeigen = false;
        oeffnung.lagerortZeigen = true;
        oeffnung.serien = {true, true, false, false};
        grafik->grafikZeigen(oeffnung);
    }
    // The location last picked with OK, in this chart or an earlier one.
    QString lagerText, ortText;
    ULagerortTextZerlegen(GrafikLagerort, lagerText, ortText);
    bool zahl = false;
    const int lagerNr = lagerText.trimmed().toInt(&zahl);
    // Text that gives no whole number, an empty one included, leaves the list on its current row.
    // Otherwise the row is sought by warehouse number and name, ignoring case and accepting a name
    // that merely begins with the text.
    if (zahl)
        lager()->locate({QStringLiteral("LAGER"), QStringLiteral("LAGERORT")}, {lagerNr, ortText},
                        Db::CaseInsensitive | Db::PartialKey);
}

void TLagerFormular::chartFuellen() {
    // Filter state and search mode decide the statement. The same object words the title from the
    // number of rows, which is why the query is opened before the title is set.
    const TLagerChartAbfrage abfrage = ULagerChartAbfrage(filterAktiv(), RadioGrpLagerorteSuchmodus->itemIndex());
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(abfrage.sql);
    q->open();
    UGrafikTitelSetzen(abfrage.titel(q->recordCount()));
    int i = 0;
    for (q->first(); !q->eof(); q->next(), ++i) {
        QString beschriftung;
        ULagerortText(q->fieldByName(QStringLiteral("LAGER")).asString(),
                      q->fieldByName(QStringLiteral("LAGERORT")).asString(), beschriftung);
        // Whole numbers, ties to even.
        const double anzahl = std::nearbyint(q->fieldByName(QStringLiteral("ANZAHL")).asFloat());
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, for the stock and the
        // maximum alike.
        const double maximum = std::nearbyint(q->fieldByName(QStringLiteral("BESTAND_MAX")).asFloat());
        UGrafikSerie1Hinzufuegen(beschriftung, GrafikBlau, anzahl, i);
        // The test uses the unrounded value, so a maximum of 0.4 still adds a point, drawn at 0.
        // Because i counts the rows without a maximum too, both series stay aligned: maxima of 10,
        // 0 and 5 give points at positions 0 and 2.
        if (q->fieldByName(QStringLiteral("BESTAND_MAX")).asFloat() > 0)
            UGrafikSerie2Hinzufuegen(QString(), GrafikRot, maximum, i);
    }
}

// --- reports ----------------------------------------------------------------------------------

void TLagerFormular::SpeedBtnLagerorteDruckenClick() { berichtDrucken(CmbBoxLagerorteReport->currentIndex()); }

// Index 0 is the master/detail report and goes its own way through DruckenSteuerung. The others
// are gathered into a TLagerortDruck and handed to Berichtsausgabe, so the output can be exchanged
// without touching the selection here. An index for which ULagerBericht has no report ends
// silently.
void TLagerFormular::berichtDrucken(int index) {
    if (index == 0) return DruckenSteuerung(false);
    // Report 6 reuses the statement and parameters that WarenbewegungenAnzeigen left in the
    // movement query, so the movement page has to be showing.
    if (index == 6 && !warenbewegungenGezeigt()) {
        Dlg::showInformation(meldungstext(315));
        return;
    }
    const std::optional<TLagerBericht> b = ULagerBericht(index, RadioGrpLagerortWelcheWarenbewegungen->itemIndex());
    if (!b) return;
    TLagerortDruck druck{b->titel, b->projekt, {}, {}};
    switch (b->daten) {
    case TBerichtsdaten::LagerListe:
        druck.sql = {lager()->sql()};
        druck.parameter = parameterVon(*lager());
        break;
    case TBerichtsdaten::ZugeordneteArtikel:
        druck.sql = {zugArtikel()->sql()};
        druck.parameter = parameterVon(*zugArtikel());
        break;
    case TBerichtsdaten::FreieLagerorte:
    case TBerichtsdaten::GesperrteLagerorte:
        // These two reports bring their own statement but are given the parameters of the location
        // list.
        druck.sql = {b->sql};
        druck.parameter = parameterVon(*lager());
        break;
    case TBerichtsdaten::Warenbewegungen:
        druck.sql = {DataModuleMain->ZROQueryLagerorteVar->sql()};
        druck.parameter = parameterVon(*DataModuleMain->ZROQueryLagerorteVar);
        break;
    case TBerichtsdaten::MasterDetail: return;
    }
    Berichtsausgabe(druck);
}

void TLagerFormular::standardBericht(const TLagerortDruck& d) {
    if (!ReportSteuerungLiLab) return;
    ReportSteuerungLiLab->DruckenEinfach(d.titel, d.projekt, 0, 0, d.sql, d.parameter, QString(), false,
                                         DruckdialogZeigen, QString(), 0);
}

void TLagerFormular::DruckenSteuerung(bool designer) {
    if (!ReportSteuerungLiLab) return;
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    // Resets both print queries when DruckenSteuerung is left, whether the designer was closed,
    // the printing ended or an exception passed through.
    struct Grundstellung {
        TReportSteuerungLiLab* r;
        ~Grundstellung() {
            r->ZROQueryDruckenGrundstellung();
            r->ZROQueryDruckenDetailGrundstellung();
        }
    };
    // A failed preparation has already reset the print queries it touched, so the guard is created
    // only after success.
    if (!LagerorteArtikel_Vorbereiten()) {
        Dlg::showInformation(meldungstext(500));
        return;
    }
    const Grundstellung grundstellung{r};
    r->MasterDetail_Felder(QStringLiteral("LOrt"), QStringLiteral("Art"));
    if (designer)
        r->L14_1->LlDefineLayout(this, QStringLiteral("Lagerorte/Artikel"), 2, QStringLiteral("Lag_Art.lst"));
    else
        LagerorteArtikel_Drucken(true);
}

// Opens the current location as master and its articles as detail, then registers both with the
// report control. The result is false if the location list is empty or either query fails; the
// caller then shows a message and must not print.
bool TLagerFormular::LagerorteArtikel_Vorbereiten() {
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    Db::ReadOnlyQuery* m = DataModuleMain->ZROQueryDrucken;
    Db::ReadOnlyQuery* d = DataModuleMain->ZROQueryDruckenDetail;
    try {
        // Thrown only to share the clean-up below with a failing query; the text is not shown.
        if (UDatenmengeLeer(lager())) throw std::runtime_error("no location");
        m->setSql(QStringLiteral("SELECT * FROM Lager WHERE Lager = :P1 and Lagerort = :P2"));
        m->setParam(QStringLiteral("P1"), lager()->fieldByName(QStringLiteral("LAGER")).asInteger());
        m->setParam(QStringLiteral("P2"), lager()->fieldByName(QStringLiteral("LAGERORT")).asString());
        m->open();
    } catch (...) {
        m->close();
        r->ZROQueryDruckenGrundstellung();
        return false;
    }
    try {
        // The statement has no WHERE clause: the LAGER;LAGERORT link set below ties the rows to
        // the master's location, so it has to be in place before open. The inner join leaves out
        // articles that have no row in Stammdaten.
        d->setSql(QStringLiteral(
            "SELECT Lagerorte.Artikelnummer, Lagerorte.Lagerortbestand, Stammdaten.Artikelbezeichnung1, "
            "Stammdaten.Artikelbezeichnung2, Stammdaten.Artikelbezeichnung3, Stammdaten.Gruppe, Stammdaten.EK_Euro, "
            "Stammdaten.VK_Euro, Stammdaten.EK_2W, Stammdaten.VK_2W, Stammdaten.Verpackungseinheit, Lagerorte.Lager, "
            "Lagerorte.Lagerort, Lagerorte.Lagerortbeschreibung FROM Lagerorte JOIN Stammdaten ON "
            "Stammdaten.Artikelnummer = Lagerorte.Artikelnummer ORDER BY "
            "Lagerorte.Lager,Lagerorte.Lagerort,Lagerorte.Artikelnummer"));
        d->setMasterSource(DataModuleMain->DataSrcRODrucken);
        d->setMasterFields(QStringLiteral("LAGER;LAGERORT"), QStringLiteral("LAGER;LAGERORT"));
        d->open();
    } catch (...) {
        // The master is already open at this point, so both queries are reset here, not just the
        // detail.
        d->close();
        r->ZROQueryDruckenGrundstellung();
        r->ZROQueryDruckenDetailGrundstellung();
        return false;
    }
    // The names "LOrt" and "Art" must match the tables registered below and the field prefixes
    // passed to MasterDetail_Felder in DruckenSteuerung.
    MasterTabelle = QStringLiteral("LOrt");
    DetailTabelle = QStringLiteral("Art");
    // Empty names clear the table list of the List & Label job, so tables of an earlier report do
    // not remain. The relation comes last because it refers to both tables by name, with "Art" as
    // the child of "LOrt".
    r->L14_1->LlDbAddTable(QString(), QString());
    r->L14_1->LlDbAddTable(QStringLiteral("LOrt"), QStringLiteral("Lagerorte"));
    r->L14_1->LlDbAddTable(QStringLiteral("Art"), QStringLiteral("Artikel"));
    r->L14_1->LlDbAddTableRelation(QStringLiteral("Art"), QStringLiteral("LOrt"), QStringLiteral("LOrt2Art"),
                                   QStringLiteral("1zuN"));
    ReportProjektDatei = QStringLiteral("Lag_Art.lst");
    return true;
}

// The master/detail loop with this form as the parent of the kit's progress
// box, options dialog and preview; a cancel ends it without a message.
void TLagerFormular::LagerorteArtikel_Drucken(bool vorschau) { UMasterDetailDrucken(2, vorschau, this); }

// --- moving the location's stock ----------------------------------------------------------------

QStringList TLagerFormular::artikelDerLagerortliste() {
    QStringList artikel;
    Db::ReadOnlyQuery* z = zugArtikel();
    // The numbers are copied out before the booking starts, so the run does not depend on the
    // cursor of a list whose stock it changes. The cursor ends on the first row.
    for (z->first(); !z->eof(); z->next()) artikel << z->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString();
    z->first();
    return artikel;
}

void TLagerFormular::SpeedBtnZugArtikelHauptLagerortClick() {
    if (UDatenmengeLeer(zugArtikel())) {
        UMeldungAnzeigen(Dlg::Kind::Information, 100, Sprachnummer);
        return;
    }
    // Declared outside the block so that its messages outlive it: they are shown after the
    // controls are enabled again and the lists are refreshed.
    THauptlagerortLauf lauf;
    {
        const ControlsAus aus(zugArtikel());
        // Number and name are read once, so booking and clean-up work on the same location.
        const int lagerNr = lager()->fieldByName(QStringLiteral("LAGER")).asInteger();
        const QString ort = lager()->fieldByName(QStringLiteral("LAGERORT")).asString();
        if (Dlg::showMessage(Dlg::Kind::Confirmation, meldungstext(313), Dlg::Yes | Dlg::No) == Dlg::Yes)
            lauf = ULagerortZuHauptlagerortenBuchen(*DataModuleMain->ZConMain, lagerNr, ort, artikelDerLagerortliste(),
                                                    QDate::currentDate());
        // This and the refreshes below also run after the question was answered with No; only the
        // booking depends on Yes.
        LeereLagerortzeilenLoeschen(lagerNr, ort);
        if (DataModuleMain->ZTblLagerorte->active()) DataModuleMain->ZTblLagerorte->refresh();
        zugArtikel()->refresh();
    }
    // What the transfers handed back, once the run's transaction is over.
    if (!lauf.texte.isEmpty()) Dlg::showError(lauf.texte.join(QLatin1Char('\n')));
}

bool TLagerFormular::LeereLagerortzeilenLoeschen(int lagerNr, const QString& ort) {
    return ULeereLagerortzeilenLoeschen(*DataModuleMain->ZConMain, lagerNr, ort, LagerortFreigeben);
}

bool TLagerFormular::GesperrteArtikelVorhanden() {
    Db::ReadOnlyQuery* z = zugArtikel();
    bool gesperrt = false;
    {
        const ControlsAus aus(z);
        // The walk stops at the first blocked article, and a lower-case "j" counts as blocked too.
        // Whatever row was marked before, the list then returns to its first row while the
        // controls are still off.
        for (z->first(); !z->eof() && !gesperrt; z->next())
            gesperrt = z->fieldByName(QStringLiteral("GESPERRT")).asString().toUpper() == QLatin1String("J");
        z->first();
    }
    return gesperrt;
}

void TLagerFormular::SpeedBtnZugArtikelWarenausgangClick() {
    if (UDatenmengeLeer(zugArtikel())) {
        UMeldungAnzeigen(Dlg::Kind::Information, 100, Sprachnummer);
        return;
    }
    // Blocked articles change only the wording of the question; Yes continues in both cases.
    const int frage = GesperrteArtikelVorhanden() ? 314 : 308;
    if (Dlg::showMessage(Dlg::Kind::Confirmation, meldungstext(frage), Dlg::Yes | Dlg::No) != Dlg::Yes) return;
    const TLagerortWarenausgangListe& liste = ULagerortWarenausgangListe();
    // A list without a loading function is treated like one whose loading failed: the message
    // appears and the form stays open.
    if (!liste.einlesen || !liste.einlesen()) {
        Dlg::showError(meldungstext(309));
        return;
    }
    // The list form comes up over this form, which goes once the list is closed.
    if (liste.zeigen) liste.zeigen();
    reject();
}
