/*
 * Places textured marks on the terrain and on models by turning a name hash, a position and a size
 * into requests to QR_DecalManager. Create registers the atlas picture first and then loads its
 * rectangles, since they are scaled by the picture's size; the resulting instance owns the atlas.
 * Both kinds of request look up their rectangle with Find and give up quietly when it or the
 * renderer's manager is absent. Ground marks get a small mesh cut from the height grid, while
 * model marks go over the bones twice, first to find the nearest hit and then to build with it.
 */
#include "PL3D_DecalManager.h"

#include "PLCO_Map.h"
#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_DecalManager.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>

namespace
{
	void locCreateFailed(const char* aWhat)
	{
		QC_LOG("PL3D_DecalManager::Create: %s\n!!!!!! PL3D_DecalManager::Create FAILED !!!!!!", aWhat);
	}

	// Vertex formats of meshes drawn through a bone palette.
	constexpr u32 locDecalSkinnedFormat = QR_VERTEXFLAG_WEIGHTS_MASK | QR_VERTEXFLAG_INDICES;
	// The starting distance lies above the limit, so a best distance still at or over the limit
	// after the search means that nothing was hit. Both are compared with squared distances.
	constexpr f32 locDecalNoHit = 1e31f;
	constexpr f32 locDecalHitLimit = 1e30f;

	// The bone's motion of the animation id shows it (its animated mark).
	bool locDecalShownIn(const QR_TemplateBone& aBone, u32 anId)
	{
		// One motion must both match the id and carry the mark; a match without the mark does not
		// end the search.
		for (u32 m = 0; m < aBone.myMotionCount; ++m)
			if (QR_MainObject::UpperCaseId(aBone.myMotions[m].myAnimationId) == anId && aBone.myMotions[m].myAnimatedFlag)
				return true;
		return false;
	}

	// Shown standing and in the model's current state.
	bool locDecalShownNow(const QR_MainObject& aModel, u32 aBone)
	{
		const QR_TemplateBone& bone = aModel.myTemplate->myBones[aBone];
		if (!locDecalShownIn(bone, QR_MakeAnimationId("STND")))
			return false;
		// The state index may be negative or beyond the template's motions, and either counts as
		// not shown; the range is tested before the array is read.
		const s32 current = aModel.myBones[aBone].myAnimation;
		return current >= 0 && u32(current) < bone.myMotionCount && bone.myMotions[current].myAnimatedFlag;
	}

	// The byte of a skinned vertex that names its palette entry: after the
	// position (12 bytes, 16 with rhw) and the blend weights; -1 without
	// indices.
	s32 locDecalBoneByteOffset(u32 aFormat)
	{
		// Meshes with weights but no indices also pass the skinned format test, so this case can
		// be reached and the request then gets -1.
		if (!(aFormat & QR_VERTEXFLAG_INDICES))
			return -1;
		// Without the XYZ flag, bit 10 shifted down by six gives 16, or 0 when it is clear. Bits 1
		// and 2 hold the number of weights, four bytes each: XYZ with three weights gives 12 + 12
		// = 24.
		const s32 position = (aFormat & QR_VERTEXFLAG_XYZ) ? 12 : s32((aFormat >> 6) & 16u);
		return position + 4 * s32((aFormat >> 1) & 3u);
	}

	f32 locDecalDistance2(const f32 (&a)[3], const f32 (&b)[3])
	{
		// The root is left out because only the order of distances matters.
		const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
		return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
	}
}

const PL3D_DecalAtlasEntry* PL3D_DecalAtlas::Find(u32 aHash) const
{
	// The binary search relies on the hash order that LoadAtlasFrom sets up; an entry appended
	// later without sorting could be missed.
	const auto found = std::lower_bound(myEntries.begin(), myEntries.end(), aHash,
		[](const PL3D_DecalAtlasEntry& anEntry, u32 aKey) { return anEntry.myHash < aKey; });
	// The search stops at the first hash not below the key, which may be a larger one, so equality
	// is tested as well.
	return found != myEntries.end() && found->myHash == aHash ? &*found : nullptr;
}

PL3D_DecalManager::PL3D_DecalManager(PL3D_DecalAtlas* anAtlas, s32 aSurfaceIndex)
	: myAtlas(anAtlas)
	, mySurfaceIndex(aSurfaceIndex)
{
}

PL3D_DecalManager::~PL3D_DecalManager()
{
	delete myAtlas;
}

bool PL3D_DecalManager::Create()
{
	// 1.
	if (!QR_DecalManager::Create())
	{
		locCreateFailed("failed to create QR_DecalManager");
		return false;
	}
	// 2.
	const char* image = Ice::GetMemberValue(ourRenderFiles, "myDecalsAtlasImage", Ice::FAIL_SILENT);
	const char* description = Ice::GetMemberValue(ourRenderFiles, "myDecalsAtlasIce", Ice::FAIL_SILENT);
	if (!image || !description)
	{
		locCreateFailed("did not find data in renderfiles");
		return false;
	}
	// 3.
	QR_TextureOverride atlasTexture;
	(void)QR_TextureOverride::SetTexture(&atlasTexture, image);
	QR_DecalManager& decals = *QR_DecalManager::ourManager;
	const s32 surface = decals.AddDecalSet(1, &atlasTexture);
	if (surface < 0)
	{
		locCreateFailed("failed to add surface to QR_DecalManager");
		return false;
	}
	// 4.
	const QR_DecalSet* set = decals.FindSet(surface);
	const QR_Texture* texture = set && set->myInstance ? set->myInstance->GetCurrentTexture(0, 0.0f) : nullptr;
	// The atlas rectangles are texels of the picture as drawn up: its size
	// as loaded, not the size it is kept at on the device (smaller at a
	// lower texture detail, which would stretch every rectangle over
	// several copies of the atlas).
	const s32 width = texture ? (texture->mySourceWidth > 0 ? texture->mySourceWidth : texture->myWidth) : 0;
	const s32 height = texture ? (texture->mySourceHeight > 0 ? texture->mySourceHeight : texture->myHeight) : 0;
	// A missing set, instance or texture leaves both sizes at 0 and ends here, before the sizes
	// are used as divisors.
	if (width < 1 || height < 1)
	{
		locCreateFailed("failed to get size of surface");
		return false;
	}
	// 5.
	PL3D_DecalAtlas* atlas = LoadAtlas(description, width, height);
	if (!atlas)
	{
		locCreateFailed("failed to load atlas from ice");
		return false;
	}
	// 6.
	return CreateInstance(atlas, surface);
}

bool PL3D_DecalManager::CreateInstance(PL3D_DecalAtlas* anAtlas, s32 aSurfaceIndex)
{
	// The former instance takes its atlas with it, so anAtlas must not be the atlas that instance
	// holds.
	delete ourInstance;
	ourInstance = new PL3D_DecalManager(anAtlas, aSurfaceIndex);
	return true;
}

void PL3D_DecalManager::Destroy()
{
	// Clearing the pointer makes GetInstance answer null and lets a repeated call, or a later
	// CreateInstance, delete nothing twice.
	delete ourInstance;
	ourInstance = nullptr;
	QR_DecalManager::Destroy();
}

PL3D_DecalAtlas* PL3D_DecalManager::LoadAtlas(const char* aFileName, s32 aTextureWidth, s32 aTextureHeight)
{
	Ice* root = aFileName ? Ice::Create(aFileName) : nullptr;
	if (!root)
		return nullptr;
	PL3D_DecalAtlas* atlas = LoadAtlasFrom(root, aTextureWidth, aTextureHeight);
	// The entries hold their own copies of names and numbers, so the tree can go before the atlas
	// is used.
	Ice::Delete(root);
	return atlas;
}

PL3D_DecalAtlas* PL3D_DecalManager::LoadAtlasFrom(const Ice* aRoot, s32 aTextureWidth, s32 aTextureHeight)
{
	const Ice* list = Ice::GetMember(aRoot, "myAtlasImage", Ice::FAIL_LOG);
	const u32 count = Ice::GetNumMembers(list, true);
	if (!list || count == 0 || aTextureWidth < 1 || aTextureHeight < 1)
		return nullptr;
	PL3D_DecalAtlas* atlas = new PL3D_DecalAtlas();
	const f32 width = f32(aTextureWidth);
	const f32 height = f32(aTextureHeight);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* item = Ice::GetMemberAtIndex(list, i);
		PL3D_DecalAtlasEntry entry;
		const char* name = Ice::GetMemberValue(item, "myName", Ice::FAIL_LOG);
		// An item without a name is still kept, with an empty one.
		entry.myName = name ? name : "";
		entry.myHash = QC_HashString(entry.myName.c_str());
		// Texels become fractions of the picture: a myX of 256 in a picture 1024 wide gives 0.25.
		entry.myU = f32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myX", item)) / width;
		entry.myV = f32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myY", item)) / height;
		entry.myWidth = f32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myWidth", item)) / width;
		entry.myHeight = f32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHeight", item)) / height;
		atlas->myEntries.push_back(std::move(entry));
	}
	// Find needs this order. The sort is stable, so among entries with equal hashes the one listed
	// first in the description is the one found.
	std::stable_sort(atlas->myEntries.begin(), atlas->myEntries.end(),
		[](const PL3D_DecalAtlasEntry& a, const PL3D_DecalAtlasEntry& b) { return a.myHash < b.myHash; });
	return atlas;
}

void PL3D_DecalManager::CreateGroundDecal(u32 aHash, const f32 (&aPosition)[3], f32 aHalfSize, f32 aLifetime)
{
	// 1.
	const PL3D_DecalAtlasEntry* entry = myAtlas->Find(aHash);
	QR_DecalManager* decals = QR_DecalManager::ourManager;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Written as a negated comparison so that a half size that is not a number is refused too.
	if (!(aHalfSize > 0.5f) || !entry || !decals || !map)
		return;
	// The deformed heights are preferred, so a mark laid after the ground has changed follows its
	// new shape.
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	const s32 gridWidth = map->GetWidth();
	const s32 gridHeight = map->GetHeight();
	if (!grid || gridWidth < 2 || gridHeight < 2)
		return;
	// 2. The grid cells (3 world units) under the square, clamped.
	s32 low[2] = {s32((aPosition[0] - aHalfSize) / 3.0f), s32((aPosition[2] - aHalfSize) / 3.0f)};
	// The upper edge is rounded up so that the patch covers the whole square. A centre at 10 with
	// half size 2 spans 8 to 12, which gives grid points 2 to 4, or 6 to 12 in world units.
	s32 high[2] = {s32((aPosition[0] + aHalfSize) / 3.0f + 0.999999f), s32((aPosition[2] + aHalfSize) / 3.0f + 0.999999f)};
	low[0] = std::max(low[0], 0);
	low[1] = std::max(low[1], 0);
	high[0] = std::min(high[0], gridWidth - 1);
	high[1] = std::min(high[1], gridHeight - 1);
	// After clamping, a square beside the map has no full cell left and is dropped here.
	if (high[0] - low[0] < 1 || high[1] - low[1] < 1)
		return;
	// 3.
	const s32 nx = high[0] - low[0] + 1;
	const s32 nz = high[1] - low[1] + 1;
	// The vertex limit is the one that decides: a grid has fewer cells than points, so 256 points
	// need fewer than 1536 indices. A square patch can be 16 by 16 points, 45 world units a side.
	// The test must come before the fixed arrays are filled.
	if (nx * nz > MAX_GROUND_VERTICES || 6 * (nx - 1) * (nz - 1) > MAX_GROUND_INDICES)
		return;
	// 4.
	f32 vertices[MAX_GROUND_VERTICES * 3];
	s32 v = 0;
	for (s32 gz = low[1]; gz <= high[1]; ++gz)
		for (s32 gx = low[0]; gx <= high[0]; ++gx)
		{
			vertices[v++] = 3.0f * f32(gx);
			// Stored heights are 1/512 of a world unit, so 5120 becomes 10; the small addition
			// lifts the patch just off the terrain.
			vertices[v++] = f32(grid[size_t(gz) * size_t(gridWidth) + size_t(gx)]) / 512.0f + 0.001f;
			vertices[v++] = 3.0f * f32(gz);
		}
	// 5.
	u16 indices[MAX_GROUND_INDICES];
	s32 n = 0;
	for (s32 q = 0; q < nz - 1; ++q)
		for (s32 k = 0; k < nx - 1; ++k)
		{
			// Points are numbered row by row. With nx = 4, q = 1 and k = 2 the corner is 6, and
			// the cell's triangles are 6, 11, 7 and 6, 10, 11.
			const u16 a = u16(q * nx + k);
			const u16 tri[6] = {a, u16(a + nx + 1), u16(a + 1), a, u16(a + nx), u16(a + nx + 1)};
			for (u16 index : tri)
				indices[n++] = index;
		}
	// 6.
	const f32 top[3] = {aPosition[0], aPosition[1] + 10.0f, aPosition[2]};
	const f32 bottom[3] = {aPosition[0], aPosition[1] - 10.0f, aPosition[2]};
	// The cell becomes part of the group number, so cell 7 gives group 100007 and ground marks are
	// grouped by world cell.
	const s32 cell = ourCellIndexHook ? ourCellIndexHook(aPosition) : 0;
	const f32 origin[2] = {entry->myU, entry->myV};
	const f32 end[2] = {entry->myU + entry->myWidth, entry->myV + entry->myHeight};
	(void)decals->AddGroundDecal(mySurfaceIndex, top, bottom, vertices, indices, n, GROUND_GROUP + cell,
		2.0f * aHalfSize, origin, end, aLifetime);
}

void PL3D_DecalManager::CreateDecal(QR_MainObject* aModel, const f32 (&aStart)[3], const f32 (&anEnd)[3], f32 aHalfSize,
	u32 aHash, s32 aGroup, s32 aLevel)
{
	// 1.
	const PL3D_DecalAtlasEntry* entry = myAtlas->Find(aHash);
	QR_DecalManager* decals = QR_DecalManager::ourManager;
	if (!(aHalfSize > 0.1f) || aLevel == 0 || !entry || !decals || !aModel || !aModel->myTemplate || !aModel->myBones)
		return;
	const f32 origin[2] = {entry->myU, entry->myV};
	const f32 end[2] = {entry->myU + entry->myWidth, entry->myV + entry->myHeight};
	const f32 size = 2.0f * aHalfSize;
	// The loop index is used on both the model's bones and the template's, so the smaller count
	// bounds it.
	const u32 boneCount = std::min<u32>(aModel->myBoneCountAtBind, aModel->myTemplate->myBoneCount);
	const QR_TemplateBone* bones = aModel->myTemplate->myBones;
	// 2.
	f32 best = locDecalNoHit;
	QR_DecalHit bestHit = {};
	// 3. Pass 0 searches, pass 1 builds.
	for (s32 pass = 0; pass < 2; ++pass)
	{
		const bool searchFlag = pass == 0;
		// Reset for each pass; otherwise a model whose only skin group was handled last in the
		// search would have it skipped in the build.
		s32 key = -1;
		for (u32 b = 0; b < boneCount; ++b)
		{
			QR_Mesh* mesh = aModel->myBones[b].myMesh;
			// 3.1, 3.2.
			if (!mesh || !mesh->mySurface || !locDecalShownNow(*aModel, b))
			{
				key = -1;
				continue;
			}
			// 3.3.
			const u8* vertices = QR_Mesh::GetVertexData(mesh);
			if (!vertices)
			{
				QC_ERROR("TECHTEAM: Couldn't access mesh vertex data. Mesh: %s", mesh->myName ? mesh->myName : "");
				return;
			}
			// 3.4. The level's index range (the coarsest when the mesh has
			// fewer levels).
			if (mesh->myLodCount == 0 || !mesh->myIndexData || !mesh->myLods)
				continue;
			// Level 1 is index 0. With three levels stored, a request for level 5 takes index 2.
			const QR_MeshLod& lod = mesh->myLods[std::min<u32>(u32(aLevel - 1), mesh->myLodCount - 1)];
			// The sum is made in 64 bits so that it cannot wrap round and let a range past the end
			// of the index data through.
			if (u64(lod.myFirstIndex) + lod.myIndexCount > mesh->myIndexCount)
				continue;
			const u16* indices = mesh->myIndexData + lod.myFirstIndex;
			const s32 indexCount = s32(lod.myIndexCount);
			// Each request works on a copy. In the search this keeps a farther hit from
			// overwriting the best one; in the build it hands the chosen hit, with its adjusted
			// normal, to every mesh.
			QR_DecalHit hit = bestHit;
			bool hitFlag = false;
			if (mesh->myVertexFormat & locDecalSkinnedFormat)
			{
				// 3.5. One request for the run of the skin group.
				const s32 group = bones[b].myBoneGroup;
				if (group == key)
					continue;
				key = group;
				// Neighbouring bones of the same group are joined into one range and b then jumps
				// to its end. Groups 4, 4, 4, 7 from bone 0 give the range 0 to 2, and the loop
				// goes on with bone 3.
				u32 last = b;
				while (last + 1 < boneCount && bones[last + 1].myBoneGroup == group)
					++last;
				hitFlag = decals->AddSkinnedMeshDecal(aStart, anEnd, aModel, vertices, s32(mesh->myVertexSize),
					locDecalBoneByteOffset(mesh->myVertexFormat), indices, indexCount, s32(b), s32(last), mySurfaceIndex,
					aGroup, size, origin, end, ourLifeTimeMeshed, searchFlag, !searchFlag, &hit);
				b = last;
			}
			else
			{
				// 3.6.
				key = -1;
				hitFlag = decals->AddMeshDecal(mySurfaceIndex, aStart, anEnd, aModel, s32(b), vertices,
					s32(mesh->myVertexSize), indices, indexCount, aGroup, size, origin, end, ourLifeTimeMeshed,
					searchFlag, !searchFlag, &hit);
			}
			// 3.8. The hit nearest the shot's start; the first of equals.
			if (searchFlag && hitFlag)
			{
				const f32 distance = locDecalDistance2(hit.myPoint, aStart);
				if (distance < best)
				{
					best = distance;
					bestHit = hit;
				}
			}
		}
		if (!searchFlag)
			break;
		// 4.
		if (best >= locDecalHitLimit)
			return;
		// A reference, so the changes below reach the build pass through bestHit.
		f32(&normal)[3] = bestHit.myNormal;
		if (std::fabs(normal[1]) < 0.9f)
		{
			// Adding up to a sideways normal (1, 0, 0) and scaling it back gives about (0.707,
			// 0.707, 0), with the tangent (0, 0, -1). For a unit normal the test above leaves
			// enough sideways length that the tangent's divisor cannot be zero.
			normal[1] += 1.0f;
			const f32 length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
			for (f32& n : normal)
				n /= length;
			// Up x normal.
			const f32 tangentLength = std::sqrt(normal[2] * normal[2] + normal[0] * normal[0]);
			bestHit.myTangent[0] = normal[2] / tangentLength;
			bestHit.myTangent[1] = 0.0f;
			bestHit.myTangent[2] = -normal[0] / tangentLength;
		}
	}
}

void PL3D_DecalManager::ShootFromCamera()
{
	const u32 frame = QI_Time::ourFrameCounter.load(std::memory_order_relaxed);
	if (frame == myLastFrame)
		return;
	// The frame is noted before the other tests, so further calls in the same frame return at once
	// even when no shot was made.
	myLastFrame = frame;
	const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	const QR_View* view = QR_View::ourCurrentView;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Shots are more than 0.05 seconds apart, at most about twenty a second; the starting time of
	// -1000 lets the first one through.
	if (!ourShootFromCameraFlag || !(now - myLastShotTime > 0.05f) || !view || !map)
		return;
	// Set before the ground is tested, so a shot that hits nothing also uses up the interval.
	myLastShotTime = now;
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	const QC_Vector3f start(camera.m[3][0], camera.m[3][1], camera.m[3][2]);
	// Row 3 of the camera matrix is its position and row 2 its viewing direction, followed here
	// for 400 times its length.
	const QC_Vector3f end(start.x + camera.m[2][0] * 400.0f, start.y + camera.m[2][1] * 400.0f,
		start.z + camera.m[2][2] * 400.0f);
	QC_Vector3f hit;
	if (!map->IntersectSegment(start, end, hit, false))
		return;
	const f32 at[3] = {hit.x, hit.y, hit.z};
	// These marks live a fixed 600 seconds, whatever ourLifeTimeGround is set to.
	CreateGroundDecal(QC_HashString("ScorchMark_Ground"), at, SHOT_HALF_SIZE, 600.0f);
}

void PL3D_DecalManager::Update()
{
	ShootFromCamera();
}

void PL3D_DecalManager::FadeOutAround(const f32 (&aPosition)[3], f32 aRadius)
{
	// Works without an instance of this class and does nothing when the renderer's manager is
	// gone.
	if (QR_DecalManager::ourManager)
		QR_DecalManager::ourManager->FadeOutNear(aPosition, aRadius);
}

void PL3D_DecalManager::ReleaseBuffers()
{
	if (QR_DecalManager::ourManager)
		QR_DecalManager::ourManager->FreeWorkArrays();
}
