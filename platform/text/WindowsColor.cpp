#include "WindowsColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <iterator>
#include <optional>

namespace {

// The palette colour that stands for each Windows system colour, by its
// COLOR_* index (0 to 30; 25 is not assigned).
struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr QPalette::ColorGroup Active = QPalette::Active, Inactive = QPalette::Inactive,
                               Disabled = QPalette::Disabled;
const std::optional<SystemColor> kSystemColors[] = {
    SystemColor{Active, QPalette::Midlight},          // 0 scroll bar
    SystemColor{Active, QPalette::Dark},              // 1 desktop
    SystemColor{Active, QPalette::Highlight},         // 2 active caption
    SystemColor{Inactive, QPalette::Highlight},       // 3 inactive caption
    SystemColor{Active, QPalette::Window},            // 4 menu
    SystemColor{Active, QPalette::Base},              // 5 window
    SystemColor{Active, QPalette::Shadow},            // 6 window frame
    SystemColor{Active, QPalette::WindowText},        // 7 menu text
    SystemColor{Active, QPalette::Text},              // 8 window text
    SystemColor{Active, QPalette::HighlightedText},   // 9 caption text
    SystemColor{Active, QPalette::Button},            // 10 active border
    SystemColor{Inactive, QPalette::Button},          // 11 inactive border
    SystemColor{Active, QPalette::Mid},               // 12 application workspace
    SystemColor{Active, QPalette::Highlight},         // 13 highlight
    SystemColor{Active, QPalette::HighlightedText},   // 14 highlight text
    SystemColor{Active, QPalette::Button},            // 15 button face
    SystemColor{Active, QPalette::Dark},              // 16 button shadow
    SystemColor{Disabled, QPalette::Text},            // 17 grey text
    SystemColor{Active, QPalette::ButtonText},        // 18 button text
    SystemColor{Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    SystemColor{Active, QPalette::Light},             // 20 button highlight
    SystemColor{Active, QPalette::Shadow},            // 21 3D dark shadow
    SystemColor{Active, QPalette::Midlight},          // 22 3D light
    SystemColor{Active, QPalette::ToolTipText},       // 23 info text
    SystemColor{Active, QPalette::ToolTipBase},       // 24 info background
    std::nullopt,                                     // 25
    SystemColor{Active, QPalette::Link},              // 26 hot-tracked item
    SystemColor{Active, QPalette::Highlight},         // 27 active caption gradient
    SystemColor{Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    SystemColor{Active, QPalette::Highlight},         // 29 menu highlight
    SystemColor{Active, QPalette::Window},            // 30 menu bar
};

} // namespace

QColor windowsColor(qint64 value)
{
    const auto w = quint32(value);
    // The application's palette stands for the Windows settings.
    if (w & 0x80000000u) {
        const quint32 index = w & 0xFFu;
        if (index >= std::size(kSystemColors) || !kSystemColors[index]) return {};
        return QGuiApplication::palette().color(kSystemColors[index]->group, kSystemColors[index]->role);
    }
    return QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}
