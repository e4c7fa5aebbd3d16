/*
 * Aborts an insert into the scanner import list before it happens, unless a flag that the list
 * form sets through a function here allows it.
 */
#include "ListenRegeln.h"

#include "datamodule/Tabellenregeln.h"

#include <memory>

namespace {

bool g_einfuegenErlaubt = false;

class TListenRegeln : public TDatenmengenRegeln {
public:
    void vorEinfuegen(Db::Dataset&) override {
        if (!g_einfuegenErlaubt) Db::abortOperation();
    }
};

} // namespace

void UScannerImportEinfuegenErlauben(bool erlaubt) { g_einfuegenErlaubt = erlaubt; }

void ListenRegelnAnmelden() { UTabellenregeln().scannerImport = std::make_unique<TListenRegeln>(); }
