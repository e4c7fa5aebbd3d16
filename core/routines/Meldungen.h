#pragma once

#include <QString>
#include <QtGlobal>

// Message catalogue of the stock side: every question, notice and error text
// by number, in German (0), Spanish (1) and, for two numbers, English (2).

inline constexpr int SpracheDeutsch = 0;
inline constexpr int SpracheSpanisch = 1;
inline constexpr int SpracheEnglisch = 2;

// Assigns the text of message `nummer` in language `sprache` to `text`.
// A number outside the catalogue, a language outside 0 to 2, and English for
// any number without an English text leave `text` exactly as it was: callers
// that want an empty result pass an empty string.
void UMeldungstextHolen(int sprache, int nummer, QString& text);

// The text of message `nummer` in language `sprache`; empty where
// UMeldungstextHolen finds none.
QString UMeldungstext(int sprache, int nummer);

// The table itself is generated into MeldungenTabelle.cpp.
namespace meldungen_detail {

struct Meldungseintrag {
    int nummer;
    const char* deutsch;  // UTF-8, never null
    const char* spanisch; // UTF-8, null: one of the two fallback texts
    const char* englisch; // UTF-8, null: no English text
};

extern const Meldungseintrag kMeldungen[];
extern const int kMeldungenAnzahl;
extern const int kSpanischAnzahl;
extern const int kEnglischAnzahl;
extern const quint32 kDeutschPruefsumme;
extern const quint32 kFremdsprachenPruefsumme;

} // namespace meldungen_detail
