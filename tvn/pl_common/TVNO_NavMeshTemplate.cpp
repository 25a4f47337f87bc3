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

TVNO_NavMeshTemplate::~TVNO_NavMeshTemplate()
{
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
	TVNO_NavMeshManager* manager = new TVNO_NavMeshManager();
	TVNO_NavMeshManager::ourInstance = manager;
	const TVNO_NavMeshManager& source = *mySource;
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
