#include "OutputService.h"

#include "DesignerDialog.h"
#include "PreviewWindow.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSpinBox>

namespace Report {

namespace {

// Null means that the widget implementation answers; the pointer is not owned, so an installed
// service must outlive its installation.
OutputService* g_output = nullptr;

WidgetOutput& widgetOutput()
{
    // Built on first use and kept until the program ends, so its progress dialog pointer survives
    // from one call to the next.
    static WidgetOutput instance;
    return instance;
}

} // namespace

OutputService& output() { return g_output ? *g_output : widgetOutput(); }
void setOutput(OutputService* service) { g_output = service; }

namespace {

QString fileFailed(const QString& path)
{
    return QStringLiteral("Der Druck in die Datei \"%1\" ist fehlgeschlagen").arg(QDir::toNativeSeparators(path));
}

} // namespace

PrintResult printShowingError(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                              QString* error)
{
    // Collected locally because the error box needs the text even when the caller passes no error
    // pointer.
    QString text;
    const PrintResult r = output().print(doc, title, setup, parent, &text);
    // A cancelled print returns here too, so it brings up no box and leaves *error untouched.
    if (r != PrintResult::Failed) return r;
    if (text.isEmpty()) text = QStringLiteral("Der Druck ist fehlgeschlagen");
    if (error) *error = text;
    Dlg::showError(text);
    return r;
}

// The range in the setup stays at its default, page 1 to the end, unless the printer dialog
// narrows it. The handler is optional and hears only of failures, after the error box has been
// shown.
void printFromPreview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed)
{
    PrintSetup setup;
    setup.destination = Destination::Printer;
    setup.askPrinter = true;
    QString error;
    if (printShowingError(doc, title, setup, parent, &error) == PrintResult::Failed && printFailed) printFailed(error);
}

bool printPages(QPrinter& printer, Document& doc, int first, int last, QString* error)
{
    const bool toFile = !printer.outputFileName().isEmpty();
    auto failed = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // Output to a file needs no printer, so a missing printer name matters only for real printing.
    if (!toFile && printer.printerName().isEmpty()) return failed(QStringLiteral("Es ist kein Drucker eingerichtet"));
    const QString problem = toFile ? fileFailed(printer.outputFileName())
                                   : QStringLiteral("Der Druck auf \"%1\" ist fehlgeschlagen").arg(printer.printerName());
    if (!printer.isValid()) return failed(problem);
    QPainter p;
    if (!p.begin(&printer)) return failed(problem);
    bool ok = true;
    for (int i = first; i <= last && ok; ++i) {
        // QPainter::begin has already opened the first sheet, so a new page is requested only
        // between pages. For pages 2 to 4, newPage runs before 3 and 4, and the document gets the
        // zero-based indexes 1, 2 and 3.
        if (i > first) ok = printer.newPage();
        if (ok) doc.paintPage(p, i - 1);
    }
    // end() stands first so that it runs even after a failed page; the printer state is read
    // afterwards to catch errors that show up only when the job is closed.
    ok = p.end() && ok && printer.printerState() != QPrinter::Error;
    return ok || failed(problem);
}

// --- widgets ------------------------------------------------------------------

void WidgetOutput::preview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed)
{
    PreviewWindow w(doc, title, parent, printFailed);
    Dlg::execModal(w);
}

PrintResult WidgetOutput::print(Document& doc, const QString& title, const PrintSetup& setup, QWidget* parent,
                                QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QSizeF(doc.widthMm(), doc.heightMm()), QPageSize::Millimeter));
    // Puts the origin at the corner of the paper instead of the corner of the printable area.
    printer.setFullPage(true);
    printer.setCopyCount(setup.copies);
    int first = setup.firstPage;
    // The open end kAllPages shrinks to the real count here: with 5 pages, min(32767, 5) gives 5.
    int last = qMin(setup.lastPage, doc.pageCount());
    if (setup.askPrinter) {
        // Printing from the preview: the user picks printer and pages.
        QPrintDialog dlg(&printer, parent);
        dlg.setObjectName(QStringLiteral("Druckerauswahl"));
        dlg.setMinMax(1, doc.pageCount());
        if (Dlg::execModal(dlg) != QDialog::Accepted) return PrintResult::Cancelled;
        // The dialog's from and to values count only if the user chose a page range; otherwise the
        // range from the setup stays in force.
        if (printer.printRange() == QPrinter::PageRange) {
            first = printer.fromPage();
            last = printer.toPage();
        }
    }
    return printPages(printer, doc, first, last, error) ? PrintResult::Printed : PrintResult::Failed;
}

// The widgets work on copies of the values; setup is written only after OK, so cancelling leaves
// it as it was.
bool WidgetOutput::printOptions(PrintSetup& setup, const QString& text, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("Druckoptionen"));
    dlg.setWindowTitle(QStringLiteral("Druckoptionen"));
    auto* form = new QFormLayout(&dlg);
    if (!text.isEmpty()) form->addRow(new QLabel(text));
    auto* dest = new QComboBox;
    dest->addItems({QStringLiteral("Vorschau"), QStringLiteral("Drucker")});
    dest->setCurrentIndex(setup.destination == Destination::Printer ? 1 : 0);
    if (setup.destination != Destination::Export) form->addRow(QStringLiteral("Ausgabe"), dest);
    auto* from = new QSpinBox;
    from->setObjectName(QStringLiteral("VonSeite"));
    from->setRange(1, kAllPages);
    from->setValue(setup.firstPage);
    // "alle" sits below page 1 and means up to the last page.
    auto* to = new QSpinBox;
    to->setObjectName(QStringLiteral("BisSeite"));
    to->setRange(0, kAllPages);
    to->setSpecialValueText(QStringLiteral("alle"));
    // Maps the open end to the box's lowest value, 0, which is displayed as "alle".
    to->setValue(setup.lastPage >= kAllPages ? 0 : setup.lastPage);
    form->addRow(QStringLiteral("Von Seite"), from);
    form->addRow(QStringLiteral("Bis Seite"), to);
    auto* copies = new QSpinBox;
    copies->setObjectName(QStringLiteral("Kopien"));
    copies->setRange(1, 999);
    copies->setValue(setup.copies);
    if (!setup.copiesHidden) form->addRow(QStringLiteral("Kopien"), copies);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (Dlg::execModal(dlg) != QDialog::Accepted) return false;
    // An export keeps its destination, since the combo box offers only preview and printer.
    if (setup.destination != Destination::Export)
        setup.destination = dest->currentIndex() == 1 ? Destination::Printer : Destination::Preview;
    setup.firstPage = from->value();
    // Reverses the mapping of 0 and keeps the range from running backwards: from 5 and to 3
    // becomes 5 to 5.
    setup.lastPage = to->value() == 0 ? kAllPages : qMax(to->value(), from->value());
    setup.copies = copies->value();
    return true;
}

bool WidgetOutput::design(const DesignRequest& request)
{
    DesignerDialog d(request);
    d.exec();
    return d.saved();
}

bool WidgetOutput::progress(const QString& text, int percent)
{
    // The dialog is created by the first step of a job and reused by later ones. Because of the
    // minimum duration of 500 ms, a short job can finish without showing it.
    if (!m_progress) {
        m_progress = new QProgressDialog(text, QStringLiteral("Abbrechen"), 0, 100, QApplication::activeWindow());
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(500);
    }
    m_progress->setLabelText(text);
    m_progress->setValue(percent);
    // Handles waiting input before the question below, so that a click on "Abbrechen" already
    // counts in this step.
    QApplication::processEvents();
    return !m_progress->wasCanceled();
}

void WidgetOutput::progressDone()
{
    delete m_progress;
    // The null pointer makes the next job build a new dialog, which starts without the old cancel
    // state.
    m_progress = nullptr;
}

void WidgetOutput::showFile(const QString& path) { Dlg::openWithDefaultProgram(path); }

QString WidgetOutput::printerName() const { return QPrinterInfo::defaultPrinterName(); }

// --- files, for tests --------------------------------------------------------------

FileOutput::FileOutput(const QString& folder) : m_folder(folder), m_previous(g_output)
{
    QDir().mkpath(folder);
    // m_previous was filled in the initialiser list, before this call replaces the global pointer.
    setOutput(this);
}

// Instances must end in the reverse order of their creation, or a service that is already gone
// could be reinstated.
FileOutput::~FileOutput() { setOutput(m_previous); }

// A negative page count writes the whole output to a PDF. Zero or more only lays out up to that
// many pages, as a user leafing through a preview would, and leaves the file name empty and
// *written untouched.
FileOutput::Output FileOutput::write(Document& doc, const QString& title, const QString& kind, int pages,
                                     bool* written)
{
    Output o;
    o.title = title;
    if (pages < 0) {
        // One counter serves both kinds, so a preview followed by a print gives preview-1.pdf and
        // print-2.pdf.
        o.file = QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(kind).arg(++m_count));
        const bool ok = doc.writePdf(o.file, title);
        if (written) *written = ok;
        o.pageCount = doc.pageCount();
    } else {
        // Stops early when the document has no further page: asking for 5 of a 3-page document
        // gives a count of 3.
        for (int i = 0; i < pages && doc.ensurePage(i); ++i) o.pageCount = i + 1;
    }
    o.pagesProduced = doc.pagesProduced();
    const int first = pages < 0 ? qMax(1, doc.firstPage()) : 1;
    const int last = pages < 0 ? qMin(doc.lastPageToOutput(), doc.pagesProduced()) : o.pageCount;
    for (int i = first; i <= last; ++i) o.pageTexts << doc.pageText(i - 1);
    // Counts the pages in the output range instead of the whole document: a range of 3 to 5 out of
    // 10 pages gives 3.
    if (pages < 0) o.pageCount = o.pageTexts.size();
    return o;
}

void FileOutput::preview(Document& doc, const QString& title, QWidget* parent, const PrintErrorHandler& printFailed)
{
    previews << write(doc, title, QStringLiteral("preview"), previewPages);
    // Takes the same route as the real preview's button, so the print ends up in the installed
    // service's print().
    if (printInPreview) printFromPreview(doc, title, parent, printFailed);
}

PrintResult FileOutput::print(Document& doc, const QString& title, const PrintSetup&, QWidget*, QString* error)
{
    bool written = false;
    // Page range and copies in the setup are ignored; the range comes from the document itself. A
    // failed write is not added to prints, though it has used up a file number.
    const Output o = write(doc, title, QStringLiteral("print"), -1, &written);
    if (!written) {
        if (error) *error = fileFailed(o.file);
        return PrintResult::Failed;
    }
    prints << o;
    return PrintResult::Printed;
}

bool FileOutput::printOptions(PrintSetup& setup, const QString& text, QWidget*)
{
    optionTexts << text;
    // Without a callback the dialog counts as accepted with the setup unchanged.
    return onPrintOptions ? onPrintOptions(setup) : true;
}

bool FileOutput::design(const DesignRequest& request)
{
    designs << request;
    if (!onDesign) return false;
    Project p;
    QString error;
    // A project that cannot be loaded, for instance because its file does not exist yet, is
    // replaced by a plain one built from the field names for a list and from the variable names
    // otherwise.
    if (!p.load(request.projectPath, &error))
        p = Project::plain(request.kind, request.title, request.kind == ProjectKind::List ? request.fields : request.variables);
    // Returning false drops the edits and leaves the project file untouched.
    if (!onDesign(p, request)) return false;
    return p.save(request.projectPath, &error);
}

bool FileOutput::progress(const QString& text, int percent)
{
    progressSteps << qMakePair(text, percent);
    // With a limit of 50, a step at 49 goes on and one at 50 cancels; the cancelling step has been
    // recorded as well.
    return cancelAtPercent < 0 || percent < cancelAtPercent;
}

} // namespace Report
