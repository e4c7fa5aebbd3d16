#pragma once
// The registration of the reports area: the report control form as a window
// of the start.

#include "ReportSteuerungLiLab.h"

// The datasets and connections of the main data module that the report
// control reads.
TReportSteuerungLiLab::Datenzugang UReportDatenzugang();

// app/ calls it at start.
void ReportsBereichAnmelden();
