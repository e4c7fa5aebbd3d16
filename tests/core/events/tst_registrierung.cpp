// The registries the areas fill at start: the start order by place (a window
// between two others, ties in registration order, a second registration
// replaces the first), grid keys compared exactly, menu openers taken back by
// an empty one, and the password prompt.

#include "TestMain.h"

#include "events/Registrierung.h"

namespace {

// Fills only name and place. The other members, the erzeugen function among them, keep their
// defaults, which is enough for checks of the order.
TStartfenster fenster(const char* name, int platz) {
    TStartfenster f;
    f.name = QString::fromLatin1(name);
    f.platz = platz;
    return f;
}

// Reduces the entries to their names in list order, so that one comparison checks order, number
// and duplicates together.
QStringList namen(const QVector<TStartfenster>& alle) {
    QStringList n;
    for (const TStartfenster& f : alle) n << f.name;
    return n;
}

} // namespace

// Each case fills a different registry through free functions, so the cases do not disturb each
// other. Within a case the order of steps matters, because entries stay registered.
class TestRegistrierung : public QObject {
    Q_OBJECT
private slots:
    void startfensterNachPlatz();
    void tabellenansichten();
    void menueOeffner();
    void passwortAbfrage();
};

void TestRegistrierung::startfensterNachPlatz() {
    // Kalender is registered first but has the highest place of these windows, so a list kept
    // merely in order of registration would fail the comparison below.
    UStartfensterAnmelden(fenster("Kalender", Startplatz::KalenderFormular));
    UStartfensterAnmelden(fenster("Report", Startplatz::ReportSteuerungLiLab));
    UStartfensterAnmelden(fenster("Hilfe", Startplatz::HilfeFormular));
    // A window that comes later takes a place between two others.
    UStartfensterAnmelden(fenster("Zwischen", Startplatz::HilfeFormular + 50));
    // Same place as Hilfe but registered later, even after Zwischen: it has to stand directly
    // behind Hilfe and still before Zwischen.
    UStartfensterAnmelden(fenster("GleicherPlatz", Startplatz::HilfeFormular));
    QCOMPARE(namen(UStartfenster()),
             (QStringList{"Report", "Hilfe", "GleicherPlatz", "Zwischen", "Kalender"}));

    // Registered again (a second start): one entry, its new place and
    // functions count.
    int erzeugt = 0;
    // FilterFormular is the last place of all, so Report has to move from the front of the list to
    // its end. Had the old entry stayed, the name would appear twice.
    TStartfenster neu = fenster("Report", Startplatz::FilterFormular);
    neu.erzeugen = [&erzeugt](QWidget*) { ++erzeugt; };
    UStartfensterAnmelden(neu);
    const QVector<TStartfenster> alle = UStartfenster();
    QCOMPARE(namen(alle), (QStringList{"Hilfe", "GleicherPlatz", "Zwischen", "Kalender", "Report"}));
    // Calls the function through the listed entry, which proves that the new registration brought
    // its function along and not only its place. The lambda ignores the parent, so null will do.
    alle.last().erzeugen(nullptr);
    QCOMPARE(erzeugt, 1);

    // The places follow the program's order of windows.
    const int plaetze[] = {Startplatz::WarenbewegungenEditFormular, Startplatz::EinstellungenFormular,
                           Startplatz::LagerFormular, Startplatz::AboutBox, Startplatz::LieferantenFormular,
                           Startplatz::WarenbewegungenFormular, Startplatz::ReportSteuerungLiLab,
                           Startplatz::GrafikFormular, Startplatz::ExportFormular, Startplatz::InventurFormular,
                           Startplatz::PasswordDlg, Startplatz::HilfeFormular, Startplatz::ScannerImportFormular,
                           Startplatz::QuickbuchFormular, Startplatz::RepLiLabKundenFormular,
                           Startplatz::LagerDefinitionsFormular, Startplatz::KalenderFormular,
                           Startplatz::TabSuchFormular, Startplatz::StuecklistenFormular, Startplatz::FilterFormular};
    // Neighbours must ascend and leave at least one whole number free between them, so that a
    // later window fits in: 100 and 102 would pass, 100 and 101 would not. The loop starts at 1
    // because each step looks back at the previous place.
    for (size_t i = 1; i < std::size(plaetze); ++i) QVERIFY(plaetze[i - 1] + 1 < plaetze[i]);
}

void TestRegistrierung::tabellenansichten() {
    UTabellenansichtAnmelden({"Main", "DataModuleMain", "ZQueryMain", "HauptFormular.DBGridStammdaten", 850});
    // The two WE entries differ only in the last value, 1 and then 404. Two entries in total and a
    // frage of 404 show that the later one replaced the earlier one.
    UTabellenansichtAnmelden({"WE", "DataModuleMain", "ZQueryWareneingaenge", "HauptFormular.DBGridWareneingaenge", 1});
    UTabellenansichtAnmelden({"WE", "DataModuleMain", "ZQueryWareneingaenge", "HauptFormular.DBGridWareneingaenge", 404});
    QCOMPARE(UTabellenansichten().size(), 2);
    QCOMPARE(UTabellenansicht(QStringLiteral("WE"))->frage, 404);
    // Wrapped in QLatin1String so that the characters are compared. Main still comes first, as
    // registered.
    QCOMPARE(QLatin1String(UTabellenansichten().first().tabKz), QLatin1String("Main"));
    // The key differs from the registered one only in the case of its first letter and is not
    // found, just like the unknown key after it.
    QVERIFY(!UTabellenansicht(QStringLiteral("main")));
    QVERIFY(!UTabellenansicht(QStringLiteral("Kunden")));
}

void TestRegistrierung::menueOeffner() {
    // A name without an opener gives an empty function, which tests as false. A caller has to
    // check for that before calling, since calling an empty std::function throws.
    QVERIFY(!UMenueOeffner(QStringLiteral("Lieferanten1")));
    int geoeffnet = 0;
    UMenueOeffnerAnmelden(QStringLiteral("Lieferanten1"), [&geoeffnet] { ++geoeffnet; });
    QVERIFY(!UMenueOeffner(QStringLiteral("lieferanten1")));
    // The lookup returns the function and the second pair of parentheses runs it. The count of 1
    // also shows that registering alone did not open anything.
    UMenueOeffner(QStringLiteral("Lieferanten1"))();
    QCOMPARE(geoeffnet, 1);
    UMenueOeffnerAnmelden(QStringLiteral("Lieferanten1"), {});
    QVERIFY(!UMenueOeffner(QStringLiteral("Lieferanten1")));
}

void TestRegistrierung::passwortAbfrage() {
    // Has to come before the registration: it checks the state in which no prompt has been set.
    QVERIFY(!UPasswortAbfrage());
    UPasswortAbfrageAnmelden([] { return std::optional<QString>(QStringLiteral("geheim")); });
    QCOMPARE(UPasswortAbfrage()(), std::optional<QString>(QStringLiteral("geheim")));
}

TERVANI_TEST_MAIN(TestRegistrierung)
#include "tst_registrierung.moc"
