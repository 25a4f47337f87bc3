/*
 * Answers height and segment queries against a placed triangle mesh. An instance holds a position,
 * a rotation and a reference to shared model data; Init acquires that data, borrows its arrays and
 * derives the bounds. Queries move their input into the model frame, so the shared vertices stay
 * unrotated, and reject by sphere and box before looping over triangles. The borrowed pointers are
 * valid only while the reference is held, and ReleaseShared drops both together.
 */
#include "TVNO_GetYObject.h"

#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Matrix44.h"
#include "TVNO_GetYObjectShared.h"

#include <cmath>

namespace
{
	// Below this a triangle is taken as seen edge-on.
	const float locDegenerate = 1e-6f;
	const float locFarAway = 1e20f;

	float Min(float a, float b) { return b < a ? b : a; }
	float Max(float a, float b) { return b > a ? b : a; }

	void Widen(QC_Vector3f& aMin, QC_Vector3f& aMax, const QC_Vector3f& aPoint)
	{
		aMin.Set(Min(aMin.x, aPoint.x), Min(aMin.y, aPoint.y), Min(aMin.z, aPoint.z));
		aMax.Set(Max(aMax.x, aPoint.x), Max(aMax.y, aPoint.y), Max(aMax.z, aPoint.z));
	}

	// (row0, row1, row2) . aOffset: a world offset in the model frame.
	QC_Vector3f IntoModel(const QC_Matrix33& aRotation, const QC_Vector3f& anOffset)
	{
		// This undoes the turn v * aRotation only if the rows are perpendicular and of unit
		// length; a scaled matrix would give wrong model coordinates.
		return QC_Vector3f(aRotation.GetRow(0).Dot(anOffset), aRotation.GetRow(1).Dot(anOffset), aRotation.GetRow(2).Dot(anOffset));
	}
}

TVNO_GetYObject::TVNO_GetYObject()
	: myWorldMin(0.0f, 0.0f, 0.0f)
	, myWorldMax(0.0f, 0.0f, 0.0f)
	, myPosition(0.0f, 0.0f, 0.0f)
	, myRadius(0.0f)
	, myRadius2(0.0f)
	, myLocalMin(0.0f, 0.0f, 0.0f)
	, myLocalMax(0.0f, 0.0f, 0.0f)
	, myVertexCount(0)
	, myTriangleCount(0)
	, myVertices(nullptr)
	, myCells(nullptr)
	, myIndices(nullptr)
	, myCellRange(QM_GridFrame::ourEmptyRange)
	, myShared(nullptr)
	, myBoundsCentre(0.0f, 0.0f, 0.0f)
{
	// This calls ReleaseShared, so myShared must already be null here. It also gives myRotation
	// its first value.
	ResetInstance();
}

TVNO_GetYObject::~TVNO_GetYObject()
{
	ReleaseShared();
}

TVNO_GetYObject* TVNO_GetYObject::CreateInstance(const QC_Matrix44& aTransform, const char* aModelFile)
{
	const float(&m)[4][4] = aTransform.m;
	// Vectors are rows here: the upper 3x3 part turns and the fourth row moves. The part is taken
	// over without removing any scale.
	const QC_Matrix33 rotation(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
	return PrivCreate(rotation, QC_Vector3f(m[3][0], m[3][1], m[3][2]), aModelFile);
}

TVNO_GetYObject* TVNO_GetYObject::CreateInstanceFromAngles(float anAngleA, float anAngleB, float anAngleC, const char* aModelFile, const QC_Vector3f& aPosition)
{
	const float ca = std::cos(anAngleA);
	const float sa = std::sin(anAngleA);
	const float cb = std::cos(anAngleB);
	const float sb = std::sin(anAngleB);
	const float cc = std::cos(anAngleC);
	const float sc = std::sin(anAngleC);
	// The product of three turns, in radians: the model turns about z by C, then about x by B,
	// then about y by A. All angles 0 give the identity; A alone leaves y untouched.
	const QC_Matrix33 rotation(
		sb * sc * sa + cc * ca, cb * sc, sb * sc * ca - cc * sa,
		sb * cc * sa - sc * ca, cb * cc, sb * cc * ca + sc * sa,
		cb * sa, -sb, cb * ca);
	return PrivCreate(rotation, aPosition, aModelFile);
}

// The caller owns the result and gives it back through DeleteInstance. A failed load deletes the
// half-built instance and yields null.
TVNO_GetYObject* TVNO_GetYObject::PrivCreate(const QC_Matrix33& aRotation, const QC_Vector3f& aPosition, const char* aModelFile)
{
	TVNO_GetYObject* instance = new TVNO_GetYObject();
	if (!instance->Init(aRotation, aPosition, aModelFile))
	{
		DeleteInstance(instance);
		return nullptr;
	}
	return instance;
}

void TVNO_GetYObject::DeleteInstance(TVNO_GetYObject* anInstance)
{
	delete anInstance;
}

bool TVNO_GetYObject::Init(const QC_Matrix33& aRotation, const QC_Vector3f& aPosition, const char* aModelFile)
{
	// Allows a second Init on the same object. It also leaves the triangle count at 0 if loading
	// fails, so later queries find nothing.
	ReleaseShared();
	myPosition = aPosition;
	myRotation = aRotation;
	myShared = TVNO_GetYObjectShared::Acquire(aModelFile);
	if (!myShared)
	{
		QC_ERROR("Failed to load object: %s", aModelFile ? aModelFile : "");
		return false;
	}
	myVertexCount = myShared->GetVertexCount();
	myTriangleCount = myShared->GetTriangleCount();
	myVertices = myShared->GetVertices();
	myCells = myShared->GetCells();
	myIndices = myShared->GetIndices();
	PrivComputeBounds();
	return true;
}

// Builds one sphere that holds the mesh both unrotated and rotated. PrivFindTriangle uses it with
// world offsets and IntersectSegment in the model frame, so it has to cover both.
void TVNO_GetYObject::PrivComputeBounds()
{
	QC_Vector3f low(locFarAway, locFarAway, locFarAway);
	QC_Vector3f high(-locFarAway, -locFarAway, -locFarAway);
	// Starting from an inverted box lets the first vertex set both corners.
	for (s32 i = 0; i < myVertexCount; ++i)
		Widen(low, high, myVertices[i]);
	myLocalMin = low;
	myLocalMax = high;
	// The same box, widened over the rotated mesh, bounds both.
	for (s32 i = 0; i < myVertexCount; ++i)
		Widen(low, high, myVertices[i] * myRotation);
	myWorldMin = myPosition + low;
	myWorldMax = myPosition + high;
	// Half the diagonal of the combined box. A flat mesh with x 0..4 and z 0..2, turned 90 degrees
	// by angle A, widens to z -4..2; the radius is sqrt(16 + 36) / 2, about 3.6, around (2, 0,
	// -1).
	myRadius = (high - low).Length() * 0.5f;
	myRadius2 = myRadius * myRadius;
	myBoundsCentre = (low + high) * 0.5f;
}

// Position and bounds keep their values; with no triangles left they have no effect on queries.
void TVNO_GetYObject::ResetInstance()
{
	ReleaseShared();
	myRotation.SetIdentity();
	myCellRange = QM_GridFrame::ourEmptyRange;
}

void TVNO_GetYObject::ReleaseShared()
{
	// Makes repeated calls harmless, so Init, ResetInstance and the destructor need not know
	// whether a model is held.
	if (!myShared)
		return;
	TVNO_GetYObjectShared::Release(myShared);
	myShared = nullptr;
	myVertexCount = 0;
	myTriangleCount = 0;
	myVertices = nullptr;
	myCells = nullptr;
	myIndices = nullptr;
}

// Finds the triangle above or below a point by looking along the model's y axis. The weights place
// the point at a + w1 e1 + w2 e2 in x and z. The outputs are written only on success.
bool TVNO_GetYObject::PrivFindTriangle(const QC_Vector3f& aPoint, s32& aTriangle, float& aWeight1, float& aWeight2) const
{
	const float centreX = aPoint.x - (myPosition.x + myBoundsCentre.x);
	const float centreZ = aPoint.z - (myPosition.z + myBoundsCentre.z);
	if (centreX * centreX + centreZ * centreZ > myRadius2)
		return false;
	const QC_Vector3f offset = aPoint - myPosition;
	// Only model x and z are needed. For an instance turned about y alone, both rows have a y of 0
	// and the point's height drops out.
	const float x = myRotation.GetRow(0).Dot(offset);
	const float z = myRotation.GetRow(2).Dot(offset);
	if (x < myLocalMin.x || z < myLocalMin.z || x > myLocalMax.x || z > myLocalMax.z)
		return false;
	for (s32 i = 0; i < myTriangleCount; ++i)
	{
		const TVNO_GetYObjectCell& cell = myCells[i];
		const float dx = x - cell.myCentreX;
		const float dz = z - cell.myCentreZ;
		// Cells run parallel to the triangles, one per index. The negated comparison also skips a
		// cell when the distance is not a number.
		if (!(cell.myRadius2 > dx * dx + dz * dz) || x < cell.myMinX || x > cell.myMaxX || z < cell.myMinZ || z > cell.myMaxZ)
			continue;
		const u16* corner = myIndices + 3 * i;
		const QC_Vector3f& a = myVertices[corner[0]];
		const QC_Vector3f e1 = myVertices[corner[1]] - a;
		const QC_Vector3f e2 = myVertices[corner[2]] - a;
		// Solves the two equations for x and z by Cramer's rule. With e1 = (4, 0), e2 = (0, 4) and
		// an offset of (1, 2), the determinant is 16, w1 = 4 / 16 = 0.25 and w2 = 8 / 16 = 0.5.
		const float determinant = e2.z * e1.x - e2.x * e1.z;
		if (determinant > -locDegenerate && determinant < locDegenerate)
			continue;
		const float h = x - a.x;
		const float m = z - a.z;
		const float w1 = (h * e2.z - m * e2.x) / determinant;
		const float w2 = (m * e1.x - h * e1.z) / determinant;
		// Edges count as inside, so a point on a shared edge goes to the triangle with the lower
		// index. Where surfaces overlap, index order decides and not height.
		if (w1 >= 0.0f && w1 <= 1.0f && w2 >= 0.0f && w1 + w2 <= 1.0f)
		{
			aTriangle = i;
			aWeight1 = w1;
			aWeight2 = w2;
			return true;
		}
	}
	return false;
}

bool TVNO_GetYObject::GetY(const QC_Vector3f& aPoint, float& aHeight) const
{
	s32 triangle;
	float w1;
	float w2;
	if (!PrivFindTriangle(aPoint, triangle, w1, w2))
		return false;
	const u16* corner = myIndices + 3 * triangle;
	const QC_Vector3f& a = myVertices[corner[0]];
	const float e1y = myVertices[corner[1]].y - a.y;
	const float e2y = myVertices[corner[2]].y - a.y;
	// Model heights are added to the position without rotation, which suits instances turned about
	// y. With position 10, a.y = 2, e1y = 4, e2y = 0 and weights 0.25 and 0.5, the result is 10 +
	// 2 + 1 + 0 = 13.
	aHeight = myPosition.y + a.y + w1 * e1y + w2 * e2y;
	return true;
}

bool TVNO_GetYObject::GetYAndNormal(const QC_Vector3f& aPoint, float& aHeight, QC_Vector3f& aNormal) const
{
	s32 triangle;
	float w1;
	float w2;
	if (!PrivFindTriangle(aPoint, triangle, w1, w2))
		return false;
	const u16* corner = myIndices + 3 * triangle;
	const QC_Vector3f& a = myVertices[corner[0]];
	const QC_Vector3f e1 = myVertices[corner[1]] - a;
	const QC_Vector3f e2 = myVertices[corner[2]] - a;
	aHeight = myPosition.y + a.y + w1 * e1.y + w2 * e2.y;
	// The triangle passed the determinant test, so the cross product's y is
	// at least 1e-6 away from 0 and the normal has a length.
	aNormal = e1.Cross(e2) * myRotation;
	// The order of the corners decides which side the normal points to; it is not flipped upwards.
	aNormal.Normalize();
	return true;
}

bool TVNO_GetYObject::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit) const
{
	// Moving two end points once is cheaper than rotating each triangle into the world.
	const QC_Vector3f start = IntoModel(myRotation, aStart - myPosition);
	const QC_Vector3f end = IntoModel(myRotation, anEnd - myPosition);
	const QC_Vector3f d = end - start;
	QC_Vector3f touch;
	if (!QC_SegmentSphereEntry(myBoundsCentre, end, touch, myRadius, start))
		return false;
	// Any touch of the box will do, a segment that starts on a face and ends
	// inside included.
	QC_Vector3f boxNormal;
	// The unrotated box fits here because the segment is in the model frame. The touch point and
	// box normal are not used further.
	if (!QC_IntersectSegmentBox((myLocalMax - myLocalMin) * 0.5f, (myLocalMax + myLocalMin) * 0.5f, start, end, touch, boxNormal))
		return false;
	for (s32 i = 0; i < myTriangleCount; ++i)
	{
		// Moller-Trumbore from the first vertex a: start + t d = a + v e1 + u e2.
		const u16* corner = myIndices + 3 * i;
		const QC_Vector3f& a = myVertices[corner[0]];
		const QC_Vector3f e1 = myVertices[corner[1]] - a;
		const QC_Vector3f e2 = myVertices[corner[2]] - a;
		const QC_Vector3f p = e2.Cross(d);
		const float determinant = e1.Dot(p);
		// Near 0 the segment runs parallel to the triangle's plane or the triangle has almost no
		// area, and the division would blow up. Both signs pass, so either face can be hit.
		if (determinant > -locDegenerate && determinant < locDegenerate)
			continue;
		const float inverse = 1.0f / determinant;
		const QC_Vector3f fromA = start - a;
		const float v = fromA.Dot(p) * inverse;
		if (v < 0.0f)
			continue;
		const QC_Vector3f q = e1.Cross(fromA);
		const float u = d.Dot(q) * inverse;
		// An upper test on v alone is not needed: u >= 0 and u + v <= 1 already keep it at or
		// below 1.
		if (u < 0.0f || u > 1.0f || u + v > 1.0f)
			continue;
		const float t = e2.Dot(q) * inverse;
		// The fraction of the way from start to end: a segment falling from y = 5 to y = -5 meets
		// a triangle at y = 0 with t = 0.5.
		if (t < 0.0f || t > 1.0f)
			continue;
		// Turns the hit back into world space. This is the first hit in index order, which need
		// not be the one nearest to aStart.
		aHit = (start + d * t) * myRotation + myPosition;
		return true;
	}
	return false;
}
