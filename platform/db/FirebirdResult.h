#pragma once
// One statement of the layer's Firebird driver: prepared once, executed with
// positional values, read forward only. See FirebirdDriver.h.

#include "FirebirdApi.h"

#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <vector>

namespace Db {

class FirebirdDriver;

class FirebirdResult : public QSqlResult {
public:
    explicit FirebirdResult(FirebirdDriver* driver);
    ~FirebirdResult() override;

    QVariant handle() const override;
    // The driver ends transaction tr: close a cursor that lives in it.
    void transactionEnds(isc_tr_handle tr);
    // The connection closes: free the statement.
    void connectionCloses();

protected:
    bool prepare(const QString& query) override;
    bool exec() override;
    bool reset(const QString& query) override;
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override { return -1; }
    int numRowsAffected() override { return m_rowsAffected; }
    QSqlRecord record() const override { return m_record; }
    void detachFromResultSet() override;

private:
    bool fail(const QString& context, Fb::Status& status);
    bool failText(const QString& context, const QString& text);
    bool describe(isc_tr_handle* tr, Fb::Status& status);
    void setUpOutput();
    bool bindParameters(isc_tr_handle* tr);
    bool bindOne(int i, const QVariant& value, isc_tr_handle* tr);
    void bindText(XSQLVAR& var, const QByteArray& bytes, int charset);
    char* inputSlot(int i, size_t size);
    bool writeBlob(isc_tr_handle* tr, const QByteArray& bytes, ISC_QUAD* id);
    QVariant readBlob(const ISC_QUAD& id);
    QVariant scaled(qint64 value, int scale) const;
    int rowsAffected();
    void closeCursor();
    bool endOwnTransaction(bool commit);
    void freeStatement();

    QPointer<FirebirdDriver> m_driver;
    isc_stmt_handle m_stmt = 0;
    Fb::Sqlda m_in;
    Fb::Sqlda m_out;
    std::vector<ISC_SHORT> m_describedType; // parameter types as the server described them
    std::vector<ISC_SHORT> m_describedLength;
    std::vector<ISC_SHORT> m_describedScale;
    std::vector<ISC_SHORT> m_describedSubType;
    std::vector<std::vector<char>> m_inData;
    std::vector<ISC_SHORT> m_inNull;
    std::vector<char> m_outData;
    std::vector<ISC_SHORT> m_outNull;
    QSqlRecord m_record;
    int m_type = 0;
    isc_tr_handle m_own = 0;      // the short transaction of a statement outside one
    isc_tr_handle m_cursorTr = 0; // the transaction an open cursor lives in
    bool m_cursorOpen = false;
    bool m_singleton = false; // one row of output from an executed statement
    bool m_singletonRead = false;
    int m_rowsAffected = -1;
};

} // namespace Db
