#include "Field.h"
#include "Dataset.h"
#include "DbError.h"

#include <QLocale>
#include <cmath>

namespace Db {
namespace {

const QLocale& german() {
    static const QLocale loc = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return loc;
}

QString floatToStr(double v) {
    if (v == 0) return QStringLiteral("0");
    QString s = german().toString(v, 'g', 15);
    return s;
}

QString dateTimeToStr(const QDateTime& dt) {
    if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

QString formatNumber(double value, const QString& pattern) {
    const int dot = pattern.indexOf(u'.');
    int fixed = 0, optional = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0') ++fixed;
            else if (pattern[i] == u'#') ++optional;
            else break;
        }
    }
    QString s = german().toString(value, 'f', fixed + optional);
    if (optional > 0) {
        const QChar comma = german().decimalPoint().at(0);
        int keep = s.size();
        const int commaPos = s.indexOf(comma);
        while (keep > commaPos + 1 + fixed && s[keep - 1] == u'0') --keep;
        if (keep == commaPos + 1) --keep;
        s.truncate(keep);
    }
    const bool leadingZero = dot < 0 ? pattern.endsWith(u'0') : (dot > 0 && pattern[dot - 1] == u'0');
    if (!leadingZero) {
        if (s.startsWith(QStringLiteral("0,"))) s.remove(0, 1);
        else if (s.startsWith(QStringLiteral("-0,"))) s.remove(1, 1);
    }
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

Field::Field(Dataset* ds, int column, const FieldDef& def) : m_ds(ds), m_column(column), m_def(def) {}

void Field::setDisplayLabel(const QString& l) { m_def.label = l; emit m_ds->layoutChanged(); }
void Field::setDisplayWidth(int w) { m_def.displayWidth = w; emit m_ds->layoutChanged(); }
void Field::setDisplayFormat(const QString& f) { m_def.displayFormat = f; emit m_ds->layoutChanged(); }
void Field::setVisible(bool v) { m_def.visible = v; emit m_ds->layoutChanged(); }

int Field::index() const {
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->field(i) == this) return i;
    return -1;
}

void Field::setIndex(int position) { m_ds->moveField(this, position); }

QVariant Field::value() const {
    QVariant v = m_ds->currentValue(m_column);
    if (m_def.type == FieldType::Memo && v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

QVariant Field::oldValue() const { return m_ds->originalValue(m_column); }
bool Field::isNull() const { return m_ds->currentValue(m_column).isNull(); }

QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull()) return {};
    switch (m_def.type) {
    case FieldType::Float: return floatToStr(v.toDouble());
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::DateTime: return dateTimeToStr(v.toDateTime());
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    switch (v.typeId()) {
    case QMetaType::Double: return floatToStr(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return dateTimeToStr(v.toDateTime());
    default: return v.toString();
    }
}

int Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return convert(v).toInt();
    return v.toInt();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = german().toDouble(v.toString().trimmed(), &ok);
        if (!ok) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
        return d;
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
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Field::asBoolean() const { return value().toBool(); }

void Field::setValue(const QVariant& v) { m_ds->setCurrentValue(this, v); }

void Field::setAsString(const QString& s) {
    if (s.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) setValue(QVariant());
    else setValue(s);
}

QVariant Field::convert(const QVariant& v) const {
    if (v.isNull()) return QVariant();
    const bool fromText = v.typeId() == QMetaType::QString;
    const QString text = fromText ? v.toString().trimmed() : QString();
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo:
        if (v.typeId() == QMetaType::Double) return floatToStr(v.toDouble());
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = true;
        const qint64 n = fromText ? german().toLongLong(text, &ok) : v.toLongLong(&ok);
        if (!ok) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(v.toString()));
        return m_def.type == FieldType::LargeInt ? QVariant(n) : QVariant(int(n));
    }
    case FieldType::Float: {
        bool ok = true;
        const double d = fromText ? german().toDouble(text, &ok) : v.toDouble(&ok);
        if (!ok) throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
        return d;
    }
    case FieldType::Date: {
        QDate d = fromText ? german().toDate(text, QStringLiteral("dd.MM.yyyy")) : v.toDate();
        if (fromText && !d.isValid()) d = german().toDate(text, QStringLiteral("d.M.yyyy"));
        if (!d.isValid() && v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
        if (!d.isValid()) throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum").arg(v.toString()));
        return d;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (fromText) {
            dt = german().toDateTime(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
            if (!dt.isValid()) dt = QDateTime(german().toDate(text, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        } else if (v.typeId() == QMetaType::QDate) {
            dt = QDateTime(v.toDate(), QTime(0, 0));
        } else {
            dt = v.toDateTime();
        }
        if (!dt.isValid()) throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum und Zeit").arg(v.toString()));
        return dt;
    }
    case FieldType::Boolean: return v.toBool();
    default: return v;
    }
}

QString Field::format(const QVariant& v, FieldType type, const QString& displayFormat) {
    if (v.isNull()) return {};
    const bool numeric = type == FieldType::Float || type == FieldType::Integer || type == FieldType::SmallInt ||
                         type == FieldType::LargeInt || v.typeId() == QMetaType::Double;
    if (numeric && !displayFormat.isEmpty()) return formatNumber(v.toDouble(), displayFormat);
    if ((type == FieldType::Date || type == FieldType::DateTime) && !displayFormat.isEmpty()) {
        QString f = displayFormat;
        f.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
        return v.toDateTime().toString(f);
    }
    switch (type) {
    case FieldType::Float: return floatToStr(v.toDouble());
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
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
