#pragma once
// The serial and batch number browser: the numbers in stock
// (ZQuerySerienChargen) or issued (ZQuerySerienChargen_alt), of all articles
// or of the main window's current article; search, filter by one column,
// three reports, and corrections in the grid after the settings password.
// Both datasets are shared with the main window and the goods issue: while
// the browser is shown it guards their writes, and closing it gives them
// back their article link and ZQuerySerienChargen its own statement.

#include "SerienChargenFilter.h"
#include "db/Query.h"
#include "ui_SerienChargenFormular.h"

#include <QDialog>

class TSerienChargenFormular : public QDialog, public Ui::SerienChargenFormular {
    Q_OBJECT
public:
    explicit TSerienChargenFormular(QWidget* parent = nullptr);

    bool SerienAlleArtikel = true;
    bool SerienAktuelleTabelle = true;
    QString SerienSortierung;
    bool SerienSucheVonAnfang = true;

    void FormCreate();
    void FormActivate();
    void FormClose();
    Db::Dataset* AktuelleTabelle() const;
    void ArtikelbezugSetzen(bool setzen);
    void TabellenbezeichnungSetzen();
    void ArtikelanzeigeSetzen(bool zeigen);
    void SuchfelderFuellen(Db::Dataset* ds);
    void BearbeitungsmodusSetzen(bool bearbeiten);
    bool bearbeitungsmodus() const { return m_bearbeiten; }
    bool filterAktiv() const { return !PanSerienChargenFilter->text().isEmpty(); }

    void SpeedBtnSerienChargenTabellenansichtClick();
    void SpeedBtnSerienChargenAktArtClick();
    void SpeedBtnSerieChargeSuchenClick();
    void RadioGrpSerienChargenSuchmodusClick();
    void CmbBoxSerienChargenSuchbegriffChange();
    void CmbBoxSerienChargenSuchenChange();
    void SpeedBtnserienChargenSuchenClick();
    void SpeedBtnSerienChargenFilterAusClick();
    void PanSerienChargenFilterClick();
    void DBGridSerienChargenMouseDown();
    void SpeedBtnAendernClick();
    void SpeedBtnSerienChargenDruckenClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TSerienSuchmodus suchmodus() const;
    void suchen(Db::Dataset* ds, const QString& begriff, const QString& feld);
    void filtern(Db::Query* ds, const QString& begriff, const QString& feld);
    void schreibschutzSetzen(bool an);
    void farbenSetzen();

    bool m_bearbeiten = false;
    QString m_datenmodulSql; // ZQuerySerienChargen's own statement
    struct Ereignisse {
        Db::Dataset::Event vorEinfuegen, vorBearbeiten, vorLoeschen;
    };
    Ereignisse m_alt[2];
};

extern TSerienChargenFormular* SerienChargenFormular;
