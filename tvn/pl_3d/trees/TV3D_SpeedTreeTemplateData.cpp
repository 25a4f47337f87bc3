/*
 * Creates and fills the vertex and index buffers of one tree type and picks the levels of detail
 * its objects draw. CreateGPUBuffers measures the kit's geometry, allocates the buffers and marks
 * them dirty; RefreshStaticGPUBuffers writes their contents and clears the mark, which the
 * renderer's restore callback can set again. The fill methods share myGeometry as scratch space,
 * so each fetches the part it needs before reading it. BuildLodTables relies on the level counts
 * from CreateGPUBuffers, and GetLeafLods and GetBranchLod read the tables it leaves.
 */
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeGroundShadow.h"

#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"

#include "QC_Debug.h"
#include "QR_Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// Copies bytes, so the vertex pointer needs no float alignment and no type punning takes
	// place.
	void locTemplatePut(u8* aVertex, s32 anOffset, f32 aValue)
	{
		std::memcpy(aVertex + anOffset, &aValue, 4);
	}

	void locTemplatePutWord(u8* aVertex, s32 anOffset, u32 aValue)
	{
		std::memcpy(aVertex + anOffset, &aValue, 4);
	}

	u32 locTemplateArgb(u32 anAlpha, u32 aRed, u32 aGreen, u32 aBlue)
	{
		return (anAlpha << 24) | (aRed << 16) | (aGreen << 8) | aBlue;
	}

	// Truncates rather than rounds: 0.5 gives 127. Values outside 0 to 1 end at 0 or 255.
	u32 locTemplateByte(f32 aValue)
	{
		return u32(std::clamp(s32(aValue * 255.0f), 0, 255));
	}

	const TV3D_SpeedTreeOverrides& locTemplateOverrides()
	{
		// Static, so the reference returned when there is no manager stays valid.
		static const TV3D_SpeedTreeOverrides none;
		return TV3D_SpeedTree::ourInstance ? TV3D_SpeedTree::ourInstance->myOverrides : none;
	}

	bool locTemplateSimpleMode()
	{
		return TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->mySimpleModeFlag;
	}

	bool locTemplateHighQuality()
	{
		return TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->myHighQualityShadersFlag;
	}

	// The kit camera at the origin looking along +z, through the manager
	// when there is one.
	void locTemplateFillCamera()
	{
		const f32 position[3] = {0.0f, 0.0f, 0.0f};
		const f32 direction[3] = {0.0f, 0.0f, 1.0f};
		if (TV3D_SpeedTree::ourInstance)
			TV3D_SpeedTree::ourInstance->SetCamera(position, direction);
		else
		{
			// Called directly, the kit gets the view vector reversed, hence -z for a camera
			// looking along +z.
			const f32 toward[3] = {0.0f, 0.0f, -1.0f};
			CSpeedTreeRT::SetCamera(position, toward);
		}
	}

}

TV3D_SpeedTreeTemplateData::TV3D_SpeedTreeTemplateData() = default;

TV3D_SpeedTreeTemplateData::~TV3D_SpeedTreeTemplateData()
{
	PrivReleaseBuffers();
	PrivReleaseShadowBatches();
	ReleaseShadowSurface();
}

// Each pointer is nulled even when there is no renderer, and the lists are emptied, so the method
// can run again at once. CreateGPUBuffers calls it first and the destructor calls it last.
void TV3D_SpeedTreeTemplateData::PrivReleaseBuffers()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	auto releaseVertices = [renderer](QR_VertexBuffer*& aBuffer) {
		if (aBuffer && renderer)
			renderer->ReleaseVertexBuffer(aBuffer);
		aBuffer = nullptr;
	};
	auto releaseIndices = [renderer](QR_IndexBuffer*& aBuffer) {
		if (aBuffer && renderer)
			renderer->ReleaseIndexBuffer(aBuffer);
		aBuffer = nullptr;
	};
	releaseVertices(myBranchVertexBuffer);
	releaseIndices(myBranchIndexBuffer);
	releaseVertices(myFrondVertexBuffer);
	for (QR_IndexBuffer*& buffer : myFrondIndexBuffers)
		releaseIndices(buffer);
	myFrondIndexBuffers.clear();
	releaseVertices(myLeafVertexBuffer);
	releaseIndices(myLeafIndexBuffer);
	for (BillboardChunk& chunk : myBillboardChunks)
	{
		releaseVertices(chunk.myVertexBuffer);
		releaseIndices(chunk.myIndexBuffer);
		releaseVertices(chunk.myColorBuffer);
	}
	myBillboardChunks.clear();
}

bool TV3D_SpeedTreeTemplateData::FitsVertexRegisters(s32 anEntryCount)
{
	// One register beyond the table's entries has to fit as well; a negative count is refused.
	return anEntryCount >= 0 && LEAF_TABLE_FIRST_REGISTER + anEntryCount + 1 <= VERTEX_REGISTERS;
}

// Called by the renderer with the pointer given at creation. It only sets the mark; the contents
// are written at the next RefreshStaticGPUBuffers. Because buffers hold this address, the
// destructor has to release them.
bool TV3D_SpeedTreeTemplateData::RestoreStaticBuffer(void* aTemplate)
{
	static_cast<TV3D_SpeedTreeTemplateData*>(aTemplate)->myStaticBuffersDirtyFlag = true;
	return true;
}

bool TV3D_SpeedTreeTemplateData::RestoreShadowBuffer(void* aTemplate)
{
	static_cast<TV3D_SpeedTreeTemplateData*>(aTemplate)->myShadowBuffersDirtyFlag = true;
	return true;
}

// Without a kit tree it returns true and leaves the present buffers alone. Without a renderer the
// counts are still worked out, but the buffers stay null.
bool TV3D_SpeedTreeTemplateData::CreateGPUBuffers(TV3D_SpeedTreeObject& aSourceObject)
{
	CSpeedTreeRT* kit = aSourceObject.GetKitTree();
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!kit)
		return true;
	PrivReleaseBuffers();
	// 1. - 2.
	kit->SetLodLevel(1.0f);
	if (!myGeometry)
		myGeometry = std::make_unique<CSpeedTreeRT::Geometry>();
	CSpeedTreeRT::Geometry& geometry = *myGeometry;
	kit->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_ALL);
	const bool simpleFlag = locTemplateSimpleMode();
	// Static buffers are registered with the restore callback, the others are not. A count of zero
	// gives null, so the fill methods must test their buffers.
	auto makeVertices = [renderer, this](s32 aStride, s32 aCount, bool aStaticFlag) -> QR_VertexBuffer* {
		if (!renderer || aCount <= 0)
			return nullptr;
		return aStaticFlag ? renderer->CreateVertexBuffer(aStride, aCount, true, &RestoreStaticBuffer, this)
						   : renderer->CreateVertexBuffer(aStride, aCount, false, nullptr, nullptr);
	};
	auto makeIndices = [renderer, this](s32 aCount) -> QR_IndexBuffer* {
		return renderer && aCount > 0 ? renderer->CreateIndexBuffer(aCount, true, &RestoreStaticBuffer, this) : nullptr;
	};

	// The levels of branches or fronds up to the first without a strip; no
	// levels when level 0 has no indices (or the very-low-quality option is
	// on): then the part has no vertices either.
	auto countLevels = [&](bool aFrondsFlag, s32 aLevelCount, s32& aVertexCount, s32& aLodCount,
						   std::vector<u16>& someCounts) {
		// A reference into the scratch geometry, so inside the loop it shows the level fetched
		// last.
		const CSpeedTreeRT::Strips& strips = aFrondsFlag ? geometry.myFronds : geometry.myBranches;
		someCounts.clear();
		aVertexCount = simpleFlag ? 0 : strips.myVertexCount;
		for (s32 level = 0; aVertexCount > 0 && level < aLevelCount; ++level)
		{
			if (aFrondsFlag)
				kit->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_FRONDS, -1, level);
			else
				kit->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BRANCHES, level);
			if (strips.myStripCount == 0)
				break;
			someCounts.push_back(u16(strips.myStripLength));
		}
		// Clearing both results keeps counts and buffers in step: a part without usable level 0
		// ends with no vertices and no levels.
		if (someCounts.empty() || someCounts[0] == 0)
		{
			someCounts.clear();
			aVertexCount = 0;
		}
		aLodCount = s32(someCounts.size());
	};
	// 3. Branches: one index buffer of level 0; lower levels draw a prefix.
	countLevels(false, kit->GetNumBranchLodLevels(), myBranchVertexCount, myBranchLodCount, myBranchIndexCounts);
	if (myBranchLodCount > 0)
	{
		myBranchVertexBuffer = makeVertices(BRANCH_VERTEX_SIZE, myBranchVertexCount, true);
		// Sized by level 0 alone, which therefore has to be the longest of the levels.
		myBranchIndexBuffer = makeIndices(myBranchIndexCounts[0]);
	}
	// 4. Fronds: an index buffer per level.
	countLevels(true, kit->GetNumFrondLodLevels(), myFrondVertexCount, myFrondLodCount, myFrondIndexCounts);
	if (myFrondLodCount > 0)
	{
		myFrondVertexBuffer = makeVertices(BRANCH_VERTEX_SIZE, myFrondVertexCount, true);
		// A level of zero indices still adds a null entry, so that the position in the list
		// remains the level's number. RefreshStaticGPUBuffers skips such entries.
		for (u16 count : myFrondIndexCounts)
			myFrondIndexBuffers.push_back(makeIndices(count));
	}
	// 5. Leaves.
	myLeafLodCount = std::min(kit->GetNumLeafLodLevels(), s32(MAX_LEAF_LODS));
	s32 vertices = 0, indices = 0;
	// Every level is reset first. In simple mode they stay empty, so no leaf buffers are made
	// although myLeafLodCount keeps its value.
	for (LeafLod& lod : myLeafLods)
		lod = LeafLod();
	if (!simpleFlag)
		for (s32 level = 0; level < myLeafLodCount; ++level)
		{
			kit->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_LEAVES, -1, -1, level);
			LeafLod& lod = myLeafLods[level];
			// All levels lie one after another in one pair of buffers. With 100 and 40 leaves,
			// level 1 starts at vertex 400 and index 600 and takes 160 vertices and 240 indices.
			lod.myLeafCount = geometry.myLeaves.myLeafCount;
			lod.myFirstVertex = vertices;
			lod.myVertexCount = 4 * lod.myLeafCount;
			lod.myFirstIndex = indices;
			lod.myIndexCount = 6 * lod.myLeafCount;
			vertices += lod.myVertexCount;
			indices += lod.myIndexCount;
		}
	myLeafCount = vertices / 4;
	if (vertices > 3)
	{
		myLeafVertexBuffer = makeVertices(LEAF_VERTEX_SIZE, vertices, true);
		myLeafIndexBuffer = makeIndices(indices);
	}
	// 6. Billboards, in chunks that 16-bit indices reach.
	const s32 objects = std::max(myObjectCount, 0);
	myBillboardIndexCount = 6 * objects;
	myBillboardVertexCount = 4 * objects;
	// Each object takes four vertices, so 16-bit indices can address at most 16384 objects in a
	// chunk. The last chunk holds the remainder, and with no objects there are no chunks.
	for (s32 first = 0; first < objects; first += MAX_BILLBOARDS_PER_CHUNK)
	{
		BillboardChunk chunk;
		chunk.myObjectCount = std::min(s32(MAX_BILLBOARDS_PER_CHUNK), objects - first);
		chunk.myVertexBuffer = makeVertices(BILLBOARD_VERTEX_SIZE, 4 * chunk.myObjectCount, true);
		// One 4-byte colour per vertex, in a buffer without a restore callback.
		chunk.myColorBuffer = makeVertices(4, 4 * chunk.myObjectCount, false);
		chunk.myIndexBuffer = makeIndices(6 * chunk.myObjectCount);
		myBillboardChunks.push_back(chunk);
	}
	// 7.
	myStaticBuffersDirtyFlag = true;
	return true;
}

// Returns false when a branch or frond index buffer can't be locked. The dirty mark is then still
// set, because it is cleared only at the very end.
bool TV3D_SpeedTreeTemplateData::RefreshStaticGPUBuffers(TV3D_SpeedTreeTemplateData& aTemplate, CSpeedTreeRT& aKitTree)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!aTemplate.myGeometry)
		aTemplate.myGeometry = std::make_unique<CSpeedTreeRT::Geometry>();
	CSpeedTreeRT::Geometry& geometry = *aTemplate.myGeometry;
	auto copyStrip = [renderer](QR_IndexBuffer* aBuffer, const CSpeedTreeRT::Strips& aStrips, u16 aCount) {
		u16* target = nullptr;
		if (!renderer || !renderer->LockIndexBuffer(aBuffer, &target, 0, -1) || !target)
			return false;
		// The smaller of the two counts is used, so neither the buffer nor the kit's strip is
		// overrun if the strip's length has changed. Indices are two bytes each.
		std::memcpy(target, aStrips.myStrip, size_t(std::min<s32>(aCount, aStrips.myStripLength)) * 2);
		renderer->UnlockIndexBuffer(aBuffer);
		return true;
	};
	// 1.
	if (aTemplate.myBranchVertexCount > 1 && aTemplate.myBranchIndexBuffer)
	{
		aKitTree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BRANCHES, 0);
		if (!copyStrip(aTemplate.myBranchIndexBuffer, geometry.myBranches, aTemplate.myBranchIndexCounts[0]))
		{
			QC_LOG("Failed to lock index buffer in TV3D_SpeedTreeTemplateData::RefreshStaticGPUBuffers (branches)");
			return false;
		}
		// Branches come before fronds because this call computes the leaf box that shades both.
		aTemplate.UpdateBranchesForTreeType(aKitTree);
	}
	// 2.
	if (aTemplate.myFrondVertexCount > 1)
	{
		for (s32 level = 0; level < aTemplate.myFrondLodCount; ++level)
		{
			QR_IndexBuffer* buffer = aTemplate.myFrondIndexBuffers[size_t(level)];
			if (!buffer)
				continue;
			aKitTree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_FRONDS, -1, level);
			if (!copyStrip(buffer, geometry.myFronds, aTemplate.myFrondIndexCounts[size_t(level)]))
			{
				QC_LOG("Failed to lock index buffer in TV3D_SpeedTreeTemplateData::RefreshStaticGPUBuffers (fronds)");
				return false;
			}
		}
		aTemplate.UpdateFrondsForTreeType(aKitTree);
	}
	// 3. - 5.
	if (aTemplate.myLeafCount > 0)
		aTemplate.UpdateLeavesForTreeType(aKitTree);
	// Runs for types without leaves too, since billboards depend on the objects and not on the
	// leaf count.
	aTemplate.UpdateBBoardsForTreeType(aKitTree);
	aTemplate.myStaticBuffersDirtyFlag = false;
	return true;
}

void TV3D_SpeedTreeTemplateData::UpdateBranchesForTreeType(CSpeedTreeRT& aKitTree)
{
	PrivFillStrips(aKitTree, false);
}

void TV3D_SpeedTreeTemplateData::UpdateFrondsForTreeType(CSpeedTreeRT& aKitTree)
{
	PrivFillStrips(aKitTree, true);
}

// Writes one vertex per strip position: place, two blend weights, normal, a shade with the height
// in its alpha, texture coordinates and a second shade for the foot of the stem. Does nothing
// without a renderer or buffer.
void TV3D_SpeedTreeTemplateData::PrivFillStrips(CSpeedTreeRT& aKitTree, bool aFrondsFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_VertexBuffer* buffer = aFrondsFlag ? myFrondVertexBuffer : myBranchVertexBuffer;
	const s32 count = aFrondsFlag ? myFrondVertexCount : myBranchVertexCount;
	if (!renderer || !buffer || count <= 0)
		return;
	if (!myGeometry)
		myGeometry = std::make_unique<CSpeedTreeRT::Geometry>();
	CSpeedTreeRT::Geometry& geometry = *myGeometry;
	aKitTree.GetGeometry(geometry, aFrondsFlag ? CSpeedTreeRT::GEOMETRY_FRONDS : CSpeedTreeRT::GEOMETRY_BRANCHES, 0, 0);
	const CSpeedTreeRT::Strips& strips = aFrondsFlag ? geometry.myFronds : geometry.myBranches;
	// 2. (branches compute the leaf box; fronds rely on it)
	const bool noLeafBox = myLeafBox[3] == 0.0f && myLeafBox[4] == 0.0f && myLeafBox[5] == 0.0f;
	// A box whose upper corner is all zero counts as not computed yet. ComputeLeafBox uses its own
	// geometry, so strips above stays valid across the call.
	if (noLeafBox && !aFrondsFlag)
		ComputeLeafBox(aKitTree);
	const bool leafBoxFlag = !(myLeafBox[3] == 0.0f && myLeafBox[4] == 0.0f && myLeafBox[5] == 0.0f);
	// 3.
	const TV3D_SpeedTreeOverrides& overrides = locTemplateOverrides();
	const bool stemFlag = overrides.myOverrideStemDarkeningFlag;
	const f32 upper = overrides.myStemUpperMaxDarkness;
	// Never below 1, as it divides the vertex height further down; an override under 1 metre
	// counts as 1.
	const f32 rootHeight = stemFlag && overrides.myStemRootHeightInMeters >= 1.0f ? overrides.myStemRootHeightInMeters : 1.0f;
	const f32 rootFloor = stemFlag ? overrides.myStemRootMaxDarkness : 0.1f;
	const f32 minY = myBoundingBox[1];
	// A flat or unset bounding box gives 1 to avoid dividing by zero.
	const f32 boxHeight = myBoundingBox[4] - myBoundingBox[1] > 0.0f ? myBoundingBox[4] - myBoundingBox[1] : 1.0f;

	void* pointer = nullptr;
	if (!renderer->LockVertexBuffer(buffer, &pointer, 0, count, false) || !pointer)
		return;
	u8* vertex = static_cast<u8*>(pointer);
	// Limited by the buffer and by what the kit delivered now, whichever is smaller.
	const s32 written = std::min(count, strips.myVertexCount);
	for (s32 v = 0; v < written; ++v, vertex += BRANCH_VERTEX_SIZE)
	{
		const f32* p = strips.myPositions + v * 3;
		const f32 h = (p[1] - minY) / boxHeight;
		// The second weight grows with the square of the height: 0.04 halfway up and 0.16 at the
		// top. The first is its complement, so the two sum to 1.
		const f32 w = (h * 0.4f) * (h * 0.4f);
		for (s32 k = 0; k < 3; ++k)
		{
			locTemplatePut(vertex, k * 4, p[k]);
			locTemplatePut(vertex, 24 + k * 4, strips.myNormals[v * 3 + k]);
		}
		locTemplatePut(vertex, 12, 1.0f - w);
		locTemplatePut(vertex, 16, w);
		vertex[20] = 0;
		vertex[21] = 3;
		// Stays 1 outside the leaf box. Inside, it falls with the square of the height: 1 at the
		// bottom of the box, 0.25 in the middle and 0 at the top.
		f32 o = 1.0f;
		if (leafBoxFlag)
		{
			bool outsideFlag = false;
			for (s32 k = 0; k < 3; ++k)
				outsideFlag = outsideFlag || p[k] < myLeafBox[k] || p[k] > myLeafBox[k + 3];
			const f32 span = myLeafBox[4] - myLeafBox[1];
			if (!outsideFlag && span > 0.0f)
			{
				const f32 t = 1.0f - (p[1] - myLeafBox[1]) / span;
				o = t * t;
			}
		}
		// Squeezes the shade into the range from upper to 1: with upper 0.3, a shade of 0.25
		// becomes 0.7 x 0.25 + 0.3 = 0.475.
		if (stemFlag)
			o = (1.0f - upper) * o + upper;
		// Measured from the model's origin, not from the bounding box. With root height 1 and
		// floor 0.1, a vertex at 0.5 gets 0.25 x 0.9 + 0.1 = 0.325, and from height 1 upwards the
		// value is 1.
		const f32 q = std::min(1.0f, p[1] / rootHeight);
		const u32 rootByte = locTemplateByte(q * q * (1.0f - rootFloor) + rootFloor);
		const u32 heightByte = u32(std::clamp(s32(h * 255.0f), 0, 255));
		const u32 darkByte = locTemplateByte(o);
		locTemplatePutWord(vertex, 36, locTemplateArgb(heightByte, darkByte, darkByte, darkByte));
		locTemplatePut(vertex, 40, strips.myTexCoords[v * 2]);
		locTemplatePut(vertex, 44, strips.myTexCoords[v * 2 + 1]);
		locTemplatePutWord(vertex, 48, locTemplateArgb(0, rootByte, rootByte, rootByte));
	}
	renderer->UnlockVertexBuffer(buffer);
}

// Locks both buffers before writing anything, then fills all leaf levels in one pass and refreshes
// myLeafClusterTable on the way.
void TV3D_SpeedTreeTemplateData::UpdateLeavesForTreeType(CSpeedTreeRT& aKitTree)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myLeafVertexBuffer || !myLeafIndexBuffer)
		return;
	void* pointer = nullptr;
	u16* indices = nullptr;
	// 1.
	if (!renderer->LockVertexBuffer(myLeafVertexBuffer, &pointer, 0, -1, false) || !pointer)
	{
		QC_LOG("Failed to lock vertex buffer in TV3D_SpeedTreeTemplateData::UpdateLeavesForTreeType");
		return;
	}
	if (!renderer->LockIndexBuffer(myLeafIndexBuffer, &indices, 0, -1) || !indices)
	{
		QC_LOG("Failed to lock index buffer in TV3D_SpeedTreeTemplateData::UpdateLeavesForTreeType");
		// The vertex lock is already held here and must be given back before leaving.
		renderer->UnlockVertexBuffer(myLeafVertexBuffer);
		return;
	}
	if (!myGeometry)
		myGeometry = std::make_unique<CSpeedTreeRT::Geometry>();
	CSpeedTreeRT::Geometry& geometry = *myGeometry;
	// 2.
	locTemplateFillCamera();
	// The camera was fixed just before, so the kit's corner table is fetched for the same view at
	// each refresh.
	aKitTree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_LEAVES, -1, -1, 0);
	u32 floats = 0;
	const f32* table = aKitTree.GetLeafBillboardTable(floats);
	// The kit's table has four floats per entry. myLeafClusterCount counts entries, that is
	// corners, and a cluster uses four of them.
	const s32 entries = std::min(myLeafClusterCount, s32(floats / 4));
	myLeafClusterTable.assign(size_t(myLeafClusterCount) * 4, 0.0f);
	for (s32 e = 0; e < entries; ++e)
	{
		std::copy(table + e * 4, table + e * 4 + 3, myLeafClusterTable.begin() + e * 4);
		// Replaces the kit's fourth float. Entries the kit didn't supply stay zero in all four.
		myLeafClusterTable[size_t(e) * 4 + 3] = 1.0f;
	}
	// 3.
	if (myLeafBox[3] == 0.0f && myLeafBox[4] == 0.0f && myLeafBox[5] == 0.0f)
		ComputeLeafBox(aKitTree);
	// 4.
	const f32 minY = myBoundingBox[1];
	const f32 boxHeight = myBoundingBox[4] - myBoundingBox[1] > 0.0f ? myBoundingBox[4] - myBoundingBox[1] : 1.0f;
	const f32* adjustments = aKitTree.GetLeafLodSizeAdjustments();
	// Indexed by level, so the number of leaf levels must not exceed four.
	static const u32 levelColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u};
	u8* vertex = static_cast<u8*>(pointer);
	u16* index = indices;
	s32 vertexTotal = 0;
	for (s32 level = 0; level < myLeafLodCount; ++level)
	{
		aKitTree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_LEAVES, -1, -1, level);
		const CSpeedTreeRT::Leaves& leaves = geometry.myLeaves;
		const f32 s = adjustments ? adjustments[level] : 1.0f;
		// Never more than CreateGPUBuffers reserved for this level, so the writes stay inside the
		// buffer.
		const s32 count = std::min(leaves.myLeafCount, myLeafLods[level].myLeafCount);
		for (s32 leaf = 0; leaf < count; ++leaf)
		{
			const f32* centre = leaves.myCentres + leaf * 3;
			const s32 cluster = leaves.myClusterIndices[leaf];
			// Taken from the leaf's centre, so all four corners get the same weights.
			const f32 h = (centre[1] - minY) / boxHeight;
			const f32 w = (h * 0.4f) * (h * 0.4f);
			for (s32 c = 0; c < 4; ++c, vertex += LEAF_VERTEX_SIZE)
			{
				const s32 entry = cluster * 4 + c;
				// A corner outside the table counts as height 0 instead of reading past its end.
				const f32 cornerY = entry < entries ? myLeafClusterTable[size_t(entry) * 4 + 1] : 0.0f;
				for (s32 k = 0; k < 3; ++k)
					locTemplatePut(vertex, k * 4, centre[k]);
				locTemplatePut(vertex, 12, 1.0f - w);
				locTemplatePut(vertex, 16, w);
				vertex[20] = 0;
				vertex[21] = 3;
				// Height of the corner itself, scaled by the level's size. With the box from 0 to
				// 10, a centre at 5, a corner 1 above it and s 1.5, this is 0.65 x 255, stored as
				// 165.
				const u32 alpha = u32(std::clamp(s32((cornerY * s + centre[1] - minY) / boxHeight * 255.0f), 0, 255));
				locTemplatePutWord(vertex, 24, locTemplateArgb(alpha, 255, 255, 255));
				locTemplatePut(vertex, 28, leaves.myTexCoords[leaf * 8 + c * 2]);
				locTemplatePut(vertex, 32, leaves.myTexCoords[leaf * 8 + c * 2 + 1]);
				// The corner's table entry plus 7, kept as a float: cluster 2, corner 1 is entry 9
				// and stores 16.
				locTemplatePut(vertex, 36, f32(entry + 7));
				locTemplatePut(vertex, 40, s);
				locTemplatePut(vertex, 44, 6.0f);
				locTemplatePut(vertex, 48, 0.0f);
				locTemplatePutWord(vertex, 52, levelColors[level]);
			}
			// Counts on across the levels, so indices refer to the whole buffer and not to a
			// level's first vertex. Being 16 bits wide, they reach 16384 leaves over all levels.
			const u16 b = u16(vertexTotal);
			const u16 quad[6] = {b, u16(b + 1), u16(b + 2), b, u16(b + 2), u16(b + 3)};
			std::copy(quad, quad + 6, index);
			index += 6;
			vertexTotal += 4;
		}
	}
	// 5.
	renderer->UnlockIndexBuffer(myLeafIndexBuffer);
	renderer->UnlockVertexBuffer(myLeafVertexBuffer);
}

// Takes the billboard's shape from the type's first object instead of the kit tree passed in, and
// returns early when that object or its kit tree is absent. The corners are stored even without a
// renderer; the buffers then stay as they are.
void TV3D_SpeedTreeTemplateData::UpdateBBoardsForTreeType(CSpeedTreeRT& aKitTree)
{
	// 1.
	locTemplateFillCamera();
	TV3D_SpeedTreeObject* first = myOwnerForest ? myOwnerForest->GetTree(myFirstObjectIndex) : nullptr;
	if (!first || !first->GetKitTree())
		return;
	// The lowest level of detail is set before the billboard geometry is asked for.
	first->GetKitTree()->SetLodLevel(0.0f);
	if (!myGeometry)
		myGeometry = std::make_unique<CSpeedTreeRT::Geometry>();
	CSpeedTreeRT::Geometry& geometry = *myGeometry;
	first->GetKitTree()->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BILLBOARDS);
	(void)aKitTree;
	// 2.
	f32 texCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
	// A type with a billboard texture name of its own spans the full 0 to 1 square; otherwise the
	// kit's coordinates are used.
	if (myBillboardTextureNames[0].IsEmpty())
		std::copy(geometry.myBillboard.myTexCoords, geometry.myBillboard.myTexCoords + 8, texCoords);
	for (s32 c = 0; c < 4; ++c)
	{
		const f32* corner = geometry.myBillboard.myCoords + c * 3;
		// Narrows the billboard to two thirds in x and z but keeps its height.
		myBillboardCorners[c * 4] = 0.667f * corner[0];
		myBillboardCorners[c * 4 + 1] = corner[1];
		myBillboardCorners[c * 4 + 2] = 0.667f * corner[2];
		myBillboardCorners[c * 4 + 3] = 1.0f;
	}
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	const TV3D_SpeedTreeOverrides& overrides = locTemplateOverrides();
	const f32 a = overrides.myOverrideGlobalShadowingFlag ? overrides.myGlobalShadowingMinValueAtTop : 0.5f;
	const f32 c0 = overrides.myOverrideGlobalShadowingFlag ? overrides.myGlobalShadowingMinValueAtBottom : 0.2f;
	const bool highQualityFlag = locTemplateHighQuality();
	// 3. - 5., chunk by chunk: the type's objects from its first slot on
	// (null slots of failed instances skipped).
	std::vector<const TV3D_SpeedTreeObject*> objects;
	// Stops at the expected number of objects or at the forest's end. Slots of other types are
	// passed over, so the type's objects needn't be adjacent.
	for (s32 slot = myFirstObjectIndex; slot < myOwnerForest->GetTreeCount() && s32(objects.size()) < myObjectCount; ++slot)
	{
		const TV3D_SpeedTreeObject* object = myOwnerForest->GetTree(slot);
		if (object && object->GetTemplate() == this)
			objects.push_back(object);
	}
	s32 written = 0;
	size_t next = 0;
	for (BillboardChunk& chunk : myBillboardChunks)
	{
		void* pointer = nullptr;
		u16* indices = nullptr;
		const size_t end = std::min(objects.size(), next + size_t(chunk.myObjectCount));
		const size_t first = next;
		// Advanced before the buffer test, so that a chunk without buffers still uses up its share
		// and later chunks keep their own objects.
		next = end;
		if (!chunk.myVertexBuffer || !chunk.myIndexBuffer)
			continue;
		if (!renderer->LockVertexBuffer(chunk.myVertexBuffer, &pointer, 0, 4 * chunk.myObjectCount, false) || !pointer)
		{
			QC_LOG("Failed to lock vertex buffer in TV3D_SpeedTreeTemplateData::UpdateBBoardsForTreeType");
			return;
		}
		if (!renderer->LockIndexBuffer(chunk.myIndexBuffer, &indices, 0, 6 * chunk.myObjectCount) || !indices)
		{
			// Gives back the vertex lock taken above before giving up.
			renderer->UnlockVertexBuffer(chunk.myVertexBuffer);
			QC_LOG("Failed to lock index buffer in TV3D_SpeedTreeTemplateData::UpdateBBoardsForTreeType");
			return;
		}
		u8* vertex = static_cast<u8*>(pointer);
		s32 inChunk = 0;
		for (size_t i = first; i < end; ++i)
		{
			const TV3D_SpeedTreeObject* object = objects[i];
			// Maps the stored byte to the range from a to 1: with the default 0.5, 0 gives 0.5 and
			// 255 gives 1. The line below does the same with the top byte of the packed colour and
			// c0.
			const f32 t = f32(object->myShadowingTop) / 255.0f * (1.0f - a) + a;
			const f32 b = f32(object->myPackedColor >> 24) / 255.0f * (1.0f - c0) + c0;
			u32 top = 0, bottom = 0;
			if (highQualityFlag)
			{
				// Numbers the heading by eighths of a turn: 90 degrees is sector 2, and blue
				// becomes 1 - 0.25 = 0.75, stored as 191.
				const s32 sector = s32(TV3D_SpeedTreeObject::HeadingInDegrees(object->myHeading) / 360.0f * 8.0f);
				const u32 green = locTemplateByte(myBacklightFactor);
				const u32 blue = locTemplateByte(1.0f - f32(sector) * 0.125f);
				top = locTemplateArgb(0xFF, locTemplateByte(t), green, blue);
				bottom = locTemplateArgb(0xFF, locTemplateByte(b), green, blue);
			}
			else
			{
				const u32 tb = locTemplateByte(t), bb = locTemplateByte(b);
				top = locTemplateArgb(tb, tb, tb, tb);
				bottom = locTemplateArgb(bb, bb, bb, bb);
			}
			for (s32 c = 0; c < 4; ++c, vertex += BILLBOARD_VERTEX_SIZE)
			{
				// All four vertices carry the object's position. They differ in texture
				// coordinates, corner number (3 to 6) and colour, while the corner offsets are
				// kept apart in myBillboardCorners.
				for (s32 k = 0; k < 3; ++k)
					locTemplatePut(vertex, k * 4, object->myPosition[k]);
				locTemplatePut(vertex, 12, texCoords[c * 2]);
				locTemplatePut(vertex, 16, texCoords[c * 2 + 1]);
				locTemplatePut(vertex, 20, f32(c) + 3.0f);
				locTemplatePut(vertex, 24, object->mySizeFactor);
				// Corners 0 and 1 take the top shade, 2 and 3 the bottom one.
				locTemplatePutWord(vertex, 28, c < 2 ? top : bottom);
			}
			// Starts from 0 in each chunk, as every chunk has its own vertex buffer.
			const u16 base = u16(4 * inChunk);
			const u16 quad[6] = {base, u16(base + 1), u16(base + 2), base, u16(base + 2), u16(base + 3)};
			std::copy(quad, quad + 6, indices + 6 * inChunk);
			++inChunk;
		}
		// Can be lower than the chunk's myObjectCount when the forest holds fewer live objects
		// than expected; quads beyond it aren't written.
		chunk.myWrittenCount = inChunk;
		written += inChunk;
		renderer->UnlockIndexBuffer(chunk.myIndexBuffer);
		renderer->UnlockVertexBuffer(chunk.myVertexBuffer);
	}
	myBillboardsWritten = written;
}

// Bounds the leaf centres, not the leaf corners, of the first level that has leaves, and stores
// the midpoint in elements 6 to 8. Without leaves the box is left as it was. The geometry is local
// because PrivFillStrips calls this while still reading from myGeometry.
void TV3D_SpeedTreeTemplateData::ComputeLeafBox(CSpeedTreeRT& aKitTree)
{
	CSpeedTreeRT::Geometry geometry;
	for (s32 level = 0; level < aKitTree.GetNumLeafLodLevels(); ++level)
	{
		aKitTree.GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_LEAVES, -1, -1, level);
		if (geometry.myLeaves.myLeafCount <= 0)
			continue;
		// The limits start inverted, so the first centre sets both ends.
		f32 box[6] = {1000.0f, 1000.0f, 1000.0f, -1000.0f, -1000.0f, -1000.0f};
		for (s32 leaf = 0; leaf < geometry.myLeaves.myLeafCount; ++leaf)
			for (s32 k = 0; k < 3; ++k)
			{
				const f32 value = geometry.myLeaves.myCentres[leaf * 3 + k];
				box[k] = std::min(box[k], value);
				box[k + 3] = std::max(box[k + 3], value);
			}
		for (s32 k = 0; k < 6; ++k)
			myLeafBox[k] = box[k];
		for (s32 k = 0; k < 3; ++k)
			myLeafBox[6 + k] = (box[k] + box[k + 3]) * 0.5f;
		return;
	}
}

// Fills three tables with distances as fractions of the range from aNear to aFar. Call it after
// CreateGPUBuffers, which sets the level counts. An empty range gives an inverse of 0 and turns
// starts and ends to zero.
void TV3D_SpeedTreeTemplateData::BuildLodTables(f32 aNear, f32 aFar)
{
	const f32 a = aFar - aNear;
	const f32 inverse = a != 0.0f ? 1.0f / a : 0.0f;
	auto scaled = [inverse](LodEntry anEntry) {
		anEntry.myStart *= inverse;
		anEntry.myEnd *= inverse;
		// -1 means no such fade and must pass through unscaled, or the readers would take it for a
		// distance.
		if (anEntry.myFadeInEnd != -1.0f)
			anEntry.myFadeInEnd *= inverse;
		if (anEntry.myFadeOutStart != -1.0f)
			anEntry.myFadeOutStart *= inverse;
		anEntry.myFadeInLength *= inverse;
		anEntry.myFadeOutLength *= inverse;
		return anEntry;
	};
	myBranchLodTable.clear();
	myFrondLodTable.clear();
	myLeafLodTable.clear();
	// 1. - 2.
	auto plain = [&](std::vector<LodEntry>& aTable, s32 aCount, f32 aRange) {
		// Equal steps without fades. Two branch levels cover 0 to 0.5 and 0.5 to 1; two frond
		// levels cover 0 to 0.25 and 0.25 to 0.5, because fronds get only half the range.
		for (s32 i = 0; i < aCount; ++i)
		{
			LodEntry entry;
			entry.myStart = f32(i) * aRange / f32(aCount);
			entry.myEnd = entry.myStart + aRange / f32(aCount);
			aTable.push_back(scaled(entry));
		}
	};
	plain(myBranchLodTable, myBranchLodCount, a);
	plain(myFrondLodTable, myFrondLodCount, a * 0.5f);
	// 3.
	const s32 nl = myLeafLodCount;
	for (s32 i = 0; i < nl; ++i)
	{
		// With two levels, as fractions: level 0 runs from 0 to 0.75 and fades out from 0.5; level
		// 1 starts at 0.5, is faded in by 0.5625, and fades out from 0.8125 to 1. Both are drawn
		// between 0.5 and 0.75.
		const f32 s = a / f32(nl);
		const bool lastFlag = i == nl - 1;
		LodEntry entry;
		entry.myStart = f32(i) * s;
		entry.myEnd = entry.myStart + s;
		entry.myFadeInLength = i == 0 ? 0.0f : (lastFlag ? s * 0.125f : s * 0.5f);
		entry.myFadeInEnd = entry.myStart + entry.myFadeInLength;
		entry.myFadeOutLength = nl == 1 ? s * 0.75f : (lastFlag ? s * 0.375f : s * 0.5f);
		if (!lastFlag)
		{
			// The fade starts at the old end, so this has to be read before myEnd is extended into
			// the next level.
			entry.myFadeOutStart = entry.myEnd;
			entry.myEnd += entry.myFadeOutLength;
		}
		else
			entry.myFadeOutStart = entry.myEnd - entry.myFadeOutLength;
		myLeafLodTable.push_back(scaled(entry));
	}
}

// Picks one leaf level, or two while they cross-fade, with an alpha for each. An empty table or a
// distance past the last end returns the result as constructed.
TV3D_SpeedTreeTemplateData::LeafLods TV3D_SpeedTreeTemplateData::GetLeafLods(const TV3D_SpeedTreeObject& anObject) const
{
	// 1.
	LeafLods lods;
	const s32 n = s32(myLeafLodTable.size());
	if (n == 0)
		return lods;
	// Turns the object's level of detail into a distance fraction: 1 gives 0, the near end, and 0
	// or less gives 1.
	const f32 t = 1.0f - std::max(0.0f, anObject.myLod);
	// 2.
	s32 i = 0;
	// Ends rise from level to level and include the fade-out, so during an overlap this finds the
	// level that is leaving.
	while (i < n && !(myLeafLodTable[size_t(i)].myEnd > t))
		++i;
	if (i == n)
		return lods;
	// 3.
	auto alpha = [t](const LodEntry& anEntry) {
		// Fade-out is tested before fade-in. In the two-level case at t 0.6, level 0 gives 1 - 0.1
		// / 0.25 = 0.6 and level 1, already faded in, gives 1.
		if (anEntry.myFadeOutStart != -1.0f && t > anEntry.myFadeOutStart && anEntry.myFadeOutLength > 0.0f)
			return 1.0f - (t - anEntry.myFadeOutStart) / anEntry.myFadeOutLength;
		if (anEntry.myFadeInEnd != -1.0f && t < anEntry.myFadeInEnd && anEntry.myFadeInLength > 0.0f)
			return 1.0f - (anEntry.myFadeInEnd - t) / anEntry.myFadeInLength;
		return 1.0f;
	};
	lods.myFirst = i;
	lods.myFirstAlpha = alpha(myLeafLodTable[size_t(i)]);
	// 4.
	if (i + 1 < n && t > myLeafLodTable[size_t(i + 1)].myStart)
	{
		lods.mySecond = i + 1;
		lods.mySecondAlpha = alpha(myLeafLodTable[size_t(i + 1)]);
	}
	// 5.
	lods.myFirstAlpha *= anObject.myFade;
	lods.mySecondAlpha *= anObject.myFade;
	// Drops a nearly invisible level beside a nearly full one, which saves drawing it. At t 0.72,
	// level 0 has 0.12 and level 1 has 1, so level 1 becomes the first and there is no second.
	if (lods.myFirstAlpha <= 0.2f && lods.mySecond >= 0 && lods.mySecondAlpha >= 0.9f)
	{
		lods.myFirst = lods.mySecond;
		lods.myFirstAlpha = lods.mySecondAlpha;
		lods.mySecond = -1;
		lods.mySecondAlpha = 0.0f;
	}
	else if (lods.mySecondAlpha <= 0.2f && lods.myFirstAlpha >= 0.9f)
	{
		lods.mySecond = -1;
		lods.mySecondAlpha = 0.0f;
	}
	// 6.
	lods.myFirstAlpha = (lods.myFirstAlpha * 0.667f + 0.333f) * anObject.myLeafAmount;
	// Lifts both alphas to the range from a third to 1 before scaling by the leaf amount. The
	// second is then above zero even when no second level exists, so callers must go by mySecond
	// and not by its alpha.
	lods.mySecondAlpha = (lods.mySecondAlpha * 0.667f + 0.333f) * anObject.myLeafAmount;
	return lods;
}

// Returns the branch level to draw, or -1 for none: with an empty table, or at a distance at or
// past the last end.
s32 TV3D_SpeedTreeTemplateData::GetBranchLod(const TV3D_SpeedTreeObject& anObject) const
{
	const s32 n = s32(myBranchLodTable.size());
	if (n == 0)
		return -1;
	// A tree with reduced leaves gets the last level but one whatever its distance; with a single
	// level it gets none.
	if (anObject.myLeafAmount < 1.0f)
		return n > 1 ? n - 2 : -1;
	// With four levels, a level of detail of 0.4 gives t 0.6 and so level 2, which covers 0.5 to
	// 0.75.
	const f32 t = 1.0f - std::max(0.0f, anObject.myLod);
	for (s32 i = 0; i < n; ++i)
		if (myBranchLodTable[size_t(i)].myEnd > t)
			return i;
	return -1;
}
