#include "TVNO_PresetTeamInfo.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "QC_Debug.h"

#include <utility>

namespace
{
	bool locIsSet(s32 aTeam)
	{
		return aTeam >= 0;
	}
}

TVNO_PresetTeamInfo::TVNO_PresetTeamInfo()
{
	Reset();
}

void TVNO_PresetTeamInfo::Reset()
{
	ClearEntries();
	myFirstTeam = -1;
	mySecondTeam = -1;
}

void TVNO_PresetTeamInfo::ClearEntries()
{
	for (Entry& entry : myEntries)
		entry = Entry();
}

void TVNO_PresetTeamInfo::ClearEntry(u32 anIndex)
{
	if (anIndex < ourNumEntries)
		myEntries[anIndex] = Entry();
}

s32 TVNO_PresetTeamInfo::GetTeam(u32 anIndex) const
{
	return anIndex < ourNumEntries ? myEntries[anIndex].myTeam : -1;
}

s32 TVNO_PresetTeamInfo::GetTeam(const PLCO_IPlayer& aPlayer) const
{
	return GetTeam(aPlayer.GetPlayerIndex());
}

bool TVNO_PresetTeamInfo::InitFromData(const Ice* aList)
{
	if (!aList)
		return false;
	Reset();
	myFirstTeam = 1;
	mySecondTeam = 2;
	const u32 count = Ice::GetNumMembers(aList, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aList, i);
		const s32 slot = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySlot", entry);
		const s32 team = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myTeam", entry);
		if (slot < 0 || slot >= s32(ourNumEntries) || (team != myFirstTeam && team != mySecondTeam))
		{
			QC_ERROR("TVNO_PresetTeamInfo::InitFromData(): entry %u (slot %d, team %d) skipped", i, slot, team);
			continue;
		}
		myEntries[slot].myProfileId = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myProfileId", entry));
		myEntries[slot].myTeam = team;
	}
	return true;
}

u32 TVNO_PresetTeamInfo::CountAssigned() const
{
	u32 count = 0;
	for (const Entry& entry : myEntries)
	{
		if (locIsSet(entry.myTeam))
			++count;
	}
	return count;
}

bool TVNO_PresetTeamInfo::HasAssigned() const
{
	return CountAssigned() > 0;
}

void TVNO_PresetTeamInfo::SwapTeams()
{
	// Entries without a team stay without one, even when a team id is unset.
	for (Entry& entry : myEntries)
	{
		if (!locIsSet(entry.myTeam))
			continue;
		if (entry.myTeam == myFirstTeam)
			entry.myTeam = mySecondTeam;
		else if (entry.myTeam == mySecondTeam)
			entry.myTeam = myFirstTeam;
	}
}

// With X and Y the current first and second team ids: when both are set and
// the new second id is not X, the arguments are exchanged if the new first id
// is X, or if it is not Y while the new second id is Y. Then every entry on X
// takes the second argument and every entry on Y the first, and so do the
// match's team ids.
void TVNO_PresetTeamInfo::SetTeamIds(s32 aFirstTeam, s32 aSecondTeam)
{
	const s32 oldFirst = myFirstTeam;
	const s32 oldSecond = mySecondTeam;
	if (locIsSet(oldFirst) && locIsSet(oldSecond) && aSecondTeam != oldFirst)
	{
		if (aFirstTeam == oldFirst)
			std::swap(aFirstTeam, aSecondTeam);
		else if (aFirstTeam != oldSecond && aSecondTeam == oldSecond)
			std::swap(aFirstTeam, aSecondTeam);
	}
	for (Entry& entry : myEntries)
	{
		if (!locIsSet(entry.myTeam))
			continue;
		if (entry.myTeam == oldFirst)
			entry.myTeam = aSecondTeam;
		else if (entry.myTeam == oldSecond)
			entry.myTeam = aFirstTeam;
	}
	myFirstTeam = aSecondTeam;
	mySecondTeam = aFirstTeam;
}

s32 TVNO_PresetTeamInfo::GetTeamForPlayer(u32 aProfileId) const
{
	for (const Entry& entry : myEntries)
	{
		if (aProfileId != 0 && entry.myProfileId == aProfileId)
			return entry.myTeam;
	}
	QC_LOG("Could not find vornhold profile %u in my presets.", aProfileId);
	return -1;
}

s32 TVNO_PresetTeamInfo::GetTeamForPlayer(const PLCO_IPlayer& aPlayer) const
{
	const PLCO_PlayerInfo* record = aPlayer.GetPlayerInfo();
	return record ? GetTeamForPlayer(u32(record->myProfileId)) : -1;
}

void TVNO_PresetTeamInfo::ToDebug() const
{
	for (u32 i = 0; i < ourNumEntries; ++i)
		QC_LOG("%d myVornholdProfileId: %u, myTeam: %d", s32(i), myEntries[i].myProfileId, myEntries[i].myTeam);
}
