#pragma once
// A main data module started on a fresh test installation, as the program
// start leaves it. Header-only: tests that use it link tervani_core.
//
//   TervaniTest::StartedDataModule dm;
//   QVERIFY2(dm.isValid(), qPrintable(dm.errorString()));
//   DataModuleMain->ZQueryMain ...

#include "TestInstallation.h"
#include "core/DataModMain.h"
#include "dialogs/Dialogs.h"

#include <QDir>
#include <QtTest>
#include <memory>

namespace TervaniTest {

class StartedDataModule {
public:
    StartedDataModule() : m_oldDir(QDir::currentPath()) {
        if (!m_installation.isValid()) { m_error = m_installation.errorString(); return; }
        QDir::setCurrent(m_installation.path());
        Dlg::ScriptedDialogs dialogs;
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate() || !dialogs.shown().isEmpty())
            m_error = QStringLiteral("start failed: ") + dialogs.texts().join(QStringLiteral(" | "));
    }
    ~StartedDataModule() {
        delete DataModuleMain;
        DataModuleMain = nullptr;
        QDir::setCurrent(m_oldDir);
    }
    StartedDataModule(const StartedDataModule&) = delete;
    StartedDataModule& operator=(const StartedDataModule&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    const TestInstallation& installation() const { return m_installation; }

private:
    QString m_oldDir;
    TestInstallation m_installation;
    QString m_error;
};

// A started data module and scripted dialogs for one test function. finish()
// fails the test on a box nobody expected or a transaction left open.
struct DataModuleWithDialogs {
    std::unique_ptr<StartedDataModule> dm;
    std::unique_ptr<Dlg::ScriptedDialogs> dialoge;

    void start() {
        dm = std::make_unique<StartedDataModule>();
        QVERIFY2(dm->isValid(), qPrintable(dm->errorString()));
        dialoge = std::make_unique<Dlg::ScriptedDialogs>();
    }
    void finish() {
        const QStringList unexpected = dialoge ? dialoge->unexpected() : QStringList();
        const bool openTransaction = DataModuleMain && DataModuleMain->ZConMain->inTransaction();
        dialoge.reset();
        dm.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
        QVERIFY(!openTransaction);
    }
};

} // namespace TervaniTest
