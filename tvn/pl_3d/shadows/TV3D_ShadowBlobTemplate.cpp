// The blob shadow section of a shadow file and the blob instances.
#include "TV3D_ShadowBlobTemplate.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TV3D_ShadowBlobInstance.h"
#include "TV3D_ShadowFileReader.h"
#include "TV3D_ShadowManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
	// Reads the blob section of a shadow file into parts and lays each part over the ground
	// beneath a model. Load resolves each part's texture to a bucket of the shadow manager, which
	// must exist by then, and keeps its rectangle and bone name. CreateInstance builds an instance
	// with one grid per part, in the same order, and Init binds the named bones. From then on
	// Update compares each grid's source matrix with its stamp and recomputes the world-space
	// points only when they differ.
	const char* locModelShown(const char* aModelName) { return aModelName ? aModelName : "<null>"; }

	// The bucket's name of a texture: without its extension (from the last
	// "."), "/" for every "\\".
	void locTextureKey(const char* aName, char (&aOut)[256])
	{
		// Null becomes an empty name, and anything over 255 characters is cut off.
		std::snprintf(aOut, sizeof(aOut), "%s", aName ? aName : "");
		for (char* c = aOut; *c; ++c)
			if (*c == '\\')
				*c = '/';
		char* dot = std::strrchr(aOut, '.');
		char* slash = std::strrchr(aOut, '/');
		// The dot counts only after the last slash: "trees/oak.dds" becomes "trees/oak", while
		// "v1.2/oak" stays whole. Backslashes are turned first so that they count as separators
		// too.
		if (dot && (!slash || dot > slash))
			*dot = 0;
	}
}

TV3D_ShadowBlobTemplate::TV3D_ShadowBlobTemplate()
{
	myType = TYPE_BLOB;
}

TV3D_ShadowBlobTemplate::TV3D_ShadowBlobTemplate(std::vector<TV3D_ShadowBlobPart> someParts)
	: myParts(std::move(someParts))
{
	myType = TYPE_BLOB;
}

bool TV3D_ShadowBlobTemplate::PrivBroken(const char* aModelName, const char* aWhat) const
{
	// The false result lets Load log and fail in one return statement.
	QC_ERROR("ARTTEAM: Broken .sdw belonging to qrb '%s', %s - %s", locModelShown(aModelName), GetName(), aWhat);
	return false;
}

bool TV3D_ShadowBlobTemplate::Load(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName)
{
	TV3D_ShadowManager* manager = TV3D_ShadowManager::GetInstance();
	u32 count = 0;
	// The product is taken in 64 bits, so a huge count cannot wrap around and pass. The test also
	// bounds the reserve below by what the file can really hold.
	if (!aReader.ReadU32(count) || u64(count) * MIN_PART_BYTES > aReader.BytesLeft())
		return PrivBroken(aModelName, "file too short");
	myParts.reserve(count);
	for (u32 i = 0; i < count; ++i)
	{
		TV3D_ShadowBlobPart part;
		char texture[TV3D_ShadowFileReader::MAX_STRING_LENGTH + 1];
		if (!aReader.ReadString(part.myBoneName) || !aReader.ReadString(texture))
			return PrivBroken(aModelName, "file too short");
		// 1.
		if (aVersion == 1 && QC_EqualsNoCase(texture, "SURFACES/DUMMY"))
			texture[0] = 0;
		// A part without a texture of its own takes the manager's default blob texture. Without a
		// manager the name is empty and the bucket test below fails the load.
		const char* name = texture[0] ? texture : manager ? manager->GetBlobTextureName() : "";
		char key[256];
		locTextureKey(name, key);
		// 2.
		part.myBucket = manager ? manager->GetBlobBucket(key) : -1;
		if (part.myBucket < 0)
		{
			QC_ERROR("TV3D_ShadowBlobTemplate::Load failed to load '%s'", key);
			return false;
		}
		// 3.
		for (f32& corner : part.myRect)
			if (!aReader.ReadF32(corner))
				return PrivBroken(aModelName, "file too short");
		// An infinite or NaN corner would spread into every point of the grid and into the ground
		// lookup.
		for (f32 corner : part.myRect)
			if (!std::isfinite(corner))
				return PrivBroken(aModelName, "bad vertex data");
		if (aVersion == 1)
		{
			// Version 1 corners may come in either order: 3, -1, -3, 1 becomes -3, -1, 3, 1. A
			// rectangle reversed along one axis would mirror the grid and turn its triangles over.
			if (part.myRect[0] > part.myRect[2])
				std::swap(part.myRect[0], part.myRect[2]);
			if (part.myRect[1] > part.myRect[3])
				std::swap(part.myRect[1], part.myRect[3]);
		}
		myParts.push_back(part);
	}
	return true;
}

TV3D_ShadowInstance* TV3D_ShadowBlobTemplate::CreateInstance(QR_MainObject* aModel)
{
	if (!aModel)
		return nullptr;
	auto* instance = new TV3D_ShadowBlobInstance(aModel, this);
	if (!instance->Init())
	{
		// Deleting the instance gives a reference back: the caller keeps
		// its own.
		AddReference();
		delete instance;
		return nullptr;
	}
	return instance;
}

TV3D_ShadowBlobInstance::TV3D_ShadowBlobInstance(QR_MainObject* aModel, TV3D_ShadowBlobTemplate* aTemplate)
	: TV3D_ShadowInstance(aModel, aTemplate)
{
	myGrids.resize(aTemplate ? aTemplate->GetParts().size() : 0);
	for (TV3D_ShadowBlobGrid& grid : myGrids)
	{
		s32 n = 0;
		for (s32 k = 0; k < TV3D_ShadowBlobGrid::SIDE - 1; ++k)
			for (s32 l = 0; l < TV3D_ShadowBlobGrid::SIDE - 1; ++l)
			{
				const s32 a = k * TV3D_ShadowBlobGrid::SIDE + l;
				// The 8 and 9 are SIDE and SIDE + 1 written out, so they must change with SIDE.
				// The first cell gives 0, 9, 1 and 0, 8, 9; the last starts at 54 and ends at
				// point 63.
				const s32 quad[6] = {a, a + 9, a + 1, a, a + 8, a + 9};
				for (s32 index : quad)
					grid.myIndices[n++] = u16(index);
			}
	}
}

bool TV3D_ShadowBlobInstance::Init()
{
	const TV3D_ShadowBlobTemplate* shadow = GetBlobTemplate();
	const char* modelFile = myModel && myModel->myTemplate && myModel->myTemplate->myName ? myModel->myTemplate->myName : "";
	for (std::size_t p = 0; p < myGrids.size(); ++p)
	{
		// The template is not tested for null, because a null one leaves myGrids empty and this
		// loop never runs.
		const char* bone = shadow->GetParts()[p].myBoneName;
		if (!bone[0])
			continue;
		const s32 index = myModel ? myModel->GetBoneIndex(bone) : -1;
		if (index < 0)
		{
			QC_ERROR("ARTTEAM: Shadow \"%s\" couldn't find bone name \"%s\" in QRB \"%s\"", shadow->GetName(), bone,
				modelFile);
			QC_ERROR("ARTTEAM: Shadow \"%s\" does not match QRB \"%s\": Update shadow file!", shadow->GetName(), modelFile);
			return false;
		}
		myGrids[p].myBoneIndex = index;
	}
	return true;
}

TV3D_ShadowBlobTemplate* TV3D_ShadowBlobInstance::GetBlobTemplate() const
{
	return static_cast<TV3D_ShadowBlobTemplate*>(myTemplate);
}

const QC_Matrix44* TV3D_ShadowBlobInstance::GetSource(s32 aPart) const
{
	if (!myModel || aPart < 0 || aPart >= s32(myGrids.size()))
		return nullptr;
	// The bone is looked up through its index each time: the model's bone
	// array may be made again.
	const s32 bone = myGrids[std::size_t(aPart)].myBoneIndex;
	// An index outside the bound count, or a model without a bone array, falls back to the model's
	// own matrix.
	if (bone >= 0 && bone < s32(myModel->myBoneCountAtBind) && myModel->myBones)
		return &myModel->myBones[bone].myMatrix;
	return &myModel->myMatrix;
}

void TV3D_ShadowBlobInstance::Update(s32 aFirstPart)
{
	const s32 count = s32(myGrids.size());
	// A negative aFirstPart updates every part, any other value just that one. With five parts, 2
	// updates part 2 alone, and 5 updates nothing because first and last are both 5.
	const s32 first = aFirstPart < 0 ? 0 : aFirstPart;
	const s32 last = aFirstPart < 0 ? count : std::min(aFirstPart + 1, count);
	for (s32 p = first; p < last; ++p)
	{
		const QC_Matrix44* source = GetSource(p);
		TV3D_ShadowBlobGrid& grid = myGrids[std::size_t(p)];
		if (!source || grid.myPointCount <= 0 || grid.myIndexCount <= 0)
			continue;
		f32 placement[12];
		for (s32 r = 0; r < 4; ++r)
			for (s32 c = 0; c < 3; ++c)
				placement[r * 3 + c] = source->m[r][c];
		// Compares bits, without a tolerance, so the smallest movement causes a recomputation. The
		// stamp is written only after the points are done.
		if (std::memcmp(placement, grid.myStamp, sizeof(placement)) == 0)
			continue;
		PrivRecompute(p, *source);
		std::memcpy(grid.myStamp, placement, sizeof(placement));
	}
}

void TV3D_ShadowBlobInstance::PrivRecompute(s32 aPart, const QC_Matrix44& aSource)
{
	TV3D_ShadowBlobGrid& grid = myGrids[std::size_t(aPart)];
	const f32(&rect)[4] = GetBlobTemplate()->GetParts()[std::size_t(aPart)].myRect;
	const TV3D_ShadowManager::BlobGroundFunction ground = TV3D_ShadowManager::ourBlobGroundHeight;
	for (s32 j = 0; j < grid.myHeight; ++j)
		for (s32 i = 0; i < grid.myWidth; ++i)
		{
			// The 7 is SIDE - 1, so the last column lands on the far edge: from -3 to 3 the steps
			// are 6/7 wide and i = 7 gives 3.
			const f32 x = rect[0] + f32(i) * (rect[2] - rect[0]) / 7.0f;
			const f32 z = rect[1] + f32(j) * (rect[3] - rect[1]) / 7.0f;
			f32* point = &grid.myPoints[std::size_t(j * grid.myWidth + i) * 3];
			// The rectangle lies in the source's local x and z plane, so matrix row 1 plays no
			// part. The world x and z must be ready before the ground is asked for the height
			// there.
			for (s32 k = 0; k < 3; ++k)
				point[k] = x * aSource.m[0][k] + z * aSource.m[2][k] + aSource.m[3][k];
			f32 height = 0.0f;
			point[1] = ground && ground(point[0], point[2], myShadowGridFlag != 0, height) ? height + 0.3f : 0.1f;
		}
	++grid.myUpdateCount;
}
