/*
 * Holds rows column by column in compact form and gives each cell back as a QVariant. A column
 * picks its layout from the first value that has a type: raw bytes, QDateTime objects, or
 * characters packed into shared chunks. Other types, or a second type in the same column, turn the
 * whole column into QVariants. RowStore passes each row to all columns and fills missing values
 * with NULL, so the columns stay equally long.
 */
#include "RowStore.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <type_traits>

namespace Db {
namespace {

static_assert(std::is_trivially_copyable_v<QDate> && std::is_trivially_copyable_v<QTime>,
              "dates and times are kept as their bytes");

// Types whose values are kept as their bytes, at their own width.
bool fixedWidth(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime: return true;
    default: return false;
    }
}

// Row 70 is bit 6 of word 1. There is no range check, so the row must exist; grow() has then
// written its bit.
bool bit(const std::vector<quint64>& bits, int i) { return (bits[size_t(i) >> 6] >> (i & 63)) & 1u; }

// Missing words are added as zeros, so bits can be set for rows beyond the current end.
void setBit(std::vector<quint64>& bits, int i, bool on) {
    const size_t word = size_t(i) >> 6;
    if (word >= bits.size()) bits.resize(word + 1, 0);
    const quint64 mask = quint64(1) << (i & 63);
    bits[word] = on ? (bits[word] | mask) : (bits[word] & ~mask);
}

} // namespace

// One column's cells. The kind goes from Empty to a layout and from any of them to Variant, never
// back; only RowStore::reset starts with fresh columns.
class RowStore::Column {
public:
    // The cell is counted and created as NULL before set() fills it, because set() expects storage
    // for the row.
    void append(const QVariant& v) {
        ++m_count;
        grow();
        set(m_count - 1, v);
    }

    void set(int row, const QVariant& v) {
        // A value without a type is a plain NULL and does not choose a layout, so a column of
        // leading NULLs stays Empty.
        if (!v.metaType().isValid()) return setNull(row, false);
        if (m_kind == Kind::Empty) choose(v.metaType());
        if (m_kind == Kind::Variant) {
            m_variants[size_t(row)] = v;
            return;
        }
        // One value of another type, such as a text in a column of numbers, converts all cells so
        // that each keeps its exact type.
        if (v.metaType() != m_type) {
            toVariants();
            m_variants[size_t(row)] = v;
            return;
        }
        // This NULL still has a type, and value() returns it with that type.
        if (v.isNull()) return setNull(row, true);
        setBit(m_null, row, false);
        switch (m_kind) {
        case Kind::Fixed: std::memcpy(&m_fixed[size_t(row) * m_width], v.constData(), m_width); break;
        case Kind::DateTime: m_dateTimes[size_t(row)] = *static_cast<const QDateTime*>(v.constData()); break;
        case Kind::Text: setText(row, *static_cast<const QString*>(v.constData())); break;
        default: break;
        }
    }

    QVariant value(int row) const {
        if (m_kind == Kind::Variant) return m_variants[size_t(row)];
        if (bit(m_null, row)) return bit(m_typedNull, row) ? QVariant(m_type) : QVariant();
        switch (m_kind) {
        case Kind::Fixed: return QVariant(m_type, &m_fixed[size_t(row) * m_width]);
        case Kind::DateTime: return QVariant(m_dateTimes[size_t(row)]);
        case Kind::Text: {
            const TextRef& r = m_texts[size_t(row)];
            // In Qt 6 a QVariant holding a null QString is not itself null, so this cell is told
            // apart from NULL by its length mark.
            if (r.length == kNullText) return QVariant(QString());
            // An empty text has no chunk, so textData must not be called for it. This constructor
            // gives an empty string that is not null.
            if (r.length == 0) return QVariant(QString(0, QChar()));
            return QVariant(QString(reinterpret_cast<const QChar*>(textData(r)), qsizetype(r.length)));
        }
        default: return {};
        }
    }

    bool isNull(int row) const {
        if (m_kind == Kind::Variant) return m_variants[size_t(row)].isNull();
        return bit(m_null, row);
    }

    // text() returns an empty view for the other layouts, so a caller has to ask here first and
    // read through value() when this is false.
    bool holdsTexts() const { return m_kind == Kind::Text; }

    // The view points into a chunk and copies nothing. It must not be kept across changes to the
    // column, since compact() and toVariants() free the chunks. NULL, null and empty texts all
    // give an empty view.
    QStringView text(int row) const {
        if (m_kind != Kind::Text || bit(m_null, row)) return {};
        const TextRef& r = m_texts[size_t(row)];
        if (r.length == kNullText || r.length == 0) return {};
        return QStringView(textData(r), qsizetype(r.length));
    }

private:
    enum class Kind { Empty,
                      Fixed,
                      DateTime,
                      Text,
                      Variant };
    struct TextRef {
        quint32 chunk = 0;
        quint32 offset = 0;
        quint32 length = 0;
    };
    struct Chunk {
        std::unique_ptr<char16_t[]> data;
        quint32 size = 0;
    };
    static constexpr quint32 kNullText = 0xFFFFFFFFu; // a null text in a non-NULL value
    static constexpr quint32 kChunkChars = 1u << 16;

    // Storage for every row so far; new cells are NULL until set.
    void grow() {
        setBit(m_null, m_count - 1, true);
        setBit(m_typedNull, m_count - 1, false);
        switch (m_kind) {
        case Kind::Fixed: m_fixed.resize(size_t(m_count) * m_width); break;
        case Kind::DateTime: m_dateTimes.resize(size_t(m_count)); break;
        case Kind::Text: m_texts.resize(size_t(m_count)); break;
        case Kind::Variant: m_variants.resize(size_t(m_count)); break;
        case Kind::Empty: break;
        }
    }

    // The first typed value decides how the column keeps its values.
    void choose(QMetaType type) {
        // Rows before the first typed value are already counted, so the storage is sized for
        // m_count cells at once. Those rows keep their NULL bits.
        m_type = type;
        const int id = type.id();
        if (fixedWidth(id)) {
            m_kind = Kind::Fixed;
            m_width = size_t(type.sizeOf());
            m_fixed.resize(size_t(m_count) * m_width);
        } else if (id == QMetaType::QDateTime) {
            m_kind = Kind::DateTime;
            m_dateTimes.resize(size_t(m_count));
        } else if (id == QMetaType::QString) {
            m_kind = Kind::Text;
            m_texts.resize(size_t(m_count));
        } else {
            toVariants();
        }
    }

    void setNull(int row, bool typed) {
        if (m_kind == Kind::Variant) {
            m_variants[size_t(row)] = typed ? QVariant(m_type) : QVariant();
            return;
        }
        // Releases the old characters, so that they count as garbage and compact() skips the cell.
        if (m_kind == Kind::Text) dropText(row);
        setBit(m_null, row, true);
        setBit(m_typedNull, row, typed);
    }

    // Every cell is read through value() before m_kind changes, because value() picks the storage
    // by kind. Swapping with empty vectors frees their memory, which clear() would not do.
    void toVariants() {
        std::vector<QVariant> all(static_cast<size_t>(m_count));
        for (int r = 0; r < m_count; ++r) all[size_t(r)] = value(r);
        m_kind = Kind::Variant;
        m_variants = std::move(all);
        std::vector<quint64>().swap(m_null);
        std::vector<quint64>().swap(m_typedNull);
        std::vector<unsigned char>().swap(m_fixed);
        std::vector<QDateTime>().swap(m_dateTimes);
        std::vector<TextRef>().swap(m_texts);
        std::vector<Chunk>().swap(m_chunks);
        m_open = -1;
        m_openUsed = 0;
        m_live = m_garbage = 0;
    }

    const char16_t* textData(const TextRef& r) const { return m_chunks[r.chunk].data.get() + r.offset; }

    // Moves the cell's characters from the live to the garbage count and leaves an empty
    // reference. A null text owns no characters, and its mark must not be counted as a length.
    void dropText(int row) {
        TextRef& r = m_texts[size_t(row)];
        if (r.length != kNullText) {
            m_garbage += r.length;
            m_live -= r.length;
        }
        r = TextRef{};
    }

    void setText(int row, const QString& s) {
        dropText(row);
        if (s.isNull()) {
            m_texts[size_t(row)].length = kNullText;
            return;
        }
        const auto len = quint32(s.size());
        m_texts[size_t(row)] = place(reinterpret_cast<const char16_t*>(s.constData()), len);
        // Compacting waits for more than 65536 dead characters that also outnumber the live ones.
        // With 200000 live it starts at 200001 dead, so small columns and occasional edits cause
        // no copying.
        if (m_garbage > kChunkChars && m_garbage > m_live) compact();
    }

    // Copies the characters into the open chunk, a new one, or (a long text)
    // a chunk of their own.
    TextRef place(const char16_t* chars, quint32 len) {
        if (len == 0) return TextRef{};
        m_live += len;
        // More than 16384 characters get a chunk of exactly their size. The open chunk stays open,
        // and its index holds because chunks are only appended.
        if (len > kChunkChars / 4) {
            Chunk c{std::make_unique_for_overwrite<char16_t[]>(len), len};
            std::memcpy(c.data.get(), chars, len * sizeof(char16_t));
            m_chunks.push_back(std::move(c));
            return TextRef{quint32(m_chunks.size() - 1), 0, len};
        }
        // A text never spans two chunks: with 60000 characters used, one of 6000 starts a new
        // chunk and the last 5536 places stay unused.
        if (m_open < 0 || m_openUsed + len > kChunkChars) {
            m_chunks.push_back(Chunk{std::make_unique_for_overwrite<char16_t[]>(kChunkChars), kChunkChars});
            m_open = int(m_chunks.size()) - 1;
            m_openUsed = 0;
        }
        std::memcpy(m_chunks[size_t(m_open)].data.get() + m_openUsed, chars, len * sizeof(char16_t));
        const TextRef r{quint32(m_open), m_openUsed, len};
        m_openUsed += len;
        return r;
    }

    // Texts replaced by edits leave their characters behind: copy the live
    // ones into fresh chunks once the dead outweigh them.
    void compact() {
        // The old chunks live until the end of the method, since the references still point into
        // them. The counters start at zero because place() counts each copied text again.
        std::vector<Chunk> old = std::move(m_chunks);
        m_chunks.clear();
        m_open = -1;
        m_openUsed = 0;
        m_live = 0;
        m_garbage = 0;
        for (TextRef& r : m_texts) {
            if (r.length == 0 || r.length == kNullText) continue;
            r = place(old[r.chunk].data.get() + r.offset, r.length);
        }
    }

    Kind m_kind = Kind::Empty;
    QMetaType m_type;
    int m_count = 0;
    std::vector<quint64> m_null;
    std::vector<quint64> m_typedNull; // of the NULL cells: those of the column's type
    size_t m_width = 0;
    std::vector<unsigned char> m_fixed;
    std::vector<QDateTime> m_dateTimes;
    std::vector<TextRef> m_texts;
    std::vector<Chunk> m_chunks;
    int m_open = -1; // the chunk short texts go to
    quint32 m_openUsed = 0;
    // Characters in the chunks that a cell still refers to, and below those that none does; unused
    // space at a chunk's end is in neither.
    qint64 m_live = 0;
    qint64 m_garbage = 0;
    std::vector<QVariant> m_variants;
};

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

void RowStore::reset(int columns) {
    m_columns.clear();
    m_columns.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) m_columns.push_back(std::make_unique<Column>());
    m_rows = 0;
}

// A short row is filled up with NULL and surplus values are ignored, so every column gains exactly
// one cell.
void RowStore::appendRow(const QVector<QVariant>& values) {
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c]->append(c < size_t(values.size()) ? values[qsizetype(c)] : QVariant());
    ++m_rows;
}

// Replaces the whole row: columns beyond the end of values become NULL. The row must already
// exist.
void RowStore::setRow(int row, const QVector<QVariant>& values) {
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c]->set(row, c < size_t(values.size()) ? values[qsizetype(c)] : QVariant());
}

// A column out of range reads as NULL, while the row is not checked. isNull, holdsTexts and text
// below need a valid column as well.
QVariant RowStore::value(int row, int column) const {
    if (column < 0 || column >= columnCount()) return {};
    return m_columns[size_t(column)]->value(row);
}

QVector<QVariant> RowStore::row(int row) const {
    QVector<QVariant> out(columnCount());
    for (int c = 0; c < columnCount(); ++c) out[c] = m_columns[size_t(c)]->value(row);
    return out;
}

bool RowStore::isNull(int row, int column) const { return m_columns[size_t(column)]->isNull(row); }

bool RowStore::holdsTexts(int column) const { return m_columns[size_t(column)]->holdsTexts(); }

QStringView RowStore::text(int row, int column) const { return m_columns[size_t(column)]->text(row); }

} // namespace Db
