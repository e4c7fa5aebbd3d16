/*
 * Turns the columns of two settings rows into one plain TStartwerte value and maps the form's
 * look-up items to tables and SQL. UStartwerteLesen runs three readers that fill separate fields
 * through a column-lookup function, so the rules work on any source of values; the overload
 * without arguments plugs in the program's own settings. Text that fits no rule falls back to a
 * default or to nothing instead of raising an error. The two look-up functions share one constant
 * table: one goes from item number to table and key, the other from table and key to the
 * statement.
 */
#include "EinstellungenRegeln.h"

#include "routines/Einstellungen.h"

namespace {

// The text of a column as a control bound to it shows it.
QString text(const QVariant& wert) { return wert.isNull() ? QString() : wert.toString(); }

// Goes by way of the text, so number and text columns read alike. Blanks around the number are
// accepted: " 12 " gives 12, while "", "12x" and null give nothing.
std::optional<qint64> ganzzahl(const QVariant& wert) {
    if (wert.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 zahl = wert.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(zahl) : std::nullopt;
}

TBelegdruck belegdruck(const QVariant& wert) {
    if (UFlagGesetzt(wert)) return TBelegdruck::Ja;
    if (UFlagGesetzt(wert, u"F")) return TBelegdruck::Fragen;
    return TBelegdruck::Nein;
}

TBemerkungsstil bemerkungsstil(const QVariant& wert) {
    if (UFlagGesetzt(wert, u"G")) return TBemerkungsstil::NurListe;
    if (UFlagGesetzt(wert, u"N")) return TBemerkungsstil::OhneListe;
    return TBemerkungsstil::Offen;
}

// The result is one of 'M', 'J' and 'N'; whatever is not recognised becomes 'N', the same value
// the field starts with.
QChar wePreisModus(const QVariant& wert) {
    if (UFlagGesetzt(wert, u"M")) return QLatin1Char('M');
    if (UFlagGesetzt(wert, u"J")) return QLatin1Char('J');
    return QLatin1Char('N');
}

// The caption column of remark k of a kind: BEZEICHNUNG_WE_BEMERKUNG1 ... 10.
QString bemerkungSpalte(TBuchungsart art, int k) {
    return QStringLiteral("BEZEICHNUNG_%1_BEMERKUNG%2").arg(UKuerzel(art)).arg(k);
}

void prvLesen(TStartwerte& w, const TSpaltenwert& prv) {
    auto flag = [&](const char* spalte) { return UFlagGesetzt(prv(QLatin1String(spalte))); };
    // Inverted: the column grants the right, the field records the lock. Whatever does not count
    // as set therefore locks the master data.
    w.stammdatenGesperrt = !flag("RIGHTS");
    w.weWaBuchen = flag("WEWA_BUCHEN");
    w.ekZeigen = flag("EK_ZEIGEN");
    w.vkZeigen = flag("STATISTIK_ZEIGEN");
    w.bildZeigen = flag("BILD_ZEIGEN");
    w.dokumentZeigen = flag("DOKUMENT_ZEIGEN");
    w.memoZeigen = flag("MEMO_ZEIGEN");
    w.bestellwesenZeigen = flag("BESTELLWESEN_ZEIGEN");
    w.kundenZeigen = flag("KUNDEN_ZEIGEN");
    w.serienChargenZeigen = flag("SERCHARGE_ZEIGEN");
    w.druckdialogZeigen = flag("DRUCKDIALOG_ZEIGEN");
    // An empty colour column reads as 0, as the field's integer value does.
    w.farbeFont = ganzzahl(prv(QStringLiteral("FARBE_INFOZEILE_FONT"))).value_or(0);
    w.farbeHintergrund = ganzzahl(prv(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND"))).value_or(0);
    // Columns count from 1, the array from 0: MELDUNG1 goes to fragen[0].
    for (int i = 0; i < 5; ++i) w.fragen[i] = UFlagGesetzt(prv(QStringLiteral("MELDUNG%1").arg(i + 1)));
}

void modiLesen(TStartwerte& w, const TSpaltenwert& sys) {
    auto wert = [&](const char* spalte) { return sys(QLatin1String(spalte)); };
    const std::optional<qint64> tage = ganzzahl(wert("ARTIKELHALTBARKEIT_VORLAUF_TAGE"));
    // The range is checked before narrowing, because 4294967297 would otherwise turn into 1 as an
    // int. A number out of range leaves the field empty, just like text that is no number.
    if (tage && *tage >= std::numeric_limits<int>::min() && *tage <= std::numeric_limits<int>::max())
        w.haltbarkeitVorlaufTage = int(*tage);
    w.lagerortvorschlag = text(wert("LAGERORTVORSCHLAG"));
    // The same column feeds two fields: its raw text above and this flag derived from it. The
    // issue mode and the look-up mode below are split in the same way.
    w.maxMengeEins = UFlagGesetzt(wert("LAGERORTVORSCHLAG"), u"AF1");
    w.lagerortFreigeben = text(wert("LAGERORT_FREIGEBEN"));
    w.grafisch = UFlagGesetzt(wert("WARENBEWEGUNGEN_GRAFISCH"));
    w.warenausgangModus = text(wert("WARENAUSGANG_MANUELL_FIFO_LIFO"));
    w.fifoAutomatisch = UFlagGesetzt(wert("WARENAUSGANG_MANUELL_FIFO_LIFO"), u"F");
    w.belegdruck = belegdruck(wert("AUSGANG_DRUCKEN"));
    w.nachschlageModus = text(wert("WEWAWU_NACHSCHLAGEFELDER_MODUS"));
    w.bemerkungsstil = bemerkungsstil(wert("WEWAWU_NACHSCHLAGEFELDER_MODUS"));
    w.nachschlagefelderAbschliessen = UFlagGesetzt(wert("NACHSCHLAGEFELDER_ABSCHLIESSEN"));
    w.wePreisModus = wePreisModus(wert("WE_PREIS_MODUS"));
    // Tested the other way round from the other flags: only an 'N' switches it off, so any other
    // content leaves immediate changes on.
    w.sofortAendern = !UFlagGesetzt(wert("DATEN_SOFORT_AENDERN_MOEGLICH"), u"N");
    w.zweiteWaehrung = UFlagGesetzt(wert("ZWEITEWAEHRUNGZEIGEN"));
}

// Expects a fresh TStartwerte: the captions are overwritten, but the clerks are appended, so a
// second run on the same value would list them twice.
void beschriftungenLesen(TStartwerte& w, const TSpaltenwert& sys) {
    w.artikelbezeichnungen = {text(sys(QStringLiteral("BEZEICHNUNG_ARTIKELBEZEICHNUNG"))),
                              text(sys(QStringLiteral("BEZEICHNUNG_ARTIKELBEZEICHNUNG2"))),
                              text(sys(QStringLiteral("BEZEICHNUNG_ARTIKELBEZEICHNUNG3")))};
    for (int k = 1; k <= 10; ++k) w.freifeldNamen[k - 1] = text(sys(QStringLiteral("BEZEICHNUNG_FREIFELD%1").arg(k)));
    w.freifelderAnzahl = USichtbareAnzahl(sys(QStringLiteral("STAMMD_ANZ_SICHTB_FREIFELDER")));
    for (TBuchungsart art : AlleBuchungsarten) {
        const int i = UIndex(art);
        // Remark 3 of a receipt comes from BEZEICHNUNG_WE_BEMERKUNG3 and lands in
        // bemerkungNamen[0][2].
        for (int k = 1; k <= 10; ++k) w.bemerkungNamen[i][k - 1] = text(sys(bemerkungSpalte(art, k)));
        w.nummerNamen[i] = text(sys(QStringLiteral("BEZEICHNUNG_%1_NUMMER").arg(UKuerzel(art))));
        w.bemerkungenAnzahl[i] = USichtbareAnzahl(sys(QStringLiteral("%1_ANZ_SICHTB_BEMERKUNGSFELDER").arg(UKuerzel(art))));
    }
    for (int k = 1; k <= 10; ++k) {
        const QString name = text(sys(QStringLiteral("SACHBEARBEITER%1").arg(k)));
        // Gaps close up: with only clerks 1 and 4 filled the list has two entries, so a position
        // in it does not tell the column number.
        if (!name.isEmpty()) w.sachbearbeiter << name;
    }
}

} // namespace

QString UKuerzel(TBuchungsart art) {
    switch (art) {
    case TBuchungsart::Eingang: return QStringLiteral("WE");
    case TBuchungsart::Ausgang: return QStringLiteral("WA");
    // Leaves the switch for the return at the end. Without a default label the compiler can still
    // warn when a new booking kind is not handled.
    case TBuchungsart::Umbuchung: break;
    }
    return QStringLiteral("WU");
}

// ganzzahl tolerates blanks and leading zeros, so the number is turned back into text and compared
// with the original; "+3" drops out this way too.
std::optional<int> USichtbareAnzahl(const QVariant& wert) {
    const std::optional<qint64> zahl = ganzzahl(wert);
    // The drop-down lists "0" to "10" exactly: " 3" or "03" is not one of them.
    if (!zahl || *zahl < 0 || *zahl > 10 || QString::number(*zahl) != wert.toString()) return std::nullopt;
    return int(*zahl);
}

// Both parameters have the same type, so swapped arguments would compile and read every column
// from the wrong row. The order of the three readers does not matter, as none uses a field of
// another.
TStartwerte UStartwerteLesen(const TSpaltenwert& system, const TSpaltenwert& systemPrv) {
    TStartwerte w;
    prvLesen(w, systemPrv);
    modiLesen(w, system);
    beschriftungenLesen(w, system);
    return w;
}

TStartwerte UStartwerteLesen() {
    return UStartwerteLesen([](const QString& s) { return USystemWert(s); },
                            [](const QString& s) { return USystemPrvWert(s); });
}

namespace {

// ordnung is the sort column of the tables without a key; the statement for the remark tables
// names its sort column itself.
struct TNachschlageart {
    const char* tabelle;
    const char* ordnung;
    bool mitSchluessel;
};
// The order is fixed: UNachschlagetabelleVon addresses the rows by index and expects the three
// tables without a key first, then the three remark tables.
constexpr TNachschlageart kNachschlagearten[] = {
    {"ARTIKELGRUPPEN", "GRUPPE", false},
    {"ARTIKELMENGENEINHEITEN", "MENGENEINHEIT", false},
    {"LAGERORTTYP", "LAGERORTTYP", false},
    {"WE_BEMERKUNGEN", "BEMERKUNG", true},
    {"WA_BEMERKUNGEN", "BEMERKUNG", true},
    {"WU_BEMERKUNGEN", "BEMERKUNG", true},
};

} // namespace

std::optional<TNachschlagetabelle> UNachschlagetabelleVon(int item) {
    if (item < 0 || item > 17) return std::nullopt;
    if (item < 3) return TNachschlagetabelle{QLatin1String(kNachschlagearten[item].tabelle), QString()};
    // From item 3 on, each remark table takes five items. Item 9 gives 3 + 6 / 5 = row 4,
    // WA_BEMERKUNGEN, with key 6 % 5 + 1 = "B2"; item 17 gives row 5 with "B5".
    const int art = 3 + (item - 3) / 5;
    return TNachschlagetabelle{QLatin1String(kNachschlagearten[art].tabelle), QStringLiteral("B%1").arg((item - 3) % 5 + 1)};
}

// Table names cannot be bound as parameters, so the name put into the statement comes from the
// constant table and the argument only selects it. A key is checked but not inserted: the caller
// has to bind it to :P1. A key given for a table without keys yields an empty statement as well.
QString UNachschlageSql(const QString& tabelle, const QString& schluessel) {
    for (const TNachschlageart& a : kNachschlagearten) {
        if (tabelle != QLatin1String(a.tabelle)) continue;
        const QString sql = QStringLiteral("SELECT * FROM ") + QLatin1String(a.tabelle);
        if (!a.mitSchluessel)
            return schluessel.isEmpty() ? sql + QStringLiteral(" ORDER BY ") + QLatin1String(a.ordnung) : QString();
        static const QStringList schluesselListe{"B1", "B2", "B3", "B4", "B5"};
        return schluesselListe.contains(schluessel) ? sql + QStringLiteral(" WHERE WELCHES_FELD = :P1 ORDER BY BEMERKUNG")
                                                    : QString();
    }
    return {};
}
