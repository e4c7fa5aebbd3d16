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

} // namespace TervaniTest

#define TERVANI_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char* argv[])                                                                    \
    {                                                                                                   \
        TervaniTest::prepareProcess();                                                                  \
        TervaniTest::setGermanLocale();                                                                 \
        Dlg::Application app(argc, argv);                                                               \
        TestObject testObject;                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                      \
        return QTest::qExec(&testObject, argc, argv);                                                   \
    }
