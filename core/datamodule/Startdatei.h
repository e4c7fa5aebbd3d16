#pragma once
// The start-up file "Quopiini.txt" and the connection modes it selects.

#include <QString>
#include <QWidget>

// Where the program keeps what all users of the machine share: the common
// documents folder, with a trailing "/". Created when missing; "/" when it
// cannot be had. TERVANI_COMMON_DOCUMENTS overrides the user's documents folder.
QString UGemeinsameDokumenteOrdner();

// Shell folder identifiers understood by USystemOrdner.
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002e;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
// The path of a special folder, or an empty string when it cannot be had.
QString USystemOrdner(QWidget* owner, int folderId);

// The five lines of the start-up file.
struct StartDatei {
    QString modus, datenbank, benutzer, passwort, port;
};

enum class StartDateiFehler { Keiner,
                              NichtGefunden,
                              Lesefehler };

// A longer start-up file is not one: reading it is refused.
constexpr qsizetype StartDateiHoechstgroesse = 4096;

// Looks for the file in the common folder's "Morvel" folder, then in the
// current directory; in each, the exact name first, then any other letter
// case. Only a regular file that opens counts (a FIFO, device or folder of
// that name is passed over). A file over StartDateiHoechstgroesse bytes or a
// failing read is a read error. Reads the first five lines as they stand.
StartDateiFehler UStartDateiLesen(StartDatei& out, const QString& commonFolder);

// Why a "MYSQL" port line cannot be used (not a number, outside 1 to 65535);
// empty when it can.
QString UPortFehler(const QString& portZeile);

// Splits the text of the file into its five lines (CRLF or LF; UTF-8 when
// valid, else Windows-1252).
StartDatei UStartDateiZerlegen(const QByteArray& content);

// The settings of one connection as a mode prescribes them.
struct VerbindungsWerte {
    QString protocol;
    QString hostName;
    QString database;
    QString user;
    QString password;
    int port = 0;
};

struct VerbindungsPlan {
    VerbindungsWerte main;    // ZConMain: the stock database
    VerbindungsWerte privat;  // ZConPrv: the private database
    bool portOk = true;       // false: "MYSQL" with a port line UPortFehler refuses
    bool ueberServer = false; // the stock database lies on a server
};

// The mode table: programDir and commonFolder as the start found them.
// Firebird user and password come from ISC_USER / ISC_PASSWORD.
VerbindungsPlan UVerbindungsPlan(const StartDatei& ini, const QString& programDir, const QString& commonFolder);

extern const char* const MeldungStartdateiFehlt;
extern const char* const MeldungStartdateiLesefehler;
extern const char* const MeldungKeineVerbindung;
// The wait window's text while the connections to a server are made.
extern const char* const MeldungVerbindungWirdHergestellt;
