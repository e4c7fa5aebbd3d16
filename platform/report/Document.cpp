#include "Document.h"

#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Report {

Page& Document::addPage()
{
    Page page;
    // Pages of one document hold about as many items as the one before.
    if (!m_pages.isEmpty()) page.items.reserve(m_pages.last().items.size());
    m_pages.append(std::move(page));
    return m_pages.last();
}

bool Document::ensurePage(int index)
{
    while (index >= m_pages.size() - (m_complete ? 0 : 1) && !m_complete) {
        // The last page is still being filled until the producer moves on or ends.
        if (!m_producer()) setComplete();
    }
    return index >= 0 && index < m_pages.size();
}

int Document::pageCount()
{
    while (!m_complete)
        if (!m_producer()) setComplete();
    return int(m_pages.size());
}

namespace {

// Smallest share of its size a number shrinks to; narrower rooms let it run
// over the rectangle's edge rather than lose digits.
constexpr double kMinNumberScale = 0.6;

void drawNumber(QPainter& p, QFont font, const QRectF& r, const PageItem& it)
{
    const double wide = p.fontMetrics().horizontalAdvance(it.text);
    if (wide > r.width() && wide > 0) {
        // Hinting makes widths not quite proportional to the size: keep a little slack.
        const double scale = qMax(kMinNumberScale, r.width() / wide * 0.97);
        font.setPointSizeF(it.fontSize * scale);
        p.setFont(font);
    }
    p.drawText(r, int(it.align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, it.text);
}

// Qt's PDF writer takes two 16 MB buffers for every page it compresses. With
// glibc's start values the freed heap goes back to the system after each page
// and is taken again for the next, which costs more than the page's drawing.
// Blocks up to 32 MB come from the heap, and up to 64 MB of freed heap stay
// with the process (the values at which glibc's own
// adjustment stops).
void tuneAllocatorForPdf()
{
#ifdef __GLIBC__
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
}

} // namespace

void Document::paintPage(QPainter& p, int index) const
{
    const QPaintDevice* dev = p.device();
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Without shaping Latin text keeps one glyph per letter: a ligature ("fi")
    // would hide "Profi" from search and copy in a PDF reader.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * sx);
    p.setPen(pen);
    for (const PageItem& it : m_pages[index].items) {
        const QRectF r(it.rect.x() * sx, it.rect.y() * sy, it.rect.width() * sx, it.rect.height() * sy);
        if (it.kind == PageItem::Line) {
            p.drawLine(r.topLeft(), r.bottomRight());
            continue;
        }
        font.setPointSizeF(it.fontSize);
        font.setBold(it.bold);
        p.setFont(font);
        if (it.number) {
            drawNumber(p, font, r, it);
            continue;
        }
        const QString shown = p.fontMetrics().elidedText(it.text, Qt::ElideRight, int(r.width()));
        p.drawText(r, int(it.align) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

QImage Document::renderPage(int index, double dpi) const
{
    QImage img(int(m_width / 25.4 * dpi), int(m_height / 25.4 * dpi), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, index);
    return img;
}

bool Document::writePdf(const QString& path, const QString& title)
{
    pageCount();
    tuneAllocatorForPdf();
    QPdfWriter w(path);
    if (!title.isEmpty()) w.setTitle(title);
    w.setCreator(QStringLiteral("MORVEL Lager 2"));
    w.setResolution(300);
    w.setPageSize(QPageSize(QSizeF(m_width, m_height), QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&w)) return false;
    bool first = true;
    const int last = qMin(m_last, int(m_pages.size()));
    for (int i = qMax(1, m_first); i <= last; ++i) {
        if (!first) w.newPage();
        first = false;
        paintPage(p, i - 1);
    }
    return p.end();
}

QString Document::pageText(int index) const
{
    QStringList lines;
    for (const PageItem& it : m_pages[index].items)
        if (it.kind == PageItem::Text) lines << it.text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace Report
