// The base of a platoon's mission state: what every mission state shares
// (its platoon and commander data, the sub-state of this update and the
// last, a target unit, the per-update enemy records, the memory of which
// unit was sent at which target) and the one update of a mission on behalf
// of its platoon (Run). A platoon owns exactly one state and replaces it
// whenever its mission changes (PL_CAI_Platoon).
//
// Creation: construct, then Init; a state whose Init fails is deleted. The
// creator of an Idle state sets its idle mark.
//
// Sub-states (UpdateState's answer): 0 nothing to do, 1 moving to the
// target, 2 executing at the target, 3 the target is blocked by forbidden
// circles. Main thread only.
#pragma once

#include "PL_CAI_PlatoonPositions.h"
#include "PL_CAI_PositionSetup.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;
class PL_CAI_Platoon;
class PL_CAI_GameUnit;
class PL_CAI_Zone;

class PL_CAI_Platoon_State
{
public:
	enum : s32
	{
		SUBSTATE_NOTHING = 0,
		SUBSTATE_MOVING = 1,
		SUBSTATE_EXECUTING = 2,
		SUBSTATE_BLOCKED = 3,
	};
	// The kind a creator gives a state (Init).
	enum : s32
	{
		KIND_DEFAULT = 0,
		KIND_BREAK = 1,
		KIND_IDLE = 2,
		KIND_HOLD_WRAPPER = 4,
	};

	// One analysed enemy of this update.
	struct EnemyRecord
	{
		s16 myUnitId = -1;
		// The weighted fire power of the enemy's type.
		f32 myFirePower = 0.0f;
		// 1 / (the type's toughness figure x max(health, 0.1)).
		f32 myEffort = 0.0f;
		f32 myValue = 0.0f;
	};
	// Which unit was sent at which target, and how often that changed.
	struct Assignment
	{
		s32 myTargetId = -1;
		s32 myUnitId = -1;
		s32 myChangeCount = 0;
	};

	PL_CAI_Platoon_State(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon);
	virtual ~PL_CAI_Platoon_State() = default;
	PL_CAI_Platoon_State(const PL_CAI_Platoon_State&) = delete;
	PL_CAI_Platoon_State& operator=(const PL_CAI_Platoon_State&) = delete;

	// Carries out the current sub-state: this update's orders.
	virtual bool ExecuteState() = 0;
	// The sub-state of this update.
	virtual s32 UpdateState() = 0;
	// Whether the ground position (x, z) lies in the mission's area: every
	// position does, unless the state's mission names an area.
	virtual bool IsPositionInArea(f32, f32) { return true; }

	// Binds the state to its platoon and commander data; always true.
	bool Init(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, s32 aKind);
	// One update of the state on behalf of its platoon; always true.
	bool Run();
	// The moving step shared by the attacking states: the platoon's
	// commanded units head for the mission's target. To a zone: each unit
	// to a place around the sub-area nearest to it (far radius 100, near
	// GetSubAreaNearRadius). To a position or the first known unit of an
	// enemy group: the units whose last order lies farther than 150 from
	// it close in (the first one's range, the smaller of its best
	// shooter's and its view range, as the far radius). A group without a
	// known unit is logged; a failed search gives no order this time.
	void UpdateMovingState();
	// The near radius around a sub-area: radius - 5, at least 5.
	static f32 GetSubAreaNearRadius(f32 aRadius);
	// The near radius of closing in: range x 0.2 within [10, 40].
	static f32 GetCloseInNearRadius(f32 aRange);
	// For a platoon on an escort mission (type 7): the support position from
	// the own team's position report (RefreshEscortSupport).
	void RefreshGroupTarget();
	// Drops the target (sub-area index and unit id -1, unit none).
	void ResetTarget();

	// --- Movement helpers (PL_CAI_Platoon_StateMoves.cpp) ---
	// The single-call position set-ups: kind and slot band.
	enum : s32
	{
		SETUP_DEFENSIVE = 1,
		SETUP_RETREAT = 2,
		RETREAT_BAND = 3,
		POINT_BAND = 2,
		ENGAGE_BAND = 2,
	};
	// The units step out of the forbidden area holding the probe point: the
	// first unit's position (its destination while it moves), or the first
	// of somePoints inside one.
	void RetreatFromForbiddenAreas(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>* somePoints = nullptr);
	// The units gather in band 2 around (x, z).
	void MoveUnitsToPoint(const std::vector<PL_CAI_GameUnit*>& someUnits, f32 anX, f32 aZ);
	// The units attack what they can; the others (left in someUnits) close
	// in on the first enemy, keeping a stand-off.
	void EngageEnemies(const std::vector<PL_CAI_GameUnit*>& someEnemies, std::vector<PL_CAI_GameUnit*>& someUnits);
	void EngageEnemiesWithAllUnits(const std::vector<PL_CAI_GameUnit*>& someEnemies);
	// The units near the platoon's target position fight what is near it,
	// gather there, or face out.
	void HoldPosition();
	// Flying units circle the mission's protected point (anti-air flag:
	// threats to them are engaged first).
	void UpdateEscortState(u8 anAntiAirFlag);
	// The set-up of one single-call search.
	static PL_CAI_PositionSetup::Rule MakeSetup(s32 aKind, s32 aBand);
	// The engage stand-off's near radius: longest view range - 50 within
	// [20, 40].
	static f32 GetEngageNearRadius(f32 aLongestViewRange);
	// The escort ring's next rotation: pi/2, pi, 3 pi/2, 2 pi, pi/2, ...
	static f32 NextEscortRotation(f32 aValue);
	// The forbidden circle of the target class holding the point with the
	// largest margin (radius - distance); false when none holds it.
	bool FindForbiddenArea(s32 aTargetClass, const QC_Vector3f& aPoint, QC_Vector3f& aCentre, f32& aRadius) const;
	// Found positions to orders: units at (-1, -1) skipped; infantry alone
	// through MoveUnitTo, every other unit with the later units of the same
	// position (of the same category, or any with anyClassFlag) in one
	// MoveUnitsToPosition.
	void GiveOutPositions(const std::vector<PL_CAI_GameUnit*>& someUnits, std::vector<QC_Vector3f>& somePositions, bool anEngageFlag);

	// Position search (PL_CAI_PlatoonPositions): one place per unit around
	// the centre, (-1, -1) for none; aReference (-1, -1) means none.
	bool GetPositionsForUnits(const std::vector<PL_CAI_GameUnit*>& someUnits, std::vector<QC_Vector2f>& someOut,
		const PL_CAI_PositionSetup::Rule& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius,
		const QC_Vector2f& aReference = QC_Vector2f(-1.0f, -1.0f));
	// The same as points (x, 0, z), (-1, 0, -1) for none; aReference null
	// for none.
	std::vector<QC_Vector3f> GetPositionsForUnits(const std::vector<PL_CAI_GameUnit*>& someUnits, const PL_CAI_PositionSetup::Rule& aSetup,
		const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector3f* aReference);
	bool GetPositionForUnit(const PL_CAI_GameUnit& aUnit, const QC_Vector3f& aCentre, f32 aRadius, QC_Vector2f& anOut);
	// The commander's set-up rule for the keys; null without rules.
	const PL_CAI_PositionSetup::Rule* FindPositionSetup(s32 aCategoryKey, s32 aKind, s32 aTargetKey) const;

	// Target choice and attack orders (PL_CAI_Platoon_StateTargets.cpp).
	// The enemy the lead should fight: first those that can also hit the
	// lead, by weighted fire power, then less health; null for none.
	PL_CAI_GameUnit* ChooseTarget(const std::vector<PL_CAI_GameUnit*>& someEnemies, const PL_CAI_GameUnit& aLead) const;
	// Sets the state's target unit from the two lists; the point to head
	// for (aDefault when no target).
	QC_Vector3f ChooseTargetFromLists(const QC_Vector3f& aDefault, const std::vector<PL_CAI_GameUnit*>& aFirst,
		const std::vector<PL_CAI_GameUnit*>& aSecond);
	// Skipped in about one call in five. Attackers and units that keep no
	// order leave someUnits; aPathTestFlag 0: idle units attack, 1: only
	// with a free line to the target, other: idle units keep their order.
	void OrderAttacks(std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<PL_CAI_GameUnit*>& someEnemies, const QC_Vector3f& aTarget,
		s32 aPathTestFlag = 1);
	void AttackTargetInRange(PL_CAI_GameUnit& aTarget, std::vector<PL_CAI_GameUnit*>& someUnits);
	void FaceTowardsPoint(const QC_Vector3f& aPoint, std::vector<PL_CAI_GameUnit*>& someUnits);
	// The friendly unit the healers should serve; someHealers is emptied.
	PL_CAI_GameUnit* ChooseUnitToHeal(std::vector<QC_Vector3f>& someHealers) const;
	void CollectAntiAirThreats(std::vector<PL_CAI_GameUnit*>& anOut) const;
	// Keeps units from flipping between places: true when the remembered
	// places were enforced on somePlaceIndex (per unit an index into
	// somePlaceIds).
	bool StabiliseAssignments(const std::vector<s32>& somePlaceIds, const std::vector<PL_CAI_GameUnit*>& someUnits, std::vector<s32>& somePlaceIndex);
	// The weighted fire power of the unit's type (0 when unknown).
	f32 TypeFirePower(const PL_CAI_GameUnit& aUnit) const;
	// The position map's walk line for the movement class.
	bool LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const;

	// --- The mission states' shared rules (PL_CAI_Platoon_StateRules.cpp) ---
	// The unit whose target class the blocked tests use: the first
	// commanded unit, else the first transporter; null without both.
	PL_CAI_GameUnit* GetLeadUnit() const;
	// The zone of the platoon's mission (by its target id); null when the
	// commander data has none of that id.
	PL_CAI_Zone* FindMissionZone() const;
	// Whether the centre of some sub-area of the zone lies in a forbidden
	// circle of the lead unit's target class: of the first set only, or of
	// either set (aBothSetsFlag). False without a lead unit.
	bool IsZoneBlocked(const PL_CAI_Zone& aZone, bool aBothSetsFlag) const;
	// Whether a commanded unit, then a transporter, stands where its own
	// target class is forbidden (either set).
	bool IsAnyUnitForbidden() const;
	// Executing when aDistance < aDistanceLimit or aSeconds < aSecondsLimit,
	// else moving: strict, so 200 away and 20 s from arrival still moves.
	static s32 GetArrivalSubState(f32 aDistance, f32 aSeconds, f32 aSecondsLimit = 20.0f, f32 aDistanceLimit = 200.0f);
	// The arrival rule at a zone from the platoon's GetZoneArrival for the
	// mission's type (without commanded units the arrival is the game time
	// 2001 s and the distance never passes).
	s32 GetZoneArrivalSubState(const PL_CAI_Zone& aZone) const;
	// The sub-state of a zone mission: nothing without a mission or a zone,
	// blocked when IsZoneBlocked, else the arrival rule.
	s32 UpdateZoneMissionState(bool aBothSetsFlag) const;
	// Shared form of sub-state 0 (and 3 where a state has no form of its
	// own): the target goes and the units whose move destination is
	// forbidden for their class step out.
	void ExecuteNothingForm();
	// The units of myUnitsToCommand whose move destination is forbidden
	// for their class step out (RetreatFromForbiddenAreas).
	void RetreatUnitsWithForbiddenDestinations();
	// The same for the units standing where their class is forbidden;
	// whether there were any.
	bool RetreatUnitsStandingForbidden();
	// Shared start of sub-state 2: the target goes when the previous
	// sub-state was not 2.
	void EnterExecutingForm();
	// Sub-state 3 of the zone states (defend, break, capture): the target
	// goes; units standing where their class is forbidden (but not moving
	// units whose destination is free) and units outside the mission's
	// area step out, towards the outside of the circle holding a sub-area
	// centre when a unit was outside. aStopSquadsFlag: a unit outside first
	// has its squad stopped.
	void ExecuteBlockedAtZoneForm(const PL_CAI_Zone* aZone, bool aStopSquadsFlag);
	// What a zone state does at its zone (EngageEnemyGroup or
	// DefendGroupArea).
	using ZoneAction = void (PL_CAI_Platoon_State::*)(const PL_CAI_Zone&);
	// Sub-state 2 of the zone states: EnterExecutingForm, then anAction on
	// the mission's zone (nothing when the commander data has none).
	void ExecuteAtZoneForm(ZoneAction anAction);
	// The actions of the defend, break and capture states: 0 the nothing
	// form, 1 the moving step, 2 ExecuteAtZoneForm, 3
	// ExecuteBlockedAtZoneForm.
	void ExecuteZoneMissionForm(ZoneAction anAction, bool aStopSquadsFlag);
	// --- Fighting at and defending a zone (PL_CAI_Platoon_StateZone.cpp) ---
	// One call of a zone mission's fight: chooses the sub-area to fight at
	// (kept while it stays active, else the weakest active one), places the
	// commanded units around it by unit category, hands out attacks and
	// detaches single units to watch the other sub-areas; with no active
	// sub-area, or for a capture mission of a "TugOfWar" match, spreads the
	// platoon over sub-areas instead. A zone without sub-areas gives no
	// orders; the zone may have any number of sub-areas.
	void EngageEnemyGroup(const PL_CAI_Zone& aZone);
	// One call of a zone's defence: when an enemy threatens a sub-area, the
	// sub-areas without fortification units get a unit each and the rest
	// answer the strongest capturing enemy; otherwise the platoon spreads
	// over the sub-areas whose fortifications lack units (all, when none
	// lacks any). A zone without sub-areas gives no orders.
	void DefendGroupArea(const PL_CAI_Zone& aZone);

	// --- Saved by the commander data (PL_CAI_Platoon_StateRecord.cpp) ---
	// A load builds the platoon's state anew: the record carries what a
	// state keeps from one update to the next (sub-states, target, flags,
	// counters, positions, the assignment memory, then the class's own
	// members), so that the loaded match goes on as the saved one.
	// Hexadecimal of 32-bit words; see the source for the layout.
	std::string WriteRecord() const;
	// Takes a record WriteRecord wrote for a state of the same class; false
	// (logged) when the text is not one, the state then as read so far.
	[[nodiscard]] bool ReadRecord(const std::string& aText);
	// The words of the record, appended; read back from aWord on (false
	// when they run out before anEnd or a count is out of bounds).
	void WriteRecordWords(std::vector<u32>& someWords) const;
	[[nodiscard]] bool ReadRecordWords(const u32*& aWord, const u32* anEnd);
	// For a first update that resets the units' orders: true when it must
	// keep them because a load brought them back (the commander data's
	// orders-loaded mark, which it then clears). A state read back from its
	// record answers false and leaves the mark: its record says whether its
	// first update ran, and the saved match reset the orders there.
	bool TakeOrdersLoadedMark();

	s32 GetKind() const { return myKind; }
	s32 GetSubState() const { return myCurrentSubState; }
	s32 GetPreviousSubState() const { return myPreviousSubState; }
	PL_CAI_Platoon* GetPlatoon() const { return myPlatoon; }
	const std::vector<EnemyRecord>& GetEnemyRecords() const { return myEnemyRecords; }

	bool myFirstFlag = false;
	bool myIdleMark = false;
	// Read back from a saved record (ReadRecord).
	bool myRestoredFlag = false;
	s32 myCurrentSubState = 0;
	s32 myPreviousSubState = 0;
	PL_CAI_CommanderAI_Data* myCommanderData = nullptr;
	PL_CAI_Platoon* myPlatoon;
	PL_CAI_GameWrapper* myGameWrapper;
	s32 myKind = KIND_DEFAULT;
	std::vector<EnemyRecord> myEnemyRecords;
	s32 mySpareCounter = 0;
	bool mySpareFlag = false;
	s32 myTargetSubAreaIndex = -1;
	PL_CAI_GameUnit* myTargetUnit = nullptr;
	s32 myTargetUnitId = -1;
	s32 myZoneId = -1;
	s32 myMissionIndex = -1;
	f32 myMissionPosition[3] = { -1000.0f, -1000.0f, -1000.0f };
	s32 mySecondMissionIndex = -1;
	s32 myCounters[10] = {};
	bool myNearEnemiesFlag = false;
	// Scratch flags of the formation step, one per unit of a band.
	std::vector<u8> myFormationFlags;
	// The map's playable rectangle (min x, min z, max x, max z), compared
	// with x / 3 and z / 3.
	s32 myMapRectangle[4] = {};
	f32 myReferenceValue = -1.0f;
	// The position map the searches ask; null: the one on the match's
	// terrain data (none outside a match: the searches find nothing).
	const PL_CAI_PlatoonPositions::PositionMap* myPositionMap = nullptr;
	std::vector<Assignment> myAssignments;
	std::vector<s32> myRememberedUnits;
	// The place ids the assignment memory was made for.
	std::vector<s32> myRememberedPlaces;

protected:
	// A class's own members in its record (none by default).
	virtual void WriteOwnRecordWords(std::vector<u32>& someWords) const;
	[[nodiscard]] virtual bool ReadOwnRecordWords(const u32*& aWord, const u32* anEnd);
	// Record words: a float by its bits; the next word (false when none is
	// left); a list's length when at most aMost entries and the words of
	// that many entries of aWordsEach words are left.
	static u32 RecordWord(f32 aValue);
	static f32 RecordFloat(u32 aWord);
	[[nodiscard]] static bool TakeRecordWord(const u32*& aWord, const u32* anEnd, u32& anOut);
	[[nodiscard]] static bool TakeRecordCount(const u32*& aWord, const u32* anEnd, u32 aWordsEach, u32 aMost, u32& aCount);

private:
	void PrivMoveToSubAreas(const PL_CAI_Zone& aZone);
	void PrivCloseInOn(const QC_Vector3f& aCentre);
	// Each unit to its place; units at (-1, -1) stay.
	void PrivMoveToPlaces(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector2f>& somePlaces);
	// The commanded units at a forbidden destination (aDestinationFlag) or
	// position step out; whether there were any.
	bool PrivRetreatForbiddenUnits(bool aDestinationFlag);
	// Infantry moving out of a forbidden circle sprints, squad by squad.
	void PrivSprintOutOfDanger();
	// Units attacking a known target use their offensive ability when it
	// is ready and worth it.
	void PrivUseOffensiveAbilities();
};
