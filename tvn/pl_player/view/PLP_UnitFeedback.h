// The voice of the local player's units: answers to orders (select, move,
// attack, repair, enter, resupply) and reports (a kill, coming under fire, an
// order that cannot be carried out), picked from the lists of recorded lines
// of the generic unit feedback data ("GenericUnitFeedback") by the unit
// type's feedback type, in combat or not (PLP_CombatGrid). A stress level per
// unit and order kind, global and per-unit cooldowns and per-type cooldowns
// keep the voices from piling up.
//
// PLP_CombatGrid: the map cut into 45 x 45 cells from -270 to 1806, each in
// combat for 5 s after a unit in or beside it is shot at.
//
// Each unit's voice state is kept here by its id (0 to 511), so a unit's
// voice is found without searching. Lines are non-positional sounds of
// category 4; a missing root, set, list or sound plays nothing and logs
// nothing. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Random.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <unordered_map>

class Ice;
class PLP_Unit;
class PLP_UnitContainer;
class QS2_SoundInstance;

class PLP_CombatGrid
{
public:
	static constexpr s32 SIDE = 45;
	static constexpr f32 ourMin = -270.0f;
	static constexpr f32 ourMax = 1806.0f;
	static constexpr f32 ourCombatTime = 5.0f;

	// The cells around aPosition (2 x 2 for this grid) are in combat for
	// ourCombatTime from now.
	void MarkCombat(const QC_Vector3f& aPosition);
	// aPosition's cell is in combat now; false outside the grid.
	bool IsInCombat(const QC_Vector3f& aPosition) const;

private:
	static bool PrivCell(const QC_Vector3f& aPosition, s32& aColumn, s32& aRow);

	f32 myCombatUntil[SIDE * SIDE] = {};
};

class PLP_UnitFeedback
{
public:
	enum StressKind : s32
	{
		STRESS_SELECT = 0,
		STRESS_MOVE = 1,
		STRESS_ATTACK = 2,
	};
	static constexpr u16 NUM_UNITS = 512;

	// aRoot: the "GenericUnitFeedback" node (null: none; the defaults apply
	// and nothing plays); aGrid: the view's combat grid (not owned).
	PLP_UnitFeedback(const Ice* aRoot, const PLP_CombatGrid* aGrid);
	~PLP_UnitFeedback();
	PLP_UnitFeedback(const PLP_UnitFeedback&) = delete;
	PLP_UnitFeedback& operator=(const PLP_UnitFeedback&) = delete;

	// Answers to the user's orders; each raises the kind's stress.
	void PlaySelectFeedback(PLP_Unit& aUnit);
	void PlayMoveFeedback(PLP_Unit& aUnit);
	void PlayAttackFeedback(PLP_Unit& aUnit, const PLP_Unit* aTarget);
	void PlayRepairFeedback(PLP_Unit& aUnit);
	void PlayEnterBuildingFeedback(PLP_Unit& aUnit);
	void PlayEnterContainerFeedback(PLP_Unit& aUnit);
	void PlayResupplyFeedback(PLP_Unit& aUnit);
	void PlayAllAboardFeedback(PLP_Unit& aUnit);
	// Reports.
	void PlayKillShotFeedback(PLP_Unit& aKiller, const PLP_Unit* aVictim);
	void PlayUnderFireFeedback(PLP_Unit& aUnit, s32 anAttackerCombinedType);
	void PlayErrorFeedback(PLP_Unit& aUnit);
	// Once per frame: finished voices are released; each unit's stress
	// decays by the frame's share.
	void Update(PLP_UnitContainer& aUnits, f32 aFrameTime);

	// Told of every line that starts: the unit (-1 for the error line) and
	// the line's file. Null: none.
	void SetLineListener(std::function<void(s32, const char*)> aListener) { myLineListener = std::move(aListener); }
	f32 GetStress(u16 aUnit, StressKind aKind) const { return aUnit < NUM_UNITS ? myVoices[aUnit].myStress[aKind] : 0.0f; }
	QS2_SoundInstance* GetVoice(u16 aUnit) const { return aUnit < NUM_UNITS ? myVoices[aUnit].myVoice : nullptr; }

private:
	struct Tuning
	{
		f32 myDirectVolume = 1.0f;
		f32 myIndirectVolume = 1.0f;
		f32 myGlobalLongCooldown = 5.0f;
		f32 myGlobalCooldown = 2.0f;
		f32 myDecreasePerSecond = 0.2f;
		f32 myUnitCooldown = 0.0f;
		f32 myCategoryCooldown = 0.0f;
		f32 myActiveCategoryCooldown = 0.0f;
		f32 myClickIncrease = 0.18f;
		f32 myMediumThreshold = 0.3f;
		f32 myShortThreshold = 0.7f;
		f32 myStaticThreshold = 0.98f;
	};
	struct Voice
	{
		QS2_SoundInstance* myVoice = nullptr;
		f32 myReportCooldown = 0.0f;
		f32 myStress[3] = { 0.0f, 0.0f, 0.0f };
	};

	void PrivReadTuning();
	// The unit's feedback set, in combat or not; null: none.
	const Ice* PrivSet(const PLP_Unit& aUnit) const;
	// The unit type's own override set, in combat or not; null: none.
	const Ice* PrivOverrideSet(const PLP_Unit& aUnit) const;
	const Ice* PrivList(const PLP_Unit& aUnit, const char* aName) const;
	bool PrivPlayFromList(PLP_Unit& aUnit, const Ice* aList, f32 aVolume, bool aNoiseFlag);
	bool PrivPlayStressList(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList);
	bool PrivOverrideGateOpen(const PLP_Unit& aUnit, StressKind aKind) const;
	void PrivRaiseStress(PLP_Unit& aUnit, StressKind aKind);
	void PrivPlayOneListAnswer(PLP_Unit& aUnit, const char* aList, f32 aVolume, StressKind aKind);
	static const char* PrivTypeList(const char* aPrefix, s32 aCombinedType, char* aBuffer, u32 aSize);
	QS2_SoundInstance* PrivStart(const char* aFile, f32 aVolume);
	void StopVoice(PLP_Unit& aUnit);
	s32 PrivRand() { return mySequence.Next(); }

	const Ice* myRoot;
	const PLP_CombatGrid* myGrid;
	Tuning myTuning;
	Voice myVoices[NUM_UNITS];
	QC_GrowingArray<u16> myPlaying;
	QS2_SoundInstance* myNoise = nullptr;
	QS2_SoundInstance* myError = nullptr;
	f32 myLastOverrideTime = -1000.0f;
	f32 myKillReportBlock = 0.0f;
	f32 myUnderFireBlock = 0.0f;
	f32 myTypeUnderFireBlock = 0.0f;
	f32 myTypeKillStamps[8] = {};
	// The index picked last from each list, so that no list repeats itself.
	std::unordered_map<const Ice*, s32> myLastPicks;
	// rand() of the feedback: a sequence of its own, so the game's never
	// moves with what the user hears.
	QC_Rand15Sequence mySequence;
	std::function<void(s32, const char*)> myLineListener;
};
