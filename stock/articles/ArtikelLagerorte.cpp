// The article's locations: lock for issues, main location, the whole stock
// of a location into the goods issue, showing it in the location form, print.
#include "ArtikelSeite.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Buchungsfehler.h"
#include "routines/Lesemodus.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

// Clears the main-location flag on all location rows of the article. True means the statement ran
// and was committed, even if no row matched.
bool HauptlagerortZuruecksetzen(const QString& artikelnummer) {
    Db::Connection& con = *DataModuleMain->ZConMain;
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, &con);
    // Read before the Transaktion below is created, so it tells whether a caller had already
    // opened one. Read later, it could no longer tell the two apart.
    const bool innen = con.inTransaction();
    try {
        Db::Transaktion t(con);
        q->setSql(QStringLiteral("Update Lagerorte SET HAUPTLAGERORT = NULL WHERE :P1 = Artikelnummer"));
        q->setParam(QStringLiteral("P1"), artikelnummer);
        q->execSql();
        t.commit();
        return true;
    } catch (const Db::DatabaseError& e) {
        // The enclosing unit runs again after a conflict; it must see it.
        if (innen && e.kind() != Db::ErrorKind::General) throw;
        // Without an enclosing unit nobody would repeat the work, so a conflict also ends as false
        // here.
        return false;
    } catch (...) {
        return false;
    }
}

// Clears the old flag and sets the new one in one transaction, so a failure in the second step
// also takes back the first and the article keeps its previous main location.
bool UHauptlagerortSetzen(const QString& artikelnummer, int lager, const QString& lagerort) {
    try {
        Db::inTransaktion(*DataModuleMain->ZConMain, [&] {
            // The false result has to become an exception, as a normal return from the lambda
            // would let the transaction commit.
            if (!HauptlagerortZuruecksetzen(artikelnummer))
                throw Buchungsfehler(QStringLiteral("Hauptlagerort nicht entfernt"));
            // The reset above borrows the same ZQueryVar2 and has given it back by now; borrowing
            // it before that call would make the two loans overlap.
            TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
            q->setSql(QStringLiteral("UPDATE Lagerorte SET HAUPTLAGERORT = 'J' WHERE ARTIKELNUMMER = :P1 "
                                     "AND LAGER = :P2 AND LAGERORT = :P3"));
            q->setParam(QStringLiteral("P1"), artikelnummer);
            q->setParam(QStringLiteral("P2"), lager);
            q->setParam(QStringLiteral("P3"), lagerort);
            // Exactly one row must match. With 0 rows the location is gone, and committing would
            // leave the article with no main location.
            if (q->execSql() != 1) throw Buchungsfehler(QStringLiteral("Lagerort nicht gefunden"));
        });
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

Db::Dataset* lagerorte() { return DataModuleMain->ZTblLagerorte; }

// True means there is no row to work on and the user has been told, so callers just return.
bool ohneLagerorte() {
    Db::Dataset* t = lagerorte();
    if (t->active() && !t->isEmpty()) return false;
    Dlg::showInformation(UKatalogtext(303));
    return true;
}

QString text(const char* feld) { return lagerorte()->value(QLatin1String(feld)).toString(); }

// The location master list on the row of warehouse and location; false when there is none.
bool stammzeileSuchen(int lager, const QString& lagerort) {
    // A hit leaves the cursor of the shared ZQueryLager on the row found; callers read its fields
    // or open the location form on it.
    Db::Dataset* lagerliste = DataModuleMain->ZQueryLager;
    lagerliste->disableControls();
    // The destructor switches the controls back on at every exit, including the early return and
    // an exception from locate.
    struct Freigabe {
        Db::Dataset* ds;
        ~Freigabe() { ds->enableControls(); }
    } freigabe{lagerliste};
    if (!lagerliste->active()) return false;
    return lagerliste->locate({QStringLiteral("LAGER"), QStringLiteral("LAGERORT")}, {lager, lagerort});
}

} // namespace

void TArtikelSeite::SpeedBtnZugLagerorteSperrenClick() {
    if (!UStammdatenAendernPruefen()) return;
    if (ohneLagerorte()) return;
    if (!Dlg::askYesNo(UKatalogtext(304))) return;
    Db::Dataset* t = lagerorte();
    // Only "J" counts as locked. A row with "J" gets an empty value, a row with anything else gets
    // "J".
    const bool gesperrt = text("GESPERRT") == QLatin1String("J");
    t->edit();
    t->fieldByName(QStringLiteral("GESPERRT")).setValue(gesperrt ? QString() : QStringLiteral("J"));
    t->post();
}

void TArtikelSeite::SpeedBtnHauptLagerortClick() {
    if (ohneLagerorte()) return;
    Db::Dataset* t = lagerorte();
    // Clicking on the present main location takes the flag away through the dataset, as just this
    // row changes. Choosing another one touches several rows and goes through
    // UHauptlagerortSetzen.
    if (text("HAUPTLAGERORT") == QLatin1String("J")) {
        if (!Dlg::askYesNo(UKatalogtext(311))) return;
        t->edit();
        t->fieldByName(QStringLiteral("HAUPTLAGERORT")).setValue(QString());
        t->post();
        return;
    }
    if (!Dlg::askYesNo(UKatalogtext(310))) return;
    // The key is copied before the update, because the refresh below can move the cursor and
    // locate needs it to return to this row.
    const QString artikelnummer = text("ARTIKELNUMMER");
    const int lager = t->value(QStringLiteral("LAGER")).toInt();
    const QString lagerort = text("LAGERORT");
    if (!UHauptlagerortSetzen(artikelnummer, lager, lagerort)) {
        Dlg::showError(UKatalogtext(312));
        return;
    }
    // The flags were changed by SQL past this dataset, so it still shows the old ones until it is
    // read again.
    t->refresh();
    t->locate({QStringLiteral("LAGER"), QStringLiteral("LAGERORT")}, {lager, lagerort});
}

void TArtikelSeite::SpeedBtnZugLagerorteWarenausgangClick() {
    if (ohneLagerorte()) return;
    Db::Dataset* t = lagerorte();
    const QVariant lager = t->value(QStringLiteral("LAGER"));
    const QString lagerort = text("LAGERORT");
    // The lock in the master list is tested before the article's own lock, with its own message. A
    // location with no master row is not held back by this test.
    if (stammzeileSuchen(lager.toInt(), lagerort) &&
        DataModuleMain->ZQueryLager->value(QStringLiteral("GESPERRT")).toString() == QLatin1String("J")) {
        Dlg::showInformation(UKatalogtext(307));
        return;
    }
    if (text("GESPERRT") == QLatin1String("J")) {
        Dlg::showWarning(UKatalogtext(305));
        return;
    }
    const double bestand = t->value(QStringLiteral("LAGERORTBESTAND")).toDouble();
    // Written as a negation so that zero, negative and not-a-number values are all refused.
    if (!(bestand > 0)) {
        Dlg::showWarning(UKatalogtext(306));
        return;
    }
    if (lagerort.isEmpty()) return;
    try {
        if (auto* v = sicht()) v->warenausgangsseiteZeigen();
        // The same formatted stock goes into the quantity field and the combo entry, so the whole
        // stock is proposed for issue.
        const QString bestandText = German::number(bestand);
        m_s.EditWarenausgangMenge->setText(bestandText);
        QString eintrag;
        ULagerortTextMitBestand(lager.toString(), lagerort, bestandText, eintrag);
        // findText looks for the exact text, so the entry must be built just as the combo's items
        // are. Without a match it returns -1, which leaves the combo with no selection.
        m_s.CmbBoxWarenausgangLagerort->setCurrentIndex(m_s.CmbBoxWarenausgangLagerort->findText(eintrag));
    } catch (...) {
    }
}

void TArtikelSeite::SpeedBtnZugLagerorteZeigenClick() {
    if (ohneLagerorte()) return;
    try {
        // The result is not needed: if the location has no master row, the form still opens, on
        // whatever row the list stands.
        stammzeileSuchen(lagerorte()->value(QStringLiteral("LAGER")).toInt(), text("LAGERORT"));
        if (m_s.SpeedBtnLager) m_s.SpeedBtnLager->click();
    } catch (...) {
    }
}

void TArtikelSeite::SpeedBtnZugLagerorteDruckenClick() {
    if (auto* v = sicht()) v->reportformularZeigen(1);
}

void TArtikelSeite::lagerorteVerbinden() {
    verbinden(m_s.SpeedBtnZugLagerorteSperren, &QToolButton::clicked, &TArtikelSeite::SpeedBtnZugLagerorteSperrenClick);
    verbinden(m_s.SpeedBtnHauptLagerort, &QToolButton::clicked, &TArtikelSeite::SpeedBtnHauptLagerortClick);
    verbinden(m_s.SpeedBtnZugLagerorteWarenausgang, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnZugLagerorteWarenausgangClick);
    verbinden(m_s.SpeedBtnZugLagerorteZeigen, &QToolButton::clicked, &TArtikelSeite::SpeedBtnZugLagerorteZeigenClick);
    verbinden(m_s.SpeedBtnZugLagerorteDrucken, &QToolButton::clicked, &TArtikelSeite::SpeedBtnZugLagerorteDruckenClick);
}
