#pragma once
// The movement journal: the goods receipts, issues and transfers of the
// current article, of another one or of all, filtered by time, sorted,
// shown in up to three lists one below the other, and printed.

#include "Storno.h"
#include "WarenbewegungenAbfragen.h"
#include "ui_WarenbewegungenFormular.h"

#include <QDialog>
#include <array>
#include <functional>

namespace Db {
class ReadOnlyQuery;
}

class TWarenbewegungenFormular : public QDialog, public Ui::WarenbewegungenFormular, private TStornoSicht {
    Q_OBJECT
public:
    // Works on the journal views and the article list of DataModuleMain.
    explicit TWarenbewegungenFormular(QWidget* parent = nullptr);

    // Sets the report control's journal report back to its first list
    // before the report "Warenbewegungen" runs.
    std::function<void()> MehrTabStart;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void RadioGrpWarenbewWelcheArtikelClick();
    void DBLkupCmbBoxArtikelnummernCloseUp(const QString& artikelnummer);
    void RadioGrpWarenbewSichtClick();
    void DateTimePckWarenbewChange();
    void DateTimePckWarenbewBisChange();
    void CmbBoxWarenbewJahrChange();
    void CmbBoxWarenbewMonatChange();
    void ChkBoxWareneingaengeClick() { TabellenAnordnen(); }
    void ChkBoxWarenausgaengeClick() { TabellenAnordnen(); }
    void ChkBoxWarenumbuchungenClick() { TabellenAnordnen(); }
    void CmbBoxWarenbewSortierungChange();
    void SpeedBtnWarenbewDruckenClick();
    void SpeedBtnWarbewStornoClick();
    void DBGridWareneingaengeMouseDown();
    void DBGridWarenausgaengeMouseDown();
    void DBGridWarenumbuchungenMouseDown();

    void AktuellenArtikelAnzeigen();
    void TabellenAnordnen();
    void InfozeileFaerben();

    Db::ReadOnlyQuery* sicht(Journal j) const;
    const WarbewStatements& statements() const { return m_statements; }
    ArtikelWahl artikelWahl() const;
    Zeitfilter zeitfilter() const;
    TWarbewZeit zeit() const;
    // The stretch of each list in the column of lists (0: hidden).
    std::array<int, 3> tabellenAnteile() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The reversal's view of the window.
    bool aktuellerArtikelGewaehlt() const override;
    bool zeitfilterAktiv() const override;
    void zeitfilterAusschalten() override;
    bool ersteSortierungGewaehlt() const override;
    void ersteSortierungWaehlen() override;
    QString artikelnummer() const override;
    void nachStorno() override;

    bool sichtenLesen();
    void zeitSteuerelementeZeigen();
    void artikelspaltenZeigen(bool zeigen);
    void gruppeFaerben(QWidget* gruppe, bool rot);
    void tabelleDrucken(int eintrag);
    void journalberichtDrucken();
    Widgets::TDBGrid* grid(Journal j) const;

    WarbewStatements m_statements;
    bool m_layoutsGeladen = false;
};

extern TWarenbewegungenFormular* WarenbewegungenFormular;

// The grid keys of the journal's lists.
inline constexpr std::array<const char*, 3> kWarbewTabKz{"WarbewWE", "WarbewWA", "WarbewWU"};
