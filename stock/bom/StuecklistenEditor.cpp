/*
 * Holds the single registered editor opener in a function-local static; registering again replaces
 * it.
 */
#include "StuecklistenEditor.h"

namespace {
TStuecklistenEditor& editor() {
    static TStuecklistenEditor e;
    return e;
}
} // namespace

void UStuecklistenEditorAnmelden(TStuecklistenEditor e) { editor() = std::move(e); }

const TStuecklistenEditor& UStuecklistenEditor() { return editor(); }
