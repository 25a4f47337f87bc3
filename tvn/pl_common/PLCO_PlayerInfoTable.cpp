#include "PLCO_PlayerInfoTable.h"

PLCO_PlayerInfo* PLCO_PlayerInfoTable::GetPlayer(u32 anIndex)
{
	if (anIndex < ourNumPlayers)
		return &myPlayers[anIndex];
	return anIndex == ourObserverIndex ? &myObserver : nullptr;
}

const PLCO_PlayerInfo* PLCO_PlayerInfoTable::GetPlayer(u32 anIndex) const
{
	if (anIndex < ourNumPlayers)
		return &myPlayers[anIndex];
	return anIndex == ourObserverIndex ? &myObserver : nullptr;
}

u32 PLCO_PlayerInfoTable::GetIndex(const PLCO_PlayerInfo* aRecord) const
{
	for (u32 i = 0; i < ourNumPlayers; ++i)
	{
		if (aRecord == &myPlayers[i])
			return i;
	}
	return aRecord == &myObserver ? ourObserverIndex : ourNotFoundIndex;
}
