#include "ArtikelRegeln.h"
#include "text/GermanFormat.h"
#include "ArtikelSicht.h"

#include "datamodule/DataModuleMain.h"
#include "datamodule/DatenmodulRegelnHilfen.h"
#include "datamodule/Tabellenregeln.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungen.h"
#include "routines/Lesemodus.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"

#include "dialogs/Dialogs.h"

#include <QDateTime>
#include <memory>
#include <optional>

using namespace Regeln;

QString BildEinfuegenGesperrt = QStringLiteral("J");
QString DokumentEinfuegenGesperrt = QStringLiteral("J");
QString NeuerBildpfad;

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
    "DELETE FROM Lagerorte WHERE (ARTIKELNUMMER = :P1)",
    "DELETE FROM ZugLiefer WHERE (ARTIKELNUMMER = :P2)",
    "DELETE FROM Eingang WHERE (ARTIKELNUMMER = :P3)",
    "DELETE FROM Ausgang WHERE (ARTIKELNUMMER = :P4)",
    "DELETE FROM Umbuch WHERE (ARTIKELNUMMER = :P5)",
    "DELETE FROM Quikbuch WHERE (ARTIKELNUMMER = :P6)",
    "DELETE FROM Bilder WHERE (ARTIKELNUMMER = :P7)",
    "DELETE FROM Dokumente WHERE (ARTIKELNUMMER = :P8)",
};

TArtikelSicht* sicht() { return TEreignisse::instanz().sicht<TArtikelSicht>(); }

void artikelnummerSperren(bool nurLesen) {
    if (auto* s = sicht()) s->artikelnummerSperren(nurLesen, QString::fromUtf8(HinweisArtikelnummer));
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

QString zahlText(double wert) { return German::number(wert); }

// Adds a non-empty value to its look-up table (see UNachschlagewertErgaenzen).
void nachschlagewertErgaenzen(Db::Table* tabelle, const QString& spalte, const QString& wert) {
    if (!wert.isEmpty()) UNachschlagewertErgaenzen(*tabelle, spalte, wert);
}

void neuLesen(Db::Dataset* ds) {
    if (ds->active()) ds->refresh();
}

void bestandsfarbenSetzen(TArtikelSicht& s, const Db::Dataset& ds) {
    const Db::Field& bestand = ds.fieldByName(QStringLiteral("LAGERBESTAND"));
    const Db::Field& mindest = ds.fieldByName(QStringLiteral("MINDESTBESTAND"));
    if (!bestand.isNull() && bestand.asFloat() < 0) {
        s.bestandsfarbenSetzen(Qt::red, Qt::red, Qt::black);
    } else if (!bestand.isNull() && !mindest.isNull() && bestand.asFloat() < mindest.asFloat()) {
        s.bestandsfarbenSetzen(Qt::yellow, Qt::yellow, Qt::black);
    } else {
        QColor hintergrund, schrift;
        infozeileFarben(hintergrund, schrift);
        s.bestandsfarbenSetzen(windowsFarbe(0xF0CAA6) /* sky blue */, hintergrund, schrift);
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

// Draws the number of a new article inside the save's commit unit; a refusal
// rolls the unit back before its message is shown.
void nummerZiehen(Db::Field& nummer) {
    Db::Connection& con = *DataModuleMain->ZConMain;
    const GezogeneNummer gezogen = UZaehlerZiehen(con, Zaehler::Artikelnummer, [](qint64 kandidat) {
        return artikelnummerVergeben(QString::number(kandidat));
    });
    switch (gezogen.ergebnis) {
    case GezogeneNummer::Ergebnis::Gezogen: nummer.setAsString(QString::number(gezogen.nummer)); return;
    case GezogeneNummer::Ergebnis::ZaehlerLeer: ablehnen(meldung(550));
    case GezogeneNummer::Ergebnis::KeineFreieNummer: ablehnen(meldung(9));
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

void datenbankfehlerZeigen(const Db::DatabaseError& e) {
    // A lock wait that ran out has its own clear text.
    Dlg::showError(e.kind() == Db::ErrorKind::LockTimeout ? e.message()
                                                          : QString::fromUtf8(TextDatenbankfehler) + e.message());
}

class TArtikelRegeln : public TArtikelTabellenregeln {
public:
    void vorEinfuegen(Db::Dataset&) override {
        ohneFehler([] {
            if (auto* s = sicht()) s->artikelseiteZeigen();
        });
    }

    void neuerSatz(Db::Dataset& DataSet) override {
        ohneFehler([&] {
            DataSet.fieldByName(QStringLiteral("ARTIKEL_ANGELEGT")).setValue(QDate::currentDate().startOfDay());
            for (const char* feld : {"LAGERBESTAND", "MINDESTBESTAND", "BESTELLBESTAND", "MAXIMALBESTAND",
                                     "RABATT_AUFSCHLAG", "MINDESTBESTELLMENGE"})
                DataSet.fieldByName(QLatin1String(feld)).setValue(0);
            DataSet.fieldByName(QStringLiteral("VERPACKUNGSEINHEIT")).setValue(1.0);
        });
    }

    void nachEinfuegen(Db::Dataset&) override {
        ohneFehler([] { artikelnummerSperren(false); });
    }

    // Inside the save's commit unit: the checks, then the number from the
    // counter (drawn last, right before the row is written) or the counter
    // moved along by a typed number. A conflict with another workstation's
    // draw runs the unit again.
    void vorSpeichern(Db::Dataset& DataSet) override {
        // Without the right nothing is written, whatever led to the save.
        if (StammdatenAendernGesperrt) Db::refuseOperation([] { Dlg::showInformation(UStammdatenKeinRechtText()); });
        m_neuGespeichert = DataSet.state() == Db::State::Insert;
        Db::Field& nummer = DataSet.fieldByName(QStringLiteral("ARTIKELNUMMER"));
        const bool vomZaehler = nummer.asString().isEmpty();
        // An empty or unusable counter refuses in the draw (message 550): no
        // query stands between the start of the unit and the counter's lock,
        // which keeps conflicts with other workstations' draws rare.
        if (!vomZaehler) {
            if (enthaeltUmlaut(nummer.asString())) ablehnen(meldung(551));
            if (DataSet.state() == Db::State::Insert && DataModMain_ArtikelnummerVorhanden()) ablehnen(meldung(9));
        }
        ohneFehler([&] {
            DataSet.fieldByName(QStringLiteral("ARTIKEL_GEAENDERT")).setValue(QDate::currentDate().startOfDay());
        });
        if (vomZaehler) nummerZiehen(nummer);
        else zaehlerNachziehen(nummer.asString());
    }

    Db::PostErrorAction speicherfehler(Db::Dataset&, const Db::DatabaseError& E) override {
        datenbankfehlerZeigen(E);
        return Db::PostErrorAction::Abort;
    }

    void nachSpeichern(Db::Dataset& DataSet) override {
        ohneFehler([] { USystemNeuLesen(); });
        ohneFehler([] { artikelnummerSperren(true); });
        ohneFehler([&] {
            nachschlagewertErgaenzen(DataModuleMain->ZTblGruppe, QStringLiteral("GRUPPE"),
                                     DataSet.fieldByName(QStringLiteral("GRUPPE")).asString());
        });
        ohneFehler([&] {
            nachschlagewertErgaenzen(DataModuleMain->ZTblMengeneinheit, QStringLiteral("MENGENEINHEIT"),
                                     DataSet.fieldByName(QStringLiteral("MENGENEINHEIT")).asString());
        });
        // A changed article re-reads only its own row, so saving takes the same
        // time on a list of any length; a new one needs the list re-read for its place.
        ohneFehler([&] { m_neuGespeichert ? DataSet.refresh() : DataSet.refreshRecord(); });
    }

    void nachAbbruch(Db::Dataset&) override {
        ohneFehler([] { artikelnummerSperren(true); });
    }

    // Inside the delete's commit unit: the stock check, then the article's
    // rows in the other tables; the article row itself follows in the unit.
    void vorLoeschen(Db::Dataset& DataSet) override {
        const Db::Field& bestand = DataSet.fieldByName(QStringLiteral("LAGERBESTAND"));
        if (!bestand.isNull() && bestand.asFloat() > 0) ablehnen(QString::fromUtf8(TextBestandVorhanden));
        const QString nummer = DataSet.fieldByName(QStringLiteral("ARTIKELNUMMER")).asString();
        try {
            TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
            int p = 0;
            for (const char* sql : AbhaengigeLoeschungen) {
                q->setSql(QLatin1String(sql));
                q->setParam(QStringLiteral("P%1").arg(++p), nummer);
                q->execSql();
            }
        } catch (const Db::DatabaseError& e) {
            if (e.kind() == Db::ErrorKind::Conflict) throw; // the unit runs again
            Db::refuseOperation([] { Dlg::showError(QString::fromUtf8(TextDetailsNichtGeloescht)); });
        }
    }

    Db::PostErrorAction loeschfehler(Db::Dataset&, const Db::DatabaseError& E) override {
        Dlg::showError(QString::fromUtf8(TextDatenbankfehler) + E.message());
        return Db::PostErrorAction::Abort;
    }

    void nachLoeschen(Db::Dataset&) override {
        TDataModuleMain& dm = *DataModuleMain;
        ohneFehler([&] {
            dm.ZTblLagerorte->close();
            dm.ZTblLagerorte->open();
        });
        for (Db::Dataset* ds : std::initializer_list<Db::Dataset*>{dm.ZQueryZugLieferanten, dm.ZQueryWareneingaenge,
                                                                   dm.ZQueryWarenausgaenge, dm.ZQueryWarenumbuchungen,
                                                                   dm.ZQueryQuickBuch})
            ohneFehler([ds] { neuLesen(ds); });
    }

    void nachBlaettern(Db::Dataset& DataSet) override {
        TArtikelSicht* s = sicht();
        if (!s) return;
        try {
            s->statusSetzen(QStringLiteral("Artikel ") + QString::number(DataSet.recNo()));
            if (s->statistikseiteGezeigt()) emit TEreignisse::instanz().artikelstatistikVeraltet();
            else s->statistikVerbergen(true);
        } catch (...) {
            ohneFehler([s] { s->statistikVerbergen(false); });
        }
    }

    void datenGeaendert(Db::DataSource& quelle, Db::Field*) override {
        TArtikelSicht* s = sicht();
        if (!s || !quelle.dataSet() || !quelle.dataSet()->active()) return;
        const Db::Dataset& ds = *quelle.dataSet();
        ohneFehler([&] {
            // The tool tip shows the whole description where the edit cuts it off.
            s->bezeichnungenHinweisen(ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG1")).asString(),
                                      ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG2")).asString(),
                                      ds.fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG3")).asString());
        });
        ohneFehler([&] { bestandsfarbenSetzen(*s, ds); });
        ohneFehler([&] {
            QString frei, lager99;
            UFreierLagerbestand(ds.isEmpty() ? QString() : ds.fieldByName(QStringLiteral("ARTIKELNUMMER")).asString(),
                                frei, lager99);
            s->lagerorteTitelSetzen(QStringLiteral("Artikel-Lagerorte (Freier Lagerbestand: ") + frei +
                                    QStringLiteral(")"));
        });
    }

    void bilderVorEinfuegen(Db::Dataset&) override {
        if (BildEinfuegenGesperrt == QLatin1String("J")) Db::abortOperation();
    }

    void bilderDatenGeaendert(Db::DataSource& quelle, Db::Field*) override {
        TArtikelSicht* s = sicht();
        if (BildEinfuegenGesperrt != QLatin1String("J") || !s) return;
        const Db::Dataset* bilder = quelle.dataSet();
        try {
            if (s->bildseiteGezeigt() && bilder && bilder->active() && !bilder->isEmpty() &&
                s->bildLaden(bilder->fieldByName(QStringLiteral("BILDPFAD")).asString()))
                return;
        } catch (...) {
        }
        ohneFehler([s] {
            s->bildLeeren();
            NeuerBildpfad.clear();
        });
    }

    void dokumenteVorEinfuegen(Db::Dataset&) override {
        if (DokumentEinfuegenGesperrt == QLatin1String("J")) Db::abortOperation();
    }

    void bewegungslisteGeaendert(Bewegungsliste liste, Db::DataSource& quelle) override {
        TArtikelSicht* s = sicht();
        if (!s) return;
        ohneFehler([&] {
            const Db::Dataset* ds = quelle.dataSet();
            const auto knopf = liste == Bewegungsliste::Wareneingaenge   ? TArtikelSicht::Druckknopf::Eingang
                               : liste == Bewegungsliste::Warenausgaenge ? TArtikelSicht::Druckknopf::Ausgang
                                                                         : TArtikelSicht::Druckknopf::Umbuchung;
            s->druckknopfFreigeben(knopf, ds && ds->active() && !ds->isEmpty());
        });
    }

private:
    // A new article moves to its place in the list; a changed one is re-read alone.
    bool m_neuGespeichert = false;
};

} // namespace

void ArtikelRegelnAnmelden() { UTabellenregeln().artikel = std::make_unique<TArtikelRegeln>(); }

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
