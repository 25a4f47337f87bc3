/*
 * Applies changes to the navigation mesh and keeps a record of each, so that a save game or a late
 * joiner can repeat them. A new hull change is recorded, told to the players, checked by the
 * moving units and then applied to the mesh; the burn methods record first and apply afterwards.
 * Loading starts in the constructor, where CreateDynamicMember rebuilds the lists from the save
 * and applies each entry to the mesh as it comes. PLCO_PersistenceManager::IsLoading separates the
 * two situations: while it holds, no player is told and no unit checks its path.
 */
#include "TVNG_NavMeshManager.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Mover.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"

#include <cstring>

TVNG_NavMeshManager* TVNG_NavMeshManager::ourInstance = nullptr;

namespace
{
	// These names are part of the save format: they are written as type names and compared by
	// strcmp on load. After a rename, CreateDynamicMember would answer false for the entries of
	// existing saves.
	constexpr const char* locCircleMember = "TVNG_NavMeshManager::ForrestBurn";
	constexpr const char* locRectangleMember = "TVNG_NavMeshManager::ForrestBurnRect";
	constexpr const char* locHullMember = "TVNG_NavMeshManager::PathHull";
	constexpr const char* locHullPointMember = "TVNG_NavMeshManager::PathHull::TVNO_Hull";
	// The corner parameters of a saved rectangle, x then z of A to D.
	constexpr const char* locCornerNames[4][2] = {
		{ "myPointA.x", "myPointA.z" },
		{ "myPointB.x", "myPointB.z" },
		{ "myPointC.x", "myPointC.z" },
		{ "myPointD.x", "myPointD.z" },
	};

	// The y of a 2D point is the world's z, so (12, 30) becomes (12, 0, 30).
	QC_Vector3f locGroundPoint(const QC_Vector2f& aPoint)
	{
		return QC_Vector3f(aPoint.x, 0.0f, aPoint.y);
	}
}

// ---------------------------------------------------------------------------
// PathHull

TVNG_NavMeshManager::PathHull::PathHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType)
	: myIsCutting(aCuttingFlag ? 1 : 0)
	, myHull(aHull)
	, myPathType(aPathType)
{
	PrivRegisterMembers();
}

TVNG_NavMeshManager::PathHull::PathHull(u32 anInstanceId)
	: PLCO_Persistent<PathHull>(anInstanceId)
	, myIsCutting(0)
	, myPathType(0)
{
	// The members must be registered before LoadMembers, which fills registered addresses. myHull
	// is already constructed and empty here, ready to take the saved points.
	PrivRegisterMembers();
	(void)LoadMembers();
}

void TVNG_NavMeshManager::PathHull::PrivRegisterMembers()
{
	AddMemoryMember("myIsCutting", &myIsCutting);
	AddMemoryMember("myPathType", &myPathType);
}

bool TVNG_NavMeshManager::PathHull::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myHull.GetPointCount(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locHullPointMember, u32(i + 1));
		if (!member)
			return false;
		member->AddFloatParameter("myPosition.x", myHull.GetPoint(i).x);
		member->AddFloatParameter("myPosition.y", myHull.GetPoint(i).y);
	}
	return true;
}

bool TVNG_NavMeshManager::PathHull::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locHullPointMember) != 0)
		return false;
	// Points are appended in the order in which they are delivered and their key is not looked at,
	// so the outline depends on the save keeping the order 1..n.
	myHull.AddPoint(QC_Vector2f(aMember.GetFloatParameter("myPosition.x"), aMember.GetFloatParameter("myPosition.y")));
	return true;
}

// ---------------------------------------------------------------------------
// TVNG_NavMeshManager

TVNG_NavMeshManager::TVNG_NavMeshManager(PLG_PlayerContainer* aPlayers)
	: myPlayers(aPlayers)
{
	(void)myBurnCircles.Init(200, 200);
	(void)myBurnRectangles.Init(50, 50);
	(void)myPathHulls.Init(16, 16);
	(void)LoadMembers();
}

TVNG_NavMeshManager::~TVNG_NavMeshManager()
{
	myPathHulls.DeleteAll();
	// Only the published manager withdraws itself; destroying another one leaves ourInstance
	// alone.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNG_NavMeshManager::CutPathHull(const TVNO_Hull& aHull, s32 aPathType)
{
	return PrivChangeHull(aHull, true, aPathType);
}

bool TVNG_NavMeshManager::AddPathHull(const TVNO_Hull& aHull, s32 aPathType)
{
	return PrivChangeHull(aHull, false, aPathType);
}

bool TVNG_NavMeshManager::PrivChangeHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType)
{
	// While a load runs the change only reaches the mesh, as the record list comes from the save.
	// Otherwise the record is made before the mesh is asked, so a change the mesh refuses is still
	// saved and replayed. The result is the mesh's alone; the players' answers do not enter into
	// it.
	if (!PLCO_PersistenceManager::IsLoading())
	{
		(void)myPathHulls.Add(new PathHull(aHull, aCuttingFlag, aPathType));
		if (myPlayers)
		{
			if (aCuttingFlag)
				myPlayers->CutPathingHull(aHull, aPathType);
			else
				myPlayers->AddPathingHull(aHull, aPathType);
		}
	}
	return PrivApplyHull(aHull, aCuttingFlag, aPathType);
}

bool TVNG_NavMeshManager::PrivApplyHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType)
{
	// The units moving on the mesh check their paths against the new
	// obstacle before the mesh changes under them.
	if (aCuttingFlag && !PLCO_PersistenceManager::IsLoading())
	{
		if (PLG_UnitContainer* units = PLG_UnitContainer::ourInstance)
		{
			for (PLG_Unit* unit : units->GetUnitSlots())
			{
				// Slots can be empty, and an order mover of another kind gives null in the cast;
				// both are skipped. Units on other path types are skipped too, since their mesh
				// layer does not change.
				PLG_Mover* mover = unit ? dynamic_cast<PLG_Mover*>(unit->GetOrderMover()) : nullptr;
				if (mover && mover->GetPathType() == aPathType)
					(void)mover->CheckPathAgainstHull(aHull);
			}
		}
	}
	TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	if (!mesh)
	{
		QC_ERROR("TVNG_NavMeshManager: no navigation mesh; the hull change is kept but not applied");
		return false;
	}
	return aCuttingFlag ? mesh->Cut(aHull, aPathType) : mesh->AddHull(aHull, aPathType);
}

void TVNG_NavMeshManager::BurnForestCircle(const QC_Vector3f& aPosition, f32 aRadius)
{
	// Unlike a hull change, the circle is recorded during a load as well: CreateDynamicMember
	// restores circles through this method, and this Add is what refills the list. Only the
	// message to the players is held back.
	const BurnCircle circle = { aPosition.x, aPosition.y, aPosition.z, aRadius };
	(void)myBurnCircles.Add(circle);
	PrivBurnCircle(circle);
	if (myPlayers && !PLCO_PersistenceManager::IsLoading())
		myPlayers->BurnForest(circle.myX, circle.myY, circle.myZ, circle.myRadius);
}

void TVNG_NavMeshManager::PrivBurnCircle(const BurnCircle& aCircle)
{
	// Without a mesh nothing burns, but the circle stays in the record.
	if (TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance())
		mesh->BurnArea(QC_Vector3f(aCircle.myX, aCircle.myY, aCircle.myZ), aCircle.myRadius);
}

void TVNG_NavMeshManager::BurnForest(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aD)
{
	const BurnRectangle rectangle = { { aA, aB, aC, aD } };
	(void)myBurnRectangles.Add(rectangle);
	PrivBurnRectangle(rectangle);
}

void TVNG_NavMeshManager::PrivBurnRectangle(const BurnRectangle& aRectangle)
{
	TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	if (!mesh)
		return;
	// The clock readings serve only the log line below.
	const u64 start = QI_Time::ReadClock();
	mesh->ClearGroundQuad(locGroundPoint(aRectangle.myCorners[0]), locGroundPoint(aRectangle.myCorners[1]),
		locGroundPoint(aRectangle.myCorners[2]), locGroundPoint(aRectangle.myCorners[3]));
	QC_LOG("BurnForest took %f seconds", QI_Time::TicksToSeconds(QI_Time::ReadClock() - start));
}

bool TVNG_NavMeshManager::SendToPlayer(PLCO_IPlayer& aPlayer) const
{
	// A player who wants no updates counts as served, so true does not mean that anything was
	// sent.
	if (!aPlayer.NeedsPathingUpdates())
		return true;
	for (const BurnCircle& circle : myBurnCircles)
	{
		if (!aPlayer.BurnForest(circle.myX, circle.myY, circle.myZ, circle.myRadius))
			return false;
	}
	// Every change, however many: the joiner's mesh must end as the host's.
	for (const PathHull* hull : myPathHulls)
	{
		// The order of the records decides the outcome: a hull cut and later added again ends as
		// free ground, while the reverse order would end as a hole.
		const bool toldFlag = hull->IsCutting() ? aPlayer.CutPathingHull(hull->GetHull(), hull->GetPathType())
												: aPlayer.AddPathingHull(hull->GetHull(), hull->GetPathType());
		if (!toldFlag)
			return false;
	}
	return true;
}

bool TVNG_NavMeshManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myBurnCircles.Count(); ++i)
	{
		// Keys count from 1 within each type name, so three circles get 1, 2 and 3 and the first
		// rectangle gets 1 again.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locCircleMember, u32(i + 1));
		if (!member)
			return false;
		const BurnCircle& circle = myBurnCircles[i];
		member->AddFloatParameter("myPosition.x", circle.myX);
		member->AddFloatParameter("myPosition.y", circle.myY);
		member->AddFloatParameter("myPosition.z", circle.myZ);
		member->AddFloatParameter("myRadius", circle.myRadius);
	}
	for (s32 i = 0; i < myBurnRectangles.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locRectangleMember, u32(i + 1));
		if (!member)
			return false;
		for (s32 corner = 0; corner < 4; ++corner)
		{
			member->AddFloatParameter(locCornerNames[corner][0], myBurnRectangles[i].myCorners[corner].x);
			member->AddFloatParameter(locCornerNames[corner][1], myBurnRectangles[i].myCorners[corner].y);
		}
	}
	for (const PathHull* hull : myPathHulls)
	{
		// Only the instance id is written here; the hull's flag, path type and points are saved by
		// the PathHull itself under that id.
		if (!aLump.PersistDynamicMember(locHullMember, hull->GetInstanceId()))
			return false;
	}
	return true;
}

bool TVNG_NavMeshManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* name = aMember.GetTypeName();
	if (std::strcmp(name, locCircleMember) == 0)
	{
		BurnForestCircle(QC_Vector3f(aMember.GetFloatParameter("myPosition.x"), aMember.GetFloatParameter("myPosition.y"),
							 aMember.GetFloatParameter("myPosition.z")),
			aMember.GetFloatParameter("myRadius"));
		return true;
	}
	if (std::strcmp(name, locRectangleMember) == 0)
	{
		QC_Vector2f corners[4];
		for (s32 corner = 0; corner < 4; ++corner)
			corners[corner] = QC_Vector2f(aMember.GetFloatParameter(locCornerNames[corner][0]), aMember.GetFloatParameter(locCornerNames[corner][1]));
		BurnForest(corners[0], corners[1], corners[2], corners[3]);
		return true;
	}
	if (std::strcmp(name, locHullMember) == 0)
	{
		// The constructor loads the flag, path type and points, so the hull is complete before it
		// is applied. Going through PrivApplyHull and adding this object keeps the saved instance
		// id. The mesh's answer is ignored: a refused hull stays in the record.
		PathHull* hull = new PathHull(aMember.GetKey());
		(void)PrivApplyHull(hull->GetHull(), hull->IsCutting(), hull->GetPathType());
		(void)myPathHulls.Add(hull);
		return true;
	}
	return false;
}
