#pragma once
// Registries that the areas fill at start: the windows of the start and their
// order, the grid layout keys, the openers of the main window's menu entries
// and the password prompt. app/ calls one registration function per area
// before it builds the main window. Registering a name again replaces its
// entry, so a second start in one process registers nothing twice.

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

// --- windows of the start --------------------------------------------------------

// The places of the program's windows in the start order; each window is
// created after every window with a lower place. The list is the whole
// program's order, also of windows that are not built yet: a window that
// comes takes the place named here for it, so no other window moves.
namespace Startplatz {
inline constexpr int WarenbewegungenEditFormular = 100;
inline constexpr int EinstellungenFormular = 200;
inline constexpr int LagerFormular = 300;
inline constexpr int AboutBox = 400;
inline constexpr int LieferantenFormular = 500;
inline constexpr int WarenbewegungenFormular = 600;
inline constexpr int ReportSteuerungLiLab = 700;
inline constexpr int GrafikFormular = 800;
inline constexpr int ExportFormular = 900;
inline constexpr int InventurFormular = 1000;
inline constexpr int PasswordDlg = 1100;
inline constexpr int HilfeFormular = 1200;
inline constexpr int ScannerImportFormular = 1300;
inline constexpr int QuickbuchFormular = 1400;
inline constexpr int RepLiLabKundenFormular = 1500;
inline constexpr int LagerDefinitionsFormular = 1600;
inline constexpr int KalenderFormular = 1700;
inline constexpr int TabSuchFormular = 1800;
inline constexpr int StuecklistenFormular = 1900;
inline constexpr int FilterFormular = 2000;
} // namespace Startplatz

// One window of the start.
struct TStartfenster {
    QString name;
    int platz = 0;
    // Creates the window as a child of the main window and sets its global;
    // the window's create handler runs inside.
    std::function<void(QWidget* hauptfenster)> erzeugen;
    // Deletes the window and clears its global; runs after the message loop.
    std::function<void()> freigeben;
    // A window of an optional module: the start passes it over and the
    // settings start creates it by name when the module is switched on. Its
    // factory creates the window at most once a run.
    bool optional = false;
};

// Registers a window of the start under its name.
void UStartfensterAnmelden(const TStartfenster& fenster);
// The registered windows in the start order (by place; windows of one place
// in the order they were registered), the optional ones included.
QVector<TStartfenster> UStartfenster();
// Creates the optional window registered under the name; false when none is
// registered (the module is not built into this program).
bool UOptionalesFensterErzeugen(const QString& name, QWidget* hauptfenster);

// --- grid layout keys -------------------------------------------------------------

// One grid key with the dataset whose fields it orders, the grid whose
// columns take the widths, and the question asked before saving. The texts
// are string literals.
struct TTabellenansicht {
    const char* tabKz;
    const char* datenmodul; // "DataModuleMain" or "DataModuleKunden"
    const char* datenmenge;
    const char* grid; // owning window and grid, as "Formular.Grid"
    int frage;        // catalogue number of the question
};

// Registers a grid key (compared exactly) for the stored layouts.
void UTabellenansichtAnmelden(const TTabellenansicht& ansicht);
// The registered keys, in the order of their registration.
const QVector<TTabellenansicht>& UTabellenansichten();
// The entry of a key (compared exactly), or nullptr.
const TTabellenansicht* UTabellenansicht(const QString& tabKz);

// --- menu openers -------------------------------------------------------------------

// Opens the window of a main-menu entry.
using TMenueOeffner = std::function<void()>;

// Registers the opener of a menu entry or toolbar button, by its object
// name; an empty opener takes the registration back. The main window enables
// the entries that have an opener and keeps the others disabled.
void UMenueOeffnerAnmelden(const QString& eintrag, TMenueOeffner oeffner);
// The opener of the entry; empty when none is registered.
TMenueOeffner UMenueOeffner(const QString& eintrag);

// --- password prompt ------------------------------------------------------------------

// The modal password dialog: the entered text, or std::nullopt when the user
// did not confirm.
using PasswortAbfrage = std::function<std::optional<QString>()>;

// Registers the program's password prompt.
void UPasswortAbfrageAnmelden(PasswortAbfrage abfrage);
// The registered prompt; empty before one is registered.
const PasswortAbfrage& UPasswortAbfrage();

// --- serial grids of the booking pages -------------------------------------------------

// The set-up of the receipt and issue pages' serial and batch grids; the
// settings start runs them when serial numbers are on. The issue grid is
// read-only when its numbers leave first in, first out.
struct TSerienChargenGridEinrichtung {
    std::function<void()> weGridEinrichten;
    std::function<void(bool fifoAutomatisch)> waGridEinrichten;
};

// Registers the set-up routines (the serial area does, at start).
void USerienChargenGridEinrichtungAnmelden(TSerienChargenGridEinrichtung einrichtung);
// The registered routines; empty functions while none is registered.
const TSerienChargenGridEinrichtung& USerienChargenGridEinrichtung();
