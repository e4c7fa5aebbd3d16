#pragma once
// The insert guard of the scanner import and picking list
// (ZQueryScannerImport): rows come only from the list form, which allows
// inserts in its two list modes and refuses them in scanner-import mode.

// Registers the guard with the data module's handlers.
void ListenRegelnAnmelden();

// TScannerImportFormular::EinfuegenErlaubt: the form calls this when it
// changes its mode; false until then.
void UScannerImportEinfuegenErlauben(bool erlaubt);
