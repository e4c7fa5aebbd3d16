// The settings tables: the flag rule, the running numbers given out inside
// the saving transaction, the protected settings password. The tests of the
// tables run on the local file, the Firebird server and MariaDB.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/Passwort.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QSet>
#include <QThread>
#include <memory>

namespace {

// Opens a separate connection with the same settings, owned by the caller. Transactions belong to
// a connection, so a second workstation can only be played on a connection of its own; two users
// of one connection would share one transaction and could not conflict.
std::unique_ptr<Db::Connection> zweiteVerbindung(const Db::Connection& wie) {
    auto c = std::make_unique<Db::Connection>();
    c->copySettings(wie);
    c->connect();
    return c;
}

// Reads the first field of the first row straight from the database, past the settings tables held
// in memory. The value is taken before the query closes. The query runs on the given connection,
// so it sees what that connection may see at that moment.
QVariant wertLesen(Db::Connection& con, const QString& sql) {
    Db::Query q;
    q.setConnection(&con);
    q.setSql(sql);
    q.open();
    const QVariant v = q.field(0)->value();
    q.close();
    return v;
}

// One workstation taking numbers in a loop; a conflict with the other
// workstation fails that transaction, which is then tried again.
class Arbeitsplatz : public QThread {
public:
    Arbeitsplatz(const Db::Connection& wie, int anzahl) : m_wie(wie), m_anzahl(anzahl) {}
    // Holds committed numbers only. The thread fills the list and the test reads it after wait(),
    // so it needs no lock.
    QList<qint64> nummern;
    QString fehler;

protected:
    // The connection is made inside run() and so belongs to the worker thread; the one passed in
    // only supplies the settings.
    void run() override {
        try {
            auto con = zweiteVerbindung(m_wie);
            int versuche = 0;
            // The limit ends the loop if conflicts never stop. For 15 numbers it allows 749 tries,
            // since the counter is raised before it is compared with 750. Running out of tries
            // leaves a short list, which the size check in the test then reports.
            while (nummern.size() < m_anzahl && ++versuche < m_anzahl * 50) {
                con->startTransaction();
                try {
                    const std::optional<qint64> n = UZaehlerWeiterzaehlen(*con, Zaehler::Warenausgang);
                    con->commit();
                    // Noted only after the commit went through. A number from a transaction that
                    // fails is free again and may go to the other workstation, so noting it
                    // earlier would look like a duplicate.
                    if (n) nummern << *n;
                } catch (const Db::DatabaseError&) {
                    // Ends the failed transaction so that the next pass can start a new one. The
                    // try still counts towards the limit.
                    con->rollback();
                }
            }
            con->disconnect();
        } catch (const Db::DatabaseError& e) {
            // Catches what the inner handler does not, such as a failed connect or a failed
            // rollback. An exception must not leave run(), because that would end the whole
            // program; the text is kept for the test to report after wait().
            fehler = e.message();
        }
    }

private:
    // Only a reference, so the connection must outlive the thread.
    const Db::Connection& m_wie;
    int m_anzahl;
};

} // namespace

// The rules that need no database.
class TestEinstellungsRegeln : public QObject {
    Q_OBJECT
private slots:
    void flagRegel_data();
    void flagRegel();
    void passwort_data();
    void passwort();
};

class TestEinstellungen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each test slot of this class once for each row of this global table, so every
    // test here has to hold on each of the databases.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init();
    void cleanup();

    void leereArbeitsplatzzeileSetztNichts();
    void leereEinstellungstabelleSetztNichts();
    void alleSpaltenVorhanden();

    void zaehlerInDerSpeichertransaktion();
    void zaehlerSchrittInDerEinheitDesAufrufers();
    void zaehlerZweierArbeitsplaetzeGleichzeitig();
    void zaehlerLeerHeisstKeineVergabe();
    void zaehlerNachziehen();

    void passwortHashJeSaltVerschiedenUndPasstInDieSpalte();
    void passwortPruefungMitDialog();

private:
    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
};

// Qt Test calls this before each test and each data row. The tests rely on a new start: one
// deletes the settings row, others overwrite counters, and several expect a counter's first number
// to be 1.
void TestEinstellungen::init() { TERVANI_DATENMODUL_DER_ZEILE(m_dm); }

void TestEinstellungen::cleanup() { m_dm.reset(); }

// The match is exact: no case folding, no trimming, and NULL or empty counts as not set. The value
// that means "set" is itself an argument, so "J" has no special standing when "F" is asked for.
void TestEinstellungsRegeln::flagRegel_data() {
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("gesetztWert");
    QTest::addColumn<bool>("gesetzt");
    QTest::newRow("J") << QVariant("J") << "J" << true;
    QTest::newRow("lower-case j") << QVariant("j") << "J" << false;
    QTest::newRow("N") << QVariant("N") << "J" << false;
    QTest::newRow("empty") << QVariant("") << "J" << false;
    QTest::newRow("NULL") << QVariant() << "J" << false;
    QTest::newRow("blank before J") << QVariant(" J") << "J" << false;
    QTest::newRow("F asked for F") << QVariant("F") << "F" << true;
    QTest::newRow("J asked for F") << QVariant("J") << "F" << false;
}

void TestEinstellungsRegeln::flagRegel() {
    QFETCH(QVariant, wert);
    QFETCH(QString, gesetztWert);
    QFETCH(bool, gesetzt);
    QCOMPARE(UFlagGesetzt(wert, gesetztWert), gesetzt);
}

void TestEinstellungen::leereArbeitsplatzzeileSetztNichts() {
    // Checked as set beforehand, so that the later result "not set" can only come from the NULL
    // written below.
    QVERIFY(USystemPrvFlag(QStringLiteral("RIGHTS"))); // the fresh installation's row
    QVERIFY(USystemFlag(QStringLiteral("LAGERORT_FREIGEBEN")));
    DataModuleMain->ZConPrv->execute(QStringLiteral(
        "UPDATE ALSYSTEMPRV SET RIGHTS = NULL, WEWA_BUCHEN = NULL, MELDUNG1 = NULL, DRUCKDIALOG_ZEIGEN = NULL, "
        "FARBE_INFOZEILE_FONT = NULL, FARBE_INFOZEILE_HINTERGRUND = NULL, KUNDEN_ZEIGEN = NULL"));
    // The UPDATE went straight to the database, past this table object. Its row must be read again
    // before the flag functions can see the NULLs.
    QVERIFY(DataModuleMain->ZTblSystemPrv->refresh());
    for (const char* spalte : {"RIGHTS", "WEWA_BUCHEN", "MELDUNG1", "DRUCKDIALOG_ZEIGEN", "KUNDEN_ZEIGEN"})
        QVERIFY2(!USystemPrvFlag(QLatin1String(spalte)), spalte);
    // A colour that is NULL turns into 0 through toInt(), so callers get a number even from an
    // empty row.
    QCOMPARE(USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND")).toInt(), 0);
    // The shared row is another table and keeps its flags.
    QVERIFY(USystemFlag(QStringLiteral("LAGERORT_FREIGEBEN")));
}

void TestEinstellungen::leereEinstellungstabelleSetztNichts() {
    // Goes one step further than NULL fields: the shared table has no row at all.
    DataModuleMain->ZConMain->execute(QStringLiteral("DELETE FROM ALSYSTEM"));
    QVERIFY(DataModuleMain->ZTblSystem->refresh());
    QVERIFY(USystemWert(QStringLiteral("LAGERORTVORSCHLAG")).isNull());
    QVERIFY(!USystemFlag(QStringLiteral("DATEN_SOFORT_AENDERN_MOEGLICH")));
    // A column that does not exist reads as null, the same as a missing row, and raises no error.
    QVERIFY(USystemWert(QStringLiteral("KEINE_SOLCHE_SPALTE")).isNull());
    // No row: no number is given out, and none is made up.
    QCOMPARE(UZaehlerWeiterzaehlen(*DataModuleMain->ZConMain, Zaehler::Artikelnummer), std::nullopt);
}

void TestEinstellungen::alleSpaltenVorhanden() {
    // Builds numbered column names starting at 1: reihe("MELDUNG", 5) gives MELDUNG1 to MELDUNG5.
    auto reihe = [](const QString& stamm, int bis) {
        QStringList out;
        for (int i = 1; i <= bis; ++i) out << stamm + QString::number(i);
        return out;
    };
    QStringList system = {
        "ARTIKELNUMMER", "LIEFERANTENNUMMER", "WENUMMER", "WANUMMER", "WUNUMMER", "BILDVERWALTUNG_SORTZAHL",
        "DOKUMENTENVERWALTUNG_SORTZAHL", "LAGERORTVORSCHLAG", "LAGERORT_FREIGEBEN", "MAX_MENGE_PRO_LAGERORT",
        "WARENBEWEGUNGEN_GRAFISCH", "WARENAUSGANG_MANUELL_FIFO_LIFO", "AUSGANG_DRUCKEN", "EINGANG_DRUCKEN",
        "UMBUCHUNG_DRUCKEN", "WE_PREIS_MODUS", "WEWAWU_NACHSCHLAGEFELDER_MODUS", "NACHSCHLAGEFELDER_ABSCHLIESSEN",
        "DATEN_SOFORT_AENDERN_MOEGLICH", "ZWEITEWAEHRUNGZEIGEN", "EURO_UMRECHNUNGSFAKTOR",
        "ARTIKELHALTBARKEIT_VORLAUF_TAGE", "BEZEICHNUNG_ARTIKELBEZEICHNUNG", "BEZEICHNUNG_ARTIKELBEZEICHNUNG2",
        "BEZEICHNUNG_ARTIKELBEZEICHNUNG3", "STAMMD_ANZ_SICHTB_FREIFELDER", "BEZEICHNUNG_WE_NUMMER",
        "BEZEICHNUNG_WA_NUMMER", "BEZEICHNUNG_WU_NUMMER", "WE_ANZ_SICHTB_BEMERKUNGSFELDER",
        "WA_ANZ_SICHTB_BEMERKUNGSFELDER", "WU_ANZ_SICHTB_BEMERKUNGSFELDER", "FIRMA_NAME1", "FIRMA_NAME2",
        "FIRMA_NAME3", "FIRMA_NAME4", "FIRMA_STRASSE", "FIRMA_PLZ", "FIRMA_ORT", "FIRMA_LAND", "BEZEICHNUNG_P"};
    system << reihe("BEZEICHNUNG_FREIFELD", 10) << reihe("BEZEICHNUNG_WE_BEMERKUNG", 10)
           << reihe("BEZEICHNUNG_WA_BEMERKUNG", 10) << reihe("BEZEICHNUNG_WU_BEMERKUNG", 10)
           << reihe("SACHBEARBEITER", 10);
    QStringList prv = {"RIGHTS", "WEWA_BUCHEN", "EK_ZEIGEN", "STATISTIK_ZEIGEN", "VK_ZEIGEN", "BILD_ZEIGEN",
                       "DOKUMENT_ZEIGEN", "MEMO_ZEIGEN", "BESTELLWESEN_ZEIGEN", "KUNDEN_ZEIGEN", "SERCHARGE_ZEIGEN",
                       "DRUCKDIALOG_ZEIGEN", "FARBE_INFOZEILE_FONT", "FARBE_INFOZEILE_HINTERGRUND"};
    prv << reihe("MELDUNG", 5) << reihe("BEMERKUNG", 4) << reihe("SACHBEARBEITER", 10);

    // Returns the first column the table lacks, or a null string if all are there. Comparing that
    // with QString() makes a failed test print the name of the missing column.
    auto pruefen = [](Db::Dataset* tabelle, const QStringList& spalten) {
        for (const QString& s : spalten)
            if (!tabelle->findField(s)) return s;
        return QString();
    };
    QCOMPARE(pruefen(DataModuleMain->ZTblSystem, system), QString());
    QCOMPARE(pruefen(DataModuleMain->ZTblSystemPrv, prv), QString());
    QCOMPARE(pruefen(DataModuleMain->ZTblGruppe, {"GRUPPE"}), QString());
    QCOMPARE(pruefen(DataModuleMain->ZTblMengeneinheit, {"MENGENEINHEIT"}), QString());
    QCOMPARE(pruefen(DataModuleMain->ZTblErfLagerorttyp, {"LAGERORTTYP"}), QString());
    // BEZEICHNUNG_P holds the protected password form.
    QCOMPARE(DataModuleMain->ZTblSystem->fieldByName(QStringLiteral("BEZEICHNUNG_P")).size(), UPasswortHashLaenge);
}

void TestEinstellungen::zaehlerInDerSpeichertransaktion() {
    Db::Connection& a = *DataModuleMain->ZConMain;
    // Plays workstation B, while the data module's own connection plays workstation A.
    auto b = zweiteVerbindung(a);

    // Outside a transaction the step commits on its own.
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Wareneingang), std::optional<qint64>(1));

    // A rollback of the saving transaction gives the number back.
    a.startTransaction();
    // Inside an open transaction the step joins it instead of committing by itself. That is why
    // the rollback can take the 2 back and the next draw gets 2 again.
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Wareneingang), std::optional<qint64>(2));
    a.rollback();

    // Workstation A holds number 2 in its open transaction; B started before
    // A committed and must not get 2 as well.
    a.startTransaction();
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Wareneingang), std::optional<qint64>(2));
    // B's transaction begins while A's 2 is still uncommitted, and A commits before B draws. B may
    // then either continue from the committed 2 or fail because the row changed after its
    // transaction began; the test accepts both.
    b->startTransaction();
    a.commit();
    // Stays empty if B's draw or commit fails, and the checks below use that to tell the two
    // outcomes apart.
    std::optional<qint64> vonB;
    try {
        vonB = UZaehlerWeiterzaehlen(*b, Zaehler::Wareneingang);
        b->commit();
    } catch (const Db::DatabaseError&) {
        b->rollback(); // an update conflict: B's save fails and is tried again
    }
    if (vonB) QCOMPARE(*vonB, qint64(3));
    b->startTransaction();
    const std::optional<qint64> nochmal = UZaehlerWeiterzaehlen(*b, Zaehler::Wareneingang);
    b->commit();
    // No number is lost either way. If B got 3 above, this draw gives 4; if B was rolled back, 3
    // is still free and is given out now.
    QCOMPARE(nochmal, std::optional<qint64>(vonB ? 4 : 3));
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toLongLong(), *nochmal);
    // The other counters did not move.
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT WANUMMER FROM ALSYSTEM")).toLongLong(), 0);

    // The settings row shows the committed counter after a re-read.
    QVERIFY(USystemNeuLesen());
    // Read through the settings table object this time, not by a query of its own.
    QCOMPARE(USystemWert(QStringLiteral("WENUMMER")).toLongLong(), *nochmal);
}

// A failed step inside the caller's unit undoes only its own writes and
// reports to the caller, whose commit keeps the rest.
void TestEinstellungen::zaehlerSchrittInDerEinheitDesAufrufers() {
    Db::Connection& a = *DataModuleMain->ZConMain;
    // Known starting values, so that the final values show which writes lasted: WENUMMER should go
    // to 8, ARTIKELNUMMER to 43, and WUNUMMER should stay at 5.
    a.execute(QStringLiteral("UPDATE ALSYSTEM SET ARTIKELNUMMER = 41, WENUMMER = 7, WUNUMMER = 5"));
    {
        Db::Transaktion speichern(a);
        // Belongs to the caller's unit and is drawn before the failing step, so it must survive
        // that step's undo.
        QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Wareneingang), std::optional<qint64>(8));
        // The check of the draw writes inside the step, then fails.
        const auto scheitert = [&a](qint64) -> bool {
            // The 99 is a marker. If it were still there after the commit, the failed step would
            // have left its writes behind.
            a.execute(QStringLiteral("UPDATE ALSYSTEM SET WUNUMMER = 99"));
            throw Db::DatabaseError(QStringLiteral("Pruefung gescheitert"));
        };
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UZaehlerZiehen(a, Zaehler::Artikelnummer, scheitert));
        // The failed step has closed its own nested level, and the caller's transaction is still
        // open at level 1.
        QCOMPARE(a.transactionLevel(), 1);
        // The check answers true for a number that is already taken. From 41 the draw first tries
        // 42, is told it is in use, moves on and returns 43.
        const GezogeneNummer gezogen = UZaehlerZiehen(a, Zaehler::Artikelnummer, [](qint64 n) { return n == 42; });
        QCOMPARE(gezogen.ergebnis, GezogeneNummer::Ergebnis::Gezogen);
        QCOMPARE(gezogen.nummer, qint64(43));
        speichern.commit();
    }
    QVERIFY(!a.inTransaction());
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT WENUMMER FROM ALSYSTEM")).toLongLong(), 8);
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT ARTIKELNUMMER FROM ALSYSTEM")).toLongLong(), 43);
    // Still 5: the 99 went with the failed step although the caller committed.
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT WUNUMMER FROM ALSYSTEM")).toLongLong(), 5);
}

void TestEinstellungen::zaehlerZweierArbeitsplaetzeGleichzeitig() {
    // Both threads draw from the same counter, which starts at 0, so together they should use up
    // exactly 1 to 30.
    const int jeArbeitsplatz = 15;
    Arbeitsplatz eins(*DataModuleMain->ZConMain, jeArbeitsplatz);
    Arbeitsplatz zwei(*DataModuleMain->ZConMain, jeArbeitsplatz);
    eins.start();
    zwei.start();
    // Both threads must have finished before their lists and error texts are read.
    QVERIFY(eins.wait());
    QVERIFY(zwei.wait());
    // Checked before the counts, so that a connection error is reported with its own text and not
    // just as a list that is too short.
    QVERIFY2(eins.fehler.isEmpty(), qPrintable(eins.fehler));
    QVERIFY2(zwei.fehler.isEmpty(), qPrintable(zwei.fehler));
    QCOMPARE(eins.nummern.size(), jeArbeitsplatz);
    QCOMPARE(zwei.nummern.size(), jeArbeitsplatz);

    QSet<qint64> alle;
    for (qint64 n : eins.nummern + zwei.nummern) alle.insert(n);
    QCOMPARE(alle.size(), 2 * jeArbeitsplatz); // never the same number twice
    // The highest number equals the count of 30. With 30 different numbers counted up from 1, this
    // means there are no gaps: the tries that were rolled back used up no number.
    QCOMPARE(*std::max_element(alle.begin(), alle.end()), qint64(2 * jeArbeitsplatz));
}

// A NULL counter differs from 0: 0 gives 1 as its next number, while NULL gives out nothing and
// stays NULL.
void TestEinstellungen::zaehlerLeerHeisstKeineVergabe() {
    Db::Connection& a = *DataModuleMain->ZConMain;
    a.execute(QStringLiteral("UPDATE ALSYSTEM SET WUNUMMER = NULL"));
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Warenumbuchung), std::nullopt);
    QVERIFY(wertLesen(a, QStringLiteral("SELECT WUNUMMER FROM ALSYSTEM")).isNull());
    // Another counter in the same row still works, so the NULL affects only its own column.
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::DokumentSortzahl), std::optional<qint64>(1));
}

// The counter follows a number only if that number is exactly its next one. From 41, neither 50
// nor 41 moves it, but 42 does, and the next draw then gives 43.
void TestEinstellungen::zaehlerNachziehen() {
    Db::Connection& a = *DataModuleMain->ZConMain;
    a.execute(QStringLiteral("UPDATE ALSYSTEM SET LIEFERANTENNUMMER = 41"));
    QVERIFY(!UZaehlerNachziehen(a, Zaehler::Lieferantennummer, 50)); // any other number: no change
    QVERIFY(!UZaehlerNachziehen(a, Zaehler::Lieferantennummer, 41));
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT LIEFERANTENNUMMER FROM ALSYSTEM")).toLongLong(), 41);
    QVERIFY(UZaehlerNachziehen(a, Zaehler::Lieferantennummer, 42)); // the counter's next number
    QCOMPARE(wertLesen(a, QStringLiteral("SELECT LIEFERANTENNUMMER FROM ALSYSTEM")).toLongLong(), 42);
    QCOMPARE(UZaehlerWeiterzaehlen(a, Zaehler::Lieferantennummer), std::optional<qint64>(43));
}

void TestEinstellungsRegeln::passwort_data() {
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("passt");
    // Hashed once here and shared by the rows below, so each group of rows tests different entries
    // against the same stored value.
    const QString geheim = UEinstellungsPasswortSchuetzen(QStringLiteral("Geheim"));
    const QString mueller = UEinstellungsPasswortSchuetzen(QStringLiteral("müller"));
    const QString strasse = UEinstellungsPasswortSchuetzen(QStringLiteral("straße"));
    QTest::newRow("hash, same text") << geheim << "Geheim" << true;
    QTest::newRow("hash, upper case") << geheim << "GEHEIM" << true;
    QTest::newRow("hash, lower case") << geheim << "geheim" << true;
    QTest::newRow("hash, other text") << geheim << "geheim1" << false;
    QTest::newRow("hash, empty entry") << geheim << "" << false;
    // Only the plain letters a to z are folded. The ü has to be typed as stored, so "MüLLER" fits
    // "müller" and "MÜLLER" does not.
    QTest::newRow("hash, umlaut in the same case") << mueller << "MüLLER" << true;
    QTest::newRow("hash, umlaut in the other case") << mueller << "MÜLLER" << false;
    // Full Unicode upper-casing would turn ß into SS and make this entry fit. The folding leaves ß
    // alone, so it does not.
    QTest::newRow("hash, sharp s not folded") << strasse << "STRASSE" << false;
    QTest::newRow("hash, sharp s kept") << strasse << "STRAßE" << true;
    // A stored value that is not in hash form is compared as text, with the same folding of case
    // as for a hash.
    QTest::newRow("plain, stored in lower case") << "geheim"
                                                 << "GEHEIM" << true;
    QTest::newRow("plain, stored in upper case") << "GEHEIM"
                                                 << "geheim" << true;
    QTest::newRow("plain, other text") << "geheim"
                                       << "geheimx" << false;
    QTest::newRow("plain, umlaut in the other case") << "müller"
                                                     << "MÜLLER" << false;
    // The beginning alone does not make a hash. This value is treated as plain text and therefore
    // fits in either case.
    QTest::newRow("plain, looks almost like a hash") << "$S$kurz"
                                                     << "$s$KURZ" << true;
    QTest::newRow("empty stored, empty entry") << ""
                                               << "" << true;
    // NULL and the empty string count as the same stored password.
    QTest::newRow("NULL stored, empty entry") << QString() << "" << true;
    QTest::newRow("empty stored, any entry") << ""
                                             << "a" << false;
    QTest::newRow("hash of an empty password") << UEinstellungsPasswortSchuetzen(QString()) << "" << true;
}

void TestEinstellungsRegeln::passwort() {
    QFETCH(QString, gespeichert);
    QFETCH(QString, eingabe);
    QFETCH(bool, passt);
    // The entry is the first argument and the stored value the second, the reverse of the column
    // order in the data table.
    QCOMPARE(UEinstellungsPasswortPasst(eingabe, gespeichert), passt);
}

void TestEinstellungen::passwortHashJeSaltVerschiedenUndPasstInDieSpalte() {
    const QString eins = UEinstellungsPasswortSchuetzen(QStringLiteral("Lager"));
    const QString zwei = UEinstellungsPasswortSchuetzen(QStringLiteral("Lager"));
    // The same password gives a different text each time, so two stored values cannot be compared
    // with each other; only the check against an entry tells whether they fit.
    QVERIFY(eins != zwei);
    QVERIFY(UIstPasswortHash(eins));
    QCOMPARE(eins.size(), UPasswortHashLaenge);
    // Looks for the upper-case form, since case is folded for the settings password.
    QVERIFY(!eins.contains(QStringLiteral("LAGER")));
    QVERIFY(UEinstellungsPasswortPasst(QStringLiteral("lager"), eins));
    QVERIFY(UEinstellungsPasswortPasst(QStringLiteral("lager"), zwei));
    // The generic helper itself keeps the case; only the settings password folds it.
    QVERIFY(!UPasswortPasst(QStringLiteral("lager"), UPasswortSchuetzen(QStringLiteral("Lager"))));

    // Stored and read back through the settings row unchanged.
    Db::Table* t = DataModuleMain->ZTblSystem;
    QVERIFY(t->edit());
    t->fieldByName(QStringLiteral("BEZEICHNUNG_P")).setAsString(eins);
    QVERIFY(t->post());
    // Read from the database and not from the table object, so a column that cut off or changed
    // the text would show up here.
    QCOMPARE(wertLesen(*DataModuleMain->ZConMain, QStringLiteral("SELECT BEZEICHNUNG_P FROM ALSYSTEM")).toString(),
             eins);
}

void TestEinstellungen::passwortPruefungMitDialog() {
    // Collects the messages for the whole test, so the later counts cover every check made before
    // them.
    Dlg::ScriptedDialogs dialoge;
    // Builds the callback that stands in for the password prompt. A text is what the user typed,
    // an empty one included; nullopt means the prompt was cancelled.
    auto eingabe = [](std::optional<QString> text) { return [text] { return text; }; };

    // A fresh installation: no password yet, an empty entry unlocks.
    QCOMPARE(UEinstellungsPasswortPruefen(eingabe(QString())), PasswortPruefung::Richtig);

    Db::Table* t = DataModuleMain->ZTblSystem;
    QVERIFY(t->edit());
    t->fieldByName(QStringLiteral("BEZEICHNUNG_P")).setAsString(UEinstellungsPasswortSchuetzen("Lager2"));
    QVERIFY(t->post());

    QCOMPARE(UEinstellungsPasswortPruefen(eingabe(QStringLiteral("LAGER2"))), PasswortPruefung::Richtig);
    QCOMPARE(UEinstellungsPasswortPruefen(eingabe(std::nullopt)), PasswortPruefung::Abgebrochen);
    // Neither a correct entry nor a cancelled one brings up a message.
    QVERIFY(dialoge.shown().isEmpty());

    QCOMPARE(UEinstellungsPasswortPruefen(eingabe(QStringLiteral("Lager3"))), PasswortPruefung::Falsch);
    // The size is checked first, because a failed QCOMPARE leaves the test here and the element
    // access below is not reached on an empty list.
    QCOMPARE(dialoge.shown().size(), 1);
    QCOMPARE(dialoge.shown()[0].kind, Dlg::Kind::Error);
    QCOMPARE(dialoge.shown()[0].text, QStringLiteral("Falsches Paßwort"));
    QCOMPARE(dialoge.shown()[0].buttons, int(Dlg::Ok));
}

// Both test classes declare Q_OBJECT in this .cpp file, so the .moc file has to be included after
// them; without it their slots could not be found or linked.
TERVANI_TEST_MAIN_ALL(TestEinstellungsRegeln, TestEinstellungen)
#include "tst_einstellungen.moc"
