/*
 * Keeps one loaded navigation mesh manager as a source and gives each match a copy to change. Load
 * works out a copy plan per mesh once, and PrivRestore follows those plans whenever a part is
 * filled from the source. CreateManager installs a fresh copy or, when TakeBack has parked the
 * previous match's copy as the spare, that one with its recorded changes rewound. At most one
 * spare is held, and it is the last copy made.
 */
#include "TVNO_NavMeshTemplate.h"

#include "TVNO_Edge_Container.h"
#include "TVNO_NavMeshJournal.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_TriangleMesh.h"
#include "TVNO_Triangle_Container.h"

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
	// The spare is also myLastCopy, so PrivForget has to clear that pointer during this delete, or
	// the block below would use a deleted manager.
	delete mySpare;
	// A copy still in use settles while the template is there and holds
	// nothing more: it lives on as a manager of its own.
	if (TVNO_NavMeshManager* copy = myLastCopy)
	{
		// Both parts settle while myTemplate is still set and the source still exists, as settling
		// may need the template's state.
		copy->PrivSettle(true);
		copy->PrivSettle(false);
		copy->myJournal->myTemplate = nullptr;
		copy->myJournal->myBrokenFlag = true;
		myLastCopy = nullptr;
	}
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

// Refills one part and leaves the other alone, so a full copy takes two calls. Only the mesh part
// can fail, and it then leaves the manager with the levels up to the failing one.
bool TVNO_NavMeshTemplate::PrivRestore(TVNO_NavMeshManager& aManager, bool aMeshesFlag) const
{
	const TVNO_NavMeshManager& source = *mySource;
	if (!aMeshesFlag)
	{
		std::memcpy(aManager.myGround, source.myGround, size_t(TVNO_NavMeshManager::ourGridSide) * TVNO_NavMeshManager::ourGridSide);
		return true;
	}
	// New containers, as a new copy has.
	aManager.myFreeMeshes.DeleteAll();
	aManager.myBlockingMeshes.DeleteAll();
	aManager.myFreeEdges.DeleteAll();
	aManager.myBlockingEdges.DeleteAll();
	for (s32 level = 0; level < source.GetLayerCount(); ++level)
	{
		// Appends at the end, so index level is the new one only because the lists were emptied
		// above.
		aManager.PrivAddLevel();
		if (!TVNO_TriangleMesh::Copy(*aManager.myFreeMeshes[level], *source.myFreeMeshes[level], myPlans->myFree[size_t(level)]) ||
			!TVNO_TriangleMesh::Copy(*aManager.myBlockingMeshes[level], *source.myBlockingMeshes[level], myPlans->myBlocking[size_t(level)]))
			return false;
	}
	return true;
}

void TVNO_NavMeshTemplate::PrivForget(const TVNO_NavMeshManager* aManager) const
{
	if (myLastCopy == aManager)
		myLastCopy = nullptr;
}

TVNO_NavMeshManager* TVNO_NavMeshTemplate::CreateManager() const
{
	// A spare survives this, since TakeBack took it out of ourInstance.
	TVNO_NavMeshManager::Destroy();
	const TVNO_NavMeshManager& source = *mySource;
	if (TVNO_NavMeshManager* spare = mySpare)
	{
		// What the map told the last match goes: the new copy's values.
		mySpare = nullptr;
		TVNO_NavMeshManager::ourInstance = spare;
		// The whole grid, cells 0 to 511, comes first because PrivTakeMap replaces it only when
		// there is a current map.
		spare->SetPlayableCells(0, 0, TVNO_NavMeshManager::ourGridSide - 1, TVNO_NavMeshManager::ourGridSide - 1);
		spare->myHeights = nullptr;
		spare->myTreeLOSHeight = source.myTreeLOSHeight;
		spare->PrivTakeMap();
		// The new match has made none of the changes the meshes hold.
		for (TVNO_NavMeshManager::Journal::Track* track : {&spare->myJournal->myMeshes, &spare->myJournal->myGround})
		{
			track->myRepeated = 0;
			// With three changes held, none counts as repeated and the track is ahead; an empty
			// track has nothing to repeat.
			track->myAheadFlag = !track->myChanges.empty();
		}
		return spare;
	}
	TVNO_NavMeshManager* manager = new TVNO_NavMeshManager();
	TVNO_NavMeshManager::ourInstance = manager;
	manager->myJournal = new TVNO_NavMeshManager::Journal();
	manager->myJournal->myTemplate = this;
	myLastCopy = manager;
	if (!PrivRestore(*manager, true) || !PrivRestore(*manager, false))
	{
		TVNO_NavMeshManager::Destroy();
		return nullptr;
	}
	manager->myTreeLOSHeight = source.myTreeLOSHeight;
	manager->PrivTakeMap();
	return manager;
}

void TVNO_NavMeshTemplate::TakeBack() const
{
	TVNO_NavMeshManager* current = TVNO_NavMeshManager::GetInstance();
	if (!current || current != myLastCopy || current->myJournal->myBrokenFlag || mySpare)
	{
		TVNO_NavMeshManager::Destroy();
		return;
	}
	TVNO_NavMeshManager::ourInstance = nullptr;
	// The template now owns the copy, until CreateManager hands it out or the destructor deletes
	// it.
	mySpare = current;
}
