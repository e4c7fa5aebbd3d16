#pragma once
// The document page of the article pages ("Dokumente"): the current
// article's PDF files in an editable grid (ZQueryDokumente). "Dok. neu" picks
// a file and stores its path at once; "Dok. zeigen" hands the marked file to
// the desktop's default program. The main window forwards its handlers here.

#include "ArtikelDateiliste.h"

#include <QObject>

class QToolButton;
namespace Db {
class Dataset;
}

// The routines of the document list, reached without a screen.
// Stores the path for the current article (42 too long, 40 duplicate, 37
// error). True when stored.
bool UDokumentInTabelleSpeichern(const QString& pfad);
// "Anfang" moves the marked row up, "Ende" down.
bool UDokumentVerschieben(const QString& richtung, Db::Dataset* liste);
// The list stands on the neighbour of `verschoben`.
bool UDokumentSortierungTauschen(const TDateizeile& verschoben, Db::Dataset* liste);
// Opens the marked row's file with the desktop's default program: 39 for an
// empty list, 38 when the path names no existing file (nothing is opened),
// 37 on an error.
void UDokumentOeffnen(Db::Dataset* liste);

// The filter of the document dialog.
inline constexpr char DokumentDateifilter[] = "pdf (*.pdf)";

// The controls of the document page.
struct TDokumenteSeite {
    QToolButton* SpeedBtnDokumentNeu = nullptr;
    QToolButton* SpeedBtnDokumentOeffnen = nullptr;
    QToolButton* SpeedBtnDokumentSpeichern = nullptr;
    QToolButton* SpeedBtnDokumentLoeschen = nullptr;
    QToolButton* SpeedBtnDokumentAuf = nullptr;
    QToolButton* SpeedBtnDokumentAb = nullptr;
};

class TArtikelDokumente : public QObject {
    Q_OBJECT
public:
    explicit TArtikelDokumente(const TDokumenteSeite& seite, QObject* parent = nullptr);

    void SpeedBtnDokumentNeuClick();
    void SpeedBtnDokumentOeffnenClick();
    void SpeedBtnDokumentSpeichernClick();
    void SpeedBtnDokumentLoeschenClick();
    void SpeedBtnDokumentAufClick();
    void SpeedBtnDokumentAbClick();

private:
    TDokumenteSeite m_s;
};
