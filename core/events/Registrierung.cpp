/*
 * Keeps what the areas register in function-local statics, built on first use, so a registration
 * works however early it comes. The public functions write and read through the accessors in the
 * unnamed namespaces. Some queries return copies, others a reference or pointer into the live
 * store, which a later registration can change. There is no locking, so calls from several threads
 * must not overlap.
 */
#include "Registrierung.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace {

QVector<TStartfenster>& startfenster() {
    static QVector<TStartfenster> fenster;
    return fenster;
}

QVector<TTabellenansicht>& tabellenansichten() {
    static QVector<TTabellenansicht> ansichten;
    return ansichten;
}

QHash<QString, TMenueOeffner>& menueOeffner() {
    static QHash<QString, TMenueOeffner> oeffner;
    return oeffner;
}

PasswortAbfrage& passwortAbfrage() {
    static PasswortAbfrage abfrage;
    return abfrage;
}

} // namespace

void UStartfensterAnmelden(const TStartfenster& fenster) {
    QVector<TStartfenster>& alle = startfenster();
    const auto gleich = std::find_if(alle.begin(), alle.end(), [&](const TStartfenster& f) { return f.name == fenster.name; });
    // The new entry goes to the end, not into the old position: with A and B both at place 300,
    // registering A again gives B, A.
    if (gleich != alle.end()) alle.erase(gleich);
    alle.append(fenster);
}

QVector<TStartfenster> UStartfenster() {
    QVector<TStartfenster> reihenfolge = startfenster();
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(),
                     [](const TStartfenster& a, const TStartfenster& b) { return a.platz < b.platz; });
    return reihenfolge;
}

bool UOptionalesFensterErzeugen(const QString& name, QWidget* hauptfenster) {
    for (const TStartfenster& f : startfenster())
        if (f.optional && f.name == name && f.erzeugen) {
            // The factory runs while the loop stands in the live list, so it must not register a
            // start window itself.
            f.erzeugen(hauptfenster);
            return true;
        }
    return false;
}

void UTabellenansichtAnmelden(const TTabellenansicht& ansicht) {
    QVector<TTabellenansicht>& alle = tabellenansichten();
    for (TTabellenansicht& a : alle) {
        if (qstrcmp(a.tabKz, ansicht.tabKz) == 0) {
            // Replaced in position, unlike a start window, so the key keeps its rank.
            a = ansicht;
            return;
        }
    }
    alle.append(ansicht);
}

const QVector<TTabellenansicht>& UTabellenansichten() {
    return tabellenansichten();
}

// The pointer leads into the list; use it before the next registration, which may move the
// entries.
const TTabellenansicht* UTabellenansicht(const QString& tabKz) {
    for (const TTabellenansicht& a : tabellenansichten())
        if (tabKz == QLatin1String(a.tabKz)) return &a;
    return nullptr;
}

void UMenueOeffnerAnmelden(const QString& eintrag, TMenueOeffner oeffner) {
    if (oeffner) menueOeffner().insert(eintrag, std::move(oeffner));
    else menueOeffner().remove(eintrag);
}

TMenueOeffner UMenueOeffner(const QString& eintrag) {
    return menueOeffner().value(eintrag);
}

void UPasswortAbfrageAnmelden(PasswortAbfrage abfrage) {
    passwortAbfrage() = std::move(abfrage);
}

// Test the result before calling it, since an empty std::function throws;
// UEinstellungsPasswortPruefen counts a missing prompt as cancelled.
const PasswortAbfrage& UPasswortAbfrage() {
    return passwortAbfrage();
}

namespace {
TSerienChargenGridEinrichtung& serienChargenGridEinrichtung() {
    static TSerienChargenGridEinrichtung einrichtung;
    return einrichtung;
}
} // namespace

// Both routines are replaced together; one left empty in the argument is empty afterwards.
void USerienChargenGridEinrichtungAnmelden(TSerienChargenGridEinrichtung einrichtung) {
    serienChargenGridEinrichtung() = std::move(einrichtung);
}

const TSerienChargenGridEinrichtung& USerienChargenGridEinrichtung() {
    return serienChargenGridEinrichtung();
}
