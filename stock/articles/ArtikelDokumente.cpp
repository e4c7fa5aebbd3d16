/*
 * Puts the document page's buttons to work on Dokumentliste, the list object handed to the shared
 * file-list routines. A click passes through Dlg::guarded into its handler, which calls a free
 * function with that object or its dataset. Storing, moving, swapping and deleting are left to the
 * shared routines; opening a file is done here, from the path in the marked row. The free
 * functions take the dataset as an argument and so work without the page.
 */
#include "ArtikelDokumente.h"

#include "datamodule/DataModuleMain.h"
#include "dialogs/ErrorDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

bool UDokumentInTabelleSpeichern(const QString& pfad) { return UDateipfadSpeichern(Dokumentliste, pfad); }

bool UDokumentVerschieben(const QString& richtung, Db::Dataset* liste) {
    return UDateiVerschieben(Dokumentliste, richtung, liste);
}

bool UDokumentSortierungTauschen(const TDateizeile& verschoben, Db::Dataset* liste) {
    return UDateiSortierungTauschen(Dokumentliste, verschoben, liste);
}

void UDokumentOeffnen(Db::Dataset* liste) {
    // A null, closed or empty list ends in the same message, so the row is read only when there is
    // one.
    if (!liste || !liste->active() || liste->isEmpty()) {
        UKatalogMeldung(39, Dlg::Kind::Information);
        return;
    }
    try {
        // A path from the shared database is opened only as an existing
        // regular file, through the desktop's file opener.
        const QString pfad = liste->value(QStringLiteral("DOKUMENTENPFAD")).toString();
        if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) {
            UKatalogMeldung(38, Dlg::Kind::Information);
            return;
        }
        Dlg::openWithDefaultProgram(pfad);
    } catch (...) {
        UKatalogMeldung(37, Dlg::Kind::Error);
    }
}

TArtikelDokumente::TArtikelDokumente(const TDokumenteSeite& seite, QObject* parent) : QObject(parent), m_s(seite) {
    // `this` is the context object, so Qt drops the connections when the page object is destroyed.
    // A button left null in the struct gets a Qt warning and no connection.
    const auto verbinden = [this](QToolButton* knopf, void (TArtikelDokumente::*handler)()) {
        connect(knopf, &QToolButton::clicked, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    verbinden(m_s.SpeedBtnDokumentNeu, &TArtikelDokumente::SpeedBtnDokumentNeuClick);
    verbinden(m_s.SpeedBtnDokumentOeffnen, &TArtikelDokumente::SpeedBtnDokumentOeffnenClick);
    verbinden(m_s.SpeedBtnDokumentSpeichern, &TArtikelDokumente::SpeedBtnDokumentSpeichernClick);
    verbinden(m_s.SpeedBtnDokumentLoeschen, &TArtikelDokumente::SpeedBtnDokumentLoeschenClick);
    verbinden(m_s.SpeedBtnDokumentAuf, &TArtikelDokumente::SpeedBtnDokumentAufClick);
    verbinden(m_s.SpeedBtnDokumentAb, &TArtikelDokumente::SpeedBtnDokumentAbClick);
}

void TArtikelDokumente::SpeedBtnDokumentNeuClick() {
    // An empty path means no file was chosen; the directory below is set back in that case too.
    const QString pfad = Dlg::openFileName(QString(), QString(), QString::fromLatin1(DokumentDateifilter));
    if (!pfad.isEmpty()) UDokumentInTabelleSpeichern(pfad);
    // Relative names elsewhere (report projects, the manual) need the program directory.
    if (!Programmverzeichnis.isEmpty()) QDir::setCurrent(Programmverzeichnis);
}

void TArtikelDokumente::SpeedBtnDokumentOeffnenClick() { UDokumentOeffnen(Dokumentliste.liste()); }

void TArtikelDokumente::SpeedBtnDokumentSpeichernClick() { UDateilisteSpeichern(Dokumentliste.liste()); }

void TArtikelDokumente::SpeedBtnDokumentLoeschenClick() { UDateizeileLoeschen(Dokumentliste, Dokumentliste.liste()); }

void TArtikelDokumente::SpeedBtnDokumentAufClick() { UDokumentVerschieben(QStringLiteral("Anfang"), Dokumentliste.liste()); }

void TArtikelDokumente::SpeedBtnDokumentAbClick() { UDokumentVerschieben(QStringLiteral("Ende"), Dokumentliste.liste()); }
