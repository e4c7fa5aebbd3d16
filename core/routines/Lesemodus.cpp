#include "Lesemodus.h"
#include "datamodule/DataModuleMain.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

bool StammdatenLesemodus = false;
bool StammdatenAendernGesperrt = false;

namespace {

QPointer<QWidget> Hauptfenster;
std::function<bool()> HauptfensterAktiv;

const char* const TextKeinRecht = "Sie haben nicht das Recht, die Stammdaten zu ändern";

// The panel shows the mode as its caption on a coloured background.
void modusAnzeigen(bool lesen) {
    if (!Hauptfenster) return;
    QWidget* panel = Hauptfenster->findChild<QWidget*>(QStringLiteral("PanGlobalEdit"));
    if (!panel) return;
    panel->setProperty("text", lesen ? QStringLiteral("Lesen") : QStringLiteral("Ändern"));
    panel->setToolTip(QStringLiteral("Lagerdaten ändern ein/aus"));
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, lesen ? QColor(0, 128, 0) : QColor(255, 0, 0));
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
}

void knoepfeFreigeben(bool an) {
    if (!Hauptfenster) return;
    for (const QString& name : USchreibschutzKnoepfe())
        if (QWidget* w = Hauptfenster->findChild<QWidget*>(name)) w->setEnabled(an);
}

// Read-only state on or off; each dataset is reopened and so stands on its
// first row.
void datenmengenUmschalten(bool nurLesen) {
    for (Db::Dataset* ds : {static_cast<Db::Dataset*>(DataModuleMain->ZQueryMain),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLieferanten),
                            static_cast<Db::Dataset*>(DataModuleMain->ZQueryLager)}) {
        ds->setReadOnly(nurLesen);
        ds->close();
        ds->open();
    }
}

QString aktuelleSeite(const char* pageControl) {
    const QTabWidget* tabs = Hauptfenster->findChild<QTabWidget*>(QLatin1String(pageControl));
    return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
}

bool artikeldatenSichtbar() {
    if (!Hauptfenster) return false;
    const bool aktiv = HauptfensterAktiv ? HauptfensterAktiv() : QApplication::activeWindow() == Hauptfenster;
    return aktiv && aktuelleSeite("PageCtrlMain") == QLatin1String("TabSheetStammdaten") &&
           aktuelleSeite("PageCtrlStammdaten") != QLatin1String("TabSheetBild") &&
           aktuelleSeite("PageCtrlArtikelWeitereSeiten") != QLatin1String("TabSheetStatistik");
}

void artikellisteNeuLesen() {
    Db::Query* q = DataModuleMain->ZQueryMain;
    q->disableControls();
    try {
        const int satz = q->recNo();
        const QVariant nummer = q->isEmpty() ? QVariant() : q->value(QStringLiteral("ARTIKELNUMMER"));
        q->refresh();
        // Stay on the article the user looked at: a booking must never
        // silently move to its neighbour.
        if (!nummer.isNull() && !(!q->isEmpty() && q->value(QStringLiteral("ARTIKELNUMMER")) == nummer) &&
            !q->locate(QStringLiteral("ARTIKELNUMMER"), nummer))
            q->setRecNo(satz);
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
}

void neuLesenWennBereit(Db::Dataset* ds) {
    if (ds->state() == Db::State::Browse) ds->refresh();
}

} // namespace

void UHauptfensterAnmelden(QWidget* hauptfenster, std::function<bool()> istAktivesFormular) {
    Hauptfenster = hauptfenster;
    HauptfensterAktiv = std::move(istAktivesFormular);
}

const QStringList& USchreibschutzKnoepfe() {
    static const QStringList knoepfe = {
        QStringLiteral("SpeedBtnKopieren"),
        QStringLiteral("SpeedBtnVorgabeSpeichern"),
        QStringLiteral("SpeedBtnZugLieferantenAktuellerLieferant"),
        QStringLiteral("SpeedBtnZugLieferantenSpeichern"),
        QStringLiteral("SpeedBtnZugLieferantenLoeschen"),
        QStringLiteral("SpeedBtnZugLieferantenNeu"),
        QStringLiteral("SpeedBtnZugLagerorteSperren")};
    return knoepfe;
}

bool USchreibschutzSetzen(int modus) {
    const bool lesen = modus == 1;
    if (!lesen && StammdatenAendernGesperrt) {
        Dlg::showInformation(QString::fromUtf8(TextKeinRecht));
        return true;
    }
    try {
        StammdatenLesemodus = lesen;
        modusAnzeigen(lesen);
        knoepfeFreigeben(!lesen);
        datenmengenUmschalten(lesen);
        return true;
    } catch (...) {
        return false;
    }
}

bool UDatenAktualisieren() {
    if (!artikeldatenSichtbar() || DataModuleMain->ZQueryMain->state() != Db::State::Browse) return true;
    try {
        artikellisteNeuLesen();
        neuLesenWennBereit(DataModuleMain->ZTblLagerorte);
        neuLesenWennBereit(DataModuleMain->ZQueryZugLieferanten);
        neuLesenWennBereit(DataModuleMain->ZQueryWareneingaenge);
        neuLesenWennBereit(DataModuleMain->ZQueryWarenausgaenge);
        neuLesenWennBereit(DataModuleMain->ZQueryWarenumbuchungen);
        neuLesenWennBereit(DataModuleMain->ZQueryBilder);
        neuLesenWennBereit(DataModuleMain->ZQueryDokumente);
        neuLesenWennBereit(DataModuleMain->ZQuerySerienChargen);
        return true;
    } catch (...) {
        return false;
    }
}
