/*
 * Drives the picture page: each button's click is routed to a handler, which works on the controls
 * in m_s and on the picture list. Picking a file fills NeuerBildpfad and storing it later reads
 * that same variable, so the two steps are linked only by this shared state. The row operations
 * pass Bildliste to the routines common to both file lists.
 */
#include "ArtikelBilder.h"

#include "ArtikelRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "routines/UtilityDialoge.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/DBControls.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

bool UBildInTabelleSpeichern() {
    // Length comes before emptiness, but the two cannot both apply. The empty check exists only
    // here; UDateipfadSpeichern tests the length alone.
    if (NeuerBildpfad.size() > MaxPfadlaenge) {
        UKatalogMeldung(Bildliste.meldungZuLang, Dlg::Kind::Warning);
        return false;
    }
    if (NeuerBildpfad.isEmpty()) {
        UKatalogMeldung(19, Dlg::Kind::Information);
        return false;
    }
    return UDateipfadSpeichern(Bildliste, NeuerBildpfad);
}

bool UBildVerschieben(const QString& richtung, Db::Dataset* liste) {
    return UDateiVerschieben(Bildliste, richtung, liste);
}

bool UBildSortierungTauschen(const TDateizeile& verschoben, Db::Dataset* liste) {
    return UDateiSortierungTauschen(Bildliste, verschoben, liste);
}

TArtikelBilder::TArtikelBilder(const TBilderSeite& seite, QObject* parent) : QObject(parent), m_s(seite) {
    // One lambda wires all buttons, so each click passes through Dlg::guarded; Qt does not support
    // exceptions that leave a slot.
    const auto verbinden = [this](QToolButton* knopf, void (TArtikelBilder::*handler)()) {
        connect(knopf, &QToolButton::clicked, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    verbinden(m_s.SpeedBtnBildNeu, &TArtikelBilder::SpeedBtnBildNeuClick);
    verbinden(m_s.SpeedBtnBildInTabelleSpeichern, &TArtikelBilder::SpeedBtnBildInTabelleSpeichernClick);
    verbinden(m_s.SpeedBtnBildoeffnen, &TArtikelBilder::SpeedBtnBildoeffnenClick);
    verbinden(m_s.SpeedBtnBildSpeichern, &TArtikelBilder::SpeedBtnBildSpeichernClick);
    verbinden(m_s.SpeedBtnBildLoeschen, &TArtikelBilder::SpeedBtnBildLoeschenClick);
    verbinden(m_s.SpeedBtnBildauf, &TArtikelBilder::SpeedBtnBildaufClick);
    verbinden(m_s.SpeedBtnBildab, &TArtikelBilder::SpeedBtnBildabClick);
    // Every load (also the list's display rule) sets the mode by the extension.
    connect(m_s.ImgBild, &Widgets::TImage::changed, this, &TArtikelBilder::groesseAnpassen);
    // The picture's double click is taken from its events in eventFilter.
    m_s.ImgBild->installEventFilter(this);
}

bool TArtikelBilder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_s.ImgBild && event->type() == QEvent::MouseButtonDblClick) {
        Dlg::guarded([this] { ImgBildDblClick(); });
        // True ends the handling of this double click; other events go on to the base class.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TArtikelBilder::groesseAnpassen() {
    const QImage& bild = m_s.ImgBild->picture();
    // A fitted or missing picture claims no space. At actual size a picture of 1600 x 1200 sets
    // that as the minimum, which is larger than a small scroll area and so makes it scroll.
    m_s.ImgBild->setMinimumSize(m_s.ImgBild->stretch() || bild.isNull() ? QSize(0, 0) : bild.size());
}

void TArtikelBilder::SpeedBtnBildNeuClick() {
    // The result replaces the earlier path even when it is empty, so storing after a dialog
    // without a choice gives message 19 and not the old picture.
    NeuerBildpfad = Dlg::openFileName(QString(), QString(), QString::fromLatin1(BildDateifilter));
    // Relative names elsewhere (report projects, the manual) need the program directory.
    if (!Programmverzeichnis.isEmpty()) QDir::setCurrent(Programmverzeichnis);
    if (NeuerBildpfad.isEmpty()) return;
    // A picture that fails to load gives message 22, but its path remains in NeuerBildpfad.
    if (!UBildLaden(NeuerBildpfad, m_s.ImgBild, m_s.PanBild)) UKatalogMeldung(22, Dlg::Kind::Error);
}

void TArtikelBilder::SpeedBtnBildInTabelleSpeichernClick() { UBildInTabelleSpeichern(); }

void TArtikelBilder::SpeedBtnBildoeffnenClick() {
    Db::Dataset* liste = Bildliste.liste();
    // The value of BILDPFAD is read only from an open list with a current row; otherwise message
    // 16 appears.
    if (!liste->active() || liste->isEmpty()) {
        UKatalogMeldung(16, Dlg::Kind::Information);
        return;
    }
    if (!UBildLaden(liste->value(QStringLiteral("BILDPFAD")).toString(), m_s.ImgBild, m_s.PanBild))
        UKatalogMeldung(17, Dlg::Kind::Error);
}

void TArtikelBilder::SpeedBtnBildSpeichernClick() { UDateilisteSpeichern(Bildliste.liste()); }

void TArtikelBilder::SpeedBtnBildLoeschenClick() { UDateizeileLoeschen(Bildliste, Bildliste.liste()); }

void TArtikelBilder::SpeedBtnBildaufClick() { UBildVerschieben(QStringLiteral("Anfang"), Bildliste.liste()); }

void TArtikelBilder::SpeedBtnBildabClick() { UBildVerschieben(QStringLiteral("Ende"), Bildliste.liste()); }

void TArtikelBilder::ImgBildDblClick() {
    m_s.ImgBild->setStretch(!m_s.ImgBild->stretch());
    // Switching the mode changes the space the picture has to claim, so the minimum size is worked
    // out again.
    groesseAnpassen();
}
