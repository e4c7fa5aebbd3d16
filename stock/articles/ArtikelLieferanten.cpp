// The article's supplier pool: the current supplier taken from the pool, the
// conditions of an entry, removing an entry, adding through the supplier
// form, print and the grid's layout.
#include "ArtikelSeite.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Buchungsfehler.h"
#include "routines/Feldpositionen.h"
#include "routines/Lesemodus.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QToolButton>
#include <array>

namespace {

// The pool columns that may be edited. The order matters: SpeedBtnZugLieferantenSpeichernClick
// uses the index found here to pick its question, so a new column needs a question at the same
// position.
constexpr std::array kBedingungen{"PREIS", "LIEFERANTENARTIKELNUMMER", "LIEFERZEITTAGE", "MINDESTBESTELLMENGE"};

Db::Dataset* pool() { return DataModuleMain->ZQueryZugLieferanten; }

bool poolLeer() { return !pool()->active() || pool()->isEmpty(); }

QString poolText(const char* feld) { return pool()->value(QLatin1String(feld)).toString(); }

// Copies the marked pool row, so callers must rule out an empty pool first. Supplier number,
// delivery time and minimum quantity stay QVariant because a missing value must remain distinct
// from 0; for the price, empty text means missing.
TPooleintrag markierterEintrag() {
    Db::Dataset* p = pool();
    TPooleintrag e;
    e.name1 = poolText("NAME1");
    e.name2 = poolText("NAME2");
    e.name3 = poolText("NAME3");
    e.strasse = poolText("STRASSE");
    e.plz = poolText("PLZ");
    e.ort = poolText("ORT");
    e.land = poolText("LAND");
    e.lieferantennummer = p->value(QStringLiteral("LIEFERANTENNUMMER"));
    e.preis = poolText("PREIS");
    e.lieferzeittage = p->value(QStringLiteral("LIEFERZEITTAGE"));
    e.mindestbestellmenge = p->value(QStringLiteral("MINDESTBESTELLMENGE"));
    e.lieferantenartikelnummer = poolText("LIEFERANTENARTIKELNUMMER");
    return e;
}

void poolNeuLesen() {
    if (pool()->active()) pool()->refresh();
}

} // namespace

// Compares with regard to case, so the name must come in capitals. ZugLieferFeldSpeichern relies
// on this test before it puts the column name into its SQL.
bool UZugLieferSpalteErlaubt(const QString& spalte) {
    for (const char* s : kBedingungen)
        if (spalte == QLatin1String(s)) return true;
    return false;
}

// Turns typed text into the value to store, or nullopt when a number is needed and the text is
// none. An input worth 3.2 becomes 3 as delivery time, stays 3.2 as minimum quantity and becomes
// text with two decimals as price.
std::optional<QVariant> UZugLieferWert(const QString& spalte, const QString& eingabe) {
    // Must come before the number test, since a supplier's article number may contain letters.
    if (spalte == QLatin1String("LIEFERANTENARTIKELNUMMER")) return QVariant(eingabe);
    const std::optional<double> zahl = UTextAlsZahl(eingabe);
    if (!zahl) return std::nullopt;
    if (spalte == QLatin1String("PREIS"))
        return QVariant(German::formatted(URunden(2, *zahl), QStringLiteral("#########0.00")));
    if (spalte == QLatin1String("LIEFERZEITTAGE")) return QVariant(URunden(0, *zahl));
    return QVariant(*zahl);
}

// Writes the supplier and the conditions into the article row. The statement is put together from
// the values present, and a parameter is bound only if its placeholder is in the text. True means
// the statement ran, not that a row matched.
bool UAktuellenLieferantenSchreiben(const QString& artikelnummer, const TPooleintrag& e) {
    try {
        TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
        QString sql = QStringLiteral(
            "UPDATE Stammdaten SET LIEFERANT_NAME1 = :P2, LIEFERANT_NAME2 = :P3, LIEFERANT_NAME3 = :P4, "
            "ARTIKELNR_LIEFERANT = :P7, ARTIKEL_GEAENDERT = :P9,LIEFERANT_STRASSE = :P11, LIEFERANT_PLZ = :P12, "
            "LIEFERANT_ORT = :P13, LIEFERANT_LAND = :P14, LIEFERANT_NR = :P15");
        // Both purchase prices depend on the one pool price, so without it both become NULL and
        // neither P5 nor P10 exists.
        sql += e.preis.isEmpty() ? QStringLiteral(", EK_EURO = NULL, EK_2W = NULL")
                                 : QStringLiteral(", EK_EURO = :P5, EK_2W = :P10");
        sql += e.lieferzeittage.isNull() ? QStringLiteral(", LIEFERZEIT = NULL") : QStringLiteral(", LIEFERZEIT = :P6");
        // A missing minimum quantity is stored as 0, unlike a missing delivery time, which becomes
        // NULL.
        sql += e.mindestbestellmenge.isNull() ? QStringLiteral(", MINDESTBESTELLMENGE = 0")
                                              : QStringLiteral(", MINDESTBESTELLMENGE = :P8");
        sql += QStringLiteral(" WHERE (ARTIKELNUMMER = :P1)");
        q->setSql(sql);
        const auto text = [](const QString& s) { return s.isNull() ? QVariant(QString()) : QVariant(s); };
        q->setParam(QStringLiteral("P1"), artikelnummer);
        q->setParam(QStringLiteral("P2"), text(e.name1));
        q->setParam(QStringLiteral("P3"), text(e.name2));
        q->setParam(QStringLiteral("P4"), text(e.name3));
        q->setParam(QStringLiteral("P7"), text(e.lieferantenartikelnummer));
        q->setParam(QStringLiteral("P9"), QDate::currentDate().startOfDay());
        q->setParam(QStringLiteral("P11"), text(e.strasse));
        q->setParam(QStringLiteral("P12"), text(e.plz));
        q->setParam(QStringLiteral("P13"), text(e.ort));
        q->setParam(QStringLiteral("P14"), text(e.land));
        // Null is passed on as an empty QVariant, because toInt would turn it into supplier number
        // 0.
        q->setParam(QStringLiteral("P15"), e.lieferantennummer.isNull() ? QVariant() : QVariant(e.lieferantennummer.toInt()));
        if (!e.preis.isEmpty()) {
            const std::optional<double> preis = UTextAlsZahl(e.preis);
            // A price that is no number stops here, before execSql, so the article row is not
            // touched.
            if (!preis) return false;
            q->setParam(QStringLiteral("P5"), *preis);
            // EK_2W is the price converted with the current factor. If the conversion gives no
            // result, 0 is stored and EK_EURO still gets its price.
            q->setParam(QStringLiteral("P10"), UPreisUmrechnen(e.preis, UUmrechnungsfaktorText(), false).value_or(0));
        }
        // These two conditions must mirror the ones that built the statement, or a placeholder and
        // its value would no longer pair up.
        if (!e.lieferzeittage.isNull()) q->setParam(QStringLiteral("P6"), e.lieferzeittage.toInt());
        if (!e.mindestbestellmenge.isNull()) q->setParam(QStringLiteral("P8"), e.mindestbestellmenge.toDouble());
        q->execSql();
        return true;
    } catch (...) {
        return false;
    }
}

// The article number comes from the edit control, the supplier from the marked pool row.
bool TArtikelSeite::AktuellenLieferantenUebernehmen() {
    return UAktuellenLieferantenSchreiben(m_s.DBEditArtikelnr->text(), markierterEintrag());
}

void TArtikelSeite::SpeedBtnZugLieferantenAktuellerLieferantClick() {
    if (!UStammdatenAendernPruefen()) return;
    if (poolLeer()) {
        Dlg::showInformation(UKatalogtext(74));
        return;
    }
    if (!Dlg::askYesNo(UKatalogtext(75))) return;
    try {
        Db::Transaktion t(*DataModuleMain->ZConMain);
        // A false result is turned into an exception so that commit is skipped.
        if (!AktuellenLieferantenUebernehmen()) throw Buchungsfehler(QStringLiteral("Fehler beim Zuordnen des Lieferanten"));
        t.commit();
    } catch (...) {
        // Rolled back; the article keeps its old supplier, without a message.
    }
    // Runs after success and failure alike. The refresh is needed because the update went past
    // ZQueryMain by SQL.
    UZQueryVar2Grundstellung();
    DataModuleMain->ZQueryMain->refresh();
}

void TArtikelSeite::SpeedBtnZugLieferantenNeuClick() {
    if (!UStammdatenAendernPruefen()) return;
    try {
        if (m_s.SpeedBtnLieferanten) m_s.SpeedBtnLieferanten->click();
    } catch (...) {
    }
}

// Writes one condition of the marked pool row. It returns true on every path, also for a column
// that is not allowed, unusable text or a failed update, so the result does not tell whether
// anything was stored.
bool TArtikelSeite::ZugLieferFeldSpeichern(const QString& wert, const QString& spalte, bool alsZahl) {
    if (!UZugLieferSpalteErlaubt(spalte)) return true;
    // Article number, supplier number and first name line together identify the row in ZugLiefer.
    const QString artikelnummer = poolText("ARTIKELNUMMER");
    const QVariant lieferant = pool()->value(QStringLiteral("LIEFERANTENNUMMER"));
    const QString name1 = poolText("NAME1");
    QVariant p1(wert);
    if (alsZahl) {
        const std::optional<double> zahl = UTextAlsZahl(wert);
        if (!zahl) return true;
        p1 = *zahl;
    }
    try {
        Db::inTransaktion(*DataModuleMain->ZConMain, [&] {
            TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
            // A column name cannot be bound as a parameter, so it is joined into the text; the
            // check at the top limits it to the four names in kBedingungen.
            q->setSql(QStringLiteral("UPDATE ZugLiefer SET ") + spalte +
                      QStringLiteral(" = :P1 WHERE (ARTIKELNUMMER = :P2) and (LIEFERANTENNUMMER = :P3) and (NAME1 = :P4)"));
            q->setParam(QStringLiteral("P1"), p1);
            q->setParam(QStringLiteral("P2"), artikelnummer);
            q->setParam(QStringLiteral("P3"), lieferant.toInt());
            q->setParam(QStringLiteral("P4"), name1);
            q->execSql();
        });
    } catch (...) {
    }
    // Also read again after a failed update, so the grid shows what the table holds.
    poolNeuLesen();
    return true;
}

void TArtikelSeite::SpeedBtnZugLieferantenSpeichernClick() {
    if (!UStammdatenAendernPruefen()) return;
    const Db::Field* f = m_s.DBGridLieferanten ? m_s.DBGridLieferanten->selectedField() : nullptr;
    if (!f || poolLeer()) return;
    // The names in kBedingungen are in capitals and compared with regard to case.
    const QString spalte = f->fieldName().toUpper();
    static const char* const fragen[] = {"Bitte geben Sie den Preis ein", "Bitte geben Sie die Lieferanten-Artikelnummer ein",
                                         "Bitte geben Sie die Lieferzeit in Tagen ein",
                                         "Bitte geben Sie die Mindestbestellmenge ein"};
    int i = 0;
    while (i < int(kBedingungen.size()) && spalte != QLatin1String(kBedingungen[size_t(i)])) ++i;
    // The selected grid column decides what is asked for; a column that is not a condition is
    // passed over without a message.
    if (i == int(kBedingungen.size())) return;
    QString eingabe;
    if (!Dlg::inputQuery(QStringLiteral("Zugeordnete Lieferanten"), QString::fromUtf8(fragen[i]), eingabe)) return;
    // Empty input leaves the stored value as it is.
    if (eingabe.isEmpty()) return;
    const std::optional<QVariant> wert = UZugLieferWert(spalte, eingabe);
    if (!wert) {
        Dlg::showError(UKatalogtext(79));
        return;
    }
    // Delivery time and minimum quantity travel as German number text and are parsed back into a
    // number before binding. A delivery time of 3.2 is rounded to 3, sent as "3" and bound as 3.
    // The price stays text to keep its two decimals.
    const bool alsZahl = spalte == QLatin1String("LIEFERZEITTAGE") || spalte == QLatin1String("MINDESTBESTELLMENGE");
    ZugLieferFeldSpeichern(alsZahl ? German::number(wert->toDouble()) : wert->toString(), spalte, alsZahl);
}

void TArtikelSeite::SpeedBtnZugLieferantenLoeschenClick() {
    if (!UStammdatenAendernPruefen()) return;
    if (poolLeer()) {
        Dlg::showInformation(UKatalogtext(76));
        return;
    }
    // Copied first, because the key is still needed once the pool has been read again and the
    // marked row is gone.
    const QString artikelnummer = poolText("ARTIKELNUMMER");
    const QString lieferant = poolText("LIEFERANTENNUMMER");
    const QString name1 = poolText("NAME1");
    const auto loeschen = [&] {
        UDatensatzLoeschen(QStringLiteral("ZugLiefer"), QStringLiteral("ARTIKELNUMMER"), QStringLiteral("S"),
                           QStringLiteral("LIEFERANTENNUMMER"), QStringLiteral("I"), QStringLiteral("NAME1"),
                           QStringLiteral("S"), artikelnummer, lieferant, name1);
        poolNeuLesen();
    };
    Db::Dataset* artikel = DataModuleMain->ZQueryMain;
    // The first name line decides whether this entry is the article's current supplier. If it is
    // not, only the pool row goes and the article is left alone.
    if (name1 != artikel->value(QStringLiteral("LIEFERANT_NAME1")).toString()) {
        if (!Dlg::askYesNo(UKatalogtext(78))) return;
        try {
            loeschen();
        } catch (...) {
        }
        return;
    }
    if (!Dlg::askYesNo(UKatalogtext(77))) return;
    // Not caught here, unlike in the branch above: if deleting throws, the article's name fields
    // below stay unchanged.
    loeschen();
    artikel->edit();
    // Just the three name fields are emptied; address, supplier number and prices in the article
    // row keep their values.
    for (const char* feld : {"LIEFERANT_NAME1", "LIEFERANT_NAME2", "LIEFERANT_NAME3"})
        artikel->fieldByName(QLatin1String(feld)).clear();
    artikel->post();
}

void TArtikelSeite::SpeedBtnZugLieferantenDruckenClick() {
    if (auto* v = sicht()) v->reportformularZeigen(2);
}

void TArtikelSeite::DBGridLieferantenMouseDown() { UFeldpositionenSpeichernNachFrage(QStringLiteral("ZugLiefer")); }

void TArtikelSeite::lieferantenVerbinden() {
    verbinden(m_s.SpeedBtnZugLieferantenAktuellerLieferant, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnZugLieferantenAktuellerLieferantClick);
    verbinden(m_s.SpeedBtnZugLieferantenNeu, &QToolButton::clicked, &TArtikelSeite::SpeedBtnZugLieferantenNeuClick);
    verbinden(m_s.SpeedBtnZugLieferantenSpeichern, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnZugLieferantenSpeichernClick);
    verbinden(m_s.SpeedBtnZugLieferantenLoeschen, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnZugLieferantenLoeschenClick);
    verbinden(m_s.SpeedBtnZugLieferantenDrucken, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnZugLieferantenDruckenClick);
    // The grid may be absent, as in SpeedBtnZugLieferantenSpeichernClick, and is connected only if
    // it is there.
    if (m_s.DBGridLieferanten)
        verbinden(m_s.DBGridLieferanten, &Widgets::TDBGrid::rightClicked, &TArtikelSeite::DBGridLieferantenMouseDown);
}
