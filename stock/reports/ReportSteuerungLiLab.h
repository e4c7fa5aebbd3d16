#pragma once
// The report-control form: the report runner that prints lists, cards and
// labels of the stock side from a project file and an SQL text, the report
// jobs of the kit, and the resets of the shared report queries.

#include "db/DataSource.h"
#include "db/Query.h"
#include "report/ListLabel.h"

#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <functional>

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
    // The shared datasets of the main data module that the runner works on.
    struct Datenzugang {
        Db::ReadOnlyQuery* ZROQueryDrucken = nullptr;
        Db::ReadOnlyQuery* ZROQueryDruckenDetail = nullptr;
        Db::DataSource* DataSrcRODrucken = nullptr;
        Db::DataSource* DataSrcRODruckenDetail = nullptr;
        Db::Connection* ZConMain = nullptr;
        Db::Connection* ZConPrv = nullptr;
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

    const Datenzugang& daten() const { return m_daten; }

private:
    void drucken(const QString& DruckName, const QString& Report, int ProjektTyp, int DruckOderVorschau,
                 const QStringList& P_SQL, const Parameterliste* P_Params, Db::DataSource* P_DataSource,
                 const QString& SortFelder, bool P_Designer, bool DruckOptionen, const QString& P_Filter, int Con);
    static void grundstellung(Db::ReadOnlyQuery* query, Db::Connection* con);
    static void pruefeParameter(const Db::ReadOnlyQuery& query, Db::DataSource* master);
    Datenzugang m_daten;
};

extern TReportSteuerungLiLab* ReportSteuerungLiLab;
