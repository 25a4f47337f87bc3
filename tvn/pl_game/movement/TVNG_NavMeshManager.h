// The game rules' record of every change of the navigation mesh and the
// ground map during a match: hulls cut into or added to the mesh of a path
// type (destroyed buildings, bridges and path objects, laid bridges,
// scripts) and forest burnt by fire (circles) or cleared (rectangles). Each
// change is applied to the navigation data (TVNO_NavMeshManager), told to
// the units and the players that want it, kept for save games, where it is
// re-applied on load in the same order, and replayed to a player who joins
// later (SendToPlayer).
//
// The game owns one and publishes it as the process-wide manager for as long
// as it lives (ourInstance). Path types 0 to 2 are the mesh layers 0 to 2.
//
// Persistence: type "TVNG_NavMeshManager" with dynamic members
//   "TVNG_NavMeshManager::ForrestBurn"      key 1..n  "myPosition.x", "myPosition.y", "myPosition.z", "myRadius"
//   "TVNG_NavMeshManager::ForrestBurnRect"  key 1..n  "myPointA.x", "myPointA.z", ... "myPointD.z"
//   "TVNG_NavMeshManager::PathHull"         key: the hull's instance id, no parameters
// and the hulls as type "TVNG_NavMeshManager::PathHull" with the members
// "myIsCutting" (1 byte) and "myPathType" (4 bytes) and one dynamic member
// "TVNG_NavMeshManager::PathHull::TVNO_Hull" per point (key 1..n,
// "myPosition.x" and "myPosition.y": the point's x and z).
//
// Ownership: the manager owns its hull records. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "TVNO_Hull.h"

class PLCO_IPlayer;
class PLG_PlayerContainer;

class TVNG_NavMeshManager : public PLCO_Persistent<TVNG_NavMeshManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_NavMeshManager";

	// One hull change, kept for saves and late joiners.
	class PathHull : public PLCO_Persistent<PathHull>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "TVNG_NavMeshManager::PathHull";

		// A copy of aHull (its points, values and id) for a new change.
		PathHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType);
		// A change of a save being loaded, under its saved instance id; its
		// members and points come from the save.
		explicit PathHull(u32 anInstanceId);

		[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
		[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

		bool IsCutting() const { return myIsCutting != 0; }
		s32 GetPathType() const { return myPathType; }
		const TVNO_Hull& GetHull() const { return myHull; }

	private:
		void PrivRegisterMembers();

		u8 myIsCutting;
		TVNO_Hull myHull;
		s32 myPathType;
	};

	struct BurnCircle
	{
		f32 myX;
		f32 myY;
		f32 myZ;
		f32 myRadius;
	};
	struct BurnRectangle
	{
		// Corners A, B, C and D in order around the rectangle (x, z).
		QC_Vector2f myCorners[4];
	};

	// aPlayers (borrowed, may be null: nobody is told) hears of the changes.
	explicit TVNG_NavMeshManager(PLG_PlayerContainer* aPlayers = nullptr);
	~TVNG_NavMeshManager() override;
	TVNG_NavMeshManager(const TVNG_NavMeshManager&) = delete;
	TVNG_NavMeshManager& operator=(const TVNG_NavMeshManager&) = delete;

	// Cuts aHull into the mesh of aPathType. Unless a load runs, a copy is
	// kept, every unit moving on that path type re-checks its path against
	// the hull and the players are told. The result is the mesh's (false,
	// logged by the mesh, for a path type that names no layer).
	bool CutPathHull(const TVNO_Hull& aHull, s32 aPathType);
	// Adds aHull to the mesh of aPathType as free ground; as CutPathHull
	// without the units.
	bool AddPathHull(const TVNO_Hull& aHull, s32 aPathType);
	// Burns the forest within the circle; the players are told unless a load
	// runs.
	void BurnForestCircle(const QC_Vector3f& aPosition, f32 aRadius);
	// Clears the forest of the ground map in the rectangle (corners in order
	// around it, x and z). The players are not told.
	void BurnForest(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aD);
	// A player that wants the changes (PLCO_IPlayer::NeedsPathingUpdates)
	// gets every burnt circle as BurnForest, then every hull change in order
	// as CutPathingHull or AddPathingHull. False at the first refused event.
	bool SendToPlayer(PLCO_IPlayer& aPlayer) const;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	const QC_GrowingArray<BurnCircle>& GetBurnCircles() const { return myBurnCircles; }
	const QC_GrowingArray<BurnRectangle>& GetBurnRectangles() const { return myBurnRectangles; }
	const QC_GrowingArray<PathHull*>& GetPathHulls() const { return myPathHulls; }

	static TVNG_NavMeshManager* ourInstance;

private:
	// Applies a hull change to the mesh (and to the units when cutting).
	bool PrivApplyHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType);
	// A new hull change: kept, told and applied (only applied while a load
	// runs).
	bool PrivChangeHull(const TVNO_Hull& aHull, bool aCuttingFlag, s32 aPathType);
	void PrivBurnCircle(const BurnCircle& aCircle);
	void PrivBurnRectangle(const BurnRectangle& aRectangle);

	QC_GrowingArray<BurnCircle> myBurnCircles;
	QC_GrowingArray<BurnRectangle> myBurnRectangles;
	QC_GrowingArray<PathHull*> myPathHulls;
	PLG_PlayerContainer* myPlayers;
};
