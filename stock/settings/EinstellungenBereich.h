#pragma once
// The registration of the settings area: the settings form as the fourth
// window of the start.

// app/ calls it at start.
void EinstellungenBereichAnmelden();
