// The mouse wheel on the booking quantities: while the quantity field of the
// booking page shown has the focus, one wheel step changes it by one.
#include "HauptFormular.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityZahlen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

std::optional<QString> UMengeSchritt(const QString& menge, bool hoch) {
    if (menge.isEmpty()) return QStringLiteral("1");
    const std::optional<double> zahl = UTextAlsZahl(menge);
    if (!zahl) return std::nullopt;
    double wert = *zahl;
    if (hoch) wert += 1;
    else if (wert > 1) wert -= 1;
    return UZahlenformat().toString(wert, 'g', 15);
}

QLineEdit* THauptFormular::MausradMengenfeld() const {
    QWidget* seite = PageCtrlMain->currentWidget();
    QLineEdit* feld = seite == TabSheetWareneingang    ? EditWareneingangMenge
                      : seite == TabSheetWarenausgang   ? EditWarenausgangMenge
                      : seite == TabSheetWarenumbuchung ? EditWarenumbuchungMenge
                                                        : nullptr;
    return feld && feld->hasFocus() ? feld : nullptr;
}

double THauptFormular::artikelLagerbestand() const {
    return DataModuleMain->ZQueryMain->value(QStringLiteral("LAGERBESTAND")).toDouble();
}

void THauptFormular::mengeFaerben(QLineEdit* feld, bool rot) {
    QPalette pal = feld->palette();
    pal.setColor(QPalette::Base, rot ? QColor(Qt::red) : palette().color(QPalette::Base));
    feld->setPalette(pal);
}

void THauptFormular::MengeErhoehen() {
    QLineEdit* feld = MausradMengenfeld();
    if (!feld) return;
    const auto neu = UMengeSchritt(feld->text(), true);
    if (!neu) return;
    feld->setText(*neu);
    // A receipt adds to the stock; issues and transfers cannot take more
    // than the article holds.
    if (feld != EditWareneingangMenge && UTextAlsZahl(*neu).value_or(0) > artikelLagerbestand()) mengeFaerben(feld, true);
}

void THauptFormular::MengeVerringern() {
    QLineEdit* feld = MausradMengenfeld();
    if (!feld) return;
    const auto neu = UMengeSchritt(feld->text(), false);
    if (!neu) return;
    feld->setText(*neu);
    if (UTextAlsZahl(*neu).value_or(0) <= artikelLagerbestand()) mengeFaerben(feld, false);
}

bool THauptFormular::FormMouseWheelUp() {
    const bool wirkt = MausradMengenfeld() != nullptr;
    try {
        MengeErhoehen();
    } catch (...) {
    }
    return wirkt;
}

bool THauptFormular::FormMouseWheelDown() {
    const bool wirkt = MausradMengenfeld() != nullptr;
    try {
        MengeVerringern();
    } catch (...) {
    }
    return wirkt;
}

namespace {

// Whole wheel steps of an event (a step is 120 eighths of a degree).
int radSchritte(const QWheelEvent* e) {
    return e->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
}

} // namespace

// Steps that no control of the window took end here, handled.
void THauptFormular::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool THauptFormular::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && MausradMengenfeld()) {
            const int schritte = radSchritte(static_cast<QWheelEvent*>(event));
            for (int i = 0; i < std::abs(schritte); ++i) schritte > 0 ? FormMouseWheelUp() : FormMouseWheelDown();
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == PanFilter) {
        // A click on the filter panel switches the filter off while one is on.
        if (!PanFilter->text().isEmpty()) Suchfilteraus1->trigger();
    } else if (event->type() == QEvent::Show && watched == TabSheetArtikelVorgaben) {
        Dlg::guarded([this] { TabSheetArtikelVorgabenShow(); });
    }
    return QMainWindow::eventFilter(watched, event);
}
