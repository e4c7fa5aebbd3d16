#pragma once
// The article pages of the main window as the article rules drive them. The
// main window implements it and announces itself (TEreignisse::sichtAnmelden);
// while no window has announced it, the rules leave the display alone.

#include "events/Ereignisse.h"

#include <QColor>
#include <QString>
#include <array>

class TArtikelSicht : public virtual TSicht {
public:
    // The controls the window must carry for this view (object names in its form).
    static constexpr std::array Steuerelemente{
        "PageCtrlMain", "TabSheetStammdaten", "PageCtrlStammdaten", "TabSheetArtikel", "TabSheetBild",
        "PageCtrlArtikelWeitereSeiten", "TabSheetStatistik", "DBEditArtikelnr", "SpeedBtnKopieren", "PanStatus",
        "ChartArtikelStatistik", "SpeedBtnStatistikDrucken", "SpeedBtnStatistikGrafikKopieren",
        "SpeedBtnStatistikNaechsteSeite", "SpeedBtnStatistikVorherigeSeite", "DBEditArtikelbez",
        "DBEditArtikelbez2", "DBEditArtikelbez3", "DBEditMenge", "DBTextLagerbestandKopf", "LblLagerorteTitel",
        "ImgBild", "PanBild", "SpeedBtnEingangDrucken", "SpeedBtnAusgangDrucken", "SpeedBtnUmbuchungDrucken"};

    // The article master data page (PageCtrlMain on TabSheetStammdaten,
    // PageCtrlStammdaten on TabSheetArtikel), the focus in the number edit.
    virtual void artikelseiteZeigen() = 0;
    // The number edit read-only with the hint as its tool tip, or editable
    // without one; copying an article is possible only while it is read-only.
    virtual void artikelnummerSperren(bool nurLesen, const QString& hinweis) = 0;
    virtual void statusSetzen(const QString& text) = 0;
    // PageCtrlArtikelWeitereSeiten shows TabSheetStatistik.
    virtual bool statistikseiteGezeigt() const = 0;
    // The chart, the print and copy buttons and, when asked, the page buttons.
    virtual void statistikVerbergen(bool auchSeitenknoepfe) = 0;
    // The whole descriptions as tool tips of the three edits.
    virtual void bezeichnungenHinweisen(const QString& b1, const QString& b2, const QString& b3) = 0;
    // The stock edit's background, the info line's background and font.
    virtual void bestandsfarbenSetzen(const QColor& menge, const QColor& kopf, const QColor& kopfSchrift) = 0;
    virtual void lagerorteTitelSetzen(const QString& text) = 0;

    // PageCtrlStammdaten shows TabSheetBild.
    virtual bool bildseiteGezeigt() const = 0;
    // Loads the picture into the picture control; false when it cannot be shown.
    virtual bool bildLaden(const QString& pfad) = 0;
    virtual void bildLeeren() = 0;

    enum class Druckknopf { Eingang,
                            Ausgang,
                            Umbuchung };
    virtual void druckknopfFreigeben(Druckknopf knopf, bool an) = 0;
};
