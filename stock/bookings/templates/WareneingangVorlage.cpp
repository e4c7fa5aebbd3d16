/*
 * Turns the input of the receipt page into one row of table Quikbuch. The values are collected
 * once as a list, and that list serves first the duplicate search and then, extended by two
 * values, the insert. Both statements run on the shared query ZQueryVar1, which is reset before
 * and after use. After a successful insert the open template list is refreshed.
 */
#include "WareneingangVorlage.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityZahlen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace {

// The values of the page in the order of the statements' parameters from
// the article number on: article, kind, quantity, warehouse, location,
// clerk, remarks 1 to 10.
QVariantList vorlagenwerte(const TWareneingangSeite& s) {
    // A control the page does not have counts as empty text.
    const auto text = [](const QComboBox* b) { return b ? b->currentText() : QString(); };
    // The position decides the parameter: article is P1, kind P2, up to the tenth remark at P16. A
    // new value in the middle shifts the later ones in both statements. Quantity or warehouse text
    // that is no number becomes 0.
    QVariantList werte{DataModuleMain->ZQueryMain->value(QStringLiteral("ARTIKELNUMMER")).toString(),
                       QStringLiteral("E"),
                       UTextAlsZahl(s.EditWareneingangMenge ? s.EditWareneingangMenge->text() : QString()).value_or(0),
                       German::toInteger(WeLager.trimmed()).value_or(0),
                       WeLagerort,
                       text(s.CmbBoxWareneingangSachbearbeiter)};
    for (const QComboBox* b : s.CmbBoxWareneingangBemerkungen) werte << text(b);
    return werte;
}

// Lists count from 0, parameters from 1: werte[0] goes to P1.
void parameterSetzen(Db::Query* q, const QVariantList& werte) {
    for (int i = 0; i < werte.size(); ++i) q->setParam(QStringLiteral("P%1").arg(i + 1), werte[i]);
}

void grundstellung(Db::Query* q) {
    q->close();
    q->clearSql();
    q->setConnection(DataModuleMain->ZConMain);
}

// True when the same template exists; a failed search counts as none.
bool schonGespeichert(const QVariantList& werte, bool& ok) {
    Db::Query* q = DataModuleMain->ZQueryVar1;
    try {
        grundstellung(q);
        // An SQL comparison with = does not match NULL, so a row with NULL in one of these columns
        // is not found as a duplicate.
        q->setSql(QStringLiteral(
            "SELECT * FROM Quikbuch WHERE (ARTIKELNUMMER=:P1 and EINGANG_AUSGANG_UMBUCH=:P2 and MENGE=:P3 and "
            "EINGANGSLAGER=:P4 and EINGANGSLAGERORT=:P5 and SACHBEARBEITER=:P6 and BEMERKUNG=:P7 and BEMERKUNG2=:P8 "
            "and BEMERKUNG3=:P9 and BEMERKUNG4=:P10 and BEMERKUNG5 = :P11 and BEMERKUNG6 = :P12 and BEMERKUNG7 = "
            ":P13 and BEMERKUNG8 = :P14 and BEMERKUNG9 = :P15 and BEMERKUNG10 = :P16)"));
        parameterSetzen(q, werte);
        q->open();
        const bool gefunden = !q->isEmpty();
        grundstellung(q);
        return gefunden;
    } catch (...) {
        grundstellung(q);
        ok = false;
        return false;
    }
}

// A closed list counts as 0 rows, so the next template then gets number 1.
int anzahlVorlagen() {
    Db::Query* liste = DataModuleMain->ZQueryQuickBuch;
    return liste->active() ? liste->recordCount() : 0;
}

} // namespace

bool Wareneingang_VorlageSpeichern(const TWareneingangSeite& seite) {
    bool ergebnis = true;
    const QVariantList werte = vorlagenwerte(seite);
    if (schonGespeichert(werte, ergebnis)) {
        Dlg::showInformation(VorlageTextSchonGespeichert);
        return true;
    }
    QVariantList einfuegen = werte;
    // Inserted behind the article number, so the kind moves from P2 to P3. With the date at the
    // end, 16 values become the 18 of the insert. Four listed rows give LFD_NUMMER 5.
    einfuegen.insert(1, anzahlVorlagen() + 1);
    einfuegen << QDate::currentDate();
    Db::Query* q = DataModuleMain->ZQueryVar1;
    try {
        Db::inTransaktion(*DataModuleMain->ZConMain, [&] {
            grundstellung(q);
            q->setSql(QStringLiteral(
                "INSERT INTO Quikbuch (ARTIKELNUMMER, LFD_NUMMER, EINGANG_AUSGANG_UMBUCH, MENGE, EINGANGSLAGER, "
                "EINGANGSLAGERORT, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4, BEMERKUNG5, "
                "BEMERKUNG6, BEMERKUNG7, BEMERKUNG8, BEMERKUNG9, BEMERKUNG10, ANLAGEDATUM) VALUES (:P1, :P2, :P3, "
                ":P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, :P14, :P15, :P16, :P17, :P18)"));
            parameterSetzen(q, einfuegen);
            q->execSql();
        });
    } catch (const Db::DatabaseError& e) {
        // The user must not believe the template was stored.
        grundstellung(q);
        Dlg::showError(e.message());
        return false;
    } catch (const std::exception& e) {
        grundstellung(q);
        Dlg::showError(QString::fromUtf8(e.what()));
        return false;
    }
    grundstellung(q);
    try {
        // The template is already stored here, so a failed refresh does not change the result.
        DataModuleMain->ZQueryQuickBuch->refresh();
    } catch (...) {
    }
    return ergebnis;
}
