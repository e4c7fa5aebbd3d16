// The main window as the article rules (TArtikelSicht) and the read mode
// (TLesemodusSicht) drive it.
#include "HauptFormular.h"
#include "datamodule/DatenmodulRegelnHilfen.h"
#include "routines/UtilityDialoge.h"

#include <QApplication>

void THauptFormular::artikelseiteZeigen() {
    // Both pages are switched before the focus test, because isVisible() is true only when every
    // parent of the field is shown too. While the window itself is hidden, the pages still change
    // but the focus stays where it was.
    PageCtrlMain->setCurrentWidget(TabSheetStammdaten);
    PageCtrlStammdaten->setCurrentWidget(TabSheetArtikel);
    if (DBEditArtikelnr->isVisible() && DBEditArtikelnr->isEnabled()) DBEditArtikelnr->setFocus();
}

void THauptFormular::artikelnummerSperren(bool nurLesen, const QString& hinweis) {
    DBEditArtikelnr->setReadOnly(nurLesen);
    DBEditArtikelnr->setToolTip(nurLesen ? hinweis : QString());
    // Copying is enabled exactly while the number is locked. schreibschutzKnoepfeFreigeben sets
    // the same button, so the later of the two calls decides its state.
    SpeedBtnKopieren->setEnabled(nurLesen);
}

void THauptFormular::statusSetzen(const QString& text) { PanStatus->setText(text); }

// Looks only at the inner page control, so it can be true while an outer page covers the
// statistics.
bool THauptFormular::statistikseiteGezeigt() const {
    return PageCtrlArtikelWeitereSeiten->currentWidget() == TabSheetStatistik;
}

void THauptFormular::statistikVerbergen(bool auchSeitenknoepfe) {
    // The casts give the list elements one common type, without which the loop's braced list would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(ChartArtikelStatistik), static_cast<QWidget*>(SpeedBtnStatistikDrucken),
                       static_cast<QWidget*>(SpeedBtnStatistikGrafikKopieren)})
        w->setVisible(false);
    // With false, the paging buttons keep whatever visibility they had.
    if (!auchSeitenknoepfe) return;
    SpeedBtnStatistikNaechsteSeite->setVisible(false);
    SpeedBtnStatistikVorherigeSeite->setVisible(false);
}

void THauptFormular::bezeichnungenHinweisen(const QString& b1, const QString& b2, const QString& b3) {
    DBEditArtikelbez->setToolTip(b1);
    DBEditArtikelbez2->setToolTip(b2);
    DBEditArtikelbez3->setToolTip(b3);
}

void THauptFormular::bestandsfarbenSetzen(const QColor& menge, const QColor& kopf, const QColor& kopfSchrift) {
    Regeln::farbenSetzen(DBEditMenge, menge);
    Regeln::farbenSetzen(DBTextLagerbestandKopf, kopf, kopfSchrift);
}

void THauptFormular::lagerorteTitelSetzen(const QString& text) { LblLagerorteTitel->setText(text); }

// Tells which inner page is selected, not whether it is on screen: with another main page in front
// it still returns true. Combine it with stammdatenseiteGezeigt where that matters.
bool THauptFormular::bildseiteGezeigt() const { return PageCtrlStammdaten->currentWidget() == TabSheetBild; }

bool THauptFormular::bildLaden(const QString& pfad) { return UBildLaden(pfad, ImgBild, PanBild); }

void THauptFormular::bildLeeren() {
    // Empties both widgets that bildLaden passes on, so nothing of the previous picture remains in
    // either.
    ImgBild->clear();
    PanBild->clear();
}

void THauptFormular::druckknopfFreigeben(Druckknopf knopf, bool an) {
    // Only the named button changes; the other two keep their state.
    switch (knopf) {
    case Druckknopf::Eingang: SpeedBtnEingangDrucken->setEnabled(an); break;
    case Druckknopf::Ausgang: SpeedBtnAusgangDrucken->setEnabled(an); break;
    case Druckknopf::Umbuchung: SpeedBtnUmbuchungDrucken->setEnabled(an); break;
    }
}

void THauptFormular::modusAnzeigen(const QString& text, const QColor& farbe, const QString& hinweis) {
    PanGlobalEdit->setText(text);
    PanGlobalEdit->setToolTip(hinweis);
    Regeln::farbenSetzen(PanGlobalEdit, farbe);
}

void THauptFormular::schreibschutzKnoepfeFreigeben(bool an) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             SpeedBtnKopieren, SpeedBtnVorgabeSpeichern, SpeedBtnZugLieferantenAktuellerLieferant,
             SpeedBtnZugLieferantenSpeichern, SpeedBtnZugLieferantenLoeschen, SpeedBtnZugLieferantenNeu,
             SpeedBtnZugLagerorteSperren})
        w->setEnabled(an);
}

// False while one of the program's dialogs is active, and also when another application has the
// focus, since activeWindow() is then null.
bool THauptFormular::istAktivesFormular() const { return QApplication::activeWindow() == this; }

bool THauptFormular::stammdatenseiteGezeigt() const { return PageCtrlMain->currentWidget() == TabSheetStammdaten; }
