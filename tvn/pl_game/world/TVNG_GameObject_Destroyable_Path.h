// A destroyable object whose destruction changes the ground: it kills the
// units standing in its rectangle and changes the navigation meshes of the
// path types 0 to 2 (TVNG_NavMeshManager): its blocking hull is cut, its
// opening hull added.
//
// The hulls come from the physics file of the type's first death effect
// ("myDeathEffects", its "myPhysFile"), read when the type has
// "myDeathAffectsPathFindingFlag": the footprint of each box of the file's
// pathing body (TVNO_PathingHull), turned by the object's heading and moved
// to its position, goes to the opening hull when the box cuts
// (myIsCutting), else to the blocking hull. The rectangle is the x-z bounds
// of the blocking hull (the position alone without one). A file that does
// not load or has no pathing body leaves the object without hulls (logged).
//
// While a load runs the destruction changes neither units nor meshes: the
// navigation mesh manager re-applies its own record of the changes. Main
// thread only.
#pragma once

#include "TVNG_GameObject_Destroyable.h"
#include "QC_Vector2f.h"
#include "TVNO_PathingHull.h"

class Ice;
class TVNO_Hull;
class TVNO_PropType;

class TVNG_GameObject_Destroyable_Path : public TVNG_GameObject_Destroyable
{
public:
	// Armour and health from the type; the hulls from its physics file. The
	// health-lost fraction of the map's instance is applied afterwards, by
	// the maker, with ApplyHealthLost.
	// aLoadNowFlag: as for the destroyable.
	TVNG_GameObject_Destroyable_Path(const QC_Vector3f& aPosition, const QC_Vector3f& anAngles, const TVNO_PropType& aType,
		u32 anObjectId, TVNO_CollisionObject* aShape, u32 anInstanceId = 0, bool aLoadNowFlag = true);
	~TVNG_GameObject_Destroyable_Path() override;

	void OnDestroyed() override;

	const TVNO_PropType& GetPropType() const { return myPropType; }
	// Null when the object has none.
	const TVNO_Hull* GetBlockingHull() const { return myBlockingHull; }
	const TVNO_Hull* GetOpeningHull() const { return myOpeningHull; }
	const QC_Vector3f& GetBoundsMin() const { return myBoundsMin; }
	const QC_Vector3f& GetBoundsMax() const { return myBoundsMax; }

	// The path types whose meshes the destruction changes.
	static constexpr s32 ourPathTypeCount = 3;

	// The hulls of a type's ruin (see the class comment), turned by
	// aHeading and moved to aPosition; the hulls are new (the caller's) or
	// null when empty.
	enum HullResult : s32
	{
		HULLS_NONE = 0,        // the type changes no path
		HULLS_BUILT = 1,
		HULLS_FILE_FAILED = 2, // the physics file does not load
		HULLS_NO_BOXES = 3,    // it has no pathing body
	};
	static HullResult BuildDeathHulls(const TVNO_PropType& aType, const QC_Vector3f& aPosition, f32 aHeading, TVNO_Hull*& aBlockingHull,
		TVNO_Hull*& anOpeningHull);
	// The same from the pathing body of the physics file aFile (game data):
	// the footprints of the boxes without the cutting flag go to
	// aBlockingHull, the others to anOpeningHull (HULLS_NONE without a
	// file name).
	static HullResult BuildFileHulls(const char* aFile, const QC_Vector3f& aPosition, f32 aHeading, TVNO_Hull*& aBlockingHull,
		TVNO_Hull*& anOpeningHull);
	// The four ground corners of a pathing box (its centre minus and plus
	// its half extents along its first and third axes), turned by aHeading
	// about the vertical (x' = x cos h + z sin h, z' = z cos h - x sin h) and
	// moved by aPosition, appended to aHull in order around the box.
	static void AddBoxFootprint(const TVNO_PathingHull::Box& aBox, const QC_Vector3f& aPosition, f32 aHeading, TVNO_Hull& aHull);
	// The same four corners (x, z) into someCorners.
	static void BoxFootprintCorners(const TVNO_PathingHull::Box& aBox, const QC_Vector3f& aPosition, f32 aHeading, QC_Vector2f (&someCorners)[4]);
	// The node of a loaded physics file that holds "myRigidBodies": the root
	// itself or, for a file that wraps its description in a named node, the
	// root's first member.
	static const Ice* PhysicsDescriptionOf(const Ice* aRoot);
	// Cuts the blocking hull from the meshes of the path types 0 to 2 and
	// opens the opening hull in them (null hulls are left out).
	static void ApplyDeathHulls(const TVNO_Hull* aBlockingHull, const TVNO_Hull* anOpeningHull);

private:
	void PrivBuildHulls();

	const TVNO_PropType& myPropType;
	u32 myPathObjectId;
	TVNO_Hull* myBlockingHull;
	TVNO_Hull* myOpeningHull;
	QC_Vector3f myBoundsMin;
	QC_Vector3f myBoundsMax;
};
