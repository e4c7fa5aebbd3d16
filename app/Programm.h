#pragma once
// The main routine of the program, callable from a test.

#include <functional>

class QApplication;
class QWidget;

// Builds the main window (its create handler runs inside). The window's
// code lives above this library, so the program's main passes it in.
using HauptfensterFabrik = std::function<QWidget*()>;

// Registers every area of the program and the windows of app/: start
// windows, grid layout keys, menu openers and the password prompt. The start
// calls it first; a test that builds the main window on its own calls it
// before. A second call registers the same entries again.
void UBereicheAnmelden();

// Names the application; happens before any window exists.
void UAnwendungVorbereiten(QApplication& app);

// Registers the areas, creates the data module, then the main window, then
// the registered windows of the start in their order; shows the main window maximised and runs the message loop
// until it closes. Returns the exit code. Without a factory no main window
// is built and the loop does not run.
int UProgrammAusfuehren(QApplication& app, const HauptfensterFabrik& hauptfensterErzeugen = {});
