/*
 * Gathers borrowed pointers to the session's objects and the own profile id, leaving the defaults
 * of null or 0 for whatever is absent.
 */
#include "TVNR_OnlineServices.h"

#include "QVH_AccountProxy.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"

TVNR_OnlineServices TVNR_OnlineServices::FromSession()
{
	TVNR_OnlineServices services;
	services.myMaster = QVH_MasterConnection::PeekInstance();
	services.myMessaging = QVH_Messaging::GetInstance();
	if (services.myMaster)
	{
		// The account proxy is the master connection's service of its numbers.
		auto* proxy = dynamic_cast<QVH_AccountProxy*>(services.myMaster->GetService(QVH_SERVICE_ACCOUNT_PROXY));
		// The token is not copied: myToken points at the one the proxy hands out and depends on
		// its lifetime.
		if (proxy)
			services.myToken = &proxy->GetToken();
	}
	if (services.myMessaging && services.myMessaging->GetOwnProfile())
		services.myProfileId = services.myMessaging->GetOwnProfile()->myProfileId;
	return services;
}
