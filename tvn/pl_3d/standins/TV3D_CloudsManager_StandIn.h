// TV3D_CloudsManager_StandIn: the clouds of the atmosphere subsystem (27)
// until they are built: built from the map's clouds data, they hold no cloud.
// TV3D_CloudsManager replaces it.
#pragma once

class Ice;

class TV3D_CloudsManager_StandIn
{
public:
	// Builds the clouds of aCloudsData lit from aSunPosition: none.
	void Build(const Ice* /*aCloudsData*/, const float (&/*aSunPosition*/)[3]) {}
};
