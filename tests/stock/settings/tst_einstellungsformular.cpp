// The settings form's actions on each kind of stock database: saving both
// rows and the colours, the rights behind the settings password, the
// password change, the reset of the grid layouts, and a question switch
// written while the form's edits are pending.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/Meldungen.h"
#include "routines/Passwort.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityTabellen.h"
#include "settings/EinstellungenFormular.h"

#include <QQueue>

using namespace TervaniTest;

using TervaniTest::meldung;

namespace {

// The full text is compared, so a change of wording in the form has to be repeated here.
const QString kGespeichert = QStringLiteral(
    "Einstellungen gespeichert - bitte beenden Sie das Programm und starten es erneut, damit die Änderungen wirksam "
    "werden.");

// Reads with a statement of its own on the connection, past the form's dataset. The result is what
// has been written, not what is pending in an edit. The column name becomes part of the statement,
// so it must be a plain identifier.
QString systemWert(const char* spalte) {
    return ersterWert(*DataModuleMain->ZConMain, QStringLiteral("SELECT %1 FROM ALSYSTEM").arg(QLatin1String(spalte)))
        .toString();
}
// The value stays a QVariant because the callers read texts as well as colour numbers from this
// row.
QVariant privat(const char* spalte) {
    return ersterWert(*DataModuleMain->ZConPrv, QStringLiteral("SELECT %1 FROM ALSYSTEMPRV").arg(QLatin1String(spalte)));
}

// Begins an edit only from the browse state. Further calls add to the edit already running, so
// several changes can be pending together, and nothing is posted here. A failing QVERIFY leaves
// this helper only, not the test that called it.
void setzen(Db::Dataset* ds, const char* feld, const QVariant& wert) {
    if (ds->state() == Db::State::Browse) QVERIFY(ds->edit());
    ds->fieldByName(QLatin1String(feld)).setValue(wert);
}

} // namespace

class TestEinstellungsformular : public QObject {
    Q_OBJECT

    DataModuleWithDialogs m_fix;
    std::unique_ptr<TEinstellungenFormular> m_form;
    // The answers to the password prompt in the order they will be asked for. An exhausted queue
    // gives no value and so plays a cancelled prompt, which is different from an entry that is an
    // empty string.
    QQueue<std::optional<QString>> m_eingaben;
    int m_abfragen = 0;

    Dlg::ScriptedDialogs& dialoge() { return *m_fix.dialoge; }
    // Returns an empty text when no dialog was shown, so a comparison fails normally instead of
    // reading from an empty list.
    QString letzterText() { return dialoge().shown().isEmpty() ? QString() : dialoge().shown().last().text; }

private slots:
    // These are global rows: Qt Test repeats the whole set of test functions for each backend row.
    void initTestCase_data() { backendZeilen(); }
    void init() {
        QFETCH_GLOBAL(Backend, backend);
        TERVANI_SERVER_FOR(backend, server);
        m_fix.start(backend, server);
        // A failed check inside start returns from start alone. Without this line the form would
        // be built on a data module that did not come up.
        if (QTest::currentTestFailed()) return;
        m_eingaben.clear();
        m_abfragen = 0;
        // The callback replaces the password window and holds this object. It is registered before
        // any button can ask, and cleanup takes it away again.
        UPasswortAbfrageAnmelden([this]() -> std::optional<QString> {
            ++m_abfragen;
            return m_eingaben.isEmpty() ? std::nullopt : m_eingaben.dequeue();
        });
        m_form = std::make_unique<TEinstellungenFormular>();
        // The flag is global and is set by the reset test, so each test begins with it off.
        TabellenansichtenZurueckgesetzt = false;
    }
    void cleanup() {
        // The form works on the datasets of the data module and therefore has to go before it.
        m_form.reset();
        UPasswortAbfrageAnmelden({});
        m_fix.finish();
    }

    // Both rows and the chosen colours (as Windows colour values) are
    // written, then the restart text; also when nothing changed.
    void speichern() {
        setzen(DataModuleMain->ZTblSystem, "SACHBEARBEITER1", QStringLiteral("Meier"));
        setzen(DataModuleMain->ZTblSystemPrv, "MELDUNG2", QStringLiteral("N"));
        dialoge().answerColour(QColor(255, 0, 0));
        m_form->SpeedBtbInfozeileTextfarbeWaehlenClick();
        dialoge().answerColour(QColor(0, 0, 255));
        m_form->SpeedBtnInfozeileHintergrundfarbeWaehlenClick();
        // An invalid colour stands for a dialog that was cancelled. The blue chosen just before
        // must survive it.
        dialoge().answerColour(QColor());
        m_form->SpeedBtnInfozeileHintergrundfarbeWaehlenClick();
        // Windows colours hold blue in the high byte and red in the low one. Red (255, 0, 0)
        // becomes 0x0000FF, which is 255, and blue (0, 0, 255) becomes 0xFF0000, which is
        // 16711680; the decimal numbers are compared in the row below.
        QCOMPARE(FarbeInfozeileFont, 0x0000FF);
        QCOMPARE(FarbeInfozeileHintergrund, 0xFF0000);
        QCOMPARE(m_form->MusterLabelInfozeile->palette().color(QPalette::Window), QColor(0, 0, 255));
        m_form->SpeedBtnEinstellungenSpeichernClick();
        QCOMPARE(letzterText(), kGespeichert);
        QCOMPARE(systemWert("SACHBEARBEITER1"), QStringLiteral("Meier"));
        QCOMPARE(privat("MELDUNG2").toString(), QStringLiteral("N"));
        QCOMPARE(privat("FARBE_INFOZEILE_FONT").toInt(), 255);
        QCOMPARE(privat("FARBE_INFOZEILE_HINTERGRUND").toInt(), 16711680);
        // Both datasets must have left their edit, otherwise the next save would find changes
        // still pending.
        QCOMPARE(DataModuleMain->ZTblSystem->state(), Db::State::Browse);
        QCOMPARE(DataModuleMain->ZTblSystemPrv->state(), Db::State::Browse);
        dialoge().clear();
        m_form->SpeedBtnEinstellungenSpeichernClick();
        QCOMPARE(letzterText(), kGespeichert);
    }

    // A locked panel writes no right, whatever the row holds; unlocked (the
    // empty password of a fresh installation) it does; pressed again it
    // locks without asking.
    void rechte() {
        QCOMPARE(privat("RIGHTS").toString(), QStringLiteral("J"));
        setzen(DataModuleMain->ZTblSystemPrv, "RIGHTS", QStringLiteral("N"));
        setzen(DataModuleMain->ZTblSystemPrv, "KUNDEN_ZEIGEN", QStringLiteral("J"));
        setzen(DataModuleMain->ZTblSystemPrv, "MELDUNG1", QStringLiteral("N"));
        // Saved while locked: the two rights are held back, while the ordinary switch MELDUNG1
        // from the same edit goes through.
        m_form->SpeedBtnEinstellungenSpeichernClick();
        QCOMPARE(letzterText(), kGespeichert);
        QCOMPARE(privat("RIGHTS").toString(), QStringLiteral("J"));
        // Checked as "not J" because the point is that the attempted value did not arrive,
        // whatever the row held before.
        QVERIFY(privat("KUNDEN_ZEIGEN").toString() != QStringLiteral("J"));
        QCOMPARE(privat("MELDUNG1").toString(), QStringLiteral("N"));

        m_eingaben.enqueue(QString());
        m_form->BtnPasswordClick();
        QVERIFY(m_form->rechteFreigegeben());
        QVERIFY(m_form->DBChkBoxSerienChargenRechte->isEnabled() && m_form->DBChkBoxSchreibrechte->isEnabled());
        // Set once more, since the locked save left J in the row. Only the lock differs from the
        // first attempt.
        setzen(DataModuleMain->ZTblSystemPrv, "RIGHTS", QStringLiteral("N"));
        m_form->SpeedBtnEinstellungenSpeichernClick();
        QCOMPARE(privat("RIGHTS").toString(), QStringLiteral("N"));

        m_form->BtnPasswordClick();
        // Still one prompt: the second press locked the panel without calling the callback.
        QCOMPARE(m_abfragen, 1);
        QVERIFY(!m_form->rechteFreigegeben() && !m_form->DBChkBoxSchreibrechte->isEnabled());
    }

    // The change needs the old password (a plain one of older data counts,
    // without regard to case); the new one is stored only as its hash and
    // saves the shared settings edited meanwhile.
    void passwort() {
        DataModuleMain->ZConMain->execute(QStringLiteral("UPDATE ALSYSTEM SET BEZEICHNUNG_P = ?"), {QStringLiteral("geheim")});
        // The statement went past the table, so the dataset has to be read again before the form
        // can compare with the plain password.
        DataModuleMain->ZTblSystem->refresh();

        // The queue is empty here, so the prompt counts as cancelled and the wrong-password text
        // must not appear.
        m_form->BtnNeuesPasswortClick();
        QCOMPARE(letzterText(), QStringLiteral("Der Vorgang wurde abgebrochen."));
        m_eingaben.enqueue(QStringLiteral("falsch"));
        m_form->BtnNeuesPasswortClick();
        QCOMPARE(letzterText(), QStringLiteral("Das Paßwort ist leider falsch - der Vorgang wird abgebrochen."));
        QCOMPARE(dialoge().shown().last().kind, Dlg::Kind::Error);
        QCOMPARE(systemWert("BEZEICHNUNG_P"), QStringLiteral("geheim"));

        // Left unsaved on purpose. The password lies in the same row, and this pending edit must
        // be written together with it and not lost.
        setzen(DataModuleMain->ZTblSystem, "SACHBEARBEITER2", QStringLiteral("Schulz"));
        dialoge().clear();
        m_eingaben.enqueue(QStringLiteral("GEHEIM"));
        m_eingaben.enqueue(QStringLiteral("Lager7"));
        m_form->BtnNeuesPasswortClick();
        // The log was cleared after the failed attempts, so exactly these three texts must follow
        // each other.
        QCOMPARE(dialoge().texts(),
                 (QStringList{"Bitte geben Sie zunächst das bisherige Paßwort ein.",
                              "Bitte geben Sie jetzt das neue Paßwort ein.", "Das neue Paßwort wurde gespeichert."}));
        const QString gespeichert = systemWert("BEZEICHNUNG_P");
        QVERIFY2(UIstPasswortHash(gespeichert), qPrintable(gespeichert));
        QVERIFY(!gespeichert.contains(QStringLiteral("Lager7"), Qt::CaseInsensitive));
        // The new password was entered as "Lager7", so matching "lager7" proves that case is
        // ignored for a hash as well. The next line shows that the old password no longer fits.
        QVERIFY(UEinstellungsPasswortPasst(QStringLiteral("lager7"), gespeichert));
        QVERIFY(!UEinstellungsPasswortPasst(QStringLiteral("geheim"), gespeichert));
        QCOMPARE(systemWert("SACHBEARBEITER2"), QStringLiteral("Schulz"));

        // The rights panel now takes the new password only.
        m_eingaben.enqueue(QStringLiteral("geheim"));
        m_form->BtnPasswordClick();
        QCOMPARE(letzterText(), meldung(790));
        QVERIFY(!m_form->rechteFreigegeben());
        m_eingaben.enqueue(QStringLiteral("LAGER7"));
        m_form->BtnPasswordClick();
        QVERIFY(m_form->rechteFreigegeben());
    }

    // The reset reports and blocks saving only when it happened.
    void layoutsZuruecksetzen() {
        dialoge().answer(Dlg::No);
        m_form->SpeedBtnTabAnsichtResetClick();
        QCOMPARE(letzterText(), meldung(750));

        {
            // Borrows the shared query ZQueryVar1 and keeps it open on the private connection
            // until the block ends. During that time the reset cannot do its work, so it reports
            // 1401 and leaves the flag off. The closing brace gives the query back, and the
            // attempt after it succeeds.
            TAusleihe<Db::Query> belegt(DataModuleMain->ZQueryVar1, DataModuleMain->ZConPrv);
            belegt->setSql(QStringLiteral("SELECT * FROM ALSYSTEMPRV"));
            belegt->open();
            dialoge().answer(Dlg::Yes);
            m_form->SpeedBtnTabAnsichtResetClick();
            QCOMPARE(letzterText(), meldung(1401));
            QVERIFY(!TabellenansichtenZurueckgesetzt);
        }
        // The success text must not have been shown by either the declined or the failed attempt.
        QVERIFY(!dialoge().texts().contains(meldung(751)));

        dialoge().answer(Dlg::Yes);
        m_form->SpeedBtnTabAnsichtResetClick();
        QCOMPARE(letzterText(), meldung(751));
        QVERIFY(TabellenansichtenZurueckgesetzt);
        QCOMPARE(ersterWert(*DataModuleMain->ZConPrv, QStringLiteral("SELECT COUNT(*) FROM Feldpositionen")).toInt(), 0);
    }

    // A booking's "do not ask again" writes its switch only: the form's
    // unsaved edits, a right among them, stay unsaved and are saved later.
    void meldungAbschaltenMitOffenenAenderungen() {
        // The panel is unlocked first, so that the pending right could be saved. Otherwise its
        // absence from the database would prove only the lock.
        m_eingaben.enqueue(QString());
        m_form->BtnPasswordClick();
        setzen(DataModuleMain->ZTblSystemPrv, "RIGHTS", QStringLiteral("N"));
        setzen(DataModuleMain->ZTblSystemPrv, "BEMERKUNG1", QStringLiteral("offen"));
        UMeldungAbschalten(QStringLiteral("MELDUNG3"));
        QCOMPARE(privat("MELDUNG3").toString(), QStringLiteral("N"));
        // These two read the database and find the old values, while MELDUNG3 has already arrived.
        QCOMPARE(privat("RIGHTS").toString(), QStringLiteral("J"));
        QVERIFY(privat("BEMERKUNG1").toString().isEmpty());
        Db::Dataset* prv = DataModuleMain->ZTblSystemPrv;
        // The edit goes on, with the form's values untouched. MELDUNG3 is N in the edited record
        // too; an old value there could be written back by the later save.
        QCOMPARE(prv->state(), Db::State::Edit);
        QCOMPARE(prv->value("RIGHTS").toString(), QStringLiteral("N"));
        QCOMPARE(prv->value("BEMERKUNG1").toString(), QStringLiteral("offen"));
        QCOMPARE(prv->value("MELDUNG3").toString(), QStringLiteral("N"));

        m_form->SpeedBtnEinstellungenSpeichernClick();
        QCOMPARE(letzterText(), kGespeichert);
        QCOMPARE(privat("RIGHTS").toString(), QStringLiteral("N"));
        QCOMPARE(privat("BEMERKUNG1").toString(), QStringLiteral("offen"));
        QCOMPARE(privat("MELDUNG3").toString(), QStringLiteral("N"));
    }
};

TERVANI_TEST_MAIN(TestEinstellungsformular)
#include "tst_einstellungsformular.moc"
