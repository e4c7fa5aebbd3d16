#pragma once
// Data-module tests that run once per kind of stock database, as Qt's SQL
// autotests do: initTestCase_data() gives one row per backend ("LOKAL/U",
// the Firebird server, "MYSQL"), and init() starts the data module of the
// current row. A server row skips without its server, or fails when
// TERVANI_REQUIRE_SERVERS=1. Header-only.
//
//   void initTestCase_data() { TervaniTest::backendZeilen(); }
//   void init() { TERVANI_DATENMODUL_DER_ZEILE(m_dm); }   // std::unique_ptr<StartedDataModule>
//
// A test whose data lies only in the private database (a local file on every
// backend) runs on the first row only: TERVANI_NUR_PRIVATE_DATENBANK.

#include "StartedDataModule.h"

#include <QtTest>

namespace TervaniTest {

// The backend of the current global row.
inline Backend zeilenBackend() {
    QFETCH_GLOBAL(Backend, backend);
    return backend;
}

} // namespace TervaniTest

// In init(), before the start: the test functions named in `namen` (a
// QStringList) run on the "LOKAL/U" row only, as everything they touch lies in
// the private database, which is a local file on every backend.
#define TERVANI_NUR_PRIVATE_DATENBANK(namen)                           \
    if (TervaniTest::zeilenBackend() != TervaniTest::Backend::Lokal && \
        (namen).contains(QLatin1String(QTest::currentTestFunction()))) \
    QSKIP("only the private database: the same local file on every backend")

// Starts `dm` (a std::unique_ptr<StartedDataModule>) on the backend of the
// current global row; `backend` and `server` name that row's backend and
// server for the rest of the function.
#define TERVANI_DATENMODUL_DER_ZEILE(dm)                                    \
    QFETCH_GLOBAL(TervaniTest::Backend, backend);                           \
    TERVANI_SERVER_FOR(backend, server);                                    \
    dm = std::make_unique<TervaniTest::StartedDataModule>(backend, server); \
    QVERIFY2(dm->isValid(), qPrintable(dm->errorString()))
