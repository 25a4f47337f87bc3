/*
 * Turns the pathing boxes of a ruin's physics file into two ground hulls when the object is built,
 * and applies them to the navigation meshes when it is destroyed. PrivBuildHulls fills the hulls
 * and the kill rectangle once, and OnDestroyed later only reads them. The static functions between
 * them keep no state: they pick the file, find its description, project each box to the ground and
 * sort the footprints by the cutting flag.
 */
#include "TVNG_GameObject_Destroyable_Path.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "TVNG_NavMeshManager.h"
#include "TVNO_Hull.h"
#include "TVNO_PathingHull.h"
#include "TVNO_PropType.h"

#include <cmath>

// The type is kept by reference and has to outlive the object. While the base constructor runs, a
// virtual call does not reach this class's OnDestroyed, and the hulls do not exist yet.
TVNG_GameObject_Destroyable_Path::TVNG_GameObject_Destroyable_Path(const QC_Vector3f& aPosition, const QC_Vector3f& anAngles,
	const TVNO_PropType& aType, u32 anObjectId, TVNO_CollisionObject* aShape, u32 anInstanceId, bool aLoadNowFlag)
	: TVNG_GameObject_Destroyable(aShape, aType.GetArmor(), aType.GetHealth(), aType.GetHealth(), aPosition, anAngles, anObjectId, anInstanceId,
		  aLoadNowFlag)
	, myPropType(aType)
	, myPathObjectId(anObjectId)
	, myBlockingHull(nullptr)
	, myOpeningHull(nullptr)
	, myBoundsMin(aPosition)
	, myBoundsMax(aPosition)
{
	// Runs in the body because it reads the position and heading that the base class has set by
	// then.
	PrivBuildHulls();
}

TVNG_GameObject_Destroyable_Path::~TVNG_GameObject_Destroyable_Path()
{
	delete myBlockingHull;
	delete myOpeningHull;
}

TVNG_GameObject_Destroyable_Path::HullResult TVNG_GameObject_Destroyable_Path::BuildDeathHulls(const TVNO_PropType& aType,
	const QC_Vector3f& aPosition, f32 aHeading, TVNO_Hull*& aBlockingHull, TVNO_Hull*& anOpeningHull)
{
	aBlockingHull = nullptr;
	anOpeningHull = nullptr;
	const Ice* effects = aType.GetDeathEffects();
	const Ice* effect = Ice::GetNumMembers(effects, true) > 0 ? Ice::GetMemberAtIndex(effects, 0) : nullptr;
	const char* physFile = effect ? Ice::GetMemberValue(effect, "myPhysFile", Ice::FAIL_SILENT) : nullptr;
	// Without the flag no file is read, and both hulls stay null.
	if (!aType.DeathAffectsPathFinding())
		return HULLS_NONE;
	return BuildFileHulls(physFile, aPosition, aHeading, aBlockingHull, anOpeningHull);
}

const Ice* TVNG_GameObject_Destroyable_Path::PhysicsDescriptionOf(const Ice* aRoot)
{
	// A null root, or one with neither rigid bodies nor members, comes back unchanged, so the
	// caller must still expect a node without a description.
	if (!aRoot || Ice::GetMember(aRoot, "myRigidBodies", Ice::FAIL_SILENT))
		return aRoot;
	return Ice::GetNumMembers(aRoot, true) > 0 ? Ice::GetMemberAtIndex(aRoot, 0) : aRoot;
}

void TVNG_GameObject_Destroyable_Path::BoxFootprintCorners(const TVNO_PathingHull::Box& aBox, const QC_Vector3f& aPosition, f32 aHeading,
	QC_Vector2f (&someCorners)[4])
{
	const f32 cosine = std::cos(aHeading);
	const f32 sine = std::sin(aHeading);
	// Rows 0 and 2 are the box's first and third axes; only their x and z parts count on the
	// ground. In the 2D vectors y carries the world z.
	const QC_Vector3f a = aBox.myRotation.GetRow(0);
	const QC_Vector3f d = aBox.myRotation.GetRow(2);
	const f32 ex = aBox.myHalfExtents.x;
	const f32 ez = aBox.myHalfExtents.z;
	const QC_Vector2f across(ex * a.x, ex * a.z);
	const QC_Vector2f along(ez * d.x, ez * d.z);
	const QC_Vector2f centre(aBox.myPosition.x, aBox.myPosition.z);
	// The order runs around the box: half extents 2 and 1 on unturned axes about the origin give
	// (-2,-1), (2,-1), (2,1), (-2,1).
	const QC_Vector2f corners[4] = {
		QC_Vector2f(centre.x - (across.x + along.x), centre.y - (across.y + along.y)),
		QC_Vector2f(centre.x + across.x - along.x, centre.y + across.y - along.y),
		QC_Vector2f(centre.x + (across.x + along.x), centre.y + (across.y + along.y)),
		QC_Vector2f(centre.x - across.x + along.x, centre.y - across.y + along.y),
	};
	for (s32 i = 0; i < 4; ++i)
	{
		// Turned about the object's origin first, then moved. With heading pi/2, corner (2, 0)
		// becomes (0, -2), and position (10, 20) brings it to (10, 18).
		const f32 x = corners[i].x * cosine + corners[i].y * sine;
		const f32 z = corners[i].y * cosine - corners[i].x * sine;
		someCorners[i] = QC_Vector2f(x + aPosition.x, z + aPosition.z);
	}
}

void TVNG_GameObject_Destroyable_Path::AddBoxFootprint(const TVNO_PathingHull::Box& aBox, const QC_Vector3f& aPosition, f32 aHeading,
	TVNO_Hull& aHull)
{
	QC_Vector2f corners[4];
	BoxFootprintCorners(aBox, aPosition, aHeading, corners);
	for (const QC_Vector2f& corner : corners)
		aHull.AddPoint(corner);
}

TVNG_GameObject_Destroyable_Path::HullResult TVNG_GameObject_Destroyable_Path::BuildFileHulls(const char* aFile, const QC_Vector3f& aPosition,
	f32 aHeading, TVNO_Hull*& aBlockingHull, TVNO_Hull*& anOpeningHull)
{
	aBlockingHull = nullptr;
	anOpeningHull = nullptr;
	if (!aFile || !aFile[0])
		return HULLS_NONE;
	Ice* description = PLCO_LoadDataFile(aFile);
	if (!description)
		return HULLS_FILE_FAILED;
	// The description is freed here on both ways out, but only after the boxes are finished with.
	TVNO_PathingHull* boxes = TVNO_PathingHull::Create(PhysicsDescriptionOf(description));
	if (!boxes)
	{
		Ice::Delete(description);
		return HULLS_NO_BOXES;
	}
	// Both hulls are made up front so that the loop can pick one per box; a hull that received no
	// point is deleted below and handed back as null.
	aBlockingHull = new TVNO_Hull();
	anOpeningHull = new TVNO_Hull();
	for (const TVNO_PathingHull::Box& box : boxes->myBoxes)
		AddBoxFootprint(box, aPosition, aHeading, box.myIsCutting ? *anOpeningHull : *aBlockingHull);
	delete boxes;
	Ice::Delete(description);
	if (aBlockingHull->GetPointCount() == 0)
	{
		delete aBlockingHull;
		aBlockingHull = nullptr;
	}
	if (anOpeningHull->GetPointCount() == 0)
	{
		delete anOpeningHull;
		anOpeningHull = nullptr;
	}
	// Returned even if both hulls ended up null, so callers have to test the pointers and not just
	// the result.
	return HULLS_BUILT;
}

void TVNG_GameObject_Destroyable_Path::ApplyDeathHulls(const TVNO_Hull* aBlockingHull, const TVNO_Hull* anOpeningHull)
{
	TVNG_NavMeshManager* manager = TVNG_NavMeshManager::ourInstance;
	if (!manager)
		return;
	// The cut comes before the opening, so where the hulls overlap the opening is applied last.
	// Results are dropped: a refusal for one path type does not stop the others.
	if (aBlockingHull)
	{
		for (s32 pathType = 0; pathType < ourPathTypeCount; ++pathType)
			(void)manager->CutPathHull(*aBlockingHull, pathType);
	}
	if (anOpeningHull)
	{
		for (s32 pathType = 0; pathType < ourPathTypeCount; ++pathType)
			(void)manager->AddPathHull(*anOpeningHull, pathType);
	}
}

void TVNG_GameObject_Destroyable_Path::PrivBuildHulls()
{
	// The effect is looked up again here only to name the file in the error messages.
	const Ice* effects = myPropType.GetDeathEffects();
	const Ice* effect = Ice::GetNumMembers(effects, true) > 0 ? Ice::GetMemberAtIndex(effects, 0) : nullptr;
	const char* physFile = effect ? Ice::GetMemberValue(effect, "myPhysFile", Ice::FAIL_SILENT) : nullptr;
	switch (BuildDeathHulls(myPropType, *GetPosition(), GetHeading(), myBlockingHull, myOpeningHull))
	{
	case HULLS_FILE_FAILED:
		QC_ERROR("TVNG_GameObject_Destroyable_Path: the physics file '%s' does not load; the object changes no path", physFile);
		return;
	case HULLS_NO_BOXES:
		QC_ERROR("TVNG_GameObject_Destroyable_Path: the physics file '%s' has no pathing boxes; the object changes no path", physFile);
		return;
	default:
		break;
	}
	if (!myBlockingHull)
		return;
	// The bounds start at the object's position and only grow, so the rectangle contains that
	// position as well: position x 10 with hull points from 12 to 15 gives 10 to 15. The y of both
	// bounds stays that of the position.
	for (s32 i = 0; i < myBlockingHull->GetPointCount(); ++i)
	{
		const QC_Vector2f& point = myBlockingHull->GetPoint(i);
		myBoundsMin.x = point.x < myBoundsMin.x ? point.x : myBoundsMin.x;
		myBoundsMin.z = point.y < myBoundsMin.z ? point.y : myBoundsMin.z;
		myBoundsMax.x = point.x > myBoundsMax.x ? point.x : myBoundsMax.x;
		myBoundsMax.z = point.y > myBoundsMax.z ? point.y : myBoundsMax.z;
	}
}

void TVNG_GameObject_Destroyable_Path::OnDestroyed()
{
	// The base handler is not called, so the script event is raised here, and it goes out during a
	// load too.
	RaiseDestroyedEvent();
	if (PLCO_PersistenceManager::IsLoading())
		return;
	if (PLG_UnitContainer* units = PLG_UnitContainer::ourInstance)
		units->KillAllUnitsInArea(myBoundsMin.x, myBoundsMin.z, myBoundsMax.x, myBoundsMax.z);
	ApplyDeathHulls(myBlockingHull, myOpeningHull);
}
