#pragma once
// The import of the scanner file "Warbew.txt" into the scanner list
// (WB_IMPORTPRV). Nothing is half done: the file is read line by line and
// checked whole first (fields, kinds, numbers, articles); a faulty line shows
// 601 with "Zeile <n>: <reason>" (after 627 for a missing article) and no row
// of the file is written. Then the rows are inserted in one transaction of
// the private database, each kind's block of numbers is drawn in a short
// transaction of the stock database, and the list commits: a failure leaves
// at most a gap in the numbers, never a number twice.

#include "db/Connection.h"
#include "db/Dataset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Clerk and customer of the last "S" and "K" lines of an import: empty at
// the start of the program, kept from one import to the next.
extern QString ScannerImportSachbearbeiter, ScannerImportKundennummer;

inline const QString ScannerDateiName = QStringLiteral("Warbew.txt");

// One movement record of the file, checked.
struct TScannerSatz {
    QString art; // "E", "A", "U", "ES", "AS"
    int lager = 0;
    QString lagerort;
    QString artikelnummer;
    QString menge; // field 3 as written
    QString bemerkung;
    int lager2 = 0;
    QString lagerort2;
    QString serie;
    QString haltbarkeit;
    double preis = 0;
};

// Checks the fields of one line (split by UFelderTrennen). A line of kind "S"
// or "K" gives its kind and nothing else. Returns the reason when the line is
// faulty, else empty.
QString UScannerSatzPruefen(const QStringList& felder, TScannerSatz& satz);

// The articles the file names, with what a row takes from them.
struct TImportartikel {
    QString bezeichnung1, bezeichnung2, bezeichnung3;
    double vorgabeWe = 0, vorgabeWa = 0;
};

// The quantity a record's row gets (NULL: left empty).
QVariant UScannerMenge(const TScannerSatz& satz, const TImportartikel& artikel);

// One run of the import into the list table `tabelle` (a name of the mode
// table), after the questions.
class TImportAnweisungen;
class TScannerImport {
public:
    // `sachbearbeiter` and `kunde`: those of the last import, until the file's
    // "S" and "K" lines change them.
    TScannerImport(Db::Connection& lager, Db::Connection& prv, const QString& tabelle,
                   const QString& sachbearbeiter = QString(), const QString& kunde = QString());
    ~TScannerImport();
    TScannerImport(const TScannerImport&) = delete;
    TScannerImport& operator=(const TScannerImport&) = delete;

    // Checks the whole file; false after the messages (627, 601 with the line).
    bool pruefen(const QString& pfad);
    // Inserts the rows numbered after `vorhandeneZeilen` and draws the
    // numbers; false after 601. Only after pruefen.
    bool einfuegen(const QString& pfad, int vorhandeneZeilen);
    // DatensatzEinfuegen: the row of one record (ZAEHLER `zaehler`, number
    // `nummer`); database errors are thrown.
    void DatensatzEinfuegen(const TScannerSatz& satz, int zaehler, const QString& nummer);
    // After a successful einfuegen: the clerk and customer the file left.
    const QString& sachbearbeiter() const { return m_sachbearbeiter; }
    const QString& kunde() const { return m_kunde; }

private:
    std::optional<TImportartikel> artikel(const QString& artikelnummer);
    void fehlerZeigen(int zeile, const QString& grund);

    Db::Connection& m_lager;
    Db::Connection& m_prv;
    QString m_tabelle;
    QHash<QString, std::optional<TImportartikel>> m_artikel;
    QString m_startSachbearbeiter, m_startKunde;
    QString m_sachbearbeiter, m_kunde;
    std::unique_ptr<TImportAnweisungen> m_anweisungen;
};

// SpeedBtnScannerDatenimportImportierenClick without the form: 602, then 603
// when the list holds rows (Yes empties the table in a transaction of its
// own; a failure keeps the rows silently), the file found in the current
// folder (exact name, then without regard to case; 600 when it cannot be
// opened), the import, the list re-read. True when rows were imported.
bool UScannerdateiImportieren(Db::Dataset& liste, const QString& tabelle);
