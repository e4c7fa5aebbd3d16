#pragma once
// The bill-of-materials form's side of the movement line editor: the form
// hands a component line (or asks for a finished part) through this seam and
// gets the line back; whoever owns the editor registers the opener, which
// sets the editor's flags and exchange fields, shows it modally and reads
// them back. Without a registered opener the form's search and the new and
// change buttons do nothing.

#include <QString>
#include <array>
#include <functional>

// A component line as the editor exchanges it, all values as text.
struct TKomponentenzeile {
    QString vorgang = QStringLiteral("S");
    QString artikelnummer;
    QString lager;
    QString lagerort;
    QString menge;
    std::array<QString, 4> bemerkungen;
    std::array<QString, 3> bezeichnungen;
};

enum class TEditorAufruf {
    Fertigteilwahl, // only the article choice; the chosen number comes back in artikelnummer
    NeueKomponente,
    KomponenteAendern, // the line holds the component before the call
};

enum class TEditorAntwort { Ok,
                            Abbrechen,
                            Anderes };

// Shows the editor for the call with the finished part `fertigteil` (which it
// leaves out of its choice) and the line; the line holds the editor's values
// afterwards. For Fertigteilwahl the number picked last stays from one call
// to the next, also after Abbrechen (the editor keeps it).
using TStuecklistenEditor =
    std::function<TEditorAntwort(TEditorAufruf aufruf, const QString& fertigteil, TKomponentenzeile& zeile)>;

void UStuecklistenEditorAnmelden(TStuecklistenEditor editor);
const TStuecklistenEditor& UStuecklistenEditor();
