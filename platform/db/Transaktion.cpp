/*
 * Pairs each startTransaction of a unit with one commit or rollback on the connection, also when a
 * savepoint command fails. Only a nested unit sends savepoint commands; m_done makes sure a unit
 * ends once.
 */
#include "Transaktion.h"

namespace Db {

Transaktion::Transaktion(Connection& con) : m_con(con), m_nested(con.inTransaction()) {
    con.startTransaction();
    if (!m_nested) return;
    m_savepoint = con.newSavepointName();
    try {
        con.executeCommand(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } catch (...) {
        con.rollback(); // lowers the count only
        throw;
    }
}

Transaktion::~Transaktion() {
    if (m_done) return;
    try {
        rollback();
    } catch (...) {
    }
}

void Transaktion::commit() {
    if (m_done) throw DatabaseError(QStringLiteral("Die Transaktion ist bereits beendet"));
    // Set before the work, so that the destructor does not roll back a second time when the commit
    // throws.
    m_done = true;
    if (!m_nested) {
        m_con.commit();
        return;
    }
    if (m_con.transactionLost()) {
        m_con.rollback();
        throw DatabaseError(TransactionLostMessage, ErrorKind::TransactionLost);
    }
    try {
        m_con.executeCommand(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    } catch (...) {
        m_con.rollback();
        throw;
    }
    m_con.commit();
}

void Transaktion::rollback() {
    if (m_done) return;
    m_done = true;
    // After a lost transaction the savepoint is gone too, so only the connection's rollback
    // remains.
    if (m_nested && !m_con.transactionLost()) {
        try {
            m_con.executeCommand(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        } catch (...) {
            m_con.rollback();
            throw;
        }
    }
    m_con.rollback();
}

} // namespace Db
