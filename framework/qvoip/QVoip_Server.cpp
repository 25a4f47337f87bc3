#include "QVoip_Server.h"

#include "QC_Debug.h"

bool QVoip_Server::Init(u16 aBasePort)
{
	const u32 highest = u32(aBasePort) + u32(PORT_SEARCH_SPAN);
	if (highest <= 0xFFFFu)
	{
		for (u32 port = highest; port + 1 > u32(aBasePort); --port)
		{
			if (StartServer(u16(port)))
			{
				myListenPort = u16(port);
				QC_LOG("Started VOIP on port %u", port);
				return true;
			}
		}
	}
	QC_LOG("Could not find a free listen port for VOIP");
	return false;
}
