// Sorting of the article list: the twelve sort keys of the pop-up menu, the
// reload in the new order and the marks of the key in force.
#include "ArtikelSeitenSteuerung.h"

#include "ArtikellisteAbfragen.h"
#include "datamodule/DataModuleMain.h"
#include "routines/HauptfensterWerte.h"
#include "widgets/DBGrid.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

// Reloads the article list in a chosen column order and shows which key is in force. Each menu
// handler passes one column name to StammdatenSortieren, which builds the statement, reopens the
// list through listeOeffnen and returns to the article that was current. Only after a successful
// reload does it reset the captions and menu marks, store the column in SortierFeld and mark the
// new key. The captions and the menu entries are addressed by one index, so both must keep the
// order USortierschluesselIndex uses.
bool TArtikelSeitenSteuerung::StammdatenSortieren(const QString& spalte) {
    Db::Query* liste = DataModuleMain->ZQueryMain;
    TAnzeigeSperre sperre(liste);
    FilterMarkenLoeschen();
    // Read before the reload, which replaces the rows; a closed or empty list gives an empty
    // number and no search afterwards.
    const QString nummer = liste->active() && !liste->isEmpty() ? liste->value(QStringLiteral("ARTIKELNUMMER")).toString()
                                                                : QString();
    const bool mysql = liste->connection() && liste->connection()->isMySql();
    listeOeffnen(UStammdatenSortierSql(StammdatenGrundSelect, spalte, mysql), {});
    if (!nummer.isEmpty()) liste->locate(QStringLiteral("ARTIKELNUMMER"), nummer);
    // From here on the reload has succeeded; had it thrown, the old marks and SortierFeld would
    // still stand.
    LabelGrundstellung();
    PopUpMenueGrundstellung();
    SortierFeld = spalte.toUpper();
    // A negative index means the column is none of the sort keys: the list is sorted by it, but no
    // caption or entry is marked.
    const int i = USortierschluesselIndex(SortierFeld);
    if (i >= 0) {
        if (QLabel* beschriftung = m_s.Sortierbeschriftungen[std::size_t(i)]) {
            QFont schrift = beschriftung->font();
            schrift.setUnderline(true);
            beschriftung->setFont(schrift);
        }
        m_sortierung->actions().at(i)->setChecked(true);
    }
    return true;
}

void TArtikelSeitenSteuerung::LabelGrundstellung() {
    for (QLabel* beschriftung : m_s.Sortierbeschriftungen) {
        if (!beschriftung) continue;
        QFont schrift = beschriftung->font();
        schrift.setUnderline(false);
        beschriftung->setFont(schrift);
    }
}

void TArtikelSeitenSteuerung::PopUpMenueGrundstellung() {
    for (QAction* eintrag : m_sortierung->actions()) eintrag->setChecked(false);
}

// The menu opens at the button's centre.
void TArtikelSeitenSteuerung::SpeedBtnSortierungClick() {
    QToolButton* knopf = m_s.SpeedBtnSortierung;
    m_sortierung->popup(knopf->mapToGlobal(QPoint(knopf->width() / 2, knopf->height() / 2)));
}

// click() does nothing on a disabled button, so this entry obeys the button's state.
void TArtikelSeitenSteuerung::Sortierung1Click() { m_s.SpeedBtnSortierung->click(); }

void TArtikelSeitenSteuerung::Artikelnummer1Click() { StammdatenSortieren(QStringLiteral("ARTIKELNUMMER")); }
void TArtikelSeitenSteuerung::Artikelbezeichnung1Click() { StammdatenSortieren(QStringLiteral("ARTIKELBEZEICHNUNG1")); }
void TArtikelSeitenSteuerung::Artikelbezeichnung21Click() { StammdatenSortieren(QStringLiteral("ARTIKELBEZEICHNUNG2")); }
void TArtikelSeitenSteuerung::Artikelbezeichnung31Click() { StammdatenSortieren(QStringLiteral("ARTIKELBEZEICHNUNG3")); }
void TArtikelSeitenSteuerung::Artikelgruppe1Click() { StammdatenSortieren(QStringLiteral("GRUPPE")); }
void TArtikelSeitenSteuerung::LieferantName1Click() { StammdatenSortieren(QStringLiteral("LIEFERANT_NAME1")); }
void TArtikelSeitenSteuerung::Lagerbestand1Click() { StammdatenSortieren(QStringLiteral("LAGERBESTAND")); }
void TArtikelSeitenSteuerung::Bestellbestand1Click() { StammdatenSortieren(QStringLiteral("BESTELLBESTAND")); }
void TArtikelSeitenSteuerung::EKPreisEuro1Click() { StammdatenSortieren(QStringLiteral("EK_EURO")); }
void TArtikelSeitenSteuerung::VKPreisEuro1Click() { StammdatenSortieren(QStringLiteral("VK_EURO")); }
void TArtikelSeitenSteuerung::Freifeld11Click() { StammdatenSortieren(QStringLiteral("FREIFELD1")); }
void TArtikelSeitenSteuerung::Freifeld21Click() { StammdatenSortieren(QStringLiteral("FREIFELD2")); }
