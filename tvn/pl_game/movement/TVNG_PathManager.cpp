#include "TVNG_PathManager.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PathStoreQueries.h"
#include "QC_Debug.h"
#include "TVNAI_Path.h"

#include <cstring>

namespace
{
	const char* const locPathType = "TVNAI_Path";
}

TVNG_PathManager* TVNG_PathManager::ourInstance = nullptr;

TVNG_PathManager::TVNG_PathManager()
{
	AddMemoryMember("myNextPathId", &myNextId);
	LoadMembers();
	// A saved next id must lie beyond every stored id and leave room to
	// count on.
	s32 largest = -1;
	if (const QC_KeyTreeNode<TVNAI_Path*, s32>* node = myPaths.GetRoot())
	{
		while (node->myRight)
			node = node->myRight;
		largest = node->myKey;
	}
	if (myNextId <= largest || myNextId == ourLastPathId)
	{
		QC_ERROR("TVNG_PathManager::TVNG_PathManager(): saved next path id %d refused, %d used", myNextId, largest + 1);
		myNextId = largest + 1;
	}
}

TVNG_PathManager::~TVNG_PathManager()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

TVNG_PathManager* TVNG_PathManager::Create()
{
	if (ourInstance)
		PLG_PathStore::DestroyPathStore();
	TVNG_PathManager* store = new TVNG_PathManager();
	if (!PLG_PathStore::CreatePathSearchWorkspace())
	{
		QC_ERROR("TVNG_PathManager::Create(): the path search workspace could not be made");
		delete store;
		return nullptr;
	}
	ourInstance = store;
	return store;
}

bool TVNG_PathManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// In key order, without recursion: the tree is a chain when ids grow.
	QC_GrowingArray<QC_KeyTreeNode<TVNAI_Path*, s32>*> stack;
	stack.Init(32, 32);
	QC_KeyTreeNode<TVNAI_Path*, s32>* node = myPaths.GetRoot();
	while (node || stack.Count() > 0)
	{
		for (; node; node = node->myLeft)
			stack.Add(node);
		node = stack[stack.Count() - 1];
		stack.SetSize(stack.Count() - 1);
		const u32 key = node->myItem->GetInstanceId();
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPathType, key);
		if (!member)
			return false;
		member->AddIntParameter("key", s32(key));
		member->AddIntParameter("id", node->myKey);
		node = node->myRight;
	}
	return true;
}

bool TVNG_PathManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locPathType) != 0)
		return false;
	const s32 id = aMember.GetIntParameter("id");
	if (id < 0 || id >= ourLastPathId)
	{
		QC_ERROR("TVNG_PathManager::CreateDynamicMember(): path id %d refused", id);
		return false;
	}
	TVNAI_Path* path = new TVNAI_Path(u32(aMember.GetIntParameter("key")), -1);
	if (!AddPath(path, id))
	{
		QC_ERROR("TVNG_PathManager::CreateDynamicMember(): path %d is stored twice", id);
		delete path;
		return false;
	}
	return true;
}
