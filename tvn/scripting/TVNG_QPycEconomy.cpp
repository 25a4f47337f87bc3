// The `tvn.game` functions of a match's economy: the action points (AP) of
// the teams, the tactical aids in a player's menu and fired by the script
// player, unit prices, limited purchases, unit-type clones and the credit
// value of single units.
//
// The match settings keep one starting and one maximum AP per playing team,
// by side (0 the first team of the team list, 1 the second); a team of
// neither side leaves them as they are.
#include "TVNG_QPycFunctions.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Support.h"
#include "PLG_Unit.h"
#include "QC_Hash.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PythonC.h"

#include <cstdio>

using namespace TVNG_QPycFunctions;

namespace
{
	// Scripts pass these values as plain numbers in the optional third argument, so renumbering
	// them would change what existing scripts do.
	enum : s32
	{
		// What AddSupportWeapon does after the weapon is in the menu.
		MODE_START_COOLDOWN = 0,
		MODE_COOLDOWN_FINISHED = 1,
		MODE_RESEND_COOLDOWN = 2,
	};

	// The match's player table, or null with aMessage pending.
	PLCO_PlayerInfoTable* locPlayerTableOrRaise(const char* aMessage)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// A null table also serves as the sign that no mission is loaded. The caller supplies the
		// message, since it knows which script function is running.
		PLCO_PlayerInfoTable* table = game ? game->GetPlayers().GetPlayerTable() : nullptr;
		if (!table)
			PyErr_SetString(PyExc_Exception, aMessage);
		return table;
	}

	// The checks the three AP setters share: a value of at least 1 and a
	// loaded mission. The settings, or null with the error pending.
	TVNO_GameSetup* locAPSettingsOrRaise(s32 aValue, const char* aFunction)
	{
		// The value is judged before the mission, so a 0 is reported as a bad rate even when no
		// mission is loaded. The smallest value accepted is 1.
		if (aValue < 1)
			return RaiseText("tvng.%s: AP rate of %d is not valid. AP rate should be > 0.", aFunction, aValue);
		char noMission[128];
		// snprintf cuts the text at 127 characters and ends it with a null. A local buffer is
		// enough because PyErr_SetString makes its own string from it.
		std::snprintf(noMission, sizeof(noMission), "tvng.%s: No mission loaded to set AP rate on.", aFunction);
		if (!locPlayerTableOrRaise(noMission))
			return nullptr;
		// GetGame needs no further test: the table just found can only have come from a running
		// game.
		return &TVNG_PythonC::GetGame()->GetSettings();
	}

	PyObject* locSetApRegrowthRate(PyObject*, PyObject* anArgs)
	{
		int rate;
		if (!PyArg_ParseTuple(anArgs, "i", &rate))
			return nullptr;
		TVNO_GameSetup* settings = locAPSettingsOrRaise(rate, "TVNG_SetApRegrowthRate");
		if (!settings)
			return nullptr;
		// One rate serves the whole match, unlike the starting and maximum AP, which are kept per
		// side.
		settings->myAPRegrowthRate = rate;
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitScoreToTAMultiplier(PyObject*, PyObject* anArgs)
	{
		float factor;
		if (!PyArg_ParseTuple(anArgs, "f", &factor))
			return nullptr;
		// A factor of 0.0 is accepted and -0.5 raises. This check comes before the one for a game,
		// so a negative factor is reported even when none is loaded.
		if (factor < 0.0f)
			return RaiseText("tvng.TVNG_SetUnitScoreToTAMultiplier: factor shoud be >= 0.0.");
		PLG_Game* game = GetGameOrRaise("tvng.TVNG_SetUnitScoreToTAMultiplier: No game loaded.");
		if (!game)
			return nullptr;
		game->SetUnitScoreToTAMultiplier(factor);
		Py_RETURN_TRUE;
	}

	// The arguments (AP, team) of SetStartingAP and SetMaxAP with their
	// checks; the settings and the team's side, or null with the error
	// pending.
	TVNO_GameSetup* locReadTeamAP(PyObject* anArgs, const char* aFunction, int& anAPOut, int& aTeamOut, s32& aSideOut)
	{
		if (!PyArg_ParseTuple(anArgs, "ii", &anAPOut, &aTeamOut))
			return nullptr;
		// A team of neither side is no error here: aSideOut becomes SIDE_NONE and the callers test
		// for it. When the parse fails aSideOut is not set at all, so it may be read only after a
		// non-null return.
		aSideOut = PLG_GameStatics::SideOfTeam(aTeamOut);
		return locAPSettingsOrRaise(anAPOut, aFunction);
	}

	PyObject* locSetStartingAP(PyObject*, PyObject* anArgs)
	{
		int ap;
		int team;
		s32 side;
		TVNO_GameSetup* settings = locReadTeamAP(anArgs, "TVNG_SetStartingAP", ap, team, side);
		if (!settings)
			return nullptr;
		// side is used as an array index, so it has to be tested first. For a team of neither side
		// nothing is stored and the script still gets True.
		if (side != PLG_GameStatics::SIDE_NONE)
			settings->myInitialAp[side] = ap;
		Py_RETURN_TRUE;
	}

	PyObject* locEconomySetMaxAP(PyObject*, PyObject* anArgs)
	{
		int ap;
		int team;
		s32 side;
		TVNO_GameSetup* settings = locReadTeamAP(anArgs, "TVNG_SetMaxAP", ap, team, side);
		if (!settings)
			return nullptr;
		if (side == PLG_GameStatics::SIDE_NONE)
			Py_RETURN_TRUE;
		// The old maximum must be read before it is replaced, because the members receive the
		// difference. Going from 4000 to 6000 gives each member 2000 more, and going back gives
		// each -2000.
		const s32 oldMax = settings->GetTeamMaxAP(side);
		settings->SetTeamMaxAP(side, ap);
		// Every team member's room grows (or shrinks) by the difference.
		PLCO_IPlayer* members[PLG_PlayerContainer::NUM_SLOTS];
		// The array has an entry for every player slot, so a team holding all of them fits. Only
		// the first count entries are filled in.
		const u32 count = CollectTeamMembers(team, members);
		for (u32 i = 0; i < count; ++i)
			(void)members[i]->AddApRegrowth(ap - oldMax);
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitApOwner(PyObject*, PyObject* anArgs)
	{
		int unitId;
		int playerId;
		if (!PyArg_ParseTuple(anArgs, "ii", &unitId, &playerId))
			return nullptr;
		const s32 slot = MappedSlot(playerId);
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLG_Player* owner = GetRecord(slot);
		if (!owner)
			return RaiseText("tvng.TVNG_SetUnitApOwner: Player %d can not be found.", slot);
		// The range is tested before the cast to u16, which would otherwise wrap round: -1 would
		// turn into 65535 and 65537 into unit 1.
		PLG_Unit* unit = unitId >= 0 && unitId < TVNG_PythonC::MAX_UNITS ? game->GetUnits().GetUnit(static_cast<u16>(unitId)) : nullptr;
		if (!unit)
			return RaiseText("tvng.TVNG_SetUnitApOwner: Unit %d can not be found.", unitId);
		if (!locPlayerTableOrRaise("tvng.TVNG_SetUnitApOwner: No active mission to set values on."))
			return nullptr;
		const PLCO_PlayerInfo* record = owner->myPlayer ? owner->myPlayer->GetPlayerInfo() : nullptr;
		// An owner without a player or without player info counts as having no side. The call then
		// changes nothing and still answers True.
		const s32 side = record ? PLG_GameStatics::SideOfTeam(record->myTeam) : PLG_GameStatics::SIDE_NONE;
		if (side != PLG_GameStatics::SIDE_NONE)
		{
			TVNO_GameSetup& settings = game->GetSettings();
			// Adds to the maximum on every call, so a repeat for the same unit counts it again:
			// 4000 with a unit worth 300 becomes 4300, then 4600. Unlike SetMaxAP this gives the
			// team members no AddApRegrowth.
			settings.SetTeamMaxAP(side, settings.GetTeamMaxAP(side) + unit->myCreditValue);
		}
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitCreditValue(PyObject*, PyObject* anArgs)
	{
		int unitId;
		int value;
		if (!PyArg_ParseTuple(anArgs, "ii", &unitId, &value))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(unitId);
		if (!unit)
			return nullptr;
		// Only the unit changes. A maximum AP already raised by SetUnitApOwner keeps the value the
		// unit had at that time, so a script that needs the new value there must set it first.
		unit->myCreditValue = value;
		Py_RETURN_TRUE;
	}

	// --- Tactical aids ------------------------------------------------------------

	PyObject* locEconomyAddSupportWeapon(PyObject*, PyObject* anArgs)
	{
		int playerId;
		const char* name;
		int mode = MODE_START_COOLDOWN;
		if (!PyArg_ParseTuple(anArgs, "is|i", &playerId, &name, &mode))
			return nullptr;
		// The whole record is fetched, not just the player, because the cooldown calls below go to
		// its PLG_Support.
		PLG_Player* record = GetValidRecord(TVNG_PythonC::SlotOfScriptPlayerId(playerId));
		if (!record)
			return RaiseText("tvng.TVNG_AddTacticalAid: Player %d not valid", playerId);
		// The aid is known by the hash of its name, and the same hash serves the menu and the
		// cooldown calls.
		const u32 weapon = QC_HashString(name);
		// The aid must be in the menu before its cooldown can be handled, so a failure here raises
		// and leaves the cooldown alone.
		if (!record->myPlayer->AddSupportWeapons(weapon))
			return RaiseText("TVNG_PythonC::TVNG_AddSupportWeapon: tvng.TVNG_AddTacticalAid() failed for the tactical aid named %s.", name);
		PLG_Support& support = record->GetSupport();
		// Any other mode is no error and leaves the cooldown as it is after the adding. The
		// answers of StartCooldown and SetCooldownFinished are dropped, so True tells the script
		// only that the aid was added.
		if (mode == MODE_START_COOLDOWN)
			(void)support.StartCooldown(weapon);
		else if (mode == MODE_COOLDOWN_FINISHED)
			(void)support.SetCooldownFinished(weapon);
		else if (mode == MODE_RESEND_COOLDOWN)
			support.ReportEntry(weapon);
		Py_RETURN_TRUE;
	}

	PyObject* locEconomyRemoveSupportWeapon(PyObject*, PyObject* anArgs)
	{
		int playerId;
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "is", &playerId, &name))
			return nullptr;
		PLCO_IPlayer* player = GetValidScriptPlayer(playerId);
		if (!player)
			return RaiseText("tvng.TVNG_RemoveTacticalAid: Player %d not valid", playerId);
		// A failed removal raises instead of answering False, so a script that is not sure the
		// player has the aid must be ready to catch the exception.
		if (!player->RemoveSupportWeapons(QC_HashString(name)))
			return RaiseText("TVNG_PythonC::TVNG_RemoveSupportWeapon: tvng.TVNG_RemoveTacticalAid() failed for the tactical aid named %s.", name);
		Py_RETURN_TRUE;
	}

	PyObject* locEconomyClearSupportWeapons(PyObject*, PyObject* anArgs)
	{
		int playerId;
		if (!PyArg_ParseTuple(anArgs, "i", &playerId))
			return nullptr;
		PLCO_IPlayer* player = GetValidScriptPlayer(playerId);
		if (!player)
			return RaiseText("tvng.TVNG_ClearTacticalAids: Player %d not valid", playerId);
		if (!player->ClearSupportWeapons())
			return RaiseText("TVNG_PythonC::TVNG_ClearSupportWeapons: tvng.TVNG_ClearTacticalAids() failed.");
		Py_RETURN_TRUE;
	}

	// The script player's record, or null with the error pending.
	PLG_Player* locScriptPlayerOrRaise()
	{
		// Deploying and cancelling act for one fixed slot, which is why those script functions
		// take no player id.
		PLG_Player* record = GetValidRecord(TVNG_PythonC::SCRIPT_PLAYER_SLOT);
		if (!record)
			RaiseText("Bad scriptplayer. No valid player in slot %d.", static_cast<s32>(TVNG_PythonC::SCRIPT_PLAYER_SLOT));
		return record;
	}

	PyObject* locDeploySupportWeapon(PyObject*, PyObject* anArgs)
	{
		const char* name;
		f32 target[3];
		f32 second[3];
		// The format demands this integer, so scripts must pass one, but nothing reads it
		// afterwards.
		int unused;
		const char* trackingName = nullptr;
		if (!PyArg_ParseTuple(anArgs, "sO&O&i|s", &name, TVNO_PythonC::PyPosition2QC_Vector3f, target, TVNO_PythonC::PyPosition2QC_Vector3f,
				second, &unused, &trackingName))
			return nullptr;
		PLG_Player* record = locScriptPlayerOrRaise();
		if (!record)
			return nullptr;
		const QC_Vector3f targetPosition(target[0], target[1], target[2]);
		const QC_Vector3f secondPosition(second[0], second[1], second[2]);
		// A refusal by UseFromScript comes back as False, not as an exception, so the script has
		// to look at the result. trackingName stays null when it is left out.
		return TVNG_QPycObjects::ReturnBool(record->GetSupport().UseFromScript(QC_HashString(name), targetPosition, secondPosition, trackingName));
	}

	PyObject* locCancelSupportWeapon(PyObject*, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		PLG_Player* record = locScriptPlayerOrRaise();
		if (!record)
			return nullptr;
		// CancelBarrage takes the name itself, where deploying passes its hash. The script gets
		// None whether or not there was something to cancel.
		record->GetSupport().CancelBarrage(name);
		Py_RETURN_NONE;
	}

	// --- Unit types and purchases ---------------------------------------------------

	PLCO_UnitType* locFindUnitType(const char* aName)
	{
		// No game, no type set and an unknown name all give null, so callers report each of them
		// as an unknown unit type.
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLCO_UnitTypeSet* types = game ? game->GetUnitTypes() : nullptr;
		return types ? types->GetUnitTypeByName(aName) : nullptr;
	}

	// SetUnitCostForSPRole and SetUnitCostForFPMRole. The game's setters keep
	// the price type of the role's cost entry: the rebate name is accepted
	// and has no effect.
	PyObject* locSetRoleCost(PyObject* anArgs, bool aSinglePlayerRoleFlag)
	{
		const char* typeName;
		int cost;
		const char* rebate = "REBATE_REBATED";
		if (!PyArg_ParseTuple(anArgs, "si|s", &typeName, &cost, &rebate))
			return nullptr;
		// Finding the type also proves that a game is running, so game is used below without a
		// test. The flag chooses the setter and the wording of the messages.
		if (!locFindUnitType(typeName))
			return RaiseText(aSinglePlayerRoleFlag ? "No such unit type ('%s')" : "No such unit typ ('%s')", typeName);
		PLG_Game* game = TVNG_PythonC::GetGame();
		const bool setFlag = aSinglePlayerRoleFlag ? game->SetUnitCostForSPRole(typeName, cost) : game->SetUnitCostForFPMRole(typeName, cost);
		if (!setFlag)
			return RaiseText(aSinglePlayerRoleFlag ? "tvng.SetUnitCostForSPRole() failed" : "tvng.SetUnitCostForFPMRole() failed");
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitCostForSPRole(PyObject*, PyObject* anArgs)
	{
		return locSetRoleCost(anArgs, true);
	}

	PyObject* locSetUnitCostForFPMRole(PyObject*, PyObject* anArgs)
	{
		return locSetRoleCost(anArgs, false);
	}

	PyObject* locChangeLimitedPurchases(PyObject* anArgs, bool anAddFlag)
	{
		const char* typeName;
		int count;
		if (!PyArg_ParseTuple(anArgs, "si", &typeName, &count))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Without a game neither setter is called, and the script sees the same failure message as
		// when the game refuses the change.
		const bool changedFlag = game && (anAddFlag ? game->AddUnitNumLimitedPurchasable(typeName, count) : game->SetUnitNumLimitedPurchasable(typeName, count));
		if (!changedFlag)
			return RaiseText(anAddFlag ? "tvng.AddUnitNumLimitedPurchasable() failed" : "tvng.SetUnitNumLimitedPurchasable() failed");
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitNumLimitedPurchasable(PyObject*, PyObject* anArgs)
	{
		return locChangeLimitedPurchases(anArgs, false);
	}

	PyObject* locAddUnitNumLimitedPurchasable(PyObject*, PyObject* anArgs)
	{
		return locChangeLimitedPurchases(anArgs, true);
	}

	// The local player (slot 0) when present, or null with the error pending.
	PLCO_IPlayer* locLocalPlayerOrRaise()
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLG_Player* record = game ? game->GetPlayers().GetSlot(0) : nullptr;
		if (!record || !record->myPlayer)
			RaiseText("Client has already shut down");
		// A record without a player gives null here as well, so a null result comes with the
		// exception raised above and callers need only test the pointer.
		return record ? record->myPlayer : nullptr;
	}

	PyObject* locGetUnitNumLimitedPurchasable(PyObject*, PyObject* anArgs)
	{
		const char* typeName;
		if (!PyArg_ParseTuple(anArgs, "s", &typeName))
			return nullptr;
		PLCO_IPlayer* local = locLocalPlayerOrRaise();
		if (!local)
			return nullptr;
		const PLCO_UnitType* type = locFindUnitType(typeName);
		if (!type)
			return RaiseText("No such unit type ('%s')", typeName);
		const PLCO_PlayerInfo* record = local->GetPlayerInfo();
		// Whether a type is limited depends on the role, so the local player's role decides. For a
		// type not limited in that role the call raises instead of giving a number.
		if (!record || !type->IsLimitedForRole(record->myRoleId))
			return RaiseText("Unit type %s is not of limited quantity (REBATE_LIMITED)", typeName);
		return PyLong_FromLong(type->GetLimitedPurchasesLeft());
	}

	PyObject* locGetUnitsLeftOfType(PyObject*, PyObject* anArgs)
	{
		const char* typeName;
		if (!PyArg_ParseTuple(anArgs, "s", &typeName))
			return nullptr;
		PLCO_IPlayer* local = locLocalPlayerOrRaise();
		if (!local)
			return nullptr;
		if (!locFindUnitType(typeName))
			return RaiseText("No such unit type ('%s')", typeName);
		// The type set is asked on behalf of the local player, where GetUnitNumLimitedPurchasable
		// reads the type's own count. There is also no test here that the type is limited. The
		// type was found above, so the game and its type set exist.
		return PyLong_FromLong(TVNG_PythonC::GetGame()->GetUnitTypes()->GetLimitedPurchasesLeft(local, QC_HashString(typeName)));
	}

	PyObject* locCloneUnitType(PyObject*, PyObject* anArgs)
	{
		const char* typeName;
		const char* newName;
		if (!PyArg_ParseTuple(anArgs, "ss", &typeName, &newName))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Every failure comes out as UnknownUnitTypeException with the name of the source type,
		// also when no game is running.
		if (!game || !game->CloneUnitType(typeName, newName))
			return RaiseScript("unit", "UnknownUnitTypeException", "No unit type id [%s].", typeName);
		Py_RETURN_TRUE;
	}

	PyObject* locOverrideHealthForUnitType(PyObject*, PyObject* anArgs)
	{
		const char* typeName;
		int health;
		if (!PyArg_ParseTuple(anArgs, "si", &typeName, &health))
			return nullptr;
		if (!locFindUnitType(typeName))
			return RaiseScript("unit", "UnknownUnitTypeException", "No unit type id [%.255s].", typeName);
		// The lookup above has ruled out an unknown name, so a refusal here concerns a type that
		// exists but may not be changed. A script makes a copy with CloneUnitType first and then
		// sets the health of the copy under its new name.
		if (!TVNG_PythonC::GetGame()->OverrideHealthForUnitType(typeName, health))
			return RaiseText("Unit type write protected [%s].", typeName);
		Py_RETURN_TRUE;
	}
}

// The names on the left are what scripts call and need not match the C++ ones: SetMaxAP is
// locEconomySetMaxAP. The entry with the null name ends the table and must stay last.
PyMethodDef TVNG_QPycFunctions::ourEconomyFunctions[] = {
	{"SetApRegrowthRate", locSetApRegrowthRate, METH_VARARGS, "Sets the AP regrowth rate"},
	{"SetStartingAP", locSetStartingAP, METH_VARARGS, "Sets the starting AP of a team"},
	{"SetMaxAP", locEconomySetMaxAP, METH_VARARGS, "Sets the maximum AP of a team"},
	{"SetUnitScoreToTAMultiplier", locSetUnitScoreToTAMultiplier, METH_VARARGS, "Sets the factor by which unit score turns into tactical aid points"},
	{"SetUnitCostForSPRole", locSetUnitCostForSPRole, METH_VARARGS,
		"Sets cost for single player role for specific unit type. Negative: make non-buyable, positive: make buyable (independently of blacklist)"},
	{"SetUnitCostForFPMRole", locSetUnitCostForFPMRole, METH_VARARGS,
		"Sets cost for FPM role for specific unit type. Negative: make non-buyable, positive: make buyable (independently of blacklist)"},
	{"SetUnitNumLimitedPurchasable", locSetUnitNumLimitedPurchasable, METH_VARARGS,
		"Sets the number of limited purchases of a unit type (unit type's rebate should be set to REBATE_LIMITED for single player role)"},
	{"AddUnitNumLimitedPurchasable", locAddUnitNumLimitedPurchasable, METH_VARARGS,
		"Adds to the number of limited purchases of a unit type (unit type's rebate should be set to REBATE_LIMITED for single player role)"},
	{"GetUnitNumLimitedPurchasable", locGetUnitNumLimitedPurchasable, METH_VARARGS,
		"Returns the number of limited purchases of a unit type left (unit type's rebate should be set to REBATE_LIMITED for single player role)"},
	{"GetUnitsLeftOfType", locGetUnitsLeftOfType, METH_VARARGS, "Returns the number of units of a type left to the local player"},
	{"SetUnitApOwner", locSetUnitApOwner, METH_VARARGS, "Adds a unit's credit value to the maximum AP of a player's team"},
	{"SetUnitCreditValue", locSetUnitCreditValue, METH_VARARGS, "Sets the credit value of a unit"},
	{"CloneUnitType", locCloneUnitType, METH_VARARGS, "Copies a unit type under a new name"},
	{"OverrideHealthForUnitType", locOverrideHealthForUnitType, METH_VARARGS, "Sets the health of a cloned unit type"},
	{"AddSupportWeapon", locEconomyAddSupportWeapon, METH_VARARGS, "Adds a tactical aid to a player's menu"},
	{"RemoveSupportWeapon", locEconomyRemoveSupportWeapon, METH_VARARGS, "Removes a tactical aid from a player's menu"},
	{"ClearSupportWeapons", locEconomyClearSupportWeapons, METH_VARARGS, "Removes every tactical aid from a player's menu"},
	{"DeploySupportWeapon", locDeploySupportWeapon, METH_VARARGS, "Fires a tactical aid of the script player"},
	{"CancelSupportWeapon", locCancelSupportWeapon, METH_VARARGS, "Cancels a tactical aid of the script player"},
	{nullptr, nullptr, 0, nullptr},
};
