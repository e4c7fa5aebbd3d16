#pragma once
// Small helpers over the Firebird client library's C API, shared by the
// driver and its results: status vectors to errors, descriptor areas,
// parameter blocks and the library's date and time encodings.

#include <ibase.h>

#include <QByteArray>
#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <memory>

namespace Db::Fb {

// Transactions wait at most this long for a row lock.
constexpr int kLockTimeoutSeconds = 5;
// Connecting (to a server that does not answer) gives up after this long.
constexpr int kConnectTimeoutSeconds = 10;

struct Status {
    ISC_STATUS_ARRAY vector{};
    ISC_STATUS* get() { return vector; }
    bool failed() const { return vector[0] == 1 && vector[1] != 0; }
};

// The library's text for a status vector, its lines joined by " - ".
QString statusText(const ISC_STATUS* status);
// Every error code of a status vector, separated by blanks, first the main one.
QString statusCodes(const ISC_STATUS* status);
QSqlError makeError(const QString& context, const ISC_STATUS* status, QSqlError::ErrorType type);

// A descriptor area for n columns or parameters.
class Sqlda {
public:
    Sqlda() { resize(1); }
    void resize(int n);
    XSQLDA* get() const { return m_da.get(); }
    XSQLDA* operator->() const { return m_da.get(); }
    int count() const { return m_da->sqld; }
    XSQLVAR& var(int i) const { return m_da->sqlvar[i]; }

private:
    struct Free {
        void operator()(XSQLDA* p) const { std::free(p); }
    };
    std::unique_ptr<XSQLDA, Free> m_da;
};

// Read committed, record version, wait with a bounded lock wait.
QByteArray transactionParameters(bool readOnly);
// Character set UTF8, user, password, connect timeout, UTF-8 file name.
QByteArray attachParameters(const QString& user, const QString& password);

ISC_DATE toIscDate(const QDate& d);
QDate fromIscDate(ISC_DATE d);
ISC_TIME toIscTime(const QTime& t);
QTime fromIscTime(ISC_TIME t);

} // namespace Db::Fb
