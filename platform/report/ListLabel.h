#pragma once
// The report job component (ListLabel) and its data-bound twin (DbListLabel).
//
// A caller declares variables (values of a page or a label) and fields
// (values of one line) by name and drives the job either step by step
// (LlPrintWithBoxStart, LlPrint, LlPrintFields, ..., LlPrintEnd) or through
// the event-driven Print, which asks the caller's OnDefineVariables and
// OnDefineFields until the caller sets the last-record flag. DbListLabel
// reads an open dataset by itself (AutoPrint, AutoDesign).
//
// Results follow the kit's codes: 0 done, PageFull (print the same line again
// after LlPrint), TableChange (go on with LlPrintDbGetCurrentTable), UserAbort.
// Every call blocks until preview, printing or designer is over; what reaches
// the screen goes through Report::output().

#include "Document.h"
#include "Export.h"
#include "OutputService.h"
#include "Project.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Db {
class DataSource;
class Dataset;
class Field;
} // namespace Db

class QWidget;

namespace Report {

enum Result {
    Ok = 0,
    JobRunning = -1,
    NoJob = -2,
    ExportFailed = -3,
    PrintFailed = -4,
    NoRecord = -5, // an OnDefineVariables result: no record to print, the job ends
    BadProject = -23,
    UserAbort = -99,
    TableChange = -996,
    PageFull = -998,
};

// Print options of LlPrintWithBoxStart and Print.
enum PrintOption { OptionPrinter = 256,
                   OptionPreview = 512,
                   OptionExport = 2048 };
// LlPrintGetOption / LlPrintSetOption indexes.
enum PrintOptionIndex { OptionCopies = 0,
                        OptionFirstPage = 1,
                        OptionLastPage = 6 };
constexpr int kCopiesHidden = -32768;
// LlPrintGetOptionString / LlPrintSetOptionString index of the output.
constexpr int kOptionStringExport = 2;
// LlSetOption index of the code page of text exports.
constexpr int kOptionCodePage = 70;

class ListLabel : public QObject {
    Q_OBJECT
public:
    explicit ListLabel(QObject* parent = nullptr);
    ~ListLabel() override;

    // Settings kept as the forms set them. Names are never case-sensitive.
    bool AddVarsToFields = true;
    bool ConvertCRLF = false;
    bool VarsCaseSensitive = false;
    bool SortVariables = true;
    bool CompressStorage = true;
    bool Buttons3D = false;
    bool ButtonsWithBitmaps = false;

    // --- declarations -------------------------------------------------------
    // A name with its case-free key made once, for a caller that declares the
    // same names on every line.
    struct Name {
        Name() = default;
        explicit Name(const QString& n) : name(n), key(n.toUpper()) {}
        QString name;
        QString key;
    };

    void LlDefineVariableStart();
    void LlDefineVariable(const QString& name, const QString& contents);
    void LlDefineVariableFromTField(const Db::Field& field);
    void LlDefineFieldStart();
    void LlDefineField(const QString& name, const QString& contents);
    void LlDefineField(const Name& name, const QString& contents);
    void LlDefineFieldFromTField(const Db::Field& field);
    // While printing: whether the project uses the name (1) or not (0).
    int LlPrintIsVariableUsed(const QString& name) const;
    int LlPrintIsFieldUsed(const QString& name) const;
    QStringList variableNames() const { return m_varOrder; }
    QStringList fieldNames() const { return m_fieldOrder; }
    QString variable(const QString& name) const;
    QString field(const QString& name) const;

    // --- step-by-step job ---------------------------------------------------
    int LlPrintWithBoxStart(int projectType, const QString& project, int printOptions, int boxType, QWidget* parent,
                            const QString& title);
    void LlPreviewSetTempPath(const QString& path) { m_tempPath = path; }
    int LlPrintOptionsDialog(QWidget* parent, const QString& text);
    int LlPrintSetOption(int index, int value);
    int LlPrintGetOption(int index) const;
    QString LlPrintGetOptionString(int index) const;
    int LlPrintSetOptionString(int index, const QString& value);
    int LlXSetParameter(int extensionType, const QString& exporter, const QString& key, const QString& value);
    QString exportParameter(const QString& exporter, const QString& key) const;
    int LlSetOption(int option, int value);
    int LlGetOption(int option) const { return m_options.value(option); }
    int LlPrintGetItemsPerPage() const;
    QString LlPrintGetPrinterInfo() const;
    int LlPrintGetCurrentPage() const { return m_pageNo; }
    int LlPrint();
    int LlPrintFields();
    int LlPrintFieldsEnd();
    int LlPrintDidMatchFilter() const { return 1; }
    int LlPrintSetBoxText(const QString& text, int percent);
    int LlPrintEnd(int additionalPages);
    // Ends a running job without output (nothing printed, shown or written).
    int LlPrintAbort();
    int LlPreviewDisplay(const QString& project, const QString& path, QWidget* parent);
    int LlPreviewDeleteFiles(const QString& project, const QString& path);

    // Tables of a list project: LlDbAddTable with an empty name forgets the
    // tables declared so far.
    void LlDbAddTable(const QString& name, const QString& displayName);
    void LlDbAddTableRelation(const QString& table, const QString& parentTable, const QString& relation,
                              const QString& displayName);
    int LlPrintDbGetRootTableCount() const;
    QString LlPrintDbGetCurrentTable() const { return m_table; }

    // --- designer -----------------------------------------------------------
    // Opens the designer on the project with the names declared now.
    int LlDefineLayout(QWidget* parent, const QString& title, int projectType, const QString& project);

    // --- event-driven job -----------------------------------------------------
    // (sender, user value, design mode, percentage, last record, result)
    using DefineEvent = std::function<void(ListLabel&, int, bool, int&, bool&, int&)>;
    DefineEvent OnDefineVariables;
    DefineEvent OnDefineFields;
    std::function<void(ListLabel&, int)> OnSetPrintOptions;

    int Print(int userData, int projectType, const QString& project, bool fileSelect, int printOptions, int boxType,
              QWidget* parent, const QString& title, bool optionsDialog, const QString& tempPath);
    int Design(int userData, QWidget* parent, const QString& title, int projectType, const QString& project,
               bool fileSelect, bool allowCreate);

    // --- state for callers and tests -------------------------------------------
    bool jobRunning() const { return m_running; }
    Document* document() const { return m_doc.get(); }
    const Project& project() const { return m_project; }
    QString projectPath() const { return m_projectPath; }
    QString lastError() const { return m_lastError; }
    Destination destination() const { return m_setup.destination; }
    const PrintSetup& printSetup() const { return m_setup; }

protected:
    struct Value {
        QString name;
        QString text;
        QVariant number;
        QVariant date; // QDate or QDateTime of a date field
    };
    using Values = QHash<QString, Value>;

    void declare(Values& values, QStringList& order, const QString& name, const QString& text, const QVariant& number,
                 const QVariant& date = {});
    void declare(Values& values, QStringList& order, const QString& name, const QString& key, const QString& text,
                 const QVariant& number, const QVariant& date);
    QString substitute(const QString& templ) const;
    Value columnValue(const Column& c) const;
    // Lays out up to the end of the job; no output.
    void endLayout();
    // Hands a finished job to the printer or the export; returns a result code.
    int deliver();
    void finishJob();
    // Keeps the error of a failed print from the preview as lastError().
    PrintErrorHandler previewPrintFailed();
    int designWith(QWidget* parent, const QString& title, int projectType, const QString& project);

    std::unique_ptr<Document> m_doc;
    bool m_running = false;
    QPointer<QWidget> m_parent;
    QString m_title;

private:
    double rowHeight() const;
    double lineHeight(const TextLine& t) const;
    double footerHeight() const;
    double bottomLimit() const { return m_project.pageHeight - m_project.marginBottom - footerHeight(); }
    double indent() const;
    void beginPage();
    void finishPage();
    void drawLines(const QVector<TextLine>& lines, double y);
    void drawTableHeader();
    void drawRow(const Table& t);
    bool hasSums(const Table& t) const;
    void drawSums(const Table& t);
    void printItems(const QVector<Item>& items, double x0, double y0);
    int printLabel();
    int printCard();
    QStringList activeRootTables() const;
    QString parentOf(const QString& table) const;
    QStringList childrenOf(const QString& table) const;
    ExportBlock& exportBlock(const Table& t);
    ExportBlock* lastExportBlock(const Table& t);
    ExportOptions exportOptions() const;

    Values m_vars, m_fields;
    QStringList m_varOrder, m_fieldOrder;

    Project m_project;
    QString m_projectPath;
    PrintSetup m_setup;
    QString m_exporter;
    QHash<QString, QString> m_xparams; // "EXPORTER|key" → value
    QHash<int, int> m_options;
    QString m_tempPath;
    QString m_lastError;

    QStringList m_declaredTables;
    QHash<QString, QString> m_relations; // table (upper) → parent
    QStringList m_roots;
    int m_rootIndex = 0;
    QString m_table;

    int m_pageNo = 0;
    bool m_pageOpen = false;
    bool m_pageFull = false;
    double m_y = 0;
    int m_linesOnPage = 0;
    bool m_tableHeaderPending = true;
    QHash<QString, QVector<double>> m_sums; // table (upper) → column sums
    QHash<QString, int> m_sumLines;
    int m_labelIndex = 0;
    bool m_cancelled = false;
    QString m_boxText;
    int m_boxPercent = -1;

    ExportData m_export;
};

// The data-bound job: prints the rows of its data source's dataset.
class DbListLabel : public ListLabel {
    Q_OBJECT
public:
    enum AutoDestinations { adPreview,
                            adPrinter };
    enum AutoProjectTypes { ptListProject,
                            ptLabelProject,
                            ptCardProject };
    enum AutoMasterModes { mmNone };
    enum AutoBoxTypes { btNormalMeter };

    explicit DbListLabel(QObject* parent = nullptr) : ListLabel(parent) {}

    Db::DataSource* DataSource = nullptr;
    bool AutoDefine = true;
    bool AutoDesignerPreview = true;
    bool AutoShowSelectFile = false;
    bool AutoShowPrintOptions = false;
    QString AutoDesignerFile;
    AutoDestinations AutoDestination = adPreview;
    AutoProjectTypes AutoProjectType = ptListProject;
    AutoMasterModes AutoMasterMode = mmNone;
    AutoBoxTypes AutoBoxType = btNormalMeter;
    QWidget* parentWindow = nullptr;

    // (sender, design mode)
    std::function<void(DbListLabel&, bool)> OnAutoDefineNewPage;
    std::function<void(DbListLabel&, bool)> OnAutoDefineNewLine;
    // (sender, design mode, field name, contents, field type, handled)
    std::function<void(DbListLabel&, bool, const QString&, QString&, int&, bool&)> OnAutoDefineField;

    int AutoPrint(const QString& title, const QString& tempPath);
    int AutoDesign(const QString& title);

private:
    int kitType() const;
    void defineRecord(Db::Dataset* ds, bool design);
    bool step(Db::Dataset* ds);
    void newPage();
};

} // namespace Report
