/*
 * Brings an order file into the Bestell table in two passes. The first reads the file line by
 * line, checks the fields and completes each line from the stock database, holding the results in
 * memory. Only when the whole file has passed does the second pass write to the private database,
 * so a bad line can end the import with nothing to undo. Both passes report through the returned
 * struct and through dialogs, the second only after its transaction has ended.
 */
#include "BestellImport.h"

#include "BestellRegeln.h"
#include "Bestellwesen.h"

#include "routines/Importdatei.h"
#include "routines/UtilityZahlen.h"

#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"

#include <QVector>

namespace {

// When `grund` is set, `zeilen` still holds the lines read before the bad one, so `grund` must be
// tested first.
struct TGelesen {
    QVector<TBestellzeile> zeilen;
    QString grund; // set: abandon
};

// The article of a line with its supplier; empty `grund` when it is usable.
QString zeileUebernehmen(Db::Connection& lager, const QStringList& felder, const QDate& heute, TBestellzeile& z) {
    const QString artikel = felder[2];
    Db::Query q;
    q.setConnection(&lager);
    q.setSql(QStringLiteral("SELECT * FROM Stammdaten WHERE Artikelnummer = :P1"));
    q.setParam(QStringLiteral("P1"), artikel);
    q.open();
    // Several rows with the number are refused just like none.
    if (q.recordCount() != 1) {
        Dlg::showError(artikel + QLatin1Char('\n') + UBestellMeldung(170));
        return QStringLiteral("Artikelnummer \"%1\" ist nicht in den Stammdaten").arg(artikel);
    }
    // This replaces the whole of `z`, so supplier, quantity and date have to be set after it.
    z = UBestellzeileAusArtikel(q);
    TLieferantendaten lieferant;
    // Here a supplier name without exactly one matching row also becomes KeinLieferant, whereas
    // UBestellungUebernehmen keeps such a name.
    if (!Lieferant_Lesen(lager, z.lieferant.name1, lieferant)) {
        Dlg::showWarning(UOhneLieferantText(artikel));
        lieferant = TLieferantendaten();
        lieferant.name1 = KeinLieferant;
    }
    z.lieferant = lieferant;
    // A quantity that is no number does not abandon the import: UBestellzeileEinfuegen throws for
    // it later and only that line is skipped.
    UPunktZuKomma(felder[3], z.menge);
    z.datum = heute;
    return {};
}

QString feldfehler(const QStringList& felder) {
    // The count must be checked first, since the test below and zeileUebernehmen index into the
    // list without checking its size.
    if (felder.size() != 6) return QStringLiteral("%1 Felder statt 6").arg(felder.size());
    if (felder[5] != QLatin1String("B")) return QStringLiteral("sechstes Feld \"%1\" statt \"B\"").arg(felder[5]);
    return {};
}

TGelesen dateiLesen(TImportdateiLeser& datei, Db::Connection& lager, const QDate& heute) {
    TGelesen g;
    while (const std::optional<QString> zeile = datei.naechsteZeile()) {
        if (zeile->isEmpty()) continue;
        const QStringList felder = UFelderTrennen(*zeile);
        QString grund = feldfehler(felder);
        TBestellzeile z;
        if (grund.isEmpty()) {
            // A database error is turned into a reason, so it abandons the import with its line
            // number just like a malformed line.
            try {
                grund = zeileUebernehmen(lager, felder, heute, z);
            } catch (const Db::DatabaseError& e) {
                grund = e.message();
            }
        }
        if (!grund.isEmpty()) {
            g.grund = QStringLiteral("Zeile %1: %2").arg(datei.zeilennummer()).arg(grund);
            return g;
        }
        g.zeilen << z;
    }
    return g;
}

// One transaction; each line on a savepoint of its own. The numbers of the
// lines skipped.
int zeilenEinfuegen(Db::Connection& prv, const QVector<TBestellzeile>& zeilen) {
    int uebersprungen = 0;
    BestellungEinfuegenErlaubt = true;
    // Withdraws the permission on every way out, exceptions included. Being declared before the
    // transaction, it is destroyed after it, so the flag stays set until the transaction has
    // ended.
    struct Aus {
        ~Aus() { BestellungEinfuegenErlaubt = false; }
    } aus;
    Db::Transaktion t(prv);
    for (const TBestellzeile& z : zeilen) {
        try {
            // Must live inside the try block: when the insert throws, this object is destroyed
            // without a commit and takes back this line alone, while the outer transaction carries
            // on.
            Db::Transaktion zeile(prv);
            UBestellzeileEinfuegen(prv, z);
            zeile.commit();
        } catch (const Db::DatabaseError&) {
            ++uebersprungen;
        }
    }
    t.commit();
    return uebersprungen;
}

} // namespace

TBestellimport UBestellungenImportieren(const QString& verzeichnis, Db::Connection& lager, Db::Connection& prv,
                                        const QDate& heute) {
    TBestellimport e;
    TImportdateiLeser datei;
    const QString pfad = UImportdateiFinden(verzeichnis, BestellImportdatei);
    if (pfad.isEmpty() || !datei.oeffnen(pfad)) {
        e.ausgang = TBestellimport::Ausgang::DateiFehlt;
        Dlg::showError(UBestellMeldung(168));
        return e;
    }
    const TGelesen g = dateiLesen(datei, lager, heute);
    if (!g.grund.isEmpty()) {
        e.ausgang = TBestellimport::Ausgang::Abgebrochen;
        e.grund = g.grund;
        Dlg::showError(UBestellMeldung(169) + QLatin1Char('\n') + g.grund);
        return e;
    }
    try {
        e.uebersprungen = zeilenEinfuegen(prv, g.zeilen);
    } catch (const Db::DatabaseError& fehler) {
        // The commit itself failed: nothing of the file is in the list.
        e.ausgang = TBestellimport::Ausgang::Abgebrochen;
        e.grund = fehler.message();
        Dlg::showError(UBestellMeldung(169) + QLatin1Char('\n') + fehler.message());
        return e;
    }
    // With 10 lines read and 2 skipped this gives 8, and the loop below shows message 171 twice.
    e.importiert = int(g.zeilen.size()) - e.uebersprungen;
    for (int i = 0; i < e.uebersprungen; ++i) Dlg::showWarning(UBestellMeldung(171));
    return e;
}
