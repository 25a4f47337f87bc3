/*
 * Stores an outline as a loop of corners and answers crossing and containment questions by walking
 * its sides, side i running from corner i to corner (i + 1) % n. The crossing tests return at the
 * first side that SegmentsCross accepts. Containment counts crossings, an odd count meaning
 * inside, and the whole-cell test builds on the voting version. An empty outline skips the loops,
 * so the modulo never divides by zero.
 */
#include "TVNO_Hull.h"

#include "TVNO_Edge.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_PlanarGeometry.h"

TVNO_Hull::TVNO_Hull()
	: myId(-1)
{
	myPoints.Init(400, 200);
	myValues.Init(100, 100);
}

TVNO_Hull::TVNO_Hull(const TVNO_Hull& anOther)
	: myPoints(anOther.myPoints)
	, myValues(anOther.myValues)
	, myId(anOther.myId)
{
}

TVNO_Hull& TVNO_Hull::operator=(const TVNO_Hull& anOther)
{
	if (this != &anOther)
	{
		myPoints = anOther.myPoints;
		myValues = anOther.myValues;
		myId = anOther.myId;
	}
	return *this;
}

TVNO_Hull::~TVNO_Hull() = default;

bool TVNO_Hull::IsEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	s32 n = myPoints.Count();
	for (s32 i = 0; i < n; ++i)
	{
		if (myPoints[i] != aA)
			continue;
		// Adding n - 1 instead of subtracting 1 keeps the index from going negative: with n = 4
		// and i = 0 the neighbours are corners 3 and 1. Later corners equal to aA are not tried.
		return myPoints[(i + n - 1) % n] == aB || myPoints[(i + 1) % n] == aB;
	}
	return false;
}

bool TVNO_Hull::CrossesSegment(const QC_Vector2f& aP, const QC_Vector2f& aQ) const
{
	s32 n = myPoints.Count();
	for (s32 i = 0; i < n; ++i)
		if (SegmentsCross(aP, aQ, myPoints[i], myPoints[(i + 1) % n]))
			return true;
	return false;
}

bool TVNO_Hull::CrossesRectangle(const QC_Vector2f& aCorner1, const QC_Vector2f& aCorner2) const
{
	const QC_Vector2f a = aCorner1;
	const QC_Vector2f b(aCorner2.x, aCorner1.y);
	const QC_Vector2f c = aCorner2;
	const QC_Vector2f d(aCorner1.x, aCorner2.y);
	const QC_Vector2f sides[4][2] = {{a, b}, {b, c}, {c, d}, {d, a}};
	s32 n = myPoints.Count();
	for (s32 i = 0; i < n; ++i)
	{
		const QC_Vector2f& s = myPoints[i];
		const QC_Vector2f& e = myPoints[(i + 1) % n];
		for (const auto& side : sides)
			if (SegmentsCross(side[0], side[1], s, e))
				return true;
	}
	return false;
}

bool TVNO_Hull::CrossesPolygonEdges(const TVNO_EdgeTriangle& aCell) const
{
	s32 n = myPoints.Count();
	for (s32 k = 0; k < aCell.myEdges.Count(); ++k)
	{
		const TVNO_Edge* edge = aCell.myEdges[k];
		for (s32 i = 0; i < n; ++i)
			if (SegmentsCross(edge->myPoint0, edge->myPoint1, myPoints[i], myPoints[(i + 1) % n]))
				return true;
	}
	return false;
}

bool TVNO_Hull::ContainsPoint(const QC_Vector2f& aPoint) const
{
	s32 n = myPoints.Count();
	s32 count = 0;
	const QC_Vector2f& p = aPoint;
	for (s32 i = 0; i < n; ++i)
	{
		const QC_Vector2f& s = myPoints[i];
		const QC_Vector2f& e = myPoints[(i + 1) % n];
		if (s.x == e.x && s.x == p.x && p.y >= MinOfTwo(s.y, e.y) && p.y <= MaxOfTwo(s.y, e.y))
			return true;
		if (p == s || p == e)
			return true;
		// A side counts only when its left end is strictly left of the point, so a corner shared
		// by sides spanning x 0 to 5 and 5 to 10 counts once at x = 5. Requiring unequal x also
		// keeps the division below from dividing by zero.
		if ((s.x < p.x || e.x < p.x) && s.x != e.x && p.x >= MinOfTwo(s.x, e.x) && p.x <= MaxOfTwo(s.x, e.x))
		{
			float z = s.y + (e.y - s.y) * (p.x - s.x) / (e.x - s.x);
			// In a square from (0, 0) to (10, 10), the point (5, 4) has only the top side above
			// it, so the count is 1: inside.
			if (p.y <= z)
				++count;
		}
	}
	return (count & 1) != 0;
}

bool TVNO_Hull::ContainsPointRobust(const QC_Vector2f& aPoint) const
{
	static const QC_Vector2f locRays[5] = {
		QC_Vector2f(1.0f, 1000000.0f), QC_Vector2f(2.0f, -1000000.0f), QC_Vector2f(1000000.0f, 3.0f),
		QC_Vector2f(-1000000.0f, 4.0f), QC_Vector2f(-1000000.0f, -1000000.0f)};
	s32 n = myPoints.Count();
	s32 inside = 0;
	for (const QC_Vector2f& ray : locRays)
	{
		QC_Vector2f end = aPoint + ray;
		s32 count = 0;
		bool rememberedFlag = false;
		QC_Vector2f remembered;
		for (s32 i = 0; i < n; ++i)
		{
			QC_Vector2f hit;
			if (!IntersectSegments(aPoint, end, myPoints[i], myPoints[(i + 1) % n], 0, hit))
			{
				rememberedFlag = false;
				continue;
			}
			if (rememberedFlag && hit == remembered)
			{
				// The same crossing through a shared corner counts once.
				rememberedFlag = false;
				continue;
			}
			++count;
			remembered = hit;
			rememberedFlag = true;
		}
		if (count & 1)
			++inside;
	}
	// Five votes cannot tie: three for inside against two is enough.
	return inside > 5 - inside;
}

bool TVNO_Hull::ContainsPolygon(TVNO_EdgeTriangle& aCell) const
{
	QC_Vector2f vertices[TVNO_EdgeTriangle::ourMaxEdges];
	s32 count = aCell.GetVertices(vertices, TVNO_EdgeTriangle::ourMaxEdges);
	// Stops at the first vertex outside; a cell that yields no vertices passes.
	for (s32 i = 0; i < count; ++i)
		if (!ContainsPointRobust(vertices[i]))
			return false;
	return true;
}

QC_Vector2f TVNO_Hull::GetCentroid() const
{
	QC_Vector2f sum;
	s32 n = myPoints.Count();
	for (s32 i = 0; i < n; ++i)
		sum += myPoints[i];
	// The guard avoids dividing by zero for a hull without corners.
	return n > 0 ? sum * (1.0f / float(n)) : sum;
}

TVNO_AddHull::TVNO_AddHull()
{
	mySegments.Init(30, 30);
}

TVNO_AddHull::~TVNO_AddHull() = default;
