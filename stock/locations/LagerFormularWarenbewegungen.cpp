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

// Label, width (0: as it is) and visibility of one column.
void spalte(Db::Dataset& ds, const char* name, const char* beschriftung, int breite = 0, bool sichtbar = true) {
    Db::Field* f = ds.findField(QLatin1String(name));
    if (!f) return;
    if (beschriftung) f->setDisplayLabel(QString::fromUtf8(beschriftung));
    if (breite) f->setDisplayWidth(breite);
    f->setVisible(sichtbar);
}

void preisformat(Db::Dataset& ds, const char* name) {
    if (Db::Field* f = ds.findField(QLatin1String(name))) f->setDisplayFormat(QStringLiteral("#########0.00"));
}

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
    q->close();
    q->clearParams();
    const int art = RadioGrpLagerortWelcheWarenbewegungen->itemIndex();
    const std::optional<TWarenbewegungenAbfrage> a =
        UWarenbewegungenAbfrage(art, ChkBoxNurMarkiertenArtikelZeigen->isChecked(),
                                SpeedBtnLagerortWarbewFilter->isChecked(), CmbBoxLagerortWarenbewMonat->currentIndex(),
                                CmbBoxLagerortWarenbewSortierung->currentIndex());
    if (!a) return;
    if (a->sortierungZurueckgesetzt) {
        const QSignalBlocker sperre(CmbBoxLagerortWarenbewSortierung);
        CmbBoxLagerortWarenbewSortierung->setCurrentIndex(1);
        QString text;
        UMeldungstextHolen(Sprachnummer, 317, text);
        Dlg::showInformation(text);
    }
    q->setSql(a->sql);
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
        q->open();
    } catch (...) {
        PanMessages->clear();
        return;
    }
    PanMessages->setText(q->active() ? WarenbewegungenSummen() : QString());
    if (a->jahr && !ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(CmbBoxLagerortWarenbewJahr->currentText()).toStdString());
    bewegungsspaltenZeigen(art);
}

QString TLagerFormular::WarenbewegungenSummen() {
    return UWarenbewegungenSummen(*bewegungen(), RadioGrpLagerortWelcheWarenbewegungen->itemIndex());
}

void TLagerFormular::bewegungsspaltenZeigen(int art) {
    Db::ReadOnlyQuery& q = *bewegungen();
    try {
        spalte(q, "PALETTEN", nullptr, 0, false);
        spalte(q, "ARTIKELNUMMER", "Artikelnummer");
        spalte(q, "UHRZEIT", "Uhrzeit", 10);
        spalte(q, "SACHBEARBEITER", "Sachbearbeiter");
        spalte(q, "BEMERKUNG", "Bemerkung");
        for (int i = 2; i <= 10; ++i) {
            const QByteArray name = "BEMERKUNG" + QByteArray::number(i);
            const QByteArray titel = "Bemerkung" + QByteArray::number(i);
            spalte(q, name.constData(), titel.constData());
        }
        spalte(q, "AUFTRAGSNUMMER", "Auftragsnr./Warbew.Nr.");
        if (art <= 1) {
            spalte(q, "LIEFERDATUM", "Datum", 10);
            spalte(q, "LIEFERMENGE", "Menge");
            spalte(q, "LAGER", "Lager", 0, false);
            spalte(q, "LAGERORT", "Lagerort", 0, false);
            spalte(q, "PREIS", "Preis");
            preisformat(q, "PREIS");
        } else {
            spalte(q, "UMBUCHDATUM", "Datum", 10);
            spalte(q, "MENGE", "Menge");
            spalte(q, "AUSGANGSLAGER", "Ausgangslager", 0, art != 3);
            spalte(q, "AUSGANGSLAGERORT", "Ausgangslagerort", 0, art != 3);
            spalte(q, "EINGANGSLAGER", "Eingangslager", 0, art != 2);
            spalte(q, "EINGANGSLAGERORT", "Eingangslagerort", 0, art != 2);
            spalte(q, "KUNDENNUMMER", nullptr);
        }
        spalte(q, "EK_EURO", "EK/Preis");
        spalte(q, "VK_EURO", "VK/Preis");
        preisformat(q, "EK_EURO");
        preisformat(q, "VK_EURO");
        spalte(q, "SARTNR", nullptr, 0, false);
        spalte(q, "VERPACKUNGSEINHEIT", nullptr, 0, false);
    } catch (...) {
        // The presentation is cosmetic: a failure leaves the columns as they are.
    }
}
