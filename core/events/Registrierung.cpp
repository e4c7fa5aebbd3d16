#include "Registrierung.h"
