#pragma once
// The bulk definition of storage locations without a window: the names of
// up to three levels counted like an odometer, their check against Lager and
// their insert.

#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// The inputs of the definition form as numbers and texts.
struct TLagerDefinition {
    int lager = 1;
    std::array<int, 3> anzahl{0, 0, 0}; // level 2 and 3 absent at 0 or less
    std::array<int, 3> start{0, 0, 0};
    std::array<QString, 3> name;
    QString trenner1; // between level 1 and the next part
    QString trenner2; // before the level-3 part, also when level 2 is absent
};

// The generation state: one combination of level indices at a time.
class TLagerortGenerator {
public:
    explicit TLagerortGenerator(const TLagerDefinition& d);
    // The name of the current combination (LagerortnameBilden).
    QString name() const;
    // The next combination (NaechsterLagerort); false when the last was passed.
    bool weiter();
    // Back to the first combination.
    void zuruecksetzen();

private:
    TLagerDefinition m_d;
    std::array<int, 3> m_index{0, -1, -1};
};

// How many names the definition gives: count1 × (count2 or 1) × (count3 or 1);
// 0 when count1 is 0 or less.
qint64 ULagerortAnzahl(const TLagerDefinition& d);
// Every name in order; empty when count1 is 0 or less.
QStringList ULagerortnamen(const TLagerDefinition& d);

// A name the rules of a single location would refuse: longer than the
// column (50) or with a character ULagerortnameErlaubt refuses.
enum class TNamensfehler { Keiner,
                           ZuLang,
                           Unerlaubt };
TNamensfehler ULagerortnamenPruefen(const QStringList& namen);

// Whether any of the names stands in Lager, in any warehouse, compared in
// blocks of names. Database errors are thrown.
bool ULagerortnamenVorhanden(Db::Connection& con, const QStringList& namen);

enum class TLagerAnlage { Angelegt,
                          Vorhanden, // a name exists by now: nothing written
                          Fehler };  // the database refused: nothing written
// Inserts the names as locations of the warehouse (DATUM today at 0:00,
// unlocked) with one prepared statement in one transaction, after checking
// the names against Lager again inside it.
TLagerAnlage ULagerorteAnlegen(Db::Connection& con, int lager, const QStringList& namen, const QDate& datum);
