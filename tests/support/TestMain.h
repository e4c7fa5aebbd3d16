#pragma once
// The main function of every test: offscreen platform and German locale,
// whatever the machine is set to, and the program's application object (an
// error escaping an event handler reaches the general error display). Use
// TERVANI_TEST_MAIN(Class) in place of QTEST_MAIN(Class).

#include "dialogs/ErrorDisplay.h"

#include <QApplication>
#include <QtTest>

namespace TervaniTest {

// Before the application object exists: the embedded Firebird engine
// configured as the program does it, the offscreen platform unless the
// caller chose one, and a private, empty common documents folder
// (TERVANI_COMMON_DOCUMENTS) so that no test reads or writes the user's own.
void prepareProcess();

// The German locale as the default of every QLocale.
void setGermanLocale();

template <class Test>
int runOne(int argc, char* argv[]) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

template <class... Tests>
int runAll(int argc, char* argv[]) {
    int failures = 0;
    ((failures += runOne<Tests>(argc, argv)), ...); // in the order given
    return failures;
}

} // namespace TervaniTest

#define TERVANI_TEST_MAIN(TestObject)                 \
    int main(int argc, char* argv[]) {                \
        TervaniTest::prepareProcess();                \
        TervaniTest::setGermanLocale();               \
        Dlg::Application app(argc, argv);             \
        TestObject testObject;                        \
        QTEST_SET_MAIN_SOURCE_PATH                    \
        return QTest::qExec(&testObject, argc, argv); \
    }

// The same for several test classes run one after the other in one process,
// e.g. one class per kind of database; the exit code counts every failure.
#define TERVANI_TEST_MAIN_ALL(...)                           \
    int main(int argc, char* argv[]) {                       \
        TervaniTest::prepareProcess();                       \
        TervaniTest::setGermanLocale();                      \
        Dlg::Application app(argc, argv);                    \
        QTEST_SET_MAIN_SOURCE_PATH                           \
        return TervaniTest::runAll<__VA_ARGS__>(argc, argv); \
    }
