// The trees' ground shadows: one tree's grid laid on the ground along the
// light, the tree type's shadow surface and texture, its batches of up to 64
// trees in static buffers and their drawing with each tree's shadow alpha.
#include "TV3D_SpeedTreeGroundShadow.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeShaderText.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_ShaderRegisters.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Math.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	const char* const locShadowDummy = "surfaces/textures/speedtree_shadow_dummy.tga";
	const char* const locShadowSurface = "surfaces/game/speedtree.sur";

	// Uses floor rather than a cast, so a negative value also gives a positive part: -0.25 yields
	// 0.75.
	f32 locFrac(f32 aValue)
	{
		return aValue - std::floor(aValue);
	}

	// Copes with a batch that is only partly created. The pointers are cleared even without a
	// renderer, so a second call releases nothing twice.
	void locReleaseBatch(TV3D_SpeedTreeShadowBatch& aBatch)
	{
		if (QR_Render* renderer = QR_Render::ourRenderer)
		{
			if (aBatch.myVertexBuffer)
				renderer->ReleaseVertexBuffer(aBatch.myVertexBuffer);
			if (aBatch.myColorBuffer)
				renderer->ReleaseVertexBuffer(aBatch.myColorBuffer);
			if (aBatch.myIndexBuffer)
				renderer->ReleaseIndexBuffer(aBatch.myIndexBuffer);
		}
		aBatch.myVertexBuffer = aBatch.myColorBuffer = nullptr;
		aBatch.myIndexBuffer = nullptr;
	}

	// The ground under a grid vertex: the map's deformed grid (else its
	// base grid) or the top of the highest ground object there.
	f32 locGroundHeight(const PLCO_Map& aMap, f32 anX, f32 aZ)
	{
		const u16* grid = aMap.GetDeformedHeightMap() ? aMap.GetDeformedHeightMap() : aMap.GetHeightMap();
		f32 y = grid ? aMap.GetY(grid, anX, aZ, false, false) : 0.0f;
		f32 top = 0.0f;
		if (aMap.GetObjectY(anX, aZ, top))
			y = std::max(y, top);
		return y;
	}
}

// Follows the light from the tree's top to the ground and lays a grid of 6-unit cells from the
// trunk along that line. The result goes both to the caller's vectors and to myGroundShadow.
// Success leaves myFlags as it is, while BuildShadowBatches takes only trees that have
// FLAG_GROUND_SHADOW as well as a grid.
bool TV3D_SpeedTreeObject::BuildGroundShadow(std::vector<TV3D_SpeedTreeGroundShadowVertex>& someVertices,
	std::vector<u16>& someIndices, const f32 (&aLight)[3], const f32 (&aSide)[3])
{
	// 1.
	someVertices.clear();
	someIndices.clear();
	myGroundShadow.reset();
	// Common exit for a tree without a shadow: the old grid is already gone by now, and swapping
	// the flags keeps the tree out of the batches.
	auto none = [this]() {
		myFlags = (myFlags & ~FLAG_GROUND_SHADOW) | FLAG_NO_GROUND_SHADOW;
		return false;
	};
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!myTemplate || !map)
		return none();
	myTemplate->CreateShadowSurface();
	// 2. The shadow of the top on the ground.
	const f32* box = myTemplate->myBoundingBox;
	const f32* b = myPosition;
	const QC_Vector3f top(b[0], b[1] + (box[4] - box[1]) * mySizeFactor, b[2]);
	// The light vector points the way the light travels, so the segment runs down from the top,
	// 1000 times the vector's length.
	const QC_Vector3f end(top.x + 1000.0f * aLight[0], top.y + 1000.0f * aLight[1], top.z + 1000.0f * aLight[2]);
	QC_Vector3f hit;
	if (!map->IntersectSegment(top, end, PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_OBJECTS, hit))
		return none();
	// 3. (The map keeps its rigid ground to itself: a hit outside the height
	// grid casts none.)
	if (hit.x < 0.0f || hit.z < 0.0f || hit.x > f32(map->GetWidth() - 1) * 3.0f || hit.z > f32(map->GetHeight() - 1) * 3.0f)
		return none();
	// 4. The shadow's axis and length.
	f32 dx = hit.x - b[0], dz = hit.z - b[2];
	const f32 f = std::sqrt(dx * dx + dz * dz);
	if (f > 1e-4f)
	{
		dx /= f;
		dz /= f;
	}
	else
	{
		// Straight down: along the light's own horizontal direction.
		const f32 l = std::sqrt(aLight[0] * aLight[0] + aLight[2] * aLight[2]);
		// A light with no horizontal part would divide by zero; the axis then falls back to +Z.
		dx = l > 0.0f ? aLight[0] / l : 0.0f;
		dz = l > 0.0f ? aLight[2] / l : 1.0f;
	}
	// 5. - 6. Rows along the axis, columns across it.
	const f32 q = std::max(box[3] - box[0], box[5] - box[2]) * mySizeFactor * 0.5f * 1.25f;
	// The half width q is half the wider side of the box plus a quarter: a 16-unit box at size
	// factor 1 gives 10. The test below is written as !(q > 0) so that a NaN is refused too.
	f32 n = 0.0f;
	s32 rows = 0, columns = 0;
	if (!(q > 0.0f) || !GroundShadowGrid(f, q, n, rows, columns))
		return none();
	for (s32 j = 0; j < rows; ++j)
	{
		const f32 z = f32(j) * 6.0f;
		for (s32 i = 0; i < columns; ++i)
		{
			const f32 x = -q + f32(i) * 6.0f;
			TV3D_SpeedTreeGroundShadowVertex vertex;
			vertex.myPosition[0] = b[0] + x * aSide[0] + z * dx;
			vertex.myPosition[2] = b[2] + x * aSide[2] + z * dz;
			// Each vertex takes its own ground height, so the grid follows slopes; the half unit
			// keeps it from coinciding with the ground.
			vertex.myPosition[1] = locGroundHeight(*map, vertex.myPosition[0], vertex.myPosition[2]) + 0.5f;
			// Runs from -0.25 at x = -q to 1.25 at x = q, so the image proper fills the middle two
			// thirds of the width.
			vertex.myU = (x + q) / (2.0f * q) * 1.5f - 0.25f;
			// Is 1 at the trunk and -0.25 at the full length n. As n is 1.25 times the hit
			// distance from 10 units up, v reaches 0 exactly where the top's shadow falls.
			vertex.myV = (1.0f - z / n) * 1.25f - 0.25f;
			// Only a placeholder: UpdateStaticGPUBuffersForShadows writes the tree's slot into the
			// buffer's copy.
			vertex.myTreeIndex = 0.0f;
			// Grows from 0 at the trunk, so wind moves the far end of the shadow while its foot
			// stays at the tree.
			vertex.myOffsetWeight = z / n;
			someVertices.push_back(vertex);
		}
	}
	// 7.
	for (s32 j = 0; j + 1 < rows; ++j)
		for (s32 i = 0; i + 1 < columns; ++i)
		{
			// Two triangles per cell, sharing the edge from k + c to k + 1. With 5 columns the
			// cell at row 1, column 2 has k = 7 and gives 7, 12, 8 and 8, 12, 13. The vertex limit
			// in GroundShadowGrid is what lets these fit u16.
			const u16 k = u16(j * columns + i), c = u16(columns);
			for (u16 index : {k, u16(k + c), u16(k + 1), u16(k + 1), u16(k + c), u16(k + c + 1)})
				someIndices.push_back(index);
		}
	// 8.
	if (someVertices.empty() || someIndices.empty())
		return none();
	// The tree keeps copies of its own, because the static buffers are filled from them later,
	// when the caller's vectors may hold another tree.
	myGroundShadow = std::make_unique<TV3D_SpeedTreeGroundShadow>();
	myGroundShadow->myVertices = someVertices;
	myGroundShadow->myIndices = someIndices;
	myGroundShadow->myVertexCount = s32(someVertices.size());
	myGroundShadow->myIndexCount = s32(someIndices.size());
	myGroundShadow->myLength = n;
	// 9. The cell reaches as far as the shadow.
	if (myCell)
		TV3D_SpeedTreeGrowCell(*myCell, myPosition, n);
	return true;
}

// Works out the grid's size alone, without touching the tree. A hit distance of 20 gives length 25
// and rows at 0 to 24, so 5; a half width of 10 gives columns at -10 to 14, also 5, hence 25
// vertices. False means bad input or too many vertices.
bool TV3D_SpeedTreeObject::GroundShadowGrid(f32 aHitDistance, f32 aHalfWidth, f32& aLengthOut, s32& aRowsOut,
	s32& aColumnsOut)
{
	aLengthOut = 1.25f * std::max(10.0f, aHitDistance);
	aRowsOut = aColumnsOut = 0;
	// An infinite length or width must not reach the loops below; the counts are already 0 here.
	if (!std::isfinite(aLengthOut) || !std::isfinite(aHalfWidth) || !(aHalfWidth > 0.0f))
		return false;
	// The added part lets one more row in when the length is about half a cell or more past a
	// multiple of 6: length 15 gets a row at 18, length 13 stops at 12.
	const f32 rowLimit = aLengthOut + 6.06f * locFrac(aLengthOut / 6.0f);
	const f32 columnLimit = aHalfWidth + 6.06f * locFrac(aHalfWidth / 6.0f);
	// The count may pass the limit by one and then stops, which bounds the loop and still makes
	// the product test below fail.
	for (f32 z = 0.0f; z < rowLimit && aRowsOut <= TV3D_SpeedTreeShadowBatch::MAX_VERTICES; z += 6.0f)
		++aRowsOut;
	for (f32 x = -aHalfWidth; x < columnLimit && aColumnsOut <= TV3D_SpeedTreeShadowBatch::MAX_VERTICES; x += 6.0f)
		++aColumnsOut;
	// Multiplied in 64 bits, as two counts near the limit could overflow 32.
	return s64(aRowsOut) * s64(aColumnsOut) <= TV3D_SpeedTreeShadowBatch::MAX_VERTICES;
}

f32 TV3D_SpeedTreeTemplateData::GroundShadowAlpha(f32 aCellDistance, f32 aStrength, f32 aFade, f32 aLeafAmount, u32 aState)
{
	// Full strength up to 200 units, then one hundredth less per unit: at 250 with strength 0.8
	// this is 0.5 * 0.8 = 0.4, and a tree with fade 1 and leaf amount 0.5 ends at 0.2. The clamp
	// stops the value from going negative past 300.
	const f32 e = std::clamp((aCellDistance < 200.0f ? 1.0f : 1.0f - (aCellDistance - 200.0f) * 0.01f) * aStrength, 0.0f, 1.0f);
	if (!(aState & TV3D_SpeedTreeForest::STATE_IN_VIEW) || (aState & TV3D_SpeedTreeForest::STATE_FALLEN))
		return 0.0f;
	return std::clamp(aFade * e * aLeafAmount, 0.0f, 1.0f);
}

void TV3D_SpeedTreeTemplateData::CreateShadowSurface()
{
	if (myShadowSurface || myShadowSurfaceTriedFlag || !QR_Render::ourRenderer)
		return;
	// Set before loading, so a failed load is not repeated for each tree; a call without a
	// renderer returns earlier and does not count as a try. ReleaseShadowSurface clears it again.
	myShadowSurfaceTriedFlag = true;
	// 1.
	QC_Str<char> name = myShadowTextureName;
	if (!name.IsEmpty())
		myShadowTexture = QR_Texture::GetTexture(name.GetBuffer(), nullptr, 0, 0x404u, nullptr, -1);
	if (!myShadowTexture)
	{
		// The name changes along with the texture, because the surface's third override below is
		// given by name.
		name = locShadowDummy;
		myShadowTexture = QR_Texture::GetTexture(locShadowDummy, nullptr, 0, 1u, nullptr, -1);
	}
	// 2.
	QR_TextureOverride overrides[3];
	(void)QR_TextureOverride::SetTexture(&overrides[0], "surfaces/dummy");
	(void)QR_TextureOverride::SetTexture(&overrides[1], "surfaces/dummy");
	(void)QR_TextureOverride::SetTexture(&overrides[2], name.GetBuffer());
	myShadowSurface = QR_Surface::GetSurfaceInstance(locShadowSurface, 3, overrides);
	myShadowPassIndex = myShadowSurface ? QR_Surface::GetPassIndex(myShadowSurface->mySurface, "ShadowPass") : -1;
	if (!myShadowSurface)
		QC_ERROR("TECHTEAM: TV3D_SpeedTreeTemplateData: the tree shadow surface %s could not be loaded", locShadowSurface);
}

void TV3D_SpeedTreeTemplateData::ReleaseShadowSurface()
{
	delete myShadowSurface;
	myShadowSurface = nullptr;
	if (myShadowTexture)
		myShadowTexture->Release();
	myShadowTexture = nullptr;
	myShadowPassIndex = -1;
	myShadowSurfaceTriedFlag = false;
}

void TV3D_SpeedTreeTemplateData::PrivReleaseShadowBatches()
{
	// The buffers go back to the renderer first, since clearing the list discards the pointers to
	// them.
	for (TV3D_SpeedTreeShadowBatch& batch : myShadowBatches)
		locReleaseBatch(batch);
	myShadowBatches.clear();
}

// Sorts the template's shadowed trees into batches and creates their buffers, which are filled
// later by UpdateStaticGPUBuffersForShadows. False means that a buffer could not be created;
// batches added before that remain in the list.
bool TV3D_SpeedTreeTemplateData::BuildShadowBatches()
{
	// 1.
	PrivReleaseShadowBatches();
	if (!myOwnerForest)
		return true;
	// 2. - 3. Batches close at 64 trees, or before their vertices would pass
	// the 16-bit indices.
	std::vector<TV3D_SpeedTreeObject*> trees;
	s32 vertices = 0;
	// Turns the collected trees into a batch and starts afresh; with nothing collected it succeeds
	// at once, so the final call is harmless after an exactly full batch.
	auto flush = [&]() {
		if (trees.empty())
			return true;
		const bool okFlag = AddShadowBatch(trees);
		myShadowBuffersDirtyFlag = true;
		trees.clear();
		vertices = 0;
		return okFlag;
	};
	for (s32 i = myFirstObjectIndex; i >= 0 && i < myOwnerForest->GetTreeCount(); ++i)
	{
		TV3D_SpeedTreeObject* tree = myOwnerForest->GetTree(i);
		if (!tree)
			continue;
		// The walk relies on a template's trees standing together in the forest from
		// myFirstObjectIndex on; the first tree of another template ends it.
		if (tree->GetTemplate() != this)
			break;
		if (!(tree->myFlags & TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW) || !tree->myGroundShadow)
			continue;
		// Checked before the tree is added, so its grid goes whole into the next batch and is
		// never split.
		if (vertices + tree->myGroundShadow->myVertexCount > TV3D_SpeedTreeShadowBatch::MAX_VERTICES && !flush())
			return false;
		trees.push_back(tree);
		vertices += tree->myGroundShadow->myVertexCount;
		if (s32(trees.size()) == TV3D_SpeedTreeShadowBatch::MAX_OBJECTS && !flush())
			return false;
	}
	return flush();
}

bool TV3D_SpeedTreeTemplateData::AddShadowBatch(const std::vector<TV3D_SpeedTreeObject*>& someTrees)
{
	s32 vertices = 0, indices = 0;
	for (const TV3D_SpeedTreeObject* tree : someTrees)
		if (tree && tree->myGroundShadow)
		{
			vertices += tree->myGroundShadow->myVertexCount;
			indices += tree->myGroundShadow->myIndexCount;
		}
	if (someTrees.empty() || vertices == 0 || indices == 0)
		return true;
	TV3D_SpeedTreeShadowBatch batch;
	if (QR_Render* renderer = QR_Render::ourRenderer)
	{
		batch.myIndexBuffer = renderer->CreateIndexBuffer(indices, true, &RestoreShadowBuffer, this);
		batch.myVertexBuffer = renderer->CreateVertexBuffer(28, vertices, true, &RestoreShadowBuffer, this);
		// The colours are rewritten before each draw, so this buffer needs no restore callback.
		// Its absence does not fail the batch; RenderShadowsGPUBatched passes over it.
		batch.myColorBuffer = renderer->CreateVertexBuffer(4, vertices, false, nullptr, nullptr);
		if (!batch.myIndexBuffer || !batch.myVertexBuffer)
		{
			locReleaseBatch(batch);
			return false;
		}
	}
	batch.myVertexCount = vertices;
	batch.myIndexCount = indices;
	batch.myObjectCount = s32(someTrees.size());
	batch.myObjectConstants.assign(size_t(batch.myObjectCount) * 4, 0.0f);
	// A tree's position in this list is its slot, so a null tree still takes a place, as -1.
	// Without a renderer the batch is recorded all the same, with null buffers.
	for (const TV3D_SpeedTreeObject* tree : someTrees)
		batch.myTreeIndices.push_back(tree ? tree->myIndex : -1);
	myShadowBatches.push_back(std::move(batch));
	return true;
}

void TV3D_SpeedTreeTemplateData::UpdateStaticGPUBuffersForShadows()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myOwnerForest)
		return;
	for (TV3D_SpeedTreeShadowBatch& batch : myShadowBatches)
	{
		if (!batch.myVertexBuffer || !batch.myIndexBuffer)
			continue;
		// 1.
		void* pointer = nullptr;
		if (!renderer->LockVertexBuffer(batch.myVertexBuffer, &pointer, 0, batch.myVertexCount, false) || !pointer)
		{
			QC_LOG("Failed to lock vertex buffer in TV3D_SpeedTreeTemplateData::UpdateStaticGPUBuffersForShadows");
			// Returning here leaves the dirty flag set, so nothing is drawn from half-filled
			// buffers and the next draw tries again.
			return;
		}
		u16* indices = nullptr;
		if (!renderer->LockIndexBuffer(batch.myIndexBuffer, &indices, 0, batch.myIndexCount) || !indices)
		{
			QC_LOG("Failed to lock index buffer in TV3D_SpeedTreeTemplateData::UpdateStaticGPUBuffersForShadows");
			// The vertex buffer is already locked at this point and must be unlocked before
			// leaving.
			renderer->UnlockVertexBuffer(batch.myVertexBuffer);
			return;
		}
		// 2.
		auto* vertices = static_cast<TV3D_SpeedTreeGroundShadowVertex*>(pointer);
		s32 base = 0, at = 0;
		for (s32 slot = 0; slot < batch.myObjectCount; ++slot)
		{
			const TV3D_SpeedTreeObject* tree = myOwnerForest->GetTree(batch.myTreeIndices[size_t(slot)]);
			if (!tree || !tree->myGroundShadow)
				continue;
			const TV3D_SpeedTreeGroundShadow& shadow = *tree->myGroundShadow;
			for (s32 v = 0; v < shadow.myVertexCount && base + v < batch.myVertexCount; ++v)
			{
				vertices[base + v] = shadow.myVertices[size_t(v)];
				vertices[base + v].myTreeIndex = f32(slot);
			}
			// Indices count from the tree's own first vertex and are moved by the vertices before
			// it: after a 25-vertex tree, index 7 becomes 32.
			for (s32 k = 0; k < shadow.myIndexCount && at < batch.myIndexCount; ++k)
				indices[at++] = u16(shadow.myIndices[size_t(k)] + base);
			// RenderShadowsGPUBatched advances its base in the same way, skipping the same trees;
			// the two must agree or colours land on another tree's vertices.
			base += shadow.myVertexCount;
		}
		// 3.
		renderer->UnlockIndexBuffer(batch.myIndexBuffer);
		renderer->UnlockVertexBuffer(batch.myVertexBuffer);
	}
	myShadowBuffersDirtyFlag = false;
}

// Rewrites the batches' alphas and wind offsets, then draws each batch that has something visible.
// Returns the number of batches drawn, 0 also while the static buffers could not be filled.
s32 TV3D_SpeedTreeTemplateData::RenderShadowsGPUBatched()
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (!manager || !renderer || !view || !myOwnerForest || !manager->myShadowShader || myShadowBatches.empty())
		return 0;
	// 1.
	if (myShadowBuffersDirtyFlag)
		UpdateStaticGPUBuffersForShadows();
	if (myShadowBuffersDirtyFlag)
		return 0;
	const f32 g = manager->myShadowStrength;
	s32 drawn = 0;
	for (TV3D_SpeedTreeShadowBatch& batch : myShadowBatches)
	{
		if (!batch.myColorBuffer || !batch.myVertexBuffer || !batch.myIndexBuffer)
			continue;
		// 2.
		void* pointer = nullptr;
		if (!renderer->LockVertexBuffer(batch.myColorBuffer, &pointer, 0, batch.myVertexCount, false) || !pointer)
		{
			QC_LOG("Failed to lock vertex buffer in TV3D_SpeedTreeTemplateData::RenderShadowsGPUBatched");
			break;
		}
		// 3. Each tree's shadow alpha, fading out from 200 to 300 units.
		u32* colors = static_cast<u32*>(pointer);
		bool anyFlag = false;
		s32 base = 0;
		for (s32 slot = 0; slot < batch.myObjectCount; ++slot)
		{
			const s32 index = batch.myTreeIndices[size_t(slot)];
			const TV3D_SpeedTreeObject* tree = myOwnerForest->GetTree(index);
			if (!tree || !tree->myGroundShadow)
				continue;
			// An index past the state list gets 0, which lacks STATE_IN_VIEW and so makes the
			// shadow's alpha 0.
			const u32 state = index < myOwnerForest->myTreeStates.Count() ? myOwnerForest->myTreeStates[index] : 0u;
			const f32 h =
				GroundShadowAlpha(TV3D_SpeedTreeCellCameraDistance(tree->myCell), g, tree->myFade, tree->myLeafAmount, state);
			const u32 byte = u32(h * 255.0f);
			// The same byte in all four places makes the channel order irrelevant; the shader
			// reads only alpha. An alpha of 0.5 gives 127, so 0x7F7F7F7F.
			const u32 word = byte * 0x01010101u;
			for (s32 v = 0; v < tree->myGroundShadow->myVertexCount && base + v < batch.myVertexCount; ++v)
				colors[base + v] = word;
			base += tree->myGroundShadow->myVertexCount;
			f32* constant = &batch.myObjectConstants[size_t(slot) * 4];
			std::copy(tree->myGroundShadow->myWindOffset, tree->myGroundShadow->myWindOffset + 3, constant);
			constant[3] = 1.0f;
			anyFlag = anyFlag || h > 0.0f;
		}
		renderer->UnlockVertexBuffer(batch.myColorBuffer);
		// With every alpha at 0 the draw would show nothing; the test comes after the unlock so
		// that the buffer is not left locked.
		if (!anyFlag)
			continue;
		// 4. The constants, the shadow colour and the draw.
		f32 registers[TV3D_SpeedTreeShaderText::GROUND_SHADOW_REGISTERS][4] = {};
		TV3D_SetTransposedRegisters(view->myViewMatrix, registers);
		TV3D_SetTransposedRegisters(view->GetCamera().myRenderProjection, registers + 4);
		const f32 four[4] = {1.0f, 0.4f, 2.5f, 10.0f};
		std::copy(four, four + 4, registers[8]);
		// Row 3 of the camera's world matrix is its translation, hence the eye position.
		const f32* eye = view->myCamera.myWorldMatrix.m[3];
		const f32 camera[4] = {eye[0], eye[1], eye[2], 1.0f};
		std::copy(camera, camera + 4, registers[9]);
		const f32 scale[4] = {1.0f / 1536.0f, 1.0f / 1536.0f, 0.0f, 0.0f};
		std::copy(scale, scale + 4, registers[10]);
		const s32 count = std::min(batch.myObjectCount, s32(TV3D_SpeedTreeShadowBatch::MAX_OBJECTS));
		std::memcpy(registers[11], batch.myObjectConstants.data(), sizeof(f32) * 4 * size_t(count));
		std::copy(manager->myShadowColorConstant, manager->myShadowColorConstant + 4, renderer->myCustomConstants[0]);
		if (myShadowSurface)
		{
			myShadowSurface->myPassIndex = myShadowPassIndex;
			renderer->SetObjectConstants(myShadowSurface, 0xFFFFFFFFu, -1.0f, -1);
		}
		manager->myShadowShader->Activate();
		// Sends the 11 common registers and one per tree: a batch of 3 trees uploads 14, not the
		// whole array.
		manager->myShadowShader->SetConstants(0, 11 + count, &registers[0][0]);
		QR_VertexBuffer* streams[3] = {batch.myVertexBuffer, batch.myColorBuffer, nullptr};
		renderer->DrawIndexedVertexBufferRange(streams, batch.myIndexBuffer, QR_PRIM_TRIANGLE_LIST, 0, batch.myVertexCount, 0,
			batch.myIndexCount / 3);
		manager->myShadowShader->Deactivate();
		// Set back to -1 after the draw, so the shadow pass does not stay selected on the surface.
		if (myShadowSurface)
			myShadowSurface->myPassIndex = -1;
		++drawn;
	}
	return drawn;
}
