// The process-wide table of statistics contexts, by name. The library's own
// counters live in the context "Keelhost" (QKH_Counters.h).
//
// GetInstance creates the table on first use (safe from any thread) and it
// lives to the end of the process. Contexts are added under the lock, before
// other threads look them up; lookups and listings take no lock. The table
// owns its contexts. Names are listed in the table's slot order.
#pragma once

#include "QKH_HashTable.h"
#include "QKH_HybridArray.h"

#include "QC_StrFwd.h"
#include "QT_Mutex.h"

class QKH_StatsContext;

class QKH_Stats
{
public:
	static QKH_Stats& GetInstance();

	QKH_Stats() = default;
	~QKH_Stats();
	QKH_Stats(const QKH_Stats&) = delete;
	QKH_Stats& operator=(const QKH_Stats&) = delete;

	// The new, empty context. A name already present is a caller error,
	// reported as an assertion (null).
	QKH_StatsContext* AddContext(const char* aName);
	// Null (a reported caller error) when the name is not present.
	QKH_StatsContext* GetContext(const char* aName) const;
	bool HasContext(const char* aName) const;
	// Appends every context name.
	void ListContextNames(QKH_IArray<QC_Str<char>>& aNamesOut) const;
	u32 GetContextCount() const { return myContextTable.Count(); }

private:
	QT_Mutex myLock;
	QKH_HashTable<const char*, QKH_StatsContext*> myContextTable;
};
