/*
 * Runs the dialog in which a user describes a block of storage locations, sees the first name as a
 * preview and creates them all at once. The chosen layout kind sets labels, default names and the
 * number of usable levels, and each later input change redraws the preview. Creating goes through
 * a check that builds the names, a confirmation and the insert, with message numbers carrying the
 * outcome from step to step. The create button's enabled state is shared: it depends on the first
 * count and also decides whether a preview appears.
 */
#include "LagerDefinitionsFormular.h"

#include "datamodule/DataModuleMain.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"

#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"

#include <QDate>
#include <QSignalBlocker>
#include <array>

// Null until a form is assigned; the constructor does not set it.
TLagerDefinitionsFormular* LagerDefinitionsFormular = nullptr;

namespace {

// Goes into the labels of a level the layout lacks; the name fields of such a level take the next
// constant.
const QString Deaktiviert = QStringLiteral("Deaktiviert");
const QString Deaktivert = QStringLiteral("Deaktivert");

// One layout kind: heading, the nine level labels, the three name defaults
// and how many levels take input.
struct Lagerart {
    const char* ueberschrift;
    // A null entry means the layout has no such level, and oder() puts the replacement text in its
    // place.
    std::array<const char*, 9> beschriftungen; // counts 1-3, starts 1-3, names 1-3
    std::array<const char*, 3> namen;
    int ebenen;
};

// The position in this table is the item index of RadioGrpLagerart, so both must keep the same
// order.
const std::array<Lagerart, 4> Lagerarten{{
    {"Kleinteile-Lager erstellen",
     {"Anzahl Regale", "Anzahl Böden", "Anzahl Fächer", "Startwert Regale", "Startwert Böden", "Startwert Faecher",
      "Regalbezeichnung", "Bodenbezeichnung", "Fachbezeichnung"},
     {"Regal", "Boden", "Fach"},
     3},
    {"Hochregal-Lager erstellen",
     {"Anzahl Regalreihen", "Anzahl Regale", "Anzahl Böden", "Startwert Regalreihe", "Startwert Regale",
      "Startwert Böden", "Regalreihebez.", "Regalbezeichnung", "Bodenbezeichnung"},
     {"Reihe", "Regal", "Boden"},
     3},
    {"Stellplatz-Lager(x,y) erstellen",
     {"Anzahl Stellplatzreihen", "Anzahl Stellplätze", nullptr, "Startwert Stellplatzreihen", "Startwert Stellplätze",
      nullptr, "Stellplatzreihe Bez.", "Stellplatzbez.", nullptr},
     {"Reihe", "Stellplatz", nullptr},
     2},
    {"Stellplatz-Lager(x) erstellen",
     {"Anzahl Stellplätze", nullptr, nullptr, "Startwert Stellplätze", nullptr, nullptr, "Stellplatzbez.", nullptr, nullptr},
     {"Stellplatz", nullptr, nullptr},
     1},
}};

QString meldungstext(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

QString oder(const char* text, const QString& sonst) { return text ? QString::fromUtf8(text) : sonst; }

} // namespace

TLagerDefinitionsFormular::TLagerDefinitionsFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    const QStringList trenner{QStringLiteral("-"), QStringLiteral("/"), QStringLiteral(":"), QStringLiteral(",")};
    CmbBoxRegaleTrenner->addItems(trenner);
    CmbBoxBoedenTrenner->addItems(trenner);
    // The defaults are set before verbinden() connects the signals, so no handler runs on a
    // half-filled form. The separators have to be in the boxes by then, because the reset selects
    // their first entry.
    FormCreate();
    verbinden();
}

void TLagerDefinitionsFormular::verbinden() {
    // Wraps a handler in Dlg::guarded, since database calls can throw and Qt does not support
    // exceptions leaving a slot. The lambda takes no arguments, so the value a signal carries is
    // dropped and the handlers read the controls instead.
    auto mit = [this](void (TLagerDefinitionsFormular::*handler)()) {
        return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); };
    };
    using F = TLagerDefinitionsFormular;
    connect(RadioGrpLagerart, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpLagerartClick));
    connect(SpeedBtnLagerorteInit, &QPushButton::clicked, this, mit(&F::SpeedBtnLagerorteInitClick));
    connect(SpeedBtnLagerorteErstellen, &QPushButton::clicked, this, mit(&F::SpeedBtnLagerorteErstellenClick));
    connect(SpinEditRegalAnzahlRegale, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalAnzahlRegaleChange));
    connect(SpinEditRegalAnzahlBoeden, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalAnzahlBoedenChange));
    connect(SpinEditRegalAnzahlFaecher, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalAnzahlFaecherChange));
    connect(SpinEditRegalStartwertRegale, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalStartwertRegaleChange));
    connect(SpinEditRegalStartwertBoeden, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalStartwertBoedenChange));
    connect(SpinEditRegalStartwertFaecher, &QSpinBox::valueChanged, this, mit(&F::SpinEditRegalStartwertFaecherChange));
    connect(CmbBoxRegaleTrenner, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxRegaleTrennerChange));
    connect(CmbBoxBoedenTrenner, &QComboBox::currentIndexChanged, this, mit(&F::CmbBoxBoedenTrennerChange));
    connect(EditRegalBezeichnung, &QLineEdit::textChanged, this, mit(&F::EditRegalBezeichnungChange));
    connect(EditRegalBodenBezeichnung, &QLineEdit::textChanged, this, mit(&F::EditRegalBodenBezeichnungChange));
    connect(EditRegalFachbezeichnung, &QLineEdit::textChanged, this, mit(&F::EditRegalFachbezeichnungChange));
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
}

void TLagerDefinitionsFormular::FormCreate() {
    PageCtrlLagerDefinition->setCurrentWidget(TabSheetLager);
    RadioGrpLagerart->setItemIndex(0);
    // Called directly because the group's signal is not connected yet at this point.
    RadioGrpLagerartClick();
    VorgabenZuruecksetzen();
}

void TLagerDefinitionsFormular::RadioGrpLagerartClick() {
    // The counts go back to 0 before the new layout is shown. A level that the new kind disables
    // therefore cannot keep a count from the previous kind and slip into the names.
    VorgabenZuruecksetzen();
    MusterAnzeigen();
    LagerartAnzeigen(RadioGrpLagerart->itemIndex());
}

void TLagerDefinitionsFormular::SpeedBtnLagerorteInitClick() {
    RadioGrpLagerartClick();
    VorgabenZuruecksetzen();
}

void TLagerDefinitionsFormular::VorgabenZuruecksetzen() {
    SpinEditRegalLager->setValue(1);
    for (QSpinBox* s : {SpinEditRegalAnzahlRegale, SpinEditRegalAnzahlBoeden, SpinEditRegalAnzahlFaecher,
                        SpinEditRegalStartwertRegale, SpinEditRegalStartwertBoeden, SpinEditRegalStartwertFaecher})
        s->setValue(0);
    CmbBoxRegaleTrenner->setCurrentIndex(0);
    CmbBoxBoedenTrenner->setCurrentIndex(0);
}

void TLagerDefinitionsFormular::LagerartAnzeigen(int art) {
    // Without a selected kind the index is negative; the form then keeps its current texts.
    if (art < 0 || art >= int(Lagerarten.size())) return;
    const Lagerart& a = Lagerarten[size_t(art)];
    LblUeberschrift->setText(QString::fromUtf8(a.ueberschrift));
    const std::array<QLabel*, 9> labels{LblRegalAnzahlRegale, LblRegalAnzahlBoeden, LblRegalAnzahlFaecher,
                                        LblRegalStartwertRegale, LblRegalStartwertBoeden, LblRegalStartwertFaecher,
                                        LblRegalBezeichnung, LblRegalBodenBezeichnung, LblRegalFachBezeichnung};
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(oder(a.beschriftungen[i], Deaktiviert));
    // The replacement text in an unused name field never reaches a location name, because a level
    // with count 0 is left out together with its separator.
    EditRegalBezeichnung->setText(oder(a.namen[0], Deaktivert));
    EditRegalBodenBezeichnung->setText(oder(a.namen[1], Deaktivert));
    EditRegalFachbezeichnung->setText(oder(a.namen[2], Deaktivert));
    const bool zwei = a.ebenen >= 2, drei = a.ebenen >= 3;
    // The casts give the mixed control types one common pointer type, which the braced list needs.
    // The separator after level 1 belongs to level 2, so it is usable only when that level exists.
    for (QWidget* w : {static_cast<QWidget*>(SpinEditRegalAnzahlBoeden), static_cast<QWidget*>(SpinEditRegalStartwertBoeden),
                       static_cast<QWidget*>(EditRegalBodenBezeichnung), static_cast<QWidget*>(CmbBoxRegaleTrenner)})
        w->setEnabled(zwei);
    for (QWidget* w : {static_cast<QWidget*>(SpinEditRegalAnzahlFaecher), static_cast<QWidget*>(SpinEditRegalStartwertFaecher),
                       static_cast<QWidget*>(EditRegalFachbezeichnung), static_cast<QWidget*>(CmbBoxBoedenTrenner)})
        w->setEnabled(drei);
}

void TLagerDefinitionsFormular::SpinEditRegalAnzahlRegaleChange() {
    // The button comes first, because MusterAnzeigen() reads its enabled state to decide whether
    // there is anything to preview.
    SpeedBtnLagerorteErstellen->setEnabled(SpinEditRegalAnzahlRegale->value() > 0);
    MusterAnzeigen();
}

std::optional<TLagerDefinition> TLagerDefinitionsFormular::VorgabenLesen() const {
    TLagerDefinition d;
    d.lager = SpinEditRegalLager->value();
    d.anzahl = {SpinEditRegalAnzahlRegale->value(), SpinEditRegalAnzahlBoeden->value(),
                SpinEditRegalAnzahlFaecher->value()};
    d.start = {SpinEditRegalStartwertRegale->value(), SpinEditRegalStartwertBoeden->value(),
               SpinEditRegalStartwertFaecher->value()};
    d.name = {EditRegalBezeichnung->text(), EditRegalBodenBezeichnung->text(), EditRegalFachbezeichnung->text()};
    // Both separators are read even when their level is unused; the generator adds one only in
    // front of a level that is present.
    d.trenner1 = CmbBoxRegaleTrenner->currentText();
    d.trenner2 = CmbBoxBoedenTrenner->currentText();
    return d;
}

void TLagerDefinitionsFormular::MusterAnzeigen() {
    if (!SpeedBtnLagerorteErstellen->isEnabled()) {
        LblMusterLagerortbezeichnung->clear();
        return;
    }
    const std::optional<TLagerDefinition> d = VorgabenLesen();
    // A new generator stands on the first combination, so no full list is built for the preview.
    // Counts 2, 3, 0 with starts at 1, the names Regal and Boden and the separator \"-\" show
    // \"Regal1-Boden1\".
    LblMusterLagerortbezeichnung->setText(d ? TLagerortGenerator(*d).name() : QStringLiteral("FEHLER"));
}

int TLagerDefinitionsFormular::LagerortePruefen(QStringList& namen) {
    namen.clear();
    const std::optional<TLagerDefinition> d = VorgabenLesen();
    if (!d) {
        Dlg::showError(meldungstext(1300));
        return 1304;
    }
    // The list is handed back through the parameter, so the confirmation and the insert use
    // exactly the names checked here.
    namen = ULagerortnamen(*d);
    // The rule check needs no database and ends the method before the waiting window opens.
    switch (ULagerortnamenPruefen(namen)) {
    case TNamensfehler::ZuLang: return 1304;
    case TNamensfehler::Unerlaubt: return 302;
    case TNamensfehler::Keiner: break;
    }
    QWidget* warten = UWartefensterZeigen(QStringLiteral("Die Lagerorte werden geprüft .."));
    // Closes the waiting window on every way out, a thrown query included, so it is gone before
    // the caller shows its message.
    struct Schliessen {
        QWidget* w;
        ~Schliessen() {
            if (w) {
                w->close();
                delete w;
            }
        }
    } schliessen{warten};
    try {
        // One existing name in whichever warehouse is enough for 1303, since the query compares
        // the name alone.
        return ULagerortnamenVorhanden(*DataModuleMain->ZConMain, namen) ? 1303 : 0;
    } catch (...) {
        return 1304;
    }
}

bool TLagerDefinitionsFormular::LagerorteAnlegen(const QStringList& namen, int& meldung) {
    // The insert checks the names again, so 1303 can still come back after LagerortePruefen()
    // returned 0. The warehouse number is not part of the names and is read from the form here.
    switch (ULagerorteAnlegen(*DataModuleMain->ZConMain, SpinEditRegalLager->value(), namen, QDate::currentDate())) {
    case TLagerAnlage::Angelegt: meldung = 1301; return true;
    case TLagerAnlage::Vorhanden: meldung = 1303; return false;
    case TLagerAnlage::Fehler: meldung = 1302; return false;
    }
    return false;
}

void TLagerDefinitionsFormular::SpeedBtnLagerorteErstellenClick() {
    QStringList namen;
    // Only the result 0 gets past the two branches below; bad names and failed checks are errors,
    // existing names a warning.
    const int pruefung = LagerortePruefen(namen);
    if (pruefung == 1304 || pruefung == 302) {
        Dlg::showError(meldungstext(pruefung));
        return;
    }
    if (pruefung == 1303) {
        Dlg::showWarning(meldungstext(1303));
        return;
    }
    // The question quotes the first name and the total, so 3 × 2 × 4 levels ask about 24
    // locations. The create button needs a first count above 0, so the list has a first name.
    const QString frage = meldungstext(1305) + namen.value(0) + QStringLiteral("\r\r") + meldungstext(1306) +
                          QString::number(namen.size()) + meldungstext(1307);
    if (Dlg::showMessage(Dlg::Kind::Confirmation, frage, Dlg::Yes | Dlg::No) != Dlg::Yes) return;
    int meldung = 0;
    // The number was set together with the result, so it only has to be matched with the kind of
    // dialog: an existing name warns, a refused insert is an error.
    if (LagerorteAnlegen(namen, meldung)) Dlg::showInformation(meldungstext(meldung));
    else if (meldung == 1303) Dlg::showWarning(meldungstext(meldung));
    else Dlg::showError(meldungstext(meldung));
}
