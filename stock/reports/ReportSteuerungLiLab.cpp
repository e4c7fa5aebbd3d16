/*
 * Prints or designs a report from one SQL statement and turns filter text into a test for single
 * rows. The print calls lead into drucken, which loads the shared report query, checks its
 * parameters, opens it, sets up the data-bound job and starts it; a guard then resets the query. A
 * filter is parsed once into nested functions, which the query applies row by row. The constructor
 * creates the four print jobs and ties their callbacks to the form before the window is set up.
 * Since the jobs share the report queries, one report has to be finished before the next one
 * starts.
 */
#include "ReportSteuerungLiLab.h"

#include "ui_ReportSteuerungLiLab.h"
#include "db/DbError.h"
#include "text/GermanFormat.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <memory>
#include <optional>

// The destructor clears this pointer if it still names the form being destroyed, so it does not
// dangle after that.
TReportSteuerungLiLab* ReportSteuerungLiLab = nullptr;

// Returns name and value pairs in the order of paramNames, ready to be set on another query that
// runs the same statement.
Parameterliste ParameterVon(const Db::Query& query)
{
    Parameterliste out;
    for (const QString& name : query.paramNames()) out << qMakePair(name, query.param(name));
    return out;
}

// --- filter expressions ---------------------------------------------------------

namespace {

// Filters follow SQL's three-valued logic: a comparison with NULL is unknown,
// and only rows whose filter is true are kept.
enum class Wahrheit { Falsch,
                      Wahr,
                      Unbekannt };
using Bedingung = std::function<Wahrheit(const Db::RecordView&)>;

Wahrheit wahrheit(bool b) { return b ? Wahrheit::Wahr : Wahrheit::Falsch; }

// Deeper nesting than any hand-written filter needs; the parser recurses once a level.
constexpr int kMaxTiefe = 100;

// Reports an unreadable filter by exception. Text over 200 characters is cut, so a filter of 250
// characters shows its first 200 and an ellipsis.
[[noreturn]] void unlesbar(const QString& text)
{
    constexpr int kGezeigt = 200;
    const QString gezeigt = text.size() > kGezeigt ? text.left(kGezeigt) + QStringLiteral("…") : text;
    throw Db::DatabaseError(QStringLiteral("Ungültiger Filterausdruck: %1").arg(gezeigt));
}

// A literal of the filter text: 'Text' (also a date "dd.mm.yyyy" or
// "yyyy-mm-dd", optionally with a time) or a number with comma or point.
struct Literal {
    // Tells which of the two values counts in a comparison. For a number, text holds its digits
    // with a point; for quoted text, zahl stays 0 and means nothing.
    bool istZahl = false;
    QString text;
    double zahl = 0;
};

// Tries the formats in turn, and each has to match the whole text. "5.3.2024 14:30" fails the
// first and is read by the second. A date alone becomes midnight; unreadable text gives an invalid
// value, which the caller has to check.
QDateTime alsZeitpunkt(const QString& text)
{
    static const char* const formate[] = {"d.M.yyyy", "d.M.yyyy H:mm", "d.M.yyyy H:mm:ss",
                                          "yyyy-MM-dd", "yyyy-MM-dd H:mm", "yyyy-MM-dd H:mm:ss",
                                          "yyyy-MM-ddTH:mm:ss"};
    const QString t = text.trimmed();
    for (const char* f : formate) {
        const QString format = QLatin1String(f);
        if (!format.contains(u'H')) {
            const QDate d = QDate::fromString(t, format);
            if (d.isValid()) return QDateTime(d, QTime(0, 0));
        } else {
            const QDateTime dt = QDateTime::fromString(t, format);
            if (dt.isValid()) return dt;
        }
    }
    return {};
}

// Reads the plain notation first and the German one only if that fails. The order decides
// ambiguous text: "1.234" is read as 1.234 and not as one thousand two hundred and thirty-four. On
// failure *out is 0.
bool alsZahl(const QString& text, double* out)
{
    bool ok = false;
    *out = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok) return true;
    const std::optional<double> deutsch = German::toNumber(text);
    *out = deutsch.value_or(0);
    return deutsch.has_value();
}

// -1, 0, 1, or nothing when the field's value and the literal cannot be compared.
// A value that cannot be read as the field's type compares as unknown: the
// filter runs while the kit pulls rows, where it must not throw.
std::optional<int> vergleiche(const QVariant& wert, const Literal& lit)
{
    // Needs nothing but a less-than operator, so the same helper orders dates, times and numbers.
    auto ordnung = [](const auto& a, const auto& b) { return a < b ? -1 : b < a ? 1
                                                                                : 0; };
    // The field's type decides how the literal is read, not the other way round. A quoted number
    // can therefore be compared with a numeric field, and a quoted date with a date field.
    switch (wert.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime z = lit.istZahl ? QDateTime() : alsZeitpunkt(lit.text);
        if (!z.isValid()) return std::nullopt;
        // A pure date counts as midnight. A field holding 5.3.2024 14:30 is thus greater than the
        // literal '5.3.2024' and not equal to it; a whole day needs a range of two comparisons.
        const QDateTime w = wert.typeId() == QMetaType::QDate ? QDateTime(wert.toDate(), QTime(0, 0)) : wert.toDateTime();
        // Compared as wall-clock values, whatever time zone the driver attached.
        const int tag = ordnung(w.date(), z.date());
        return tag != 0 ? tag : ordnung(w.time(), z.time());
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: {
        double b = lit.zahl;
        if (!lit.istZahl && !alsZahl(lit.text, &b)) return std::nullopt;
        return ordnung(wert.toDouble(), b);
    }
    default:
        break;
    }
    // A text field is read as a number when the literal is one: "007" equals 7. Against the quoted
    // literal '7' the texts are compared instead, and "007" comes before "7".
    if (lit.istZahl) {
        double a = 0;
        if (!alsZahl(wert.toString(), &a)) return std::nullopt;
        return ordnung(a, lit.zahl);
    }
    // The text comparison is case-sensitive and goes by character code, not by the rules of a
    // language, so "Z" comes before "a".
    const int c = wert.toString().compare(lit.text);
    return c < 0 ? -1 : c > 0 ? 1
                              : 0;
}

// LIKE: % any run of characters, _ one character; the rest stands for itself.
QRegularExpression likeMuster(const QString& muster)
{
    // Each other character is escaped, so a point in the filter matches only a point. "A_1%"
    // becomes "A.1.*".
    QString re;
    for (const QChar c : muster) {
        if (c == u'%') re += QLatin1String(".*");
        else if (c == u'_') re += QLatin1Char('.');
        else re += QRegularExpression::escape(QString(c));
    }
    // The pattern has to cover the whole value, as LIKE demands. The option lets % and _ match
    // line breaks too; upper and lower case stay distinct.
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::DotMatchesEverythingOption);
}

// A recursive descent parser with one method for each rank: or, and, then not and parentheses,
// then a single comparison. In "a = 1 or b = 2 and c = 3" the and part is grouped first. The
// functions it returns hold copies of names and values, so they stay usable after the parser is
// gone.
class FilterParser {
public:
    explicit FilterParser(const QString& text) : m_text(text) {}

    Bedingung parse()
    {
        Bedingung p = orExpr();
        skipBlanks();
        // Text left over after a complete expression makes the filter unreadable, so "a = 1 b = 2"
        // is refused instead of being cut to its first half.
        if (m_pos < m_text.size()) fail();
        return p;
    }

private:
    [[noreturn]] void fail() const { unlesbar(m_text); }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
    }
    // Takes the word, in upper or lower case, only if it ends there: "or" does not match the start
    // of "order". On a mismatch only blanks have been skipped, so the caller can try another word.
    bool keyword(const char* word)
    {
        skipBlanks();
        const QString w = QLatin1String(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = m_pos + w.size();
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_')) return false;
        m_pos = end;
        return true;
    }
    bool symbol(QStringView s)
    {
        skipBlanks();
        if (!QStringView(m_text).mid(m_pos).startsWith(s)) return false;
        m_pos += s.size();
        return true;
    }
    // Terms of a chain are kept in a list, so a long chain neither nests
    // nor recurses when it is evaluated.
    Bedingung orExpr()
    {
        QVector<Bedingung> terms{andExpr()};
        while (keyword("or")) terms << andExpr();
        if (terms.size() == 1) return terms.first();
        // One true term decides at once. Otherwise an unknown term outweighs false ones: false or
        // unknown gives unknown, so a surrounding not cannot turn it into true.
        return [terms](const Db::RecordView& r) {
            Wahrheit w = Wahrheit::Falsch;
            for (const Bedingung& t : terms) {
                const Wahrheit x = t(r);
                if (x == Wahrheit::Wahr) return x;
                if (x == Wahrheit::Unbekannt) w = x;
            }
            return w;
        };
    }
    Bedingung andExpr()
    {
        QVector<Bedingung> terms{factor()};
        while (keyword("and")) terms << factor();
        if (terms.size() == 1) return terms.first();
        // The mirror image of the or chain: one false term decides at once, and an unknown term
        // keeps the result from being true.
        return [terms](const Db::RecordView& r) {
            Wahrheit w = Wahrheit::Wahr;
            for (const Bedingung& t : terms) {
                const Wahrheit x = t(r);
                if (x == Wahrheit::Falsch) return x;
                if (x == Wahrheit::Unbekannt) w = x;
            }
            return w;
        };
    }
    Bedingung factor()
    {
        // Binds tighter than and: "not a = 1 and b = 2" negates only the first comparison. Unknown
        // stays unknown, so a row with NULL in a is dropped with and without the not.
        if (keyword("not")) {
            const Ebene ebene(*this);
            Bedingung inner = factor();
            return [inner](const Db::RecordView& r) {
                const Wahrheit x = inner(r);
                return x == Wahrheit::Unbekannt ? x : wahrheit(x == Wahrheit::Falsch);
            };
        }
        // Starts again at the lowest rank inside the parentheses. The level is counted before the
        // recursion, so deep nesting is refused before it can exhaust the stack.
        if (symbol(u"(")) {
            const Ebene ebene(*this);
            Bedingung inner = orExpr();
            if (!symbol(u")")) fail();
            return inner;
        }
        return comparison();
    }
    // One level of nesting for as long as it lives; too deep a filter is unreadable.
    struct Ebene {
        explicit Ebene(FilterParser& p) : parser(p)
        {
            // Level 100 is still accepted and level 101 throws. The destructor does not run for a
            // level whose constructor threw, but parsing ends there and the counter is not used
            // again.
            if (++parser.m_tiefe > kMaxTiefe) parser.fail();
        }
        ~Ebene() { --parser.m_tiefe; }
        FilterParser& parser;
    };
    QString identifier()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_')) ++m_pos;
        // A field name consists of letters, digits and underscores and may not start with a digit.
        // An empty filter fails here as well, because no name is found.
        if (start == m_pos || m_text[start].isDigit()) fail();
        return m_text.mid(start, m_pos - start);
    }
    QString quoted()
    {
        if (!symbol(u"'")) fail();
        QString s;
        while (true) {
            if (m_pos >= m_text.size()) fail();
            // A doubled quote stands for one quote inside the text: 'a''b' gives a'b. A single one
            // ends the literal, and text that runs out before it is refused.
            if (m_text[m_pos] == u'\'') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                    s += u'\'';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return s;
            }
            s += m_text[m_pos++];
        }
    }
    Literal literal()
    {
        skipBlanks();
        Literal lit;
        if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
            lit.text = quoted();
            return lit;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u',' ||
                                         m_text[m_pos] == u'-'))
            ++m_pos;
        QString number = m_text.mid(start, m_pos - start);
        number.replace(u',', u'.');
        bool ok = false;
        lit.zahl = number.toDouble(&ok);
        if (!ok) fail();
        lit.istZahl = true;
        lit.text = number;
        return lit;
    }
    Bedingung comparison()
    {
        const QString field = identifier();
        if (keyword("is")) {
            const bool nicht = keyword("not");
            if (!keyword("null")) fail();
            // The NULL test is either true or false and never unknown, which makes it the way to
            // keep rows whose field is empty.
            return [field, nicht](const Db::RecordView& r) { return wahrheit(r.value(field).isNull() != nicht); };
        }
        const bool nicht = keyword("not");
        // Behind a field name, not is accepted only before like. The pattern is built once while
        // parsing and then reused for each row.
        if (nicht || keyword("like")) {
            if (nicht && !keyword("like")) fail();
            skipBlanks();
            const QRegularExpression muster = likeMuster(quoted());
            return [field, nicht, muster](const Db::RecordView& r) {
                const QVariant v = r.value(field);
                // NULL gives unknown for like and for not like, so neither form keeps the row.
                if (v.isNull()) return Wahrheit::Unbekannt;
                return wahrheit(muster.match(v.toString()).hasMatch() != nicht);
            };
        }
        int op = -1;
        // The two-character operators stand first; otherwise "<=" would be taken as "<" and the
        // "=" would spoil the literal. The position in this list is the case number in the switch
        // below.
        static const QStringView ops[] = {u"<>", u"<=", u">=", u"=", u"<", u">"};
        for (int i = 0; i < 6 && op < 0; ++i)
            if (symbol(ops[i])) op = i;
        if (op < 0) fail();
        const Literal value = literal();
        return [field, op, value](const Db::RecordView& r) {
            const QVariant v = r.value(field);
            if (v.isNull()) return Wahrheit::Unbekannt;
            const std::optional<int> cmp = vergleiche(v, value);
            // Values that cannot be compared drop the row, even with "<>". A date field tested
            // against the number 5 is an example.
            if (!cmp) return Wahrheit::Unbekannt;
            switch (op) {
            case 0: return wahrheit(*cmp != 0);
            case 1: return wahrheit(*cmp <= 0);
            case 2: return wahrheit(*cmp >= 0);
            case 3: return wahrheit(*cmp == 0);
            case 4: return wahrheit(*cmp < 0);
            default: return wahrheit(*cmp > 0);
            }
        };
    }

    QString m_text;
    // The next unread character. The methods leave it behind what they accepted, so each one
    // continues where the last stopped.
    qsizetype m_pos = 0;
    int m_tiefe = 0;
};

} // namespace

std::function<bool(const Db::RecordView&)> FilterAusAusdruck(const QString& expression)
{
    // Parsing happens here and not at the first row, so an unreadable filter throws to the caller
    // before the kit starts to pull rows.
    const Bedingung filter = FilterParser(expression).parse();
    // The step from three values to two: unknown counts as not kept, the same as false.
    return [filter](const Db::RecordView& r) { return filter(r) == Wahrheit::Wahr; };
}

// --- the form -------------------------------------------------------------------

TReportSteuerungLiLab::TReportSteuerungLiLab(const Datenzugang& daten, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReportSteuerungLiLab>()), m_daten(daten)
{
    setObjectName(QStringLiteral("ReportSteuerungLiLab"));
    // The jobs get the form as parent, and their callbacks capture this, so they must not be used
    // once the form is gone.
    DBL14_1 = new Report::DbListLabel(this);
    L14_1 = new Report::ListLabel(this);
    L14_E = new Report::ListLabel(this);
    L14_MehrTab = new Report::ListLabel(this);
    DBL14_1->setObjectName(QStringLiteral("DBL14_1"));
    L14_1->setObjectName(QStringLiteral("L14_1"));
    L14_E->setObjectName(QStringLiteral("L14_E"));
    L14_MehrTab->setObjectName(QStringLiteral("L14_MehrTab"));
    // The settings the form gives all four jobs are the jobs' defaults
    // (AddVarsToFields, no CRLF conversion, names not case-sensitive).
    DBL14_1->DataSource = daten.DataSrcRODrucken;
    DBL14_1->AutoDefine = true;
    DBL14_1->AutoDesignerPreview = true;
    DBL14_1->AutoShowSelectFile = false;
    DBL14_1->AutoShowPrintOptions = false;
    // Project type, destination and print options are only starting values; drucken sets all three
    // again for each report.
    DBL14_1->AutoProjectType = Report::DbListLabel::ptListProject;
    DBL14_1->AutoDestination = Report::DbListLabel::adPreview;
    DBL14_1->AutoMasterMode = Report::DbListLabel::mmNone;
    DBL14_1->AutoBoxType = Report::DbListLabel::btNormalMeter;
    DBL14_1->parentWindow = parent;
    DBL14_1->OnAutoDefineNewPage = [this](Report::DbListLabel& s, bool d) { DBl14_1AutoDefineNewPage(s, d); };
    DBL14_1->OnAutoDefineNewLine = [this](Report::DbListLabel& s, bool d) { DBL14_1AutoDefineNewLine(s, d); };
    DBL14_1->OnAutoDefineField = [this](Report::DbListLabel& s, bool d, const QString& n, QString& c, int& t, bool& h) {
        DBL14_1AutoDefineField(s, d, n, c, t, h);
    };
    // The labels of the current article run on this job, which asks for its variables through the
    // callback.
    L14_E->OnDefineVariables = [this](Report::ListLabel& s, int u, bool d, int& p, bool& l, int& r) {
        L14_EDefineVariables(s, u, d, p, l, r);
    };
    L14_MehrTab->OnDefineVariables = [this](Report::ListLabel& s, int u, bool d, int& p, bool& l, int& r) {
        L14_MehrTabDefineVariables(s, u, d, p, l, r);
    };
    L14_MehrTab->OnDefineFields = [this](Report::ListLabel& s, int u, bool d, int& p, bool& l, int& r) {
        L14_MehrTabDefineFields(s, u, d, p, l, r);
    };

    // Comes last, after the jobs and their callbacks are in place, since it connects the buttons
    // that use them.
    fensterEinrichten();
}

TReportSteuerungLiLab::~TReportSteuerungLiLab()
{
    if (ReportSteuerungLiLab == this) ReportSteuerungLiLab = nullptr;
}

// The kit's own declaration of each column stands.
void TReportSteuerungLiLab::DBL14_1AutoDefineField(Report::DbListLabel&, bool, const QString&, QString&, int&, bool&) {}

// Brings a report query back to a blank state on the given connection and accepts null. It closes
// first, so that the connection and the statement are not changed under an open result.
void TReportSteuerungLiLab::grundstellung(Db::ReadOnlyQuery* q, Db::Connection* con)
{
    if (!q) return;
    q->close();
    q->setConnection(con);
    q->clearSql();
    q->clearParams();
    // A master link left over from a master/detail report would tie the next, unrelated statement
    // to that master's rows.
    q->setMasterSource(nullptr);
    q->setMasterFields(QString(), QString());
    q->filterText.clear();
    q->setFilter(nullptr);
    q->setFiltered(false);
    // Emptied as well, so that no later user of the query inherits a sort.
    q->setSortedFields(QString());
}

// Every named parameter of the SQL needs a value, given or from a field of the
// master record: a query opened with NULL instead would print an empty report.
void TReportSteuerungLiLab::pruefeParameter(const Db::ReadOnlyQuery& query, Db::DataSource* master)
{
    // A parameter counts as supplied if it was set or if the master has a field of that name.
    // Without a master source only the set values count.
    Db::Dataset* masterDaten = master ? master->dataSet() : nullptr;
    for (const QString& name : query.paramNames()) {
        if (query.hasParam(name) || (masterDaten && masterDaten->findField(name))) continue;
        throw Db::DatabaseError(QStringLiteral("Für den Parameter \"%1\" der Abfrage wurde kein Wert übergeben").arg(name));
    }
}

void TReportSteuerungLiLab::ZROQueryDruckenGrundstellung()
{
    grundstellung(m_daten.ZROQueryDrucken, m_daten.ZConMain);
}

void TReportSteuerungLiLab::ZROQueryDruckenDetailGrundstellung()
{
    grundstellung(m_daten.ZROQueryDruckenDetail, m_daten.ZConMain);
}

void TReportSteuerungLiLab::DruckenEinfach(const QString& DruckName, const QString& Report, int ProjektTyp,
                                           int DruckOderVorschau, const QStringList& P_SQL,
                                           const Parameterliste& P_Params, const QString& SortFelder, bool P_Designer,
                                           bool DruckOptionen, const QString& P_Filter, int Con)
{
    // The variant without a master source: the parameters are always passed, if only as an empty
    // list.
    drucken(DruckName, Report, ProjektTyp, DruckOderVorschau, P_SQL, &P_Params, nullptr, SortFelder, P_Designer,
            DruckOptionen, P_Filter, Con);
}

void TReportSteuerungLiLab::DruckenEinfachMitDataSource(const QString& DruckName, const QString& Report,
                                                        int ProjektTyp, int DruckOderVorschau,
                                                        const QStringList& P_SQL, const Parameterliste* P_Params,
                                                        Db::DataSource* P_DataSource, const QString& SortFelder,
                                                        bool P_Designer, bool DruckOptionen, const QString& P_Filter,
                                                        int Con)
{
    // Here both the parameters and the master source may be null; drucken then leaves that step
    // out.
    drucken(DruckName, Report, ProjektTyp, DruckOderVorschau, P_SQL, P_Params, P_DataSource, SortFelder, P_Designer,
            DruckOptionen, P_Filter, Con);
}

// The common path of both entry points. A failure in a parameter, in the SQL or in the filter
// leaves by exception before the job starts, and the guard resets the query on that way too.
void TReportSteuerungLiLab::drucken(const QString& DruckName, const QString& Report, int ProjektTyp,
                                    int DruckOderVorschau, const QStringList& P_SQL, const Parameterliste* P_Params,
                                    Db::DataSource* P_DataSource, const QString& SortFelder, bool P_Designer,
                                    bool DruckOptionen, const QString& P_Filter, int Con)
{
    Db::ReadOnlyQuery* q = m_daten.ZROQueryDrucken;
    // Whatever happens below, the report query goes back to its rest state.
    struct Guard {
        TReportSteuerungLiLab* form;
        ~Guard()
        {
            if (form->m_daten.ZROQueryDrucken) form->m_daten.ZROQueryDrucken->close();
            form->ZROQueryDruckenGrundstellung();
        }
    } guard{this};

    // A value other than 0 selects the second connection. The guard puts the query back on the
    // main one afterwards, so the choice holds for this report alone.
    q->setConnection(Con != 0 ? m_daten.ZConPrv : m_daten.ZConMain);
    // The lines are joined with line breaks, so a word at the end of one line does not run into
    // the next. The parameters follow after the statement.
    q->setSql(P_SQL.join(QLatin1Char('\n')));
    if (P_Params)
        for (const auto& p : *P_Params) q->setParam(p.first, p.second);
    if (P_DataSource) q->setMasterSource(P_DataSource);
    // Has to come after the values and the master source are set and before the query opens,
    // because it looks at both.
    pruefeParameter(*q, P_DataSource);
    q->setSortedFields(SortFelder);
    q->open();

    DBL14_1->AutoDesignerFile = Report;
    // The parameter Report hides the namespace of the same name in this method, hence the leading
    // colons. A value other than 0 prints; 0 shows the preview.
    DBL14_1->AutoDestination = DruckOderVorschau != 0 ? ::Report::DbListLabel::adPrinter : ::Report::DbListLabel::adPreview;
    // 0 is a list and 1 a card; another value is treated as a label.
    DBL14_1->AutoProjectType = ProjektTyp == 0   ? ::Report::DbListLabel::ptListProject
                               : ProjektTyp == 1 ? ::Report::DbListLabel::ptCardProject
                                                 : ::Report::DbListLabel::ptLabelProject;
    DBL14_1->AutoShowPrintOptions = DruckOptionen;

    if (!P_Filter.isEmpty()) {
        // The filter is applied in the program to the rows of the open query and does not change
        // the SQL. It is switched on only after the text has been parsed.
        q->filterText = P_Filter;
        q->setFilter(FilterAusAusdruck(P_Filter));
        q->setFiltered(true);
    }

    // Both calls have to finish with the rows before they return, because the guard closes the
    // query right after them. The designer takes precedence over the chosen destination.
    if (P_Designer) DBL14_1->AutoDesign(DruckName);
    else DBL14_1->AutoPrint(DruckName, QString());
}
