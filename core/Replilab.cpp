/*
 * Runs the print, preview and design jobs of the reports over one shared query and turns filter
 * texts into row predicates. Both print entry points end in drucken, which gives ZROQueryDrucken
 * its SQL, parameters, master source and sort, opens it, adds a filter if there is one and then
 * starts DBL14_1, whose rows come through DataSrcRODrucken. A guard returns the query to its rest
 * state on every way out, so that no job inherits settings from the one before. The form holds
 * plain pointers to the queries and connections of the data module, which therefore have to exist
 * while a job runs.
 */
#include "Replilab.h"

#include "db/DbError.h"

#include <QLocale>
#include <memory>

// Null until FensterErzeugen creates the form, and null again once that form is destroyed.
TReportSteuerungLiLab* ReportSteuerungLiLab = nullptr;

// Copies names and values in the order of paramNames(), in the shape that drucken takes as
// P_Params; the parameters of one query can so be handed on to a report.
Parameterliste ParameterVon(const Db::Query& query)
{
    Parameterliste out;
    for (const QString& name : query.paramNames()) out << qMakePair(name, query.param(name));
    return out;
}

// --- filter expressions ---------------------------------------------------------

namespace {

using Predicate = std::function<bool(const Db::RecordView&)>;

// Recursive descent with one method per level of precedence: orExpr calls andExpr, andExpr calls
// factor, and factor calls comparison or, for a bracket, orExpr again. m_pos is the shared read
// position and only moves forward. The predicates capture their parts by value, so they stay
// usable after the parser is gone.
class FilterParser {
public:
    explicit FilterParser(const QString& text) : m_text(text) {}

    // Text left over after a complete expression is an error: "A = 1 B" stops at the B and throws
    // instead of silently ignoring the rest.
    Predicate parse()
    {
        Predicate p = orExpr();
        skipBlanks();
        if (m_pos < m_text.size()) fail();
        return p;
    }

private:
    [[noreturn]] void fail() const
    {
        throw Db::DatabaseError(QStringLiteral("Ungültiger Filterausdruck: %1").arg(m_text));
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
    }
    // Consumes the word only if it stands alone, in any case of letters. With "or" the text "ORDER
    // = 1" does not match, because a letter follows the first two characters; m_pos then stays
    // behind the blanks and the text can be read as a field name.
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
    // Joins from left to right, so "a or b or c" becomes "(a or b) or c". Since andExpr reads each
    // side, "and" binds tighter than "or".
    Predicate orExpr()
    {
        Predicate left = andExpr();
        while (keyword("or")) {
            Predicate right = andExpr();
            left = [left, right](const Db::RecordView& r) { return left(r) || right(r); };
        }
        return left;
    }
    Predicate andExpr()
    {
        Predicate left = factor();
        while (keyword("and")) {
            Predicate right = factor();
            left = [left, right](const Db::RecordView& r) { return left(r) && right(r); };
        }
        return left;
    }
    // "not" takes just the next factor: "not A = 1 and B = 2" means "(not A = 1) and B = 2". The
    // keyword is tried before a field name, so a field called "not" cannot be addressed.
    Predicate factor()
    {
        if (keyword("not")) {
            Predicate inner = factor();
            return [inner](const Db::RecordView& r) { return !inner(r); };
        }
        if (symbol(u"(")) {
            Predicate inner = orExpr();
            if (!symbol(u")")) fail();
            return inner;
        }
        return comparison();
    }
    // Fails on an empty name and on one that begins with a digit. The empty case is tested first,
    // which also keeps m_text[start] from being read past the end of the text.
    QString identifier()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_')) ++m_pos;
        if (start == m_pos || m_text[start].isDigit()) fail();
        return m_text.mid(start, m_pos - start);
    }
    // Returns a QString for quoted text and a double for a number; comparison chooses its kind of
    // comparison by this type.
    QVariant literal()
    {
        skipBlanks();
        if (symbol(u"'")) {
            QString s;
            while (true) {
                if (m_pos >= m_text.size()) fail();
                if (m_text[m_pos] == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'O''Neil' yields
                    // O'Neil. A single quote ends the literal.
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
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u',' ||
                                         m_text[m_pos] == u'-'))
            ++m_pos;
        QString number = m_text.mid(start, m_pos - start);
        number.replace(u',', u'.');
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) fail();
        return v;
    }
    Predicate comparison()
    {
        const QString field = identifier();
        int op = -1;
        // The two-character operators stand before their one-character beginnings; otherwise "<="
        // would be taken as "<" and the "=" would spoil the literal. The index found here is the
        // case number in the switch below.
        static const QStringView ops[] = {u"<>", u"<=", u">=", u"=", u"<", u">"};
        for (int i = 0; i < 6 && op < 0; ++i)
            if (symbol(ops[i])) op = i;
        if (op < 0) fail();
        const QVariant value = literal();
        return [field, op, value](const Db::RecordView& r) {
            const QVariant v = r.value(field);
            int cmp;
            // A numeric literal makes the comparison numeric, so 10 is greater than 9. A field
            // value that does not convert to a number counts as 0.
            if (value.typeId() == QMetaType::Double) {
                const double a = v.toDouble(), b = value.toDouble();
                cmp = a < b ? -1 : a > b ? 1 : 0;
            } else {
                // Against quoted text the field is compared as a string, with case and character
                // by character: '10' comes before '9'.
                cmp = v.toString().compare(value.toString());
            }
            switch (op) {
            case 0: return cmp != 0;
            case 1: return cmp <= 0;
            case 2: return cmp >= 0;
            case 3: return cmp == 0;
            case 4: return cmp < 0;
            default: return cmp > 0;
            }
        };
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

// Throws Db::DatabaseError for text that does not parse, including empty or blank text; callers
// with an optional filter have to test for that first.
std::function<bool(const Db::RecordView&)> FilterAusAusdruck(const QString& expression)
{
    return FilterParser(expression).parse();
}

// --- the form -------------------------------------------------------------------

TReportSteuerungLiLab::TReportSteuerungLiLab(const Datenzugang& daten, QWidget* parent)
    : QDialog(parent), m_daten(daten)
{
    setObjectName(QStringLiteral("ReportSteuerungLiLab"));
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
    // The values from here on are the starting state; drucken sets the project type, destination,
    // print options and design file anew for each job.
    DBL14_1->AutoDefine = true;
    DBL14_1->AutoDesignerPreview = true;
    DBL14_1->AutoShowSelectFile = false;
    DBL14_1->AutoShowPrintOptions = false;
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
}

// Cleared only if the global still points to this form, so destroying another instance leaves it
// alone. This also covers deletion by the parent window.
TReportSteuerungLiLab::~TReportSteuerungLiLab()
{
    if (ReportSteuerungLiLab == this) ReportSteuerungLiLab = nullptr;
}

// The three handlers are empty: a field's content, type and handled flag stay as the job passed
// them in.
void TReportSteuerungLiLab::DBl14_1AutoDefineNewPage(Report::DbListLabel&, bool) {}
void TReportSteuerungLiLab::DBL14_1AutoDefineNewLine(Report::DbListLabel&, bool) {}
void TReportSteuerungLiLab::DBL14_1AutoDefineField(Report::DbListLabel&, bool, const QString&, QString&, int&, bool&) {}

// Tolerates a null query. The query ends up closed, on the given connection, without SQL,
// parameters, master link, filter or sort.
void TReportSteuerungLiLab::grundstellung(Db::ReadOnlyQuery* q, Db::Connection* con)
{
    if (!q) return;
    q->close();
    q->setConnection(con);
    q->clearSql();
    q->clearParams();
    q->setMasterSource(nullptr);
    q->setMasterFields(QString(), QString());
    q->filterText.clear();
    q->setFilter(nullptr);
    q->setFiltered(false);
    // Emptied as well, so that no later user of the query inherits a sort.
    q->setSortedFields(QString());
}

void TReportSteuerungLiLab::ZROQueryDruckenGrundstellung()
{
    grundstellung(m_daten.ZROQueryDrucken, m_daten.ZConMain);
}

// This also removes the declared link to DataSrcRODrucken; whoever needs the detail query linked
// after this call has to set the master source again.
void TReportSteuerungLiLab::ZROQueryDruckenDetailGrundstellung()
{
    grundstellung(m_daten.ZROQueryDruckenDetail, m_daten.ZConMain);
}

// Parameters are always handed on here, even if the list is empty, and there is no master source.
void TReportSteuerungLiLab::DruckenEinfach(const QString& DruckName, const QString& Report, int ProjektTyp,
                                           int DruckOderVorschau, const QStringList& P_SQL,
                                           const Parameterliste& P_Params, const QString& SortFelder, bool P_Designer,
                                           bool DruckOptionen, const QString& P_Filter, int Con)
{
    drucken(DruckName, Report, ProjektTyp, DruckOderVorschau, P_SQL, &P_Params, nullptr, SortFelder, P_Designer,
            DruckOptionen, P_Filter, Con);
}

// P_Params and P_DataSource may both be null; drucken then leaves out the step concerned.
void TReportSteuerungLiLab::DruckenEinfachMitDataSource(const QString& DruckName, const QString& Report,
                                                        int ProjektTyp, int DruckOderVorschau,
                                                        const QStringList& P_SQL, const Parameterliste* P_Params,
                                                        Db::DataSource* P_DataSource, const QString& SortFelder,
                                                        bool P_Designer, bool DruckOptionen, const QString& P_Filter,
                                                        int Con)
{
    drucken(DruckName, Report, ProjektTyp, DruckOderVorschau, P_SQL, P_Params, P_DataSource, SortFelder, P_Designer,
            DruckOptionen, P_Filter, Con);
}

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
            // The destructor also runs when open, the filter parser or the print job throws.
            if (form->m_daten.ZROQueryDrucken) form->m_daten.ZROQueryDrucken->close();
            form->ZROQueryDruckenGrundstellung();
        }
    } guard{this};

    // 0 selects the main connection, any other value the private one.
    q->setConnection(Con != 0 ? m_daten.ZConPrv : m_daten.ZConMain);
    q->setSql(P_SQL.join(QLatin1Char('\n')));
    if (P_Params)
        for (const auto& p : *P_Params) q->setParam(p.first, p.second);
    if (P_DataSource) q->setMasterSource(P_DataSource);
    q->setSortedFields(SortFelder);
    q->open();

    DBL14_1->AutoDesignerFile = Report;
    // The leading :: is needed because the parameter Report hides the namespace of the same name
    // in this method.
    DBL14_1->AutoDestination = DruckOderVorschau != 0 ? ::Report::DbListLabel::adPrinter : ::Report::DbListLabel::adPreview;
    // 0 is a list, 1 a card, and every other value a label project.
    DBL14_1->AutoProjectType = ProjektTyp == 0   ? ::Report::DbListLabel::ptListProject
                               : ProjektTyp == 1 ? ::Report::DbListLabel::ptCardProject
                                                 : ::Report::DbListLabel::ptLabelProject;
    DBL14_1->AutoShowPrintOptions = DruckOptionen;

    if (!P_Filter.isEmpty()) {
        q->filterText = P_Filter;
        // An invalid filter throws here, before the job starts: nothing is printed, the guard
        // resets the query and the caller gets the exception.
        q->setFilter(FilterAusAusdruck(P_Filter));
        q->setFiltered(true);
    }

    if (P_Designer) DBL14_1->AutoDesign(DruckName);
    else DBL14_1->AutoPrint(DruckName, QString());
}
