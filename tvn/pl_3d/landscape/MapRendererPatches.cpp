// The landscape's CPU patches: vertices with their layer weights, normals and
// tangents, the sub-tiles of tiles with four textures, and the two coarser
// levels, from the height-map level-of-detail file or built on the fly.
#include "MapLodFile.h"
#include "MapRenderer.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <algorithm>
#include <cmath>

// The three images that weigh the ground's layers; missing ones are neutral.
struct MapDetailMaps
{
	QC_Image* myDetail1 = nullptr; // 32 bits: A, R, G, B
	QC_Image* myDetail2 = nullptr; // 8 bits
	QC_Image* mySpecWeights = nullptr; // 8 bits, its own size

	// The struct owns its images, so they are freed on each way out of UpdateHeightmap. It is
	// handed on by reference, because a copy would free the same images twice.
	~MapDetailMaps()
	{
		QC_Image::Delete(myDetail1);
		QC_Image::Delete(myDetail2);
		QC_Image::Delete(mySpecWeights);
	}
};

namespace
{
	constexpr s32 locDetailSide = 513;

	// Packs three values from -1..1 into the low three bytes, x lowest. The fraction is cut off:
	// -1 gives 0, 0 gives 127 and 1 gives 255. The top byte stays zero, and ComputeNormals puts
	// the tangent's handedness there.
	u32 locPack(f64 aX, f64 aY, f64 aZ)
	{
		auto byte = [](f64 c) { return u32(std::clamp(s32((c + 1.0) / 2.0 * 255.0), 0, 255)); };
		return byte(aX) | (byte(aY) << 8) | (byte(aZ) << 16);
	}

	// An image of the asked depth and size, or (logged) a neutral one: the
	// detail maps are 513 x 513 and anything else is refused.
	QC_Image* locLoadDetailMap(const char* aName, u32 aBits, s32 aWidth, s32 aHeight, u8 aFill, const char* aMissingLine)
	{
		QC_Image* image = aName && *aName ? QC_ImageFactory::LoadImage(aName, s32(aBits), -1, -1) : nullptr;
		if (image && (image->myWidth != locDetailSide || image->myHeight != locDetailSide))
		{
			QC_ERROR("MAPTEAM: Detail map '%s' is %d x %d, not 513 x 513", aName, image->myWidth, image->myHeight);
			QC_Image::Delete(image);
			image = nullptr;
		}
		else if (!image)
			QC_ERROR(aMissingLine, aName ? aName : "");
		if (image)
			return image;
		// The substitute has the grid's size because PrivBuildPatchVertices reads it with a grid
		// offset. It can still be null if the creation fails, which UpdateHeightmap checks.
		image = QC_Image::Create(aBits, aWidth, aHeight);
		if (image)
			std::fill(image->myData, image->myData + size_t(aWidth) * size_t(aHeight) * (aBits / 8), aFill);
		return image;
	}

	// Bilinear, texel k at k / (side - 1), clamped; in texel units (0..255).
	f32 locSampleBilinear(const QC_Image& anImage, f32 aU, f32 aV)
	{
		const s32 w = anImage.myWidth;
		const s32 h = anImage.myHeight;
		const f32 fx = aU * f32(w - 1);
		const f32 fy = aV * f32(h - 1);
		const s32 x0 = std::clamp(s32(fx), 0, w - 1);
		const s32 y0 = std::clamp(s32(fy), 0, h - 1);
		const s32 x1 = std::min(x0 + 1, w - 1);
		const s32 y1 = std::min(y0 + 1, h - 1);
		const f32 tx = fx - f32(x0);
		const f32 ty = fy - f32(y0);
		auto at = [&](s32 x, s32 y) { return f32(anImage.myData[size_t(y) * size_t(w) + size_t(x)]); };
		const f32 s00 = at(x0, y0);
		const f32 s10 = at(x1, y0);
		const f32 s01 = at(x0, y1);
		const f32 s11 = at(x1, y1);
		const f32 top = s00 + (s10 - s00) * tx;
		const f32 bottom = s01 + (s11 - s01) * tx;
		return top + (bottom - top) * ty;
	}

	// The low form spreads 0..1 over 0..255; the high form puts it in the upper half, from 127 to
	// 255. A weight of 0.25 becomes 63 in the low form and 159 in the high one. WritePatchVertex
	// undoes the high form for the low-end layout.
	u32 locLowWeight(f32 aWeight) { return u32(aWeight * 255.0f); }
	u32 locHighWeight(f32 aWeight) { return u32((0.5f + 0.5f * aWeight) * 255.0f); }

	void locSetLevel0(MapPatch& aPatch, s32 aSide, s32 anIndexCount)
	{
		MapPatch::Level& level = aPatch.myLevels[0];
		level.mySide = aSide;
		level.myVertexCount = aSide * aSide;
		level.myIndexCount = anIndexCount;
	}

	void locCentreOn(MapPatch& aPatch, const MapVertex& aVertex)
	{
		std::copy(std::begin(aVertex.myPosition), std::end(aVertex.myPosition), aPatch.myCentre);
	}
}

// The order of the steps matters. Normals are written into the whole tiles' vertices, so they must
// be ready before the split copies those into sub-tiles. The levels of detail come after the
// split, since a split tile has them per sub-patch, and the GPU buffers last, since their sizes
// depend on the levels.
bool MapRenderer::UpdateHeightmap(const char* aDetailMap1, const char* aDetailMap2, const char* aSpecWeightMap,
	const char* aLodFile)
{
	MapDetailMaps maps;
	maps.myDetail1 = locLoadDetailMap(aDetailMap1, 32, myGridWidth, myGridHeight, 255, "MAPTEAM: Missing detail map: '%s'");
	maps.myDetail2 = locLoadDetailMap(aDetailMap2, 8, myGridWidth, myGridHeight, 0, "MAPTEAM: Missing detail map 2: '%s'");
	maps.mySpecWeights = aSpecWeightMap && *aSpecWeightMap ? QC_ImageFactory::LoadImage(aSpecWeightMap, 8, -1, -1) : nullptr;
	if (!maps.mySpecWeights || maps.mySpecWeights->myWidth < 1 || maps.mySpecWeights->myHeight < 1)
	{
		QC_ERROR("MAPTEAM: Missing spec weightmap: '%s' (generate properties in TvnEd should fix this)",
			aSpecWeightMap ? aSpecWeightMap : "");
		// An image that loaded but has no area is given back before the blank one takes its place.
		// The blank map is zero throughout, so the sampled value is zero everywhere.
		QC_Image::Delete(maps.mySpecWeights);
		maps.mySpecWeights = QC_Image::Create(8, 512, 512);
		if (maps.mySpecWeights)
			std::fill(maps.mySpecWeights->myData, maps.mySpecWeights->myData + 512 * 512, u8(0));
	}
	if (!maps.myDetail1 || !maps.myDetail2 || !maps.mySpecWeights)
		return false;
	PrivBuildPatchVertices(maps);
	ComputeNormals();
	for (MapPatch& patch : myPatches)
	{
		if (patch.myHasSubTilesFlag)
			SplitIntoSubTiles(patch);
	}
	if (myLandscapeMode == 1 || myLandscapeMode == 2)
	{
		if (!LoadPRLods(aLodFile) || !CreateSharedBuffers())
			return false;
		for (MapPatch& patch : myPatches)
		{
			if (!CreatePatchBuffers(patch))
				return false;
		}
		return true;
	}
	for (s32 tile = 0; tile < PATCHES; ++tile)
	{
		const f32 c = f32(tile % 8);
		const f32 r = f32(tile / 8);
		// The four numbers are the tile's rectangle as fractions of the map: tile 10 runs from
		// (0.25, 0.125) to (0.375, 0.25). They tell the builder which borders lie on the map's
		// edge.
		BuildFallbackLods(myPatches[tile], MapPatch::LEVEL_COUNT, c / 8.0f, r / 8.0f, (c + 1.0f) / 8.0f, (r + 1.0f) / 8.0f);
	}
	return true;
}

// Builds 65 x 65 vertices per tile, so neighbouring tiles both hold the points of their common
// border. It also sets the tile's height range, which SelectVisiblePatches uses for its culling
// box.
void MapRenderer::PrivBuildPatchVertices(const MapDetailMaps& aMaps)
{
	const s32 w = myGridWidth;
	const s32 h = myGridHeight;
	for (s32 tile = 0; tile < PATCHES; ++tile)
	{
		MapPatch& patch = myPatches[tile];
		const s32 column0 = (tile % 8) * TILE_CELLS;
		const s32 row0 = (tile / 8) * TILE_CELLS;
		std::vector<MapVertex>& vertices = patch.myLevels[0].myVertices;
		vertices.assign(65 * 65, MapVertex());
		patch.myMinHeight = 1e30f;
		patch.myMaxHeight = -1e30f;
		for (s32 j = 0; j < 65; ++j)
		{
			for (s32 i = 0; i < 65; ++i)
			{
				// Past the last grid line the column or row repeats, which leaves triangles of no
				// area there instead of reading outside the height map.
				const s32 column = std::min(column0 + i, w - 1);
				const s32 row = std::min(row0 + j, h - 1);
				const size_t at = size_t(row) * size_t(w) + size_t(column);
				MapVertex& v = vertices[size_t(j * 65 + i)];
				v.myPosition[0] = 3.0f * f32(column);
				// Heights are stored in steps of 1/512, so a stored 1024 is a height of 2.
				// ComputeNormals has to use the same scale and the same spacing of 3.
				v.myPosition[1] = f32(myHeights[at]) / 512.0f;
				v.myPosition[2] = 3.0f * f32(row);
				v.myUV[0] = f32(i) / 64.0f;
				v.myUV[1] = f32(j) / 64.0f;
				patch.myMinHeight = std::min(patch.myMinHeight, v.myPosition[1]);
				patch.myMaxHeight = std::max(patch.myMaxHeight, v.myPosition[1]);
				// Map 1's bytes are A, R, G, B.
				const u8* texel = aMaps.myDetail1->myData + at * 4;
				f32 alpha = f32(texel[0]) / 255.0f;
				f32 red = f32(texel[1]) / 255.0f;
				f32 green = f32(texel[2]) / 255.0f;
				f32 blue = f32(texel[3]) / 255.0f;
				f32 two = f32(aMaps.myDetail2->myData[at]) / 255.0f;
				const f32 total = blue + green + red + alpha + two;
				f32 base = 0.0f;
				// Five weights come from the maps, and the base layer gets whatever they leave of
				// 1. A sum of 0.6 gives a base of 0.4. A sum above 1 is scaled down and leaves no
				// base: the substitute maps, 255 in four channels and 0 in the fifth, give four
				// weights of 0.25.
				if (total > 1.0f)
				{
					const f32 scale = 1.0f / total;
					blue *= scale;
					green *= scale;
					red *= scale;
					alpha *= scale;
					two *= scale;
				}
				else
					base = 1.0f - total;
				const f32 spec = locSampleBilinear(*aMaps.mySpecWeights, v.myPosition[0] / f32(3 * w), v.myPosition[2] / f32(3 * h));
				// From the low byte up, A holds alpha, red, green and the spec value, while B
				// holds blue, the second map and the base. WritePatchVertex takes B's three bytes
				// in that same order.
				v.myWeightsA = (u32(std::clamp(s32(spec), 0, 255)) << 24) | (locLowWeight(green) << 16)
					| (locLowWeight(red) << 8) | locLowWeight(alpha);
				v.myWeightsB = (locHighWeight(base) << 16) | (locHighWeight(two) << 8) | locHighWeight(blue);
			}
		}
		locSetLevel0(patch, 65, s32(myGridIndexCount));
		myCpuMeshBytes += 65 * 65 * sizeof(MapVertex);
	}
}

// Sums the unit normals of the triangles round each grid point and normalises the sum, so a
// triangle's size does not matter. The work is done on the whole grid and then copied into the
// tiles; that gives both sides of a tile border the same normal and leaves no seam in the
// lighting.
void MapRenderer::ComputeNormals()
{
	const s32 w = myGridWidth;
	const s32 h = myGridHeight;
	const size_t count = size_t(w) * size_t(h);
	const bool tangentFlag = myLandscapeMode == 2;
	std::vector<f64> normals(count * 3, 0.0);
	std::vector<f64> tangents(tangentFlag ? count * 3 : 0, 0.0);
	std::vector<f64> bitangents(tangentFlag ? count * 3 : 0, 0.0);
	auto position = [&](s32 i, s32 j, f64 (&p)[3]) {
		p[0] = 3.0 * i;
		p[1] = f64(myHeights[size_t(j) * size_t(w) + size_t(i)]) / 512.0;
		p[2] = 3.0 * j;
	};
	auto add = [](std::vector<f64>& aSums, size_t anAt, const f64 (&aV)[3]) {
		for (s32 k = 0; k < 3; ++k)
			aSums[anAt * 3 + size_t(k)] += aV[k];
	};
	auto unit = [](f64 (&aV)[3]) {
		// The tiny term keeps a zero vector at zero instead of dividing by zero.
		const f64 length = std::sqrt(aV[0] * aV[0] + aV[1] * aV[1] + aV[2] * aV[2] + 1e-30);
		for (f64& c : aV)
			c /= length;
	};
	for (s32 j = 0; j + 1 < h; ++j)
	{
		for (s32 i = 0; i + 1 < w; ++i)
		{
			const s32 corners[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
			// (a, d, b) and (a, c, d).
			const s32 triangles[2][3] = {{0, 3, 1}, {0, 2, 3}};
			for (const auto& triangle : triangles)
			{
				f64 p[3][3];
				f64 uv[3][2];
				for (s32 k = 0; k < 3; ++k)
				{
					const s32* corner = corners[triangle[k]];
					position(corner[0], corner[1], p[k]);
					uv[k][0] = p[k][0] / (3.0 * w);
					uv[k][1] = p[k][2] / (3.0 * h);
				}
				const f64 e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
				const f64 e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
				f64 n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
				unit(n);
				f64 t[3];
				f64 b[3];
				if (tangentFlag)
				{
					const f64 du1 = uv[1][0] - uv[0][0];
					const f64 dv1 = uv[1][1] - uv[0][1];
					const f64 du2 = uv[2][0] - uv[0][0];
					const f64 dv2 = uv[2][1] - uv[0][1];
					// The texture coordinates follow the regular grid, so the divisor is -1 / (w *
					// h) for both triangles and cannot be zero, whatever the heights are.
					const f64 r = 1.0 / (du1 * dv2 - du2 * dv1);
					for (s32 k = 0; k < 3; ++k)
					{
						t[k] = (e1[k] * dv2 - e2[k] * dv1) * r;
						b[k] = (e2[k] * du1 - e1[k] * du2) * r;
					}
					unit(t);
					unit(b);
				}
				for (s32 k = 0; k < 3; ++k)
				{
					const s32* corner = corners[triangle[k]];
					const size_t at = size_t(corner[1]) * size_t(w) + size_t(corner[0]);
					add(normals, at, n);
					if (tangentFlag)
					{
						add(tangents, at, t);
						add(bitangents, at, b);
					}
				}
			}
		}
	}
	myGridNormals.assign(count, 0);
	myGridTangents.assign(count, 0);
	for (size_t at = 0; at < count; ++at)
	{
		f64 n[3] = {normals[at * 3], normals[at * 3 + 1], normals[at * 3 + 2]};
		unit(n);
		myGridNormals[at] = locPack(n[0], n[1], n[2]);
		if (!tangentFlag)
			continue;
		f64 t[3] = {tangents[at * 3], tangents[at * 3 + 1], tangents[at * 3 + 2]};
		unit(t);
		const f64 cross[3] = {n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2], n[0] * t[1] - n[1] * t[0]};
		// The sign tells whether the bitangent runs along normal x tangent or against it. On flat
		// ground the normal is +y, the tangent +x and the bitangent +z; the cross product is then
		// -z, the sign -1 and the stored byte 0. The other sign is stored as 255.
		const f64 handedness = cross[0] * bitangents[at * 3] + cross[1] * bitangents[at * 3 + 1]
				+ cross[2] * bitangents[at * 3 + 2] < 0.0 ? -1.0 : 1.0;
		myGridTangents[at] = locPack(t[0], t[1], t[2]) | (u32((handedness + 1.0) / 2.0 * 255.0) << 24);
	}
	for (s32 tile = 0; tile < PATCHES; ++tile)
	{
		const s32 column0 = (tile % 8) * TILE_CELLS;
		const s32 row0 = (tile / 8) * TILE_CELLS;
		std::vector<MapVertex>& vertices = myPatches[tile].myLevels[0].myVertices;
		for (s32 j = 0; j < 65 && !vertices.empty(); ++j)
		{
			for (s32 i = 0; i < 65; ++i)
			{
				const size_t at = size_t(std::min(row0 + j, h - 1)) * size_t(w) + size_t(std::min(column0 + i, w - 1));
				vertices[size_t(j * 65 + i)].myNormal = myGridNormals[at];
				vertices[size_t(j * 65 + i)].myTangent = myGridTangents[at];
			}
		}
	}
	// The grid-wide arrays are needed only until the tiles have their copies, so their memory is
	// given back here.
	myGridNormals.clear();
	myGridNormals.shrink_to_fit();
	myGridTangents.clear();
	myGridTangents.shrink_to_fit();
}

// Cuts the 65 x 65 vertices into four quarters of 33 x 33 that share their middle row and column.
// Quarter k lies at column k % 2 and row k / 2, the numbering that UploadPatchColors and
// BuildFallbackLods also use.
void MapRenderer::SplitIntoSubTiles(MapPatch& aPatch)
{
	const std::vector<MapVertex>& whole = aPatch.myLevels[0].myVertices;
	if (whole.size() != 65 * 65)
		return;
	aPatch.mySubPatches.assign(4, MapPatch());
	for (s32 k = 0; k < 4; ++k)
	{
		MapPatch& sub = aPatch.mySubPatches[size_t(k)];
		const s32 row0 = 32 * (k / 2);
		const s32 column0 = 32 * (k % 2);
		std::vector<MapVertex>& vertices = sub.myLevels[0].myVertices;
		vertices.resize(33 * 33);
		sub.myMinHeight = 1e30f;
		sub.myMaxHeight = -1e30f;
		for (s32 j = 0; j < 33; ++j)
		{
			for (s32 i = 0; i < 33; ++i)
			{
				MapVertex v = whole[size_t((row0 + j) * 65 + column0 + i)];
				// The texture coordinates run from 0 to 1 again over each quarter; the tile's own
				// values would cover just half of that.
				v.myUV[0] = f32(i) / 32.0f;
				v.myUV[1] = f32(j) / 32.0f;
				vertices[size_t(j * 33 + i)] = v;
				sub.myMinHeight = std::min(sub.myMinHeight, v.myPosition[1]);
				sub.myMaxHeight = std::max(sub.myMaxHeight, v.myPosition[1]);
			}
		}
		// A quarter has 32 x 32 cells with two triangles each, hence 32 * 32 * 6 = 6144 indices.
		locSetLevel0(sub, 33, 6144);
		sub.myIsSubTileFlag = true;
		myCpuMeshBytes += 33 * 33 * sizeof(MapVertex);
	}
	aPatch.myHasSubTilesFlag = true;
	// The other modes keep the whole tile's vertices, because BuildFallbackLods starts from them
	// and returns at once, sub-patches included, when they are empty.
	if (myLandscapeMode == 1 || myLandscapeMode == 2)
	{
		// The tile is drawn only through its sub-patches; its centre stays
		// reachable through sub-patch 3's first vertex.
		locCentreOn(aPatch, aPatch.mySubPatches[3].myLevels[0].myVertices[0]);
		aPatch.myLevels[0].myVertices.clear();
		aPatch.myLevels[0].myVertices.shrink_to_fit();
	}
}

namespace
{
	// The order gives the new place of each grid vertex and must stay below the count, since it
	// indexes two arrays of that size. With the order {2, 0, 1} and a level-1 count of 2, grid
	// vertices 1 and 2 become the reduced vertices, and myReducedToGrid is {1, 2, 0}.
	// UploadPatchColors uses that table to find their colours.
	void locApplySubPatch(MapPatch& aPatch, const MapLodFile::SubPatch& aSub, u64& aBytes)
	{
		const std::vector<MapVertex>& level0 = aPatch.myLevels[0].myVertices;
		const size_t count = aSub.myOrder.size();
		std::vector<MapVertex> reordered(count);
		aPatch.myReducedToGrid.assign(count, 0);
		for (size_t i = 0; i < count && i < level0.size(); ++i)
		{
			reordered[aSub.myOrder[i]] = level0[i];
			aPatch.myReducedToGrid[aSub.myOrder[i]] = u16(i);
		}
		reordered.resize(aSub.myLevel1VertexCount);
		MapPatch::Level& level1 = aPatch.myLevels[1];
		level1.myVertices = std::move(reordered);
		level1.myVertexCount = s32(aSub.myLevel1VertexCount);
		level1.myIndices = aSub.myLevel1Indices;
		level1.myIndexCount = s32(aSub.myLevel1Indices.size());
		MapPatch::Level& level2 = aPatch.myLevels[2];
		// Level 2 keeps no vertices of its own: its count says how many of level 1's first
		// vertices it uses.
		level2.myVertices.clear();
		level2.myVertexCount = s32(aSub.myLevel2VertexCount);
		level2.myIndices = aSub.myLevel2Indices;
		level2.myIndexCount = s32(aSub.myLevel2Indices.size());
		aBytes += 2 * count + 2 * (level1.myIndices.size() + level2.myIndices.size()) + sizeof(MapVertex) * level1.myVertices.size();
	}
}

void MapRenderer::PrivApplyLods(const MapLodFile& aLods)
{
	for (s32 tile = 0; tile < PATCHES; ++tile)
	{
		MapPatch& patch = myPatches[tile];
		const std::vector<MapLodFile::SubPatch>& subs = aLods.myTiles[tile].mySubPatches;
		if (patch.myHasSubTilesFlag)
		{
			// The parser holds the count to the tile's flag: four here.
			locCentreOn(patch, patch.mySubPatches[3].myLevels[0].myVertices[0]);
			for (size_t k = 0; k < subs.size() && k < patch.mySubPatches.size(); ++k)
			{
				MapPatch& sub = patch.mySubPatches[k];
				// Vertex 16 * 33 + 16 is the middle of the 33 x 33 grid, as 32 * 65 + 32 is that
				// of a whole tile below.
				locCentreOn(sub, sub.myLevels[0].myVertices[16 * 33 + 16]);
				locApplySubPatch(sub, subs[k], myCpuMeshBytes);
			}
		}
		else
		{
			locCentreOn(patch, patch.myLevels[0].myVertices[32 * 65 + 32]);
			locApplySubPatch(patch, subs[0], myCpuMeshBytes);
		}
	}
}

// Each level takes every second vertex of the one before, so the sides go 65, 33, 17 for a tile
// and 33, 17, 9 for a sub-tile. The rectangle is in fractions of the map; eighths and their halves
// are exact in floating point, so the comparisons with 0 and 1 can be exact too.
void MapRenderer::BuildFallbackLods(MapPatch& aPatch, s32 aLevelCount, f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
{
	const MapPatch::Level& first = aPatch.myLevels[0];
	if (first.myVertices.empty())
		return;
	locCentreOn(aPatch, first.myVertices[size_t((first.mySide / 2) * first.mySide + first.mySide / 2)]);
	for (s32 l = 1; l < aLevelCount && l < MapPatch::LEVEL_COUNT; ++l)
	{
		const MapPatch::Level& previous = aPatch.myLevels[l - 1];
		MapPatch::Level& level = aPatch.myLevels[l];
		const s32 side = previous.mySide;
		const s32 reduced = side / 2 + 1;
		level.mySide = reduced;
		level.myVertexCount = reduced * reduced;
		level.myVertices.resize(size_t(reduced * reduced));
		for (s32 j = 0; j < reduced; ++j)
		{
			for (s32 i = 0; i < reduced; ++i)
			{
				const s32 pi = 2 * i;
				const s32 pj = 2 * j;
				MapVertex v = previous.myVertices[size_t(pj * side + pi)];
				// Borders drop 1 m so that cracks against a finer neighbour
				// stay under the ground, except at the map's own edge.
				const bool dropFlag = (i == 0 && anX0 != 0.0f) || (i == reduced - 1 && anX1 != 1.0f)
					|| (j == 0 && aZ0 != 0.0f) || (j == reduced - 1 && aZ1 != 1.0f);
				// The vertex comes from the level before, which may already be lowered, so a
				// border point of level 2 ends up 2 m down. A corner on two such borders still
				// drops once per level.
				if (dropFlag)
					v.myPosition[1] -= 1.0f;
				u32 sums[4] = {};
				const s32 around[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
				for (const auto& step : around)
				{
					const s32 qi = std::clamp(pi + step[0], 0, side - 1);
					const s32 qj = std::clamp(pj + step[1], 0, side - 1);
					const u32 weights = previous.myVertices[size_t(qj * side + qi)].myWeightsA;
					for (s32 b = 0; b < 4; ++b)
						sums[b] += (weights >> (8 * b)) & 0xFFu;
				}
				// Each byte is averaged on its own, so no sum can carry into the next weight. A
				// vertex of 255 among four neighbours of 0 gives 51. At the patch's border the
				// clamped neighbour is the vertex itself, which then counts twice.
				v.myWeightsA = (sums[0] / 5) | ((sums[1] / 5) << 8) | ((sums[2] / 5) << 16) | ((sums[3] / 5) << 24);
				level.myVertices[size_t(j * reduced + i)] = v;
			}
		}
		level.myIndices = BuildGridIndices(reduced - 1);
		level.myIndexCount = s32(level.myIndices.size());
	}
	if (aPatch.myHasSubTilesFlag && aPatch.mySubPatches.size() == 4)
	{
		const f32 midX = (anX0 + anX1) / 2.0f;
		const f32 midZ = (aZ0 + aZ1) / 2.0f;
		// The quarters get their own rectangles in the order of SplitIntoSubTiles. Their inner
		// borders are not at 0 or 1, so those are lowered as well, like the borders between tiles.
		BuildFallbackLods(aPatch.mySubPatches[0], aLevelCount, anX0, aZ0, midX, midZ);
		BuildFallbackLods(aPatch.mySubPatches[1], aLevelCount, midX, aZ0, anX1, midZ);
		BuildFallbackLods(aPatch.mySubPatches[2], aLevelCount, anX0, midZ, midX, aZ1);
		BuildFallbackLods(aPatch.mySubPatches[3], aLevelCount, midX, midZ, anX1, aZ1);
	}
}
