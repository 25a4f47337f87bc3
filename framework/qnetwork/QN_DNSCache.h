// The addresses of the host names the game has resolved, so that a name is
// looked up with the system only once per run. Start-up creates the one cache
// and shutdown deletes it. Look-ups through the cache block while a new name
// is resolved (the factories use the resolver thread instead). Failed
// look-ups are not kept. Main thread only; not locked.
#pragma once

#include "QC_HashMap.h"
#include "QC_StaticString.h"
#include "QC_Types.h"

struct QN_DNSEntry
{
	static constexpr u32 NAME_SIZE = 64;

	// The name as asked for, cut to 63 characters.
	QC_StaticString<NAME_SIZE> myName;
	// IPv4, network byte order.
	u32 myAddress = 0;
};

class QN_DNSCache
{
public:
	// Creates the cache when there is none; true when one exists afterwards.
	static bool Create();
	// Deletes the cache with its entries; true when none exists afterwards.
	static bool Destroy();
	static QN_DNSCache* GetInstance();

	// The entry of the name (cut to 63 characters), looked up and kept when it
	// is new; null when the name does not resolve. Owned by the cache.
	const QN_DNSEntry* Lookup(const char* aName);
	// The address as "a.b.c.d", or the empty text when the name does not
	// resolve.
	QC_StaticString<QN_DNSEntry::NAME_SIZE>& LookupAddressString(const char* aName, QC_StaticString<QN_DNSEntry::NAME_SIZE>& aTextOut);
	// The first address the system gives (network order), or INADDR_NONE.
	static u32 ResolveName(const char* aName);

	u32 GetEntryCount() const { return myEntries.Count(); }

	virtual ~QN_DNSCache();

private:
	QN_DNSCache() = default;

	QC_HashMap<const char*, QN_DNSEntry*> myEntries;
};
