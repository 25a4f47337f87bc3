// Hears the results of a clan search (QVH_Messaging::FindClans): each
// matching clan (message 87), then the end (message 88), after which the
// service forgets the listener. Not owned by the service; a listener that
// goes before the end withdraws with QVH_Messaging::RemoveClanSearchListener.
#pragma once

class QVH_ClanBriefInfo;

class QVH_IClanSearchResultsListener
{
public:
	virtual ~QVH_IClanSearchResultsListener() {}
	virtual void ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan) = 0;
	// anyFoundFlag: whether any result was announced.
	virtual void NoMoreMatchingClansFound(bool anyFoundFlag) = 0;
};
