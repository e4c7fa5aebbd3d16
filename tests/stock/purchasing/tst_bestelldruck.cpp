// Printing the order list as purchase orders, rendered to a file: one
// document per supplier with its own header, page and position numbers; a
// row that does not fit repeats on the next page with its position; the
// question about lines without supplier, also before the designer.
#include "BestellFixture.h"
#include "TestMain.h"

#include "purchasing/BestellwesenFormular.h"
#include "reports/ReportsBereich.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"

#include "dialogs/Dialogs.h"
#include "report/OutputService.h"

#include <QRegularExpression>
#include <memory>

using namespace BestellFixture;
using TervaniTest::DataModuleWithDialogs;
using TervaniTest::meldung;

namespace {

// The rows of a page as "position article": the position column stands right
// before the article number.
QStringList positionen(const QString& seite) {
    static const QRegularExpression artikel(QStringLiteral("^[A-Z]\\d+$"));
    const QStringList zeilen = seite.split(QLatin1Char('\n'));
    QStringList p;
    for (int i = 1; i < zeilen.size(); ++i)
        if (artikel.match(zeilen[i]).hasMatch()) p << zeilen[i - 1] + QLatin1Char(' ') + zeilen[i];
    return p;
}

} // namespace

class TestBestelldruck : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_start;
    std::unique_ptr<TBestellwesenFormular> m_f;
    std::unique_ptr<Report::FileOutput> m_ausgabe;

    Dlg::ScriptedDialogs& dialoge() { return *m_start.dialoge; }

    QStringList seiten() {
        return m_ausgabe->previews.isEmpty() ? QStringList() : m_ausgabe->previews.last().pageTexts;
    }

private slots:
    void init() {
        m_start.start();
        if (QTest::currentTestFailed()) return;
        anlegen();
        DruckdialogZeigen = false;
        m_ausgabe = std::make_unique<Report::FileOutput>(m_start.dm->path() + QStringLiteral("/out"));
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang());
        m_f = std::make_unique<TBestellwesenFormular>();
    }
    void cleanup() {
        m_f.reset();
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
        m_ausgabe.reset();
        m_start.finish();
    }

    // A, A, A, B, B: positions 1-3, then B on a page of its own with page
    // number 1, its header and positions 1-2.
    void einDokumentJeLieferant() {
        zeile("B1", 1, QStringLiteral("Beta AG"), 2);
        for (const char* a : {"A1", "A2", "A3"}) zeile(QLatin1String(a), 2);
        zeile("B2", 1, QStringLiteral("Beta AG"), 2);
        m_f->Bestellungen_Drucken_Steuerung(0);
        QVERIFY2(dialoge().shown().isEmpty(), qPrintable(dialoge().texts().join('\n')));
        const QStringList s = seiten();
        QCOMPARE(s.size(), 2);
        QCOMPARE(positionen(s[0]), (QStringList{"1 A1", "2 A2", "3 A3"}));
        QCOMPARE(positionen(s[1]), (QStringList{"1 B1", "2 B2"}));
        QVERIFY(s[0].contains("Alpha GmbH") && !s[0].contains("Beta AG"));
        QVERIFY(s[1].contains("Beta AG") && !s[1].contains("Alpha GmbH"));
        for (const QString& seite : s) QVERIFY2(seite.contains("Seite 1"), qPrintable(seite));
        QCOMPARE(m_f->Position, 3);
        QVERIFY(!DataModuleMain->ZQueryVar1->active());
    }

    // Supplier 0 under two names: one document per name.
    void lieferantNullZweiNamen() {
        zeile("A1", 1, QStringLiteral("Xaver"), 0);
        zeile("A2", 1, QStringLiteral("Yvonne"), 0);
        zeile("A3", 1, QStringLiteral("Xaver"), 0);
        m_f->Bestellungen_Drucken_Steuerung(0);
        const QStringList s = seiten();
        QCOMPARE(s.size(), 2);
        QCOMPARE(positionen(s[0]), (QStringList{"1 A1", "2 A3"}));
        QCOMPARE(positionen(s[1]), (QStringList{"1 A2"}));
        QVERIFY(s[1].contains("Yvonne"));
    }

    // A full page: the row that did not fit opens the next page with its own
    // position; every position is printed once; the page number goes on.
    void seiteVoll() {
        for (int i = 1; i <= 120; ++i) zeile(QStringLiteral("A%1").arg(i), 1);
        m_f->Bestellungen_Drucken_Steuerung(0);
        const QStringList s = seiten();
        QVERIFY2(s.size() >= 2, "the list fills more than one page");
        QStringList alle;
        for (const QString& seite : s) alle += positionen(seite);
        QCOMPARE(alle.size(), 120);
        QSet<QString> artikel;
        for (int i = 0; i < 120; ++i) {
            QCOMPARE(alle[i].section(' ', 0, 0), QString::number(i + 1));
            artikel.insert(alle[i].section(' ', 1));
        }
        QCOMPARE(artikel.size(), 120);
        QVERIFY(s[1].contains("Seite 2"));
        QVERIFY(s[1].contains("Alpha GmbH"));
    }

    // Lines without supplier: 174 first, also before the designer; No stops.
    void ohneLieferant() {
        zeile("A1", 1, QString(), 0);
        dialoge().answer(Dlg::No);
        m_f->Bestellungen_Drucken_Steuerung(1);
        QCOMPARE(dialoge().texts(), QStringList{meldung(174)});
        QVERIFY(m_ausgabe->designs.isEmpty());
        dialoge().answer(Dlg::Yes);
        m_f->Bestellungen_Drucken_Steuerung(1);
        QCOMPARE(m_ausgabe->designs.size(), 1);
        QCOMPARE(m_ausgabe->designs[0].title, QStringLiteral("Title"));
        QVERIFY(m_ausgabe->designs[0].projectPath.endsWith("Bestell.lst"));
        QVERIFY(m_ausgabe->designs[0].variables.contains("LieferantName1", Qt::CaseInsensitive));
        QVERIFY(m_ausgabe->designs[0].fields.contains("Position", Qt::CaseInsensitive));
        QVERIFY(m_ausgabe->previews.isEmpty());
    }

    // The button: an empty list is refused; else 163 and the print.
    void knopf() {
        m_f->FormActivate();
        m_f->SpeedBtnBestellungenDruckenClick();
        QCOMPARE(dialoge().texts(), QStringList{meldung(152)});
        zeile("A1", 1);
        DataModuleMain->ZQueryPrvBestell->refresh();
        dialoge().answer(Dlg::Yes);
        m_f->SpeedBtnBestellungenDruckenClick();
        QCOMPARE(dialoge().texts().last(), meldung(163));
        QCOMPARE(m_ausgabe->previews.size(), 1);
    }
};

TERVANI_TEST_MAIN(TestBestelldruck)
#include "tst_bestelldruck.moc"
