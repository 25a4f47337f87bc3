/*
 * Saves the match's computed paths with their ids and brings them back on load. The constructor
 * loads the stored paths through CreateDynamicMember and then checks the next free id against
 * them; Create publishes the store only once the search workspace exists.
 */
#include "TVNG_PathManager.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PathStoreQueries.h"
#include "QC_Debug.h"
#include "TVNAI_Path.h"

#include <cstring>
#include <vector>

namespace
{
	const char* const locPathType = "TVNAI_Path";
}


TVNG_PathManager::TVNG_PathManager()
{
	AddMemoryMember("myNextPathId", &myNextId);
	LoadMembers();
	// A saved next id must lie beyond every stored id and leave room to
	// count on.
	std::vector<s32> ids;
	GetPathIds(ids);
	// Relies on GetPathIds giving ascending ids. With paths 0, 3 and 7 and a saved next id of 5,
	// the next id becomes 8; with no paths, largest is -1 and a negative next id becomes 0.
	const s32 largest = ids.empty() ? -1 : ids.back();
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
	// The previous store ends first, so it is gone even when Create then fails.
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
	std::vector<s32> ids;
	GetPathIds(ids);
	for (const s32 id : ids)
	{
		const u32 key = GetPath(id)->GetInstanceId();
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPathType, key);
		if (!member)
			return false;
		member->AddIntParameter("key", s32(key));
		member->AddIntParameter("id", id);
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
	// A refused path still belongs to this method, which must delete it.
	if (!AddPath(path, id))
	{
		QC_ERROR("TVNG_PathManager::CreateDynamicMember(): path %d is stored twice", id);
		delete path;
		return false;
	}
	return true;
}
