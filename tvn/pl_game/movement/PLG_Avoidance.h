// Keeps moving ground units from driving into each other. Once per
// simulation step, before the units' own update, PLG_Avoidance looks up to
// one second ahead at four horizon times a quarter of a second apart: at
// each it has every unit's mover predict where the unit will be, the solver
// (PLG_AvoidanceSolver) finds the pairs whose predicted bodies would touch
// and which unit of a pair yields, and the yielding unit slows down (the
// later the contact, the less: factor 0, 0, 0.3 and 0.6 of its speed; 0
// brakes) for a random 0.25 to 0.75 s, or steers round a hull made of the
// blocker and the standing units next to it (a detour of its path handler),
// or, when no detour can be built, brakes and turns toward its waypoint. A
// unit handled at one horizon is not handled again in the same step.
// Units held (braking or forced to turn) for too long behind held units or
// among standing ones are left out of the tests for a while, so that jams
// dissolve. Helicopters never take part.
//
// Switches: "noavoidance" turns the whole step off, "avoidance_debug" draws
// the units and the predictions (QC_CommandLine, read at construction).
// Settings from the game data, block "myPlayState.myAvoidanceInfo":
// "myMoveDelayTransitive" (held behind held units, default 5 s),
// "myMoveDelayNormal" (held among standing units, default 30 s) and
// "myAvoidanceStoppedTime" (how long a released unit stays out, default 5
// s); when the block exists a missing member reads 0.
//
// Unit categories as "myUnitCategory" names them: 0 infantry, 1 vehicles,
// 2 tanks, 3 helicopters (and any unknown name). One avoidance per match,
// owned by the game; what outlasts a step lives in the movers and path
// handlers (blocker id, release time, avoidable flag, slow-downs, forced
// turns, detours). Simulation thread only.
//
// Persistence: type "PLG_Avoidance" (instance 1) stores the four horizon
// times as time members "myHorizonTime0" to "myHorizonTime3", so that a
// loaded match looks ahead at the same moments as the match that never
// stopped. The units' predictions are the movers' (their predicted
// handlers keep their rings from step to step and save them), so that a
// horizon predicted in one step is not simulated again in the next.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_AABBHull2f.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Mover;
class PLG_Unit;
class PLG_UnitContainer;
struct PLG_PredictedState;

class PLG_AvoidanceSolver
{
public:
	enum : s32
	{
		MAX_UNITS = 512,
		NONE = -1,
	};

	explicit PLG_AvoidanceSolver(PLG_UnitContainer& aUnits);
	PLG_AvoidanceSolver(const PLG_AvoidanceSolver&) = delete;
	PLG_AvoidanceSolver& operator=(const PLG_AvoidanceSolver&) = delete;

	// Fills both tables from the units' present predicted states (the unit
	// container's PredictAllUnits ran before); true when an entry was set.
	bool Solve();
	s32 GetSlowDownFor(s32 aUnitId) const { return PrivEntry(mySlowDown, aUnitId); }
	s32 GetSteerAroundFor(s32 aUnitId) const { return PrivEntry(mySteerAround, aUnitId); }
	bool HasSlowDownFor(s32 aUnitId) const { return GetSlowDownFor(aUnitId) != NONE; }
	bool HasSteerAroundFor(s32 aUnitId) const { return GetSteerAroundFor(aUnitId) != NONE; }

	// The pair rules: a would run into b; a slows down for b; a steers round
	// b (see the source for each rule).
	bool IsInConflict(s32 anA, s32 aB);
	bool ShouldSlowDown(s32 anA, s32 aB);
	bool ShouldSteerAround(s32 anA, s32 aB);

	// Each unit is two points on its heading, half its radius before and
	// behind its position; two units touch when a point of one lies closer
	// than half the sum of the radii to a point of the other (horizontal).
	[[nodiscard]] static bool CirclesOverlap(const QC_Vector3f& aPositionA, f32 aHeadingA, f32 aRadiusA, const QC_Vector3f& aPositionB, f32 aHeadingB,
		f32 aRadiusB);

private:
	// A unit's two body points (see CirclesOverlap).
	struct BodyPoints
	{
		QC_Vector3f myPoints[2];
	};

	static s32 PrivEntry(const s32* aTable, s32 aUnitId) { return aUnitId >= 0 && aUnitId < MAX_UNITS ? aTable[aUnitId] : NONE; }
	static bool PrivPointsOverlap(const BodyPoints& aA, f32 aRadiusA, const BodyPoints& aB, f32 aRadiusB);
	// The unit's body points where it stands now and at its predicted state,
	// whether it sits inside a container, and whether it may be avoided.
	// Nothing of a unit changes while Solve runs (the first question of its
	// mover may make it avoidable again once its release time is past; the
	// answer stays the same after), so there each is made once per unit and
	// kept to the end of the pass; outside Solve each is made afresh, in
	// scratch entry aScratch (0 or 1: one for each unit of a pair).
	const BodyPoints& PrivPointsNow(const PLG_Unit& aUnit, f32 aRadius, s32 aScratch);
	const BodyPoints& PrivPointsPredicted(const PLG_Unit& aUnit, f32 aRadius, s32 aScratch);
	// What both of them do: the points at aPosition and aHeading, kept in
	// someKept (marked in somePasses) or made in scratch entry aScratch.
	const BodyPoints& PrivPoints(BodyPoints* someKept, u32* somePasses, s32 aScratch, const PLG_Unit& aUnit, const QC_Vector3f& aPosition,
		f32 aHeading, f32 aRadius);
	bool PrivIsContained(const PLG_Unit& aUnit);
	bool PrivIsAvoidable(const PLG_Unit& aUnit, PLG_Mover& aMover);
	// What both of them do: anAsk()'s answer, kept in someAnswers (marked in
	// somePasses) during a pass.
	template <typename Ask>
	bool PrivKeptAnswer(u32* somePasses, bool* someAnswers, const PLG_Unit& aUnit, Ask&& anAsk);

	PLG_UnitContainer& myUnits;
	QC_GrowingArray<const PLG_PredictedState*> myNeighbours;
	s32 mySlowDown[MAX_UNITS];
	s32 mySteerAround[MAX_UNITS];
	// The pass that the kept values below belong to; 0 outside Solve.
	u32 myPass = 0;
	u32 myLastPass = 0;
	u32 myNowPasses[MAX_UNITS] = {};
	u32 myPredictedPasses[MAX_UNITS] = {};
	u32 myContainedPasses[MAX_UNITS] = {};
	u32 myAvoidablePasses[MAX_UNITS] = {};
	BodyPoints myNow[MAX_UNITS];
	BodyPoints myPredicted[MAX_UNITS];
	bool myContainedFlags[MAX_UNITS] = {};
	bool myAvoidableFlags[MAX_UNITS] = {};
	BodyPoints myScratch[4];
};

class PLG_Avoidance : public PLCO_Persistent<PLG_Avoidance>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Avoidance";
	static constexpr f32 ourHorizonStep = 0.25f;

	// Reads the switches and the settings; the horizons start a quarter of a
	// second from the present game time.
	explicit PLG_Avoidance(PLG_UnitContainer& aUnits);
	~PLG_Avoidance() override;
	PLG_Avoidance(const PLG_Avoidance&) = delete;
	PLG_Avoidance& operator=(const PLG_Avoidance&) = delete;

	// The step (nothing when switched off).
	void Update();

	bool IsEnabled() const { return myEnabledFlag; }
	f32 GetTransitiveDelay() const { return myTransitiveDelay; }
	f32 GetNormalDelay() const { return myNormalDelay; }
	f32 GetStoppedTime() const { return myStoppedTime; }
	f32 GetHorizon(s32 anIndex) const { return myHorizons[anIndex]; }
	PLG_AvoidanceSolver& GetSolver() { return *mySolver; }

	// The parts of the step (see the source).
	void YieldTo(PLG_Unit& aUnit, s32 aBlockerId, f32 aFactor);
	void SteerAround(PLG_Unit& aUnit, f32 aTime, PLG_Unit& aBlocker);
	// A new hull (owned by the caller) of the boxes of the unit's blocker
	// and the standing units touching them; null when there is none.
	[[nodiscard]] QC_AABBHull2f* BuildObstacleHull(PLG_Unit& aUnit, f32 aTime);
	bool IsStandingObstacle(PLG_Unit& aUnit, PLG_Unit& anOther);
	void ReleaseStuckUnits();
	bool IsStuckBehindHeldUnits(PLG_Unit& aUnit);
	bool IsStuckAmongStandingUnits(PLG_Unit& aUnit);

private:
	void PrivPass(f32 aTime, f32 aFactor, u32 aDebugColour);
	void PrivAdvanceHorizons();
	void PrivDrawUnits() const;
	void PrivDrawPredictions(u32 aColour) const;
	void PrivAddUnitBoxes(QC_AABBHull2f& aHull, const PLG_PredictedState& aState, f32 aHalfSize);
	bool PrivOverlapsHull(const PLG_PredictedState& aState, f32 aHalfSize) const;
	// The unit is on its last leg and anOther stands on its target.
	bool PrivOtherStandsOnTarget(PLG_Unit& aUnit, PLG_Unit& anOther);

	PLG_UnitContainer& myUnits;
	PLG_AvoidanceSolver* mySolver;
	QC_GrowingArray<const PLG_PredictedState*> myNeighbours;
	QC_GrowingArray<PLG_Unit*> myCandidates;
	QC_GrowingArray<s32> myChain;
	// The boxes already in the hull being built.
	QC_GrowingArray<QC_AABBHull2f::Box> myWorkBoxes;
	bool myHandledFlags[PLG_AvoidanceSolver::MAX_UNITS];
	bool myEnabledFlag;
	bool myDebugFlag;
	f32 myTransitiveDelay;
	f32 myNormalDelay;
	f32 myStoppedTime;
	f32 myHorizons[4];
};
