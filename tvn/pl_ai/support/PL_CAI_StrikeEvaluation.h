// What an offensive support-weapon strike would achieve and where exactly
// to aim it: the expected damage value of a weapon on a set of units, and
// the placement searches built on it (a circle at a point, a circle at the
// predicted centre of a moving group, a line strip through or along a
// group). The offensive support-weapon manager builds one evaluation per
// question from the weapon's record and the commander data's enemies
// (visible, then remembered) and friends (the teammates' fortifications).
//
// Units: world units on the ground plane (x, z); headings in radians, used
// as (sin, cos); speeds in world units per second; times in seconds. A
// unit's predicted position after t seconds is its position + (sin, cos) of
// its heading x speed x t. The invalid position is (-1, -1).
//
// Strip: a point q lies in the strip of centre c, unit direction d,
// half-length L and width w when, with v = q - c, |v.d| < L and the
// distance of q from the centre line is below w / 2 (both strict; a zero
// direction holds nothing).
//
// The direct-damage chance and the random line direction draw from the
// game's seeded generator (QC_Random), so an evaluation is part of the
// match. An evaluation borrows its unit lists for its own lifetime; it
// keeps no state between calls. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"

#include <vector>

// One unit as a strike sees it.
struct PL_CAI_StrikeUnit
{
	u16 myId = 0;
	QC_Vector2f myPosition;
	// Radians.
	f32 myHeading = 0.0f;
	f32 mySpeed = 0.0f;
	s32 myHealth = 0;
	// The unit type's top armour.
	s32 myTopArmor = 0;
	// The unit's combat strength (its value when destroyed).
	f32 myValue = 0.0f;

	QC_Vector2f GetPredictedPosition(f32 aSeconds) const;
	// (sin, cos) of the heading.
	QC_Vector2f GetDirection() const;
};

// The values of a support weapon a strike reads.
struct PL_CAI_StrikeWeapon
{
	struct Payload
	{
		f32 myArmorPiercing = 0.0f;
		s32 myDamage = 0;
		// 0 marks direct damage.
		f32 myBlastRadius = 0.0f;
	};

	f32 myRadius = 0.0f;
	// The largest payload blast radius when it exceeds the radius, else 0.
	f32 myLargestBlastRadius = 0.0f;
	// Seconds from the order to the impact.
	f32 myDelay = 0.0f;
	// Line weapons only (a circular weapon has length 0).
	f32 myStrikeLength = 0.0f;
	f32 myStrikeWidth = 0.0f;
	f32 myBlastEfficiency = 0.0f;
	f32 myDirectEfficiency = 0.0f;
	std::vector<Payload> myPayloads;

	bool IsLine() const { return myStrikeLength > 0.0f; }
	// max(radius, largest blast radius, 2): what a circular strike covers.
	f32 GetCircleReach() const;
};

class PL_CAI_StrikeEvaluation
{
public:
	typedef std::vector<const PL_CAI_StrikeUnit*> UnitList;

	static constexpr f32 ourInvalid = -1.0f;

	PL_CAI_StrikeEvaluation(const PL_CAI_StrikeWeapon& aWeapon, const std::vector<PL_CAI_StrikeUnit>& someEnemies,
		const std::vector<PL_CAI_StrikeUnit>& someFriends);

	// Destroyed units count their whole value, damaged ones 0.8 x their
	// value x the share of health lost. A unit starting with no health
	// counts as destroyed.
	f32 EstimateDamageValue(const UnitList& someUnits) const;
	// The invalid position for an empty set or one whose values sum to 0.
	static QC_Vector2f ValueWeightedCentre(const UnitList& someUnits);
	static QC_Vector2f PredictedValueWeightedCentre(const UnitList& someUnits, f32 aSeconds);
	// The units of someUnits inside the strip, tested at their predicted
	// positions when aPredictSeconds > 0, else where they stand.
	static UnitList CollectInStrip(const UnitList& someUnits, const QC_Vector2f& aCentre, const QC_Vector2f& aDirection, f32 aHalfLength,
		f32 aWidth, f32 aPredictSeconds);
	// The enemies (friends) whose distance from aPoint is below aRadius.
	UnitList CollectEnemies(const QC_Vector2f& aPoint, f32 aRadius) const;
	UnitList CollectFriends(const QC_Vector2f& aPoint, f32 aRadius) const;
	// Enemies' damage value less twice the friends', never below 0.
	f32 GetNetValue(const UnitList& someEnemies, const UnitList& someFriends) const;

	// A circle at aPoint; friends are not counted.
	f32 EvaluateCircleAt(const QC_Vector2f& aPoint) const;
	// A circle at the predicted value-weighted centre of the enemies around
	// aCentre; anAim receives that centre.
	f32 EvaluateCircleAtPredictedCentre(const QC_Vector2f& aCentre, QC_Vector2f& anAim) const;
	// A line strike near A (and B when valid: B.x >= 0). aGroupFlag: a
	// moving group whose predicted centre is aGroupCentre; in point mode a
	// valid aGroupCentre (x >= 0) replaces A as the centre. aStart and
	// aDirection receive the strip's start and unit direction.
	f32 EvaluateLine(const QC_Vector2f& aPointA, const QC_Vector2f& aPointB, QC_Vector2f& aStart, QC_Vector2f& aDirection, bool aGroupFlag,
		const QC_Vector2f& aGroupCentre) const;

private:
	// A strip along aUnit's heading centred on aCentre, its hit enemies
	// given.
	f32 PrivLineAlong(const PL_CAI_StrikeUnit& aUnit, const QC_Vector2f& aCentre, const UnitList& someHit, const UnitList& someFriends,
		QC_Vector2f& aStart, QC_Vector2f& aDirection) const;
	f32 PrivLineGroup(UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
		const QC_Vector2f& aGroupCentre) const;
	f32 PrivLinePoint(const UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
		const QC_Vector2f& aCentre, const QC_Vector2f& aPointA) const;
	f32 PrivLineThrough(const UnitList& someEnemies, const UnitList& someFriends, QC_Vector2f& aStart, QC_Vector2f& aDirection,
		const QC_Vector2f& aPointA, const QC_Vector2f& aPointB) const;

	const PL_CAI_StrikeWeapon& myWeapon;
	const std::vector<PL_CAI_StrikeUnit>& myEnemies;
	const std::vector<PL_CAI_StrikeUnit>& myFriends;
};
