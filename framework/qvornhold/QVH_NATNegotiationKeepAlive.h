// The process-wide list of negotiated connections kept alive: made on first
// use (the session makes it, and so does the first connection that finds
// none), deleted by the session's end. The session's frame runs Update,
// which asks every entry to send its keep-alive when it is due. Main thread
// only; not locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QVH_INATNegotiationKeepAlive;

class QVH_NATNegotiationKeepAlive
{
public:
	static QVH_NATNegotiationKeepAlive& GetInstance();
	static QVH_NATNegotiationKeepAlive* PeekInstance() { return ourInstance; }
	static void DeleteInstance();

	QVH_NATNegotiationKeepAlive();
	~QVH_NATNegotiationKeepAlive();
	QVH_NATNegotiationKeepAlive(const QVH_NATNegotiationKeepAlive&) = delete;
	QVH_NATNegotiationKeepAlive& operator=(const QVH_NATNegotiationKeepAlive&) = delete;

	// No duplicates; null ignored.
	void Add(QVH_INATNegotiationKeepAlive* anEntry);
	void Remove(QVH_INATNegotiationKeepAlive* anEntry);
	bool Contains(const QVH_INATNegotiationKeepAlive* anEntry) const;
	s32 Count() const { return myEntries.Count(); }
	// KeepAlive on every entry (results ignored: a broken connection is its
	// owner's to find); true.
	bool Update();

private:
	QC_GrowingArray<QVH_INATNegotiationKeepAlive*> myEntries;

	static QVH_NATNegotiationKeepAlive* ourInstance;
};
