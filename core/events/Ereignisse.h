#pragma once
// The one object through which the parts of the program tell each other what
// changed, without knowing each other: typed change signals, the answers a
// window provides to routines that run without it, and the views of the open
// windows.
//
// A window follows a signal by connecting to it while it lives. An answer
// has one provider at a time; without one the routine that asks takes its
// default. A window announces its view while it lives (TSicht does the
// leaving on destruction); rules ask for the view of the type they drive.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The view of one window, as the rules that change it see it. A window
// derives from the view interfaces its rules need (each derived from TSicht)
// and announces itself with TEreignisse::sichtAnmelden.
class TSicht {
public:
    virtual ~TSicht();

protected:
    TSicht() = default;
    TSicht(const TSicht&) = default;
    TSicht& operator=(const TSicht&) = default;
};

class TEreignisse : public QObject {
    Q_OBJECT
public:
    // The one object of the program.
    static TEreignisse& instanz();

    // --- views of the open windows ----------------------------------------------
    // The view stays announced until it is destroyed or leaves; a view
    // announced twice is listed once. nullptr does nothing.
    void sichtAnmelden(TSicht* sicht);
    void sichtAbmelden(TSicht* sicht);
    // The most recently announced view of that type, or nullptr.
    template <class S>
    S* sicht() const {
        for (auto it = m_sichten.rbegin(); it != m_sichten.rend(); ++it)
            if (auto* s = dynamic_cast<S*>(*it)) return s;
        return nullptr;
    }

    // --- answers ---------------------------------------------------------------------
    // The workstation's info-line colours (background, font) as the settings
    // hold them; without a provider the routine reads them from ALSYSTEMPRV.
    using Farbpaar = std::pair<QColor, QColor>;
    void infozeilenfarbenAnbieten(std::function<Farbpaar()> anbieter);
    std::optional<Farbpaar> infozeilenfarben() const;
    // The pallet unit as the main window's DBEditVerpackungseinheitPaletten
    // shows it; without a provider the field of the current article.
    void palettenEinheitTextAnbieten(std::function<QString()> anbieter);
    std::optional<QString> palettenEinheitText() const;
    // The conversion factor as the settings form's DBEditEuroUmrechnungsfaktor
    // shows it; without a provider the field of ALSYSTEM.
    void umrechnungsfaktorTextAnbieten(std::function<QString()> anbieter);
    std::optional<QString> umrechnungsfaktorText() const;

signals:
    // The current storage location changed: the location form recomputes its
    // sums (TLagerFormular::SummenBerechnungSteuerung). While the form shows
    // the movements, lagerortWarenbewegungenVeraltet comes in its place.
    void lagerortGewechselt();
    // The current storage location changed while the location form shows its
    // movements: it rebuilds them (TLagerFormular::RadioGrpLagerortWelcheWarenbewegungenClick).
    void lagerortWarenbewegungenVeraltet();
    // The location form closed: locations may have been added, locked or
    // freed, so the booking page showing refills its location proposals.
    void lagerorteBearbeitet();
    // The current article of the bill of materials changed
    // (TStuecklistenFormular::ArtikelLabel_Beschriften).
    void stuecklistenArtikelGewechselt();
    // The current article changed while the main window shows its statistics
    // (THauptFormular::SpeedBtnStatistikBerechnenClick).
    void artikelstatistikVeraltet();
    // The info-line colours were applied anew (start, closing the settings
    // form): windows with an info line take infozeilenfarben() again.
    void infozeilenfarbenGesetzt();

private:
    TEreignisse() = default;

    std::vector<TSicht*> m_sichten;
    std::function<Farbpaar()> m_infozeilenfarben;
    std::function<QString()> m_palettenEinheitText;
    std::function<QString()> m_umrechnungsfaktorText;
};
