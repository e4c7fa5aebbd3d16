#pragma once
// Read mode and edit mode of the article master data, and the refresh of the
// article list with what other workstations booked.
//
// The controls these routines switch live on the main window, which
// implements TLesemodusSicht and announces itself (TEreignisse::sichtAnmelden).
// Until it has, the mode switch changes only the datasets and the refresh
// does nothing.

#include "events/Ereignisse.h"

#include <QColor>
#include <QString>
#include <array>

// True while the master data are in read mode; false at start.
extern bool StammdatenLesemodus;
// True when this workstation lacks the right to change master data (set at
// start from ALSYSTEMPRV.RIGHTS).
extern bool StammdatenAendernGesperrt;

// The main window as the read mode drives and asks it.
class TLesemodusSicht : public virtual TSicht {
public:
    // The controls the window must carry for this view (object names in its form).
    static constexpr std::array Steuerelemente{
        "PanGlobalEdit", "SpeedBtnKopieren", "SpeedBtnVorgabeSpeichern", "SpeedBtnZugLieferantenAktuellerLieferant",
        "SpeedBtnZugLieferantenSpeichern", "SpeedBtnZugLieferantenLoeschen", "SpeedBtnZugLieferantenNeu",
        "SpeedBtnZugLagerorteSperren", "PageCtrlMain", "TabSheetStammdaten", "PageCtrlStammdaten", "TabSheetBild",
        "PageCtrlArtikelWeitereSeiten", "TabSheetStatistik"};

    // PanGlobalEdit shows the mode as its caption on a coloured background.
    virtual void modusAnzeigen(const QString& text, const QColor& farbe, const QString& hinweis) = 0;
    // The editing buttons that read mode disables (SpeedBtnKopieren,
    // SpeedBtnVorgabeSpeichern, the four buttons of the supplier pool,
    // SpeedBtnZugLagerorteSperren).
    virtual void schreibschutzKnoepfeFreigeben(bool an) = 0;
    // The window is the active window of the application.
    virtual bool istAktivesFormular() const = 0;
    // PageCtrlMain shows TabSheetStammdaten.
    virtual bool stammdatenseiteGezeigt() const = 0;
    // PageCtrlStammdaten shows TabSheetBild.
    virtual bool bildseiteGezeigt() const = 0;
    // PageCtrlArtikelWeitereSeiten shows TabSheetStatistik.
    virtual bool statistikseiteGezeigt() const = 0;
};

// The right to change master data, checked where such a change runs (the
// article save, the location lock, the supplier-pool actions), whatever the
// state of its button: without it shows "Sie haben nicht das Recht, die
// Stammdaten zu ändern" and returns false.
bool UStammdatenAendernPruefen();
QString UStammdatenKeinRechtText();

// 1: read mode; any other value: edit mode, refused with a message when the
// workstation lacks the right (and then nothing changes). False when an error
// stopped the switch part-way.
bool USchreibschutzSetzen(int modus);

// Re-reads the article list and its open detail datasets while the user looks
// at the article data without editing; the list stays on the same article
// (by its number), or on the same record number when that article is gone.
// False when an error occurred.
bool UDatenAktualisieren();
