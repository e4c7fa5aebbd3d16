/*
 * Reads RTF bytes into a QTextDocument, keeping text, basic character and paragraph formats and
 * colours. The parser walks the bytes once: braces save and restore the state, control words
 * change it, and characters go to a buffer that is inserted whenever the format changes, a group
 * closes or a paragraph ends. The state also says whether characters are text, colour table or
 * skipped content. RtfReader wraps this for bytes and files and keeps the error message.
 */
#include "RtfReader.h"
#include "Windows1252.h"

#include <QColor>
#include <QFile>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>

namespace {

enum class Ziel { Text,
                  Farbtabelle,
                  Ueberspringen };

// The settings that a group inherits and may change for itself. The parser pushes a copy at '{'
// and takes it back at '}', so anything that must end with its group belongs here.
struct Zustand {
    Ziel ziel = Ziel::Text;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    int halbpunkte = 24; // RTF default size: 12 pt
    int farbe = 0;       // index into the colour table, 0 = automatic
    int ucUeberspringen = 1;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    // Paragraph spacing and indents in twips (1/20 pt).
    int abstandVor = 0;
    int abstandNach = 0;
    int einzugLinks = 0;
    int einzugErsteZeile = 0;

    void absatzformatZuruecksetzen()
    {
        ausrichtung = Qt::AlignLeft;
        abstandVor = abstandNach = einzugLinks = einzugErsteZeile = 0;
    }

    void zeichenformatZuruecksetzen()
    {
        fett = kursiv = unterstrichen = false;
        halbpunkte = 24;
        farbe = 0;
    }
};

// Destinations whose content is never text of the document.
bool IstIgnorierteDestination(const QByteArray& wort)
{
    // Exact words, compared with case. "fldinst" is listed but "fldrslt" is not, so a field shows
    // its result and not its instruction.
    static const QList<QByteArray> namen = {
        "fonttbl",
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "fldinst",
        "filetbl",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "generator",
        "nonshppict",
        "shppict",
        "annotation",
        "atnid",
        "atnauthor",
        "bkmkstart",
        "bkmkend",
    };
    return namen.contains(wort);
}

class Parser {
public:
    Parser(const QByteArray& daten, QTextDocument& dokument)
        : m_daten(daten), m_cursor(&dokument)
    {
    }

    bool lesen(QString& fehler);

private:
    bool ende() const { return m_pos >= m_daten.size(); }
    char zeichen() const { return m_daten.at(m_pos); }

    void steuerwortLesen();
    void steuerzeichen(char c);
    void steuerwort(const QByteArray& wort, bool hatParameter, int parameter);
    bool zeichenformatWort(const QByteArray& wort, bool hatParameter, int parameter);
    bool absatzWort(const QByteArray& wort, int parameter);
    void absatzformatAnwenden();
    void hexLesen();
    void unicode(int wert);
    void textZeichen(QChar c);
    void absatzEnde();
    void farbtabelleZeichen(char c);
    void textAusgeben();
    QTextCharFormat zeichenformat() const;

    const QByteArray& m_daten;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    Zustand m_zustand;
    QList<Zustand> m_stapel;
    QList<QColor> m_farben; // index 0 = automatic (invalid colour)
    // -1 means that the current colour entry hasn't named this component.
    int m_rot = -1, m_gruen = -1, m_blau = -1;
    int m_ueberspringen = 0; // fallback characters still to skip after \uN
    // Text collected in one character format, inserted in one go by textAusgeben.
    QString m_puffer;
    QTextCharFormat m_pufferFormat;
};

bool Parser::lesen(QString& fehler)
{
    // Checked before the document is cleared, so other data leaves its content untouched. The
    // check also guarantees the first '{' and with it a non-empty stack at the first '}'.
    if (!m_daten.startsWith("{\\rtf")) {
        fehler = QStringLiteral("Keine RTF-Datei");
        return false;
    }
    m_cursor.document()->clear();
    m_cursor.movePosition(QTextCursor::Start);
    while (!ende()) {
        const char c = zeichen();
        if (c == '{') {
            m_stapel.append(m_zustand);
            m_ueberspringen = 0;
            ++m_pos;
        } else if (c == '}') { // never unmatched: the data starts with '{'
            // Has to happen before the state is taken back: the pending text gets the paragraph
            // format of the group that is closing, not that of the outer one.
            textAusgeben();
            m_zustand = m_stapel.takeLast();
            m_ueberspringen = 0;
            ++m_pos;
            if (m_stapel.isEmpty())
                break; // whatever follows the document's group is no text
        } else if (c == '\\') {
            steuerwortLesen();
        } else {
            ++m_pos;
            if (c == '\r' || c == '\n')
                continue;
            if (m_zustand.ziel == Ziel::Farbtabelle)
                farbtabelleZeichen(c);
            else
                textZeichen(Windows1252::toChar(uchar(c)));
        }
    }
    // Input cut off inside a group still shows the text read so far, though the return value is
    // false.
    textAusgeben();
    if (fehler.isEmpty() && !m_stapel.isEmpty())
        fehler = QStringLiteral("Unvollständige RTF-Datei: %1 Gruppe(n) nicht geschlossen").arg(m_stapel.size());
    return fehler.isEmpty();
}

void Parser::steuerwortLesen()
{
    ++m_pos; // the backslash
    if (ende())
        return;
    const char c = zeichen();
    if (!std::isalpha(uchar(c))) {
        ++m_pos;
        steuerzeichen(c);
        return;
    }
    // Splits a word from its number: \fs28 gives "fs" and 28, \li-360 gives "li" and -360, \par
    // gives "par" with no parameter.
    const qsizetype anfang = m_pos;
    while (!ende() && std::isalpha(uchar(zeichen())))
        ++m_pos;
    const QByteArray wort = m_daten.mid(anfang, m_pos - anfang);
    bool hatParameter = false;
    int parameter = 0;
    const qsizetype zahlAnfang = m_pos;
    if (!ende() && zeichen() == '-')
        ++m_pos;
    while (!ende() && std::isdigit(uchar(zeichen())))
        ++m_pos;
    if (m_pos > zahlAnfang) {
        parameter = m_daten.mid(zahlAnfang, m_pos - zahlAnfang).toInt(&hatParameter);
        if (!hatParameter) // a lone '-' or an out-of-range number
            parameter = 0;
    }
    if (!ende() && zeichen() == ' ')
        ++m_pos; // the delimiter belongs to the control word
    steuerwort(wort, hatParameter, parameter);
}

void Parser::steuerzeichen(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (m_zustand.ziel == Ziel::Text)
            textZeichen(QLatin1Char(c));
        break;
    case '\'':
        hexLesen();
        break;
    case '*':
        // Drops the rest of the group whether or not the word after it is known. This ends with
        // the group, since the target is part of the saved state.
        m_zustand.ziel = Ziel::Ueberspringen;
        break;
    case '~':
        textZeichen(QChar(0x00A0));
        break;
    case '_':
        textZeichen(QChar(0x2011));
        break;
    case '\r':
    case '\n': // a backslash before a line break is a paragraph
        absatzEnde();
        break;
    default: // \- (optional hyphen) and unknown symbols show nothing
        break;
    }
}

void Parser::hexLesen()
{
    const QByteArray hex = m_daten.mid(m_pos, 2);
    m_pos += hex.size();
    bool ok = false;
    const int wert = hex.toInt(&ok, 16);
    if (ok && m_zustand.ziel == Ziel::Text)
        textZeichen(Windows1252::toChar(uchar(wert)));
}

void Parser::steuerwort(const QByteArray& wort, bool hatParameter, int parameter)
{
    // Comes before the skip check because the bytes, which may sit inside a skipped picture, can
    // contain braces or backslashes that would upset the group count. A length beyond the data
    // just ends the main loop, as ende() tests with >=.
    if (wort == "bin") { // raw bytes follow; never text
        m_pos += qMax(0, parameter);
        return;
    }
    if (m_zustand.ziel == Ziel::Ueberspringen)
        return;
    if (wort == "colortbl") {
        m_zustand.ziel = Ziel::Farbtabelle;
        m_farben.clear();
        m_rot = m_gruen = m_blau = -1;
        return;
    }
    if (IstIgnorierteDestination(wort)) {
        m_zustand.ziel = Ziel::Ueberspringen;
        return;
    }
    if (m_zustand.ziel == Ziel::Farbtabelle) {
        if (wort == "red") m_rot = parameter;
        else if (wort == "green") m_gruen = parameter;
        else if (wort == "blue") m_blau = parameter;
        return;
    }
    if (wort == "u") {
        unicode(parameter);
        return;
    }
    if (wort == "uc") {
        m_zustand.ucUeberspringen = qMax(0, parameter);
        return;
    }
    if (m_ueberspringen > 0) { // a control word stands for one fallback character
        --m_ueberspringen;
        return;
    }
    if (zeichenformatWort(wort, hatParameter, parameter) || absatzWort(wort, parameter))
        return;
    // These go through textZeichen and so take the current character format. U+2028 breaks the
    // line without ending the paragraph.
    static const QList<std::pair<QByteArray, char16_t>> sonderzeichen = {
        {"tab", u'\t'},
        {"line", 0x2028},
        {"emdash", 0x2014},
        {"endash", 0x2013},
        {"bullet", 0x2022},
        {"lquote", 0x2018},
        {"rquote", 0x2019},
        {"ldblquote", 0x201C},
        {"rdblquote", 0x201D},
        {"emspace", 0x2003},
        {"enspace", 0x2002},
    };
    for (const auto& [name, z] : sonderzeichen) {
        if (wort == name) {
            textZeichen(QChar(z));
            return;
        }
    }
    // Every other control word (fonts, page setup, revision marks ...) is
    // not part of what the help window shows.
}

// Character properties: a missing parameter or one other than 0 switches on.
bool Parser::zeichenformatWort(const QByteArray& wort, bool hatParameter, int parameter)
{
    const bool an = !hatParameter || parameter != 0;
    if (wort == "b") m_zustand.fett = an;
    else if (wort == "i") m_zustand.kursiv = an;
    else if (wort == "ul" || wort == "uld" || wort == "uldb" || wort == "ulw")
        m_zustand.unterstrichen = an;
    else if (wort == "ulnone") m_zustand.unterstrichen = false;
    else if (wort == "fs") m_zustand.halbpunkte = (hatParameter && parameter > 0) ? parameter : 24;
    else if (wort == "cf") m_zustand.farbe = parameter;
    else if (wort == "plain") m_zustand.zeichenformatZuruecksetzen();
    else return false;
    return true;
}

bool Parser::absatzWort(const QByteArray& wort, int parameter)
{
    // A page break counts as a paragraph end. The other words just change the state; their values
    // reach the document when text is flushed or the paragraph ends.
    if (wort == "par" || wort == "page") absatzEnde();
    else if (wort == "pard") m_zustand.absatzformatZuruecksetzen();
    else if (wort == "sb") m_zustand.abstandVor = parameter;
    else if (wort == "sa") m_zustand.abstandNach = parameter;
    else if (wort == "li") m_zustand.einzugLinks = parameter;
    else if (wort == "fi") m_zustand.einzugErsteZeile = parameter;
    else if (wort == "ql") m_zustand.ausrichtung = Qt::AlignLeft;
    else if (wort == "qr") m_zustand.ausrichtung = Qt::AlignRight;
    else if (wort == "qc") m_zustand.ausrichtung = Qt::AlignHCenter;
    else if (wort == "qj") m_zustand.ausrichtung = Qt::AlignJustify;
    else return false;
    return true;
}

void Parser::unicode(int wert)
{
    if (m_zustand.ziel != Ziel::Text)
        return;
    // Parameters are signed 16-bit: code points above 32767 come negative.
    textZeichen(QChar(char16_t(wert < 0 ? wert + 65536 : wert)));
    m_ueberspringen = m_zustand.ucUeberspringen;
}

void Parser::textZeichen(QChar c)
{
    if (m_zustand.ziel != Ziel::Text)
        return;
    if (m_ueberspringen > 0) {
        --m_ueberspringen;
        return;
    }
    // A change of format flushes the buffer first, so each insertion has a single format.
    const QTextCharFormat format = zeichenformat();
    if (!m_puffer.isEmpty() && format != m_pufferFormat)
        textAusgeben();
    m_pufferFormat = format;
    m_puffer.append(c);
}

void Parser::absatzEnde()
{
    if (m_zustand.ziel != Ziel::Text)
        return;
    textAusgeben();
    // Needed although textAusgeben does it too: an empty paragraph has no text to flush but still
    // gets its spacing and alignment.
    absatzformatAnwenden();
    // The new block starts with a blank format; its own follows with its text or its end.
    m_cursor.insertBlock(QTextBlockFormat(), zeichenformat());
}

// Twips to the document's pixel unit at 96 dpi (15 twips a pixel).
void Parser::absatzformatAnwenden()
{
    // 720 twips, for example, give a margin of 48 pixels.
    QTextBlockFormat absatz = m_cursor.blockFormat();
    absatz.setAlignment(m_zustand.ausrichtung);
    absatz.setTopMargin(m_zustand.abstandVor / 15.0);
    absatz.setBottomMargin(m_zustand.abstandNach / 15.0);
    absatz.setLeftMargin(m_zustand.einzugLinks / 15.0);
    absatz.setTextIndent(m_zustand.einzugErsteZeile / 15.0);
    m_cursor.setBlockFormat(absatz);
}

void Parser::farbtabelleZeichen(char c)
{
    if (c != ';')
        return;
    // One named component makes a colour and the others count as 0; an entry without any stays
    // invalid and means automatic. {\colortbl;\red255;} gives automatic at index 0 and red at
    // index 1.
    const bool gesetzt = m_rot >= 0 || m_gruen >= 0 || m_blau >= 0;
    m_farben.append(gesetzt ? QColor(qMax(0, m_rot), qMax(0, m_gruen), qMax(0, m_blau)) : QColor());
    m_rot = m_gruen = m_blau = -1;
}

void Parser::textAusgeben()
{
    if (m_puffer.isEmpty())
        return;
    // Gives the last paragraph its format even when no \par follows it.
    absatzformatAnwenden();
    m_cursor.insertText(m_puffer, m_pufferFormat);
    m_puffer.clear();
}

QTextCharFormat Parser::zeichenformat() const
{
    QTextCharFormat f;
    f.setFontWeight(m_zustand.fett ? QFont::Bold : QFont::Normal);
    f.setFontItalic(m_zustand.kursiv);
    f.setFontUnderline(m_zustand.unterstrichen);
    f.setFontPointSize(m_zustand.halbpunkte / 2.0);
    const int i = m_zustand.farbe;
    // Index 0, an index outside the table and an invalid colour leave the foreground unset, so the
    // text keeps the default colour.
    if (i > 0 && i < m_farben.size() && m_farben.at(i).isValid())
        f.setForeground(m_farben.at(i));
    return f;
}

} // namespace

bool RtfReader::lesen(const QByteArray& rtf, QTextDocument& dokument)
{
    // The result depends on this: Parser::lesen returns true when the message is still empty, so
    // an old one would turn a success into a failure.
    m_fehler.clear();
    Parser parser(rtf, dokument);
    return parser.lesen(m_fehler);
}

bool RtfReader::dateiLesen(const QString& pfad, QTextDocument& dokument)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        m_fehler = QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, datei.errorString());
        return false;
    }
    return lesen(datei.readAll(), dokument);
}
