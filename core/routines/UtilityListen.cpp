/*
 * Fills drop-downs from database tables, writes search terms and remarks back, and builds or
 * splits location texts. Windows register their boxes by control name, and the loading and saving
 * routines fetch them from that map, so a box must be announced before a key-based call can reach
 * it. Search terms use the private connection ZConPrv, remarks the connection ZConMain. Group,
 * unit and remark lists share listeNeuFuellen, which swallows errors, whereas saving remarks lets
 * them through.
 */
#include "UtilityListen.h"

#include "datamodule/DataModuleMain.h"
#include "UtilityTabellen.h"

#include "db/Transaktion.h"

#include <QCollator>
#include <QComboBox>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int MaxSuchbegriffe = 20;
// Width of Suchbegriffe.SUCHBEGRIFF in characters.
constexpr int SuchbegriffBreite = 255;

// The text cut to a column width in characters; a character outside the
// basic plane is never split.
QString aufSpaltenbreite(const QString& text, int breite) {
    // Counts code points, not QChars: a surrogate pair takes two positions in the string but one
    // of the column. With breite 2, "a", a pair and "b" are cut before "b", at index 3.
    int zeichen = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Tested before counting the next character, so a text of exactly breite characters runs
        // through the loop and is returned whole.
        if (zeichen == breite) return text.left(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++zeichen;
    }
    return text;
}

// The QPointer entries turn null when their box is destroyed; the key stays in the map, but a
// lookup then gives null like an unknown name.
QHash<QString, QPointer<QComboBox>>& angemeldeteListen() {
    static QHash<QString, QPointer<QComboBox>> listen;
    return listen;
}

// Control of each search-term key, and the key its rows are stored under.
struct SuchListe {
    const char* schluessel;
    const char* steuerelement;
    const char* gespeichertUnter;
    bool wirdGespeichert;
};

const SuchListe SuchListen[] = {
    {"Main", "CmbBoxStammdatenSuchbegriff", "Main", true},
    {"Kunde", "CmbBoxKundenSuchbegriff", "Kunde", true},
    {"Auftrag", "CmbBoxAuftragSuchbegriff", "Auftrag", true},
    {"TabSuch", "CmbBoxTabSuchStammdatenSuchbegriff", "Main", false},
    {"WarenbewegungenEdit", "CmbBoxArtikelwahlStammdatenSuchbegriff", "Main", false},
};

// Case-sensitive, unlike the table lookup below: "main" finds nothing.
const SuchListe* suchListe(const QString& schluessel) {
    for (const SuchListe& l : SuchListen)
        if (schluessel == QLatin1String(l.schluessel)) return &l;
    return nullptr;
}

// The remark tables are the only names that reach the statement text.
const char* const BemerkungsTabellen[] = {"WE_BEMERKUNGEN", "WA_BEMERKUNGEN", "WU_BEMERKUNGEN"};

// Returns the spelling from the list rather than the caller's, so "we_bemerkungen" yields
// "WE_BEMERKUNGEN"; an unknown name yields an empty string.
QString bekannteBemerkungsTabelle(const QString& name) {
    for (const char* t : BemerkungsTabellen)
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return QLatin1String(t);
    return {};
}

// Fills a list the way a sorted drop-down holds it: one empty entry, then
// the values in the drop-downs' order.
void sortiertFuellen(QComboBox* box, QStringList werte) {
    // Sorting comes before the empty entry is added, which puts that entry first whatever the
    // collation does.
    UListeSortieren(werte);
    werte.prepend(QString());
    box->addItems(werte);
    // Affects only entries a user types into an editable box later; addItems keeps the order
    // given.
    box->setInsertPolicy(QComboBox::InsertAlphabetically);
}

// Refills a list from a source of values; a failing source leaves it empty.
template <class Lesen>
void listeNeuFuellen(QComboBox* box, Lesen lesen) {
    if (!box) return;
    // Keeps clearing and refilling from reaching slots as if the user had changed the selection.
    const QSignalBlocker stumm(box);
    box->clear();
    try {
        QStringList werte;
        lesen(werte);
        sortiertFuellen(box, werte);
    } catch (...) {
        box->clear();
    }
}

void spalteLesen(Db::Dataset* ds, const char* spalte, QStringList& werte) {
    // Throwing, rather than returning no values, sends a closed dataset down the same error path
    // as a failed query in listeNeuFuellen.
    if (!ds || !ds->active()) throw Db::DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    // Moves the dataset's own cursor and leaves it at the end; callers must not count on the
    // previous row.
    for (ds->first(); !ds->eof(); ds->next()) {
        const QString wert = ds->value(QLatin1String(spalte)).toString();
        if (!wert.isEmpty()) werte << wert;
    }
}

void bemerkungenSpeichern(const char* tabelle, const QStringList& texte) {
    TAusleihe<Db::Query> var2(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    const QString t = QLatin1String(tabelle);
    for (int k = 0; k < texte.size(); ++k) {
        if (texte[k].isEmpty()) continue;
        // The position in the list decides the field: texte[0] is stored under "B1", texte[4]
        // under "B5". Skipped empty texts do not shift the later ones.
        const QString feld = QStringLiteral("B%1").arg(k + 1);
        var2->setSql(QStringLiteral("SELECT Count(BEMERKUNG) AS Anzahl FROM %1 WHERE WELCHES_FELD = :P1 and BEMERKUNG = :P2")
                         .arg(t));
        var2->setParam(QStringLiteral("P1"), feld);
        var2->setParam(QStringLiteral("P2"), texte[k]);
        var2->open();
        const int anzahl = var2->value(QStringLiteral("Anzahl")).toInt();
        var2->close();
        // Duplicates are judged per field, so the same remark may exist under "B1" and again under
        // "B2".
        if (anzahl != 0) continue;
        // The INSERT reuses the names P1 and P2 and sets no values of its own: it relies on those
        // bound for the count above, so the names in both statements must stay in step.
        var2->setSql(QStringLiteral("INSERT INTO %1 (WELCHES_FELD, BEMERKUNG) VALUES(:P1, :P2)").arg(t));
        var2->execSql();
    }
}

QString angemeldeterText(const QString& steuerelement) {
    QComboBox* box = UAngemeldeteListe(steuerelement);
    return box ? box->currentText() : QString();
}

} // namespace

void UListeSortieren(QStringList& werte) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so entries that compare equal, such as "Regal" and "regal", keep their incoming
    // order.
    std::stable_sort(werte.begin(), werte.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void UListeAnmelden(const QString& steuerelement, QComboBox* box) {
    // A second announcement under the same name replaces the first, as when a window is created
    // again.
    if (box) angemeldeteListen().insert(steuerelement, box);
    else angemeldeteListen().remove(steuerelement);
}

QComboBox* UAngemeldeteListe(const QString& steuerelement) { return angemeldeteListen().value(steuerelement); }

// --- search-term histories ----------------------------------------------------

bool USuchbegriffMerken(QComboBox* box) {
    if (!box) return false;
    const QString text = box->currentText();
    const int i = box->findText(text, Qt::MatchFixedString); // exact, any letter case
    if (i >= 0) {
        // Text and data are copied before removeItem, which destroys the entry. Typing "schraube"
        // when "Schraube" is stored therefore moves "Schraube" to the top, attached data included.
        const QString gespeichert = box->itemText(i);
        const QVariant daten = box->itemData(i);
        box->removeItem(i);
        box->insertItem(0, gespeichert, daten);
        box->setCurrentIndex(0);
    } else {
        // The selected entry moves down by one and stays selected.
        box->insertItem(0, text);
    }
    return true;
}

bool USuchbegriffeLaden(const QString& schluessel) {
    const SuchListe* l = suchListe(schluessel);
    // An unknown key or a missing box counts as nothing to do, not as a failure.
    if (!l) return true;
    QComboBox* box = UAngemeldeteListe(QLatin1String(l->steuerelement));
    if (!box) return true;
    TAusleihe<Db::Table> tbl(DataModuleMain->ZTblVar1, DataModuleMain->ZConPrv);
    tbl->setTableName(QStringLiteral("Suchbegriffe"));
    // The order of the rows comes from this index; the loop below appends terms just as they
    // arrive.
    tbl->setIndexFieldNames(QStringLiteral("REIHENFOLGE"));
    QStringList begriffe;
    try {
        tbl->open();
        const QString gespeichertUnter = QLatin1String(l->gespeichertUnter);
        // The table holds the histories of all keys together, so rows of other keys are skipped
        // here. For "TabSuch" the comparison is with "Main".
        for (tbl->first(); !tbl->eof(); tbl->next())
            if (tbl->value(QStringLiteral("SUCHFELD")).toString() == gespeichertUnter)
                begriffe << tbl->value(QStringLiteral("SUCHBEGRIFF")).toString();
    } catch (const Db::DatabaseError&) {
        // An unreadable history leaves an empty list, as a new workstation has.
    }
    // The box is touched only after reading has ended, and without signals, so no search starts
    // from the refill.
    const QSignalBlocker stumm(box);
    box->clear();
    box->addItems(begriffe);
    return true;
}

void USuchbegriffeLoeschen(const QString& schluessel) {
    DataModuleMain->ZConPrv->execute(QStringLiteral("DELETE FROM Suchbegriffe WHERE SUCHFELD = :P1"), {schluessel});
}

bool USuchbegriffeSpeichern(const QString& schluessel) {
    const SuchListe* l = suchListe(schluessel);
    // Keys without a list of their own still go through the deletion below. For "TabSuch" that
    // removes rows stored as "TabSuch" and leaves those of "Main" alone.
    const bool mitListe = l && l->wirdGespeichert;
    QComboBox* box = mitListe ? UAngemeldeteListe(QLatin1String(l->steuerelement)) : nullptr;
    // Must come before the deletion: a window not yet created would otherwise wipe its stored
    // history.
    if (mitListe && !box) return false;
    Db::Connection& con = *DataModuleMain->ZConPrv;
    try {
        // Delete and rewrite together: a failure keeps the previous history.
        Db::Transaktion block(con);
        // Runs on the same connection as block, which is what puts the deletion inside the
        // transaction.
        USuchbegriffeLoeschen(schluessel);
        // A box with 35 entries writes the top 20, which USuchbegriffMerken keeps as the latest
        // used; without a box the count is 0 and only the deletion remains.
        const int anzahl = box ? std::min(box->count(), MaxSuchbegriffe) : 0;
        // The index doubles as REIHENFOLGE, from 0 at the top, and gives USuchbegriffeLaden the
        // same order back.
        for (int i = 0; i < anzahl; ++i)
            con.execute(QStringLiteral("INSERT INTO Suchbegriffe (SUCHFELD, SUCHBEGRIFF, REIHENFOLGE) VALUES (:P1, :P2, :P3)"),
                        {schluessel, aufSpaltenbreite(box->itemText(i), SuchbegriffBreite), i});
        block.commit();
    } catch (const Db::DatabaseError&) {
        return false;
    }
    return true;
}

// --- groups and units -----------------------------------------------------------

void UGruppenLaden(QComboBox* box) {
    // Reads the shared dataset, which must already be open; a closed one leaves the list empty.
    listeNeuFuellen(box, [](QStringList& w) { spalteLesen(DataModuleMain->ZTblGruppe, "GRUPPE", w); });
}

void UMengeneinheitenLaden(QComboBox* box) {
    listeNeuFuellen(box, [](QStringList& w) { spalteLesen(DataModuleMain->ZTblMengeneinheit, "MENGENEINHEIT", w); });
}

// Without an announced box the lookup gives null, and listeNeuFuellen returns at once.
void UGruppenLaden() { UGruppenLaden(UAngemeldeteListe(QStringLiteral("DBCmbBoxGruppe"))); }
void UMengeneinheitenLaden() { UMengeneinheitenLaden(UAngemeldeteListe(QStringLiteral("DBCmbBoxMengeneinheiten"))); }

// --- remark histories -------------------------------------------------------------

void UBemerkungenLaden(QComboBox* box, const QString& tabelle, const QString& feld) {
    listeNeuFuellen(box, [&](QStringList& werte) {
        const QString t = bekannteBemerkungsTabelle(tabelle);
        // The name is put into the SQL text below, so an unknown one must stop here;
        // listeNeuFuellen catches the exception and leaves the box empty.
        if (t.isEmpty()) throw Db::DatabaseError(QStringLiteral("Unbekannte Tabelle"));
        TAusleihe<Db::Query> var1(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
        var1->setSql(QStringLiteral("SELECT BEMERKUNG FROM %1 WHERE WELCHES_FELD = :P1").arg(t));
        var1->setParam(QStringLiteral("P1"), feld);
        var1->open();
        spalteLesen(var1.get(), "BEMERKUNG", werte);
    });
}

void UWEBemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5) {
    bemerkungenSpeichern("WE_BEMERKUNGEN", {t1, t2, t3, t4, t5});
}

void UWABemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5) {
    bemerkungenSpeichern("WA_BEMERKUNGEN", {t1, t2, t3, t4, t5});
}

void UWUBemerkungenSpeichern(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                             const QString& t5) {
    bemerkungenSpeichern("WU_BEMERKUNGEN", {t1, t2, t3, t4, t5});
}

void UWUBemerkungenSpeichern() {
    // The first box carries no digit, the others end in 2 to 5. A box that is not announced gives
    // an empty text, which bemerkungenSpeichern skips.
    const QString basis = QStringLiteral("CmbBoxWarenumbuchungBemerkungen");
    UWUBemerkungenSpeichern(angemeldeterText(basis), angemeldeterText(basis + u'2'), angemeldeterText(basis + u'3'),
                            angemeldeterText(basis + u'4'), angemeldeterText(basis + u'5'));
}

// --- location entries -------------------------------------------------------------

void ULagerortText(const QString& lager, const QString& lagerort, QString& text) {
    // Location first, then warehouse, although the parameters come the other way round;
    // ULagerortTextZerlegen depends on this order.
    text = lagerort + LagerortTrenner + lager;
}

void ULagerortTextMitBestand(const QString& lager, const QString& lagerort, const QString& bestand, QString& text) {
    text = lagerort + LagerortTrenner + lager + QStringLiteral(" [Bstd.: ") + bestand + u']';
}

bool ULagerortTextZerlegen(const QString& text, QString& lager, QString& lagerort) {
    QString t = text;
    const int marke = t.indexOf(LagerortBestandMarke);
    // The stock part has to go first, or it would end up in lager: "A-01 | 3 [Bstd.: 12]" becomes
    // "A-01 | 3", then lagerort "A-01" and lager "3".
    if (marke >= 0) t.truncate(marke);
    // Splits at the first separator, so "A | B | 3" gives lagerort "A" and lager "B | 3". Location
    // names must contain neither " | " nor " [" to survive the round trip.
    const int trenner = t.indexOf(LagerortTrenner);
    if (trenner < 0) {
        lager.clear();
        lagerort.clear();
        return false;
    }
    lager = t.mid(trenner + LagerortTrenner.size());
    lagerort = t.left(trenner);
    return true;
}
