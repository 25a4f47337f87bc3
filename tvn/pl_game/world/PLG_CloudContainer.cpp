/*
 * Two routes create clouds and both end in PrivAddCloud: CreateCloud starts from a data node and
 * broadcasts the result, while CreateDynamicMember starts from a saved record and broadcasts
 * nothing. PrivRemoveCloud is the counterpart for expiry, a leaving owner and a full clear, and it
 * reorders the list, so the loops that call it run from the back. The clouds share two scratch
 * lists lent by the container, which works because Update runs them one after another.
 * SendCloudsToPlayer repeats the creation messages for a single player.
 */
#include "PLG_CloudContainer.h"

#include "PLCO_CloudType.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_CloudQuadTree.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QC_Vector2f.h"
#include "QI_Time.h"

#include <cmath>
#include <cstring>

PLG_CloudContainer* PLG_CloudContainer::ourInstance = nullptr;

namespace
{
	constexpr const char* locCloudMember = "PLG_Cloud";
	constexpr const char* locTypeParameter = "type";
	constexpr const char* locPositionParameters[3] = {"position.x", "position.y", "position.z"};

	// A saved coordinate: present and finite.
	bool locFindCoordinate(const PLCO_PersistentDynamicMember& aMember, const char* aName, f32& aValue)
	{
		if (!aMember.GetParameter(aName))
			return false;
		// aValue is overwritten even when the result is false, so a caller must drop it on
		// failure.
		aValue = aMember.GetFloatParameter(aName);
		return std::isfinite(aValue);
	}
}

// The margin widens the tree on both sides: a map 1536 wide gives x from -1000 to 2536, so clouds
// a little off the map still find a node below the root.
PLG_CloudContainer::PLG_CloudContainer(const QC_GrowingArray<PLCO_CloudType*>* aCloudTypes, PLG_PlayerContainer& aPlayers,
	PLG_ObjectGrid* aGrid, f32 aMapWidth, f32 aMapDepth)
	: myCloudTypes(aCloudTypes)
	, myPlayers(aPlayers)
	, myGrid(aGrid)
	, myTree(PLG_CloudQuadTree::Create(QC_Vector2f(-ourTreeMargin, -ourTreeMargin),
		  QC_Vector2f(aMapWidth + ourTreeMargin, aMapDepth + ourTreeMargin)))
{
	(void)myClouds.Init(50, 50);
	(void)myScratchObjects.Init(40, 40);
	(void)myScratchProjectiles.Init(40, 40);
	// The lists, the tree and ourInstance are set before LoadMembers, because loading can add
	// saved clouds through CreateDynamicMember.
	ourInstance = this;
	(void)LoadMembers();
}

PLG_CloudContainer::~PLG_CloudContainer()
{
	// The clouds go before the tree, since PrivRemoveCloud still takes each one out of myTree.
	RemoveAllClouds();
	delete myTree;
	// Another container may have published itself since; its pointer must survive this destructor.
	if (ourInstance == this)
		ourInstance = nullptr;
}

const PLCO_CloudType* PLG_CloudContainer::PrivFindType(const Ice* aCloudData) const
{
	// A null node or a null type list ends the loop before its first step, so both give null.
	for (s32 i = 0; aCloudData && myCloudTypes && i < myCloudTypes->Count(); ++i)
	{
		if ((*myCloudTypes)[i]->myData == aCloudData)
			return (*myCloudTypes)[i];
	}
	return nullptr;
}

bool PLG_CloudContainer::CreateCloud(const Ice* aCloudData, const QC_Vector3f& aPosition, PLG_Player* anOwner, s32 aCauseId)
{
	const PLCO_CloudType* type = PrivFindType(aCloudData);
	if (!type)
	{
		QC_ERROR("PLG_CloudContainer::CreateCloud(): no cloud type has this data");
		return false;
	}
	// The id 0 marks a cloud that does not come from a save; CreateDynamicMember refuses that key.
	PLG_Cloud* cloud = PrivAddCloud(0, *type, aPosition, anOwner, aCauseId);
	if (!cloud)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	// These arguments must match those in PrivSendCloud, or present and joining players would be
	// told different things about one cloud.
	myPlayers.CreateCloud(type->GetName(), aPosition.x, aPosition.y, aPosition.z, 0.0f, cloud->GetTimeToLive(now), cloud->GetOwnerTeam());
	return true;
}

PLG_Cloud* PLG_CloudContainer::PrivAddCloud(u32 anId, const PLCO_CloudType& aType, const QC_Vector3f& aPosition, PLG_Player* anOwner,
	s32 aCauseId)
{
	const PLG_Cloud::ScratchLists scratch{&myScratchObjects, &myScratchProjectiles};
	// The cloud gets pointers to the container's own lists, so it must not outlive the container.
	PLG_Cloud* cloud = new PLG_Cloud(anId, aType, aPosition, anOwner, aCauseId, QI_Time::ourCurrentTime, scratch);
	// Storing comes first: on failure the cloud is in neither the tree nor the grid, and a plain
	// delete is enough.
	if (!myClouds.Add(cloud))
	{
		QC_ERROR("PLG_CloudContainer::CreateCloud(): no room for the cloud");
		delete cloud;
		return nullptr;
	}
	// The tree lies in the ground plane, so world z becomes the vector's y. Create may have
	// returned null, in which case the clouds live without a tree.
	if (myTree)
		(void)myTree->Insert(cloud, QC_Vector2f(aPosition.x, aPosition.z), aType.myRadius);
	if (myGrid)
		myGrid->Add(cloud);
	return cloud;
}

void PLG_CloudContainer::PrivRemoveCloud(s32 anIndex)
{
	PLG_Cloud* cloud = myClouds[anIndex];
	if (myGrid)
		myGrid->Remove(cloud);
	if (myTree)
		(void)myTree->Remove(cloud);
	// With five clouds and index 2 removed, cloud 4 moves to index 2 and the count becomes 4. For
	// the last index this is a self-assignment and only the count changes.
	myClouds[anIndex] = myClouds[myClouds.Count() - 1];
	(void)myClouds.SetSize(myClouds.Count() - 1);
	delete cloud;
}

void PLG_CloudContainer::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	// Counting down matters: the cloud moved into place i comes from a higher index and has
	// already had its update this step.
	for (s32 i = myClouds.Count() - 1; i >= 0; --i)
	{
		if (!myClouds[i]->Update(now))
			PrivRemoveCloud(i);
	}
}

bool PLG_CloudContainer::PrivSendCloud(PLCO_IPlayer& aPlayer, const PLG_Cloud& aCloud) const
{
	const QC_Vector3f& position = *aCloud.GetPosition();
	return aPlayer.CreateCloud(aCloud.GetType().GetName(), position.x, position.y, position.z, 0.0f,
		aCloud.GetTimeToLive(QI_Time::ourCurrentTime), aCloud.GetOwnerTeam());
}

bool PLG_CloudContainer::SendCloudsToPlayer(PLCO_IPlayer& aPlayer) const
{
	for (const PLG_Cloud* cloud : myClouds)
	{
		if (!PrivSendCloud(aPlayer, *cloud))
			return false;
	}
	return true;
}

void PLG_CloudContainer::RemovePlayerClouds(const PLG_Player* aPlayer)
{
	// Without the null test, a null aPlayer would match the clouds that have no owner.
	for (s32 i = myClouds.Count() - 1; aPlayer && i >= 0; --i)
	{
		if (myClouds[i]->GetOwner() == aPlayer)
			PrivRemoveCloud(i);
	}
}

void PLG_CloudContainer::RemoveAllClouds()
{
	for (s32 i = myClouds.Count() - 1; i >= 0; --i)
		PrivRemoveCloud(i);
}

void PLG_CloudContainer::DebugDraw() const
{
	for (const PLG_Cloud* cloud : myClouds)
		TVNG_GameObject_Static::DrawDebugSphere(*cloud->GetPosition(), cloud->GetType().myRadius, PLG_Cloud::ourDebugColour);
}

bool PLG_CloudContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const PLG_Cloud* cloud : myClouds)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locCloudMember, cloud->GetInstanceId());
		if (!member)
			return false;
		// The type's GetName() value is saved, and CreateDynamicMember reads it as an index into
		// myCloudTypes, so the two must agree.
		member->AddIntParameter(locTypeParameter, s32(cloud->GetType().GetName()));
		const QC_Vector3f& position = *cloud->GetPosition();
		member->AddFloatParameter(locPositionParameters[0], position.x);
		member->AddFloatParameter(locPositionParameters[1], position.y);
		member->AddFloatParameter(locPositionParameters[2], position.z);
	}
	return true;
}

bool PLG_CloudContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locCloudMember) != 0)
	{
		QC_ERROR("PLG_CloudContainer::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	s32 typeIndex = -1;
	const PLCO_CloudType* type = nullptr;
	// The range is tested before the list is indexed; a missing parameter or a null list leaves
	// type null.
	if (aMember.FindIntParameter(locTypeParameter, typeIndex) && myCloudTypes && typeIndex >= 0 && typeIndex < myCloudTypes->Count())
		type = (*myCloudTypes)[typeIndex];
	if (!type)
	{
		QC_ERROR("PLG_CloudContainer::CreateDynamicMember(): cloud %u has no cloud type %d", aMember.GetKey(), typeIndex);
		return false;
	}
	QC_Vector3f position;
	if (!locFindCoordinate(aMember, locPositionParameters[0], position.x) || !locFindCoordinate(aMember, locPositionParameters[1], position.y)
		|| !locFindCoordinate(aMember, locPositionParameters[2], position.z))
	{
		QC_ERROR("PLG_CloudContainer::CreateDynamicMember(): cloud %u has no valid position", aMember.GetKey());
		return false;
	}
	// Key 0 counts as taken from the start, then each cloud made so far is compared, which also
	// catches two saved records with the same key.
	bool takenFlag = aMember.GetKey() == 0;
	for (const PLG_Cloud* cloud : myClouds)
		takenFlag = takenFlag || cloud->GetInstanceId() == aMember.GetKey();
	if (takenFlag)
	{
		QC_ERROR("PLG_CloudContainer::CreateDynamicMember(): cloud %u refused: its id is taken", aMember.GetKey());
		return false;
	}
	// The record holds no owner or cause, so the cloud gets null and -1.
	return PrivAddCloud(aMember.GetKey(), *type, position, nullptr, -1) != nullptr;
}
