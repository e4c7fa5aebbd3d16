/*
 * Aborts every insert into the stock-take list from its before-insert handler unless a file-wide
 * flag, false at start, has been switched on.
 */
#include "InventurRegeln.h"

#include "datamodule/Tabellenregeln.h"

#include <memory>

namespace {

bool g_einfuegenErlaubt = false;

class TInventurRegeln : public TDatenmengenRegeln {
public:
    void vorEinfuegen(Db::Dataset&) override {
        if (!g_einfuegenErlaubt) Db::abortOperation();
    }
};

} // namespace

void UInventurEinfuegenErlauben(bool erlaubt) { g_einfuegenErlaubt = erlaubt; }

void InventurRegelnAnmelden() { UTabellenregeln().inventur = std::make_unique<TInventurRegeln>(); }
