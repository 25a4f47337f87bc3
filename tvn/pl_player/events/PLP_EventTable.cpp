/*
 * Answers questions about the table of event operations below: how many fields an event has, what
 * a given field is called, and which slot belongs to an operation name or a replay event name. The
 * field names of a row are one string, parted by spaces, which is split anew at each call, so no
 * call depends on an earlier one. The field readers go from a slot to its row's string and then to
 * a variant that works on any such string; the two lookups go from a name to a slot. The word
 * order matches the order in which a PLP_DemoEvent receives its values.
 */
#include "PLP_EventTable.h"

#include <cstring>

// Slot 2 holds "aSlot aTeam aSpectatorLos", so the result is 3. A result of 0 does not tell
// whether the event is kept for the replay: slots 7 and 9 both have an empty field string, but
// slot 7 has a replay event name and slot 9 has none.
u32 PLP_EventTable::CountFields(u32 aSlot)
{
	return CountFieldsOf(GetRow(aSlot).myFields);
}

// Counts words, not spaces, so leading, doubled or trailing spaces do not change the result: "
// anId  aPosition " gives 2. Only the space character parts names; a tab or a line break would
// become part of a name.
u32 PLP_EventTable::CountFieldsOf(const char* someFields)
{
	// A null string is read as an empty one, so the loop does not run and the count is 0.
	const char* fields = someFields ? someFields : "";
	u32 count = 0;
	// The loop header has no step because the inner loops move the pointer. Each round starts
	// either on a space, which the first inner loop takes, or on a name, which the second one
	// takes, so every round goes forward by at least one character. A change to either inner loop
	// has to keep this, or the loop would not end.
	for (const char* at = fields; *at;)
	{
		// Needs no test of its own for the end of the string, since the terminating zero is not a
		// space and stops it.
		while (*at == ' ')
			++at;
		// Reached after trailing spaces. For "anId " the second round starts on the space, arrives
		// at the terminating zero and leaves here; without this test the space would be counted as
		// a second name.
		if (!*at)
			break;
		// Counted at the first character of a name, not at the space behind it, so the last name
		// counts although no space follows.
		++count;
		// Here the zero has to be tested as well: it differs from a space, so the second condition
		// alone would carry the pointer past the end of the string.
		while (*at && *at != ' ')
			++at;
	}
	return count;
}

// The index starts at 0: slot 2 with index 1 gives "aTeam", and with index 3 an empty text. For an
// event in a PLP_DemoEvent, the slot is the result of GetOperation() and the index is the one
// given to GetField(), so name and value can be read side by side.
const char* PLP_EventTable::GetFieldName(u32 aSlot, u32 anIndex, char* aBuffer, u32 aSize)
{
	// Only the slot is resolved here. Null buffers, small buffers and indexes past the last name
	// are all handled in GetFieldNameOf, so both ways in give the same results.
	return GetFieldNameOf(GetRow(aSlot).myFields, anIndex, aBuffer, aSize);
}

// Copies the name into the caller's buffer and returns that buffer, so the call can be used
// directly as a text argument. The text lasts as long as the buffer does, and a second call with
// the same buffer overwrites it. A name that does not fit is cut without any sign to the caller.
// The longest name in the table, aIsToBeReplacedBySpecialistFlag of slot 76, has 31 characters, so
// a buffer of 32 holds each of them whole.
const char* PLP_EventTable::GetFieldNameOf(const char* someFields, u32 anIndex, char* aBuffer, u32 aSize)
{
	// Without room for the terminating zero nothing may be written. The size test also guards the
	// length calculation further down, where aSize - 1 would wrap round to the largest u32 for a
	// size of 0. A null buffer is returned as null, not as an empty text.
	if (!aBuffer || aSize == 0)
		return aBuffer;
	// Emptied before the search, so that every way out without a match leaves a terminated text
	// instead of whatever the buffer held before.
	aBuffer[0] = 0;
	// A null field string counts as one without names; the buffer, already emptied, is then the
	// result.
	const char* at = someFields ? someFields : "";
	// One round handles one name, so index is the number of the name the round is about to find.
	// The pointer is moved at the end of the body, and the loop ends at the terminating zero or by
	// the return at the match.
	for (u32 index = 0; *at; ++index)
	{
		// The separator rule is the same as in CountFieldsOf and has to stay the same: only then
		// are the indexes from 0 to the count minus 1 exactly those that yield a name.
		while (*at == ' ')
			++at;
		// From here the name is the range from at up to, but not including, end. For "aTeam
		// aSpectatorLos" end stops on the space, and end - at is 5. For the last name it stops on
		// the terminating zero.
		const char* end = at;
		while (*end && *end != ' ')
			++end;
		// An empty range is not a name. With "anId " and index 1, the second round skips the
		// trailing space and finds both pointers on the terminating zero, so the search goes on to
		// the common return with an empty text.
		if (index == anIndex && end > at)
		{
			// One byte is kept for the terminating zero. For "aTeam" and a size of 4 the length is
			// the smaller of 5 and 3, which gives "aTe"; a size of 6 holds the name exactly; a
			// size of 1 gives length 0 and an empty text.
			const u32 length = u32(end - at) < aSize - 1 ? u32(end - at) : aSize - 1;
			std::memcpy(aBuffer, at, length);
			// The copied range has no terminator of its own, as a space usually follows the name
			// in the row's string. Since length is at most aSize - 1, the zero lands on the last
			// byte of the buffer at the latest.
			aBuffer[length] = 0;
			return aBuffer;
		}
		// Continues right behind the name just passed. The space found there is taken by the next
		// round's first loop, so a name is never visited twice and index stays in step with the
		// names.
		at = end;
	}
	// Reached when the index is past the last name or the string has none; the buffer still holds
	// the empty text set at the start.
	return aBuffer;
}

// Finds the slot of an operation by its exact name, upper and lower case included. Rows whose
// event is not kept for the replay are found too: "SetPlayerReady" gives 9 although its replay
// name is null. The search is linear and compares strings row by row, so a caller that needs the
// slot repeatedly does better to keep it.
u32 PLP_EventTable::FindOperation(const char* aName)
{
	// The null test is part of the loop condition, so a null name makes no round and ends at the
	// not-found return. The result is the position in ourRows, not the number written in the row.
	// The two agree only while the rows stay in the order of their numbers, so a row inserted or
	// left out would shift the result for every row after it.
	for (u32 slot = 0; aName && slot < NUM_OPERATIONS; ++slot)
	{
		// No null test is made on the row's name, unlike in FindEvent, so every row has to have an
		// operation name. This includes the reserved slots, which is why they carry names such as
		// "Reserved92" instead of null. Entries of the array without a row of their own would be
		// null as well, so the number of rows has to match NUM_OPERATIONS.
		if (std::strcmp(ourRows[slot].myOperation, aName) == 0)
			return slot;
	}
	// One past the last slot, so it cannot be mistaken for a real one. A result has to be compared
	// with it before it is used as an index into the rows.
	return NUM_OPERATIONS;
}

// Searches the replay names instead of the operation names. The two differ in slot 198, whose
// operation is "Error" and whose replay name is "HostShuttingDown": this method finds 198 for
// "HostShuttingDown" and nothing for "Error", while FindOperation does the reverse. A name read
// from a replay therefore belongs here, and a name from the event interface there.
u32 PLP_EventTable::FindEvent(const char* anEventName)
{
	// Rows are tried in slot order and the first match is returned, so a replay name given to two
	// rows would always lead to the lower slot. As in FindOperation, a null name skips the loop.
	for (u32 slot = 0; anEventName && slot < NUM_OPERATIONS; ++slot)
	{
		// A null replay name marks an operation that is not kept, and strcmp must not be given a
		// null pointer, so the order of the two conditions matters. For "SetPlayerReady" the row
		// of slot 9 is passed over here, and since no other row has that replay name, the search
		// finds nothing.
		if (ourRows[slot].myEventName && std::strcmp(ourRows[slot].myEventName, anEventName) == 0)
			return slot;
	}
	// The same answer covers a null name, an unknown name and an operation whose event is not
	// kept. To tell the last case from the others, take the slot from FindOperation and look at
	// that row's myEventName; comparing the results of the two searches is not enough, as "Error"
	// in slot 198 shows.
	return NUM_OPERATIONS;
}

// Slot, operation, replay event name (null: not kept), its field names,
// handler. Written from the event interface's declarations and the replay
// names; keep it in the interface's order.
const PLP_EventTable::Row PLP_EventTable::ourRows[NUM_OPERATIONS] = {
	{ 0, "~PLCO_IPlayer", nullptr, "", HANDLER_BASE },
	{ 1, "PlayerJoinedTeam", "PlayerJoinedTeam", "aSlot aTeam aNumRemainingChanges", HANDLER_MATCH },
	{ 2, "SpectatorJoinedTeam", "SpectatorJoinedTeam", "aSlot aTeam aSpectatorLos", HANDLER_MATCH },
	{ 3, "IsSpectator", nullptr, "", HANDLER_BASE },
	{ 4, "SetSpectator", nullptr, "", HANDLER_BASE },
	{ 5, "SetSpectatorMode", nullptr, "", HANDLER_BASE },
	{ 6, "GetSpectatorMode", nullptr, "", HANDLER_BASE },
	{ 7, "SendMatchReadyCheck", "SendMatchReadyCheck", "", HANDLER_MATCH },
	{ 8, "MatchStarting", "MatchStarting", "anElapsedTime", HANDLER_MATCH },
	{ 9, "SetPlayerReady", nullptr, "", HANDLER_MATCH },
	{ 10, "MakeVote", "MakeVote", "aSlot aVote aValueFloat aValueInt aValueUInt aValueString", HANDLER_CHAT_AND_VOTES },
	{ 11, "VoteEnded", "VoteEnded", "aVote aValueFloat aValueInt aValueUInt aValueString aResultFlag", HANDLER_CHAT_AND_VOTES },
	{ 12, "Vote", "Vote", "aSlot aVoteYesFlag", HANDLER_CHAT_AND_VOTES },
	{ 13, "ChangeAP", nullptr, "", HANDLER_BASE },
	{ 14, "ChangeHonors", "ChangeHonors", "aDelta", HANDLER_MATCH },
	{ 15, "ChangeRegrowth", nullptr, "", HANDLER_BASE },
	{ 16, "AddApRegrowth", nullptr, "", HANDLER_BASE },
	{ 17, "SetAP", nullptr, "", HANDLER_BASE },
	{ 18, "SetMaxAP", "SetMaxAP", "aMaxAP", HANDLER_MATCH },
	{ 19, "SetCurrentAP", nullptr, "", HANDLER_BASE },
	{ 20, "SetAPPenalty", nullptr, "", HANDLER_BASE },
	{ 21, "EnableSpecialAbility", "EnableSpecialAbility", "aUnitId aSpecialAbilityId", HANDLER_UNIT_PARTS },
	{ 22, "DisableSpecialAbilities", nullptr, "", HANDLER_UNIT_PARTS },
	{ 23, "ResetSpecialAbility", "ResetSpecialAbility", "aUnitId aSpecialAbilityId aCooldownLeft", HANDLER_UNIT_PARTS },
	{ 24, "SpecialAbilityStartProcessing", "SpecialAbilityStartProcessing", "aUnitId aSpecialAbilityId aMaxTime", HANDLER_UNIT_PARTS },
	{ 25, "SpecialAbilityPending", "SpecialAbilityPending", "aUnitId aSpecialAbilityId", HANDLER_UNIT_PARTS },
	{ 26, "PlayerError", "PlayerError", "aMessage", HANDLER_MATCH },
	{ 27, "UpdateLOS", "UpdateLOS", "aLOSSet", HANDLER_GAME_MODE_DATA },
	{ 28, "PlayerEntersGame", "PlayerEntersGame", "aSlot team name readyFlag myType role isAdmin", HANDLER_MATCH },
	{ 29, "PlayerLeavesGame", "PlayerLeavesGame", "aSlot anElapsedMissionTime", HANDLER_MATCH },
	{ 30, "PlayerReceiveChat", "PlayerReceiveChat", "aPlayer aMessage aTeamChat", HANDLER_CHAT_AND_VOTES },
	{ 31, "PlayerReceiveChatPrivate", "PlayerReceiveChatPrivate", "aPlayer aMessage", HANDLER_CHAT_AND_VOTES },
	{ 32, "RequestStartingUnits", "RequestStartingUnits", "", HANDLER_MATCH },
	{ 33, "BlinkUnit", "BlinkUnit", "aUnit aBlinkOnOffFlag aBlinkTime aBlinkFreq", HANDLER_UNITS },
	{ 34, "ResumeDispand", "ResumeDispand", "aUnit", HANDLER_UNITS },
	{ 35, "ProjectileStraightCreate", "ProjectileStraightCreate", "anId aPosition aVector aShooter aUnit", HANDLER_EFFECTS },
	{ 36, "ProjectileBallisticCreate", "ProjectileBallisticCreate", "anId aPosition aVector aShooter aUnit", HANDLER_EFFECTS },
	{ 37, "ProjectileHomingUnitCreate", "ProjectileHomingUnitCreate", "anId aPosition aVector aShooter aTrackFactor aTarget aUnit", HANDLER_EFFECTS },
	{ 38, "ProjectileHomingTargetCreate", "ProjectileHomingTargetCreate", "anId aPosition aVector aShooter aTrackFactor aTarget aUnit", HANDLER_EFFECTS },
	{ 39, "ProjectileStraightSupportCreate", "ProjectileStraightSupportCreate", "anId aSupportThing aPosition aVector anUpgradeLevel", HANDLER_EFFECTS },
	{ 40, "ProjectileBallisticSupportCreate", "ProjectileBallisticSupportCreate", "anId aSupportThing aPosition aVector anUpgradeLevel", HANDLER_EFFECTS },
	{ 41, "ProjectileHomingSupportCreate_Position", "ProjectileHomingSupportCreate_Position", "aProjectile aSupportThing aSource aVector aTrackFactor aTarget anUpgradeLevel", HANDLER_EFFECTS },
	{ 42, "ProjectileHomingSupportCreate_Unit", "ProjectileHomingSupportCreate_Unit", "aProjectile aSupportThing aSource aVector aTrackFactor aUnit anUpgradeLevel", HANDLER_EFFECTS },
	{ 43, "DestroyAllProjectiles", "DestroyAllProjectiles", "", HANDLER_EFFECTS },
	{ 44, "CreateGenericModelFromScript", "CreateGenericModelFromScript", "aModelFile aPosition aTimeToLive aDirection aSoundSource aSplineFile anId", HANDLER_EFFECTS },
	{ 45, "DeleteGenericModel", "DeleteGenericModel", "anId", HANDLER_EFFECTS },
	{ 46, "AntiProjectile", "AntiProjectile", "aProjectile", HANDLER_EFFECTS },
	{ 47, "AddCommandPoint", "AddCommandPoint", "aName aDefinition aPosition aTeam anIsCapturable", HANDLER_COMMAND_POINTS },
	{ 48, "AddPerimeterPoint", "AddPerimeterPoint", "aName aParent aPosition aRadius aTeam", HANDLER_COMMAND_POINTS },
	{ 49, "SetCommandPointCapturable", "SetCommandPointCapturable", "aName aCapturable", HANDLER_COMMAND_POINTS },
	{ 50, "SetCommandPointOwner", "SetCommandPointOwner", "aName aTeam", HANDLER_COMMAND_POINTS },
	{ 51, "SetPerimeterPointOwner", "SetPerimeterPointOwner", "aName aTeam", HANDLER_COMMAND_POINTS },
	{ 52, "SetCommandPointActive", "SetCommandPointActive", "aName anActiveFlag", HANDLER_COMMAND_POINTS },
	{ 53, "SetRoundInfo", "SetRoundInfo", "myRound1Times myRound2Times", HANDLER_COMMAND_POINTS },
	{ 54, "AddCNMH_Zone", "AddCNMH_Zone", "aCommandPointName aCNMH_ZoneId aCNMH_Level", HANDLER_COMMAND_POINTS },
	{ 55, "StartCNMH_Timer", "StartCNMH_Timer", "aZoneIndex aDropIndex", HANDLER_COMMAND_POINTS },
	{ 56, "StartCNMH_Arrival", "StartCNMH_Arrival", "aZoneIndex aDropIndex", HANDLER_COMMAND_POINTS },
	{ 57, "StartCNMH_Delivery", "StartCNMH_Delivery", "aZoneIndex aDropIndex", HANDLER_COMMAND_POINTS },
	{ 58, "AbortCNMH", "AbortCNMH", "aZoneIndex aDropIndex", HANDLER_COMMAND_POINTS },
	{ 59, "UpdateCNMH_BuildPercentage", "UpdateCNMH_BuildPercentage", "aZoneIndex aPercentage aContributingFlag", HANDLER_COMMAND_POINTS },
	{ 60, "AddOffensiveFortificationPoint", "AddOffensiveFortificationPoint", "aPosition anId anOffensiveId", HANDLER_COMMAND_POINTS },
	{ 61, "OffensiveFortificationSetOwner", "OffensiveFortificationSetOwner", "aZoneIndex aPlayer", HANDLER_COMMAND_POINTS },
	{ 62, "PlayerChooseRole", nullptr, "", HANDLER_ACCEPTED },
	{ 63, "PlayerSetRole", "PlayerSetRole", "aSlot aRoleId", HANDLER_MATCH },
	{ 64, "PlayerSetESLFreeRole", nullptr, "", HANDLER_MATCH },
	{ 65, "BuildingCreate", "BuildingCreate", "aName aTypeName aMin aMax aRep aState aHealth aMaterial", HANDLER_BUILDING_EVENTS },
	{ 66, "BuildingDamaged", "BuildingDamaged", "aName aHealth aState aFlag", HANDLER_BUILDING_EVENTS },
	{ 67, "BuildingSetSlotState", "BuildingSetSlotState", "aBuildingName aRealSlotId aWillOccupySlotFlag aUnit", HANDLER_BUILDING_EVENTS },
	{ 68, "PropDamaged", "PropDamaged", "aName aState aCreateDeathEffectFlag", HANDLER_PROPS },
	{ 69, "RepairablePropDamaged", "RepairablePropDamaged", "aName aState aHealth aFaction aCreateDeathEffectFlag", HANDLER_PROPS },
	{ 70, "OnInitialPhaseEnd", nullptr, "", HANDLER_BUILDING_EVENTS },
	{ 71, "DeployableCreate", "DeployableCreate", "aName playerId aTypeName aPosition aHeading aHealth", HANDLER_PROPS },
	{ 72, "DeployableDamaged", "DeployableDamaged", "aName aHealth", HANDLER_BUILDINGS },
	{ 73, "SpawnExplosion", "SpawnExplosion", "aPosition aRadius aStrength anExplosionForce aForestDestroyRadius", HANDLER_EFFECTS },
	{ 74, "SpawnExplosionWithCrater", "SpawnExplosionWithCrater", "aPosition aRadius aStrength anExplosionForce aForestDestroyRadius aCraterHitEffectIndex", HANDLER_EFFECTS },
	{ 75, "UnitCreate", "UnitCreate", "aPersistenceKey aPlayer aTeam aUnit aType aPosition aHeading aCurrentHealth aCurrentFireBehaviour aCurrentExperience aNumShooters aSquadId aFortificationId aDirectFirePlayerSlot anIsReplacementUnitFlag aSpawnSource", HANDLER_UNITS },
	{ 76, "UnitRemove", "UnitRemove", "aUnit aIsToBeReplacedBySpecialistFlag", HANDLER_UNITS },
	{ 77, "UnitDestroy", "UnitDestroy", "aUnit aKiller aKillerExperience aHitDirection anExplosionForce", HANDLER_UNITS },
	{ 78, "StartUnitFrames", nullptr, "", HANDLER_UNITS },
	{ 79, "UnitFrame", "UnitFrame", "aUnit aPosition aPackedHeading aPackedSpeed aStateFlags aTargetUnit aLookHeading aLookPitch aRoll someAimRecords", HANDLER_UNITS },
	{ 80, "UnitHealth", "UnitHealth", "aUnit aHealth aDirection", HANDLER_UNITS },
	{ 81, "UnitSetOwner", "UnitSetOwner", "aUnit playerId", HANDLER_UNITS },
	{ 82, "UnitSetTeam", "UnitSetTeam", "aUnit aTeam", HANDLER_UNITS },
	{ 83, "UnitSetImmovable", nullptr, "", HANDLER_UNITS },
	{ 84, "SetState_Unit", "SetState_Unit", "aUnit aStateName aTransitionTime", HANDLER_UNITS },
	{ 85, "AddToPlayerList", nullptr, "", HANDLER_BASE },
	{ 86, "RemoveFromPlayerList", nullptr, "", HANDLER_BASE },
	{ 87, "DivizizarLongMove", "DivizizarLongMove", "aMover aPosition", HANDLER_UNITS },
	{ 88, "SendTATaunt", "SendTATaunt", "aPlayerFrom aPlayerTaunted aTAId aSupportUpgradeLevel", HANDLER_SPAWNERS },
	{ 89, "SetDirectControlMode", nullptr, "", HANDLER_UNITS },
	{ 90, "DirectControlReset", nullptr, "", HANDLER_UNITS },
	{ 91, "DirectControlSwitched", nullptr, "", HANDLER_UNITS },
	{ 92, "Reserved92", nullptr, "", HANDLER_UNITS },
	{ 93, "AddLOSArea", nullptr, "", HANDLER_UNITS },
	{ 94, "SetLOSAreaTimeToDie", nullptr, "", HANDLER_UNITS },
	{ 95, "ClearOrderQueue", "ClearOrderQueue", "aUnit", HANDLER_UNITS },
	{ 96, "MoverIsMoving", "MoverIsMoving", "aMover aPosition aHeading anAdvanceVisibleQueue", HANDLER_UNITS },
	{ 97, "MoverCantMove", "MoverCantMove", "aMover aPosition aHeading", HANDLER_UNITS },
	{ 98, "MoverIsFollowing", "MoverIsFollowing", "aMover aUnit", HANDLER_UNITS },
	{ 99, "MoverCantFollow", "MoverCantFollow", "aMover aUnit", HANDLER_UNITS },
	{ 100, "MoverHalted", "MoverHalted", "aMover", HANDLER_UNITS },
	{ 101, "UnitStopped", "UnitStopped", "aUnit", HANDLER_UNITS },
	{ 102, "UnitCantStop", "UnitCantStop", "aUnit", HANDLER_UNITS },
	{ 103, "MoverQueued", "MoverQueued", "aMover aPosition aHeading aSpeed", HANDLER_UNITS },
	{ 104, "ShooterIsAttacking_UnitList", "ShooterIsAttacking_UnitList", "aShooter aTargetList", HANDLER_UNIT_PARTS },
	{ 105, "ShooterIsAttacking_Unit", "ShooterIsAttacking_Unit", "aShooter aTargetUnit", HANDLER_UNIT_PARTS },
	{ 106, "ShooterIsAttacking_Pos", "ShooterIsAttacking_Pos", "aShooter aPosition", HANDLER_UNIT_PARTS },
	{ 107, "ShooterCantAttack_UnitList", "ShooterCantAttack_UnitList", "aShooter aTargetList", HANDLER_UNIT_PARTS },
	{ 108, "ShooterCantAttack_Unit", "ShooterCantAttack_Unit", "aShooter aTargetUnit", HANDLER_UNIT_PARTS },
	{ 109, "ShooterCantAttack_Pos", "ShooterCantAttack_Pos", "aShooter aPosition", HANDLER_UNIT_PARTS },
	{ 110, "ShooterAcquiredTarget", "ShooterAcquiredTarget", "aShooter aTargetUnit", HANDLER_UNIT_PARTS },
	{ 111, "SwitchShooter", "SwitchShooter", "aUnit aShooterNumber", HANDLER_UNIT_PARTS },
	{ 112, "ShooterQueuedAttack", "ShooterQueuedAttack", "aShooter aPosition", HANDLER_UNIT_PARTS },
	{ 113, "SpawnerSetPayload", "SpawnerSetPayload", "aSpawner", HANDLER_SPAWNERS },
	{ 114, "SpawnerCantSetPayload", "SpawnerCantSetPayload", "aSpawner", HANDLER_SPAWNERS },
	{ 115, "ContainerWillLoad", "ContainerWillLoad", "aContainer aSquadId aPosition", HANDLER_UNIT_PARTS },
	{ 116, "ContainerCantLoad", "ContainerCantLoad", "aContainer aContainable", HANDLER_UNIT_PARTS },
	{ 117, "ContainerCantUnload", "ContainerCantUnload", "aContainer aContainable", HANDLER_UNIT_PARTS },
	{ 118, "ContainerCantUnloadAll", "ContainerCantUnloadAll", "aContainer", HANDLER_UNIT_PARTS },
	{ 119, "UnitWillLoadQueued", "UnitWillLoadQueued", "aUnit aContainer", HANDLER_UNIT_PARTS },
	{ 120, "ContainerWillUnloadAllQueued", "ContainerWillUnloadAllQueued", "aContainer", HANDLER_UNIT_PARTS },
	{ 121, "ResidentWillEnterBuilding", "ResidentWillEnterBuilding", "aResident aBuilding aEnterPos", HANDLER_UNIT_PARTS },
	{ 122, "ResidentCantEnterBuilding", "ResidentCantEnterBuilding", "aResident aBuilding", HANDLER_UNIT_PARTS },
	{ 123, "ResidentWillEnterBuildingQueued", "ResidentWillEnterBuildingQueued", "aResident aBuilding", HANDLER_UNIT_PARTS },
	{ 124, "BlowerBlew", "BlowerBlew", "aBlower", HANDLER_UNIT_PARTS },
	{ 125, "RepairerWillRepair", "RepairerWillRepair", "aRepairer aUnitToRepair", HANDLER_UNIT_PARTS },
	{ 126, "RepairerWillRepairQueued", "RepairerWillRepairQueued", "aRepairer aUnitToRepair", HANDLER_UNIT_PARTS },
	{ 127, "RepairerCantRepair", "RepairerCantRepair", "aRepairer aUnitToRepair", HANDLER_UNIT_PARTS },
	{ 128, "BridgeLayerWillLayBridge", nullptr, "", HANDLER_UNIT_PARTS },
	{ 129, "BridgeLayerCantLayBridge", nullptr, "", HANDLER_UNIT_PARTS },
	{ 130, "BridgeLayerQueued", nullptr, "", HANDLER_UNIT_PARTS },
	{ 131, "BridgeLayerWillRemoveBridge", nullptr, "", HANDLER_UNIT_PARTS },
	{ 132, "BridgeLayerCantRemoveBridge", nullptr, "", HANDLER_UNIT_PARTS },
	{ 133, "BridgeLayerIsBridge", nullptr, "", HANDLER_UNIT_PARTS },
	{ 134, "UnitSetFireBehaviour", "UnitSetFireBehaviour", "aUnit aFireBehaviour", HANDLER_UNITS },
	{ 135, "UnitSetMaxSpeedModifier", nullptr, "", HANDLER_MATCH },
	{ 136, "SupportThingUsed", "SupportThingUsed", "anId aPosition", HANDLER_EFFECTS },
	{ 137, "SupportThingReady", "SupportThingReady", "anId", HANDLER_EFFECTS },
	{ 138, "SupportThingNotUsed", "SupportThingNotUsed", "anId", HANDLER_EFFECTS },
	{ 139, "SupportThingSpawned", nullptr, "", HANDLER_EFFECTS },
	{ 140, "SupportThingSpawnedDelayed", "SupportThingSpawnedDelayed", "anId aPosition aTeam aSupportUppgradeLevel aDirection aTimeSinceCreation", HANDLER_EFFECTS },
	{ 141, "DeleteSupportMarkerByName", nullptr, "", HANDLER_EFFECTS },
	{ 142, "SupportThingFeedback", "SupportThingFeedback", "anId aTeam", HANDLER_EFFECTS },
	{ 143, "SupportThingMarker", "SupportThingMarker", "anEventId anId aPosition aTeam aSupportUppgradeLevel aDirection aTime", HANDLER_EFFECTS },
	{ 144, "SupportThingMarkerStopped", "SupportThingMarkerStopped", "anEventId", HANDLER_EFFECTS },
	{ 145, "SupportMarkerSuccess", nullptr, "", HANDLER_EFFECTS },
	{ 146, "SupportThingReadyTime", nullptr, "", HANDLER_EFFECTS },
	{ 147, "ResupplyBegin", "ResupplyBegin", "aPlayerID aSquadId aPosition", HANDLER_SPAWNERS },
	{ 148, "ResupplyReady", nullptr, "", HANDLER_SPAWNERS },
	{ 149, "ResupplyCanceled", "ResupplyCanceled", "aPlayerID aSquadId", HANDLER_SPAWNERS },
	{ 150, "ResupplyFinished", "ResupplyFinished", "aSquadId", HANDLER_SPAWNERS },
	{ 151, "MapSignal", "MapSignal", "aPlayer aPosition", HANDLER_MAP_MARKERS },
	{ 152, "SetWeatherEffect", "SetWeatherEffect", "aWeatherType", HANDLER_GAME_MODE_DATA },
	{ 153, "ShowSystemMessage", "ShowSystemMessage", "aError aArgument aIsPopup aTextArgument", HANDLER_MATCH },
	{ 154, "ShowMessageBox", "ShowMessageBox", "aHashedMessageBoxId aMsgId aUnitId aWorldPos aBlinkFlag", HANDLER_MATCH },
	{ 155, "HideMessageBox", "HideMessageBox", "aFadeTime", HANDLER_MATCH },
	{ 156, "PurgeMessageBoxQueue", "PurgeMessageBoxQueue", "", HANDLER_MATCH },
	{ 157, "ShowPlayerGiveTANotification", "ShowPlayerGiveTANotification", "aFromSlot aToSlot aNumTA", HANDLER_SPAWNERS },
	{ 158, "PlayerShowTimedMessageBox2", nullptr, "", HANDLER_MATCH },
	{ 159, "PlayerShowAutomaticMessageBox2", nullptr, "", HANDLER_MATCH },
	{ 160, "PlayerShowButtonMessageBox2", nullptr, "", HANDLER_MATCH },
	{ 161, "PlayerPurgeMessageQueue2", nullptr, "", HANDLER_ACCEPTED },
	{ 162, "PlayerFlashWidget", nullptr, "", HANDLER_ACCEPTED },
	{ 163, "PlayerSetWidgetStatus", nullptr, "", HANDLER_SCREENS },
	{ 164, "ClientPythonCommand", nullptr, "", HANDLER_MATCH },
	{ 165, "UpdateBalanceFactor", "UpdateBalanceFactor", "aFactor", HANDLER_GAME_MODE_DATA },
	{ 166, "UpdateTickSpeed", "UpdateTickSpeed", "aTickSpeed", HANDLER_GAME_MODE_DATA },
	{ 167, "AddAIUnitObjective", "AddAIUnitObjective", "aUnitID anObjective", HANDLER_GAME_MODE_DATA },
	{ 168, "CreateCloud", "CreateCloud", "aType aPosition aHeading aTimeToLive aTeam", HANDLER_EFFECTS },
	{ 169, "TeamWins", "TeamWins", "aTeam aType", HANDLER_MATCH },
	{ 170, "StatsReported", nullptr, "", HANDLER_ACCEPTED },
	{ 171, "SetScore", "SetScore", "aPos aPlayerScore", HANDLER_GAME_MODE_DATA },
	{ 172, "SetScoreAtGameEnd", "SetScoreAtGameEnd", "aPos aRoleId aTotalScore aCapturingScore aFortificationScore aTransportationScore aRepairScore aBridgeLayingScore aUnitDamageScore aTacticalAidScore aScoreRole0 aScoreRole1 aScoreRole2 aScoreRole3", HANDLER_GAME_MODE_DATA },
	{ 173, "SetExperienceLevel", "SetExperienceLevel", "aUnit aLevel", HANDLER_UNITS },
	{ 174, "SpawnerAvailable", "SpawnerAvailable", "aNextDSAvailableFlag", HANDLER_SPAWNERS },
	{ 175, "SpawnerDeployed", "SpawnerDeployed", "aPlayerID aTeam aPosition aPayload aTimeToDeployment", HANDLER_SPAWNERS },
	{ 176, "SpawnerSetPosition", "SpawnerSetPosition", "aPlayerID aPosition", HANDLER_SPAWNERS },
	{ 177, "RemoveAllSpawners", "RemoveAllSpawners", "", HANDLER_SPAWNERS },
	{ 178, "SpawnerSpawning", "SpawnerSpawning", "", HANDLER_SPAWNERS },
	{ 179, "SpawnerSpawningDone", "SpawnerSpawningDone", "someUnitIDs", HANDLER_SPAWNERS },
	{ 180, "SetGameModeData_Int", "SetGameModeData_Int", "aDataType anInt", HANDLER_GAME_MODE_DATA },
	{ 181, "SetGameModeData_Float", "SetGameModeData_Float", "aDataType aFloat", HANDLER_GAME_MODE_DATA },
	{ 182, "SetUnitPrisoner", "SetUnitPrisoner", "aUnit aPrisonerFlag", HANDLER_UNITS },
	{ 183, "StartGameLogic", "StartGameLogic", "", HANDLER_SPAWNERS },
	{ 184, "StartGameTime", "StartGameTime", "", HANDLER_SPAWNERS },
	{ 185, "AddDeployementZone", nullptr, "", HANDLER_COMMAND_POINTS },
	{ 186, "RemoveDeployementZone", nullptr, "", HANDLER_COMMAND_POINTS },
	{ 187, "AddDeployementZoneToTeam", nullptr, "", HANDLER_COMMAND_POINTS },
	{ 188, "RemoveDeploymentZoneFromTeam", nullptr, "", HANDLER_COMMAND_POINTS },
	{ 189, "SetPauseState", "SetPauseState", "aState", HANDLER_MATCH },
	{ 190, "StatusCheck", nullptr, "", HANDLER_MATCH },
	{ 191, "CreateUnitRelation", "CreateUnitRelation", "aType aFirstUnit aSecondUnit", HANDLER_UNITS },
	{ 192, "DestroyUnitRelations_Unit", "DestroyUnitRelations_Unit", "aUnit", HANDLER_UNITS },
	{ 193, "DestroyUnitRelations", "DestroyUnitRelations", "aType aFirstUnit aSecondUnit", HANDLER_UNITS },
	{ 194, "CreateBuildingRelation", "CreateBuildingRelation", "aType aUnit aBuilding", HANDLER_BUILDING_RELATIONS },
	{ 195, "DestroyBuildingRelations_Unit", "DestroyBuildingRelations_Unit", "aUnit", HANDLER_BUILDING_RELATIONS },
	{ 196, "DestroyBuildingRelations", "DestroyBuildingRelations", "aType aUnit aBuilding", HANDLER_BUILDING_RELATIONS },
	{ 197, "Reserved197", nullptr, "", HANDLER_ACCEPTED },
	{ 198, "Error", "HostShuttingDown", "", HANDLER_MATCH },
	{ 199, "ShutdownImminentWarning", "ShutdownImminentWarning", "aNumSeconds", HANDLER_MATCH },
	{ 200, "TeamRelay00", nullptr, "", HANDLER_ACCEPTED },
	{ 201, "TeamRelay01", nullptr, "", HANDLER_ACCEPTED },
	{ 202, "TeamRelay02", nullptr, "", HANDLER_ACCEPTED },
	{ 203, "TeamRelay03", nullptr, "", HANDLER_ACCEPTED },
	{ 204, "TeamRelay04", nullptr, "", HANDLER_ACCEPTED },
	{ 205, "TeamRelay05", nullptr, "", HANDLER_ACCEPTED },
	{ 206, "TeamRelay06", nullptr, "", HANDLER_ACCEPTED },
	{ 207, "TeamRelay07", nullptr, "", HANDLER_ACCEPTED },
	{ 208, "TeamRelay08", nullptr, "", HANDLER_ACCEPTED },
	{ 209, "TeamRelay09", nullptr, "", HANDLER_ACCEPTED },
	{ 210, "TeamRelay10", nullptr, "", HANDLER_ACCEPTED },
	{ 211, "TeamRelay11", nullptr, "", HANDLER_ACCEPTED },
	{ 212, "TeamRelay12", nullptr, "", HANDLER_ACCEPTED },
	{ 213, "TeamRelay13", nullptr, "", HANDLER_ACCEPTED },
	{ 214, "TeamRelay14", nullptr, "", HANDLER_ACCEPTED },
	{ 215, "TeamRelay15", nullptr, "", HANDLER_ACCEPTED },
	{ 216, "TeamRelay16", nullptr, "", HANDLER_ACCEPTED },
	{ 217, "Reserved217", nullptr, "", HANDLER_ACCEPTED },
	{ 218, "SpeedTreeStateChange", "SpeedTreeStateChange", "aForestIndex aTreeIndexInForest aRuzaroruHeading aChangeFlags aExtraInfo", HANDLER_BUILDINGS },
	{ 219, "NukeGroundEffectBeforeJoin", "NukeGroundEffectBeforeJoin", "aPos aInnerRadius aOuterRadius aHitEffectIndex aCraterBrushIndex", HANDLER_EFFECTS },
	{ 220, "SetQrbState", nullptr, "", HANDLER_GAME_MODE_DATA },
	{ 221, "ShowMinimapIcon", nullptr, "", HANDLER_GAME_MODE_DATA },
	{ 222, "SetCameraFromScript", nullptr, "", HANDLER_GAME_MODE_DATA },
	{ 223, "SetCameraSplineFromFileFromScript", nullptr, "", HANDLER_GAME_MODE_DATA },
	{ 224, "SetObjective", "SetObjective", "anObjectiveHashName aTotalObjectiveCount aHasNoPosFlag anOptionalVisualisationUnitId anOptionalVisualisationPos anObjectiveState anObjectiveType", HANDLER_OBJECTIVES },
	{ 225, "UpdateObjective", "UpdateObjective", "anObjectiveHashName aNewObjectiveHashName anObjectiveCounter aHasNoPosFlag anOptionalVisualisationUnitId anOptionalVisualisationPos anObjectiveType", HANDLER_OBJECTIVES },
	{ 226, "AddSubObjectiveMarker", "AddSubObjectiveMarker", "anObjectiveHashName anOptionalVisualisationUnitId anOptionalVisualisationPos", HANDLER_OBJECTIVES },
	{ 227, "RemoveSubObjectiveMarker", "RemoveSubObjectiveMarker", "anObjectiveHashName anSubObjectiveId anIsUnitPosFlag", HANDLER_OBJECTIVES },
	{ 228, "ShowTimer", "ShowTimer", "aTimer aLocTextIdentifier time", HANDLER_OBJECTIVES },
	{ 229, "AddSupportWeapons", nullptr, "", HANDLER_MATCH },
	{ 230, "RemoveSupportWeapons", nullptr, "", HANDLER_MATCH },
	{ 231, "ClearSupportWeapons", nullptr, "", HANDLER_MATCH },
	{ 232, "CutPathingHull", nullptr, "", HANDLER_MATCH },
	{ 233, "AddPathingHull", nullptr, "", HANDLER_MATCH },
	{ 234, "BurnForest", nullptr, "", HANDLER_MATCH },
	{ 235, "Reserved235", nullptr, "", HANDLER_ACCEPTED },
	{ 236, "SetDestructionCell", nullptr, "", HANDLER_MATCH },
	{ 237, "ClearMapCycle", nullptr, "", HANDLER_MATCH },
	{ 238, "AddToMapCycle", nullptr, "", HANDLER_MATCH },
	{ 239, "RemoveAllWarfilters", "RemoveAllWarfilters", "", HANDLER_MATCH },
	{ 240, "SetCoreSystemState", "SetCoreSystemState", "aSystem aState", HANDLER_MATCH },
	{ 241, "StartGameFadeIn", nullptr, "", HANDLER_MATCH },
	{ 242, "EnableSpawner", nullptr, "", HANDLER_SPAWNERS },
	{ 243, "AddScriptEvent", "AddScriptEvent", "aScriptEventName anInstanceName", HANDLER_GAME_MODE_DATA },
	{ 244, "RequestSent", "RequestSent", "aRequestType anId aCreator aTimeToLive anOptionalUnitId anOptionalPos anOptionalTacAidName anOptionalString", HANDLER_GAME_MODE_DATA },
	{ 245, "RequestAccepted", "RequestAccepted", "anId aPlayer", HANDLER_GAME_MODE_DATA },
	{ 246, "FreezePresentation", nullptr, "", HANDLER_MATCH },
	{ 247, "OwnRoleChanged", nullptr, "", HANDLER_MATCH },
	{ 248, "SetPlayerLANName", "SetPlayerLANName", "aSlot aName", HANDLER_MATCH },
	{ 249, "Reserved249", nullptr, "", HANDLER_ACCEPTED },
	{ 250, "Reserved250", nullptr, "", HANDLER_ACCEPTED },
	{ 251, "Reserved251", nullptr, "", HANDLER_ACCEPTED },
	{ 252, "SetShooterNumRounds", "SetShooterNumRounds", "aUnitId aShooterIndex aNumRounds", HANDLER_UNIT_PARTS },
	{ 253, "SetShooterAmmoType", "SetShooterAmmoType", "aUnitId aShooterIndex anAmmoName", HANDLER_UNIT_PARTS },
	{ 254, "PropagatePCC", nullptr, "", HANDLER_MATCH },
	{ 255, "SaveClientStateForUnit", "SaveClientStateForUnit", "aUnitId", HANDLER_UNITS },
	{ 256, "RestoreClientStateForUnit", "RestoreClientStateForUnit", "anOldUnitId aNewUnitId", HANDLER_UNITS },
	{ 257, "BotModeChanged", "BotModeChanged", "aNewMode", HANDLER_MATCH },
	{ 258, "SetServerAdmin", nullptr, "", HANDLER_ADMIN },
	{ 259, "SetPresetTeams", nullptr, "", HANDLER_MATCH },
	{ 260, "UpdateRankBalanceValues", nullptr, "", HANDLER_ACCEPTED },
	{ 261, "UpdateRankBalanceInfo", nullptr, "", HANDLER_ACCEPTED },
	{ 262, "Reserved262", nullptr, "", HANDLER_MATCH },
	{ 263, "SetMinimapSelectFlag", nullptr, "", HANDLER_MATCH },
	{ 264, "SetOrderPaletteSelectFlag", nullptr, "", HANDLER_MATCH },
	{ 265, "SetUIHandlerOption", nullptr, "", HANDLER_MATCH },
	{ 266, "ResetUIHandlerOption", nullptr, "", HANDLER_MATCH },
};
