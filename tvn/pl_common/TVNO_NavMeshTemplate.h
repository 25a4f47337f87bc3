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
	// A manager taken back (TakeBack) is made current again instead,
	// holding the changes its match made (cuts, added hulls, burnt and
	// cleared ground, ...): while the new match makes the same changes in
	// the same order they are not worked again, and the first change that
	// differs or question that a change not yet made would answer otherwise
	// makes its part (meshes or ground grid) a new copy with the changes
	// made so far. Either way the match sees what a new copy would give it.
	[[nodiscard]] TVNO_NavMeshManager* CreateManager() const;
	// Ends the current manager, as TVNO_NavMeshManager::Destroy does. The
	// last copy this template made is kept (not current) for the next
	// CreateManager rather than destroyed: a match torn down and built again
	// on the same map, as a load into a new game does, copies no mesh while
	// it makes again the changes the saved match had made. A copy that was
	// given a hull of a kind the manager does not keep goes.
	void TakeBack() const;

private:
	// A copy's manager settles against the template, and forgets it when it goes.
	friend class TVNO_NavMeshManager;

	struct Plans;
	// Makes aManager's meshes (aMeshesFlag) or its ground grid again a copy
	// of the template's. False, with an error line, when the pools refuse.
	bool PrivRestore(TVNO_NavMeshManager& aManager, bool aMeshesFlag) const;
	// aManager, a copy, goes.
	void PrivForget(const TVNO_NavMeshManager* aManager) const;
	TVNO_NavMeshTemplate();

	TVNO_NavMeshManager* mySource = nullptr;
	std::unique_ptr<Plans> myPlans;
	// The last copy when it was taken back.
	mutable TVNO_NavMeshManager* mySpare = nullptr;
	// The last copy made while it lives (current, another thread's or kept).
	mutable TVNO_NavMeshManager* myLastCopy = nullptr;
};
