/*
 * Stores, moves, deletes and saves the rows of an article's attached files, for pictures and
 * documents alike. A TDateiliste supplies the table, path column, counter, insert guard and
 * message numbers, so the routines contain no branch per list. Storing draws a sort number and
 * inserts the row in one transaction; moving steps to the neighbour and exchanges the two sort
 * numbers in another. Statements run on the shared connection ZConMain, and the grids see the
 * result only after a refresh.
 */
#include "ArtikelDateiliste.h"

#include "ArtikelRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaktion.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace {

// The descriptions below hold these functions instead of the queries, so DataModuleMain is read at
// each call and not while the constants are initialised.
Db::Query* bilder() { return DataModuleMain->ZQueryBilder; }
Db::Query* dokumente() { return DataModuleMain->ZQueryDokumente; }

// The list's insert guard at 'N' while the object lives, back at 'J' on
// every way out.
class TEinfuegeFreigabe {
public:
    explicit TEinfuegeFreigabe(QString* sperre) : m_sperre(sperre) { *m_sperre = QStringLiteral("N"); }
    ~TEinfuegeFreigabe() { *m_sperre = QStringLiteral("J"); }
    // A copy would put the guard back to 'J' when it dies, while the original still needs 'N'.
    TEinfuegeFreigabe(const TEinfuegeFreigabe&) = delete;
    TEinfuegeFreigabe& operator=(const TEinfuegeFreigabe&) = delete;

private:
    QString* m_sperre;
};

// A store or swap that must not go on; its transaction rolls back.
struct TAbbruch {};

QString spalte(const char* name) { return QString::fromLatin1(name); }

// An empty result stands for a closed or empty article list as well as a blank number; storing
// then stops.
QString artikelnummerDerListe() {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    if (!liste->active() || liste->isEmpty()) return QString();
    return liste->value(QStringLiteral("ARTIKELNUMMER")).toString();
}

bool schonZugeordnet(const TDateiliste& art, const QString& artikelnummer, const QString& pfad) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE (ARTIKELNUMMER=:P1 and %2=:P2)")
                  .arg(spalte(art.tabelle), spalte(art.pfadspalte)));
    q->setParam(QStringLiteral("P1"), artikelnummer);
    q->setParam(QStringLiteral("P2"), pfad);
    q->open();
    return !q->isEmpty();
}

void einfuegen(const TDateiliste& art, const QString& artikelnummer, const QString& pfad) {
    Db::Connection& con = *DataModuleMain->ZConMain;
    // Counter and insert share the transaction, so a failed insert also takes back the raised
    // counter. Without a number TAbbruch leaves the lambda and no row is written.
    Db::inTransaktion(con, [&] {
        const std::optional<qint64> n = UZaehlerWeiterzaehlen(con, art.zaehler);
        if (!n) throw TAbbruch{};
        con.execute(QStringLiteral("INSERT INTO %1 (ARTIKELNUMMER, SORTIERUNG, BEMERKUNG, %2, DATUM) VALUES (:P1, :P2, "
                                   ":P3, :P4, :P5)")
                        .arg(spalte(art.tabelle), spalte(art.pfadspalte)),
                    {artikelnummer, QVariant(*n), UDateinameVonPfad(pfad).left(MaxBemerkungslaenge), pfad,
                     QDate::currentDate().startOfDay()});
    });
}

void speicherfehlerZeigen(const TDateiliste& art, const Db::DatabaseError* fehler) {
    // A lock wait that ran out has its own clear text.
    if (fehler && fehler->kind() == Db::ErrorKind::LockTimeout) Dlg::showError(fehler->message());
    else UKatalogMeldung(art.meldungSpeicherfehler, Dlg::Kind::Error);
}

void neuLesen(Db::Dataset* liste) {
    if (liste && liste->active()) liste->refresh();
}

// "Bemerkung = :Pn", or "Bemerkung IS NULL" for a NULL value, which then
// takes no parameter.
QString vergleich(const QString& spalteName, const QVariant& wert, int& nummer, QVariantList& werte) {
    if (wert.isNull()) return spalteName + QStringLiteral(" IS NULL");
    werte << wert;
    return spalteName + QStringLiteral(" = :P") + QString::number(nummer++);
}

// The row takes the sort number; exactly one row must change.
void sortierungSetzen(const TDateiliste& art, const QVariant& sortierung, const TDateizeile& zeile) {
    QVariantList werte{sortierung};
    int nummer = 2;
    // One after the other: the parameters are numbered in this order.
    const QString c1 = vergleich(QStringLiteral("Artikelnummer"), zeile.artikelnummer, nummer, werte);
    const QString c2 = vergleich(QStringLiteral("Bemerkung"), zeile.bemerkung, nummer, werte);
    const QString c3 = vergleich(spalte(art.pfadspalte), zeile.pfad, nummer, werte);
    const QString sql = QStringLiteral("UPDATE %1 SET Sortierung = :P1 WHERE (%2) and (%3) and (%4)")
                            .arg(spalte(art.tabelle), c1, c2, c3);
    // Zero means the row no longer has the values read, two or more that they do not identify a
    // single row. Either way the exception stops the exchange before its commit.
    if (DataModuleMain->ZConMain->execute(sql, werte) != 1) throw TAbbruch{};
}

} // namespace

const TDateiliste Bildliste{"Bilder", "BILDPFAD", Zaehler::BildSortzahl, &BildEinfuegenGesperrt, 27, 18, true, 18, 23,
                            10, 21, &bilder};
const TDateiliste Dokumentliste{
    "Dokumente", "DOKUMENTENPFAD", Zaehler::DokumentSortzahl, &DokumentEinfuegenGesperrt, 42, 40, false, 37, 41, 36,
    35, &dokumente};

TDateizeile UDateizeileLesen(const TDateiliste& art, const Db::Dataset& liste) {
    return {liste.value(QStringLiteral("ARTIKELNUMMER")), liste.value(QStringLiteral("SORTIERUNG")),
            liste.value(QStringLiteral("BEMERKUNG")), liste.value(spalte(art.pfadspalte))};
}

// Without a "/" lastIndexOf gives -1, so mid starts at 0 and the whole text is returned;
// "bilder/rad.jpg" gives "rad.jpg".
QString UDateinameVonPfad(const QString& pfad) { return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1); }

void UKatalogMeldung(int nummer, Dlg::Kind art) {
    Dlg::showMessage(art, UMeldungstext(Sprachnummer, nummer));
}

bool UDateipfadSpeichern(const TDateiliste& art, const QString& pfad) {
    if (pfad.size() > MaxPfadlaenge) {
        UKatalogMeldung(art.meldungZuLang, Dlg::Kind::Warning);
        return false;
    }
    // Lives until the function returns, so the guard is at 'N' during the messages and the re-read
    // too.
    TEinfuegeFreigabe freigabe(art.einfuegeSperre);
    try {
        const QString artikelnummer = artikelnummerDerListe();
        // No current article leads to the general storage error below.
        if (artikelnummer.isEmpty()) throw TAbbruch{};
        if (schonZugeordnet(art, artikelnummer, pfad)) {
            UKatalogMeldung(art.meldungDoppelt, art.doppeltAlsWarnung ? Dlg::Kind::Warning : Dlg::Kind::Information);
            return false;
        }
        einfuegen(art, artikelnummer, pfad);
    } catch (const Db::DatabaseError& e) {
        speicherfehlerZeigen(art, &e);
        return false;
    } catch (...) {
        speicherfehlerZeigen(art, nullptr);
        return false;
    }
    // The row is committed; a failing re-read does not make it unsaved.
    try {
        neuLesen(art.liste());
        USystemNeuLesen();
    } catch (...) {
    }
    return true;
}

bool UDateiVerschieben(const TDateiliste& art, const QString& richtung, Db::Dataset* liste) {
    // Nothing to move counts as success and gives no message.
    if (!liste || !liste->active() || liste->isEmpty()) return true;
    // The values must be read before prior() or next(), because afterwards the list stands on the
    // neighbour.
    const TDateizeile verschoben = UDateizeileLesen(art, *liste);
    const int herkunft = liste->recNo();
    bool ergebnis = false;
    if (richtung == QLatin1String("Anfang")) {
        liste->prior();
        // An unchanged record number shows that there was no row further up. The result stays
        // false, as it does for a direction other than the two known words.
        if (liste->recNo() == herkunft) UKatalogMeldung(24, Dlg::Kind::Information);
        else ergebnis = UDateiSortierungTauschen(art, verschoben, liste);
    } else if (richtung == QLatin1String("Ende")) {
        liste->next();
        if (liste->recNo() == herkunft) UKatalogMeldung(25, Dlg::Kind::Information);
        else ergebnis = UDateiSortierungTauschen(art, verschoben, liste);
    }
    UZQueryVar1Grundstellung();
    if (!ergebnis) {
        // A failed swap leaves the moved row marked, not its neighbour.
        liste->setRecNo(herkunft);
        return false;
    }
    // The moved row takes the neighbour's place after the re-read. Moving row 3 up steps to row 2
    // and exchanges the numbers, so record 2 is the moved row once the list is refreshed.
    const int ziel = liste->recNo();
    liste->refresh();
    liste->setRecNo(ziel);
    return true;
}

bool UDateiSortierungTauschen(const TDateiliste& art, const TDateizeile& verschoben, Db::Dataset* liste) {
    const TDateizeile nachbar = UDateizeileLesen(art, *liste);
    try {
        Db::Transaktion t(*DataModuleMain->ZConMain);
        // With sort numbers 8 for the moved row and 5 for the neighbour, the neighbour gets 8 and
        // the moved row 5. The search does not use the sort number, so the brief moment in which
        // both hold 8 does no harm.
        sortierungSetzen(art, verschoben.sortierung, nachbar);
        sortierungSetzen(art, nachbar.sortierung, verschoben);
        t.commit();
        return true;
    } catch (...) {
    }
    // Reached only after t has gone out of scope, so the message does not hold the transaction
    // open.
    UKatalogMeldung(art.meldungTausch, Dlg::Kind::Error);
    return false;
}

void UDateizeileLoeschen(const TDateiliste& art, Db::Dataset* liste) {
    try {
        if (!liste || !liste->active() || liste->isEmpty()) {
            UKatalogMeldung(art.meldungLoeschenLeer, Dlg::Kind::Information);
            return;
        }
        if (Dlg::askYesNo(UMeldungstext(Sprachnummer, art.meldungLoeschfrage))) liste->deleteRecord();
    } catch (...) {
    }
}

void UDateilisteSpeichern(Db::Dataset* liste) {
    // Only a change to an existing row is saved here; a list in any other state, insert included,
    // is left as it is.
    if (!liste || liste->state() != Db::State::Edit) return;
    try {
        if (liste->post()) {
            liste->refresh();
            return;
        }
    } catch (...) {
    }
    // Refused or failed: the pending edit of this list goes.
    try {
        // Asked again because the edit may be over already, for example when post() succeeded and
        // refresh() threw.
        if (liste->state() == Db::State::Edit) liste->cancel();
    } catch (...) {
    }
}
