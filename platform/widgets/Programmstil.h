#pragma once
// The program's widget style: the platform's own style with the drop-down
// lists of combo boxes opening below the box. A style that places the list
// over the current entry sizes it to its widest entry, which measures every
// entry each time it opens; the article lists hold 100,000 entries.

class QApplication;

namespace Widgets {

// Sets the program's style on the application object; call once at start.
void programmstilSetzen(QApplication& app);

} // namespace Widgets
