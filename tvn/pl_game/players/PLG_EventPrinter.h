// The event printer of the match harness (tools/matchsim): a game-event
// receiver that turns every event it must implement, with its arguments, into
// one line "[slot N] Name(args)", hands it to Record (which writes it to
// standard output when myEchoFlag is set) and answers what Record answers.
// Lists and records are written by kind, never by address, so two runs give
// the same lines. The base's own operations and defaults run unchanged and
// are not printed. Generated from the event interface's declarations;
// regenerate it when they change.
#pragma once

#include "PLCO_IPlayer.h"
#include "TVNO_Hull.h"
#include "QC_Types.h"

#include <cstdio>
#include <string>
#include <type_traits>

// An event arrives as a call to one of the overrides, which passes its own name and its arguments
// to Print. Print builds the line from the slot number, the name and the arguments, with Append
// choosing the text form of an argument from its compile-time type. The finished line then goes to
// the virtual Record, whose bool travels back through Print to the caller of the event, except for
// the events that return void. A derived class can therefore collect or judge the events by
// overriding Record alone. No event depends on an earlier one: the fields here steer the echo and
// the answer about navigation updates, and an event does not change them.
class PLG_EventPrinter : public PLCO_IPlayer
{
public:
	using PLCO_IPlayer::PLCO_IPlayer;

	// Read anew for each line in Record, so it can be switched between two events and takes effect
	// from the next one. While it is false the base Record writes nothing, yet the lines are still
	// built and still handed to Record, so a derived class that collects them does not need it
	// set.
	bool myEchoFlag = false;
	// An event that is recorded but not echoed.
	std::string myEchoSkip;
	// A second event left out of the echo.
	std::string myEchoSkipAlso;

	// The pattern of the overrides below. The override keyword makes the compiler refuse a
	// signature that no longer matches the base, but nothing checks the text in quotes or the
	// order of the arguments after it, because Print takes any types. The quoted name must equal
	// the method's name, since Record's echo filter compares against it, and the arguments must
	// stay in the order declared, or the line would read wrongly without any error.
	bool PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges) override { return Print("PlayerJoinedTeam", aSlot, aTeam, aNumRemainingChanges); }
	bool SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos) override { return Print("SpectatorJoinedTeam", aSlot, aTeam, aSpectatorLos); }
	// An event without arguments still gets its brackets: for slot 3 the line is "[slot 3]
	// SendMatchReadyCheck()".
	bool SendMatchReadyCheck() override { return Print("SendMatchReadyCheck"); }
	// A float goes through "%g", so trailing zeros vanish: an elapsed time of 0.5 in slot 3 gives
	// "[slot 3] MatchStarting(0.5)", and a time of 12.0 is written as 12, which looks just like an
	// integer.
	bool MatchStarting(f32 anElapsedTime) override { return Print("MatchStarting", anElapsedTime); }
	bool SetPlayerReady(u8 aSlot) override { return Print("SetPlayerReady", aSlot); }
	// The value is carried in four forms at once and the line shows all of them, whichever the
	// vote uses. A null string is written as a pair of quotes with nothing between, so the line
	// has six arguments in any case, as in MakeVote(1, 2, 0, 0, 0, "").
	bool MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString) override { return Print("MakeVote", aSlot, aVote, aValueUInt, aValueInt, aValueFloat, aValueString); }
	bool VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag) override { return Print("VoteEnded", aVote, aValueUInt, aValueInt, aValueFloat, aValueString, aResultFlag); }
	bool Vote(u8 aSlot, bool aVoteYesFlag) override { return Print("Vote", aSlot, aVoteYesFlag); }
	bool EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId) override { return Print("EnableSpecialAbility", aUnitId, aSpecialAbilityId); }
	bool ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft) override { return Print("ResetSpecialAbility", aUnitId, aSpecialAbilityId, aCooldownLeft); }
	bool SpecialAbilityStartProcessing(u16 aUnitId, s32 aSpecialAbilityId, f32 aMaxTime) override { return Print("SpecialAbilityStartProcessing", aUnitId, aSpecialAbilityId, aMaxTime); }
	bool SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId) override { return Print("SpecialAbilityPending", aUnitId, aSpecialAbilityId); }
	bool PlayerError(const char* aMessage) override { return Print("PlayerError", aMessage); }
	// The bit array matches none of the types Append knows, so the line is UpdateLOS(<record>)
	// whatever bits are set. It shows when an update came, not what it contained, and a comparison
	// of two runs cannot find a difference in the bits.
	bool UpdateLOS(const PLCO_BitArray& aLOSSet) override { return Print("UpdateLOS", aLOSSet); }
	// The player record is passed by reference and ends in Append's last branch: a player entering
	// at slot 2 gives PlayerEntersGame(2, <record>). The fields of the record do not reach the
	// line.
	bool PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord) override { return Print("PlayerEntersGame", aSlot, aRecord); }
	bool PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime) override { return Print("PlayerLeavesGame", aSlot, anElapsedMissionTime); }
	bool PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag) override { return Print("PlayerReceiveChat", aSender, aMessage, aTeamChatFlag); }
	bool PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage) override { return Print("PlayerReceiveChatPrivate", aSender, aMessage); }
	bool RequestStartingUnits() override { return Print("RequestStartingUnits"); }
	bool BlinkUnit(u16 aUnit, bool aBlinkOnOffFlag, f32 aBlinkTime, f32 aBlinkFreq) override { return Print("BlinkUnit", aUnit, aBlinkOnOffFlag, aBlinkTime, aBlinkFreq); }
	bool ResumeDispand(u16 aUnit) override { return Print("ResumeDispand", aUnit); }
	bool ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override { return Print("ProjectileStraightCreate", anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit); }
	bool ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit) override { return Print("ProjectileBallisticCreate", anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit); }
	// The track factor stands between the shooter and the target, and the target here is one unit
	// id. The variant below has three target coordinates in that place, so the two lines differ in
	// length as well as in name. A tool that picks arguments by position must look at the event
	// name first.
	bool ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit) override { return Print("ProjectileHomingUnitCreate", anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor, aTarget, aUnit); }
	bool ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit) override { return Print("ProjectileHomingTargetCreate", anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor, aTargetX, aTargetY, aTargetZ, aUnit); }
	bool ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override { return Print("ProjectileStraightSupportCreate", anId, aSupportThing, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, anUpgradeLevel); }
	bool ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel) override { return Print("ProjectileBallisticSupportCreate", anId, aSupportThing, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, anUpgradeLevel); }
	bool ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel) override { return Print("ProjectileHomingSupportCreate_Position", aProjectile, aSupportThing, aSourceX, aSourceY, aSourceZ, aVectorX, aVectorY, aVectorZ, aTrackFactor, aTargetX, aTargetY, aTargetZ, anUpgradeLevel); }
	bool ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel) override { return Print("ProjectileHomingSupportCreate_Unit", aProjectile, aSupportThing, aSourceX, aSourceY, aSourceZ, aVectorX, aVectorY, aVectorZ, aTrackFactor, aUnit, anUpgradeLevel); }
	bool DestroyAllProjectiles() override { return Print("DestroyAllProjectiles"); }
	// Three of the arguments are C strings, and a null one among them is written as empty quotes.
	// The later arguments thus keep their places in the line when a sound source or a spline file
	// is not given, but null and an empty string cannot be told apart afterwards.
	bool CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId) override { return Print("CreateGenericModelFromScript", aModelFile, aX, aY, aZ, aTimeToLive, aDirectionX, aDirectionY, aDirectionZ, aSoundSource, aSplineFile, anId); }
	bool DeleteGenericModel(s32 anId) override { return Print("DeleteGenericModel", anId); }
	bool AntiProjectile(u32 aProjectile) override { return Print("AntiProjectile", aProjectile); }
	// The name is a signed number, so one with the top bit set is written as negative: the bits
	// 0xFFFFFFFF give -1 here, while an event that takes the same bits as u32 writes 4294967295.
	// Keep this in mind when matching a name across events.
	bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) override { return Print("AddCommandPoint", aName, aDefinition, aX, aY, aZ, aTeam, anIsCapturableFlag); }
	bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) override { return Print("AddPerimeterPoint", aName, aParent, aX, aY, aZ, aRadius, aTeam); }
	bool SetCommandPointCapturable(s32 aName, bool aCapturableFlag) override { return Print("SetCommandPointCapturable", aName, aCapturableFlag); }
	bool SetCommandPointOwner(s32 aName, s32 aTeam) override { return Print("SetCommandPointOwner", aName, aTeam); }
	bool SetPerimeterPointOwner(s32 aName, s32 aTeam) override { return Print("SetPerimeterPointOwner", aName, aTeam); }
	bool SetCommandPointActive(s32 aName, bool anActiveFlag) override { return Print("SetCommandPointActive", aName, anActiveFlag); }
	// The rounds' times as lists: "SetRoundInfo(2, [12.5 3], 0, [])".
	bool SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times) override
	{
		// The pointers are turned into text before Print sees them. Handed over directly, they
		// would take Append's pointer branch and be written as <list>, without the times. The
		// std::string that TimeList returns has a branch of its own, which adds it without quotes,
		// so the brackets stand bare in the line.
		return Print("SetRoundInfo", aRound1Count, TimeList(aRound1Count, someRound1Times), aRound2Count, TimeList(aRound2Count, someRound2Times));
	}
	// Needs no object and keeps no state, so it can be called for any array of floats. The array
	// must hold at least aCount values unless the pointer is null, because the count is the only
	// bound on the reading.
	static std::string TimeList(u32 aCount, const f32* someTimes)
	{
		std::string list = "[";
		// Large enough for one entry: a float under "%g" takes at most 12 characters, as in
		// -1.17549e-38, to which the leading space and the closing zero are added.
		char buffer[32];
		// The pointer is tested in the loop's condition, so a null array gives "[]" even when the
		// count beside it is not 0. The count itself is printed separately by the caller and still
		// shows the number that was sent.
		for (u32 i = 0; someTimes && i < aCount; ++i)
		{
			// The separator goes in front of every entry but the first, so no trailing space has
			// to be removed. For 12.5 and 3 the pieces are "12.5" and " 3", which make "[12.5 3]".
			// A space is used inside the list because a comma already parts the arguments of the
			// event.
			std::snprintf(buffer, sizeof(buffer), "%s%g", i ? " " : "", static_cast<double>(someTimes[i]));
			list += buffer;
		}
		return list + "]";
	}
	bool AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level) override { return Print("AddCNMH_Zone", aCommandPointName, aCNMH_ZoneId, aCNMH_Level); }
	bool StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex) override { return Print("StartCNMH_Timer", aZoneIndex, aDropIndex); }
	bool StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex) override { return Print("StartCNMH_Arrival", aZoneIndex, aDropIndex); }
	bool StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex) override { return Print("StartCNMH_Delivery", aZoneIndex, aDropIndex); }
	bool AbortCNMH(s32 aZoneIndex, s32 aDropIndex) override { return Print("AbortCNMH", aZoneIndex, aDropIndex); }
	// The percentage is an s8, which many stream or string operations would take for a character.
	// Append widens it to long long first, so -5 is written as -5 and 65 as 65, not as a letter.
	bool UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag) override { return Print("UpdateCNMH_BuildPercentage", aZoneIndex, aPercentage, aContributingFlag); }
	bool AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId) override { return Print("AddOffensiveFortificationPoint", aX, aY, aZ, anId, anOffensiveId); }
	bool OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer) override { return Print("OffensiveFortificationSetOwner", aZoneIndex, aPlayer); }
	bool PlayerChooseRole(f32 aTime) override { return Print("PlayerChooseRole", aTime); }
	bool PlayerSetRole(u8 aSlot, s32 aRoleId) override { return Print("PlayerSetRole", aSlot, aRoleId); }
	bool BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep, s32 aState, s32 aHealth, u32 aMaterial) override { return Print("BuildingCreate", aName, aTypeName, aMinX, aMinY, aMinZ, aMaxX, aMaxY, aMaxZ, aRep, aState, aHealth, aMaterial); }
	bool BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag) override { return Print("BuildingDamaged", aName, aHealth, aState, aFlag); }
	bool BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit) override { return Print("BuildingSetSlotState", aBuildingName, aRealSlotId, aWillOccupySlotFlag, aUnit); }
	bool PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag) override { return Print("PropDamaged", aName, aState, aCreateDeathEffectFlag); }
	bool RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag) override { return Print("RepairablePropDamaged", aName, aState, aHealth, aFaction, aCreateDeathEffectFlag); }
	bool DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth) override { return Print("DeployableCreate", aName, aPlayer, aTypeName, aX, aY, aZ, aHeading, aHealth); }
	bool DeployableDamaged(s32 aName, s32 aHealth) override { return Print("DeployableDamaged", aName, aHealth); }
	bool SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius) override { return Print("SpawnExplosion", aX, aY, aZ, aRadius, aStrength, anExplosionForce, aForestDestroyRadius); }
	bool SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius, u16 aCraterHitEffectIndex) override { return Print("SpawnExplosionWithCrater", aX, aY, aZ, aRadius, aStrength, anExplosionForce, aForestDestroyRadius, aCraterHitEffectIndex); }
	// With eighteen arguments, several of them neighbours of the same kind, this is the easiest
	// call to get wrong by hand. Two swapped integers would compile and give a plausible line. The
	// small unsigned ones, such as the slots and the number of shooters, are written as numbers
	// from 0 to 255.
	bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override { return Print("UnitCreate", aPersistenceKey, aPlayer, aTeam, aUnit, aType, aX, aY, aZ, aHeading, aCurrentHealth, aCurrentFireBehaviour, aCurrentExperience, aNumShooters, aSquadId, aFortificationId, aDirectFirePlayerSlot, anIsReplacementUnitFlag, aSpawnSource); }
	bool UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag) override { return Print("UnitRemove", aUnit, anIsToBeReplacedBySpecialistFlag); }
	bool UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce) override { return Print("UnitDestroy", aUnit, aKiller, aKillerExperience, aHitDirectionX, aHitDirectionY, aHitDirectionZ, anExplosionForce); }
	bool StartUnitFrames() override { return Print("StartUnitFrames"); }
	// The line leaves out the look angles and the aim: the scenario streams
	// compare the frames by these fields.
	bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit, f32 /*aLookHeading*/, f32 /*aLookPitch*/, f32 /*aRoll*/,
		u8 /*aShooterCount*/,
		const PLCO_AimRecord* /*someAimRecords*/) override { return Print("UnitFrame", aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit); }
	bool UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection) override { return Print("UnitHealth", aUnit, aHealth, aDirection); }
	bool UnitSetOwner(u16 aUnit, u8 aPlayer) override { return Print("UnitSetOwner", aUnit, aPlayer); }
	bool UnitSetTeam(u16 aUnit, s32 aTeam) override { return Print("UnitSetTeam", aUnit, aTeam); }
	bool UnitSetImmovable(u16 aUnit, bool anImmovableFlag) override { return Print("UnitSetImmovable", aUnit, anImmovableFlag); }
	bool SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime) override { return Print("SetState_Unit", aUnit, aStateName, aTransitionTime); }
	// A ground position of two coordinates, x and z, with no height. Most of the movement events
	// nearby carry x, y and z, so the second number in this line must not be read as a height.
	bool DivizizarLongMove(u16 aMover, f32 aX, f32 aZ) override { return Print("DivizizarLongMove", aMover, aX, aZ); }
	bool SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel) override { return Print("SendTATaunt", aPlayerFrom, aPlayerTaunted, aTAId, aSupportUpgradeLevel); }
	bool SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag) override { return Print("SetDirectControlMode", aSlot, aUnit, anOnFlag); }
	bool DirectControlReset(u16 aUnit) override { return Print("DirectControlReset", aUnit); }
	bool DirectControlSwitched(u8 aSlot, u16 aUnit) override { return Print("DirectControlSwitched", aSlot, aUnit); }
	bool Reserved92(u16 aUnit) override { return Print("Reserved92", aUnit); }
	// Both circles are given as x, z and radius, without a height. The kind and the time follow
	// them, and since whole floats lose their decimal point, position in the line is the only
	// thing that separates the kind from the numbers around it.
	bool AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie) override { return Print("AddLOSArea", anAreaId, aTeam, aX, aZ, aRadius, aTargetX, aTargetZ, aTargetRadius, aKind, aTimeToDie); }
	bool SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie) override { return Print("SetLOSAreaTimeToDie", anAreaId, aTimeToDie); }
	bool ClearOrderQueue(u16 aUnit) override { return Print("ClearOrderQueue", aUnit); }
	bool MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag) override { return Print("MoverIsMoving", aMover, aX, aY, aZ, aHeading, anAdvanceVisibleQueueFlag); }
	bool MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading) override { return Print("MoverCantMove", aMover, aX, aY, aZ, aHeading); }
	bool MoverIsFollowing(u16 aMover, u16 aUnit) override { return Print("MoverIsFollowing", aMover, aUnit); }
	bool MoverCantFollow(u16 aMover, u16 aUnit) override { return Print("MoverCantFollow", aMover, aUnit); }
	bool MoverHalted(u16 aMover) override { return Print("MoverHalted", aMover); }
	bool UnitStopped(u16 aUnit) override { return Print("UnitStopped", aUnit); }
	bool UnitCantStop(u16 aUnit) override { return Print("UnitCantStop", aUnit); }
	bool MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed) override { return Print("MoverQueued", aMover, aX, aY, aZ, aHeading, aSpeed); }
	// The targets are known here by their number, not by their ids. An attack of unit 12 on three
	// targets gives ShooterIsAttacking_UnitList(12, 3, <list>), and so does an attack on three
	// other targets. Writing the pointer itself would have made the line differ from run to run.
	// To show the ids, they would have to be turned into text with the count before Print, in the
	// way SetRoundInfo does it.
	bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override { return Print("ShooterIsAttacking_UnitList", aShooter, aCount, someTargets); }
	bool ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit) override { return Print("ShooterIsAttacking_Unit", aShooter, aTargetUnit); }
	bool ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override { return Print("ShooterIsAttacking_Pos", aShooter, aX, aY, aZ); }
	bool ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override { return Print("ShooterCantAttack_UnitList", aShooter, aCount, someTargets); }
	bool ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit) override { return Print("ShooterCantAttack_Unit", aShooter, aTargetUnit); }
	bool ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ) override { return Print("ShooterCantAttack_Pos", aShooter, aX, aY, aZ); }
	bool ShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit) override { return Print("ShooterAcquiredTarget", aShooter, aTargetUnit); }
	bool SwitchShooter(u16 aUnit, u8 aShooterNumber) override { return Print("SwitchShooter", aUnit, aShooterNumber); }
	bool ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ) override { return Print("ShooterQueuedAttack", aShooter, aX, aY, aZ); }
	bool SpawnerSetPayload(u16 aSpawner) override { return Print("SpawnerSetPayload", aSpawner); }
	bool SpawnerCantSetPayload(u16 aSpawner) override { return Print("SpawnerCantSetPayload", aSpawner); }
	bool ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override { return Print("ContainerWillLoad", aContainer, aSquadId, aX, aY, aZ); }
	bool ContainerCantLoad(u16 aContainer, u16 aContainable) override { return Print("ContainerCantLoad", aContainer, aContainable); }
	bool ContainerCantUnload(u16 aContainer, u16 aContainable) override { return Print("ContainerCantUnload", aContainer, aContainable); }
	bool ContainerCantUnloadAll(u16 aContainer) override { return Print("ContainerCantUnloadAll", aContainer); }
	bool UnitWillLoadQueued(u16 aUnit, u16 aContainer) override { return Print("UnitWillLoadQueued", aUnit, aContainer); }
	bool ContainerWillUnloadAllQueued(u16 aContainer) override { return Print("ContainerWillUnloadAllQueued", aContainer); }
	bool ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ) override { return Print("ResidentWillEnterBuilding", aResident, aBuilding, anEnterX, anEnterY, anEnterZ); }
	bool ResidentCantEnterBuilding(u16 aResident, s32 aBuilding) override { return Print("ResidentCantEnterBuilding", aResident, aBuilding); }
	bool ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding) override { return Print("ResidentWillEnterBuildingQueued", aResident, aBuilding); }
	bool BlowerBlew(u16 aBlower) override { return Print("BlowerBlew", aBlower); }
	bool RepairerWillRepair(u16 aRepairer, u16 aUnitToRepair) override { return Print("RepairerWillRepair", aRepairer, aUnitToRepair); }
	bool RepairerWillRepairQueued(u16 aRepairer, u16 aUnitToRepair) override { return Print("RepairerWillRepairQueued", aRepairer, aUnitToRepair); }
	bool RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair) override { return Print("RepairerCantRepair", aRepairer, aUnitToRepair); }
	// The heading comes before the position here, while the mover events put it after. The line
	// keeps the order of the declaration and does not bring the events into a common form.
	bool BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ) override { return Print("BridgeLayerWillLayBridge", aUnit, aHeading, aX, aY, aZ); }
	bool BridgeLayerCantLayBridge(u16 aUnit) override { return Print("BridgeLayerCantLayBridge", aUnit); }
	bool BridgeLayerQueued(u16 aUnit) override { return Print("BridgeLayerQueued", aUnit); }
	bool BridgeLayerWillRemoveBridge(u16 aUnit) override { return Print("BridgeLayerWillRemoveBridge", aUnit); }
	bool BridgeLayerCantRemoveBridge(u16 aUnit) override { return Print("BridgeLayerCantRemoveBridge", aUnit); }
	bool BridgeLayerIsBridge(u16 aUnit) override { return Print("BridgeLayerIsBridge", aUnit); }
	bool UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour) override { return Print("UnitSetFireBehaviour", aUnit, aFireBehaviour); }
	bool UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier) override { return Print("UnitSetMaxSpeedModifier", aUnit, aModifier); }
	bool SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag) override { return Print("SupportThingUsed", anId, aX, aY, aZ, aFlag); }
	bool SupportThingReady(u32 anId) override { return Print("SupportThingReady", anId); }
	bool SupportThingNotUsed(u32 anId) override { return Print("SupportThingNotUsed", anId); }
	// The last argument is a bool and is written as true or false. The delayed event below has the
	// same arguments up to that point but ends with a float, so its line ends with a number.
	bool SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag) override { return Print("SupportThingSpawned", anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ, aNoFeedbackFlag); }
	bool SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation) override { return Print("SupportThingSpawnedDelayed", anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ, aTimeSinceCreation); }
	bool SupportThingFeedback(u32 anId, s32 aTeam) override { return Print("SupportThingFeedback", anId, aTeam); }
	bool SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime) override { return Print("SupportThingMarker", anEventId, anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ, aTime); }
	bool SupportThingMarkerStopped(u32 anEventId) override { return Print("SupportThingMarkerStopped", anEventId); }
	bool PlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag) override { return Print("PlayerSetESLFreeRole", aSlot, aFreeRoleFlag); }
	bool SupportMarkerSuccess(u32 anEventId, u32 anId) override { return Print("SupportMarkerSuccess", anEventId, anId); }
	bool ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ) override { return Print("ResupplyBegin", aPlayerId, aSquadId, aX, aY, aZ); }
	bool ResupplyReady(u16 aSquadId) override { return Print("ResupplyReady", aSquadId); }
	bool ResupplyCanceled(u8 aPlayerId, u16 aSquadId) override { return Print("ResupplyCanceled", aPlayerId, aSquadId); }
	bool ResupplyFinished(u16 aSquadId) override { return Print("ResupplyFinished", aSquadId); }
	bool MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ) override { return Print("MapSignal", aPlayer, aX, aY, aZ); }
	bool SetWeatherEffect(const char* aWeatherType) override { return Print("SetWeatherEffect", aWeatherType); }
	bool ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument) override { return Print("ShowSystemMessage", aMessageCode, anArgument, anIsPopupFlag, aTextArgument); }
	bool ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag) override { return Print("ShowMessageBox", aHashedMessageBoxId, aMsgId, aUnitId, aWorldX, aWorldY, aWorldZ, aBlinkFlag); }
	bool HideMessageBox(f32 aFadeTime) override { return Print("HideMessageBox", aFadeTime); }
	bool PurgeMessageBoxQueue() override { return Print("PurgeMessageBoxQueue"); }
	bool ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA) override { return Print("ShowPlayerGiveTANotification", aFromSlot, aToSlot, aNumTA); }
	bool PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue) override { return Print("PlayerShowTimedMessageBox2", aTextName, aTime, aValue); }
	bool PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue) override { return Print("PlayerShowAutomaticMessageBox2", aTextName, aValue); }
	bool PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue) override { return Print("PlayerShowButtonMessageBox2", aTextName, aValue); }
	bool PlayerPurgeMessageQueue2() override { return Print("PlayerPurgeMessageQueue2"); }
	bool ClientPythonCommand(const char* aFunctionName, const char* anArguments) override { return Print("ClientPythonCommand", aFunctionName, anArguments); }
	bool UpdateBalanceFactor(f32 aFactor) override { return Print("UpdateBalanceFactor", aFactor); }
	bool UpdateTickSpeed(s32 aTickSpeed) override { return Print("UpdateTickSpeed", aTickSpeed); }
	bool AddAIUnitObjective(u16 aUnitId, s32 anObjective) override { return Print("AddAIUnitObjective", aUnitId, anObjective); }
	bool CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam) override { return Print("CreateCloud", aType, aX, aY, aZ, aHeading, aTimeToLive, aTeam); }
	bool TeamWins(s32 aTeam, u8 aType) override { return Print("TeamWins", aTeam, aType); }
	bool SetScore(u8 aPos, s32 aPlayerScore) override { return Print("SetScore", aPos, aPlayerScore); }
	bool SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore, u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2, u32 aScoreRole3) override { return Print("SetScoreAtGameEnd", aPos, aRoleId, aTotalScore, aCapturingScore, aFortificationScore, aTransportationScore, aRepairScore, aBridgeLayingScore, aUnitDamageScore, aTacticalAidScore, aScoreRole0, aScoreRole1, aScoreRole2, aScoreRole3); }
	bool SetExperienceLevel(u16 aUnit, u8 aLevel) override { return Print("SetExperienceLevel", aUnit, aLevel); }
	bool SpawnerAvailable(bool aNextDropAvailableFlag) override { return Print("SpawnerAvailable", aNextDropAvailableFlag); }
	bool SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 aValue) override { return Print("SpawnerDeployed", aPlayerId, aTeam, aX, aY, aZ, aDirectionX, aDirectionY, aDirectionZ, aPayloadCount, somePayloadTypes, aTimeToDeployment, aValue); }
	bool SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId) override { return Print("SpawnerSetPosition", aX, aY, aZ, aPlayerId); }
	bool RemoveAllSpawners() override { return Print("RemoveAllSpawners"); }
	bool SpawnerSpawning() override { return Print("SpawnerSpawning"); }
	// As with the payload above, the number of units is in the line but their ids are not. The
	// count is printed as it was passed and is not checked against the array.
	bool SpawnerSpawningDone(u32 aCount, const u16* someUnitIds) override { return Print("SpawnerSpawningDone", aCount, someUnitIds); }
	bool SetGameModeData_Int(u8 aDataType, s32 aValue) override { return Print("SetGameModeData_Int", aDataType, aValue); }
	// The suffix in the name is what separates this from the integer event: with data type 1, a
	// value of 5 and a value of 5.0 are both written as (1, 5).
	bool SetGameModeData_Float(u8 aDataType, f32 aValue) override { return Print("SetGameModeData_Float", aDataType, aValue); }
	bool SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag) override { return Print("SetUnitPrisoner", aUnit, aPrisonerFlag); }
	bool StartGameLogic() override { return Print("StartGameLogic"); }
	bool StartGameTime() override { return Print("StartGameTime"); }
	bool AddDeployementZone(const char* aZoneName) override { return Print("AddDeployementZone", aZoneName); }
	bool RemoveDeployementZone(const char* aZoneName) override { return Print("RemoveDeployementZone", aZoneName); }
	bool AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam) override { return Print("AddDeployementZoneToTeam", aZoneName, aTeam); }
	bool RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam) override { return Print("RemoveDeploymentZoneFromTeam", aZoneName, aTeam); }
	bool SetPauseState(bool aPausedFlag) override { return Print("SetPauseState", aPausedFlag); }
	bool StatusCheck() override { return Print("StatusCheck"); }
	bool CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override { return Print("CreateUnitRelation", aType, aFirstUnit, aSecondUnit); }
	bool DestroyUnitRelations_Unit(u16 aUnit) override { return Print("DestroyUnitRelations_Unit", aUnit); }
	bool DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit) override { return Print("DestroyUnitRelations", aType, aFirstUnit, aSecondUnit); }
	bool CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding) override { return Print("CreateBuildingRelation", aType, aUnit, aBuilding); }
	bool DestroyBuildingRelations_Unit(u16 aUnit) override { return Print("DestroyBuildingRelations_Unit", aUnit); }
	bool DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding) override { return Print("DestroyBuildingRelations", aType, aUnit, aBuilding); }
	bool Error() override { return Print("Error"); }
	// From here on some events return void, so Print's answer is dropped. A derived Record still
	// sees their lines, but returning false from it has no effect on the caller of these events.
	void TeamRelay00(u32 aValue) override { Print("TeamRelay00", aValue); }
	void TeamRelay01(u32 aValue) override { Print("TeamRelay01", aValue); }
	void TeamRelay02(u32 aValue) override { Print("TeamRelay02", aValue); }
	void TeamRelay03(u32 aValue) override { Print("TeamRelay03", aValue); }
	void TeamRelay04(u32 aValue) override { Print("TeamRelay04", aValue); }
	void TeamRelay05(u32 aValue) override { Print("TeamRelay05", aValue); }
	void TeamRelay06(u32 aValue) override { Print("TeamRelay06", aValue); }
	void TeamRelay07(u32 aValue) override { Print("TeamRelay07", aValue); }
	void TeamRelay08(u32 aValue0, u32 aValue1, u32 aValue2) override { Print("TeamRelay08", aValue0, aValue1, aValue2); }
	void TeamRelay09(u32 aValue0, u32 aValue1, u32 aValue2) override { Print("TeamRelay09", aValue0, aValue1, aValue2); }
	void TeamRelay10(u32 aValue0, u32 aValue1, u32 aValue2) override { Print("TeamRelay10", aValue0, aValue1, aValue2); }
	void TeamRelay11(u32 aValue) override { Print("TeamRelay11", aValue); }
	void TeamRelay12(u32 aValue) override { Print("TeamRelay12", aValue); }
	void TeamRelay13(u32 aValue) override { Print("TeamRelay13", aValue); }
	void TeamRelay14(u32 aValue) override { Print("TeamRelay14", aValue); }
	void TeamRelay15(u32 aValue) override { Print("TeamRelay15", aValue); }
	void TeamRelay16(u32 aValue) override { Print("TeamRelay16", aValue); }
	void Reserved217() override { Print("Reserved217"); }
	// The heading is signed and the other four arguments are unsigned. A heading of -90 keeps its
	// sign, while flags with all eight bits set are written as 255.
	bool SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo) override { return Print("SpeedTreeStateChange", aForestIndex, aTreeIndexInForest, aHeading, aChangeFlags, anExtraInfo); }
	bool NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex) override { return Print("NukeGroundEffectBeforeJoin", aX, aY, aZ, anInnerRadius, anOuterRadius, aHitEffectIndex, aCraterBrushIndex); }
	bool SetQrbState(const char* aModelName, const char* aStateName) override { return Print("SetQrbState", aModelName, aStateName); }
	bool ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2) override { return Print("ShowMinimapIcon", anIconName, aX, aY, aZ, aValue0, aValue1, aValue2); }
	bool SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ) override { return Print("SetCameraFromScript", aX, aY, aZ, aLookAtX, aLookAtY, aLookAtZ); }
	bool SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32 aSecondX, f32 aSecondY, f32 aSecondZ) override { return Print("SetCameraSplineFromFileFromScript", aFileName, aSplineType, aValue0, aValue1, aX, aY, aZ, aSecondX, aSecondY, aSecondZ); }
	// The objective's name is an unsigned number and is written without a sign, whereas the
	// visualisation unit id is signed and can appear as -1. The state of the position flag does
	// not alter the line's form: the three coordinates are written either way.
	bool SetObjective(u32 anObjectiveHashName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveState, s32 anObjectiveType) override { return Print("SetObjective", anObjectiveHashName, aTotalObjectiveCount, aHasNoPosFlag, anOptionalVisualisationUnitId, aX, aY, aZ, anObjectiveState, anObjectiveType); }
	bool UpdateObjective(u32 anObjectiveHashName, u32 aNewObjectiveHashName, u32 anObjectiveCounter, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveType) override { return Print("UpdateObjective", anObjectiveHashName, aNewObjectiveHashName, anObjectiveCounter, aHasNoPosFlag, anOptionalVisualisationUnitId, aX, aY, aZ, anObjectiveType); }
	bool AddSubObjectiveMarker(u32 anObjectiveHashName, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ) override { return Print("AddSubObjectiveMarker", anObjectiveHashName, anOptionalVisualisationUnitId, aX, aY, aZ); }
	bool RemoveSubObjectiveMarker(u32 anObjectiveHashName, s32 aSubObjectiveId, bool anIsUnitPosFlag) override { return Print("RemoveSubObjectiveMarker", anObjectiveHashName, aSubObjectiveId, anIsUnitPosFlag); }
	bool ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime) override { return Print("ShowTimer", aTimer, aLocTextIdentifier, aTime); }
	bool AddSupportWeapons(u32 aSupportWeaponId) override { return Print("AddSupportWeapons", aSupportWeaponId); }
	bool RemoveSupportWeapons(u32 aSupportWeaponId) override { return Print("RemoveSupportWeapons", aSupportWeaponId); }
	bool ClearSupportWeapons() override { return Print("ClearSupportWeapons"); }
	// The hull is the one record whose contents reach the line. Its static type is exactly
	// TVNO_Hull, which is what the test in Append asks for, so its points are listed instead of
	// <record>. That makes a changed navigation cut visible when two runs are compared.
	bool CutPathingHull(const TVNO_Hull& aHull, s32 aPathType) override { return Print("CutPathingHull", aHull, aPathType); }
	bool AddPathingHull(const TVNO_Hull& aHull, s32 aPathType) override { return Print("AddPathingHull", aHull, aPathType); }
	// A network proxy's answer, so that the navigation changes are recorded.
	bool NeedsPathingUpdates() const override { return myNeedsPathingUpdatesFlag; }
	// This decides the answer to NeedsPathingUpdates and nothing else. The hull events above do
	// not look at it, so one that is sent while the flag is false is still printed. The question
	// itself is not an event and leaves no line.
	bool myNeedsPathingUpdatesFlag = true;
	bool BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius) override { return Print("BurnForest", aX, aY, aZ, aRadius); }
	bool SetDestructionCell(s32 aCellIndex, f32 aDestruction) override { return Print("SetDestructionCell", aCellIndex, aDestruction); }
	bool ClearMapCycle() override { return Print("ClearMapCycle"); }
	// The two halves of the map id stay separate decimal numbers. They are not joined to one
	// 64-bit value, so the low half comes first in the line.
	bool AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh) override { return Print("AddToMapCycle", aMapIdLow, aMapIdHigh); }
	bool RemoveAllWarfilters() override { return Print("RemoveAllWarfilters"); }
	// The optional values are written whether or not the request uses them, which keeps the
	// argument count at nine. The string at the end is wide text: null gives empty quotes, and
	// characters outside ASCII become question marks.
	bool RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString) override { return Print("RequestSent", aRequestType, anId, aCreator, aTimeToLive, anOptionalUnitId, anOptionalX, anOptionalZ, anOptionalTacAidName, anOptionalString); }
	bool RequestAccepted(u32 anId, u8 aPlayer) override { return Print("RequestAccepted", anId, aPlayer); }
	// Names that differ only in characters outside ASCII, and have equally many of them in the
	// same places, give the same line, since each 16-bit unit above 0x7F is replaced by one
	// question mark.
	bool SetPlayerLANName(u8 aSlot, const char16_t* aName) override { return Print("SetPlayerLANName", aSlot, aName); }
	void Reserved249(u32 aValue0, u32 aValue1, u32 aValue2) override { Print("Reserved249", aValue0, aValue1, aValue2); }
	void Reserved250(u32 aValue0, u32 aValue1) override { Print("Reserved250", aValue0, aValue1); }
	void Reserved251(u32 aValue) override { Print("Reserved251", aValue); }
	bool PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation) override { return Print("PropagatePCC", anId, aSequence, aType, aLocation); }

private:
	// The choice is made while compiling, so a call contains the code of one branch alone. This is
	// needed and not just faster: the hull's methods or the null test on a pointer would not
	// compile for a number. The tests run from special to general, and a new kind must be put
	// above the general test that would also match it. A type with no branch is not an error but
	// becomes <record>.
	template <typename T>
	static void Append(std::string& aLine, const T& aValue)
	{
		// Shared by the number branches. The longest use is one hull point, two floats of at most
		// 12 characters with a separator of two and a space, which makes 27 characters and the
		// closing zero. A 64-bit integer needs at most 20.
		char buffer[64];
		// Must come before the integer tests, because bool counts as an integral type in C++ and
		// is not signed. Further down it would be written as 1 or 0.
		if constexpr (std::is_same_v<T, bool>)
			aLine += aValue ? "true" : "false";
		else if constexpr (std::is_same_v<T, f32>)
		{
			// "%g" keeps six significant digits, so small differences are hidden: 1234.567 and
			// 1234.568 are both written as 1234.57. Large values change to exponent form, 1234567
			// becoming 1.23457e+06. Equal lines therefore do not prove equal floats, and negative
			// zero is written as -0 although it compares equal to 0.
			std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(aValue));
			aLine += buffer;
		}
		else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
		{
			// The cast gives one format for s8, s16, s32 and s64. Without it the format would not
			// fit the width of the argument, which is undefined behaviour in a variadic call.
			std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(aValue));
			aLine += buffer;
		}
		else if constexpr (std::is_integral_v<T>)
		{
			// Reached by the unsigned integers alone, since bool and the signed types were taken
			// above. The cast makes a u8 a number too: slot 65 is written as 65.
			std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(aValue));
			aLine += buffer;
		}
		else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
		{
			// The quotes mark text, so the string "5" and the number 5 stay distinct in a line.
			// This branch has to stand above the general pointer branch, which would write <list>
			// instead of the text.
			aLine += '"';
			// Adding a null pointer to a std::string is undefined behaviour, so null is replaced
			// by an empty text first.
			aLine += aValue ? aValue : "";
			aLine += '"';
		}
		else if constexpr (std::is_same_v<T, const char16_t*>)
		{
			// The wide text is brought down to plain char so that it fits in the same line and
			// goes to the same output as the rest.
			aLine += '"';
			// Stops at the closing zero and does not start at all for a null pointer. It goes by
			// 16-bit units, not by whole characters: an accented letter held in one unit gives one
			// question mark, a character stored as a surrogate pair gives two.
			for (const char16_t* c = aValue; c && *c; ++c)
				aLine += *c < 0x80 ? static_cast<char>(*c) : '?';
			aLine += '"';
		}
		else if constexpr (std::is_same_v<T, std::string>)
			aLine += aValue;
		else if constexpr (std::is_pointer_v<T>)
			aLine += aValue ? "<list>" : "<none>";
		else if constexpr (std::is_same_v<T, TVNO_Hull>)
		{
			// A hull by its points: "hull[x z; x z; ...]".
			aLine += "hull[";
			// A hull without points skips the loop and is written as "hull[]".
			for (s32 i = 0; i < aValue.GetPointCount(); ++i)
			{
				// A triangle with the points 0 0, 4 0 and 0 3 becomes "hull[0 0; 4 0; 0 3]". The
				// second number is read from the point's y member, which the form above calls z.
				// The points keep the hull's own order, so the same shape starting at another
				// point gives another text.
				std::snprintf(buffer, sizeof(buffer), "%s%g %g", i ? "; " : "", static_cast<double>(aValue.GetPoint(i).x),
					static_cast<double>(aValue.GetPoint(i).y));
				aLine += buffer;
			}
			aLine += "]";
		}
		else
			aLine += "<record>";
	}

	// Private, so a derived class cannot send lines of its own through it and has Record as its
	// way in. The arguments are taken by const reference, which lets the hull and the records pass
	// without a copy and keeps their exact types for Append; an array pointer arrives as a
	// pointer, without its length.
	template <typename... Args>
	bool Print(const char* aName, const Args&... someArgs)
	{
		// The slot comes from the base and is asked for at each event. With several printers in
		// one match, this prefix is what tells their lines apart.
		std::string line = "[slot " + std::to_string(GetPlayerIndex()) + "] " + aName + "(";
		// Tells the fold below whether a comma is due. The comma operator fixes the order from
		// left to right, so for two arguments the steps are: nothing, first value, then ", " and
		// second value. With no arguments the fold does nothing and the brackets stay empty.
		bool firstFlag = true;
		((line += firstFlag ? "" : ", ", firstFlag = false, Append(line, someArgs)), ...);
		line += ")";
		// The name is passed beside the line so that Record can pick events without cutting the
		// line apart. It is a string literal in the calls of this class, but the line is a local
		// that ends with this call, so an override of Record that wants to keep it must copy it.
		return Record(aName, line);
	}

protected:
	// Takes one event's line; the answer is the event's result.
	virtual bool Record(const char* aName, const std::string& aLine)
	{
		// The name is compared with the std::string fields by content, and must match whole and in
		// the same case; the slot and the arguments play no part. The filter sits in this base
		// version, so an override receives the skipped events as well, and has to call this one if
		// it still wants the echo.
		if (myEchoFlag && myEchoSkip != aName && myEchoSkipAlso != aName)
			std::printf("%s\n", aLine.c_str());
		// Any event is answered with true, echoed or not, so the filter cannot change what the
		// sender of the event sees. An override that returns false passes that on as the result of
		// the event.
		return true;
	}
};
