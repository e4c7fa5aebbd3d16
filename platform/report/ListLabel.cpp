/*
 * Lays out list, label and card jobs as pages of positioned text and lines, and hands the finished
 * document to preview, printer or a file export. Variables and fields are declared first under
 * upper-case keys; printing then fills the project's placeholders and columns from them. A job
 * runs from LlPrintWithBoxStart through LlPrint and LlPrintFields to LlPrintEnd, sharing one
 * vertical position, one current table and one page state. PageFull means nothing was printed and
 * the call must be repeated. List rows also go into a parallel export structure. Print drives a
 * job through callbacks, DbListLabel drives it from a dataset.
 */
#include "ListLabel.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <QWidget>

namespace Report {

namespace {

// One point is 1/72 inch and an inch is 25.4 mm, so 9 pt become 3.175 mm. All layout positions are
// in millimetres while font sizes stay in points.
constexpr double kPtToMm = 25.4 / 72.0;
constexpr int kMaxValueLength = 64000;

bool numericType(Db::FieldType t)
{
    using Db::FieldType;
    return t == FieldType::Float || t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::LargeInt;
}

// A German number text ("1234,5") or nothing; "1.234" is text, not 1234.
QVariant germanNumber(const QString& text)
{
    const std::optional<double> v = German::toNumber(text);
    return v ? QVariant(*v) : QVariant();
}

// The date of a date field, for cells that spreadsheets sort as dates.
QVariant dateOf(const Db::Field& f)
{
    // An invalid result marks the cell as holding no date, so null fields and fields of other
    // types stay plain text or number cells.
    if (f.isNull()) return {};
    if (f.dataType() == Db::FieldType::Date) return f.asDate();
    if (f.dataType() == Db::FieldType::DateTime) return f.asDateTime();
    return {};
}

// The label of a totals row, in the first column when that holds no sum.
const QString kTotalsLabel = QStringLiteral("Summe");

} // namespace

ListLabel::ListLabel(QObject* parent) : QObject(parent) {}
ListLabel::~ListLabel() = default;

// --- declarations -------------------------------------------------------------

void ListLabel::declare(Values& values, QStringList& order, const QString& name, const QString& text,
                        const QVariant& number, const QVariant& date)
{
    // The upper-case name is the key, which makes "Menge" and "MENGE" the same entry. The lookups
    // convert their argument the same way.
    declare(values, order, name, name.toUpper(), text, number, date);
}

// Takes a ready key, which must be in upper case, because variable(), field(), substitute() and
// columnValue() search with toUpper(). The name itself keeps its spelling for the order list and
// the designer.
void ListLabel::declare(Values& values, QStringList& order, const QString& name, const QString& key,
                        const QString& text, const QVariant& number, const QVariant& date)
{
    const auto it = values.find(key);
    if (it == values.end()) {
        order << name;
        // The order list grows only on this path, so it holds a name once however often the name
        // is declared.
        values.insert(key, Value{name, text.left(kMaxValueLength), number, date});
        return;
    }
    // A name declared again keeps its place and takes the latest spelling and value.
    it->name = name;
    it->text = text.left(kMaxValueLength);
    it->number = number;
    it->date = date;
}

void ListLabel::LlDefineVariableStart()
{
    // The map and its order list must be emptied together: declare() adds to the order only when
    // the key is new to the map.
    m_vars.clear();
    m_varOrder.clear();
}

void ListLabel::LlDefineVariable(const QString& name, const QString& contents)
{
    declare(m_vars, m_varOrder, name, contents, {});
}

void ListLabel::LlDefineVariableFromTField(const Db::Field& f)
{
    // A null numeric field gets no number rather than 0, so a column format does not turn an empty
    // value into a printed zero.
    declare(m_vars, m_varOrder, f.fieldName(), f.asString(),
            numericType(f.dataType()) && !f.isNull() ? QVariant(f.asFloat()) : QVariant(), dateOf(f));
}

void ListLabel::LlDefineFieldStart()
{
    m_fields.clear();
    m_fieldOrder.clear();
}

void ListLabel::LlDefineField(const QString& name, const QString& contents)
{
    // Text declared this way carries no typed number. columnValue() and drawRow() try to read one
    // from the text later, so such a column can still be formatted and summed.
    declare(m_fields, m_fieldOrder, name, contents, {});
}

void ListLabel::LlDefineField(const Name& name, const QString& contents)
{
    declare(m_fields, m_fieldOrder, name.name, name.key, contents, {}, {});
}

void ListLabel::LlDefineFieldFromTField(const Db::Field& f)
{
    declare(m_fields, m_fieldOrder, f.fieldName(), f.asString(),
            numericType(f.dataType()) && !f.isNull() ? QVariant(f.asFloat()) : QVariant(), dateOf(f));
}

// An undeclared name yields an empty text, since value() returns a default Value for a missing
// key.
QString ListLabel::variable(const QString& name) const { return m_vars.value(name.toUpper()).text; }
QString ListLabel::field(const QString& name) const { return m_fields.value(name.toUpper()).text; }

int ListLabel::LlPrintIsVariableUsed(const QString& name) const
{
    // Searches the serialised project for the name in braces, so a placeholder counts wherever the
    // XML carries it, not just in one kind of text.
    const QString token = QLatin1Char('{') + name + QLatin1Char('}');
    const QByteArray xml = m_project.toXml();
    return QString::fromUtf8(xml).contains(token, Qt::CaseInsensitive) ? 1 : 0;
}

int ListLabel::LlPrintIsFieldUsed(const QString& name) const
{
    // A column may name its field directly without braces, which the text search for "{name}"
    // would miss. Columns are therefore compared first, and the placeholder search decides the
    // rest.
    for (const Table& t : m_project.tables)
        for (const Column& c : t.columns)
            if (c.field.compare(name, Qt::CaseInsensitive) == 0) return 1;
    return LlPrintIsVariableUsed(name);
}

QString ListLabel::substitute(const QString& templ) const
{
    if (!templ.contains(QLatin1Char('{'))) return templ;
    // At least one character must stand between the braces, so "{}" remains in the output as
    // literal text.
    static const QRegularExpression re(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(templ);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous placeholder and this one. On page 3, "Seite
        // {PAGE} von" gives "Seite ", then "3", and the remaining " von" is added after the loop.
        out += templ.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1).trimmed();
        const QString key = name.toUpper();
        // The order decides name clashes: variables win over fields, and both win over the
        // built-in names. A declared variable "Page" therefore hides the page number.
        if (m_vars.contains(key)) out += m_vars.value(key).text;
        else if (m_fields.contains(key)) out += m_fields.value(key).text;
        else if (key == QLatin1String("PAGE")) out += QString::number(m_pageNo);
        else if (key == QLatin1String("TITLE")) out += m_title;
        else if (key == QLatin1String("DATE")) out += German::date(QDate::currentDate());
        else if (key == QLatin1String("TIME")) out += QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // unknown names print as nothing, as an undeclared variable would
    }
    out += templ.mid(last);
    return out;
}

ListLabel::Value ListLabel::columnValue(const Column& c) const
{
    Value v;
    // A column with braces is a template that may mix several names. It comes back as text without
    // a number, and the column format is not applied to it.
    if (c.field.contains(QLatin1Char('{'))) {
        v.text = substitute(c.field);
        return v;
    }
    const QString key = c.field.toUpper();
    // Here fields come before variables, the reverse of substitute(), because a column normally
    // shows the current record.
    v = m_fields.contains(key) ? m_fields.value(key) : m_vars.value(key);
    if (!c.format.isEmpty()) {
        // The typed number is preferred; text is parsed only when there is none. Text that is not
        // a number keeps its wording even when the column has a format.
        const QVariant n = v.number.isValid() ? v.number : germanNumber(v.text);
        if (n.isValid()) {
            v.text = German::formatted(n.toDouble(), c.format);
            // Storing the parsed number lets the export write a real number cell for a value that
            // was declared as text.
            v.number = n;
        }
    }
    return v;
}

// --- layout -------------------------------------------------------------------

double ListLabel::rowHeight() const { return m_project.fontSize * kPtToMm * 1.5; }

double ListLabel::lineHeight(const TextLine& t) const
{
    // A line without a size of its own takes the project's. At 9 pt the line is 5.08 mm high,
    // slightly more than a table row.
    return (t.fontSize > 0 ? t.fontSize : m_project.fontSize) * kPtToMm * 1.6;
}

double ListLabel::footerHeight() const
{
    double h = 0;
    for (const TextLine& t : m_project.footer) h += lineHeight(t);
    return h;
}

double ListLabel::indent() const
{
    int level = 0;
    // Counts the ancestors of the current table at 5 mm per level, so a child of a root table is
    // indented by 5 mm. The limit of 8 ends the loop when relations form a circle.
    for (QString t = parentOf(m_table); !t.isEmpty() && level < 8; t = parentOf(t)) ++level;
    return level * 5.0;
}

// Stacks the lines downwards from y on the document's last page. It does not move m_y, so
// beginPage() adds the header heights itself.
void ListLabel::drawLines(const QVector<TextLine>& lines, double y)
{
    const double w = m_project.pageWidth - m_project.marginLeft - m_project.marginRight;
    for (const TextLine& t : lines) {
        const double h = lineHeight(t);
        PageItem it;
        it.rect = QRectF(m_project.marginLeft, y, w, h);
        it.text = substitute(t.text);
        it.fontSize = t.fontSize > 0 ? t.fontSize : m_project.fontSize;
        it.bold = t.bold;
        it.align = int(t.align);
        m_doc->lastPage().items << it;
        y += h;
    }
}

void ListLabel::beginPage()
{
    m_doc->addPage();
    // The number must go up before the header is drawn, or {PAGE} in the header would show the
    // previous page.
    ++m_pageNo;
    m_pageOpen = true;
    m_pageFull = false;
    m_linesOnPage = 0;
    m_y = m_project.marginTop;
    if (m_project.kind == ProjectKind::List) {
        drawLines(m_project.header, m_y);
        for (const TextLine& t : m_project.header) m_y += lineHeight(t);
        if (!m_project.header.isEmpty()) m_y += 2;
        // Column titles are drawn with the first row rather than here, so they repeat on a new
        // page and the current table can still change before they appear.
        m_tableHeaderPending = true;
        if (m_pageNo == 1)
            for (TextLine t : m_project.header) {
                t.text = substitute(t.text);
                m_export.header << t;
            }
    }
}

void ListLabel::finishPage()
{
    // With no page open this does nothing, so callers may use it before beginPage() without
    // checking. It also keeps the footer from being drawn twice.
    if (!m_pageOpen) return;
    // The footer is filled when the page closes, so its placeholders show the values declared at
    // that moment.
    if (m_project.kind == ProjectKind::List) drawLines(m_project.footer, bottomLimit());
    m_pageOpen = false;
}

void ListLabel::drawTableHeader()
{
    const Table* t = m_project.table(m_table);
    if (!t) return;
    double x = m_project.marginLeft + indent();
    const double h = rowHeight();
    for (const Column& c : t->columns) {
        PageItem it;
        // The cell is 1 mm narrower than its column, which leaves a gap between neighbouring
        // texts, while x still advances by the full width.
        it.rect = QRectF(x, m_y, c.width - 1, h);
        it.text = c.title;
        it.fontSize = m_project.fontSize;
        it.bold = true;
        it.align = int(c.align);
        m_doc->lastPage().items << it;
        x += c.width;
    }
    PageItem line;
    line.kind = PageItem::Line;
    line.rect = QRectF(QPointF(m_project.marginLeft + indent(), m_y + h), QPointF(x, m_y + h));
    m_doc->lastPage().items << line;
    // This advance of one row plus 1 mm is what LlPrintFields() and LlPrintFieldsEnd() reserve for
    // pending titles. Changing it means changing their checks too.
    m_y += h + 1;
    m_tableHeaderPending = false;
}

ExportBlock& ListLabel::exportBlock(const Table& t)
{
    // Compares with the last block only, so alternating tables open new blocks. Order, items,
    // order, items gives four blocks, which keeps the printed sequence in the export.
    if (m_export.blocks.isEmpty() || m_export.blocks.last().table.compare(t.name, Qt::CaseInsensitive) != 0) {
        ExportBlock b;
        b.table = t.name;
        b.columns = t.columns;
        for (const Column& c : t.columns) b.titles << c.title;
        m_export.blocks << b;
    }
    return m_export.blocks.last();
}

// The block whose rows a table's totals close: the table's latest one.
ExportBlock* ListLabel::lastExportBlock(const Table& t)
{
    // Searches from the end because blocks of child tables may follow the one being closed, and an
    // earlier block of the same table may belong to another parent row.
    for (auto it = m_export.blocks.rbegin(); it != m_export.blocks.rend(); ++it)
        if (it->table.compare(t.name, Qt::CaseInsensitive) == 0) return &*it;
    return nullptr;
}

void ListLabel::drawRow(const Table& t)
{
    double x = m_project.marginLeft + indent();
    const double h = rowHeight();
    const QString key = t.name.toUpper();
    QVector<double>& sums = m_sums[key];
    // Brings the list to one sum per column; newly added entries start at 0. Existing sums are
    // kept from row to row.
    sums.resize(t.columns.size());
    const bool exporting = m_setup.destination == Destination::Export;
    QVector<ExportCell> cells;
    QVector<PageItem>& items = m_doc->lastPage().items;
    for (int i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        const Value v = columnValue(c);
        // Text such as "1234,5" counts as a number here even without a column format, so it takes
        // part in the sum and is marked numeric.
        const QVariant n = v.number.isValid() ? v.number : germanNumber(v.text);
        PageItem it;
        it.rect = QRectF(x, m_y, c.width - 1, h);
        it.text = v.text;
        it.fontSize = m_project.fontSize;
        it.align = int(c.align);
        it.number = n.isValid();
        items.append(std::move(it));
        x += c.width;
        // A value without a number adds 0, because an invalid QVariant converts to 0.
        if (c.sum) sums[i] += n.toDouble();
        // The typed number and the numeric flag are separate: unformatted German number text has
        // the flag set but passes no number.
        if (exporting) cells << ExportCell{v.text, v.number, v.date, n.isValid()};
    }
    // Rows are counted apart from the sums, so LlPrintFieldsEnd() can tell a table without rows
    // from one whose sums happen to be zero.
    ++m_sumLines[key];
    if (exporting) exportBlock(t).rows << cells;
    m_y += h;
    ++m_linesOnPage;
}

bool ListLabel::hasSums(const Table& t) const
{
    for (const Column& c : t.columns)
        if (c.sum) return true;
    return false;
}

void ListLabel::drawSums(const Table& t)
{
    // Alone on a new page the totals still say what they add up.
    if (m_tableHeaderPending) drawTableHeader();
    // The sums are found by upper-case table name, the key drawRow() used, and are indexed by
    // column position.
    const QVector<double> sums = m_sums.value(t.name.toUpper());
    double x = m_project.marginLeft + indent();
    const double h = rowHeight();
    // One cell per column, so the totals line up with the block's rows. Columns without a sum keep
    // an empty cell.
    QVector<ExportCell> totals(t.columns.size());
    PageItem line;
    line.kind = PageItem::Line;
    double right = x;
    for (const Column& c : t.columns) right += c.width;
    line.rect = QRectF(QPointF(x, m_y + 0.5), QPointF(right, m_y + 0.5));
    m_doc->lastPage().items << line;
    m_y += 1;
    for (int i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        PageItem it;
        it.rect = QRectF(x, m_y, c.width - 1, h);
        it.fontSize = m_project.fontSize;
        it.bold = true;
        it.align = int(c.align);
        // The position advances before the branches below, because columns without content leave
        // the loop body early and the next column must still start in the right place.
        x += c.width;
        if (c.sum) {
            it.text = German::formatted(sums.value(i), c.format.isEmpty() ? QStringLiteral("0.00") : c.format);
            it.number = true;
            totals[i] = ExportCell{it.text, sums.value(i), {}, true};
            // Besides the totals row, each sum becomes a text of title and value. A column
            // "Bestand" with the sum 480 gives "Bestand: 480,00".
            m_export.footerLines << c.title + QStringLiteral(": ") + it.text;
        } else if (i == 0) {
            it.text = kTotalsLabel;
            totals[i].text = kTotalsLabel;
        } else {
            continue;
        }
        m_doc->lastPage().items << it;
    }
    if (m_setup.destination == Destination::Export)
        if (ExportBlock* b = lastExportBlock(t)) b->totals = totals;
    m_y += h;
}

// Item positions are relative to the given origin, so the same project items serve a whole card
// and any label cell on a sheet.
void ListLabel::printItems(const QVector<Item>& items, double x0, double y0)
{
    for (const Item& i : items) {
        PageItem it;
        it.rect = QRectF(x0 + i.x, y0 + i.y, i.width, i.height);
        it.text = substitute(i.text);
        it.fontSize = i.fontSize > 0 ? i.fontSize : m_project.fontSize;
        it.bold = i.bold;
        it.align = int(i.align);
        m_doc->lastPage().items << it;
    }
}

int ListLabel::printCard()
{
    finishPage();
    beginPage();
    drawLines(m_project.header, m_project.marginTop);
    printItems(m_project.items, m_project.marginLeft, m_project.marginTop);
    // finishPage() draws a footer for lists only, so the card draws its own before the page is
    // marked closed.
    drawLines(m_project.footer, bottomLimit());
    m_pageOpen = false; // every card is a page of its own
    return Ok;
}

int ListLabel::printLabel()
{
    const LabelGrid& g = m_project.label;
    const int perPage = g.columns * g.rows;
    // The index runs from 0 over one sheet. With 3 columns and 8 rows, labels 0 to 23 fit and
    // index 24 starts a new page at 0.
    if (!m_pageOpen || m_labelIndex >= perPage) {
        finishPage();
        beginPage();
        m_labelIndex = 0;
    }
    // Labels fill a row from left to right before the next one. With 3 columns, index 7 lands in
    // column 1 of row 2, both counted from 0.
    const int col = m_labelIndex % g.columns;
    const int row = m_labelIndex / g.columns;
    printItems(m_project.items, m_project.marginLeft + col * (g.width + g.hGap),
               m_project.marginTop + row * (g.height + g.vGap));
    ++m_labelIndex;
    ++m_linesOnPage;
    return Ok;
}

// --- tables -------------------------------------------------------------------

QString ListLabel::parentOf(const QString& table) const
{
    // A parent set in the project wins over a relation declared by the program. An empty result
    // means a root table.
    if (const Table* t = m_project.table(table); t && !t->parent.isEmpty()) return t->parent;
    return m_relations.value(table.toUpper());
}

QStringList ListLabel::childrenOf(const QString& table) const
{
    QStringList out;
    for (const Table& t : m_project.tables) {
        if (t.name.isEmpty() || parentOf(t.name).compare(table, Qt::CaseInsensitive) != 0) continue;
        // Without declared tables, all tables of the project take part. Once one is declared, the
        // others are left out.
        if (m_declaredTables.isEmpty() || m_declaredTables.contains(t.name, Qt::CaseInsensitive)) out << t.name;
    }
    return out;
}

QStringList ListLabel::activeRootTables() const
{
    QStringList out;
    for (const Table& t : m_project.tables) {
        if (!parentOf(t.name).isEmpty()) continue;
        if (m_declaredTables.isEmpty() || m_declaredTables.contains(t.name, Qt::CaseInsensitive)) out << t.name;
    }
    // When no root table matches the declarations, the project's first table is used, so a list
    // with tables has one to start with.
    if (out.isEmpty() && !m_project.tables.isEmpty()) out << m_project.tables.first().name;
    return out;
}

void ListLabel::LlDbAddTable(const QString& name, const QString&)
{
    // An empty name resets the declarations, relations included, so that no parent from an earlier
    // set remains.
    if (name.isEmpty()) {
        m_declaredTables.clear();
        m_relations.clear();
        return;
    }
    if (!m_declaredTables.contains(name, Qt::CaseInsensitive)) m_declaredTables << name;
}

void ListLabel::LlDbAddTableRelation(const QString& table, const QString& parentTable, const QString&, const QString&)
{
    // Declaring a relation for the same table again replaces its parent.
    m_relations.insert(table.toUpper(), parentTable);
}

int ListLabel::LlPrintDbGetRootTableCount() const
{
    int n = 0;
    for (const QString& t : activeRootTables())
        if (!t.isEmpty()) ++n;
    return n;
}

// --- the job ------------------------------------------------------------------

int ListLabel::LlPrintWithBoxStart(int projectType, const QString& project, int printOptions, int, QWidget* parent,
                                   const QString& title)
{
    // Checked first, because loading a project now would replace the one the running job is laid
    // out with.
    if (m_running) return JobRunning;
    m_lastError.clear();
    m_projectPath = findProjectFile(project);
    if (m_projectPath.isEmpty()) {
        m_lastError = QStringLiteral("Die Reportdatei \"%1\" wurde nicht gefunden").arg(project);
        return BadProject;
    }
    if (!m_project.load(m_projectPath, &m_lastError)) return BadProject;
    if (m_project.kind != kindOfType(projectType)) {
        m_lastError = QStringLiteral("Die Reportdatei \"%1\" ist kein Projekt dieser Art").arg(project);
        return BadProject;
    }
    // Set only after the project is found, loaded and of the right kind. A failed start therefore
    // leaves no running job for the caller to end.
    m_running = true;
    m_parent = parent;
    m_title = title.isEmpty() ? m_project.title : title;
    m_setup = PrintSetup();
    // If both bits are set, export wins over printer; with neither, the job goes to the preview.
    m_setup.destination = (printOptions & OptionExport)    ? Destination::Export
                          : (printOptions & OptionPrinter) ? Destination::Printer
                                                           : Destination::Preview;
    m_doc = std::make_unique<Document>(m_project.pageWidth, m_project.pageHeight);
    m_export = ExportData();
    m_export.title = m_title;
    m_export.fontSize = m_project.fontSize;
    m_export.pageMm = QSizeF(m_project.pageWidth, m_project.pageHeight);
    m_export.marginsMm = QMarginsF(m_project.marginLeft, m_project.marginTop, m_project.marginRight, m_project.marginBottom);
    m_roots = activeRootTables();
    m_rootIndex = 0;
    // Empty when the project has no tables, as value() supplies a default for a missing index.
    m_table = m_roots.value(0);
    m_pageNo = 0;
    m_pageOpen = m_pageFull = m_cancelled = false;
    m_labelIndex = m_linesOnPage = 0;
    m_sums.clear();
    m_sumLines.clear();
    m_boxText.clear();
    // A percent outside 0 to 100 ensures that the first ordinary progress call is not taken for a
    // repetition.
    m_boxPercent = -1;
    return Ok;
}

int ListLabel::LlPrintOptionsDialog(QWidget* parent, const QString& text)
{
    if (!m_running) return NoJob;
    // The dialog works on a copy, so cancelling leaves the job's settings as they were.
    PrintSetup s = m_setup;
    if (!output().printOptions(s, text, parent)) {
        // The caller ends the job with LlPrintEnd; nothing of it is delivered.
        m_cancelled = true;
        return UserAbort;
    }
    m_setup = s;
    return Ok;
}

int ListLabel::LlPrintSetOption(int index, int value)
{
    switch (index) {
    case OptionCopies:
        // This value is a switch and not a number of copies; it leaves the copy count untouched.
        if (value == kCopiesHidden) m_setup.copiesHidden = true;
        else m_setup.copies = qMax(1, value);
        break;
    case OptionFirstPage: m_setup.firstPage = qMax(1, value); break;
    case OptionLastPage: m_setup.lastPage = qMax(1, value); break;
    // Print options share the map with LlSetOption(), so they are moved to keys of their own:
    // index 5 is stored under -1005. LlPrintGetOption() uses the same formula.
    default: m_options.insert(-1000 - index, value); break;
    }
    return Ok;
}

int ListLabel::LlPrintGetOption(int index) const
{
    switch (index) {
    case OptionCopies: return m_setup.copies;
    case OptionFirstPage: return m_setup.firstPage;
    case OptionLastPage: return m_setup.lastPage;
    default: return m_options.value(-1000 - index);
    }
}

QString ListLabel::LlPrintGetOptionString(int index) const
{
    if (index != kOptionStringExport) return {};
    switch (m_setup.destination) {
    case Destination::Preview: return QStringLiteral("PRV");
    case Destination::Printer: return QStringLiteral("PRN");
    case Destination::Export: return m_exporter;
    }
    return {};
}

int ListLabel::LlPrintSetOptionString(int index, const QString& value)
{
    if (index != kOptionStringExport) return Ok;
    if (value == QLatin1String("PRV")) m_setup.destination = Destination::Preview;
    else if (value == QLatin1String("PRN")) m_setup.destination = Destination::Printer;
    else {
        // Any value other than PRV and PRN is taken as an exporter name and is not checked here.
        m_setup.destination = Destination::Export;
        m_exporter = value.toUpper();
    }
    return Ok;
}

int ListLabel::LlXSetParameter(int, const QString& exporter, const QString& key, const QString& value)
{
    // Exporter and key together form the entry, for example "TXT|TXT.CHARSET". Starting a job does
    // not clear these parameters, so they can be set beforehand.
    m_xparams.insert(exporter.toUpper() + QLatin1Char('|') + key.toUpper(), value);
    return Ok;
}

QString ListLabel::exportParameter(const QString& exporter, const QString& key) const
{
    return m_xparams.value(exporter.toUpper() + QLatin1Char('|') + key.toUpper());
}

int ListLabel::LlSetOption(int option, int value)
{
    m_options.insert(option, value);
    return Ok;
}

int ListLabel::LlPrintGetItemsPerPage() const
{
    switch (m_project.kind) {
    case ProjectKind::Card: return 1;
    case ProjectKind::Label: return m_project.label.columns * m_project.label.rows;
    case ProjectKind::List: break;
    }
    double top = m_project.marginTop + 2;
    for (const TextLine& t : m_project.header) top += lineHeight(t);
    top += rowHeight() + 1; // column titles
    // Counts whole rows below the header and one line of column titles. With 200 mm left and rows
    // of 4.7625 mm the result is 41. At least 1 is returned even when nothing fits.
    return qMax(1, int((bottomLimit() - top) / rowHeight()));
}

QString ListLabel::LlPrintGetPrinterInfo() const { return output().printerName(); }

// For cards and labels one call prints one record. For lists it only starts a page, and the rows
// come from LlPrintFields().
int ListLabel::LlPrint()
{
    if (!m_running) return NoJob;
    if (m_cancelled) return UserAbort;
    if (m_project.kind == ProjectKind::Card) return printCard();
    if (m_project.kind == ProjectKind::Label) return printLabel();
    if (m_pageOpen && m_linesOnPage == 0 && !m_pageFull) {
        // Nothing printed yet: the page starts again with the variables of now.
        m_doc->lastPage().items.clear();
        --m_pageNo;
        m_pageOpen = false;
        beginPage();
        return Ok;
    }
    finishPage();
    beginPage();
    return Ok;
}

int ListLabel::LlPrintFields()
{
    if (!m_running) return NoJob;
    if (m_cancelled) return UserAbort;
    if (m_project.kind != ProjectKind::List) return LlPrint();
    if (!m_pageOpen) beginPage();
    const Table* t = m_project.table(m_table);
    if (!t) return Ok;
    // A row that still needs its column titles must fit together with them, so titles do not end
    // up alone at the bottom. At 9 pt that is 10.525 mm instead of 4.7625 mm.
    const double need = rowHeight() + (m_tableHeaderPending ? rowHeight() + 1 : 0);
    // A page without rows accepts a row even if it is too tall. Otherwise callers that turn the
    // page and try again on PageFull would loop forever.
    if (m_y + need > bottomLimit() && m_linesOnPage > 0) {
        m_pageFull = true;
        return PageFull;
    }
    if (m_tableHeaderPending) drawTableHeader();
    drawRow(*t);
    const QStringList children = childrenOf(m_table);
    if (!children.isEmpty()) {
        // After a parent row the job moves to its first child table, and the following calls print
        // there until LlPrintFieldsEnd() returns to the parent. TableChange tells the caller that
        // the row was printed.
        m_table = children.first();
        m_tableHeaderPending = true;
        // Child totals start afresh for each parent row, so they cover just the rows below it.
        m_sums.remove(m_table.toUpper());
        m_sumLines.remove(m_table.toUpper());
        return TableChange;
    }
    return Ok;
}

int ListLabel::LlPrintFieldsEnd()
{
    if (!m_running) return NoJob;
    if (m_cancelled) return UserAbort;
    if (m_project.kind != ProjectKind::List) return Ok;
    // After PageFull the caller may simply call again: this turns the page itself, and the second
    // call then finds room for the totals.
    if (m_pageFull || !m_pageOpen) {
        finishPage();
        beginPage();
    }
    const Table* t = m_project.table(m_table);
    if (t && hasSums(*t) && m_sumLines.value(t->name.toUpper()) > 0) {
        // One row plus 1 mm for the rule above it, and the column titles if this page has none
        // yet. This must match what drawSums() uses.
        const double need = rowHeight() + 1 + (m_tableHeaderPending ? rowHeight() + 1 : 0);
        if (m_y + need > bottomLimit() && m_linesOnPage > 0) {
            m_pageFull = true;
            return PageFull;
        }
        drawSums(*t);
        // Dropping the count and the sums keeps a further call from printing the same totals
        // again.
        m_sumLines.remove(t->name.toUpper());
        m_sums.remove(t->name.toUpper());
    }
    const QString parent = parentOf(m_table);
    if (!parent.isEmpty()) {
        m_table = parent;
        // Back in the parent table, rows continue without repeating its titles; a new page asks
        // for them again.
        m_tableHeaderPending = false;
        return Ok;
    }
    if (m_rootIndex + 1 < m_roots.size()) {
        m_table = m_roots[++m_rootIndex];
        m_tableHeaderPending = true;
        // Leaves one blank row between two root tables on the same page.
        m_y += rowHeight();
        return TableChange;
    }
    return Ok;
}

int ListLabel::LlPrintSetBoxText(const QString& text, int percent)
{
    if (!m_running) return NoJob;
    if (m_cancelled) return UserAbort;
    // An unchanged text and percent are not passed on, which spares the progress display a refresh
    // for records that do not move it.
    if (text == m_boxText && percent == m_boxPercent) return Ok;
    m_boxText = text;
    m_boxPercent = percent;
    if (!output().progress(text, qBound(0, percent, 100))) {
        m_cancelled = true;
        return UserAbort;
    }
    return Ok;
}

void ListLabel::endLayout()
{
    if (!m_pageOpen && m_pageNo == 0) beginPage(); // an empty job still has its page
    finishPage();
}

ExportOptions ListLabel::exportOptions() const
{
    ExportOptions o;
    // The worksheet name is read under XLS whichever exporter is chosen, while the TXT settings
    // below are looked up under the chosen one.
    o.worksheetName = exportParameter(QStringLiteral("XLS"), QStringLiteral("XLS.WorksheetName"));
    bool ok = false;
    const int hf = exportParameter(m_exporter, QStringLiteral("TXT.IgnoreHeaderFooterLines")).toInt(&ok);
    // A missing or non-numeric parameter leaves the default of 2, since toInt() then reports
    // failure.
    if (ok) o.txtIgnoreHeaderFooter = hf;
    const QString cs = exportParameter(m_exporter, QStringLiteral("TXT.Charset"));
    if (!cs.isEmpty()) o.txtCharset = cs;
    if (m_options.contains(kOptionCodePage)) o.codePage = m_options.value(kOptionCodePage);
    return o;
}

int ListLabel::deliver()
{
    m_doc->setPageRange(m_setup.firstPage, m_setup.lastPage);
    if (m_setup.destination == Destination::Printer) {
        switch (printShowingError(*m_doc, m_title, m_setup, m_parent, &m_lastError)) {
        case PrintResult::Printed: return Ok;
        case PrintResult::Cancelled: return UserAbort;
        case PrintResult::Failed: return PrintFailed;
        }
    }
    // The preview needs no delivery here: the document stays in memory and LlPreviewDisplay()
    // shows it.
    if (m_setup.destination != Destination::Export) return Ok;
    // "Export.Path" may carry a Windows folder ("D:\Daten\/"); its last part is the folder.
    QString folder = exportParameter(m_exporter, QStringLiteral("Export.Path"));
    // With forward slashes, cleanPath() can reduce "D:/Daten//" to "D:/Daten". An empty folder
    // means the current directory.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString file = exportParameter(m_exporter, QStringLiteral("Export.File"));
    // Without a file name the exporter supplies the extension, for example "export.pdf" for PDF.
    if (file.isEmpty()) file = QStringLiteral("export.") + m_exporter.toLower();
    const QString path = QDir(folder.isEmpty() ? QDir::currentPath() : QDir::cleanPath(folder)).filePath(file);
    if (!writeExport(m_exporter, path, m_export, m_doc.get(), exportOptions(), &m_lastError)) return ExportFailed;
    if (exportParameter(m_exporter, QStringLiteral("Export.ShowResult")) == QLatin1String("1")) output().showFile(path);
    return Ok;
}

// Ends the job but keeps the document, so LlPreviewDisplay() still works afterwards.
void ListLabel::finishJob()
{
    output().progressDone();
    m_running = false;
}

int ListLabel::LlPrintEnd(int)
{
    if (!m_running) return NoJob;
    // The last page must be closed before delivery, because a list's footer is drawn only when its
    // page finishes.
    endLayout();
    int r = Ok;
    if (!m_cancelled) r = deliver();
    // deliver() is skipped for a cancelled job, so the page range is set here for that case as
    // well.
    m_doc->setPageRange(m_setup.firstPage, m_setup.lastPage);
    finishJob();
    return m_cancelled ? UserAbort : r;
}

int ListLabel::LlPrintAbort()
{
    if (!m_running) return NoJob;
    m_cancelled = true;
    return LlPrintEnd(0);
}

PrintErrorHandler ListLabel::previewPrintFailed()
{
    // The handler captures this object, so it must not be called after the object is destroyed.
    return [this](const QString& error) { m_lastError = error; };
}

int ListLabel::LlPreviewDisplay(const QString&, const QString&, QWidget* parent)
{
    if (!m_doc) return NoJob;
    output().preview(*m_doc, m_title, parent ? parent : m_parent.data(), previewPrintFailed());
    return Ok;
}

int ListLabel::LlPreviewDeleteFiles(const QString&, const QString&)
{
    // The preview lives in memory; nothing is left on disk.
    return Ok;
}

// --- designer -----------------------------------------------------------------

int ListLabel::designWith(QWidget* parent, const QString& title, int projectType, const QString& project)
{
    DesignRequest req;
    req.projectPath = findProjectFile(project);
    // A project that does not exist yet is placed in the current directory under its bare file
    // name: "reports/Liste.lst" becomes "Liste.lst" there.
    if (req.projectPath.isEmpty()) req.projectPath = QDir::current().filePath(QFileInfo(project).fileName());
    req.kind = kindOfType(projectType);
    req.title = title;
    req.variables = m_varOrder;
    req.fields = m_fieldOrder;
    for (const Value& v : std::as_const(m_vars)) req.samples.insert(v.name, v.text);
    for (const Value& v : std::as_const(m_fields)) req.samples.insert(v.name, v.text);
    req.parent = parent;
    output().design(req);
    return Ok;
}

int ListLabel::LlDefineLayout(QWidget* parent, const QString& title, int projectType, const QString& project)
{
    if (m_running) return JobRunning;
    return designWith(parent, title, projectType, project);
}

// --- event-driven job -----------------------------------------------------------

int ListLabel::Print(int userData, int projectType, const QString& project, bool, int printOptions, int boxType,
                     QWidget* parent, const QString& title, bool optionsDialog, const QString& tempPath)
{
    int r = LlPrintWithBoxStart(projectType, project, printOptions, boxType, parent, title);
    if (r != Ok) return r;
    LlPreviewSetTempPath(tempPath);
    if (OnSetPrintOptions) OnSetPrintOptions(*this, userData);
    if (optionsDialog && LlPrintOptionsDialog(parent, title) != Ok) {
        // The job was started, so it must also be ended here; with the flag set, LlPrintEnd()
        // delivers nothing.
        m_cancelled = true;
        LlPrintEnd(0);
        return UserAbort;
    }
    int percent = 0;
    bool last = false;
    int result = 0;
    auto variables = [&] {
        if (OnDefineVariables) OnDefineVariables(*this, userData, false, percent, last, result);
    };
    if (m_project.kind == ProjectKind::List) {
        variables();
        // The variables handler shares this flag with the fields handler. Clearing it lets the
        // fields handler alone decide when the list ends.
        last = false;
        r = LlPrint();
        while (r == Ok && OnDefineFields) {
            OnDefineFields(*this, userData, false, percent, last, result);
            r = LlPrintFields();
            // The row did not fit and was not printed. The fields are still declared, so after
            // refreshing the variables and starting a page the same row is printed again.
            while (r == PageFull) {
                variables();
                LlPrint();
                r = LlPrintFields();
            }
            // A table change is no reason to stop: the handler supplies the fields for the next
            // row in the same way.
            if (r == TableChange) r = Ok;
            if (r == Ok) r = LlPrintSetBoxText(m_title, percent);
            // Checked after printing, so the record for which the handler set the flag is still
            // part of the list.
            if (last) break;
        }
        // The first call may report a full page; the second turns it and prints the totals.
        if (r == Ok && LlPrintFieldsEnd() == PageFull) LlPrintFieldsEnd();
    } else {
        do {
            variables();
            // Leaves before printing, so a handler that finds no record produces no card or label.
            if (result == NoRecord) break;
            r = LlPrint();
            // Without a variables handler the loop runs once, since nothing could supply a second
            // record.
            if (r == Ok) r = LlPrintSetBoxText(m_title, percent);
        } while (r == Ok && !last && OnDefineVariables);
    }
    const int end = LlPrintEnd(0);
    if (r == UserAbort || end == UserAbort) return UserAbort;
    if (end != Ok) return end;
    if (m_setup.destination == Destination::Preview) LlPreviewDisplay(project, tempPath, parent);
    return Ok;
}

int ListLabel::Design(int userData, QWidget* parent, const QString& title, int projectType, const QString& project,
                      bool, bool)
{
    int percent = 0, result = 0;
    bool last = false;
    // The handlers run once in design mode so that they declare their names, which the designer
    // receives with the current values as samples.
    if (OnDefineVariables) OnDefineVariables(*this, userData, true, percent, last, result);
    if (OnDefineFields) OnDefineFields(*this, userData, true, percent, last, result);
    return LlDefineLayout(parent, title, projectType, project);
}

// --- data-bound job -------------------------------------------------------------

int DbListLabel::kitType() const
{
    switch (AutoProjectType) {
    case ptLabelProject: return ProjectLabel;
    case ptCardProject: return ProjectCard;
    case ptListProject: break;
    }
    return ProjectList;
}

void DbListLabel::defineRecord(Db::Dataset* ds, bool design)
{
    LlDefineFieldStart();
    if (ds && AutoDefine) {
        // Without a current record the names are still declared with empty contents, so the
        // designer can offer them.
        const bool onRecord = ds->active() && !ds->isEmpty();
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const Db::Field& f = *ds->field(i);
            QString contents = onRecord ? f.asString() : QString();
            int type = int(f.dataType());
            bool handled = false;
            if (OnAutoDefineField) OnAutoDefineField(*this, design, f.fieldName(), contents, type, handled);
            // Changed contents count only if the handler sets handled, and then as plain text.
            // Otherwise the field declares itself and keeps its typed number or date.
            if (handled) LlDefineField(f.fieldName(), contents);
            else if (onRecord) LlDefineFieldFromTField(f);
            else LlDefineField(f.fieldName(), QString());
        }
    }
    if (OnAutoDefineNewLine) OnAutoDefineNewLine(*this, design);
}

void DbListLabel::newPage()
{
    // The handler must run before LlPrint(), which draws the page header with the variables
    // declared by then.
    if (OnAutoDefineNewPage) OnAutoDefineNewPage(*this, false);
    LlPrint();
}

// Prints one record; false when the job is over.
bool DbListLabel::step(Db::Dataset* ds)
{
    bool more = ds && ds->active() && !ds->eof();
    if (more && destination() != Destination::Preview) {
        // At least 1, so an empty or unknown record count cannot cause a division by zero. Record
        // 50 of 200 gives 25 percent.
        const int count = qMax(1, ds->recordCount());
        more = LlPrintSetBoxText(m_title, ds->recNo() * 100 / count) != UserAbort;
    }
    if (!more) {
        // The second call prints the totals on a new page when the first found no room.
        if (project().kind == ProjectKind::List && LlPrintFieldsEnd() == PageFull) LlPrintFieldsEnd();
        endLayout();
        return false;
    }
    // Declared before a page is started, so the header of the first page can already show fields
    // of the first record.
    defineRecord(ds, false);
    if (project().kind == ProjectKind::List) {
        if (LlPrintGetCurrentPage() == 0) newPage();
        int r = LlPrintFields();
        while (r == PageFull) {
            newPage();
            r = LlPrintFields();
        }
    } else {
        if (OnAutoDefineNewPage) OnAutoDefineNewPage(*this, false);
        LlPrint();
    }
    ds->next();
    return true;
}

int DbListLabel::AutoPrint(const QString& title, const QString& tempPath)
{
    const int options = AutoDestination == adPrinter ? OptionPrinter : OptionPreview;
    int r = LlPrintWithBoxStart(kitType(), AutoDesignerFile, options, 0, parentWindow, title);
    // Only a project that could not be used is shown to the user; a job already running is
    // reported through the return value alone.
    if (r == BadProject) Dlg::showError(lastError());
    if (r != Ok) return r;
    LlPreviewSetTempPath(tempPath);
    if (AutoShowPrintOptions && LlPrintOptionsDialog(parentWindow, title) != Ok) {
        finishJob();
        return UserAbort;
    }
    Db::Dataset* ds = DataSource ? DataSource->dataSet() : nullptr;
    if (ds && ds->active()) ds->first();
    // Asks the job and not AutoDestination, because the options dialog may have changed the
    // destination.
    if (LlPrintGetOptionString(kOptionStringExport) == QLatin1String("PRV")) {
        // The preview pulls the pages it shows; the rest is laid out on demand.
        m_doc->setProducer([this, ds] { return step(ds); });
        output().preview(*m_doc, m_title, parentWindow, previewPrintFailed());
        finishJob();
        return Ok;
    }
    // step() has closed the last page when it returns false, so the endLayout() inside
    // LlPrintEnd() changes nothing more.
    while (step(ds)) {
    }
    return LlPrintEnd(0);
}

int DbListLabel::AutoDesign(const QString& title)
{
    Db::Dataset* ds = DataSource ? DataSource->dataSet() : nullptr;
    // The dataset is not rewound, so the designer's samples come from the record it stands on.
    defineRecord(ds, true);
    if (OnAutoDefineNewPage) OnAutoDefineNewPage(*this, true);
    return LlDefineLayout(parentWindow, title, kitType(), AutoDesignerFile);
}

} // namespace Report
