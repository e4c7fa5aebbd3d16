// The settings applied at start: the settings form's create handler reads the
// two settings rows of a fresh installation (embedded Firebird) and leaves the
// flags, the shared datasets and the main window (a recording fake view) as
// the rows say, step by step in its order.
#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "events/Registrierung.h"
#include "routines/Einstellungswerte.h"
#include "routines/Lesemodus.h"
#include "routines/Meldungen.h"
#include "settings/EinstellungenFormular.h"
#include "settings/EinstellungenSicht.h"

#include <memory>

using namespace TervaniTest;

namespace {

// Gives the short name used in the log, such as WA in "bemerkung WA 1".
QString art(TBuchungsart a) { return UKuerzel(a); }

// The main window as a log of what the start told it, in order.
class FakeHauptfenster : public TEinstellungenSicht {
public:
    // One line for each call, beginning with a fixed word and followed by the arguments, with
    // booleans as 1 or 0. Because all calls share this list, a test can check their order as well
    // as their presence.
    QStringList log;
    // Kept apart from the log because the names arrive as one list. A second start would replace
    // it, not extend it.
    QStringList sachbearbeiter;
    void startsteuerelementeZeigen() override { log << "start"; }
    void bildseiteZeigen(bool an) override { log << QStringLiteral("bild %1").arg(an); }
    void dokumentseiteZeigen(bool an) override { log << QStringLiteral("dokument %1").arg(an); }
    void memoseiteZeigen(bool an) override { log << QStringLiteral("memo %1").arg(an); }
    void bestellwesenZeigen(bool an) override { log << QStringLiteral("bestellwesen %1").arg(an); }
    void kundenSteuerelementeZeigen() override { log << "kunden"; }
    void stuecklistenSteuerelementeZeigen() override { log << "stueckliste"; }
    void serienChargenSteuerelementeZeigen(const QString& t, bool b) override {
        log << QStringLiteral("serien %1 %2").arg(t).arg(b);
    }
    void lokalKennzeichnen() override { log << "lokal"; }
    void infozeileFaerben(const QColor& s, const QColor& h) override {
        // QColor names are lower-case #rrggbb, text colour first and background second.
        log << QStringLiteral("infozeile %1 %2").arg(s.name(), h.name());
    }
    void stammdatenKnoepfeFreigeben(bool an) override { log << QStringLiteral("rechteknoepfe %1").arg(an); }
    void artikelbezeichnungBeschriften(int k, const QString& t) override {
        log << QStringLiteral("bezeichnung %1 %2").arg(k).arg(t);
    }
    void freifeldZeigen(int k) override { log << QStringLiteral("freifeld %1").arg(k); }
    void freifeldBeschriften(int k, const QString& t) override { log << QStringLiteral("freifeldname %1 %2").arg(k).arg(t); }
    void bemerkungZeigen(TBuchungsart a, int k) override { log << QStringLiteral("bemerkung %1 %2").arg(art(a)).arg(k); }
    void bemerkungBeschriften(TBuchungsart a, int k, const QString& t) override {
        log << QStringLiteral("bemerkungname %1 %2 %3").arg(art(a)).arg(k).arg(t);
    }
    void nummerBeschriften(TBuchungsart a, const QString& t) override { log << QStringLiteral("nummer %1 %2").arg(art(a), t); }
    void suchleisteAufbauen() override { log << "suchleiste"; }
    void mengenfelderSperren() override { log << "mengen gesperrt"; }
    void grafikKnoepfeZeigen() override { log << "grafik"; }
    void zweitwaehrungZeigen() override { log << "zweitwaehrung"; }
    void ekPreiseVerbergen() override { log << "ek verborgen"; }
    void vkPreiseVerbergen() override { log << "vk verborgen"; }
    void belegdruckVorwaehlen(bool an) override { log << QStringLiteral("belegdruck %1").arg(an); }
    void sachbearbeiterSetzen(const QStringList& n) override { sachbearbeiter = n; }
    void nachschlagefelderSchliessen() override { log << "nachschlagefelder geschlossen"; }
    // The style is logged as the number of its enumerator, so the expected "stil 0" depends on the
    // order in TBemerkungsstil.
    void bemerkungslistenStil(TBemerkungsstil s) override { log << QStringLiteral("stil %1").arg(int(s)); }
    void wePreisZeigen() override { log << "wepreis"; }
    void verpackungseinheitHochsetzen() override { log << "verpackung hoch"; }

    // Picks the lines that begin with the given text and keeps their order. The anchor makes a
    // trailing blank meaningful: "freifeld " finds "freifeld 1" but not "freifeldname 1 F1",
    // whereas "freifeld" finds both. The text goes into a regular expression, so special
    // characters would act as such.
    QStringList mit(const QString& anfang) const { return log.filter(QRegularExpression("^" + anfang)); }
};

// A field as the dataset declares it (open or not).
struct Feld {
    // A copy of the definition, so the result stays valid independently of the dataset. A later
    // change in the dataset does not reach it.
    Db::FieldDef def;
    bool visible() const { return def.visible; }
    // A field without a label of its own is shown under its name, which lets the tests compare a
    // caption even where none was declared.
    QString displayLabel() const { return def.label.isEmpty() ? def.name : def.label; }
    // Returns the object itself, so a value from feld() can be used with an arrow like the field
    // pointers of the datasets.
    const Feld* operator->() const { return this; }
};
// Searches the declarations, which are there even while the dataset is closed. Upper and lower
// case have to match, and the first field found is returned.
Feld feld(Db::Dataset* ds, const char* name) {
    for (const Db::FieldDef& d : ds->fieldDefs())
        if (d.name == QLatin1String(name)) return {d};
    // qFail marks the test as failed but does not leave the function. The empty Feld below lets
    // the caller continue without a crash.
    QTest::qFail(qPrintable(QStringLiteral("%1 not declared").arg(QLatin1String(name))), __FILE__, __LINE__);
    return {};
}

// Counts with a query of its own, so the result shows what reached the table and not what the
// article list still holds in its edit. A result of 0 means that nothing was posted.
int artikelAnzahl(const QString& nummer) {
    Db::Query q;
    q.setConnection(DataModuleMain->ZConMain);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM Stammdaten WHERE ARTIKELNUMMER = :P1"));
    q.setParam(QStringLiteral("P1"), nummer);
    q.open();
    return q.field(0)->asInteger();
}

} // namespace

class TestEinstellungsstart : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedDataModule> m_dm;
    std::unique_ptr<FakeHauptfenster> m_fenster;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;

    // Sets columns of ALSYSTEM (or ALSYSTEMPRV) and reloads the table, as a new start would.
    void setzen(bool prv, const QVariantMap& werte) {
        Db::Connection* con = prv ? DataModuleMain->ZConPrv : DataModuleMain->ZConMain;
        // The column name is put into the text and the value is bound, so an empty QVariant writes
        // NULL.
        for (auto it = werte.begin(); it != werte.end(); ++it)
            con->execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(prv ? "ALSYSTEMPRV" : "ALSYSTEM", it.key()), {it.value()});
        Db::Table* t = prv ? DataModuleMain->ZTblSystemPrv : DataModuleMain->ZTblSystem;
        // The open table still holds the old row; closing and opening it fetches the new one.
        t->close();
        t->open();
    }
    // Creating the form is the start under test. The caller has to keep the result as long as it
    // needs anything the form provides, such as the conversion factor text, which disappears
    // together with the form.
    std::unique_ptr<TEinstellungenFormular> starten() { return std::make_unique<TEinstellungenFormular>(); }

private slots:
    void init() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        m_fenster = std::make_unique<FakeHauptfenster>();
        // The view is registered before any form exists, so the log covers the start from its
        // first step.
        TEreignisse::instanz().sichtAnmelden(m_fenster.get());
        m_dialoge = std::make_unique<Dlg::TestDialogs>();
        // These flags are global and may still hold the result of the previous test. With fixed
        // values here, a change seen later comes from the start itself.
        KundenModulAktiv = false;
        StammdatenAendernGesperrt = false;
    }
    void cleanup() {
        m_dialoge.reset();
        m_fenster.reset();
        m_dm.reset();
        // A test may have registered factories that refer to its local counters. Each name is
        // overwritten with an entry that has no factory, so that a later start cannot call into a
        // function that has ended.
        for (const char* name : {"BestellwesenFormular", "SerienChargenFormular", "DataModuleKunden", "KundenFormular"}) {
            TStartfenster leer;
            leer.name = QLatin1String(name);
            leer.optional = true;
            UStartfensterAnmelden(leer);
        }
        // The same holds for the grid callbacks, which write to a local list in moduleMitFabrik.
        USerienChargenGridEinrichtungAnmelden({});
    }

    void flagsAusDenZeilen_data() {
        // System and prv hold the columns to set in the two rows, erwartet the flags by name, and
        // fenster the lines that must be in the log. A row names only what it is about; other
        // flags are not looked at.
        QTest::addColumn<QVariantMap>("system");
        QTest::addColumn<QVariantMap>("prv");
        QTest::addColumn<QVariantMap>("erwartet");
        QTest::addColumn<QStringList>("fenster");
        // AF1 limits a storage place to a quantity of one, so the quantity fields are locked too.
        // The next row has AF without the 1 and expects the limit off.
        QTest::newRow("AF1") << QVariantMap{{"LAGERORTVORSCHLAG", "AF1"}} << QVariantMap{}
                             << QVariantMap{{"MaxMengeEinsProLagerort", true}, {"LagerortvorschlagModus", "AF1"}}
                             << QStringList{"mengen gesperrt"};
        QTest::newRow("AF: Mengen frei") << QVariantMap{{"LAGERORTVORSCHLAG", "AF"}} << QVariantMap{}
                                         << QVariantMap{{"MaxMengeEinsProLagerort", false}} << QStringList{};
        // The three rows for AUSGANG_DRUCKEN separate asking from preselecting: J preselects the
        // slip without asking, F asks and does not preselect, N does neither.
        QTest::newRow("Beleg J") << QVariantMap{{"AUSGANG_DRUCKEN", "J"}} << QVariantMap{}
                                 << QVariantMap{{"DruckenNachfragen", false}} << QStringList{"belegdruck 1"};
        QTest::newRow("Beleg F") << QVariantMap{{"AUSGANG_DRUCKEN", "F"}} << QVariantMap{}
                                 << QVariantMap{{"DruckenNachfragen", true}} << QStringList{"belegdruck 0"};
        QTest::newRow("Beleg N") << QVariantMap{{"AUSGANG_DRUCKEN", "N"}} << QVariantMap{}
                                 << QVariantMap{{"DruckenNachfragen", false}} << QStringList{"belegdruck 0"};
        // X is not a known mode and falls back to N, without the price being shown.
        QTest::newRow("WE-Preis X") << QVariantMap{{"WE_PREIS_MODUS", "X"}} << QVariantMap{}
                                    << QVariantMap{{"WePreisModus", "N"}} << QStringList{};
        QTest::newRow("WE-Preis M") << QVariantMap{{"WE_PREIS_MODUS", "M"}} << QVariantMap{}
                                    << QVariantMap{{"WePreisModus", "M"}} << QStringList{"wepreis"};
        // NULL must become the number 0 and not an error, since the lead time is used as a count
        // of days.
        QTest::newRow("Vorlauf leer") << QVariantMap{{"ARTIKELHALTBARKEIT_VORLAUF_TAGE", QVariant()}} << QVariantMap{}
                                      << QVariantMap{{"HaltbarkeitVorlaufTage", 0}} << QStringList{};
        QTest::newRow("Vorlauf 12") << QVariantMap{{"ARTIKELHALTBARKEIT_VORLAUF_TAGE", 12}} << QVariantMap{}
                                    << QVariantMap{{"HaltbarkeitVorlaufTage", 12}} << QStringList{};
        QTest::newRow("MELDUNG NULL") << QVariantMap{} << QVariantMap{{"MELDUNG1", QVariant()}, {"MELDUNG5", "j"}}
                                      << QVariantMap{{"FrageNochEinWareneingang", false}, {"FrageNochEinWarenausgang", true}, {"FrageWarenausgangOhneKunde", false}}
                                      << QStringList{};
        // Several independent columns of both rows are set at once, which also shows that one of
        // them does not disturb the others.
        QTest::newRow("Grafik, Lookups G, FIFO") << QVariantMap{{"WARENBEWEGUNGEN_GRAFISCH", "J"}, {"WEWAWU_NACHSCHLAGEFELDER_MODUS", "G"}, {"LAGERORT_FREIGEBEN", "F"}}
                                                 << QVariantMap{{"DRUCKDIALOG_ZEIGEN", "J"}, {"WEWA_BUCHEN", "N"}}
                                                 << QVariantMap{{"WarenbewegungenGrafisch", true}, {"NachschlagefelderModus", "G"}, {"LagerortFreigeben", "F"}, {"DruckdialogZeigen", true}, {"WeWaBuchenErlaubt", false}}
                                                 << QStringList{"grafik", "stil 0"};
    }
    void flagsAusDenZeilen() {
        QFETCH(QVariantMap, system);
        QFETCH(QVariantMap, prv);
        QFETCH(QVariantMap, erwartet);
        QFETCH(QStringList, fenster);
        // Both rows are written before the form is created; an empty map just reloads the table.
        setzen(false, system);
        setzen(true, prv);
        auto form = starten();
        // The snapshot is taken after the start. WePreisModus is turned into a QString so that it
        // compares with the texts of the table.
        const QVariantMap flags{{"MaxMengeEinsProLagerort", MaxMengeEinsProLagerort},
                                {"LagerortvorschlagModus", LagerortvorschlagModus},
                                {"DruckenNachfragen", DruckenNachfragen},
                                {"WePreisModus", QString(WePreisModus)},
                                {"HaltbarkeitVorlaufTage", HaltbarkeitVorlaufTage},
                                {"FrageNochEinWareneingang", FrageNochEinWareneingang},
                                {"FrageNochEinWarenausgang", FrageNochEinWarenausgang},
                                {"FrageWarenausgangOhneKunde", FrageWarenausgangOhneKunde},
                                {"WarenbewegungenGrafisch", WarenbewegungenGrafisch},
                                {"NachschlagefelderModus", NachschlagefelderModus},
                                {"LagerortFreigeben", LagerortFreigeben},
                                {"DruckdialogZeigen", DruckdialogZeigen},
                                {"WeWaBuchenErlaubt", WeWaBuchenErlaubt}};
        // A name missing from the snapshot gives an invalid value and so fails with its name in
        // the message. A new flag in the table therefore has to be added above as well.
        for (auto it = erwartet.begin(); it != erwartet.end(); ++it)
            QVERIFY2(flags.value(it.key()) == it.value(), qPrintable(it.key() + ": " + flags.value(it.key()).toString()));
        for (const QString& aufruf : fenster) QVERIFY2(m_fenster->log.contains(aufruf), qPrintable(aufruf));
        // The field is checked in each row: it must be visible exactly where "wepreis" is expected
        // and hidden in the others.
        const bool preisfeld = fenster.contains("wepreis");
        QCOMPARE(feld(DataModuleMain->ZQueryWareneingaenge, "PREIS")->visible(), preisfeld);
    }

    // A workstation row with every column empty: no rights, no modules, colours 0.
    void leererArbeitsplatz() {
        // The row is deleted and not filled with NULL. The table has to be opened again
        // afterwards, because the statement went past it.
        DataModuleMain->ZConPrv->execute("DELETE FROM ALSYSTEMPRV");
        DataModuleMain->ZTblSystemPrv->close();
        DataModuleMain->ZTblSystemPrv->open();
        auto form = starten();
        // The two flags differ: the first says that the right is missing, the second that the data
        // are shown read-only. Without the right both must be on.
        QVERIFY(StammdatenAendernGesperrt);
        QVERIFY(StammdatenLesemodus);
        QVERIFY(!WeWaBuchenErlaubt && !SerienChargenAktiv && !KundenModulAktiv && !DruckdialogZeigen);
        QCOMPARE(FarbeInfozeileFont, 0);
        QCOMPARE(FarbeInfozeileHintergrund, 0);
        QVERIFY(!FrageNochEinWareneingang && !FrageNochEineWarenumbuchung && !FrageWareneingangOhneKunde);
        QVERIFY(m_fenster->log.contains("rechteknoepfe 0"));
        // A module that is off can show in two ways. Order handling and the picture page are told
        // 0, while customers and serial numbers are not called at all.
        QVERIFY(m_fenster->log.contains("bestellwesen 0"));
        QVERIFY(m_fenster->log.contains("bild 0"));
        QVERIFY(!m_fenster->log.contains("kunden"));
        QVERIFY(m_fenster->mit("serien").isEmpty());
        QVERIFY(m_fenster->log.contains("ek verborgen") && m_fenster->log.contains("vk verborgen"));
        // The picture query stays closed when its page is not shown.
        QVERIFY(!DataModuleMain->ZQueryBilder->active());
        // Colour 0 is black, for the text as well as for the background.
        QVERIFY(m_fenster->log.contains("infozeile #000000 #000000"));
    }

    void freifelderUndBeschriftungen() {
        QVariantMap werte{{"STAMMD_ANZ_SICHTB_FREIFELDER", 3}, {"BEZEICHNUNG_ARTIKELBEZEICHNUNG2", "Farbe"}};
        // Gives all ten fields a caption, F1 to F10, although only three are to be shown. This
        // keeps visibility and caption apart in the checks below.
        for (int k = 1; k <= 10; ++k) werte.insert(QStringLiteral("BEZEICHNUNG_FREIFELD%1").arg(k), QStringLiteral("F%1").arg(k));
        setzen(false, werte);
        auto form = starten();
        // The blank at the end keeps the caption lines out of this result.
        QCOMPARE(m_fenster->mit("freifeld "), (QStringList{"freifeld 1", "freifeld 2", "freifeld 3"}));
        // Hidden fields get their caption too, hence ten lines and not three.
        QCOMPARE(m_fenster->mit("freifeldname").size(), 10);
        // Only the second article description has a text in the row, so no other one is passed on.
        QCOMPARE(m_fenster->mit("bezeichnung"), QStringList{"bezeichnung 2 Farbe"});
        Db::Query* liste = DataModuleMain->ZQueryMain;
        // The boundary lies between 3, the last visible field, and 4, the first hidden one. Field
        // 4 still carries its caption F4.
        QVERIFY(feld(liste, "FREIFELD3")->visible());
        QVERIFY(!feld(liste, "FREIFELD4")->visible());
        QCOMPARE(feld(liste, "FREIFELD4")->displayLabel(), QStringLiteral("F4"));
        QCOMPARE(feld(liste, "FREIFELD10")->displayLabel(), QStringLiteral("F10"));
        QCOMPARE(feld(liste, "ARTIKELBEZEICHNUNG2")->displayLabel(), QStringLiteral("Farbe"));
    }

    // A count the drop-down does not list shows no field and leaves the captions alone.
    void freifeldanzahlUnlesbar() {
        setzen(false, {{"STAMMD_ANZ_SICHTB_FREIFELDER", 11}, {"BEZEICHNUNG_FREIFELD1", "Eins"}});
        auto form = starten();
        // Without the blank this covers both kinds of line, the fields and their captions.
        QVERIFY(m_fenster->mit("freifeld").isEmpty());
        QVERIFY(feld(DataModuleMain->ZQueryMain, "FREIFELD1")->displayLabel() != QStringLiteral("Eins"));
    }

    // The receipt count empty: message 753 once, no receipt remark; the two remarks everywhere.
    void bemerkungsfelder() {
        // The three counts stand for three cases: NULL cannot be read and gives the message, 2
        // shows two fields, and 0 is a valid count that shows none and says nothing.
        setzen(false, {{"WE_ANZ_SICHTB_BEMERKUNGSFELDER", QVariant()},
                       {"WA_ANZ_SICHTB_BEMERKUNGSFELDER", 2},
                       {"WU_ANZ_SICHTB_BEMERKUNGSFELDER", 0},
                       {"BEZEICHNUNG_WA_BEMERKUNG2", "Kostenstelle"},
                       {"BEZEICHNUNG_WA_NUMMER", "Auftrag"}});
        setzen(true, {{"SERCHARGE_ZEIGEN", "J"}});
        auto form = starten();
        // The complete list is compared, so the message must come once and the 0 of the transfers
        // must not add another.
        QCOMPARE(m_dialoge->texts(), QStringList{UMeldungstext(0, 753)});
        QCOMPARE(m_fenster->mit("bemerkung "), (QStringList{"bemerkung WA 1", "bemerkung WA 2"}));
        // Only the second remark has a caption in the row; the first keeps the one it has.
        QCOMPARE(m_fenster->mit("bemerkungname"), QStringList{"bemerkungname WA 2 Kostenstelle"});
        QCOMPARE(m_fenster->mit("nummer"), QStringList{"nummer WA Auftrag"});
        // The same settings have to reach the issue dataset and the journal's dataset, which are
        // separate declarations. The casts give both the common base type that the list needs.
        for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryWarenausgaenge),
                                static_cast<Db::Dataset*>(DataModuleMain->ZROQueryWarbewWarenausgaenge)}) {
            QVERIFY(feld(ds, "BEMERKUNG")->visible() && feld(ds, "BEMERKUNG2")->visible());
            QVERIFY(!feld(ds, "BEMERKUNG3")->visible());
            QCOMPARE(feld(ds, "BEMERKUNG2")->displayLabel(), QStringLiteral("Kostenstelle"));
            QCOMPARE(feld(ds, "AUFTRAGSNUMMER")->displayLabel(), QStringLiteral("Auftrag"));
        }
        // In the old serial numbers the issue remarks carry the prefix A_, and the limit of two
        // applies there as well.
        QVERIFY(feld(DataModuleMain->ZQuerySerienChargen_alt, "A_BEMERKUNG2")->visible());
        QVERIFY(!feld(DataModuleMain->ZQuerySerienChargen_alt, "A_BEMERKUNG3")->visible());
        // An unreadable count leaves even the first receipt remark hidden.
        QVERIFY(!feld(DataModuleMain->ZROQueryWarbewWareneingaenge, "BEMERKUNG")->visible());
    }

    // The search bar is rebuilt after the receipt's first remark and before the prices go;
    // the clerk lists keep the order 1 to 10 without gaps.
    void schrittfolge() {
        // Clerk 2 is NULL between two filled ones, and clerk 10 checks that the last column is
        // read after the single-digit ones and not sorted as text after 1.
        setzen(false, {{"WE_ANZ_SICHTB_BEMERKUNGSFELDER", 2}, {"SACHBEARBEITER1", "Anna"}, {"SACHBEARBEITER2", QVariant()}, {"SACHBEARBEITER3", "Carl"}, {"SACHBEARBEITER10", "Zoe"}, {"ZWEITEWAEHRUNGZEIGEN", "N"}});
        setzen(true, {{"EK_ZEIGEN", "N"}});
        auto form = starten();
        const QStringList& log = m_fenster->log;
        const qsizetype suchleiste = log.indexOf("suchleiste");
        // With two receipt remarks the search bar falls between them: the first is already shown
        // when it is built, the second comes later.
        QVERIFY(log.indexOf("bemerkung WE 1") < suchleiste);
        // indexOf gives -1 for a missing line, so this comparison and the next one fail as well if
        // the later step did not happen.
        QVERIFY(suchleiste < log.indexOf("bemerkung WE 2"));
        QVERIFY(suchleiste < log.indexOf("ek verborgen"));
        QVERIFY(log.indexOf("start") < log.indexOf("rechteknoepfe 1"));
        // The packing unit is the final step, so nothing may be added to the log after it.
        QCOMPARE(log.last(), QStringLiteral("verpackung hoch"));
        QCOMPARE(m_fenster->sachbearbeiter, (QStringList{"Anna", "Carl", "Zoe"}));
        // The start leaves the form on the general settings, whatever pages it touched on the way.
        QCOMPARE(form->PageCtrlEinstellungen->currentWidget(), form->TabSheetAllgemeineVorgaben);
    }

    void rechteUndModi() {
        setzen(true, {{"RIGHTS", "N"}});
        auto form = starten();
        QVERIFY(m_fenster->log.contains("rechteknoepfe 0"));
        QVERIFY(StammdatenAendernGesperrt && StammdatenLesemodus);
        // A save or a pool action called directly is refused, nothing written.
        Db::Query* liste = DataModuleMain->ZQueryMain;
        // The dataset's own write protection is lifted first. What refuses the post below is then
        // the missing right and not the read-only mode.
        liste->setReadOnly(false);
        liste->close();
        liste->open();
        liste->append();
        liste->fieldByName("ARTIKELNUMMER").setValue("OHNE-RECHT");
        liste->post();
        // A second, direct request for the same right. With the refused post it makes the two
        // equal messages expected in the next line.
        QVERIFY(!UStammdatenAendernPruefen());
        QCOMPARE(m_dialoge->texts(), QStringList(2, UStammdatenKeinRechtText()));
        // The refused record is still pending in the list, so it is dropped before the count.
        liste->cancel();
        QCOMPARE(artikelAnzahl("OHNE-RECHT"), 0);
    }

    void startmodusNurLesenMitRecht() {
        // The right is there, but the data are to start protected. Here the two flags must differ,
        // unlike in the test before.
        setzen(false, {{"DATEN_SOFORT_AENDERN_MOEGLICH", "N"}});
        auto form = starten();
        QVERIFY(!StammdatenAendernGesperrt);
        QVERIFY(StammdatenLesemodus);
        QVERIFY(UStammdatenAendernPruefen());
        // Takes the protection off with 0, which is allowed because the right exists. Only then
        // can a record be appended and reach the table.
        QVERIFY(USchreibschutzSetzen(0));
        Db::Query* liste = DataModuleMain->ZQueryMain;
        liste->append();
        liste->fieldByName("ARTIKELNUMMER").setValue("MIT-RECHT");
        liste->post();
        QCOMPARE(artikelAnzahl("MIT-RECHT"), 1);
    }

    // " (Lokal)" only without a host name.
    void lokalNurOhneHost() {
        {
            // The block destroys the first form before the second is created. The log is cleared
            // after it, or the first "lokal" would spoil the check below.
            auto form = starten();
            QVERIFY(m_fenster->log.contains("lokal"));
        }
        m_fenster->log.clear();
        const QString host = DataModuleMain->ZConMain->hostName;
        DataModuleMain->ZConMain->hostName = QStringLiteral("lager.example");
        auto form = starten();
        // The host name is put back right after the start and before the checks, since a failing
        // check would leave early. The label keeps the text built during the start, so it can
        // still be tested.
        DataModuleMain->ZConMain->hostName = host;
        QVERIFY(!m_fenster->log.contains("lokal"));
        QVERIFY(form->LblDatenbankPfad->text().startsWith(QStringLiteral("Datenbank: lager.example - ")));
    }

    // Modules switched on but not built in: instances stay absent, openers hidden, flags follow the row.
    void moduleOhneFabrik() {
        // All three modules are on in the row, but no factory is registered for them. What the
        // main window is told must then depend on the missing instance.
        setzen(true, {{"BESTELLWESEN_ZEIGEN", "J"}, {"KUNDEN_ZEIGEN", "J"}, {"SERCHARGE_ZEIGEN", "J"}});
        setzen(false, {{"WARENAUSGANG_MANUELL_FIFO_LIFO", "F"}});
        auto form = starten();
        QVERIFY(m_fenster->log.contains("bestellwesen 0"));
        QVERIFY(!m_fenster->log.contains("kunden"));
        QVERIFY(!KundenModulAktiv);
        // Serial numbers follow the row even without their window, whereas the customer flag above
        // stays off.
        QVERIFY(SerienChargenAktiv);
        QCOMPARE(WarenausgangManuellFifoLifo, QStringLiteral("F"));
        // F in the row becomes the text "FiFo auto." and the flag 0. The manual mode in
        // moduleMitFabrik gives 1.
        QVERIFY(m_fenster->log.contains("serien Modus:FiFo auto. 0"));
        QVERIFY(form->DBRadioGrpChargennummern_WA_Modus->isEnabled());
        QVERIFY(DataModuleMain->ZQuerySerienChargen->active());
        QVERIFY(feld(DataModuleMain->ZQueryScannerImport, "SERIENCHARGENNUMMER")->visible());
    }

    // With their factories the modules are created once a run; the serial grids are set up.
    void moduleMitFabrik() {
        int bestellwesen = 0, kunden = 0, serien = 0;
        // Registers a factory that creates nothing and counts its calls. The counter is held by
        // reference and must outlive each start in this test.
        auto optional = [](const char* name, int& zaehler) {
            TStartfenster f;
            f.name = QLatin1String(name);
            f.optional = true;
            f.erzeugen = [&zaehler](QWidget*) { ++zaehler; };
            UStartfensterAnmelden(f);
        };
        optional("BestellwesenFormular", bestellwesen);
        optional("DataModuleKunden", kunden);
        optional("SerienChargenFormular", serien);
        QStringList grids;
        // The first callback is for the receipt grid, the second for the issue grid and receives
        // whether FIFO applies. Both write to one list, so their order can be checked.
        USerienChargenGridEinrichtungAnmelden({[&] { grids << "WE"; }, [&](bool fifo) { grids << QStringLiteral("WA %1").arg(fifo); }});
        setzen(true, {{"BESTELLWESEN_ZEIGEN", "J"}, {"KUNDEN_ZEIGEN", "J"}, {"SERCHARGE_ZEIGEN", "J"}});
        {
            // The first form is gone before the second is created, as with two starts in one run.
            auto form = starten();
        }
        auto zweite = starten();
        // Two starts but a single creation: the second finds the module already made. The main
        // window is told anew each time, hence the 2 for "kunden" below.
        QCOMPARE(kunden, 1);
        QVERIFY(KundenModulAktiv);
        QCOMPARE(m_fenster->log.count("kunden"), 2);
        QCOMPARE(m_fenster->log.count("bestellwesen 1"), 2);
        QVERIFY(m_fenster->log.contains("serien Modus:Manuell 1"));
        // The grids are set up at each start, receipt first, and the 0 says that FIFO is off for
        // the issue.
        QCOMPARE(grids, (QStringList{"WE", "WA 0", "WE", "WA 0"}));
    }

    // The info-line colours and the conversion factor reach the routines through the answers.
    void farbenUndFaktor() {
        // The numbers are Windows colours with red in the low byte: 255 is pure red for the text,
        // 0xFF0000 pure blue for the background.
        setzen(true, {{"FARBE_INFOZEILE_FONT", 255}, {"FARBE_INFOZEILE_HINTERGRUND", 0xFF0000}});
        setzen(false, {{"EURO_UMRECHNUNGSFAKTOR", 1.95583}});
        // The spy has to exist before the form, because the signal is sent while the form is being
        // created.
        QSignalSpy gesetzt(&TEreignisse::instanz(), &TEreignisse::infozeilenfarbenGesetzt);
        auto form = starten();
        QVERIFY(m_fenster->log.contains("infozeile #ff0000 #0000ff"));
        QCOMPARE(gesetzt.count(), 1);
        // The pair holds the background first and the text colour second, the reverse of the order
        // in which the main window receives them.
        QCOMPARE(TEreignisse::instanz().infozeilenfarben(),
                 std::optional(TEreignisse::Farbpaar{QColor(0, 0, 255), QColor(255, 0, 0)}));
        // The factor is answered as a text with a decimal comma: 1.95583 becomes "1,95583".
        QCOMPARE(TEreignisse::instanz().umrechnungsfaktorText(), std::optional(QStringLiteral("1,95583")));
        QCOMPARE(form->MusterLabelInfozeile->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The answer comes from the form. Once that is destroyed the caller must get no value, not
        // an old text.
        form.reset();
        QVERIFY(!TEreignisse::instanz().umrechnungsfaktorText());
    }
};

TERVANI_TEST_MAIN(TestEinstellungsstart)
#include "tst_einstellungsstart.moc"
