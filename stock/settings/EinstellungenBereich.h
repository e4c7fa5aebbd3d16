#pragma once
// The registration of the settings area: the settings form as the fourth
// window of the start, the data-export form, and their menu entries.

// app/ calls it at start.
void EinstellungenBereichAnmelden();
