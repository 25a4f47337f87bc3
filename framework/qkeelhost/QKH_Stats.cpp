/*
 * Maps names to the statistics contexts it owns, in one table shared by the whole process.
 * AddContext changes the table under the lock, while lookups and listings read it without one, so
 * additions must not overlap with reads.
 */
#include "QKH_Stats.h"

#include "QKH_StatsContext.h"

#include "QC_Assert.h"
#include "QC_Str.h"

QKH_Stats& QKH_Stats::GetInstance()
{
	// Never destroyed: counters are touched until the last thread is gone.
	static QKH_Stats* ourInstance = new QKH_Stats();
	return *ourInstance;
}

QKH_Stats::~QKH_Stats()
{
	// The GetInstance table never gets here; a separately constructed one deletes its contexts.
	QKH_HashTable<const char*, QKH_StatsContext*>::Iterator it(myContextTable);
	while (it.Next())
		delete it.GetValue();
}

QKH_StatsContext* QKH_Stats::AddContext(const char* aName)
{
	QT_MutexLock lock(myLock);
	// Check and insert share one lock hold, so two threads adding the same name cannot both pass.
	if (myContextTable.HasKey(aName))
	{
		QC_Assert(__FILE__, __LINE__, "myContextTable.HasKey(aName) == false");
		return nullptr;
	}
	QKH_StatsContext* context = new QKH_StatsContext();
	myContextTable.Set(aName, context);
	return context;
}

QKH_StatsContext* QKH_Stats::GetContext(const char* aName) const
{
	QKH_StatsContext* context = nullptr;
	if (!myContextTable.Get(aName, context))
		QC_Assert(__FILE__, __LINE__, "myContextTable.HasKey(aName)");
	return context;
}

bool QKH_Stats::HasContext(const char* aName) const
{
	return myContextTable.HasKey(aName);
}

void QKH_Stats::ListContextNames(QKH_IArray<QC_Str<char>>& aNamesOut) const
{
	QKH_HashTable<const char*, QKH_StatsContext*>::Iterator it(myContextTable);
	while (it.Next())
		aNamesOut.Add(QC_Str<char>(it.GetKey()));
}
