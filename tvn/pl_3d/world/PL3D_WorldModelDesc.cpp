// The automatic level of detail's switch distances of a mesh, the texture
// suffix of a version name and the model descriptions read from game data.
#include "PL3D_ModelDesc.h"
#include "PL3D_World.h"

#include "Ice.h"
#include "QR_Mesh.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void PL3D_World::SetLodDistances(QR_Mesh* aMesh, const f32 (&aPercents)[3], f32 aSquaredBase)
{
	if (!aMesh || !aMesh->myLods)
		return;
	const s32 count = s32(aMesh->myLodCount);
	for (s32 level = count - 1; level >= 0; --level)
	{
		// The last level and the one before it take the level-4 percent, then
		// the levels down take levels 3 and 2; data with more than four
		// levels keeps the first percent for the rest.
		const s32 fromLast = count - 1 - level;
		s32 index = fromLast == 0 ? 2 : 3 - fromLast;
		if (index < 0)
			index = 0;
		aMesh->myLods[level].myDistance = aPercents[index] * aPercents[index] * aSquaredBase;
	}
}

const char* PL3D_World::GetVersionSuffix(const char* aVersionName)
{
	static const char* const suffixes[] = {"_v2", "_v3", "_v4", "_v5", "_v6", "_v7", "_v8", "_v9", "_v10"};
	if (!aVersionName || !*aVersionName || !std::strcmp(aVersionName, "Original"))
		return nullptr;
	for (s32 k = 0; k < 9; ++k)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "Version_%d", k + 2);
		if (!std::strcmp(aVersionName, name))
			return suffixes[k];
	}
	return nullptr;
}

namespace
{
	const char* locModelText(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
	}

	template <size_t N>
	void locCopy(char (&aDestination)[N], const char* aText)
	{
		std::snprintf(aDestination, N, "%s", aText ? aText : "");
	}

	void locReadShared(const Ice* aType, PL3D_ModelDesc& aDesc, const char* aModelKey, const char* aShadowKey)
	{
		locCopy(aDesc.myModelFile, locModelText(aType, aModelKey));
		aDesc.myDataFlag = true;
		locCopy(aDesc.myAlternativeTexture, PL3D_World::GetVersionSuffix(locModelText(aType, "myAlternativeTexture")));
		// An empty shadow name is none (empty here too).
		locCopy(aDesc.myShadowFile, locModelText(aType, aShadowKey));
		if (const char* decal = locModelText(aType, "myDecalLodNumber"))
			aDesc.myDecalLodNumber = std::atoi(decal);
	}
}

void PL3D_World::ReadUnitModelDesc(const Ice* aUnitType, PL3D_ModelDesc& aDesc)
{
	locReadShared(aUnitType, aDesc, "myModelName", "myShadowFile");
	locCopy(aDesc.myTracksTexture, locModelText(aUnitType, "myTracksTexture"));
	const char* width = locModelText(aUnitType, "myTracksWidth");
	aDesc.myTrackWidth = width ? f32(std::atof(width)) : 0.0f;
	aDesc.myColoredEmitterCount = 0;
	const Ice* emitters = Ice::GetMember(aUnitType, "myColoredParticleEmitters", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(emitters, true);
	for (u32 k = 0; k < count && aDesc.myColoredEmitterCount < PL3D_ModelDesc::MAX_COLORED_EMITTERS; ++k)
	{
		locCopy(aDesc.myColoredEmitters[aDesc.myColoredEmitterCount], Ice::GetValue(Ice::GetMemberAtIndex(emitters, k)));
		++aDesc.myColoredEmitterCount;
	}
}

void PL3D_World::ReadPropModelDesc(PL3D_ModelDesc& aDesc, const Ice* aPropType)
{
	locReadShared(aPropType, aDesc, "myVisualModel", "myShadowModel");
	aDesc.myTracksTexture[0] = 0;
	aDesc.myTrackWidth = 0.0f;
	aDesc.myColoredEmitterCount = 0;
}
