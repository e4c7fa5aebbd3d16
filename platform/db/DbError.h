#pragma once
// Errors of the dataset layer.
//
// DatabaseError carries the database's own message text (with any password
// removed by the connection). Abort is the silent refusal a dataset event
// handler raises to stop an operation: the layer swallows it and the row stays
// as it was.

#include <QString>
#include <stdexcept>

namespace Db {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Refuses the running dataset operation without a message.
[[noreturn]] inline void abortOperation() { throw Abort(); }

} // namespace Db
