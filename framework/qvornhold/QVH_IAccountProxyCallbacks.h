// What the account proxy tells its listeners (the session), in this order of
// operations. Answers live only for the call.
#pragma once

#include "QVH_AccountProtocol.h"

class QVH_IAccountProxyCallbacks
{
public:
	typedef QVH_AccountProtocol::Response Response;

	virtual ~QVH_IAccountProxyCallbacks() {}

	// An answer read with status 101: the values of the service's version
	// information (zero and empty when it sent none).
	virtual void OnIncorrectProtocolVersion(u32, u32, const char*, const char*) {}
	// A credentials refresh refused with status 129.
	virtual void OnFatalVornholdError() {}
	virtual void OnLoginResponse(const Response&) {}
	virtual void OnCreateAccountResponse(const Response&) {}
	virtual void OnPrepareCreateAccountResponse(const Response&) {}
	virtual void OnCredentialsResponse(const Response&) {}
	virtual void OnLogoutAccountResponse(const Response&) {}
	virtual void OnRetrieveProfiles(const Response&) {}
	// An answer read with status 135.
	virtual void OnVornholdMaintenance() {}
};
