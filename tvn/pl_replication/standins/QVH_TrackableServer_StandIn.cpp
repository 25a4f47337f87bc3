/*
 * Makes the one shared instance on demand.
 */
#include "QVH_TrackableServer_StandIn.h"

QVH_TrackableServer_StandIn* QVH_TrackableServer_StandIn::ourInstance = nullptr;

QVH_TrackableServer_StandIn* QVH_TrackableServer_StandIn::Create()
{
	if (!ourInstance)
		ourInstance = new QVH_TrackableServer_StandIn();
	return ourInstance;
}

void QVH_TrackableServer_StandIn::Destroy()
{
	delete ourInstance;
	// Without the reset, Create would return the deleted object.
	ourInstance = nullptr;
}
