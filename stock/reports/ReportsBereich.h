#pragma once
// The registration of the reports area: the report control form as a window
// of the start.

// app/ calls it at start.
void ReportsBereichAnmelden();
