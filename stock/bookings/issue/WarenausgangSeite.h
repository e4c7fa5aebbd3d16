#pragma once
// The routines of the goods-issue page of the main window: preset and clear
// the panel, the issue locations (oldest receipt first), the input check with
// its stock and customer questions, the serial check, the "Buchen" flow
// around Warenausgang_Durchfuehren, the slip, the serial numbers of one
// issue, the template store. They work on the controls they are given and on
// the current article of ZQueryMain.

#include "WarenausgangBuchung.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;
namespace Widgets {
class TDBRadioGroup;
}

// The controls of the issue page the routines read and write.
struct TWarenausgangSeite {
    QLineEdit* EditWarenausgangNummer = nullptr;
    QDateEdit* DateTimePckWarenausgangAusgangsdatum = nullptr;
    QLineEdit* EditWarenausgangMenge = nullptr;
    QLineEdit* EditWarenausgangPreis = nullptr;
    QComboBox* CmbBoxWarenausgangLagerort = nullptr;
    QComboBox* CmbBoxWarenausgangSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWarenausgangBemerkungen{}; // Bemerkungen, Bemerkungen2 … Bemerkungen10
    QComboBox* CmbBoxWarenausgangKundennummer = nullptr;
    QTableWidget* StringGridWASerienChargen = nullptr; // row 0 holds the titles
    Widgets::TDBRadioGroup* RadioGrpWATabellenansichtUmschalter = nullptr;
    QCheckBox* ChkBoxWarenausgangDrucken = nullptr;
    // The page prepared anew (the main window's PageCtrlMainChange), after Yes
    // to the further-issue question.
    std::function<void()> seiteVorbereiten;
    // Whether a customer number exists; empty while the customer module is
    // not there (the customer field then stays hidden).
    std::function<bool(const QString&)> kundeVorhanden;
};

// The flow's texts.
inline const QString WaTextBuchenFrage = QStringLiteral("Möchten Sie den Warenausgang buchen");
inline const QString WaTextKeineRechte = QStringLiteral("Sie haben keine WE/WA Buchungsrechte");
inline const QString WaTextFehler =
    QStringLiteral("Warenausgang - Fehler bei der Buchung, Buchung wurde komplett storniert");
inline const QString WaTextGesamtNull = QStringLiteral("Bestand für diesen Artikel sinkt auf Null..");
inline const QString WaTextNichtGebucht = QStringLiteral("Warenausgang nicht gebucht..");
inline const QString WaTextAbgebrochen =
    QStringLiteral("Warenausgang abgebrochen\rDie vorhandene Lagerortmenge wurde jetzt in das Feld \"Menge\" "
                   "eingetragen.\rBitte buchen Sie mit dieser Menge oder wählen Sie einen anderen Lagerort");
inline const QString WaTextNochEiner =
    QStringLiteral("Warenausgang gebucht..\rmöchten Sie einen weiteren Warenausgang für diesen Artikel eingeben");

// One issue location: the article's Lagerorte row and whether its location
// stands unlocked in Lager.
struct TWaLagerortZeile {
    QString lager;
    QString lagerort;
    QString gesperrt;
    QString eingangsdatum; // as text, empty when NULL
    double bestand = 0;
    QString bestandText; // as the field shows it
};
struct TWaLagerZeile {
    QString lager;
    QString lagerort;
    QString gesperrt;
};
struct TWaLagerortAngebot {
    QStringList eintraege;
    QVector<QString> balkenTexte; // series 1, green, position = index
    QVector<int> balkenWerte;
};
// The rows offered (in the order given): not locked for issues, their
// location found in Lager (warehouse and location as text, exactly) and not
// locked there.
TWaLagerortAngebot UWarenausgangLagerorteWaehlen(const QVector<TWaLagerortZeile>& orte,
                                                 const QVector<TWaLagerZeile>& lager);

bool Warenausgang_Vorbelegen(const TWarenausgangSeite& s);
void Warenausgang_FelderLeeren(const TWarenausgangSeite& s);
void Warenausgang_LagerortVorschlag(const TWarenausgangSeite& s, const QString& Artikelnummer);
// True when the input is faulty (or a question was answered No). Fills
// WaLager and WaLagerort; gesamtUnterNull gets whether the user agreed to the
// total going below 0.
bool Warenausgang_EingabePruefen(const TWarenausgangSeite& s, bool NurVorlage, bool* gesamtUnterNull = nullptr);
// True when the booking is to stop.
bool Warenausgang_SerienChargenPruefen(const TWarenausgangSeite& s);
// True when the number is missing; Menge its stored quantity otherwise.
bool Warenausgang_SerienChargenmengeLesen(const QString& Artikelnummer, const QString& Nummer, double& Menge);
bool Warenausgang_SerienChargenmengeLesenVar4(const QString& Artikelnummer, const QString& Nummer, double& Menge);
void Warenausgang_Buchen(const TWarenausgangSeite& s);
// False when printing failed (message 350 shown).
bool Warenausgang_Drucken(const TWarenausgangSeite& s, const QString& Artikelnummer, const QString& Uhrzeit,
                          const QDate& Lieferdatum);
bool Warenausgang_SerienChargenInGridLaden(const TWarenausgangSeite& s, const QString& Artikelnummer,
                                           const QString& Uhrzeit, const QDate& Lieferdatum);
// False when storing failed (one error with the database's text shown).
bool Warenausgang_VorlageSpeichern(const TWarenausgangSeite& s);

// The page read into the record: the current article, WaLager/WaLagerort,
// the settings in force and the proposal.
TWarenausgangDaten Warenausgang_SeiteLesen(const TWarenausgangSeite& s);

// The serial/batch slip "EinzelWaSer.lst" of one issue whose numbers stand in
// the serial grid; it throws when printing fails. The report area's print
// loops register it; without one the serial slip fails with message 350.
using TWaSerienbelegDrucker = std::function<void(QWidget* parent, const QString& Artikelnummer,
                                                 const QDate& Lieferdatum, const QString& Uhrzeit)>;
void UWarenausgangSerienbelegAnmelden(TWaSerienbelegDrucker drucker);
