/*
 * Builds the water sheet as a triangle mesh: a regular grid over the map with a widening skirt
 * around it, refined where the ground comes near the water level and dropped where the ground
 * covers it. Vertices, edges and triangles refer to each other by index, so entries are never
 * removed during a build; a replaced triangle just loses its live flag, and a split edge remembers
 * its two halves. BuildWaterMesh runs the stages in order and stops at the first failure or
 * cancelled step. The live triangles end in the welder, from which CopyMesh fills the caller's
 * arrays. BuildWaterMesh doesn't clear the welder, so Reset belongs before each further build.
 */
#include "TV3D_WaterMeshBuilder.h"

#include "QC_Debug.h"
#include "TV3D_ProgressObject.h"
#include "TV3D_Water.h"
#include "TV3D_WaterGetGroundYObject.h"
#include "TV3D_WaterVertex.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr s32 locSide = TV3D_WaterMeshBuilder::GRID_SIDE;
	constexpr s32 locCells = locSide - 1;
	constexpr s32 locRowEdges = locSide * locCells;
	constexpr f32 locCentre = 768.0f;
	// Room kept free before each triangle is processed.
	constexpr s32 locReserve = 32;

	// These three give the index of a grid edge: first the edges along the rows, then those
	// between rows, then the diagonals. The first two groups have locRowEdges entries each, so the
	// diagonals start at twice that. The numbering must match the order in which
	// PrivAddEdgesAndTriangles adds the edges.
	s32 locH(s32 aRow, s32 aColumn) { return aRow * locCells + aColumn; }
	s32 locV(s32 aRow, s32 aColumn) { return locRowEdges + aRow * locSide + aColumn; }
	s32 locD(s32 aRow, s32 aColumn) { return 2 * locRowEdges + aRow * locCells + aColumn; }

	f32 locLength2(const TV3D_WaterMeshPoint& aA, const TV3D_WaterMeshPoint& aB)
	{
		const f32 dx = aB.myX - aA.myX;
		const f32 dz = aB.myZ - aA.myZ;
		return dx * dx + dz * dz;
	}

	// Grows anArray in whole steps until aMore more elements fit; false when
	// it cannot grow (no step, or no memory).
	template <typename T>
	bool locMakeRoom(QC_GrowingArray<T>& anArray, s32 aMore)
	{
		const s32 needed = anArray.Count() + aMore;
		if (anArray.Capacity() >= needed)
			return true;
		const s32 step = anArray.GetGrowStep();
		// A step of 0 would make the loop below run forever.
		if (step <= 0)
			return false;
		s32 capacity = anArray.Capacity();
		// With 29990 elements, a capacity of 30000 and a step of 30000, room for 32 more needs
		// 30022, so the array is resized once to 60000.
		while (capacity < needed)
			capacity += step;
		return anArray.Resize(capacity) >= needed;
	}
}

TV3D_WaterMeshBuilder::TV3D_WaterMeshBuilder(const TV3D_Water& aWater, f32 aWaterY)
	: myWelder(s32(sizeof(TV3D_WaterMeshPoint)))
	, myGroundYObject(aWater.myGroundYObject)
	, myProgressObject(aWater.myProgressObject)
{
	(void)myVerts.Init(30000, 30000);
	(void)myEdges.Init(90000, 90000);
	(void)myTriangles.Init(60000, 60000);
	Reset(true, aWaterY, 0.5f);
}

TV3D_WaterMeshBuilder::~TV3D_WaterMeshBuilder() = default;

void TV3D_WaterMeshBuilder::Reset(bool aSubdivideFlag, f32 aWaterY, f32 aShare)
{
	mySubdivideFlag = aSubdivideFlag;
	myWaterY = aWaterY;
	myProgressShare = aShare;
	myWelder.Clear();
	(void)myVerts.SetSize(0);
	(void)myEdges.SetSize(0);
	(void)myTriangles.SetSize(0);
}

const char* TV3D_WaterMeshBuilder::PrivSubdivideText() const
{
	return mySubdivideFlag ? "" : "(No Subdivide)";
}

bool TV3D_WaterMeshBuilder::BuildWaterMesh()
{
	(void)myVerts.SetSize(0);
	(void)myEdges.SetSize(0);
	(void)myTriangles.SetSize(0);
	if (!myGroundYObject)
	{
		QC_ERROR("WATER - no ground to build the water mesh on");
		return false;
	}
	const char* text = PrivSubdivideText();

	QC_LOG("  Water: Adding Verts %s", text);
	if (!PrivAddVerts() || !PrivStep(0.05f * myProgressShare))
		return false;
	QC_LOG("  Water: Adding Edges and Triangles %s", text);
	if (!PrivAddEdgesAndTriangles() || !PrivStep(0.03f * myProgressShare))
		return false;
	QC_LOG("  Water: Removing distant hidden triangles %s", text);
	PrivRemoveDistantHiddenTriangles();
	if (!PrivStep(0.02f * myProgressShare))
		return false;
	QC_LOG("  Water: Subdividing Triangles %s", text);
	if (!PrivSubdivideTriangles())
		return false;
	// Only subdivision splits edges, so without it there are no T-junctions to mend.
	if (mySubdivideFlag)
	{
		QC_LOG("  Water: Fixing T-Junctions %s", "");
		if (!PrivFixTJunctions())
			return false;
	}
	QC_LOG("  Water: Removing identical vertices %s", text);
	return PrivAddTrianglesToMeshBuilder();
}

// False means the build was cancelled, and callers pass it on as a failure. Without a progress
// object the build can't be cancelled.
bool TV3D_WaterMeshBuilder::PrivStep(f32 aStep)
{
	return !myProgressObject || myProgressObject->Step(aStep);
}

s32 TV3D_WaterMeshBuilder::PrivAddVert(f32 aX, f32 aZ)
{
	if (!myVerts.Add(TV3D_WaterMeshPoint{aX, aZ}))
		return -1;
	return myVerts.Count() - 1;
}

// Returns the new edge's index, or -1 when the array can't take it. The two -1 values mark the
// edge as not yet split.
s32 TV3D_WaterMeshBuilder::PrivAddEdge(s32 aStart, s32 anEnd)
{
	if (!myEdges.Add(TV3D_WaterMeshEdge{aStart, anEnd, -1, -1}))
		return -1;
	return myEdges.Count() - 1;
}

bool TV3D_WaterMeshBuilder::PrivAddTriangle(s32 anEdge0, s32 anEdge1, s32 anEdge2)
{
	return myTriangles.Add(TV3D_WaterMeshTriangle{{anEdge0, anEdge1, anEdge2}, true});
}

bool TV3D_WaterMeshBuilder::PrivAddVerts()
{
	for (s32 r = 0; r < locSide; ++r)
	{
		for (s32 c = 0; c < locSide; ++c)
		{
			// Column 16 gives x = 0 and column 144 gives 1536, so the grid covers the map square
			// in cells of 12 units, with z following the rows alike.
			f32 x = f32((c - 16) * 12);
			f32 z = f32((r - 16) * 12);
			// Counts the rings outside the map square: 0 up to 64 cells from the centre point 80,
			// then 1, 2 and so on.
			const s32 ring = std::max({std::abs(c - 80) - 64, std::abs(r - 80) - 64, 0});
			if (ring > 0)
			{
				const f32 dx = x - locCentre;
				const f32 dz = z - locCentre;
				const f32 length = std::sqrt(dx * dx + dz * dz);
				// Pushes the outer points away from the map's centre, further with each ring: ring
				// 1 moves by about 11.6 units, and the power of 2.2 makes the cells grow quickly
				// towards the horizon. The length can't be zero, since these points lie at least
				// 780 units from the centre.
				const f32 push = 6.0f * std::pow(f32(ring) + 0.35f, 2.2f);
				x += dx / length * push;
				z += dz / length * push;
			}
			if (PrivAddVert(x, z) < 0)
				return false;
		}
	}
	return true;
}

bool TV3D_WaterMeshBuilder::PrivAddEdgesAndTriangles()
{
	auto vertex = [](s32 aRow, s32 aColumn) { return aRow * locSide + aColumn; };
	// The three loops add the edges in the order locH, locV and locD count them; changing one
	// without the other would join the wrong edges.
	for (s32 r = 0; r < locSide; ++r)
		for (s32 k = 0; k < locCells; ++k)
			if (PrivAddEdge(vertex(r, k), vertex(r, k + 1)) < 0)
				return false;
	for (s32 r = 0; r < locCells; ++r)
		for (s32 k = 0; k < locSide; ++k)
			if (PrivAddEdge(vertex(r, k), vertex(r + 1, k)) < 0)
				return false;
	for (s32 r = 0; r < locCells; ++r)
		for (s32 k = 0; k < locCells; ++k)
			if (PrivAddEdge(vertex(r + 1, k + 1), vertex(r, k)) < 0)
				return false;
	for (s32 r = 0; r < locCells; ++r)
	{
		for (s32 k = 0; k < locCells; ++k)
		{
			// Both triangles of a cell list their edges head to tail, the first as (r, k) to (r +
			// 1, k) to (r + 1, k + 1) and back along the diagonal. The starts of the three edges
			// are thus the three corners, which PrivRemoveDistantHiddenTriangles relies on.
			if (!PrivAddTriangle(locV(r, k), locH(r + 1, k), locD(r, k))
				|| !PrivAddTriangle(locV(r, k + 1), locD(r, k), locH(r, k)))
				return false;
		}
	}
	return true;
}

void TV3D_WaterMeshBuilder::PrivRemoveDistantHiddenTriangles()
{
	s32 removed = 0;
	const s32 count = myTriangles.Count();
	for (s32 i = 0; i < count; ++i)
	{
		TV3D_WaterMeshTriangle& triangle = myTriangles[i];
		if (!triangle.myLiveFlag)
			continue;
		f32 cx = 0.0f;
		f32 cz = 0.0f;
		// Summing the edges' start points gives each corner once only while the edges run head to
		// tail, as they do in the untouched grid. This stage therefore comes before T-junctions
		// are fixed.
		for (s32 edge : triangle.myEdges)
		{
			const TV3D_WaterMeshPoint& start = myVerts[myEdges[edge].myStart];
			cx += start.myX;
			cz += start.myZ;
		}
		cx /= 3.0f;
		cz /= 3.0f;
		// Triangles centred on the map or within about one map width around it are kept without a
		// visibility test.
		if (cx >= -1527.0f && cx <= 4599.0f && cz >= -1527.0f && cz <= 4599.0f)
			continue;
		const f32 dx = cx - locCentre;
		const f32 dz = cz - locCentre;
		const f32 length = std::sqrt(dx * dx + dz * dz);
		const f32 px = -dz / length;
		const f32 pz = dx / length;
		const QC_Vector3f from(cx, myWaterY, cz);
		bool seenFlag = false;
		for (s32 v = 0; v < 7 && !seenFlag; ++v)
		{
			// Seven viewpoints at height 500 lie on a line through the map's centre, square to the
			// direction of the triangle: v = 0 is 768 units to one side, v = 3 the centre, v = 6
			// 768 units to the other. One clear line of sight keeps the triangle.
			const f32 s = (0.5f - f32(v) / 6.0f) * 1536.0f;
			const QC_Vector3f viewpoint(locCentre + s * px, 500.0f, locCentre + s * pz);
			seenFlag = !myGroundYObject->IsSegmentBlocked(from, viewpoint, false);
		}
		if (!seenFlag)
		{
			triangle.myLiveFlag = false;
			++removed;
		}
	}
	QC_LOG("WATER - Removed %d of %d triangles %s", removed, count, PrivSubdivideText());
}

// Called before each triangle is worked on. A split adds at most 3 vertices, 9 edges and 4
// triangles, and a T-junction fix adds 1 edge and 2 triangles, so the reserve of 32 covers either.
bool TV3D_WaterMeshBuilder::PrivReserveSpace()
{
	if (locMakeRoom(myVerts, locReserve) && locMakeRoom(myEdges, locReserve) && locMakeRoom(myTriangles, locReserve))
		return true;
	QC_ERROR("WATER - out of memory at %d vertices, %d edges, %d triangles", myVerts.Count(), myEdges.Count(), myTriangles.Count());
	return false;
}

// Finds the corner that isn't on the first edge by comparing both ends of the other two, so the
// direction of those edges doesn't matter. The last return is reached only by a triangle with
// fewer than three different corners.
s32 TV3D_WaterMeshBuilder::PrivThirdCorner(const TV3D_WaterMeshTriangle& aTriangle) const
{
	const TV3D_WaterMeshEdge& first = myEdges[aTriangle.myEdges[0]];
	const TV3D_WaterMeshEdge& second = myEdges[aTriangle.myEdges[1]];
	const TV3D_WaterMeshEdge& third = myEdges[aTriangle.myEdges[2]];
	for (s32 corner : {second.myStart, second.myEnd, third.myStart, third.myEnd})
		if (corner != first.myStart && corner != first.myEnd)
			return corner;
	return second.myEnd;
}

bool TV3D_WaterMeshBuilder::PrivSubdivideTriangles()
{
	if (myTriangles.Count() == 0)
		return false;
	const s32 count = myTriangles.Count();
	const f32 step = 1.0f / (3.0f * f32(count));
	// The number of triangles to come isn't known, so each one takes a fixed step until the budget
	// is used up. With 60 triangles at the start and a share of 0.5, steps of 1/180 use the 0.4
	// after 72 triangles. Later ones step by 0, which still lets the progress object cancel, and
	// whatever is left is given out at the end.
	f32 budget = 0.8f * myProgressShare;
	// The count is read anew each time round because a split appends its four children, which are
	// then examined by this same loop.
	for (s32 i = 0; i < myTriangles.Count(); ++i)
	{
		if (!PrivReserveSpace())
			return false;
		if (myTriangles[i].myLiveFlag && !PrivSubdivideTriangle(i))
			return false;
		const f32 taken = std::min(step, budget);
		budget -= taken;
		if (!PrivStep(taken))
			return false;
	}
	return PrivStep(budget);
}

bool TV3D_WaterMeshBuilder::PrivSubdivideTriangle(s32 aTriangle)
{
	const TV3D_WaterMeshTriangle triangle = myTriangles[aTriangle];
	const TV3D_WaterMeshPoint a = myVerts[myEdges[triangle.myEdges[0]].myStart];
	const TV3D_WaterMeshPoint b = myVerts[myEdges[triangle.myEdges[0]].myEnd];
	const TV3D_WaterMeshPoint c = myVerts[PrivThirdCorner(triangle)];

	// The shortest side that may still be split grows with the distance of corner a outside the
	// map: 4.5 units on the map, 13.5 when 1000 units past its edge.
	f32 minSide = 4.5f;
	const f32 outside = std::max(std::abs(a.myX - locCentre), std::abs(a.myZ - locCentre)) - locCentre;
	if (outside > 0.0f)
		minSide = 4.5f + 0.009f * outside;

	f32 lowest = 0.0f;
	f32 highest = 0.0f;
	bool objectsFlag = false;
	PrivGetHeightRange(a, b, c, lowest, highest, objectsFlag);
	bool splitFlag = true;
	bool aboveFlag = false;
	// Ground at or above the water at all samples hides the triangle, so it is dropped below, even
	// when subdivision is off.
	if (lowest >= myWaterY)
	{
		aboveFlag = true;
		splitFlag = false;
	}
	else if (!objectsFlag)
	{
		// Without objects, a triangle stays whole when its ground is nearly flat, lies at least 1
		// unit under the water, or is under the water and varies by less than 0.25. An object on
		// any sample skips these exceptions, so the split goes on down to the side limit.
		if (highest - lowest < 0.1f || highest <= myWaterY - 1.0f || (highest <= myWaterY && highest - lowest < 0.25f))
			splitFlag = false;
	}
	const f32 minSide2 = minSide * minSide;
	// One side below the limit is enough to stop. On the map, a grid triangle with legs of 12 can
	// split to 6 and then to 3, where it ends.
	if (minSide2 > locLength2(a, b) || minSide2 > locLength2(a, c) || minSide2 > locLength2(c, b))
		splitFlag = false;

	if (aboveFlag)
	{
		myTriangles[aTriangle].myLiveFlag = false;
		return true;
	}
	if (!mySubdivideFlag || !splitFlag)
		return true;

	s32 mid[3];
	s32 firstChild[3];
	s32 secondChild[3];
	for (s32 i = 0; i < 3; ++i)
	{
		const s32 edgeIndex = triangle.myEdges[i];
		// Two triangles share an edge, and the second to split reuses the halves made by the
		// first. Both then meet at the same midpoint.
		if (myEdges[edgeIndex].myFirstChild < 0)
		{
			const TV3D_WaterMeshEdge edge = myEdges[edgeIndex];
			const TV3D_WaterMeshPoint start = myVerts[edge.myStart];
			const TV3D_WaterMeshPoint end = myVerts[edge.myEnd];
			const s32 midpoint = PrivAddVert((start.myX + end.myX) / 2.0f, (start.myZ + end.myZ) / 2.0f);
			const s32 first = midpoint < 0 ? -1 : PrivAddEdge(edge.myStart, midpoint);
			const s32 second = first < 0 ? -1 : PrivAddEdge(midpoint, edge.myEnd);
			if (second < 0)
				return false;
			myEdges[edgeIndex].myFirstChild = first;
			myEdges[edgeIndex].mySecondChild = second;
		}
		firstChild[i] = myEdges[edgeIndex].myFirstChild;
		secondChild[i] = myEdges[edgeIndex].mySecondChild;
		// The first half runs from the edge's start to the midpoint and the second from there to
		// its end, so the first half's end is the midpoint.
		mid[i] = myEdges[firstChild[i]].myEnd;
	}
	s32 inner[3];
	for (s32 i = 0; i < 3; ++i)
	{
		// The inner edges run against the order of the midpoints so that the three corner
		// triangles and the middle one again have their edges head to tail.
		inner[i] = PrivAddEdge(mid[(i + 1) % 3], mid[i]);
		if (inner[i] < 0)
			return false;
	}
	if (!PrivAddTriangle(secondChild[0], firstChild[1], inner[0]) || !PrivAddTriangle(secondChild[1], firstChild[2], inner[1])
		|| !PrivAddTriangle(secondChild[2], firstChild[0], inner[2]) || !PrivAddTriangle(inner[2], inner[1], inner[0]))
		return false;
	myTriangles[aTriangle].myLiveFlag = false;
	return true;
}

void TV3D_WaterMeshBuilder::PrivGetHeightRange(const TV3D_WaterMeshPoint& aA, const TV3D_WaterMeshPoint& aB,
	const TV3D_WaterMeshPoint& aC, f32& aLowestOut, f32& aHighestOut, bool& anObjectsFlagOut)
{
	anObjectsFlagOut = false;
	aLowestOut = PrivGetGroundHeight(aA.myX, aA.myZ, anObjectsFlagOut);
	aHighestOut = aLowestOut;
	auto sample = [&](f32 aX, f32 aZ) {
		const f32 height = PrivGetGroundHeight(aX, aZ, anObjectsFlagOut);
		if (height < aLowestOut)
			aLowestOut = height;
		else if (height > aHighestOut)
			aHighestOut = height;
	};
	sample(aB.myX, aB.myZ);
	sample(aC.myX, aC.myZ);

	// Rows run parallel to side bc, starting beyond corner a and spaced by about 3 units. With ab
	// and ac both 12 long there are 5 rows at fractions 0.2 to 1, and with bc also 12 the last
	// takes 6 samples. At least two samples per row keep the division below from being by zero.
	const s32 rows = std::max(s32(std::sqrt(locLength2(aA, aB)) / 3.0f), s32(std::sqrt(locLength2(aA, aC)) / 3.0f));
	const f32 across = std::sqrt(locLength2(aB, aC));
	for (s32 j = 1; j <= rows + 1; ++j)
	{
		const f32 f = f32(j) / f32(rows + 1);
		const f32 px = aA.myX + f * (aB.myX - aA.myX);
		const f32 pz = aA.myZ + f * (aB.myZ - aA.myZ);
		const f32 qx = aA.myX + f * (aC.myX - aA.myX);
		const f32 qz = aA.myZ + f * (aC.myZ - aA.myZ);
		const s32 samples = 2 + s32(f * across / 3.0f);
		for (s32 i = 0; i < samples; ++i)
		{
			const f32 t = f32(i) / f32(samples - 1);
			sample(px + t * (qx - px), pz + t * (qz - pz));
		}
	}
}

f32 TV3D_WaterMeshBuilder::PrivGetGroundHeight(f32 aX, f32 aZ, bool& anObjectsFlag)
{
	// Beyond one map width around the map the bed is taken as 50 units under the water, so a
	// triangle lying wholly out there is neither dropped nor split.
	if (aX < -1536.0f || aX > 4608.0f || aZ < -1536.0f || aZ > 4608.0f)
		return myWaterY - 50.0f;
	const f32 withObjects = myGroundYObject->GetGroundY(aX, aZ, true);
	const f32 ground = myGroundYObject->GetGroundY(aX, aZ, false);
	// The flag is only ever raised here, so one sample with an object marks the whole triangle.
	// The height returned leaves objects out; a bridge refines the water below it but doesn't
	// remove it.
	if (std::abs(withObjects - ground) > 0.01f)
		anObjectsFlag = true;
	return ground;
}

bool TV3D_WaterMeshBuilder::PrivFixTJunctions()
{
	const s32 count = myTriangles.Count();
	const f32 step = count > 0 ? 0.05f * myProgressShare / f32(count) : 0.0f;
	// Triangles appended by a fix are visited too, as their edges may still be split. Progress is
	// stepped just for those present at the start, which keeps the total at this stage's 0.05.
	for (s32 i = 0; i < myTriangles.Count(); ++i)
	{
		if (i < count && !PrivStep(step))
			return false;
		if (!PrivReserveSpace())
			return false;
		if (myTriangles[i].myLiveFlag && !PrivFixTJunction(i))
			return false;
	}
	return true;
}

// Mends one split edge per call by cutting the triangle from that edge's midpoint to the opposite
// corner. Other split edges pass to the two new triangles, and so do halves that are split again;
// the caller's loop reaches them later.
bool TV3D_WaterMeshBuilder::PrivFixTJunction(s32 aTriangle)
{
	const TV3D_WaterMeshTriangle triangle = myTriangles[aTriangle];
	for (s32 i = 0; i < 3; ++i)
	{
		const TV3D_WaterMeshEdge e = myEdges[triangle.myEdges[i]];
		if (e.myFirstChild < 0)
			continue;
		const s32 fIndex = triangle.myEdges[(i + 1) % 3];
		const s32 gIndex = triangle.myEdges[(i + 2) % 3];
		const TV3D_WaterMeshEdge f = myEdges[fIndex];
		const TV3D_WaterMeshEdge eFirst = myEdges[e.myFirstChild];
		const s32 middle = eFirst.myEnd;
		// The next edge shares one end with the split edge, so its other end is the corner
		// opposite the midpoint.
		const s32 opposite = (f.myEnd == e.myStart || f.myEnd == e.myEnd) ? f.myStart : f.myEnd;
		const s32 cut = PrivAddEdge(middle, opposite);
		if (cut < 0)
			return false;
		// Each half must be joined with the side that touches its outer end. Edge directions vary,
		// so the half at the split edge's start is compared with both ends of f.
		const bool firstTouchesFFlag = eFirst.myStart == f.myStart || eFirst.myStart == f.myEnd;
		if (!PrivAddTriangle(e.myFirstChild, cut, firstTouchesFFlag ? fIndex : gIndex)
			|| !PrivAddTriangle(e.mySecondChild, cut, firstTouchesFFlag ? gIndex : fIndex))
			return false;
		myTriangles[aTriangle].myLiveFlag = false;
		return true;
	}
	return true;
}

bool TV3D_WaterMeshBuilder::PrivAddTrianglesToMeshBuilder()
{
	const s32 count = myTriangles.Count();
	if (count == 0)
		return false;
	const f32 step = 0.05f * myProgressShare / f32(count);
	for (s32 i = 0; i < count; ++i)
	{
		if (!PrivStep(step))
			return false;
		const TV3D_WaterMeshTriangle& triangle = myTriangles[i];
		if (!triangle.myLiveFlag)
			continue;
		const TV3D_WaterMeshEdge& first = myEdges[triangle.myEdges[0]];
		const TV3D_WaterMeshPoint a = myVerts[first.myStart];
		const TV3D_WaterMeshPoint b = myVerts[first.myEnd];
		const TV3D_WaterMeshPoint c = myVerts[PrivThirdCorner(triangle)];
		const s32 indicesBefore = myWelder.GetIndexCount();
		myWelder.AddTriangle(&a, &b, &c);
		// The weld is judged by its result: exactly three new indices, none of them negative.
		if (myWelder.GetIndexCount() != indicesBefore + 3 || myWelder.GetIndex(indicesBefore) < 0
			|| myWelder.GetIndex(indicesBefore + 1) < 0 || myWelder.GetIndex(indicesBefore + 2) < 0)
		{
			QC_ERROR("WATER - out of memory welding %d vertices", myWelder.GetVertexCount());
			return false;
		}
		// Stopping here still counts as success: the triangles welded so far form the mesh, and
		// the rest are left out.
		if (myWelder.GetVertexCount() > MAX_WELDED_VERTICES)
		{
			QC_LOG("WATER - stopping because of too many verts %s", PrivSubdivideText());
			return true;
		}
	}
	return true;
}

// Gives each welded point the water level as its height and white as its colour. When either array
// can't be sized, both are left empty and the result is false.
bool TV3D_WaterMeshBuilder::CopyMesh(QC_GrowingArray<TV3D_WaterVertex>& aVertsOut, QC_GrowingArray<u16>& anIndicesOut) const
{
	(void)aVertsOut.SetSize(0);
	(void)anIndicesOut.SetSize(0);
	const s32 vertexCount = myWelder.GetVertexCount();
	const s32 indexCount = myWelder.GetIndexCount();
	if (!aVertsOut.SetSize(vertexCount) || !anIndicesOut.SetSize(indexCount))
	{
		(void)aVertsOut.SetSize(0);
		(void)anIndicesOut.SetSize(0);
		QC_ERROR("WATER - out of memory copying %d vertices", vertexCount);
		return false;
	}
	for (s32 i = 0; i < vertexCount; ++i)
	{
		TV3D_WaterMeshPoint point;
		myWelder.GetVertex(i, &point);
		aVertsOut[i] = TV3D_WaterVertex{point.myX, myWaterY, point.myZ, 0xFFFFFFFFu};
	}
	if (indexCount > 0)
		myWelder.GetIndices16(anIndicesOut.GetData());
	return true;
}
