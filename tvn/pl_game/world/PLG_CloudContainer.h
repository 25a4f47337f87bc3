// PLG_CloudContainer: the clouds of a match (PLG_Cloud). It makes them from
// their types' data nodes (abilities, projectile hits, deaths) or from a
// save, runs them once per game step, tells the players about them and
// deletes them when they expire, when their owner leaves or when every
// cloud is cleared. Every cloud is listed in the match's object grid and in
// the container's circle tree while it lives and leaves both on every path
// that deletes it.
//
// The game owns the one container and publishes it in ourInstance while it
// lives. Times are the frame clock's game time (QI_Time::ourCurrentTime).
//
// Persistence: the type "PLG_CloudContainer"; each cloud is a dynamic member
// "PLG_Cloud" keyed by the cloud's instance id with the parameters "type"
// (the cloud type's index, integer) and "position.x", "position.y",
// "position.z" (floats). A member of another name, an unknown type index,
// a position that is not finite or an instance id held already is refused
// (logged) and fails the load.
//
// Ownership: the cloud types, the player container and the object grid are
// borrowed; the clouds, the circle tree and the scratch lists are owned.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_Cloud.h"
#include "PLG_ObjectGrid.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_CloudType;
class PLCO_IPlayer;
class PLG_CloudQuadTree;
class PLG_Player;
class PLG_PlayerContainer;
class PLG_Projectile;

class PLG_CloudContainer : public PLCO_Persistent<PLG_CloudContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_CloudContainer";
	// The circle tree reaches this far (world units) beyond the map.
	static constexpr f32 ourTreeMargin = 1000.0f;

	// The container of a map aMapWidth x aMapDepth world units. aCloudTypes
	// may be null (no cloud can be made); aGrid may be null (the clouds are
	// listed nowhere). Takes its saved clouds while a load runs.
	PLG_CloudContainer(const QC_GrowingArray<PLCO_CloudType*>* aCloudTypes, PLG_PlayerContainer& aPlayers,
		PLG_ObjectGrid* aGrid, f32 aMapWidth, f32 aMapDepth);
	// Deletes every cloud (out of the grid first) and the tree.
	~PLG_CloudContainer() override;
	PLG_CloudContainer(const PLG_CloudContainer&) = delete;
	PLG_CloudContainer& operator=(const PLG_CloudContainer&) = delete;

	// Makes a cloud of the type whose data node is aCloudData at aPosition
	// for anOwner (null: no owner) with aCauseId (-1: none), tells every
	// present player and lists it. False (logged) when no cloud type has
	// that node or the cloud cannot be stored.
	bool CreateCloud(const Ice* aCloudData, const QC_Vector3f& aPosition, PLG_Player* anOwner, s32 aCauseId);
	// Runs every cloud once; an expired cloud is deleted (the last takes its
	// place).
	void Update();
	// Tells one joining player of every cloud; false as soon as one call
	// fails.
	bool SendCloudsToPlayer(PLCO_IPlayer& aPlayer) const;
	// Deletes every cloud aPlayer owns (the player leaves).
	void RemovePlayerClouds(const PLG_Player* aPlayer);
	// Deletes every cloud.
	void RemoveAllClouds();
	// A sphere per cloud through the program's debug renderer.
	void DebugDraw() const;

	s32 GetCount() const { return myClouds.Count(); }
	// Null outside 0 .. count - 1.
	PLG_Cloud* GetCloud(s32 anIndex) const { return anIndex >= 0 && anIndex < myClouds.Count() ? myClouds[anIndex] : nullptr; }
	const PLG_CloudQuadTree* GetTree() const { return myTree; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	static PLG_CloudContainer* ourInstance;

private:
	const PLCO_CloudType* PrivFindType(const Ice* aCloudData) const;
	// Makes, stores and lists a cloud; null (logged) when it cannot be
	// stored.
	PLG_Cloud* PrivAddCloud(u32 anId, const PLCO_CloudType& aType, const QC_Vector3f& aPosition, PLG_Player* anOwner, s32 aCauseId);
	// Takes the cloud at anIndex out of the grid and the tree, deletes it
	// and moves the last cloud into its place.
	void PrivRemoveCloud(s32 anIndex);
	bool PrivSendCloud(PLCO_IPlayer& aPlayer, const PLG_Cloud& aCloud) const;

	const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes;
	PLG_PlayerContainer& myPlayers;
	PLG_ObjectGrid* myGrid;
	QC_GrowingArray<PLG_Cloud*> myClouds;
	PLG_CloudQuadTree* myTree;
	QC_GrowingArray<TVNG_GameObject*> myScratchObjects;
	QC_GrowingArray<PLG_Projectile*> myScratchProjectiles;
};
