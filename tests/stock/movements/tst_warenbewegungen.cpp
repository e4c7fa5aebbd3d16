// The movement journal: its statements and sort orders as data, and the
// window over a started data module (embedded Firebird): what each choice,
// filter and sort reads, the date range, the other-article pick, the lists'
// arrangement, the layouts and the eight reports.
#include "TestMain.h"
#include "StartedDataModule.h"

#include "movements/WarenbewegungenAbfragen.h"
#include "movements/WarenbewegungenBereich.h"
#include "movements/WarenbewegungenFormular.h"
#include "reports/ReportSteuerungLiLab.h"
#include "reports/ReportsBereich.h"
#include "events/Registrierung.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "db/Connection.h"
#include "dialogs/Dialogs.h"
#include "report/OutputService.h"
#include "text/WindowsColor.h"

#include <QPainter>

using TervaniTest::StartedDataModule;

namespace {

// Two days in March 2024 and one in July 2023. A filter on March or on the year 2024 keeps the
// first two, the range 1 to 10 March only kTag1. The row counts expected further down rest on
// these distances.
const QDate kTag1(2024, 3, 5), kTag2(2024, 3, 20), kTag3(2023, 7, 1);

// Journal dates are stored as midnight, with the time of day in UHRZEIT. The one-day statements
// compare with `Lieferdatum = :P1`, so a date carrying a time part would not match its own day.
QDateTime um(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Expected messages are looked up by number, so the tests fix which message appears and leave its
// wording to the catalogue.
QString meldungstext(int nummer) { return UMeldungstext(0, nummer); }

} // namespace

// --- the statements as data ------------------------------------------------------------

class WarbewAbfragenTest : public QObject {
    Q_OBJECT
private slots:
    // The first index is the journal (0 Eingang, 1 Ausgang, 2 Umbuch), the second the variant 0 to
    // 9 that the choice of articles and the time filter select.
    void dreissigStatements() {
        const WarbewStatements s = WarbewStatementsBilden();
        QSet<QString> alle;
        for (const auto& tabelle : s)
            for (const QString& t : tabelle) alle << t;
        // The set swallows equal texts, so 30 also proves that no two of the three times ten
        // statements are the same.
        QCOMPARE(alle.size(), 30);
        // Variant 7 reads all articles on one day, so it has no article condition; variant 8 below
        // reads one article over a range and needs both :Artikelnummer and the two bounds.
        QCOMPARE(s[1][7], QStringLiteral("SELECT * FROM Ausgang Join Stammdaten ON Ausgang.Artikelnummer = "
                                         "Stammdaten.Artikelnummer WHERE (Lieferdatum = :P1) ORDER BY "
                                         "Ausgang.Artikelnummer, Ausgang.Lieferdatum, Ausgang.Uhrzeit"));
        QCOMPARE(s[2][8], QStringLiteral("SELECT * FROM Umbuch Join Stammdaten ON Umbuch.Artikelnummer = "
                                         "Stammdaten.Artikelnummer WHERE (Umbuch.Artikelnummer = :Artikelnummer) AND "
                                         "(Umbuchdatum >= :P1) AND (Umbuchdatum <= :P2) ORDER BY Umbuch.Umbuchdatum, "
                                         "Umbuch.Uhrzeit"));
        // Transfers carry their date in Umbuchdatum. A condition or sort taken over from the other
        // two journals would show up as a name containing "Liefer".
        for (const QString& t : s[2]) QVERIFY2(!t.contains(QStringLiteral("Liefer")), qPrintable(t));
    }

    // Choice × filter: the variant, its parameters, and the article from the list.
    void lesenJeWahlUndFilter_data() {
        // The choice is 0 all, 1 current, 2 other article; the filter is 0 off, 1 range, 2 year, 3
        // month, 4 day, 5 today. Variants come in pairs, the even one for a single article and the
        // odd one for all. The pairs run off, month, year, day, range, which is not the filter's
        // order: filter 3 with all articles gives variant 3, filter 2 with all gives variant 5.
        QTest::addColumn<int>("wahl");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("variante");
        QTest::addColumn<QVariantList>("parameter");
        const QDate von(2024, 3, 1), bis(2024, 3, 10), heute = QDate::currentDate();
        QTest::newRow("Alle, Aus") << 0 << 0 << 1 << QVariantList{};
        QTest::newRow("Aktueller, Aus") << 1 << 0 << 0 << QVariantList{};
        // "Other article" uses the same variant as "current article", because both take the number
        // from the article list. The month name "März" has to arrive as the number 3, after the
        // year.
        QTest::newRow("Anderer, Monat") << 2 << 3 << 2 << QVariantList{2024, 3};
        QTest::newRow("Alle, Monat") << 0 << 3 << 3 << QVariantList{2024, 3};
        QTest::newRow("Aktueller, Jahr") << 1 << 2 << 4 << QVariantList{2024};
        QTest::newRow("Alle, Jahr") << 0 << 2 << 5 << QVariantList{2024};
        QTest::newRow("Aktueller, Tag") << 1 << 4 << 6 << QVariantList{von};
        // "Today" has no statement of its own: it reads the day variant with today's date in place
        // of the chosen from-date.
        QTest::newRow("Alle, Heute") << 0 << 5 << 7 << QVariantList{heute};
        QTest::newRow("Aktueller, Zeitraum") << 1 << 1 << 8 << QVariantList{von, bis};
        QTest::newRow("Alle, Zeitraum") << 0 << 1 << 9 << QVariantList{von, bis};
    }
    void lesenJeWahlUndFilter() {
        QFETCH(int, wahl);
        QFETCH(int, filter);
        QFETCH(int, variante);
        QFETCH(QVariantList, parameter);
        const WarbewStatements s = WarbewStatementsBilden();
        // One value set carries every input at once, so a row passes only if its filter picks its
        // own values and leaves the others alone.
        const TWarbewZeit zeit{QDate(2024, 3, 1), QDate(2024, 3, 10), QDate::currentDate(), QStringLiteral("2024"),
                               QStringLiteral("März")};
        for (Journal j : AlleJournale) {
            // The result is empty when a needed input is missing; the last argument is the sort
            // entry, here the first.
            const auto l = WarbewLesen(s, j, ArtikelWahl(wahl), Zeitfilter(filter), zeit, 0);
            QVERIFY(l);
            QCOMPARE(l->sql, WarbewSortiert(s[size_t(j)][size_t(variante)], j, 0));
            // The article number is not among the parameters. This flag says that it comes from
            // the article list, which the window connects as master source.
            QCOMPARE(l->artikelAusListe, wahl != 0);
            QVariantList werte;
            for (int i = 0; i < l->parameter.size(); ++i) {
                // Names must run P1, P2 without a gap, since the statements contain exactly these
                // placeholders.
                QCOMPARE(l->parameter[i].first, QStringLiteral("P%1").arg(i + 1));
                werte << l->parameter[i].second;
            }
            QCOMPARE(werte, parameter);
        }
        // Without a year neither the year nor the month filter can be read, as the month statement
        // takes the year as P1. The other filters must still deliver a statement, because they
        // never look at the year.
        TWarbewZeit ohneJahr = zeit;
        ohneJahr.jahrText.clear();
        const bool jahrNoetig = filter == int(Zeitfilter::Jahr) || filter == int(Zeitfilter::Monat);
        QCOMPARE(!WarbewLesen(s, Journal::Eingang, ArtikelWahl(wahl), Zeitfilter(filter), ohneJahr, 0), jahrNoetig);
    }

    // The fifteen orders: the journal's sort text, and the statement's ORDER
    // BY with each column qualified by its table.
    void sortierungen_data() {
        // The sort text keeps its uneven spelling and spacing ("Artikelnummer", a blank after some
        // commas), while the ORDER BY made from it is in upper case and qualified. The table name
        // is needed because the statements join Stammdaten, which has an ARTIKELNUMMER too;
        // unqualified, the column would be ambiguous.
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<int>("journal");
        QTest::addColumn<QString>("sortierung");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("0 Eingang") << 0 << 0 << "ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"
                                   << "Eingang.ARTIKELNUMMER DESC, Eingang.LIEFERDATUM DESC, Eingang.UHRZEIT DESC";
        QTest::newRow("1 Umbuch") << 1 << 2 << "UMBUCHDATUM Desc,UHRZEIT Desc,ARTIKELNUMMER Desc"
                                  << "Umbuch.UMBUCHDATUM DESC, Umbuch.UHRZEIT DESC, Umbuch.ARTIKELNUMMER DESC";
        QTest::newRow("2 Ausgang") << 2 << 1 << "LAGER Desc,LAGERORT Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"
                                   << "Ausgang.LAGER DESC, Ausgang.LAGERORT DESC, Ausgang.ARTIKELNUMMER DESC, "
                                      "Ausgang.LIEFERDATUM DESC, Ausgang.UHRZEIT DESC";
        // A transfer has two locations, so one entry serves the source and the next one the
        // target: entry 2 sorts by AUSGANGSLAGER, entry 3 by EINGANGSLAGER.
        QTest::newRow("2 Umbuch") << 2 << 2 << "AUSGANGSLAGER Desc,AUSGANGSLAGERORT Desc,Artikelnummer Desc,UMBUCHDATUM Desc,UHRZEIT Desc"
                                  << "Umbuch.AUSGANGSLAGER DESC, Umbuch.AUSGANGSLAGERORT DESC, Umbuch.ARTIKELNUMMER DESC, "
                                     "Umbuch.UMBUCHDATUM DESC, Umbuch.UHRZEIT DESC";
        QTest::newRow("3 Umbuch") << 3 << 2 << "EINGANGSLAGER Desc, EINGANGSLAGERORT Desc, ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"
                                  << "Umbuch.EINGANGSLAGER DESC, Umbuch.EINGANGSLAGERORT DESC, Umbuch.ARTIKELNUMMER DESC, "
                                     "Umbuch.UMBUCHDATUM DESC, Umbuch.UHRZEIT DESC";
        QTest::newRow("4 Eingang") << 4 << 0 << "SACHBEARBEITER Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"
                                   << "Eingang.SACHBEARBEITER DESC, Eingang.ARTIKELNUMMER DESC, Eingang.LIEFERDATUM DESC, "
                                      "Eingang.UHRZEIT DESC";
        QTest::newRow("5 Eingang") << 5 << 0 << "BEMERKUNG Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"
                                   << "Eingang.BEMERKUNG DESC, Eingang.ARTIKELNUMMER DESC, Eingang.LIEFERDATUM DESC, "
                                      "Eingang.UHRZEIT DESC";
        // Entry 5 is the remark without a number. The numbered ones follow, with the entry four
        // above the remark's number: 6 gives BEMERKUNG2, 14 gives BEMERKUNG10.
        QTest::newRow("6 Ausgang") << 6 << 1 << "BEMERKUNG2 Desc,ARTIKELNUMMER Desc,LIEFERDATUM Desc,UHRZEIT Desc"
                                   << "Ausgang.BEMERKUNG2 DESC, Ausgang.ARTIKELNUMMER DESC, Ausgang.LIEFERDATUM DESC, "
                                      "Ausgang.UHRZEIT DESC";
        QTest::newRow("14 Umbuch") << 14 << 2 << "BEMERKUNG10 Desc,ARTIKELNUMMER Desc,UMBUCHDATUM Desc,UHRZEIT Desc"
                                   << "Umbuch.BEMERKUNG10 DESC, Umbuch.ARTIKELNUMMER DESC, Umbuch.UMBUCHDATUM DESC, "
                                      "Umbuch.UHRZEIT DESC";
        // 15 is the first index past the list. It yields an empty sort text, and the statement
        // then loses its ORDER BY altogether instead of keeping the built-in one.
        QTest::newRow("außerhalb") << 15 << 0 << ""
                                   << "";
    }
    void sortierungen() {
        QFETCH(int, eintrag);
        QFETCH(int, journal);
        QFETCH(QString, sortierung);
        QFETCH(QString, orderBy);
        QCOMPARE(WarbewSortierEintraege().size(), 15);
        QCOMPARE(WarbewSortierEintraege()[14], QStringLiteral("Bemerkung10"));
        const Journal j = Journal(journal);
        QCOMPARE(WarbewSortierung(j, eintrag), sortierung);
        // Variant 0 stands for all ten here, as only the part behind " ORDER BY " is exchanged.
        const QString statement = WarbewStatementsBilden()[size_t(journal)][0];
        // The expected text is the statement cut before its own ORDER BY. This fails if the chosen
        // order were appended to the built-in one rather than replacing it.
        const QString rumpf = statement.left(statement.indexOf(QStringLiteral(" ORDER BY ")));
        QCOMPARE(WarbewSortiert(statement, j, eintrag), orderBy.isEmpty() ? rumpf : rumpf + " ORDER BY " + orderBy);
    }

    void jahre() {
        const QStringList j = WarbewJahre(2031);
        QCOMPARE(j.first(), QStringLiteral("1990"));
        QCOMPARE(j.last(), QStringLiteral("2031"));
        // Both ends count: 2031 - 1990 + 1 = 42.
        QCOMPARE(j.size(), 42);
    }
};

// --- the window ----------------------------------------------------------------------------

class WarbewFormularTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedDataModule> m_dm;
    // Collects the printed previews in a folder below the data module's path, so it is created
    // after the data module and released before it.
    std::unique_ptr<Report::FileOutput> m_out;
    std::unique_ptr<Dlg::ScriptedDialogs> m_dialoge;
    std::unique_ptr<TWarenbewegungenFormular> m_f;

    // Writes straight through the connection, past the queries. A view that is already open shows
    // such a row only after it has been read again.
    void ausfuehren(const QString& sql, const QVariantList& werte) { DataModuleMain->ZConMain->execute(sql, werte); }

    // Receipts and issues share these columns, so the same insert fills Ausgang when that table is
    // named. Location and customer are fixed, since no test here tells rows apart by them.
    void eingang(const QString& art, const QDate& d, const QString& zeit, double menge, const QString& bem2 = {},
                 const QString& tabelle = QStringLiteral("Eingang")) {
        ausfuehren(QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, "
                                  "BEMERKUNG2, KUNDENNUMMER) VALUES (?, ?, ?, ?, 1, 'R1', ?, 'K1')")
                       .arg(tabelle),
                   {art, um(d), zeit, menge, bem2});
    }

    // -1 means the view is closed, 0 that it was read and found nothing. The read error test
    // depends on this difference.
    int zeilen(Journal j) const {
        Db::ReadOnlyQuery* q = m_f->sicht(j);
        return q->active() ? q->recordCount() : -1;
    }
    // Walks the window's own view, not a copy, and puts the cursor back on the first row
    // afterwards. The values come in the order in which the grid would show them.
    QStringList spalte(Journal j, const QString& feld) const {
        Db::ReadOnlyQuery* q = m_f->sicht(j);
        QStringList out;
        for (q->first(); !q->eof(); q->next()) out << q->fieldByName(feld).asString();
        q->first();
        return out;
    }
    // Moves the article list itself, which the one-article views follow. A failed QVERIFY leaves
    // only this helper: the test is marked as failed, but its next lines still run.
    void artikel(const QString& nr) { QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), nr)); }
    // Joins the texts of all pages of all previews, so a test can look for a value without knowing
    // its page.
    QString gedruckt() const {
        QStringList alle;
        for (const auto& o : m_out->previews) alle << o.pageTexts;
        return alle.join('\n');
    }

private slots:
    // Runs before every data row, so each row starts with a new database content and a new window.
    // The window comes last: its first read needs the rows in place and A1 as the current article.
    void init() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        // Takes the place of real message boxes, so it must exist before anything that might ask a
        // question.
        m_dialoge = std::make_unique<Dlg::ScriptedDialogs>();
        m_out = std::make_unique<Report::FileOutput>(m_dm->path() + QStringLiteral("/out"));
        WarenbewegungenBereichAnmelden();
        // The stock of 10.5 has a fraction on purpose: the label must show it with a decimal
        // comma.
        ausfuehren(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, LAGERBESTAND) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("G1"), 10.5});
        ausfuehren(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, LAGERBESTAND) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("A2"), QStringLiteral("Mutter"), QStringLiteral("G2"), 5.0});
        // A1 gets four receipts and one issue, A2 one receipt and one transfer. Without a filter
        // this makes 5, 1, 1 rows for all articles and 4, 1, 0 for A1. The remarks are inserted as
        // b, c, a, d, so a sorted result cannot come from the insertion order.
        eingang(QStringLiteral("A1"), kTag1, QStringLiteral("09:00:00"), 1, QStringLiteral("b"));
        eingang(QStringLiteral("A1"), kTag2, QStringLiteral("10:00:00"), 2, QStringLiteral("c"));
        eingang(QStringLiteral("A1"), kTag3, QStringLiteral("08:00:00"), 3, QStringLiteral("a"));
        eingang(QStringLiteral("A2"), kTag1, QStringLiteral("11:00:00"), 4);
        // Dated today, so "today" has one row to find, while the filter on 2024 leaves it out.
        eingang(QStringLiteral("A1"), QDate::currentDate(), QStringLiteral("12:00:00"), 5, QStringLiteral("d"));
        eingang(QStringLiteral("A1"), kTag2, QStringLiteral("12:00:00"), 1, {}, QStringLiteral("Ausgang"));
        ausfuehren(QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, "
                                  "AUSGANGSLAGERORT, EINGANGSLAGER, EINGANGSLAGERORT) VALUES (?, ?, ?, ?, 1, 'R1', 1, 'R2')"),
                   {QStringLiteral("A2"), um(kTag1), QStringLiteral("13:00:00"), 2.0});
        // The articles were inserted past this query; without the refresh the search for A1 in the
        // next line could miss them.
        DataModuleMain->ZQueryMain->refresh();
        artikel(QStringLiteral("A1"));
        // A global that the test owns: cleanup deletes it and sets it back to null, so that no
        // later test meets a dangling pointer.
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang());
        m_f = std::make_unique<TWarenbewegungenFormular>();
        m_f->FormActivate();
    }
    // A box that no test expected fails the test here, even if all its own checks passed. The
    // window is then released first and the data module last, the reverse of init, so nothing
    // outlives the data module it was built on.
    void cleanup() {
        // The pointer is null if init stopped before it created the dialogs.
        if (m_dialoge) QVERIFY2(m_dialoge->unexpected().isEmpty(), qPrintable(m_dialoge->unexpected().join('\n')));
        m_f.reset();
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
        m_out.reset();
        m_dialoge.reset();
        m_dm.reset();
    }

    // The start: current article, no time filter, first sort and report,
    // all lists, the year list up to this year with it selected.
    void anfangszustand() {
        QCOMPARE(m_f->windowTitle(), QStringLiteral("MORVEL Lager 2 - Warenbewegungen"));
        QCOMPARE(m_f->artikelWahl(), ArtikelWahl::Aktueller);
        QCOMPARE(m_f->zeitfilter(), Zeitfilter::Aus);
        QCOMPARE(m_f->CmbBoxWarenbewReport->count(), 8);
        QCOMPARE(m_f->CmbBoxWarenbewReport->itemText(7), QStringLiteral("Warenausgänge: Artikel -> Welche Kunden"));
        QCOMPARE(m_f->CmbBoxWarenbewSortierung->count(), 15);
        QCOMPARE(m_f->CmbBoxWarenbewJahr->itemText(0), QStringLiteral("1990"));
        QCOMPARE(m_f->CmbBoxWarenbewJahr->currentText(), QString::number(QDate::currentDate().year()));
        // The list starts at 1990 and includes this year, hence the year minus 1989.
        QCOMPARE(m_f->CmbBoxWarenbewJahr->count(), QDate::currentDate().year() - 1989);
        QCOMPARE(m_f->CmbBoxWarenbewMonat->count(), 12);
        QCOMPARE(m_f->DateTimePckWarenbew->date(), QDate::currentDate());
        QVERIFY(!m_f->DBLkupCmbBoxArtikelnummern->isEnabled());
        // The window is not shown here, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the control would appear if the window did.
        QVERIFY(!m_f->lblWarnung->isVisibleTo(m_f.get()));
        QCOMPARE(m_f->LblArtikelnummer->text(), QStringLiteral("A1"));
        QCOMPARE(m_f->LblArtikelgruppe->text(), QStringLiteral("G1"));
        QCOMPARE(m_f->LblLagerbestand->text(), QStringLiteral("10,5"));
        QCOMPARE(zeilen(Journal::Eingang), 4);
        // The one-article views follow the article list.
        artikel(QStringLiteral("A2"));
        // Nothing in the window was called since the article changed; the views follow through
        // their master source. A2 has one receipt and one transfer.
        QCOMPARE(zeilen(Journal::Eingang), 1);
        QCOMPARE(zeilen(Journal::Umbuch), 1);
    }

    // Choice × time filter × journal: the rows each view reads.
    void lesenJeWahlUndFilter_data() {
        // The counts stand in journal order: receipts, issues, transfers.
        QTest::addColumn<int>("wahl");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDate>("von");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QVector<int>>("anzahl");
        const QDate heute = QDate::currentDate();
        QTest::newRow("Alle, Aus") << 0 << 0 << heute << heute << "2024" << QVector<int>{5, 1, 1};
        QTest::newRow("Aktueller, Aus") << 1 << 0 << heute << heute << "2024" << QVector<int>{4, 1, 0};
        QTest::newRow("Aktueller, Jahr") << 1 << 2 << heute << heute << "2024" << QVector<int>{2, 1, 0};
        // March 2024 holds the receipts of A1 on the 5th and 20th and that of A2 on the 5th, the
        // issue on the 20th and the transfer on the 5th: 3, 1, 1.
        QTest::newRow("Alle, Monat") << 0 << 3 << heute << heute << "2024" << QVector<int>{3, 1, 1};
        QTest::newRow("Alle, Tag") << 0 << 4 << kTag1 << heute << "2024" << QVector<int>{2, 0, 1};
        // From 1 to 10 March only the receipt of the 5th remains for A1; the second receipt and
        // the issue, both on the 20th, lie outside.
        QTest::newRow("Aktueller, Zeitraum") << 1 << 1 << QDate(2024, 3, 1) << QDate(2024, 3, 10) << "2024" << QVector<int>{1, 0, 0};
        // The from-date is set to 5 March beforehand. If it were used, the count would also be 1,
        // so the check on the date picker at the end of the test is what shows that today replaced
        // it.
        QTest::newRow("Aktueller, Heute") << 1 << 5 << kTag1 << heute << "2024" << QVector<int>{1, 0, 0};
    }
    void lesenJeWahlUndFilter() {
        QFETCH(int, wahl);
        QFETCH(int, filter);
        QFETCH(QDate, von);
        QFETCH(QDate, bis);
        QFETCH(QString, jahr);
        QFETCH(QVector<int>, anzahl);
        // Only controls are set and no read is called, so the rows checked below come from the
        // window's own reaction to its controls.
        m_f->CmbBoxWarenbewJahr->setCurrentText(jahr);
        m_f->CmbBoxWarenbewMonat->setCurrentText(QStringLiteral("März"));
        m_f->DateTimePckWarenbewBis->setDate(bis);
        m_f->DateTimePckWarenbew->setDate(von);
        m_f->RadioGrpWarenbewSicht->setItemIndex(filter);
        m_f->RadioGrpWarenbewWelcheArtikel->setItemIndex(wahl);
        for (Journal j : AlleJournale) {
            QCOMPARE(zeilen(j), anzahl[int(j)]);
            // The expected statement is built from what the window itself reports as its inputs.
            // This checks that the window passes them on; the fixed counts above check that the
            // statement reads the right rows.
            const auto erwartet = WarbewLesen(m_f->statements(), j, ArtikelWahl(wahl), Zeitfilter(filter), m_f->zeit(), 0);
            QCOMPARE(m_f->sicht(j)->sql(), erwartet->sql);
            // Only a one-article view is tied to the article list. With a master source, a view of
            // all articles would depend on the current one.
            QCOMPARE(m_f->sicht(j)->masterSource() != nullptr, wahl != 0);
            for (const auto& p : erwartet->parameter) QCOMPARE(m_f->sicht(j)->param(p.first), p.second);
            // The article columns show only for all articles.
            Widgets::TDBGrid* g = j == Journal::Eingang   ? m_f->DBGridWareneingaenge
                                  : j == Journal::Ausgang ? m_f->DBGridWarenausgaenge
                                                          : m_f->DBGridWarenumbuchungen;
            QCOMPARE(g->columnOfField(QStringLiteral("ARTIKELNUMMER")) >= 0, wahl == 0);
            QCOMPARE(g->columnOfField(QStringLiteral("ARTIKELBEZEICHNUNG3")) >= 0, wahl == 0);
        }
        // Red marks a departure from the starting state: any time filter at all, and any choice
        // but the current article, so "other article" is red as well as "all".
        QCOMPARE(m_f->RadioGrpWarenbewSicht->styleSheet().contains(QStringLiteral("red")), filter != 0);
        QCOMPARE(m_f->RadioGrpWarenbewWelcheArtikel->styleSheet().contains(QStringLiteral("red")), wahl != 1);
        QCOMPARE(m_f->LblArtikelnummer->text().isEmpty(), wahl == 0);
        // The to-date belongs to the range alone, the year box to year and month. The from-date
        // can be edited for range and day; for "today" it shows the date but stays locked.
        QCOMPARE(m_f->DateTimePckWarenbewBis->isVisibleTo(m_f.get()), filter == 1);
        QCOMPARE(m_f->CmbBoxWarenbewJahr->isVisibleTo(m_f.get()), filter == 2 || filter == 3);
        QCOMPARE(m_f->DateTimePckWarenbew->isEnabled(), filter == 1 || filter == 4);
        if (filter == int(Zeitfilter::Heute)) QCOMPARE(m_f->DateTimePckWarenbew->date(), QDate::currentDate());
    }

    // Each sort is read in that order and stays when the lists are read again.
    void sortierungOrdnetUndBleibt() {
        // The first sort entry begins with the article number in descending order, so A2 comes
        // before A1.
        m_f->RadioGrpWarenbewWelcheArtikel->setItemIndex(int(ArtikelWahl::Alle));
        QCOMPARE(spalte(Journal::Eingang, QStringLiteral("ARTIKELNUMMER")).first(), QStringLiteral("A2"));
        m_f->CmbBoxWarenbewSortierung->setCurrentIndex(1); // "Datum"
        // Date first, then time, both descending: today, 20 March, the two rows of 5 March with
        // 11:00 before 09:00, and July 2023 last. The two rows on one day prove the second key.
        QCOMPARE(spalte(Journal::Eingang, QStringLiteral("UHRZEIT")),
                 (QStringList{"12:00:00", "10:00:00", "11:00:00", "09:00:00", "08:00:00"}));
        m_f->CmbBoxWarenbewSortierung->setCurrentIndex(6); // "Bemerkung2"
        // Only four of the five rows are compared; the fifth is the receipt of A2, which has no
        // remark.
        QCOMPARE(spalte(Journal::Eingang, QStringLiteral("BEMERKUNG2")).mid(0, 4), (QStringList{"d", "c", "b", "a"}));
        // The sort is not chosen again. The filter on 2024 drops d (today) and a (2023), and c, b
        // and the row without a remark must still come in descending order.
        m_f->RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Jahr));
        m_f->CmbBoxWarenbewJahr->setCurrentText(QStringLiteral("2024"));
        QCOMPARE(spalte(Journal::Eingang, QStringLiteral("BEMERKUNG2")), (QStringList{"c", "b", ""}));
    }

    // "Zeitraum": a from-date after the to-date moves the to-date up; a
    // to-date before the from-date leaves the lists empty.
    void zeitraum() {
        m_f->RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Zeitraum));
        // The to-date is first put before the coming from-date, so that setting the from-date has
        // something to correct.
        m_f->DateTimePckWarenbewBis->setDate(QDate(2024, 1, 1));
        m_f->DateTimePckWarenbew->setDate(kTag2);
        // Both bounds are now 20 March. As they are inclusive, that one day still yields the
        // receipt of 10:00 and the issue of 12:00.
        QCOMPARE(m_f->DateTimePckWarenbewBis->date(), kTag2);
        QCOMPARE(zeilen(Journal::Eingang), 1);
        QCOMPARE(zeilen(Journal::Ausgang), 1);
        // The other way round nothing is corrected: the range runs from 20 March to 5 March and
        // matches no row. The result is 0 and not -1, so the views were read and are open.
        m_f->DateTimePckWarenbewBis->setDate(kTag1);
        QCOMPARE(m_f->DateTimePckWarenbew->date(), kTag2);
        QCOMPARE(zeilen(Journal::Eingang), 0);
        QCOMPARE(zeilen(Journal::Ausgang), 0);
    }

    // "Anderen Artikel": the pick moves the main window's article.
    void andererArtikel() {
        m_f->RadioGrpWarenbewWelcheArtikel->setItemIndex(int(ArtikelWahl::Anderer));
        QVERIFY(m_f->DBLkupCmbBoxArtikelnummern->isEnabled());
        const int a2 = m_f->DBLkupCmbBoxArtikelnummern->findText(QStringLiteral("A2"));
        QVERIFY(a2 >= 0);
        // Qt sends activated() only for a choice by the user, not for an index set in code, so the
        // test emits it itself.
        emit m_f->DBLkupCmbBoxArtikelnummern->activated(a2);
        // The pick moves the main article list, and label and views follow from there, just as for
        // the current article.
        QCOMPARE(DataModuleMain->ZQueryMain->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString(), QStringLiteral("A2"));
        QCOMPARE(m_f->LblArtikelnummer->text(), QStringLiteral("A2"));
        QCOMPARE(zeilen(Journal::Eingang), 1);
        QCOMPARE(zeilen(Journal::Umbuch), 1);
        QVERIFY(m_f->RadioGrpWarenbewWelcheArtikel->styleSheet().contains(QStringLiteral("red")));
    }

    // The ticked lists share the column in the given proportions; none
    // ticked keeps the last arrangement.
    void tabellenAnordnen_data() {
        // Shares in the order receipts, issues, transfers; 0 means the list has no place. The sums
        // differ between rows (548, 545, 580), so the numbers are only comparable within one row.
        QTest::addColumn<QVector<bool>>("an");
        QTest::addColumn<QVector<int>>("anteile");
        QTest::newRow("drei") << QVector<bool>{true, true, true} << QVector<int>{202, 173, 173};
        QTest::newRow("Eingang und Umbuchung") << QVector<bool>{true, false, true} << QVector<int>{287, 0, 258};
        QTest::newRow("nur Ausgang") << QVector<bool>{false, true, false} << QVector<int>{0, 580, 0};
        // Unticked one by one: the last list ticked keeps its place.
        QTest::newRow("keine") << QVector<bool>{false, false, false} << QVector<int>{0, 0, 580};
    }
    void tabellenAnordnen() {
        QFETCH(QVector<bool>, an);
        QFETCH(QVector<int>, anteile);
        const std::array<QCheckBox*, 3> boxen{m_f->ChkBoxWareneingaenge, m_f->ChkBoxWarenausgaenge, m_f->ChkBoxWarenumbuchungen};
        // The boxes change one after the other from all ticked, and the order matters for "keine":
        // after the first two only transfers are left with 580, and unticking the third changes
        // nothing, which gives 0, 0, 580.
        for (int i = 0; i < 3; ++i) boxen[size_t(i)]->setChecked(an[i]);
        const std::array<int, 3> ist = m_f->tabellenAnteile();
        QCOMPARE((QVector<int>{ist[0], ist[1], ist[2]}), anteile);
        // The heading goes by the share and not by the tick.
        QCOMPARE(m_f->LblWarenausgaenge->isVisibleTo(m_f.get()), anteile[1] > 0);
    }

    // A moved column stays where the user put it when the lists are read
    // again; the right click stores the layout after its question.
    void layoutBleibtUndWirdGespeichert() {
        Db::ReadOnlyQuery* q = m_f->sicht(Journal::Eingang);
        // Setting the field's index stands in for dragging the column to the front. The filter
        // change that follows makes the view read again, which must not restore the old order.
        q->fieldByName(QStringLiteral("SACHBEARBEITER")).setIndex(0);
        m_f->RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Jahr));
        QCOMPARE(m_f->DBGridWareneingaenge->columnField(0)->fieldName(), QStringLiteral("SACHBEARBEITER"));
        // The answer has to be queued first, because the question is asked while the signal is
        // being handled.
        m_dialoge->answer(Dlg::Yes);
        emit m_f->DBGridWareneingaenge->rightClicked(QPoint(5, 5));
        QCOMPARE(m_dialoge->shown().size(), 1);
        QCOMPARE(m_dialoge->shown()[0].text, meldungstext(217));
        // Assigning the column to itself changes nothing; the statement serves only to get the
        // number of stored rows for this grid from the affected-row count.
        const int gespeichert = DataModuleMain->ZConPrv->execute(
            QStringLiteral("UPDATE Feldpositionen SET TABKZ = TABKZ WHERE TABKZ = 'WarbewWE'"));
        QVERIFY(gespeichert > 0);
    }

    // The current row is drawn sky blue, except its selected cell.
    void aktuelleZeileHellblau() {
        // Calls the grid's drawing handler directly with a made-up cell. An invalid colour in the
        // result means that the handler left the background alone. The image is declared before
        // the painter, so the painter ends first.
        auto stil = [&](bool aktuell, bool ausgewaehlt) {
            Widgets::CellInfo zelle;
            zelle.currentRow = aktuell;
            zelle.selected = ausgewaehlt;
            Widgets::CellStyle s;
            QImage bild(10, 10, QImage::Format_RGB32);
            QPainter p(&bild);
            m_f->DBGridWarenausgaenge->OnDrawCell(p, QRect(), zelle, s);
            return s.background;
        };
        QCOMPARE(stil(true, false), QColor(0xA6, 0xCA, 0xF0));
        QVERIFY(!stil(true, true).isValid());
        QVERIFY(!stil(false, false).isValid());
    }

    // A view that cannot be read stays closed, and so do the views the
    // handler would read after it; the clerk sees one error.
    void lesefehlerEinmalGemeldet() {
        // The views are closed first so that activating the window has to read them again, now
        // without a connection.
        m_f->FormClose();
        DataModuleMain->ZConMain->disconnect();
        m_f->FormActivate();
        // With three lists to read, an error reported for each one would show up as three boxes.
        QCOMPARE(m_dialoge->shown().size(), 1);
        QCOMPARE(m_dialoge->shown()[0].kind, Dlg::Kind::Error);
        QVERIFY(!m_dialoge->shown()[0].text.isEmpty());
        for (Journal j : AlleJournale) QCOMPARE(zeilen(j), -1);
    }

    // The reports of one list: project and title, the list's rows, or the
    // list's message when it is empty.
    void drucken_data() {
        // The entry is the report's position in the list. A message number of 0 means that it
        // prints; otherwise exactly this message appears and no preview is made.
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<int>("wahl");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("enthalten");
        QTest::addColumn<int>("meldung");
        QTest::newRow("Wareneingänge") << 0 << 1 << 0 << "Wareneingaenge" << QStringList{"08:00:00", "12:00:00"} << 0;
        // Filter 4 is the single day, which the test sets to 2 January 2024, a day without
        // movements. The same date empties the other rows with filter 4.
        QTest::newRow("Wareneingänge leer") << 0 << 1 << 4 << "" << QStringList{} << 202;
        QTest::newRow("nach Lieferanten") << 2 << 0 << 0 << "Wareneingaenge" << QStringList{"11:00:00"} << 0;
        QTest::newRow("Warenausgänge leer") << 3 << 0 << 4 << "" << QStringList{} << 203;
        // Needs no time filter to be empty: the only transfer belongs to A2, and the current
        // article is A1.
        QTest::newRow("Warenumbuchungen leer") << 5 << 1 << 0 << "" << QStringList{} << 204;
        // The customer report ignores the month filter.
        QTest::newRow("Welche Kunden, Monat") << 7 << 1 << 3 << "Warenausgaenge" << QStringList{"12:00:00", "07:00:00"} << 0;
        QTest::newRow("Warenbewegungen leer") << 6 << 1 << 4 << "" << QStringList{} << 205;
    }
    void drucken() {
        QFETCH(int, eintrag);
        QFETCH(int, wahl);
        QFETCH(int, filter);
        QFETCH(QString, titel);
        QFETCH(QStringList, enthalten);
        QFETCH(int, meldung);
        // An issue of A1 outside March 2024.
        eingang(QStringLiteral("A1"), kTag3, QStringLiteral("07:00:00"), 1, {}, QStringLiteral("Ausgang"));
        // Year, month and day are all filled in beforehand, so each data row only has to switch
        // the filter.
        m_f->CmbBoxWarenbewJahr->setCurrentText(QStringLiteral("2024"));
        m_f->CmbBoxWarenbewMonat->setCurrentText(QStringLiteral("März"));
        m_f->DateTimePckWarenbew->setDate(QDate(2024, 1, 2));
        m_f->RadioGrpWarenbewSicht->setItemIndex(filter);
        m_f->RadioGrpWarenbewWelcheArtikel->setItemIndex(wahl);
        m_f->CmbBoxWarenbewReport->setCurrentIndex(eintrag);
        m_f->SpeedBtnWarenbewDruckenClick();
        if (meldung) {
            QCOMPARE(m_dialoge->shown().size(), 1);
            QCOMPARE(m_dialoge->shown()[0].text, meldungstext(meldung));
            QVERIFY(m_out->previews.isEmpty());
            return;
        }
        QVERIFY2(m_dialoge->shown().isEmpty(), qPrintable(m_dialoge->texts().join('\n')));
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->previews[0].title, titel);
        for (const QString& t : enthalten) QVERIFY2(gedruckt().contains(t), qPrintable(t + " in\n" + gedruckt()));
        // The query used for printing must be closed again once the report is done.
        QVERIFY(!DataModuleMain->ZROQueryDrucken->active());
    }

    // "Warenbewegungen" prints with only transfers present: the report
    // control's job starts on the first rows with its state reset, the grids
    // stand still meanwhile.
    void journalbericht() {
        m_f->RadioGrpWarenbewWelcheArtikel->setItemIndex(int(ArtikelWahl::Alle));
        m_f->RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Tag));
        m_f->DateTimePckWarenbew->setDate(kTag1);
        // The delete goes past the open views, which still hold the old receipts. Setting the same
        // date again would not count as a change, so the date moves one day on and back to force a
        // new read.
        ausfuehren(QStringLiteral("DELETE FROM Eingang"), {});
        m_f->DateTimePckWarenbew->setDate(kTag1.addDays(1));
        m_f->DateTimePckWarenbew->setDate(kTag1);
        QCOMPARE(zeilen(Journal::Eingang), 0);
        QCOMPARE(zeilen(Journal::Umbuch), 1);
        int starts = 0;
        QStringList ablauf;
        // Counts the report's starts. The callback below expects it at 1, so the start has to come
        // before the first fields are requested.
        m_f->MehrTabStart = [&] { ++starts; };
        Report::ListLabel* job = ReportSteuerungLiLab->L14_MehrTab;
        // The test takes over the field callback of the report control's job and checks the
        // window's state from inside the running print. Setting `letzte` ends the job after this
        // first call.
        job->OnDefineFields = [&](Report::ListLabel& s, int nutzer, bool design, int&, bool& letzte, int&) {
            QCOMPARE(nutzer, 10);
            QVERIFY(!design);
            QCOMPARE(starts, 1);
            // While the grids are detached the report can move the cursor without the lists
            // scrolling along; it must begin on the first row.
            QVERIFY(m_f->sicht(Journal::Umbuch)->controlsDisabled());
            QCOMPARE(m_f->sicht(Journal::Umbuch)->recNo(), 1);
            // This value is what puts A2 into the printed text that is searched below.
            s.LlDefineField(QStringLiteral("ARTIKELNUMMER"),
                            m_f->sicht(Journal::Umbuch)->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString());
            letzte = true;
        };
        m_f->CmbBoxWarenbewReport->setCurrentIndex(6);
        m_f->SpeedBtnWarenbewDruckenClick();
        QVERIFY2(m_dialoge->shown().isEmpty(), qPrintable(m_dialoge->texts().join('\n')));
        QCOMPARE(m_out->previews.size(), 1);
        QCOMPARE(m_out->previews[0].title, QStringLiteral("Drucke in Vorschau"));
        QVERIFY(gedruckt().contains(QStringLiteral("A2")));
        // All three views must be attached to their grids again, including the two that had no
        // rows.
        for (Journal j : AlleJournale) QVERIFY(!m_f->sicht(j)->controlsDisabled());
        // The callback refers to local variables of this test, and the job lives on until cleanup,
        // so it is detached before they go out of scope.
        job->OnDefineFields = nullptr;
    }

    // The main window's button opens the journal modally; closing it closes the views.
    void oeffnerUndSchliessen() {
        // The button's opener is to find the test's own window through this global. The test keeps
        // ownership, so the pointer is cleared right after the call.
        WarenbewegungenFormular = m_f.get();
        bool geoeffnet = false;
        // Takes the place of the modal run: it notes which window was opened and returns at once,
        // so the call does not wait for a user.
        m_dialoge->answerWindow([&](QDialog& d) {
            geoeffnet = &d == m_f.get();
            return int(QDialog::Accepted);
        });
        // The lookup returns the action registered under the button's name, and the second pair of
        // brackets runs it.
        UMenueOeffner(QStringLiteral("SpeedBtnWarenbewegungen"))();
        WarenbewegungenFormular = nullptr;
        QVERIFY(geoeffnet);
        m_f->FormClose();
        for (Journal j : AlleJournale) QVERIFY(!m_f->sicht(j)->active());
    }
};

// Runs both classes from one program. The first one works on statements as data and starts no data
// module; only the second needs the database.
TERVANI_TEST_MAIN_ALL(WarbewAbfragenTest, WarbewFormularTest)
#include "tst_warenbewegungen.moc"
