/*
 * Works out what to order and writes it into the order list. A proposal row becomes a
 * TBestellzeile, receives a computed quantity and its supplier's columns, and is inserted into
 * Bestell; UAlleBestellen repeats this over the whole proposal list with a supplier cache. The
 * quantity travels as German text and is parsed again just before the insert, so typed, imported
 * and computed quantities take the same path. Code that inserts a line first sets
 * BestellungEinfuegenErlaubt and lets a destructor clear it.
 */
#include "Bestellwesen.h"
#include "BestellRegeln.h"

#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityZahlen.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

namespace {

// A literal, so that it is there for callers' static initialisers too.
const char* const VorschlagBedingung =
    "WHERE (Bestellbestand > 0) and (Lagerbestand + Coalesce(Bestellmenge,0) <= Bestellbestand) ";

// Indexed by the sort number, so the order must match the constants in BestellSortierung. The
// range check in UBestellvorschlagSql uses the size of this array and follows when an entry is
// added.
const char* const Sortierungen[] = {
    "ORDER BY Artikelnummer",
    "ORDER BY Lieferant_Name1, Artikelnummer",
    "ORDER BY Artikelbezeichnung1, Artikelbezeichnung2, Artikelbezeichnung3",
    "ORDER BY Gruppe, Artikelnummer",
    "ORDER BY Lagerbestand, Artikelnummer",
};

// A column that the dataset lacks and a NULL value both give std::nullopt, so callers cannot tell
// them apart.
std::optional<double> zahl(const Db::Dataset& ds, const char* feld) {
    const Db::Field* f = ds.findField(QLatin1String(feld));
    if (!f || f->isNull()) return std::nullopt;
    return f->asFloat();
}

QString text(const Db::Dataset& ds, const char* feld) {
    const Db::Field* f = ds.findField(QLatin1String(feld));
    return f ? f->asString() : QString();
}

// An invalid QVariant is bound as NULL, so empty texts are stored as NULL and not as empty
// strings.
QVariant leerAlsNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

std::optional<QString> UBestellvorschlagSql(int selektion, int sortierung) {
    if (sortierung < 0 || sortierung >= int(std::size(Sortierungen))) return std::nullopt;
    const QString order = QLatin1String(Sortierungen[sortierung]);
    switch (selektion) {
    case BestellSelektion::AlleArtikel: return QStringLiteral("SELECT * FROM Stammdaten ") + order;
    case BestellSelektion::Bestellvorschlaege: return QStringLiteral("SELECT * FROM Stammdaten ") + QLatin1String(VorschlagBedingung) + order;
    default: return std::nullopt;
    }
}

QString UBestellvorschlaegeUeberschrift(int selektion, int sprache) {
    // Every other selection gets the caption for all articles, even a number for which
    // UBestellvorschlagSql returns no statement.
    const bool vorschlaege = selektion == BestellSelektion::Bestellvorschlaege;
    if (sprache == SpracheSpanisch)
        return vorschlaege ? QStringLiteral("Sujerencias de pedido") : QStringLiteral("Todos los artículos");
    return vorschlaege ? QStringLiteral("Bestellvorschläge") : QStringLiteral("Alle Artikel");
}

TVorschlagswerte UVorschlagswerte(const Db::Dataset& ds) {
    // The values fill TVorschlagswerte by position. All five have the same type, so a changed
    // order would still compile and give wrong quantities.
    return {zahl(ds, "LAGERBESTAND"), zahl(ds, "BESTELLBESTAND"), zahl(ds, "MAXIMALBESTAND"), zahl(ds, "BESTELLMENGE"),
            zahl(ds, "MINDESTBESTELLMENGE")};
}

QString UBestellmenge(const TVorschlagswerte& w) {
    const double bestand = w.lagerbestand.value_or(0);
    const double meldebestand = w.bestellbestand.value_or(0);
    // With stock 3, reorder level 10 and maximum 50 this gives 47; without a maximum, or with one
    // of 10 or less, it gives 7.
    double menge = w.maximalbestand && meldebestand < *w.maximalbestand ? *w.maximalbestand - bestand
                                                                        : meldebestand - bestand;
    if (w.bestellmenge) menge -= *w.bestellmenge;
    // Continuing with 47: 20 on order leave 27, and a minimum of 30 raises that to 30. The minimum
    // also lifts a negative result: 60 on order give -13, which becomes 30, or stays "-13,00" when
    // no minimum is set.
    if (w.mindestbestellmenge && menge < *w.mindestbestellmenge) menge = *w.mindestbestellmenge;
    return German::fixed(menge, 2);
}

void Bestellmenge_Berechnen(const Db::Dataset& vorschlaege, QString& menge) {
    menge = UBestellmenge(UVorschlagswerte(vorschlaege));
}

bool Lieferant_Lesen(Db::Connection& lager, const QString& name, TLieferantendaten& daten) {
    // Cleared before any return, so a failed lookup does not leave the columns of an earlier
    // supplier in the caller's struct.
    daten = TLieferantendaten();
    if (name.isEmpty()) return false;
    Db::Query q;
    q.setConnection(&lager);
    q.setSql(QStringLiteral("SELECT LIEFERANTENNUMMER, NAME1, NAME2, NAME3, STRASSE, PLZ, ORT, LAND, FAX1, "
                            "ANSPRECHPARTNER1, EIGENE_KDNR FROM Lieferanten WHERE Name1 = :P1"));
    q.setParam(QStringLiteral("P1"), name);
    q.open();
    // NAME1 is not taken to be unique: two suppliers of the same name count as not found, since
    // neither can be preferred.
    if (q.recordCount() != 1) return false;
    const auto t = [&q](const char* feld) { return q.fieldByName(QLatin1String(feld)).asString(); };
    daten.nummer = q.fieldByName(QStringLiteral("LIEFERANTENNUMMER")).asInteger();
    daten.name1 = t("NAME1");
    daten.name2 = t("NAME2");
    daten.name3 = t("NAME3");
    daten.strasse = t("STRASSE");
    daten.plz = t("PLZ");
    daten.ort = t("ORT");
    daten.land = t("LAND");
    daten.fax1 = t("FAX1");
    daten.ansprechpartner1 = t("ANSPRECHPARTNER1");
    daten.eigeneKdnr = t("EIGENE_KDNR");
    return true;
}

bool TLieferantenSpeicher::lesen(const QString& name, TLieferantendaten& daten) {
    auto it = m_gelesen.constFind(name);
    if (it == m_gelesen.constEnd()) {
        TLieferantendaten d;
        // A failed lookup is remembered too, as std::nullopt, so an unknown name is queried only
        // once. If the query throws, nothing is stored and the next call asks again. Changes made
        // to a supplier after its first read are not seen by this object.
        it = m_gelesen.insert(name, Lieferant_Lesen(m_lager, name, d) ? std::optional(d) : std::nullopt);
    }
    daten = it->value_or(TLieferantendaten());
    return it->has_value();
}

TBestellzeile UBestellzeileAusArtikel(const Db::Dataset& a) {
    TBestellzeile z;
    z.artikelnummer = text(a, "ARTIKELNUMMER");
    z.bezeichnung1 = text(a, "ARTIKELBEZEICHNUNG1");
    z.bezeichnung2 = text(a, "ARTIKELBEZEICHNUNG2");
    z.bezeichnung3 = text(a, "ARTIKELBEZEICHNUNG3");
    z.mengeneinheit = text(a, "MENGENEINHEIT");
    z.preis = zahl(a, "EK_2W").value_or(0);
    z.preisEuro = zahl(a, "EK_EURO").value_or(0);
    // The cast cuts off decimals: a discount of 12.7 becomes 12.
    z.rabatt = int(zahl(a, "RABATT_AUFSCHLAG").value_or(0));
    // Unlike the prices and the discount, an empty packing unit stays NULL and does not turn into
    // 0.
    const std::optional<double> ve = zahl(a, "VERPACKUNGSEINHEIT");
    z.verpackungseinheit = ve ? QVariant(*ve) : QVariant();
    z.lieferantenartikelnummer = text(a, "ARTIKELNR_LIEFERANT");
    // Only the name is known at this point. Callers use it as the key for the supplier lookup, and
    // the number stays 0 until that succeeds.
    z.lieferant.name1 = text(a, "LIEFERANT_NAME1");
    return z;
}

void UBestellzeileEinfuegen(Db::Connection& prv, const TBestellzeile& z) {
    // Parsed before anything is sent. Throwing the same exception type as a failed insert lets
    // callers treat both alike: the import skips the line, the order button shows its warning.
    const std::optional<double> menge = UTextAlsZahl(z.menge);
    if (!menge) throw Db::DatabaseError(QStringLiteral("\"%1\" ist keine gültige Menge").arg(z.menge));
    const TLieferantendaten& l = z.lieferant;
    // The values are bound by position, so a new column needs its name, its question mark and its
    // value at the same place in all three lists.
    prv.execute(QStringLiteral(
                    "INSERT INTO Bestell (Artikelnummer, Artikelbezeichnung1, Artikelbezeichnung2, Artikelbezeichnung3, "
                    "Menge, Mengeneinheit, Preis, Preis_Euro, Rabatt, Lieferantennummer, Lieferantenname1, "
                    "Lieferantenname2, Lieferantenname3, LieferantenStrasse, LieferantenPlz, LieferantenOrt, "
                    "LieferantenLand, LieferantenFax1, LieferantenAnsprechpartner1, LieferantenEigene_Kdnr, Datum, "
                    "Verpackungseinheit, Lieferantenartikelnummer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?)"),
                {z.artikelnummer, leerAlsNull(z.bezeichnung1), leerAlsNull(z.bezeichnung2),
                 leerAlsNull(z.bezeichnung3), *menge, leerAlsNull(z.mengeneinheit), z.preis, z.preisEuro, z.rabatt,
                 l.nummer, leerAlsNull(l.name1), leerAlsNull(l.name2), leerAlsNull(l.name3), leerAlsNull(l.strasse),
                 leerAlsNull(l.plz), leerAlsNull(l.ort), leerAlsNull(l.land), leerAlsNull(l.fax1),
                 leerAlsNull(l.ansprechpartner1), leerAlsNull(l.eigeneKdnr), QDateTime(z.datum, QTime(0, 0)),
                 z.verpackungseinheit, leerAlsNull(z.lieferantenartikelnummer)});
}

QSet<QString> UBestellteArtikel(Db::Connection& prv) {
    Db::Query q;
    q.setConnection(&prv);
    q.setSql(QStringLiteral("SELECT DISTINCT Artikelnummer FROM Bestell"));
    q.open();
    QSet<QString> artikel;
    for (q.first(); !q.eof(); q.next()) artikel.insert(q.field(0)->asString());
    return artikel;
}

QString UBestellMeldung(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

QString UOhneLieferantText(const QString& artikelnummer) {
    return UBestellMeldung(159) + artikelnummer + QLatin1Char('\n') + UBestellMeldung(175);
}

bool UBestellungUebernehmen(const Db::Dataset& vorschlaege, Db::Connection& lager, Db::Connection& prv,
                            const QDate& heute, TLieferantenSpeicher* lieferanten) {
    TBestellzeile z = UBestellzeileAusArtikel(vorschlaege);
    Bestellmenge_Berechnen(vorschlaege, z.menge);
    z.datum = heute;
    const QString name = z.lieferant.name1;
    // This warning is shown before the transaction begins, so no transaction is held open while
    // the user reads it.
    if (name.isEmpty()) {
        Dlg::showWarning(UOhneLieferantText(z.artikelnummer));
        z.lieferant.name1 = KeinLieferant;
    } else {
        TLieferantendaten d;
        // Without a cache the supplier is read directly, which suits the copying of a single row.
        // When nothing is found, the name taken from the article stays in the line.
        const bool gefunden = lieferanten ? lieferanten->lesen(name, d) : Lieferant_Lesen(lager, name, d);
        if (gefunden) z.lieferant = d;
    }
    BestellungEinfuegenErlaubt = true;
    // Clears the flag on both returns, and also when an exception of another type passes through.
    struct Aus {
        ~Aus() { BestellungEinfuegenErlaubt = false; }
    } aus;
    try {
        Db::inTransaktion(prv, [&] { UBestellzeileEinfuegen(prv, z); });
    } catch (const Db::DatabaseError&) {
        Dlg::showWarning(UBestellMeldung(154));
        return false;
    }
    return true;
}

int UAlleBestellen(Db::Dataset& vorschlaege, Db::Connection& lager, Db::Connection& prv, const QDate& heute) {
    // Read once before the loop and then kept up to date in memory, which saves a query for each
    // proposal.
    QSet<QString> vorhanden = UBestellteArtikel(prv);
    TLieferantenSpeicher lieferanten(lager);
    const Db::Bookmark zurueck = vorschlaege.bookmark();
    vorschlaege.disableControls();
    // Puts the list back when the function ends, even by an exception. The row is restored only if
    // its bookmark is still valid, and before the controls are enabled again, so the display does
    // not follow the jump.
    struct Zurueck {
        Db::Dataset& ds;
        Db::Bookmark b;
        ~Zurueck() {
            if (ds.bookmarkValid(b)) ds.gotoBookmark(b);
            ds.enableControls();
        }
    } zurueckstellen{vorschlaege, zurueck};
    int kopiert = 0;
    for (vorschlaege.first(); !vorschlaege.eof(); vorschlaege.next()) {
        const QString artikel = vorschlaege.fieldByName(QStringLiteral("ARTIKELNUMMER")).asString();
        if (vorhanden.contains(artikel)) continue;
        if (UBestellungUebernehmen(vorschlaege, lager, prv, heute, &lieferanten)) ++kopiert;
        // Entered even when the copy failed, so an article that appears again in the list is not
        // tried and warned about a second time. Only successful copies count in the result.
        vorhanden.insert(artikel);
    }
    return kopiert;
}

bool USuchbegriffPasst(const Db::Dataset& ds, const QString& feldname, const QString& begriff) {
    const Db::Field* f = feldname.isEmpty() ? nullptr : ds.findField(feldname);
    // With no field name, or one the dataset does not have, there is no type to check against and
    // any term is accepted.
    if (!f) return true;
    switch (f->dataType()) {
    case Db::FieldType::SmallInt:
    case Db::FieldType::Integer:
    // A term such as "12,5" fails for a whole-number field but passes for a Float field.
    case Db::FieldType::LargeInt: return German::toInteger(begriff).has_value();
    case Db::FieldType::Float: return German::toNumber(begriff).has_value();
    case Db::FieldType::Date:
    case Db::FieldType::DateTime: return German::toDate(begriff.trimmed()).isValid();
    default: return true;
    }
}
