/*
 * Keeps the rows of a result in memory and offers a cursor, editing, sorting, filtering and
 * master-detail linking on top of them. Rows come in portions through doOpen and doFetch into
 * m_store; m_view lists the store rows that are visible, in display order, and m_cur is a position
 * in that list. Edits collect in m_editBuf until post writes them through doInsert or doUpdate and
 * then copies them into the store. Changes to the rows or the view raise m_viewVersion, which
 * outdates the locate index. Moving the cursor first settles an open edit, and a Before handler
 * can refuse the step.
 */
#include "Dataset.h"
#include "DataSource.h"
#include "Transaktion.h"

#include <algorithm>

namespace Db {
namespace {

// Orders null before any value and treats two nulls as equal. The type of a picks the comparison.
// Texts are compared without case first and exactly only on a tie, so "abc" comes before "ABD",
// while "abc" and "ABC" stand together but never count as equal.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::QString: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
        return c != 0 ? c : QString::compare(a.toString(), b.toString());
    }
    case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    case QMetaType::QDateTime:
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short: {
        // Compared as 64-bit integers, because a double no longer tells neighbouring whole numbers
        // apart above 2^53.
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // Other types compare as numbers when both sides convert, else by their text.
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
        return QString::compare(a.toString(), b.toString());
    }
    }
}

// Puts back the former value rather than false, so an event fired inside another event does not
// clear the flag for the outer one. The destructor does it, so an exception from a handler
// restores it as well.
struct EventGuard {
    bool& flag;
    bool old;
    explicit EventGuard(bool& f) : flag(f), old(f) { flag = true; }
    ~EventGuard() { flag = old; }
};

} // namespace

// --- RecordView ------------------------------------------------------------

QVariant RecordView::value(const QString& fieldName) const {
    // m_row is a row number of the store, not a position in the view, so a filter can judge a row
    // that is not visible yet.
    Field* f = m_ds.findField(fieldName);
    if (!f) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(fieldName));
    return m_ds.m_store.value(m_row, f->column());
}

// --- life --------------------------------------------------------------------

Dataset::Dataset(QObject* parent) : QObject(parent) {}

Dataset::~Dataset() = default;

// Runs a handler and turns its refusal (Refusal or Abort) into false; other exceptions pass
// through to the caller. A handler that is not set counts as consent.
bool Dataset::fire(const Event& e) {
    if (!e) return true;
    try {
        EventGuard g(m_inEvent);
        e(*this);
    } catch (const Refusal& r) {
        // The guard has already been unwound here, so the follow-up action runs outside the event
        // and masterChanged is no longer held off by m_inEvent.
        r.runThen();
        return false;
    } catch (const Abort&) {
        return false;
    }
    return true;
}

// An event inside a commit unit: a refusal leaves the unit, which rolls back.
void Dataset::fireInUnit(const Event& e) {
    // Unlike fire, this catches nothing: Refusal and Abort must travel out through inTransaktion
    // to the catch blocks of postAsUnit and deleteAsUnit.
    if (!e) return;
    EventGuard g(m_inEvent);
    e(*this);
}

void Dataset::setState(State s) {
    if (m_state == s) return;
    m_state = s;
    emit stateChanged();
}

void Dataset::notifyRecord() {
    if (m_disableCount > 0) {
        m_pendingRecordNotify = true;
        return;
    }
    emit recordChanged();
}

void Dataset::notifyField(Field* f) {
    if (m_disableCount > 0) {
        m_pendingRecordNotify = true;
        return;
    }
    emit fieldChanged(f);
}

void Dataset::disableControls() { ++m_disableCount; }

// Calls nest by count and a surplus call is ignored. The outermost one sends a reset and a record
// change regardless of whether anything happened, as recordChanged and fieldChanged were held back
// meanwhile; the other signals were not.
void Dataset::enableControls() {
    if (m_disableCount == 0) return;
    if (--m_disableCount > 0) return;
    emit rowsReset();
    emit recordChanged();
    m_pendingRecordNotify = false;
}

// --- open / close ----------------------------------------------------------------

bool Dataset::open() {
    if (active()) return true;
    if (!fire(BeforeOpen)) return false;
    resetBuffer();
    doOpen();
    m_state = State::Browse; // no state signal yet: the rows are not there
    // Taken before the rows are read, so that a later master notification with the same link
    // values does not load them a second time.
    m_lastMasterValues = masterLinkValues();
    m_linkFollowed = true;
    try {
        // The sort specification may have been set while the dataset was closed. Its names can be
        // resolved only now that the columns are known, and setSortedFields does nothing further
        // unless the state is already active.
        if (!m_sortKeys.isEmpty() || !m_sortSpec.isEmpty()) {
            setSortedFields(m_sortSpec);
        }
        if (m_sortKeys.isEmpty()) doFetch(fetchRowsPortion());
        // The statement does not restrict the rows to the master record here, so the view has to
        // be cut down on the client.
        if (m_master && !linkInQuery()) rebuildView(-1);
    } catch (...) {
        // Set directly, because stateChanged has not been sent for the opening and followers need
        // not hear of its end.
        m_state = State::Inactive;
        resetBuffer();
        doClose();
        throw;
    }
    resetCursor();
    emit stateChanged();
    emit rowsReset();
    notifyRecord();
    fire(AfterOpen);
    fire(AfterScroll);
    return true;
}

void Dataset::close() {
    if (!active()) return;
    if (!fire(BeforeClose)) return;
    // The unsaved row goes away with the edit; closing neither posts nor runs the cancel events.
    if (m_state == State::Insert) removeEditRow();
    closeRows();
    fire(AfterClose);
}

// Closes the cursor and drops the rows without the close events.
void Dataset::closeRows() {
    // Leaves Edit or Insert without a signal; setState below then sees a change and sends
    // stateChanged exactly once.
    m_state = State::Browse;
    doClose();
    resetBuffer();
    setState(State::Inactive);
    emit rowsReset();
    notifyRecord();
}

void Dataset::resetBuffer() {
    ++m_viewVersion;
    // Must come before the store is emptied. It moves the id range past the old rows, so a
    // bookmark from before cannot hit a new row: after 50 rows starting at id 0 the new ones start
    // at 50, and old id 7 gives row -43, which positionOfId rejects.
    m_firstId += m_store.rowCount();
    m_store.reset(m_columnCount);
    m_deleted.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_editBuf.clear();
    m_changed.clear();
    m_modified = false;
    m_insertRow = -1;
}

void Dataset::resetCursor() {
    m_cur = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
}

// Runs the statement again and reads its first portion (all rows when the
// dataset sorts on the client); the cursor stands on the first row.
void Dataset::reopenRows() {
    doClose();
    resetBuffer();
    doOpen();
    if (!m_sortKeys.isEmpty()) {
        // appendRow leaves the view alone while sort keys are set, so the rows are read completely
        // and the view is built once afterwards.
        fetchAll();
        rebuildView(-1);
    } else doFetch(fetchRowsPortion());
    // appendRow checks the filter but not the master link, so rows of other master records are
    // removed here.
    if (m_master && !linkInQuery()) rebuildView(-1);
    resetCursor();
}

void Dataset::requery() {
    if (!active()) return;
    // Input that was not posted is given up, since the rows it belongs to are about to be
    // replaced.
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    reopenRows();
    emit rowsReset();
    notifyRecord();
    fire(AfterScroll);
}

void Dataset::reread() {
    if (!active()) {
        open();
        return;
    }
    try {
        requery();
    } catch (...) {
        // The old rows are gone before the statement runs again, so a failure closes the dataset
        // instead of leaving it open without rows. The close events do not run.
        closeRows();
        throw;
    }
}

bool Dataset::refresh() {
    if (!active()) return false;
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeRefresh)) return false;
    // Remember the current row by its key values, else by position.
    const QStringList keys = keyFields();
    // The key values are copied now, because reopenRows empties the store that holds them.
    QVariantList keyValues;
    for (const QString& k : keys) {
        Field* f = findField(k);
        keyValues << (f ? f->value() : QVariant());
    }
    const int oldPos = m_cur;
    reopenRows();
    bool found = false;
    if (!keys.isEmpty() && oldPos >= 0) {
        QVector<int> cols;
        for (const QString& k : keys)
            if (Field* f = findField(k)) cols << f->column();
        // Searches only when each key column is in the result; with part of a key the cursor could
        // land on a different record.
        if (cols.size() == keys.size()) {
            // Reads further portions until the record turns up, so a record that no longer exists
            // costs reading the whole result.
            for (int pos = 0; ensureFetched(pos); ++pos) {
                if (rowMatches(m_view[pos], cols, keyValues, LocateNone)) {
                    m_cur = pos;
                    found = true;
                    break;
                }
            }
        }
    }
    // Without a match the old position is kept as far as rows allow: from position 7 with 5 rows
    // left the cursor goes to 4, the last one.
    if (!found && oldPos >= 0) {
        ensureFetched(oldPos);
        if (!m_view.isEmpty()) m_cur = qMin(oldPos, int(m_view.size()) - 1);
    }
    if (m_cur >= 0) {
        m_bof = m_cur == 0;
        m_eof = false;
    }
    emit rowsReset();
    notifyRecord();
    fire(AfterRefresh);
    return true;
}

// Gives the stored values of the row; input still in the edit buffer is not included.
QVector<QVariant> Dataset::currentRowValues() const {
    if (m_cur < 0 || m_cur >= m_view.size()) return {};
    return m_store.row(m_view[m_cur]);
}

void Dataset::replaceCurrentRow(const QVector<QVariant>& values) {
    if (m_cur < 0 || m_cur >= m_view.size()) return;
    const int row = m_view[m_cur];
    // The locate index stays usable when it is current and the new values leave its column
    // unchanged. The check has to run before setRow overwrites the old value.
    const bool keepIndex = m_locateIndex.version == m_viewVersion && m_locateIndex.column >= 0 &&
                           m_store.value(row, m_locateIndex.column) == values.value(m_locateIndex.column);
    m_store.setRow(row, values);
    ++m_viewVersion;
    // Carries the index over to the new version, which spares the next locate a rebuild.
    if (keepIndex) m_locateIndex.version = m_viewVersion;
    emit rowsReset();
    notifyRecord();
}

void Dataset::dropCurrentRow() {
    if (m_cur < 0 || m_cur >= m_view.size()) return;
    // The row is only marked and stays in the store, since removing it would shift the row numbers
    // in m_view and the ids behind bookmarks.
    m_deleted[size_t(m_view[m_cur])] = true;
    m_view.remove(m_cur);
    ++m_viewVersion;
    // The position now belongs to the following row, which may not have been read yet. If there is
    // none, the cursor falls back to the last row: deleting position 2 of 3 leaves it on 1, and
    // deleting the sole row leaves -1.
    ensureFetched(m_cur);
    if (m_cur >= m_view.size()) m_cur = m_view.size() - 1;
    m_eof = m_view.isEmpty();
    m_bof = m_cur <= 0;
    emit rowsReset();
    notifyRecord();
}

// Goes through the store in the order of fetching, so rows hidden by a filter or by the master
// link are included.
QVector<QVector<QVariant>> Dataset::bufferedRows() const {
    QVector<QVector<QVariant>> out;
    for (int i = 0; i < rowCount(); ++i)
        if (!m_deleted[size_t(i)]) out << m_store.row(i);
    return out;
}

// --- fields ---------------------------------------------------------------

void Dataset::setupFields(const QVector<FieldDef>& columns) {
    // Destroys the Field objects, so pointers obtained from findField before this call must not be
    // used afterwards.
    m_fields.clear();
    m_fieldIndex.clear();
    m_columnCount = columns.size();
    m_store.reset(m_columnCount);
    m_deleted.clear();
    // Marks columns already taken, so that two declared fields of the same name get the first and
    // second column of that name rather than sharing one.
    QVector<bool> used(columns.size(), false);
    auto columnOf = [&](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (!used[i] && columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    for (const FieldDef& d : m_fieldDefs) {
        const int col = columnOf(d.name);
        if (col < 0) continue; // declared but not selected: left out, as the result decides
        used[col] = true;
        FieldDef def = d;
        const FieldDef& c = columns[col];
        // A declaration wins over the result; type and size are taken from the result only where
        // the declaration leaves them open.
        if (def.type == FieldType::Unknown) def.type = c.type;
        if (def.size == 0) def.size = c.size;
        def.name = c.name;
        m_fields.push_back(std::make_unique<Field>(this, col, def));
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (used[i]) continue;
        FieldDef def = columns[i];
        // As soon as fields are declared, columns that were merely selected stay reachable by name
        // but are not shown.
        if (!m_fieldDefs.isEmpty()) def.visible = false;
        m_fields.push_back(std::make_unique<Field>(this, i, def));
    }
    for (const auto& f : m_fields) {
        const QString key = f->fieldName().toUpper();
        // Among fields of the same name the first one keeps the name, which puts declared fields
        // ahead of the rest.
        if (!m_fieldIndex.contains(key)) m_fieldIndex.insert(key, f.get());
    }
}

Field* Dataset::findField(const QString& name) const {
    auto it = m_fieldIndex.constFind(name.toUpper());
    if (it != m_fieldIndex.constEnd()) return *it;
    // A qualified name falls back to the part after its last dot, so "A.NAME" finds NAME if no
    // field carries the full name.
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0) return findField(name.mid(dot + 1));
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) const {
    Field* f = findField(name);
    if (!f) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return *f;
}

void Dataset::moveField(Field* f, int position) {
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [f](const auto& p) { return p.get() == f; });
    if (it == m_fields.end()) return;
    // The position counts after the field has been taken out: moving A to 2 in A, B, C gives B, C,
    // A. Only the owning pointer moves, so the entries of m_fieldIndex stay valid, and the field
    // keeps its store column.
    position = std::clamp(position, 0, int(m_fields.size()) - 1);
    std::unique_ptr<Field> owned = std::move(*it);
    m_fields.erase(it);
    m_fields.insert(m_fields.begin() + position, std::move(owned));
    emit layoutChanged();
}

QVariant Dataset::currentValue(int column) const {
    if (m_state == State::Edit || m_state == State::Insert) return m_editBuf.value(column);
    if (m_cur < 0 || m_cur >= m_view.size()) return {};
    return m_store.value(m_view[m_cur], column);
}

// During an edit this still gives the value before the change, because the store is not touched
// until post. A new row has no such value.
QVariant Dataset::originalValue(int column) const {
    if (m_state == State::Insert || m_cur < 0 || m_cur >= m_view.size()) return {};
    return m_store.value(m_view[m_cur], column);
}

void Dataset::setCurrentValue(Field* f, const QVariant& v) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus"));
    if (f->readOnly())
        throw DatabaseError(QStringLiteral("Feld '%1' kann nicht verändert werden").arg(f->fieldName()));
    // Converted before anything is stored, so a conversion that throws leaves the edit buffer as
    // it was.
    const QVariant converted = f->convert(v);
    m_editBuf[f->column()] = converted;
    m_changed[f->column()] = true;
    // Decides in checkBrowseMode whether leaving the row posts or cancels. It is set even if the
    // value is the same as before; writeEditBuffer compares later.
    m_modified = true;
    notifyField(f);
}

// --- fetching and the view ------------------------------------------------------

void Dataset::appendRow(const QVector<QVariant>& values) {
    m_store.appendRow(values);
    // m_deleted runs parallel to the store, so each appended row needs its flag, or the checks by
    // row number would read past the end.
    m_deleted.push_back(false);
    const int idx = rowCount() - 1;
    if (!m_sortKeys.isEmpty()) return; // the caller rebuilds the sorted view
    if (m_filtered && m_filter && !m_filter(RecordView(*this, idx))) return;
    m_view.push_back(idx);
    ++m_viewVersion;
}

bool Dataset::ensureFetched(int position) {
    // Loops because a portion may bring nothing visible when the filter rejects its rows. It ends
    // when the position exists or the source has no more; a negative position reads nothing and
    // gives false.
    while (position >= m_view.size() && doHasMore()) {
        const int before = m_view.size();
        doFetch(fetchRowsPortion());
        if (m_view.size() > before) emit rowsAppended(before, m_view.size() - before);
    }
    return position >= 0 && position < m_view.size();
}

bool Dataset::canFetchMore() const { return active() && doHasMore(); }

void Dataset::fetchMore() {
    if (!canFetchMore()) return;
    const int before = m_view.size();
    doFetch(fetchRowsPortion());
    if (m_view.size() > before) emit rowsAppended(before, m_view.size() - before);
}

void Dataset::fetchAll() {
    const int before = m_view.size();
    while (doHasMore()) doFetch(1 << 20);
    // With sort keys set the view does not grow here; the caller rebuilds it and announces a reset
    // instead.
    if (m_view.size() > before && m_sortKeys.isEmpty()) emit rowsAppended(before, m_view.size() - before);
}

QVariant Dataset::valueAt(int position, int column) const {
    if (position < 0 || position >= m_view.size()) return {};
    // The row being edited shows its unsaved input, while the other rows come from the store.
    if (position == m_cur && (m_state == State::Edit || m_state == State::Insert)) return m_editBuf.value(column);
    return m_store.value(m_view[position], column);
}

// Gives -1 for an id from before the last reset, for a deleted row and for a row that the current
// view leaves out.
int Dataset::positionOfId(qint64 id) const {
    if (id < 0) return -1;
    const qint64 row = id - m_firstId;
    if (row < 0 || row >= rowCount() || m_deleted[size_t(row)]) return -1;
    return m_view.indexOf(int(row));
}

QVariant Dataset::masterValue(const QString& masterField) const {
    if (!m_master || !m_master->dataSet()) return {};
    Dataset* md = m_master->dataSet();
    // Without a master record the value is null, and rebuildView lets a null link value match no
    // row, so the detail view becomes empty.
    if (!md->active() || md->isEmpty()) return {};
    Field* f = md->findField(masterField);
    return f ? f->value() : QVariant();
}

bool Dataset::masterReady() const {
    return m_master && m_master->dataSet() && m_master->dataSet()->active();
}

// Builds the view from the store: deleted rows, rows of other master records and filtered rows
// drop out, then the rest is sorted. The cursor goes to the row with keepId if it is still
// visible, else to the first; -1 asks for the first.
void Dataset::rebuildView(qint64 keepId) {
    ++m_viewVersion;
    m_view.clear();
    QVector<int> linkCols;
    QVariantList linkValues;
    const bool clientLink = m_master && !linkInQuery() && !m_linkedFields.isEmpty();
    if (clientLink) {
        for (int i = 0; i < m_linkedFields.size(); ++i) {
            Field* f = findField(m_linkedFields[i]);
            // A linked field missing from the result is noted as -1 and lets no row through,
            // rather than showing details of every master record.
            linkCols << (f ? f->column() : -1);
            linkValues << masterValue(m_masterFields.value(i, m_linkedFields[i]));
        }
    }
    for (int i = 0; i < rowCount(); ++i) {
        if (m_deleted[size_t(i)]) continue;
        if (clientLink) {
            bool ok = true;
            for (int k = 0; k < linkCols.size() && ok; ++k)
                ok = linkCols[k] >= 0 && !linkValues[k].isNull() &&
                     compareValues(m_store.value(i, linkCols[k]), linkValues[k]) == 0;
            if (!ok) continue;
        }
        if (m_filtered && m_filter && !m_filter(RecordView(*this, i))) continue;
        m_view.push_back(i);
    }
    if (!m_sortKeys.isEmpty()) {
        // The stable sort leaves rows with equal keys in the order they were fetched. Descending
        // reverses the sign of the comparison, which also puts nulls last.
        std::stable_sort(m_view.begin(), m_view.end(), [this](int a, int b) {
            for (const auto& [col, desc] : m_sortKeys) {
                const int c = compareRows(a, b, col);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // Looked up after sorting, because the row may stand at another position now.
    const int pos = positionOfId(keepId);
    if (pos >= 0) m_cur = pos;
    else m_cur = m_view.isEmpty() ? -1 : 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.isEmpty();
}

void Dataset::setSortedFields(const QString& spec) {
    m_sortSpec = spec.trimmed();
    m_sortKeys.clear();
    // While closed only the text is remembered; open applies it.
    if (!active()) return;
    if (!checkBrowseMode()) return;
    // "NAME DESC, ORT" gives two keys, NAME descending and ORT ascending. A direction word other
    // than DESC or DESCENDING counts as ascending, and an empty specification returns to the order
    // of fetching.
    for (QString part : m_sortSpec.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        if (words.size() > 1) {
            const QString dir = words.last().toUpper();
            desc = dir == QLatin1String("DESC") || dir == QLatin1String("DESCENDING");
        }
        Field* f = findField(words.first());
        if (!f) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(words.first()));
        m_sortKeys.append({f->column(), desc});
    }
    // Sorting on the client needs the complete result; a portion arriving later would not be put
    // in its place.
    if (!m_sortKeys.isEmpty()) fetchAll();
    // Remembers the row by id, since its position is about to change.
    const qint64 keep = m_cur >= 0 ? idOf(m_view[m_cur]) : -1;
    rebuildView(keep);
    emit rowsReset();
    notifyRecord();
}

void Dataset::setFilter(std::function<bool(const RecordView&)> predicate) {
    m_filter = std::move(predicate);
    // Switching on again rebuilds the view, which was made with the former predicate.
    if (m_filtered && active()) setFiltered(true);
}

void Dataset::setFiltered(bool on) {
    m_filtered = on;
    if (!active()) return;
    if (!checkBrowseMode()) return;
    const qint64 keep = m_cur >= 0 ? idOf(m_view[m_cur]) : -1;
    rebuildView(keep);
    // None of the rows read so far passes the filter, so reading goes on until one does or the
    // source ends.
    if (m_view.isEmpty() && doHasMore()) ensureFetched(0);
    m_bof = true;
    emit rowsReset();
    notifyRecord();
}

// --- cursor ---------------------------------------------------------------

bool Dataset::isEmpty() const {
    if (!active()) return true;
    if (!m_view.isEmpty()) return false;
    // An empty view proves nothing while rows are still to be fetched. This may therefore read
    // portions and send rowsAppended although the method is const.
    return !const_cast<Dataset*>(this)->ensureFetched(0);
}

int Dataset::recNo() const { return m_cur + 1; }

int Dataset::recordCount() {
    if (!active()) return 0;
    // Counts the visible rows, which requires reading the result to its end; this can be slow on a
    // large table.
    fetchAll();
    return m_view.size();
}

bool Dataset::scrollTo(int position) {
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeScroll)) return false;
    const int old = m_cur;
    // A position beyond the end leaves the cursor where it is. AfterScroll fires all the same, and
    // the return value tells whether the position was reached.
    if (ensureFetched(position)) {
        m_cur = position;
        m_bof = position == 0;
        m_eof = false;
    }
    if (m_cur != old) notifyRecord();
    fire(AfterScroll);
    return m_cur == position;
}

bool Dataset::first() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeScroll)) return false;
    const int old = m_cur;
    // Goes through ensureFetched because the filter may have hidden everything read so far.
    m_cur = ensureFetched(0) ? 0 : -1;
    m_bof = true;
    m_eof = m_cur < 0;
    if (m_cur != old) notifyRecord();
    fire(AfterScroll);
    return true;
}

bool Dataset::last() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeScroll)) return false;
    fetchAll();
    const int old = m_cur;
    m_cur = m_view.size() - 1;
    // The cursor stands on the last row and the end flag is set at the same time, so a loop
    // testing for the end stops here.
    m_eof = true;
    m_bof = m_view.isEmpty();
    if (m_cur != old) notifyRecord();
    fire(AfterScroll);
    return true;
}

bool Dataset::next() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeScroll)) return false;
    // On the last row the cursor stays and only the end flag changes: with 3 rows and the cursor
    // on 2, position 3 does not exist, so the result is false and the cursor remains on 2.
    if (ensureFetched(m_cur + 1)) {
        ++m_cur;
        m_bof = false;
        m_eof = false;
        notifyRecord();
    } else {
        m_eof = true;
    }
    fire(AfterScroll);
    return !m_eof;
}

bool Dataset::prior() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    if (!fire(BeforeScroll)) return false;
    if (m_cur > 0) {
        --m_cur;
        m_eof = false;
        m_bof = false;
        notifyRecord();
    } else {
        // As at the end in next, the cursor stays on the first row and the flag makes the call
        // return false.
        m_bof = true;
    }
    fire(AfterScroll);
    return !m_bof;
}

int Dataset::moveBy(int distance) {
    const int old = m_cur;
    // A step too far stops at the edge, and the result is the distance really covered: from
    // position 2, moving by -5 ends on 0 and returns -2.
    int target = std::max(0, m_cur + distance);
    if (distance > 0 && !ensureFetched(target)) target = m_view.size() - 1;
    if (!scrollTo(target)) return 0;
    // A move that got nowhere raises the same flag as next or prior would at that edge.
    if (distance > 0 && m_cur == old) m_eof = true;
    if (distance < 0 && m_cur == old) m_bof = true;
    return m_cur - old;
}

bool Dataset::setRecNo(int recNo) { return moveTo(recNo - 1); }

bool Dataset::moveTo(int position) {
    if (!active() || position < 0) return false;
    return scrollTo(position);
}

Bookmark Dataset::bookmark() const {
    if (m_cur < 0 || m_cur >= m_view.size()) return -1;
    // An id rather than a position, so the bookmark still finds its row after sorting or
    // filtering, but not after the rows have been loaded anew.
    return idOf(m_view[m_cur]);
}

bool Dataset::bookmarkValid(Bookmark b) const { return positionOfId(b) >= 0; }

bool Dataset::gotoBookmark(Bookmark b) {
    const int pos = positionOfId(b);
    if (pos < 0) return false;
    return moveTo(pos);
}

bool Dataset::rowMatches(int row, const QVector<int>& cols, const QVariantList& values, LocateOptions o) const {
    const Qt::CaseSensitivity cs = (o & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant& want = values[i];
        // Null matches only null; a column the store does not have counts as null.
        const bool haveNull = cols[i] >= m_store.columnCount() || m_store.isNull(row, cols[i]);
        if (want.isNull() || haveNull) {
            if (want.isNull() != haveNull) return false;
            continue;
        }
        if (m_store.holdsTexts(cols[i])) {
            // Compares the text where the store keeps it, without making a QString for each row
            // searched.
            const QStringView h = m_store.text(row, cols[i]);
            const QString w = want.toString();
            if ((o & PartialKey) ? !h.startsWith(w, cs) : h.compare(w, cs) != 0) return false;
            continue;
        }
        const QVariant have = m_store.value(row, cols[i]);
        if (have.typeId() == QMetaType::QString) {
            const QString h = have.toString(), w = want.toString();
            if ((o & PartialKey) ? !h.startsWith(w, cs) : h.compare(w, cs) != 0) return false;
        } else if (compareValues(have, want) != 0) {
            return false;
        }
    }
    return true;
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions options) {
    if (!active()) return false;
    if (!checkBrowseMode()) return false;
    QVector<int> cols;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        Field& f = fieldByName(fields[i]);
        cols << f.column();
        // A field without a matching entry in values is searched for as null.
        const QVariant v = values.value(i);
        // Other types are converted to the field's type so that like is compared with like. Texts
        // stay as given, since they may be just the beginning of a value.
        wanted << (v.isNull() || f.dataType() == FieldType::String || f.dataType() == FieldType::Memo
                       ? v
                       : f.convert(v));
    }
    // The index serves exact searches in one text column. It covers just the rows already read, so
    // it is used only after the last one has arrived; before that a miss would prove nothing.
    if (cols.size() == 1 && options == LocateNone && !doHasMore() &&
        wanted[0].typeId() == QMetaType::QString && fieldByName(fields[0]).dataType() == FieldType::String) {
        const int pos = indexedPosition(cols[0], wanted[0].toString());
        return pos >= 0 && moveTo(pos);
    }
    // Reads further portions while searching and stops at the first match. An empty field list
    // matches the first row.
    for (int pos = 0; ensureFetched(pos); ++pos) {
        if (rowMatches(m_view[pos], cols, wanted, options)) return moveTo(pos);
    }
    return false;
}

// As compareValues on the two cells; texts are compared where they are kept.
int Dataset::compareRows(int a, int b, int column) const {
    if (!m_store.holdsTexts(column)) return compareValues(m_store.value(a, column), m_store.value(b, column));
    const bool an = m_store.isNull(a, column), bn = m_store.isNull(b, column);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const QStringView x = m_store.text(a, column), y = m_store.text(b, column);
    const int c = x.compare(y, Qt::CaseInsensitive);
    return c != 0 ? c : x.compare(y);
}

int Dataset::indexedPosition(int column, const QString& value) {
    LocateIndex& ix = m_locateIndex;
    // The positions hold for one column and one state of the view; any rise of m_viewVersion makes
    // them worthless unless the version was carried along.
    if (ix.column != column || ix.version != m_viewVersion) {
        ix.column = column;
        ix.version = m_viewVersion;
        ix.firstPosition.clear();
        ix.firstPosition.reserve(m_view.size());
        // Runs backwards so that the first of several equal values is inserted last and wins: for
        // a text at positions 5 and 2, the entry ends up as 2, the row a search from the top would
        // find.
        for (int pos = m_view.size() - 1; pos >= 0; --pos) {
            const QVariant v = m_store.value(m_view[pos], column);
            if (!v.isNull()) ix.firstPosition.insert(v.toString(), pos);
        }
    }
    return ix.firstPosition.value(value, -1);
}

// --- editing --------------------------------------------------------------------

bool Dataset::edit() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (m_state == State::Edit || m_state == State::Insert) return true;
    if (m_readOnly) throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht bearbeitet werden, sie ist schreibgeschützt"));
    // There is no row to change, so editing an empty dataset starts a new one.
    if (isEmpty()) return insert();
    if (!fire(BeforeEdit)) return false;
    // Works on a copy; the stored row stays as it was, which is why cancelling an edit has nothing
    // to undo.
    m_editBuf = m_store.row(m_view[m_cur]);
    m_changed = QVector<bool>(m_columnCount, false);
    m_modified = false;
    setState(State::Edit);
    notifyRecord();
    fire(AfterEdit);
    return true;
}

bool Dataset::insert() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    return insertAt(m_cur < 0 ? 0 : m_cur);
}

bool Dataset::insertAt(int pos) {
    if (m_readOnly) throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht bearbeitet werden, sie ist schreibgeschützt"));
    if (!fire(BeforeInsert)) return false;
    if (!fire(BeforeScroll)) return false;
    // The new row enters store and view at once, past the filter and sorting, so that controls can
    // show it while it is filled in. m_insertRow marks it until it is posted or removed.
    m_store.appendRow({});
    m_deleted.push_back(false);
    m_insertRow = rowCount() - 1;
    pos = std::clamp(pos, 0, int(m_view.size()));
    m_view.insert(pos, m_insertRow);
    ++m_viewVersion;
    m_cur = pos;
    m_editBuf = QVector<QVariant>(m_columnCount);
    m_changed = QVector<bool>(m_columnCount, false);
    setState(State::Insert);
    m_bof = m_eof = false;
    emit rowsReset();
    // The handler may fill in defaults, and setCurrentValue accepts them only in the Insert state,
    // which is therefore set before. A refusal takes the row out again.
    if (!fire(OnNewRecord)) {
        removeEditRow();
        setState(State::Browse);
        emit rowsReset();
        notifyRecord();
        return false;
    }
    // Cleared after the defaults were set, so they do not count as input: leaving a row nobody
    // typed into cancels it instead of posting it.
    m_modified = false;
    notifyRecord();
    fire(AfterInsert);
    fire(AfterScroll);
    return true;
}

bool Dataset::append() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    if (!checkBrowseMode()) return false;
    // The end of the result is known only when everything has been read; otherwise later rows
    // would be appended behind the new one.
    fetchAll();
    return insertAt(m_view.size()); // after the last row
}

void Dataset::removeEditRow() {
    if (m_insertRow < 0) return;
    const int pos = m_view.indexOf(m_insertRow);
    if (pos >= 0) m_view.remove(pos);
    ++m_viewVersion;
    // The row cannot leave the store without shifting the others, so it is marked as deleted.
    m_deleted[size_t(m_insertRow)] = true;
    m_insertRow = -1;
    if (m_cur >= m_view.size()) m_cur = m_view.size() - 1;
    m_eof = m_view.isEmpty();
    m_bof = m_cur <= 0;
}

void Dataset::checkRequired() {
    for (const auto& f : m_fields) {
        if (f->required() && m_editBuf.value(f->column()).isNull())
            throw DatabaseError(QStringLiteral("Feld '%1' muss einen Wert haben").arg(f->displayLabel()));
    }
}

bool Dataset::post() {
    // Nothing open is a success, so callers may go on.
    if (m_state != State::Edit && m_state != State::Insert) return true;
    if (m_unitConnection) return postAsUnit();
    if (!fire(BeforePost)) return false;
    // Checked after BeforePost, because that handler may still supply the missing values.
    checkRequired();
    const bool inserting = m_state == State::Insert;
    const int row = inserting ? m_insertRow : m_view[m_cur];
    try {
        writeEditBuffer(inserting, row);
    } catch (const DatabaseError& e) {
        // Without a handler the error goes to the caller. With one, Abort gives false and any
        // other answer throws the error again; in each case the dataset stays in its edit state
        // with the input kept.
        if (!OnPostError) throw;
        if (OnPostError(*this, e) == PostErrorAction::Abort) return false;
        throw;
    }
    storeEditBuffer(inserting, row);
    return true;
}

void Dataset::writeEditBuffer(bool inserting, int row) {
    if (inserting) {
        QVector<bool> assigned(m_columnCount);
        // Counts as assigned what was set explicitly, even to null, and what holds a value. An
        // untouched null column is reported to doInsert as not assigned.
        for (int i = 0; i < m_columnCount; ++i) assigned[i] = m_changed[i] || !m_editBuf[i].isNull();
        doInsert(m_editBuf, assigned);
        return;
    }
    QVector<bool> changed(m_columnCount);
    const QVector<QVariant> orig = m_store.row(row);
    // A column counts as changed only if it was set and now differs in being null, in value or in
    // type. Typing 5 over 5 changes nothing, while "Meyer" to "meyer" does, as compareValues tells
    // case apart.
    for (int i = 0; i < m_columnCount; ++i)
        changed[i] = m_changed[i] && (orig[i].isNull() != m_editBuf[i].isNull() ||
                                      compareValues(orig[i], m_editBuf[i]) != 0 ||
                                      orig[i].typeId() != m_editBuf[i].typeId());
    // Without a real change no statement runs, yet the post still succeeds.
    if (changed.contains(true)) doUpdate(orig, m_editBuf, changed);
}

void Dataset::storeEditBuffer(bool inserting, int row) {
    // An edit that leaves the indexed column alone keeps the locate index.
    const bool keepIndex = !inserting && m_locateIndex.version == m_viewVersion && m_locateIndex.column >= 0 &&
                           m_store.value(row, m_locateIndex.column) == m_editBuf[m_locateIndex.column];
    // Takes over the buffer after the write succeeded. The row keeps its place in the view even if
    // its new values would sort or filter it differently; the next rebuildView decides that.
    m_store.setRow(row, m_editBuf);
    ++m_viewVersion;
    if (keepIndex) m_locateIndex.version = m_viewVersion;
    // The row is now an ordinary one; with the mark left in place removeEditRow would later delete
    // it.
    m_insertRow = -1;
    backToBrowse(AfterPost);
}

void Dataset::backToBrowse(const Event& after) {
    m_modified = false;
    // The state is back to Browse before the event fires, so an AfterPost or AfterCancel handler
    // can move the cursor or start another edit.
    setState(State::Browse);
    emit rowsReset();
    notifyRecord();
    fire(after);
}

bool Dataset::cancel() {
    if (m_state != State::Edit && m_state != State::Insert) return true;
    if (!fire(BeforeCancel)) return false;
    // Only an insert has changed the view; an edit ends by no longer using its buffer.
    if (m_state == State::Insert) removeEditRow();
    backToBrowse(AfterCancel);
    return true;
}

// Settles an open edit before the cursor or the view changes: input is posted, an untouched row is
// cancelled. False means a handler refused and the caller has to stop; an error from posting is
// thrown.
bool Dataset::checkBrowseMode() {
    if (m_state != State::Edit && m_state != State::Insert) return true;
    return m_modified ? post() : cancel();
}

bool Dataset::deleteRecord() {
    if (!active()) throw DatabaseError(QStringLiteral("Datenmenge ist geschlossen"));
    // The row has not been written yet, so there is nothing to delete in the database.
    if (m_state == State::Insert) return cancel();
    if (m_readOnly) throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht bearbeitet werden, sie ist schreibgeschützt"));
    if (isEmpty()) throw DatabaseError(QStringLiteral("Operation bei leerer Datenmenge nicht möglich"));
    if (m_state == State::Edit && !cancel()) return false;
    if (m_unitConnection) return deleteAsUnit();
    if (!fire(BeforeDelete)) return false;
    // Deleting moves the cursor to a neighbouring row, so the scroll handlers take part and may
    // refuse.
    if (!fire(BeforeScroll)) return false;
    const int row = m_view[m_cur];
    try {
        doDelete(m_store.row(row));
    } catch (const DatabaseError& e) {
        if (!OnDeleteError) throw;
        if (OnDeleteError(*this, e) == PostErrorAction::Abort) return false;
        throw;
    }
    // Follows the successful doDelete, so a failed delete leaves the row visible.
    dropCurrentRow();
    fire(AfterDelete);
    fire(AfterScroll);
    return true;
}

// --- commit unit -----------------------------------------------------------------

// How often a post or delete that met an update conflict runs again. Saves of
// several workstations that draw from one counter meet each other often; each
// run is short, so the bound is generous.
constexpr int UnitAttempts = 20;

bool Dataset::postAsUnit() {
    const bool inserting = m_state == State::Insert;
    const int row = inserting ? m_insertRow : m_view[m_cur];
    // BeforePost may alter the buffer with values read in a run that is then undone, such as a
    // number drawn from a counter. A repeated run needs the user's own input to start from.
    const QVector<QVariant> userBuffer = m_editBuf;
    const QVector<bool> userChanged = m_changed;
    bool firstRun = true;
    // Stays set when checkRequired throws, which keeps a missing value away from OnPostError, as
    // in post, where that check stands outside the try block.
    bool checkingRequired = false;
    try {
        inTransaktion(
            *m_unitConnection, [&] {
                // A run after an update conflict starts from the row as the user left it.
                if (!firstRun) {
                    m_editBuf = userBuffer;
                    m_changed = userChanged;
                }
                firstRun = false;
                // Runs inside the transaction, so what the handler writes is kept or undone
                // together with the row. It runs again on each attempt, so effects outside the
                // database can occur more than once.
                fireInUnit(BeforePost);
                checkingRequired = true;
                checkRequired();
                checkingRequired = false;
                writeEditBuffer(inserting, row);
            },
            UnitAttempts);
    } catch (const Refusal& r) {
        // The unit has been left by now, so a follow-up action such as a message does not hold the
        // transaction open.
        r.runThen();
        return false;
    } catch (const Abort&) {
        return false;
    } catch (const DatabaseError& e) {
        if (checkingRequired || !OnPostError) throw;
        if (OnPostError(*this, e) == PostErrorAction::Abort) return false;
        throw;
    }
    // Done once, after inTransaktion has returned; inside the unit, a repeated run would find the
    // edit already finished.
    storeEditBuffer(inserting, row);
    return true;
}

bool Dataset::deleteAsUnit() {
    try {
        inTransaktion(
            *m_unitConnection, [&] {
                fireInUnit(BeforeDelete);
                fireInUnit(BeforeScroll);
                // The row is still in the buffer on each attempt, because it is dropped only after
                // the unit has succeeded.
                doDelete(m_store.row(m_view[m_cur]));
            },
            UnitAttempts);
    } catch (const Refusal& r) {
        r.runThen();
        return false;
    } catch (const Abort&) {
        return false;
    } catch (const DatabaseError& e) {
        if (!OnDeleteError) throw;
        if (OnDeleteError(*this, e) == PostErrorAction::Abort) return false;
        throw;
    }
    dropCurrentRow();
    fire(AfterDelete);
    fire(AfterScroll);
    return true;
}

// --- master-detail -------------------------------------------------------------

void Dataset::setMasterSource(DataSource* master) {
    // Cuts both connections made below, so the former master can no longer trigger a reload or
    // clear the new pointer when it is destroyed.
    if (m_master) disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    // Forces the next master notification to be followed even if the new master has the same link
    // values as the old one.
    m_linkFollowed = false;
    if (!master) return;
    // Listens to record changes, not to single fields, so typing in the master does not reload the
    // details at each change.
    connect(master, &DataSource::recordChanged, this, [this] { masterChanged(); });
    connect(master, &QObject::destroyed, this, [this] { m_master = nullptr; });
}

void Dataset::setMasterFields(const QString& masterFields, const QString& linkedFields) {
    m_masterFields = masterFields.split(u';', Qt::SkipEmptyParts);
    // The two lists pair up by position: "A;B" with "X;Y" links A to X and B to Y. Without linked
    // fields the names are the same on both sides.
    m_linkedFields = linkedFields.isEmpty() ? m_masterFields : linkedFields.split(u';', Qt::SkipEmptyParts);
}

QVector<QVariant> Dataset::masterLinkValues() const {
    QVector<QVariant> now;
    for (const QString& f : m_masterFields) now << masterValue(f);
    return now;
}

void Dataset::masterChanged() {
    // While a handler of this dataset runs, its rows must not be exchanged underneath it.
    if (!active() || m_inEvent) return;
    // An edit of the master may still be cancelled. When it ends, the master notifies again from
    // Browse, and the details catch up then.
    if (m_master && m_master->dataSet() && m_master->dataSet()->state() == State::Edit) return;
    const QVector<QVariant> now = masterLinkValues();
    // Skips the reload when the master reports a change but its link values are the same, which
    // also keeps the cursor of the details in place.
    if (m_linkFollowed && now == m_lastMasterValues) return;
    m_lastMasterValues = now;
    m_linkFollowed = true;
    if (linkInQuery()) {
        requery();
        return;
    }
    if (!checkBrowseMode()) return;
    // The rows of the other master records are already in the store, so choosing them anew takes
    // no statement.
    rebuildView(-1);
    resetCursor();
    emit rowsReset();
    notifyRecord();
    fire(AfterScroll);
}

} // namespace Db
