#include "TVNO_CollisionObject_Heightfield.h"

#include "QC_Geometry.h"
#include "QC_Math.h"

#include <bit>
#include <cmath>

namespace
{
	// The far sides of the area stay this far inside it.
	const float locEdgeMargin = 0.001f;
	// A clipped segment with a squared length below this is no segment.
	const float locShortSegment2 = 1e-8f;
	// A cell coordinate this close above a whole number counts as on it.
	const float locOnBoundary = 1e-5f;
	const float locBoundaryStep = 1.1e-5f;
	// Segment and triangle are taken as parallel below this determinant.
	const float locParallel = 1e-6f;
	// Cell coordinates in 17.15 fixed point: 32768 / 3 per world unit.
	const float locFixedPerUnit = 10922.667f;
	const float locSampleScale = 1.0f / 16777216.0f; // 2^-24: 2^-15 cells, 2^-9 samples
	const s32 locFixedLimit = 2000000000;
	const s64 locFixedOne = 32768;
	const float locSampleUnitsPerCell = 1536.0f; // 3 world units in sample units

	const QC_Vector3f locUp(0.0f, 1.0f, 0.0f);

	s32 Truncate(float aValue) { return s32(aValue); }
	// std::floor(aValue), given aTruncated = Truncate(aValue): the same whole
	// number for a value that is not negative, without the rounding call.
	float Floor(float aValue, s32 aTruncated) { return aValue >= 0.0f ? float(aTruncated) : std::floor(aValue); }

	// Moller-Trumbore with the third vertex as base. The normal is (second -
	// third) x (first - third), which points up for the terrain's triangles.
	bool IntersectSegmentTriangle(const QC_Vector3f& aFirst, const QC_Vector3f& aSecond, const QC_Vector3f& aThird, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f* aNormal)
	{
		const QC_Vector3f direction = anEnd - aStart;
		const QC_Vector3f edge1 = aFirst - aThird;
		const QC_Vector3f edge2 = aSecond - aThird;
		const QC_Vector3f p = direction.Cross(edge2);
		const float determinant = edge1.Dot(p);
		if (determinant > -locParallel && determinant < locParallel)
			return false;
		const float inverse = 1.0f / determinant;
		const QC_Vector3f fromBase = aStart - aThird;
		const float u = fromBase.Dot(p) * inverse;
		if (u < 0.0f || u > 1.0f)
			return false;
		const QC_Vector3f q = fromBase.Cross(edge1);
		const float v = direction.Dot(q) * inverse;
		if (v < 0.0f || u + v > 1.0f)
			return false;
		const float t = edge2.Dot(q) * inverse;
		if (t < 0.0f || t > 1.0f)
			return false;
		aHit = aStart + direction * t;
		if (aNormal)
		{
			const QC_Vector3f normal = edge2.Cross(edge1);
			*aNormal = normal * QC_ApproximateInverseSqrt(normal.Length2());
		}
		return true;
	}

	// One walk over the cells of a level that a segment's x-z projection
	// crosses, in order from its start to its end.
	class LevelWalk
	{
	public:
		LevelWalk(const TVNO_CollisionHeightPyramid& aPyramid, QC_Vector3f& aHit, QC_Vector3f* aNormal)
			: myPyramid(aPyramid), myHit(aHit), myNormal(aNormal)
		{
		}

		bool Walk(s32 aLevel, const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const;

	private:
		struct Axis
		{
			float myFrom; // cell coordinates of the ends
			float myTo;
			s32 myFirst; // cells of the ends
			s32 myLast;
			s32 myStep;
		};

		static Axis PrivAxis(float aFrom, float aTo);
		bool PrivVisit(s32 aLevel, float aHighest, s32 aCellX, s32 aCellZ, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, s32 aStepX) const;
		bool PrivTestTriangles(s32 aCellX, s32 aCellZ, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, s32 aStepX) const;

		const TVNO_CollisionHeightPyramid& myPyramid;
		QC_Vector3f& myHit;
		QC_Vector3f* myNormal;
	};

	inline LevelWalk::Axis LevelWalk::PrivAxis(float aFrom, float aTo)
	{
		Axis axis;
		axis.myFrom = aFrom;
		axis.myTo = aTo;
		axis.myStep = aTo > aFrom ? 1 : (aTo < aFrom ? -1 : 0);
		// An end on a cell boundary belongs to the cell on the segment's side.
		axis.myFirst = Truncate(aFrom);
		if (axis.myStep < 0 && aFrom - Floor(aFrom, axis.myFirst) < locOnBoundary)
			axis.myFirst = Truncate(aFrom - locBoundaryStep);
		axis.myLast = Truncate(aTo);
		if (axis.myStep > 0 && aTo - Floor(aTo, axis.myLast) < locOnBoundary)
			axis.myLast = Truncate(aTo - locBoundaryStep);
		if ((axis.myLast - axis.myFirst) * axis.myStep < 0)
			axis.myLast = axis.myFirst;
		return axis;
	}

	bool LevelWalk::Walk(s32 aLevel, const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
	{
		const TVNO_CollisionHeightPyramid::Level& level = myPyramid.GetLevel(aLevel);
		const u16* const cells = level.myCells;
		const s32 width = level.myWidth;
		const s32 height = level.myHeight;
		const float lowest = aStart.y < anEnd.y ? aStart.y : anEnd.y;
		const Axis x = PrivAxis(aStart.x * level.myCellsPerUnitX, anEnd.x * level.myCellsPerUnitX);
		const Axis z = PrivAxis(aStart.z * level.myCellsPerUnitZ, anEnd.z * level.myCellsPerUnitZ);
		// Strips across the axis with fewer cells to cross, and within each
		// strip the cells from where the segment enters it to where it leaves.
		const bool stripsAlongXFlag = (x.myLast - x.myFirst) * x.myStep <= (z.myLast - z.myFirst) * z.myStep;
		const Axis& outer = stripsAlongXFlag ? x : z;
		const Axis& inner = stripsAlongXFlag ? z : x;
		const float span = outer.myTo - outer.myFrom;
		const float innerSpan = inner.myTo - inner.myFrom;
		// A strip is entered where the one before it was left: the same
		// boundary and the same terms, so the same cell.
		s32 entered = 0;
		for (s32 strip = outer.myFirst;; strip += outer.myStep)
		{
			s32 first = inner.myFirst;
			s32 last = inner.myLast;
			if (outer.myStep != 0)
			{
				if (strip != outer.myFirst)
					first = entered;
				if (strip != outer.myLast)
				{
					const float exit = float(outer.myStep > 0 ? strip + 1 : strip);
					last = Truncate(inner.myFrom + innerSpan * ((exit - outer.myFrom) / span));
					entered = last;
				}
				// Keep the inner range within the ends' cells and going forward.
				if (inner.myStep != 0)
				{
					if ((first - inner.myFirst) * inner.myStep < 0)
						first = inner.myFirst;
					if ((last - inner.myLast) * inner.myStep > 0)
						last = inner.myLast;
					if ((last - first) * inner.myStep < 0)
						last = first;
				}
				else
				{
					first = inner.myFirst;
					last = inner.myFirst;
				}
			}
			if (strip < 0 || strip >= (stripsAlongXFlag ? width : height))
				return false;
			const s32 cellsAcross = stripsAlongXFlag ? height : width;
			for (s32 cell = first;; cell += inner.myStep)
			{
				if (cell < 0 || cell >= cellsAcross)
					return false;
				const s32 cellX = stripsAlongXFlag ? strip : cell;
				const s32 cellZ = stripsAlongXFlag ? cell : strip;
				const float highest = float(cells[size_t(cellZ) * size_t(width) + size_t(cellX)]) / 512.0f;
				if (!(lowest > highest) && PrivVisit(aLevel, highest, cellX, cellZ, aStart, anEnd, x.myStep))
					return true;
				if (cell == last || inner.myStep == 0)
					break;
			}
			if (strip == outer.myLast || outer.myStep == 0)
				break;
		}
		return false;
	}

	// A cell whose highest sample reaches the segment's lowest end.
	bool LevelWalk::PrivVisit(s32 aLevel, float aHighest, s32 aCellX, s32 aCellZ, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, s32 aStepX) const
	{
		const TVNO_CollisionHeightPyramid::Level& level = myPyramid.GetLevel(aLevel);
		QC_Vector3f start = aStart;
		QC_Vector3f end = anEnd;
		const float minX = float(aCellX) * level.myUnitsPerCellX;
		const float minZ = float(aCellZ) * level.myUnitsPerCellZ;
		if (!QC_ClipSegmentToRectXZ(start, end, minZ, minX, minZ + level.myUnitsPerCellZ, minX + level.myUnitsPerCellX))
			return false;
		if (aHighest < start.y && aHighest < end.y)
			return false;
		if (aLevel == 0)
			return PrivTestTriangles(aCellX, aCellZ, start, end, aStepX);
		return Walk(aLevel - 1, start, end);
	}

	bool LevelWalk::PrivTestTriangles(s32 aCellX, s32 aCellZ, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, s32 aStepX) const
	{
		const TVNO_CollisionHeightPyramid::Level& level = myPyramid.GetLevel(0);
		const u16* grid = myPyramid.GetGrid();
		const size_t width = size_t(myPyramid.GetWidth());
		const size_t index = size_t(aCellZ) * width + size_t(aCellX);
		const float x0 = float(aCellX) * level.myUnitsPerCellX;
		const float x1 = x0 + level.myUnitsPerCellX;
		const float z0 = float(aCellZ) * level.myUnitsPerCellZ;
		const float z1 = z0 + level.myUnitsPerCellZ;
		const QC_Vector3f corner00(x0, float(grid[index]) / 512.0f, z0);
		const QC_Vector3f corner10(x1, float(grid[index + 1]) / 512.0f, z0);
		const QC_Vector3f corner01(x0, float(grid[index + width]) / 512.0f, z1);
		const QC_Vector3f corner11(x1, float(grid[index + width + 1]) / 512.0f, z1);
		// T1 holds the corner (x0, z1), T2 the corner (x1, z0).
		if (aStepX > 0)
		{
			return IntersectSegmentTriangle(corner10, corner11, corner00, aStart, anEnd, myHit, myNormal)
				|| IntersectSegmentTriangle(corner11, corner01, corner00, aStart, anEnd, myHit, myNormal);
		}
		return IntersectSegmentTriangle(corner11, corner01, corner00, aStart, anEnd, myHit, myNormal)
			|| IntersectSegmentTriangle(corner10, corner11, corner00, aStart, anEnd, myHit, myNormal);
	}
}

TVNO_CollisionObject_Heightfield::TVNO_CollisionObject_Heightfield(const u16* aGrid, s32 aWidth, s32 aHeight, float aLargestX, float aLargestZ)
	: TVNO_CollisionObject(QC_Vector3f(float(aWidth) * ourCellSize / 2.0f, 0.0f, float(aHeight) * ourCellSize / 2.0f),
		QC_Vector3f(float(aWidth) * ourCellSize, 0.0f, float(aHeight) * ourCellSize).Length() / 2.0f, 0)
	, myGrid(aGrid)
	, myWidth(aWidth)
	, myHeight(aHeight)
{
	if (!myPyramid.Build(aGrid, aWidth, aHeight, aLargestX, aLargestZ))
		myGrid = nullptr;
}

void TVNO_CollisionObject_Heightfield::Refresh(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ)
{
	myPyramid.Update(aFromX, aFromZ, aToX, aToZ);
	for (Answer& answer : myAnswers)
		answer.myState = ourNoAnswer;
}

QC_Vector3f TVNO_CollisionObject_Heightfield::GetCenter() const
{
	return myPosition;
}

QC_Vector3f TVNO_CollisionObject_Heightfield::GetCenterOffset() const
{
	return QC_Vector3f(0.0f, 0.0f, 0.0f);
}

float TVNO_CollisionObject_Heightfield::SampleHeight(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ, QC_Vector3f* aNormal)
{
	// Cell and 15-bit fraction of one coordinate; the last row or column and
	// anything before the first continue flat.
	struct Coordinate
	{
		s32 my0;
		s32 my1;
		s64 myFraction;
	};
	auto split = [](float aValue, s32 aSamples) {
		const float scaled = aValue * locFixedPerUnit;
		const s32 fixed = scaled >= float(locFixedLimit) ? locFixedLimit : (scaled > -float(locFixedLimit) ? Truncate(scaled) : -locFixedLimit);
		Coordinate c;
		if (fixed < 0)
			c.my0 = c.my1 = 0;
		else
		{
			c.my0 = fixed >> 15;
			c.my1 = c.my0 + 1;
			if (c.my0 >= aSamples - 1)
				c.my0 = c.my1 = aSamples - 1;
		}
		c.myFraction = fixed & 0x7FFF;
		return c;
	};
	if (!aGrid || aWidth < 1 || aHeight < 1)
	{
		if (aNormal)
			*aNormal = locUp;
		return 0.0f;
	}
	const Coordinate x = split(aX, aWidth);
	const Coordinate z = split(aZ, aHeight);
	const size_t row0 = size_t(z.my0) * size_t(aWidth);
	const size_t row1 = size_t(z.my1) * size_t(aWidth);
	const s64 h00 = aGrid[row0 + size_t(x.my0)];
	const s64 h10 = aGrid[row0 + size_t(x.my1)];
	const s64 h01 = aGrid[row1 + size_t(x.my0)];
	const s64 h11 = aGrid[row1 + size_t(x.my1)];
	s64 value;
	s64 dX;
	s64 dZ;
	if (x.myFraction < z.myFraction)
	{
		value = (h11 - h01) * x.myFraction + (h01 - h00) * z.myFraction + h00 * locFixedOne;
		dX = h01 - h11;
		dZ = h00 - h01;
	}
	else
	{
		value = (h11 - h10) * z.myFraction + (h10 - h00) * x.myFraction + h00 * locFixedOne;
		dX = h00 - h10;
		dZ = h10 - h11;
	}
	if (aNormal)
	{
		const QC_Vector3f normal(float(dX), locSampleUnitsPerCell, float(dZ));
		*aNormal = normal * QC_ApproximateInverseSqrt(normal.Length2());
	}
	return float(value) * locSampleScale;
}

float TVNO_CollisionObject_Heightfield::PrivGroundUnder(const QC_Vector3f& aPoint, QC_Vector3f& aNormal) const
{
	aNormal = locUp;
	if (!myGrid)
		return 0.0f;
	QC_Vector3f normal;
	const float ground = SampleHeight(myGrid, myWidth, myHeight, aPoint.x, aPoint.z, &normal);
	if (ground <= 0.0f)
		return 0.0f;
	aNormal = normal;
	return ground;
}

bool TVNO_CollisionObject_Heightfield::IntersectSegment(const TVNO_CollisionHeightPyramid& aPyramid, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f* aNormal)
{
	if (aPyramid.GetLevelCount() == 0)
		return false;
	// An end that is not a finite point would survive the clipping as one
	// and walk cells from a truncated NaN.
	auto finite = [](const QC_Vector3f& aPoint) { return std::isfinite(aPoint.x) && std::isfinite(aPoint.y) && std::isfinite(aPoint.z); };
	if (!finite(aStart) || !finite(anEnd))
		return false;
	QC_Vector3f start = aStart;
	QC_Vector3f end = anEnd;
	if (!QC_ClipSegmentToRectXZ(start, end, 0.0f, 0.0f, aPyramid.GetWorldSizeZ() - locEdgeMargin, aPyramid.GetWorldSizeX() - locEdgeMargin))
		return false;
	if ((end - start).Length2() < locShortSegment2)
		return false;
	const LevelWalk walk(aPyramid, aHit, aNormal);
	return walk.Walk(aPyramid.GetLevelCount() - 1, start, end);
}

bool TVNO_CollisionObject_Heightfield::PrivIntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f* aNormal) const
{
	// The ends compared and hashed by their bits: the same bits walk the
	// same cells to the same answer.
	const u32 bits[6] = {std::bit_cast<u32>(aStart.x), std::bit_cast<u32>(aStart.y), std::bit_cast<u32>(aStart.z), std::bit_cast<u32>(anEnd.x),
		std::bit_cast<u32>(anEnd.y), std::bit_cast<u32>(anEnd.z)};
	u64 hash = 0;
	for (const u32 word : bits)
		hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
	Answer& answer = myAnswers[hash >> (64 - ourAnswerBits)];
	const auto same = [](const QC_Vector3f& aKept, const u32* someBits) {
		return std::bit_cast<u32>(aKept.x) == someBits[0] && std::bit_cast<u32>(aKept.y) == someBits[1] && std::bit_cast<u32>(aKept.z) == someBits[2];
	};
	if (answer.myState != ourNoAnswer && same(answer.myStart, bits) && same(answer.myEnd, bits + 3))
	{
		if (answer.myState == ourMissed)
			return false;
		aHit = answer.myHit;
		if (aNormal)
			*aNormal = answer.myNormal;
		return true;
	}
	// The normal is always asked for, so that the answer serves both kinds
	// of query; a miss writes neither.
	answer.myStart = aStart;
	answer.myEnd = anEnd;
	if (!IntersectSegment(myPyramid, aStart, anEnd, answer.myHit, &answer.myNormal))
	{
		answer.myState = ourMissed;
		return false;
	}
	answer.myState = ourHit;
	aHit = answer.myHit;
	if (aNormal)
		*aNormal = answer.myNormal;
	return true;
}

bool TVNO_CollisionObject_Heightfield::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return PrivIntersectSegment(aStart, anEnd, aHit, &aNormal);
}

bool TVNO_CollisionObject_Heightfield::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, float* anOutDistance) const
{
	if (!PrivIntersectSegment(aStart, anEnd, aHit, nullptr))
		return false;
	if (anOutDistance)
		*anOutDistance = (aHit - aStart).Length();
	return true;
}

bool TVNO_CollisionObject_Heightfield::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	QC_Vector3f normal;
	const float ground = PrivGroundUnder(aStart, normal);
	if (ground >= aStart.y - aRadius)
	{
		aHit.Set(aStart.x, ground, aStart.z);
		aNormal = normal;
		return true;
	}
	const QC_Vector3f lower(0.0f, aRadius, 0.0f);
	return PrivIntersectSegment(aStart - lower, anEnd - lower, aHit, &aNormal);
}

bool TVNO_CollisionObject_Heightfield::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	QC_Vector3f normal;
	if (PrivGroundUnder(aStart, normal) >= aStart.y - aRadius)
		return true;
	const QC_Vector3f lower(0.0f, aRadius, 0.0f);
	QC_Vector3f hit;
	return PrivIntersectSegment(aStart - lower, anEnd - lower, hit, nullptr);
}

bool TVNO_CollisionObject_Heightfield::TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	QC_Vector3f hit;
	return PrivIntersectSegment(aStart, anEnd, hit, nullptr);
}
