#pragma once
// Everything of the report kit that reaches the screen or a printer: preview,
// printing, the options dialog, the progress box, the designer and showing an
// exported file. The program uses the widget implementation; tests install
// FileOutput, which renders to files and answers from a script. Installed the
// same way as the dialog service (Dlg::setDialogs).

#include "Document.h"
#include "Project.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPrinter;
class QWidget;
class QProgressDialog;

namespace Report {

enum class Destination { Preview,
                         Printer,
                         Export };
enum class PrintResult { Printed,
                         Cancelled,
                         Failed };

// Called with the kit's error when printing from the preview failed.
using PrintErrorHandler = std::function<void(const QString&)>;

// The last page of a range that runs to the end of the document.
constexpr int kAllPages = 32767;

struct PrintSetup {
    Destination destination = Destination::Preview;
    int firstPage = 1;
    int lastPage = kAllPages;
    int copies = 1;
    bool copiesHidden = false;
    bool askPrinter = false; // show the printer dialog (printing from the preview)
};

// What the designer is opened with. Names are what the caller declared;
// values are the sample values of the moment.
struct DesignRequest {
    QString projectPath; // may not exist yet
    ProjectKind kind = ProjectKind::List;
    QString title;
    QStringList variables;
    QStringList fields;
    QHash<QString, QString> samples;
    QWidget* parent = nullptr;
};

class OutputService {
public:
    virtual ~OutputService() = default;
    // Shows the pages; returns when the preview is closed. Its "Drucken"
    // goes through printFromPreview().
    virtual void preview(Document& doc, const QString& title, QWidget* parent,
                         const PrintErrorHandler& printFailed) = 0;
    // Prints the document's page range. Failed: *error says why (no box).
    virtual PrintResult print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                              QString* error) = 0;
    // The options dialog before a job: output and page range. False: cancelled.
    virtual bool printOptions(PrintSetup& setup, const QString& text, QWidget* parent) = 0;
    // The designer; true when the project was saved.
    virtual bool design(const DesignRequest& request) = 0;
    // Progress of a running job; false when the user asked to cancel.
    virtual bool progress(const QString& text, int percent) = 0;
    virtual void progressDone() = 0;
    // Opens an exported file in the program that belongs to it.
    virtual void showFile(const QString& path) = 0;
    virtual QString printerName() const = 0;
};

OutputService& output();
// Installs a service; nullptr restores the widget implementation. Not owned.
void setOutput(OutputService* service);

// Prints through output(); a failure is shown as an error box through the
// dialog layer and its text left in *error.
PrintResult printShowingError(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                              QString* error);
// The preview's "Drucken": the printer dialog picks printer and pages.
void printFromPreview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed);
// Paints pages first..last (1-based) on an already set-up printer.
// False with *error when the printer cannot start or fails.
bool printPages(QPrinter& printer, Document& doc, int first, int last, QString* error);

class WidgetOutput : public OutputService {
public:
    void preview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed) override;
    PrintResult print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                      QString* error) override;
    bool printOptions(PrintSetup& setup, const QString& text, QWidget* parent) override;
    bool design(const DesignRequest& request) override;
    bool progress(const QString& text, int percent) override;
    void progressDone() override;
    void showFile(const QString& path) override;
    QString printerName() const override;

private:
    QProgressDialog* m_progress = nullptr;
};

// For tests: preview and print become PDF files in a folder, answers come
// from the members below, everything is recorded. A print whose file cannot
// be written fails like a printer. Installs itself and restores the previous
// service when it goes.
class FileOutput : public OutputService {
public:
    explicit FileOutput(const QString& folder);
    ~FileOutput() override;

    struct Output {
        QString title;
        QString file;          // the PDF written
        int pagesProduced = 0; // pages laid out when the preview had shown its pages
        int pageCount = 0;     // pages written
        QStringList pageTexts; // text of each written page
    };
    QVector<Output> previews, prints;
    QVector<DesignRequest> designs;
    QVector<QPair<QString, int>> progressSteps;
    QStringList shownFiles;
    QStringList optionTexts;

    // How many pages a preview looks at; -1: all (written to a PDF).
    int previewPages = -1;
    // The user presses "Drucken" in every preview.
    bool printInPreview = false;
    // Answer of the options dialog: nullptr-like "no change" unless set.
    std::function<bool(PrintSetup&)> onPrintOptions;
    // Cancel when a progress step reaches this percentage (-1: never).
    int cancelAtPercent = -1;
    // Edits the project in the designer; saved when it returns true.
    std::function<bool(Project&, const DesignRequest&)> onDesign;

    void preview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed) override;
    PrintResult print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                      QString* error) override;
    bool printOptions(PrintSetup& setup, const QString& text, QWidget* parent) override;
    bool design(const DesignRequest& request) override;
    bool progress(const QString& text, int percent) override;
    void progressDone() override {}
    void showFile(const QString& path) override { shownFiles << path; }
    QString printerName() const override { return QStringLiteral("Testdrucker"); }

private:
    Output write(Document& doc, const QString& title, const QString& kind, int pages, bool* written = nullptr);
    QString m_folder;
    OutputService* m_previous;
    int m_count = 0;
};

} // namespace Report
