#pragma once
// Read mode and edit mode of the article master data, and the refresh of the
// article list with what other workstations booked.
//
// The controls these routines switch live on the main window. The main
// window registers itself with UHauptfensterAnmelden when it is built; its
// controls are found by their object names (PanGlobalEdit, the seven editing
// buttons, PageCtrlMain and the page controls of the article pages). Until a
// main window is registered, the mode switch changes only the datasets and the
// refresh does nothing.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// True while the master data are in read mode; false at start.
extern bool StammdatenLesemodus;
// True when this workstation lacks the right to change master data (set at
// start from ALSYSTEMPRV.RIGHTS).
extern bool StammdatenAendernGesperrt;

// The main window. istAktivesFormular tells whether it is the active window;
// by default QApplication::activeWindow() is asked. nullptr unregisters.
void UHauptfensterAnmelden(QWidget* hauptfenster, std::function<bool()> istAktivesFormular = {});

// The editing buttons that read mode disables, by object name.
const QStringList& USchreibschutzKnoepfe();

// 1: read mode; any other value: edit mode, refused with a message when the
// workstation lacks the right (and then nothing changes). False when an error
// stopped the switch part-way.
bool USchreibschutzSetzen(int modus);

// Re-reads the article list and its open detail datasets while the user looks
// at the article data without editing; the list stays on the same article
// (by its number), or on the same record number when that article is gone.
// False when an error occurred.
bool UDatenAktualisieren();
