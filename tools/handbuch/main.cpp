// tervani-handbuch: renders an HTML manual into a PDF (A4, 20 mm margins).
//   tervani-handbuch <Handbuch.html> <Handbuch.pdf>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

// Reads the HTML as UTF-8 into a text document, which then paginates itself onto a PDF writer;
// exits with 2 for wrong usage and 1 for an unreadable source.
int main(int argc, char* argv[]) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as well, so two paths make three.
    if (args.size() != 3) {
        QTextStream(stderr) << "Aufruf: tervani-handbuch <Handbuch.html> <Handbuch.pdf>" << Qt::endl;
        return 2;
    }
    QFile quelle(args[1]);
    if (!quelle.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "tervani-handbuch: " << args[1] << ": " << quelle.errorString() << Qt::endl;
        return 1;
    }
    QTextDocument dokument;
    dokument.setHtml(QString::fromUtf8(quelle.readAll()));

    QPdfWriter pdf(args[2]);
    pdf.setTitle(QStringLiteral("MORVEL Lager 2 - Handbuch"));
    pdf.setCreator(QStringLiteral("Tervani"));
    // Page geometry must be fixed before print() starts painting.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setResolution(300);
    dokument.print(&pdf);
    return 0;
}
