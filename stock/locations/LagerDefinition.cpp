/*
 * Builds the names of many storage locations from up to three counted levels and writes them to
 * Lager. TLagerortGenerator steps through the combinations with the last level running fastest,
 * and ULagerortnamen collects them in one list. ULagerortnamenPruefen and ULagerortnamenVorhanden
 * then test that list, first by rule and then against the table. ULagerorteAnlegen repeats only
 * the table test inside its transaction, so a caller has to run the rule check itself beforehand.
 */
#include "LagerDefinition.h"

#include "LagerRegeln.h"

#include "db/DbError.h"
#include "db/Transaktion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Names compared with Lager per statement; well below Firebird's 1,500
// values of an IN list.
constexpr int Blockgroesse = 500;
constexpr int LagerortLaenge = 50;

QSqlQuery vorbereiten(Db::Connection& con, const QString& sql) {
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw con.error(q.lastError());
    return q;
}

void ausfuehren(Db::Connection& con, QSqlQuery& q) {
    if (!q.exec()) throw con.error(q.lastError());
}

} // namespace

TLagerortGenerator::TLagerortGenerator(const TLagerDefinition& d) : m_d(d) { zuruecksetzen(); }

void TLagerortGenerator::zuruecksetzen() {
    // An index of -1 marks an absent level; name() and weiter() both rely on it.
    m_index = {0, m_d.anzahl[1] > 0 ? 0 : -1, m_d.anzahl[2] > 0 ? 0 : -1};
}

QString TLagerortGenerator::name() const {
    // Widening to qint64 before adding keeps a high start number plus its index from overflowing
    // int.
    QString n = m_d.name[0] + QString::number(qint64(m_d.start[0]) + m_index[0]);
    if (m_index[1] != -1) n += m_d.trenner1 + m_d.name[1] + QString::number(qint64(m_d.start[1]) + m_index[1]);
    if (m_index[2] != -1) n += m_d.trenner2 + m_d.name[2] + QString::number(qint64(m_d.start[2]) + m_index[2]);
    return n;
}

bool TLagerortGenerator::weiter() {
    for (int stufe = 2; stufe >= 1; --stufe) {
        if (m_index[stufe] == -1) continue; // absent: the carry passes on
        if (m_index[stufe] < m_d.anzahl[stufe] - 1) {
            ++m_index[stufe];
            return true;
        }
        // With counts 2, 3, 0 and starts at 1, level 2 runs 1, 2, 3 and falls back to its start
        // here while level 1 goes from 1 to 2, which gives 2 × 3 = 6 names.
        m_index[stufe] = 0;
    }
    if (m_index[0] >= m_d.anzahl[0] - 1) return false;
    ++m_index[0];
    return true;
}

qint64 ULagerortAnzahl(const TLagerDefinition& d) {
    if (d.anzahl[0] <= 0) return 0;
    return qint64(d.anzahl[0]) * (d.anzahl[1] > 0 ? d.anzahl[1] : 1) * (d.anzahl[2] > 0 ? d.anzahl[2] : 1);
}

QStringList ULagerortnamen(const TLagerDefinition& d) {
    QStringList namen;
    if (d.anzahl[0] <= 0) return namen;
    namen.reserve(int(ULagerortAnzahl(d)));
    TLagerortGenerator g(d);
    do namen << g.name();
    while (g.weiter());
    return namen;
}

TNamensfehler ULagerortnamenPruefen(const QStringList& namen) {
    for (const QString& n : namen) {
        if (n.size() > LagerortLaenge) return TNamensfehler::ZuLang;
        if (!ULagerortnameErlaubt(n)) return TNamensfehler::Unerlaubt;
    }
    return TNamensfehler::Keiner;
}

bool ULagerortnamenVorhanden(Db::Connection& con, const QStringList& namen) {
    QString marken;
    for (int i = 0; i < Blockgroesse; ++i) marken += i ? QStringLiteral(", ?") : QStringLiteral("?");
    QSqlQuery voll = vorbereiten(con, QStringLiteral("SELECT Count(LAGERORT) FROM Lager WHERE LAGERORT IN (%1)").arg(marken));
    for (qsizetype von = 0; von < namen.size(); von += Blockgroesse) {
        // 1,200 names run as the blocks 0 to 499, 500 to 999 and 1,000 to 1,199, the last one
        // padded with 300 copies of name 1,199.
        const qsizetype bis = std::min<qsizetype>(von + Blockgroesse, namen.size());
        // The last block repeats its last name to fill the prepared markers.
        for (qsizetype i = von; i < von + Blockgroesse; ++i) voll.addBindValue(namen[std::min(i, bis - 1)]);
        ausfuehren(con, voll);
        const bool gefunden = voll.next() && voll.value(0).toLongLong() > 0;
        // Ends the open result so that the same prepared statement can run for the next block.
        voll.finish();
        if (gefunden) return true;
    }
    return false;
}

TLagerAnlage ULagerorteAnlegen(Db::Connection& con, int lager, const QStringList& namen, const QDate& datum) {
    try {
        return Db::inTransaktion(con, [&] {
            // Another workstation may have created one of the names since the check.
            if (ULagerortnamenVorhanden(con, namen)) return TLagerAnlage::Vorhanden;
            QSqlQuery einfuegen = vorbereiten(
                con, QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, DATUM, GESPERRT) VALUES (?, ?, ?, ?)"));
            const QDateTime tag(datum, QTime(0, 0));
            for (const QString& n : namen) {
                einfuegen.addBindValue(lager);
                einfuegen.addBindValue(n);
                einfuegen.addBindValue(tag);
                einfuegen.addBindValue(QStringLiteral("N"));
                ausfuehren(con, einfuegen);
            }
            return TLagerAnlage::Angelegt;
        });
    } catch (...) {
        // An exception from the check or from an insert ends up as this one value, so the cause
        // does not reach the caller.
        return TLagerAnlage::Fehler;
    }
}
