#pragma once
// What the start makes of the two settings rows: every flag, mode, count and
// caption that the settings form's create handler applies, read from the row
// of ALSYSTEM and the workstation's row of ALSYSTEMPRV. Pure: the create
// handler applies the result step by step; tests reach it without windows.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

// The three booking kinds in the order the start treats them.
enum class TBuchungsart { Eingang,
                          Ausgang,
                          Umbuchung };
inline constexpr std::array<TBuchungsart, 3> AlleBuchungsarten{TBuchungsart::Eingang, TBuchungsart::Ausgang,
                                                               TBuchungsart::Umbuchung};

// How the slip check boxes of the booking pages start (AUSGANG_DRUCKEN).
enum class TBelegdruck { Ja,
                         Fragen,
                         Nein };

// Remark combos 1 to 5 of the booking pages (WEWAWU_NACHSCHLAGEFELDER_MODUS).
enum class TBemerkungsstil { NurListe,  // 'G': only listed values
                             OhneListe, // 'N': a plain edit
                             Offen };   // anything else: free entry with list

struct TStartwerte {
    // ALSYSTEMPRV: rights, modules, print dialog, colours, questions.
    bool stammdatenGesperrt = true; // RIGHTS is not 'J'
    bool weWaBuchen = false;
    bool ekZeigen = false;
    bool vkZeigen = false; // STATISTIK_ZEIGEN
    bool bildZeigen = false, dokumentZeigen = false, memoZeigen = false;
    bool bestellwesenZeigen = false, kundenZeigen = false, serienChargenZeigen = false;
    bool druckdialogZeigen = false;
    qint64 farbeFont = 0, farbeHintergrund = 0;
    std::array<bool, 5> fragen{}; // MELDUNG1 ... MELDUNG5

    // ALSYSTEM: modes.
    std::optional<int> haltbarkeitVorlaufTage; // nothing when not a whole number
    QString lagerortvorschlag;
    bool maxMengeEins = false; // LAGERORTVORSCHLAG = 'AF1'
    QString lagerortFreigeben;
    bool grafisch = false;
    QString warenausgangModus;
    bool fifoAutomatisch = false; // WARENAUSGANG_MANUELL_FIFO_LIFO = 'F'
    TBelegdruck belegdruck = TBelegdruck::Nein;
    QString nachschlageModus;
    TBemerkungsstil bemerkungsstil = TBemerkungsstil::Offen;
    bool nachschlagefelderAbschliessen = false;
    QChar wePreisModus = QLatin1Char('N');
    bool sofortAendern = false; // DATEN_SOFORT_AENDERN_MOEGLICH is not 'N'
    bool zweiteWaehrung = false;

    // ALSYSTEM: captions, counts, clerks.
    std::array<QString, 3> artikelbezeichnungen;
    std::array<QString, 10> freifeldNamen;
    std::optional<int> freifelderAnzahl; // nothing: not one of "0" ... "10"
    std::array<std::array<QString, 10>, 3> bemerkungNamen;
    std::array<QString, 3> nummerNamen;
    std::array<std::optional<int>, 3> bemerkungenAnzahl;
    QStringList sachbearbeiter; // the non-empty ones of 1 to 10, in order
};

// A column of a settings row by name; a null value when it is missing.
using TSpaltenwert = std::function<QVariant(const QString& spalte)>;

TStartwerte UStartwerteLesen(const TSpaltenwert& system, const TSpaltenwert& systemPrv);
// The same from the data module's open settings tables.
TStartwerte UStartwerteLesen();

// A count of visible fields as the settings drop-downs list them: the whole
// numbers "0" to "10"; anything else (empty, 11, "x") is nothing.
std::optional<int> USichtbareAnzahl(const QVariant& wert);

// The index of a booking kind (0 receipt, 1 issue, 2 transfer) and its short
// name in column names ("WE", "WA", "WU").
inline int UIndex(TBuchungsart art) { return static_cast<int>(art); }
QString UKuerzel(TBuchungsart art);

// --- look-up tables of the settings form ------------------------------------------

// A look-up table as the editor opens it: the table and, for the remark
// histories, the remark field ("B1" to "B5").
struct TNachschlagetabelle {
    QString tabelle;
    QString schluessel;
};

// The table of item 0 to 17 of RadioGrpWelcheTabelle; nothing for any other item.
std::optional<TNachschlagetabelle> UNachschlagetabelleVon(int item);

// The statement that lists a look-up table: ordered by its text column, for
// a remark table restricted to the key as the parameter :P1. Empty for a
// table, or a table and key, that is not one of the 18 items.
QString UNachschlageSql(const QString& tabelle, const QString& schluessel);
