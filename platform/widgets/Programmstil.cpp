/*
 * Answers the combo box popup hint itself and passes every other hint to QProxyStyle, which asks
 * the platform's style. The application object takes ownership of the style.
 */
#include "Programmstil.h"

#include <QApplication>
#include <QProxyStyle>

namespace Widgets {

namespace {

class TProgrammstil : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* antwort) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, antwort);
    }
};

} // namespace

void programmstilSetzen(QApplication& app) { app.setStyle(new TProgrammstil); }

} // namespace Widgets
