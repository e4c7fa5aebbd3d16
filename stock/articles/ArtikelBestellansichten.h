#pragma once
// The order monitoring views of the article list (menu "Bestellüberwachung"):
// the articles with an open order (BESTELLDATUM set), those whose expected
// delivery date has passed, and those expected today. A view replaces the
// list's statement like a filter and carries the filter marks; showing all
// articles, a sort or a filter ends it. The main window forwards its
// handlers here.

#include <QObject>
#include <QString>

class TArtikelSeitenSteuerung;

enum class TBestellansicht { Alle,
                             Faellig,
                             HeuteLiefertermin };

// The view's statement ordered by the sort column, ascending, without a
// NULLS clause. A column that is not an article column throws
// std::invalid_argument; no statement is built from it.
QString UBestellansichtSql(TBestellansicht ansicht, const QString& sortierFeld);
// Whether the statement takes today's date as :P1.
bool UBestellansichtMitDatum(TBestellansicht ansicht);

class TArtikelBestellansichten : public QObject {
    Q_OBJECT
public:
    // The article pages' controller gives the filter marks and the whole list.
    explicit TArtikelBestellansichten(TArtikelSeitenSteuerung* artikelSeiten, QObject* parent = nullptr);

    void AlleBestellungen1Click();
    void FlligeBestellungen1Click();
    void HeuteLiefertermin1Click();
    // Opens the view's statement in the article list, :P1 today's date when
    // asked. An empty view gives the whole list back with message 900, a
    // failure with 902; otherwise the filter marks and message 901.
    void BestellfilterAktivieren(const QString& sql, bool mitDatum);
    // The purchasing window, modally, once the purchasing area registered
    // its opener under the button's name; otherwise nothing.
    static void SpeedBtnBestellwesenClick();

private:
    void ansichtZeigen(TBestellansicht ansicht);

    TArtikelSeitenSteuerung* m_artikelSeiten;
};
