// TVNG_PropContainer: the props of a match, made from the map's prop
// instances (the single-player, the mission's and the cinematics instance
// data, in that order, each list "myPropInstances" in order):
//   - a type with "myIsBlastableFlag" gives a TVNG_BlastableProp, listed in
//     the container's own object grid (48 x 48 cells) and its blastable
//     cell index; such a type may be destroyable as well (the destroyable
//     container then makes its own object too);
//   - any other type that is not destroyable gives a TVNG_Prop with the
//     type's shape, listed in the match's object grid and the plain cell
//     index;
//   - destroyable types and buildings (a type with a non-empty slot file)
//     are left to their containers; instances outside the playfield are
//     skipped.
// The cell indices are PLG_PropGrid squares over (0, 0) to (1536, 1536).
//
// Sinking ground: craters handed over with AddGroundOverlay lower the
// props under them once the map has applied them (the overlay's finished
// flag), by the map's deformation depth under each prop, unless the type
// says "DONT_MOVE_DOWN" or the change is below 0.25. Only a crater whose
// deepest map offset is -16 or less moves props; each is handled once and
// then let go, and one the map leaves out as negligible is let go at once.
//
// Ownership: the props are the container's; the mission, the prop types and
// the match's object grid are borrowed; every overlay handed over holds one
// reference until it has been handled or the container goes. Main thread
// only.
#pragma once

#include "PLG_ObjectGrid.h"
#include "PLG_PropGrid.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class PLCO_MapOverlay;
class PLCO_MissionInfo;
class TVNG_BlastableProp;
class TVNG_Prop;
class TVNO_PropType;
class TVNO_PropTypeSet;

class TVNG_PropContainer
{
public:
	// The smallest change of height (world units) that moves a prop.
	static constexpr f32 ourMinHeightChange = 0.25f;

	// aGrid: the match's object grid for the plain props (null: none).
	TVNG_PropContainer(const PLCO_MissionInfo& aMission, const TVNO_PropTypeSet& aTypes, PLG_ObjectGrid* aGrid);
	~TVNG_PropContainer();
	TVNG_PropContainer(const TVNG_PropContainer&) = delete;
	TVNG_PropContainer& operator=(const TVNG_PropContainer&) = delete;

	// ReloadProps; false (logged) when an instance names an unknown type.
	bool Init();
	// Makes the plain props again (the blastable props made before stay)
	// and the blastable props not made yet.
	bool ReloadProps();
	// Takes a reference on anOverlay and keeps it until it is handled.
	void AddGroundOverlay(PLCO_MapOverlay* anOverlay);
	// Handles the overlays the map has finished, in order.
	void Update();
	void DebugDraw() const;

	s32 GetPropCount() const { return myProps.Count(); }
	TVNG_Prop* GetProp(s32 anIndex) const { return myProps[anIndex]; }
	s32 GetBlastablePropCount() const { return myBlastableProps.Count(); }
	TVNG_BlastableProp* GetBlastableProp(s32 anIndex) const { return myBlastableProps[anIndex]; }
	s32 GetGroundOverlayCount() const { return myGroundOverlays.Count(); }
	// The blastable props by area, for blasts (its queries reach them).
	PLG_PropObjectGrid& GetBlastableGrid() { return myBlastableGrid; }

private:
	bool PrivWalkInstances(const Ice* anInstances);
	void PrivAddBlastable(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition);
	void PrivAddPlain(TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& aDegrees);
	void PrivDeletePlainProps();
	void PrivSink(const PLCO_MapOverlay& anOverlay);

	const PLCO_MissionInfo& myMission;
	const TVNO_PropTypeSet& myTypes;
	PLG_ObjectGrid* myGrid;
	QC_GrowingArray<TVNG_Prop*> myProps;
	QC_GrowingArray<TVNG_BlastableProp*> myBlastableProps;
	PLG_PropObjectGrid myBlastableGrid;
	PLG_PropGrid myPropCells;
	PLG_PropGrid myBlastableCells;
	QC_GrowingArray<PLCO_MapOverlay*> myGroundOverlays;
	PLG_PropGrid::ObjectList myPropResult;
	PLG_PropGrid::ObjectList myBlastableResult;
};
