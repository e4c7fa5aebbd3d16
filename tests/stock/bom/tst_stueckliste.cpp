// Bills of materials over a started data module: saving a component, the
// sums, copying a list to another finished part, and the window's navigator
// through a fake line editor.
#include "TestMain.h"
#include "StartedDataModule.h"

#include "bom/StuecklisteRegeln.h"
#include "bom/StuecklistenEditorAnbindung.h"
#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "bookings/editor/WarenbewegungenEditWerte.h"
#include "bom/StuecklistenFormular.h"
#include "routines/Meldungen.h"

#include <QSqlQuery>

using TervaniTest::meldung;

namespace {

Db::Connection& con() { return *DataModuleMain->ZConMain; }

QVariant wert(const QString& sql, const QVariantList& werte = {}) {
    QSqlQuery q(con().database_());
    q.prepare(sql);
    for (const QVariant& w : werte) q.addBindValue(w);
    if (!q.exec() || !q.next()) return {};
    return q.value(0);
}

int komponenten(const char* fertigteil) {
    return wert(QStringLiteral("SELECT COUNT(*) FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ?"), {QString::fromLatin1(fertigteil)}).toInt();
}

TKomponentenzeile zeile(const char* artikel, const char* menge, const char* lager = "1", const char* ort = "R1") {
    TKomponentenzeile z;
    z.artikelnummer = QString::fromLatin1(artikel);
    z.menge = QString::fromLatin1(menge);
    z.lager = QString::fromLatin1(lager);
    z.lagerort = QString::fromLatin1(ort);
    return z;
}

} // namespace

// F1 holds K1 (4, VK 5 per 10), K2 and K4 (no sales price) and KX, whose
// article is gone; F2 and F3 have no list.
class TestStueckliste : public QObject {
    Q_OBJECT

    std::unique_ptr<TervaniTest::StartedDataModule> m_dm;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialoge;
    std::unique_ptr<TStuecklistenFormular> m_f;

    void fertigteil(const char* nr) { QVERIFY(DataModuleMain->ZQueryMainStckliste->locate(QStringLiteral("ARTIKELNUMMER"), QString::fromLatin1(nr))); }

private slots:
    void init() {
        m_dm = std::make_unique<TervaniTest::StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        m_dialoge = std::make_unique<Dlg::ScriptedDialogs>();
        const QList<QVariantList> artikel{{"F1", "Tisch", "G", 0.0, 0.0}, {"F2", "Stuhl", "G", 0.0, 0.0}, {"F3", "Bank", "G", 0.0, 0.0}, {"K1", "Platte", "H", 5.0, 10.0}, {"K2", "Bein", "H", 0.0, 0.0}, {"K3", "Leim", "H", 2.0, 0.0}, {"K4", "Dübel", "H", 0.0, 0.0}};
        for (const QVariantList& a : artikel)
            con().execute(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, VK_EURO, "
                                         "VERPACKUNGSEINHEIT) VALUES (?, ?, ?, ?, ?)"),
                          a);
        for (const QVariantList& k : QList<QVariantList>{{"K1", 4.0}, {"K2", 1.0}, {"K4", 1.0}, {"KX", 2.0}})
            con().execute(QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_MENGE, KOMP_LAGER, "
                                         "KOMP_LAGERORT) VALUES ('F1', ?, ?, 1, 'R1')"),
                          k);
        DataModuleMain->ZQueryMain->refresh();
        QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("F1")));
        m_f = std::make_unique<TStuecklistenFormular>();
        m_f->FormActivate();
    }
    void cleanup() {
        UStuecklistenEditorAnmelden({});
        if (m_dialoge) QVERIFY2(m_dialoge->unexpected().isEmpty(), qPrintable(m_dialoge->unexpected().join('\n')));
        m_f.reset();
        m_dialoge.reset();
        m_dm.reset();
    }

    // The window stands on the main window's article; the labels and the
    // finished part follow every move of the list.
    void folgtDerListe() {
        QCOMPARE(StuecklisteFertigteil, QStringLiteral("F1"));
        QCOMPARE(m_f->LblArtikelbezeichnung1->text(), QStringLiteral("Tisch"));
        fertigteil("F2");
        QCOMPARE(StuecklisteFertigteil, QStringLiteral("F2"));
        QCOMPARE(m_f->LblArtikelnummer->text(), QStringLiteral("F2"));
        QVERIFY(DataModuleMain->ZQueryStckliste->isEmpty());
    }

    // A component without an article is not listed but stays in the table.
    void ohneArtikelVerborgen() {
        QCOMPARE(DataModuleMain->ZQueryStckliste->recordCount(), 3);
        QCOMPARE(komponenten("F1"), 4);
    }

    // K1 adds 5 × 4 / 10 = 2,00; two components without a price warn once.
    void summen() {
        m_f->SpeedBtnStuecklisteSummierenClick();
        QCOMPARE(m_f->PanMessages->text(), QStringLiteral("Summen: Menge: 6 /  VK/Euro: 2,00 € (Fehlende VK) "));
        QCOMPARE(DataModuleMain->ZQueryStckliste->recNo(), 1);
    }

    // Saving a component the list holds changes its row; descriptions and
    // group come from the article; a faulty line writes nothing.
    void speichern() {
        TKomponentenzeile z = zeile("K1", "7", "2", "R2");
        z.bemerkungen[0] = QStringLiteral("neu");
        QVERIFY(UKomponenteSpeichern(con(), QStringLiteral("F1"), z));
        QCOMPARE(komponenten("F1"), 4);
        const QString k1 = QStringLiteral("SELECT %1 FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = 'F1' AND KOMP_ARTNUMMER = 'K1'");
        QCOMPARE(wert(k1.arg("KOMP_MENGE")).toDouble(), 7.0);
        QCOMPARE(wert(k1.arg("KOMP_LAGERORT")).toString(), QStringLiteral("R2"));
        QCOMPARE(wert(k1.arg("KOMP_BEMERKUNG1")).toString(), QStringLiteral("neu"));
        QCOMPARE(wert(k1.arg("KOMP_ARTBEZEICHNUNG1")).toString(), QStringLiteral("Platte"));
        QCOMPARE(wert(k1.arg("DATUM")).toDateTime().date(), QDate::currentDate());
        QVERIFY(UKomponenteSpeichern(con(), QStringLiteral("F1"), zeile("K3", "1,5")));
        QCOMPARE(komponenten("F1"), 5);
        QVERIFY(!UKomponenteSpeichern(con(), QStringLiteral("F1"), zeile("K1", "abc")));
        QVERIFY(!UKomponenteSpeichern(con(), QStringLiteral("F1"), zeile("F1", "1")));
        QCOMPARE(wert(k1.arg("KOMP_MENGE")).toDouble(), 7.0);
        QCOMPARE(komponenten("F1"), 5);
    }

    // "Kopieren" once, "Einfügen" into two empty parts; a part with a list
    // gets 1503; every row of the source comes along.
    void einfuegen() {
        m_f->SpeedBtnStuecklisteKopierenClick();
        QVERIFY(m_f->SpeedBtnStuecklisteEinfuegen->isEnabled());
        for (const char* ziel : {"F2", "F3"}) {
            fertigteil(ziel);
            m_dialoge->answer(Dlg::Yes);
            m_f->SpeedBtnStuecklisteEinfuegenClick();
            QCOMPARE(komponenten(ziel), 4);
        }
        QCOMPARE(wert(QStringLiteral("SELECT AD_USER FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = 'F2' AND KOMP_ARTNUMMER = 'K1'")).toString(), QString());
        m_f->SpeedBtnStuecklisteEinfuegenClick();
        QCOMPARE(m_dialoge->texts().last(), meldung(1503));
        QCOMPARE(komponenten("F3"), 4);
    }

    // A list that holds the target as a component is not pasted (643); an
    // empty source copies nothing and reports nothing after the question.
    void einfuegenAbgelehnt() {
        m_f->SpeedBtnStuecklisteKopierenClick();
        fertigteil("K1");
        m_f->SpeedBtnStuecklisteEinfuegenClick();
        QCOMPARE(m_dialoge->texts(), QStringList{meldung(643)});
        QCOMPARE(komponenten("K1"), 0);
        fertigteil("F2");
        m_f->SpeedBtnStuecklisteKopierenClick();
        fertigteil("F3");
        m_dialoge->answer(Dlg::Yes);
        m_f->SpeedBtnStuecklisteEinfuegenClick();
        QCOMPARE(m_dialoge->texts().last(), meldung(1501));
        QCOMPARE(komponenten("F3"), 0);
    }

    // The component navigator through the editor: new (saved only on OK),
    // change (not on Cancel), delete after 1500; its own actions never run.
    void navigator() {
        QList<TEditorAufruf> aufrufe;
        TEditorAntwort antwort = TEditorAntwort::Ok;
        UStuecklistenEditorAnmelden([&](TEditorAufruf a, const QString& fertigteil, TKomponentenzeile& z) {
            aufrufe << a;
            if (fertigteil != QLatin1String("F1")) return TEditorAntwort::Abbrechen;
            if (a == TEditorAufruf::KomponenteAendern) z.menge = QStringLiteral("9");
            else z = zeile("K3", "2");
            return antwort;
        });
        using N = Widgets::TDBNavigator;
        m_f->DBNavStckliste->btnClick(N::Insert);
        QCOMPARE(komponenten("F1"), 5);
        QCOMPARE(DataModuleMain->ZQueryStckliste->state(), Db::State::Browse);
        antwort = TEditorAntwort::Abbrechen;
        QVERIFY(DataModuleMain->ZQueryStckliste->locate(QStringLiteral("KOMP_ARTNUMMER"), QStringLiteral("K1")));
        m_f->DBNavStckliste->btnClick(N::Edit);
        QCOMPARE(wert(QStringLiteral("SELECT KOMP_MENGE FROM Stckliste WHERE KOMP_ARTNUMMER = 'K1'")).toDouble(), 4.0);
        antwort = TEditorAntwort::Anderes;
        m_f->DBNavStckliste->btnClick(N::Edit);
        QCOMPARE(wert(QStringLiteral("SELECT KOMP_MENGE FROM Stckliste WHERE KOMP_ARTNUMMER = 'K1'")).toDouble(), 9.0);
        QCOMPARE(aufrufe, (QList<TEditorAufruf>{TEditorAufruf::NeueKomponente, TEditorAufruf::KomponenteAendern,
                                                TEditorAufruf::KomponenteAendern}));
        QVERIFY(DataModuleMain->ZQueryStckliste->locate(QStringLiteral("KOMP_ARTNUMMER"), QStringLiteral("K2")));
        m_dialoge->answer(Dlg::No);
        m_f->DBNavStckliste->btnClick(N::Delete);
        QCOMPARE(komponenten("F1"), 5);
        m_dialoge->answer(Dlg::Yes);
        m_f->DBNavStckliste->btnClick(N::Delete);
        QCOMPARE(komponenten("F1"), 4);
        QCOMPARE(m_dialoge->texts(), (QStringList{meldung(1500), meldung(1500)}));
        // An empty list: delete asks nothing.
        fertigteil("F2");
        m_f->DBNavStckliste->btnClick(N::Delete);
        QCOMPARE(m_dialoge->texts().size(), 2);
    }

    // The finished-part search moves the list to the picked article.
    void suchen() {
        UStuecklistenEditorAnmelden([](TEditorAufruf a, const QString&, TKomponentenzeile& z) {
            if (a == TEditorAufruf::Fertigteilwahl) z.artikelnummer = QStringLiteral("F3");
            return TEditorAntwort::Abbrechen;
        });
        m_f->SpeedBtnStcklisteSuchenClick();
        QCOMPARE(StuecklisteFertigteil, QStringLiteral("F3"));
    }

    // Through the movement line editor: the flags and exchange fields of each
    // call, and what the form stores from them.
    void mitZeileneditor() {
        TWarenbewegungenEditFormular editor;
        WarenbewegungenEditFormular = &editor;
        UStuecklistenEditorMitZeileneditorAnmelden();
        using N = Widgets::TDBNavigator;
        QStringList gesehen;
        // Finished-part choice: the last pick counts even after Cancel.
        m_dialoge->answerWindow([&](QDialog&) {
            gesehen << QStringLiteral("%1 %2 %3 %4").arg(ZwNurArtikelwahl).arg(ZwNeuerEintrag).arg(ZwAuftragsModus).arg(ScannerImportModus);
            ZwGewaehlteArtikelnummer = QStringLiteral("F2");
            return int(QDialog::Rejected);
        });
        m_f->SpeedBtnStcklisteSuchenClick();
        QCOMPARE(StuecklisteFertigteil, QStringLiteral("F2"));
        QVERIFY(!ZwNurArtikelwahl);
        con().execute(QStringLiteral("UPDATE Stckliste SET KOMP_ARTBEZEICHNUNG1 = 'Platte' WHERE KOMP_ARTNUMMER = 'K1'"));
        fertigteil("F1");
        // Change: the component goes in, the changed quantity comes back.
        QVERIFY(DataModuleMain->ZQueryStckliste->locate(QStringLiteral("KOMP_ARTNUMMER"), QStringLiteral("K1")));
        m_dialoge->answerWindow([&](QDialog&) {
            gesehen << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                           .arg(ZwNurArtikelwahl)
                           .arg(ZwNeuerEintrag)
                           .arg(ScannerImportModus)
                           .arg(ZwVorgang, ZwArtikelnummer, ZwMenge, ZwArtikelbezeichnung1, ZwFertigteil);
            ZwMenge = QStringLiteral("7");
            return int(QDialog::Accepted);
        });
        m_dialoge->answerWindow([&](QDialog&) {
            gesehen << QStringLiteral("neu %1 %2").arg(ZwNeuerEintrag).arg(ZwFertigteil);
            ZwArtikelnummer = QStringLiteral("K3");
            ZwLager = QStringLiteral("1");
            ZwLagerort = QStringLiteral("R2");
            ZwMenge = QStringLiteral("3");
            ZwBemerkung2 = QStringLiteral("oben");
            return int(QDialog::Accepted);
        });
        m_dialoge->answerWindow([](QDialog&) {
            ZwArtikelnummer = QStringLiteral("K2");
            return int(QDialog::Rejected);
        });
        m_f->DBNavStckliste->btnClick(N::Edit);
        m_f->DBNavStckliste->btnClick(N::Insert);
        m_f->DBNavStckliste->btnClick(N::Insert);
        WarenbewegungenEditFormular = nullptr;
        QCOMPARE(gesehen, (QStringList{"1 0 0 4", "0 0 4 S K1 4 Platte F1", "neu 1 F1"}));
        QCOMPARE(wert(QStringLiteral("SELECT KOMP_MENGE FROM Stckliste WHERE KOMP_ARTNUMMER = 'K1'")).toDouble(), 7.0);
        QCOMPARE(wert(QStringLiteral("SELECT KOMP_BEMERKUNG2 FROM Stckliste WHERE KOMP_ARTNUMMER = 'K3' AND KOMP_LAGERORT = 'R2'")).toString(),
                 QStringLiteral("oben"));
        QCOMPARE(komponenten("F1"), 5);
    }
};

TERVANI_TEST_MAIN(TestStueckliste)
#include "tst_stueckliste.moc"
