#pragma once
// The main routine of the program, callable from a test.

class QApplication;

// Names the application; happens before any window exists.
void UAnwendungVorbereiten(QApplication& app);

// Creates the data module and the windows in their order and runs the
// message loop while the main window is open. Returns the exit code.
int UProgrammAusfuehren(QApplication& app);
