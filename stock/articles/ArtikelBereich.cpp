/*
 * Runs the three registrations of the articles area one after the other.
 */
#include "ArtikelBereich.h"

#include "ArtikelRegeln.h"
#include "ArtikelSeitenSteuerung.h"
#include "articles/filter/FilterFormular.h"

void ArtikelBereichAnmelden() {
    ArtikelSeitenAnmelden();
    ArtikelRegelnAnmelden();
    FilterFormularAnmelden();
}
