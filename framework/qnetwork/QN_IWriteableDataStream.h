// The byte sinks a message can be sent to (connections, the fake datagram
// stream, file streams), and the status every send and receive of the
// network framework returns.
#pragma once

#include "QC_Types.h"

enum QN_ConnectionStatus : s32
{
	// Done; for a receive: there is data in the buffer.
	QN_CONN_OK = 0,
	// Nothing to do: nothing to send, or nothing received.
	QN_CONN_NODATA = 1,
	// The connection is gone; its owner drops it.
	QN_CONN_BROKEN = 2,
};

class QN_IWriteableDataStream
{
public:
	// Sends aLength bytes (all of them or none: a sink keeps what it cannot
	// pass on at once).
	virtual QN_ConnectionStatus Send(const void* aData, u32 aLength) = 0;
	// The packet capacity that suits the sink, in bytes.
	virtual u32 GetRecommendedBufferSize() = 0;
	virtual ~QN_IWriteableDataStream() {}
};
