/*
 * Shows a laid-out document page by page in a dialog with buttons for paging, zooming and
 * printing. The constructor builds the widgets and ends by showing the first page. Paging and
 * zooming both go through showPage, which asks the document for the page, renders it at the
 * current zoom and refreshes the status line. The document is held by reference and must outlive
 * the dialog.
 */
#include "PreviewWindow.h"

#include "OutputService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Report {

PreviewWindow::PreviewWindow(Document& doc, const QString& title, QWidget* parent, PrintErrorHandler printFailed)
    : QDialog(parent), m_doc(doc), m_title(title), m_printFailed(std::move(printFailed))
{
    setObjectName(QStringLiteral("Vorschau"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vorschau") : QStringLiteral("Vorschau - ") + title);
    resize(900, 1000);
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), [this] { showPage(0); });
    button(QStringLiteral("<"), [this] { showPage(m_page - 1); });
    button(QStringLiteral(">"), [this] { showPage(m_page + 1); });
    // With a page count of 0 this asks for page -1, which showPage ignores.
    button(QStringLiteral(">|"), [this] { showPage(m_doc.pageCount() - 1); });
    button(QStringLiteral("Vergrößern"), [this] { zoomBy(1.25); });
    button(QStringLiteral("Verkleinern"), [this] { zoomBy(0.8); });
    button(QStringLiteral("Drucken"), [this] { printDocument(); });
    m_status = new QLabel;
    bar->addWidget(m_status, 1);
    button(QStringLiteral("Schließen"), [this] { accept(); });

    m_image = new QLabel;
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_image);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    showPage(0);
}

void PreviewWindow::showPage(int index)
{
    // A page that doesn't exist leaves the current one on screen, so the buttons need no range
    // checks of their own.
    if (index < 0 || !m_doc.ensurePage(index)) return;
    m_page = index;
    m_image->setPixmap(QPixmap::fromImage(m_doc.renderPage(index, 96 * m_zoom)));
    updateStatus();
}

void PreviewWindow::zoomBy(double factor)
{
    // 0.8 undoes 1.25 except after a stop at a limit: 4.0 * 1.25 is held at 4.0, and one step back
    // gives 3.2.
    m_zoom = qBound(0.25, m_zoom * factor, 4.0);
    showPage(m_page);
}

void PreviewWindow::updateStatus()
{
    // The total stays "?" until the document is complete.
    const QString total = m_doc.complete() ? QString::number(m_doc.pagesProduced()) : QStringLiteral("?");
    m_status->setText(QStringLiteral("Seite %1 von %2   %3 %").arg(m_page + 1).arg(total).arg(qRound(m_zoom * 100)));
}

void PreviewWindow::printDocument()
{
    printFromPreview(m_doc, m_title, this, m_printFailed);
    updateStatus();
}

} // namespace Report
