#pragma once
// Base of the layer tests that run once per kind of database: a fresh
// database of the test's own schema and two connections to it, `a` and `b`,
// as two workstations. Subclasses name the backend and give the schema; the
// base's initTestCase makes the database (or skips without the server) and
// connects, its cleanupTestCase disconnects.

#include "TestDatenbank.h"
#include "db/Connection.h"

#include <QObject>
#include <memory>

namespace TervaniTest {

class ZweiArbeitsplaetzeTest : public QObject {
    Q_OBJECT
public:
    ZweiArbeitsplaetzeTest(const QString& kind, Backend backend) : m_kind(kind), m_backend(backend) {}

protected:
    // The script that makes the test's tables on Firebird or on MariaDB.
    virtual QString schema(bool mariaDb) const = 0;
    void configure(Db::Connection& c) const { m_db->configure(c); }
    bool mysql() const { return m_backend == Backend::MariaDb; }

    QString m_kind;
    Backend m_backend;
    std::unique_ptr<Db::Connection> a, b;

private slots:
    void initTestCase();
    void cleanupTestCase();

private:
    std::unique_ptr<TestDatenbank> m_db;
};

} // namespace TervaniTest
