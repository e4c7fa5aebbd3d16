#pragma once
// The supplier form: the suppliers of ZQueryLieferanten one at a time with
// their articles and deliveries, or all in a grid with search, filters and
// six sorts; adding the supplier to the current article's pool and four
// reports. It owns no dataset: the supplier rules of the data module drive it
// through TLieferantenSicht; the settings form opens its report's designer
// through TLieferantenDruckSicht.

#include "LieferantenDruckSicht.h"
#include "LieferantenSicht.h"

#include "ui_LieferantenFormular.h"

#include <QDialog>

class QAction;
class QMenu;

class TLieferantenFormular : public QDialog,
                             public Ui::LieferantenFormular,
                             public TLieferantenSicht,
                             public TLieferantenDruckSicht {
    Q_OBJECT
public:
    explicit TLieferantenFormular(QWidget* parent = nullptr);
    ~TLieferantenFormular() override;

    // State held outside the controls.
    QString LieferantenSortierfeld = QStringLiteral("LIEFERANTENNUMMER");
    bool ZugLieferGeaendert = false;
    bool LieferantenSucheNeu = true;

    // The sort menu's entries, named as their handlers.
    QMenu* SortierMenue = nullptr;
    QAction* Lieferantennummer1 = nullptr;
    QAction* Name1 = nullptr;
    QAction* Name2 = nullptr;
    QAction* Name3 = nullptr;
    QAction* Ort = nullptr;
    QAction* Freifeld1 = nullptr;

    // --- published ---
    void DruckenSteuerung(bool alle, bool designer) override;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void DBEditLieferantennummerExit();
    void DBGridLieferantenDblClick();
    void DBNavLieferantenBeforeAction(Widgets::TDBNavigator::Button knopf);
    void SpeedBtnLieferantenArtikelZuordnenClick();
    void SpeedBtnLieferantenSortierungClick();
    void Lieferantennummer1Click() { LieferantenSortieren(QStringLiteral("LIEFERANTENNUMMER")); }
    void Name1Click() { LieferantenSortieren(QStringLiteral("NAME1")); }
    void Name2Click() { LieferantenSortieren(QStringLiteral("NAME2")); }
    void Name3Click() { LieferantenSortieren(QStringLiteral("NAME3")); }
    void OrtClick() { LieferantenSortieren(QStringLiteral("ORT")); }
    void Freifeld1Click() { LieferantenSortieren(QStringLiteral("FREIFELD1")); }
    void SpeedBtnLieferantSuchenClick();
    void SpeedBtnLieferantenAllesZeigenClick();
    void CmbBoxLieferantenSuchenChange();
    void EditLieferantenSuchbegriffChange();
    void RadioGrpLieferantenSuchmodusClick();
    void PageCtrlLieferantenArtikelChange();
    void PanFilterClick();
    void SpeedBtnLieferantenSuchenClick();
    void TabSheetLieferantenTabellarischEnter();
    void TabSheetLieferantenTabellarischExit();
    void SpeedBtnArtikelZeigenClick();
    void SpeedBtnLieferantenDruckenClick();
    void SpeedBtnLieferantenLieferungenSortierungClick();
    void ChkBoxLieferantenLieferungenNurMarkiertenArtikelZeigenClick() { LieferungenLaden(); }
    void CmbBoxLieferantenLieferungenSortierungChange() { LieferungenLaden(); }

    // --- routines ---
    bool ZugLieferZaehlen(int& anzahl);
    bool ZugLieferEinfuegen();
    void LieferantenSortieren(const QString& spalte);
    void ZugLieferantenAktualisieren();
    void LieferungenLaden();
    bool LiefArtDruckVorbereiten(bool alle);
    void MasterDetailDrucken(bool vorschau);

    // The fields offered for searching and filtering (the list's visible fields).
    QStringList suchfelder() const;
    bool filterAktiv() const { return !PanFilter->text().isEmpty(); }

    // --- TLieferantenSicht ---
    void lieferantenSeiteZeigen() override;
    void fokusLieferantennummer() override;
    void fokusName1() override;
    void lieferantennummerSperren(bool nurLesen, const QString& hinweis) override;
    void statusSetzen(const QString& text) override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void verbinden();
    void menueAnlegen();
    void gridsEinrichten();
    void suchfelderFuellen(bool alleDatenfelder);
    void sortierMarkeSetzen(const QString& spalte);
    void filterSetzen(int modus);
    void filterMarkenSetzen(bool aktiv);
    void suchen();

    int m_tabellarischVorher = -1;
    int m_artikelseiteVorher = -1;
};

extern TLieferantenFormular* LieferantenFormular;
