/*
 * Gathers user-facing helpers: message boxes, the switches that silence questions, picture loading
 * and sorting a grid by its column title. The dialog functions pass their arguments on to Dlg,
 * while UMeldungAbschalten writes to the settings row held by DataModuleMain. The one-argument
 * UBildLaden depends on the widgets given earlier to UBildAnzeigeSetzen. A grid keeps its sort
 * state in the column titles themselves, so UGridSortieren reads the current direction from there.
 */
#include "UtilityDialoge.h"

#include "datamodule/DataModuleMain.h"
#include "Meldungen.h"
#include "UtilityTabellen.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace {

// The small table of UMeldungAnzeigen: German only.
QString meldungstext(int nummer) {
    switch (nummer) {
    case 1: return QStringLiteral("Keine freie Verbindung zur Datenbank - der Lieferant konnte nicht aus dem Pool gelöscht werden");
    case 2: return QStringLiteral("Der Lieferant konnte nicht aus dem Pool gelöscht werden");
    case 100: return QStringLiteral("An diesem Lagerort lagern zur Zeit keine Artikel");
    case 150: return QStringLiteral("Dieser Lieferant liefert zur Zeit keine Artikel");
    case 151: return QStringLiteral("Dieser Lieferant ist im Pool des aktuellen Artikel schon vorhanden");
    default: return QString();
    }
}

// Plain pointers that this code neither owns nor clears: whoever destroys the widgets must first
// call UBildAnzeigeSetzen with null. While g_bild is null, loading returns false.
Widgets::TImage* g_bild = nullptr;
QLabel* g_panel = nullptr;

bool istSchalter(const QString& name) {
    static const QStringList schalter = {"MELDUNG1", "MELDUNG2", "MELDUNG3", "MELDUNG4", "MELDUNG5"};
    return schalter.contains(name, Qt::CaseInsensitive);
}

// The row holds edits of the settings form that nobody saved (rights among
// them): only the switch is written, the row is read again and the edits
// are put back, still unsaved.
void schalterNebenAenderungen(Db::Dataset& ds, const QString& spalte) {
    // Collects name and value of the fields that differ from their old value. The switch column is
    // left out, otherwise putting the edits back would overwrite the 'N' just written.
    QVector<QPair<QString, QVariant>> offen;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Db::Field* f = ds.field(i);
        if (f->fieldName().compare(spalte, Qt::CaseInsensitive) != 0 && f->value() != f->oldValue())
            offen.append({f->fieldName(), f->value()});
    }
    Db::Query schreiben;
    schreiben.setConnection(DataModuleMain->ZConPrv);
    // A column name cannot be a bound parameter, so it is joined into the statement; spalte must
    // have passed istSchalter. Without a WHERE clause the update applies to all rows of the table.
    schreiben.setSql(QStringLiteral("UPDATE ALSYSTEMPRV SET ") + spalte + QStringLiteral(" = :P1"));
    schreiben.setParam(QStringLiteral("P1"), QStringLiteral("N"));
    schreiben.execSql();
    // The edit has to end before the row is read again; the pending values survive only in offen.
    ds.cancel();
    ds.refresh();
    // With nothing pending the row stays out of edit mode; otherwise it is reopened and left in
    // edit for the form to save or discard.
    if (offen.isEmpty() || !ds.edit()) return;
    for (const auto& [feld, wert] : offen) ds.fieldByName(feld).setValue(wert);
}

} // namespace

bool UMeldungAnzeigen(Dlg::Kind typ, int nummer, int sprache) {
    // For a language other than German no box appears, yet the result is still true.
    if (sprache == SpracheDeutsch) Dlg::showMessage(typ, meldungstext(nummer), Dlg::Ok);
    return true;
}

QWidget* UWartefensterZeigen(const QString& text) { return Dlg::showWaitWindow(text); }

int UDialogMitKnopftexten(const QString& text, Dlg::Kind typ, int knoepfe, const QStringList& knopftexte) {
    return Dlg::showWithCaptions(typ, text, knoepfe, knopftexte);
}

bool UDialogNichtMehrZeigen(int art, const QString& text, bool& angehakt) {
    static const Dlg::Kind arten[] = {Dlg::Kind::Warning, Dlg::Kind::Information, Dlg::Kind::Confirmation};
    // Set before the range check, so the caller gets a defined value for an invalid art too.
    angehakt = false;
    if (art < 0 || art > 2) return false;
    return Dlg::askNotAgain(arten[art], text, &angehakt, 150) == Dlg::Yes;
}

void UMeldungAbschalten(const QString& name) {
    // The column name comes from the program's own list only.
    if (!istSchalter(name) || !DataModuleMain) return;
    Db::Dataset* ds = DataModuleMain->ZTblSystemPrv;
    const QString spalte = name.toUpper();
    // An open edit belongs to someone else and must not be posted here, so it takes the separate
    // path; the plain edit and post below runs only from Browse.
    if (ds->state() == Db::State::Edit) {
        // Errors are ignored; the pending edits stay either way.
        try {
            schalterNebenAenderungen(*ds, spalte);
        } catch (...) {
        }
        return;
    }
    // Other states, such as an insert in progress, are left untouched.
    if (ds->state() != Db::State::Browse) return;
    try {
        if (!ds->edit()) return;
        ds->fieldByName(spalte).setAsString(QStringLiteral("N"));
        UPostenOderAbbrechen(*ds);
    } catch (...) {
        // Errors are ignored; the row must not stay half edited.
        try {
            ds->cancel();
        } catch (...) {}
    }
}

void UBildAnzeigeSetzen(Widgets::TImage* ImgBild, QLabel* PanBild) {
    g_bild = ImgBild;
    g_panel = PanBild;
}

bool UBildLaden(const QString& pfad) { return UBildLaden(pfad, g_bild, g_panel); }

bool UBildLaden(const QString& pfad, Widgets::TImage* bild, QLabel* panel) {
    if (!bild) return false;
    const QFileInfo info(pfad);
    // The decoder is picked by the extension, not by the content.
    QImageReader reader(pfad, info.suffix().toLatin1());
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    // Nothing has been changed up to here, which is why a failed load keeps the old picture and
    // caption.
    if (image.isNull()) return false;
    // The suffix is compared in upper case, so "plan.bmp" and "plan.BMP" are both shown
    // unstretched.
    bild->setStretch(info.suffix().toUpper() != QLatin1String("BMP"));
    bild->setPicture(image);
    if (panel) panel->setText(info.fileName());
    return true;
}

void USortierungSetzen(Db::Dataset* ds, const QString& feld, int richtung) {
    if (!ds) return;
    ds->setSortedFields(richtung == 1 ? feld : feld + QStringLiteral(" Desc"));
}

void UGridSortieren(Widgets::TDBGrid* grid, Db::Dataset* ds, int spalte) {
    if (!grid || spalte < 0 || spalte >= grid->columnCount()) return;
    const QString ab = QString::fromUtf8(SortMarkeAbsteigend);
    const QString auf = QString::fromUtf8(SortMarkeAufsteigend);
    int markiert = -1;
    // Stops at the first marked column; the code expects no more than one mark per grid.
    for (int c = 0; c < grid->columnCount() && markiert < 0; ++c) {
        const QString t = grid->columnTitle(c);
        if (t.startsWith(ab.left(1)) || t.startsWith(auf.left(1))) markiert = c;
    }
    if (markiert < 0) return;
    int richtung = 0;
    if (markiert == spalte) {
        const QString t = grid->columnTitle(spalte);
        // Clicking the marked column flips it: "▼ Name" gives richtung 1 and becomes "▲ Name", and
        // the next click gives 0 and "▼ Name" again. mid(2) drops the symbol and its space, which
        // are two QChars.
        richtung = t.startsWith(ab.left(1)) ? 1 : 0;
        grid->setColumnTitle(spalte, (richtung == 1 ? auf : ab) + t.mid(2));
    } else {
        // The old mark goes before the new one is set, so a single column stays marked.
        grid->setColumnTitle(markiert, grid->columnTitle(markiert).mid(2));
        grid->setColumnTitle(spalte, ab + grid->columnTitle(spalte));
    }
    // The titles are already changed at this point; a column without a field, or a sort that
    // throws, keeps its new mark.
    const Db::Field* f = grid->columnField(spalte);
    try {
        if (f) USortierungSetzen(ds, f->fieldName(), richtung);
    } catch (...) {
        // Errors are ignored.
    }
}
