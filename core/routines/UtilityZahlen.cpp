/*
 * Parses German number text, rounds, and derives pallet counts, second-currency amounts and
 * blended prices; it also searches drop-down entries and cuts texts. Number texts go through
 * UTextAlsZahl and money results through URunden with two places, so parsing and rounding follow
 * one rule each. The pallet unit and the conversion factor are asked from TEreignisse first and
 * read from datasets of DataModuleMain only when it supplies none. Failure is told by a special
 * return value that differs between functions, so check it before reusing a result.
 */
#include "UtilityZahlen.h"
#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"

#include "text/GermanFormat.h"

#include <QComboBox>
#include <cmath>
#include <limits>

namespace {

// Takes the display text, which the callers parse as German number text. A missing or closed
// dataset, no rows or an unknown field all give an empty text.
QString feldText(Db::Dataset* ds, const QString& feld) {
    if (!ds || !ds->active() || ds->isEmpty()) return {};
    const Db::Field* f = ds->findField(feld);
    return f ? f->displayText() : QString();
}

// A supplied text wins even when it is empty: the test asks whether there is a text, not what it
// holds. The dataset is then not consulted.
QString palettenEinheitText() {
    if (auto text = TEreignisse::instanz().palettenEinheitText()) return *text;
    return DataModuleMain ? feldText(DataModuleMain->ZQueryMain, QStringLiteral("VERPACKUNGSEINHEIT_PALETTEN"))
                          : QString();
}

QString umrechnungsfaktorText() {
    if (auto text = TEreignisse::instanz().umrechnungsfaktorText()) return *text;
    return DataModuleMain ? feldText(DataModuleMain->ZTblSystem, QStringLiteral("EURO_UMRECHNUNGSFAKTOR"))
                          : QString();
}

// Smallest whole number not below the quotient; 0 for a quotient that is
// not a number or does not fit.
int aufrunden(double quotient) {
    // The range is checked before the cast, because converting a double that does not fit into int
    // is undefined. 2.1 gives 3 and -2.1 gives -2.
    const double c = std::ceil(quotient);
    if (!std::isfinite(c) || c > std::numeric_limits<int>::max() ||
        c < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(c);
}

} // namespace

std::optional<double> UTextAlsZahl(const QString& text) { return German::toNumber(text); }

// Only the first point is replaced: "12.50" becomes "12,50", but "1.234.5" becomes "1,234.5",
// which is still no number.
void UPunktZuKomma(const QString& text, QString& ergebnis) {
    ergebnis = text;
    const qsizetype p = ergebnis.indexOf(u'.');
    if (p >= 0) ergebnis[p] = u',';
}

// These are the two wildcards of SQL LIKE.
bool UPlatzhalterEnthalten(const QString& suchbegriff) {
    return suchbegriff.contains(u'%') || suchbegriff.contains(u'_');
}

// Letter case counts. "März" is at index 2 and gives 3; an unknown name gives index -1 and so 0.
int UMonatsnummer(const QString& monatsname) {
    static const QStringList namen = {
        QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"), QStringLiteral("April"),
        QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
        QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return int(namen.indexOf(monatsname)) + 1;
}

bool UIstZahl(const QString& text) { return UTextAlsZahl(text).has_value(); }

// 2.5 splits into 2 and 0.5, doubled 1, giving 3; 2.4 adds trunc(0.8) = 0 and stays 2. The
// fraction keeps the sign, so -2.5 gives -3.
long double URundenGanzzahl(long double wert) {
    // Trunc(x) + Trunc(2 * Frac(x)); both steps are exact in binary.
    const long double ganz = std::trunc(wert);
    return ganz + std::trunc(2.0L * (wert - ganz));
}

double URunden(int stellen, long double wert) {
    const long double faktor = std::pow(10.0L, static_cast<long double>(stellen));
    return static_cast<double>(URundenGanzzahl(wert * faktor) / faktor);
}

int UPalettenBerechnen(double menge) {
    const QString text = palettenEinheitText();
    if (text.trimmed().isEmpty()) return 0;
    const std::optional<double> einheit = UTextAlsZahl(text);
    if (!einheit || *einheit == 0) return 0;
    return aufrunden(menge / *einheit);
}

int UPalettenBerechnenMitEinheit(double menge, double einheitenProPalette) {
    // Written as a negation so that NaN is turned away too; "<= 0" would let it through.
    if (!(einheitenProPalette > 0)) return 0;
    return aufrunden(menge / einheitenProPalette);
}

double UZweitwaehrungBerechnen(double betragEuro) {
    const std::optional<double> faktor = UTextAlsZahl(umrechnungsfaktorText());
    if (!faktor) return -1;
    // Widened before multiplying, so the product reaches URunden without first being rounded to
    // double.
    return URunden(2, static_cast<long double>(betragEuro) * *faktor);
}

// Weighs both prices by quantity: 10 at 2,00 into a stock of 30 at 1,00 gives (20 + 30) / 40 =
// 1.25. Only the new price may be typed with a point; an old stock or old price that is no number
// counts as 0.
double UMischpreisBerechnen(const QString& menge, const QString& preis, const QString& alterBestand,
                            const QString& alterPreis) {
    QString preisText;
    UPunktZuKomma(preis, preisText);
    const std::optional<double> q = UTextAlsZahl(menge);
    const std::optional<double> p = UTextAlsZahl(preisText);
    if (!q || !p) return -1;
    double s = UTextAlsZahl(alterBestand).value_or(0);
    // A negative stock counts as empty, so the result is then the new price alone.
    if (s < 0) s = 0;
    const double e = UTextAlsZahl(alterPreis).value_or(0);
    const long double nenner = static_cast<long double>(*q) + s;
    if (nenner == 0) return -1;
    const long double mischpreis = (static_cast<long double>(*q) * *p + static_cast<long double>(s) * e) / nenner;
    if (!std::isfinite(static_cast<double>(mischpreis))) return -1;
    return URunden(2, mischpreis);
}

// The brackets belong to the search text, so key "1" does not hit "[12]". A key that is not found
// gives the first entry, 0, unlike UComboEintragSuchen with -1.
int UComboSchluesselSuchen(const QComboBox* combo, const QString& schluessel) {
    if (!combo) return -1;
    const QString muster = u'[' + schluessel + u']';
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(muster)) return i;
    return 0;
}

int UComboEintragSuchen(const QComboBox* combo, const QString& text) {
    if (!combo) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(text)) return i;
    return -1;
}

// "Schraube [M4]" gives "M4"; without a pair in the right order the result is empty. The result is
// cleared before the text is read, so the two must not be the same string.
void UTextZwischenKlammern(const QString& text, QString& ergebnis) {
    ergebnis.clear();
    const qsizetype auf = text.indexOf(u'[');
    const qsizetype zu = text.indexOf(u']');
    if (auf < 0 || zu < 0 || zu < auf) return;
    ergebnis = text.mid(auf + 1, zu - auf - 1);
}

// Cuts at the first place where these letters occur, so no name containing them may stand before
// the clause. Without a hit the text is passed on whole.
void UOrderByEntfernen(const QString& sql, QString& ergebnis) {
    // Compared letter by letter, so the position is that of the original text.
    const qsizetype p = sql.indexOf(QStringLiteral("ORDER"), 0, Qt::CaseInsensitive);
    ergebnis = p >= 0 ? sql.left(p) : sql;
}
