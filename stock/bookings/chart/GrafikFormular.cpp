/*
 * Runs a modal dialog in which the user picks a storage location from a bar chart and sets a
 * quantity. The window title acts as the mode: grafikZeigen sets it, and FormShow, the chart click
 * and OK compare it with fixed titles to decide which page fields to read or fill. Until OK the
 * choice lives only in LblGrafikLagerort and EditGrafikMenge; Cancel drops it. One instance is
 * reused, so each opening resets these two fields and each closing hides the optional widgets.
 */
#include "GrafikFormular.h"

#include "text/GermanFormat.h"
#include "events/Registrierung.h"
#include "routines/LagerortChart.h"
#include "routines/UtilityGrafik.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QWheelEvent>

// Created and deleted by the functions registered in GrafikFormularAnmelden; null outside that
// span.
TGrafikFormular* GrafikFormular = nullptr;
// Receives the location chosen under the title Lagerübersicht. It is written only on OK with a
// location picked, so after a Cancel it still holds the earlier value.
QString GrafikLagerort;

namespace {

// These texts are compared with the whole window title. Under a title that matches none of them,
// OK closes the dialog without passing anything on.
const QString Wareneingang = QStringLiteral("Wareneingang");
const QString Warenausgang = QStringLiteral("Warenausgang");
const QString UmbuchungAusgang = QStringLiteral("Warenumbuchung/Ausgangslagerort");
const QString UmbuchungEingang = QStringLiteral("Warenumbuchung/Eingangslagerort");
const QString Lageruebersicht = QString::fromUtf8("Lagerübersicht");

TGrafikSeitenfelder seitenfelder() {
    const TGrafikSeitenSicht* sicht = TEreignisse::instanz().sicht<TGrafikSeitenSicht>();
    // With no view registered the fields come back default-initialised, which is why users of the
    // result test each pointer.
    return sicht ? sicht->grafikSeitenfelder() : TGrafikSeitenfelder{};
}

// The label selects the equal entry, or with `anfang` the first entry that
// begins with it; no match selects none.
void lagerortUebernehmen(QComboBox* auswahl, const QString& lagerort, bool anfang) {
    // With no location picked the page keeps its current selection.
    if (!auswahl || lagerort.isEmpty()) return;
    auswahl->setCurrentIndex(anfang ? UComboEintragSuchen(auswahl, lagerort) : auswahl->findText(lagerort));
}

void mengeUebernehmen(QLineEdit* feld, const QString& menge) {
    if (feld && !menge.isEmpty()) feld->setText(menge);
}

} // namespace

QString Grafik_LagerortAusBeschriftung(const QString& beschriftung) {
    if (!beschriftung.contains(QLatin1Char('('))) return beschriftung;
    // Cuts at the first blank followed by a bracket: "A-01 (25)" gives "A-01", while "A(1)" has no
    // such blank and is returned whole.
    const qsizetype ende = beschriftung.indexOf(QStringLiteral(" ("));
    return ende < 0 ? beschriftung : beschriftung.left(ende);
}

TGrafikFormular::TGrafikFormular(QWidget* parent) : QDialog(parent), m_modell(new TLagerortChartModell(this)) {
    setupUi(this);
    resize(688, 453);
    setModal(true);
    ChartWareneingang->setModell(m_modell);
    // Makes the model reachable from outside through UGrafikModell(); the destructor has to
    // withdraw it again.
    UGrafikModellAnmelden(m_modell);
    TEreignisse::instanz().sichtAnmelden(this);

    connect(SpeedBtnGrafikOk, &QToolButton::clicked, this, &TGrafikFormular::SpeedBtnGrafikOkClick);
    connect(SpeedBtnGrafikCancel, &QToolButton::clicked, this, &TGrafikFormular::SpeedBtnGrafikCancelClick);
    connect(ChartWareneingang, &TLagerortChart::balkenGeklickt, this, &TGrafikFormular::ChartWareneingangClickSeries);
    connect(ChartWareneingang, &TLagerortChart::mausGedrueckt, this, &TGrafikFormular::ChartWareneingangMouseDown);
    // Tab goes quantity, OK, Abbrechen: the up-down's own edit takes no focus.
    if (auto* zahl = UpDownGrafikMenge->findChild<QLineEdit*>()) zahl->setFocusPolicy(Qt::NoFocus);
    // The wheel over the chart changes the quantity too.
    ChartWareneingang->installEventFilter(this);
    // The up-down steps the quantity within its range; the edit itself may
    // hold more (the wheel does not stop at 32767).
    connect(UpDownGrafikMenge, &QSpinBox::valueChanged, this,
            [this](int wert) { EditGrafikMenge->setText(QString::number(wert)); });
    // textEdited fires for typing only, not for setText, so quantities set by the wheel, a bar
    // click or the up-down do not come back through here.
    connect(EditGrafikMenge, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<qint64> wert = German::toInteger(text);
        if (!wert) return;
        // Without the blocker the clamped value would be written back over the typing: 40000 sets
        // the up-down to 32767, and valueChanged would then replace the 40000 in the edit.
        const QSignalBlocker sperre(UpDownGrafikMenge);
        UpDownGrafikMenge->setValue(int(std::clamp<qint64>(*wert, 1, 32767)));
    });
}

TGrafikFormular::~TGrafikFormular() {
    // The model is a child of the dialog and dies with it, so a pointer left registered would
    // dangle. The comparison spares a model that someone else registered in the meantime.
    if (UGrafikModell() == m_modell) UGrafikModellAnmelden(nullptr);
}

int TGrafikFormular::grafikZeigen(const TGrafikOeffnung& oeffnung) {
    // Must be set before the dialog is shown, because FormShow picks its source fields by the
    // title.
    setWindowTitle(oeffnung.caption);
    for (QWidget* w : {static_cast<QWidget*>(LblGrafikMenge), static_cast<QWidget*>(EditGrafikMenge),
                       static_cast<QWidget*>(UpDownGrafikMenge)})
        w->setVisible(oeffnung.mengeZeigen);
    LblGrafikLagerortUeberschrift->setVisible(oeffnung.lagerortZeigen);
    LblGrafikLagerort->setVisible(oeffnung.lagerortZeigen);
    // Series count from 1, the array from 0.
    for (int n = 1; n <= 4; ++n) m_modell->serieAktivieren(n, oeffnung.serien[size_t(n - 1)]);
    return Dlg::execModal(*this);
}

void TGrafikFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mitteAufHauptfenster();
    Dlg::guarded([this] { FormShow(); });
}

void TGrafikFormular::mitteAufHauptfenster() {
    // The parent may be a nested widget, so its top-level window is used; without a parent the
    // dialog is centred on the screen.
    const QWidget* haupt = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect bezug = haupt ? haupt->frameGeometry() : screen()->availableGeometry();
    // Subtracting half the dialog's size turns a centre into a top-left corner: for 688 x 453 and
    // a centre at (960, 540) the result is (617, 314).
    move(bezug.center() - rect().center());
}

void TGrafikFormular::FormShow() {
    // Starts from 1 and no location, so nothing of the last opening shows through. Only goods
    // receipt and goods issue then take over what their page already holds; the other titles keep
    // these defaults.
    EditGrafikMenge->setText(QStringLiteral("1"));
    LblGrafikLagerort->clear();
    const QString caption = windowTitle();
    if (caption == Wareneingang || caption == Warenausgang) {
        const TGrafikSeitenfelder f = seitenfelder();
        QLineEdit* menge = caption == Wareneingang ? f.EditWareneingangMenge : f.EditWarenausgangMenge;
        QComboBox* lagerort = caption == Wareneingang ? f.CmbBoxWareneingangLagerort : f.CmbBoxWarenausgangLagerort;
        if (menge && !menge->text().isEmpty()) EditGrafikMenge->setText(menge->text());
        if (lagerort && !lagerort->currentText().isEmpty()) LblGrafikLagerort->setText(lagerort->currentText());
    }
    ChartWareneingang->setBalkenProSeite(15);
    ChartWareneingang->update();
    // The children are already visible when the show event arrives, so this is false only if the
    // caller asked for no quantity.
    if (EditGrafikMenge->isVisible()) EditGrafikMenge->setFocus();
}

// accept, reject and closing the window all end in done, so the clean-up needs just this one
// place.
void TGrafikFormular::done(int ergebnis) {
    FormClose();
    QDialog::done(ergebnis);
}

void TGrafikFormular::FormClose() {
    // Hides all five optional widgets; grafikZeigen turns on those the next caller wants.
    for (QWidget* w : {static_cast<QWidget*>(LblGrafikMenge), static_cast<QWidget*>(EditGrafikMenge),
                       static_cast<QWidget*>(UpDownGrafikMenge), static_cast<QWidget*>(LblGrafikLagerortUeberschrift),
                       static_cast<QWidget*>(LblGrafikLagerort)})
        w->setVisible(false);
}

bool TGrafikFormular::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == ChartWareneingang && e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        // Reports the event as handled, so the chart does not react to the same wheel turn as
        // well.
        return true;
    }
    return QDialog::eventFilter(objekt, e);
}

void TGrafikFormular::wheelEvent(QWheelEvent* e) {
    FormMouseWheel();
    const int schritt = e->angleDelta().y();
    // A purely horizontal turn has no vertical part and goes to the base class.
    if (schritt == 0) return QDialog::wheelEvent(e);
    // Only the sign counts: each event changes the quantity by 1, however large its delta is.
    Dlg::guarded([this, schritt] { schritt > 0 ? FormMouseWheelUp() : FormMouseWheelDown(); });
    e->accept();
}

void TGrafikFormular::mengeSetzen(double menge) { EditGrafikMenge->setText(German::number(menge)); }

void TGrafikFormular::FormMouseWheelDown() {
    const std::optional<double> menge = UTextAlsZahl(EditGrafikMenge->text());
    // Stops at 1: 3 becomes 2, 1.5 becomes 1. Text that is not a number stays as it is.
    if (menge) mengeSetzen(std::max(1.0, *menge - 1));
}

void TGrafikFormular::FormMouseWheelUp() {
    const std::optional<double> menge = UTextAlsZahl(EditGrafikMenge->text());
    if (menge) mengeSetzen(*menge + 1);
}

void TGrafikFormular::ChartWareneingangClickSeries(int serie, int index) {
    const TLagerortChartSerie& s = m_modell->serie(serie);
    // Guards the bar access below against an index outside the series.
    if (index < 0 || index >= s.anzahl()) return;
    const TGrafikBalken& b = s.balken(index);
    LblGrafikLagerort->setText(Grafik_LagerortAusBeschriftung(b.beschriftung));
    const QString caption = windowTitle();
    // When stock leaves a location, the bar's value is proposed as the quantity; under the other
    // titles a click changes the location only.
    if (caption == Warenausgang || caption == UmbuchungAusgang) mengeSetzen(b.wert);
}

void TGrafikFormular::ChartWareneingangMouseDown(Qt::MouseButton, int position) {
    if (position < 0) return;
    // Series 1 takes precedence; series 4 is searched only when 1 is switched off.
    const TLagerortChartSerie& s = m_modell->serie(m_modell->serie(1).aktiv ? 1 : 4);
    const int i = s.indexBeiPosition(position);
    // A press where no bar stands clears the picked location, whereas a negative position above
    // leaves it alone.
    LblGrafikLagerort->setText(i < 0 ? QString() : Grafik_LagerortAusBeschriftung(s.balken(i).beschriftung));
}

void TGrafikFormular::SpeedBtnGrafikOkClick() {
    const QString caption = windowTitle();
    const QString lagerort = LblGrafikLagerort->text();
    const QString menge = EditGrafikMenge->text();
    const TGrafikSeitenfelder f = seitenfelder();
    if (caption == Wareneingang) {
        lagerortUebernehmen(f.CmbBoxWareneingangLagerort, lagerort, false);
        mengeUebernehmen(f.EditWareneingangMenge, menge);
    } else if (caption == Warenausgang) {
        lagerortUebernehmen(f.CmbBoxWarenausgangLagerort, lagerort, true);
        mengeUebernehmen(f.EditWarenausgangMenge, menge);
    } else if (caption == UmbuchungAusgang) {
        lagerortUebernehmen(f.CmbBoxWarenumbuchungLagerortAusgang, lagerort, true);
        mengeUebernehmen(f.EditWarenumbuchungMenge, menge);
    } else if (caption == UmbuchungEingang) {
        // The receiving side of a transfer takes over the location only; the quantity field is
        // filled from the issuing side.
        lagerortUebernehmen(f.CmbBoxWarenumbuchungLagerortEingang, lagerort, false);
    } else if (caption == Lageruebersicht && !lagerort.isEmpty()) {
        // This title has no page field to fill, so the result goes out through the global.
        GrafikLagerort = lagerort;
    }
    // Reached under every title, even when no location was picked.
    accept();
}

void TGrafikFormular::SpeedBtnGrafikCancelClick() { reject(); }

void GrafikFormularAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("GrafikFormular");
    fenster.platz = Startplatz::GrafikFormular;
    // The main window becomes the parent, which also makes it the window the dialog is centred on.
    fenster.erzeugen = [](QWidget* hauptfenster) { GrafikFormular = new TGrafikFormular(hauptfenster); };
    fenster.freigeben = [] {
        // Deleting null does nothing, so this may run without a prior `erzeugen`; resetting the
        // pointer lets it run twice.
        delete GrafikFormular;
        GrafikFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
}
