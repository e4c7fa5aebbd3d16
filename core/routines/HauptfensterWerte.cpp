/*
 * Defines the storage for the shared values and the state each one has before anything assigns it.
 * There is no logic here. Several definitions are objects built when the program starts, so a
 * global initialiser in another source file cannot rely on them being ready.
 */
#include "HauptfensterWerte.h"

int Sprachnummer = 0;
bool KundenAendernGesperrt = false;
QString StammdatenGrundSelect;
QString SerienChargenSelect;
QString SerienChargenAltSelect;
// Zero means not set yet. Month 0 selects the empty entry in each of the three month tables, so an
// early reader gets an empty text rather than a wrong month.
quint16 AktJahr = 0, AktMonat = 0, AktTag = 0;
QString AktJahrText, AktMonatName;
const std::array<QString, 13> MonatsNamen = {
    QString(), QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
    QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"),
    QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
    QStringLiteral("Dezember")};
// Day and month only, without a year. Index 3 gives "01.03" here and "31.03" in the table of last
// days, so the same index must be used for both.
const std::array<QString, 13> MonatsErsterTag = {
    QString(), QStringLiteral("01.01"), QStringLiteral("01.02"), QStringLiteral("01.03"),
    QStringLiteral("01.04"), QStringLiteral("01.05"), QStringLiteral("01.06"), QStringLiteral("01.07"),
    QStringLiteral("01.08"), QStringLiteral("01.09"), QStringLiteral("01.10"), QStringLiteral("01.11"),
    QStringLiteral("01.12")};
// February is always the 28th: the period filters of the other windows use
// these texts as they are.
const std::array<QString, 13> MonatsLetzterTag = {
    QString(), QStringLiteral("31.01"), QStringLiteral("28.02"), QStringLiteral("31.03"),
    QStringLiteral("30.04"), QStringLiteral("31.05"), QStringLiteral("30.06"), QStringLiteral("31.07"),
    QStringLiteral("31.08"), QStringLiteral("30.09"), QStringLiteral("31.10"), QStringLiteral("30.11"),
    QStringLiteral("31.12")};
QString SortierFeld = QStringLiteral("ARTIKELNUMMER");
bool SucheVonAnfang = true;
TFilterdaten Filterdaten;
bool LayoutMainGeladen = false, LayoutWEGeladen = false, LayoutWAGeladen = false, LayoutWUGeladen = false,
     LayoutZugLieferGeladen = false;
int AnzahlZugLagerorteWE = 0;
int AnzahlZugLagerorteWU = 0;
