// PLG_Seer: the part of a unit that sees. During each team-visibility
// rebuild (TVNG_LOSAreaList) the seer marks the units its unit sees into
// the visibility set of its unit's team (bit n for unit id n).
//
// From the "Seer" block of the unit type's part list (absent numbers 0):
//   "myViewRange"        view range, world units
//   "myEyeHeight"        added to both ends of the line tests, world units
//   "myPerceptionRange"  inside it everything is seen, world units
//   "myAngleLimit"       view cone, whole angle in degrees; the seer keeps
//                        cos(angle x pi / 360), and 1 when it is absent
//   "myDetectSmoke"      flag
//
// See, for a seer in the open, with V = the unit's view range (GetViewRange
// of the unit) x the weather's view-range factor and P = the perception
// range x the unit state's perception factor, looks at the units within
// max(V, P) that are not inside a container and not yet marked: a unit of
// the seer's team, or when either has no team (0), is marked at once; any
// other is marked when nearer than P (in 3-D, strictly), else when within
// R = V - its stealth (at least 1) and, when the seer's unit has directional
// view on, inside the unit's cone (dot product above the unit's cone
// cosine), and CanSeeTarget agrees. SeeFromInside, for a seer riding in a
// container, marks every unit within P that is not inside a container,
// unless the match has all units disabled.
//
// CanSeeTarget: the segment from the seer unit's collision centre to the
// target's, both raised by the eye height, must miss the terrain and every
// world object (ourObjectLineTest; the match installs its object grid's
// test there, and without one no object blocks).
//
// The weather: the seer reads the factor that ourWeatherViewRangeFactor
// points to when the seer is made (the match's weather record installs
// it; null reads 1).
//
// Owned by its unit; not persistent (it keeps nothing between rebuilds).
// Main thread only.
#pragma once

#include "PLG_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_BitArray;

class PLG_Seer : public PLG_UnitParasite
{
public:
	// Whether a world object blocks the line of sight from aFrom to aTo of
	// aSeer's unit looking at aTarget; the test skips the seer's unit and
	// the building the target is inside.
	typedef bool (*ObjectLineTest)(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, PLG_Unit& aSeer, PLG_Unit& aTarget);
	static ObjectLineTest ourObjectLineTest;
	// The match weather's view-range factor; null: 1.
	static const f32* ourWeatherViewRangeFactor;

	// The registry's factory: null when the block gives no seer.
	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's seer, null when it has none.
	static PLG_Seer* Of(const PLG_Unit& aUnit);

	PLG_Seer(PLG_Unit& aUnit, const Ice* aBlock, const f32* aWeatherViewRangeFactor);
	~PLG_Seer() override = default;

	// Re-reads the unit type's "Seer" block; false (the old values kept)
	// when the type has none.
	[[nodiscard]] bool Reload() override;

	void See(PLCO_BitArray& aSet);
	void SeeFromInside(PLCO_BitArray& aSet);
	bool CanSeeTarget(PLG_Unit& aTarget);

	// The unit's view range without the weather: the view range x the
	// unit's own factor x the type's and the match's experience factors x
	// the unit state's view factor.
	f32 GetUnitViewRange() const;
	// The weather's factor (1 without weather).
	f32 GetWeatherFactor() const { return myWeatherViewRangeFactor ? *myWeatherViewRangeFactor : 1.0f; }
	// The perception range x the unit state's perception factor.
	f32 GetPerceptionRange() const;

	f32 GetViewRange() const { return myViewRange; }
	f32 GetEyeHeight() const { return myEyeHeight; }
	f32 GetViewConeCosine() const { return myViewConeCosine; }
	bool DetectsSmoke() const { return myDetectSmokeFlag; }

	// cos(anAngleLimit x pi / 360), the cone cosine of a whole angle in
	// degrees.
	static f32 ConeCosine(f32 anAngleLimit);

private:
	void PrivRead(const Ice* aBlock);
	// The collision centre of a unit in the world, raised by the eye height.
	QC_Vector3f PrivEye(const PLG_Unit& aUnit) const;

	f32 myViewRange;
	f32 myEyeHeight;
	f32 myPerceptionRange;
	f32 myViewConeCosine;
	const f32* myWeatherViewRangeFactor;
	bool myDetectSmokeFlag;
};
