#include "TestMain.h"

#include "db/FirebirdEngine.h"

#include <QLocale>
#include <QTemporaryDir>

namespace TervaniTest {

void prepareProcess() {
    // The embedded engine as the program configures it.
    const QString engineError = Db::setUpFirebirdEngine();
    if (!engineError.isEmpty())
        qWarning("Firebird: %s", qPrintable(engineError));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TERVANI_COMMON_DOCUMENTS")) {
        // Lives until the process ends; removed then.
        static QTemporaryDir commonDocuments;
        if (commonDocuments.isValid())
            qputenv("TERVANI_COMMON_DOCUMENTS", QFile::encodeName(commonDocuments.path()));
    }
}

void setGermanLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace TervaniTest
