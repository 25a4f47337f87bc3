/*
 * Sets up, fills, copies and frees one player record. The constructor gives every plain field a
 * known value, Set overwrites only the fields passed to it, and CopyFrom leaves the list, text and
 * content entries alone. Release empties what holds memory, while team, role and flags keep their
 * last values.
 */
#include "PLCO_PlayerInfo.h"

#include "PLCO_FixedText.h"

#include <algorithm>

namespace
{
	const std::size_t locInitialListCapacity = 10;
}

PLCO_PlayerInfo::PLCO_PlayerInfo()
	: myReadyFlag(0)
	, myInGameFlag(0)
	, myPlayerType(0)
	, myProfileId(0)
	, myRankIndex(0)
	, myParticipantId(0)
	, myIdentityFlag(0)
	, myStateValue(0)
	, myTeam(0)
	, myName()
	, myEntryValues()
	, myEntryFloat(0.0f)
	, myEntryFloatValue(0)
	, myEntryValue(0)
	, mySpectatorFlag(1)
	, myRoleId(0)
	, myVoiceKey(-1)
	, mySpectatorMode(0)
	, myTeamChangesLeft(-1)
	, myAdminFlag(0)
{
	myPlayerList.reserve(locInitialListCapacity);
}

void PLCO_PlayerInfo::Set(u8 aReadyFlag, s32 aTeam, const char16_t* aName, const char* aText, s32 aPlayerType,
	u32 aRoleId, s32 aVoiceKey, bool anAdminFlag)
{
	myReadyFlag = aReadyFlag;
	myTeam = aTeam;
	SetName(aName);
	// A std::string must not be assigned from a null pointer, so null becomes an empty text.
	myText = aText ? aText : "";
	myPlayerType = aPlayerType;
	myRoleId = aRoleId;
	myVoiceKey = aVoiceKey;
	myAdminFlag = anAdminFlag ? 1 : 0;
}

void PLCO_PlayerInfo::SetName(const char16_t* aName)
{
	PLCO_AssignFixedText(myName, aName);
}

void PLCO_PlayerInfo::CopyFrom(const PLCO_PlayerInfo& aSource)
{
	// std::copy may not write to the start of its own source range, so a self-copy has to stop
	// here.
	if (&aSource == this)
		return;
	myReadyFlag = aSource.myReadyFlag;
	myInGameFlag = aSource.myInGameFlag;
	myPlayerType = aSource.myPlayerType;
	myProfileId = aSource.myProfileId;
	myRankIndex = aSource.myRankIndex;
	myParticipantId = aSource.myParticipantId;
	myIdentityFlag = aSource.myIdentityFlag;
	myTeam = aSource.myTeam;
	std::copy(aSource.myName, aSource.myName + ourMaxNameLength + 1, myName);
	mySpectatorFlag = aSource.mySpectatorFlag;
	myRoleId = aSource.myRoleId;
	myVoiceKey = aSource.myVoiceKey;
	mySpectatorMode = aSource.mySpectatorMode;
	myTeamChangesLeft = aSource.myTeamChangesLeft;
	myAdminFlag = aSource.myAdminFlag;
}

void PLCO_PlayerInfo::Release()
{
	// Swapping with a temporary gives the memory back, including the reserved capacity; clear()
	// would keep it.
	std::vector<u32>().swap(myPlayerList);
	myName[0] = 0;
	std::string().swap(myText);
	myOwnContent = ContentEntry();
	myClanContent = ContentEntry();
}

// Each match is replaced by the last entry, which is then looked at in turn,
// so that no entry equal to aValue is left behind.
void PLCO_PlayerInfo::RemoveFromPlayerList(u32 aValue)
{
	std::size_t i = 0;
	while (i < myPlayerList.size())
	{
		// Removing 5 from {5, 7, 5} gives {5, 7}, then {7}; i stays 0 until 7 is seen.
		if (myPlayerList[i] == aValue)
		{
			myPlayerList[i] = myPlayerList.back();
			myPlayerList.pop_back();
		}
		else
		{
			++i;
		}
	}
}
