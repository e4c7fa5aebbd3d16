/*
 * Creates the single registry of rules objects on first use.
 */
#include "Tabellenregeln.h"

TTabellenregeln& UTabellenregeln() {
    static TTabellenregeln regeln;
    return regeln;
}
