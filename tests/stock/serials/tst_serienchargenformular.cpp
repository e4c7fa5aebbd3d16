// The serial and batch number browser: its filter statements as data, and
// the window over a started data module: filter, search, the views, the
// report guard, the shared dataset after closing, and the edit mode.
#include "TestMain.h"
#include "StartedDataModule.h"

#include "serials/SerienChargenFilter.h"
#include "serials/SerienChargenFormular.h"
#include "events/Registrierung.h"
#include "routines/Einstellungen.h"
#include "routines/Meldungen.h"

#include <QSqlQuery>

using TervaniTest::meldung;

namespace {

// Checks the serial number browser from two sides: first the functions that build its filter
// statement and convert the search term, then the window itself on a started data module with
// seeded rows. The window tests set the controls, call the click handlers directly, and read the
// result from the form's current dataset, the recorded dialogs or the shared query
// ZQuerySerienChargen. Data module, dialog recorder and form are built anew before each test and
// taken down in reverse, so rows, filters and edit mode do not carry over.
const QStringList kSichtbar{"SERIENCHARGENNUMMER", "MENGE", "EINGANGSDATUM", "LAGER"};

} // namespace

// Needs no data module and no window: the functions under test get their whole input as arguments,
// so a failure here points at the statement or the conversion rather than at the form.
class TestSerienFilter : public QObject {
    Q_OBJECT
private slots:
    // Field, operator and mode come only from the fixed lists.
    void statement_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("sql");
        // Mode 1 takes the operator over as given and leaves the term as the bound parameter :P1,
        // so the typed text never becomes part of the statement.
        QTest::newRow("exakt") << 1 << "MENGE"
                               << ">="
                               << "SELECT * from Seriennummern WHERE MENGE>=:P1 ORDER BY x";
        // Mode 2 puts LIKE in place of the operator passed in; UPPER on both sides makes the match
        // ignore case.
        QTest::newRow("teil") << 2 << "SERIENCHARGENNUMMER"
                              << "="
                              << "SELECT * from Seriennummern WHERE UPPER (SERIENCHARGENNUMMER) LIKE UPPER(:P1) ORDER BY x";
        // KUNDENNUMMER is missing from kSichtbar, so no statement comes back. An empty sql column
        // stands for such a refusal in this and the following rows.
        QTest::newRow("fremdes Feld") << 1 << "KUNDENNUMMER"
                                      << "="
                                      << "";
        // The field must equal a list entry as a whole; starting with the valid name MENGE is not
        // enough.
        QTest::newRow("Feld mit SQL") << 1 << "MENGE OR 1=1"
                                      << "="
                                      << "";
        QTest::newRow("fremder Operator") << 1 << "MENGE"
                                          << "=0 OR MENGE="
                                          << "";
        // Field and operator are both valid here, so the refusal comes from mode 0 alone: it
        // searches and has no filter statement.
        QTest::newRow("Suchen") << 0 << "MENGE"
                                << "="
                                << "";
    }
    void statement() {
        QFETCH(int, modus);
        QFETCH(QString, feld);
        QFETCH(QString, op);
        QFETCH(QString, sql);
        const auto s = USerienFilterSql(true, TSerienSuchmodus(modus), feld, op, kSichtbar, QStringLiteral("x"));
        // The result is an optional; value_or turns a missing statement into an empty string so
        // that one comparison serves both outcomes.
        QCOMPARE(s.value_or(QString()), sql);
    }
    void werte() {
        using T = Db::FieldType;
        // The decimal separator is the comma: "5,5" becomes the number 5.5, not a text.
        QCOMPARE(*USerienFilterWert(T::Float, TSerienSuchmodus::FilterExakt, QStringLiteral("5,5")), QVariant(5.5));
        QVERIFY(!USerienFilterWert(T::Float, TSerienSuchmodus::FilterExakt, QStringLiteral("abc")));
        // A fraction for an integer field is refused, not rounded or cut to 1.
        QVERIFY(!USerienFilterWert(T::Integer, TSerienSuchmodus::FilterExakt, QStringLiteral("1,5")));
        // Day comes before month: 05.03.2024 is the 5th of March.
        QCOMPARE(USerienFilterWert(T::DateTime, TSerienSuchmodus::FilterExakt, QStringLiteral("05.03.2024"))->toDateTime().date(),
                 QDate(2024, 3, 5));
        // In substring mode the field type does not matter: "a1" would fail as a Float, yet it
        // passes as text between two % signs, ready for LIKE.
        QCOMPARE(*USerienFilterWert(T::Float, TSerienSuchmodus::FilterTeilstring, QStringLiteral("a1")), QVariant(QStringLiteral("%a1%")));
        // A blob field gives a value that is present but null, which differs from the missing
        // value returned for a term that cannot be converted.
        QVERIFY(USerienFilterWert(T::Blob, TSerienSuchmodus::FilterExakt, QStringLiteral("x"))->isNull());
    }
};

// In stock: XA1-7 (5), S2 (3) of A1 and S3 (8) of A2, received in that
// order; one issued number of A1.
class TestSerienBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialoge;
    std::unique_ptr<TSerienChargenFormular> m_f;

    Db::Connection& con() { return *DataModuleMain->ZConMain; }
    // Walks the whole dataset and leaves the cursor on the first row, so a test that cares about
    // the current row must read it before calling this.
    QStringList nummern(Db::Dataset* ds) {
        QStringList n;
        for (ds->first(); !ds->eof(); ds->next()) n << ds->fieldByName(QStringLiteral("SERIENCHARGENNUMMER")).asString();
        ds->first();
        return n;
    }
    // Plays one full run through the window: open the search, choose the mode, fill in field,
    // operator and term, then start. Each control is set before its handler is called, because the
    // handler is called as a plain method and not through a real click. Mode 0 searches, 1 filters
    // exactly, 2 filters by substring.
    void filtern(int modus, const QString& feld, const QString& op, const QString& begriff) {
        m_f->SpeedBtnSerieChargeSuchen->setChecked(true);
        m_f->SpeedBtnSerieChargeSuchenClick();
        m_f->RadioGrpSerienChargenSuchmodus->setItemIndex(modus);
        m_f->RadioGrpSerienChargenSuchmodusClick();
        m_f->CmbBoxSerienChargenSuchen->setCurrentText(feld);
        m_f->CmbBoxSerienChargenSuchenOperator->setCurrentText(op);
        m_f->CmbBoxSerienChargenSuchbegriff->setEditText(begriff);
        m_f->SpeedBtnserienChargenSuchenClick();
    }

private slots:
    void init() {
        // Comes first because con() and the statements below go through DataModuleMain.
        m_dm = std::make_unique<TervaniTest::StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        m_dialoge = std::make_unique<Dlg::ScriptedDialogs>();
        for (const QString& a : {QStringLiteral("A1"), QStringLiteral("A2")})
            con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, LAGERBESTAND) VALUES (?, 10)"), {a});
        // The third value is the day in March 2024. The time is the same for all rows, so the date
        // alone decides which is oldest: XA1-7, then S2, then S3.
        const QList<QVariantList> zeilen{{"A1", "XA1-7", 1, 5.0}, {"A1", "S2", 2, 3.0}, {"A2", "S3", 3, 8.0}};
        for (const QVariantList& z : zeilen)
            con().execute(QStringLiteral("INSERT INTO Seriennummern (ARTIKELNUMMER, SERIENCHARGENNUMMER, EINGANGSDATUM, "
                                         "E_UHRZEIT, MENGE, LAGER, LAGERORT) VALUES (?, ?, ?, '10:00:00', ?, 1, 'R1')"),
                          {z[0], z[1], QDateTime(QDate(2024, 3, z[2].toInt()), QTime(0, 0)), z[3]});
        con().execute(QStringLiteral("INSERT INTO Seriennummern_alt (ARTIKELNUMMER, SERIENCHARGENNUMMER, MENGE, "
                                     "AUSGANGSDATUM) VALUES ('A1', 'ALT1', 1, ?)"),
                      {QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
        // The password is stored in its protected form; bearbeitungsmodus() later enters it as
        // plain text.
        con().execute(QStringLiteral("UPDATE ALSYSTEM SET BEZEICHNUNG_P = ?"), {UEinstellungsPasswortSchuetzen(QStringLiteral("geheim"))});
        // The rows above were written by direct SQL, past the datasets, so these must be read
        // again before locate() can find A1.
        DataModuleMain->ZTblSystem->refresh();
        DataModuleMain->ZQueryMain->refresh();
        // Makes A1 the current article. nachDemSchliessen() depends on it, since the list is then
        // tied to this row.
        QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A1")));
        DataModuleMain->ZQuerySerienChargen->open();
        m_f = std::make_unique<TSerienChargenFormular>();
        m_f->FormActivate();
    }
    void cleanup() {
        // Drops the password callback first: the one from bearbeitungsmodus() refers to a local
        // variable of that test, which no longer exists here.
        UPasswortAbfrageAnmelden({});
        // A dialog the test did not expect fails it here, even if its own checks passed. The
        // pointer is still null when init() gave up before creating the recorder.
        if (m_dialoge) QVERIFY2(m_dialoge->unexpected().isEmpty(), qPrintable(m_dialoge->unexpected().join('\n')));
        // The form goes before the data module whose datasets it works on.
        m_f.reset();
        m_dialoge.reset();
        m_dm.reset();
    }

    void anfang() {
        QCOMPARE(m_f->LblSerienChargenTabellenbezeichnung->text(), QStringLiteral("Aktuelle Serien/Chargennummern (alle Artikel)"));
        // The shared list as the data module reads it, oldest first.
        QCOMPARE(nummern(m_f->AktuelleTabelle()), (QStringList{"XA1-7", "S2", "S3"}));
        QCOMPARE(m_f->CmbBoxSerienChargenSuchen->itemText(0), QStringLiteral("< Alle Datenfelder >"));
        QCOMPARE(m_f->PanSerienChargenEdit->text(), QStringLiteral("Lesen"));
    }

    void filterExakt() {
        filtern(1, QStringLiteral("MENGE"), QStringLiteral(">="), QStringLiteral("5"));
        // Of the amounts 5, 3 and 8, S2 with 3 drops out, and 5 itself stays because of >=. The
        // filtered list has its own order and is not oldest first.
        QCOMPARE(nummern(m_f->AktuelleTabelle()), (QStringList{"S3", "XA1-7"}));
        QVERIFY(m_f->filterAktiv());
        QCOMPARE(m_f->PanSerienChargenFilter->text(), QStringLiteral("Filter aktiv"));
        // Switching to the issued view ends the filter.
        m_f->SpeedBtnSerienChargenTabellenansicht->setChecked(false);
        m_f->SpeedBtnSerienChargenTabellenansichtClick();
        QVERIFY(!m_f->filterAktiv());
        // The shared query has all three rows again, though the window now shows the other
        // dataset.
        QCOMPARE(nummern(DataModuleMain->ZQuerySerienChargen).size(), 3);
        QCOMPARE(nummern(m_f->AktuelleTabelle()), QStringList{"ALT1"});
    }

    void filterFehler_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<QString>("text");
        // Fails before any filtering, as "abc" is no number for MENGE.
        QTest::newRow("kein Wert") << 1 << "MENGE"
                                   << "abc"
                                   << "Der Wert \"abc\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, "
                                      "numerisch) konvertiert werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff..";
        // A valid term that no row contains: the filter runs, finds nothing and is taken back.
        QTest::newRow("leer") << 2 << "SERIENCHARGENNUMMER"
                              << "zz"
                              << "Die Filterung in dem Feld SERIENCHARGENNUMMER lieferte kein Ergebnis\nEs werden wieder "
                                 "alle Serien-/Chargendatensätze angezeigt";
    }
    // A term of the wrong type or an empty result: the message and all rows again.
    void filterFehler() {
        QFETCH(int, modus);
        QFETCH(QString, feld);
        QFETCH(QString, begriff);
        QFETCH(QString, text);
        filtern(modus, feld, QStringLiteral("="), begriff);
        // Comparing the whole list also proves that exactly one message appeared.
        QCOMPARE(m_dialoge->texts(), QStringList{text});
        QVERIFY(!m_f->filterAktiv());
        QCOMPARE(nummern(m_f->AktuelleTabelle()).size(), 3);
    }

    void teilstring() {
        filtern(2, QStringLiteral("SERIENCHARGENNUMMER"), QStringLiteral("="), QStringLiteral("a1"));
        // "a1" is found inside XA1-7 despite the case. S2 has the article number A1 but stays out,
        // because just the chosen field is compared.
        QCOMPARE(nummern(m_f->AktuelleTabelle()), QStringList{"XA1-7"});
    }

    // The search goes on after its hit, then says 575 and starts again.
    void suchen() {
        filtern(0, QStringLiteral("< Alle Datenfelder >"), QStringLiteral("="), QStringLiteral("S"));
        QCOMPARE(m_f->SpeedBtnserienChargenSuchen->text(), QStringLiteral("Weiter"));
        // Reads the current row directly: a search moves the cursor and hides no rows, and
        // nummern() would rewind it.
        QCOMPARE(m_f->AktuelleTabelle()->fieldByName(QStringLiteral("SERIENCHARGENNUMMER")).asString(), QStringLiteral("S2"));
        m_f->SpeedBtnserienChargenSuchenClick();
        QCOMPARE(m_f->AktuelleTabelle()->fieldByName(QStringLiteral("SERIENCHARGENNUMMER")).asString(), QStringLiteral("S3"));
        m_f->SpeedBtnserienChargenSuchenClick();
        // S2 and S3 were the two hits, so the third call runs past the last one; the caption goes
        // back with the message.
        QCOMPARE(m_dialoge->texts(), QStringList{meldung(575)});
        QCOMPARE(m_f->SpeedBtnserienChargenSuchen->text(), QStringLiteral("Suchen"));
    }

    void haltbarkeitNurAktuell() {
        m_f->SpeedBtnSerienChargenTabellenansicht->setChecked(false);
        m_f->SpeedBtnSerienChargenTabellenansichtClick();
        // Report entry 1 is refused with a warning while the issued numbers are shown.
        m_f->CmbBoxSerienChargenReport->setCurrentIndex(1);
        m_f->SpeedBtnSerienChargenDruckenClick();
        QCOMPARE(m_dialoge->shown().size(), 1);
        QCOMPARE(m_dialoge->shown().first().kind, Dlg::Kind::Warning);
    }

    // After a filter in the all-articles mode and closing, the goods issue
    // finds the current article's numbers, oldest first.
    void nachDemSchliessen() {
        m_f->SpeedBtnSerienChargenAktArt->setChecked(false);
        // All three rows have at least 3, so the filter itself removes none. When S3 is missing
        // after closing, the link to the current article has removed it.
        filtern(1, QStringLiteral("MENGE"), QStringLiteral(">="), QStringLiteral("3"));
        QCOMPARE(m_f->AktuelleTabelle()->fieldByName(QStringLiteral("ARTIKELNUMMER")).visible(), true);
        // The form object lives on until cleanup(), so it is FormClose() and not the destructor
        // that must restore the query's link, order, column visibility and editing.
        m_f->FormClose();
        Db::Query* q = DataModuleMain->ZQuerySerienChargen;
        QCOMPARE(q->masterSource(), DataModuleMain->DataSrcMain);
        QVERIFY(q->sql().contains(QStringLiteral("Eingangsdatum asc")));
        QCOMPARE(nummern(q), (QStringList{"XA1-7", "S2"}));
        QVERIFY(!q->fieldByName(QStringLiteral("ARTIKELNUMMER")).visible());
        QVERIFY(q->edit()); // the browser's guard is gone
        q->cancel();
    }

    // Read mode refuses edits and deletes where they run, and no row is
    // ever inserted; a wrong password keeps it (790), the right one opens it.
    void bearbeitungsmodus() {
        Db::Query* q = DataModuleMain->ZQuerySerienChargen;
        // The refusals show as a false return value; no dialog is expected for them.
        QVERIFY(!q->edit());
        QVERIFY(!q->deleteRecord());
        QVERIFY(!q->insert());
        QString eingabe = QStringLiteral("falsch");
        // The callback holds eingabe by reference, so changing the variable below changes the next
        // answer without registering again.
        UPasswortAbfrageAnmelden([&] { return std::optional<QString>(eingabe); });
        m_f->SpeedBtnAendern->setChecked(true);
        m_f->SpeedBtnAendernClick();
        QCOMPARE(m_dialoge->texts(), QStringList{meldung(790)});
        QVERIFY(!m_f->bearbeitungsmodus());
        QVERIFY(!m_f->SpeedBtnAendern->isChecked());
        // The stored password is "geheim"; upper case is accepted too, so the comparison ignores
        // case.
        eingabe = QStringLiteral("GEHEIM");
        m_f->SpeedBtnAendernClick();
        QVERIFY(m_f->bearbeitungsmodus());
        QCOMPARE(m_f->PanSerienChargenEdit->text(), QStringLiteral("Ändern"));
        // Edits act on the current row, so S2 has to be located first; its amount then goes from 3
        // to 4.
        QVERIFY(q->locate(QStringLiteral("SERIENCHARGENNUMMER"), QStringLiteral("S2")));
        QVERIFY(q->edit());
        q->fieldByName(QStringLiteral("MENGE")).setAsString(QStringLiteral("4"));
        QVERIFY(q->post());
        // Edit mode opens changes to existing rows, but inserting stays refused.
        QVERIFY(!q->insert());
        // Reads the table with a separate query, so the 4 must have reached the database and not
        // just the dataset's own copy of the row.
        QSqlQuery s(con().database_());
        QVERIFY(s.exec(QStringLiteral("SELECT MENGE FROM Seriennummern WHERE SERIENCHARGENNUMMER = 'S2'")) && s.next());
        QCOMPARE(s.value(0).toDouble(), 4.0);
    }
};

// A new test class has to be named here to be run. The moc include below is needed because the
// Q_OBJECT classes are defined in this .cpp and not in a header.
TERVANI_TEST_MAIN_ALL(TestSerienFilter, TestSerienBrowser)
#include "tst_serienchargenformular.moc"
