// The variables and fields the report callbacks add for particular projects.
#include "ReportSteuerungLiLab.h"

#include "routines/Einstellungen.h"
#include "routines/UtilityTabellen.h"
#include "text/GermanFormat.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cmath>

// These values outlive a single job. The callbacks below advance them but do not set them back, so
// whoever starts a job has to. After a complete journal job, for example, MehrTabWelcheTabelle is
// left at "2", and a second job without a reset would begin with the transfers.
int EtikettenZaehler = 0;
QString StuecklisteMenge;
QString MehrTabWelcheTabelle = QStringLiteral("0");
bool MehrTabTabellenwechsel = false;

namespace {

constexpr int kMaxWert = 64000;

// A number column as text; `sonst` when it holds no readable number.
QString zahlText(const Db::Field* f, const QString& sonst)
{
    // A column missing from the result is treated like a NULL one, so callers can pass findField's
    // result unchecked.
    if (!f || f->isNull()) return sonst;
    bool ok = false;
    const double wert = f->value().toDouble(&ok);
    if (!ok) {
        // Text such as "12,5" fails the plain conversion above because of its comma, and is then
        // left to the German reader. Both paths end in German::number, so the printed form does
        // not depend on the column's type.
        const std::optional<double> deutsch = German::toNumber(f->asString());
        if (!deutsch) return sonst;
        return German::number(*deutsch);
    }
    return German::number(wert);
}

QString text(const Db::Dataset& ds, const char* spalte)
{
    // An unknown column yields an empty text instead of an error, so a result lacking one of the
    // columns still prints.
    const Db::Field* f = ds.findField(QLatin1String(spalte));
    return f ? f->asString() : QString();
}

// The value of a date column as text; empty when it cannot be read.
QString datumText(const Db::Field* f)
{
    if (!f || f->isNull()) return {};
    const QVariant wert = f->value();
    // Real date types pass at once. Any other type has to parse as a German date first, and the
    // text returned is still the field's own, not a reformatted one.
    if (wert.typeId() != QMetaType::QDate && wert.typeId() != QMetaType::QDateTime && !German::toDateTime(f->asString()).isValid())
        return {};
    return f->asString();
}

// Every column of the dataset's current row as a variable, cut to 64000 characters.
void spaltenAlsVariablen(Report::ListLabel& job, const Db::Dataset& ds)
{
    // Without a current row the variables are still declared, with empty texts, so a layout that
    // uses the names continues to find them.
    const bool aufSatz = ds.active() && !ds.isEmpty();
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Db::Field& f = *ds.field(i);
        job.LlDefineVariable(f.fieldName(), aufSatz ? f.asString().left(kMaxWert) : QString());
    }
}

} // namespace

// --- DBL14_1: page variables ----------------------------------------------------

void TReportSteuerungLiLab::DBl14_1AutoDefineNewPage(Report::DbListLabel& sender, bool)
{
    // The project is recognised by its exact name, letter case included.
    const QString projekt = DBL14_1->AutoDesignerFile;
    // The four LagerW* projects share one set of variables. A project not named in this chain gets
    // nothing added, so a new layout with its own variables needs a branch here.
    if (projekt == QLatin1String("Sachbearbeiter.lst")) sachbearbeiterVariablen(sender);
    else if (projekt == QLatin1String("SerChargeHaltbar.lst")) vorwarnzeitVariable(sender);
    else if (projekt == QLatin1String("LagerWE.lst") || projekt == QLatin1String("LagerWA.lst") ||
             projekt == QLatin1String("LagerWUE.lst") || projekt == QLatin1String("LagerWUA.lst"))
        lagerVariablen(sender);
    else if (projekt == QLatin1String("LiefLief.lst")) lieferantenVariablen(sender);
    else if (projekt == QLatin1String("Stcklst.lst")) fertigteilVariablen(sender);
}

void TReportSteuerungLiLab::sachbearbeiterVariablen(Report::ListLabel& job)
{
    // This empties the job's variable buffer, so it has to come before the first declaration.
    // Called later, it would discard what was already declared.
    job.LlDefineVariableStart();
    // While a settings view is registered, its text takes precedence over the stored system value.
    // All ten variables are declared either way, each cut to 30 characters.
    const auto* einstellungen = TEreignisse::instanz().sicht<TReportEinstellungenSicht>();
    for (int k = 1; k <= 10; ++k) {
        const QString name = einstellungen ? einstellungen->sachbearbeiterText(k)
                                           : USystemWert(QStringLiteral("SACHBEARBEITER%1").arg(k)).toString();
        job.LlDefineVariable(QStringLiteral("Sachbearbeiter%1").arg(k), name.left(30));
    }
}

void TReportSteuerungLiLab::vorwarnzeitVariable(Report::ListLabel& job)
{
    job.LlDefineVariableStart();
    const auto* einstellungen = TEreignisse::instanz().sicht<TReportEinstellungenSicht>();
    const QString text = einstellungen ? einstellungen->vorwarnzeitText()
                                       : USystemWert(QStringLiteral("ARTIKELHALTBARKEIT_VORLAUF_TAGE")).toString();
    bool ok = false;
    // Only a whole number counts: " 30 " gives 30, while an empty text or "14,5" gives 0.
    const int tage = text.trimmed().toInt(&ok);
    job.LlDefineVariable(QStringLiteral("Vorwarnzeit"), QString::number(ok ? tage : 0));
}

void TReportSteuerungLiLab::lagerVariablen(Report::ListLabel& job)
{
    job.LlDefineVariableStart();
    const Db::Query* lager = m_daten.ZQueryLager;
    // All four variables depend on this one check. With the list absent, closed or empty, the
    // layout gets "0" for the number and empty texts for the rest.
    const bool aufSatz = lager && lager->active() && !lager->isEmpty();
    const Db::Field* nummer = aufSatz ? lager->findField(QStringLiteral("LAGER")) : nullptr;
    // A NULL number is also printed as "0", so in the layout it cannot be told apart from a real
    // location number 0.
    job.LlDefineVariable(QStringLiteral("Lager"), nummer && !nummer->isNull() ? QString::number(nummer->asInteger())
                                                                              : QStringLiteral("0"));
    job.LlDefineVariable(QStringLiteral("Lagerort"), aufSatz ? text(*lager, "LAGERORT") : QString());
    job.LlDefineVariable(QStringLiteral("Lagerortbeschreibung"), aufSatz ? text(*lager, "LAGERORTBESCHREIBUNG") : QString());
    job.LlDefineVariable(QStringLiteral("Lagerorttyp"), aufSatz ? text(*lager, "LAGERORTTYP") : QString());
}

void TReportSteuerungLiLab::lieferantenVariablen(Report::ListLabel& job)
{
    job.LlDefineVariableStart();
    // The variables carry the column names of the supplier list itself, so renaming a column in
    // its SQL also renames it for the layout.
    if (m_daten.ZQueryLieferanten) spaltenAlsVariablen(job, *m_daten.ZQueryLieferanten);
}

// The finished part of "Stcklst.lst": the current row of the report query's
// master; without a row in Stammdaten "Ohne", zeros and empty texts.
void TReportSteuerungLiLab::fertigteilVariablen(Report::ListLabel& job)
{
    // The initial values are what prints when no article is found. The assignment from the query
    // row below fills the members by position, so their order here must match the order of the
    // values there.
    struct Werte {
        QString nummer = QStringLiteral("Ohne"), b1, b2, b3, gruppe, einheit;
        QString ek = QStringLiteral("0"), vk = QStringLiteral("0"), ek2 = QStringLiteral("0"), vk2 = QStringLiteral("0");
        QString bestand = QStringLiteral("0"), letzterWe, frei1, frei2, verpackung = QStringLiteral("0");
    } w;
    QString artikel;
    // The article number comes from the master of the report query, not from its own rows, which
    // are the components. With no master row the number stays empty and the lookup still runs with
    // it.
    if (Db::DataSource* master = m_daten.ZROQueryDrucken ? m_daten.ZROQueryDrucken->masterSource() : nullptr)
        if (Db::Dataset* ds = master->dataSet(); ds && ds->active() && !ds->isEmpty())
            artikel = text(*ds, "ARTIKELNUMMER");
    // The lambda captures by reference and reads the values when it is called, so the same code
    // serves the success path and the error path. StuecklisteMenge is the one value that comes
    // from the shared state and not from the article row.
    auto deklarieren = [&] {
        const std::pair<const char*, const QString*> variablen[] = {
            {"F_Artikelnummer", &w.nummer}, {"F_Artikelbezeichnung1", &w.b1}, {"F_Artikelbezeichnung2", &w.b2}, {"F_Artikelbezeichnung3", &w.b3}, {"F_Gruppe", &w.gruppe}, {"F_Mengeneinheit", &w.einheit}, {"F_EKEuro", &w.ek}, {"F_VKEuro", &w.vk}, {"F_EK2W", &w.ek2}, {"F_VK2W", &w.vk2}, {"F_Lagerbestand", &w.bestand}, {"F_LetzterWE", &w.letzterWe}, {"F_Freifeld1", &w.frei1}, {"F_Freifeld2", &w.frei2}, {"F_BenoetigteMenge", &StuecklisteMenge}, {"F_Verpackungseinheit", &w.verpackung}};
        for (const auto& [name, wert] : variablen) job.LlDefineVariable(QLatin1String(name), *wert);
    };
    // The scratch query is borrowed for this scope only and shared with the other lookups, so
    // everything needed from the row is copied into strings before the function ends.
    TAusleihe<Db::Query> q(m_daten.ZQueryVar2, m_daten.ZConMain);
    try {
        q->setSql(QStringLiteral("SELECT ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
                                 "GRUPPE, MENGENEINHEIT, EK_EURO, VK_EURO, EK_2W, VK_2W, LAGERBESTAND, "
                                 "VERPACKUNGSEINHEIT, LETZTER_WE, FREIFELD1, FREIFELD2 FROM Stammdaten WHERE :P1 = "
                                 "ARTIKELNUMMER"));
        q->setParam(QStringLiteral("P1"), artikel);
        q->open();
        if (!q->isEmpty()) {
            const Db::Query& r = *q;
            // A found article whose packaging unit holds no readable number gets "1", whereas a
            // missing article keeps "0" from the initial values. The prices and the stock fall
            // back to "0" in both cases.
            w = {text(r, "ARTIKELNUMMER"), text(r, "ARTIKELBEZEICHNUNG1"), text(r, "ARTIKELBEZEICHNUNG2"),
                 text(r, "ARTIKELBEZEICHNUNG3"), text(r, "GRUPPE"), text(r, "MENGENEINHEIT"),
                 zahlText(r.findField(QStringLiteral("EK_EURO")), QStringLiteral("0")),
                 zahlText(r.findField(QStringLiteral("VK_EURO")), QStringLiteral("0")),
                 zahlText(r.findField(QStringLiteral("EK_2W")), QStringLiteral("0")),
                 zahlText(r.findField(QStringLiteral("VK_2W")), QStringLiteral("0")),
                 zahlText(r.findField(QStringLiteral("LAGERBESTAND")), QStringLiteral("0")),
                 datumText(r.findField(QStringLiteral("LETZTER_WE"))), text(r, "FREIFELD1"), text(r, "FREIFELD2"),
                 zahlText(r.findField(QStringLiteral("VERPACKUNGSEINHEIT")), QStringLiteral("1"))};
        }
    } catch (...) {
        // The variables are declared with what was read; the error goes on to the kit.
        q->close();
        // Declaring before the rethrow gives the layout its full set of variables even when the
        // lookup failed.
        deklarieren();
        throw;
    }
    q->close();
    deklarieren();
}

// --- DBL14_1: line fields ---------------------------------------------------------

void TReportSteuerungLiLab::DBL14_1AutoDefineNewLine(Report::DbListLabel& sender, bool)
{
    // These fields are added for every printed line, so both branches run one lookup query per
    // line.
    const QString projekt = DBL14_1->AutoDesignerFile;
    if (projekt == QLatin1String("Stcklst.lst")) komponentenbestandFeld(sender);
    else if (projekt == QLatin1String("WarenagKd.lst")) kundenFelder(sender);
}

// The stock of the current component at its own location; 0 without a row there.
void TReportSteuerungLiLab::komponentenbestandFeld(Report::ListLabel& job)
{
    QString bestand = QStringLiteral("0");
    const Db::Query& zeile = *m_daten.ZROQueryDrucken;
    TAusleihe<Db::Query> q(m_daten.ZQueryVar2, m_daten.ZConMain);
    try {
        q->setSql(QStringLiteral("SELECT ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND FROM Lagerorte WHERE (:P1 = "
                                 "ARTIKELNUMMER) and (:P2 = LAGER) and (:P3 = LAGERORT)"));
        const Db::Field* lager = zeile.findField(QStringLiteral("KOMP_LAGER"));
        q->setParam(QStringLiteral("P1"), text(zeile, "KOMP_ARTNUMMER"));
        // A NULL location number is passed on as NULL. The SQL comparison with it is then never
        // true, no row comes back, and the stock stays "0".
        q->setParam(QStringLiteral("P2"), lager && !lager->isNull() ? QVariant(lager->asInteger()) : QVariant());
        q->setParam(QStringLiteral("P3"), text(zeile, "KOMP_LAGERORT"));
        q->open();
        if (!q->isEmpty()) bestand = zahlText(q->findField(QStringLiteral("LAGERORTBESTAND")), QStringLiteral("0"));
    } catch (...) {
        // The field is declared on the error path too, so the line has its stock column before the
        // exception leaves.
        job.LlDefineField(QStringLiteral("@Art_Lagerortbestand"), bestand);
        throw;
    }
    job.LlDefineField(QStringLiteral("@Art_Lagerortbestand"), bestand);
}

// The customer of the current goods issue, only while the customer module
// (and so its database) exists.
void TReportSteuerungLiLab::kundenFelder(Report::ListLabel& job)
{
    // The connection is asked for on each line instead of being kept, because it exists only as
    // long as the customer module does. The function object is tested first, since calling an
    // empty one would throw. Without a connection no customer field is declared at all.
    Db::Connection* kunden = m_daten.ZConKundeMain ? m_daten.ZConKundeMain() : nullptr;
    if (!kunden) return;
    static const char* const spalten[] = {"NAME", "NAME2", "NAME3", "PLZ", "ORT", "STRASSE", "FREIFELD1", "FREIFELD2", "FREIFELD3"};
    // Only the name has a substitute text, and the other columns come out empty when no customer
    // matches. A customer that is found overwrites all nine entries, so an empty name in the
    // database prints as empty, not as this text.
    QHash<QString, QString> werte{{QStringLiteral("NAME"), QStringLiteral("Ohne Kundenzuordnung")}};
    auto deklarieren = [&] {
        const std::pair<const char*, const char*> felder[] = {
            {"@Kundenname", "NAME"}, {"@Kundenname2", "NAME2"}, {"@Kundenname3", "NAME3"}, {"@Ort", "ORT"}, {"@Plz", "PLZ"}, {"@Strasse", "STRASSE"}, {"@Freifeld1", "FREIFELD1"}, {"@Freifeld2", "FREIFELD2"}, {"@Freifeld3", "FREIFELD3"}};
        for (const auto& [feld, spalte] : felder) job.LlDefineField(QLatin1String(feld), werte.value(QLatin1String(spalte)));
    };
    // Unlike the other lookups, this one places the scratch query on the customer connection,
    // because the table Kunden is read from there.
    TAusleihe<Db::Query> q(m_daten.ZQueryVar2, kunden);
    try {
        q->setSql(QStringLiteral("SELECT NAME, NAME2, NAME3, PLZ, ORT, STRASSE, FREIFELD1, FREIFELD2, FREIFELD3 FROM "
                                 "Kunden WHERE :P1 = KDNR"));
        q->setParam(QStringLiteral("P1"), text(*m_daten.ZROQueryDrucken, "KUNDENNUMMER"));
        q->open();
        if (!q->isEmpty())
            for (const char* spalte : spalten) werte.insert(QLatin1String(spalte), text(*q, spalte));
        q->close();
    } catch (...) {
        deklarieren();
        throw;
    }
    deklarieren();
}

// --- L14_E: labels ------------------------------------------------------------------

void TReportSteuerungLiLab::L14_EDefineVariables(Report::ListLabel& sender, int, bool isDesignMode,
                                                 int& progressInPerc, bool& isLastRecord, int& eventResult)
{
    Db::Query& q = *m_daten.ZROQueryDrucken;
    // The columns are declared before the design-mode check, so the designer offers them as well.
    for (int i = 0; i < q.fieldCount(); ++i) sender.LlDefineVariableFromTField(*q.field(i));
    if (isDesignMode) return;
    const int anzahlSaetze = q.active() ? q.recordCount() : 0;
    if (anzahlSaetze <= 0) {
        // Nothing to label: the job ends before its first label.
        isLastRecord = true;
        eventResult = Report::NoRecord;
        return;
    }
    // Progress follows the position in the query, not the label count: record 3 of 8 gives 37.5,
    // rounded to 38.
    progressInPerc = int(std::lround(double(q.recNo()) / anzahlSaetze * 100));
    // The label is counted before the comparison below, so the current one is included. With a
    // count of 3, the third call finds 3 <= 3 and ends the job. A count of 0 still produces one
    // label.
    ++EtikettenZaehler;
    bool ok = false;
    const int anzahl = MEditAnzahlEtiketten->text().trimmed().toInt(&ok);
    // A count that is not a whole number ends the job after this label.
    if (!ok || anzahl <= EtikettenZaehler) isLastRecord = true;
}

// --- L14_MehrTab: the three journals in turn ----------------------------------------------

void TReportSteuerungLiLab::L14_MehrTabDefineVariables(Report::ListLabel& sender, int, bool isDesignMode, int&, bool&,
                                                       int&)
{
    // This is sample text for the designer. In a print run this callback declares nothing, and
    // L14_MehrTabDefineFields sets the variable when it moves on to the issues and the transfers.
    if (isDesignMode) sender.LlDefineVariable(QStringLiteral("WelcheTabelle"), QStringLiteral("Wareneingänge"));
}

// Each call in a print run delivers one line and moves the journal on by one row. The position is
// kept in the datasets and the two MehrTab globals between calls. No journal is rewound here, so
// each must stand on its first row when the job starts.
void TReportSteuerungLiLab::L14_MehrTabDefineFields(Report::ListLabel& sender, int, bool isDesignMode, int&,
                                                    bool& isLastRecord, int&)
{
    // The order is fixed by MehrTabWelcheTabelle, whose values "0", "1" and "2" are the indexes
    // into this array.
    Db::Query* const journale[] = {m_daten.ZROQueryWarbewWareneingaenge, m_daten.ZROQueryWarbewWarenausgaenge,
                                   m_daten.ZROQueryWarbewWarenumbuchungen};
    if (isDesignMode) {
        sender.LlDefineField(QStringLiteral("F_WelcheTabelle"), QStringLiteral("0"));
        // The designer gets the columns of all three journals at once, and no dataset is moved.
        for (Db::Query* j : journale)
            for (int i = 0; i < j->fieldCount(); ++i) sender.LlDefineFieldFromTField(*j->field(i));
        return;
    }
    // A line carries only its own journal's columns, none left over from the one before.
    sender.LlDefineFieldStart();
    sender.LlDefineField(QStringLiteral("F_WelcheTabelle"), MehrTabWelcheTabelle);
    const int welche = MehrTabWelcheTabelle == QLatin1String("0") ? 0 : MehrTabWelcheTabelle == QLatin1String("1") ? 1
                                                                                                                   : 2;
    // This runs once per change of journal, on the first line of the new one. The title has to be
    // set before LlPrint so that the output carries it, and clearing the flag keeps the following
    // lines from repeating the step.
    if (welche > 0 && MehrTabTabellenwechsel) {
        sender.LlDefineVariable(QStringLiteral("WelcheTabelle"),
                                welche == 1 ? QStringLiteral("Warenausgänge") : QStringLiteral("Warenumbuchungen"));
        sender.LlPrint();
        MehrTabTabellenwechsel = false;
    }
    Db::Query* journal = journale[welche];
    for (int i = 0; i < journal->fieldCount(); ++i) sender.LlDefineFieldFromTField(*journal->field(i));
    // The move comes after the fields are declared, since they are read from the current row.
    // Reaching the end here means the line just declared was the journal's last.
    journal->next();
    if (!journal->eof()) return;
    if (welche == 2) {
        isLastRecord = true;
        return;
    }
    // Only the selector and the flag change here, and isLastRecord stays untouched, so the kit
    // calls again and that call starts the next journal. The job ends only after the last
    // transfer.
    MehrTabWelcheTabelle = QString::number(welche + 1);
    MehrTabTabellenwechsel = true;
}

// Takes its values from the report query, which must therefore be opened first for the columns to
// be known. An open query without rows still gives the designer the column names, with empty
// values.
void TReportSteuerungLiLab::Etiketten_Variable()
{
    L14_1->LlDefineVariableStart();
    spaltenAlsVariablen(*L14_1, *m_daten.ZROQueryDrucken);
}
