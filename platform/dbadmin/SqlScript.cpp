/*
 * Splits a SQL script into statements and runs them one after another. The splitter makes a single
 * pass, stepping over literals and comments as whole units so that a terminator inside them does
 * not count. It also follows commands that change the terminator. Each statement carries the line
 * where its SQL begins, which the runner puts into the error message.
 */
#include "SqlScript.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace DbAdmin {

namespace {

// Reads a script character by character, keeping track of the line and of
// whether the reader stands inside a literal or a comment.
class ScriptSplitter {
public:
    explicit ScriptSplitter(const QString& text) : m_text(text) {}

    QList<SqlStatement> split()
    {
        while (m_pos < m_text.size()) {
            // The order of these tests matters. A terminator command comes first because "SET TERM
            // ^ ;" itself holds the current terminator and would otherwise be cut off as a
            // statement. Quotes and comments come before the terminator test so that a ";" within
            // them is passed over.
            if (atStatementStart() && takeTerminatorCommand())
                continue;
            if (skipQuotedOrComment())
                continue;
            if (m_text.mid(m_pos, m_terminator.size()) == m_terminator) {
                // The statement is stored before the reader moves on, which keeps the terminator
                // out of its text.
                endStatement(m_pos);
                advance(m_terminator.size());
                m_start = m_pos;
                m_startLine = m_line;
                continue;
            }
            advance(1);
        }
        endStatement(m_text.size());
        return m_statements;
    }

private:
    // Moving the reader only through this method keeps m_line right, since line breaks are counted
    // here.
    void advance(qsizetype count)
    {
        for (qsizetype i = 0; i < count && m_pos < m_text.size(); ++i, ++m_pos) {
            if (m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_line;
        }
    }

    // True while only blanks and comments stand between the last terminator
    // and the reader.
    bool atStatementStart() const
    {
        return meaningfulStart(m_start, m_pos) < 0;
    }

    // Index of the first character in [from, to) that is neither blank nor
    // inside a comment, or -1.
    qsizetype meaningfulStart(qsizetype from, qsizetype to) const
    {
        qsizetype i = from;
        while (i < to) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (m_text.mid(i, 2) == QLatin1String("--")) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), i);
                i = end < 0 ? to : end + 1;
            } else if (m_text.mid(i, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? to : end + 2;
            } else {
                return i;
            }
        }
        return -1;
    }

    // "SET TERM x <terminator>" or a line "DELIMITER x" at a statement start
    // sets a new terminator.
    bool takeTerminatorCommand()
    {
        // Built anew on each call because it contains the current terminator, while the DELIMITER
        // pattern is fixed. \G ties the match to the reader's position. The short match in the
        // group lets "SET TERM ^;" yield "^" and not "^;".
        const QRegularExpression setTerm(
            QStringLiteral("\\GSET\\s+TERM\\s+(\\S+?)\\s*") + QRegularExpression::escape(m_terminator),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression delimiter(
            QStringLiteral("\\GDELIMITER[ \\t]+(\\S+)[ \\t]*(?=\\r?\\n|$)"),
            QRegularExpression::CaseInsensitiveOption);

        QRegularExpressionMatch match = setTerm.match(m_text, m_pos);
        if (!match.hasMatch())
            match = delimiter.match(m_text, m_pos);
        if (!match.hasMatch())
            return false;
        m_terminator = match.captured(1);
        advance(match.capturedEnd(0) - m_pos);
        // The next statement starts after the command, so the command and comments before it do
        // not reach the server.
        m_start = m_pos;
        m_startLine = m_line;
        return true;
    }

    bool skipQuotedOrComment()
    {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote inside the literal is an escaped quote: the
            // loop simply leaves and re-enters the literal.
            const qsizetype end = m_text.indexOf(c, m_pos + 1);
            // An unclosed literal or block comment runs to the end of the text, so no terminator
            // after it is found.
            advance((end < 0 ? m_text.size() : end + 1) - m_pos);
            return true;
        }
        if (m_text.mid(m_pos, 2) == QLatin1String("--")) {
            const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
            advance((end < 0 ? m_text.size() : end) - m_pos);
            return true;
        }
        if (m_text.mid(m_pos, 2) == QLatin1String("/*")) {
            const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
            advance((end < 0 ? m_text.size() : end + 2) - m_pos);
            return true;
        }
        return false;
    }

    void endStatement(qsizetype end)
    {
        // Text of blanks and comments alone yields no statement, so an empty ";" or a closing
        // comment is not sent as a query.
        const qsizetype first = meaningfulStart(m_start, end);
        if (first < 0)
            return;
        SqlStatement statement;
        statement.text = m_text.mid(m_start, end - m_start).trimmed();
        statement.line = m_startLine + static_cast<int>(m_text.mid(m_start, first - m_start).count(QLatin1Char('\n')));
        m_statements.append(statement);
    }

    // A reference, so the script must outlive the splitter; splitSqlScript uses and discards it
    // within one expression.
    const QString& m_text;
    QString m_terminator = QStringLiteral(";");
    qsizetype m_pos = 0;
    qsizetype m_start = 0;
    int m_line = 1;
    int m_startLine = 1;
    QList<SqlStatement> m_statements;
};

bool isCommit(const QString& statement)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(statement).hasMatch();
}

} // namespace

QList<SqlStatement> splitSqlScript(const QString& scriptText)
{
    return ScriptSplitter(scriptText).split();
}

// Statements that ran before an error stay in effect, so a caller that needs all or nothing has to
// clean up, as createMariaDbDatabase does by dropping the database.
bool runSqlScript(QSqlDatabase& db, const QString& scriptText, QString* error)
{
    for (const SqlStatement& statement : splitSqlScript(scriptText)) {
        if (isCommit(statement.text))
            continue;
        QSqlQuery query(db);
        if (!query.exec(statement.text)) {
            // The line number is filled in first, then statement and message together, so a "%"
            // sequence in the SQL is not taken for a placeholder.
            if (error)
                *error = QStringLiteral("Fehler in Zeile %1 bei der Anweisung\n%2\n%3")
                             .arg(statement.line)
                             .arg(statement.text, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace DbAdmin
