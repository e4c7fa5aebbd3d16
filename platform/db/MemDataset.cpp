/*
 * Closing copies the buffered rows into m_store and the next open hands them out again, so
 * clearRows must close before it empties the store.
 */
#include "MemDataset.h"

namespace Db {

void MemDataset::doOpen() {
    setupFields(fieldDefs());
    m_next = 0;
}

void MemDataset::doClose() {
    m_store = bufferedRows();
    m_next = m_store.size();
}

bool MemDataset::doFetch(int maxRows) {
    for (int k = 0; k < maxRows && m_next < m_store.size(); ++k) appendRow(m_store[m_next++]);
    return m_next < m_store.size();
}

void MemDataset::clearRows() {
    const bool wasActive = active();
    close();
    m_store.clear();
    m_next = 0;
    if (wasActive) open();
}

} // namespace Db
