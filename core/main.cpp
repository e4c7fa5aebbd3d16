// Program entry: the program takes no command line.
#include "Programm.h"
#include "Main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    UAnwendungVorbereiten(app);
    return UProgrammAusfuehren(app, THauptFormularErzeugen);
}
