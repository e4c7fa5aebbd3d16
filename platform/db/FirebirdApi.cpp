/*
 * Translates between Qt types and the structures of the Firebird C API: status vectors become a
 * QSqlError, connection and transaction settings become byte blocks, and dates and times become
 * the library's counts. The functions keep no state between calls; the descriptor area owns its
 * memory.
 */
#include "FirebirdApi.h"

#include <QStringList>
#include <cstdlib>

namespace Db::Fb {
namespace {

// Modified Julian day 0 (17 November 1858), the library's day zero.
constexpr qint64 kJulianDayOfIscZero = 2400001;
// ISC_TIME counts ten-thousandths of a second.
constexpr int kIscTimeUnitsPerMsec = 10;

// Writes the lowest byte first on any machine, as parameter blocks require: 5 becomes 05 00 00 00.
void appendInt32(QByteArray& block, qint32 value) {
    for (int i = 0; i < 4; ++i) block.append(char((value >> (8 * i)) & 0xff));
}

void appendString(QByteArray& block, char tag, const QByteArray& value) {
    block.append(tag);
    // The length has a single byte, so length and content are both cut at 255 and always agree.
    block.append(char(qMin<qsizetype>(value.size(), 255)));
    block.append(value.left(255));
}

} // namespace

QString statusText(const ISC_STATUS* status) {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* p = status;
    // fb_interpret moves p on to the next message and returns 0 after the last; status itself
    // stays untouched.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        QString line = QString::fromUtf8(buffer).trimmed();
        // Follow-up lines arrive with their own leading dash, which would double the " - " put in
        // by the join.
        if (!lines.isEmpty() && line.startsWith(u'-')) line = line.mid(1).trimmed();
        if (!line.isEmpty()) lines << line;
    }
    return lines.join(QStringLiteral(" - "));
}

QString statusCodes(const ISC_STATUS* status) {
    QStringList codes;
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 1;) {
        const ISC_STATUS type = status[i];
        if (type == isc_arg_gds) codes << QString::number(status[i + 1]);
        if (type == isc_arg_warning) break; // warnings follow the errors
        // A counted string takes three slots (tag, length, pointer), other entries two. A wrong
        // step would read an argument as a tag.
        i += type == isc_arg_cstring ? 3 : 2;
    }
    return codes.join(u' ');
}

QSqlError makeError(const QString& context, const ISC_STATUS* status, QSqlError::ErrorType type) {
    return QSqlError(context, statusText(status), type, statusCodes(status));
}

void Sqlda::resize(int n) {
    n = qMax(1, n);
    // Zeroed memory leaves the data and indicator pointers null and sqld at 0. The old area and
    // its contents are dropped, so pointers from get() or var() do not survive a resize.
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!da) throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = ISC_SHORT(n);
    m_da.reset(da);
}

QByteArray transactionParameters(bool readOnly) {
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(readOnly ? isc_tpb_read : isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    tpb.append(char(isc_tpb_wait));
    tpb.append(char(isc_tpb_lock_timeout));
    // The length of the value that follows, four bytes.
    tpb.append(char(4));
    appendInt32(tpb, kLockTimeoutSeconds);
    return tpb;
}

QByteArray attachParameters(const QString& user, const QString& password) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_utf8_filename));
    dpb.append(char(0));
    // An empty user or password is left out of the block instead of being sent as an empty string.
    if (!user.isEmpty()) appendString(dpb, char(isc_dpb_user_name), user.toUtf8());
    if (!password.isEmpty()) appendString(dpb, char(isc_dpb_password), password.toUtf8());
    appendString(dpb, char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    dpb.append(char(isc_dpb_connect_timeout));
    dpb.append(char(4));
    appendInt32(dpb, kConnectTimeoutSeconds);
    return dpb;
}

// 1 January 1970 is Julian day 2440588 and so becomes 40587; days before day zero become negative.
ISC_DATE toIscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kJulianDayOfIscZero); }
QDate fromIscDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianDayOfIscZero); }
ISC_TIME toIscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * kIscTimeUnitsPerMsec; }
// Digits below a millisecond are dropped: 12345 units become 1234 ms.
QTime fromIscTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / kIscTimeUnitsPerMsec)); }

} // namespace Db::Fb
