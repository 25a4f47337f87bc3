// The game rules' manager of the match's dynamic path hulls. The game owns one
// and publishes it as the process-wide game navigation-mesh manager for as
// long as it lives (ourInstance); the hulls themselves arrive with the rules
// that cut the mesh. Main thread only.
#pragma once

class TVNG_NavMeshManager
{
public:
	TVNG_NavMeshManager() = default;
	TVNG_NavMeshManager(const TVNG_NavMeshManager&) = delete;
	TVNG_NavMeshManager& operator=(const TVNG_NavMeshManager&) = delete;

	static TVNG_NavMeshManager* ourInstance;
};
