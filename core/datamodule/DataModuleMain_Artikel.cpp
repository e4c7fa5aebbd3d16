// Rules of the article master table Stammdaten, kept in the events of
// ZQueryMain and DataSrcMain: numbering from the counter of ALSYSTEM, the
// characters and uniqueness of the article number, the look-up additions
// after a save, the delete with its dependent rows, and the displays of the
// main window that follow the current article.
#include "DataModuleMain.h"
#include "DatenmodulRegeln.h"
#include "DatenmodulRegelnHilfen.h"
#include "routines/Einstellungen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"

#include "dialogs/Dialogs.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

using namespace Regeln;

namespace {

const char* const HinweisArtikelnummer = "Sie können die Artikelnummer eines gespeicherten Artikels nicht mehr ändern";
const char* const TextBestandVorhanden =
    "Dieser Artikel hat noch einen Lagerbestand - löschen ist nicht möglich..\n"
    "Bitte buchen Sie erst über einen oder mehrere Warenausgänge den Lagerbestand aus, bevor Sie den Artikel löschen";
const char* const TextDetailsNichtGeloescht =
    "Detailtabellen des Artikels konnten nicht gelöscht werden - löschen abgebrochen..";
const char* const TextDatenbankfehler = "Datenbankfehler:";

// The article's rows in the other tables, deleted with the article. Serial
// numbers and bills of materials keep theirs.
const char* const AbhaengigeLoeschungen[] = {
    "DELETE FROM Lagerorte WHERE (ARTIKELNUMMER = :P1)", "DELETE FROM ZugLiefer WHERE (ARTIKELNUMMER = :P2)",
    "DELETE FROM Eingang WHERE (ARTIKELNUMMER = :P3)",   "DELETE FROM Ausgang WHERE (ARTIKELNUMMER = :P4)",
    "DELETE FROM Umbuch WHERE (ARTIKELNUMMER = :P5)",    "DELETE FROM Quikbuch WHERE (ARTIKELNUMMER = :P6)",
    "DELETE FROM Bilder WHERE (ARTIKELNUMMER = :P7)",    "DELETE FROM Dokumente WHERE (ARTIKELNUMMER = :P8)",
};

const char* const Statistiksteuerelemente[] = {"ChartArtikelStatistik", "SpeedBtnStatistikDrucken",
                                               "SpeedBtnStatistikGrafikKopieren", "SpeedBtnStatistikNaechsteSeite",
                                               "SpeedBtnStatistikVorherigeSeite"};

// The save of an article (its number from the counter included) and the
// delete of an article (its dependent rows included) each run as one block
// from the rule before the operation to the rule after it.
Sicherung artikelSpeichern;
// A new article moves to its place in the list; a changed one is re-read alone.
bool artikelNeuGespeichert = false;
Sicherung artikelLoeschen;

void artikelnummerSperren(bool nurLesen) {
    schluesselSperren(Hauptfenster, "DBEditArtikelnr", nurLesen, QString::fromUtf8(HinweisArtikelnummer));
    freigeben(Hauptfenster, "SpeedBtnKopieren", nurLesen);
}

bool enthaeltUmlaut(const QString& text) {
    static const QString umlaute = QStringLiteral("äöüÄÖÜß");
    for (const QChar c : text)
        if (umlaute.contains(c)) return true;
    return false;
}

// The number as its plain decimal text states it ("42", not "042" or "42,0").
std::optional<qint64> dezimalnummer(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || QString::number(n) != text) return std::nullopt;
    return n;
}

QString zahlText(double wert) { return UZahlenformat().toString(wert, 'g', 15); }

// Adds a non-empty value to its look-up table (see UNachschlagewertErgaenzen).
void nachschlagewertErgaenzen(Db::Table* tabelle, const QString& spalte, const QString& wert) {
    if (!wert.isEmpty()) UNachschlagewertErgaenzen(*tabelle, spalte, wert);
}

void neuLesen(Db::Dataset* ds) {
    if (ds->active()) ds->refresh();
}

void statistikVerbergen(bool auchSeitenknoepfe) {
    for (const char* name : Statistiksteuerelemente) {
        const bool seitenknopf = QLatin1String(name).startsWith(QLatin1String("SpeedBtnStatistikN")) ||
                                 QLatin1String(name).startsWith(QLatin1String("SpeedBtnStatistikV"));
        if (seitenknopf && !auchSeitenknoepfe) continue;
        if (QWidget* w = steuerelement(Hauptfenster, name)) w->setVisible(false);
    }
}

void bestandsfarbenSetzen(const Db::Dataset& ds) {
    QWidget* menge = steuerelement(Hauptfenster, "DBEditMenge");
    QWidget* kopf = steuerelement(Hauptfenster, "DBTextLagerbestandKopf");
    const Db::Field& bestand = ds.fieldByName(QStringLiteral("LAGERBESTAND"));
    const Db::Field& mindest = ds.fieldByName(QStringLiteral("MINDESTBESTAND"));
    if (!bestand.isNull() && bestand.asFloat() < 0) {
        farbenSetzen(menge, Qt::red);
        farbenSetzen(kopf, Qt::red, Qt::black);
    } else if (!bestand.isNull() && !mindest.isNull() && bestand.asFloat() < mindest.asFloat()) {
        farbenSetzen(menge, Qt::yellow);
        farbenSetzen(kopf, Qt::yellow, Qt::black);
    } else {
        farbenSetzen(menge, windowsFarbe(0xF0CAA6)); // sky blue
        QColor hintergrund, schrift;
        infozeileFarben(hintergrund, schrift);
        farbenSetzen(kopf, hintergrund, schrift);
    }
}

// Whether a number stands in Stammdaten as it is committed now.
bool artikelnummerVergeben(const QString& nummer) {
    Db::Query q;
    q.setConnection(DataModuleMain->ZConMain);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS ANZAHL FROM Stammdaten WHERE ARTIKELNUMMER = :P1"));
    q.setParam(QStringLiteral("P1"), nummer);
    q.open();
    const bool vergeben = q.fieldByName(QStringLiteral("ANZAHL")).asInteger() > 0;
    q.close();
    return vergeben;
}

bool zaehlerstandLesbar() {
    return UZaehlerstand(*DataModuleMain->ZConMain, Zaehler::Artikelnummer).has_value();
}

// How often a save whose number draw met another workstation's draw starts over.
constexpr int ZiehenVersuche = 5;

// Draws the number of a new article inside the open save block. A refusal
// undoes the block before its message is shown.
void nummerZiehen(Db::Field& nummer) {
    Db::Connection& con = *DataModuleMain->ZConMain;
    const GezogeneNummer gezogen = UZaehlerZiehen(con, Zaehler::Artikelnummer, [](qint64 kandidat) {
        return artikelnummerVergeben(QString::number(kandidat));
    });
    switch (gezogen.ergebnis) {
    case GezogeneNummer::Ergebnis::Gezogen: nummer.setAsString(QString::number(gezogen.nummer)); return;
    case GezogeneNummer::Ergebnis::ZaehlerLeer: artikelSpeichern.verwerfen(); ablehnen(meldung(550));
    case GezogeneNummer::Ergebnis::KeineFreieNummer: artikelSpeichern.verwerfen(); ablehnen(meldung(9));
    }
}

// A number the user typed that is the counter's next one moves the counter
// along; a failure here leaves the save as it is.
void zaehlerNachziehen(const QString& nummer) {
    const std::optional<qint64> n = dezimalnummer(nummer);
    if (!n) return;
    Db::Connection& con = *DataModuleMain->ZConMain;
    zaehlerSchrittOhneFehler(con, [&] { UZaehlerGerundetNachziehen(con, Zaehler::Artikelnummer, *n); });
}

} // namespace

// --- routines -------------------------------------------------------------------

bool DataModMain_ArtikelnummerVorhanden() {
    return vorhanden(QStringLiteral("SELECT Count(Artikelnummer) AS Anzahl FROM Stammdaten WHERE :P1 = Artikelnummer"),
                     DataModuleMain->ZQueryMain->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString());
}

void UFreierLagerbestand(const QString& artikelnummer, QString& freierBestand, QString& bestandLager99) {
    try {
        if (!DataModuleMain) throw Db::DatabaseError(QStringLiteral("Kein Datenmodul"));
        // A query of its own, not the scratch query ZQueryVar3: this runs on
        // every change of the current article, also while another routine
        // has the scratch query borrowed.
        auto q = std::make_unique<Db::Query>();
        q->setConnection(DataModuleMain->ZConMain);
        q->setSql(QStringLiteral("SELECT LAGER, LAGERORT, LAGERORTBESTAND FROM Lagerorte WHERE :P1 = ARTIKELNUMMER "
                                 "ORDER BY HAUPTLAGERORT asc"));
        q->setParam(QStringLiteral("P1"), artikelnummer);
        q->open();
        double frei = 0, lager99 = 0;
        for (q->first(); !q->eof(); q->next()) {
            const double bestand = q->fieldByName(QStringLiteral("LAGERORTBESTAND")).asFloat();
            (q->fieldByName(QStringLiteral("LAGER")).asInteger() == 99 ? lager99 : frei) += bestand;
        }
        freierBestand = zahlText(frei);
        bestandLager99 = zahlText(lager99);
    } catch (...) {
        freierBestand = bestandLager99 = QStringLiteral("n.v.");
    }
}

// --- handlers -------------------------------------------------------------------

void TDataModuleMain::ZQueryMainBeforeInsert(Db::Dataset&) {
    ohneFehler([] {
        seiteZeigen(Hauptfenster, "PageCtrlMain", "TabSheetStammdaten");
        seiteZeigen(Hauptfenster, "PageCtrlStammdaten", "TabSheetArtikel");
        fokus(Hauptfenster, "DBEditArtikelnr");
    });
}

void TDataModuleMain::ZQueryMainNewRecord(Db::Dataset& DataSet) {
    ohneFehler([&] {
        DataSet.fieldByName(QStringLiteral("ARTIKEL_ANGELEGT")).setValue(QDate::currentDate().startOfDay());
        for (const char* feld : {"LAGERBESTAND", "MINDESTBESTAND", "BESTELLBESTAND", "MAXIMALBESTAND",
                                 "RABATT_AUFSCHLAG", "MINDESTBESTELLMENGE"})
            DataSet.fieldByName(QLatin1String(feld)).setValue(0);
        DataSet.fieldByName(QStringLiteral("VERPACKUNGSEINHEIT")).setValue(1.0);
    });
}

void TDataModuleMain::ZQueryMainAfterInsert(Db::Dataset&) {
    ohneFehler([] { artikelnummerSperren(false); });
}

void TDataModuleMain::ZQueryMainBeforePost(Db::Dataset& DataSet) {
    artikelNeuGespeichert = DataSet.state() == Db::State::Insert;
    Db::Field& nummer = DataSet.fieldByName(QStringLiteral("ARTIKELNUMMER"));
    const bool vomZaehler = nummer.asString().isEmpty();
    // Every check and refusal comes first, on values read without a lock, so
    // no message box waits while this save holds the settings row.
    if (vomZaehler) {
        if (!zaehlerstandLesbar()) ablehnen(meldung(550));
    } else {
        if (enthaeltUmlaut(nummer.asString())) ablehnen(meldung(551));
        if (DataSet.state() == Db::State::Insert && DataModMain_ArtikelnummerVorhanden()) ablehnen(meldung(9));
    }
    ohneFehler([&] {
        DataSet.fieldByName(QStringLiteral("ARTIKEL_GEAENDERT")).setValue(QDate::currentDate().startOfDay());
    });
    // The number is drawn last: the row is written right after this rule and
    // committed after the post, so the counter stays locked only that long.
    for (int versuch = 1;; ++versuch) {
        artikelSpeichern.beginnen(*ZConMain);
        try {
            if (vomZaehler) nummerZiehen(nummer);
            else zaehlerNachziehen(nummer.asString());
            return;
        } catch (const Db::DatabaseError& e) {
            const bool eigeneTransaktion = artikelSpeichern.eigeneTransaktion();
            artikelSpeichern.verwerfen();
            // Another workstation drew at the same moment: start over.
            if (e.kind() == Db::ErrorKind::Conflict && eigeneTransaktion && versuch < ZiehenVersuche) continue;
            Dlg::showError(e.kind() == Db::ErrorKind::LockTimeout ? e.message()
                                                                  : QString::fromUtf8(TextDatenbankfehler) + e.message());
            Db::abortOperation();
        } catch (...) {
            artikelSpeichern.verwerfen();
            throw;
        }
    }
}

Db::PostErrorAction TDataModuleMain::ZQueryMainPostError(Db::Dataset&, const Db::DatabaseError& E) {
    artikelSpeichern.verwerfen();
    Dlg::showError(QString::fromUtf8(TextDatenbankfehler) + E.message());
    return Db::PostErrorAction::Abort;
}

void TDataModuleMain::ZQueryMainAfterPost(Db::Dataset& DataSet) {
    try {
        artikelSpeichern.bestaetigen();
    } catch (const Db::DatabaseError& e) {
        // The database took nothing: show the list as it is stored.
        Dlg::showError(QString::fromUtf8(TextDatenbankfehler) + e.message());
        ohneFehler([&] { DataSet.refresh(); });
        return;
    }
    ohneFehler([] { USystemNeuLesen(); });
    ohneFehler([] { artikelnummerSperren(true); });
    ohneFehler([&] {
        nachschlagewertErgaenzen(ZTblGruppe, QStringLiteral("GRUPPE"),
                                 DataSet.fieldByName(QStringLiteral("GRUPPE")).asString());
    });
    ohneFehler([&] {
        nachschlagewertErgaenzen(ZTblMengeneinheit, QStringLiteral("MENGENEINHEIT"),
                                 DataSet.fieldByName(QStringLiteral("MENGENEINHEIT")).asString());
    });
    // A changed article re-reads only its own row, so saving takes the same
    // time on a list of any length; a new one needs the list re-read for its place.
    ohneFehler([this] { artikelNeuGespeichert ? ZQueryMain->refresh() : ZQueryMain->refreshRecord(); });
}

void TDataModuleMain::ZQueryMainAfterCancel(Db::Dataset&) {
    artikelSpeichern.verwerfen();
    ohneFehler([] { artikelnummerSperren(true); });
}

void TDataModuleMain::ZQueryMainBeforeDelete(Db::Dataset& DataSet) {
    artikelLoeschen.verwerfen();
    const Db::Field& bestand = DataSet.fieldByName(QStringLiteral("LAGERBESTAND"));
    if (!bestand.isNull() && bestand.asFloat() > 0) ablehnen(QString::fromUtf8(TextBestandVorhanden));
    const QString nummer = DataSet.fieldByName(QStringLiteral("ARTIKELNUMMER")).asString();
    try {
        // Stays open for the delete of the article row itself, which follows
        // this rule; ZQueryMainAfterDelete commits, ZQueryMainDeleteError undoes.
        artikelLoeschen.beginnen(*ZConMain);
        TAusleihe<Db::Query> q(ZQueryVar2, ZConMain);
        int p = 0;
        for (const char* sql : AbhaengigeLoeschungen) {
            q->setSql(QLatin1String(sql));
            q->setParam(QStringLiteral("P%1").arg(++p), nummer);
            q->execSql();
        }
    } catch (const Db::DatabaseError&) {
        artikelLoeschen.verwerfen();
        Dlg::showError(QString::fromUtf8(TextDetailsNichtGeloescht));
        Db::abortOperation();
    }
}

Db::PostErrorAction TDataModuleMain::ZQueryMainDeleteError(Db::Dataset&, const Db::DatabaseError& E) {
    artikelLoeschen.verwerfen();
    Dlg::showError(QString::fromUtf8(TextDatenbankfehler) + E.message());
    return Db::PostErrorAction::Abort;
}

void TDataModuleMain::ZQueryMainAfterDelete(Db::Dataset& DataSet) {
    try {
        artikelLoeschen.bestaetigen();
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(QString::fromUtf8(TextDatenbankfehler) + e.message());
        ohneFehler([&] { DataSet.refresh(); });
        return;
    }
    ohneFehler([this] {
        ZTblLagerorte->close();
        ZTblLagerorte->open();
    });
    for (Db::Dataset* ds : std::initializer_list<Db::Dataset*>{ZQueryZugLieferanten, ZQueryWareneingaenge,
                                                               ZQueryWarenausgaenge, ZQueryWarenumbuchungen,
                                                               ZQueryQuickBuch})
        ohneFehler([ds] { neuLesen(ds); });
}

void TDataModuleMain::ZQueryMainAfterScroll(Db::Dataset& DataSet) {
    if (!UAngemeldetesFenster(QLatin1String(Hauptfenster))) return;
    try {
        textSetzen(Hauptfenster, "PanStatus", QStringLiteral("Artikel ") + QString::number(DataSet.recNo()));
        if (seiteGezeigt(Hauptfenster, "PageCtrlArtikelWeitereSeiten", "TabSheetStatistik")) {
            if (Hauptfenster_StatistikBerechnen) Hauptfenster_StatistikBerechnen();
        } else {
            statistikVerbergen(true);
        }
    } catch (...) {
        ohneFehler([] { statistikVerbergen(false); });
    }
}

void TDataModuleMain::DataSrcMainDataChange(Db::DataSource&, Db::Field*) {
    if (!ZQueryMain->active() || !UAngemeldetesFenster(QLatin1String(Hauptfenster))) return;
    const Db::Dataset& ds = *ZQueryMain;
    ohneFehler([&] {
        // The tool tip shows the whole description where the edit cuts it off.
        hinweisSetzen(Hauptfenster, "DBEditArtikelbez", ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG1")).asString());
        hinweisSetzen(Hauptfenster, "DBEditArtikelbez2", ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG2")).asString());
        hinweisSetzen(Hauptfenster, "DBEditArtikelbez3", ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG3")).asString());
    });
    ohneFehler([&] { bestandsfarbenSetzen(ds); });
    ohneFehler([&] {
        QString frei, lager99;
        UFreierLagerbestand(ds.isEmpty() ? QString() : ds.fieldByName(QStringLiteral("ARTIKELNUMMER")).asString(),
                            frei, lager99);
        textSetzen(Hauptfenster, "LblLagerorteTitel",
                   QStringLiteral("Artikel-Lagerorte (Freier Lagerbestand: ") + frei + QStringLiteral(")"));
    });
}

// --- binding ----------------------------------------------------------------------

void TDataModuleMain::tabellenregelnVerbinden() {
    using std::bind_front;
    using T = TDataModuleMain;
    Db::Query* m = ZQueryMain;
    m->BeforeInsert = bind_front(&T::ZQueryMainBeforeInsert, this);
    m->OnNewRecord = bind_front(&T::ZQueryMainNewRecord, this);
    m->AfterInsert = bind_front(&T::ZQueryMainAfterInsert, this);
    m->BeforePost = bind_front(&T::ZQueryMainBeforePost, this);
    m->OnPostError = bind_front(&T::ZQueryMainPostError, this);
    m->AfterPost = bind_front(&T::ZQueryMainAfterPost, this);
    m->AfterCancel = bind_front(&T::ZQueryMainAfterCancel, this);
    m->BeforeDelete = bind_front(&T::ZQueryMainBeforeDelete, this);
    m->OnDeleteError = bind_front(&T::ZQueryMainDeleteError, this);
    m->AfterDelete = bind_front(&T::ZQueryMainAfterDelete, this);
    m->AfterScroll = bind_front(&T::ZQueryMainAfterScroll, this);
    DataSrcMain->OnDataChange = bind_front(&T::DataSrcMainDataChange, this);

    Db::Query* l = ZQueryLager;
    l->BeforeInsert = bind_front(&T::ZQueryLagerBeforeInsert, this);
    l->AfterInsert = bind_front(&T::ZQueryLagerAfterInsert, this);
    l->BeforePost = bind_front(&T::ZQueryLagerBeforePost, this);
    l->AfterPost = bind_front(&T::ZQueryLagerAfterPost, this);
    l->AfterCancel = bind_front(&T::ZQueryLagerAfterCancel, this);
    l->BeforeDelete = bind_front(&T::ZQueryLagerBeforeDelete, this);
    l->AfterScroll = bind_front(&T::ZQueryLagerAfterScroll, this);
    DataSrcLagerortZUgArtikel->OnDataChange = bind_front(&T::DataSrcLagerortZUgArtikelDataChange, this);

    Db::Query* s = ZQueryLieferanten;
    s->BeforeInsert = bind_front(&T::ZQueryLieferantenBeforeInsert, this);
    s->AfterInsert = bind_front(&T::ZQueryLieferantenAfterInsert, this);
    s->BeforePost = bind_front(&T::ZQueryLieferantenBeforePost, this);
    s->OnPostError = bind_front(&T::ZQueryLieferantenPostError, this);
    s->AfterPost = bind_front(&T::ZQueryLieferantenAfterPost, this);
    s->AfterCancel = bind_front(&T::ZQueryLieferantenAfterCancel, this);
    s->AfterScroll = bind_front(&T::ZQueryLieferantenAfterScroll, this);

    ZQueryBilder->BeforeInsert = bind_front(&T::ZQueryBilderBeforeInsert, this);
    ZQueryBilder->AfterScroll = bind_front(&T::ZQueryBilderAfterScroll, this);
    DataSrcBilder->OnDataChange = bind_front(&T::DataSrcBilderDataChange, this);
    ZQueryDokumente->BeforeInsert = bind_front(&T::ZQueryDokumenteBeforeInsert, this);
    ZQueryScannerImport->BeforeInsert = bind_front(&T::ZQueryScannerImportBeforeInsert, this);
    ZQueryInventur->BeforeInsert = bind_front(&T::ZQueryInventurBeforeInsert, this);
    ZQueryPrvBestell->BeforeInsert = bind_front(&T::ZQueryPrvBestellBeforeInsert, this);
    DataSrcWareneingaenge->OnDataChange = bind_front(&T::DataSrcWareneingaengeDataChange, this);
    DataSrcWarenausgaenge->OnDataChange = bind_front(&T::DataSrcWarenausgaengeDataChange, this);
    DataSrcWarenumbuchungen->OnDataChange = bind_front(&T::DataSrcWarenumbuchungenDataChange, this);
    ZQueryMainStckliste->AfterScroll = bind_front(&T::ZQueryMainStcklisteAfterScroll, this);
}
