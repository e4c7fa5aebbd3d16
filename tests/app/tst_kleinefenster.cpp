// The help window, the calendar window and the password dialog: help file
// lookup and its failures, the calendar's start date, the password field's
// limit and its emptying on each showing, the dialog's results.

#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "PasswordDlg.h"
#include "dialogs/Dialogs.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "TestMain.h"

namespace {

// The text that stays in the help field when no help file could be loaded.
const QString kPlatzhalter = QStringLiteral("RichEdit1");

// Two paragraphs, the first in bold. \'fc and \'df are ü and ß in code page 1252, so the second
// reads "Grüße aus dem Lager"; a reader that ignored the code page or the escapes would fail the
// comparison.
const QByteArray kKleineHilfe =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard\\b Erste Schritte\\b0\\par "
    "Gr\\'fc\\'dfe aus dem Lager\\par}";

// A failed QVERIFY2 leaves only this helper: the test is marked as failed but its caller runs on.
// The file is closed when f goes out of scope, so the content is on disk before a form reads it.
void Schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.errorString()));
    f.write(inhalt);
}

// Runs the test in a fresh working directory and returns to the old one.
class Arbeitsverzeichnis {
public:
    // The old path is stored before the change of directory.
    Arbeitsverzeichnis() : m_alt(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // Leaves the directory before m_dir, destroyed after this body, removes it.
    ~Arbeitsverzeichnis() { QDir::setCurrent(m_alt); }
    QString pfad(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_alt;
};

} // namespace

// No slot shares objects with another. THilfeFormular loads its file while it is being
// constructed, so in the help tests the working directory, the file and the scripted dialogs must
// all be in place before the form is declared.
class TestForms165 : public QObject {
    Q_OBJECT

private slots:
    void hilfeAusgelieferteDatei();
    void hilfeDateiSuche_data();
    void hilfeDateiSuche();
    void hilfeHoechstensFuenfzigtausendZeichen();
    void hilfeFensterAufbau();

    void kalenderZeigtStartdatum();

    void passwortHoechstensZehnZeichen();
    void passwortBeiJedemZeigenLeer();
    void passwortErgebnis_data();
    void passwortErgebnis();
    void passwortAufbau();
};

void TestForms165::hilfeAusgelieferteDatei() {
    Arbeitsverzeichnis wd;
    // Works on a copy, so the delivered file stays as it is whatever the form does.
    QVERIFY(QFile::copy(QStringLiteral(TERVANI_REPORTS_DIR "/Hilfe.rtf"), wd.pfad("Hilfe.rtf")));
    Dlg::ScriptedDialogs dialoge;

    THilfeFormular form;

    QVERIFY2(dialoge.shown().isEmpty(), qPrintable(dialoge.texts().join('|')));
    const QString text = form.REditHilfe->toPlainText();
    QVERIFY(!text.contains(kPlatzhalter));
    QVERIFY(text.size() > 500); // a real text, not a stub
    QVERIFY(text.contains(QStringLiteral("Wareneingang")));
    QVERIFY(text.contains(QStringLiteral("Warenausgang")));
}

// namen and inhalte run in parallel: inhalte[i] is written to namen[i], so both lists need the
// same length.
void TestForms165::hilfeDateiSuche_data() {
    QTest::addColumn<QStringList>("namen"); // files in the working directory
    QTest::addColumn<QList<QByteArray>>("inhalte");
    QTest::addColumn<bool>("geladen");

    // Lacks the RTF opening. In the row with two files it also marks the wrong one: had the form
    // taken hilfe.rtf, an error box would appear and the row would fail.
    const QByteArray kaputt = "kein RTF, nur Text";
    QTest::newRow("exakter Name") << QStringList{"Hilfe.rtf"} << QList<QByteArray>{kKleineHilfe} << true;
    // Matters where file names are case-sensitive: the form has to find the file under another
    // spelling.
    QTest::newRow("andere Schreibweise") << QStringList{"HILFE.RTF"} << QList<QByteArray>{kKleineHilfe} << true;
    QTest::newRow("exakter Name vor anderer Schreibweise")
        << QStringList{"hilfe.rtf", "Hilfe.rtf"} << QList<QByteArray>{kaputt, kKleineHilfe} << true;
    QTest::newRow("fehlt") << QStringList{} << QList<QByteArray>{} << false;
    QTest::newRow("ähnlicher Name zählt nicht") << QStringList{"Hilfe.rtf.bak"} << QList<QByteArray>{kKleineHilfe} << false;
    QTest::newRow("kein RTF") << QStringList{"Hilfe.rtf"} << QList<QByteArray>{kaputt} << false;
    // Cutting off the last byte removes the closing brace, so the outer group stays open and the
    // file must be refused as a whole, not shown in part.
    QTest::newRow("unvollständig")
        << QStringList{"Hilfe.rtf"} << QList<QByteArray>{kKleineHilfe.left(kKleineHilfe.size() - 1)} << false;
}

void TestForms165::hilfeDateiSuche() {
    QFETCH(QStringList, namen);
    QFETCH(QList<QByteArray>, inhalte);
    QFETCH(bool, geladen);

    Arbeitsverzeichnis wd;
    for (int i = 0; i < namen.size(); ++i)
        Schreiben(wd.pfad(namen[i]), inhalte[i]);
    Dlg::ScriptedDialogs dialoge;
    // Queued before the form is built, because the error box comes up during construction. In the
    // rows that load, the answer is left over.
    dialoge.answer(Dlg::Ok);

    THilfeFormular form;

    const QString text = form.REditHilfe->toPlainText();
    if (geladen) {
        QCOMPARE(dialoge.shown().size(), 0);
        // The closing \par leaves an empty paragraph at the end, which trimmed() takes off.
        QCOMPARE(text.trimmed(), QStringLiteral("Erste Schritte\nGrüße aus dem Lager"));
    } else {
        // One error box, the start goes on, the placeholder stays.
        QCOMPARE(dialoge.shown().size(), 1);
        QCOMPARE(dialoge.shown()[0].kind, Dlg::Kind::Error);
        QVERIFY(dialoge.shown()[0].text.contains(QStringLiteral("Hilfe.rtf")));
        QCOMPARE(text, kPlatzhalter);
    }
    QVERIFY(dialoge.unexpected().isEmpty());
}

void TestForms165::hilfeHoechstensFuenfzigtausendZeichen() {
    Arbeitsverzeichnis wd;
    // 99 letters and the paragraph break make 100 characters; 600 such paragraphs give 60000, more
    // than kMaxZeichen. ENDE stands behind them all, so it must be missing if the text is cut at
    // the limit.
    const QByteArray zeile(99, 'x');
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 600; ++i) // 600 paragraphs of 100 characters with the break
        rtf += zeile + "\\par ";
    rtf += "ENDE}";
    Schreiben(wd.pfad("Hilfe.rtf"), rtf);
    Dlg::ScriptedDialogs dialoge;

    THilfeFormular form;

    // Too long a text is cut without a message; it does not count as a failed load.
    QVERIFY(dialoge.shown().isEmpty());
    const QString text = form.REditHilfe->toPlainText();
    QCOMPARE(text.size(), THilfeFormular::kMaxZeichen);
    QVERIFY(!text.contains(QStringLiteral("ENDE")));
}

void TestForms165::hilfeFensterAufbau() {
    Arbeitsverzeichnis wd;
    Schreiben(wd.pfad("Hilfe.rtf"), kKleineHilfe);
    Dlg::ScriptedDialogs dialoge;
    QWidget haupt;
    haupt.setGeometry(100, 100, 1000, 800);

    // Declared after its parent haupt and so destroyed before it; the other way round, haupt would
    // delete an object that lives on the stack.
    THilfeFormular form(&haupt);
    form.show();

    QCOMPARE(form.windowTitle(), QStringLiteral("HilfeFormular"));
    // Despite its parent the form is a window of its own, not embedded in haupt.
    QVERIFY(form.isWindow());
    QCOMPARE(form.size(), QSize(645, 498));
    QVERIFY(form.REditHilfe->isReadOnly());
    QVERIFY(!form.BtnSpeichern->isVisible());
    QVERIFY(form.BitBtnSchliessen->isVisible());
    QCOMPARE(form.BitBtnSchliessen->toolTip(), QStringLiteral("Formular schließen"));

    // The hidden save button writes nothing.
    const QByteArray vorher = kKleineHilfe;
    // Called directly, since a hidden button cannot be clicked.
    form.BtnSpeichernClick();
    QFile f(wd.pfad("Hilfe.rtf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), vorher);

    QTest::mouseClick(form.BitBtnSchliessen, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(dialoge.shown().isEmpty());
}

void TestForms165::kalenderZeigtStartdatum() {
    const QDate heute = QDate::currentDate();
    TKalenderFormular form;

    QCOMPARE(form.windowTitle(), QStringLiteral("MORVEL Lager 2 / Kalender"));
    QCOMPARE(form.size(), QSize(593, 295));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.MonthCalendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    QCOMPARE(form.MonthCalendar->selectedDate(), heute);

    // Showing it again later leaves the date where it is: the calendar is not
    // moved to the current day.
    const QDate andererTag = heute.addDays(-40);
    form.show();
    // Forty days back lies in another month whatever today is, since no month has more than 31
    // days. That gives the monthShown check below its meaning.
    form.MonthCalendar->setSelectedDate(andererTag);
    form.hide();
    form.show();
    QCOMPARE(form.MonthCalendar->selectedDate(), andererTag);
    QCOMPARE(form.MonthCalendar->monthShown(), andererTag.month());

    // The title bar is navy.
    auto* titel = form.MonthCalendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    // The name is one Qt uses inside QCalendarWidget, not one given by the form, so a null here
    // can come from a different Qt.
    QVERIFY(titel);
    const QImage bild = titel->grab().toImage();
    // Taken 2 pixels from the left edge at half height, to hit the bar's background and not a
    // button or its text.
    QCOMPARE(bild.pixelColor(2, bild.height() / 2), QColor(0, 0, 128));
}

void TestForms165::passwortHoechstensZehnZeichen() {
    TPasswordDlg dlg;
    dlg.show();

    // Eleven characters are typed; the tenth is the 4, so the X is dropped.
    QTest::keyClicks(dlg.Password, QStringLiteral("geheim1234X"));
    QCOMPARE(dlg.Password->text(), QStringLiteral("geheim1234"));
    QTest::keyClick(dlg.Password, Qt::Key_Z);
    QCOMPARE(dlg.Password->text(), QStringLiteral("geheim1234"));

    // Pasting cannot get past the limit either.
    dlg.Password->clear();
    // insert() stands in for pasting: of 16 letters the first 10 stay, so the text is cut and not
    // refused as a whole.
    dlg.Password->insert(QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(dlg.Password->text(), QStringLiteral("abcdefghij"));
}

void TestForms165::passwortBeiJedemZeigenLeer() {
    TPasswordDlg dlg;
    QWidget* andere = dlg.OKBtn;
    // The second round is the real test: it starts with "geheim" left over from the first, while a
    // new dialog is empty anyway.
    for (int mal = 1; mal <= 2; ++mal) {
        // Moves the focus away first, so that finding it in Password afterwards shows that opening
        // the dialog put it there.
        andere->setFocus();
        // open() returns at once, where exec() would block and the test could not type.
        dlg.open();
        QVERIFY(dlg.Password->text().isEmpty());
        // Asks the dialog for its own focus widget, which does not depend on the window being
        // active.
        QCOMPARE(dlg.focusWidget(), dlg.Password);
        QTest::keyClicks(dlg.Password, QStringLiteral("geheim"));
        QCOMPARE(dlg.Password->text(), QStringLiteral("geheim"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        // The caller reads the text after OK; it stays until the next showing.
        QCOMPARE(dlg.Password->text(), QStringLiteral("geheim"));
    }
}

// The column aktion holds a button name or a key name, which passwortErgebnis turns into a click
// or a key press.
void TestForms165::passwortErgebnis_data() {
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("ergebnis");

    QTest::newRow("OK") << "OKBtn" << int(QDialog::Accepted);
    QTest::newRow("Abbrechen") << "CancelBtn" << int(QDialog::Rejected);
    QTest::newRow("Eingabetaste") << "Return" << int(QDialog::Accepted);
    QTest::newRow("Escape") << "Escape" << int(QDialog::Rejected);
}

void TestForms165::passwortErgebnis() {
    QFETCH(QString, aktion);
    QFETCH(int, ergebnis);

    TPasswordDlg dlg;
    dlg.setResult(-1);
    dlg.open();
    QTest::keyClicks(dlg.Password, QStringLiteral("abc"));
    // The last branch takes whatever is not named before it, so a new row needs a branch of its
    // own or it would press Escape.
    if (aktion == QLatin1String("OKBtn"))
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    else if (aktion == QLatin1String("CancelBtn"))
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    else if (aktion == QLatin1String("Return"))
        QTest::keyClick(dlg.Password, Qt::Key_Return);
    else
        QTest::keyClick(dlg.Password, Qt::Key_Escape);

    QVERIFY(!dlg.isVisible());
    // Compared after the dialog has closed; the typed text has to survive both results, cancelling
    // included.
    QCOMPARE(dlg.result(), ergebnis);
    QCOMPARE(dlg.Password->text(), QStringLiteral("abc")); // the dialog checks nothing
}

void TestForms165::passwortAufbau() {
    TPasswordDlg dlg;
    dlg.show();

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Passwort-Dialog"));
    QCOMPARE(dlg.size(), QSize(236, 93));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.Label1->text(), QStringLiteral("Bitte das Passwort eingeben:"));
    QCOMPARE(dlg.Password->toolTip(), QStringLiteral("Bitte Passwort eingeben"));
    QCOMPARE(dlg.Password->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg.CancelBtn->text(), QStringLiteral("&Abbrechen"));
    QCOMPARE(dlg.OKBtn->text(), QStringLiteral("OK"));

    // Every typed character shows as "*".
    QCOMPARE(dlg.Password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dlg.Password),
             int(u'*'));
    QTest::keyClicks(dlg.Password, QStringLiteral("abc"));
    QCOMPARE(dlg.Password->displayText(), QStringLiteral("***"));
}

TERVANI_TEST_MAIN(TestForms165)
#include "tst_kleinefenster.moc"
