// The order import "Bestell.txt" through the purchasing form's button: the
// lines taken, the lines that abandon the whole import (with the line and
// reason after 169), a quantity the insert refuses, the questions before.
#include "BestellFixture.h"
#include "TestMain.h"

#include "purchasing/BestellwesenFormular.h"
#include "routines/Meldungen.h"

#include "dialogs/Dialogs.h"
#include "text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <memory>

using namespace BestellFixture;
using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

QStringList zeilenDerListe() {
    Db::Query q;
    q.setConnection(&prv());
    q.setSql("SELECT ARTIKELNUMMER, MENGE, LIEFERANTENNUMMER, LIEFERANTENNAME1 FROM Bestell ORDER BY ARTIKELNUMMER, MENGE");
    q.open();
    QStringList z;
    for (q.first(); !q.eof(); q.next())
        z << QStringLiteral("%1 %2 %3 %4")
                 .arg(q.field(0)->asString(), q.field(1)->asString(), q.field(2)->asString(), q.field(3)->asString());
    return z;
}

} // namespace

class TestBestellimport : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    std::unique_ptr<TBestellwesenFormular> m_f;

    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }

    void datei(const QByteArray& inhalt, const QString& name = QStringLiteral("Bestell.txt")) {
        QFile f(QDir::current().filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    }
    void importieren(bool alteLoeschen = false) {
        DataModuleMain->ZQueryPrvBestell->refresh();
        dialoge().answer(Dlg::Yes);                                                   // 173
        if (bestellzeilen() > 0) dialoge().answer(alteLoeschen ? Dlg::Yes : Dlg::No); // 603
        m_f->SpeedBtnBestellungenImportClick();
    }

private slots:
    void init() {
        m_start.start();
        if (QTest::currentTestFailed()) return;
        anlegen();
        m_f = std::make_unique<TBestellwesenFormular>();
        m_f->FormActivate();
    }
    void cleanup() {
        m_f.reset();
        QFile::remove(QDir::current().filePath("Bestell.txt"));
        m_start.finish();
    }

    // Empty lines skipped; 12.5 is the number 12,5; an article twice and one
    // already listed give lines of their own; no supplier: 175 per line and
    // "Kein Lieferant"; the file name in another letter case and in Windows-1252.
    void zeilenUebernehmen() {
        zeile("A1", 1);
        datei(Windows1252::encode(QStringLiteral("1,A,A1,12,Bär,B\r\n\r\n2,A,A1,12.5,x,B\r\n3,A,A3,2,x,B\r\n"
                                                 "4,A,A3,1,\"a,b\",B\r\n")),
              QStringLiteral("bestell.TXT"));
        importieren();
        QCOMPARE(dialoge().texts(), (QStringList{meldung(173), meldung(603), meldung(159) + "A3\n" + meldung(175),
                                                 meldung(159) + "A3\n" + meldung(175)}));
        QCOMPARE(zeilenDerListe(), (QStringList{"A1 1 1 Alpha GmbH", "A1 12 1 Alpha GmbH", "A1 12,5 1 Alpha GmbH",
                                                "A3 1 0 Kein Lieferant", "A3 2 0 Kein Lieferant"}));
        QCOMPARE(prvWert("SELECT MAX(LIEFERANTENORT) FROM Bestell").toString(), QStringLiteral("Hamburg"));
        QCOMPARE(DataModuleMain->ZQueryPrvBestell->recordCount(), 5);
    }

    void nurLeereZeilen() {
        datei("\r\n\n\r\n");
        importieren();
        QCOMPARE(dialoge().texts(), QStringList{meldung(173)});
        QCOMPARE(bestellzeilen(), 0);
    }

    void keineDatei() {
        importieren();
        QCOMPARE(dialoge().texts(), (QStringList{meldung(173), meldung(168)}));
        dialoge().answer(Dlg::No);
        m_f->SpeedBtnBestellungenImportClick();
        QCOMPARE(dialoge().shown().size(), 3);
    }

    // A line that cannot be used abandons the whole file; the old lines stay (No to 603).
    void abbruch_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QStringList>("vorher"); // boxes between 603 and 169
        QTest::addColumn<QString>("grund");
        const QByteArray gut = "1,A,A1,12,x,B\r\n";
        QTest::newRow("sieben Felder") << gut + gut + "1,A,A1,12,x,B,C\r\n" + gut << QStringList()
                                       << "Zeile 3: 7 Felder statt 6";
        QTest::newRow("fünf Felder (leeres Feld fällt weg)") << QByteArray("1,A,A1,,12,B\r\n") << QStringList()
                                                             << "Zeile 1: 5 Felder statt 6";
        QTest::newRow("kleines b") << gut + "1,A,A1,12,x,b\r\n"
                                   << QStringList() << "Zeile 2: sechstes Feld \"b\" statt \"B\"";
        QTest::newRow("unbekannter Artikel") << gut + "\r\n1,A,X9,3,x,B\r\n"
                                             << QStringList{"X9\n" + meldung(170)}
                                             << "Zeile 3: Artikelnummer \"X9\" ist nicht in den Stammdaten";
    }
    void abbruch() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, vorher);
        QFETCH(QString, grund);
        zeile("A4", 7, QStringLiteral("Beta AG"), 2);
        datei(inhalt);
        importieren(false);
        QCOMPARE(dialoge().texts(),
                 QStringList({meldung(173), meldung(603)}) + vorher + QStringList{meldung(169) + "\n" + grund});
        QCOMPARE(dialoge().shown().last().kind, Dlg::Kind::Error);
        QCOMPARE(zeilenDerListe(), QStringList{"A4 7 2 Beta AG"});
    }

    // A quantity that is no number: 171 after the import, the line skipped, the others taken;
    // the old lines deleted on Yes to 603.
    void mengeKeineZahl() {
        zeile("A4", 7, QStringLiteral("Beta AG"), 2);
        datei("1,A,A1,zwölf,x,B\r\n1,A,A1,3,x,B\r\n");
        importieren(true);
        QCOMPARE(dialoge().texts(), (QStringList{meldung(173), meldung(603), meldung(171)}));
        QCOMPARE(dialoge().shown().last().kind, Dlg::Kind::Warning);
        QCOMPARE(zeilenDerListe(), QStringList{"A1 3 1 Alpha GmbH"});
    }
};

TERVANI_TEST_MAIN(TestBestellimport)
#include "tst_bestellimport.moc"
