/*
 * Writes the controls of the filter dialog to a text file and sets them again from one. Saving
 * collects the lines in zeilen, encodes them in kodiert and commits them as a whole; loading
 * decodes the file, checks the first line and lets lesen consume the rest. The order in zeilen is
 * the file format, so zeilen and lesen have to change together. Both entry points use the global
 * FilterFormular and turn any exception into a message and false.
 */
#include "Filterdatei.h"

#include "FilterFormular.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "dialogs/Dialogs.h"
#include "text/Windows1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kChecked = QStringLiteral("Checked");

void katalogFehler(int nummer) {
    Dlg::showError(UMeldungstext(Sprachnummer, nummer));
}

QString haken(const QCheckBox* box) { return box->isChecked() ? kChecked : QString(); }

// The lines of the file in their order, from the dialog's controls.
QStringList zeilen(const TFilterFormular& f) {
    // Fields are stored by their visible entry text, not by the bare field name, so a changed
    // label no longer matches in older files and loads as no selection.
    QStringList z{QLatin1String(FilterdateiKennung), haken(f.CheckBoxFilterTeilstring),
                  haken(f.CheckBoxFilterNot), f.CmbBoxVerknuepfung1->currentText(),
                  f.CmbBoxVerknuepfung2->currentText(), f.CmbBoxFilter1Operator->currentText(),
                  f.CmbBoxFilter2Operator->currentText(), f.CmbBoxFilter3Operator->currentText(),
                  f.CmbBoxFilterfeld1->currentText(), f.CmbBoxFilterbegriff1->currentText(),
                  haken(f.CheckBoxFilter2Aktiv), haken(f.CheckBoxFilter3Aktiv)};
    if (f.CheckBoxFilter2Aktiv->isChecked())
        z << f.CmbBoxFilterfeld2->currentText() << f.CmbBoxFilterbegriff2->currentText();
    if (f.CheckBoxFilter3Aktiv->isChecked())
        z << f.CmbBoxFilterfeld3->currentText() << f.CmbBoxFilterbegriff3->currentText();
    return z;
}

// The bytes of the file; a character that Windows-1252 lacks fails instead
// of being written changed.
QByteArray kodiert(const QStringList& z) {
    const QString text = z.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QByteArray bytes = Windows1252::encode(text);
    if (Windows1252::decode(bytes) != text) throw std::runtime_error("not representable in Windows-1252");
    return bytes;
}

// The lines of a file read whole; a missing line reads as empty.
class Zeilen {
public:
    explicit Zeilen(const QByteArray& bytes) {
        // Splitting at the line feed and then dropping a trailing carriage return covers both line
        // ends. "a\r\nb\r\n" gives "a", "b" and a last empty entry, which reads the same as a
        // missing line.
        m_zeilen = Windows1252::decodeTextFile(bytes).split(u'\n');
        for (QString& z : m_zeilen)
            if (z.endsWith(u'\r')) z.chop(1);
    }
    QString naechste() { return m_pos < m_zeilen.size() ? m_zeilen[m_pos++] : QString(); }

private:
    QStringList m_zeilen;
    qsizetype m_pos = 0;
};

// The entry whose text equals the line, letter case ignored; none: no selection.
void waehlen(QComboBox* box, const QString& zeile) {
    box->setCurrentIndex(box->findText(zeile, Qt::MatchFixedString));
}

void lesen(TFilterFormular& f, Zeilen& z) {
    // Substring mode has to come before the operators: ticking it sets them back to the first
    // entry and would overwrite values already loaded.
    f.CheckBoxFilterTeilstring->setChecked(z.naechste() == kChecked);
    f.CheckBoxFilterNot->setChecked(z.naechste() == kChecked);
    // Link 1 must precede link 2, because choosing link 1 copies its text into link 2.
    for (QComboBox* box : {f.CmbBoxVerknuepfung1, f.CmbBoxVerknuepfung2, f.CmbBoxFilter1Operator,
                           f.CmbBoxFilter2Operator, f.CmbBoxFilter3Operator, f.CmbBoxFilterfeld1})
        waehlen(box, z.naechste());
    f.CmbBoxFilterbegriff1->setEditText(z.naechste());
    // Unticking condition 2 also unticks condition 3, so the line for condition 3 is applied after
    // it.
    f.CheckBoxFilter2Aktiv->setChecked(z.naechste() == kChecked);
    f.CheckBoxFilter3Aktiv->setChecked(z.naechste() == kChecked);
    const struct {
        QCheckBox* aktiv;
        QComboBox* feld;
        QComboBox* begriff;
    } bedingungen[] = {{f.CheckBoxFilter2Aktiv, f.CmbBoxFilterfeld2, f.CmbBoxFilterbegriff2},
                       {f.CheckBoxFilter3Aktiv, f.CmbBoxFilterfeld3, f.CmbBoxFilterbegriff3}};
    for (const auto& b : bedingungen) {
        // Lines are taken only for a ticked condition, just as zeilen writes them. Reading them
        // for an unticked condition 2 would swallow the pair of condition 3.
        if (b.aktiv->isChecked()) {
            waehlen(b.feld, z.naechste());
            b.begriff->setEditText(z.naechste());
        } else {
            b.feld->setCurrentIndex(b.feld->count() > 0 ? 0 : -1);
            b.begriff->setEditText(QString());
        }
    }
}

} // namespace

bool UFilterdateiSpeichern(const QString& datei) {
    try {
        if (!FilterFormular) throw std::runtime_error("no filter dialog");
        const QByteArray bytes = kodiert(zeilen(*FilterFormular));
        QSaveFile datei1252(datei);
        // commit() comes last, since it is the step that replaces the target; a QSaveFile
        // destroyed without it discards its temporary file.
        if (!datei1252.open(QIODevice::WriteOnly) || datei1252.write(bytes) != bytes.size() || !datei1252.commit())
            throw std::runtime_error("filter file not written");
        return true;
    } catch (...) {
        katalogFehler(1605);
        return false;
    }
}

bool UFilterdateiLaden(const QString& datei) {
    try {
        if (!FilterFormular) throw std::runtime_error("no filter dialog");
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("filter file not readable");
        Zeilen zeilen(f.readAll());
        // readAll reports no failure of its own and may return only part of the data, so the error
        // state is checked before any line is used.
        if (f.error() != QFileDevice::NoError) throw std::runtime_error("filter file not readable");
        if (zeilen.naechste() != QLatin1String(FilterdateiKennung)) throw std::runtime_error("no filter file");
        lesen(*FilterFormular, zeilen);
        return true;
    } catch (...) {
        katalogFehler(1603);
        return false;
    }
}
