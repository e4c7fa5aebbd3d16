#pragma once

// Registers the serial and batch number browser: its window as an optional
// module (the settings start creates it when serial numbers are on), its two
// grid layout keys and the opener of its menu entry.
void SerienChargenBereichAnmelden();
