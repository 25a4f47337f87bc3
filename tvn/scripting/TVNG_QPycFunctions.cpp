// The checks the module functions of `tvn.game` share.
#include "TVNG_QPycFunctions.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "TVNG_PythonC.h"

#include <cstdarg>
#include <cstdio>

namespace
{
	// Error texts are cut at this length; the family texts stay far below.
	constexpr size_t locMaxErrorText = 1024;
}

// Id 0 gives 255, id 1 gives 0 and id 17 gives 16. A negative id stays negative, and GetRecord and
// GetValidRecord answer null for it.
s32 TVNG_QPycFunctions::MappedSlot(s32 aScriptPlayerId)
{
	return aScriptPlayerId == 0 ? static_cast<s32>(TVNG_PythonC::SCRIPT_PLAYER_SLOT) : aScriptPlayerId - 1;
}

PLG_Player* TVNG_QPycFunctions::GetRecord(s32 aSlot)
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	// The sign is tested before the cast, as -1 would turn into the slot number 4294967295.
	return game && aSlot >= 0 ? game->GetPlayers().GetPlayerRecord(static_cast<u32>(aSlot)) : nullptr;
}

PLG_Player* TVNG_QPycFunctions::GetValidRecord(s32 aSlot)
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	if (!game || aSlot < 0)
		return nullptr;
	PLG_PlayerContainer& players = game->GetPlayers();
	// The script player's record is fetched through SCRIPT_SLOT, and its flags are tested here one
	// by one instead of through IsActive.
	if (aSlot == TVNG_PythonC::SCRIPT_PLAYER_SLOT)
	{
		PLG_Player* record = players.GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
		return record && record->myActiveFlag && !record->myDisconnectedFlag && record->myPlayer ? record : nullptr;
	}
	// IsActive has to come first, because the result of GetSlot is dereferenced without a null
	// test of its own.
	return players.IsActive(static_cast<u32>(aSlot)) && players.GetSlot(static_cast<u32>(aSlot))->myPlayer ? players.GetSlot(static_cast<u32>(aSlot)) : nullptr;
}

PLCO_IPlayer* TVNG_QPycFunctions::GetValidPlayer(s32 aSlot)
{
	PLG_Player* record = GetValidRecord(aSlot);
	return record ? record->myPlayer : nullptr;
}

PLCO_IPlayer* TVNG_QPycFunctions::GetValidScriptPlayer(s32 aScriptPlayerId)
{
	return GetValidPlayer(TVNG_PythonC::SlotOfScriptPlayerId(aScriptPlayerId));
}

// Without a game or a player table the count is 0 and the array stays untouched. Entries from the
// returned count on are never written, so callers must not read them.
u32 TVNG_QPycFunctions::CollectTeamMembers(s32 aTeam, PLCO_IPlayer* someMembersOut[16])
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	PLCO_PlayerInfoTable* table = game ? game->GetPlayers().GetPlayerTable() : nullptr;
	if (!table)
		return 0;
	PLG_PlayerContainer& players = game->GetPlayers();
	u32 count = 0;
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		const PLCO_PlayerInfo* record = table->GetPlayer(slot);
		// Table and container are read with the same slot number. IsPresent guards the dereference
		// of GetSlot that follows it.
		if (record && record->myReadyFlag && !record->mySpectatorFlag && record->myTeam == aTeam && players.IsPresent(slot) &&
			players.GetSlot(slot)->myPlayer)
			someMembersOut[count++] = players.GetSlot(slot)->myPlayer;
	}
	return count;
}

PLG_Game* TVNG_QPycFunctions::GetGameOrRaise(const char* aMessage)
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	if (!game)
		PyErr_SetString(PyExc_Exception, aMessage);
	return game;
}

bool TVNG_QPycFunctions::SetNewAttribute(PyObject* anObject, const char* anAttribute, PyObject* aValue)
{
	// The null test lets a caller pass the result of a Python constructor straight in.
	if (!aValue)
		return false;
	const int result = PyObject_SetAttrString(anObject, anAttribute, aValue);
	// PyObject_SetAttrString takes a reference of its own, so the one handed over is dropped on
	// success and on failure alike.
	Py_DECREF(aValue);
	return result == 0;
}

std::nullptr_t TVNG_QPycFunctions::RaiseText(const char* aFormat, ...)
{
	char text[locMaxErrorText];
	va_list arguments;
	va_start(arguments, aFormat);
	// A longer text is cut to 1023 characters and the terminator.
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	PyErr_SetString(PyExc_Exception, text);
	// The null pointer type lets a binding write the call as its return statement.
	return nullptr;
}

std::nullptr_t TVNG_QPycFunctions::RaiseScript(const char* aModuleName, const char* aClassName, const char* aFormat, ...)
{
	char text[locMaxErrorText];
	va_list arguments;
	va_start(arguments, aFormat);
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	TVNG_PythonC::RaiseScriptError(aModuleName, aClassName, text);
	return nullptr;
}
