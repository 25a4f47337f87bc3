/*
 * Keeps a table of host names and their look-up states, filled by callers and worked off by one
 * background thread. Resolve answers from the table or adds a pending entry; Run repeatedly calls
 * PrivLookUpNext, which looks up the first pending name and writes the result back. ResolverMutex
 * guards both ourResolver and the entries, and is released during the slow look-up. Callers poll
 * Resolve until the state is no longer PENDING.
 */
#include "QN_Resolver.h"

#include "QC_Debug.h"
#include "QN_HostLookup.h"
#include "QN_WinsockNet.h"
#include "QT_Mutex.h"

#include <arpa/inet.h>
#include <cstring>

namespace
{
	QT_Mutex& ResolverMutex()
	{
		// Created on first use and never deleted, so it remains usable by threads that still run
		// while static objects are destroyed.
		static QT_Mutex* mutex = new QT_Mutex();
		return *mutex;
	}

	// Guarded by ResolverMutex.
	QN_Resolver* ourResolver = nullptr;

	void CutName(const char* aName, char (&aNameOut)[QN_Resolver::MAX_NAME_LENGTH + 1])
	{
		// strncpy adds no terminator when the name fills the space, so the last byte is set
		// separately. Names are cut the same way when stored and when searched, so an overlong
		// name still finds its entry.
		std::strncpy(aNameOut, aName ? aName : "", QN_Resolver::MAX_NAME_LENGTH);
		aNameOut[QN_Resolver::MAX_NAME_LENGTH] = 0;
	}
}

QN_Resolver::QN_Resolver()
{
	myEntries.Init(8, 8);
}

QN_Resolver::~QN_Resolver() = default;

QN_Resolver::State QN_Resolver::Resolve(const char* aName, u16 aPort, sockaddr_in& anAddressOut)
{
	std::memset(&anAddressOut, 0, sizeof(anAddressOut));
	u32 dotted = 0;
	if (QN_ParseDottedAddress(aName, dotted))
	{
		anAddressOut.sin_family = AF_INET;
		anAddressOut.sin_port = htons(aPort);
		anAddressOut.sin_addr.s_addr = dotted;
		return RESOLVED;
	}
	char name[MAX_NAME_LENGTH + 1];
	CutName(aName, name);
	QT_MutexLock lock(ResolverMutex());
	if (!ourResolver)
	{
		QN_Resolver* resolver = new QN_Resolver();
		resolver->SetSystemThreadName("QN_Resolver");
		if (!resolver->Start())
		{
			// ourResolver stays null, so the next Resolve tries to start the thread again.
			delete resolver;
			return PENDING;
		}
		ourResolver = resolver;
		ourResolver->PrivAdd(name, aPort);
		return PENDING;
	}
	for (const Entry& entry : ourResolver->myEntries)
	{
		if (std::strcmp(entry.myName, name) != 0)
			continue;
		if (entry.myState == RESOLVED)
		{
			anAddressOut = entry.myAddress;
			// The port is the caller's, not the one stored with the entry, so one look-up serves
			// the same host on different ports.
			anAddressOut.sin_port = htons(aPort);
		}
		return State(entry.myState);
	}
	ourResolver->PrivAdd(name, aPort);
	return PENDING;
}

void QN_Resolver::PrivAdd(const char* aName, u16 aPort)
{
	Entry entry = {};
	CutName(aName, entry.myName);
	entry.myPort = aPort;
	entry.myState = PENDING;
	if (!myEntries.Add(entry))
		QC_ERROR("The resolver cannot take the name %s", entry.myName);
}

void QN_Resolver::Shutdown()
{
	QN_Resolver* resolver;
	{
		QT_MutexLock lock(ResolverMutex());
		resolver = ourResolver;
		ourResolver = nullptr;
	}
	// Done after the lock is released: the thread takes the same lock in PrivLookUpNext, and
	// waiting for it while holding the lock would deadlock.
	if (resolver)
		resolver->StopAndDelete();
}

bool QN_Resolver::IsRunning()
{
	QT_MutexLock lock(ResolverMutex());
	return ourResolver != nullptr;
}

void QN_Resolver::Run()
{
	while (!IsStopRequested())
	{
		QN_WinsockNet::Sleep(PAUSE_MS);
		PrivLookUpNext();
	}
}

bool QN_Resolver::PrivLookUpNext()
{
	char name[MAX_NAME_LENGTH + 1];
	s32 retries = 0;
	{
		QT_MutexLock lock(ResolverMutex());
		const Entry* pending = nullptr;
		for (const Entry& entry : myEntries)
		{
			if (entry.myState == PENDING)
			{
				pending = &entry;
				break;
			}
		}
		if (!pending)
			return false;
		// The name is copied because the array may grow and move its entries while the lock is
		// released; the entry is found again by name afterwards.
		std::memcpy(name, pending->myName, sizeof(name));
		retries = pending->myRetries;
	}
	QC_LOG("looking up %s", name);
	// The wait grows by one BACK_OFF_MS per retry: 0, 1, 2, 3 and 4 seconds. A fifth failure finds
	// myRetries at 4 and marks the entry FAILED. Until then the entry remains the first pending
	// one, so names behind it wait.
	QN_WinsockNet::Sleep(u32(retries) * BACK_OFF_MS);
	u32 address = 0;
	s32 error = QN_LookupHostName(name, address);

	QT_MutexLock lock(ResolverMutex());
	for (Entry& entry : myEntries)
	{
		if (std::strcmp(entry.myName, name) != 0)
			continue;
		if (error == 0)
		{
			QC_LOG("Looked up %s ok.", name);
			entry.myState = RESOLVED;
			entry.myAddress.sin_family = AF_INET;
			entry.myAddress.sin_port = htons(entry.myPort);
			entry.myAddress.sin_addr.s_addr = address;
		}
		else if (error == QN_WSAHOST_NOT_FOUND || entry.myRetries >= MAX_RETRIES)
		{
			entry.myState = FAILED;
			QC_LOG("Could not lookup %s. Errorcode %d", name, error);
		}
		else
		{
			++entry.myRetries;
		}
	}
	return true;
}
