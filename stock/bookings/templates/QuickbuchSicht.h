#pragma once
// The booking pages as the template window sees them: the controls a
// template fills on each page and the page's preparation. The booking pages'
// controller offers this view.

#include "events/Ereignisse.h"

#include <QChar>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

// The controls of one booking page that a template fills.
struct TQuickbuchSeite {
    QLineEdit* menge = nullptr;
    QComboBox* sachbearbeiter = nullptr;
    // Receipt and issue: the page's location; transfer: the source.
    QComboBox* lagerort = nullptr;
    // Transfer only: the target.
    QComboBox* lagerortEingang = nullptr;
    std::array<QComboBox*, 10> bemerkungen{};
    // The user's names of the remarks.
    std::array<QLabel*, 10> bemerkungsTitel{};
};

class TQuickbuchSeitenSicht : public TSicht {
public:
    // The page of a template kind ('E' receipt, 'A' issue, 'U' transfer).
    virtual TQuickbuchSeite quickbuchSeite(QChar art) const = 0;
    // Makes the page of the kind the shown page and prepares it as entering
    // it does (cleared, proposals rebuilt, preset).
    virtual void quickbuchSeiteVorbereiten(QChar art) = 0;
};
