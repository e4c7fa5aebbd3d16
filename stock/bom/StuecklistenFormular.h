#pragma once
// The bill-of-materials window: steps through every article as a possible
// finished part (ZQueryMainStckliste), shows its components (ZQueryStckliste),
// adds, changes and deletes them through the movement line editor
// (StuecklistenEditor.h), copies a whole list to another finished part, sums
// and prints it.

#include "StuecklistenEditor.h"
#include "ui_StuecklistenFormular.h"
#include "widgets/DBNavigator.h"

#include <QDialog>

class TStuecklistenFormular : public QDialog, public Ui::StuecklistenFormular {
    Q_OBJECT
public:
    explicit TStuecklistenFormular(QWidget* parent = nullptr);

    // The finished part "Kopieren" remembered as the source of "Einfügen";
    // kept until the program ends.
    QString StuecklisteKopiervorlage;

    void FormCreate();
    void FormActivate();
    void FormClose();
    // Follows the finished-part list on every move, also while hidden.
    void ArtikelLabel_Beschriften();
    void SpeedBtnStcklisteSuchenClick();
    // Both navigators; refuses the component navigator's own insert, edit
    // and delete and does them its own way.
    void DBNavStcklisteBeforeAction(Widgets::TDBNavigator::Button button);
    bool KomponenteLaden(TKomponentenzeile& zeile);
    bool KomponenteSpeichern(const TKomponentenzeile& zeile);
    void SpeedBtnStuecklisteKopierenClick();
    void SpeedBtnStuecklisteEinfuegenClick();
    void StuecklisteMengeundPreisBerechnen(QString& text);
    void SpeedBtnStuecklisteSummierenClick();
    void SpeedBtnStuecklisteDruckenClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void komponenteNeu();
    void komponenteAendern();
    void komponenteLoeschen();
    void komponentenNeuLesen();
};

extern TStuecklistenFormular* StuecklistenFormular;
