/*
 * Chooses and plays the spoken lines of units, support weapons and errors, and the positional
 * chatter heard near the camera. An event method passes its cooldown and stress gates, finds a
 * list in the data by the unit's feedback type and combat state, and hands it to a play helper,
 * which stores the sound in the unit's voice state or a shared slot. The combat grid supplies that
 * state as expiry times per map cell. Update must run regularly: it releases ended sounds, which
 * frees the slots and flags that block new ones, and then drives idle chatter.
 */
#include "PLP_UnitFeedback.h"

#include "Ice.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "PLP_Mover.h"
#include "PLP_PredefinedSquad.h"
#include <vector>

#include <cstdio>

namespace
{
	// The sound category of unit feedback.
	constexpr u32 locFeedbackCategory = 4;
	constexpr f32 locVoiceFadeOut = 0.1f;

	f32 locFeedbackNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	// Both tables are indexed by StressKind, so their order must follow that enum: select, move,
	// attack.
	const char* const locKindPrefix[] = { "mySelectFeedback", "myMoveFeedback", "myAttackFeedback" };
	const char* const locOverrideList[] = { "mySelectFeedbackOverrides", "myMoveFeedbackOverrides", "myAttackFeedbackOverrides" };

	// The element's file: a plain value, or a node's "mySound".
	const char* locLineFile(const Ice* anElement)
	{
		const char* file = Ice::GetValue(anElement);
		// An empty text counts as no file, so callers need only test for null.
		return file && file[0] ? file : nullptr;
	}
}

// PLP_CombatGrid -------------------------------------------------------------

bool PLP_CombatGrid::PrivCell(const QC_Vector3f& aPosition, s32& aColumn, s32& aRow)
{
	const f32 side = (ourMax - ourMin) / f32(SIDE);
	const f32 column = (aPosition.x - ourMin) / side;
	const f32 row = (aPosition.z - ourMin) / side;
	// Written as a negated condition so that a NaN coordinate is rejected too, before the casts to
	// whole numbers. Positions off the grid leave the outputs as they were.
	if (!(column >= 0.0f && column < f32(SIDE) && row >= 0.0f && row < f32(SIDE)))
		return false;
	aColumn = s32(column);
	aRow = s32(row);
	return true;
}

void PLP_CombatGrid::PrivMark(f32* someCells, const QC_Vector3f& aPosition, f32 aRadius)
{
	s32 column = 0;
	s32 row = 0;
	if (!PrivCell(aPosition, column, row))
		return;
	// Reach is in whole cells. If a cell were 10 wide, a radius of 25 would give 2, and the loops
	// would cover from three cells below the centre to two above it, as a square and not a circle.
	const s32 reach = s32(aRadius / ((ourMax - ourMin) / f32(SIDE)));
	// Cells hold the time at which the mark runs out, so nothing has to clear them: readers
	// compare with the clock, and marking again extends the time.
	const f32 until = locFeedbackNow() + ourCombatTime;
	for (s32 r = row - reach - 1; r <= row + reach; ++r)
	{
		for (s32 c = column - reach - 1; c <= column + reach; ++c)
		{
			if (r >= 0 && r < SIDE && c >= 0 && c < SIDE)
				someCells[r * SIDE + c] = until;
		}
	}
}

void PLP_CombatGrid::MarkCombat(const QC_Vector3f& aPosition)
{
	PrivMark(myCombatUntil, aPosition, 25.0f);
}

bool PLP_CombatGrid::IsThreatened(const QC_Vector3f& aPosition) const
{
	s32 column = 0;
	s32 row = 0;
	return PrivCell(aPosition, column, row) && myThreatUntil[row * SIDE + column] > locFeedbackNow();
}

// Two passes, in this order: the threats of all visible enemy anti-air units are stamped first, so
// the helicopters of the local player are then tested against a complete picture of this call. A
// stamp outlives the sighting by ourCombatTime, so a shooter that drops out of view still
// threatens its area for that long.
void PLP_CombatGrid::UpdateAAThreats(PLP_UnitContainer& aUnits, s32 aLocalTeam, PLP_UnitFeedback& aFeedback)
{
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		const PLP_Unit* unit = aUnits.GetUnit(id);
		const PLP_MultipleShooter* shooters = unit ? unit->GetMultipleShooter() : nullptr;
		// The stamped radius is a fifth larger than the weapon's reach, so a maximum range of 100
		// warns at 120, before the helicopter is in range.
		if (shooters && unit->GetTeam() != aLocalTeam && unit->myIsVisibleFlag && unit->myUnitType
			&& unit->myUnitType->GetCombinedType() == COMBINED_ANTIAIR)
			PrivMark(myThreatUntil, unit->myPosition, 1.2f * shooters->GetMaxRange());
	}
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		PLP_Unit* unit = aUnits.GetUnit(id);
		if (!unit || !unit->IsLocalPlayers() || !unit->myUnitType || unit->myUnitType->GetCombinedType() != COMBINED_ATTACKHELI)
			continue;
		// One warning per entry into a threatened area: the flag stays set while the unit remains
		// there and is cleared once it is out, which arms the next warning.
		bool& warnedFlag = unit->myVoiceState.myAAWarningGivenFlag;
		if (!IsThreatened(unit->myPosition))
			warnedFlag = false;
		else if (!warnedFlag)
		{
			// Set before playing and whatever the outcome, so a line that could not play is not
			// tried again on each call.
			warnedFlag = true;
			aFeedback.PlayAAWarningFeedback(*unit);
		}
	}
}

bool PLP_CombatGrid::IsInCombat(const QC_Vector3f& aPosition) const
{
	s32 column = 0;
	s32 row = 0;
	return PrivCell(aPosition, column, row) && myCombatUntil[row * SIDE + column] > locFeedbackNow();
}

// PLP_UnitFeedback -----------------------------------------------------------

PLP_UnitFeedback::PLP_UnitFeedback(const Ice* aRoot, PLP_CombatGrid* aGrid)
	: myRoot(aRoot)
	, myGrid(aGrid)
{
	(void)myPlaying.Init(5, 5);
	(void)myChattering.Init(5, 5);
	PrivReadTuning();
}

PLP_UnitFeedback::~PLP_UnitFeedback()
{
	// The instances belong to the engine's lifetime as well: once it is gone they must not be
	// touched. Only the three shared slots are destroyed here; the lines of units hang on their
	// own voice states.
	if (!QS2_Engine::ourEngine)
		return;
	for (QS2_SoundInstance* slot : { myNoise, myError, mySupport })
	{
		if (slot)
			slot->Destroy();
	}
}

void PLP_UnitFeedback::MarkCombat(const QC_Vector3f& aPosition)
{
	if (myGrid)
		myGrid->MarkCombat(aPosition);
}

void PLP_UnitFeedback::PrivReadTuning()
{
	// Without data the tuning keeps its initial values, unlike single members missing from
	// existing data.
	if (!myRoot)
		return;
	const Ice* modifiers = Ice::GetMember(myRoot, "myModifiers", Ice::FAIL_SILENT);
	// With data, a value it leaves out reads as 0.
	const auto read = [modifiers](const char* aName) {
		// A 0 means something different per field: a cooldown of 0 blocks nothing, while short and
		// static thresholds of 0 send a unit's stress lines straight to radio noise.
		return Ice::GetMember(modifiers, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, modifiers) : 0.0f;
	};
	myTuning.myDirectVolume = read("myDirectFeedbackVolumeModifier");
	myTuning.myIndirectVolume = read("myIndirectFeedbackVolumeModifier");
	myTuning.myGlobalLongCooldown = read("myGlobalLongCooldown");
	myTuning.myGlobalCooldown = read("myGlobalCooldown");
	myTuning.myDecreasePerSecond = read("myDecreasingValuePerSecond");
	myTuning.myUnitCooldown = read("myUnitCooldown");
	myTuning.myCategoryCooldown = read("myUnitSpecificCategoryCooldown");
	myTuning.myActiveCategoryCooldown = read("myUnitSpecificActiveCategoryCooldown");
	myTuning.myClickIncrease = read("myStressLevelClickIncrease");
	myTuning.myMediumThreshold = read("myMediumThreshold");
	myTuning.myShortThreshold = read("myShortThreshold");
	myTuning.myStaticThreshold = read("myStaticThreshold");
	myTuning.myChatterGlobalCooldown = read("myCeasarGlobalCooldown");
	myTuning.myChatterUnitCooldown = read("myCeasarUnitCooldown");
	myTuning.myChatterDistance = read("myCeasarDistanceTrigger");
	myTuning.myChatterHeight = read("myCeasarHeightTrigger");
	// The index is the chatter kind that PrivCanChatter and PrivPlayChatter take: 0 under fire, 1
	// enemy killed, 2 friend killed, 3 idle. Keep both sides in step.
	myTuning.myChatterDelays[0] = read("myCeasarUnderFireDelay");
	myTuning.myChatterDelays[1] = read("myCeasarEnemyKillDelay");
	myTuning.myChatterDelays[2] = read("myCeasarFriendlyKillDelay");
	myTuning.myChatterDelays[3] = read("myCeasarIdleTimeDelay");
	myTuning.myIdleLow = read("myCaesarIdleRandomLow");
	myTuning.myIdleHigh = read("myCaesarIdleRandomHight");
}

// Finds the set whose name equals the unit type's feedback type, among the combat or the normal
// sets. Here combat means that the unit stands in a marked grid cell; PrivChatterSet judges it
// differently. Null when there is no data, no unit type or no matching set.
const Ice* PLP_UnitFeedback::PrivSet(const PLP_Unit& aUnit) const
{
	if (!myRoot || !aUnit.myUnitType)
		return nullptr;
	const bool combatFlag = myGrid && myGrid->IsInCombat(aUnit.myPosition);
	const Ice* sets = Ice::GetMember(myRoot, combatFlag ? "myInCombatFeedback" : "myNormalFeedback", Ice::FAIL_SILENT);
	const u32 feedbackType = aUnit.myUnitType->GetFeedbackType();
	const u32 count = Ice::GetNumMembers(sets, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* set = Ice::GetMemberAtIndex(sets, i);
		if (Ice::GetName(set) == feedbackType)
			return set;
	}
	return nullptr;
}

// The overrides sit in the unit type's own node, not under the root, and the member names end in
// "FeedBack" with a capital B, so they cannot be shared with PrivSet.
const Ice* PLP_UnitFeedback::PrivOverrideSet(const PLP_Unit& aUnit) const
{
	if (!aUnit.myUnitType)
		return nullptr;
	const bool combatFlag = myGrid && myGrid->IsInCombat(aUnit.myPosition);
	return Ice::GetMember(aUnit.myUnitType->GetNode(), combatFlag ? "myInCombatFeedBack" : "myNormalFeedBack", Ice::FAIL_SILENT);
}

const Ice* PLP_UnitFeedback::PrivList(const PLP_Unit& aUnit, const char* aName) const
{
	const Ice* set = PrivSet(aUnit);
	// A null name is allowed because PrivTypeList returns null for an unknown type; the play
	// helper then finds no list and stays silent.
	return set && aName ? Ice::GetMember(set, aName, Ice::FAIL_SILENT) : nullptr;
}

// Builds a path into a set, indexed by combined type: "myAttackFeedback" with type 5 gives
// "myAttackFeedback.myInfantrySpecificFeedbackList". Types 3 and 4 share the helicopter list, 1
// and 7 the vehicle list. The result points into the caller's buffer, so that buffer must live
// until the lookup is done.
const char* PLP_UnitFeedback::PrivTypeList(const char* aPrefix, s32 aCombinedType, char* aBuffer, u32 aSize)
{
	static const char* const parts[] = { "Tanks", "Vehicle", "Miscellaneous", "Helicopter", "Helicopter", "Infantry", "AntiAir", "Vehicle" };
	if (aCombinedType < 0 || aCombinedType > 7)
		return nullptr;
	std::snprintf(aBuffer, aSize, "%s.my%sSpecificFeedbackList", aPrefix, parts[aCombinedType]);
	return aBuffer;
}

// The caller takes over the instance and must keep it in a slot that Update watches. The result of
// Play is ignored because an instance that is not playing is destroyed there anyway.
QS2_SoundInstance* PLP_UnitFeedback::PrivStart(const char* aFile, f32 aVolume)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(aFile, locFeedbackCategory, nullptr, 0);
	if (!instance)
		return nullptr;
	instance->myVolume = aVolume;
	(void)instance->Play(false, 0.0f, 1);
	return instance;
}

// Ends the unit's current line and frees it for a new one. A playing line is faded and its pointer
// dropped at once, so nothing here may touch it again; one that has ended is destroyed directly.
void PLP_UnitFeedback::StopVoice(PLP_Unit& aUnit)
{
	PLP_UnitVoiceState& voice = aUnit.myVoiceState;
	if (voice.myVoice)
	{
		if (voice.myVoice->IsPlaying())
			voice.myVoice->FadeOut(locVoiceFadeOut, true);
		else
			voice.myVoice->Destroy();
		voice.myVoice = nullptr;
	}
	// The flag belongs to the line just ended, so the next offensive ability may speak. Taking the
	// id off the playing list keeps it from standing there twice when a new line is added.
	voice.myOffensiveAbilityFlag = false;
	(void)myPlaying.RemoveCyclic(aUnit.myId);
}

// Draws a line at random and steps to the next one if the draw repeats the list's last pick: of
// three lines, drawing 2 after 2 gives 0. A list with a single line does repeat. The memory is per
// list, so units sharing a list share it too. The count must be above zero, which the callers
// check.
s32 PLP_UnitFeedback::PrivPick(const Ice* aList, s32 aCount)
{
	// No list says the same line twice running.
	s32 pick = PrivRand() % aCount;
	const auto last = myLastPicks.find(aList);
	if (last != myLastPicks.end() && last->second == pick)
		pick = pick + 1 >= aCount ? 0 : pick + 1;
	myLastPicks[aList] = pick;
	return pick;
}

// Support lines share one slot and do not interrupt each other: while one is held, this returns
// false and the new line is dropped.
bool PLP_UnitFeedback::PlaySupportFeedback(const Ice* aList)
{
	const s32 count = s32(Ice::GetNumMembers(aList, true));
	if (mySupport || !aList || count == 0 || !QS2_Engine::ourEngine)
		return false;
	const char* file = locLineFile(Ice::GetMemberAtIndex(aList, u32(PrivPick(aList, count))));
	mySupport = file ? PrivStart(file, myTuning.myDirectVolume) : nullptr;
	// The listener's first argument tells who spoke: a unit's id, -1 for an error line, -2 for
	// support.
	if (mySupport && myLineListener)
		myLineListener(-2, file);
	return mySupport != nullptr;
}

bool PLP_UnitFeedback::PrivPlaySupportList(const PLCO_SupportThing& aWeapon, s32 aFeedback)
{
	// A busy slot counts as success here, unlike in PlaySupportFeedback, so the caller of a
	// weapon's line sees it as handled.
	if (mySupport)
		return true;
	return PlaySupportFeedback(aWeapon.GetFeedback(aFeedback));
}

bool PLP_UnitFeedback::PlayDeployedFeedback(const PLCO_SupportThing& aWeapon)
{
	return PrivPlaySupportList(aWeapon, PLCO_SupportThing::FEEDBACK_DEPLOYED);
}

bool PLP_UnitFeedback::PlayFriendlyDeployedFeedback(const PLCO_SupportThing& aWeapon)
{
	return PrivPlaySupportList(aWeapon, PLCO_SupportThing::FEEDBACK_FRIENDLY_DEPLOYED);
}

bool PLP_UnitFeedback::PlayEnemyDeployedFeedback(const PLCO_SupportThing& aWeapon)
{
	return PrivPlaySupportList(aWeapon, PLCO_SupportThing::FEEDBACK_ENEMY_DEPLOYED);
}

bool PLP_UnitFeedback::PlaySupportResultFeedback(const PLCO_SupportThing& aWeapon, s32 aKind)
{
	// The order is the meaning of aKind: 0 enemy killed, 1 friend killed, 2 generic hit, 3 nothing
	// hit.
	static const s32 feedbacks[] = { PLCO_SupportThing::FEEDBACK_ENEMY_KILLED, PLCO_SupportThing::FEEDBACK_FRIENDLY_KILLED,
		PLCO_SupportThing::FEEDBACK_GENERIC_HIT, PLCO_SupportThing::FEEDBACK_NOTHING_HIT };
	if (aKind < 0 || aKind > 3)
		return false;
	return PrivPlaySupportList(aWeapon, feedbacks[aKind]);
}

// The common end of the unit voice paths. It replaces whatever the unit is saying, records the new
// instance in the voice state and the id in myPlaying, where Update finds it. False means that no
// new line started, and callers use that to fall back to another list.
bool PLP_UnitFeedback::PrivPlayFromList(PLP_Unit& aUnit, const Ice* aList, f32 aVolume, bool aNoiseFlag)
{
	const s32 count = s32(Ice::GetNumMembers(aList, true));
	if (!aList || count == 0 || aUnit.myId >= NUM_UNITS || !QS2_Engine::ourEngine)
		return false;
	const s32 pick = PrivPick(aList, count);
	// Comes after the checks, so a missing or empty list leaves the current line alone. From here
	// on that line is cut, even if the new file cannot be created.
	StopVoice(aUnit);
	const char* file = locLineFile(Ice::GetMemberAtIndex(aList, u32(pick)));
	QS2_SoundInstance* voice = file ? QS2_Engine::CreateSoundFromFile(file, locFeedbackCategory, nullptr, 0) : nullptr;
	if (!voice)
		return false;
	// The noise starts only once the voice exists, so it is not heard without a line, and only
	// when the shared slot is free, so several reports at once give one noise.
	if (aNoiseFlag && !myNoise)
	{
		const Ice* noises = Ice::GetMember(myRoot, "myModifiers.myNoices", Ice::FAIL_SILENT);
		const u32 noiseCount = Ice::GetNumMembers(noises, true);
		if (noiseCount > 0)
			myNoise = PrivStart(locLineFile(Ice::GetMemberAtIndex(noises, u32(PrivRand()) % noiseCount)), myTuning.myIndirectVolume);
	}
	voice->myVolume = aVolume;
	(void)voice->Play(false, 0.0f, 1);
	aUnit.myVoiceState.myVoice = voice;
	(void)myPlaying.Add(aUnit.myId);
	if (myLineListener)
		myLineListener(aUnit.myId, file);
	return true;
}

// Picks the list by the unit's stress of this kind. With a short threshold of 0.5 and a static one
// of 0.8, stress 0.3 plays the given medium list, 0.6 the kind's short list and 0.9 only noise.
// The medium list is passed as a full path so that callers can put a special list in its place.
bool PLP_UnitFeedback::PrivPlayStressList(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList)
{
	const f32 stress = aUnit.myVoiceState.myStress[aKind];
	char name[96];
	if (stress < myTuning.myShortThreshold)
	{
		std::snprintf(name, sizeof(name), "%s", aMediumList);
		return PrivPlayFromList(aUnit, PrivList(aUnit, name), myTuning.myDirectVolume, false);
	}
	if (stress < myTuning.myStaticThreshold)
	{
		std::snprintf(name, sizeof(name), "%s.myShortList", locKindPrefix[aKind]);
		return PrivPlayFromList(aUnit, PrivList(aUnit, name), myTuning.myDirectVolume, false);
	}
	// Too stressed for words: only radio noise.
	return PrivPlayFromList(aUnit, Ice::GetMember(myRoot, "myModifiers.myNoices", Ice::FAIL_SILENT), myTuning.myDirectVolume, false);
}

// Special lines need both a calm unit and a pause that all units and kinds share. With a long
// cooldown of 8 and the last special line tried at time 100, the gate opens at 108 for any unit
// below the medium threshold.
bool PLP_UnitFeedback::PrivOverrideGateOpen(const PLP_Unit& aUnit, StressKind aKind) const
{
	return myLastOverrideTime + myTuning.myGlobalLongCooldown <= locFeedbackNow() && aUnit.myVoiceState.myStress[aKind] < myTuning.myMediumThreshold;
}

// Capped at 1: with an increase of 0.2, stress 0.9 becomes 1. The answer methods call it after
// choosing the list, so an order is judged by the stress from before it, and whether or not a line
// was heard.
void PLP_UnitFeedback::PrivRaiseStress(PLP_Unit& aUnit, StressKind aKind)
{
	f32& stress = aUnit.myVoiceState.myStress[aKind];
	stress = stress + myTuning.myClickIncrease < 1.0f ? stress + myTuning.myClickIncrease : 1.0f;
}

bool PLP_UnitFeedback::PrivTryOverride(PLP_Unit& aUnit, StressKind aKind)
{
	if (!PrivOverrideGateOpen(aUnit, aKind))
		return false;
	// The gate is taken before the list is looked up, so a unit type without overrides uses it up
	// as well and the caller falls back to the stress lists.
	myLastOverrideTime = locFeedbackNow();
	const Ice* overrides = Ice::GetMember(PrivOverrideSet(aUnit), locOverrideList[aKind], Ice::FAIL_SILENT);
	return PrivPlayFromList(aUnit, overrides, myTuning.myDirectVolume, false);
}

void PLP_UnitFeedback::PlaySelectFeedback(PLP_Unit& aUnit)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	// A unit still speaking is not interrupted by being selected again, while move and attack
	// answers do cut in. The repeated selection still raises stress below.
	if (!PrivSpeaking(aUnit) && !PrivTryOverride(aUnit, STRESS_SELECT))
		(void)PrivPlayStressList(aUnit, STRESS_SELECT, "mySelectFeedback.myMediumList");
	PrivRaiseStress(aUnit, STRESS_SELECT);
}

void PLP_UnitFeedback::PrivPlayAnswer(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	if (!PrivTryOverride(aUnit, aKind))
		(void)PrivPlayStressList(aUnit, aKind, aMediumList);
	PrivRaiseStress(aUnit, aKind);
}

void PLP_UnitFeedback::PlayMoveFeedback(PLP_Unit& aUnit)
{
	PrivPlayAnswer(aUnit, STRESS_MOVE, "myMoveFeedback.myMediumList");
}

void PLP_UnitFeedback::PlayAttackFeedback(PLP_Unit& aUnit, const PLP_Unit* aTarget)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	bool playedFlag = PrivTryOverride(aUnit, STRESS_ATTACK);
	// The target's line; since the try above took the gate, a failed try
	// always ends in the stress lists.
	if (!playedFlag && aTarget && PrivOverrideGateOpen(aUnit, STRESS_ATTACK))
	{
		// A long cooldown of 0 leaves the gate open even after the try above, and the target's
		// list then gets its turn.
		myLastOverrideTime = locFeedbackNow();
		char name[96];
		// A fortification is named as such whatever its unit type. A target without a unit type
		// gives -1, hence no list and the fallback below.
		const char* list = aTarget->myFortificationId >= 0
			? "myAttackFeedback.myFortificationSpecificFeedbackList"
			: PrivTypeList("myAttackFeedback", aTarget->myUnitType ? s32(aTarget->myUnitType->GetCombinedType()) : -1, name, sizeof(name));
		playedFlag = PrivPlayFromList(aUnit, PrivList(aUnit, list), myTuning.myDirectVolume, false);
	}
	if (!playedFlag)
		(void)PrivPlayStressList(aUnit, STRESS_ATTACK, "myAttackFeedback.myMediumList");
	PrivRaiseStress(aUnit, STRESS_ATTACK);
}

void PLP_UnitFeedback::PlayBuildingSelectFeedback(PLP_Unit& aUnit)
{
	PrivPlayAnswer(aUnit, STRESS_SELECT, "myContainerFeedback.myBuildingSelectList");
}

// Like PrivPlayAnswer, but with the given choice in place of the unit type's overrides. The choice
// is a function so that it runs only when the gate is open; one of them draws a random number,
// which should not happen for a line that cannot play.
void PLP_UnitFeedback::PrivPlayVariant(PLP_Unit& aUnit, StressKind aKind, const std::function<const Ice*()>& aChoose, const char* aMediumList)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	bool playedFlag = false;
	if (PrivOverrideGateOpen(aUnit, aKind))
	{
		myLastOverrideTime = locFeedbackNow();
		playedFlag = PrivPlayFromList(aUnit, aChoose(), myTuning.myDirectVolume, false);
	}
	if (!playedFlag)
		(void)PrivPlayStressList(aUnit, aKind, aMediumList);
	PrivRaiseStress(aUnit, aKind);
}

void PLP_UnitFeedback::PlayPPMoveFeedback(PLP_Unit& aUnit)
{
	PrivPlayVariant(aUnit, STRESS_MOVE, [&] { return PrivList(aUnit, "myMoveFeedback.myPPList"); }, "myMoveFeedback.myMediumList");
}

void PLP_UnitFeedback::PlayCoverMoveFeedback(PLP_Unit& aUnit)
{
	PrivPlayVariant(aUnit, STRESS_MOVE, [&] { return PrivList(aUnit, "myMoveFeedback.myCoverList"); }, "myMoveFeedback.myMediumList");
}

void PLP_UnitFeedback::PlayAttackBuildingFeedback(PLP_Unit& aUnit)
{
	// An even draw tries the unit type's overrides, an odd one the set's
	// building list.
	PrivPlayVariant(aUnit, STRESS_ATTACK, [&] {
		return PrivRand() % 2 == 0 ? Ice::GetMember(PrivOverrideSet(aUnit), "myAttackFeedbackOverrides", Ice::FAIL_SILENT)
								   : PrivList(aUnit, "myAttackFeedback.myBuildingSpecificFeedbackList");
	}, "myAttackFeedback.myMediumList");
}

// Plays from one list without gates or a fallback: when the list is missing the unit says nothing
// new, yet the order still adds stress.
void PLP_UnitFeedback::PrivPlayOneListAnswer(PLP_Unit& aUnit, const char* aList, f32 aVolume, StressKind aKind)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	(void)PrivPlayFromList(aUnit, PrivList(aUnit, aList), aVolume, false);
	PrivRaiseStress(aUnit, aKind);
}

void PLP_UnitFeedback::PlayRepairFeedback(PLP_Unit& aUnit)
{
	PrivPlayOneListAnswer(aUnit, "myMoveFeedback.myRepairFeedbackList", myTuning.myDirectVolume, STRESS_MOVE);
}

void PLP_UnitFeedback::PlayEnterBuildingFeedback(PLP_Unit& aUnit)
{
	PrivPlayOneListAnswer(aUnit, "myMoveFeedback.myEnterBuildingFeedbackList", myTuning.myDirectVolume, STRESS_MOVE);
}

void PLP_UnitFeedback::PlayEnterContainerFeedback(PLP_Unit& aUnit)
{
	PrivPlayOneListAnswer(aUnit, "myMoveFeedback.myEnterContainerFeedbackList", myTuning.myDirectVolume, STRESS_MOVE);
}

void PLP_UnitFeedback::PlayResupplyFeedback(PLP_Unit& aUnit)
{
	PrivPlayOneListAnswer(aUnit, "myMoveFeedback.myResupplyFeedbackList", myTuning.myIndirectVolume, STRESS_MOVE);
}

void PLP_UnitFeedback::PlayAllAboardFeedback(PLP_Unit& aUnit)
{
	PrivPlayOneListAnswer(aUnit, "myMoveFeedback.myAllAboardContainerFeedbackList", myTuning.myIndirectVolume, STRESS_MOVE);
}

// A report and not an answer to an order, so it neither interrupts the killer nor raises stress.
// The line depends on what was destroyed, if that category has been quiet long enough, and is
// generic otherwise.
void PLP_UnitFeedback::PlayKillShotFeedback(PLP_Unit& aKiller, const PLP_Unit* aVictim)
{
	if (aKiller.myId >= NUM_UNITS)
		return;
	PLP_UnitVoiceState& voice = aKiller.myVoiceState;
	const f32 now = locFeedbackNow();
	// The unit's report cooldown is shared with the under-fire line, so a unit that just reported
	// one does not report the other. The block before it holds back kill reports of all units.
	if ((voice.myVoice && voice.myVoice->IsPlaying()) || myKillReportBlock > now || voice.myReportCooldown > now)
		return;
	// Both timers start before a list is found, so a set without kill lines still uses up its
	// turn.
	myKillReportBlock = now + myTuning.myGlobalCooldown;
	voice.myReportCooldown = now + myTuning.myUnitCooldown;
	const char* list = "myKillShotCombatFeedback.myGenericList";
	char name[96];
	if (aVictim && aVictim->myUnitType)
	{
		const s32 type = s32(aVictim->myUnitType->GetCombinedType());
		// Must be read before the loop below overwrites the stamps, or no category would ever
		// pass.
		const bool passedFlag = type >= 0 && type < 8 && now > myTypeKillStamps[type];
		// Each report pushes back all categories, and its own further. With cooldowns of 10 and 20
		// at time 100, the category just destroyed waits until 130 and the others until 110. This
		// happens on generic reports too, so specific lines return only after a pause.
		for (f32& stamp : myTypeKillStamps)
			stamp = now + myTuning.myCategoryCooldown;
		if (type >= 0 && type < 8)
			myTypeKillStamps[type] += myTuning.myActiveCategoryCooldown;
		if (passedFlag)
		{
			// The most specific fact wins: a fortification first, then a victim inside a building,
			// then the unit's type.
			if (aVictim->myFortificationId >= 0)
				list = "myKillShotCombatFeedback.myFortificationSpecificFeedbackList";
			else if (aVictim->myBuildingId != PLP_Unit::NO_BUILDING)
				list = "myKillShotCombatFeedback.myBuildingSpecificFeedbackList";
			else
				list = PrivTypeList("myKillShotCombatFeedback", type, name, sizeof(name));
		}
	}
	(void)PrivPlayFromList(aKiller, PrivList(aKiller, list), myTuning.myIndirectVolume, true);
}

// Shares the unit's report cooldown with kill reports, but has its own block across units, which a
// used ability also sets. Such a line therefore holds back under-fire reports for the global
// cooldown.
void PLP_UnitFeedback::PlayUnderFireFeedback(PLP_Unit& aUnit, s32 anAttackerCombinedType)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	PLP_UnitVoiceState& voice = aUnit.myVoiceState;
	const f32 now = locFeedbackNow();
	if ((voice.myVoice && voice.myVoice->IsPlaying()) || myUnderFireBlock > now || voice.myReportCooldown > now)
		return;
	myUnderFireBlock = now + myTuning.myGlobalCooldown;
	voice.myReportCooldown = now + myTuning.myUnitCooldown;
	const char* list = "myUnderFireFeedback.myGenericList";
	char name[96];
	// One timer serves all attacker types, unlike the stamps per type for kills. When it has run
	// out, the specific list replaces the generic one; an unknown attacker type then leaves no
	// list, and the report is silent.
	if (myTypeUnderFireBlock < now)
	{
		myTypeUnderFireBlock = now + myTuning.myActiveCategoryCooldown;
		list = PrivTypeList("myUnderFireFeedback", anAttackerCombinedType, name, sizeof(name));
	}
	(void)PrivPlayFromList(aUnit, PrivList(aUnit, list), myTuning.myIndirectVolume, true);
}

// An error line silences the previous error and the unit lines in progress, so that it is heard
// alone. This happens even if the unit's set turns out to have no error lines.
void PLP_UnitFeedback::PlayErrorFeedback(PLP_Unit& aUnit)
{
	if (!QS2_Engine::ourEngine)
		return;
	if (myError)
	{
		if (myError->IsPlaying())
			myError->FadeOut(locVoiceFadeOut, true);
		else
			myError->Destroy();
		myError = nullptr;
	}
	const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
	// The voices are ended here and not through StopVoice, because that removes ids from the very
	// list being walked; the list is emptied in one go afterwards.
	for (u16 id : myPlaying)
	{
		PLP_Unit* unit = units ? units->GetUnit(id) : nullptr;
		QS2_SoundInstance* voice = unit ? unit->myVoiceState.myVoice : nullptr;
		if (voice && voice->IsPlaying())
			voice->FadeOut(locVoiceFadeOut, true);
		else if (voice)
			voice->Destroy();
		if (unit)
			unit->myVoiceState.myVoice = nullptr;
	}
	(void)myPlaying.SetSize(0);
	const Ice* list = PrivList(aUnit, "myErrorFeedback.myGenericList");
	const u32 count = Ice::GetNumMembers(list, true);
	if (count == 0)
		return;
	// Drawn directly and not through PrivPick, so the same error line may come twice in a row.
	const char* file = locLineFile(Ice::GetMemberAtIndex(list, u32(PrivRand()) % count));
	myError = file ? PrivStart(file, myTuning.myDirectVolume) : nullptr;
	if (myError && myLineListener)
		myLineListener(-1, file);
}

void PLP_UnitFeedback::PlayAAWarningFeedback(PLP_Unit& aUnit)
{
	// The set is only a condition: units without feedback data stay silent. The line itself comes
	// from one list under the root, the same for all types.
	if (aUnit.myId >= NUM_UNITS || !PrivSet(aUnit))
		return;
	(void)PrivPlayFromList(aUnit, Ice::GetMember(myRoot, "myUnderFireFeedback.myAAWarningFeedbackList", Ice::FAIL_SILENT),
		myTuning.myDirectVolume, false);
}

// Chatter ----------------------------------------------------------------------

bool PLP_UnitFeedback::PrivSpeaking(const PLP_Unit& aUnit)
{
	const QS2_SoundInstance* voice = aUnit.myVoiceState.myVoice;
	return voice && voice->IsPlaying();
}

// Chatter needs four timers and tests to agree: the global block, the block of its kind, the
// unit's own cooldown, and a camera low and near enough. It says nothing about a voice already
// playing; callers and PrivPlayChatter check that.
bool PLP_UnitFeedback::PrivCanChatter(const PLP_Unit& aUnit, s32 aKind) const
{
	const f32 now = locFeedbackNow();
	if (aUnit.myId >= NUM_UNITS || !aUnit.myIsVisibleFlag || myChatterBlock > now || myKindBlocks[aKind] > now
		|| aUnit.myVoiceState.myChatterCooldown > now || myCameraHeight > myTuning.myChatterHeight)
		return false;
	// Distance is measured on the ground plane with squares, which saves a root: with a limit of
	// 50, offsets of 30 and 40 give 2500 and just pass.
	const f32 dx = aUnit.myPosition.x - myCameraPosition.x;
	const f32 dz = aUnit.myPosition.z - myCameraPosition.z;
	return dx * dx + dz * dz <= myTuning.myChatterDistance * myTuning.myChatterDistance;
}

const Ice* PLP_UnitFeedback::PrivChatterSet(const PLP_Unit& aUnit) const
{
	if (!myRoot || !aUnit.myUnitType)
		return nullptr;
	// For chatter, combat means that the unit was targeting within the last five seconds, wherever
	// it stands, and not that its grid cell is marked.
	const bool combatFlag = aUnit.myLastTargetingTime > locFeedbackNow() - 5.0f;
	const Ice* sets = Ice::GetMember(myRoot, combatFlag ? "myInCombatFeedback" : "myNormalFeedback", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(sets, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* set = Ice::GetMemberAtIndex(sets, i);
		if (Ice::GetName(set) == aUnit.myUnitType->GetFeedbackType())
			return set;
	}
	return nullptr;
}

void PLP_UnitFeedback::PrivPlayChatter(PLP_Unit& aUnit, const Ice* aList, s32 aKind)
{
	const s32 count = s32(Ice::GetNumMembers(aList, true));
	PLP_UnitVoiceState& voice = aUnit.myVoiceState;
	// Any held instance blocks chatter, even one that has ended but that Update has not yet
	// released.
	if (!myChatterEnabledFlag || voice.myVoice || voice.myChatter || count == 0 || !QS2_Engine::ourEngine)
		return;
	const s32 pick = PrivPick(aList, count);
	const Ice* definition = Ice::GetMemberAtIndex(aList, u32(pick));
	QS2_SoundInstance* chatter = QS2_Utility::Create3DSound(definition);
	if (!chatter)
		return;
	// The position is set before Play so that the sound starts at the unit and not at a default
	// place.
	chatter->myX = aUnit.myPosition.x;
	chatter->myY = aUnit.myPosition.y;
	chatter->myZ = aUnit.myPosition.z;
	(void)chatter->Play(false, 0.0f, 1);
	voice.myChatter = chatter;
	(void)myChattering.Add(aUnit.myId);
	// The three timers start only after the sound was created, so a failed attempt costs nothing
	// and another unit may try at once.
	const f32 now = locFeedbackNow();
	myChatterBlock = now + myTuning.myChatterGlobalCooldown;
	voice.myChatterCooldown = now + myTuning.myChatterUnitCooldown;
	myKindBlocks[aKind] = now + myTuning.myChatterDelays[aKind];
	// A chatter element is a sound definition and not a plain file, so the name comes from the
	// first entry of its specs.
	if (myLineListener)
		myLineListener(aUnit.myId, Ice::GetMemberValue(Ice::GetMemberAtIndex(Ice::GetMember(definition, "mySpecs", Ice::FAIL_SILENT), 0), "myFileName", Ice::FAIL_SILENT));
}

void PLP_UnitFeedback::PrivStopChatter(PLP_Unit& aUnit, f32 aFade)
{
	// A reference to the pointer, so that clearing it below clears the unit's own field and the
	// unit may chatter again.
	QS2_SoundInstance*& chatter = aUnit.myVoiceState.myChatter;
	if (chatter)
	{
		if (chatter->IsPlaying())
			chatter->FadeOut(aFade, true);
		else
			chatter->Destroy();
		chatter = nullptr;
	}
	(void)myChattering.RemoveCyclic(aUnit.myId);
}

void PLP_UnitFeedback::PlayUnderFireChatter(PLP_Unit& aUnit)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	// Being shot at overrides idle talk. The idle chatter must end first, since PrivPlayChatter
	// refuses a unit that still holds one, and the unit's cooldown is dropped so that it does not
	// hold back the new line. The global block still applies.
	if (myChatterUnit == s32(aUnit.myId))
	{
		PrivStopChatter(aUnit, locVoiceFadeOut);
		myChatterUnit = -1;
		aUnit.myVoiceState.myChatterCooldown = 0.0f;
	}
	if (PrivCanChatter(aUnit, 0) && !PrivSpeaking(aUnit))
		PrivPlayChatter(aUnit, PrivList(aUnit, "myCeasarFeedback.myUnderFireFeedbackList"), 0);
}

void PLP_UnitFeedback::PlayKillChatter(PLP_Unit& aKiller, PLP_Unit& aVictim, const PLP_UnitContainer& aUnits)
{
	if (aKiller.myId >= NUM_UNITS || aVictim.myId >= NUM_UNITS)
		return;
	// The killer has precedence: if it may chatter, the victim's side says nothing, even when the
	// killer turns out to be busy speaking.
	if (PrivCanChatter(aKiller, 1))
	{
		if (!PrivSpeaking(aKiller))
			PrivPlayChatter(aKiller, Ice::GetMember(PrivChatterSet(aKiller), "myCeasarFeedback.myEnemyKilledFeedbackList", Ice::FAIL_SILENT), 1);
		return;
	}
	if (!PrivCanChatter(aVictim, 2) || PrivSpeaking(aVictim))
		return;
	std::vector<PLP_Unit*> near;
	// A friend's loss is remarked on only if another unit of the victim's team is near. The search
	// is centred on the killer, and the first such unit is enough.
	aUnits.GetUnitsInRadius(aKiller.myPosition.x, aKiller.myPosition.z, myTuning.myChatterDistance, near);
	for (const PLP_Unit* unit : near)
	{
		if (unit != &aVictim && unit->GetTeam() == aVictim.GetTeam())
		{
			PrivPlayChatter(aVictim, Ice::GetMember(PrivChatterSet(aVictim), "myCeasarFeedback.myFriendlyKilledFeedbackList", Ice::FAIL_SILENT), 2);
			return;
		}
	}
}

void PLP_UnitFeedback::DisableChatter()
{
	const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent();
	// Backwards, because PrivStopChatter removes the id from this array. The SetSize after the
	// loop drops ids whose unit no longer exists.
	for (s32 i = myChattering.Count() - 1; i >= 0; --i)
	{
		if (PLP_Unit* unit = units ? units->GetUnit(myChattering[i]) : nullptr)
			PrivStopChatter(*unit, locVoiceFadeOut);
	}
	(void)myChattering.SetSize(0);
	myChatterUnit = -1;
	myChatterEnabledFlag = false;
}

// Works in two stages over several calls: first a unit near the camera is noted with a random
// time, then, when that time has come, it is checked again and speaks. At most one candidate waits
// at a time.
void PLP_UnitFeedback::PrivUpdateIdleChatter(const PLP_UnitContainer& aUnits)
{
	const f32 now = locFeedbackNow();
	if (myIdleCandidate < 0 && now > myChatterBlock && myCameraHeight <= myTuning.myChatterHeight)
	{
		std::vector<PLP_Unit*> near;
		aUnits.GetUnitsInRadius(myCameraPosition.x, myCameraPosition.z, myTuning.myChatterDistance, near);
		// Only the first unit found is considered. If it does not qualify, nothing is noted and
		// the next call searches again.
		const PLP_Unit* first = near.empty() ? nullptr : near[0];
		const PLP_Mover* mover = first ? first->GetMover() : nullptr;
		// Idle means standing still and not having targeted anything for 15 seconds. Units of team
		// 0 and those without a mover are passed over.
		if (first && first->GetTeam() != 0 && mover && !mover->IsMoving() && first->myLastTargetingTime < now - 15.0f)
		{
			myIdleCandidate = first->myId;
			// With limits of 5 and 15 seconds, a draw of 16384 is half the range and gives a wait
			// of 10 seconds.
			myIdleTime = now + myTuning.myIdleLow + (f32(PrivRand()) / 32768.0f) * (myTuning.myIdleHigh - myTuning.myIdleLow);
		}
	}
	if (myIdleCandidate < 0 || !(now > myIdleTime))
		return;
	// Looked up again by id, since the unit may have died or moved off during the wait.
	PLP_Unit* unit = aUnits.GetUnit(u16(myIdleCandidate));
	myChatterUnit = myIdleCandidate;
	// Cleared before the checks, so a candidate that fails them makes room for a new one and
	// cannot block idle chatter for good.
	myIdleCandidate = -1;
	if (!unit || !PrivCanChatter(*unit, 3))
		return;
	const PLP_PredefinedSquad* squad = unit->GetSquad();
	// An infantry unit with no companions has nobody to talk to and stays silent. No squad counts
	// as one member.
	const bool loneInfantryFlag = unit->myUnitType->GetCombinedType() == COMBINED_INFANTRY && (squad ? squad->GetMemberCount() : 1u) < 2u;
	const Ice* set = PrivChatterSet(*unit);
	if (loneInfantryFlag || !set)
		return;
	// Below three tenths of its full health the unit uses the near-death lines: 50 of 200 counts,
	// 70 does not.
	const bool nearDeathFlag = 0.3f * f32(unit->myUnitType->GetHealth()) > f32(unit->myHealth);
	PrivPlayChatter(*unit, Ice::GetMember(set, nearDeathFlag ? "myCeasarFeedback.myNearDeathFeedbackList" : "myCeasarFeedback.myIdleFeedbackList", Ice::FAIL_SILENT), 3);
}

// Ability lines come from the unit type's own node and have no fallback. An unknown phase plays
// nothing, but it still adds attack stress.
bool PLP_UnitFeedback::PrivPlayAbility(PLP_Unit& aUnit, const char* aFeedback, s32 aPhase)
{
	const char* list = nullptr;
	switch (aPhase)
	{
	case ABILITY_READY:
		list = "myReadyFeedbackList";
		break;
	case ABILITY_USED:
		list = "myUsedFeedbackList";
		break;
	case ABILITY_DEPLOYED:
		list = "myDeployedFeedbackList";
		break;
	default:
		break;
	}
	// Using an ability shares the block of under-fire reports: while it runs, the line is refused
	// before any stress is added, and otherwise it is renewed here.
	if (aPhase == ABILITY_USED)
	{
		const f32 now = locFeedbackNow();
		if (myUnderFireBlock > now)
			return false;
		myUnderFireBlock = now + myTuning.myGlobalCooldown;
	}
	bool playedFlag = false;
	if (list)
	{
		char name[96];
		std::snprintf(name, sizeof(name), "%s.%s", aFeedback, list);
		playedFlag = PrivPlayFromList(aUnit, Ice::GetMember(PrivOverrideSet(aUnit), name, Ice::FAIL_SILENT), myTuning.myDirectVolume, false);
	}
	PrivRaiseStress(aUnit, STRESS_ATTACK);
	return playedFlag;
}

void PLP_UnitFeedback::PlayDefensiveAbilityFeedback(PLP_Unit& aUnit, s32 aPhase)
{
	if (aUnit.myId < NUM_UNITS)
		(void)PrivPlayAbility(aUnit, "myDefensiveSpecialAbilityFeedback", aPhase);
}

void PLP_UnitFeedback::PlayOffensiveAbilityFeedback(PLP_Unit& aUnit, s32 aPhase)
{
	if (aUnit.myId >= NUM_UNITS || aUnit.myVoiceState.myOffensiveAbilityFlag)
		return;
	// Set only after playing, because starting a line goes through StopVoice, which clears this
	// flag. Until the line ends or is replaced, further offensive ability lines are ignored.
	if (PrivPlayAbility(aUnit, "myOffensiveSpecialAbilityFeedback", aPhase))
		aUnit.myVoiceState.myOffensiveAbilityFlag = true;
}

// Ends the life of sounds started elsewhere in this class. The loops run backwards because entries
// are removed on the way; going forwards would skip the one that moves into the gap.
void PLP_UnitFeedback::Update(PLP_UnitContainer& aUnits)
{
	// A unit gone took its voices along; a line said is released.
	for (s32 i = myPlaying.Count() - 1; i >= 0; --i)
	{
		PLP_Unit* unit = aUnits.GetUnit(myPlaying[i]);
		QS2_SoundInstance* voice = unit ? unit->myVoiceState.myVoice : nullptr;
		if (voice && voice->IsPlaying())
			continue;
		if (unit)
		{
			if (voice)
				voice->Destroy();
			unit->myVoiceState.myVoice = nullptr;
			// Cleared together with the voice, which lets the unit announce an offensive ability
			// again.
			unit->myVoiceState.myOffensiveAbilityFlag = false;
		}
		(void)myPlaying.RemoveAtIndex(i);
	}
	for (s32 i = myChattering.Count() - 1; i >= 0; --i)
	{
		const u16 id = myChattering[i];
		PLP_Unit* unit = aUnits.GetUnit(id);
		QS2_SoundInstance* chatter = unit ? unit->myVoiceState.myChatter : nullptr;
		if (!chatter || !chatter->IsPlaying())
		{
			if (chatter)
				chatter->Destroy();
			if (unit)
				unit->myVoiceState.myChatter = nullptr;
			(void)myChattering.RemoveAtIndex(i);
			// The idle speaker is forgotten once its chatter is over, so that a later attack does
			// not treat it as interrupted.
			if (myChatterUnit == s32(id))
				myChatterUnit = -1;
		}
		else if (myChatterUnit == s32(id) && myGrid && myGrid->IsInCombat(unit->myPosition))
		{
			// The fighting around it ends the current chatter.
			PrivStopChatter(*unit, 0.2f);
			myChatterUnit = -1;
		}
	}
	// Emptying a slot is what lets the next support line or noise start, since both are refused
	// while theirs is held.
	for (QS2_SoundInstance** slot : { &myNoise, &myError, &mySupport })
	{
		if (*slot && !(*slot)->IsPlaying())
		{
			(*slot)->Destroy();
			*slot = nullptr;
		}
	}
	// Last, so that a unit whose sound ended in this call has already been released and can be
	// given idle chatter.
	PrivUpdateIdleChatter(aUnits);
}
