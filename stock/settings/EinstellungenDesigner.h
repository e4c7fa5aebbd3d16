#pragma once
// The designer list of the page "Drucken/Designer": every report project of
// the stock side, each with the data source its owning form prints from, so
// that the designer offers the right variables and fields. The entries are
// data (DesignerEintraege); one dispatcher runs them through the report
// control's operations (TDesignerLauf), which tests replace by a recorder.
// Windows of other areas are reached through their views; an entry whose
// window is not there does nothing.

#include "reports/ReportSteuerungLiLab.h"

#include <QString>
#include <QStringList>
#include <array>

class QWidget;

// How an entry opens the designer.
enum class TDesignerWeg {
    Runner,          // DruckenEinfach with the designer flag
    RunnerMitMaster, // DruckenEinfachMitDataSource, parameters from the master's row
    Layout,          // variables and fields declared, then LlDefineLayout on L14_1
    Eigentuemer,     // the owning form's print routine in design mode
    MehrTab,         // Design of the multi-table job L14_MehrTab
};

struct TDesignerEintrag {
    const char* eintrag; // the text in CmbBoxDesigner
    TDesignerWeg weg;
    const char* projekt;
    const char* titel;
    int projektTyp = 0;                 // 0 list, 1 card, 2 label
    const char* sql = nullptr;          // a fixed statement ...
    const char* sqlVon = nullptr;       // ... or the statement of this dataset of DataModuleMain
    const char* parameterVon = nullptr; // the dataset whose parameter values are passed
    const char* sortierung = nullptr;   // a fixed sort ...
    const char* sortVon = nullptr;      // ... or the client-side sort of this dataset
    bool optionen = false;              // the print-options flag is DruckdialogZeigen (else false)
    int con = 0;                        // 0 stock database, 1 private database
    const char* journal = nullptr;      // the journal whose master link the report query takes first
    const char* master = nullptr;       // the master data source of RunnerMitMaster
};

// The 29 entries in the order of CmbBoxDesigner.
extern const std::array<TDesignerEintrag, 29> DesignerEintraege;

// The operations of the report control that the designer entries and the
// clerk list use; UReportDesignerLauf() runs them on ReportSteuerungLiLab.
class TDesignerLauf {
public:
    virtual ~TDesignerLauf() = default;
    virtual void DruckenEinfach(const QString& DruckName, const QString& Report, int ProjektTyp, int DruckOderVorschau,
                                const QStringList& P_SQL, const Parameterliste& P_Params, const QString& SortFelder,
                                bool P_Designer, bool DruckOptionen, const QString& P_Filter, int Con) = 0;
    virtual void DruckenEinfachMitDataSource(const QString& DruckName, const QString& Report, int ProjektTyp,
                                             int DruckOderVorschau, const QStringList& P_SQL,
                                             const Parameterliste* P_Params, Db::DataSource* P_DataSource,
                                             const QString& SortFelder, bool P_Designer, bool DruckOptionen,
                                             const QString& P_Filter, int Con) = 0;
    virtual void SerienChargenWE_Felder(int Datensatz) = 0;
    virtual void SerienChargenWA_Felder(int Datensatz) = 0;
    virtual void SerienChargenWE_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum,
                                          const QString& Buchungszeit) = 0;
    virtual void SerienChargenWA_Variable(const QString& Artikelnummer, const QDate& Buchungsdatum,
                                          const QString& Buchungszeit) = 0;
    virtual void Etiketten_Variable() = 0;
    // The label count of the report control form (MEditAnzahlEtiketten).
    virtual void etikettenAnzahlSetzen(const QString& anzahl) = 0;
    // LlDefineLayout of L14_1.
    virtual int LlDefineLayout(QWidget* parent, const QString& title, int projectType, const QString& project) = 0;
    // Design of L14_MehrTab.
    virtual int MehrTabDesign(int userData, QWidget* parent, const QString& title, int projectType,
                              const QString& project, bool fileSelect, bool allowCreate) = 0;
};

// The report control's own operations; nothing happens while it does not exist.
TDesignerLauf& UReportDesignerLauf();

// Runs entry `eintrag` (0 to 28) of the list; any other number does nothing.
// The report query ZROQueryDrucken is at rest afterwards.
void UDesignerStarten(int eintrag, TDesignerLauf& lauf, QWidget* fenster);
