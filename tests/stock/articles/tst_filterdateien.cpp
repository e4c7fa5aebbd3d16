// Filter files: the filter dialog's settings written and read back (12, 14
// and 16 lines, CRLF, Windows-1252), files with LF line ends, files that end
// early, refused first lines, and writes that fail without harming the old
// file.

#include "StartedDataModule.h"
#include "TestDialogs.h"
#include "TestMain.h"

#include "articles/filter/FilterFormular.h"
#include "articles/filter/Filterdatei.h"
#include "routines/HauptfensterWerte.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace TervaniTest;

namespace {

// Field entries as the combo boxes list them, with the column name in brackets. waehlen() looks
// them up by exact text, so a changed entry has to be changed here too.
const QString kBez = QStringLiteral("Artikelbezeichnung [ARTIKELBEZEICHNUNG1]");
const QString kGruppe = QStringLiteral("Artikelgruppe [GRUPPE]");
const QString kLieferant = QStringLiteral("Lieferant/Name1 [LIEFERANT_NAME1]");
const QString kFehler1603 = QStringLiteral(
    "Die Filterdatei ist entweder fehlerhaft oder keine MORVEL Lager 2 Filterdatei, der Filter kann nicht geladen werden");
const QString kFehler1605 = QStringLiteral("Fehler beim Schreiben der Filterdatei");

// Opened without text mode, so the line ends arrive as they are in the file and the CRLF checks
// see the real bytes.
QByteArray lesen(const QString& datei) {
    QFile f(datei);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A failed QVERIFY leaves only this helper; by default the calling test is marked as failed but
// runs on.
void schreiben(const QString& datei, const QByteArray& inhalt) {
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

// An unknown text gives index -1, which clears the selection; the check then reports the text that
// was not found.
void waehlen(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    QVERIFY2(box->currentIndex() >= 0, qPrintable(text));
}

// What a test compares of the dialog.
QStringList zustand(const TFilterFormular& f) {
    const auto h = [](const QCheckBox* b) { return QString::number(b->isChecked()); };
    // The order matters: rundreise() replaces entries by position, 11 being the field of condition
    // 2, and 13 and 14 the field and term of condition 3.
    return {h(f.CheckBoxFilterTeilstring),
            h(f.CheckBoxFilterNot),
            f.CmbBoxVerknuepfung1->currentText(),
            f.CmbBoxVerknuepfung2->currentText(),
            f.CmbBoxFilter1Operator->currentText(),
            f.CmbBoxFilter2Operator->currentText(),
            f.CmbBoxFilter3Operator->currentText(),
            f.CmbBoxFilterfeld1->currentText(),
            f.CmbBoxFilterbegriff1->currentText(),
            h(f.CheckBoxFilter2Aktiv),
            h(f.CheckBoxFilter3Aktiv),
            f.CmbBoxFilterfeld2->currentText(),
            f.CmbBoxFilterbegriff2->currentText(),
            f.CmbBoxFilterfeld3->currentText(),
            f.CmbBoxFilterbegriff3->currentText()};
}

} // namespace

// Each test gets a new data module, dialog recorder and filter form from init(), sets the form's
// controls, then saves or loads through a file in the temporary folder. The outcome is judged by
// the bytes in the file, by zustand() of the form and by the messages the recorder caught. The
// folder is shared by all tests of the run, so files written earlier are still there.
class TestFilterdateien : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rundreise_data();
    void rundreise();
    void zeilenendenUndKodierung();
    void dateiEndetFrueh();
    void abgelehnteDateien_data();
    void abgelehnteDateien();
    void fehlgeschlagenesSchreibenLaesstAlteDatei();
    void speichernKnopf();

private:
    // Valid only between init() and cleanup(), which create and delete the global form.
    TFilterFormular& f() { return *FilterFormular; }
    QString pfad(const char* name) const { return m_ordner.filePath(QLatin1String(name)); }

    std::unique_ptr<StartedDataModule> m_dm;
    std::unique_ptr<Dlg::TestDialogs> m_dialoge;
    QTemporaryDir m_ordner;
};

void TestFilterdateien::init() {
    m_dm = std::make_unique<StartedDataModule>();
    QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
    m_dialoge = std::make_unique<Dlg::TestDialogs>();
    // The save and load functions get only a path, so the form they work on has to be in this
    // global before they are called.
    FilterFormular = new TFilterFormular;
}

void TestFilterdateien::cleanup() {
    // Taken down in the reverse order of init(): the form goes while the dialogs and the data
    // module still exist.
    delete FilterFormular;
    FilterFormular = nullptr;
    m_dialoge.reset();
    m_dm.reset();
}

// Twelve lines are always written; each condition after the first adds two, its field and its
// term, giving 14 and 16.
void TestFilterdateien::rundreise_data() {
    QTest::addColumn<int>("bedingungen");
    QTest::addColumn<int>("zeilen");
    QTest::newRow("eine Bedingung") << 1 << 12;
    QTest::newRow("zwei Bedingungen") << 2 << 14;
    QTest::newRow("drei Bedingungen") << 3 << 16;
}

// Written from the controls and read back into a dialog set otherwise: the
// same settings, also two different links, which the dialog itself never
// makes.
void TestFilterdateien::rundreise() {
    QFETCH(int, bedingungen);
    QFETCH(int, zeilen);
    f().CheckBoxFilterNot->setChecked(true);
    f().CmbBoxFilter1Operator->setCurrentIndex(3);
    waehlen(f().CmbBoxFilterfeld1, kLieferant);
    f().CmbBoxFilterbegriff1->setEditText(QStringLiteral("Müller €"));
    if (bedingungen >= 2) {
        f().CheckBoxFilter2Aktiv->setChecked(true);
        waehlen(f().CmbBoxVerknuepfung1, QStringLiteral("or"));
        f().CmbBoxFilter2Operator->setCurrentIndex(5);
        waehlen(f().CmbBoxFilterfeld2, kGruppe);
        f().CmbBoxFilterbegriff2->setEditText(QStringLiteral("Gruppe ä"));
    }
    if (bedingungen == 3) {
        f().CheckBoxFilter3Aktiv->setChecked(true);
        waehlen(f().CmbBoxVerknuepfung2, QStringLiteral("and"));
        waehlen(f().CmbBoxFilterfeld3, kBez);
        f().CmbBoxFilterbegriff3->setEditText(QStringLiteral("50%"));
    }
    // Taken before saving, as the reference for the state after loading.
    const QStringList vorher = zustand(f());
    QVERIFY(UFilterdateiSpeichern(pfad("f.tkz")));

    const QByteArray bytes = lesen(pfad("f.tkz"));
    QVERIFY(bytes.endsWith("\r\n"));
    // As many LF as CRLF means that no line ends in a bare LF.
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    // The last CRLF is cut off first, or split() would add an empty element and count 13 lines
    // instead of 12. Latin-1 maps each byte to one character, so the bytes can be recovered below.
    const QStringList z = QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    QCOMPARE(z.size(), zeilen);
    QCOMPARE(z[0], QStringLiteral("TAMSK2_Filter"));
    QCOMPARE(z[2], QStringLiteral("Checked"));
    // The euro sign is byte 80 in Windows-1252 and does not exist in Latin-1, so this tells the
    // two encodings apart.
    QCOMPARE(z[9].toLatin1(), QByteArray("M\xFCller \x80")); // Windows-1252
    // A box that is not ticked is written as an empty line, not left out, so the later lines keep
    // their positions.
    QCOMPARE(z[10], bedingungen >= 2 ? QStringLiteral("Checked") : QString());
    QCOMPARE(z[11], bedingungen == 3 ? QStringLiteral("Checked") : QString());

    // A dialog set otherwise takes the file's settings.
    f().CheckBoxFilterTeilstring->setChecked(true);
    f().CheckBoxFilterNot->setChecked(false);
    // With fewer conditions in the file, loading has to untick these boxes again, not only tick
    // them.
    f().CheckBoxFilter2Aktiv->setChecked(true);
    f().CheckBoxFilter3Aktiv->setChecked(true);
    for (QComboBox* b : {f().CmbBoxFilterbegriff1, f().CmbBoxFilterbegriff2, f().CmbBoxFilterbegriff3})
        b->setEditText(QStringLiteral("alt"));
    // The last entry is chosen so that a field which loading resets to the first entry shows a
    // change.
    for (QComboBox* b : {f().CmbBoxFilterfeld1, f().CmbBoxFilterfeld2, f().CmbBoxFilterfeld3})
        b->setCurrentIndex(b->count() - 1);
    QVERIFY(UFilterdateiLaden(pfad("f.tkz")));
    QStringList erwartet = vorher;
    // The file holds no field or term for a condition that is off. Loading then selects the first
    // field entry and empties the term, so with one condition both entries 11 and 13 are replaced.
    if (bedingungen < 3) {
        erwartet[13] = f().CmbBoxFilterfeld3->itemText(0);
        // The test never set this term, so the reference must already be empty here and needs no
        // replacement.
        QCOMPARE(erwartet[14], QString());
    }
    if (bedingungen < 2) erwartet[11] = f().CmbBoxFilterfeld2->itemText(0);
    QCOMPARE(zustand(f()), erwartet);
    QCOMPARE(f().CmbBoxFilter2Operator->isEnabled(), bedingungen >= 2);
    QVERIFY(m_dialoge->shown().isEmpty());
}

// LF alone and UTF-8 are read as well; "Checked" must be exact.
void TestFilterdateien::zeilenendenUndKodierung() {
    schreiben(pfad("lf.tkz"), QStringLiteral("TAMSK2_Filter\nchecked\nChecked\nor\nor\n=\n=\n=\n%1\nGrüße\n\n\n")
                                  .arg(kGruppe.toLower())
                                  .toUtf8());
    QVERIFY(UFilterdateiLaden(pfad("lf.tkz")));
    QVERIFY(!f().CheckBoxFilterTeilstring->isChecked());
    QVERIFY(f().CheckBoxFilterNot->isChecked());
    QCOMPARE(f().CmbBoxVerknuepfung2->currentText(), QStringLiteral("or"));
    // Unlike "Checked", the field name is found regardless of case, and the box shows its own
    // spelling.
    QCOMPARE(f().CmbBoxFilterfeld1->currentText(), kGruppe);
    QCOMPARE(f().CmbBoxFilterbegriff1->currentText(), QStringLiteral("Grüße"));
}

// Twelve lines whose line 11 ticks condition 2: its field and term lines
// are missing and count as empty.
void TestFilterdateien::dateiEndetFrueh() {
    // An old term is put in first, so that the empty text below can only come from loading.
    f().CmbBoxFilterbegriff2->setEditText(QStringLiteral("alt"));
    schreiben(pfad("kurz.tkz"), "TAMSK2_Filter\r\n\r\n\r\nand\r\nand\r\n=\r\n=\r\n=\r\n" +
                                    kBez.toLatin1() + "\r\nx\r\nChecked\r\n\r\n");
    QVERIFY(UFilterdateiLaden(pfad("kurz.tkz")));
    QVERIFY(f().CheckBoxFilter2Aktiv->isChecked());
    // An empty field line of a ticked condition matches no entry and leaves nothing selected,
    // whereas a condition that is off gets the first entry.
    QCOMPARE(f().CmbBoxFilterfeld2->currentIndex(), -1);
    QCOMPARE(f().CmbBoxFilterbegriff2->currentText(), QString());
    QVERIFY(m_dialoge->shown().isEmpty());
}

void TestFilterdateien::abgelehnteDateien_data() {
    QTest::addColumn<QByteArray>("inhalt"); // empty: no file at all
    // The first line is compared with case, so a valid second line does not help.
    QTest::newRow("Kennung in anderer Schreibung") << QByteArray("tamsk2_filter\r\nChecked\r\n");
    QTest::newRow("andere Datei") << QByteArray("[Einstellungen]\r\n");
    QTest::newRow("leere Datei") << QByteArray("");
    QTest::newRow("fehlende Datei") << QByteArray();
}

// Refused through the load button: message 1603, the filter record emptied,
// the controls as they were.
void TestFilterdateien::abgelehnteDateien() {
    QFETCH(QByteArray, inhalt);
    const QString datei = pfad("abgelehnt.tkz");
    // The rows share one file name, so without this the row for the missing file would find the
    // one left by the row before.
    QFile::remove(datei);
    // Only a null array means no file. QByteArray("") is empty but not null, so that row writes a
    // file of zero bytes.
    if (!inhalt.isNull()) schreiben(datei, inhalt);
    // Filled beforehand so that the emptying can be seen.
    Filterdaten.Begriff1 = QStringLiteral("vorher");
    Filterdaten.Filter2Aktiv = true;
    const QStringList vorher = zustand(f());
    // The answer has to be ready before the click, because the file dialog opens and returns
    // within that call.
    m_dialoge->answerFile(datei);
    f().BitBtnFilterLadenClick();
    // First the file dialog, then the error message.
    QCOMPARE(m_dialoge->shown().size(), 2);
    QCOMPARE(m_dialoge->shown()[0].directory, f().Dateiordner());
    QVERIFY(f().Dateiordner().endsWith(QStringLiteral("/Morvel")));
    QCOMPARE(m_dialoge->shown()[1].text, kFehler1603);
    QCOMPARE(m_dialoge->shown()[1].kind, Dlg::Kind::Error);
    QVERIFY(Filterdaten.Begriff1.isEmpty() && !Filterdaten.Filter2Aktiv);
    QCOMPARE(zustand(f()), vorher);
}

// The old file stays whole when the new one cannot be written: a term that
// Windows-1252 cannot hold, a folder that takes no file.
void TestFilterdateien::fehlgeschlagenesSchreibenLaesstAlteDatei() {
    f().CmbBoxFilterbegriff1->setEditText(QStringLiteral("alt"));
    QVERIFY(UFilterdateiSpeichern(pfad("alt.tkz")));
    const QByteArray alt = lesen(pfad("alt.tkz"));

    // Windows-1252 has neither the first nor the last letter of this word, so the text cannot be
    // encoded.
    f().CmbBoxFilterbegriff1->setEditText(QStringLiteral("Łódź"));
    QVERIFY(!UFilterdateiSpeichern(pfad("alt.tkz")));
    QCOMPARE(m_dialoge->shown().last().text, kFehler1605);
    QCOMPARE(lesen(pfad("alt.tkz")), alt);
    // The pattern and the hidden files also catch a temporary file left beside the old one.
    QCOMPARE(QDir(m_ordner.path()).entryList({QStringLiteral("alt.tkz*")}, QDir::Files | QDir::Hidden),
             QStringList{"alt.tkz"});

    f().CmbBoxFilterbegriff1->setEditText(QStringLiteral("neu"));
    // The proc file system takes no new files or folders, whatever rights the test runs with.
    QVERIFY(!UFilterdateiSpeichern(QStringLiteral("/proc/tervani/filter.tkz")));
    // One message for each of the two failed saves; the successful first one showed none.
    QCOMPARE(m_dialoge->shown().size(), 2);
    QCOMPARE(m_dialoge->shown().last().text, kFehler1605);
}

// The save button offers the filter-file folder and adds the extension.
void TestFilterdateien::speichernKnopf() {
    f().CmbBoxFilterbegriff1->setEditText(QStringLiteral("x"));
    // A click on a disabled button does nothing, so this is checked before the answer is prepared.
    QVERIFY(f().BitBtnFilterSpeichern->isEnabled());
    m_dialoge->answerFile(pfad("ohne_endung"));
    f().BitBtnFilterSpeichern->click();
    QCOMPARE(m_dialoge->shown().size(), 1);
    QCOMPARE(m_dialoge->shown()[0].kind, Dlg::Kind::SaveFile);
    QCOMPARE(m_dialoge->shown()[0].directory, f().Dateiordner());
    // The chosen name had no extension, so the file must exist under the name with .tkz added.
    QVERIFY(QFileInfo::exists(pfad("ohne_endung.tkz")));
}

TERVANI_TEST_MAIN(TestFilterdateien)
#include "tst_filterdateien.moc"
