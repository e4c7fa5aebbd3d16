/*
 * Works out how often an article's stock turns over, from its goods-issue rows, and collects one
 * chart point per month. Statistik_Berechnen() copies the rows out of the database,
 * UStatistikAuswerten() sends them through a Monatsweg and derives the figures from its totals.
 * The walk relies on rows in ascending date and time order, and ende() has to follow the last row,
 * or the last month is missing. Points are written during the walk, so they are there even when
 * too few months leave the figures at their initial values.
 */
#include "Statistik.h"

#include "datamodule/DataModuleMain.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"

#include "text/GermanFormat.h"

namespace {

struct Monat {
    int jahr = 0;
    int monat = 0;
    // Year 0 marks "no month yet"; QDate knows no year 0, so no valid date collides with it.
    bool vorhanden() const { return jahr != 0; }
    // A running number without a gap at the turn of the year: 12/2023 gives 24288 and 1/2024 gives
    // 24289.
    int index() const { return jahr * 12 + monat; }
    bool operator==(const Monat& o) const { return jahr == o.jahr && monat == o.monat; }
    Monat naechster() const { return monat == 12 ? Monat{jahr + 1, 1} : Monat{jahr, monat + 1}; }
};

class Monatsweg {
public:
    // Keeps a reference to the result and appends to it, so the result must outlive the walk.
    explicit Monatsweg(TStatistikErgebnis& e) : m_e(e) {}

    void zeile(const TAusgangszeile& z) {
        const Monat m{z.lieferdatum.year(), z.lieferdatum.month()};
        // Earlier months are closed before the row's values are taken over; otherwise they would
        // be booked with the new month's stock.
        if (!(m_aktuell.vorhanden() && m_aktuell == m)) weiterBis(m);
        // Overwritten by each row, so the last row of a month supplies its closing stock.
        m_monatsendbestand = z.aktGesamtlagerbestand;
        m_menge += z.liefermenge;
    }

    void ende() {
        // A last month without any quantity issued is left out, whereas empty months between two
        // rows do count.
        if (m_aktuell.vorhanden() && m_menge > 0) abschliessen();
    }

    int monate = 0;
    long double ausgegeben = 0;
    long double bestandssumme = 0;

private:
    // Closes the current month and every empty one after it up to the row's month.
    void weiterBis(const Monat& ziel) {
        // With rows in January and April, January is closed with its quantity, then February and
        // March with quantity 0 and January's closing stock, and April becomes current. The very
        // first row has nothing to close and just sets its month.
        for (;;) {
            const bool warVorhanden = m_aktuell.vorhanden();
            if (warVorhanden) abschliessen();
            // A row before the current month (the journal's order guarantees
            // none) starts its month at once rather than never.
            if (!warVorhanden || m_aktuell.naechster().index() >= ziel.index()) {
                m_aktuell = ziel;
                m_menge = 0;
                return;
            }
            m_aktuell = m_aktuell.naechster();
            m_menge = 0;
        }
    }

    void abschliessen() {
        m_e.punkte.append({m_punkt, m_menge, m_monatsendbestand,
                           QString::number(m_aktuell.monat) + u'/' + QString::number(m_aktuell.jahr)});
        bestandssumme += m_monatsendbestand;
        ++monate;
        ausgegeben += m_menge;
        ++m_punkt;
    }

    TStatistikErgebnis& m_e;
    Monat m_aktuell;
    double m_menge = 0;
    double m_monatsendbestand = 0;
    int m_punkt = 1;
};

} // namespace

TStatistikErgebnis UStatistikAuswerten(const QVector<TAusgangszeile>& zeilen) {
    TStatistikErgebnis e;
    Monatsweg weg(e);
    for (const TAusgangszeile& z : zeilen) weg.zeile(z);
    weg.ende();
    // One month or none gives no figures; the points collected so far are still returned.
    if (weg.monate <= 1) return e;
    // A zero divisor gives zeros, never an infinite figure.
    const double durchschnitt = URunden(2, weg.bestandssumme / weg.monate);
    if (durchschnitt == 0) return e;
    const double umschlag = URunden(2, weg.ausgegeben / durchschnitt);
    if (umschlag == 0) return e;
    e.monate = weg.monate;
    e.durchschnittsbestand = durchschnitt;
    e.umschlag = umschlag;
    // Counts each month as 30 days. Over 12 months, 600 pieces issued and closing stocks adding up
    // to 1800 give an average of 150, a turnover of 4 and 12 * 30 / 4 = 90 days.
    e.lagertage = URunden(0, static_cast<long double>(weg.monate) * 30 / umschlag);
    return e;
}

void Statistik_Berechnen(const QString& artikelnummer, double& monate, double& durchschnittsbestand,
                         double& umschlag, double& lagertage, bool punkte, QVector<TStatistikPunkt>* punkteAusgabe) {
    QVector<TAusgangszeile> zeilen;
    {
        // The inner block limits the query to the reading; the evaluation below works on the
        // copied rows.
        TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar1, DataModuleMain->ZConMain);
        // Only the three columns the walk reads, in the journal's order.
        q->setSql(QStringLiteral("SELECT LIEFERDATUM, LIEFERMENGE, AKTGESAMTLAGERBESTAND FROM Ausgang "
                                 "WHERE ARTIKELNUMMER = :P1 ORDER BY LIEFERDATUM asc, UHRZEIT asc"));
        q->setParam(QStringLiteral("P1"), artikelnummer);
        q->open();
        // Looked up once before the loop; the same three fields deliver the values of whichever
        // row is current.
        const Db::Field& datum = q->fieldByName(QStringLiteral("LIEFERDATUM"));
        const Db::Field& menge = q->fieldByName(QStringLiteral("LIEFERMENGE"));
        const Db::Field& bestand = q->fieldByName(QStringLiteral("AKTGESAMTLAGERBESTAND"));
        for (q->first(); !q->eof(); q->next()) {
            // A row without a date has no month; it cannot be placed.
            if (datum.isNull()) continue;
            zeilen.append({datum.asDate(), menge.asFloat(), bestand.asFloat()});
        }
    }
    TStatistikErgebnis e = UStatistikAuswerten(zeilen);
    monate = e.monate;
    durchschnittsbestand = e.durchschnittsbestand;
    umschlag = e.umschlag;
    lagertage = e.lagertage;
    // Needs both the flag and a target, otherwise the caller's vector stays untouched. The points
    // can be moved out because e is not used afterwards.
    if (punkte && punkteAusgabe) *punkteAusgabe = std::move(e.punkte);
}

QString UStatistikTitel(const TStatistikErgebnis& e) {
    const auto zahl = [](double v) { return German::number(v); };
    return QStringLiteral("Warenausgänge (Rot) und Lagerbstände (Gelb) / Monat") + QStringLiteral(" (Periode: ") +
           zahl(e.monate) + QStringLiteral(" Mon. / Durschn. Lagerbestand: ") + zahl(e.durchschnittsbestand) +
           QStringLiteral(" / Lagerumschlagshäufigkeit: ") + zahl(e.umschlag) +
           QStringLiteral(" / Durchn. Lagerdauer: ") + zahl(e.lagertage) + QStringLiteral(" Tage)");
}
