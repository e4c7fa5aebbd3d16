#pragma once
// The order import: the lines of "Bestell.txt" become order lines, filled
// from the article master data and the supplier table as a copied proposal.
//
// The whole file is read and checked first, without a transaction: an empty
// line is skipped; a line must have exactly six fields, the sixth "B", the
// third an article of Stammdaten (else the import is abandoned and nothing is
// written). Then one transaction of the private connection inserts the
// lines; a line whose insert fails (a quantity that is no number) is skipped
// on its own savepoint and reported after the commit. Messages are shown only
// while no transaction is open. The questions before (173, 603) are the form's.

#include "db/Connection.h"

#include <QDate>
#include <QString>

inline const QString BestellImportdatei = QStringLiteral("Bestell.txt");

struct TBestellimport {
    enum class Ausgang {
        Importiert,  // committed (also with skipped lines, or none)
        DateiFehlt,  // 168 shown
        Abgebrochen, // 169 shown with the line and reason; nothing written
    };
    Ausgang ausgang = Ausgang::Importiert;
    int importiert = 0;
    int uebersprungen = 0;
    QString grund; // "Zeile <n>: <reason>" of an abandoned import
};

// Imports the file "Bestell.txt" of the folder (exact name first, then
// without regard to case).
TBestellimport UBestellungenImportieren(const QString& verzeichnis, Db::Connection& lager, Db::Connection& prv,
                                        const QDate& heute);
