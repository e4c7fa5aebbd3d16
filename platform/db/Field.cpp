/*
 * Gives one column of a dataset typed reads, conversion to its declared type and German display
 * text. The object keeps a column number and its own copy of the declaration, while the values
 * stay in the dataset, so a read answers for whichever record is current at that moment. The typed
 * getters and displayText() build on value(), and writes pass through setValue() to the dataset
 * together with the field itself. convert() throws DatabaseError for a number or date it cannot
 * make sense of.
 */
#include "Field.h"
#include "Dataset.h"
#include "DbError.h"

#include "text/GermanFormat.h"

namespace Db {
namespace {

QString floatToStr(double v) { return German::number(v); }

QString dateTimeToStr(const QDateTime& dt) { return German::dateTime(dt); }

} // namespace

Field::Field(Dataset* ds, int column, const FieldDef& def) : m_ds(ds), m_column(column), m_def(def) {}

// The signal goes out even if the new label equals the old one, and the three setters below do the
// same, so listeners must cope with repeated calls.
void Field::setDisplayLabel(const QString& l) {
    m_def.label = l;
    emit m_ds->layoutChanged();
}
void Field::setDisplayWidth(int w) {
    m_def.displayWidth = w;
    emit m_ds->layoutChanged();
}
void Field::setDisplayFormat(const QString& f) {
    m_def.displayFormat = f;
    emit m_ds->layoutChanged();
}
void Field::setVisible(bool v) {
    m_def.visible = v;
    emit m_ds->layoutChanged();
}

// The position is searched by pointer on each call, so it stays right after moveField(). It is
// unrelated to m_column, the place in the row buffer. A field the dataset does not list gives -1.
int Field::index() const {
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->field(i) == this) return i;
    return -1;
}

void Field::setIndex(int position) { m_ds->moveField(this, position); }

QVariant Field::value() const {
    QVariant v = m_ds->currentValue(m_column);
    // Memo bytes are decoded as UTF-8 here, so the typed getters below see text. Bytes in a field
    // of another type are returned as they are.
    if (m_def.type == FieldType::Memo && v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

// Comes straight from the dataset without the decoding in value(), so a memo held as bytes is
// returned here as bytes.
QVariant Field::oldValue() const { return m_ds->originalValue(m_column); }
bool Field::isNull() const { return m_ds->currentValue(m_column).isNull(); }

QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull()) return {};
    // The declared type decides first: a whole number 3 held in a Float field still takes the
    // floating-point form.
    switch (m_def.type) {
    case FieldType::Float: return floatToStr(v.toDouble());
    case FieldType::Date: return German::date(v.toDate());
    case FieldType::DateTime: return dateTimeToStr(v.toDateTime());
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    // Types not settled above, such as Unknown, follow the type of the value actually held.
    switch (v.typeId()) {
    case QMetaType::Double: return floatToStr(v.toDouble());
    case QMetaType::QDate: return German::date(v.toDate());
    case QMetaType::QDateTime: return dateTimeToStr(v.toDateTime());
    default: return v.toString();
    }
}

int Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    // In an integer field convert() accepts German forms and throws on bad text. In a String field
    // the text stays text, and toInt() gives 0 if it is no number.
    if (v.typeId() == QMetaType::QString) return convert(v).toInt();
    return v.toInt();
}

double Field::asFloat() const {
    const QVariant v = value();
    // Null reads as 0; a caller that must tell the two apart has to ask isNull().
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        // Text is parsed as a German number whatever the declared type, so a String field can be
        // read as a number too.
        const std::optional<double> d = German::toNumber(v.toString());
        if (!d) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
        return *d;
    }
    return v.toDouble();
}

QDate Field::asDate() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    // A plain date becomes midnight of that day, the same rule convert() uses for DateTime fields.
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// Follows the rules of QVariant: null is false, and so is text that is empty, "0" or "false";
// other text is true.
bool Field::asBoolean() const { return value().toBool(); }

void Field::setValue(const QVariant& v) { m_ds->setCurrentValue(this, v); }

void Field::setAsString(const QString& s) {
    // An emptied input means "no value" for numbers, dates and booleans and is stored as null. For
    // String and Memo the empty text is itself a value and is kept.
    if (s.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) setValue(QVariant());
    else setValue(s);
}

QVariant Field::convert(const QVariant& v) const {
    // Null passes for every type, so clearing a field does not throw; whether the field is
    // required is not checked here.
    if (v.isNull()) return QVariant();
    const bool fromText = v.typeId() == QMetaType::QString;
    // The trimmed text serves the number and date branches only; String and Memo keep their
    // surrounding blanks.
    const QString text = fromText ? v.toString().trimmed() : QString();
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo:
        if (v.typeId() == QMetaType::Double) return floatToStr(v.toDouble());
        if (v.typeId() == QMetaType::QDate) return German::date(v.toDate());
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = true;
        qint64 n = 0;
        if (fromText) {
            const std::optional<qint64> t = German::toInteger(text);
            ok = t.has_value();
            // The 0 is only a filler for text that did not parse; ok is then false and the throw
            // below comes before n is used.
            n = t.value_or(0);
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(v.toString()));
        return m_def.type == FieldType::LargeInt ? QVariant(n) : QVariant(int(n));
    }
    case FieldType::Float: {
        bool ok = true;
        double d = 0;
        if (fromText) {
            const std::optional<double> t = German::toNumber(text);
            ok = t.has_value();
            d = t.value_or(0);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
        return d;
    }
    case FieldType::Date: {
        QDate d = fromText ? German::toDate(text) : v.toDate();
        if (!d.isValid() && v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
        if (!d.isValid()) throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum").arg(v.toString()));
        return d;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (fromText) {
            dt = German::toDateTime(text);
        } else if (v.typeId() == QMetaType::QDate) {
            dt = QDateTime(v.toDate(), QTime(0, 0));
        } else {
            dt = v.toDateTime();
        }
        if (!dt.isValid()) throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum und Zeit").arg(v.toString()));
        return dt;
    }
    case FieldType::Boolean: return v.toBool();
    // Time, Blob and Unknown values pass through unchanged and unchecked.
    default: return v;
    }
}

QString Field::format(const QVariant& v, FieldType type, const QString& displayFormat) {
    if (v.isNull()) return {};
    // A double counts as numeric under any declared type, so a display format also works for a
    // column of type Unknown.
    const bool numeric = type == FieldType::Float || type == FieldType::Integer || type == FieldType::SmallInt ||
                         type == FieldType::LargeInt || v.typeId() == QMetaType::Double;
    if (numeric && !displayFormat.isEmpty()) return German::formatted(v.toDouble(), displayFormat);
    if ((type == FieldType::Date || type == FieldType::DateTime) && !displayFormat.isEmpty()) {
        QString f = displayFormat;
        // Display formats write months as mm and minutes as nn, Qt writes them MM and mm. Months
        // must be replaced first, or the minutes would become months as well: "dd.mm.yyyy hh:nn"
        // turns into "dd.MM.yyyy hh:nn" and then "dd.MM.yyyy hh:mm".
        f.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
        return v.toDateTime().toString(f);
    }
    switch (type) {
    case FieldType::Float: return floatToStr(v.toDouble());
    case FieldType::Date: return German::date(v.toDate());
    case FieldType::DateTime: return dateTimeToStr(v.toDateTime());
    case FieldType::Memo:
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    default: break;
    }
    if (v.typeId() == QMetaType::Double) return floatToStr(v.toDouble());
    return v.toString();
}

QString Field::displayText() const { return format(value(), m_def.type, m_def.displayFormat); }

} // namespace Db
