/*
 * Reads the stored start values once and applies them to the running program: global modes, the
 * visibility and captions of dataset fields, and the controls of the main window, which is reached
 * through TEinstellungenSicht. The constructor sets up and binds the widgets, registers the form
 * with TEreignisse, runs FormCreate under an error display and connects its handlers last.
 * FormCreate hands one TStartwerte through its steps, and their order counts: the serial number
 * module is settled before the remark fields ask for it. Where the main window or the data module
 * is absent, the steps pass over that part.
 */
#include "EinstellungenFormular.h"

#include "EinstellungenSicht.h"
#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "events/Ereignisse.h"
#include "events/Registrierung.h"
#include "routines/Einstellungswerte.h"
#include "routines/Lesemodus.h"
#include "routines/Meldungen.h"
#include "routines/HauptfensterWerte.h"
#include "routines/UtilityListen.h"
#include "text/WindowsColor.h"
#include "widgets/BindForm.h"

TEinstellungenFormular* EinstellungenFormular = nullptr;

namespace {

// A failure inside a guarded step is swallowed; the start goes on.
template <class F>
void still(F&& schritt) {
    try {
        schritt();
    } catch (...) {
    }
}

template <class D>
Db::Dataset* datenmenge(D* TDataModuleMain::*ds) {
    // The member pointer is applied after DataModuleMain is tested, so callers may name a dataset
    // without a check of their own. The cast brings the different query classes to one type, as
    // lists such as bewegungslisten need.
    return DataModuleMain ? static_cast<Db::Dataset*>(DataModuleMain->*ds) : nullptr;
}

// A property of a declared field, kept across reopening the dataset: in its
// declaration and, while the dataset is open, in the field itself.
template <class F>
void feldAendern(Db::Dataset* ds, const QString& name, F aendern) {
    if (!ds) return;
    // The declarations are changed in a copy and set back as a whole. An unknown name changes
    // nothing, and case is ignored, so feld and FELD mean the same field.
    QVector<Db::FieldDef> deklarationen = ds->fieldDefs();
    for (Db::FieldDef& d : deklarationen)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) aendern(d);
    ds->setFieldDefs(deklarationen);
    if (Db::Field* f = ds->findField(name)) {
        // The open field starts from its own definition, so what aendern leaves alone stays as it
        // is. Just visible and label are carried over: a new kind of change in another member
        // would reach the declaration but not the open field.
        Db::FieldDef d = f->definition();
        aendern(d);
        f->setVisible(d.visible);
        f->setDisplayLabel(d.label);
    }
}

void feldZeigen(Db::Dataset* ds, const QString& name) {
    feldAendern(ds, name, [](Db::FieldDef& d) { d.visible = true; });
}

void feldVerbergen(Db::Dataset* ds, const QString& name) {
    feldAendern(ds, name, [](Db::FieldDef& d) { d.visible = false; });
}

void feldBeschriften(Db::Dataset* ds, const QString& name, const QString& text) {
    feldAendern(ds, name, [&text](Db::FieldDef& d) { d.label = text; });
}

// The remark field k of a journal: BEMERKUNG for 1, BEMERKUNG2 ... BEMERKUNG10.
QString bemerkungFeld(int k) { return k == 1 ? QStringLiteral("BEMERKUNG") : QStringLiteral("BEMERKUNG%1").arg(k); }

// The datasets whose remark fields follow a booking kind: the booking page's
// list and the movement journal's.
QVector<Db::Dataset*> bewegungslisten(TBuchungsart art) {
    switch (art) {
    case TBuchungsart::Eingang:
        return {datenmenge(&TDataModuleMain::ZROQueryWarbewWareneingaenge), datenmenge(&TDataModuleMain::ZQueryWareneingaenge)};
    case TBuchungsart::Ausgang:
        return {datenmenge(&TDataModuleMain::ZROQueryWarbewWarenausgaenge), datenmenge(&TDataModuleMain::ZQueryWarenausgaenge)};
    // Umbuchung leaves the switch and gets the return below, so the function has a result on all
    // paths. Without a data module the entries are null, and feldAendern skips those.
    case TBuchungsart::Umbuchung: break;
    }
    return {datenmenge(&TDataModuleMain::ZROQueryWarbewWarenumbuchungen),
            datenmenge(&TDataModuleMain::ZQueryWarenumbuchungen)};
}

void farbenSetzen(QWidget* w, const QColor& schrift, const QColor& hintergrund) {
    QPalette pal = w->palette();
    if (schrift.isValid()) pal.setColor(QPalette::WindowText, schrift);
    if (hintergrund.isValid()) pal.setColor(QPalette::Window, hintergrund);
    w->setPalette(pal);
    // A label does not paint its own background by default, so without this the Window colour
    // would not show.
    w->setAutoFillBackground(true);
}

// The data module must stay first: kundenmodulSetzen creates element 0 and goes through the others
// after that has worked.
const char* const kKundenmodul[] = {"DataModuleKunden", "KundenFormular", "KundenExportFormular", "AuftragsFormular",
                                    "OffenePostenFormular", "OffenPostenZahlungsFormular", "KundenEinstellungenFormular"};

} // namespace

TEinstellungenFormular::TEinstellungenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(821, 604);
    for (Widgets::TDBComboBox* anzahl : {DBCmbBoxStammdatenAnzSichtbFreifelder, DBCmbBoxWEAnzSichtbBemerkungsfelder,
                                         DBCmbBoxWAAnzSichtbBemerkungsfelder, DBCmbBoxWUAnzSichtbBemerkungsfelder}) {
        QStringList zahlen;
        for (int i = 0; i <= 10; ++i) zahlen << QString::number(i);
        anzahl->setItems(zahlen);
        anzahl->setStyle(Widgets::TDBComboBox::DropDownList);
    }
    // The source names in the form are resolved through DataModuleMain, so it has to exist before
    // this form; otherwise the controls stay unbound.
    if (DataModuleMain) Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
    connect(BitBtnEinstellungenSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    ::EinstellungenFormular = this;
    TEreignisse& e = TEreignisse::instanz();
    e.sichtAnmelden(this);
    // The function holds this and reads the edit when it is asked, so it must not outlive the
    // form; the destructor takes it back.
    e.umrechnungsfaktorTextAnbieten([this] { return DBEditEuroUmrechnungsfaktor->text(); });
    e.infozeilenfarbenAnbieten([] {
        return TEreignisse::Farbpaar{windowsColor(FarbeInfozeileHintergrund), windowsColor(FarbeInfozeileFont)};
    });
    DBGridGruppe->setReadOnly(true);
    // An error of the create handler is shown; the remaining steps are skipped.
    Dlg::guarded([this] { FormCreate(); });
    // After the start: choosing item 0 there opens no table.
    verbinden();
}

TEinstellungenFormular::~TEinstellungenFormular() {
    TEreignisse& e = TEreignisse::instanz();
    e.sichtAbmelden(this);
    // The callbacks and the global pointer belong to the form made last. If an older one is
    // destroyed after a second was made, it returns here and leaves the second's entries in force;
    // its own view registration is already gone.
    if (::EinstellungenFormular != this) return;
    e.umrechnungsfaktorTextAnbieten(nullptr);
    e.infozeilenfarbenAnbieten(nullptr);
    ::EinstellungenFormular = nullptr;
}

TEinstellungenSicht* TEinstellungenFormular::hauptfenster() {
    return TEreignisse::instanz().sicht<TEinstellungenSicht>();
}

QString TEinstellungenFormular::sachbearbeiterText(int k) const {
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("DBEditSachbearbeiter%1").arg(k));
    return edit ? edit->text() : QString();
}

QString TEinstellungenFormular::vorwarnzeitText() const { return DBEditVorwarnzeitMindesthaltbarkeit->text(); }

void TEinstellungenFormular::FormCreate() {
    // Read once, so the steps work on the same values. A step outside still that throws ends
    // FormCreate there and reaches the constructor's guard; a step inside still fails alone.
    const TStartwerte w = UStartwerteLesen();
    still([this] { datenbankAnzeigen(); });
    vorlaufTageSetzen(w);
    CmbBoxDesigner->setCurrentIndex(0);
    RadioGrpWelcheTabelle->setItemIndex(0);
    seitenUndModuleSetzen(w);
    serienChargenSetzen(w);
    farbenUndRechteSetzen(w);
    PageCtrlEinstellungen->setCurrentWidget(TabSheetAllgemeineVorgaben);
    artikelBeschriften(w);
    // The guard is around each field, not the loop: if field 4 fails, 5 to 10 are still set.
    for (int k = 1; k <= 10; ++k) still([&] { freifeldSetzen(w, k); });
    bemerkungenZeigen(w);
    bemerkungenBeschriften(w);
    buchungsmodiSetzen(w);
    preiseSetzen(w);
    druckUndListenSetzen(w);
    wePreisSetzen(w);
    if (!w.zweiteWaehrung)
        if (auto* s = hauptfenster()) s->verpackungseinheitHochsetzen();
}

void TEinstellungenFormular::datenbankAnzeigen() {
    if (!DataModuleMain) return;
    LblDatenbankPfad->setText(QStringLiteral("Datenbank: ") + DataModuleMain->ZConMain->hostName + QStringLiteral(" - ") +
                              DataModuleMain->ZConMain->database);
    LblDatenbankPfad->setToolTip(LblDatenbankPfad->text());
    LblDatenbankPrivPfad->setText(QStringLiteral("Datenbank/Priv.: ") + DataModuleMain->ZConPrv->database);
    LblDatenbankPrivPfad->setToolTip(LblDatenbankPrivPfad->text());
}

void TEinstellungenFormular::vorlaufTageSetzen(const TStartwerte& w) {
    HaltbarkeitVorlaufTage = w.haltbarkeitVorlaufTage.value_or(0);
}

// Pages, modules and the controls shown at every start (steps 4 to 10).
void TEinstellungenFormular::seitenUndModuleSetzen(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    if (s) s->startsteuerelementeZeigen();
    if (s) s->bildseiteZeigen(w.bildZeigen);
    if (!w.bildZeigen)
        if (Db::Dataset* ds = datenmenge(&TDataModuleMain::ZQueryBilder)) ds->close();
    if (s) s->dokumentseiteZeigen(w.dokumentZeigen);
    if (!w.dokumentZeigen)
        if (Db::Dataset* ds = datenmenge(&TDataModuleMain::ZQueryDokumente)) ds->close();
    if (s) s->memoseiteZeigen(w.memoZeigen);
    // A module not built into the program has no window: its openers stay hidden.
    const bool bestellwesen =
        w.bestellwesenZeigen && UOptionalesFensterErzeugen(QStringLiteral("BestellwesenFormular"), parentWidget());
    // False when the setting is off or the window cannot be made. With the setting off the window
    // is not even asked for, because && stops at the first false.
    if (s) s->bestellwesenZeigen(bestellwesen);
    if (w.kundenZeigen) kundenmodulSetzen(w);
    if (s) s->stuecklistenSteuerelementeZeigen();
}

// The customer module exists whole or not at all: its data module first.
void TEinstellungenFormular::kundenmodulSetzen(const TStartwerte&) {
    // KundenModulAktiv keeps a repeated call from creating the windows twice. If the data module
    // cannot be made, the flag stays false and the customer controls are not shown.
    if (!KundenModulAktiv && UOptionalesFensterErzeugen(QLatin1String(kKundenmodul[0]), parentWidget())) {
        for (const char* fenster : kKundenmodul) {
            // This compares pointers, not texts, which works because both come from the same
            // array.
            if (fenster == kKundenmodul[0]) continue;
            UOptionalesFensterErzeugen(QLatin1String(fenster), parentWidget());
        }
        KundenModulAktiv = true;
        still([] {
            USuchbegriffeLaden(QStringLiteral("Kunde"));
            USuchbegriffeLaden(QStringLiteral("Auftrag"));
        });
    }
    if (!KundenModulAktiv) return;
    if (auto* s = hauptfenster()) s->kundenSteuerelementeZeigen();
}

void TEinstellungenFormular::serienChargenSetzen(const TStartwerte& w) {
    if (!w.serienChargenZeigen) {
        // Set in both branches, because bemerkungSetzen reads it later to decide on the E_ and A_
        // fields.
        SerienChargenAktiv = false;
        return;
    }
    SerienChargenAktiv = true;
    WarenausgangManuellFifoLifo = w.warenausgangModus;
    const QString modus = w.fifoAutomatisch ? QStringLiteral("Modus:FiFo auto.") : QStringLiteral("Modus:Manuell");
    DBRadioGrpChargennummern_WA_Modus->setEnabled(true);
    const bool browser = UOptionalesFensterErzeugen(QStringLiteral("SerienChargenFormular"), parentWidget());
    if (auto* s = hauptfenster()) s->serienChargenSteuerelementeZeigen(modus, browser);
    const TSerienChargenGridEinrichtung& grids = USerienChargenGridEinrichtung();
    if (grids.weGridEinrichten) grids.weGridEinrichten();
    if (grids.waGridEinrichten) grids.waGridEinrichten(w.fifoAutomatisch);
    // Opened before the remark steps, whose changes then reach the live fields as well as the
    // declarations.
    if (Db::Dataset* ds = datenmenge(&TDataModuleMain::ZQuerySerienChargen)) ds->open();
    Db::Dataset* liste = datenmenge(&TDataModuleMain::ZQueryScannerImport);
    feldZeigen(liste, QStringLiteral("SERIENCHARGENNUMMER"));
    feldZeigen(liste, QStringLiteral("HALTBARKEITSDATUM"));
}

// Local mode mark, info-line colours, master-data and booking rights (steps 12 to 15).
void TEinstellungenFormular::farbenUndRechteSetzen(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    if (DataModuleMain && DataModuleMain->ZConMain->hostName.isEmpty() && s) s->lokalKennzeichnen();
    FarbeInfozeileFont = w.farbeFont;
    FarbeInfozeileHintergrund = w.farbeHintergrund;
    farbenSetzen(MusterLabelInfozeile, windowsColor(FarbeInfozeileFont), windowsColor(FarbeInfozeileHintergrund));
    // Comes after the two assignments, because it reads the global colours and not w.
    InfozeileFarbenSetzen();
    StammdatenAendernGesperrt = w.stammdatenGesperrt;
    if (s) s->stammdatenKnoepfeFreigeben(!w.stammdatenGesperrt);
    WeWaBuchenErlaubt = w.weWaBuchen;
}

void TEinstellungenFormular::InfozeileFarbenSetzen() {
    still([] {
        // The main window comes first, the signal for the other listeners after it; both share one
        // guard, so an error in the main window also keeps the signal back.
        if (auto* s = hauptfenster()) s->infozeileFaerben(windowsColor(FarbeInfozeileFont), windowsColor(FarbeInfozeileHintergrund));
        emit TEreignisse::instanz().infozeilenfarbenGesetzt();
    });
}

void TEinstellungenFormular::artikelBeschriften(const TStartwerte& w) {
    Db::Dataset* liste = datenmenge(&TDataModuleMain::ZQueryMain);
    for (int k = 1; k <= 3; ++k) {
        const QString& text = w.artikelbezeichnungen[k - 1];
        if (text.isEmpty()) continue;
        if (auto* s = hauptfenster()) s->artikelbezeichnungBeschriften(k, text);
        feldBeschriften(liste, QStringLiteral("ARTIKELBEZEICHNUNG%1").arg(k), text);
    }
}

// Free field k: shown up to the count; its caption only when the count is
// readable at all.
void TEinstellungenFormular::freifeldSetzen(const TStartwerte& w, int k) {
    if (!w.freifelderAnzahl) return;
    TEinstellungenSicht* s = hauptfenster();
    Db::Dataset* liste = datenmenge(&TDataModuleMain::ZQueryMain);
    const QString feld = QStringLiteral("FREIFELD%1").arg(k);
    // With a count of 3, fields 1 to 3 are shown. Fields 4 to 10 are not hidden here but keep
    // their declared state, though their captions below are still set.
    if (*w.freifelderAnzahl >= k) {
        if (s) s->freifeldZeigen(k);
        feldZeigen(liste, feld);
    }
    const QString& text = w.freifeldNamen[k - 1];
    if (text.isEmpty()) return;
    if (s) s->freifeldBeschriften(k, text);
    feldBeschriften(liste, feld, text);
}

// Step 19: the visible remark fields; the search bar is rebuilt right after
// the receipt's first one, before any price field is hidden.
void TEinstellungenFormular::bemerkungenZeigen(const TStartwerte& w) {
    for (TBuchungsart art : AlleBuchungsarten) {
        for (int k = 1; k <= 10; ++k) {
            still([&] { bemerkungSetzen(w, art, k); });
            // This stands outside the guard of the remark, so the search bar is rebuilt even when
            // that first remark failed.
            if (art == TBuchungsart::Eingang && k == 1)
                if (auto* s = hauptfenster()) s->suchleisteAufbauen();
        }
    }
}

void TEinstellungenFormular::bemerkungSetzen(const TStartwerte& w, TBuchungsart art, int k) {
    const std::optional<int> anzahl = w.bemerkungenAnzahl[UIndex(art)];
    if (!anzahl) {
        // The caller comes here ten times for a booking kind, so the message is tied to k = 1 and
        // appears once for each kind whose count is absent.
        if (k == 1) Dlg::showInformation(UMeldungstext(Sprachnummer, 753));
        return;
    }
    if (*anzahl < k) return;
    if (auto* s = hauptfenster()) s->bemerkungZeigen(art, k);
    for (Db::Dataset* ds : bewegungslisten(art)) feldZeigen(ds, bemerkungFeld(k));
    if (!SerienChargenAktiv) return;
    // Numbers in stock and issued ones both have a receipt, so the E_ field is shown in both
    // datasets; an issue belongs to issued numbers, so the A_ field is shown in
    // ZQuerySerienChargen_alt alone. The first field carries its number here, E_BEMERKUNG1, unlike
    // BEMERKUNG in the journals.
    if (art == TBuchungsart::Eingang) {
        feldZeigen(datenmenge(&TDataModuleMain::ZQuerySerienChargen), QStringLiteral("E_BEMERKUNG%1").arg(k));
        feldZeigen(datenmenge(&TDataModuleMain::ZQuerySerienChargen_alt), QStringLiteral("E_BEMERKUNG%1").arg(k));
    } else if (art == TBuchungsart::Ausgang) {
        feldZeigen(datenmenge(&TDataModuleMain::ZQuerySerienChargen_alt), QStringLiteral("A_BEMERKUNG%1").arg(k));
    }
}

// Step 20: captions of the remarks and the booking number.
void TEinstellungenFormular::bemerkungenBeschriften(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    for (TBuchungsart art : AlleBuchungsarten) {
        const int i = UIndex(art);
        for (int k = 1; k <= 10; ++k) {
            const QString& text = w.bemerkungNamen[i][k - 1];
            if (text.isEmpty()) continue;
            if (s) s->bemerkungBeschriften(art, k, text);
            for (Db::Dataset* ds : bewegungslisten(art)) feldBeschriften(ds, bemerkungFeld(k), text);
        }
        // This continue goes on with the next booking kind, so it has to stay behind the loop over
        // the remarks.
        if (w.nummerNamen[i].isEmpty()) continue;
        if (s) s->nummerBeschriften(art, w.nummerNamen[i]);
        for (Db::Dataset* ds : bewegungslisten(art)) feldBeschriften(ds, QStringLiteral("AUFTRAGSNUMMER"), w.nummerNamen[i]);
    }
}

// Location proposal, freeing of locations, the location chart (steps 21 to 23).
void TEinstellungenFormular::buchungsmodiSetzen(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    LagerortvorschlagModus = w.lagerortvorschlag;
    MaxMengeEinsProLagerort = w.maxMengeEins;
    if (w.maxMengeEins && s) s->mengenfelderSperren();
    LagerortFreigeben = w.lagerortFreigeben;
    // The return skips the chart steps; anything added below it would run with the chart switched
    // on only.
    if (!w.grafisch) return;
    if (s) s->grafikKnoepfeZeigen();
    WarenbewegungenGrafisch = true;
}

// Second currency, purchase and sales prices, read mode (steps 24 to 27).
void TEinstellungenFormular::preiseSetzen(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    Db::Dataset* liste = datenmenge(&TDataModuleMain::ZQueryMain);
    if (w.zweiteWaehrung && s) s->zweitwaehrungZeigen();
    if (!w.ekZeigen) {
        if (s) s->ekPreiseVerbergen();
        feldVerbergen(liste, QStringLiteral("EK_EURO"));
        feldVerbergen(liste, QStringLiteral("EK_2W"));
    }
    if (!w.vkZeigen) {
        if (s) s->vkPreiseVerbergen();
        feldVerbergen(liste, QStringLiteral("VK_EURO"));
        feldVerbergen(liste, QStringLiteral("VK_2W"));
    }
    // The start mode only; the right itself is checked wherever master data change.
    if (!w.sofortAendern || StammdatenAendernGesperrt) USchreibschutzSetzen(1);
}

// Slips, print dialog, clerks, closed look-ups, remark style, questions (steps 28 to 33).
void TEinstellungenFormular::druckUndListenSetzen(const TStartwerte& w) {
    TEinstellungenSicht* s = hauptfenster();
    // Three answers go into two flags: Ja preselects the slip and does not ask, Fragen leaves it
    // unselected and asks, and another value does neither.
    if (s) s->belegdruckVorwaehlen(w.belegdruck == TBelegdruck::Ja);
    DruckenNachfragen = w.belegdruck == TBelegdruck::Fragen;
    DruckdialogZeigen = w.druckdialogZeigen;
    if (s) s->sachbearbeiterSetzen(w.sachbearbeiter);
    if (w.nachschlagefelderAbschliessen && s) s->nachschlagefelderSchliessen();
    NachschlagefelderModus = w.nachschlageModus;
    if (s) s->bemerkungslistenStil(w.bemerkungsstil);
    // The five positions are fixed: 0 to 2 belong to another receipt, issue or transfer, 3 and 4
    // to a receipt or issue without customer. Whoever fills the start values has to keep this
    // order.
    FrageNochEinWareneingang = w.fragen[0];
    FrageNochEinWarenausgang = w.fragen[1];
    FrageNochEineWarenumbuchung = w.fragen[2];
    FrageWareneingangOhneKunde = w.fragen[3];
    FrageWarenausgangOhneKunde = w.fragen[4];
}

void TEinstellungenFormular::wePreisSetzen(const TStartwerte& w) {
    // N is set first, so a failure in the guarded part leaves the price mode off: the stored mode
    // is taken over in the last line, after the control and the PREIS column are shown. The return
    // in between leaves the lambda, not the method.
    WePreisModus = QLatin1Char('N');
    still([&] {
        if (w.wePreisModus == QLatin1Char('N')) return;
        if (auto* s = hauptfenster()) s->wePreisZeigen();
        feldZeigen(datenmenge(&TDataModuleMain::ZQueryWareneingaenge), QStringLiteral("PREIS"));
        WePreisModus = w.wePreisModus;
    });
}
