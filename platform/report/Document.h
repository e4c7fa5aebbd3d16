#pragma once
// The output of a print job: pages as lists of simple drawing items in mm,
// painted on any QPaintDevice (PDF, printer, preview image).
//
// A document may be produced lazily: the job hands it a producer that lays
// out further pages on request, so that the preview shows page 1 of a long
// list before the rest is laid out.

#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

class QPainter;
class QImage;

namespace Report {

struct PageItem {
    enum Kind { Text,
                Line };
    Kind kind = Text;
    QRectF rect; // mm; a line runs from topLeft to bottomRight
    QString text;
    double fontSize = 9;
    bool bold = false;
    int align = 0;       // Qt::Alignment
    bool number = false; // never cut: shrinks to fit its rectangle instead of ending in "…"
};

struct Page {
    QVector<PageItem> items;
};

class Document {
public:
    Document(double widthMm = 210, double heightMm = 297) : m_width(widthMm), m_height(heightMm) {}

    double widthMm() const { return m_width; }
    double heightMm() const { return m_height; }
    void setPageSize(double w, double h)
    {
        m_width = w;
        m_height = h;
    }

    // While producing: the page being filled is the last one.
    Page& addPage();
    Page& lastPage() { return m_pages.last(); }
    int pagesProduced() const { return int(m_pages.size()); }

    // Producer: lays out more and returns false when the job is complete.
    void setProducer(std::function<bool()> producer)
    {
        m_producer = std::move(producer);
        m_complete = !m_producer;
    }
    void setComplete()
    {
        m_complete = true;
        m_producer = nullptr;
    }
    bool complete() const { return m_complete; }

    // True when page `index` (0-based) exists, producing as far as needed.
    bool ensurePage(int index);
    // Produces everything and returns the number of pages.
    int pageCount();
    const Page& page(int index) const { return m_pages[index]; }

    // Only pages first..last (1-based, inclusive) are printed or written.
    void setPageRange(int first, int last)
    {
        m_first = first;
        m_last = last;
    }
    int firstPage() const { return m_first; }
    int lastPageToOutput() const { return m_last; }

    // Paints one page; the painter's device decides the resolution.
    void paintPage(QPainter& p, int index) const;
    QImage renderPage(int index, double dpi) const;
    // Writes the pages of the range as PDF; false when the file cannot be written.
    bool writePdf(const QString& path, const QString& title = QString());
    // Plain text of a page (for tests and search).
    QString pageText(int index) const;

private:
    double m_width, m_height;
    QVector<Page> m_pages;
    std::function<bool()> m_producer;
    bool m_complete = true;
    int m_first = 1, m_last = 32767;
};

} // namespace Report
