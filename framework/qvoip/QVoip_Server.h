// QVoip_Server: the voice chat server thread of a hosted match, built over
// sixteen codecs (not owned; codec i serves client slot i).
//
// Only what its owner relies on lives here so far; the server itself (its
// clients, mixing and network) is not part of this build:
//   - construction initialises the sixteen mix buffers; one that fails is
//     logged and leaves HasMixBufferFailure() true;
//   - Init (base port b) searches a listening port from b + 4999 down to b
//     with StartServer and keeps the first that works (GetListenPort).
//     False when none works, and when b + 4999 does not fit in 16 bits (no
//     port is tried then: the search never wraps round to low ports). The
//     port is set before the thread starts and never changes afterwards;
//   - the owner starts the thread (QT_Thread::Start) after a successful
//     Init and ends it with QT_Thread::StopAndDelete before it deletes any
//     codec.
// Main thread only, except Run.
#pragma once

#include "QC_Types.h"
#include "QT_Thread.h"

class QVoip_AudioCodec;

class QVoip_Server : public QT_Thread
{
public:
	enum : s32
	{
		NUM_CLIENTS = 16,
		// The search covers the base port and this many above it.
		PORT_SEARCH_SPAN = 4999,
	};

	[[nodiscard]] bool Init(u16 aBasePort);
	// Starts listening on aPort (dropping any earlier listening); false
	// when the port cannot be listened on.
	[[nodiscard]] virtual bool StartServer(u16 aPort) = 0;

	u16 GetListenPort() const { return myListenPort; }
	bool HasMixBufferFailure() const { return myMixBufferFailureFlag; }

protected:
	u16 myListenPort = 0;
	bool myMixBufferFailureFlag = false;
};
