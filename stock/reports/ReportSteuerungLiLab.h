#pragma once
// The report-control form: the report runner that prints lists, cards and
// labels of the stock side from a project file and an SQL text, the report
// jobs of the kit, and the resets of the shared report queries.

#include "ReportSichten.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "report/ListLabel.h"

#include <QDate>
#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace Ui {
class ReportSteuerungLiLab;
}
namespace Widgets {
class TDBRadioGroup;
}

// The main window as report 10 (labels of the current article) reads it.
class TReportArtikelSicht : public virtual TSicht {
public:
    // The text of the article-number edit DBEditArtikelnr.
    virtual QString artikelnummerText() const = 0;
};

// --- state shared by the report callbacks and the print loops --------------------

// Labels produced so far in the current label job of L14_E; the job's starter sets it to 0.
extern int EtikettenZaehler;
// Number of finished parts for which "Stcklst.lst" computes the component quantities.
extern QString StuecklisteMenge;
// Which journal the journal report "Warbew.lst" is passing: "0" receipts,
// "1" issues, "2" transfers. The journal form sets "0" before the job.
extern QString MehrTabWelcheTabelle;
// The journal report has just moved on to the next journal; false before the job.
extern bool MehrTabTabellenwechsel;
// Parent of the kit's progress box, options dialog and preview of the serial/batch list.
extern QWidget* DruckFensterHandle;
// The master/detail job: project file (at most 256 characters), the kit's table
// names of master and detail, the dataset whose rows are being passed.
extern QString ReportProjektDatei;
extern QString MasterTabelle;
extern QString DetailTabelle;
extern Db::Dataset* DruckDataSet;
// True while the location or supplier form's master/detail loop runs.
extern bool MasterDetailDruckAktiv;

// Values of an SQL's named parameters, copied by name into the report query.
using Parameterliste = QList<QPair<QString, QVariant>>;
Parameterliste ParameterVon(const Db::Query& query);

// A record filter from the filter-expression text of the database components:
// comparisons "FELD = 'Text'" or "FELD > 12,5" (=, <>, <, >, <=, >=), joined by
// and/or/not, with parentheses; "FELD IS [NOT] NULL" and "FELD [NOT] LIKE 'A%_'".
// Dates are compared as dates ('01.01.2024' or '2024-01-01'); a comparison
// with NULL is unknown and keeps no row, as in SQL. Throws Db::DatabaseError
// when the text cannot be read or nests deeper than 100 levels.
std::function<bool(const Db::RecordView&)> FilterAusAusdruck(const QString& expression);

class TReportSteuerungLiLab : public QDialog {
    Q_OBJECT
public:
    // A report query back at rest: closed, on `con`, without statement,
    // parameters, master link, filter or sort.
    static void grundstellung(Db::ReadOnlyQuery* query, Db::Connection* con);

    // The shared datasets of the main data module that the runner works on.
    struct Datenzugang {
        Db::ReadOnlyQuery* ZROQueryDrucken = nullptr;
        Db::ReadOnlyQuery* ZROQueryDruckenDetail = nullptr;
        Db::DataSource* DataSrcRODrucken = nullptr;
        Db::DataSource* DataSrcRODruckenDetail = nullptr;
        Db::Connection* ZConMain = nullptr;
        Db::Connection* ZConPrv = nullptr;
        // The lists the report variables read.
        Db::Query* ZQueryMain = nullptr;
        Db::Query* ZQueryLager = nullptr;
        Db::Query* ZQueryLieferanten = nullptr;
        Db::Query* ZQueryZugLieferanten = nullptr;
        Db::Query* ZROQueryLagerortZugArtikel = nullptr;
        Db::Query* ZROQueryWarbewWareneingaenge = nullptr;
        Db::Query* ZROQueryWarbewWarenausgaenge = nullptr;
        Db::Query* ZROQueryWarbewWarenumbuchungen = nullptr;
        // The scratch query the lookups borrow for one call.
        Db::Query* ZQueryVar2 = nullptr;
        // The customer database's connection while the customer module exists;
        // empty (or nullptr) without it.
        std::function<Db::Connection*()> ZConKundeMain;
    };

    explicit TReportSteuerungLiLab(const Datenzugang& daten, QWidget* parent = nullptr);
    ~TReportSteuerungLiLab() override;

    // Report jobs of the kit.
    Report::DbListLabel* DBL14_1;
    Report::ListLabel* L14_1;
    Report::ListLabel* L14_E;
    Report::ListLabel* L14_MehrTab;

    void DruckenEinfach(const QString& DruckName, const QString& Report, int ProjektTyp, int DruckOderVorschau,
                        const QStringList& P_SQL, const Parameterliste& P_Params, const QString& SortFelder,
                        bool P_Designer, bool DruckOptionen, const QString& P_Filter, int Con);
    // P_Params may be absent (nullptr): parameters then come from P_DataSource's current record.
    void DruckenEinfachMitDataSource(const QString& DruckName, const QString& Report, int ProjektTyp,
                                     int DruckOderVorschau, const QStringList& P_SQL, const Parameterliste* P_Params,
                                     Db::DataSource* P_DataSource, const QString& SortFelder, bool P_Designer,
                                     bool DruckOptionen, const QString& P_Filter, int Con);

    void ZROQueryDruckenGrundstellung();
    void ZROQueryDruckenDetailGrundstellung();

    // Callbacks of DBL14_1; the variables and fields for particular projects are added here.
    virtual void DBl14_1AutoDefineNewPage(Report::DbListLabel& sender, bool isDesignMode);
    virtual void DBL14_1AutoDefineNewLine(Report::DbListLabel& sender, bool isDesignMode);
    void DBL14_1AutoDefineField(Report::DbListLabel& sender, bool isDesignMode, const QString& fieldName,
                                QString& fieldContent, int& fieldType, bool& handled);

    // --- the window (ReportSteuerungLiLab.ui) -------------------------------------------
    // The twelve reports of the choice, by item index.
    Widgets::TDBRadioGroup* RadioGrpReportWahl;
    QLabel* LblAnzEtiketten;
    // Label count of the label jobs (mask "000").
    QLineEdit* MEditAnzahlEtiketten;
    QSpinBox* UpDownAnzahlEtiketten;
    // The print-options switch; mirrors DruckdialogZeigen.
    QCheckBox* ChkDruckDialog;
    QPushButton* SpeedBtnVorschau;
    QPushButton* SpeedBtnDrucken;
    QPushButton* SpeedBtnDesigner;
    QPushButton* BitBtnOk;
    QFrame* Panel1;
    QLabel* LblArtikelFilterWarnung;
    QLabel* Lbl2;
    QLabel* Lbl3;
    QLabel* LblLieferantenFilterWarnung;
    QPushButton* BtnSpeichern;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void RadioGrpReportWahlClick();
    void ChkDruckDialogClick();
    void SpeedBtnVorschauClick();
    void SpeedBtnDruckenClick();
    void SpeedBtnDesignerClick();
    void BitBtnDesigner1Click();
    // Captions of form 10 (this form) in language 1; every other pair changes nothing.
    void UFormularUebersetzen(int formular, int sprache);
    // The chosen report: 0 preview, 1 printer, 2 designer. Nothing without a choice.
    enum class Knopf { Vorschau,
                       Drucken,
                       Designer };
    void ReportAusfuehren(Knopf knopf);

    // Callbacks of L14_E and L14_MehrTab: (sender, user value, design mode,
    // percentage, last record, event result).
    void L14_EDefineVariables(Report::ListLabel& sender, int userData, bool isDesignMode, int& progressInPerc,
                              bool& isLastRecord, int& eventResult);
    void L14_MehrTabDefineVariables(Report::ListLabel& sender, int userData, bool isDesignMode, int& progressInPerc,
                                    bool& isLastRecord, int& eventResult);
    void L14_MehrTabDefineFields(Report::ListLabel& sender, int userData, bool isDesignMode, int& progressInPerc,
                                 bool& isLastRecord, int& eventResult);
    // The columns of the report query's current row as variables of L14_1,
    // before a label layout opens in the designer.
    void Etiketten_Variable();

    // --- serial/batch list of one movement -------------------------------------------
    // The page variables of one goods receipt / issue on L14_1 (the booked
    // row joined with its article). The receipt takes the current article of
    // the article list when the number is empty.
    void SerienChargenWE_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum, const QString& Buchungszeit);
    void SerienChargenWA_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum, const QString& Buchungszeit);
    // The fields of data row Datensatz (from 1) of the page's serial grid.
    void SerienChargenWE_Felder(int Datensatz);
    void SerienChargenWA_Felder(int Datensatz);
    // Prints the serial grid of the receipt (1) or issue (2) page line by line.
    void Report_Liste_Drucken(int WelcheDaten, const QString& Dateiname, bool bPreview, int nRecsRemaining);

    // --- master/detail reports ------------------------------------------------------------
    // Articles with their locations / their supplier pool: the two report
    // queries and the kit's tables; false when a query cannot be opened.
    bool ArtikelLagerorte_Vorbereiten();
    bool ArtikelLieferanten_Vorbereiten();
    void ArtikelLagerorte_Variable();
    void ArtikelLieferanten_Variable();
    int MasterDetail_Felder(const QString& MasterTabellenID, const QString& ServantTabellenID);
    void DruckenMasterDetailReport(bool bPreview);
    int PrintDataView(Db::Dataset* Table, int Level, int CurrentTableNo);

    const Datenzugang& daten() const { return m_daten; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fensterEinrichten();
    void einfacherReport(int bericht, Knopf knopf);
    void masterDetailReport(int bericht, Knopf knopf);
    void etikettenAktuellerArtikel(Knopf knopf);
    // DBl14_1AutoDefineNewPage of the projects it knows.
    void sachbearbeiterVariablen(Report::ListLabel& job);
    void vorwarnzeitVariable(Report::ListLabel& job);
    void lagerVariablen(Report::ListLabel& job);
    void lieferantenVariablen(Report::ListLabel& job);
    void fertigteilVariablen(Report::ListLabel& job);
    // DBL14_1AutoDefineNewLine of the projects it knows.
    void komponentenbestandFeld(Report::ListLabel& job);
    void kundenFelder(Report::ListLabel& job);
    void bewegungVariablen(const QString& sql, const QString& artikelnummer, const QDate& datum, const QString& zeit);
    QString serienChargenZelle(int welche, int datensatz, int spalte) const;
    // The loop of Report_Liste_Drucken; the kit's last result.
    void listenzeilenDrucken(int WelcheDaten, int nRecsRemaining, const QString& drucker);
    bool masterVorbereiten();
    // The article list as master and the given detail statement, linked by
    // the fields; the kit's tables "Art" and `tabelle` related 1:N.
    struct TDetail {
        QString sql, masterFelder, detailFelder, tabelle, tabellenname, relation, projekt;
    };
    bool masterDetailVorbereiten(const TDetail& detail);
    Db::Dataset* datensatzDerTabelle(const QString& tabelle) const;
    // The columns of the dataset's current row as fields "<tabelle>.<column>".
    void spaltenAlsFelder(const Db::Dataset& ds, const QString& tabelle);
    void drucken(const QString& DruckName, const QString& Report, int ProjektTyp, int DruckOderVorschau,
                 const QStringList& P_SQL, const Parameterliste* P_Params, Db::DataSource* P_DataSource,
                 const QString& SortFelder, bool P_Designer, bool DruckOptionen, const QString& P_Filter, int Con);
    static void pruefeParameter(const Db::ReadOnlyQuery& query, Db::DataSource* master);
    std::unique_ptr<Ui::ReportSteuerungLiLab> m_ui;
    Datenzugang m_daten;
    // Per kit table: the column names last declared and their field names, so
    // a line of the master/detail loop does not build them again.
    struct TFeldnamen {
        QStringList spalten;
        QVector<Report::ListLabel::Name> namen;
    };
    QHash<QString, TFeldnamen> m_feldnamen;
};

extern TReportSteuerungLiLab* ReportSteuerungLiLab;
