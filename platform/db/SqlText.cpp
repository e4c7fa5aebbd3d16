/*
 * Rewrites SQL text without a full parser. Except for isIdentifier, the functions rest on scan,
 * which walks the text once and hands a visitor the characters outside literals, quoted names and
 * comments, together with the parenthesis depth. findTopLevel uses this to find keywords at depth
 * 0, and firstTable and addCondition cut the text at the positions it returns. toPositional and
 * forMySql ignore the depth, so they reach into subselects too.
 */
#include "SqlText.h"

#include <QRegularExpression>
#include <QVector>

namespace Db::SqlText {
namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Walks the text and calls visit(pos, depth) for every character that is not
// inside a literal or comment. Returns nothing; visit may stop by returning false.
template <typename Visit>
void scan(const QString& s, Visit visit) {
    // The parentheses themselves are not passed to visit: in "a(b)c" it gets a and c at depth 0
    // and b at depth 1.
    int depth = 0;
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            ++i;
            while (i < n) {
                if (s[i] == q) {
                    // A doubled quote is part of the literal, so 'it''s' is skipped as a whole. An
                    // unclosed literal runs to the end of the text.
                    if (i + 1 < n && s[i + 1] == q) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(s[i] == u'*' && s[i + 1] == u'/')) ++i;
            // Steps onto the closing slash; the loop's own ++i then moves past it.
            ++i;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        if (!visit(i, depth)) return;
    }
}

bool keywordAt(const QString& s, int pos, QStringView word) {
    // Neither neighbour may be a name character, so FROM is not found in FROM_DATE or VALID_FROM.
    if (pos > 0 && isNameChar(s[pos - 1])) return false;
    if (pos + word.size() > s.size()) return false;
    if (QStringView(s).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const int end = pos + word.size();
    return end >= s.size() || !isNameChar(s[end]);
}

// Position of the first top-level keyword of the list at or after 'from', or -1.
int findTopLevel(const QString& s, const QStringList& words, int from = 0) {
    int found = -1;
    scan(s, [&](int i, int depth) {
        if (i < from || depth != 0) return true;
        for (const QString& w : words) {
            if (keywordAt(s, i, w)) {
                found = i;
                return false;
            }
        }
        return true;
    });
    return found;
}

} // namespace

Positional toPositional(const QString& sql) {
    Positional out;
    QString result;
    result.reserve(sql.size());
    int copied = 0;
    scan(sql, [&](int i, int) {
        if (sql[i] != u':' || i + 1 >= sql.size()) return true;
        if (i > 0 && sql[i - 1] == u':') return true; // "::" casts
        if (!(sql[i + 1].isLetter() || sql[i + 1] == u'_')) return true;
        int end = i + 1;
        while (end < sql.size() && isNameChar(sql[end])) ++end;
        // Copies the stretch since the last marker unchanged. "A = :Id OR B = :Id" becomes "A = ?
        // OR B = ?" with the names Id, Id: one name per marker, in binding order.
        result += QStringView(sql).mid(copied, i - copied);
        result += u'?';
        out.names << sql.mid(i + 1, end - i - 1);
        copied = end;
        return true;
    });
    result += QStringView(sql).mid(copied);
    out.sql = result;
    return out;
}

QStringList parameterNames(const QString& sql) {
    QStringList distinct;
    for (const QString& n : toPositional(sql).names) {
        bool seen = false;
        // Names that differ only in letter case are one parameter; the first spelling is kept.
        for (const QString& d : distinct) seen = seen || d.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen) distinct << n;
    }
    return distinct;
}

QString firstTable(const QString& sql) {
    const int from = findTopLevel(sql, {QStringLiteral("FROM")});
    if (from < 0) return {};
    int i = from + 4;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    // A subselect or a quoted name begins with no name character, so the result is then empty.
    int end = i;
    while (end < sql.size() && (isNameChar(sql[end]) || sql[end] == u'.')) ++end;
    return sql.mid(i, end - i);
}

QString addCondition(const QString& sql, const QString& condition) {
    static const QStringList tail = {QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                     QStringLiteral("ORDER"), QStringLiteral("ROWS"),
                                     QStringLiteral("LIMIT"), QStringLiteral("PLAN"),
                                     QStringLiteral("UNION"), QStringLiteral("FOR")};
    const int where = findTopLevel(sql, {QStringLiteral("WHERE")});
    const int from = findTopLevel(sql, {QStringLiteral("FROM")});
    // Starting at WHERE, or else at FROM, keeps a word in the select list from being taken for the
    // tail.
    const int tailPos = findTopLevel(sql, tail, where >= 0 ? where : qMax(0, from));
    const int end = tailPos < 0 ? sql.size() : tailPos;
    if (where >= 0) {
        const QString existing = sql.mid(where + 5, end - where - 5).trimmed();
        // Both sides get parentheses so that an OR in either cannot widen the result. "K = 2"
        // added to "... WHERE A = 1 OR B = 1 ORDER BY C" gives "... WHERE (K = 2) AND (A = 1 OR B
        // = 1) ORDER BY C".
        return sql.left(where) + QStringLiteral("WHERE (") + condition + QStringLiteral(") AND (") +
               existing + QStringLiteral(") ") + sql.mid(end);
    }
    QString head = sql.left(end);
    while (head.endsWith(u' ') || head.endsWith(u'\n') || head.endsWith(u'\r') || head.endsWith(u'\t'))
        head.chop(1);
    return head + QStringLiteral(" WHERE ") + condition + (end < sql.size() ? QStringLiteral(" ") + sql.mid(end) : QString());
}

QString forMySql(const QString& sql) {
    QString out = sql;
    QVector<QPair<int, int>> hits; // position, length of the long word
    scan(sql, [&](int i, int) {
        if (keywordAt(sql, i, u"DESCENDING")) hits.append({i, 10});
        else if (keywordAt(sql, i, u"ASCENDING")) hits.append({i, 9});
        return true;
    });
    // Goes from the last hit to the first, because shortening a word shifts the positions behind
    // it.
    for (int k = hits.size() - 1; k >= 0; --k)
        out.replace(hits[k].first, hits[k].second, hits[k].second == 10 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    return out;
}

bool isIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re.match(name).hasMatch();
}

} // namespace Db::SqlText
