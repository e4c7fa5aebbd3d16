/*
 * Converts report layouts to and from XML, builds plain default layouts and finds layout files on
 * disk. load reads the file and hands the bytes to fromXml; save writes the result of toXml. The
 * small helpers at the top come in pairs, one writing an attribute and one reading it, so a new
 * attribute needs a change on both sides. Values equal to their default are partly left out when
 * writing and filled in again when reading.
 */
#include "Project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Report {

ProjectKind kindOfType(int projectType)
{
    // The fixed-name bit is masked off before the comparison: 0x8001 becomes 1, a label. Unknown
    // numbers count as a list.
    switch (projectType & ~ProjectFixedName) {
    case ProjectLabel: return ProjectKind::Label;
    case ProjectCard: return ProjectKind::Card;
    default: return ProjectKind::List;
    }
}

QString extensionOf(ProjectKind kind)
{
    switch (kind) {
    case ProjectKind::Card: return QStringLiteral(".crd");
    case ProjectKind::Label: return QStringLiteral(".lbl");
    case ProjectKind::List: break;
    }
    return QStringLiteral(".lst");
}

namespace {

QString kindName(ProjectKind k)
{
    switch (k) {
    case ProjectKind::Card: return QStringLiteral("card");
    case ProjectKind::Label: return QStringLiteral("label");
    case ProjectKind::List: break;
    }
    return QStringLiteral("list");
}

QString alignName(Qt::Alignment a)
{
    // Bits are tested because an alignment may carry a vertical part too. What is neither right
    // nor centred is written as left.
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    return QStringLiteral("left");
}

Qt::Alignment alignOf(QStringView s)
{
    if (s == u"right") return Qt::AlignRight;
    if (s == u"center") return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// A missing attribute reads as empty text, fails the conversion and gives the fallback, just like
// text that is no number. The decimal sign is a point whatever the locale, matching what n()
// writes.
double num(const QXmlStreamAttributes& a, const char* name, double fallback)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : fallback;
}

bool flag(const QXmlStreamAttributes& a, const char* name)
{
    const auto v = a.value(QLatin1String(name));
    return v == u"1" || v == u"true" || v == u"yes";
}

// Eight significant digits: 12.5 stays "12.5", a third becomes "0.33333333".
QString n(double v) { return QString::number(v, 'g', 8); }

void writeLine(QXmlStreamWriter& w, const TextLine& t)
{
    w.writeStartElement(QStringLiteral("text"));
    // Attributes go out just where they differ from the default; readLine fills the gaps with the
    // same defaults.
    if (t.fontSize > 0) w.writeAttribute(QStringLiteral("size"), n(t.fontSize));
    if (t.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
    if (t.align != Qt::AlignLeft) w.writeAttribute(QStringLiteral("align"), alignName(t.align));
    w.writeCharacters(t.text);
    w.writeEndElement();
}

TextLine readLine(QXmlStreamReader& r)
{
    TextLine t;
    const auto a = r.attributes();
    t.fontSize = num(a, "size", 0);
    t.bold = flag(a, "bold");
    t.align = alignOf(a.value(QLatin1String("align")));
    // Must come after the attributes are fetched, as it moves the reader to the closing tag. An
    // element nested in the text raises a reader error, which fromXml reports at its end.
    t.text = r.readElementText();
    return t;
}

Item readItem(QXmlStreamReader& r)
{
    Item it;
    const auto a = r.attributes();
    it.x = num(a, "x", 0);
    it.y = num(a, "y", 0);
    it.width = num(a, "width", 50);
    it.height = num(a, "height", 6);
    it.fontSize = num(a, "size", 0);
    it.bold = flag(a, "bold");
    it.align = alignOf(a.value(QLatin1String("align")));
    it.text = r.readElementText();
    return it;
}

} // namespace

// Ignores case; with duplicate names the first one wins. The pointer goes into tables and is
// invalid once that vector changes; it is null when no name matches.
const Table* Project::table(const QString& name) const
{
    for (const Table& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QStringList Project::rootTables() const
{
    QStringList out;
    for (const Table& t : tables)
        if (t.parent.isEmpty()) out << t.name;
    return out;
}

QStringList Project::childTables(const QString& name) const
{
    QStringList out;
    // The check for an empty parent matters when name is empty too: without it, the root tables
    // would count as children of a nameless table.
    for (const Table& t : tables)
        if (!t.parent.isEmpty() && t.parent.compare(name, Qt::CaseInsensitive) == 0) out << t.name;
    return out;
}

QByteArray Project::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("kind"), kindName(kind));
    w.writeAttribute(QStringLiteral("title"), title);
    w.writeAttribute(QStringLiteral("fontsize"), n(fontSize));
    // Attributes written after an empty element belong to it until the next element starts, so
    // they must follow at once.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), n(pageWidth));
    w.writeAttribute(QStringLiteral("height"), n(pageHeight));
    w.writeAttribute(QStringLiteral("left"), n(marginLeft));
    w.writeAttribute(QStringLiteral("top"), n(marginTop));
    w.writeAttribute(QStringLiteral("right"), n(marginRight));
    w.writeAttribute(QStringLiteral("bottom"), n(marginBottom));
    // Other kinds don't store the grid; loading such a file gives the LabelGrid defaults.
    if (kind == ProjectKind::Label) {
        w.writeEmptyElement(QStringLiteral("label"));
        w.writeAttribute(QStringLiteral("width"), n(label.width));
        w.writeAttribute(QStringLiteral("height"), n(label.height));
        w.writeAttribute(QStringLiteral("columns"), QString::number(label.columns));
        w.writeAttribute(QStringLiteral("rows"), QString::number(label.rows));
        w.writeAttribute(QStringLiteral("hgap"), n(label.hGap));
        w.writeAttribute(QStringLiteral("vgap"), n(label.vGap));
    }
    for (const char* part : {"header", "footer"}) {
        const QVector<TextLine>& lines = qstrcmp(part, "header") == 0 ? header : footer;
        if (lines.isEmpty()) continue;
        w.writeStartElement(QLatin1String(part));
        for (const TextLine& t : lines) writeLine(w, t);
        w.writeEndElement();
    }
    for (const Table& t : tables) {
        w.writeStartElement(QStringLiteral("table"));
        w.writeAttribute(QStringLiteral("name"), t.name);
        if (!t.parent.isEmpty()) w.writeAttribute(QStringLiteral("parent"), t.parent);
        for (const Column& c : t.columns) {
            w.writeEmptyElement(QStringLiteral("column"));
            w.writeAttribute(QStringLiteral("title"), c.title);
            w.writeAttribute(QStringLiteral("field"), c.field);
            w.writeAttribute(QStringLiteral("width"), n(c.width));
            if (c.align != Qt::AlignLeft) w.writeAttribute(QStringLiteral("align"), alignName(c.align));
            if (c.sum) w.writeAttribute(QStringLiteral("sum"), QStringLiteral("1"));
            if (!c.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), c.format);
        }
        w.writeEndElement();
    }
    for (const Item& it : items) {
        w.writeStartElement(QStringLiteral("item"));
        w.writeAttribute(QStringLiteral("x"), n(it.x));
        w.writeAttribute(QStringLiteral("y"), n(it.y));
        w.writeAttribute(QStringLiteral("width"), n(it.width));
        w.writeAttribute(QStringLiteral("height"), n(it.height));
        if (it.fontSize > 0) w.writeAttribute(QStringLiteral("size"), n(it.fontSize));
        if (it.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
        if (it.align != Qt::AlignLeft) w.writeAttribute(QStringLiteral("align"), alignName(it.align));
        w.writeCharacters(it.text);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Replaces the whole project, starting from the defaults, so after a failure the object holds
// defaults or a partly read layout and not its former content. error must not be null, as the
// failure paths write through it.
bool Project::fromXml(const QByteArray& xml, QString* error)
{
    *this = Project();
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != u"report") {
        *error = QStringLiteral("Keine Reportdatei");
        return false;
    }
    const auto a = r.attributes();
    const auto k = a.value(QLatin1String("kind"));
    kind = k == u"card" ? ProjectKind::Card : k == u"label" ? ProjectKind::Label
                                                            : ProjectKind::List;
    title = a.value(QLatin1String("title")).toString();
    fontSize = num(a, "fontsize", 9);
    // Each branch has to consume its element up to the closing tag; otherwise the next call would
    // step into leftover children or end the loop early.
    while (r.readNextStartElement()) {
        const auto e = r.name();
        const auto at = r.attributes();
        if (e == u"page") {
            pageWidth = num(at, "width", 210);
            pageHeight = num(at, "height", 297);
            marginLeft = num(at, "left", 15);
            marginTop = num(at, "top", 15);
            marginRight = num(at, "right", 15);
            marginBottom = num(at, "bottom", 15);
            r.skipCurrentElement();
        } else if (e == u"label") {
            label.width = num(at, "width", 70);
            label.height = num(at, "height", 37);
            // Fractions are cut and the result is at least 1: "2.9" gives 2, "0" gives 1.
            label.columns = qMax(1, int(num(at, "columns", 3)));
            label.rows = qMax(1, int(num(at, "rows", 8)));
            label.hGap = num(at, "hgap", 0);
            label.vGap = num(at, "vgap", 0);
            r.skipCurrentElement();
        } else if (e == u"header" || e == u"footer") {
            // Chosen before the inner loop, since e is a view of the reader's current name and
            // doesn't survive the next read. Repeated header elements add their lines to the same
            // list.
            QVector<TextLine>& lines = e == u"header" ? header : footer;
            while (r.readNextStartElement()) {
                if (r.name() == u"text") lines << readLine(r);
                else r.skipCurrentElement();
            }
        } else if (e == u"table") {
            Table t;
            t.name = at.value(QLatin1String("name")).toString();
            t.parent = at.value(QLatin1String("parent")).toString();
            while (r.readNextStartElement()) {
                if (r.name() == u"column") {
                    const auto ca = r.attributes();
                    Column c;
                    c.title = ca.value(QLatin1String("title")).toString();
                    c.field = ca.value(QLatin1String("field")).toString();
                    c.width = num(ca, "width", 30);
                    c.align = alignOf(ca.value(QLatin1String("align")));
                    c.sum = flag(ca, "sum");
                    c.format = ca.value(QLatin1String("format")).toString();
                    t.columns << c;
                }
                r.skipCurrentElement();
            }
            tables << t;
        } else if (e == u"item") {
            items << readItem(r);
        } else {
            r.skipCurrentElement();
        }
    }
    // Broken XML ends the loop just as the end of the root element does; this check tells the two
    // apart.
    if (r.hasError()) {
        *error = QStringLiteral("Fehler in der Reportdatei, Zeile %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    // A list has at least one table after loading, if only a nameless one without columns.
    if (kind == ProjectKind::List && tables.isEmpty()) tables << Table();
    return true;
}

bool Project::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Reportdatei \"%1\" kann nicht gelesen werden").arg(path);
        return false;
    }
    // A file that can't be opened leaves the project as it was; one that can't be parsed does not.
    return fromXml(f.readAll(), error);
}

bool Project::save(const QString& path, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit()) {
        *error = QStringLiteral("Die Reportdatei \"%1\" kann nicht geschrieben werden").arg(path);
        return false;
    }
    return true;
}

Project Project::plain(ProjectKind kind, const QString& title, const QStringList& names)
{
    Project p;
    p.kind = kind;
    p.title = title;
    p.header << TextLine{QStringLiteral("{Title}"), 14, true, Qt::AlignLeft};
    if (kind == ProjectKind::List) {
        p.footer << TextLine{QStringLiteral("Seite {Page}"), 0, false, Qt::AlignRight};
        Table t;
        for (const QString& name : names) t.columns << Column{name, name, 30, Qt::AlignLeft, false, {}};
        p.tables << t;
        return p;
    }
    // Cards start at 15 mm, labels at 2 mm, and lines follow 5 mm apart: three names on a label
    // sit at 2, 7 and 12. The widths below match the default sizes: 210 - 2 * 15 = 180 for a card
    // and 70 - 2 * 2 = 66 for a label.
    double y = kind == ProjectKind::Card ? 15 : 2;
    for (const QString& name : names) {
        p.items << Item{kind == ProjectKind::Card ? 0.0 : 2.0, y, kind == ProjectKind::Card ? 180.0 : 66.0, 5,
                        name + QStringLiteral(": {") + name + QLatin1Char('}'), 0, false, Qt::AlignLeft};
        y += 5;
    }
    if (kind == ProjectKind::Label) p.header.clear();
    return p;
}

QString findProjectFile(const QString& name, const QString& folder)
{
    if (name.isEmpty()) return {};
    const QFileInfo given(name);
    QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    QString base = name;
    // A name with a path of its own overrides the folder.
    if (given.isAbsolute() || name.contains(QLatin1Char('/'))) {
        dir = given.absoluteDir();
        base = given.fileName();
    }
    if (QFileInfo(dir.filePath(base)).isFile()) return dir.filePath(base);
    // Reached when the spelling differs, e.g. "Liste.lst" for a file "LISTE.LST". The result
    // carries the name as it is on disk.
    const QStringList all = dir.entryList(QDir::Files);
    for (const QString& f : all)
        if (f.compare(base, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return {};
}

} // namespace Report
