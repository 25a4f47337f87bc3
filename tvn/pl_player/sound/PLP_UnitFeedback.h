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
// Each unit's voice state (its voices, cooldowns and stress) is the unit's
// own (PLP_Unit::myVoiceState), so a unit's voice is found without
// searching and goes with the unit; the lists of speaking units hold ids.
// The units reach it through PLP_UnitVoice. Lines are non-positional sounds of
// category 4; a missing root, set, list or sound plays nothing and logs
// nothing. Main thread only.
#pragma once

#include "PLP_UnitVoice.h"
#include "QC_GrowingArray.h"
#include "QC_Random.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <unordered_map>

class Ice;
class PLCO_SupportThing;
class PLP_Unit;
class PLP_UnitContainer;
class PLP_UnitFeedback;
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
	// Once per frame: the cells within 1.2 x the weapon's reach of every
	// shown, armed anti-air unit of another team than aLocalTeam are
	// threatened for 5 s; each of the local player's attack helicopters
	// that enters a threatened cell is warned once (aFeedback), until it
	// leaves the threatened cells (the unit's own warning flag).
	void UpdateAAThreats(PLP_UnitContainer& aUnits, s32 aLocalTeam, PLP_UnitFeedback& aFeedback);
	bool IsThreatened(const QC_Vector3f& aPosition) const;

private:
	static bool PrivCell(const QC_Vector3f& aPosition, s32& aColumn, s32& aRow);
	static void PrivMark(f32* someCells, const QC_Vector3f& aPosition, f32 aRadius);

	f32 myCombatUntil[SIDE * SIDE] = {};
	f32 myThreatUntil[SIDE * SIDE] = {};
};

class PLP_UnitFeedback : public PLP_UnitVoice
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
	// and nothing plays); aGrid: the view's combat grid (not owned), which
	// the units mark through MarkCombat.
	PLP_UnitFeedback(const Ice* aRoot, PLP_CombatGrid* aGrid);
	~PLP_UnitFeedback() override;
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
	// The order variants the caller tells apart: selected inside a
	// building (the override try even while the voice speaks, else the
	// container's building list), a PP move and a move into cover (the
	// set's PP or cover list under the override gate, else the move stress
	// lists), an attack on a building (under the gate the override or the
	// set's building list at random, else the attack stress lists).
	void PlayBuildingSelectFeedback(PLP_Unit& aUnit);
	void PlayPPMoveFeedback(PLP_Unit& aUnit);
	void PlayCoverMoveFeedback(PLP_Unit& aUnit);
	void PlayAttackBuildingFeedback(PLP_Unit& aUnit);
	// Reports.
	void PlayKillShotFeedback(PLP_Unit& aKiller, const PLP_Unit* aVictim) override;
	void PlayUnderFireFeedback(PLP_Unit& aUnit, s32 anAttackerCombinedType) override;
	void PlayErrorFeedback(PLP_Unit& aUnit);
	// The root's anti-air warning, for a unit with a feedback set.
	void PlayAAWarningFeedback(PLP_Unit& aUnit);
	// A special ability's lines, from the unit type's override set
	// ("myDefensiveSpecialAbilityFeedback" or "myOffensiveSpecialAbilityFeedback"),
	// direct volume, no noise: ready, used (not while the shared
	// under-fire/ability block runs, which it then starts) or deployed; any
	// other phase says nothing. The attack stress rises, except when a used
	// line was blocked. The offensive form says nothing while the unit's last
	// offensive line plays.
	enum AbilityPhase : s32
	{
		ABILITY_READY = 0,
		ABILITY_USED = 1,
		ABILITY_DEPLOYED = 3,
	};
	void PlayDefensiveAbilityFeedback(PLP_Unit& aUnit, s32 aPhase);
	void PlayOffensiveAbilityFeedback(PLP_Unit& aUnit, s32 aPhase);
	// Support weapons' lines, no unit's: one at a time in the support slot,
	// direct volume, no list repeating itself. False when the slot is busy
	// or the list is missing or empty.
	bool PlaySupportFeedback(const Ice* aList);
	// The weapon's "myDeployedFeedback", "myFriendlyDeployedFeedback" and
	// "myEnemyDeployedFeedback"; true at once while the slot is busy.
	bool PlayDeployedFeedback(const PLCO_SupportThing& aWeapon);
	bool PlayFriendlyDeployedFeedback(const PLCO_SupportThing& aWeapon);
	bool PlayEnemyDeployedFeedback(const PLCO_SupportThing& aWeapon);
	// A result: kind 0 enemy killed, 1 friendly killed, 2 a generic hit, 3
	// nothing hit (other kinds: nothing, false); as the wrappers above.
	bool PlaySupportResultFeedback(const PLCO_SupportThing& aWeapon, s32 aKind);
	QS2_SoundInstance* GetSupportVoice() const { return mySupport; }
	// Chatter: positional lines of units near a low camera.
	void PlayUnderFireChatter(PLP_Unit& aUnit) override;
	void PlayKillChatter(PLP_Unit& aKiller, PLP_Unit& aVictim, const PLP_UnitContainer& aUnits) override;
	// The units' marks on the combat grid (none without one).
	void MarkCombat(const QC_Vector3f& aPosition) override;
	f32 GetStressDecayPerSecond() const override { return myTuning.myDecreasePerSecond; }
	// A scripted camera takes the view: chatter fades out and stops until
	// EnableChatter.
	void DisableChatter();
	void EnableChatter() { myChatterEnabledFlag = true; }
	// The current camera's position and height above the ground, which
	// chatter is heard from (each frame, before Update).
	void SetCamera(const QC_Vector3f& aPosition, f32 aHeightAboveGround)
	{
		myCameraPosition = aPosition;
		myCameraHeight = aHeightAboveGround;
	}
	// Once per frame: finished voices are released (a unit's stress decays
	// in its own frame).
	void Update(PLP_UnitContainer& aUnits);

	// Told of every line that starts: the unit (-1 for the error line, -2
	// for a support weapon's) and the line's file. Null: none.
	void SetLineListener(std::function<void(s32, const char*)> aListener) { myLineListener = std::move(aListener); }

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
		f32 myChatterGlobalCooldown = 5.0f;
		f32 myChatterUnitCooldown = 35.0f;
		f32 myChatterDistance = 20.0f;
		f32 myChatterHeight = 12.0f;
		// Per chatter kind: 0 under fire, 1 enemy killed, 2 friendly
		// killed, 3 idle or near death.
		f32 myChatterDelays[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
		f32 myIdleLow = 0.0f;
		f32 myIdleHigh = 0.0f;
	};

	void PrivReadTuning();
	// The unit's feedback set, in combat or not; null: none.
	const Ice* PrivSet(const PLP_Unit& aUnit) const;
	// The unit type's own override set, in combat or not; null: none.
	const Ice* PrivOverrideSet(const PLP_Unit& aUnit) const;
	const Ice* PrivList(const PLP_Unit& aUnit, const char* aName) const;
	bool PrivPlayFromList(PLP_Unit& aUnit, const Ice* aList, f32 aVolume, bool aNoiseFlag);
	// The list's next pick: random, but not the list's last pick again.
	s32 PrivPick(const Ice* aList, s32 aCount);
	bool PrivPlaySupportList(const PLCO_SupportThing& aWeapon, s32 aFeedback);
	bool PrivPlayStressList(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList);
	bool PrivOverrideGateOpen(const PLP_Unit& aUnit, StressKind aKind) const;
	// The unit type's override list of aKind, when the gate is open (which
	// it then closes); true when a line started.
	bool PrivTryOverride(PLP_Unit& aUnit, StressKind aKind);
	void PrivRaiseStress(PLP_Unit& aUnit, StressKind aKind);
	// The ability line of the set aFeedback; false when nothing started.
	bool PrivPlayAbility(PLP_Unit& aUnit, const char* aFeedback, s32 aPhase);
	void PrivPlayOneListAnswer(PLP_Unit& aUnit, const char* aList, f32 aVolume, StressKind aKind);
	// The override try, else the kind's stress lists from aMediumList; the
	// kind's stress rises.
	void PrivPlayAnswer(PLP_Unit& aUnit, StressKind aKind, const char* aMediumList);
	// An order variant: while the override gate of aKind is open, the list
	// aChoose gives (asked only then); else, or when it says nothing, the
	// kind's stress lists from aMediumList. The kind's stress rises.
	void PrivPlayVariant(PLP_Unit& aUnit, StressKind aKind, const std::function<const Ice*()>& aChoose, const char* aMediumList);
	static const char* PrivTypeList(const char* aPrefix, s32 aCombinedType, char* aBuffer, u32 aSize);
	QS2_SoundInstance* PrivStart(const char* aFile, f32 aVolume);
	void StopVoice(PLP_Unit& aUnit);
	static bool PrivSpeaking(const PLP_Unit& aUnit);
	bool PrivCanChatter(const PLP_Unit& aUnit, s32 aKind) const;
	// The set of chatter: in combat while the unit fired in the last 5 s.
	const Ice* PrivChatterSet(const PLP_Unit& aUnit) const;
	void PrivPlayChatter(PLP_Unit& aUnit, const Ice* aList, s32 aKind);
	void PrivStopChatter(PLP_Unit& aUnit, f32 aFade);
	void PrivUpdateIdleChatter(const PLP_UnitContainer& aUnits);
	s32 PrivRand() { return mySequence.Next(); }

	const Ice* myRoot;
	PLP_CombatGrid* myGrid;
	Tuning myTuning;
	QC_GrowingArray<u16> myPlaying;
	QC_GrowingArray<u16> myChattering;
	f32 myChatterBlock = 0.0f;
	f32 myKindBlocks[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
	f32 myIdleTime = 0.0f;
	s32 myIdleCandidate = -1;
	s32 myChatterUnit = -1;
	bool myChatterEnabledFlag = true;
	QC_Vector3f myCameraPosition{ 0.0f, 0.0f, 0.0f };
	f32 myCameraHeight = 1.0e9f;
	QS2_SoundInstance* myNoise = nullptr;
	QS2_SoundInstance* myError = nullptr;
	QS2_SoundInstance* mySupport = nullptr;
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
