#include "ArtikelBereich.h"

#include "ArtikelRegeln.h"
#include "ArtikelSeitenSteuerung.h"

void ArtikelBereichAnmelden() {
    ArtikelSeitenAnmelden();
    ArtikelRegelnAnmelden();
}
