#pragma once
// The stock-take window: the work list (ZQueryInventur), its fill, the
// counts typed into the grid, the booking of the differences and the three
// reports. The work is done by InventurBuchung.h; the window asks, shows and
// reads its fields.

#include "ui_InventurFormular.h"

#include <QDialog>

class TInventurFormular : public QDialog, public Ui::InventurFormular {
    Q_OBJECT
public:
    explicit TInventurFormular(QWidget* parent = nullptr);

    // The list's insert guard reads it (UInventurEinfuegenErlauben): rows
    // come only from the fill, never from the grid.
    bool F_EinfuegenOk = false;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void SpeedBtnZugLieferantenNeuClick() { InventurdatenEinlesen(); }
    void InventurdatenEinlesen();
    void SpeedBtnInventurBuchenClick();
    void RadioGrpInventurSortClick();
    void DBGridInventurColEnter();
    void SpeedBtnInventurDruckenClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zeileTiefer();
    void artikellisteZurueck(const QString& artikelnummer);
};

extern TInventurFormular* InventurFormular;

// The sort orders of the list by the radio group's choice.
QString UInventurSortierung(int wahl);
