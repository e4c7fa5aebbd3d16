#pragma once
// The commit unit of the layer.
//
// A Transaktion is the outermost transaction of its connection or, inside an
// open one, a savepoint. It rolls back unless committed: an inner unit that
// rolls back undoes only its own writes and leaves the decision to its caller.
// When the server ended the whole transaction meanwhile (see
// Connection::error), every commit of it throws ErrorKind::TransactionLost.
//
// inTransaktion runs a body as one unit. The outermost unit runs the whole
// body again after an update conflict or deadlock (ErrorKind::Conflict), a
// bounded number of times; a nested one rethrows, as only the outermost can
// run the transaction again.

#include "Connection.h"

#include <type_traits>
#include <utility>

namespace Db {

class Transaktion {
public:
    explicit Transaktion(Connection& con);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void commit();
    void rollback();
    bool verschachtelt() const { return m_nested; }

private:
    Connection& m_con;
    QString m_savepoint;
    bool m_nested = false;
    bool m_done = false;
};

template <class F>
auto inTransaktion(Connection& con, F&& body, int versuche = 5) {
    using Result = std::invoke_result_t<F&>;
    const auto once = [&con, &body]() -> Result {
        Transaktion t(con);
        if constexpr (std::is_void_v<Result>) {
            body();
            t.commit();
        } else {
            Result r = body();
            t.commit();
            return r;
        }
    };
    if (con.inTransaction()) return once();
    for (int versuch = 1;; ++versuch) {
        try {
            return once();
        } catch (const DatabaseError& e) {
            if (e.kind() != ErrorKind::Conflict || versuch >= versuche) throw;
        }
    }
}

} // namespace Db
