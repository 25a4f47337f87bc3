/*
 * Calls KeepAlive on registered connections through a list of plain pointers that it does not own:
 * nothing here deletes an entry, so an owner must call Remove before its entry dies. Add and
 * Update both lean on Contains, a linear search by pointer, the one to keep entries unique and the
 * other to skip those removed during a round. GetInstance makes a new, empty list if it is called
 * after DeleteInstance.
 */
#include "QVH_NATNegotiationKeepAlive.h"

#include "QC_Debug.h"
#include "QC_HybridArray.h"
#include "QVH_INATNegotiationKeepAlive.h"
#include "QVH_LogEntry.h"

QVH_NATNegotiationKeepAlive* QVH_NATNegotiationKeepAlive::ourInstance = nullptr;

QVH_NATNegotiationKeepAlive& QVH_NATNegotiationKeepAlive::GetInstance()
{
	if (!ourInstance)
		ourInstance = new QVH_NATNegotiationKeepAlive();
	return *ourInstance;
}

void QVH_NATNegotiationKeepAlive::DeleteInstance()
{
	delete ourInstance;
	ourInstance = nullptr;
}

QVH_NATNegotiationKeepAlive::QVH_NATNegotiationKeepAlive()
{
	QVH_LOG_ENTRY();
	(void)myEntries.Init(8, 8);
}

QVH_NATNegotiationKeepAlive::~QVH_NATNegotiationKeepAlive()
{
	QVH_LOG_ENTRY();
	// The constructor is public, so another object may exist; its end must not clear the shared
	// pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void QVH_NATNegotiationKeepAlive::Add(QVH_INATNegotiationKeepAlive* anEntry)
{
	if (anEntry && !Contains(anEntry))
		(void)myEntries.Add(anEntry);
}

void QVH_NATNegotiationKeepAlive::Remove(QVH_INATNegotiationKeepAlive* anEntry)
{
	if (anEntry)
		(void)myEntries.RemoveInOrder(anEntry);
}

bool QVH_NATNegotiationKeepAlive::Contains(const QVH_INATNegotiationKeepAlive* anEntry) const
{
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		if (myEntries.GetData()[i] == anEntry)
			return true;
	}
	return false;
}

bool QVH_NATNegotiationKeepAlive::Update()
{
	// Over a copy: an entry's send may break it, and its owner may then
	// remove it before the round ends.
	QC_HybridArray<QVH_INATNegotiationKeepAlive*, 16> round;
	for (s32 i = 0; i < myEntries.Count(); ++i)
		(void)round.Add(myEntries.GetData()[i]);
	for (s32 i = 0; i < round.Count(); ++i)
	{
		// With A and B in the round, A's KeepAlive may get B removed and deleted. B's old pointer
		// is then only compared, not followed. An entry added meanwhile waits for the next Update.
		if (Contains(round.GetData()[i]))
			(void)round.GetData()[i]->KeepAlive();
	}
	return true;
}
