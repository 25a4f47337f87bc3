// TVNO_NavMeshTemplate: a map's navigation meshes and ground grid loaded
// once, from which current managers (TVNO_NavMeshManager) are made as often
// as needed. Making one this way reads no file and fits no cell or edge into
// a quad tree again, so it costs a fraction of a load: for a program that
// builds the same map's match again and again, such as a scenario saved and
// loaded into a new game after every step.
//
// The template's own manager is never current and nothing changes it. Each
// manager made from it is what TVNO_NavMeshManager::Create of the map folder
// would make at that moment, and shares nothing with the template, which may
// go first. One thread at a time (the meshes' pools are not locked).
#pragma once

#include "QC_Types.h"

#include <memory>

class TVNO_NavMeshManager;

class TVNO_NavMeshTemplate
{
public:
	// Loads the map folder as TVNO_NavMeshManager::Load does; null when a
	// path file is refused or a mesh cannot be copied (one error line).
	[[nodiscard]] static std::unique_ptr<TVNO_NavMeshTemplate> Load(const char* aMapFolder);
	~TVNO_NavMeshTemplate();
	TVNO_NavMeshTemplate(const TVNO_NavMeshTemplate&) = delete;
	TVNO_NavMeshTemplate& operator=(const TVNO_NavMeshTemplate&) = delete;

	// Destroys the current manager and makes a new current one: the loaded
	// meshes (cells, edges, quad trees, lists), ground grid and tree height,
	// with the playable rectangle and heights of the current map, as Load
	// takes them. Null, and no current manager, when the pools refuse.
	// A manager taken back unchanged (TakeBack) is made current again
	// instead: equal to a new copy, as nothing changed it.
	[[nodiscard]] TVNO_NavMeshManager* CreateManager() const;
	// Ends the current manager, as TVNO_NavMeshManager::Destroy does. The
	// last copy this template made, when no operation has changed its meshes
	// or ground grid since, is kept (not current) for the next CreateManager
	// rather than destroyed: a match torn down and built again on the same
	// map, as a load into a new game does, copies no mesh.
	void TakeBack() const;

private:
	struct Plans;
	TVNO_NavMeshTemplate();

	TVNO_NavMeshManager* mySource = nullptr;
	std::unique_ptr<Plans> myPlans;
	// The number of the last copy made, and that copy when it was taken
	// back unchanged.
	mutable u64 myLastCopyNumber = 0;
	mutable TVNO_NavMeshManager* mySpare = nullptr;
};
