#pragma once
// The picture page of the article pages ("Bilder"): the current article's
// pictures in an editable grid (ZQueryBilder) and the picked or marked
// picture in a scroll box. A picture is attached in two steps: "Bild neu"
// picks and shows a file (NeuerBildpfad), "Bildpfad in Datenbank" stores its
// path. The main window forwards its handlers here.

#include "ArtikelDateiliste.h"

#include <QObject>

class QLabel;
class QToolButton;
namespace Db {
class Dataset;
}
namespace Widgets {
class TImage;
}

// The routines of the picture list, reached without a screen.
// Stores NeuerBildpfad for the current article (27 too long, 19 none picked,
// 18 duplicate or error); NeuerBildpfad stays. True when stored.
bool UBildInTabelleSpeichern();
// "Anfang" moves the marked row up, "Ende" down.
bool UBildVerschieben(const QString& richtung, Db::Dataset* liste);
// The list stands on the neighbour of `verschoben`.
bool UBildSortierungTauschen(const TDateizeile& verschoben, Db::Dataset* liste);

// The filter of the picture dialog.
inline constexpr char BildDateifilter[] = "*.jpg (*.jpg);;*.tif (*.tif);;*.bmp (*.bmp)";

// The controls of the picture page.
struct TBilderSeite {
    QToolButton* SpeedBtnBildNeu = nullptr;
    QToolButton* SpeedBtnBildInTabelleSpeichern = nullptr;
    QToolButton* SpeedBtnBildoeffnen = nullptr;
    QToolButton* SpeedBtnBildSpeichern = nullptr;
    QToolButton* SpeedBtnBildLoeschen = nullptr;
    QToolButton* SpeedBtnBildauf = nullptr;
    QToolButton* SpeedBtnBildab = nullptr;
    Widgets::TImage* ImgBild = nullptr;
    QLabel* PanBild = nullptr;
};

class TArtikelBilder : public QObject {
    Q_OBJECT
public:
    explicit TArtikelBilder(const TBilderSeite& seite, QObject* parent = nullptr);

    void SpeedBtnBildNeuClick();
    void SpeedBtnBildInTabelleSpeichernClick();
    void SpeedBtnBildoeffnenClick();
    void SpeedBtnBildSpeichernClick();
    void SpeedBtnBildLoeschenClick();
    void SpeedBtnBildaufClick();
    void SpeedBtnBildabClick();
    // Switches the picture between fitted into the area and actual size.
    void ImgBildDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // At actual size the picture claims its size, so the scroll box scrolls.
    void groesseAnpassen();

    TBilderSeite m_s;
};
