// The dialog service: scripted answers and what a test reads back, the
// restored working directory after file dialogs, the wait window, the boxes
// the widget service builds, and unexpected dialogs failing instead of hanging.
#include "TestMain.h"

#include "dialogs/Dialogs.h"
#include "TestDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

using namespace Dlg;

// Exercises the dialog functions mostly through a scripted service: a test queues answers, calls
// the functions as the program would, then reads back from shown() what the user would have seen.
// Answers are used up in the order they were queued, so calls must follow the same order. Other
// tests build the real message boxes without running them and inspect their buttons, captions and
// size. The last one starts this program again as a child, because the behaviour it checks ends
// the process.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void scriptedRoundTrip() {
        TestDialogs dialogs;
        dialogs.answer(Yes);
        dialogs.answerNotAgain(No, true);
        dialogs.answerText(QStringLiteral("12,5"));
        // A text together with Cancel: the typed text must be thrown away, and the caller gets its
        // default back.
        dialogs.answerText(QStringLiteral("verworfen"), Cancel);
        dialogs.answerColour(QColor(Qt::red));

        showInformation(QStringLiteral("Nur zur Info")); // needs no answer
        QVERIFY(askYesNo(QStringLiteral("Wirklich?")));
        // Starts as false, so the true checked below can only have come from the scripted answer.
        bool ticked = false;
        QCOMPARE(askNotAgain(Kind::Warning, QStringLiteral("Noch einmal?"), &ticked), int(No));
        QVERIFY(ticked);
        QCOMPARE(inputBox(QStringLiteral("Menge"), QStringLiteral("Wie viel?"), QStringLiteral("1")), QStringLiteral("12,5"));
        // This call meets the cancelled answer and therefore returns the default 1, not the queued
        // text.
        QCOMPARE(inputBox(QStringLiteral("Menge"), QStringLiteral("Wie viel?"), QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(chooseColour(Qt::blue), QColor(Qt::red));

        const QVector<Shown>& s = dialogs.shown();
        // One information box, two questions, two inputs and one colour choice. The information
        // box is recorded although it used up no answer, so the colour choice has index 5.
        QCOMPARE(s.size(), 6);
        QCOMPARE(s[0].kind, Kind::Information);
        QCOMPARE(s[0].buttons, int(Ok));
        QCOMPARE(s[1].kind, Kind::Confirmation);
        QCOMPARE(s[1].text, QStringLiteral("Wirklich?"));
        QCOMPARE(s[1].buttons, Yes | No);
        QCOMPARE(s[2].checkBox, QStringLiteral("Diesen Dialog nicht mehr zeigen.."));
        QCOMPARE(s[3].kind, Kind::Input);
        // The record holds the value offered to the user, not the 12,5 that was answered.
        QCOMPARE(s[3].value, QStringLiteral("1"));
        // Likewise the colour offered at the start, while the answer was red.
        QCOMPARE(s[5].colour, QColor(Qt::blue));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void modalWindowIsAnsweredThroughTheService() {
        TestDialogs dialogs;
        QDialog window;
        window.setObjectName(QStringLiteral("Zeileneditor"));
        window.setWindowTitle(QStringLiteral("Position"));
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("EditMenge"));
        // The function stands in for the user: it gets the window passed to execModal, fills in
        // its fields and returns the result code, so no event loop has to wait for input.
        dialogs.answerWindow([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditMenge"))->setText(QStringLiteral("3"));
            return int(QDialog::Accepted);
        });
        QCOMPARE(execModal(window), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("3"));
        QCOMPARE(dialogs.shown().last().kind, Kind::Window);
        QCOMPARE(dialogs.shown().last().caption, QStringLiteral("Position"));
        // For a window the record's text is the object name, which identifies it independently of
        // the translated title.
        QCOMPARE(dialogs.shown().last().text, QStringLiteral("Zeileneditor"));
    }

    // Reports and help are addressed by relative names: after a file dialog
    // the working directory is the program's folder again, also when cancelled.
    void fileDialogsRestoreTheProgramDirectory() {
        QTemporaryDir programm, anderswo;
        // The working directory belongs to the whole process, so it is saved here and put back at
        // the end.
        const QString before = QDir::currentPath();
        setProgramDirectory(programm.path());
        TestDialogs dialogs;
        // The empty answer stands for a cancelled dialog.
        for (const QString& answer : {anderswo.path() + QStringLiteral("/bild.jpg"), QString()}) {
            // Moves away from the program's folder in each round, as a native file dialog may do.
            // Without this the check below would pass even if nothing were restored.
            QDir::setCurrent(anderswo.path());
            dialogs.answerFile(answer);
            QCOMPARE(openFileName(QStringLiteral("Bild"), anderswo.path(), QStringLiteral("Bilder (*.jpg)")), answer);
            // The canonical path is compared because the temporary folder may be reached through a
            // symbolic link, which currentPath() can return resolved.
            QCOMPARE(QDir::currentPath(), QDir(programm.path()).canonicalPath());
        }
        dialogs.answerFile(QStringLiteral("/tmp/x.tkz"));
        QCOMPARE(saveFileName(QStringLiteral("Filter"), QString(), QStringLiteral("*.tkz"), QStringLiteral("a.tkz")),
                 QStringLiteral("/tmp/x.tkz"));
        QCOMPARE(dialogs.shown().last().kind, Kind::SaveFile);
        QCOMPARE(dialogs.shown().last().value, QStringLiteral("a.tkz"));
        // Both settings outlive this function, and the temporary folders are deleted when it
        // returns. Later tests must not be left pointing at them.
        setProgramDirectory(QString());
        QDir::setCurrent(before);
    }

    void unexpectedBoxAnswersNoAndIsRecorded() {
        // Uses ScriptedDialogs directly, because TestDialogs would turn the unanswered questions
        // into test failures.
        ScriptedDialogs dialogs;
        QVERIFY(!askYesNo(QStringLiteral("Lagerort löschen?")));
        // The fallback depends on the buttons offered: No for a yes/no question, Cancel where
        // there is no No button.
        QCOMPARE(showMessage(Kind::Confirmation, QStringLiteral("Drucken?"), Ok | Cancel), int(Cancel));
        QCOMPARE(dialogs.unexpected().size(), 2);
        QVERIFY(dialogs.unexpected()[0].contains(QStringLiteral("Lagerort löschen?")));
    }

    void unexpectedBoxFailsTheTestFunction() {
        TestDialogs dialogs;
        // Has to come before the question, since it applies to the next failure recorded. If none
        // follows, Qt Test reports that as an error, so the test cannot pass by accident.
        QEXPECT_FAIL("", "an unanswered question must fail the test", Continue);
        askYesNo(QStringLiteral("Unbeantwortet?"));
    }

    void waitWindow() {
        TestDialogs dialogs;
        // The caller owns the wait window, and destroying it takes it off the screen.
        std::unique_ptr<QWidget> w(showWaitWindow(QStringLiteral("Geeignete Lagerorte werden eingelesen..")));
        QVERIFY(w->isVisible());
        // The window must not block, because the caller goes on working while it is visible.
        QVERIFY(!w->isModal());
        QCOMPARE(w->height(), 88);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // Without a close button the user cannot dismiss the window while the work is still
        // running.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialogs.shown().last().kind, Kind::Wait);
        QCOMPARE(dialogs.shown().last().text, QStringLiteral("Geeignete Lagerorte werden eingelesen.."));
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("Text"))->text().contains(QStringLiteral("eingelesen")));
    }

    // The box the real service shows: own captions in the standard order,
    // the check box, the height, and the answer each button stands for.
    void builtBoxes_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("Auftrag/Angebot") << (Yes | No) << QStringList{"Auftrag", "Angebot"}
                                         << QStringList{"Auftrag", "Angebot"} << QList<int>{Yes, No};
        // The captions run out before the buttons do, so Cancel keeps its standard caption. The
        // empty expected text means that the caption is not compared, as it depends on style and
        // language.
        QTest::newRow("three buttons, two captions") << (Yes | No | Cancel) << QStringList{"Auftrag", "Angebot"}
                                                     << QStringList{"Auftrag", "Angebot", ""} << QList<int>{Yes, No, Cancel};
        // The buttons are flags, so Cancel | Ok is the same number as Ok | Cancel and the written
        // order is lost. Captions follow the standard order: Weiter goes to Ok and Zurück to
        // Cancel. The third caption has no button and is ignored.
        QTest::newRow("Cancel before OK in order") << (Cancel | Ok) << QStringList{"Weiter", "Zurück", "zu viel"}
                                                   << QStringList{"Weiter", "Zurück"} << QList<int>{Ok, Cancel};
    }
    void builtBoxes() {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, answers);
        Shown box;
        box.kind = Kind::Confirmation;
        box.text = QStringLiteral("Möchten Sie einen Auftrag oder ein Angebot erstellen");
        box.buttons = buttons;
        box.customButtons = captions;
        std::unique_ptr<QMessageBox> mb(buildMessageBox(box, nullptr));
        QCOMPARE(mb->buttons().size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            // Looks the button up by the answer stored in its dlgAnswer property, not by position,
            // since the platform style decides how buttons are arranged.
            QAbstractButton* b = nullptr;
            for (QAbstractButton* x : mb->buttons())
                if (x->property("dlgAnswer").toInt() == answers[i]) b = x;
            QVERIFY(b);
            if (!texts[i].isEmpty()) QCOMPARE(b->text(), texts[i]);
        }
    }

    void builtNotAgainBox() {
        Shown box;
        box.kind = Kind::Warning;
        box.text = QStringLiteral("Frage");
        box.buttons = Yes | No;
        box.checkBox = QString::fromUtf8(kNichtMehrZeigen);
        box.height = 150;
        std::unique_ptr<QMessageBox> mb(buildMessageBox(box, nullptr));
        QVERIFY(mb->checkBox());
        QCOMPARE(mb->checkBox()->text(), QStringLiteral("Diesen Dialog nicht mehr zeigen.."));
        QCOMPARE(mb->icon(), QMessageBox::Warning);
        // Equal minimum and maximum heights fix the box at 150, whatever its layout would ask for.
        QCOMPARE(mb->minimumHeight(), 150);
        QCOMPARE(mb->maximumHeight(), 150);
    }

    // Without a scripted service a modal box on the screen-less test platform
    // stops the process with its text (run in a child process).
    void boxWithoutScriptStopsWithItsText() {
        // The child process takes this branch. The variable tells it apart from the parent, which
        // would otherwise start children without end.
        if (qEnvironmentVariableIsSet("TERVANI_DIALOG_CHILD")) {
            showError(QStringLiteral("Kein Skript für diese Meldung"));
            // Reached only if the box came back instead of stopping the process.
            QFAIL("the box returned");
        }
        QProcess child;
        // Starts from the parent's environment, so the child still finds its libraries and
        // plugins.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERVANI_DIALOG_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // The function name as argument makes Qt Test run just this function in the child.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("boxWithoutScriptStopsWithItsText")});
        // The limit of 60 seconds turns a box that hangs into a failure instead of blocking the
        // whole run.
        QVERIFY(child.waitForFinished(60000));
        // How the process stops depends on the platform, so a crash and a non-zero exit code are
        // both accepted.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        // Both output channels are searched, because where a fatal message ends up depends on the
        // platform and the logger.
        QVERIFY(QString::fromUtf8(child.readAllStandardError() + child.readAllStandardOutput())
                    .contains(QStringLiteral("Kein Skript für diese Meldung")));
    }
};

TERVANI_TEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
