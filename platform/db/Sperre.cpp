/*
 * Trims the SELECT and cuts one trailing semicolon, so that the lock clause still belongs to the
 * statement.
 */
#include "Sperre.h"

namespace Db {

QString mitSperre(const Connection& con, const QString& select) {
    const QString klausel = con.isMySql() ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" WITH LOCK");
    QString text = select.trimmed();
    if (text.endsWith(u';')) text.chop(1);
    return text + klausel;
}

} // namespace Db
