#pragma once
// Shared routines that show things to the user: the small message table of
// the supplier pool and stock locations, the wait window, message dialogs
// with own button captions, the question that can be switched off for good,
// the article picture of the main window and the click-to-sort of grid
// columns marked with "▼ " or "▲ ".

#include "dialogs/Dialogs.h"

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace Db {
class Dataset;
}
namespace Widgets {
class TDBGrid;
class TImage;
} // namespace Widgets

// Sort marks at the start of a column title.
inline constexpr char SortMarkeAbsteigend[] = "▼ ";
inline constexpr char SortMarkeAufsteigend[] = "▲ ";

// Shows the German text of `nummer` (1 to 500) in a box of kind `typ` with
// OK when the message language `sprache` is German (0); numbers without a
// text show an empty box. Always true.
bool UMeldungAnzeigen(Dlg::Kind typ, int nummer, int sprache = 0);

// Shows the non-modal wait window with the text (88 pixels high, no border
// icons, on top) and returns it; the caller closes and deletes it.
QWidget* UWartefensterZeigen(const QString& text);

// A standard box whose buttons take the captions in the standard order
// (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all, Yes to all,
// Help, Close); returns the button pressed (Dlg::Button).
int UDialogMitKnopftexten(const QString& text, Dlg::Kind typ, int knoepfe, const QStringList& knopftexte);

// Yes/No question with the check box "Diesen Dialog nicht mehr zeigen..":
// art 0 warning, 1 information, 2 confirmation (other values show nothing
// and return false). True for Yes; `angehakt` is the check box whatever the
// answer.
bool UDialogNichtMehrZeigen(int art, const QString& text, bool& angehakt);

// Writes 'N' into the question switch `name` ("MELDUNG1" to "MELDUNG5") of
// ALSYSTEMPRV; other names and any error change nothing. Only that column is
// written: edits of the row that are not saved yet (the settings form's,
// rights included) stay unsaved in the row.
void UMeldungAbschalten(const QString& name);

// The main window's picture and the panel under it, set when the main window
// is built.
void UBildAnzeigeSetzen(Widgets::TImage* ImgBild, QLabel* PanBild);
// Loads the picture file into the main window's picture: stretched unless
// the extension is ".BMP"; the panel shows the file name. False on any error,
// the picture and panel then keep what they showed.
bool UBildLaden(const QString& pfad);
bool UBildLaden(const QString& pfad, Widgets::TImage* bild, QLabel* panel);

// Sorts the dataset's rows in memory by the field: ascending when
// `richtung` is 1, else descending.
void USortierungSetzen(Db::Dataset* ds, const QString& feld, int richtung);

// The title click of a grid sorted by marks: the marked column changes its
// direction, any other column takes the mark "▼ " (descending); nothing
// happens while no column carries a mark.
void UGridSortieren(Widgets::TDBGrid* grid, Db::Dataset* ds, int spalte);
