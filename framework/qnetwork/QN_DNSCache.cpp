/*
 * Keeps one heap entry per resolved name in a hash map that owns nothing itself, so the destructor
 * deletes the entries. Lookup tries the map, then the dotted form, then the blocking resolver, and
 * stores successes only. LookupAddressString turns that result into text.
 */
#include "QN_DNSCache.h"

#include "QN_HostLookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace
{
	QN_DNSCache* ourCache = nullptr;
}

bool QN_DNSCache::Create()
{
	if (!ourCache)
		ourCache = new QN_DNSCache();
	return ourCache != nullptr;
}

bool QN_DNSCache::Destroy()
{
	delete ourCache;
	ourCache = nullptr;
	return true;
}

QN_DNSCache* QN_DNSCache::GetInstance()
{
	return ourCache;
}

QN_DNSCache::~QN_DNSCache()
{
	for (u32 slot = 0; slot < myEntries.GetSize(); ++slot)
	{
		if (myEntries.IsUsed(slot))
			delete myEntries.GetValue(slot);
	}
}

u32 QN_DNSCache::ResolveName(const char* aName)
{
	u32 address = 0;
	return QN_LookupHostName(aName, address) == 0 ? address : INADDR_NONE;
}

const QN_DNSEntry* QN_DNSCache::Lookup(const char* aName)
{
	// The name is cut before the search, so that a long name is found under the key it was stored
	// with.
	QC_StaticString<QN_DNSEntry::NAME_SIZE> name;
	name.Assign(aName);
	QN_DNSEntry* entry = nullptr;
	if (myEntries.Find(name.GetText(), entry))
		return entry;
	// The entry is kept under the cut name; the name service gets it whole.
	u32 address = 0;
	if (!QN_ParseDottedAddress(aName, address))
	{
		address = ResolveName(aName);
		if (address == INADDR_NONE)
			return nullptr;
	}
	entry = new QN_DNSEntry();
	entry->myName = name;
	entry->myAddress = address;
	// The key passed is the entry's own text, which lives as long as the entry; the local copy
	// ends with this call.
	myEntries.GetOrAdd(entry->myName.GetText()) = entry;
	return entry;
}

QC_StaticString<QN_DNSEntry::NAME_SIZE>& QN_DNSCache::LookupAddressString(const char* aName, QC_StaticString<QN_DNSEntry::NAME_SIZE>& aTextOut)
{
	aTextOut.Assign("");
	const QN_DNSEntry* entry = Lookup(aName);
	if (entry)
	{
		in_addr address;
		address.s_addr = entry->myAddress;
		char text[INET_ADDRSTRLEN];
		if (inet_ntop(AF_INET, &address, text, sizeof(text)))
			aTextOut.Assign(text);
	}
	return aTextOut;
}
