/*
 * Fills the match's player records and answers questions about them. LoadPlayers resets every
 * record and applies the mission's entries, SetFromJoinRecord then writes a joining player over
 * one record, and AssignDefaultRoles fills the roles still at 0. The list methods and the unit
 * check accept a record only after GetIndex has placed it among the 16, which shuts out null, the
 * observer and foreign records alike.
 */
#include "PLCO_PlayerInfoTable.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_TeamDefinitions.h"
#include "PLR_PlayerJoinRecord.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "QF_Path.h"
#include "TVNO_RoleManager.h"

#include <cstring>

namespace
{
	const u32 locNameCapacity = PLCO_PlayerInfo::ourMaxNameLength + 1;

	// aName in lower case into aBuffer; false when it is longer than a
	// record's name can be.
	bool locLowerName(const char16_t* aName, char16_t (&aBuffer)[locNameCapacity])
	{
		// With a capacity of 25, a name of 24 characters still fits with its terminator; one of 25
		// is refused before anything is written to aBuffer.
		const u32 length = QC_WideStrLen(aName);
		if (length >= locNameCapacity)
			return false;
		for (u32 i = 0; i < length; ++i)
			aBuffer[i] = aName[i];
		aBuffer[length] = 0;
		QC_WideLowerCase(aBuffer, length);
		return true;
	}

	// The comparison is case-sensitive, and a missing or unknown type counts as human, which is
	// why "HUMAN" needs no test of its own.
	s32 locPlayerKind(const char* aType)
	{
		if (!aType)
			return PLCO_PlayerInfoTable::PLAYER_HUMAN;
		if (std::strcmp(aType, "AI") == 0)
			return PLCO_PlayerInfoTable::PLAYER_AI;
		if (std::strcmp(aType, "SCRIPT") == 0)
			return PLCO_PlayerInfoTable::PLAYER_SCRIPT;
		return PLCO_PlayerInfoTable::PLAYER_HUMAN;
	}

	// The match's team of an entry's "myTeam": team 2 for "TEAM_2", else
	// team 1. A record holds the match's team (1 or 2), not the faction the
	// mission gives that side ("myAllowedTeam1", "myAllowedTeam2").
	s32 locTeam(const char* aTeam)
	{
		return aTeam && std::strcmp(aTeam, "TEAM_2") == 0 ? 2 : 1;
	}

	// The managed agent type of a computer player's configuration file as a
	// name hash; 0 when the file or any member on the way is missing.
	u32 locRole(const char* aConfigFile)
	{
		char path[Ice::MAX_FILE_NAME + 1];
		if (!aConfigFile || !aConfigFile[0] || !QF_Path::JoinConfined("", aConfigFile, path, sizeof(path)))
			return 0;
		// The owner keeps the file until the function returns, so the agent type is hashed while
		// the file is still held and only the number leaves.
		IceOwner file(Ice::Create(path));
		const char* agentType = Ice::GetMemberValue(file, "myTrees.myTree.myChilds.UNITS.myManagedAgentType", Ice::FAIL_LOG);
		return agentType ? QC_HashString(agentType) : 0;
	}
}

PLCO_PlayerInfo* PLCO_PlayerInfoTable::GetPlayer(u32 anIndex)
{
	if (anIndex < ourNumPlayers)
		return &myPlayers[anIndex];
	// Indexes 16 to 254 and those above 255 name no record.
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
	// Only addresses are compared and aRecord is never dereferenced, so null is a valid argument
	// and gives ourNotFoundIndex.
	for (u32 i = 0; i < ourNumPlayers; ++i)
	{
		if (aRecord == &myPlayers[i])
			return i;
	}
	return aRecord == &myObserver ? ourObserverIndex : ourNotFoundIndex;
}

PLCO_PlayerInfo* PLCO_PlayerInfoTable::FindByName(const char16_t* aName)
{
	char16_t wanted[locNameCapacity];
	// A name too long for the buffer cannot equal any record's name, so the search ends before the
	// loop. An empty name is searched for like any other and finds the first record with an empty
	// name.
	if (!aName || !locLowerName(aName, wanted))
		return nullptr;
	for (PLCO_PlayerInfo& record : myPlayers)
	{
		char16_t name[locNameCapacity];
		if (locLowerName(record.myName, name) && QC_WideStrCmp(name, wanted) == 0)
			return &record;
	}
	return nullptr;
}

bool PLCO_PlayerInfoTable::LoadPlayers(const Ice* aPlayers, const Ice* /*aMapData*/, bool aSkipFlag)
{
	// Set does not touch the player list or the profile, rank and participant values, so these
	// outlast the reset.
	myObserver.Set(1, 0, u"", "", PLAYER_SCRIPT, 0, -1, false);
	for (PLCO_PlayerInfo& record : myPlayers)
		record.Set(0, 0, u"", "", PLAYER_HUMAN, 0, -1, false);
	if (aSkipFlag)
		return true;

	// Entry i goes to record i; of 20 entries the last four are ignored, and with 3 entries
	// records 3 to 15 stay as reset.
	u32 count = Ice::GetNumMembers(aPlayers, true);
	if (count > ourNumPlayers)
		count = ourNumPlayers;
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aPlayers, i);
		const char* text = Ice::GetMemberValue(entry, "myAIConfigFile", Ice::FAIL_SILENT);
		const s32 kind = locPlayerKind(Ice::GetMemberValue(entry, "myType", Ice::FAIL_SILENT));
		const s32 team = locTeam(Ice::GetMemberValue(entry, "myTeam", Ice::FAIL_SILENT));
		myPlayers[i].Set(0, team, u"", text, kind, locRole(text), -1, false);
	}
	return true;
}

bool PLCO_PlayerInfoTable::SetFromJoinRecord(const PLR_PlayerJoinRecord* aJoinRecord, u32 anIndex)
{
	if (!aJoinRecord)
		return true;
	PLCO_PlayerInfo* record = GetPlayer(anIndex);
	if (!record)
	{
		QC_ERROR("No player record %u for a joining player", anIndex);
		return true;
	}
	// The ready flag, role and voice key are not written here, so a role loaded from the mission
	// stays with the slot. Index 255 is accepted too and fills the observer record.
	record->SetName(aJoinRecord->myName);
	record->myTeam = aJoinRecord->myTeam;
	record->myText = aJoinRecord->myText;
	record->myPlayerType = PLAYER_HUMAN;
	record->myProfileId = aJoinRecord->myProfileId;
	record->myRankIndex = aJoinRecord->myRank;
	record->myParticipantId = aJoinRecord->myClanId;
	record->myIdentityFlag = u8(aJoinRecord->myClanRank);
	record->myAdminFlag = aJoinRecord->myAdminFlag;
	return true;
}

bool PLCO_PlayerInfoTable::AssignDefaultRoles(const TVNO_RoleManager* aRoles)
{
	const TVNO_RoleManager::PlayerRole* first = aRoles ? aRoles->GetFirstRole() : nullptr;
	if (!first)
	{
		QC_ERROR("No roles to give the players without one");
		return false;
	}
	for (PLCO_PlayerInfo& record : myPlayers)
	{
		// Roles already set are kept. LoadPlayers puts roles back to 0, so this has to run after
		// it to have a lasting effect; the observer gets no role.
		if (record.myRoleId == 0)
			record.myRoleId = first->myKey;
	}
	return true;
}

PLCO_PlayerInfo* PLCO_PlayerInfoTable::PrivGetListRecord(const PLCO_IPlayer& aPlayer) const
{
	PLCO_PlayerInfo* record = aPlayer.GetPlayerInfo();
	// Null gives 16 and the observer 255, so the one comparison rejects both.
	return GetIndex(record) < ourNumPlayers ? record : nullptr;
}

void PLCO_PlayerInfoTable::AddToPlayerList(const PLCO_IPlayer& aPlayer, u32 aValue)
{
	// Values are appended without looking for duplicates; removal takes out all copies at once.
	if (PLCO_PlayerInfo* record = PrivGetListRecord(aPlayer))
		record->myPlayerList.push_back(aValue);
}

void PLCO_PlayerInfoTable::RemoveFromPlayerList(const PLCO_IPlayer& aPlayer, u32 aValue)
{
	if (PLCO_PlayerInfo* record = PrivGetListRecord(aPlayer))
		record->RemoveFromPlayerList(aValue);
}

bool PLCO_PlayerInfoTable::IsUnitAllowed(const PLCO_IPlayer& aLocalPlayer, const Ice* aDisallowedUnits, u32 aUnitType) const
{
	return IsUnitAllowed(PrivGetListRecord(aLocalPlayer), aDisallowedUnits, aUnitType);
}

bool PLCO_PlayerInfoTable::IsUnitAllowed(const PLCO_PlayerInfo* aLocalRecord, const Ice* aDisallowedUnits, u32 aUnitType) const
{
	if (!aLocalRecord || GetIndex(aLocalRecord) >= ourNumPlayers)
		return false;
	const PLCO_PlayerInfo* record = aLocalRecord;
	bool listedFlag = false;
	// The loop stops at the first match. The mission lists names, so each is hashed to compare
	// with aUnitType, and an entry without a value matches nothing.
	for (u32 i = 0; i < Ice::GetNumMembers(aDisallowedUnits, true) && !listedFlag; ++i)
	{
		const char* name = Ice::GetValue(Ice::GetMemberAtIndex(aDisallowedUnits, i));
		listedFlag = name && QC_HashString(name) == aUnitType;
	}
	if (!listedFlag)
		return true;
	// A disallowed type is open only to a player whose own list holds it: with X disallowed and a
	// list of {X}, X is allowed, and after RemoveFromPlayerList takes X out it is refused.
	for (u32 value : record->myPlayerList)
	{
		if (value == aUnitType)
			return true;
	}
	return false;
}
