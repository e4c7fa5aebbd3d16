// Pictures and documents of an article on the main window's pages: storing
// a path (length, duplicates, the sort number from the counter, a failing
// insert, two workstations at once), moving rows, deleting, opening a
// document with the desktop's program, the picture display and the open
// dialogs. Two articles on a fresh local stock database; the picture files
// are made by the test.

#include "StartedDataModule.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "articles/ArtikelBilder.h"
#include "articles/ArtikelDokumente.h"
#include "articles/ArtikelRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Meldungen.h"
#include "db/Transaktion.h"

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace TervaniTest;

using TervaniTest::meldung;

namespace {

// Looked up on each call and not kept, because zweiArbeitsplaetzeZugleich finishes the data module
// and starts it again on another backend.
Db::Connection& con() { return *DataModuleMain->ZConMain; }
// Reads by SQL, past the datasets, so a check sees what is in the tables and not what a list still
// holds from its last refresh.
QVariant wert(const QString& sql, const QVariantList& werte = {}) { return ersterWert(con(), sql, werte); }

// Both lists show the rows of the article that ZQueryMain stands on, so artikelWaehlen changes
// what they contain.
Db::Query* bilder() { return DataModuleMain->ZQueryBilder; }
Db::Query* dokumente() { return DataModuleMain->ZQueryDokumente; }

// Also decides which article the next stored picture or document belongs to. False when the number
// isn't in the list.
bool artikelWaehlen(const QString& nummer) {
    return DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), nummer);
}

// The paths of a list in its order.
QStringList pfade(Db::Dataset* liste, const char* spalte) {
    QStringList p;
    // The walk moves the dataset itself, so the marked row is put back at the end. verschieben
    // checks recNo() right after calling this and relies on it.
    const int rec = liste->recNo();
    // first() is false on an empty list and the loop is then skipped.
    for (bool ok = liste->first(); ok && !liste->eof(); liste->next()) p << liste->value(QLatin1String(spalte)).toString();
    liste->setRecNo(rec);
    return p;
}

// Counts the rows of all articles, not just the selected one. The table name goes into the
// statement as it is, so pass fixed names.
int zeilen(const char* tabelle) {
    return wert(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabelle)).toInt();
}

// A path of exactly n characters below a folder.
QString pfadDerLaenge(int n) {
    // "/bilder/" has 8 characters and ".jpg" has 4, so n = 255 gets 243 times "x" between them. n
    // has to be at least 12.
    QString p = QStringLiteral("/bilder/");
    p += QString(n - p.size() - 4, QLatin1Char('x'));
    return p + QStringLiteral(".jpg");
}

} // namespace

// init and cleanup run around each test and each data row, so a test begins with a newly started
// data module, two articles and a new window. What outlives a test are the program's globals, such
// as NeuerBildpfad, and the folder of picture files.
class TestArtikeldateien : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pfadlaenge_data();
    void pfadlaenge();
    void doppelteZuordnung();
    void sortzahlAusDemZaehler();
    void zweiArbeitsplaetzeZugleich();
    void verschieben_data();
    void verschieben();
    void verschiebenNachFremderAenderung();
    void loeschenBehaeltDatei();
    void dokumentZeigen();
    void anzeige();
    void unlesbaresBild();
    void dialoge();
    void tabellenbearbeitungSpeichern();

private:
    // A picture file of the given size, written in the format of its extension.
    QString bild(const QString& name, QSize groesse = QSize(40, 30));
    void fensterAnlegen();
    // The dialogs belong to the fixture; this reference is good from start() to finish(). They
    // record what was shown and give the answers queued beforehand.
    Dlg::ScriptedDialogs& d() { return *m_fix.dialoge; }
    // UBildInTabelleSpeichern takes its path from the global NeuerBildpfad, while
    // UDokumentInTabelleSpeichern gets it as an argument. This gives both the same form, so the
    // tests can treat them alike.
    bool bildSpeichern(const QString& pfad) {
        NeuerBildpfad = pfad;
        return UBildInTabelleSpeichern();
    }

    // Declared before the window, so that by C++'s reverse order of destruction the window goes
    // first here too.
    DataModuleWithDialogs m_fix;
    // One folder for the whole run, not one per test: files made by one test are still there in
    // the next, and bild() overwrites a file of the same name. The folder goes with the test
    // object.
    QTemporaryDir m_dateien;
    std::unique_ptr<THauptFormular> m_w;
};

QString TestArtikeldateien::bild(const QString& name, QSize groesse) {
    QImage b(groesse, QImage::Format_RGB32);
    b.fill(Qt::darkCyan);
    const QString pfad = m_dateien.filePath(name);
    // save() takes the format from the suffix, whatever its case: "gross.BMP" becomes a bitmap. Qt
    // reads and writes TIFF through an image plugin, which has to be installed for "scan.tif".
    b.save(pfad);
    return pfad;
}

void TestArtikeldateien::init() {
    m_fix.start();
    fensterAnlegen();
}

// Separate from init() because the test with the Firebird server has to set up the same articles
// and window a second time, on the other database.
void TestArtikeldateien::fensterAnlegen() {
    for (const char* nummer : {"A1", "A2"})
        con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES (:P1, 0)"),
                      {QLatin1String(nummer)});
    // With both counters at 0 the first row stored gets sort number 1 and the next 2. The moving
    // tests and the two-workstation test count on these numbers.
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET BILDVERWALTUNG_SORTZAHL = 0, DOKUMENTENVERWALTUNG_SORTZAHL = 0"));
    // The articles were inserted by SQL, past the dataset; without the refresh, locate wouldn't
    // find A1.
    DataModuleMain->ZQueryMain->refresh();
    QVERIFY(artikelWaehlen(QStringLiteral("A1")));
    UBereicheAnmelden();
    m_w = std::make_unique<THauptFormular>();
    // The window is really shown, because the scroll ranges and mouse clicks in anzeige() need a
    // laid out window.
    m_w->show();
    // A global keeps the path of the previous test; cleared so that no test starts with a picture
    // already picked.
    NeuerBildpfad.clear();
}

void TestArtikeldateien::cleanup() {
    // The window goes before the data module, whose datasets it displays.
    m_w.reset();
    m_fix.finish();
    // Whatever the test did, refused and failed stores included, both guards must be back at 'J'.
    // If one were left at another value, the failure would be reported for the test that caused
    // it.
    QCOMPARE(BildEinfuegenGesperrt, QStringLiteral("J"));
    QCOMPARE(DokumentEinfuegenGesperrt, QStringLiteral("J"));
}

// --- storing ---------------------------------------------------------------------------------

void TestArtikeldateien::pfadlaenge_data() {
    QTest::addColumn<bool>("dokument");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<int>("meldungNr");
    // The last column is the number of the expected message; 0 stands for stored without any
    // message. 255 characters is the longest path accepted, and one more is refused.
    QTest::newRow("Bild 255") << false << 255 << 0;
    QTest::newRow("Bild 256") << false << 256 << 27;
    QTest::newRow("Dokument 255") << true << 255 << 0;
    QTest::newRow("Dokument 256") << true << 256 << 42;
}

void TestArtikeldateien::pfadlaenge() {
    QFETCH(bool, dokument);
    QFETCH(int, laenge);
    QFETCH(int, meldungNr);
    const QString pfad = pfadDerLaenge(laenge);
    // Checks the helper first: a path one character off would test the wrong side of the limit.
    QCOMPARE(pfad.size(), laenge);
    const bool gespeichert = dokument ? UDokumentInTabelleSpeichern(pfad) : bildSpeichern(pfad);
    QCOMPARE(gespeichert, meldungNr == 0);
    QCOMPARE(zeilen(dokument ? "Dokumente" : "Bilder"), meldungNr == 0 ? 1 : 0);
    if (meldungNr == 0) {
        QVERIFY(d().shown().isEmpty());
        QCOMPARE(wert(dokument ? "SELECT DOKUMENTENPFAD FROM Dokumente" : "SELECT BILDPFAD FROM Bilder").toString(), pfad);
        // The file name is longer than the remark column: the remark takes its start.
        QCOMPARE(wert(dokument ? "SELECT BEMERKUNG FROM Dokumente" : "SELECT BEMERKUNG FROM Bilder").toString(),
                 pfad.mid(8, 100));
    } else {
        QCOMPARE(d().texts(), QStringList{meldung(meldungNr)});
        QCOMPARE(d().shown().first().kind, Dlg::Kind::Warning);
    }
}

// The second store of a path for one article is refused; another article
// takes it. With the guard back at 'J', moving through the list shows each
// row's picture again.
void TestArtikeldateien::doppelteZuordnung() {
    m_w->PageCtrlStammdaten->setCurrentWidget(m_w->TabSheetBild);
    const QString eins = bild(QStringLiteral("eins.jpg"));
    const QString zwei = bild(QStringLiteral("zwei.jpg"));
    QVERIFY(bildSpeichern(eins));
    QVERIFY(!bildSpeichern(eins));
    QCOMPARE(d().texts(), QStringList{meldung(18)});
    // Message 18 stands for two outcomes and the kind tells them apart: a duplicate is a Warning,
    // a failing insert in sortzahlAusDemZaehler an Error.
    QCOMPARE(d().shown().last().kind, Dlg::Kind::Warning);
    // A refusal leaves the picked path in place.
    QCOMPARE(NeuerBildpfad, eins);
    QCOMPARE(wert("SELECT COUNT(*) FROM Bilder WHERE ARTIKELNUMMER = 'A1'").toInt(), 1);
    QVERIFY(bildSpeichern(zwei));

    QVERIFY(UDokumentInTabelleSpeichern(QStringLiteral("/doku/a.pdf")));
    QVERIFY(!UDokumentInTabelleSpeichern(QStringLiteral("/doku/a.pdf")));
    // The duplicate document has its own message and is shown as Information, unlike the picture's
    // Warning.
    QCOMPARE(d().shown().last().text, meldung(40));
    QCOMPARE(d().shown().last().kind, Dlg::Kind::Information);
    QCOMPARE(zeilen("Dokumente"), 1);

    QVERIFY(artikelWaehlen(QStringLiteral("A2")));
    QVERIFY(bildSpeichern(eins));
    QVERIFY(UDokumentInTabelleSpeichern(QStringLiteral("/doku/a.pdf")));
    // Two pictures of A1 and one of A2: the same path is a duplicate within one article only.
    QCOMPARE(zeilen("Bilder"), 3);

    QVERIFY(artikelWaehlen(QStringLiteral("A1")));
    // No button is pressed here; moving the dataset alone has to change the picture and its
    // caption. eins.jpg comes first as it drew the lower sort number.
    bilder()->first();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("eins.jpg"));
    bilder()->next();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("zwei.jpg"));
    // Just the two refusals from above; neither the stores for A2 nor the display added a message.
    QCOMPARE(d().shown().size(), 2);
}

// The counter of ALSYSTEM gives the number inside the storing transaction;
// a failing insert gives it back. The settings row is not written from what
// the program loaded at start.
void TestArtikeldateien::sortzahlAusDemZaehler() {
    for (const char* b : {"a", "b"})
        con().execute(QStringLiteral("INSERT INTO Bilder (ARTIKELNUMMER, SORTIERUNG, BEMERKUNG, BILDPFAD) VALUES "
                                     "('A1', :P1, :P2, :P3)"),
                      {*b == 'a' ? 1 : 2, QLatin1String(b), QStringLiteral("/%1.jpg").arg(QLatin1String(b))});
    // The rows hold sort numbers 1 and 2 while the counter stands at 500, so the source of the
    // next number is visible: the counter gives 501, the highest row plus one would give 3.
    // WENUMMER is changed behind the program's back, so a store that wrote back the whole settings
    // row as loaded at start would lose the 77.
    con().execute(QStringLiteral("UPDATE ALSYSTEM SET BILDVERWALTUNG_SORTZAHL = 500, WENUMMER = 77"));
    bilder()->refresh();
    QVERIFY(bildSpeichern(QStringLiteral("/c.jpg")));
    QCOMPARE(wert("SELECT SORTIERUNG FROM Bilder WHERE BILDPFAD = '/c.jpg'").toInt(), 501);
    QCOMPARE(pfade(bilder(), "BILDPFAD"), (QStringList{"/a.jpg", "/b.jpg", "/c.jpg"}));
    QCOMPARE(wert("SELECT BILDVERWALTUNG_SORTZAHL FROM ALSYSTEM").toInt(), 501);
    QCOMPARE(wert("SELECT WENUMMER FROM ALSYSTEM").toInt(), 77);
    // The store enters the day without a time, hence midnight of today.
    QCOMPARE(wert("SELECT DATUM FROM Bilder WHERE BILDPFAD = '/c.jpg'").toDateTime(), QDate::currentDate().startOfDay());

    // Makes the database itself refuse the insert, after the sort number has been drawn. The
    // remark is filled from the file name, so the path "/ordner/kaputt.jpg" violates the
    // constraint.
    con().executeCommand(QStringLiteral("ALTER TABLE Bilder ADD CONSTRAINT CK_TEST_BILD CHECK (BEMERKUNG <> 'kaputt.jpg')"));
    QVERIFY(!bildSpeichern(QStringLiteral("/ordner/kaputt.jpg")));
    QCOMPARE(d().texts(), QStringList{meldung(18)});
    QCOMPARE(d().shown().last().kind, Dlg::Kind::Error);
    // The drawn 502 was rolled back together with the insert, so the next store gets it without a
    // gap.
    QCOMPARE(wert("SELECT BILDVERWALTUNG_SORTZAHL FROM ALSYSTEM").toInt(), 501);
    QCOMPARE(zeilen("Bilder"), 3);
    // A transaction left open after the error would keep the counter row locked for other
    // workstations.
    QVERIFY(!con().inTransaction());
}

// Two workstations store pictures for two articles at the same moment on
// the Firebird server: the second waits for the first's counter lock and
// then draws the next number, or fails cleanly with nothing stored.
void TestArtikeldateien::zweiArbeitsplaetzeZugleich() {
    TERVANI_FIREBIRD_SERVER(fb);
    // init() has already set everything up on the local database. It is taken down in the order
    // cleanup() uses, then built again on the server.
    m_w.reset();
    m_fix.finish();
    m_fix.start(Backend::FirebirdServer, fb);
    fensterAnlegen();

    // Only carries the settings over and is never connected. The thread copies from it instead of
    // reaching into the data module, and opens and closes its own connection.
    Db::Connection andere;
    andere.copySettings(con());
    // Goes to 1 when the thread holds the counter lock, or when it has failed; the test waits for
    // it before it stores.
    std::atomic<int> schritt{0};
    std::atomic<qint64> andereNummer{-1};
    // Needs no atomic: the thread writes it, and the test reads it after join(), which orders the
    // two.
    QString fehler;
    std::thread arbeitsplatz([&] {
        try {
            Db::Connection b;
            b.copySettings(andere);
            b.connect();
            Db::Transaktion t(b);
            // Drawing the number changes the counter row, and the open transaction keeps that row
            // locked until the commit below.
            andereNummer = *UZaehlerWeiterzaehlen(b, Zaehler::BildSortzahl);
            b.execute(QStringLiteral("INSERT INTO Bilder (ARTIKELNUMMER, SORTIERUNG, BILDPFAD) VALUES ('A2', :P1, '/b.jpg')"),
                      {QVariant(qint64(andereNummer))});
            schritt = 1;
            // Holds the lock long enough for the store on the main thread to run into it; that
            // thread polls every 10 ms, so it starts well within the 1500 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            t.commit();
            b.disconnect();
        } catch (const std::exception& e) {
            // An exception leaving a std::thread would end the whole program, so it is kept as
            // text and checked after join(). Setting schritt here as well ends the waiting loop;
            // without it the test would hang.
            fehler = QString::fromUtf8(e.what());
            schritt = 1;
        }
    });
    while (schritt == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool gespeichert = bildSpeichern(QStringLiteral("/a.jpg"));
    // Joined before the first check, because a failing QVERIFY returns at once and destroying a
    // thread that is still joinable ends the program.
    arbeitsplatz.join();
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    QCOMPARE(andereNummer.load(), qint64(1));
    // Either outcome is right as long as it is whole. Stored means number 2 and counter 2; refused
    // means one error, no row for A1 and the counter at 1, the number the other workstation
    // committed.
    if (gespeichert) {
        QVERIFY(d().shown().isEmpty());
        QCOMPARE(wert("SELECT SORTIERUNG FROM Bilder WHERE ARTIKELNUMMER = 'A1'").toInt(), 2);
        QCOMPARE(wert("SELECT BILDVERWALTUNG_SORTZAHL FROM ALSYSTEM").toInt(), 2);
    } else {
        QCOMPARE(d().shown().size(), 1);
        QCOMPARE(d().shown().first().kind, Dlg::Kind::Error);
        QCOMPARE(wert("SELECT COUNT(*) FROM Bilder WHERE ARTIKELNUMMER = 'A1'").toInt(), 0);
        QCOMPARE(wert("SELECT BILDVERWALTUNG_SORTZAHL FROM ALSYSTEM").toInt(), 1);
    }
}

// --- moving ----------------------------------------------------------------------------------

void TestArtikeldateien::verschieben_data() {
    // The same steps run for pictures and documents; the flag picks the list, the column and the
    // functions.
    QTest::addColumn<bool>("dokument");
    QTest::newRow("Bilder") << false;
    QTest::newRow("Dokumente") << true;
}

// Second of three up: it swaps with the first and stays marked; the ends
// give 24 and 25; one row gives both; a row whose remark was cleared moves.
void TestArtikeldateien::verschieben() {
    QFETCH(bool, dokument);
    Db::Query* liste = dokument ? dokumente() : bilder();
    const char* spalte = dokument ? "DOKUMENTENPFAD" : "BILDPFAD";
    const auto speichern = [&](const QString& p) { return dokument ? UDokumentInTabelleSpeichern(p) : bildSpeichern(p); };
    const auto verschieben = [&](const char* richtung) {
        return dokument ? UDokumentVerschieben(QLatin1String(richtung), liste) : UBildVerschieben(QLatin1String(richtung), liste);
    };
    for (const char* p : {"/1", "/2", "/3"}) QVERIFY(speichern(QLatin1String(p)));
    // Record numbers start at 1, so this marks "/2".
    QVERIFY(liste->setRecNo(2));
    QVERIFY(verschieben("Anfang"));
    QCOMPARE(pfade(liste, spalte), (QStringList{"/2", "/1", "/3"}));
    // The mark follows the row to its new place; had it stayed at position 2, "/1" would be marked
    // now.
    QCOMPARE(liste->recNo(), 1);
    QCOMPARE(liste->value(QLatin1String(spalte)).toString(), QStringLiteral("/2"));
    // The new order is stored, not just displayed: "/2" drew number 2 and now has the 1 of its
    // former neighbour.
    QCOMPARE(wert(QStringLiteral("SELECT SORTIERUNG FROM %1 WHERE %2 = '/2'").arg(dokument ? "Dokumente" : "Bilder", spalte)).toInt(), 1);

    QVERIFY(!verschieben("Anfang"));
    QVERIFY(liste->last());
    QVERIFY(!verschieben("Ende"));
    // An unknown direction is refused without a message, so the list below holds just the two from
    // the ends.
    QVERIFY(!verschieben("Seitwaerts"));
    QCOMPARE(d().texts(), (QStringList{meldung(24), meldung(25)}));
    QCOMPARE(pfade(liste, spalte), (QStringList{"/2", "/1", "/3"}));

    // A cleared remark is NULL; the row still moves.
    con().execute(QStringLiteral("UPDATE %1 SET BEMERKUNG = NULL WHERE %2 = '/3'").arg(dokument ? "Dokumente" : "Bilder", spalte));
    // The swap is refused when a row's remark no longer is what the list had read, as
    // verschiebenNachFremderAenderung shows. In SQL a comparison with NULL is not true, so a plain
    // "=" would take the cleared remark for somebody else's change.
    liste->refresh();
    QVERIFY(liste->last());
    QVERIFY(verschieben("Anfang"));
    QCOMPARE(pfade(liste, spalte), (QStringList{"/2", "/3", "/1"}));
    QCOMPARE(liste->recNo(), 2);

    // One row: neither way.
    d().clear();
    QVERIFY(artikelWaehlen(QStringLiteral("A2")));
    QVERIFY(speichern(QStringLiteral("/allein")));
    // A single row is first and last at once, so each direction meets its end and gives its
    // message.
    QVERIFY(!verschieben("Anfang"));
    QVERIFY(!verschieben("Ende"));
    QCOMPARE(d().texts(), (QStringList{meldung(24), meldung(25)}));
}

// Another workstation changed the neighbour's remark after the list was
// read: nothing is swapped, 23 / 41, the moved row stays marked.
void TestArtikeldateien::verschiebenNachFremderAenderung() {
    for (const char* p : {"/1", "/2"}) {
        QVERIFY(bildSpeichern(QLatin1String(p)));
        QVERIFY(UDokumentInTabelleSpeichern(QLatin1String(p)));
    }
    Db::Connection andere;
    andere.copySettings(con());
    andere.connect();
    // The change goes through a second connection and the lists are not refreshed, so they still
    // hold the old remark of "/1" when the buttons are pressed.
    andere.execute(QStringLiteral("UPDATE Bilder SET BEMERKUNG = 'anders' WHERE BILDPFAD = '/1'"));
    andere.execute(QStringLiteral("UPDATE Dokumente SET BEMERKUNG = 'anders' WHERE DOKUMENTENPFAD = '/1'"));
    andere.disconnect();

    // Marks "/2", so moving up needs the changed "/1" as partner.
    QVERIFY(bilder()->last());
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false
    // merely because its page isn't the current one. click() works on a page in the background.
    QVERIFY(!m_w->SpeedBtnBildauf->isHidden());
    m_w->SpeedBtnBildauf->click();
    QVERIFY(dokumente()->last());
    m_w->SpeedBtnDokumentAuf->click();
    QCOMPARE(d().texts(), (QStringList{meldung(23), meldung(41)}));
    QCOMPARE(d().shown().first().kind, Dlg::Kind::Error);
    QCOMPARE(bilder()->value(QStringLiteral("BILDPFAD")).toString(), QStringLiteral("/2"));
    // Both rows keep their numbers: a half-done swap would leave two rows with the same one.
    QCOMPARE(wert("SELECT SORTIERUNG FROM Bilder WHERE BILDPFAD = '/1'").toInt(), 1);
    QCOMPARE(wert("SELECT SORTIERUNG FROM Bilder WHERE BILDPFAD = '/2'").toInt(), 2);
    QCOMPARE(wert("SELECT SORTIERUNG FROM Dokumente WHERE DOKUMENTENPFAD = '/1'").toInt(), 1);
    QVERIFY(!con().inTransaction());
}

// --- delete, open -----------------------------------------------------------------------------

void TestArtikeldateien::loeschenBehaeltDatei() {
    // One file serves as picture and as document, so it has to survive both deletions.
    const QString datei = bild(QStringLiteral("bleibt.jpg"));
    QVERIFY(bildSpeichern(datei));
    QVERIFY(UDokumentInTabelleSpeichern(datei));
    // The answer is queued before the click, because the question is asked and answered within
    // click().
    d().answer(Dlg::No);
    m_w->SpeedBtnBildLoeschen->click();
    QCOMPARE(zeilen("Bilder"), 1);
    d().answer(Dlg::Yes);
    m_w->SpeedBtnBildLoeschen->click();
    d().answer(Dlg::Yes);
    m_w->SpeedBtnDokumentLoeschen->click();
    // Message 10 comes twice, for the No and for the Yes; 36 is the document's question.
    QCOMPARE(d().texts(), (QStringList{meldung(10), meldung(10), meldung(36)}));
    QCOMPARE(d().shown().first().kind, Dlg::Kind::Confirmation);
    QCOMPARE(zeilen("Bilder"), 0);
    QCOMPARE(zeilen("Dokumente"), 0);
    QVERIFY(QFileInfo(datei).isFile());

    d().clear();
    m_w->SpeedBtnBildLoeschen->click();
    m_w->SpeedBtnDokumentLoeschen->click();
    // With nothing to delete there is a message and no question, so no answer is queued here.
    QCOMPARE(d().texts(), (QStringList{meldung(21), meldung(35)}));
}

// Only an existing file is handed to the desktop, by its path.
void TestArtikeldateien::dokumentZeigen() {
    m_w->SpeedBtnDokumentOeffnen->click();
    QCOMPARE(d().texts(), QStringList{meldung(39)});

    // The name has spaces and a colon, and has to come through unchanged both as remark and as the
    // path handed over. An empty file is enough, as nothing reads its content.
    const QString datei = m_dateien.filePath(QStringLiteral("Lieferschein 10:30.pdf"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(UDokumentInTabelleSpeichern(datei));
    QCOMPARE(dokumente()->value(QStringLiteral("BEMERKUNG")).toString(), QStringLiteral("Lieferschein 10:30.pdf"));
    d().clear();
    m_w->SpeedBtnDokumentOeffnen->click();
    QVERIFY(d().shown().isEmpty());
    QCOMPARE(d().openedFiles(), QStringList{datei});

    QVERIFY(QFile::remove(datei));
    m_w->SpeedBtnDokumentOeffnen->click();
    QCOMPARE(d().texts(), QStringList{meldung(38)});
    // Still the one file from before: the missing one was reported and not handed over.
    QCOMPARE(d().openedFiles().size(), 1);

    // A folder of that name is no document either.
    QVERIFY(QDir().mkpath(datei));
    m_w->SpeedBtnDokumentOeffnen->click();
    QCOMPARE(d().openedFiles().size(), 1);
    QCOMPARE(d().texts().size(), 2);
}

// --- display ----------------------------------------------------------------------------------

// A bitmap at actual size (a large one makes the scroll box scroll), a JPEG
// fitted; a double click switches; a TIFF loads.
void TestArtikeldateien::anzeige() {
    m_w->PageCtrlStammdaten->setCurrentWidget(m_w->TabSheetBild);
    // Far larger than the scroll box, so at actual size both scroll bars must get a range. The
    // capital suffix shows that the choice of display doesn't depend on its case.
    const QString gross = bild(QStringLiteral("gross.BMP"), QSize(2400, 1800));
    const QString foto = bild(QStringLiteral("foto.jpg"));
    const QString scan = bild(QStringLiteral("scan.tif"));
    QVERIFY(bildSpeichern(gross));
    QVERIFY(bildSpeichern(foto));
    QVERIFY(bildSpeichern(scan));

    bilder()->first();
    m_w->SpeedBtnBildoeffnen->click();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("gross.BMP"));
    QVERIFY(!m_w->ImgBild->stretch());
    QCOMPARE(m_w->ImgBild->picture().size(), QSize(2400, 1800));
    // Scroll ranges follow when the layout has been worked through in the event loop, so this
    // waits and does not check once.
    QTRY_VERIFY(m_w->ScrollBoxBild->horizontalScrollBar()->maximum() > 0);
    QTRY_VERIFY(m_w->ScrollBoxBild->verticalScrollBar()->maximum() > 0);
    QTest::mouseDClick(m_w->ImgBild, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(m_w->ImgBild->stretch());
    // Fitted, the picture is no wider than the viewport and there is nothing left to scroll.
    QTRY_COMPARE(m_w->ScrollBoxBild->horizontalScrollBar()->maximum(), 0);
    QVERIFY(m_w->ImgBild->pictureRect().width() <= m_w->ScrollBoxBild->viewport()->width());

    bilder()->next();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("foto.jpg"));
    QVERIFY(m_w->ImgBild->stretch());
    QTest::mouseDClick(m_w->ImgBild, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_w->ImgBild->stretch());

    bilder()->next();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("scan.tif"));
    // 40 by 30 is the default size in bild(): the TIFF was really decoded and the earlier picture
    // isn't still on display.
    QCOMPARE(m_w->ImgBild->picture().size(), QSize(40, 30));
    QVERIFY(d().shown().isEmpty());

    // The buttons are reachable by Tab; the arrows explain themselves.
    for (QToolButton* k : m_w->TabSheetBild->findChildren<QToolButton*>()) QVERIFY(k->focusPolicy() & Qt::TabFocus);
    QCOMPARE(m_w->SpeedBtnBildauf->toolTip(), QStringLiteral("Markiertes Bild in der Tabelle eine Zeile nach oben sortieren"));
    QCOMPARE(m_w->SpeedBtnDokumentAb->toolTip(),
             QStringLiteral("Markiertes Dokument in der Tabelle eine Zeile nach unten sortieren"));
}

// A file that does not decode: 22 when picked (the path stays picked), 17
// when shown from the list; the picture on display stays.
void TestArtikeldateien::unlesbaresBild() {
    m_w->SpeedBtnBildoeffnen->click();
    QCOMPARE(d().texts(), QStringList{meldung(16)});
    d().clear();

    const QString gut = bild(QStringLiteral("gut.jpg"));
    const QString kaputt = m_dateien.filePath(QStringLiteral("kaputt.jpg"));
    QFile f(kaputt);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The suffix is right and the file exists, so it is the decoding that fails.
    f.write("kein Bild");
    f.close();
    d().answerFile(gut);
    m_w->SpeedBtnBildNeu->click();
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("gut.jpg"));
    d().answerFile(kaputt);
    m_w->SpeedBtnBildNeu->click();
    QCOMPARE(d().shown().last().text, meldung(22));
    QCOMPARE(d().shown().last().kind, Dlg::Kind::Error);
    // The picked path and the picture on display differ from here on: the new path is kept while
    // the old picture stays.
    QCOMPARE(NeuerBildpfad, kaputt);
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("gut.jpg"));
    QVERIFY(!m_w->ImgBild->picture().isNull());

    // Called directly, so it stores the path the dialog left in NeuerBildpfad. Storing doesn't
    // decode the file; the damage shows when the row is opened, with 17 in place of 22.
    QVERIFY(UBildInTabelleSpeichern());
    m_w->SpeedBtnBildoeffnen->click();
    QCOMPARE(d().shown().last().text, meldung(17));
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("gut.jpg"));
    // gut.jpg was picked and displayed but never stored, so the one row is the unreadable file.
    QCOMPARE(zeilen("Bilder"), 1);
}

// Both dialogs: their filters, the program directory afterwards whatever
// the dialog did, a cancel, a name with a ":".
void TestArtikeldateien::dialoge() {
    const QString programm = QDir::currentPath();
    QCOMPARE(programm, Programmverzeichnis);
    // Plays a file dialog that changes the working directory. Without this hook the checks of
    // currentPath() would hold even if the program restored nothing.
    d().onShown = [this](const Dlg::Shown&) { QDir::setCurrent(m_dateien.path()); };
    const QString scan = bild(QStringLiteral("Scan 10:30.jpg"));

    d().answerFile(scan);
    m_w->SpeedBtnBildNeu->click();
    QCOMPARE(d().shown().last().kind, Dlg::Kind::OpenFile);
    QCOMPARE(d().shown().last().filter, QStringLiteral("*.jpg (*.jpg);;*.tif (*.tif);;*.bmp (*.bmp)"));
    QCOMPARE(QDir::currentPath(), programm);
    QCOMPARE(NeuerBildpfad, scan);
    QCOMPARE(m_w->PanBild->text(), QStringLiteral("Scan 10:30.jpg"));
    m_w->SpeedBtnBildInTabelleSpeichern->click();
    QCOMPARE(wert("SELECT BEMERKUNG FROM Bilder").toString(), QStringLiteral("Scan 10:30.jpg"));

    // An empty name is a cancelled dialog. It clears the earlier pick, so the save button then
    // gives message 19 and does not store the old picture once more.
    d().answerFile(QString());
    m_w->SpeedBtnBildNeu->click();
    QVERIFY(NeuerBildpfad.isEmpty());
    QCOMPARE(QDir::currentPath(), programm);
    m_w->SpeedBtnBildInTabelleSpeichern->click();
    QCOMPARE(d().shown().last().text, meldung(19));

    const QString pdf = m_dateien.filePath(QStringLiteral("Handbuch.pdf"));
    d().answerFile(pdf);
    // A picked document is stored at once, with no second button; a picture waits in NeuerBildpfad
    // until it is saved.
    m_w->SpeedBtnDokumentNeu->click();
    QCOMPARE(d().shown()[d().shown().size() - 1].filter, QStringLiteral("pdf (*.pdf)"));
    QCOMPARE(QDir::currentPath(), programm);
    QCOMPARE(wert("SELECT DOKUMENTENPFAD FROM Dokumente").toString(), pdf);
    d().answerFile(QString());
    m_w->SpeedBtnDokumentNeu->click();
    QCOMPARE(QDir::currentPath(), programm);
    QCOMPARE(zeilen("Dokumente"), 1);
    // Taken off again so that later boxes don't move the working directory.
    d().onShown = nullptr;
}

// "Speichern" writes the grid's edit; the navigator's insert adds nothing.
void TestArtikeldateien::tabellenbearbeitungSpeichern() {
    QVERIFY(bildSpeichern(QStringLiteral("/a.jpg")));
    // Edits the dataset as the grid would, leaving the change unposted; the button has to post it.
    QVERIFY(bilder()->edit());
    bilder()->fieldByName(QStringLiteral("BEMERKUNG")).setValue(QStringLiteral("Vorderseite"));
    m_w->SpeedBtnBildSpeichern->click();
    // Browse means the edit was finished; the query below then shows that it was posted and not
    // dropped.
    QCOMPARE(bilder()->state(), Db::State::Browse);
    QCOMPARE(wert("SELECT BEMERKUNG FROM Bilder").toString(), QStringLiteral("Vorderseite"));
    // Rows come into these lists through the store functions, which draw the sort number. append()
    // is refused, and the list stays in Browse with no half-made row.
    QVERIFY(!bilder()->append());
    QVERIFY(!dokumente()->append());
    QCOMPARE(bilder()->state(), Db::State::Browse);
}

TERVANI_TEST_MAIN(TestArtikeldateien)
#include "tst_artikeldateien.moc"
