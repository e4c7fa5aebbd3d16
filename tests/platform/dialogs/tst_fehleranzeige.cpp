// The general error display: what escapes an event handler or a guarded
// slot is shown as one error box with its text; the silent refusal of the
// dataset layer shows nothing.

#include "TestMain.h"

#include "db/DbError.h"
#include "dialogs/ErrorDisplay.h"
#include "TestDialogs.h"

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace {

// Throws from its event handler whatever the test gives it.
class Werfer : public QObject {
public:
    std::function<void()> werfen;
    int ereignisse = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++ereignisse;
        if (werfen) werfen();
        return true;
    }
};

// Something that is not a std::exception.
struct Fremd {};

} // namespace

class TestFehleranzeige : public QObject {
    Q_OBJECT

private slots:
    void ereignis_data();
    void ereignis();
    void geposteteUndSlotFehler();
    void keineZweiteMeldungWaehrendEinerOffen();
};

void TestFehleranzeige::ereignis_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text"); // empty: no box
    QTest::newRow("Datenbankfehler") << 0 << QStringLiteral("Table unknown FELDPOSITIONEN");
    QTest::newRow("Standardfehler") << 1 << QStringLiteral("Türgriff fehlt");
    QTest::newRow("Abbruch still") << 2 << QString();
    QTest::newRow("ohne Text") << 3 << QStringLiteral("Unbekannter Fehler");
    QTest::newRow("leerer Datenbankfehler") << 4 << QStringLiteral("Unbekannter Fehler");
}

// Sent events: the error ends the handler, not the program.
void TestFehleranzeige::ereignis() {
    QFETCH(int, art);
    QFETCH(QString, text);
    Dlg::TestDialogs dialoge;
    Werfer w;
    w.werfen = [art] {
        switch (art) {
        case 0: throw Db::DatabaseError(QStringLiteral("Table unknown FELDPOSITIONEN"));
        case 1: throw std::runtime_error("Türgriff fehlt");
        case 2: Db::abortOperation();
        case 3: throw Fremd{};
        default: throw Db::DatabaseError(QString());
        }
    };
    QEvent e(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&w, &e), false);
    QCOMPARE(w.ereignisse, 1);
    if (text.isEmpty()) {
        QVERIFY(dialoge.shown().isEmpty());
    } else {
        QCOMPARE(dialoge.texts(), QStringList{text});
        QCOMPARE(dialoge.shown().first().kind, Dlg::Kind::Error);
        QCOMPARE(dialoge.shown().first().buttons, int(Dlg::Ok));
    }
}

// Posted events and timers are events too; a slot run by a plain call goes
// through guarded().
void TestFehleranzeige::geposteteUndSlotFehler() {
    Dlg::TestDialogs dialoge;
    Werfer w;
    w.werfen = [] { throw Db::DatabaseError(QStringLiteral("gepostet")); };
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    QTimer::singleShot(0, &w, [] { throw Db::DatabaseError(QStringLiteral("Zeitgeber")); });
    QTRY_COMPARE(dialoge.shown().size(), 2);
    QVERIFY(dialoge.texts().contains(QStringLiteral("gepostet")));
    QVERIFY(dialoge.texts().contains(QStringLiteral("Zeitgeber")));

    QPushButton knopf;
    int nachher = 0;
    QObject::connect(&knopf, &QPushButton::clicked, &knopf, [] {
        Dlg::guarded([] { throw Db::DatabaseError(QStringLiteral("Klick")); });
    });
    QObject::connect(&knopf, &QPushButton::clicked, &knopf, [&] { ++nachher; });
    knopf.click();
    QCOMPARE(dialoge.texts().last(), QStringLiteral("Klick"));
    QCOMPARE(nachher, 1);
}

// A fault that recurs while its box is open (a repaint behind the box) adds
// no second box.
void TestFehleranzeige::keineZweiteMeldungWaehrendEinerOffen() {
    Dlg::TestDialogs dialoge;
    Werfer w;
    w.werfen = [] { throw Db::DatabaseError(QStringLiteral("wieder")); };
    int geschachtelt = 0;
    struct Verschachtelnd : Dlg::ScriptedDialogs {
        std::function<void()> beimZeigen;
        Dlg::Answer ask(const Dlg::Shown& box) override {
            if (beimZeigen) beimZeigen();
            return ScriptedDialogs::ask(box);
        }
    } innen;
    innen.beimZeigen = [&] {
        ++geschachtelt;
        QEvent e(QEvent::User);
        QTest::ignoreMessage(QtWarningMsg, "Fehler, während die Fehlermeldung offen ist: wieder");
        QCoreApplication::sendEvent(&w, &e);
    };
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&w, &e);
    QCOMPARE(geschachtelt, 1);
    QCOMPARE(innen.texts(), QStringList{QStringLiteral("wieder")});
    QCOMPARE(w.ereignisse, 2);
}

TERVANI_TEST_MAIN(TestFehleranzeige)
#include "tst_fehleranzeige.moc"
