#pragma once
// The master/detail print loop a window runs with itself as the parent of
// the kit's progress box, options dialog and preview: the master rows of
// ZROQueryDrucken, each with its detail rows of ZROQueryDruckenDetail.

class QWidget;

// Prints the loaded project `projekt` to the preview or the printer. A start
// the kit refuses shows "Fehler während LlPrintWithBoxStart"; a cancel in the
// options dialog or during the print ends it without a message.
void UMasterDetailDrucken(int projekt, bool vorschau, QWidget* eltern);
