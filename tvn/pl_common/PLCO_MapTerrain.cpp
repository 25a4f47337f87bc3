// The maps the map derives from its heights when it is made: the distance to
// water, the terrain shadow and the two coarse camera terrain maps, with
// their queries. They are built from the deformable grid and are not rebuilt
// while deformations change the ground.
// Integer arithmetic on the samples wherever the rules allow it, and plain
// single-precision steps elsewhere, so every peer builds the same maps.
#include "PLCO_Map.h"

#include "QC_Debug.h"
#include "TVNO_GetYObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
	constexpr s32 locWaterDistanceLimit = 100;
	constexpr s32 locSmoothingPasses = 6;
	// The first smoothing passes keep at least the mean of a sample and its
	// nearest predecessor.
	constexpr s32 locStrongSmoothingPasses = 2;
	constexpr float locSampleToWorld = 1.0f / 512.0f;
	// One horizontal step of the shadow sweep is one sample, 3 world units,
	// which is 6 in the shadow's half units.
	constexpr float locShadowStep = 6.0f;
	constexpr float locShadowPenumbra = 6.0f;
	// Below this horizontal length the sun stands straight overhead.
	constexpr float locOverhead = 1e-6f;
	constexpr float locShadowClearance = 0.1f;

	// Cell and 15-bit fraction of one coarse coordinate; outside the map the
	// border samples continue flat.
	struct CoarseCoordinate
	{
		s32 my0;
		s32 my1;
		s64 myFraction;
	};

	CoarseCoordinate locSplit(float aValue, s32 aSide)
	{
		const float scaled = aValue * 32768.0f;
		CoarseCoordinate c = {0, 0, 0};
		if (!(scaled >= 0.0f))
			return c;
		if (scaled >= float(aSide - 1) * 32768.0f)
		{
			c.my0 = c.my1 = aSide - 1;
			return c;
		}
		const s32 fixed = s32(scaled);
		c.my0 = fixed >> 15;
		c.my1 = c.my0 + 1;
		c.myFraction = fixed & 0x7FFF;
		return c;
	}

	// Bilinear height (world units) of an n x n coarse map at coarse (aX, aZ).
	float locSampleCoarse(const u16* aMap, s32 aSide, float aX, float aZ)
	{
		const CoarseCoordinate x = locSplit(aX, aSide);
		const CoarseCoordinate z = locSplit(aZ, aSide);
		const size_t row0 = size_t(z.my0) * size_t(aSide);
		const size_t row1 = size_t(z.my1) * size_t(aSide);
		const s64 top = s64(aMap[row0 + size_t(x.my0)]) * (32768 - x.myFraction) + s64(aMap[row0 + size_t(x.my1)]) * x.myFraction;
		const s64 bottom = s64(aMap[row1 + size_t(x.my0)]) * (32768 - x.myFraction) + s64(aMap[row1 + size_t(x.my1)]) * x.myFraction;
		const s64 value = top * (32768 - z.myFraction) + bottom * z.myFraction;
		// value / 2^30 (the two fractions) / 512 (sample to world).
		return float(value) * (1.0f / 549755813888.0f);
	}

	// One smoothing sweep along every column of the n x n map at once,
	// downwards (rows 3 to n - 1) or upwards (rows n - 4 to 0): a sample
	// takes the mean of itself and its three predecessors in the column
	// (already smoothed) when that is higher. The columns do not depend on
	// each other, so a row of them is done side by side: each sample sees
	// the values a sweep of its column alone would give it.
	template <bool Strong>
	void locSmoothColumns(u16* aMap, s32 aSide, bool aDownwardFlag)
	{
		const ptrdiff_t step = aDownwardFlag ? -ptrdiff_t(aSide) : ptrdiff_t(aSide);
		for (s32 k = 3; k < aSide; ++k)
		{
			u16* s = aMap + size_t(aDownwardFlag ? k : aSide - 1 - k) * size_t(aSide);
			const u16* p1 = s + step;
			const u16* p2 = p1 + step;
			const u16* p3 = p2 + step;
			for (s32 a = 0; a < aSide; ++a)
			{
				const s32 sample = s[a];
				s32 candidate = (sample + p1[a] + p2[a] + p3[a] + 3) >> 2;
				if constexpr (Strong)
					candidate = std::max(candidate, (sample + p1[a] + 1) >> 1);
				s[a] = u16(std::max(candidate, sample));
			}
		}
	}

	void locSmoothColumns(u16* aMap, s32 aSide, bool aStrongFlag, bool aDownwardFlag)
	{
		if (aStrongFlag)
			locSmoothColumns<true>(aMap, aSide, aDownwardFlag);
		else
			locSmoothColumns<false>(aMap, aSide, aDownwardFlag);
	}

	// aTo = aFrom transposed (n x n), in tiles: a whole row at a time would
	// write a column of far apart samples (the same cache sets at a side of
	// a power of two).
	void locTranspose(const u16* aFrom, u16* aTo, s32 aSide)
	{
		constexpr s32 tile = 16;
		for (s32 b0 = 0; b0 < aSide; b0 += tile)
			for (s32 a0 = 0; a0 < aSide; a0 += tile)
			{
				const s32 b1 = std::min(b0 + tile, aSide);
				const s32 a1 = std::min(a0 + tile, aSide);
				for (s32 b = b0; b < b1; ++b)
					for (s32 a = a0; a < a1; ++a)
						aTo[size_t(b) + size_t(a) * size_t(aSide)] = aFrom[size_t(a) + size_t(b) * size_t(aSide)];
			}
	}
}

// Water distance, at half resolution (aWidth / 2) x (aHeight / 2):
//   1. Cell (a, b) is land (1) when the mean of samples (2a .. 2a + 1,
//      2b .. 2b + 1) in world units lies above the water level, else water
//      (0).
//   2. Up to 100 passes in index order, in place: every land cell becomes
//      1 + the smallest value around it, at most 100; "around" is the 8
//      neighbours inside the map, and for a cell on the map's border every
//      other cell of the 5 x 5 window centred on it that lies inside. A pass
//      that changes nothing ends the passes early: the map is settled.
//   A land cell so holds its distance to water in cells (100 at most, also
//   when the map has no water at all).
// Every land cell takes 1 + the smallest value of its window (its 8
// neighbours inside the map; at the map's border the 5 x 5 window around it),
// up to 100: relaxed until nothing changes, that is its distance to the
// nearest water cell, stepping from a cell to any cell of its window. The
// distances are found breadth first from the water, stepping backwards: the
// cells whose window holds a cell of distance k, not reached yet, are at
// k + 1. Land that no water reaches is at the limit.
namespace
{
	// The last water-distance map a thread built and what it was built from:
	// a match built again on the same map (a load into a new game) asks for
	// the same map again, and the map is a function of its input alone.
	struct LastWaterDistances
	{
		std::vector<u16> myGrid;
		s32 myWidth = 0;
		s32 myHeight = 0;
		float myWaterLevel = 0.0f;
		std::vector<u8> myDistances;
	};
	thread_local LastWaterDistances locLastWaterDistances;

	// The last camera map a thread smoothed, with the block maxima it was
	// smoothed from (for the same reason).
	struct LastCameraMap
	{
		std::vector<u16> myBlockMaxima;
		std::vector<u16> mySmoothed;
	};
	thread_local LastCameraMap locLastCameraMap;

	// The last shadow maps a thread built and what they were built from (for
	// the same reason).
	struct LastShadow
	{
		std::vector<u16> myGrid;
		s32 myWidth = 0;
		s32 myHeight = 0;
		QC_Vector3f mySunDirection;
		std::vector<u8> myHeights;
		std::vector<u8> mySoftness;
	};
	thread_local LastShadow locLastShadow;
}

void PLCO_Map::BuildWaterDistance(const u16* aGrid, s32 aWidth, s32 aHeight, float aWaterLevel, std::vector<u8>& aDistances)
{
	const s32 w = aGrid && aWidth > 0 ? aWidth / 2 : 0;
	const s32 h = aGrid && aHeight > 0 ? aHeight / 2 : 0;
	const size_t cells = w > 0 && h > 0 ? size_t(aWidth) * size_t(aHeight) : 0;
	LastWaterDistances& last = locLastWaterDistances;
	if (cells > 0 && last.myWidth == aWidth && last.myHeight == aHeight &&
		std::memcmp(&last.myWaterLevel, &aWaterLevel, sizeof(aWaterLevel)) == 0 && last.myGrid.size() == cells &&
		std::memcmp(last.myGrid.data(), aGrid, cells * sizeof(u16)) == 0)
	{
		aDistances = last.myDistances;
		return;
	}
	PrivBuildWaterDistanceNow(aGrid, aWidth, aHeight, aWaterLevel, aDistances);
	if (cells == 0)
		return;
	last.myGrid.assign(aGrid, aGrid + cells);
	last.myWidth = aWidth;
	last.myHeight = aHeight;
	last.myWaterLevel = aWaterLevel;
	last.myDistances = aDistances;
}

void PLCO_Map::PrivBuildWaterDistanceNow(const u16* aGrid, s32 aWidth, s32 aHeight, float aWaterLevel, std::vector<u8>& aDistances)
{
	const s32 w = aGrid && aWidth > 0 ? aWidth / 2 : 0;
	const s32 h = aGrid && aHeight > 0 ? aHeight / 2 : 0;
	aDistances.assign(size_t(w) * size_t(h), u8(locWaterDistanceLimit));
	std::vector<s32> reached;
	reached.reserve(aDistances.size());
	for (s32 b = 0; b < h; ++b)
		for (s32 a = 0; a < w; ++a)
		{
			const size_t top = size_t(2 * b) * size_t(aWidth) + size_t(2 * a);
			const size_t bottom = top + size_t(aWidth);
			const s32 sum = s32(aGrid[top]) + aGrid[top + 1] + aGrid[bottom] + aGrid[bottom + 1];
			// The sum / 4 / 512, exact in a float.
			if (float(sum) * (1.0f / 2048.0f) > aWaterLevel)
				continue;
			aDistances[size_t(a) + size_t(b) * size_t(w)] = 0;
			reached.push_back(a + b * w);
		}
	const auto onBorder = [w, h](s32 anA, s32 aB) { return anA == 0 || aB == 0 || anA == w - 1 || aB == h - 1; };
	// reached[next..] are the cells of the current distance.
	std::vector<u8> doneFlags(aDistances.size(), 0);
	for (s32 at : reached)
		doneFlags[size_t(at)] = 1;
	size_t next = 0;
	while (next < reached.size())
	{
		const s32 at = reached[next++];
		const s32 a = at % w;
		const s32 b = at / w;
		const s32 distance = aDistances[size_t(at)] + 1;
		if (distance >= locWaterDistanceLimit)
			break;
		for (s32 z = std::max(b - 2, 0); z <= std::min(b + 2, h - 1); ++z)
			for (s32 x = std::max(a - 2, 0); x <= std::min(a + 2, w - 1); ++x)
			{
				const size_t cell = size_t(x) + size_t(z) * size_t(w);
				if (doneFlags[cell])
					continue;
				// Inside, a cell's window is its 8 neighbours.
				if (!onBorder(x, z) && (std::abs(x - a) > 1 || std::abs(z - b) > 1))
					continue;
				doneFlags[cell] = 1;
				aDistances[cell] = u8(distance);
				reached.push_back(s32(cell));
			}
	}
}

s32 PLCO_Map::GetWaterDistance(float aX, float aZ) const
{
	if (myWaterDistance.empty())
		return 0;
	auto cell = [](float aValue, s32 aCount) {
		const float at = aValue / 6.0f + 0.5f;
		return at >= float(aCount - 1) ? aCount - 1 : (at > 0.0f ? s32(at) : 0);
	};
	const s32 a = cell(aX, myWaterDistanceWidth);
	const s32 b = cell(aZ, myWaterDistanceHeight);
	return myWaterDistance[size_t(a) + size_t(b) * size_t(myWaterDistanceWidth)];
}

// Terrain shadow, two bytes per sample (aWidth x aHeight), heights in half
// units (a ground sample / 256). d is the sun's direction (from the sun
// towards the ground).
//   1. A sun straight overhead (horizontal length of d below 1e-6) casts no
//      shadow: both maps are 0.
//   2. u = the horizontal part of d scaled to length 1, and v = d.y, the
//      vertical part of the unit direction. Each sample carries the light
//      from its neighbours on the sun's side, rising by 6 x v per sample
//      (v < 0 for a sun above the horizon).
//   3. Sweep order from the sun's side: columns ascending when u.x >= 0
//      (the light travels towards +x), else descending; rows likewise by
//      u.z. The first column and the first row of the sweep face the sun.
//   4. T(i, j) is the light's height over sample (i, j); g its ground
//      (sample / 256). On the sun-facing border the carried height c is 0;
//      elsewhere, with X the previous sample along the row and Z the
//      previous one along the column (both on the sun's side):
//        c = wx x T(X) + wz x T(Z) + 6 x v,
//        wx = |u.x| / (|u.x| + |u.z|), wz = |u.z| / (|u.x| + |u.z|).
//   5. c > g: in shadow. T = c; the shadow height byte is max(c - 6, g)
//      (lowered by at most 6, never below the ground), truncated to 0..255;
//      the softness byte is 0x80 | trunc(c - stored + 0.5) when that is below
//      32, else 159.
//   6. Otherwise lit: T = g, both bytes 0.
bool PLCO_Map::BuildShadow(const u16* aGrid, s32 aWidth, s32 aHeight, const QC_Vector3f& aSunDirection, std::vector<u8>& aHeights, std::vector<u8>& aSoftness)
{
	aHeights.clear();
	aSoftness.clear();
	if (!aGrid || aWidth < 1 || aHeight < 1 || !std::isfinite(aSunDirection.x) || !std::isfinite(aSunDirection.y) || !std::isfinite(aSunDirection.z))
		return false;
	const size_t count = size_t(aWidth) * size_t(aHeight);
	LastShadow& last = locLastShadow;
	if (last.myWidth == aWidth && last.myHeight == aHeight && std::memcmp(&last.mySunDirection.x, &aSunDirection.x, sizeof(float)) == 0 &&
		std::memcmp(&last.mySunDirection.y, &aSunDirection.y, sizeof(float)) == 0 && std::memcmp(&last.mySunDirection.z, &aSunDirection.z, sizeof(float)) == 0 &&
		last.myGrid.size() == count && std::memcmp(last.myGrid.data(), aGrid, count * sizeof(u16)) == 0)
	{
		aHeights = last.myHeights;
		aSoftness = last.mySoftness;
		return true;
	}
	PrivBuildShadowNow(aGrid, aWidth, aHeight, aSunDirection, aHeights, aSoftness);
	last.myGrid.assign(aGrid, aGrid + count);
	last.myWidth = aWidth;
	last.myHeight = aHeight;
	last.mySunDirection = aSunDirection;
	last.myHeights = aHeights;
	last.mySoftness = aSoftness;
	return true;
}

void PLCO_Map::PrivBuildShadowNow(const u16* aGrid, s32 aWidth, s32 aHeight, const QC_Vector3f& aSunDirection, std::vector<u8>& aHeights, std::vector<u8>& aSoftness)
{
	const size_t count = size_t(aWidth) * size_t(aHeight);
	aHeights.assign(count, 0);
	aSoftness.assign(count, 0);
	const float horizontal = std::sqrt(aSunDirection.x * aSunDirection.x + aSunDirection.z * aSunDirection.z);
	if (!(horizontal >= locOverhead))
		return;
	const float ux = std::fabs(aSunDirection.x / horizontal);
	const float uz = std::fabs(aSunDirection.z / horizontal);
	const float rise = locShadowStep * aSunDirection.y;
	const float wx = ux / (ux + uz);
	const float wz = uz / (ux + uz);
	const s32 stepX = aSunDirection.x >= 0.0f ? 1 : -1;
	const s32 stepZ = aSunDirection.z >= 0.0f ? 1 : -1;
	// The light's heights over the previous row and the current one, by column.
	std::vector<float> previous(size_t(aWidth), 0.0f);
	std::vector<float> current(size_t(aWidth), 0.0f);
	for (s32 jj = 0; jj < aHeight; ++jj)
	{
		const s32 j = stepZ > 0 ? jj : aHeight - 1 - jj;
		for (s32 ii = 0; ii < aWidth; ++ii)
		{
			const s32 i = stepX > 0 ? ii : aWidth - 1 - ii;
			const size_t at = size_t(i) + size_t(j) * size_t(aWidth);
			const float ground = float(aGrid[at]) * (1.0f / 256.0f);
			const float carried = (ii == 0 || jj == 0) ? 0.0f : wx * current[size_t(i - stepX)] + wz * previous[size_t(i)] + rise;
			if (!(carried > ground))
			{
				current[size_t(i)] = ground;
				continue;
			}
			current[size_t(i)] = carried;
			const float lowered = std::max(carried - locShadowPenumbra, ground);
			const s32 stored = lowered >= 255.0f ? 255 : s32(lowered);
			const float soft = carried - float(stored) + 0.5f;
			aHeights[at] = u8(stored);
			aSoftness[at] = soft < 32.0f ? u8(0x80 | s32(soft)) : u8(159);
		}
		std::swap(previous, current);
	}
}

// Full shadow where the shadow height lies above the ground (by more than
// 0.1 world units); the soft edge, (softness / 32 + 1) / 9, where the shadow
// height plus the softness (its low 5 bits, half units) does.
float PLCO_Map::ShadowOf(u16 aGroundSample, u8 aShadowHeight, u8 aSoftness)
{
	const float ground = float(aGroundSample) * locSampleToWorld + locShadowClearance;
	const float shadow = float(aShadowHeight) * 0.5f;
	if (shadow > ground)
		return 1.0f;
	if (ground < float(aSoftness & 0x1F) * 0.5f + shadow)
		return float(aSoftness / 32 + 1) / 9.0f;
	return 0.0f;
}

float PLCO_Map::GetShadow(const s32 aCell[2]) const
{
	if (myShadowHeights.empty())
		return 0.0f;
	const s32 i = std::clamp(aCell[0], 0, myWidth - 1);
	const s32 j = std::clamp(aCell[1], 0, myHeight - 1);
	const size_t at = size_t(i) + size_t(j) * size_t(myWidth);
	return ShadowOf(myDeformedGrid[at], myShadowHeights[at], myShadowSoftness[at]);
}

// Coarse camera maps, n x n samples each with n = aWidth / 2:
//   1. Block maxima: coarse sample (a, b) is the greatest of 0, the grid
//      samples of columns a W / n .. (a + 1) W / n - 1 and rows b H / n ..
//      (b + 1) H / n - 1, and the ground objects' tops: every object listed
//      in the object grid cell holding the block's centre ((x start + x end)
//      x 1.5, (z start + z end) x 1.5; ends exclusive), asked for its height
//      under (3i, 1000, 3j) of each sample of the block, x 512, truncated
//      into 0 .. 65535.
//   2. The block maxima are kept as the second map.
//   3. Widening, in place: forward over rows 0 .. n - 2 and columns 0 .. n - 2
//      (index order), the greatest of a sample and its right, lower and
//      lower-right neighbours; then backward over rows n - 1 .. 1 and columns
//      n - 1 .. 1, the greatest of it and its left, upper and upper-left ones.
//   4. Six smoothing passes of four sweeps: rows left to right (columns 3 to
//      n - 1), rows right to left (columns n - 4 to 0), columns downwards
//      (rows 3 to n - 1), columns upwards (rows n - 4 to 0). Candidate
//      (s + p1 + p2 + p3 + 3) >> 2 from the sample and its three predecessors
//      in the sweep's direction, in the first two passes at least
//      (s + p1 + 1) >> 1; a sample takes it only when it is greater.
void PLCO_Map::BuildCameraMaps(const u16* aGrid, s32 aWidth, s32 aHeight, const TVNO_ObjectGrid* anObjects, std::vector<u16>& aSmoothed, std::vector<u16>& aBlockMaxima)
{
	const s32 n = aGrid && aWidth > 0 && aHeight > 0 ? aWidth / 2 : 0;
	aBlockMaxima.assign(size_t(n) * size_t(n), 0);
	const u64 width = u64(aWidth > 0 ? aWidth : 0);
	const u64 height = u64(aHeight > 0 ? aHeight : 0);
	// The maxima are written through a pointer read once: a store to them
	// could alias the grid, which would be read again for every sample.
	u16* const maxima = aBlockMaxima.data();
	for (s32 b = 0; b < n; ++b)
		for (s32 a = 0; a < n; ++a)
		{
			const s32 x0 = s32(u64(a) * width / u64(n));
			const s32 x1 = s32(u64(a + 1) * width / u64(n));
			const s32 z0 = s32(u64(b) * height / u64(n));
			const s32 z1 = s32(u64(b + 1) * height / u64(n));
			const TVNO_ObjectGrid::ObjectList* objects = anObjects ? anObjects->GetCellObjects(float(x0 + x1) * 1.5f, float(z0 + z1) * 1.5f) : nullptr;
			const s32 objectCount = objects ? objects->Count() : 0;
			s32 top = 0;
			for (s32 j = z0; j < z1; ++j)
				for (s32 i = x0; i < x1; ++i)
					top = std::max(top, s32(aGrid[size_t(i) + size_t(j) * width]));
			// Then the tops of the cell's objects, sample by sample.
			for (s32 j = z0; objectCount > 0 && j < z1; ++j)
				for (s32 i = x0; i < x1; ++i)
					for (s32 k = 0; k < objectCount; ++k)
					{
						float y = 0.0f;
						if (!(*objects)[k]->GetY(QC_Vector3f(float(i) * 3.0f, 1000.0f, float(j) * 3.0f), y))
							continue;
						const float scaled = y * 512.0f;
						top = std::max(top, scaled >= 65535.0f ? 65535 : (scaled > 0.0f ? s32(scaled) : 0));
					}
			maxima[size_t(a) + size_t(b) * size_t(n)] = u16(top);
		}
	LastCameraMap& last = locLastCameraMap;
	if (!aBlockMaxima.empty() && last.myBlockMaxima == aBlockMaxima)
	{
		aSmoothed = last.mySmoothed;
		return;
	}
	aSmoothed = aBlockMaxima;
	u16* m = aSmoothed.data();
	auto at = [m, n](s32 aX, s32 aZ) -> u16& { return m[size_t(aX) + size_t(aZ) * size_t(n)]; };
	for (s32 b = 0; b < n - 1; ++b)
		for (s32 a = 0; a < n - 1; ++a)
			at(a, b) = std::max({at(a, b), at(a + 1, b), at(a, b + 1), at(a + 1, b + 1)});
	for (s32 b = n - 1; b >= 1; --b)
		for (s32 a = n - 1; a >= 1; --a)
			at(a, b) = std::max({at(a, b), at(a - 1, b), at(a, b - 1), at(a - 1, b - 1)});
	// The row sweeps are column sweeps of the transposed map.
	std::vector<u16> transposed(aSmoothed.size());
	for (s32 pass = 0; pass < locSmoothingPasses; ++pass)
	{
		const bool strongFlag = pass < locStrongSmoothingPasses;
		locTranspose(m, transposed.data(), n);
		locSmoothColumns(transposed.data(), n, strongFlag, true);
		locSmoothColumns(transposed.data(), n, strongFlag, false);
		locTranspose(transposed.data(), m, n);
		locSmoothColumns(m, n, strongFlag, true);
		locSmoothColumns(m, n, strongFlag, false);
	}	last.myBlockMaxima = aBlockMaxima;
	last.mySmoothed = aSmoothed;
}

// With c1 the smoothed map and c2 the block maxima:
//   1. Coarse coordinates cx = x (1 - 1/n) / c + 0.5 / c (likewise cz), c =
//      3 x width / n world units per coarse sample.
//   2. c1, c2: the maps sampled bilinearly there (15-bit fractions), each
//      raised to the water level.
//   3. g: the ground with its objects at (x, z), raised to the water level.
//   4. M: the greatest of g and the ground with objects (0 at least) at
//      (x -+ 3, z -+ 3).
//   5. A = max(M, c2); hi = max(A, c1); lo = min(A, c1).
//   6. t = (H - lo - D) / (hi + U - lo - D) within 0 .. 1 (0 when undefined).
//   7. (1 - t) A + t c1.
float PLCO_Map::GetCameraMinY(float aX, float aZ, float aCameraHeight, float anUpperMargin, float aLowerMargin) const
{
	float detailed = std::max(GetGroundY(aX, aZ, false, true), myWaterLevel);
	const float corners[4][2] = {{-3.0f, -3.0f}, {3.0f, -3.0f}, {-3.0f, 3.0f}, {3.0f, 3.0f}};
	for (const float* corner : corners)
		detailed = std::max(detailed, std::max(GetGroundY(aX + corner[0], aZ + corner[1], false, true), 0.0f));
	float coarse = myWaterLevel;
	float blocks = myWaterLevel;
	if (myCameraMapSide > 0)
	{
		const float n = float(myCameraMapSide);
		const float c = 3.0f * float(myWidth) / n;
		const float shrink = 1.0f - 1.0f / n;
		const float cx = aX * shrink / c + 0.5f / c;
		const float cz = aZ * shrink / c + 0.5f / c;
		coarse = std::max(locSampleCoarse(myCameraMap.data(), myCameraMapSide, cx, cz), myWaterLevel);
		blocks = std::max(locSampleCoarse(myCameraBlockMap.data(), myCameraMapSide, cx, cz), myWaterLevel);
	}
	const float a = std::max(detailed, blocks);
	const float hi = std::max(a, coarse);
	const float lo = std::min(a, coarse);
	float t = (aCameraHeight - lo - aLowerMargin) / (hi + anUpperMargin - lo - aLowerMargin);
	if (!(t >= 0.0f))
		t = 0.0f;
	else if (t > 1.0f)
		t = 1.0f;
	return (1.0f - t) * a + t * coarse;
}

bool PLCO_Map::PrivBuildTerrainMaps()
{
	if (!BuildShadow(myDeformedGrid, myWidth, myHeight, myLight.myDirection, myShadowHeights, myShadowSoftness))
	{
		QC_ERROR("PLCO_Map::Init(): failed to Load shadow heightmap");
		return false;
	}
	BuildCameraMaps(myDeformedGrid, myWidth, myHeight, &myObjectGrid, myCameraMap, myCameraBlockMap);
	myCameraMapSide = myCameraMap.empty() ? 0 : myWidth / 2;
	return true;
}

void PLCO_Map::PrivBuildWaterDistance()
{
	BuildWaterDistance(myDeformedGrid, myWidth, myHeight, myWaterLevel, myWaterDistance);
	myWaterDistanceWidth = myWaterDistance.empty() ? 0 : myWidth / 2;
	myWaterDistanceHeight = myWaterDistance.empty() ? 0 : myHeight / 2;
}
