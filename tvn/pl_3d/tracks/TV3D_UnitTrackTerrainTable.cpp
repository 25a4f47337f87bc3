/*
 * Turns the terrain data into track types that can be looked up by material hash. Load rebuilds
 * the list, the hash map and the default together, and Find falls back on that default.
 * GetInstance makes the shared table once and reads aRenderFiles only on that first call, until
 * Destroy lets it start again.
 */
#include "TV3D_UnitTrackTerrainTable.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QC_Debug.h"
#include "TV3D_UnitTrackTerrainType.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	f32 locFloat(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? f32(std::atof(text)) : 0.0f;
	}
}

TV3D_UnitTrackTerrainTable::TV3D_UnitTrackTerrainTable()
{
	// Loading nothing still sets myDefault, so Find and GetDefault can dereference it even before
	// a file is read.
	Load(nullptr);
}

TV3D_UnitTrackTerrainTable::~TV3D_UnitTrackTerrainTable() = default;

void TV3D_UnitTrackTerrainTable::Load(const Ice* aRoot)
{
	myTypes.clear();
	myByMaterial.Clear();
	myDefault = nullptr;
	const Ice* tracks = Ice::GetMember(aRoot, "DefaultTracks", Ice::FAIL_SILENT);
	const Ice* list = Ice::GetMember(tracks, "myTerrainTypes", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* node = Ice::GetMemberAtIndex(list, i);
		auto type = std::make_unique<TV3D_UnitTrackTerrainType>();
		type->myBumpIntensity = locFloat(node, "myBumpIntensity");
		type->myDiffuseIntensity = locFloat(node, "myDiffuseIntensity");
		type->myCrudBuildup = locFloat(node, "myCrudBuildup");
		if (const char* color = Ice::GetMemberValue(node, "myCrudColor", Ice::FAIL_SILENT))
		{
			f32 rgb[3] = {};
			// The colour is taken only when all three numbers parse; otherwise it stays black.
			if (std::sscanf(color, "%f %f %f", &rgb[0], &rgb[1], &rgb[2]) == 3)
				for (s32 k = 0; k < 3; ++k)
					type->myCrudColor[k] = rgb[k];
		}
		const char* material = Ice::GetMemberValue(node, "myMaterial", Ice::FAIL_SILENT);
		type->myMaterial = material ? material : "";
		// The map holds plain pointers into objects owned by myTypes; they stay valid when the
		// vector grows, because only the unique_ptrs move. If a material is listed twice, the
		// later entry wins the lookup.
		myByMaterial[QC_HashString(type->myMaterial.c_str())] = type.get();
		if (type->myMaterial == "GROUND_DEFAULT")
			myDefault = type.get();
		myTypes.push_back(std::move(type));
	}
	if (!myDefault)
	{
		// No default in the data: an all-zero type under key 0, so tracks
		// there carry no mud.
		auto type = std::make_unique<TV3D_UnitTrackTerrainType>();
		if (count == 0)
			myByMaterial[0] = type.get();
		myDefault = type.get();
		myTypes.push_back(std::move(type));
	}
}

const TV3D_UnitTrackTerrainType& TV3D_UnitTrackTerrainTable::Find(u32 aMaterialHash) const
{
	const TV3D_UnitTrackTerrainType* type = nullptr;
	return myByMaterial.Find(aMaterialHash, type) && type ? *type : *myDefault;
}

TV3D_UnitTrackTerrainTable& TV3D_UnitTrackTerrainTable::GetInstance(const Ice* aRenderFiles)
{
	if (ourInstance)
		return *ourInstance;
	ourInstance = new TV3D_UnitTrackTerrainTable();
	const char* file = Ice::GetMemberValue(aRenderFiles, "myUnitTracksTerrainData", Ice::FAIL_SILENT);
	if (file && file[0])
	{
		Ice* root = Ice::Create(file);
		if (!root)
			QC_ERROR("ARTTEAM: unit tracks terrain data '%s' could not be loaded.", file);
		ourInstance->Load(root);
		Ice::Delete(root);
	}
	return *ourInstance;
}

void TV3D_UnitTrackTerrainTable::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}
