#pragma once
// Errors of the dataset layer.
//
// DatabaseError carries the database's own message text (never a password)
// and what kind of failure it is, so a commit unit can decide whether to run
// its transaction again. Abort is the silent refusal a dataset event handler
// raises to stop an operation: the layer swallows it and the row stays as it
// was.

#include <QString>
#include <stdexcept>

namespace Db {

enum class ErrorKind {
    General,
    // A lock wait ran out; the statement wrote nothing. The message is
    // LockTimeoutMessage.
    LockTimeout,
    // An update conflict or deadlock: the whole transaction may be run again.
    Conflict,
    // The server ended the whole transaction (or the connection is gone): its
    // writes are lost and the outermost commit throws.
    TransactionLost,
};

inline const QString LockTimeoutMessage = QStringLiteral(
    "Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet - bitte versuchen Sie es erneut");

inline const QString TransactionLostMessage =
    QStringLiteral("Die Transaktion wurde vom Datenbankserver beendet, ihre Änderungen sind verworfen");

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, ErrorKind kind = ErrorKind::General)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}
    const QString& message() const { return m_message; }
    ErrorKind kind() const { return m_kind; }

private:
    QString m_message;
    ErrorKind m_kind;
};

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Refuses the running dataset operation without a message.
[[noreturn]] inline void abortOperation() { throw Abort(); }

} // namespace Db
