/*
 * Locates an import file, works out its encoding once when it is opened, and then hands out
 * decoded lines that can be split into fields. oeffnen must succeed before naechsteZeile returns
 * anything, and it resets the line count, so one reader can be used for several files in turn.
 */
#include "Importdatei.h"

#include "text/Windows1252.h"

#include <QDir>
#include <QStringDecoder>

QString UImportdateiFinden(const QString& verzeichnis, const QString& name) {
    const QDir dir(verzeichnis);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    // Sorted by name, so the choice is repeatable when several entries differ from the wanted name
    // only in case.
    const QStringList eintraege = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& eintrag : eintraege)
        if (eintrag.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(eintrag);
    return {};
}

QStringList UFelderTrennen(QStringView zeile) {
    QStringList felder;
    QString feld;
    // The quote character that is currently open, null outside quotes. Only the same character
    // closes it, so a double quote inside single quotes is ordinary text.
    QChar offenesZeichen;
    for (const QChar c : zeile) {
        if (!offenesZeichen.isNull()) {
            if (c == offenesZeichen) offenesZeichen = QChar();
        } else if (c == u'"' || c == u'\'') {
            offenesZeichen = c;
        } else if (c == u',') {
            // The line a,'b,c',,d gives a, 'b,c' and d: three fields. An index in the result is
            // therefore not a fixed column once a field is empty.
            if (!feld.isEmpty()) felder << feld;
            feld.clear();
            continue;
        }
        feld += c;
    }
    if (!feld.isEmpty()) felder << feld;
    return felder;
}

namespace {

// Checks the whole file in blocks, so a character split between two blocks is
// still read as one.
bool istGueltigesUtf8(QFile& datei) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!datei.atEnd()) {
        const QString block = utf8.decode(datei.read(1 << 16)); // decodes on conversion
        if (utf8.hasError()) return false;
    }
    return !utf8.hasError();
}

} // namespace

bool TImportdateiLeser::oeffnen(const QString& pfad) {
    datei_.close();
    datei_.setFileName(pfad);
    zeile_ = 0;
    if (!datei_.open(QIODevice::ReadOnly)) return false;
    utf8_ = istGueltigesUtf8(datei_);
    // The encoding check has read to the end, so reading must start again at the first byte.
    return datei_.seek(0);
}

std::optional<QString> TImportdateiLeser::naechsteZeile() {
    if (!datei_.isOpen() || datei_.atEnd()) return std::nullopt;
    QByteArray bytes = datei_.readLine();
    if (bytes.endsWith('\n')) bytes.chop(1);
    // Must follow the removal of the line feed, because the carriage return stands before it.
    if (bytes.endsWith('\r')) bytes.chop(1);
    ++zeile_;
    if (!utf8_) return Windows1252::decode(bytes);
    if (zeile_ == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}
