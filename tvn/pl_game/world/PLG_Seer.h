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
// target's, both raised by the eye height, must miss the terrain (the map's
// height field) and every object of the match's object grid, the seer's own
// unit left out (its line-test switch is raised for the test). Without a
// map or grid nothing of it blocks. The ground the target stands on does
// not hide it: a segment from eye height 0 to a unit's feet touches the
// height field at its very end, and only a hit short of the end blocks
// (GroundHidesEnd, which the shooters' line of fire uses too).
//
// The weather: the seer keeps the match's weather record (PLG_Weather) from
// the infest step and reads its view-range factor at every look; without a
// match the factor is 1.
//
// Owned by its unit; not persistent (it keeps nothing between rebuilds).
// Main thread only.
#pragma once

#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_BitArray;
class PLCO_Map;
class PLG_Weather;

class PLG_Seer : public PLG_UnitParasite, public PLG_SeerPart
{
public:
	// The registry's factory: null when the block gives no seer.
	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's seer, null when it has none.
	static PLG_Seer* Of(const PLG_Unit& aUnit);

	// aWeather (borrowed; null: factor 1) outlives the seer.
	PLG_Seer(PLG_Unit& aUnit, const Ice* aBlock, const PLG_Weather* aWeather);
	// A smoke-detecting seer stops observing the support markers.
	~PLG_Seer() override;

	// Re-reads the unit type's "Seer" block; false (the old values kept)
	// when the type has none.
	[[nodiscard]] bool Reload() override;

	void See(PLCO_BitArray& aSet);
	void SeeFromInside(PLCO_BitArray& aSet);
	bool CanSeeTarget(PLG_Unit& aTarget);

	// The unit's view range without the weather: the view range x the
	// unit's own factor x the type's and the match's experience factors x
	// the unit state's view factor.
	f32 GetUnitViewRange() const override;
	// The weather's factor (1 without weather).
	f32 GetWeatherFactor() const;
	// The perception range x the unit state's perception factor.
	f32 GetPerceptionRange() const;

	f32 GetViewRange() const { return myViewRange; }
	f32 GetEyeHeight() const { return myEyeHeight; }
	f32 GetViewConeCosine() const { return myViewConeCosine; }
	bool DetectsSmoke() const { return myDetectSmokeFlag; }

	// cos(anAngleLimit x pi / 360), the cone cosine of a whole angle in
	// degrees.
	static f32 ConeCosine(f32 anAngleLimit);
	// Whether aMap's height field (null: none) hides aTo from aFrom: the
	// first hit of the segment lies short of aTo by more than
	// ourGroundEndTolerance, so the ground at the end point itself does not
	// count.
	static bool GroundHidesEnd(const PLCO_Map* aMap, const QC_Vector3f& aFrom, const QC_Vector3f& aTo);
	static constexpr f32 ourGroundEndTolerance = 0.1f;

private:
	void PrivRead(const Ice* aBlock);
	// The collision centre of a unit in the world, raised by the eye height.
	QC_Vector3f PrivEye(const PLG_Unit& aUnit) const;

	f32 myViewRange;
	f32 myEyeHeight;
	f32 myPerceptionRange;
	f32 myViewConeCosine;
	const PLG_Weather* myWeather;
	// See's list of the units in range not yet in the set (the line tests
	// run once the grid visit is over), kept so that a look allocates
	// nothing.
	QC_GrowingArray<PLG_Unit*> myFound;
	bool myDetectSmokeFlag;
};
