// One cluster of enemy units that a computer player fights as a whole,
// rebuilt by the commander data's analysis every AI step from what the
// bot's team sees (visible enemies, remembered enemies of combat types seen
// within 20 s, assumed enemies): the units (not owned: they are the step's
// unit-list entries), their positions and radii at grouping, the grouping
// distance and a per-step cache of strength, strength-weighted centre and
// radius. Units of one group share one owner team.
//
// Geometry and strength: a unit's rating is its combat strength
// (PL_CAI_CombatRatings::GetStrength). The cache is cleared when the group
// is built (and by the analysis once its members are final); once valid,
// GroupCentre, GroupCircle and GroupStrength answer the stored values for
// the rest of the step even if the units move.
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_GameUnit;
struct PL_CAI_UnitStatistics;

class PL_CAI_EnemyGroup
{
public:
	// One platoon's view of the group, appended by the platoon's threat
	// assessment.
	struct Assessment
	{
		f32 myRatios[3] = {};
		s32 myPlatoonId = -1;
	};
	struct Centre
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
	};
	struct Circle
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
	};
	struct Heading
	{
		f32 mySin = 0.0f;
		f32 myCos = 0.0f;
	};

	// A group started by aSeed at (x, z) with its radius; its id is the
	// next of the match's running group ids.
	PL_CAI_EnemyGroup(const PL_CAI_GameUnit* aSeed, f32 anX, f32 aZ, f32 aSeedRadius, f32 aGroupingDistance, const PL_CAI_UnitStatistics* someStatistics);

	// The position is where the bot knows the unit to be (an assumed
	// enemy's is where it was heard), which the geometry uses.
	void AddUnit(const PL_CAI_GameUnit* aUnit, f32 anX, f32 aZ, f32 aRadius);
	void InvalidateCache() { myCacheValidFlag = false; }

	// The rating-weighted mean of the units' positions; with a total rating
	// of 0 (or no units) the plain mean (no units: the origin).
	Centre GroupCentre();
	// GroupCentre and the largest distance from it to a unit + 8 (0 for no
	// units).
	Circle GroupCircle();
	f32 GroupStrength();
	// aKind: 0 air, 1 ground, 2 infantry.
	f32 GroupStrengthAgainst(s32 aKind) const;
	Heading GroupHeading() const;
	// 0 for no units.
	f32 GroupMeanSpeed() const;
	f32 GroupLargestRange() const;
	// aGroundMap: 512 x 512 bytes of 3-unit cells, top bit the forest
	// (null: false).
	bool GroupHasHoverUnitInForest(const u8* aGroundMap) const;
	bool GroupHasPathType3() const;
	bool GroupIsAllPathType3() const;
	bool GroupSeenRecently(f32 aNow) const;
	bool GroupHasFlaggedUnit(f32 aNow) const;
	// The largest view range of the units' types.
	f32 GroupViewRange() const;

	const std::vector<const PL_CAI_GameUnit*>& GetUnits() const { return myUnits; }
	s32 GetId() const { return myId; }
	f32 GetGroupingDistance() const { return myGroupingDistance; }
	bool IsCacheValid() const { return myCacheValidFlag; }
	// The owner key of the first unit (-1 without units).
	s32 GetOwnerKey() const;

	std::vector<Assessment> myAssessments;
	// Cleared at creation; the enemy-group missions mark a group with it.
	bool myMarkFlag = false;

	// The running group id of the match (reset with the bot container).
	static inline thread_local s32 ourNextId = 0;

private:
	f32 PrivRating(const PL_CAI_GameUnit& aUnit) const;

	std::vector<const PL_CAI_GameUnit*> myUnits;
	std::vector<Centre> myPositions;
	std::vector<f32> myRadii;
	f32 myGroupingDistance = 0.0f;
	s32 myId = 0;
	const PL_CAI_UnitStatistics* myStatistics = nullptr;
	bool myCacheValidFlag = false;
	f32 myStrength = 0.0f;
	Centre myCentre;
	f32 myRadius = 0.0f;
};
