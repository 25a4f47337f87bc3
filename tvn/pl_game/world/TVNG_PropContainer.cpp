/*
 * Turns the mission's prop instance lists into live props and lowers them once craters have been
 * applied. A reload walks the layers in order, sorts each usable instance into plain or blastable,
 * and enters the prop in a cell index with the length of its half extents as radius. Update works
 * through the queued overlays, and a deep enough one queries both indices for props to lower.
 * Sinking always starts from the placement height, so the result depends on the map's present
 * depth and not on earlier moves.
 */
#include "TVNG_PropContainer.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_BlastableProp.h"
#include "TVNG_Prop.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"

namespace
{
	// Map cells are 3 world units a side.
	constexpr f32 locCellSize = 3.0f;
	// Overlays deeper than this (a signed byte of map offset) move props.
	constexpr s8 locShallowestSinking = -16;
	// The blastables' debug spheres are this much larger than their radius.
	constexpr f32 locDebugRadiusMargin = 1.0f;

	f32 locLength(const QC_Vector3f& aVector)
	{
		return aVector.Length();
	}

	// Left squared, so the caller has to compare it with a squared reach.
	f32 locPlanarDistance2(const QC_Vector3f& aFrom, f32 anX, f32 aZ)
	{
		const f32 dx = aFrom.x - anX;
		const f32 dz = aFrom.z - aZ;
		return dx * dx + dz * dz;
	}

	// The new height of a prop placed at anInitialHeight over ground sunk by
	// aDepth; true when it differs enough from aCurrent to move the prop.
	bool locSinks(f32 anInitialHeight, f32 aDepth, f32 aCurrent, f32& aNewHeight)
	{
		// Taken from the placement height, so craters do not add up twice. A prop placed at 20
		// over a depth of 0.2 would go to 19.8 and stays; when the depth grows to 0.3 the change
		// is -0.3 and it moves to 19.7.
		aNewHeight = anInitialHeight - aDepth;
		const f32 change = aNewHeight - aCurrent;
		return change >= TVNG_PropContainer::ourMinHeightChange || change <= -TVNG_PropContainer::ourMinHeightChange;
	}
}

TVNG_PropContainer::TVNG_PropContainer(const PLCO_MissionInfo& aMission, const TVNO_PropTypeSet& aTypes, PLG_ObjectGrid* aGrid)
	: myMission(aMission)
	, myTypes(aTypes)
	, myGrid(aGrid)
	, myBlastableGrid(QC_Vector3f(PLG_PropObjectGrid::ourMin, 0.0f, PLG_PropObjectGrid::ourMin),
		  QC_Vector3f(PLG_PropObjectGrid::ourMax, 0.0f, PLG_PropObjectGrid::ourMax), 48)
{
	(void)myProps.Init(256, 128);
	(void)myBlastableProps.Init(256, 128);
	(void)myGroundOverlays.Init(4, 8);
	(void)myPropResult.Init(32, 32);
	(void)myBlastableResult.Init(32, 32);
	myPropCells.Init();
	myBlastableCells.Init();
}

TVNG_PropContainer::~TVNG_PropContainer()
{
	// Plain props are taken out of the match's grid here, so a grid that was passed in must
	// outlive this container.
	PrivDeletePlainProps();
	for (s32 i = myBlastableProps.Count() - 1; i >= 0; --i)
	{
		// Unlinked before the delete, so that the grid never holds a pointer to a freed prop.
		myBlastableGrid.Remove(myBlastableProps[i]);
		delete myBlastableProps[i];
	}
	myBlastableProps.Clear();
	myBlastableCells.Clear();
	for (PLCO_MapOverlay* overlay : myGroundOverlays)
		overlay->Release();
	myGroundOverlays.Clear();
}

bool TVNG_PropContainer::Init()
{
	if (!ReloadProps())
		return false;
	QC_LOG("%d props from a set of %d different types created successfully.", myProps.Count(), myTypes.GetCount());
	return true;
}

void TVNG_PropContainer::PrivDeletePlainProps()
{
	for (s32 i = myProps.Count() - 1; i >= 0; --i)
	{
		if (myGrid)
			myGrid->Remove(myProps[i]);
		delete myProps[i];
	}
	(void)myProps.SetSize(0);
	myPropCells.Clear();
}

bool TVNG_PropContainer::ReloadProps()
{
	PrivDeletePlainProps();
	// The walk below enters existing blastables again, so their old entries have to go first.
	myBlastableCells.Clear();
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		// A failing layer ends the load at once; the props made up to then stay listed.
		if (!PrivWalkInstances(myMission.GetPropInstances(layer)))
			return false;
	}
	return true;
}

bool TVNG_PropContainer::PrivWalkInstances(const Ice* anInstances)
{
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		// A missing type name or slot file costs only this instance, while a name without type
		// data below fails the whole load.
		if (!typeName || !typeName[0])
		{
			QC_ERROR("Couldn't find myType from a TvnedPropInstance");
			continue;
		}
		const Ice* typeData = myMission.GetPropTypeByHash(QC_HashString(typeName));
		if (!typeData)
		{
			QC_ERROR("TVNG_PropContainer::Init(): failed to find building type data '%s'", typeName);
			return false;
		}
		const char* slotFile = Ice::GetMemberValue(typeData, "mySlotFile", Ice::FAIL_SILENT);
		if (!slotFile)
		{
			QC_ERROR("No mySlotFile in type: %s", typeName);
			continue;
		}
		// An absent slot file was an error above; an empty one is the normal case for a prop, so
		// the two are tested apart.
		if (slotFile[0])
			continue;
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(instance, position, degrees);
		// A place outside the playfield and a type missing from the set both end as null and are
		// skipped without a log line.
		TVNO_PropType* type = myMission.IsInsidePlayfield(position) ? myTypes.FindType(Ice::GetName(typeData)) : nullptr;
		if (!type)
			continue;
		// Blastable is tested first because a type that is also destroyable must still get its
		// object here.
		if (type->IsBlastable())
			PrivAddBlastable(*type, Ice::GetName(instance), position);
		else if (!type->IsDestroyable())
			PrivAddPlain(*type, Ice::GetName(instance), position, degrees);
	}
	return true;
}

void TVNG_PropContainer::PrivAddBlastable(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition)
{
	// A reload keeps the blastable props made before (their damage stays):
	// only their cell index entry is made again.
	TVNG_BlastableProp* prop = nullptr;
	// Stops at the first match. Object ids identify props, so a second instance with an id already
	// listed makes no new object, even within one load.
	for (s32 i = 0; i < myBlastableProps.Count() && !prop; ++i)
		prop = myBlastableProps[i]->GetObjectId() == anObjectId ? myBlastableProps[i] : nullptr;
	if (!prop)
	{
		prop = new TVNG_BlastableProp(aType, anObjectId, aPosition);
		// The list comes before the grid: when it is full, the prop can be deleted without having
		// to be unlinked anywhere.
		if (!myBlastableProps.Add(prop))
		{
			QC_ERROR("TVNG_PropContainer::Init(): no room for a blastable prop");
			delete prop;
			return;
		}
		myBlastableGrid.Add(prop);
	}
	// Read from the prop and not from the instance, since a prop kept from an earlier load may
	// have sunk in the meantime.
	const QC_Vector3f& position = *prop->GetPosition();
	(void)myBlastableCells.Insert(prop, position.x, position.y, position.z, locLength(aType.GetBoundingHalfExtents()));
}

void TVNG_PropContainer::PrivAddPlain(TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& aDegrees)
{
	TVNO_CollisionObject* shape = TVNG_GameObject_Static::PropTypeShape(aType);
	TVNG_Prop* prop = new TVNG_Prop(shape, aType, anObjectId, aPosition, TVNG_GameObject_Static::OrientationFromDegrees(aDegrees));
	if (!myProps.Add(prop))
	{
		QC_ERROR("TVNG_PropContainer::Init(): no room for a prop");
		delete prop;
		return;
	}
	if (myGrid)
		myGrid->Add(prop);
	(void)myPropCells.Insert(prop, aPosition.x, aPosition.y, aPosition.z, locLength(aType.GetBoundingHalfExtents()));
}

void TVNG_PropContainer::AddGroundOverlay(PLCO_MapOverlay* anOverlay)
{
	if (!anOverlay)
		return;
	// Taken before the overlay is listed, so each listed overlay holds its reference; a failed Add
	// gives it back.
	anOverlay->AddReference();
	if (!myGroundOverlays.Add(anOverlay))
	{
		QC_ERROR("TVNG_PropContainer::AddGroundOverlay(): no room for the overlay");
		anOverlay->Release();
	}
}

void TVNG_PropContainer::Update()
{
	// The index moves on only past an overlay that stays. After a removal the next one has slid
	// into place i and is looked at there.
	for (s32 i = 0; i < myGroundOverlays.Count();)
	{
		PLCO_MapOverlay* overlay = myGroundOverlays[i];
		// The map never applies a negligible overlay, so it never finishes:
		// it is dropped at once rather than kept for the whole match.
		if (!overlay->myFinishedFlag && !overlay->myNegligibleFlag)
		{
			++i;
			continue;
		}
		if (overlay->myFinishedFlag && overlay->myDeepestOffset <= locShallowestSinking)
			PrivSink(*overlay);
		// Shifts the rest down instead of moving the last one in, which keeps the overlays in the
		// order they were handed over.
		for (s32 k = i + 1; k < myGroundOverlays.Count(); ++k)
			myGroundOverlays[k - 1] = myGroundOverlays[k];
		(void)myGroundOverlays.SetSize(myGroundOverlays.Count() - 1);
		// Comes last, because PrivSink reads the overlay and this may be the final reference.
		overlay->Release();
	}
}

void TVNG_PropContainer::PrivSink(const PLCO_MapOverlay& anOverlay)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map nothing sinks, yet Update still lets the overlay go.
	if (!map)
		return;
	// Cells become world units: first column 20 and width 10 give cell 25, so x is 75, and the
	// radius below is 10 * 1.5 = 15. The halving is in whole cells, so a width of 9 adds 4.
	const f32 centreX = f32(anOverlay.myWidth / 2 + anOverlay.myFirstColumn) * locCellSize;
	const f32 centreZ = f32(anOverlay.myHeight / 2 + anOverlay.myFirstRow) * locCellSize;
	const f32 radius = f32(anOverlay.myWidth) * (locCellSize * 0.5f);
	// First and last cells, both inclusive: column 20 with width 10 ends at 29.
	const s32 rect[4] = {anOverlay.myFirstColumn, anOverlay.myFirstRow, anOverlay.myFirstColumn + anOverlay.myWidth - 1,
		anOverlay.myFirstRow + anOverlay.myHeight - 1};
	// A prop whose reach (the length of its half extents) touches the
	// crater takes the ground's depth under it.
	const auto sink = [&](auto& aProp, const TVNO_CollisionInstance* aShape) {
		const QC_Vector3f halfExtents = aProp.GetHalfExtents();
		const f32 reach = locLength(halfExtents);
		QC_Vector3f position = *aProp.GetPosition();
		// With reach 2 and radius 15 a prop 16 away passes (256 against 289), and one at 17 or
		// more stays. The negated test also leaves a prop alone when its distance is not a number.
		if (aProp.GetType().DoesNotMoveDown() || !((reach + radius) * (reach + radius) > locPlanarDistance2(position, centreX, centreZ)))
			return;
		// The shape is passed on only when the half extents are not all zero; otherwise the depth
		// is asked for with position and reach alone.
		const bool shapedFlag = aShape && (halfExtents.x != 0.0f || halfExtents.y != 0.0f || halfExtents.z != 0.0f);
		const f32 depth = map->GetDeformationDepth(position, reach, rect, shapedFlag ? aShape : nullptr);
		// position.y goes in by value as the current height and by reference as the result, so it
		// is overwritten even when the answer is false; the prop itself changes only on true.
		if (locSinks(aProp.GetInitialHeight(), depth, position.y, position.y))
		{
			// Stored only together with a move, so it stays the depth that the prop's present
			// height was made from.
			aProp.SetGroundDepth(depth);
			aProp.SetPosition(position);
		}
	};
	// Only PrivAddBlastable fills this index and only PrivAddPlain fills the other, which is what
	// makes the two static_casts below valid.
	myBlastableCells.Query(myBlastableResult, centreX, centreZ, radius);
	for (TVNO_GameObject* object : myBlastableResult)
		sink(*static_cast<TVNG_BlastableProp*>(object), nullptr);
	myPropCells.Query(myPropResult, centreX, centreZ, radius);
	for (TVNO_GameObject* object : myPropResult)
	{
		TVNG_Prop& prop = *static_cast<TVNG_Prop*>(object);
		sink(prop, &prop.GetCollision());
	}
}

void TVNG_PropContainer::DebugDraw() const
{
	for (const TVNG_Prop* prop : myProps)
		TVNG_GameObject_Static::DrawDebugSphere(*prop->GetPosition(), prop->GetRadius());
	for (const TVNG_BlastableProp* prop : myBlastableProps)
	{
		// Both values are held at 1 or more, so the division is always defined; health 0 of 100
		// draws as 1 of 100.
		const s32 health = prop->GetHealth() > 1 ? prop->GetHealth() : 1;
		const s32 maximum = prop->GetMaxHealth() > 1 ? prop->GetMaxHealth() : 1;
		const f32 fraction = f32(health) / f32(maximum);
		// Half health gives 127 here and 128 in the byte above, so the colour is 0x80807F00.
		const u32 green = u32((fraction > 1.0f ? 1.0f : fraction) * 255.0f);
		TVNG_GameObject_Static::DrawDebugSphere(*prop->GetPosition(), prop->GetRadius() + locDebugRadiusMargin,
			0x80000000u | ((255u - green) << 16) | (green << 8));
	}
}
