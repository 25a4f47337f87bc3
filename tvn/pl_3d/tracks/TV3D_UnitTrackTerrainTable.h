// TV3D_UnitTrackTerrainTable: the track behaviour per ground material, read
// from the unit-track terrain file ("DefaultTracks" / "myTerrainTypes"), keyed
// by QC_HashString of the material name. The type of "GROUND_DEFAULT" is the
// default; a file with no types gives an all-zero default. One per process,
// made on first use (GetInstance), destroyed with the tracks module
// (Destroy). Main thread.
#pragma once

#include "QC_HashMap.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class Ice;
struct TV3D_UnitTrackTerrainType;

class TV3D_UnitTrackTerrainTable
{
public:
	TV3D_UnitTrackTerrainTable();
	~TV3D_UnitTrackTerrainTable();

	// Reads the types of aRoot (null: none). Replaces what the table held.
	void Load(const Ice* aRoot);
	// The type of the material hash, or the default.
	const TV3D_UnitTrackTerrainType& Find(u32 aMaterialHash) const;
	const TV3D_UnitTrackTerrainType& GetDefault() const { return *myDefault; }
	u32 Count() const { return u32(myTypes.size()); }

	// The table, loaded from the file the engine set-up data's
	// "myUnitTracksTerrainData" names (aRenderFiles) at the first call.
	static TV3D_UnitTrackTerrainTable& GetInstance(const Ice* aRenderFiles);
	static bool Exists() { return ourInstance != nullptr; }
	static void Destroy();

private:
	std::vector<std::unique_ptr<TV3D_UnitTrackTerrainType>> myTypes;
	QC_HashMap<u32, const TV3D_UnitTrackTerrainType*> myByMaterial;
	const TV3D_UnitTrackTerrainType* myDefault = nullptr;

	static inline TV3D_UnitTrackTerrainTable* ourInstance = nullptr;
};
