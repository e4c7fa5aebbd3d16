// The look-up table editor of the settings form on a fresh installation: the
// 18 tables and nothing else, deleting a value, the in-use check of a
// location type against the whole article list.
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "articles/ArtikelSeitenSteuerung.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Meldungen.h"
#include "settings/EinstellungenFormular.h"

using namespace TervaniTest;

using TervaniTest::meldung;

namespace {

// The article list as the main window offers it: filtered until switched off.
class FakeArtikelliste : public TArtikellistenSicht {
public:
    // Set by a test and cleared when the filter is switched off; ausgeschaltet counts the
    // switch-offs, so a test can tell one from none.
    bool gefiltert = false;
    int ausgeschaltet = 0;
    void RadioGrpStammdatenSuchmodusClick() override {}
    void SpeedBtnSuchenClick() override {}
    void SpeedBtnSortierungClick() override {}
    bool filterAktiv() const override { return gefiltert; }
    // The current article number is read before the SQL changes, because reopening loses the row
    // position; locate() then returns to that article. Without it the test that expects A3 could
    // end on another one.
    void SpeedBtnStammdatenAllesZeigenClick() override {
        gefiltert = false;
        ++ausgeschaltet;
        Db::Query* liste = DataModuleMain->ZQueryMain;
        const QString artikel = liste->value(QStringLiteral("ARTIKELNUMMER")).toString();
        liste->setSql(QStringLiteral("SELECT * FROM Stammdaten ORDER BY ARTIKELNUMMER"));
        liste->open();
        liste->locate(QStringLiteral("ARTIKELNUMMER"), artikel);
    }
};

// Runs the data set to its end and does not restore the cursor, so a caller that needs a certain
// row must find it again afterwards.
QStringList werte(Db::Dataset* ds, const char* spalte) {
    QStringList out;
    ds->first();
    for (; !ds->eof(); ds->next()) out << ds->value(QLatin1String(spalte)).toString();
    return out;
}

int anzahl(const QString& sql, const QVariantList& werte = {}) {
    return ersterWert(*DataModuleMain->ZConMain, sql, werte).toInt();
}

} // namespace

class TestNachschlagetabellen : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedDataModule> m_dm;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    std::unique_ptr<TEinstellungenFormular> m_form;
    FakeArtikelliste m_liste;

    // The click handler is called by hand after the index is set. A failed QVERIFY leaves just
    // this helper, and the calling test runs on.
    void tabelleWaehlen(int item) {
        m_form->RadioGrpWelcheTabelle->setItemIndex(item);
        m_form->RadioGrpWelcheTabelleClick();
        QVERIFY(DataModuleMain->ZQueryVar4->active());
    }
    // Deletion works on the current row, so callers wrap this in QVERIFY: false means the value
    // wasn't found and another row could go.
    bool aufWert(const char* spalte, const QString& wert) {
        return DataModuleMain->ZQueryVar4->locate(QLatin1String(spalte), wert);
    }

private slots:
    // Items run from 0 to 17, which makes 18 tables; 18 and -1 lie just outside and give null. A
    // remark table is picked together with a key, item 4 being WE_BEMERKUNGEN with "B2".
    void tabellen() {
        QCOMPARE(UNachschlagetabelleVon(0)->tabelle, QStringLiteral("ARTIKELGRUPPEN"));
        QCOMPARE(UNachschlagetabelleVon(2)->tabelle, QStringLiteral("LAGERORTTYP"));
        QCOMPARE(UNachschlagetabelleVon(4)->tabelle, QStringLiteral("WE_BEMERKUNGEN"));
        QCOMPARE(UNachschlagetabelleVon(4)->schluessel, QStringLiteral("B2"));
        QCOMPARE(UNachschlagetabelleVon(8)->tabelle, QStringLiteral("WA_BEMERKUNGEN"));
        QCOMPARE(UNachschlagetabelleVon(17)->tabelle, QStringLiteral("WU_BEMERKUNGEN"));
        QCOMPARE(UNachschlagetabelleVon(17)->schluessel, QStringLiteral("B5"));
        QVERIFY(!UNachschlagetabelleVon(18) && !UNachschlagetabelleVon(-1));
        // Without a key the statement has no WHERE and sorts by the value column; with one, the
        // key is left to the parameter P1 and not written into the text.
        QCOMPARE(UNachschlageSql("LAGERORTTYP", ""), QStringLiteral("SELECT * FROM LAGERORTTYP ORDER BY LAGERORTTYP"));
        QCOMPARE(UNachschlageSql("WA_BEMERKUNGEN", "B3"),
                 QStringLiteral("SELECT * FROM WA_BEMERKUNGEN WHERE WELCHES_FELD = :P1 ORDER BY BEMERKUNG"));
        // Nothing outside the list: another table, a key where none belongs, another key.
        for (const auto& [t, k] : {std::pair{"Stammdaten", ""}, {"ARTIKELGRUPPEN", "B1"}, {"WE_BEMERKUNGEN", "B6"}, {"WE_BEMERKUNGEN", ""}, {"lagerorttyp", ""}})
            QVERIFY2(UNachschlageSql(QLatin1String(t), QLatin1String(k)).isEmpty(), t);
    }

    void init() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        Db::Connection& con = *DataModuleMain->ZConMain;
        // "Regal-Hoch" is longer than the table's "regal" and differs in letter case, yet has to
        // count as using it. No article requires "Boden", so that type can be deleted.
        for (const auto& [nr, typ] : {std::pair{"A1", "Regal-Hoch"}, {"A2", ""}, {"A3", "Kühl"}})
            con.execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ERFORD_LAGERORTTYP) "
                                       "VALUES (?, ?, ?)"),
                        {QLatin1String(nr), QStringLiteral("Artikel"), QString::fromUtf8(typ)});
        for (const char* typ : {"regal", "Boden"})
            con.execute(QStringLiteral("INSERT INTO LAGERORTTYP (LAGERORTTYP) VALUES (?)"), {QLatin1String(typ)});
        con.execute(QStringLiteral("INSERT INTO ARTIKELGRUPPEN (GRUPPE) VALUES (?)"), {QStringLiteral("Schrauben")});
        // The same remark stands under two fields, so a deletion by text alone would show as a
        // lost "B1" row.
        for (const char* feld : {"B1", "B2"})
            con.execute(QStringLiteral("INSERT INTO WE_BEMERKUNGEN (WELCHES_FELD, BEMERKUNG) VALUES (?, ?)"),
                        {QLatin1String(feld), QStringLiteral("Palette defekt")});
        // The casts give the list one element type. The rows were inserted over the connection,
        // past these data sets, so they have to read again.
        for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryMain),
                                static_cast<Db::Dataset*>(DataModuleMain->ZTblErfLagerorttyp),
                                static_cast<Db::Dataset*>(DataModuleMain->ZTblGruppe)})
            ds->refresh();
        // A3 is not the first article by number, so a list that falls back to its first row is
        // noticed.
        DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A3"));
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
        m_form = std::make_unique<TEinstellungenFormular>();
        m_liste = FakeArtikelliste();
        TEreignisse::instanz().sichtAnmelden(&m_liste);
    }
    void cleanup() {
        // Signed off first, while the form and data module still exist, and so that the next
        // init() doesn't register the same address twice.
        TEreignisse::instanz().sichtAbmelden(&m_liste);
        m_form.reset();
        m_dialoge.reset();
        m_dm.reset();
    }

    // Every article's required type counts, longer ones and other letter case
    // too; the filter goes, the list stays on its article.
    void lagerorttypVergeben() {
        m_liste.gefiltert = true;
        tabelleWaehlen(2);
        QVERIFY(aufWert("LAGERORTTYP", "regal"));
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QCOMPARE(m_dialoge->shown().last().text, meldung(752));
        QCOMPARE(m_dialoge->shown().last().kind, Dlg::Kind::Information);
        QCOMPARE(anzahl("SELECT COUNT(*) FROM LAGERORTTYP WHERE LAGERORTTYP = 'regal'"), 1);
        QCOMPARE(m_liste.ausgeschaltet, 1);
        QVERIFY(!m_liste.filterAktiv());
        QCOMPARE(DataModuleMain->ZQueryMain->value("ARTIKELNUMMER").toString(), QStringLiteral("A3"));
        // Controls switched off during the check must be on again, or the views would stop
        // following the query.
        QVERIFY(!DataModuleMain->ZQueryMain->controlsDisabled());
    }

    // An unused type goes from the table and from the location form's drop-down.
    void lagerorttypFrei() {
        QVERIFY(werte(DataModuleMain->ZTblErfLagerorttyp, "LAGERORTTYP").contains("Boden"));
        tabelleWaehlen(2);
        QVERIFY(aufWert("LAGERORTTYP", "Boden"));
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QCOMPARE(anzahl("SELECT COUNT(*) FROM LAGERORTTYP"), 1);
        // The drop-down and the editor use two data sets, and both must have dropped the row
        // without a refresh from the test.
        QCOMPARE(werte(DataModuleMain->ZTblErfLagerorttyp, "LAGERORTTYP"), QStringList{"regal"});
        QCOMPARE(werte(DataModuleMain->ZQueryVar4, "LAGERORTTYP"), QStringList{"regal"});
        QCOMPARE(m_liste.ausgeschaltet, 0);
    }

    // A group in use goes without a check; "No" keeps it.
    void gruppe() {
        tabelleWaehlen(0);
        m_dialoge->answer(Dlg::No);
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QCOMPARE(anzahl("SELECT COUNT(*) FROM ARTIKELGRUPPEN"), 1);
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QCOMPARE(anzahl("SELECT COUNT(*) FROM ARTIKELGRUPPEN"), 0);
        QVERIFY(DataModuleMain->ZTblGruppe->isEmpty());
    }

    // The remark histories are held per field; the key column is not shown.
    void bemerkungJeFeld() {
        tabelleWaehlen(4);
        QVERIFY(!DataModuleMain->ZQueryVar4->findField("WELCHES_FELD")->visible());
        // Both fields hold this text, so a single entry shows that item 4 lists the "B2" row
        // alone.
        QCOMPARE(werte(DataModuleMain->ZQueryVar4, "BEMERKUNG"), QStringList{"Palette defekt"});
        m_dialoge->answer(Dlg::Yes);
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QCOMPARE(anzahl("SELECT COUNT(*) FROM WE_BEMERKUNGEN WHERE WELCHES_FELD = 'B2'"), 0);
        QCOMPARE(anzahl("SELECT COUNT(*) FROM WE_BEMERKUNGEN WHERE WELCHES_FELD = 'B1'"), 1);
    }

    // An empty table: no question, nothing happens.
    void leereTabelle() {
        tabelleWaehlen(1);
        QVERIFY(DataModuleMain->ZQueryVar4->isEmpty());
        // No answer is laid ready; an empty shown() proves that not even a question came up.
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QVERIFY(m_dialoge->shown().isEmpty());
    }

    // A table outside the list is not opened; closing releases the query and
    // the next showing opens the chosen table again.
    void oeffnenUndFreigeben() {
        // There is no SQL for this name, as tabellen() checks, and the form must answer with a
        // message and a closed query.
        QVERIFY(!m_form->NachschlagetabelleOeffnen(QStringLiteral("Stammdaten"), QString()));
        QCOMPARE(m_dialoge->shown().last().text, QStringLiteral("Tabelle konnte nicht geöffnet werden."));
        QVERIFY(!DataModuleMain->ZQueryVar4->active());
        tabelleWaehlen(3);
        m_form->FormClose();
        QVERIFY(!DataModuleMain->ZQueryVar4->active());
        QVERIFY(DataModuleMain->ZQueryVar4->sql().isEmpty());
        // The item is not chosen again: 3 is still set from before the closing, and its key "B1"
        // comes back in P1.
        m_form->FormActivate();
        QCOMPARE(DataModuleMain->ZQueryVar4->param("P1").toString(), QStringLiteral("B1"));
    }

    // Rows another borrower put into the scratch query are not deleted.
    void fremdeAbfrage() {
        tabelleWaehlen(0);
        Db::Query* q = DataModuleMain->ZQueryVar4;
        q->close();
        // The radio group still says article groups while the query now holds articles, so
        // deleting its current row would hit an article. The click must notice the change and do
        // nothing, which leaves the three from init().
        q->setSql(QStringLiteral("SELECT * FROM Stammdaten"));
        q->open();
        m_form->SpeedBtnNachschlagetabelleLoeschenClick();
        QVERIFY(m_dialoge->shown().isEmpty());
        QCOMPARE(anzahl("SELECT COUNT(*) FROM Stammdaten"), 3);
    }
};

TERVANI_TEST_MAIN(TestNachschlagetabellen)
#include "tst_nachschlagetabellen.moc"
