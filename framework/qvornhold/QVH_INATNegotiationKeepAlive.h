// A negotiated connection that the keep-alive list pings while it is idle.
#pragma once

class QVH_INATNegotiationKeepAlive
{
public:
	virtual ~QVH_INATNegotiationKeepAlive() {}
	// Sends a keep-alive when the connection has been idle long enough;
	// false only when that send found the connection broken.
	virtual bool KeepAlive() = 0;
};
