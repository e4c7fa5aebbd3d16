#pragma once
// The routines of the stock-transfer page of the main window: preset and
// clear the panel, the input check, the source proposals (the article's own
// unlocked locations, series 4 of the chart) and the target proposals (the
// receipt's choice of locations), the booking flow around
// Warenumbuchung_Durchfuehren, the slip and the template store. They work on
// the controls they are given and on the current article of ZQueryMain.

#include "WarenumbuchungBuchung.h"

#include "bookings/receipt/Lagerortvorschlag.h"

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

// The controls of the transfer page the routines read and write.
struct TWarenumbuchungSeite {
    QLineEdit* EditWarenumbuchungNummer = nullptr;
    QDateEdit* DateTimePckWarenumbuchungUmbuchungsdatum = nullptr;
    QLineEdit* EditWarenumbuchungMenge = nullptr;
    QComboBox* CmbBoxWarenumbuchungSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWarenumbuchungBemerkungen{}; // Bemerkungen, Bemerkungen2 … Bemerkungen10
    QComboBox* CmbBoxWarenumbuchungLagerortAusgang = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortEingang = nullptr;
    QCheckBox* ChkBoxWarenumbuchungDrucken = nullptr;
    // The page prepared anew (the main window's PageCtrlMainChange), after Yes
    // to the further-transfer question.
    std::function<void()> seiteVorbereiten;
};

inline const QString WuTextBuchenFrage = QStringLiteral("Möchten Sie die Warenumbuchung durchführen");
inline const QString WuTextKeineRechte = QStringLiteral("Sie haben keine WE/WA Buchungsrechte");
inline const QString WuTextFehler =
    QStringLiteral("Warenumbuchung - Fehler bei der Buchung, Umbuchung wurde komplett storniert");
inline const QString WuTextAusgangWaehlen = QStringLiteral("Bitte wählen Sie den Ausgangslagerort");
inline const QString WuTextEingangWaehlen = QStringLiteral("Bitte wählen Sie noch den Eingangslagerort");
inline const QString WuTextNochEine = QStringLiteral(
    "Warenumbuchung durchgeführt..\rmöchten Sie eine weitere Warenumbuchung für diesen Artikel durchführen");
inline const QString WuTextQuellenTitel = QStringLiteral("Lagerorte (Grün=Lagerortbestand dieses Artikels)");

// One location row of the article and the unlocked state of its location.
struct TWuLagerortZeile {
    QString lager;
    QString lagerort;
    QString gesperrt;
    double bestand = 0;
    QString bestandText; // as the field shows it
};
struct TWuLagerZeile {
    QString lager;
    QString lagerort;
    QString gesperrt;
};
struct TWuQuellen {
    QStringList eintraege;   // with the stock part
    QStringList balkenTexte; // without it; series 4, green, position = index
    QVector<int> balkenWerte;
};
// The sources offered (in the order of the rows): not locked for issues,
// their location found in Lager (warehouse and location as text, exactly) and
// not locked there.
TWuQuellen UWarenumbuchungQuellenWaehlen(const QVector<TWuLagerortZeile>& orte, const QVector<TWuLagerZeile>& lager);

bool Warenumbuchung_Vorbelegen(const TWarenumbuchungSeite& s);
void Warenumbuchung_FelderLeeren(const TWarenumbuchungSeite& s);
// True when the input is faulty; fills the four location working values.
bool Warenumbuchung_EingabePruefen(const TWarenumbuchungSeite& s);
void Warenumbuchung_Buchen(const TWarenumbuchungSeite& s);
// Sources from the article's location rows (ZTblLagerorte), targets by the
// receipt's choice of LagerortvorschlagModus, AnzahlZugLagerorteWU.
void Warenumbuchung_LagerortVorschlag(const TWarenumbuchungSeite& s);
// The article's own locations at the head of the target list, counted in
// AnzahlZugLagerorteWU; they return the number of bars drawn.
int Warenumbuchung_EigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v);
int Warenumbuchung_EigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v);
// False when printing failed (message 450 shown).
bool Warenumbuchung_Drucken(const QString& Artikelnummer, const QString& Uhrzeit, const QDate& Umbuchdatum);
// False when storing failed (one error with the database's text shown).
bool Warenumbuchung_VorlageSpeichern(const TWarenumbuchungSeite& s);

// The page read into the record: the current article, the four location
// working values, the settings in force and the proposal.
TWarenumbuchungDaten Warenumbuchung_SeiteLesen(const TWarenumbuchungSeite& s);
