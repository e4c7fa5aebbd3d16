// The main window as the settings start (TEinstellungenSicht) and the serial
// lists of the reports (TSerienChargenGridSicht) drive it.
#include "HauptFormular.h"
#include "events/Registrierung.h"

#include <QGridLayout>
#include <QTabWidget>

namespace {

// A page of one of the window's page controls, shown or hidden as a tab.
void seiteZeigen(QWidget* seite, bool an) {
    // A QTabWidget keeps its pages in an inner stack, so the page's direct parent is not the tab
    // widget and the search has to climb. The nearest tab widget wins, which matters where page
    // controls are nested. A page without one above it is left alone.
    for (QWidget* w = seite->parentWidget(); w; w = w->parentWidget())
        if (auto* seiten = qobject_cast<QTabWidget*>(w)) {
            // Hiding the tab keeps the page in the widget, unlike removing it, so indexOf finds it
            // again when it is to be shown and the order of the tabs stays the same.
            seiten->setTabVisible(seiten->indexOf(seite), an);
            return;
        }
}

// Showing a control here does not show its parents: on a hidden page it appears once the page
// does.
void zeigen(std::initializer_list<QWidget*> steuerelemente) {
    for (QWidget* w : steuerelemente) w->setVisible(true);
}

void verbergen(std::initializer_list<QWidget*> steuerelemente) {
    for (QWidget* w : steuerelemente) w->setVisible(false);
}

// A menu entry that opens a window of an area is enabled only while that window has an opener.
void eintragFreigeben(QAction* eintrag) { eintrag->setEnabled(bool(UMenueOeffner(eintrag->objectName()))); }

// Gives the part of the control names that differs between the booking types. The lookups below
// join it with nummer(k): Ausgang and remark 2 give "LblWarenausgangNameBemerkung2", Eingang and
// remark 1 give "LblWareneingangNameBemerkung". Renaming a control in the form therefore breaks
// its lookup without a compile error.
QString stamm(TBuchungsart art) {
    switch (art) {
    case TBuchungsart::Eingang: return QStringLiteral("Wareneingang");
    case TBuchungsart::Ausgang: return QStringLiteral("Warenausgang");
    // Leaves the switch for the return after it, which also gives the function a result for a
    // value outside the enumeration.
    case TBuchungsart::Umbuchung: break;
    }
    return QStringLiteral("Warenumbuchung");
}

// The number of remark k is left out of the names for k = 1.
QString nummer(int k) { return k == 1 ? QString() : QString::number(k); }

} // namespace

void THauptFormular::startsteuerelementeZeigen() {
    zeigen({SpeedBtnWEListe, SpeedBtnWAListe, SpeedBtnEingangVorlage, SpeedBtnAusgangVorlage,
            SpeedBtnWarenumbuchungVorlage});
    SpeedBtnStammdatenWiedervorlage->setEnabled(true);
    DateTimePckVorlagedatum->setEnabled(true);
    // The entry's object name is the key under which its opener is looked up, so both must match.
    // The state is taken now: an opener registered later enables the entry only when this runs
    // again.
    eintragFreigeben(DatenimportScanner1);
    eintragFreigeben(Datenexport1);
    seiteZeigen(TabSheetArtikelVorgaben, true);
    seiteZeigen(TabSheetStatistik, true);
}

void THauptFormular::bildseiteZeigen(bool an) { seiteZeigen(TabSheetBild, an); }
void THauptFormular::dokumentseiteZeigen(bool an) { seiteZeigen(TabSheetDokument, an); }

void THauptFormular::memoseiteZeigen(bool an) {
    seiteZeigen(TabSheetArtikelMemo, an);
    // The indicator goes with the page, but showing the page does not light it again.
    if (!an) PanArtikelMemoLED->setVisible(false);
}

void THauptFormular::bestellwesenZeigen(bool an) {
    SpeedBtnBestellwesen->setVisible(an);
    // A QMenu is shown or hidden in its menu bar through its menuAction, since setVisible on the
    // menu itself would pop it up. With an false only the button is hidden and the menu keeps its
    // state.
    if (an) Bestellberwachung1->menuAction()->setVisible(true);
}

void THauptFormular::kundenSteuerelementeZeigen() {
    zeigen({SpeedBtnKunden, SpeedBtnWAListe, CmbBoxWarenausgangKundennummer, SpeedBtnWarenausgangAktuelleKdnrKopieren,
            LblWarenausgangKundennummer, CmbBoxWareneingangKundennummer, SpeedBtnWareneingangAktuelleKdnrKopieren,
            LblWareneingangKundennummer});
    Kunden1->setVisible(true);
}

void THauptFormular::stuecklistenSteuerelementeZeigen() {
    Stcklistenverwaltung1->setVisible(true);
    SpeedBtnStuecklistePruefen->setVisible(true);
}

void THauptFormular::serienChargenSteuerelementeZeigen(const QString& modusText, bool browserVorhanden) {
    LblWASNModus->setText(modusText);
    zeigen({RadioGrpWETabellenansichtUmschalter, RadioGrpWATabellenansichtUmschalter, LblWASNModus});
    // Only the menu entry depends on browserVorhanden; the table switches and the mode label
    // appear either way.
    SerienChargennr1->setVisible(browserVorhanden);
}

// Appends to the title of the moment, so call it once and after the title is set: a second call
// would add the mark again, and a later setWindowTitle would drop it.
void THauptFormular::lokalKennzeichnen() { setWindowTitle(windowTitle() + QStringLiteral(" (Lokal)")); }

void THauptFormular::infozeileFaerben(const QColor& schrift, const QColor& hintergrund) {
    // The header texts are cast to QWidget* so that the braced list has one element type to
    // deduce.
    for (QWidget* text : {static_cast<QWidget*>(DBTextArtikelnrKopf), static_cast<QWidget*>(DBTextGruppeKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnungKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung2Kopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung3Kopf),
                          static_cast<QWidget*>(DBTextLagerbestandKopf)}) {
        // Works on a copy of the widget's own palette, so colour roles other than these two are
        // kept.
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, schrift);
        pal.setColor(QPalette::Window, hintergrund);
        text->setPalette(pal);
        // Without this the background colour would be set in the palette but not painted behind
        // the text.
        text->setAutoFillBackground(true);
        text->update();
    }
}

void THauptFormular::stammdatenKnoepfeFreigeben(bool an) {
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedBtnSchreibschutz, SpeedBtnZugLagerorteSperren,
                                                      SpeedBtnZugLieferantenAktuellerLieferant,
                                                      SpeedBtnZugLieferantenSpeichern, SpeedBtnZugLieferantenLoeschen,
                                                      SpeedBtnZugLieferantenNeu})
        w->setEnabled(an);
}

void THauptFormular::artikelbezeichnungBeschriften(int k, const QString& text) {
    QLabel* const labels[] = {LblArtikelbezeichnung, LblArtikelbezeichnung2, LblArtikelbezeichnung3};
    // k counts from 1, so k = 2 reaches labels[1]; a value outside 1 to 3 is ignored.
    if (k >= 1 && k <= 3) labels[k - 1]->setText(text);
}

void THauptFormular::freifeldZeigen(int k) {
    // Label and edit are looked up by object name, separately, so a field that has just one of
    // them still gets that one shown. For k = 3 the names are LblFreifeld3 and DBEditFreifeld3.
    if (auto* label = findChild<QLabel*>(QStringLiteral("LblFreifeld%1").arg(k))) label->setVisible(true);
    if (auto* edit = findChild<QWidget*>(QStringLiteral("DBEditFreifeld%1").arg(k))) edit->setVisible(true);
}

void THauptFormular::freifeldBeschriften(int k, const QString& text) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("LblFreifeld%1").arg(k))) label->setText(text);
    // Only the first two free fields have a sort entry, so for higher k the label alone is
    // changed.
    if (k > 2 || !PopupMenuSortierung) return;
    // The entry's name ends in an extra 1: k = 2 gives "Freifeld21". The 1 is appended after arg
    // because "%11" would be read as place marker 11.
    if (auto* eintrag = PopupMenuSortierung->findChild<QAction*>(QStringLiteral("Freifeld%1").arg(k) + QLatin1Char('1'))) eintrag->setText(text);
}

void THauptFormular::bemerkungZeigen(TBuchungsart art, int k) {
    if (auto* label = findChild<QWidget*>(QStringLiteral("Lbl%1NameBemerkung%2").arg(stamm(art), nummer(k))))
        label->setVisible(true);
    if (auto* eingabe = findChild<QWidget*>(QStringLiteral("CmbBox%1Bemerkungen%2").arg(stamm(art), nummer(k))))
        eingabe->setVisible(true);
}

void THauptFormular::bemerkungBeschriften(TBuchungsart art, int k, const QString& text) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("Lbl%1NameBemerkung%2").arg(stamm(art), nummer(k))))
        label->setText(text);
}

void THauptFormular::nummerBeschriften(TBuchungsart art, const QString& text) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("Lbl%1Nummer").arg(stamm(art)))) label->setText(text);
}

// The search bar is built by the article search (RadioGrpStammdatenSuchmodusClick).
void THauptFormular::suchleisteAufbauen() {
    // Reaches m_artikelSeiten through the window's slot, so the article controller must exist
    // before the settings are applied.
    RadioGrpStammdatenSuchmodusClick();
}

void THauptFormular::mengenfelderSperren() {
    for (QWidget* w : {EditWareneingangMenge, EditWarenausgangMenge, EditWarenumbuchungMenge}) w->setEnabled(false);
}

void THauptFormular::grafikKnoepfeZeigen() {
    zeigen({SpeedBtnWareneingangGrafik, SpeedBtnWarenausgangGrafik, SpeedBtnWarenumbuchungAusgangslagerortGrafik,
            SpeedBtnWarenumbuchungEingangslagerortGrafik});
}

// Shares DBEditEK, DBEditVK and their labels with the two hiding methods below. The last call
// wins, so prices that are to stay hidden must be hidden after this.
void THauptFormular::zweitwaehrungZeigen() { zeigen({DBEditEK, DBEditVK, LblEKPreis, LblVKPreis}); }
void THauptFormular::ekPreiseVerbergen() { verbergen({DBEditEK, DBEditEKEuro, LblEKPreis, LblEKPreisEuro}); }
void THauptFormular::vkPreiseVerbergen() { verbergen({DBEditVK, DBEditVKEuro, LblVKPreis, LblVKPreisEuro}); }

void THauptFormular::belegdruckVorwaehlen(bool an) {
    for (QCheckBox* box : {ChkBoxWareneingangDrucken, ChkBoxWarenausgangDrucken, ChkBoxWarenumbuchungDrucken})
        box->setChecked(an);
}

void THauptFormular::sachbearbeiterSetzen(const QStringList& namen) {
    for (QComboBox* box : {CmbBoxWareneingangSachbearbeiter, CmbBoxWarenausgangSachbearbeiter,
                           CmbBoxWarenumbuchungSachbearbeiter}) {
        // Emptying first keeps a repeated call from doubling the names; a selection made before is
        // lost.
        box->clear();
        box->addItems(namen);
    }
}

void THauptFormular::nachschlagefelderSchliessen() {
    DBCmbBoxGruppe->setStyle(Widgets::TDBComboBox::DropDownList);
    DBCmbBoxMengeneinheiten->setStyle(Widgets::TDBComboBox::DropDownList);
}

void THauptFormular::bemerkungslistenStil(TBemerkungsstil stil) {
    // Offen leaves the boxes as they are, so it does not undo a style set by an earlier call.
    if (stil == TBemerkungsstil::Offen) return;
    for (TBuchungsart art : AlleBuchungsarten)
        for (int k = 1; k <= 5; ++k) {
            // Numbers 1 to 5 are tried for each booking type; a box the form does not have is
            // skipped.
            auto* box = findChild<QComboBox*>(QStringLiteral("CmbBox%1Bemerkungen%2").arg(stamm(art), nummer(k)));
            if (!box) continue;
            if (stil == TBemerkungsstil::NurListe) {
                box->setEditable(false);
                continue;
            }
            // A plain edit: no list to open.
            box->setEditable(true);
            box->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
            // Together with the zero-width arrow and the emptied list, this turns the box into a
            // text field; entries left in it could still be stepped through with the arrow keys.
            box->setMaxVisibleItems(1);
            box->clear();
        }
}

void THauptFormular::wePreisZeigen() { zeigen({EditWareneingangPreis, LblWareneingangPreis}); }

// Into the row of the hidden second-currency purchase price.
void THauptFormular::verpackungseinheitHochsetzen() {
    // The cast yields null if the parent has no layout or another kind, and the -1 then ends the
    // method. The same happens if DBEditEK is not in the same grid as the packaging unit.
    auto* raster = qobject_cast<QGridLayout*>(DBEditVerpackungseinheit->parentWidget()->layout());
    const int zeile = raster ? raster->indexOf(DBEditEK) : -1;
    if (zeile < 0) return;
    int reihe = 0, spalte = 0, hoehe = 0, breite = 0;
    // Despite its name, zeile is DBEditEK's item index in the layout; its grid row arrives in
    // reihe.
    raster->getItemPosition(zeile, &reihe, &spalte, &hoehe, &breite);
    for (QWidget* w : {static_cast<QWidget*>(LblVerpackungseinheit), static_cast<QWidget*>(DBEditVerpackungseinheit)}) {
        // Looked up anew for each widget, because taking one out of the layout shifts the indices
        // of those behind it.
        const int index = raster->indexOf(w);
        int r = 0, s = 0, h = 0, b = 0;
        raster->getItemPosition(index, &r, &s, &h, &b);
        raster->removeWidget(w);
        // Column s is kept and only the row changes: a field in row 9, column 1 moves to row 6,
        // column 1 if DBEditEK is in row 6. Its position had to be read before removeWidget.
        // Hidden widgets take no space in a grid, so the cell can be shared as long as DBEditEK
        // stays hidden.
        raster->addWidget(w, reihe, s);
    }
}

int THauptFormular::serienChargenZeilen(int welcheDaten) const {
    // 1 selects the goods-in table and any other value the goods-out table; serienChargenZelle
    // uses the same rule. With 5 table rows the result is 4, and records 1 to 4 can be read there.
    // qMax turns a table without even a title row into 0 instead of -1.
    const QTableWidget* grid = welcheDaten == 1 ? StringGridWESerienChargen : StringGridWASerienChargen;
    return qMax(0, grid->rowCount() - 1); // row 0 holds the titles
}

QString THauptFormular::serienChargenZelle(int welcheDaten, int datensatz, int spalte) const {
    const QTableWidget* grid = welcheDaten == 1 ? StringGridWESerienChargen : StringGridWASerienChargen;
    // Records count from 1 and equal the table row, so 0 yields an empty text rather than a title.
    // A cell without an item, or outside the table, also reads as empty, and the caller cannot
    // tell it from a blank one.
    const QTableWidgetItem* zelle = datensatz >= 1 ? grid->item(datensatz, spalte) : nullptr;
    return zelle ? zelle->text() : QString();
}
