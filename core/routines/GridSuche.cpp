#include "GridSuche.h"

#include "UtilityZahlen.h"

#include "db/Dataset.h"
#include "text/GermanFormat.h"
#include "widgets/DBGrid.h"

#include <QDate>
#include <optional>
#include <vector>

namespace {

const QString KurzesDatum = QStringLiteral("dd.MM.yyyy");

inline QChar grossAZ(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

inline QChar unveraendert(QChar c) { return c; }

// Whether the term occurs in the text, each text character passed through
// `zeichen` first (the term is given in its compared form already).
template <typename Zeichen>
bool enthaelt(QStringView begriff, QStringView text, Zeichen zeichen) {
    const qsizetype n = begriff.size();
    if (n == 0) return true;
    if (n > text.size()) return false;
    const QChar erstes = begriff[0];
    for (qsizetype i = 0, letzte = text.size() - n; i <= letzte; ++i) {
        if (zeichen(text[i]) != erstes) continue;
        qsizetype j = 1;
        while (j < n && zeichen(text[i + j]) == begriff[j]) ++j;
        if (j == n) return true;
    }
    return false;
}

template <typename Zeichen>
bool gleich(QStringView begriff, QStringView text, Zeichen zeichen) {
    if (begriff.size() != text.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (zeichen(text[i]) != begriff[i]) return false;
    return true;
}

bool wirdVerglichen(const Db::Field* f) {
    using T = Db::FieldType;
    const T t = f->dataType();
    return f->visible() && (t == T::String || t == T::Memo || t == T::DateTime || t == T::Float || t == T::Integer);
}

// The term in the form each field type compares it with, converted once.
class Suchbegriff {
public:
    Suchbegriff(const QString& text, bool teilstring) : m_gross(UGrossschreibungAZ(text)), m_teilstring(teilstring) {
        m_zahl = UTextAlsZahl(text);
        // An integer or a date matches when its text equals the term, so only
        // a term that is the exact text of some value can match at all.
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok, 10);
        if (ok && QString::number(n) == text) m_ganzzahl = n;
        const QDate d = QDate::fromString(text, KurzesDatum);
        if (d.isValid() && d.toString(KurzesDatum) == text) m_datum = d;
    }

    bool passt(Db::FieldType typ, const QVariant& wert) const {
        switch (typ) {
        case Db::FieldType::String:
        case Db::FieldType::Memo: return passtWert(wert);
        case Db::FieldType::DateTime: {
            if (!m_datum.isValid() || wert.isNull()) return false;
            const QDateTime dt = wert.toDateTime();
            return dt.isValid() && dt.date() == m_datum;
        }
        case Db::FieldType::Float: {
            if (!m_zahl || wert.isNull()) return false;
            bool ok = false;
            const double d = wert.toDouble(&ok);
            return ok && d == *m_zahl;
        }
        case Db::FieldType::Integer: {
            if (!m_ganzzahl || wert.isNull()) return false;
            bool ok = false;
            const qlonglong n = wert.toLongLong(&ok);
            return ok && n == *m_ganzzahl;
        }
        default: return false;
        }
    }

private:
    bool passtWert(const QVariant& wert) const {
        // The string held by the value is read in place; other kinds (a memo
        // read as bytes) are converted.
        if (wert.typeId() == QMetaType::QString) return passtText(*static_cast<const QString*>(wert.constData()));
        return passtText(wert.isNull() ? QString() : wert.toString());
    }
    bool passtText(QStringView text) const {
        return m_teilstring ? enthaelt(m_gross, text, grossAZ) : gleich(m_gross, text, grossAZ);
    }

    QString m_gross;
    bool m_teilstring;
    std::optional<double> m_zahl;
    std::optional<qlonglong> m_ganzzahl;
    QDate m_datum;
};

struct Vergleichsfeld {
    int index;  // position among the dataset's fields
    int spalte; // column of the row buffer
    Db::FieldType typ;
    QString name;
};

// The compared fields of the range, in field order.
std::vector<Vergleichsfeld> vergleichsfelder(const Db::Dataset* ds, const QString& feldname) {
    std::vector<Vergleichsfeld> felder;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const Db::Field* f = ds->field(i);
        if (!feldname.isEmpty() && f != ds->findField(feldname)) continue;
        if (wirdVerglichen(f)) felder.push_back({i, f->column(), f->dataType(), f->fieldName()});
    }
    return felder;
}

// Makes the row at the position available, reading more rows as needed.
bool zeileLesen(Db::Dataset* ds, int position) {
    while (position >= ds->bufferedCount()) {
        if (!ds->canFetchMore()) return false;
        ds->fetchMore();
    }
    return true;
}

struct Treffer {
    int position = -1;
    QString feld;
};

// Reads the rows through the row buffer rather than moving the cursor, so
// no scroll events fire for the records passed over.
Treffer durchsuchen(Db::Dataset* ds, int position, int abFeld, const std::vector<Vergleichsfeld>& felder,
                    const Suchbegriff& begriff) {
    for (; zeileLesen(ds, position); ++position, abFeld = 0) {
        for (const Vergleichsfeld& f : felder) {
            if (f.index < abFeld) continue;
            if (begriff.passt(f.typ, ds->valueAt(position, f.spalte))) return {position, f.name};
        }
    }
    return {};
}

} // namespace

QString UGrossschreibungAZ(QString text) {
    for (QChar& c : text) c = grossAZ(c);
    return text;
}

bool UTeilstringEnthalten(QStringView suchbegriff, QStringView text) {
    return enthaelt(suchbegriff, text, unveraendert);
}

void UGridSpalteWaehlen(Widgets::TDBGrid* grid, const QString& feldname) {
    if (!grid || grid->columnCount() == 0) return;
    int spalte = 0;
    while (spalte < grid->columnCount() - 1) {
        const Db::Field* f = grid->columnField(spalte);
        if (f && f->fieldName() == feldname) break;
        ++spalte;
    }
    grid->setSelectedIndex(spalte);
}

bool UDatensatzSuchen(Db::Dataset* ds, Widgets::TDBGrid* grid, const QString& suchbegriff, const QString& feldname,
                      bool vonAnfang, bool teilstring) {
    // Where the search starts: the first record, the next one, or the fields
    // after the last hit in the current record.
    int abFeld = 0;
    if (!feldname.isEmpty()) {
        if (vonAnfang) ds->first();
        else ds->next();
        UGridSpalteWaehlen(grid, feldname);
    } else if (vonAnfang) {
        ds->first();
    } else {
        const Db::Field* gewaehlt = grid ? grid->selectedField() : nullptr;
        const int letzter = gewaehlt ? gewaehlt->index() : -1;
        if (letzter + 1 <= ds->fieldCount() - 1) abFeld = letzter + 1;
        else ds->next();
    }
    const int startPosition = ds->currentPosition();
    const int startSpalte = grid ? grid->selectedIndex() : 0;

    Treffer t;
    if (!ds->eof() && startPosition >= 0)
        t = durchsuchen(ds, startPosition, abFeld, vergleichsfelder(ds, feldname), Suchbegriff(suchbegriff, teilstring));

    if (t.position >= 0 && (t.position == ds->currentPosition() || ds->moveTo(t.position))) {
        if (grid) {
            grid->setFocus();
            UGridSpalteWaehlen(grid, t.feld);
        }
        return true;
    }
    if (startPosition >= 0 && ds->currentPosition() != startPosition) ds->moveTo(startPosition);
    if (grid) grid->setSelectedIndex(startSpalte);
    return false;
}

std::optional<QVariant> UFilterbegriffWert(Db::FieldType typ, const QString& begriff) {
    switch (typ) {
    case Db::FieldType::String:
    case Db::FieldType::Memo: return QVariant(begriff);
    case Db::FieldType::SmallInt:
    case Db::FieldType::Integer:
    case Db::FieldType::LargeInt: {
        const std::optional<qint64> n = German::toInteger(begriff);
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    case Db::FieldType::Float: {
        const std::optional<double> z = German::toNumber(begriff);
        return z ? std::optional<QVariant>(QVariant(*z)) : std::nullopt;
    }
    case Db::FieldType::Date:
    case Db::FieldType::DateTime: {
        const QDate d = German::toDate(begriff.trimmed());
        return d.isValid() ? std::optional<QVariant>(QVariant(QDateTime(d, QTime(0, 0)))) : std::nullopt;
    }
    default: return QVariant();
    }
}
