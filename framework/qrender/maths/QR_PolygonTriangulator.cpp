/*
 * Copies the polygon's vertex numbers beside their list positions, finds a unit normal that
 * follows the winding, then removes one ear tip per pass until three corners are left. The two
 * arrays shrink together, so entry i of both describes the same corner: one leads to the point,
 * the other goes to the output. The point array is borrowed and must stay valid while
 * ComputeNormal or ClipEar can still run.
 */
#include "QR_PolygonTriangulator.h"

#include <algorithm>
#include <cmath>

QR_PolygonTriangulator::QR_PolygonTriangulator()
	: myPoints(nullptr)
	, myPointStride(12)
{
	myCorners.Init(32, 32);
	myPositions.Init(32, 32);
}

QC_Vector3f QR_PolygonTriangulator::PrivPoint(s32 aCorner) const
{
	const float* point = reinterpret_cast<const float*>(reinterpret_cast<const u8*>(myPoints) + size_t(myCorners[aCorner]) * size_t(myPointStride));
	return QC_Vector3f(point[0], point[1], point[2]);
}

void QR_PolygonTriangulator::Triangulate(const float* aPoints, const s32* aVertexNumbers, s32 aCount, QC_GrowingArray<s32>& anOutput)
{
	myCorners.SetSize(0);
	myPositions.SetSize(0);
	myPoints = nullptr;
	myNormal = QC_Vector3f();
	if (aCount < 3)
		return;
	for (s32 i = 0; i < aCount; ++i)
	{
		myCorners.Add(aVertexNumbers[i]);
		myPositions.Add(i);
	}
	myPoints = aPoints;
	myPointStride = 12;
	ComputeNormal();
	// ClipEar emits the last three corners untested, so a triangle with its corners on one line
	// has to be stopped here.
	if (myNormal.Length2() == 0.0f)
		return;
	while (ClipEar(anOutput))
	{
	}
}

void QR_PolygonTriangulator::ComputeNormal()
{
	const s32 count = myCorners.Count();
	myNormal = QC_Vector3f();
	if (count < 3)
		return;

	// First estimate: the first edge and the corner most nearly across it.
	const QC_Vector3f origin = PrivPoint(0);
	const QC_Vector3f side = PrivPoint(1) - origin;
	float best = 1e30f;
	s32 chosen = 2;
	// The smallest dot product is the direction nearest to a right angle with the first edge. In
	// the square (0,0), (4,0), (4,4), (0,4) corner 2 gives 16 and corner 3 gives 0, so 3 is
	// chosen.
	for (s32 k = 2; k < count; ++k)
	{
		const float along = std::fabs((PrivPoint(k) - origin).Dot(side));
		if (along < best)
		{
			best = along;
			chosen = k;
		}
	}
	const QC_Vector3f estimate = side.Cross(PrivPoint(chosen) - origin);
	myNormal = estimate;

	// Edges of the convex hull: every other corner on one side. Their corners,
	// taken in polygon order, turn the way the polygon turns.
	s32 hull[4];
	s32 hullCount = 0;
	bool firstFoundFlag = false;
	QC_Vector3f firstStart;
	QC_Vector3f firstEdge;
	for (s32 i = 0; i < count && hullCount < 3; ++i)
	{
		const s32 next = (i + 1) % count;
		const QC_Vector3f start = PrivPoint(i);
		const QC_Vector3f end = PrivPoint(next);
		const QC_Vector3f edge = end - start;
		// Lies in the polygon's plane at right angles to the edge, so the sign of a dot product
		// with it tells the side a corner is on.
		const QC_Vector3f sideVector = edge.Cross(estimate);
		float previous = 0.0f;
		bool rejectedFlag = false;
		for (s32 k = 2; k < count && !rejectedFlag; ++k)
		{
			const float distance = (PrivPoint((i + k) % count) - start).Dot(sideVector);
			if (distance == 0.0f)
				continue;
			// Once a hull edge is known, an edge that starts or ends on its line is refused, since
			// its corners could give three points on one line and no normal.
			if (firstFoundFlag && ((start - firstStart).Cross(firstEdge).Length2() < 0.001f || (end - firstStart).Cross(firstEdge).Length2() < 0.001f))
				rejectedFlag = true;
			else if (distance * previous < 0.0f)
				rejectedFlag = true;
			previous = distance;
		}
		if (rejectedFlag)
			continue;
		if (!firstFoundFlag)
		{
			firstFoundFlag = true;
			firstStart = start;
			firstEdge = edge;
		}
		for (const s32 position : {i, next})
		{
			bool knownFlag = false;
			for (s32 h = 0; h < hullCount; ++h)
				knownFlag = knownFlag || myCorners[hull[h]] == myCorners[position];
			if (!knownFlag && hullCount < 4)
				hull[hullCount++] = position;
		}
	}
	// With fewer than three hull corners, as in a plain triangle, the first estimate stands.
	if (hullCount >= 3)
	{
		std::sort(hull, hull + 3);
		myNormal = (PrivPoint(hull[1]) - PrivPoint(hull[0])).Cross(PrivPoint(hull[2]) - PrivPoint(hull[0]));
	}
	const float length = myNormal.Length();
	if (length > 0.0f)
		myNormal = myNormal * (1.0f / length);
}

bool QR_PolygonTriangulator::ClipEar(QC_GrowingArray<s32>& anOutput)
{
	const s32 count = myCorners.Count();
	if (count == 3)
	{
		anOutput.Add(myPositions[0]);
		anOutput.Add(myPositions[1]);
		anOutput.Add(myPositions[2]);
		return false;
	}
	if (count < 3)
		return false;

	float best = 1e30f;
	s32 chosen = -1;
	for (s32 h = 0; h < count; ++h)
	{
		const s32 m = (h + 1) % count;
		const s32 x = (h + 2) % count;
		const QC_Vector3f pointH = PrivPoint(h);
		const QC_Vector3f pointM = PrivPoint(m);
		const QC_Vector3f pointX = PrivPoint(x);
		const QC_Vector3f diagonal = pointX - pointH;
		// The comparison is strict, so among equal diagonals the earliest ear wins, and longer
		// ones skip the costly tests below.
		if (!(diagonal.Length2() < best))
			continue;
		// Positive only where the corner turns with the winding; reflex and straight corners
		// cannot be ears.
		if (!(myNormal.Dot((pointM - pointH).Cross(diagonal)) > 0.0f))
			continue;
		const QC_Vector3f edges[3] = {pointM - pointH, pointX - pointM, pointH - pointX};
		if (edges[0].Length2() < 1e-10f || edges[1].Length2() < 1e-10f || edges[2].Length2() < 1e-10f)
			continue;
		QC_Vector3f outward[3];
		bool thinFlag = false;
		for (s32 e = 0; e < 3; ++e)
		{
			// Points away from the ear: with normal (0,0,1) the edge (1,0,0) gives (0,-1,0).
			// Scaled to unit length, its dot products are distances.
			outward[e] = edges[e].Cross(myNormal);
			const float length = outward[e].Length();
			if (length > 0.0f)
				outward[e] = outward[e] * (1.0f / length);
			thinFlag = thinFlag || outward[e].Length2() < 1e-10f;
		}
		if (thinFlag)
			continue;
		// A corner at one of the ear's points never counts; one on an edge does.
		const auto insideFlagOf = [&](s32 anOther) {
			const QC_Vector3f point = PrivPoint(anOther);
			if ((point - pointH).Length2() < 1e-10f || (point - pointM).Length2() < 1e-10f || (point - pointX).Length2() < 1e-10f)
				return false;
			return (point - pointH).Dot(outward[0]) < 1e-5f && (point - pointM).Dot(outward[1]) < 1e-5f &&
				(point - pointX).Dot(outward[2]) < 1e-5f;
		};
		bool insideFlag = false;
		for (s32 other = h + 3; other < count && !insideFlag; ++other)
			insideFlag = insideFlagOf(other);
		// When the ear wraps past the end, this range includes its own corners: with five corners
		// and h = 4 the ear is 4, 0, 1 and 0 to 3 are tested. The point comparison lets those
		// pass.
		for (s32 other = 0; other < h && !insideFlag; ++other)
			insideFlag = insideFlagOf(other);
		if (insideFlag)
			continue;
		chosen = h;
		best = diagonal.Length2();
	}
	if (chosen < 0)
		return false;
	const s32 m = (chosen + 1) % count;
	anOutput.Add(myPositions[chosen]);
	anOutput.Add(myPositions[m]);
	anOutput.Add(myPositions[(chosen + 2) % count]);
	// The tip goes from both arrays, after the output has read its position, and the diagonal
	// becomes an edge of the smaller polygon.
	myCorners.RemoveAtIndex(m);
	myPositions.RemoveAtIndex(m);
	return true;
}
