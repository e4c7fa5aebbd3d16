// The article columns: one declared list of the 62 columns of Stammdaten,
// from which the article list's select is built, and the main window's base
// select, a fixed text of its own spelling, which must name the same columns.

#include "datamodule/ArtikelSpalten.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "TestMain.h"

namespace {

// The column names between "Select" and "from" of a select text, upper case.
QStringList spaltenDerAuswahl(const QString& sql) {
    static const QRegularExpression muster(QStringLiteral("^\\s*select\\s+(.*)\\s+from\\s+Stammdaten\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = muster.match(sql);
    if (!m.hasMatch()) return {};
    QStringList namen;
    for (const QString& teil : m.captured(1).split(u','))
        namen << teil.trimmed().toUpper();
    return namen;
}

} // namespace

class ArtikelSpaltenTest : public QObject {
    Q_OBJECT
private slots:
    void declaredListHasTheSixtyTwoColumns() {
        const QStringList spalten = UArtikelSpalten();
        QCOMPARE(spalten.size(), 62);
        QCOMPARE(QSet<QString>(spalten.begin(), spalten.end()).size(), 62);
        QCOMPARE(spalten.first(), QStringLiteral("ARTIKELNUMMER"));
        QCOMPARE(spalten.last(), QStringLiteral("LIEFERANT_NR"));
        QCOMPARE(UArtikelSpaltenText(), spalten.join(QStringLiteral(", ")));
    }

    void baseSelectNamesTheSameColumns() {
        const QStringList grund = spaltenDerAuswahl(QString::fromLatin1(StammdatenGrundSelectText));
        const QStringList deklariert = UArtikelSpalten();
        QCOMPARE(grund.size(), 62);
        const QSet<QString> a(grund.begin(), grund.end()), b(deklariert.begin(), deklariert.end());
        QCOMPARE(a.size(), 62);
        QCOMPARE(a - b, QSet<QString>());
        QCOMPARE(b - a, QSet<QString>());
    }

    // The base select is a text of its own: its spelling and blanks stay.
    void baseSelectKeepsItsText() {
        const QString text = QString::fromLatin1(StammdatenGrundSelectText);
        QVERIFY(text.startsWith(QStringLiteral("Select Artikelnummer, Artikelbezeichnung1,Artikelbezeichnung2,")));
        QVERIFY(text.contains(QStringLiteral("Vorlage_Grund, Lagerbestand_Paletten, Verpackungseinheit_Paletten, ")));
        QVERIFY(text.endsWith(QStringLiteral("Gewicht_kg, Memo  from Stammdaten ")));
    }
};

TERVANI_TEST_MAIN(ArtikelSpaltenTest)
#include "tst_artikelspalten.moc"
