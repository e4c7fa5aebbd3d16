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

class QWidget;
class QProgressDialog;

namespace Report {

enum class Destination { Preview, Printer, Export };

struct PrintSetup {
    Destination destination = Destination::Preview;
    int firstPage = 1;
    int lastPage = 32767; // 32767: no limit
    int copies = 1;
    bool copiesHidden = false;
    bool askPrinter = false; // show the printer dialog (printing from the preview)
};

// What the designer is opened with. Names are what the caller declared;
// values are the sample values of the moment.
struct DesignRequest {
    QString projectPath;  // may not exist yet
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
    // Shows the pages; returns when the preview is closed.
    virtual void preview(Document& doc, const QString& title, QWidget* parent) = 0;
    // Prints the document's page range; false when the printer failed or the user cancelled.
    virtual bool print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent) = 0;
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

class WidgetOutput : public OutputService {
public:
    void preview(Document& doc, const QString& title, QWidget* parent) override;
    bool print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent) override;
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
// from the members below, everything is recorded. Installs itself and
// restores the previous service when it goes.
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
    // Answer of the options dialog: nullptr-like "no change" unless set.
    std::function<bool(PrintSetup&)> onPrintOptions;
    // Cancel when a progress step reaches this percentage (-1: never).
    int cancelAtPercent = -1;
    // Edits the project in the designer; saved when it returns true.
    std::function<bool(Project&, const DesignRequest&)> onDesign;

    void preview(Document& doc, const QString& title, QWidget* parent) override;
    bool print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent) override;
    bool printOptions(PrintSetup& setup, const QString& text, QWidget* parent) override;
    bool design(const DesignRequest& request) override;
    bool progress(const QString& text, int percent) override;
    void progressDone() override {}
    void showFile(const QString& path) override { shownFiles << path; }
    QString printerName() const override { return QStringLiteral("Testdrucker"); }

private:
    Output write(Document& doc, const QString& title, const QString& kind, int pages);
    QString m_folder;
    OutputService* m_previous;
    int m_count = 0;
};

} // namespace Report
