#pragma once
// The dataset: an ordered set of rows with a current record, the states
// Inactive/Browse/Edit/Insert, events around every operation, client-side
// sort and filter, locate, bookmarks and master-detail links.
//
// Rows are buffered on the client, by column (RowStore). A SQL dataset reads
// its rows in portions (fetchRows at a time) as the cursor or a grid needs
// them, so a list of 100,000 articles opens at once. Operations that need
// every row (Last, RecordCount, sort) read the rest first.
//
// Event handlers refuse an operation with Db::abortOperation(); the
// operation then returns false and the dataset stays as it was.
//
// A dataset with a unit connection posts and deletes as one commit unit
// (Db::Transaktion): what BeforePost (BeforeDelete) checks and writes and the
// row's own write are committed together before AfterPost (AfterDelete) runs,
// and a refusal or error inside rolls all of them back.

#include "DbError.h"
#include "Field.h"
#include "RowStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace Db {

class Connection;
class DataSource;
class Dataset;

// Refuses the running operation like Abort; `then` (a message to the user)
// runs once the operation's commit unit has been rolled back, so nobody waits
// on a message while the unit holds locks. Outside a unit it runs at once.
class Refusal : public Abort {
public:
    explicit Refusal(std::function<void()> then) : m_then(std::move(then)) {}
    void runThen() const {
        if (m_then) m_then();
    }

private:
    std::function<void()> m_then;
};

[[noreturn]] inline void refuseOperation(std::function<void()> then) { throw Refusal(std::move(then)); }

enum class State { Inactive,
                   Browse,
                   Edit,
                   Insert };

enum LocateOption { LocateNone = 0,
                    CaseInsensitive = 1,
                    PartialKey = 2 };
using LocateOptions = int;

enum class PostErrorAction { Fail,
                             Abort };

using Bookmark = qint64; // -1: no bookmark

// Read access to one buffered row, for filter predicates.
class RecordView {
public:
    RecordView(const Dataset& ds, int row) : m_ds(ds), m_row(row) {}
    QVariant value(const QString& fieldName) const;
    QString asString(const QString& fieldName) const { return value(fieldName).toString(); }

private:
    const Dataset& m_ds;
    int m_row;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Dataset&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // --- declarations -----------------------------------------------------
    // Persistent field declarations, in field order. Columns of the result
    // that are not declared are appended as hidden fields.
    void setFieldDefs(const QVector<FieldDef>& defs) { m_fieldDefs = defs; }
    const QVector<FieldDef>& fieldDefs() const { return m_fieldDefs; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }

    // --- open / close -----------------------------------------------------
    bool open(); // false when BeforeOpen refused
    void close();
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool a) { a ? (void)open() : close(); }
    State state() const { return m_state; }
    bool refresh(); // re-reads, keeping the current record
    // Runs the statement again with the parameters as they stand and
    // replaces the rows at once (the cursor on the first row): no close and
    // open, one rowsReset. A closed dataset opens. A read that fails leaves
    // the dataset closed and throws.
    void reread();
    // Re-reads only the current record (by its key where the dataset has
    // one); a record that is gone leaves the list. Cheap on long lists.
    virtual bool refreshRecord() { return refresh(); }

    // --- fields -----------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int position) const { return m_fields[position].get(); }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const; // throws DatabaseError
    QVariant value(const QString& name) const { return fieldByName(name).value(); }
    void moveField(Field* f, int position);

    // --- cursor -----------------------------------------------------------
    bool first();
    bool last();
    bool next();
    bool prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recNo() const; // 1-based; 0 when empty
    bool setRecNo(int recNo);
    int recordCount(); // reads all rows
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);
    bool bookmarkValid(Bookmark b) const;
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = LocateNone);
    bool locate(const QString& field, const QVariant& value, LocateOptions options = LocateNone) {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    // --- editing ----------------------------------------------------------
    bool edit();
    bool insert();
    bool append();
    bool post();
    bool cancel();
    bool deleteRecord();
    bool modified() const { return m_modified; }
    bool checkBrowseMode(); // posts or cancels a pending edit

    // --- commit unit ------------------------------------------------------
    // With a unit connection, post() runs BeforePost (checks, number draws,
    // dependent writes) and the write in one Db::Transaktion (a savepoint
    // inside a caller's transaction) and commits before AfterPost;
    // deleteRecord() does the same with BeforeDelete, BeforeScroll and the
    // delete before AfterDelete. Events inside the unit refuse by throwing (Abort, Refusal,
    // a database error); the unit is rolled back before a Refusal's `then` or
    // OnPostError/OnDeleteError runs. An outermost unit that meets an update
    // conflict runs again (see inTransaktion), the edit buffer restored first.
    void setUnitConnection(Connection* con) { m_unitConnection = con; }
    Connection* unitConnection() const { return m_unitConnection; }

    // --- controls ---------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- client-side sort and filter ----------------------------------------
    // "FIELD1,FIELD2 Desc"; empty restores the order of the result.
    void setSortedFields(const QString& spec);
    const QString& sortedFields() const { return m_sortSpec; }
    void setFilter(std::function<bool(const RecordView&)> predicate);
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // A filter kept as text for the callers that store one; the predicate does the work.
    QString filterText;

    // --- master-detail ------------------------------------------------------
    // By parameters: parameters named like master fields take the master's
    // values. By fields: linkedFields of this dataset must equal
    // masterFields of the master's current record ("A;B" lists).
    void setMasterSource(DataSource* master);
    DataSource* masterSource() const { return m_master; }
    void setMasterFields(const QString& masterFields, const QString& linkedFields);
    QStringList masterFields() const { return m_masterFields; }
    QStringList linkedFields() const { return m_linkedFields; }

    // --- row access for grids (does not move the cursor) ---------------------
    int bufferedCount() const { return int(m_view.size()); }
    bool canFetchMore() const;
    void fetchMore();
    QVariant valueAt(int position, int column) const;
    int currentPosition() const { return m_cur; } // 0-based view position, -1 when empty
    bool moveTo(int position);                    // cursor to a view position, with scroll events

    // --- events -------------------------------------------------------------
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    std::function<PostErrorAction(Dataset&, const DatabaseError&)> OnPostError;
    // The database refused the delete of the current row: Abort keeps the row
    // and makes deleteRecord return false, Fail passes the error on.
    std::function<PostErrorAction(Dataset&, const DatabaseError&)> OnDeleteError;

    // --- for the connection -------------------------------------------------
    virtual void finishTransactionCursor() {}
    virtual void connectionGone() {}

signals:
    void recordChanged(); // the current record is another one, or was re-read
    void fieldChanged(Db::Field* field);
    void stateChanged();
    void rowsReset(); // the buffered rows changed as a whole
    void rowsAppended(int from, int count);
    void layoutChanged(); // field order, visibility, labels or widths

protected:
    // Implemented by the SQL datasets and the in-memory dataset.
    virtual void doOpen() = 0; // prepare the result; fields from the columns
    virtual void doClose() {}
    virtual bool doFetch(int maxRows) = 0; // append up to maxRows; false when the end is reached
    virtual bool doHasMore() const { return false; }
    virtual void doInsert(const QVector<QVariant>& values, const QVector<bool>& assigned) = 0;
    virtual void doUpdate(const QVector<QVariant>& original, const QVector<QVariant>& values,
                          const QVector<bool>& changed) = 0;
    virtual void doDelete(const QVector<QVariant>& original) = 0;
    // Values of the key used to find the current row again after a re-read.
    virtual QStringList keyFields() const { return {}; }
    virtual void masterChanged();
    // The master values this dataset depends on; a change of them re-reads it.
    virtual QVector<QVariant> masterLinkValues() const;
    // True when the dataset restricts itself to the master's rows on the
    // server; otherwise the link is applied to the buffered rows.
    virtual bool linkInQuery() const { return false; }
    // Re-reads the rows without open/close events (used for detail follow-up).
    void requery();
    // All buffered rows in natural order, for datasets that keep them.
    QVector<QVector<QVariant>> bufferedRows() const;

    // Builds the field list from the result's columns and the declarations.
    void setupFields(const QVector<FieldDef>& columns);
    void appendRow(const QVector<QVariant>& values);
    int fetchRowsPortion() const { return m_fetchRows > 0 ? m_fetchRows : 250; }
    void fetchAll();
    void resetBuffer();
    void closeRows();
    int columnCount() const { return m_columnCount; }
    // The current record's stored values: replaced after a re-read, or
    // dropped when the record is gone.
    QVector<QVariant> currentRowValues() const;
    void replaceCurrentRow(const QVector<QVariant>& values);
    void dropCurrentRow();
    QVariant masterValue(const QString& masterField) const;
    bool masterReady() const;

public:
    int fetchRows() const { return m_fetchRows; }
    void setFetchRows(int n) { m_fetchRows = n; }

private:
    friend class Field;
    friend class RecordView;

    QVariant currentValue(int column) const;
    QVariant originalValue(int column) const;
    void setCurrentValue(Field* f, const QVariant& v);
    void setState(State s);
    void notifyRecord();
    void notifyField(Field* f);
    bool fire(const Event& e);
    void fireInUnit(const Event& e);
    bool postAsUnit();
    void writeEditBuffer(bool inserting, int row);
    void storeEditBuffer(bool inserting, int row);
    bool deleteAsUnit();
    bool ensureFetched(int position);
    void rebuildView(qint64 keepId);
    bool scrollTo(int position);
    void resetCursor();
    void reopenRows();
    void checkRequired();
    void removeEditRow();
    bool insertAt(int position);
    void backToBrowse(const Event& after);
    int positionOfId(qint64 id) const;
    bool rowMatches(int row, const QVector<int>& cols, const QVariantList& values, LocateOptions o) const;
    int compareRows(int a, int b, int column) const;
    qint64 idOf(int row) const { return m_firstId + row; }
    int rowCount() const { return m_store.rowCount(); }

    QVector<FieldDef> m_fieldDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field*> m_fieldIndex; // upper-case name → field
    int m_columnCount = 0;

    // The buffered rows by index; a row keeps its index until the buffer is
    // reset, and its bookmark is m_firstId + index (never reused).
    RowStore m_store;
    std::vector<bool> m_deleted;
    QVector<int> m_view; // positions → row indexes (sorted, filtered)
    qint64 m_firstId = 1;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;

    State m_state = State::Inactive;
    QVector<QVariant> m_editBuf;
    Connection* m_unitConnection = nullptr;
    QVector<bool> m_changed;
    bool m_modified = false;
    int m_insertRow = -1; // row index of the row being inserted

    bool m_readOnly = false;
    int m_disableCount = 0;
    bool m_pendingRecordNotify = false;
    int m_fetchRows = 0;

    QString m_sortSpec;
    QVector<QPair<int, bool>> m_sortKeys; // column, descending
    std::function<bool(const RecordView&)> m_filter;
    bool m_filtered = false;

    DataSource* m_master = nullptr;
    QStringList m_masterFields, m_linkedFields;
    QVector<QVariant> m_lastMasterValues;
    bool m_linkFollowed = false;
    bool m_inEvent = false;

    // Exact look-ups by one text column, built when every row is read and
    // dropped whenever the rows or their order change.
    struct LocateIndex {
        int column = -1;
        quint64 version = 0;
        QHash<QString, int> firstPosition;
    };
    mutable LocateIndex m_locateIndex;
    quint64 m_viewVersion = 1;
    int indexedPosition(int column, const QString& value);
};

} // namespace Db
