// The pure rules of the booking engine: how a stored date compares with the
// booking's date, the identity texts of a movement row, the lock clause.

#include "TestMain.h"

#include "bookings/engine/BuchungsEngine.h"
#include "db/Sperre.h"

class TestBuchungsEngine : public QObject {
    Q_OBJECT
private slots:
    void datumsmodus_data();
    void datumsmodus();
    void identitaetstexte();
    void sperrklausel();
};

void TestBuchungsEngine::datumsmodus_data() {
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<int>("modus");
    const QDate datum(2026, 3, 10);
    const int leer = int(TDatumsmodus::Leer), ersetzen = int(TDatumsmodus::Ersetzen),
              nicht = int(TDatumsmodus::NichtErsetzen);
    QTest::newRow("leer") << QVariant() << leer;
    QTest::newRow("frueher") << QVariant(datum.addDays(-1).startOfDay()) << ersetzen;
    // A time of day on the stored value does not make the same day earlier.
    QTest::newRow("gleich, mit Uhrzeit") << QVariant(QDateTime(datum, QTime(17, 30))) << nicht;
    QTest::newRow("spaeter") << QVariant(datum.addDays(1).startOfDay()) << nicht;
    QTest::newRow("Text frueher") << QVariant(QStringLiteral("09.03.2026")) << ersetzen;
    QTest::newRow("unlesbar") << QVariant(QStringLiteral("31.02.2026")) << leer;
    QTest::newRow("ungueltig") << QVariant(QDateTime()) << leer;
}

void TestBuchungsEngine::datumsmodus() {
    QFETCH(QVariant, gespeichert);
    QFETCH(int, modus);
    QCOMPARE(int(UDatumsmodus(gespeichert, QDate(2026, 3, 10))), modus);
}

// Zero-padded, without zone: the texts of one day sort as text.
void TestBuchungsEngine::identitaetstexte() {
    QCOMPARE(UBuchungsdatumText(QDate(2026, 1, 5)), QStringLiteral("05.01.2026"));
    QCOMPARE(UBuchungszeitText(QTime(7, 4, 9)), QStringLiteral("07:04:09"));
    QVERIFY(UBuchungszeitText(QTime(9, 59, 59)) < UBuchungszeitText(QTime(10, 0, 0)));
}

void TestBuchungsEngine::sperrklausel() {
    Db::Connection fb, my;
    my.protocol = QStringLiteral("mysql-5");
    QCOMPARE(Db::mitSperre(fb, QStringLiteral("SELECT A FROM T WHERE K = ?;")),
             QStringLiteral("SELECT A FROM T WHERE K = ? WITH LOCK"));
    QCOMPARE(Db::mitSperre(my, QStringLiteral("SELECT A FROM T WHERE K = ?")),
             QStringLiteral("SELECT A FROM T WHERE K = ? FOR UPDATE"));
}

TERVANI_TEST_MAIN(TestBuchungsEngine)
#include "tst_buchungsengine.moc"
