// Hears every profile record the messaging service stores (answers to its
// requests and the changes the service pushes). The record lives only for
// the call. Registered with QVH_Messaging::AddProfileListener, removed
// before the listener goes; not owned by the service.
#pragma once

class QVH_Profile;

class QVH_IProfileListener
{
public:
	virtual ~QVH_IProfileListener() {}
	// The result is ignored.
	virtual bool ReceiveProfileUpdate(const QVH_Profile& aProfile) = 0;
};
