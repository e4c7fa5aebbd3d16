/*
 * Gives all test functions of a class one shared database with two open connections.
 */
#include "ZweiArbeitsplaetzeTest.h"

#include <QtTest>

namespace TervaniTest {

void ZweiArbeitsplaetzeTest::initTestCase() {
    TERVANI_SERVER_FOR(m_backend, server);
    m_db = std::make_unique<TestDatenbank>(m_backend, server, schema(false), schema(true));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->errorString()));
    a = std::make_unique<Db::Connection>();
    b = std::make_unique<Db::Connection>();
    configure(*a);
    configure(*b);
    a->connect();
    b->connect();
}

// Also runs after a skipped initTestCase, when both pointers are still null.
void ZweiArbeitsplaetzeTest::cleanupTestCase() {
    a.reset();
    b.reset();
}

} // namespace TervaniTest
