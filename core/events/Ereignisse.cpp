/*
 * Keeps the list of registered views and the providers that other areas ask for colours and texts.
 * Views are held as plain pointers and not owned; providers are called afresh on each request.
 */
#include "Ereignisse.h"

#include <algorithm>

// Removes the view from the list, which would otherwise keep a dangling pointer.
TSicht::~TSicht() { TEreignisse::instanz().sichtAbmelden(this); }

TEreignisse& TEreignisse::instanz() {
    static TEreignisse ereignisse;
    return ereignisse;
}

void TEreignisse::sichtAnmelden(TSicht* sicht) {
    if (!sicht) return;
    // Removing it first prevents duplicates; a view registered again moves to the end.
    sichtAbmelden(sicht);
    m_sichten.push_back(sicht);
}

void TEreignisse::sichtAbmelden(TSicht* sicht) {
    m_sichten.erase(std::remove(m_sichten.begin(), m_sichten.end(), sicht), m_sichten.end());
}

// A new provider replaces the old one; an empty function withdraws it.
void TEreignisse::infozeilenfarbenAnbieten(std::function<Farbpaar()> anbieter) {
    m_infozeilenfarben = std::move(anbieter);
}

std::optional<TEreignisse::Farbpaar> TEreignisse::infozeilenfarben() const {
    if (!m_infozeilenfarben) return std::nullopt;
    return m_infozeilenfarben();
}

void TEreignisse::palettenEinheitTextAnbieten(std::function<QString()> anbieter) {
    m_palettenEinheitText = std::move(anbieter);
}

std::optional<QString> TEreignisse::palettenEinheitText() const {
    if (!m_palettenEinheitText) return std::nullopt;
    return m_palettenEinheitText();
}

void TEreignisse::umrechnungsfaktorTextAnbieten(std::function<QString()> anbieter) {
    m_umrechnungsfaktorText = std::move(anbieter);
}

std::optional<QString> TEreignisse::umrechnungsfaktorText() const {
    if (!m_umrechnungsfaktorText) return std::nullopt;
    return m_umrechnungsfaktorText();
}
