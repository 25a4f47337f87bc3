// Turns host names into IPv4 addresses without blocking the caller: Resolve
// answers at once (pending, resolved or failed), and one background thread,
// started by the first name that is not a dotted address, looks the names up
// one at a time in the order they were first asked. Every answer stays for
// the rest of the run; a name that fails for a passing reason is tried up to
// five times, with 0 to 4 s of back-off.
//
// Callers on any thread and the resolver thread share the entries under one
// lock; the look-up and the back-off run without it. QN_WinsockNet::Destroy
// ends the thread (Shutdown).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QT_Thread.h"

#include <netinet/in.h>

class QN_Resolver : public QT_Thread
{
public:
	enum State : s32
	{
		PENDING = 0,
		RESOLVED = 1,
		FAILED = 2,
	};

	static constexpr u32 MAX_NAME_LENGTH = 255;
	static constexpr u32 PAUSE_MS = 50;
	static constexpr u32 BACK_OFF_MS = 1000;
	static constexpr s32 MAX_RETRIES = 4;

	// aAddressOut is cleared, and on RESOLVED holds the address with aPort
	// (host byte order) in network order. A dotted address resolves at once.
	static State Resolve(const char* aName, u16 aPort, sockaddr_in& anAddressOut);
	// Stops the thread (waiting for a running look-up and back-off) and
	// deletes the resolver with its entries.
	static void Shutdown();
	// The resolver thread exists.
	static bool IsRunning();

	void Run() override;

private:
	struct Entry
	{
		char myName[MAX_NAME_LENGTH + 1];
		sockaddr_in myAddress;
		u16 myPort;
		s32 myState;
		s32 myRetries;
	};

	QN_Resolver();
	~QN_Resolver() override;
	// With the lock held: a pending entry for the name.
	void PrivAdd(const char* aName, u16 aPort);
	// The look-up of one pending entry; false when none is pending.
	bool PrivLookUpNext();

	QC_GrowingArray<Entry> myEntries;
};
