#pragma once
// The main routine of the program, callable from a test.

#include <functional>

class QApplication;
class QWidget;

// Builds the main window (its create handler runs inside). The window's
// code lives above this library, so the program's main passes it in.
using HauptfensterFabrik = std::function<QWidget*()>;

// Names the application; happens before any window exists.
void UAnwendungVorbereiten(QApplication& app);

// Creates the data module, then the main window, then the other windows in
// their order; shows the main window maximised and runs the message loop
// until it closes. Returns the exit code. Without a factory no main window
// is built and the loop does not run.
int UProgrammAusfuehren(QApplication& app, const HauptfensterFabrik& hauptfensterErzeugen = {});
