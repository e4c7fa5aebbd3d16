#include "DatenmodulRegelnHilfen.h"
#include "DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungen.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <iterator>
#include <optional>

namespace Regeln {

void farbenSetzen(QWidget* w, const QColor& hintergrund, const QColor& schrift) {
    if (!w) return;
    QPalette pal = w->palette();
    const bool eingabe = qobject_cast<QLineEdit*>(w) != nullptr;
    pal.setColor(eingabe ? QPalette::Base : QPalette::Window, hintergrund);
    if (schrift.isValid()) pal.setColor(eingabe ? QPalette::Text : QPalette::WindowText, schrift);
    w->setPalette(pal);
    if (!eingabe) w->setAutoFillBackground(true);
    w->update();
}

namespace {

// The palette colour that stands for each Windows system colour, by its
// COLOR_* index (0 to 30; 25 is not assigned).
struct Systemfarbe {
    QPalette::ColorGroup gruppe;
    QPalette::ColorRole rolle;
};
constexpr QPalette::ColorGroup Aktiv = QPalette::Active, Inaktiv = QPalette::Inactive, Gesperrt = QPalette::Disabled;
const std::optional<Systemfarbe> Systemfarben[] = {
    Systemfarbe{Aktiv, QPalette::Midlight},          // 0 scroll bar
    Systemfarbe{Aktiv, QPalette::Dark},              // 1 desktop
    Systemfarbe{Aktiv, QPalette::Highlight},         // 2 active caption
    Systemfarbe{Inaktiv, QPalette::Highlight},       // 3 inactive caption
    Systemfarbe{Aktiv, QPalette::Window},            // 4 menu
    Systemfarbe{Aktiv, QPalette::Base},              // 5 window
    Systemfarbe{Aktiv, QPalette::Shadow},            // 6 window frame
    Systemfarbe{Aktiv, QPalette::WindowText},        // 7 menu text
    Systemfarbe{Aktiv, QPalette::Text},              // 8 window text
    Systemfarbe{Aktiv, QPalette::HighlightedText},   // 9 caption text
    Systemfarbe{Aktiv, QPalette::Button},            // 10 active border
    Systemfarbe{Inaktiv, QPalette::Button},          // 11 inactive border
    Systemfarbe{Aktiv, QPalette::Mid},               // 12 application workspace
    Systemfarbe{Aktiv, QPalette::Highlight},         // 13 highlight
    Systemfarbe{Aktiv, QPalette::HighlightedText},   // 14 highlight text
    Systemfarbe{Aktiv, QPalette::Button},            // 15 button face
    Systemfarbe{Aktiv, QPalette::Dark},              // 16 button shadow
    Systemfarbe{Gesperrt, QPalette::Text},           // 17 grey text
    Systemfarbe{Aktiv, QPalette::ButtonText},        // 18 button text
    Systemfarbe{Inaktiv, QPalette::HighlightedText}, // 19 inactive caption text
    Systemfarbe{Aktiv, QPalette::Light},             // 20 button highlight
    Systemfarbe{Aktiv, QPalette::Shadow},            // 21 3D dark shadow
    Systemfarbe{Aktiv, QPalette::Midlight},          // 22 3D light
    Systemfarbe{Aktiv, QPalette::ToolTipText},       // 23 info text
    Systemfarbe{Aktiv, QPalette::ToolTipBase},       // 24 info background
    std::nullopt,                                    // 25
    Systemfarbe{Aktiv, QPalette::Link},              // 26 hot-tracked item
    Systemfarbe{Aktiv, QPalette::Highlight},         // 27 active caption gradient
    Systemfarbe{Inaktiv, QPalette::Highlight},       // 28 inactive caption gradient
    Systemfarbe{Aktiv, QPalette::Highlight},         // 29 menu highlight
    Systemfarbe{Aktiv, QPalette::Window},            // 30 menu bar
};

} // namespace

QColor windowsFarbe(qint64 wert) {
    const auto w = quint32(wert);
    // The top bit marks a system colour, its low byte the COLOR_* index; the
    // application's palette stands for the Windows settings.
    if (w & 0x80000000u) {
        const quint32 index = w & 0xFFu;
        if (index >= std::size(Systemfarben) || !Systemfarben[index]) return {};
        return QApplication::palette().color(Systemfarben[index]->gruppe, Systemfarben[index]->rolle);
    }
    return QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}

QString meldung(int nummer) {
    QString text;
    UMeldungstextHolen(SpracheDeutsch, nummer, text);
    return text;
}

void ablehnen(const QString& text) {
    Db::refuseOperation([text] { Dlg::showWarning(text); });
}

bool vorhanden(const QString& sql, const QVariant& wert) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(sql);
    q->setParam(QStringLiteral("P1"), wert);
    q->open();
    return !q->isEmpty() && q->field(0)->asInteger() >= 1;
}

} // namespace Regeln

namespace Regeln {

void infozeileFarben(QColor& hintergrund, QColor& schrift) {
    if (const auto farben = TEreignisse::instanz().infozeilenfarben()) {
        hintergrund = farben->first;
        schrift = farben->second;
        return;
    }
    const QVariant h = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND"));
    const QVariant s = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_FONT"));
    hintergrund = windowsFarbe(h.isNull() ? 0 : h.toLongLong());
    schrift = windowsFarbe(s.isNull() ? 0 : s.toLongLong());
}

} // namespace Regeln
