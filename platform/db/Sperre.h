#pragma once
// Reading rows under a lock, in the dialect of the connection's engine.
//
// A locking read keeps the rows it returns locked until the transaction
// ends, so what a unit computes from them (a stock, a price, whether a row
// exists) cannot be overtaken by another workstation before it writes.
// Another writer meets the lock and waits the connection's bounded lock time
// (then ErrorKind::LockTimeout); on Firebird a row that another transaction
// changed and committed meanwhile gives ErrorKind::Conflict, and the
// outermost commit unit runs again (Transaktion.h).

#include "Connection.h"

namespace Db {

// The SELECT with the engine's lock clause appended: Firebird "WITH LOCK",
// MariaDB "FOR UPDATE". The statement reads one table, without aggregates,
// DISTINCT, UNION or ORDER BY (Firebird locks only such reads).
QString mitSperre(const Connection& con, const QString& select);

} // namespace Db
