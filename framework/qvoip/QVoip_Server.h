// QVoip_Server: the voice chat server thread of a hosted match, built over
// sixteen codecs (not owned; codec i serves client slot i).
//
// Only the interface its owner relies on lives here so far; the server
// itself is not part of this build:
//   - construction initialises the sixteen mix buffers; one that fails is
//     logged and leaves HasMixBufferFailure() true;
//   - Init (base port) searches a free listening port from base + 4999 down
//     to base and keeps it (GetListenPort); false when none works. The port
//     is set before the thread starts and never changes afterwards;
//   - the owner starts the thread (QT_Thread::Start) after a successful
//     Init and ends it with QT_Thread::StopAndDelete before it deletes any
//     codec.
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
	};

	[[nodiscard]] virtual bool Init(u16 aBasePort) = 0;

	u16 GetListenPort() const { return myListenPort; }
	bool HasMixBufferFailure() const { return myMixBufferFailureFlag; }

protected:
	u16 myListenPort = 0;
	bool myMixBufferFailureFlag = false;
};
