// The captions of the program's windows as the X server gets them: the
// platform adds nothing to a window's own title. Runs on a virtual display
// (xcb), because only a real window system shows what the platform makes of
// a title.

#include "TestInstallation.h"
#include "TestMain.h"

#include "HauptFormular.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "TestDialogs.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace TervaniTest;

namespace {

template <class T>
using XAntwort = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    XAntwort<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_WM_NAME of the window: the caption a window manager shows.
QString gezeigterTitel(QWidget* fenster) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return QStringLiteral("<kein X11>");
    xcb_connection_t* c = x11->connection();
    const xcb_window_t id = xcb_window_t(fenster->winId());
    XAntwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 4096), nullptr),
        &std::free);
    if (!r) return QStringLiteral("<keine Antwort>");
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

} // namespace

class TestFenstertitel : public QObject {
    Q_OBJECT

private slots:
    void titelOhneZusatz();
};

// The program started as its main routine does; the captions of every
// window built so far are read from the X server.
void TestFenstertitel::titelOhneZusatz() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TestInstallation installation;
    QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));
    const QString alt = QDir::currentPath();
    QDir::setCurrent(installation.path());
    Dlg::TestDialogs dialoge;
    UAnwendungVorbereiten(*qApp);

    QStringList eigene, gezeigte;
    const int rc = UProgrammAusfuehren(*qApp, [&]() -> QWidget* {
        QWidget* w = THauptFormularErzeugen();
        QTimer::singleShot(0, w, [&, w] {
            for (QWidget* fenster : QApplication::topLevelWidgets()) {
                if (fenster->windowType() != Qt::Window && fenster->windowType() != Qt::Dialog) continue;
                // A window without a title of its own (a form whose window is
                // not built yet) shows the application's name.
                const QString titel = fenster->windowTitle().isEmpty() ? QApplication::applicationName()
                                                                       : fenster->windowTitle();
                eigene << fenster->objectName() + QStringLiteral(": ") + titel;
                gezeigte << fenster->objectName() + QStringLiteral(": ") + gezeigterTitel(fenster);
            }
            w->close();
        });
        return w;
    });
    QDir::setCurrent(alt);
    QCOMPARE(rc, 0);
    eigene.sort();
    gezeigte.sort();
    QVERIFY2(eigene.size() >= 5, qPrintable(eigene.join(QLatin1Char('\n'))));
    QVERIFY(eigene.contains(QStringLiteral("HauptFormular: MORVEL Lager 2 (Lokal)")));
    QCOMPARE(gezeigte, eigene);
    qInfo("%s", qPrintable(gezeigte.join(QLatin1Char('\n'))));
}

TERVANI_TEST_MAIN(TestFenstertitel)
#include "tst_fenstertitel.moc"
