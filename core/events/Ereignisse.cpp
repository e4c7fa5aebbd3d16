#include "Ereignisse.h"

TEreignisse& TEreignisse::instanz() {
    static TEreignisse ereignisse;
    return ereignisse;
}
