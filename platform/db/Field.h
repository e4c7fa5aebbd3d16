#pragma once
// Fields of a dataset: the declared properties of a column (persistent field
// declarations) and typed access to the value in the dataset's current record.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Db {

class Dataset;

enum class FieldType { Unknown,
                       String,
                       SmallInt,
                       Integer,
                       LargeInt,
                       Float,
                       Boolean,
                       Date,
                       Time,
                       DateTime,
                       Memo,
                       Blob };

// One persistent field declaration. Only the name is required; zero/empty
// values mean "as the database says".
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool required = false;
    QString label;
    int displayWidth = 0;
    QString displayFormat;
    bool visible = true;
    // Set by the save itself (a change date): written with the row but never
    // matched, so two saves on one day do not refuse each other.
    bool stamp = false;

    bool operator==(const FieldDef&) const = default;
};

class Field {
public:
    Field(Dataset* ds, int column, const FieldDef& def);

    Dataset* dataset() const { return m_ds; }
    const QString& fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    int size() const { return m_def.size; }
    bool required() const { return m_def.required; }
    void setRequired(bool r) { m_def.required = r; }
    QString displayLabel() const { return m_def.label.isEmpty() ? m_def.name : m_def.label; }
    void setDisplayLabel(const QString& l);
    int displayWidth() const { return m_def.displayWidth; }
    void setDisplayWidth(int w);
    const QString& displayFormat() const { return m_def.displayFormat; }
    void setDisplayFormat(const QString& f);
    bool visible() const { return m_def.visible; }
    void setVisible(bool v);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool stamp() const { return m_def.stamp; }
    // Position among the dataset's fields; setting it moves the field.
    int index() const;
    void setIndex(int position);
    // Column of the row buffer that holds this field's value.
    int column() const { return m_column; }
    const FieldDef& definition() const { return m_def; }

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    void setValue(const QVariant& v);
    void setAsString(const QString& s);
    void clear() { setValue(QVariant()); }

    // The value as shown in a grid or label: display format applied, German
    // number and date forms.
    QString displayText() const;
    static QString format(const QVariant& v, FieldType type, const QString& displayFormat);
    // Converts a value to this field's type (text in German forms accepted).
    QVariant convert(const QVariant& v) const;

private:
    friend class Dataset;
    Dataset* m_ds;
    int m_column;
    FieldDef m_def;
    bool m_readOnly = false;
};

} // namespace Db
