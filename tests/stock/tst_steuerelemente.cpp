// Every control that a view of the rules drives exists under its name in the
// form of the window that implements the view. A window not built yet has no
// form; its row is skipped until the form lands beside it.
#include "TestMain.h"

#include "articles/ArtikelSicht.h"
#include "locations/LagerSicht.h"
#include "routines/Lesemodus.h"
#include "settings/EinstellungenSicht.h"
#include "suppliers/LieferantenSicht.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The object names of the widgets (and actions) of a Qt Designer form.
QSet<QString> namenDesFormulars(const QString& pfad, QString& fehler) {
    // The error text is written only on failure, so the caller passes it in empty and tests it
    // before using the names; after a parse error the set holds just what was read up to that
    // point.
    QSet<QString> namen;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = datei.errorString();
        return namen;
    }
    QXmlStreamReader xml(&datei);
    // atEnd() also turns true on a parse error, so malformed XML ends the loop too, and only
    // hasError() below tells it from a form read to its end.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("widget") || xml.name() == QLatin1String("action")))
            namen.insert(xml.attributes().value(QLatin1String("name")).toString());
    }
    if (xml.hasError()) fehler = xml.errorString();
    return namen;
}

// A template, so that it takes any range whose elements convert to const char*.
template <class Liste>
QStringList namen(const Liste& liste) {
    QStringList ergebnis;
    for (const char* n : liste) ergebnis << QLatin1String(n);
    return ergebnis;
}

} // namespace

class TestSteuerelemente : public QObject {
    Q_OBJECT
private slots:
    void steuerelementeImFormular_data() {
        QTest::addColumn<QString>("formular");
        QTest::addColumn<QStringList>("steuerelemente");
        // The paths are relative to the source directory. The main form serves three views, each
        // with a row of its own, so a failure names the view concerned.
        QTest::newRow("THauptFormular: TArtikelSicht") << "app/HauptFormular.ui" << namen(TArtikelSicht::Steuerelemente);
        QTest::newRow("THauptFormular: TLesemodusSicht")
            << "app/HauptFormular.ui" << namen(TLesemodusSicht::Steuerelemente);
        QTest::newRow("THauptFormular: TEinstellungenSicht")
            << "app/HauptFormular.ui" << namen(TEinstellungenSicht::Steuerelemente);
        QTest::newRow("TLagerFormular: TLagerSicht")
            << "stock/locations/LagerFormular.ui" << namen(TLagerSicht::Steuerelemente);
        QTest::newRow("TLieferantenFormular: TLieferantenSicht")
            << "stock/suppliers/LieferantenFormular.ui" << namen(TLieferantenSicht::Steuerelemente);
    }

    void steuerelementeImFormular() {
        QFETCH(QString, formular);
        QFETCH(QStringList, steuerelemente);
        const QDir quelle(qEnvironmentVariable("TERVANI_SOURCE_DIR"));
        // Makes sure first that the directory is the source tree: with a wrong one every form
        // would seem absent, and the rows would skip instead of failing.
        QVERIFY(quelle.exists(QStringLiteral("cmake/Tervani.cmake")));
        if (!quelle.exists(formular)) QSKIP("the window is not built yet");
        QString fehler;
        const QSet<QString> vorhanden = namenDesFormulars(quelle.filePath(formular), fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        // Gathers the missing names before failing, so one run lists them all; names the form has
        // beyond the view's list do not matter.
        QStringList fehlend;
        for (const QString& name : steuerelemente)
            if (!vorhanden.contains(name)) fehlend << name;
        QVERIFY2(fehlend.isEmpty(), qPrintable(formular + QStringLiteral(" lacks ") + fehlend.join(QStringLiteral(", "))));
    }
};

TERVANI_TEST_MAIN(TestSteuerelemente)
#include "tst_steuerelemente.moc"
