// The page "Warenbewegungen" of the location form: the movements that
// touched the current location, one kind at a time.
#include "LagerFormular.h"

#include "LagerortAbfragen.h"
#include "LagerortSummen.h"

#include "datamodule/DataModuleMain.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"

#include "dialogs/Dialogs.h"

#include <QSignalBlocker>
#include <stdexcept>

namespace {

Db::ReadOnlyQuery* bewegungen() { return DataModuleMain->ZROQueryLagerorteVar; }

} // namespace

void TLagerFormular::RadioGrpLagerortWelcheWarenbewegungenClick() { WarenbewegungenAnzeigen(); }

void TLagerFormular::SpeedBtnLagerortWarbewFilterClick() {
    const bool an = SpeedBtnLagerortWarbewFilter->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LblJahr), static_cast<QWidget*>(CmbBoxLagerortWarenbewJahr),
                       static_cast<QWidget*>(LblMonat), static_cast<QWidget*>(CmbBoxLagerortWarenbewMonat)})
        w->setVisible(an);
    WarenbewegungenAnzeigen();
}

void TLagerFormular::SpeedBtnLagerortWarbewSortierungClick() {
    const bool an = SpeedBtnLagerortWarbewSortierung->isChecked();
    LblSortierung->setVisible(an);
    CmbBoxLagerortWarenbewSortierung->setVisible(an);
}

// The location (P1, P2) is the current row of the location list, so a
// location without articles lists its movements too; the article (P3) is the
// marked row of its article list.
void TLagerFormular::WarenbewegungenAnzeigen() {
    Db::ReadOnlyQuery* q = bewegungen();
    const int art = RadioGrpLagerortWelcheWarenbewegungen->itemIndex();
    const std::optional<TWarenbewegungenAbfrage> a =
        UWarenbewegungenAbfrage(art, ChkBoxNurMarkiertenArtikelZeigen->isChecked(),
                                SpeedBtnLagerortWarbewFilter->isChecked(), CmbBoxLagerortWarenbewMonat->currentIndex(),
                                CmbBoxLagerortWarenbewSortierung->currentIndex());
    // The same statement and columns for another location or article run
    // again with the new values: the list replaces its rows once.
    const QVector<Db::FieldDef> spalten = a ? *UWarenbewegungenSpalten(art) : QVector<Db::FieldDef>();
    const bool wiederholen = a && q->active() && q->sql() == a->sql && q->fieldDefs() == spalten;
    if (!wiederholen) q->close();
    q->clearParams();
    if (!a) return;
    if (a->sortierungZurueckgesetzt) {
        const QSignalBlocker sperre(CmbBoxLagerortWarenbewSortierung);
        CmbBoxLagerortWarenbewSortierung->setCurrentIndex(1);
        Dlg::showInformation(UMeldungstext(Sprachnummer, 317));
    }
    if (!wiederholen) {
        q->setSql(a->sql);
        // The column presentation as declarations: the grid is laid out once, as the list opens.
        q->setFieldDefs(spalten);
    }
    const Db::Query* l = DataModuleMain->ZQueryLager;
    const bool ort = l->active() && !l->isEmpty();
    q->setParam(QStringLiteral("P1"), ort ? l->value(QStringLiteral("LAGER")) : QVariant());
    q->setParam(QStringLiteral("P2"), ort ? l->value(QStringLiteral("LAGERORT")) : QVariant());
    const Db::ReadOnlyQuery* z = DataModuleMain->ZROQueryLagerortZugArtikel;
    if (a->artikel)
        q->setParam(QStringLiteral("P3"), z->active() && !z->isEmpty() ? z->value(QStringLiteral("ARTIKELNUMMER"))
                                                                       : QVariant());
    bool ok = false;
    const int jahr = CmbBoxLagerortWarenbewJahr->currentText().toInt(&ok);
    if (a->jahr && ok) q->setParam(QStringLiteral("P4"), jahr);
    if (a->monat && ok) q->setParam(QStringLiteral("P5"), CmbBoxLagerortWarenbewMonat->currentIndex());
    try {
        q->reread();
    } catch (...) {
        PanMessages->clear();
        return;
    }
    PanMessages->setText(q->active() ? WarenbewegungenSummen() : QString());
    if (a->jahr && !ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(CmbBoxLagerortWarenbewJahr->currentText()).toStdString());
}

QString TLagerFormular::WarenbewegungenSummen() {
    return UWarenbewegungenSummen(*bewegungen(), RadioGrpLagerortWelcheWarenbewegungen->itemIndex());
}
