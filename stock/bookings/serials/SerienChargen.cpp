/*
 * Sets up, empties and checks two grids of serial and batch numbers and fills the issue grid from
 * stock. A receipt check walks the data lines and hands those with a number to the line check,
 * which asks the database, counts duplicates in the grid and adds the quantity to a sum the walk
 * compares with the booked total at its end. The issue fill reads the shared query
 * ZQuerySerienChargen from its first row, so that query must already be open, for the right
 * article and in the order of withdrawal. Cells that were never written have no item, and the
 * helpers treat them as empty.
 */
#include "SerienChargen.h"

#include "text/GermanFormat.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString Nummerntitel = QStringLiteral("Serien-/Chargennummer");

// The number cells take no more than the column SERIENCHARGENNUMMER holds.
class TNummernDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The cast gives null for an editor that is no line edit, so such editors and the other
        // columns keep their own limits.
        if (auto* zeile = qobject_cast<QLineEdit*>(editor); zeile && index.column() == SerienChargenSpalte::Nummer)
            zeile->setMaxLength(50);
        return editor;
    }
};

// Can run again on a grid already set up: the titles are replaced, while the data lines keep their
// text as long as the column count stays the same. breiten needs at least as many entries as
// titel, because both are read with the same index.
void gridEinrichten(QTableWidget* grid, const QStringList& titel, const QList<int>& breiten) {
    grid->setVisible(true);
    grid->setColumnCount(int(titel.size()));
    // Row 0 holds the titles, so 100 data lines need 101 rows.
    grid->setRowCount(SerienChargenZeilen + 1);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setTabKeyNavigation(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A view does not own its delegate, so the grid becomes its parent and frees it. The test
    // keeps a repeated set-up from adding another one.
    if (!dynamic_cast<TNummernDelegate*>(grid->itemDelegate())) grid->setItemDelegate(new TNummernDelegate(grid));
    for (int s = 0; s < titel.size(); ++s) {
        grid->setColumnWidth(s, breiten[s]);
        auto* kopf = new QTableWidgetItem(titel[s]);
        // Enabled without the selectable and editable flags keeps the title out of the edit
        // triggers, even when all of them are switched on.
        kopf->setFlags(Qt::ItemIsEnabled);
        kopf->setBackground(grid->palette().button());
        QFont f = kopf->font();
        f.setBold(true);
        kopf->setFont(f);
        grid->setItem(0, s, kopf);
    }
}

// Keeps the items and clears their text; a cell without an item is empty already.
void datenzeilenLeeren(QTableWidget* grid) {
    for (int z = 1; z < grid->rowCount(); ++z)
        for (int s = 0; s < grid->columnCount(); ++s)
            if (QTableWidgetItem* i = grid->item(z, s)) i->setText(QString());
}

// Creates the item on the first write to a cell; the grid then owns it.
void zelleSetzen(QTableWidget* grid, int zeile, int spalte, const QString& text) {
    if (QTableWidgetItem* i = grid->item(zeile, spalte)) i->setText(text);
    else grid->setItem(zeile, spalte, new QTableWidgetItem(text));
}

// Count without grouping returns one row even when nothing matches, so the value can be read
// without testing for the end; no match gives 0 and thus false.
bool imBestand(Db::Query* q, const QString& artikelnummer, const QString& nummer) {
    q->setSql(QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Seriennummern WHERE (:P1 = Artikelnummer) "
                             "and (:P2 = Serienchargennummer)"));
    q->setParam(QStringLiteral("P1"), artikelnummer);
    q->setParam(QStringLiteral("P2"), nummer);
    q->open();
    return q->value(QStringLiteral("ANZAHL")).toLongLong() >= 1;
}

// Shows a fault of the receipt list and puts the cursor on it.
bool fehlerZeigen(QTableWidget* grid, Dlg::Kind art, const QString& text, int zeile, int spalte) {
    Dlg::showMessage(art, text, Dlg::Ok);
    grid->setCurrentCell(zeile, spalte);
    grid->setFocus();
    // The constant true lets the callers return this call directly as "a fault was shown".
    return true;
}

// Checks one data line; true after a fault was shown. Adds its quantity.
bool zeilePruefen(QTableWidget* grid, const QString& artikelnummer, int z, const QString& nummer, double& summe) {
    using namespace SerienChargenSpalte;
    const QString vorne = QStringLiteral("Die Serien-/Chargennummer ") + nummer;
    if (Wareneingang_SerienChargeVorhanden(artikelnummer, nummer))
        return fehlerZeigen(grid, Dlg::Kind::Error,
                            vorne + QStringLiteral(" ist schon vorhanden - bitte ändern Sie diese Nummer in der Tabelle"),
                            z, Nummer);
    // The line being checked counts itself, so 1 is the normal result and 2 means that another
    // line holds the same number.
    if (Wareneingang_SerienChargeZaehlen(grid, nummer) > 1)
        return fehlerZeigen(grid, Dlg::Kind::Error,
                            vorne + QStringLiteral(" ist mehrfach vorhanden - bitte ändern Sie diese Nummer in der Tabelle"),
                            z, Nummer);
    const std::optional<double> menge = UTextAlsZahl(USerienChargenZelle(grid, z, Menge));
    if (!menge)
        return fehlerZeigen(grid, Dlg::Kind::Error,
                            QStringLiteral("Bitte geben Sie einen numerischen Wert im Serien-/Chargen Datenfeld "
                                           "\"Menge\" ein"),
                            z, Menge);
    if (*menge <= 0)
        return fehlerZeigen(grid, Dlg::Kind::Error,
                            QStringLiteral("Bitte geben Sie einen numerischen Wert größer 0 im Serien-/Chargen "
                                           "Datenfeld \"Menge\" ein"),
                            z, Menge);
    // Added before the date is checked; a date fault ends the whole check, so the sum is not used
    // in that case.
    summe += *menge;
    const QString datum = USerienChargenZelle(grid, z, Haltbarkeit);
    // The best-before date is optional: an empty cell passes.
    if (datum.isEmpty()) return false;
    const QDate d = German::toDate(datum);
    if (!d.isValid())
        return fehlerZeigen(grid, Dlg::Kind::Warning,
                            QStringLiteral("Bitte geben Sie ein gültiges Serien-/Chargen \"Haltbarkeitsdatum\" ein"), z,
                            Haltbarkeit);
    // Writes the date back in one uniform form, whichever accepted spelling was typed.
    zelleSetzen(grid, z, Haltbarkeit, German::date(d));
    return false;
}

// Steps 3 and 4 of the fill; false when the rows do not cover the quantity
// within the list's lines.
bool zeilenUebernehmen(QTableWidget* grid, double rest, QComboBox* lagerortAuswahl) {
    Db::Query* q = DataModuleMain->ZQuerySerienChargen;
    q->first();
    int zeile = 1;
    // Takes from row after row until the quantity is covered. With a rest of 5 and rows of 3 and
    // 4, the lines get 3 and 2 and the rest ends at 0.
    while (!q->eof() && rest > 0) {
        // Tested before writing, so a 101st line is refused instead of being written below the
        // grid.
        if (zeile > SerienChargenZeilen) return false;
        const double nehmen = SerienChargen_Entnahmemenge(rest);
        zelleSetzen(grid, zeile, SerienChargenSpalte::Nummer, q->value(QStringLiteral("SERIENCHARGENNUMMER")).toString());
        zelleSetzen(grid, zeile, SerienChargenSpalte::Menge, German::number(nehmen));
        // Once a location is selected this branch is skipped for the later rows. If the row's
        // location is not in the list, the index stays below 0 and the next row gets its try.
        if (lagerortAuswahl && lagerortAuswahl->currentIndex() < 0) {
            QString text;
            ULagerortText(q->value(QStringLiteral("LAGER")).toString(), q->value(QStringLiteral("LAGERORT")).toString(),
                          text);
            lagerortAuswahl->setCurrentIndex(UComboEintragSuchen(lagerortAuswahl, text));
        }
        rest -= nehmen;
        ++zeile;
        q->next();
    }
    // Rows that run out early leave a positive rest and give false. A quantity of 0 or less takes
    // no row and counts as covered.
    return rest <= 0;
}

} // namespace

void SerienChargenAnmelden(QTableWidget* StringGridWESerienChargen, QTableWidget* StringGridWASerienChargen) {
    // The callbacks run later, when a grid may already be destroyed; QPointer then turns null and
    // the set-up is skipped.
    QPointer<QTableWidget> we(StringGridWESerienChargen), wa(StringGridWASerienChargen);
    USerienChargenGridEinrichtungAnmelden({[we] {
                                               if (we) SerienChargen_WEGridEinrichten(we);
                                           },
                                           [wa](bool fifoAutomatisch) {
                                               if (wa) SerienChargen_WAGridEinrichten(wa, fifoAutomatisch);
                                           }});
}

bool SerienChargen_WEGridEinrichten(QTableWidget* grid) {
    gridEinrichten(grid, {Nummerntitel, QStringLiteral("Menge"), QStringLiteral("Haltbarkeitsdatum")}, {180, 80, 90});
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return true;
}

bool SerienChargen_WAGridEinrichten(QTableWidget* grid, bool FifoAutomatisch) {
    gridEinrichten(grid, {Nummerntitel, QStringLiteral("Menge")}, {180, 80});
    // The triggers govern typing by the user; the fill can still write to the cells while they are
    // off.
    grid->setEditTriggers(FifoAutomatisch ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    return true;
}

void Wareneingang_SerienChargenLeeren(QTableWidget* grid) { datenzeilenLeeren(grid); }
void SerienChargen_WAGridLeeren(QTableWidget* grid) { datenzeilenLeeren(grid); }

QString USerienChargenZelle(const QTableWidget* grid, int zeile, int spalte) {
    const QTableWidgetItem* i = grid->item(zeile, spalte);
    return i ? i->text() : QString();
}

// Starts below the titles. An empty number would count the unused lines, so the receipt check
// passes over those beforehand.
int Wareneingang_SerienChargeZaehlen(const QTableWidget* grid, const QString& nummer) {
    int anzahl = 0;
    for (int z = 1; z < grid->rowCount(); ++z)
        if (USerienChargenZelle(grid, z, SerienChargenSpalte::Nummer) == nummer) ++anzahl;
    return anzahl;
}

bool Wareneingang_SerienChargeVorhanden(const QString& artikelnummer, const QString& nummer) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    return imBestand(q.get(), artikelnummer, nummer);
}

bool Wareneingang_SerienChargeBekannt(const QString& artikelnummer, const QString& nummer) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar4, DataModuleMain->ZConMain);
    return imBestand(q.get(), artikelnummer, nummer);
}

// Works in three stages: faults of single lines, then a list without numbers, then a sum that
// differs from the total. The first two end the check, so at most one message or question appears.
bool Wareneingang_SerienChargenPruefen(QTableWidget* grid, const QString& artikelnummer, const QString& menge) {
    double summe = 0;
    for (int z = 1; z < grid->rowCount(); ++z) {
        const QString nummer = USerienChargenZelle(grid, z, SerienChargenSpalte::Nummer);
        // A line without a number is skipped with its quantity, which therefore does not enter the
        // sum.
        if (!nummer.isEmpty() && zeilePruefen(grid, artikelnummer, z, nummer, summe)) return true;
    }
    // Every accepted line adds more than 0, so a sum of 0 means that no line carried a number. The
    // answer is negated because true blocks the booking: Yes gives false and lets it go on.
    if (summe == 0)
        return !Dlg::askYesNo(QStringLiteral("Sie haben keine (gültigen) Serien-/Chargennummern eingegeben - möchten "
                                             "Sie trotzdem buchen"));
    // Compared rounded, so that 0,1 + 0,2 matches 0,3.
    if (URunden(6, summe) != URunden(6, UTextAlsZahl(menge).value_or(0)))
        return !Dlg::askYesNo(QStringLiteral("Die Summe der Serien-/Chargen Mengen entspricht nicht der obigen "
                                             "Gesamtmenge - möchten Sie trotzdem buchen"));
    return false;
}

// With MENGE 10 and a rest of 4 it gives 4, with MENGE 3 and the same rest 3. Needs the query on a
// valid row and does not move it.
double SerienChargen_Entnahmemenge(double rest) {
    const double menge = DataModuleMain->ZQuerySerienChargen->value(QStringLiteral("MENGE")).toDouble();
    return std::min(menge, rest);
}

bool SerienChargen_InWarenausgangUebernehmen(QTableWidget* grid, const QString& menge, QComboBox* lagerortAuswahl,
                                             int& status) {
    // Set before anything can fail, so an exception on the way leaves 0 for the caller.
    status = 0;
    try {
        // Emptied first, because a shorter fill would otherwise leave old lines below the new
        // ones.
        SerienChargen_WAGridLeeren(grid);
        const std::optional<double> rest = UTextAlsZahl(menge);
        if (!rest) {
            // The list is already empty here, so this path can return without the clearing at the
            // end.
            status = 1;
            return false;
        }
        if (zeilenUebernehmen(grid, *rest, lagerortAuswahl)) return true;
        status = 2;
    } catch (...) {
        // Any failure gives false with the status reached.
    }
    // The fill writes line by line, so a shortage or an exception can leave it half done; clearing
    // keeps a partial list from being booked.
    SerienChargen_WAGridLeeren(grid);
    return false;
}
