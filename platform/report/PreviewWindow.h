#pragma once
// The preview window: one page at a time, zoom, print from the preview.
// Pages are laid out only as far as the user pages forward.

#include "Document.h"
#include "OutputService.h"

#include <QDialog>

class QLabel;
class QScrollArea;

namespace Report {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(Document& doc, const QString& title, QWidget* parent = nullptr,
                  PrintErrorHandler printFailed = {});
    int currentPage() const { return m_page; }

private:
    void showPage(int index);
    void zoomBy(double factor);
    void printDocument();
    void updateStatus();

    Document& m_doc;
    QString m_title;
    PrintErrorHandler m_printFailed;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll;
    QLabel* m_image;
    QLabel* m_status;
};

} // namespace Report
