#pragma once
// An in-memory dataset: fields from its declarations, rows kept across
// close and open until cleared.

#include "Dataset.h"

namespace Db {

class MemDataset : public Dataset {
    Q_OBJECT
public:
    explicit MemDataset(QObject* parent = nullptr) : Dataset(parent) {}
    void clearRows();

protected:
    void doOpen() override;
    void doClose() override;
    bool doFetch(int maxRows) override;
    bool doHasMore() const override { return m_next < m_store.size(); }
    void doInsert(const QVector<QVariant>&, const QVector<bool>&) override {}
    void doUpdate(const QVector<QVariant>&, const QVector<QVariant>&, const QVector<bool>&) override {}
    void doDelete(const QVector<QVariant>&) override {}

private:
    QVector<QVector<QVariant>> m_store;
    int m_next = 0;
};

} // namespace Db
