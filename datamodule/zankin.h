#pragma once

#include <QString>

class Query;

// What an entry does to its account's balance, in one place. An account's balance is its
// opening amount plus the money in less the money out of every one of its entries, NULL
// counting as nothing, whatever the entry's kind: the entry list's running balance, every
// balance stored and the recompute all count it so. They agree even on a row that holds
// money in the column its kind does not use, which only another program writes.

// Adds one entry to a balance; false when the result would lie beyond 64 bits.
[[nodiscard]] bool AddEntryToZankin(qint64& zankin, qint64 nyuukin, qint64 syukkin);
// What one entry adds to its account's balance; raises when it lies beyond 64 bits.
qint64 EntryEffect(qint64 nyuukin, qint64 syukkin);
// Which entries of Items a sum takes: those of an account, or one entry.
enum class ItemsOf { Account, Entry };
// What the entries of the account, or the one entry, with this key add to a balance,
// summed by the database.
qint64 ItemsEffect(Query& q, ItemsOf of, qint64 key);
// An account's balance from its entries.
qint64 ZankinFromItems(Query& q, qint64 sisanId, qint64 syokiKingaku);
// Stores an account's balance.
void SetZankin(Query& q, qint64 sisanId, qint64 zankin);
