// The whole-map mesh ("bam LOD"): one mesh of the landscape's coarsest
// triangles for the water reflection.
#include "MapRenderer.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_VertexWelder.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(MapRenderer::BamLodVertex) == 20);

namespace
{
	constexpr size_t locMaxBamLodVertices = 65000;

	// A lost buffer has the mesh built again before its next draw.
	bool locMarkBamLodLost(void* aLandscape)
	{
		static_cast<MapRenderer*>(aLandscape)->myBamLodNeedsBuildingFlag = true;
		return true;
	}

	// The patch's coarsest triangles: level 2's indices over level 1's
	// vertices (file modes) or over its own (modes built on the fly).
	const std::vector<MapVertex>& locCoarsestVertices(const MapPatch& aPatch)
	{
		return aPatch.myLevels[2].myVertices.empty() ? aPatch.myLevels[1].myVertices : aPatch.myLevels[2].myVertices;
	}
}

bool MapRenderer::CreateBamLod()
{
	myBamLodVertices.clear();
	myBamLodIndices.clear();
	myBamLodWaterTriangles = 0;
	const f32 water = myMapData ? myMapData->GetWaterLevel() : 0.0f;
	const f32 uScale = 1.0f / (3.0f * f32(myGridWidth - 1));
	const f32 vScale = 1.0f / (3.0f * f32(myGridHeight - 1));
	// The vertex set merges vertices equal in all their 20 bytes. A vertex
	// the set would store past the limit ends its patch's triangles; the set
	// keeps it, but no index names it and it is not copied out.
	QR_VertexWelder welder(s32(sizeof(BamLodVertex)));
	s32 sourceVertices = 0;
	auto addPatch = [&](const MapPatch& aPatch) {
		const std::vector<MapVertex>& vertices = locCoarsestVertices(aPatch);
		const std::vector<u16>& indices = aPatch.myLevels[2].myIndices;
		sourceVertices += s32(vertices.size());
		for (size_t t = 0; t + 2 < indices.size(); t += 3)
		{
			const MapVertex* corners[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
			if (corners[0]->myPosition[1] <= water && corners[1]->myPosition[1] <= water && corners[2]->myPosition[1] <= water)
			{
				++myBamLodWaterTriangles;
				continue;
			}
			u16 at[3];
			for (s32 k = 0; k < 3; ++k)
			{
				BamLodVertex v;
				std::memcpy(v.myPosition, corners[k]->myPosition, sizeof(v.myPosition));
				v.myUV[0] = v.myPosition[0] * uScale;
				v.myUV[1] = v.myPosition[2] * vScale;
				const s32 index = welder.AddVertex(&v);
				if (index < 0 || size_t(index) >= locMaxBamLodVertices)
				{
					QC_LOG("Too many verts in map lod builder, skipping...");
					return;
				}
				at[k] = u16(index);
			}
			myBamLodIndices.insert(myBamLodIndices.end(), at, at + 3);
		}
	};
	// A tile with sub-tiles is covered by its sub-patches alone.
	for (const MapPatch& patch : myPatches)
	{
		if (patch.mySubPatches.empty())
			addPatch(patch);
		for (const MapPatch& sub : patch.mySubPatches)
			addPatch(sub);
	}
	myBamLodVertices.resize(std::min(size_t(welder.GetVertexCount()), locMaxBamLodVertices));
	for (size_t i = 0; i < myBamLodVertices.size(); ++i)
		welder.GetVertex(s32(i), &myBamLodVertices[i]);
	QC_LOG("Creating landscape bam lod with %d verts and %d tris (water discarded tris: %d) (source verts: %d)",
		s32(myBamLodVertices.size()), s32(myBamLodIndices.size() / 3), myBamLodWaterTriangles, sourceVertices);
	myBamLodNeedsBuildingFlag = false;
	if (myBamLodIndices.empty() || !PrivUploadBamLod())
	{
		myBamLodInReflectionsFlag = false;
		myBamLodInNormalViewFlag = false;
		return false;
	}
	return true;
}

bool MapRenderer::PrivUploadBamLod()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return true;
	ReleaseBamLodBuffers();
	const s32 vertexCount = s32(myBamLodVertices.size());
	const s32 indexCount = s32(myBamLodIndices.size());
	myBamLodIndexBuffer = render->CreateIndexBuffer(indexCount, true, &locMarkBamLodLost, this);
	myBamLodVertexBuffer = render->CreateVertexBuffer(s32(sizeof(BamLodVertex)), vertexCount, true, &locMarkBamLodLost, this);
	void* vertices = nullptr;
	u16* indices = nullptr;
	if (!myBamLodIndexBuffer || !myBamLodVertexBuffer || !render->LockVertexBuffer(myBamLodVertexBuffer, &vertices, 0, vertexCount, false))
	{
		ReleaseBamLodBuffers();
		return false;
	}
	std::memcpy(vertices, myBamLodVertices.data(), myBamLodVertices.size() * sizeof(BamLodVertex));
	render->UnlockVertexBuffer(myBamLodVertexBuffer);
	if (!render->LockIndexBuffer(myBamLodIndexBuffer, &indices, 0, -1))
	{
		ReleaseBamLodBuffers();
		return false;
	}
	std::memcpy(indices, myBamLodIndices.data(), myBamLodIndices.size() * sizeof(u16));
	render->UnlockIndexBuffer(myBamLodIndexBuffer);
	myGpuMeshBytes += u64(sizeof(BamLodVertex)) * u64(vertexCount) + 2 * u64(indexCount);
	return true;
}

void MapRenderer::ReleaseBamLodBuffers()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (render && myBamLodIndexBuffer)
		render->ReleaseIndexBuffer(myBamLodIndexBuffer);
	if (render && myBamLodVertexBuffer)
		render->ReleaseVertexBuffer(myBamLodVertexBuffer);
	myBamLodIndexBuffer = nullptr;
	myBamLodVertexBuffer = nullptr;
}

void MapRenderer::ReleaseBamLod()
{
	ReleaseBamLodBuffers();
	delete myBamLodBaseShader;
	myBamLodBaseShader = nullptr;
	delete myBamLodInstance;
	myBamLodInstance = nullptr;
}
