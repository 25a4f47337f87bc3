#include "TVNO_NavMeshTemplate.h"

#include "TVNO_NavMeshManager.h"
#include "TVNO_TriangleMesh.h"

#include <cstring>
#include <vector>

// The copy plans of the source's meshes, free and blocking one per level.
struct TVNO_NavMeshTemplate::Plans
{
	std::vector<TVNO_TriangleMesh::CopyPlan> myFree;
	std::vector<TVNO_TriangleMesh::CopyPlan> myBlocking;
};

TVNO_NavMeshTemplate::TVNO_NavMeshTemplate()
	: myPlans(std::make_unique<Plans>())
{
}

namespace
{
	// Copy numbers are unique in the process, so that a manager is known as
	// a template's copy however many templates and managers came and went.
	u64 locLastCopyNumber = 0;
}

TVNO_NavMeshTemplate::~TVNO_NavMeshTemplate()
{
	delete mySpare;
	delete mySource;
}

std::unique_ptr<TVNO_NavMeshTemplate> TVNO_NavMeshTemplate::Load(const char* aMapFolder)
{
	std::unique_ptr<TVNO_NavMeshTemplate> loaded(new TVNO_NavMeshTemplate());
	loaded->mySource = new TVNO_NavMeshManager();
	if (!loaded->mySource->Load(aMapFolder))
		return nullptr;
	const TVNO_NavMeshManager& source = *loaded->mySource;
	loaded->myPlans->myFree.resize(size_t(source.GetLayerCount()));
	loaded->myPlans->myBlocking.resize(size_t(source.GetLayerCount()));
	for (s32 level = 0; level < source.GetLayerCount(); ++level)
	{
		if (!TVNO_TriangleMesh::PlanCopy(*source.myFreeMeshes[level], loaded->myPlans->myFree[size_t(level)]) ||
			!TVNO_TriangleMesh::PlanCopy(*source.myBlockingMeshes[level], loaded->myPlans->myBlocking[size_t(level)]))
			return nullptr;
	}
	return loaded;
}

TVNO_NavMeshManager* TVNO_NavMeshTemplate::CreateManager() const
{
	TVNO_NavMeshManager::Destroy();
	const TVNO_NavMeshManager& source = *mySource;
	if (TVNO_NavMeshManager* spare = mySpare)
	{
		// What the map told the last match goes: the new copy's values.
		mySpare = nullptr;
		TVNO_NavMeshManager::ourInstance = spare;
		spare->SetPlayableCells(0, 0, TVNO_NavMeshManager::ourGridSide - 1, TVNO_NavMeshManager::ourGridSide - 1);
		spare->myHeights = nullptr;
		spare->myTreeLOSHeight = source.myTreeLOSHeight;
		spare->PrivTakeMap();
		return spare;
	}
	TVNO_NavMeshManager* manager = new TVNO_NavMeshManager();
	TVNO_NavMeshManager::ourInstance = manager;
	manager->myCopyNumber = ++locLastCopyNumber;
	myLastCopyNumber = manager->myCopyNumber;
	for (s32 level = 0; level < source.GetLayerCount(); ++level)
	{
		manager->PrivAddLevel();
		if (!TVNO_TriangleMesh::Copy(*manager->myFreeMeshes[level], *source.myFreeMeshes[level], myPlans->myFree[size_t(level)]) ||
			!TVNO_TriangleMesh::Copy(*manager->myBlockingMeshes[level], *source.myBlockingMeshes[level], myPlans->myBlocking[size_t(level)]))
		{
			TVNO_NavMeshManager::Destroy();
			return nullptr;
		}
	}
	std::memcpy(manager->myGround, source.myGround, size_t(TVNO_NavMeshManager::ourGridSide) * TVNO_NavMeshManager::ourGridSide);
	manager->myTreeLOSHeight = source.myTreeLOSHeight;
	manager->PrivTakeMap();
	return manager;
}

void TVNO_NavMeshTemplate::TakeBack() const
{
	TVNO_NavMeshManager* current = TVNO_NavMeshManager::GetInstance();
	if (!current || current->myChangedFlag || current->myCopyNumber == 0 || current->myCopyNumber != myLastCopyNumber || mySpare)
	{
		TVNO_NavMeshManager::Destroy();
		return;
	}
	TVNO_NavMeshManager::ourInstance = nullptr;
	mySpare = current;
}
