/*
 * Turns orders and battle events into spoken lines: a Play call checks its gates and names a list,
 * and PrivPlayFromList picks a line from it and makes it the unit's one voice. The combat grid
 * decides which family of sets is searched, so MarkCombat changes what later calls say. myPlaying
 * holds the ids of speaking units; Update must run each frame to release finished voices and let
 * stress fall. The error line stands apart: it silences the units first and belongs to none of
 * them.
 */
#include "PLP_UnitFeedback.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QS2_Engine.h"

#include <cstdio>

namespace
{
	// The sound category of unit feedback.
	constexpr u32 locFeedbackCategory = 4;
	constexpr f32 locVoiceFadeOut = 0.1f;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	// Both tables are indexed by StressKind, so their order must follow its values.
	const char* const locKindPrefix[] = { "mySelectFeedback", "myMoveFeedback", "myAttackFeedback" };
	const char* const locOverrideList[] = { "mySelectFeedbackOverrides", "myMoveFeedbackOverrides", "myAttackFeedbackOverrides" };

	// The element's file: a plain value, or a node's "mySound".
	const char* locLineFile(const Ice* anElement)
	{
		const char* file = Ice::GetValue(anElement);
		// An empty string is turned into null, the one value that means no file.
		return file && file[0] ? file : nullptr;
	}
}

// PLP_CombatGrid -------------------------------------------------------------

bool PLP_CombatGrid::PrivCell(const QC_Vector3f& aPosition, s32& aColumn, s32& aRow)
{
	// (1806 + 270) / 45 makes a cell about 46.13 wide; x = 0 lies at 270 / 46.13 = 5.85, so in
	// column 5.
	const f32 side = (ourMax - ourMin) / f32(SIDE);
	const f32 column = (aPosition.x - ourMin) / side;
	const f32 row = (aPosition.z - ourMin) / side;
	// The range is checked on the floats, before the casts: a cast would turn -0.5 into cell 0,
	// and one from a float too large for s32 is undefined. The negated form also rejects NaN.
	if (!(column >= 0.0f && column < f32(SIDE) && row >= 0.0f && row < f32(SIDE)))
		return false;
	aColumn = s32(column);
	aRow = s32(row);
	return true;
}

void PLP_CombatGrid::MarkCombat(const QC_Vector3f& aPosition)
{
	s32 column = 0;
	s32 row = 0;
	if (!PrivCell(aPosition, column, row))
		return;
	// 25 / 46.13 truncates to 0, so the loops cover the cell and its lower neighbours: column 5
	// marks columns 4 and 5. Smaller cells would raise the reach.
	const s32 reach = s32(25.0f / ((ourMax - ourMin) / f32(SIDE)));
	const f32 until = locNow() + ourCombatTime;
	for (s32 r = row - reach - 1; r <= row + reach; ++r)
	{
		for (s32 c = column - reach - 1; c <= column + reach; ++c)
		{
			// At row or column 0 the loops start at -1. Without the column test, -1 would land in
			// the last column of the row before.
			if (r >= 0 && r < SIDE && c >= 0 && c < SIDE)
				myCombatUntil[r * SIDE + c] = until;
		}
	}
}

bool PLP_CombatGrid::IsInCombat(const QC_Vector3f& aPosition) const
{
	s32 column = 0;
	s32 row = 0;
	// PrivCell must come first: off the grid it ends the expression before the array is read.
	return PrivCell(aPosition, column, row) && myCombatUntil[row * SIDE + column] > locNow();
}

// PLP_UnitFeedback -----------------------------------------------------------

PLP_UnitFeedback::PLP_UnitFeedback(const Ice* aRoot, const PLP_CombatGrid* aGrid)
	: myRoot(aRoot)
	, myGrid(aGrid)
{
	(void)myPlaying.Init(5, 5);
	PrivReadTuning();
}

PLP_UnitFeedback::~PLP_UnitFeedback()
{
	// With the engine gone, the held instances are not touched.
	if (!QS2_Engine::ourEngine)
		return;
	for (QS2_SoundInstance* slot : { myNoise, myError })
	{
		if (slot)
			slot->Destroy();
	}
	for (Voice& voice : myVoices)
	{
		if (voice.myVoice)
			voice.myVoice->Destroy();
	}
}

void PLP_UnitFeedback::PrivReadTuning()
{
	// Without a root the defaults in Tuning stay. With one, each field is overwritten, and a
	// missing value does not keep its default: without myShortThreshold, for example, no stress is
	// low enough for the medium lists.
	if (!myRoot)
		return;
	const Ice* modifiers = Ice::GetMember(myRoot, "myModifiers", Ice::FAIL_SILENT);
	// With data, a value it leaves out reads as 0.
	const auto read = [modifiers](const char* aName) {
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
}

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
		// Sets are matched by name, not by index: the name must equal the unit type's feedback
		// type, and the first match wins.
		if (Ice::GetName(set) == feedbackType)
			return set;
	}
	return nullptr;
}

const Ice* PLP_UnitFeedback::PrivOverrideSet(const PLP_Unit& aUnit) const
{
	if (!aUnit.myUnitType)
		return nullptr;
	const bool combatFlag = myGrid && myGrid->IsInCombat(aUnit.myPosition);
	// These names are spelled with a capital B in FeedBack, unlike those in PrivSet, so the two
	// cannot share a constant.
	return Ice::GetMember(aUnit.myUnitType->GetNode(), combatFlag ? "myInCombatFeedBack" : "myNormalFeedBack", Ice::FAIL_SILENT);
}

const Ice* PLP_UnitFeedback::PrivList(const PLP_Unit& aUnit, const char* aName) const
{
	const Ice* set = PrivSet(aUnit);
	// aName may be null, as PrivTypeList returns for a type out of range; the null list then makes
	// PrivPlayFromList refuse.
	return set && aName ? Ice::GetMember(set, aName, Ice::FAIL_SILENT) : nullptr;
}

// Writes a list's dotted name into the caller's buffer and returns that buffer, so the result
// lives no longer than it. "myAttackFeedback" with type 5 gives
// "myAttackFeedback.myInfantrySpecificFeedbackList". Types 3 and 4 share a list, as do 1 and 7.
const char* PLP_UnitFeedback::PrivTypeList(const char* aPrefix, s32 aCombinedType, char* aBuffer, u32 aSize)
{
	static const char* const parts[] = { "Tanks", "Vehicle", "Miscellaneous", "Helicopter", "Helicopter", "Infantry", "AntiAir", "Vehicle" };
	if (aCombinedType < 0 || aCombinedType > 7)
		return nullptr;
	std::snprintf(aBuffer, aSize, "%s.my%sSpecificFeedbackList", aPrefix, parts[aCombinedType]);
	return aBuffer;
}

QS2_SoundInstance* PLP_UnitFeedback::PrivStart(const char* aFile, f32 aVolume)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(aFile, locFeedbackCategory, nullptr, 0);
	if (!instance)
		return nullptr;
	instance->myVolume = aVolume;
	(void)instance->Play(false, 0.0f, 1);
	return instance;
}

void PLP_UnitFeedback::StopVoice(PLP_Unit& aUnit)
{
	// The id is not checked here; callers must have tested it against NUM_UNITS.
	Voice& voice = myVoices[aUnit.myId];
	if (voice.myVoice)
	{
		if (voice.myVoice->IsPlaying())
			voice.myVoice->FadeOut(locVoiceFadeOut, true);
		else
			voice.myVoice->Destroy();
		// Faded or destroyed, the instance is let go, so neither a later call nor the destructor
		// touches it again.
		voice.myVoice = nullptr;
	}
	(void)myPlaying.RemoveCyclic(aUnit.myId);
}

bool PLP_UnitFeedback::PrivPlayFromList(PLP_Unit& aUnit, const Ice* aList, f32 aVolume, bool aNoiseFlag)
{
	const s32 count = s32(Ice::GetNumMembers(aList, true));
	// These refusals come before StopVoice, so a missing list leaves the unit's present line
	// running.
	if (!aList || count == 0 || aUnit.myId >= NUM_UNITS || !QS2_Engine::ourEngine)
		return false;
	// No list says the same line twice running.
	s32 pick = PrivRand() % count;
	// A repeat moves on to the next line and wraps: with 3 lines, 2 after 2 becomes 0. A list of
	// one line wraps to itself and does repeat. Units that share a list share its last pick.
	const auto last = myLastPicks.find(aList);
	if (last != myLastPicks.end() && last->second == pick)
		pick = pick + 1 >= count ? 0 : pick + 1;
	myLastPicks[aList] = pick;
	// StopVoice also takes the id out of myPlaying, so the Add below keeps each id there at most
	// once. The old line is cut even if the new sound cannot be created.
	StopVoice(aUnit);
	const char* file = locLineFile(Ice::GetMemberAtIndex(aList, u32(pick)));
	QS2_SoundInstance* voice = file ? QS2_Engine::CreateSoundFromFile(file, locFeedbackCategory, nullptr, 0) : nullptr;
	if (!voice)
		return false;
	// One noise serves all units: while myNoise is held, further reports start no other, until
	// Update releases it.
	if (aNoiseFlag && !myNoise)
	{
		const Ice* noises = Ice::GetMember(myRoot, "myModifiers.myNoices", Ice::FAIL_SILENT);
		const u32 noiseCount = Ice::GetNumMembers(noises, true);
		if (noiseCount > 0)
			myNoise = PrivStart(locLineFile(Ice::GetMemberAtIndex(noises, u32(PrivRand()) % noiseCount)), myTuning.myIndirectVolume);
	}
	voice->myVolume = aVolume;
	(void)voice->Play(false, 0.0f, 1);
	myVoices[aUnit.myId].myVoice = voice;
	(void)myPlaying.Add(aUnit.myId);
	if (myLineListener)
		myLineListener(aUnit.myId, file);
	return true;
}

bool PLP_UnitFeedback::PrivPlayStressList(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList)
{
	// With the default thresholds and step, and no decay, the stress before each click runs 0,
	// 0.18, 0.36, 0.54, 0.72, 0.9, 1: four clicks use the medium list, two the short list, and the
	// seventh gets noise.
	const f32 stress = myVoices[aUnit.myId].myStress[aKind];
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

bool PLP_UnitFeedback::PrivOverrideGateOpen(const PLP_Unit& aUnit, StressKind aKind) const
{
	// The time is shared by all units and order kinds, the stress is this unit's own for the kind.
	// With a step of 0.18 and a threshold of 0.3, stress shuts the gate from the third quick click
	// (0.36) until it decays.
	return myLastOverrideTime + myTuning.myGlobalLongCooldown <= locNow() && myVoices[aUnit.myId].myStress[aKind] < myTuning.myMediumThreshold;
}

void PLP_UnitFeedback::PrivRaiseStress(PLP_Unit& aUnit, StressKind aKind)
{
	f32& stress = myVoices[aUnit.myId].myStress[aKind];
	// The cap turns 0.9 + 0.18 = 1.08 into 1, which bounds the time to calm down: 5 s at 0.2 per
	// second.
	stress = stress + myTuning.myClickIncrease < 1.0f ? stress + myTuning.myClickIncrease : 1.0f;
}

void PLP_UnitFeedback::PlaySelectFeedback(PLP_Unit& aUnit)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	QS2_SoundInstance* voice = myVoices[aUnit.myId].myVoice;
	// Selecting does not interrupt a line still being said, but the stress rises all the same.
	if (!voice || !voice->IsPlaying())
	{
		bool playedFlag = false;
		if (PrivOverrideGateOpen(aUnit, STRESS_SELECT))
		{
			// The gate is taken before the list is looked up, so a unit type without overrides
			// still uses up the shared cooldown.
			myLastOverrideTime = locNow();
			const Ice* overrides = Ice::GetMember(PrivOverrideSet(aUnit), locOverrideList[STRESS_SELECT], Ice::FAIL_SILENT);
			playedFlag = PrivPlayFromList(aUnit, overrides, myTuning.myDirectVolume, false);
		}
		if (!playedFlag)
			(void)PrivPlayStressList(aUnit, STRESS_SELECT, "mySelectFeedback.myMediumList");
	}
	// Raised after the line is picked, so a click is judged by the stress that earlier ones left.
	PrivRaiseStress(aUnit, STRESS_SELECT);
}

void PLP_UnitFeedback::PlayMoveFeedback(PLP_Unit& aUnit)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	bool playedFlag = false;
	if (PrivOverrideGateOpen(aUnit, STRESS_MOVE))
	{
		myLastOverrideTime = locNow();
		const Ice* overrides = Ice::GetMember(PrivOverrideSet(aUnit), locOverrideList[STRESS_MOVE], Ice::FAIL_SILENT);
		playedFlag = PrivPlayFromList(aUnit, overrides, myTuning.myDirectVolume, false);
	}
	// Unlike a selection, a move order does not wait for a playing line: once a list has entries,
	// PrivPlayFromList cuts the old line.
	if (!playedFlag)
		(void)PrivPlayStressList(aUnit, STRESS_MOVE, "myMoveFeedback.myMediumList");
	PrivRaiseStress(aUnit, STRESS_MOVE);
}

void PLP_UnitFeedback::PlayAttackFeedback(PLP_Unit& aUnit, const PLP_Unit* aTarget)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	bool playedFlag = false;
	if (PrivOverrideGateOpen(aUnit, STRESS_ATTACK))
	{
		myLastOverrideTime = locNow();
		const Ice* overrides = Ice::GetMember(PrivOverrideSet(aUnit), locOverrideList[STRESS_ATTACK], Ice::FAIL_SILENT);
		playedFlag = PrivPlayFromList(aUnit, overrides, myTuning.myDirectVolume, false);
	}
	// The target's line; since the try above took the gate, a failed try
	// always ends in the stress lists.
	if (!playedFlag && aTarget && PrivOverrideGateOpen(aUnit, STRESS_ATTACK))
	{
		myLastOverrideTime = locNow();
		char name[96];
		// A fortification id of 0 or more wins over the target's type. A target without a type
		// passes -1, which yields no list.
		const char* list = aTarget->myFortificationId >= 0
			? "myAttackFeedback.myFortificationSpecificFeedbackList"
			: PrivTypeList("myAttackFeedback", aTarget->myUnitType ? s32(aTarget->myUnitType->GetCombinedType()) : -1, name, sizeof(name));
		playedFlag = PrivPlayFromList(aUnit, PrivList(aUnit, list), myTuning.myDirectVolume, false);
	}
	if (!playedFlag)
		(void)PrivPlayStressList(aUnit, STRESS_ATTACK, "myAttackFeedback.myMediumList");
	PrivRaiseStress(aUnit, STRESS_ATTACK);
}

// Answers from one fixed list at any stress, and neither tests nor takes the override gate. Stress
// rises even if nothing plays, so these orders still push later answers of that kind towards the
// short list.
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

void PLP_UnitFeedback::PlayKillShotFeedback(PLP_Unit& aKiller, const PLP_Unit* aVictim)
{
	if (aKiller.myId >= NUM_UNITS)
		return;
	Voice& voice = myVoices[aKiller.myId];
	const f32 now = locNow();
	// A refused report is dropped, not queued. myKillReportBlock is shared by all units;
	// myReportCooldown is the unit's own but shared with PlayUnderFireFeedback, so a kill also
	// delays that unit's next under-fire report.
	if ((voice.myVoice && voice.myVoice->IsPlaying()) || myKillReportBlock > now || voice.myReportCooldown > now)
		return;
	// Both blocks are set before a list is chosen, so a report that finds no sound still counts.
	myKillReportBlock = now + myTuning.myGlobalCooldown;
	voice.myReportCooldown = now + myTuning.myUnitCooldown;
	const char* list = "myKillShotCombatFeedback.myGenericList";
	char name[96];
	if (aVictim && aVictim->myUnitType)
	{
		const s32 type = s32(aVictim->myUnitType->GetCombinedType());
		// Must be read before the loop below moves the stamps past now. A type out of range never
		// passes and keeps the generic list.
		const bool passedFlag = type >= 0 && type < 8 && now > myTypeKillStamps[type];
		for (f32& stamp : myTypeKillStamps)
			stamp = now + myTuning.myCategoryCooldown;
		// With cooldowns of 5 and 10, a type 2 kill at 100 sets all stamps to 105 and then type
		// 2's to 115; the next report that names a victim type rewrites them all.
		if (type >= 0 && type < 8)
			myTypeKillStamps[type] += myTuning.myActiveCategoryCooldown;
		if (passedFlag)
		{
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

void PLP_UnitFeedback::PlayUnderFireFeedback(PLP_Unit& aUnit, s32 anAttackerCombinedType)
{
	if (aUnit.myId >= NUM_UNITS)
		return;
	Voice& voice = myVoices[aUnit.myId];
	const f32 now = locNow();
	if ((voice.myVoice && voice.myVoice->IsPlaying()) || myUnderFireBlock > now || voice.myReportCooldown > now)
		return;
	myUnderFireBlock = now + myTuning.myGlobalCooldown;
	voice.myReportCooldown = now + myTuning.myUnitCooldown;
	const char* list = "myUnderFireFeedback.myGenericList";
	char name[96];
	// One block covers all attacker types, unlike the stamps for kills; while it holds, the
	// generic list is used.
	if (myTypeUnderFireBlock < now)
	{
		myTypeUnderFireBlock = now + myTuning.myActiveCategoryCooldown;
		list = PrivTypeList("myUnderFireFeedback", anAttackerCombinedType, name, sizeof(name));
	}
	(void)PrivPlayFromList(aUnit, PrivList(aUnit, list), myTuning.myIndirectVolume, true);
}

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
	// StopVoice would remove ids from myPlaying while this loop walks it, so the voices are
	// released in place and the list is emptied afterwards.
	for (u16 id : myPlaying)
	{
		QS2_SoundInstance*& voice = myVoices[id].myVoice;
		if (voice && voice->IsPlaying())
			voice->FadeOut(locVoiceFadeOut, true);
		else if (voice)
			voice->Destroy();
		voice = nullptr;
	}
	(void)myPlaying.SetSize(0);
	// aUnit only chooses the set of lines. The sound is held in myError, not as the unit's voice,
	// so a later order does not cut it.
	const Ice* list = PrivList(aUnit, "myErrorFeedback.myGenericList");
	const u32 count = Ice::GetNumMembers(list, true);
	if (count == 0)
		return;
	const char* file = locLineFile(Ice::GetMemberAtIndex(list, u32(PrivRand()) % count));
	myError = file ? PrivStart(file, myTuning.myDirectVolume) : nullptr;
	if (myError && myLineListener)
		myLineListener(-1, file);
}

void PLP_UnitFeedback::Update(PLP_UnitContainer& aUnits, f32 aFrameTime)
{
	// Walks backwards, so removing entry i does not shift an entry still to be visited.
	for (s32 i = myPlaying.Count() - 1; i >= 0; --i)
	{
		const u16 id = myPlaying[i];
		QS2_SoundInstance*& voice = myVoices[id].myVoice;
		if (aUnits.GetUnit(id) && voice && voice->IsPlaying())
			continue;
		// A unit gone or a line said: its voice is released.
		if (voice)
			voice->Destroy();
		voice = nullptr;
		(void)myPlaying.RemoveAtIndex(i);
	}
	// These two belong to no unit and are not in myPlaying, so they are polled separately.
	for (QS2_SoundInstance** slot : { &myNoise, &myError })
	{
		if (*slot && !(*slot)->IsPlaying())
		{
			(*slot)->Destroy();
			*slot = nullptr;
		}
	}
	// Each unit calms down with time.
	const f32 decrease = myTuning.myDecreasePerSecond * aFrameTime;
	// Covers all units, as silent ones must calm down too. At 0.2 per second, a frame of 0.05 s
	// takes 0.36 to 0.35, and 0.005 to 0, not below.
	for (Voice& voice : myVoices)
	{
		for (f32& stress : voice.myStress)
			stress = stress > decrease ? stress - decrease : 0.0f;
	}
}
