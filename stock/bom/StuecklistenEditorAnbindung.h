#pragma once
// Connects the bill-of-materials form's editor seam to the movement line
// editor: component lines and the finished-part choice go through the editor
// in its component mode (list mode 4).

#include "StuecklistenEditor.h"

// Shows the movement line editor for one call of the bill-of-materials form
// and exchanges the line through the editor's Zw fields.
TEditorAntwort UStuecklistenzeileImEditor(TEditorAufruf aufruf, const QString& fertigteil, TKomponentenzeile& zeile);

// Registers UStuecklistenzeileImEditor as the form's editor.
void UStuecklistenEditorMitZeileneditorAnmelden();
