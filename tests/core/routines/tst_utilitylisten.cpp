// Look-up lists and histories: location entry texts, the search-term
// histories in Suchbegriffe, the group and unit drop-downs and the remark
// histories of receipts, issues and transfers. The tests of the tables run on
// the local file, the Firebird server and MariaDB.
#include "BackendZeilen.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityListen.h"

#include <QComboBox>
#include <memory>

using TervaniTest::StartedDataModule;

namespace {

// Takes the list entries from top to bottom. The text in the edit field is not part of it, which
// is why the tests compare currentText() separately.
QStringList eintraege(const QComboBox& box) {
    QStringList l;
    for (int i = 0; i < box.count(); ++i) l << box.itemText(i);
    return l;
}

// Both ends are included: begriffe(6, 25) gives 20 terms, "Begriff 6" to "Begriff 25".
QStringList begriffe(int von, int bis) {
    QStringList l;
    for (int i = von; i <= bis; ++i) l << QStringLiteral("Begriff %1").arg(i);
    return l;
}

// One column of a statement on a connection, row by row.
QStringList spalte(Db::Connection* con, const QString& sql, const QVariantList& werte = {}) {
    // A query of its own leaves the shared datasets of the data module untouched.
    Db::Query q;
    q.setConnection(con);
    q.setSql(sql);
    // The names follow the position in the list, counted from 1: {"Main"} fills :P1 of the
    // statement.
    for (int i = 0; i < werte.size(); ++i) q.setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
    q.open();
    QStringList l;
    for (q.first(); !q.eof(); q.next()) l << q.field(0)->asString();
    return l;
}

// The remarks of a history table as "FIELD=REMARK", sorted.
QStringList bemerkungen(const QString& tabelle) {
    // The table name is pasted into the statement, so pass only literal names of the remark
    // tables.
    Db::Query q;
    q.setConnection(DataModuleMain->ZConMain);
    q.setSql(QStringLiteral("SELECT WELCHES_FELD, BEMERKUNG FROM %1").arg(tabelle));
    q.open();
    QStringList l;
    for (q.first(); !q.eof(); q.next()) l << q.field(0)->asString() + QLatin1Char('=') + q.field(1)->asString();
    // The statement has no ORDER BY and the servers may return the rows in any order. The sort
    // goes by character code, which puts "B2=Lieferung beschädigt" before "B2=lieferung
    // beschädigt".
    l.sort();
    return l;
}

// A drop-down announced under a control name for the life of the object.
struct AngemeldeteListe {
    // The box has to be editable, since the tests type into it with setEditText, which a fixed
    // list ignores. The registration comes last, when the box already has its entries.
    explicit AngemeldeteListe(const QString& name, const QStringList& inhalt = {}) : box(new QComboBox) {
        box->setEditable(true);
        box->addItems(inhalt);
        UListeAnmelden(name, box.get());
    }
    // Owned here; the registration is only given the plain pointer.
    std::unique_ptr<QComboBox> box;
};

} // namespace

// The routines that need no database.
class TestUtilityListen : public QObject {
    Q_OBJECT
private slots:

    // The warehouse is the first parameter but stands last in the text: "3" and "A-01" give "A-01
    // | 3". The old content of the target is replaced, not added to.
    void lagerortTextAufbauen() {
        QString t = QStringLiteral("alt");
        ULagerortText(QStringLiteral("3"), QStringLiteral("A-01"), t);
        QCOMPARE(t, QStringLiteral("A-01 | 3"));
        // The stock arrives as ready text and is put in as it is, so number formatting is up to
        // the caller.
        ULagerortTextMitBestand(QStringLiteral("3"), QStringLiteral("A-01"), QStringLiteral("12"), t);
        QCOMPARE(t, QStringLiteral("A-01 | 3 [Bstd.: 12]"));
    }

    // Each row gives the text, the result, the warehouse and the place. A text that cannot be
    // split returns false with both parts empty.
    void lagerortTextZerlegen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("lager");
        QTest::addColumn<QString>("lagerort");
        QTest::newRow("with stock") << "A-01 | 3 [Bstd.: 12]" << true << "3"
                                    << "A-01";
        QTest::newRow("without stock") << "A-01 | 3" << true << "3"
                                       << "A-01";
        QTest::newRow("no separator") << "A-01" << false << ""
                                      << "";
        // A separator inside the square brackets does not count. Apart from the stock part only
        // "A-01" is left, so there is nothing to split.
        QTest::newRow("separator only in the stock part") << "A-01 [Bstd.: 1 | 2]" << false << ""
                                                          << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        // The place ends at the first separator and all the rest is the warehouse. A place name
        // that itself contains " | " therefore does not survive the way through the text.
        QTest::newRow("split at the first separator") << "A | B | 3" << true << "B | 3"
                                                      << "A";
        // Everything from the stock part on is dropped, including the date behind it, so the
        // warehouse is "12" and nothing more.
        QTest::newRow("issue label with date") << "R 7 | 12 [Bstd.: 0,5] (01.02.2024)" << true << "12"
                                               << "R 7";
    }
    void lagerortTextZerlegen() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, lager);
        QFETCH(QString, lagerort);
        // Filled beforehand, so the rows with a false result show that the routine clears both
        // outputs instead of leaving old values in them.
        QString l = QStringLiteral("vorher"), o = QStringLiteral("vorher");
        QCOMPARE(ULagerortTextZerlegen(text, l, o), ok);
        QCOMPARE(l, lager);
        QCOMPARE(o, lagerort);
    }

    void lagerortTextRundreise_data() {
        QTest::addColumn<QString>("lager");
        QTest::addColumn<QString>("lagerort");
        QTest::newRow("plain") << "3"
                               << "A-01";
        QTest::newRow("spaces and umlauts") << "99"
                                            << "Hochregal Süd 4";
        // With an empty warehouse the separator is still written, so the text can be split again
        // and gives back an empty warehouse with the place "X".
        QTest::newRow("empty warehouse") << ""
                                         << "X";
    }
    void lagerortTextRundreise() {
        QFETCH(QString, lager);
        QFETCH(QString, lagerort);
        QString mit, ohne, l, o;
        ULagerortText(lager, lagerort, ohne);
        ULagerortTextMitBestand(lager, lagerort, QStringLiteral("1,5"), mit);
        // Both forms of the text have to lead back to the same pair; the stock is the only thing
        // lost on the way.
        for (const QString& text : {ohne, mit}) {
            QVERIFY(ULagerortTextZerlegen(text, l, o));
            QCOMPARE(l, lager);
            QCOMPARE(o, lagerort);
        }
    }

    // Columns: the entries before, the selected index (-1 for none), the typed text, the entries
    // afterwards and the edit text afterwards.
    void suchbegriffMerken_data() {
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("ausgewaehlt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("danach");
        QTest::addColumn<QString>("textDanach");
        const QStringList abc{"Alpha", "Beta", "Gamma"};
        QTest::newRow("new term on top, selection kept")
            << abc << 1 << "Delta" << QStringList{"Delta", "Alpha", "Beta", "Gamma"} << "Delta";
        // The term is found without regard to case and the stored spelling wins: typing "gamma"
        // moves "Gamma" to the top and also changes the edit text to it.
        QTest::newRow("known term in other case moved up unchanged")
            << abc << -1 << "gamma" << QStringList{"Gamma", "Alpha", "Beta"} << "Gamma";
        QTest::newRow("first term stays first") << abc << 0 << "Alpha" << abc << "Alpha";
        QTest::newRow("empty list") << QStringList() << -1 << "Neu" << QStringList{"Neu"} << "Neu";
        // Empty text is not filtered out; it becomes an entry like any other.
        QTest::newRow("empty text like any other")
            << QStringList{"A"} << -1 << "" << QStringList{"", "A"} << "";
    }
    void suchbegriffMerken() {
        QFETCH(QStringList, liste);
        QFETCH(int, ausgewaehlt);
        QFETCH(QString, text);
        QFETCH(QStringList, danach);
        QFETCH(QString, textDanach);
        QComboBox box;
        box.setEditable(true);
        box.addItems(liste);
        // The selection has to come before the typed text, because choosing an entry overwrites
        // the edit field.
        box.setCurrentIndex(ausgewaehlt);
        box.setEditText(text);
        QVERIFY(USuchbegriffMerken(&box));
        QCOMPARE(eintraege(box), danach);
        QCOMPARE(box.currentText(), textDanach);
        // Applies only to a new term typed while an entry was selected. In the first row "Beta"
        // has index 1; "Delta" goes in above it, so the same entry is then at index 2 while the
        // edit field still shows "Delta".
        if (ausgewaehlt >= 0 && !liste.contains(text, Qt::CaseInsensitive))
            QCOMPARE(box.currentIndex(), ausgewaehlt + 1); // the selected entry moved down with it
        QVERIFY(!USuchbegriffMerken(nullptr));
    }

    void sortierteListe() {
        // The expected order ignores case and places Ü with U, with the empty text first. A
        // comparison by character code would put "Zwischenlager" before "aussen" and "Überlager"
        // at the very end.
        QStringList typen{"Zwischenlager", "regal", "Überlager", "Boden", "aussen", ""};
        UListeSortieren(typen);
        QCOMPARE(typen, (QStringList{"", "aussen", "Boden", "regal", "Überlager", "Zwischenlager"}));
    }
};

// Every test gets a newly started data module and drops it afterwards, because the tests leave
// rows and in one case even a table constraint behind.
class TestUtilityListenDatenbank : public QObject {
    Q_OBJECT
    std::unique_ptr<StartedDataModule> m_dm;

private slots:
    // Rows added here are global test data: Qt runs each slot of the class once for every one of
    // them, that is once per backend.
    void initTestCase_data() { TervaniTest::backendZeilen(); }
    void init() {
        // The four named slots work on ZConPrv alone. The names are plain strings, so a renamed
        // slot has to be renamed here as well. The extra parentheses keep the commas of the list
        // from splitting the macro argument.
        TERVANI_NUR_PRIVATE_DATENBANK((QStringList{"suchbegriffeZwanzigGespeichertUndInReihenfolgeGeladen",
                                                   "suchbegriffeLadenFolgtDerGespeichertenReihenfolge",
                                                   "suchbegriffeSpeichernAllesOderNichts",
                                                   "suchbegriffAufSpaltenbreiteGekuerzt"}));
        TERVANI_DATENMODUL_DER_ZEILE(m_dm);
    }
    void cleanup() { m_dm.reset(); }

    void suchbegriffeZwanzigGespeichertUndInReihenfolgeGeladen() {
        AngemeldeteListe main(QStringLiteral("CmbBoxStammdatenSuchbegriff"));
        // Most recently used first: after 25 searches "Begriff 25" leads.
        for (const QString& b : begriffe(1, 25)) {
            // Typing and remembering stand for one search each; every new term goes to the top of
            // the box.
            main.box->setEditText(b);
            QVERIFY(USuchbegriffMerken(main.box.get()));
        }
        // The box itself is not shortened: all 25 terms stay in it, and the limit of 20 takes
        // effect when the list is saved.
        QCOMPARE(main.box->count(), 25);
        QVERIFY(USuchbegriffeSpeichern(QStringLiteral("Main")));

        // Of 25 terms the newest 20 are kept, so "Begriff 1" to "Begriff 5" fall out. The list is
        // built upwards from 6 and then turned round, because "Begriff 25" is stored in first
        // place.
        QStringList erwartet = begriffe(6, 25);
        std::reverse(erwartet.begin(), erwartet.end());
        QCOMPARE(spalte(DataModuleMain->ZConPrv, "SELECT SUCHBEGRIFF FROM Suchbegriffe WHERE SUCHFELD = :P1 ORDER BY REIHENFOLGE", {"Main"}),
                 erwartet);

        // A new window (after a restart) shows the stored 20; the article
        // selection and the line editor share the history of "Main".
        AngemeldeteListe neu(QStringLiteral("CmbBoxStammdatenSuchbegriff"), {"alt"});
        AngemeldeteListe tabSuch(QStringLiteral("CmbBoxTabSuchStammdatenSuchbegriff"));
        AngemeldeteListe zeilen(QStringLiteral("CmbBoxArtikelwahlStammdatenSuchbegriff"));
        AngemeldeteListe kunde(QStringLiteral("CmbBoxKundenSuchbegriff"), {"Kunde bleibt"});
        // Loading reports success for each of these keys, even for "Unbekannt", which has no list
        // registered in this test.
        for (const char* key : {"Main", "TabSuch", "WarenbewegungenEdit", "Kunde", "Unbekannt"})
            QVERIFY(USuchbegriffeLaden(QLatin1String(key)));
        // The old entry "alt" is gone, so loading replaces the list. The first box is still alive
        // under the same name, but the later registration is the one that gets filled.
        QCOMPARE(eintraege(*neu.box), erwartet);
        QCOMPARE(eintraege(*tabSuch.box), erwartet);
        QCOMPARE(eintraege(*zeilen.box), erwartet);
        QCOMPARE(eintraege(*kunde.box), QStringList()); // no rows stored under "Kunde"
    }

    void suchbegriffeLadenFolgtDerGespeichertenReihenfolge() {
        // Rows written in another order than the list order.
        Db::Connection* prv = DataModuleMain->ZConPrv;
        prv->execute("DELETE FROM Suchbegriffe WHERE SUCHFELD = :P1", {"Auftrag"});
        // The rows are written in alphabetical order, which is also their insertion order. Only
        // sorting by REIHENFOLGE puts "eins" first; both other orders would begin with "drei".
        const std::pair<const char*, int> zeilen[] = {{"drei", 2}, {"eins", 0}, {"vier", 3}, {"zwei", 1}};
        for (const auto& [begriff, platz] : zeilen)
            prv->execute("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF, REIHENFOLGE) VALUES (:P1, :P2, :P3)",
                         {"Auftrag", begriff, platz});
        // The key differs only in case and the row claims place 0 as well. It would turn up in the
        // list if the key were compared without regard to case.
        prv->execute("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF, REIHENFOLGE) VALUES (:P1, :P2, :P3)",
                     {"auftrag", "anderer Schlüssel", 0});
        AngemeldeteListe auftrag(QStringLiteral("CmbBoxAuftragSuchbegriff"));
        QVERIFY(USuchbegriffeLaden(QStringLiteral("Auftrag")));
        QCOMPARE(eintraege(*auftrag.box), (QStringList{"eins", "zwei", "drei", "vier"}));
    }

    void suchbegriffeSpeichernAllesOderNichts() {
        Db::Connection* prv = DataModuleMain->ZConPrv;
        AngemeldeteListe kunde(QStringLiteral("CmbBoxKundenSuchbegriff"), {"Meier", "Schulz"});
        // The first save provides the history that the refused save further down has to leave
        // alone.
        QVERIFY(USuchbegriffeSpeichern(QStringLiteral("Kunde")));
        const QString sql = QStringLiteral("SELECT SUCHBEGRIFF FROM Suchbegriffe WHERE SUCHFELD = :P1 ORDER BY REIHENFOLGE");
        QCOMPARE(spalte(prv, sql, {"Kunde"}), (QStringList{"Meier", "Schulz"}));

        // The database refuses the third term (a rule of the test): nothing
        // of the new list is written and the previous history stays.
        prv->execute("ALTER TABLE Suchbegriffe ADD CONSTRAINT TEST_VERBOTEN CHECK (SUCHBEGRIFF <> 'Verboten')");
        kunde.box->clear();
        // Two acceptable terms come before the refused one. Without a rollback "Neu1" and "Neu2"
        // would stay in the table and the old rows would be gone.
        kunde.box->addItems({"Neu1", "Neu2", "Verboten", "Neu4"});
        // A refusal by the database comes back as false and not as an exception, so the caller has
        // to look at the result.
        QVERIFY(!USuchbegriffeSpeichern(QStringLiteral("Kunde")));
        QCOMPARE(spalte(prv, sql, {"Kunde"}), (QStringList{"Meier", "Schulz"}));
        // The failed save has to close its transaction too; otherwise the statements that follow
        // would still run inside it.
        QVERIFY(!prv->inTransaction());

        // Without its window the key's history is kept as it is.
        UListeAnmelden(QStringLiteral("CmbBoxKundenSuchbegriff"), nullptr);
        // A missing box is not taken for an empty list: the save returns false before any row is
        // deleted.
        QVERIFY(!USuchbegriffeSpeichern(QStringLiteral("Kunde")));
        QCOMPARE(spalte(prv, sql, {"Kunde"}), (QStringList{"Meier", "Schulz"}));

        // A key without a list of its own only loses its rows.
        prv->execute("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF, REIHENFOLGE) VALUES (:P1, :P2, :P3)",
                     {"TabSuch", "verwaist", 0});
        // "TabSuch" shows the history of "Main" and keeps none itself. Its save clears leftover
        // rows under its key and counts as a success, while the rows of "Kunde" stay.
        QVERIFY(USuchbegriffeSpeichern(QStringLiteral("TabSuch")));
        QCOMPARE(spalte(prv, sql, {"TabSuch"}), QStringList());
        QCOMPARE(spalte(prv, sql, {"Kunde"}), (QStringList{"Meier", "Schulz"}));
    }

    // SUCHBEGRIFF holds 255 characters: a longer term is stored cut to that
    // width, never split inside a character, and the rest of the list with it.
    void suchbegriffAufSpaltenbreiteGekuerzt() {
        const QString lang(300, QLatin1Char('x'));
        // One character, but two UTF-16 units in a QString and four bytes in UTF-8, so it shows in
        // which unit the width is counted.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 254 letters and the emoji make 255 characters, although the QString already has 256
        // units at that point. The emoji has to stay whole and only "zz" is cut off.
        const QString grenze = QString(254, QLatin1Char('y')) + emoji + QStringLiteral("zz");
        // 255 umlauts take 510 bytes in UTF-8 and still have to be stored in full, since the limit
        // counts characters and not bytes.
        const QString umlaute(255, QChar(u'ä'));
        AngemeldeteListe main(QStringLiteral("CmbBoxStammdatenSuchbegriff"), {lang, grenze, umlaute, "kurz"});
        QVERIFY(USuchbegriffeSpeichern(QStringLiteral("Main")));
        const QStringList erwartet{lang.left(255), QString(254, QLatin1Char('y')) + emoji, umlaute, "kurz"};
        QCOMPARE(spalte(DataModuleMain->ZConPrv,
                        "SELECT SUCHBEGRIFF FROM Suchbegriffe WHERE SUCHFELD = :P1 ORDER BY REIHENFOLGE", {"Main"}),
                 erwartet);
        AngemeldeteListe neu(QStringLiteral("CmbBoxStammdatenSuchbegriff"));
        QVERIFY(USuchbegriffeLaden(QStringLiteral("Main")));
        // The cut texts also come back from loading, so a saved list and a loaded one agree from
        // then on.
        QCOMPARE(eintraege(*neu.box), erwartet);
    }

    void gruppenUndMengeneinheiten() {
        QComboBox gruppen, einheiten;
        // An entry from before, to show that loading clears the box first.
        einheiten.addItem(QStringLiteral("veraltet"));
        UGruppenLaden(&gruppen);
        UMengeneinheitenLaden(&einheiten);
        // An empty table still gives one entry, the blank one with which a user can choose no
        // value.
        QCOMPARE(eintraege(gruppen), QStringList{""});
        QCOMPARE(eintraege(einheiten), QStringList{""});

        Db::Connection* main = DataModuleMain->ZConMain;
        for (const char* g : {"schrauben", "Muttern", "Ösen", "Dübel"})
            main->execute("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES (:P1)", {g});
        // A stored blank unit must not lead to a second blank entry: the list below has only one.
        main->execute("INSERT INTO ARTIKELMENGENEINHEITEN (MENGENEINHEIT) VALUES (:P1)", {""});
        main->execute("INSERT INTO ARTIKELMENGENEINHEITEN (MENGENEINHEIT) VALUES (:P1)", {"Stück"});
        // The rows were inserted directly through the connection, past the open look-up tables.
        // The drop-downs are filled from those tables, so without a refresh the new rows would be
        // missing.
        DataModuleMain->ZTblGruppe->refresh();
        DataModuleMain->ZTblMengeneinheit->refresh();
        AngemeldeteListe gruppe(QStringLiteral("DBCmbBoxGruppe"));
        AngemeldeteListe einheit(QStringLiteral("DBCmbBoxMengeneinheiten"));
        // Called without a box, the routines fill the ones registered as DBCmbBoxGruppe and
        // DBCmbBoxMengeneinheiten.
        UGruppenLaden();
        UMengeneinheitenLaden();
        QCOMPARE(eintraege(*gruppe.box), (QStringList{"", "Dübel", "Muttern", "Ösen", "schrauben"}));
        QCOMPARE(eintraege(*einheit.box), (QStringList{"", "Stück"}));

        // A closed look-up table leaves the list empty.
        DataModuleMain->ZTblGruppe->close();
        UGruppenLaden(&gruppen);
        // Not even the blank entry is added here, unlike with an open table that has no rows.
        QCOMPARE(gruppen.count(), 0);
        DataModuleMain->ZTblGruppe->open();
    }

    void bemerkungNurEinmalGespeichert() {
        // The five parameters stand for the fields B1 to B5 by position. Empty ones are skipped,
        // so this call writes a single row for B2.
        UWEBemerkungenSpeichern("", "Lieferung beschädigt", "", "", "");
        QCOMPARE(bemerkungen("WE_BEMERKUNGEN"), QStringList{"B2=Lieferung beschädigt"});
        UWEBemerkungenSpeichern("", "Lieferung beschädigt", "", "", "");
        QCOMPARE(bemerkungen("WE_BEMERKUNGEN"), QStringList{"B2=Lieferung beschädigt"});
        // Another field, or another spelling, is another remark.
        UWEBemerkungenSpeichern("Lieferung beschädigt", "lieferung beschädigt", "", "", "Zoll");
        QCOMPARE(bemerkungen("WE_BEMERKUNGEN"), (QStringList{"B1=Lieferung beschädigt", "B2=Lieferung beschädigt",
                                                             "B2=lieferung beschädigt", "B5=Zoll"}));
        // Each kind of movement has a table of its own; receipt remarks do not show up among those
        // for issues.
        QCOMPARE(bemerkungen("WA_BEMERKUNGEN"), QStringList());

        UWABemerkungenSpeichern("", "", "Express", "", "");
        QCOMPARE(bemerkungen("WA_BEMERKUNGEN"), QStringList{"B3=Express"});

        // The transfer remarks come from the main window's five boxes.
        AngemeldeteListe b1(QStringLiteral("CmbBoxWarenumbuchungBemerkungen"));
        AngemeldeteListe b4(QStringLiteral("CmbBoxWarenumbuchungBemerkungen4"));
        b1.box->setEditText(QStringLiteral("Umlagerung"));
        b4.box->setEditText(QStringLiteral("Inventur"));
        // Takes no parameters and reads the edit texts of the registered boxes. The name without a
        // number is B1 and the one ending in 4 is B4; the three boxes not registered here add no
        // rows.
        UWUBemerkungenSpeichern();
        QCOMPARE(bemerkungen("WU_BEMERKUNGEN"), (QStringList{"B1=Umlagerung", "B4=Inventur"}));

        // A remark longer than the column reaches the caller as an error.
        QVERIFY_THROWS_EXCEPTION(Db::DatabaseError, UWABemerkungenSpeichern(QString(31, QLatin1Char('x')), "", "", "", ""));
    }

    void bemerkungenLaden() {
        Db::Connection* main = DataModuleMain->ZConMain;
        // Includes a blank remark, which must not double the blank entry that heads the list in
        // any case.
        for (const char* b : {"zoll", "Avis", ""})
            main->execute("INSERT INTO WU_BEMERKUNGEN (WELCHES_FELD, BEMERKUNG) VALUES ('B2', :P1)", {b});
        QComboBox box;
        box.addItem(QStringLiteral("alt"));
        UBemerkungenLaden(&box, QStringLiteral("WU_BEMERKUNGEN"), QStringLiteral("B2"));
        QCOMPARE(eintraege(box), (QStringList{"", "Avis", "zoll"}));
        // The table name is accepted in any letter case. No remark is stored for B3, so only the
        // blank entry remains and the entries of B2 are gone.
        UBemerkungenLaden(&box, QStringLiteral("wu_bemerkungen"), QStringLiteral("B3"));
        QCOMPARE(eintraege(box), QStringList{""});
        // The routine borrows ZQueryVar1 and has to hand it back closed and without a statement,
        // ready for the next borrower.
        QVERIFY(!DataModuleMain->ZQueryVar1->active());
        QVERIFY(DataModuleMain->ZQueryVar1->sql().isEmpty());
    }

    // The table name becomes part of the statement, so it is checked against the three remark
    // tables first. Any other name gives an empty box and no exception.
    void bemerkungenLadenNurAusDenDreiTabellen_data() {
        QTest::addColumn<QString>("tabelle");
        QTest::newRow("other table") << "Stammdaten";
        QTest::newRow("statement in the name") << "WE_BEMERKUNGEN WHERE 1=1 OR WELCHES_FELD";
        QTest::newRow("empty") << "";
    }
    void bemerkungenLadenNurAusDenDreiTabellen() {
        QFETCH(QString, tabelle);
        QComboBox box;
        box.addItem(QStringLiteral("alt"));
        UBemerkungenLaden(&box, tabelle, QStringLiteral("B1"));
        // Zero entries tell a refused name from a known table without remarks, which would give
        // the one blank entry.
        QCOMPARE(box.count(), 0);
        QVERIFY(DataModuleMain->ZQueryVar1->sql().isEmpty());
    }
};

// Runs both classes from one program. The .moc include below belongs to both, as their Q_OBJECT
// declarations are in this source file.
TERVANI_TEST_MAIN_ALL(TestUtilityListen, TestUtilityListenDatenbank)
#include "tst_utilitylisten.moc"
