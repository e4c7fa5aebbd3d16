/*
 * Looks up a message by number in the sorted table kMeldungen and turns its UTF-8 text into a
 * QString for the language asked for. UMeldungstext is a thin wrapper that hands an empty string
 * to UMeldungstextHolen, so a failed lookup comes back empty. The Spanish branch goes through
 * SpanischerText, which supplies a notice where the entry has no translation.
 */
#include "Meldungen.h"

#include <algorithm>

namespace {

using meldungen_detail::Meldungseintrag;

// Binary search, so kMeldungen must stay sorted by ascending nummer; an entry out of order could
// no longer be found reliably.
const Meldungseintrag* EintragSuchen(int nummer) {
    const Meldungseintrag* anfang = meldungen_detail::kMeldungen;
    const Meldungseintrag* ende = anfang + meldungen_detail::kMeldungenAnzahl;
    const Meldungseintrag* e = std::lower_bound(
        anfang, ende, nummer,
        [](const Meldungseintrag& m, int n) { return m.nummer < n; });
    // lower_bound stops at the first entry not below nummer, which for a gap in the numbering is
    // the next higher message, hence the equality test.
    return (e != ende && e->nummer == nummer) ? e : nullptr;
}

// The untranslated Spanish entries carry one of two notices; which one
// depends only on the number's block, as the catalogue was built.
bool KurzerHinweisOhneUebersetzung(int nummer) {
    struct Bereich {
        int von;
        int bis;
    };
    static constexpr Bereich bereiche[] = {
        {21, 27},
        {35, 42},
        {253, 253},
        {1500, 1503},
        {1600, 1606},
    };
    return std::any_of(std::begin(bereiche), std::end(bereiche),
                       [nummer](const Bereich& b) { return nummer >= b.von && nummer <= b.bis; });
}

QString SpanischerText(const Meldungseintrag& e) {
    if (e.spanisch)
        return QString::fromUtf8(e.spanisch);
    return KurzerHinweisOhneUebersetzung(e.nummer)
               ? QStringLiteral("Diese Meldung wurde noch nicht übersetzt")
               : QStringLiteral("Diese Meldung wurde noch nicht nicht übersetzt");
}

} // namespace

void UMeldungstextHolen(int sprache, int nummer, QString& text) {
    const Meldungseintrag* e = EintragSuchen(nummer);
    if (!e)
        return;
    switch (sprache) {
    case SpracheDeutsch:
        text = QString::fromUtf8(e->deutsch);
        break;
    case SpracheSpanisch:
        text = SpanischerText(*e);
        break;
    case SpracheEnglisch:
        if (e->englisch)
            text = QString::fromUtf8(e->englisch);
        break;
    default:
        break;
    }
}

QString UMeldungstext(int sprache, int nummer) {
    QString text;
    UMeldungstextHolen(sprache, nummer, text);
    return text;
}
