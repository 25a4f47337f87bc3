/*
 * Turns floats into packed 32-bit words and back, applies and inverts matrices, and answers
 * questions about segments, triangles, planes and the screen. The functions keep no state and
 * build on each other: packing goes through one truncating conversion, point transforms through
 * the vector rotations, and distances through the closest point on a segment. Both mesh tests
 * fetch three corners per triangle, place them with a matrix and hand them to one shared hit test,
 * which starts with the line test. The two screen functions read the current view at the moment of
 * the call, so that view must be set beforehand.
 */
#include "QR_MathUtil.h"

#include "QC_Random.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
	constexpr float ourMathRandomScale = 3.0518509e-5f; // the float nearest to 1/32767
	constexpr float ourDegreesToRadians = 0.017453292519943295f;

	// Values outside 0 to 1 wrap instead of clamping: 2.0 gives 510 and packs as 254, -1.0 gives
	// -255 and packs as 1. A NaN becomes 0x80000000, whose low byte is 0. Callers that want
	// saturation must clamp first.
	u32 UnsignedByte(float aValue) { return u32(QR_MathUtil::TruncateToInt(aValue * 255.0f)) & 0xFFu; }
	// The ends survive a round trip (-1 packs as 0, 1 as 255), but 0 does not: 0.5 * 255 = 127.5
	// truncates to 127, which unpacks to about -0.0039.
	u32 SignedByte(float aValue) { return UnsignedByte(aValue * 0.5f + 0.5f); }
	float FromSignedByte(u32 aWord, s32 aShift) { return float((aWord >> aShift) & 0xFFu) * 2.0f / 255.0f - 1.0f; }

	QC_Vector3f VertexPosition(const void* aVertices, s32 aStride, s32 anIndex)
	{
		// The stride counts bytes, not floats. Both factors are widened before the multiplication
		// so that a large index times the stride does not overflow 32 bits.
		const float* position = reinterpret_cast<const float*>(static_cast<const u8*>(aVertices) + size_t(anIndex) * size_t(aStride));
		return QC_Vector3f(position[0], position[1], position[2]);
	}

	// The hit test of one triangle a, b, c (in index order) shared by the two
	// mesh tests.
	bool SegmentHitsTriangle(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Vector3f& aA, const QC_Vector3f& aB,
		const QC_Vector3f& aC, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut)
	{
		// This rejects most misses before any normalisation, but it accepts the whole infinite
		// line and both faces. The checks below narrow the result to the front face and the
		// segment.
		if (!QR_MathUtil::LineHitsTriangle(aC, aB, anEnd, aStart, aA))
			return false;
		QC_Vector3f normal = (aB - aA).Cross(aC - aA);
		// A triangle without area has no normal, so it is dropped before Normalize would divide by
		// its length.
		if (normal.Length2() <= 0.0f)
			return false;
		normal.Normalize();
		const QC_Vector3f direction = anEnd - aStart;
		// The front is the side (b - a) x (c - a) points to, so the segment must run against the
		// normal. The negated comparison also rejects a NaN.
		if (!(normal.Dot(direction) < 0.0f))
			return false;
		const float startSide = normal.Dot(aStart - aA);
		const float endSide = normal.Dot(anEnd - aA);
		// The ends must lie strictly on opposite sides: a segment that starts or stops exactly on
		// the plane is no hit.
		if (!((startSide > 0.0f && endSide < 0.0f) || (startSide < 0.0f && endSide > 0.0f)))
			return false;
		// The signed distances give the fraction along the segment: 3 at the start and -1 at the
		// end give 3 / 4 = 0.75. Opposite signs keep the divisor from being zero.
		const QC_Vector3f hit = aStart + direction * (startSide / (startSide - endSide));
		// Drops hits more than 1e15 units from the start. The outputs are written after this last
		// test, so a miss leaves the caller's values as they were.
		if ((hit - aStart).Length2() > 1e30f)
			return false;
		aHitOut = hit;
		aNormalOut = normal;
		return true;
	}
}

s32 QR_MathUtil::TruncateToInt(float aValue)
{
	// Converting an out-of-range float to an integer is undefined in C++, so the range is tested
	// first; a NaN fails both comparisons. Exactly -2147483648 also takes this branch, but the
	// answer is the same number.
	if (!(aValue > -2147483648.0f && aValue < 2147483648.0f))
		return s32(0x80000000u);
	return s32(aValue);
}

u32 QR_MathUtil::PackColorRGB(float aRed, float aGreen, float aBlue)
{
	// Example: (1, 0.5, 0) gives the bytes 255, 127 and 0, hence 0xFFFF7F00.
	return 0xFF000000u | (UnsignedByte(aRed) << 16) | (UnsignedByte(aGreen) << 8) | UnsignedByte(aBlue);
}

u32 QR_MathUtil::PackColorRGBA(float aRed, float aGreen, float aBlue, float anAlpha)
{
	return (UnsignedByte(anAlpha) << 24) | (UnsignedByte(aRed) << 16) | (UnsignedByte(aGreen) << 8) | UnsignedByte(aBlue);
}

u32 QR_MathUtil::PackNormal(float aX, float aY, float aZ)
{
	// Here x sits in the low byte, whereas the colour functions put their first component in bits
	// 16 to 23. Example: (0, 0, 1) gives 0xFFFF7F7F.
	return 0xFF000000u | (SignedByte(aZ) << 16) | (SignedByte(aY) << 8) | SignedByte(aX);
}

u32 QR_MathUtil::PackSignedVector4(float aX, float aY, float aZ, float aW)
{
	return (SignedByte(aW) << 24) | (SignedByte(aZ) << 16) | (SignedByte(aY) << 8) | SignedByte(aX);
}

void QR_MathUtil::UnpackSignedVector4(u32 aWord, float (&aOut)[4])
{
	for (s32 i = 0; i < 4; ++i)
		aOut[i] = FromSignedByte(aWord, i * 8);
}

QC_Vector3f QR_MathUtil::UnpackNormal(u32 aWord)
{
	return QC_Vector3f(FromSignedByte(aWord, 0), FromSignedByte(aWord, 8), FromSignedByte(aWord, 16));
}

QC_Vector3f QR_MathUtil::UnpackColorRGB(const u8* aBytes)
{
	return QC_Vector3f(float(aBytes[2]) / 255.0f, float(aBytes[1]) / 255.0f, float(aBytes[0]) / 255.0f);
}

void QR_MathUtil::UnpackColorRGBA(const u8* aBytes, float (&aOut)[4])
{
	aOut[0] = float(aBytes[2]) / 255.0f;
	aOut[1] = float(aBytes[1]) / 255.0f;
	aOut[2] = float(aBytes[0]) / 255.0f;
	aOut[3] = float(aBytes[3]) / 255.0f;
}

float QR_MathUtil::Random01()
{
	return float(QC_Rand15()) * ourMathRandomScale;
}

float QR_MathUtil::WrapDegrees(float anAngle)
{
	// Takes off whole turns one at a time: 725 becomes 365, then 5, and -90 becomes 270. The
	// number of passes grows with the size of the angle.
	while (anAngle > 360.0f)
		anAngle -= 360.0f;
	while (anAngle < 0.0f)
		anAngle += 360.0f;
	return anAngle;
}

QC_Vector3f QR_MathUtil::RotateVector(const QC_Matrix44& aMatrix, const QC_Vector3f& aVector)
{
	const auto& m = aMatrix.m;
	return QC_Vector3f(aVector.x * m[0][0] + aVector.y * m[1][0] + aVector.z * m[2][0],
		aVector.x * m[0][1] + aVector.y * m[1][1] + aVector.z * m[2][1],
		aVector.x * m[0][2] + aVector.y * m[1][2] + aVector.z * m[2][2]);
}

QC_Vector3f QR_MathUtil::TransformPoint(const QC_Matrix44& aMatrix, const QC_Vector3f& aPoint)
{
	return RotateVector(aMatrix, aPoint) + QC_Vector3f(aMatrix.m[3][0], aMatrix.m[3][1], aMatrix.m[3][2]);
}

QC_Vector3f QR_MathUtil::RotateVectorInverse(const QC_Matrix44& aMatrix, const QC_Vector3f& aVector)
{
	const auto& m = aMatrix.m;
	// Each component is the dot product with one matrix row. This undoes RotateVector just for
	// rows of unit length at right angles; with a uniform scale s, the round trip returns the
	// vector times s * s.
	return QC_Vector3f(aVector.x * m[0][0] + aVector.y * m[0][1] + aVector.z * m[0][2],
		aVector.x * m[1][0] + aVector.y * m[1][1] + aVector.z * m[1][2],
		aVector.x * m[2][0] + aVector.y * m[2][1] + aVector.z * m[2][2]);
}

QC_Vector3f QR_MathUtil::InverseTransformPoint(const QC_Matrix44& aMatrix, const QC_Vector3f& aPoint)
{
	// The translation comes off first because TransformPoint adds it last.
	return RotateVectorInverse(aMatrix, aPoint - QC_Vector3f(aMatrix.m[3][0], aMatrix.m[3][1], aMatrix.m[3][2]));
}

QC_Vector3f QR_MathUtil::MulMatrix33(const float (&aMatrix)[9], const QC_Vector3f& aVector)
{
	return QC_Vector3f(aMatrix[0] * aVector.x + aMatrix[1] * aVector.y + aMatrix[2] * aVector.z,
		aMatrix[3] * aVector.x + aMatrix[4] * aVector.y + aMatrix[5] * aVector.z,
		aMatrix[6] * aVector.x + aMatrix[7] * aVector.y + aMatrix[8] * aVector.z);
}

QC_Vector3f QR_MathUtil::TriangleNormal(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC)
{
	const QC_Vector3f normal = (aB - aA).Cross(aC - aA);
	// The tiny addend keeps the divisor above zero, so a triangle without area yields the zero
	// vector instead of a NaN.
	return normal * (1.0f / QC_Sqrt(normal.Length2() + 1e-30f));
}

void QR_MathUtil::TangentBasis(const QC_Vector3f (&aPositions)[3], const QC_Vector2f (&aTexCoords)[3], QC_Vector3f& aTangentOut, QC_Vector3f& aBinormalOut)
{
	const QC_Vector3f edge1 = aPositions[1] - aPositions[0];
	const QC_Vector3f edge2 = aPositions[2] - aPositions[0];
	const QC_Vector2f uv1 = aTexCoords[1] - aTexCoords[0];
	const QC_Vector2f uv2 = aTexCoords[2] - aTexCoords[0];
	// Solves edge = uv.x * tangent + uv.y * binormal for the two edges. The determinant is twice
	// the signed texture area: mirrored coordinates make it negative, which flips both results.
	// Its size drops out when they are normalised.
	float determinant = uv1.x * uv2.y - uv2.x * uv1.y;
	if (determinant == 0.0f)
		determinant = 1.0f;
	const float scale = 1.0f / determinant;
	aTangentOut = (edge1 * uv2.y - edge2 * uv1.y) * scale;
	aBinormalOut = (edge2 * uv1.x - edge1 * uv2.x) * scale;
	if (aTangentOut.Length() > 0.0f)
		aTangentOut.Normalize();
	if (aBinormalOut.Length() > 0.0f)
		aBinormalOut.Normalize();
}

QC_Vector3f QR_MathUtil::DirectionFromAngles(float aHeadingDegrees, float anElevationDegrees)
{
	// The half turn added here cancels the minus signs on the sine and cosine below. Heading 90
	// becomes 270, whose sine is -1, so x comes out as +1.
	const float heading = WrapDegrees(aHeadingDegrees + 180.0f) * ourDegreesToRadians;
	const float elevation = anElevationDegrees * ourDegreesToRadians;
	QC_Vector3f direction(-std::cos(elevation) * std::sin(heading), -std::sin(elevation), -std::cos(elevation) * std::cos(heading));
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	return direction;
}

QC_Vector3f QR_MathUtil::DirectionFromAxis(const QC_Vector3f& anAxis, const QC_Vector3f& aPoint)
{
	// The segment is centred on the origin, so aPoint must be given relative to its middle.
	// Example: axis (0, 0, 2) and point (3, 0, 1) have the nearest point (0, 0, 1) and give (1, 0,
	// 0).
	QC_Vector3f direction = aPoint - ClosestPointOnSegment(aPoint, anAxis, -anAxis);
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	return direction;
}

bool QR_MathUtil::RectsOverlap(float aX1, float aY1, float aWidth1, float aHeight1, float aX2, float aY2, float aWidth2, float aHeight2)
{
	// The smaller far edge minus the larger near edge: spans 0 to 10 and 8 to 20 overlap by 2,
	// while a negative result is the width of the gap.
	const float overlapX = std::min(aX1 + aWidth1, aX2 + aWidth2) - std::max(aX1, aX2);
	const float overlapY = std::min(aY1 + aHeight1, aY2 + aHeight2) - std::max(aY1, aY2);
	return overlapX >= 0.0f && overlapY >= 0.0f;
}

void QR_MathUtil::ExtractFrustumPlanes(const QC_Matrix44& aViewProjection, float (&aPlanesOut)[6][4])
{
	// Column j of a row-vector matrix gives clip coordinate j.
	const auto& m = aViewProjection.m;
	// Each plane is clip w plus or minus one clip coordinate. Column 0 with sign -1 gives w - x,
	// positive while x is below w, which is the right plane. The two tables must keep the same
	// order.
	static constexpr s32 ourColumns[6] = {0, 0, 1, 1, 2, 2};
	static constexpr float ourSigns[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
	for (s32 plane = 0; plane < 6; ++plane)
	{
		for (s32 row = 0; row < 4; ++row)
			aPlanesOut[plane][row] = m[row][3] + ourSigns[plane] * m[row][ourColumns[plane]];
		// Dividing all four values, d included, makes the plane equation give distances in world
		// units, which SegmentInPlanes needs to compare them with a radius. A plane with a zero
		// normal stays undivided.
		const float length = QC_Sqrt(aPlanesOut[plane][0] * aPlanesOut[plane][0] + aPlanesOut[plane][1] * aPlanesOut[plane][1] +
			aPlanesOut[plane][2] * aPlanesOut[plane][2]);
		if (length > 0.0f)
		{
			for (float& value : aPlanesOut[plane])
				value /= length;
		}
	}
}

bool QR_MathUtil::SegmentInPlanes(const QC_Vector3f& aA, const QC_Vector3f& aB, const float (&aPlanes)[6][4], float aRadius)
{
	for (const auto& plane : aPlanes)
	{
		const float distanceA = plane[0] * aA.x + plane[1] * aA.y + plane[2] * aA.z + plane[3];
		const float distanceB = plane[0] * aB.x + plane[1] * aB.y + plane[2] * aB.z + plane[3];
		// Both ends must be outside the same plane. With radius 2, distances -3 and -2 reject the
		// segment, -3 and -1 do not. A segment outside two different planes near a corner still
		// passes, so true means possibly inside.
		if (distanceA <= -aRadius && distanceB <= -aRadius)
			return false;
	}
	return true;
}

float QR_MathUtil::DistancePointToSegment(const QC_Vector3f& aSegmentEnd, const QC_Vector3f& aSegmentStart, const QC_Vector3f& aPoint)
{
	return (ClosestPointOnSegment(aPoint, aSegmentStart, aSegmentEnd) - aPoint).Length();
}

QC_Vector3f QR_MathUtil::ClosestPointOnSegment(const QC_Vector3f& aPoint, const QC_Vector3f& aStart, const QC_Vector3f& anEnd)
{
	const QC_Vector3f direction = anEnd - aStart;
	const float length2 = direction.Length2();
	// A segment of no length has no direction to project on; returning here avoids a division by
	// zero.
	if (length2 <= 0.0f)
		return aStart;
	const float along = (aPoint - aStart).Dot(direction) / length2;
	// The negated test sends a NaN to the start as well as positions before it. Both ends are
	// returned as given, without rounding from the interpolation.
	if (!(along > 0.0f))
		return aStart;
	if (along >= 1.0f)
		return anEnd;
	return aStart + direction * along;
}

bool QR_MathUtil::LineHitsTriangle(const QC_Vector3f& aC, const QC_Vector3f& aB, const QC_Vector3f& aLineEnd, const QC_Vector3f& aLineStart, const QC_Vector3f& aA)
{
	const QC_Vector3f direction = aLineEnd - aLineStart;
	const QC_Vector3f edge1 = aB - aA;
	const QC_Vector3f edge2 = aC - aA;
	const QC_Vector3f p = direction.Cross(edge2);
	const float determinant = edge1.Dot(p);
	// A determinant near zero means the line runs almost parallel to the triangle. It is not
	// normalised, so it also shrinks with the triangle's size and the distance between the line's
	// points. Either sign passes, so both faces count.
	if (determinant > -1e-6f && determinant < 1e-6f)
		return false;
	const float inverse = 1.0f / determinant;
	const QC_Vector3f toStart = aLineStart - aA;
	// u is the weight of corner b and v below that of c, leaving 1 - u - v for a. Points on an
	// edge or corner count as hits.
	const float u = toStart.Dot(p) * inverse;
	if (u < 0.0f || u > 1.0f)
		return false;
	const QC_Vector3f q = toStart.Cross(edge1);
	const float v = direction.Dot(q) * inverse;
	return !(v < 0.0f || u + v > 1.0f);
}

bool QR_MathUtil::SegmentIntersectsTriangle(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC)
{
	if (!LineHitsTriangle(aC, aB, anEnd, aStart, aA))
		return false;
	// The line's parameter at the crossing: the segment is 0 to 1.
	const QC_Vector3f direction = anEnd - aStart;
	const QC_Vector3f edge1 = aB - aA;
	const QC_Vector3f edge2 = aC - aA;
	const float determinant = edge1.Dot(direction.Cross(edge2));
	// The divisor repeats the determinant LineHitsTriangle has just found to be away from zero, so
	// that call must come first. Unlike the mesh tests, this accepts both faces and segment ends
	// lying on the triangle.
	const float along = edge2.Dot((aStart - aA).Cross(edge1)) / determinant;
	return along >= 0.0f && along <= 1.0f;
}

bool QR_MathUtil::Barycentric(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aPoint, float (&aWeightsOut)[3])
{
	const QC_Vector3f normal = (aB - aA).Cross(aC - aA);
	const float normalLength2 = normal.Length2();
	if (normalLength2 <= 0.0f)
		return false;
	// The normal is not of unit length, so one division by its squared length stands in for
	// normalising both of its uses.
	const QC_Vector3f projected = aPoint - normal * ((aPoint - aA).Dot(normal) / normalLength2);
	const QC_Vector3f* corners[3] = {&aA, &aB, &aC};
	float weights[3];
	for (s32 i = 0; i < 3; ++i)
	{
		const QC_Vector3f& vertex = *corners[i];
		// The edge opposite the corner: for a it runs from b to c, for b from c to a.
		const QC_Vector3f& edgeStart = *corners[(i + 1) % 3];
		const QC_Vector3f& edgeEnd = *corners[(i + 2) % 3];
		// The plane through the opposite edge, perpendicular to the triangle.
		const QC_Vector3f edgeNormal = (edgeEnd - edgeStart).Cross(normal);
		const float vertexDistance = (vertex - edgeStart).Dot(edgeNormal);
		if (vertexDistance == 0.0f)
			return false;
		// The ratio is 1 at the corner and 0 on the opposite edge; the middle of b and c gives 0,
		// 0.5, 0.5. A point outside the triangle gets a negative weight.
		weights[i] = (projected - edgeStart).Dot(edgeNormal) / vertexDistance;
	}
	// Copied after all three succeed, so a failure leaves the caller's array untouched.
	for (s32 i = 0; i < 3; ++i)
		aWeightsOut[i] = weights[i];
	return true;
}

void QR_MathUtil::PlaneFromPoints(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, float (&aPlaneOut)[4])
{
	for (float& value : aPlaneOut)
		value = 0.0f;
	// Coinciding points would hand a zero vector to GetNormalized, so they leave early with the
	// zeroed plane.
	if (aA == aB || aA == aC || aB == aC)
		return;
	// This normal points opposite to TriangleNormal's for the same order: a = (0,0,0), b =
	// (1,0,0), c = (0,1,0) give -z here and +z there. Swapping one for the other turns the plane's
	// positive side around.
	QC_Vector3f normal = (aA - aC).GetNormalized().Cross((aA - aB).GetNormalized());
	if (!(normal.Length2() > 0.0f))
		return;
	normal.Normalize();
	aPlaneOut[0] = normal.x;
	aPlaneOut[1] = normal.y;
	aPlaneOut[2] = normal.z;
	aPlaneOut[3] = -normal.Dot(aC);
}

bool QR_MathUtil::SegmentHitsMesh(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Matrix44* aMatrix,
	const void* aVertices, s32 aStride, const u16* anIndices, s32 anIndexCount, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut)
{
	// One or two indices left over at the end are ignored. The search stops at the first hit in
	// index order, which need not be the one nearest to the start.
	for (s32 first = 0; first + 2 < anIndexCount; first += 3)
	{
		QC_Vector3f corners[3];
		for (s32 i = 0; i < 3; ++i)
		{
			corners[i] = VertexPosition(aVertices, aStride, anIndices[first + i]);
			// Without a matrix, the vertices must already be in the segment's space. A mirroring
			// matrix reverses the winding and with it the side that counts as front.
			if (aMatrix)
				corners[i] = TransformPoint(*aMatrix, corners[i]);
		}
		if (SegmentHitsTriangle(aStart, anEnd, corners[0], corners[1], corners[2], aHitOut, aNormalOut))
			return true;
	}
	return false;
}

bool QR_MathUtil::SegmentHitsSkinnedMesh(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Matrix44* aBones, s32 aBoneCount,
	const void* aVertices, s32 aStride, s32 aBoneIndexOffset, const u16* anIndices, s32 anIndexCount, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut)
{
	for (s32 first = 0; first + 2 < anIndexCount; first += 3)
	{
		QC_Vector3f corners[3];
		bool boneFlag = true;
		for (s32 i = 0; i < 3; ++i)
		{
			const s32 vertex = anIndices[first + i];
			// Each vertex follows a single bone with full weight; nothing is blended.
			const u8 bone = static_cast<const u8*>(aVertices)[size_t(vertex) * size_t(aStride) + size_t(aBoneIndexOffset)];
			if (bone >= aBoneCount)
			{
				// The break leaves just the corner loop; the flag then keeps the partly filled
				// triangle out of the hit test.
				boneFlag = false;
				break;
			}
			corners[i] = TransformPoint(aBones[bone], VertexPosition(aVertices, aStride, vertex));
		}
		if (boneFlag && SegmentHitsTriangle(aStart, anEnd, corners[0], corners[1], corners[2], aHitOut, aNormalOut))
			return true;
	}
	return false;
}

bool QR_MathUtil::ProjectToScreen(const QC_Vector3f& aPoint, float& aUOut, float& aVOut)
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return false;
	const float point[4] = {aPoint.x, aPoint.y, aPoint.z, 1.0f};
	float clip[4];
	view->myViewProjection.MultiplyVector4(point, clip);
	// A point at or behind the camera plane has w of 0 or less; dividing by 1 instead avoids a
	// zero divisor and a mirrored position. With the clamping below, true says that a view exists,
	// not that the point is visible.
	const float w = clip[3] > 0.0f ? clip[3] : 1.0f;
	aUOut = std::clamp(clip[0] / w * 0.5f + 0.5f, 0.0f, 1.0f);
	aVOut = std::clamp(1.0f - (clip[1] / w * 0.5f + 0.5f), 0.0f, 1.0f);
	return true;
}

QC_Vector3f QR_MathUtil::ScreenToWorldDirection(float aU, float aV)
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return QC_Vector3f();
	const QR_Camera& camera = view->myCamera;
	const float p11 = camera.myProjection.m[0][0];
	const float p22 = camera.myProjection.m[1][1];
	// Both scales are divisors below, so values close to zero are turned away first.
	if (std::fabs(p11) < 0.001f || std::fabs(p22) < 0.001f)
		return QC_Vector3f();
	const float width = float(camera.myViewportWidth);
	const float height = float(camera.myViewportHeight);
	// 5 and 4 pixels move the pick point off the cursor's corner.
	const float pixelX = aU * width - float(camera.myViewportX) + 5.0f;
	const float pixelY = aV * height - float(camera.myViewportY) + 4.0f;
	// The projection's scales already hold the view's aspect (p22 = p11 x
	// width / height): a pixel's normalised offset divided by its own axis'
	// scale gives the camera-space slope.
	const QC_Vector3f local((pixelX / width - 0.5f) * 2.0f / p11, (pixelY / height - 0.5f) * -2.0f / p22, 1.0f);
	// Just the rotation applies, so the camera's position does not enter the direction; a caller
	// building a ray must add it as the origin.
	QC_Vector3f direction = RotateVector(camera.myWorldMatrix, local);
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	return direction;
}

void QR_MathUtil::MakeProjectorMatrix(QC_Matrix44& aMatrix, const QC_Matrix44& aFrame, float aHorizontalFov, float aVerticalFov)
{
	QC_Matrix44 placed;
	// aMatrix is input here and output in the last line, so its old placement is lost and a second
	// call would start from the projector matrix.
	QC_Matrix44::Multiply(placed, aMatrix, aFrame);
	// The inverse of a rotation and translation.
	QC_Matrix44 inverse;
	for (s32 row = 0; row < 3; ++row)
	{
		// Transposing inverts the rotation just when the placed rows are orthonormal; a scale in
		// either input would distort the projection. The entries not assigned here keep what
		// QC_Matrix44's default constructor gives them, as in the two matrices below.
		for (s32 column = 0; column < 3; ++column)
			inverse.m[row][column] = placed.m[column][row];
	}
	const QC_Vector3f position(placed.m[3][0], placed.m[3][1], placed.m[3][2]);
	// The inverse applies the rotation after the translation, so its fourth row is the negated
	// position expressed in the projector's own axes.
	for (s32 column = 0; column < 3; ++column)
		inverse.m[3][column] = -position.Dot(QC_Vector3f(placed.m[column][0], placed.m[column][1], placed.m[column][2]));

	QC_Matrix44 perspective;
	// Half the opening angle is the fraction times 45 degrees: 1 gives a scale of 1, 0.5 gives
	// about 2.414. The fraction must be above 0 and below 2 for a finite, positive scale.
	perspective.m[0][0] = 1.0f / std::tan(aHorizontalFov * 45.0f * ourDegreesToRadians);
	perspective.m[1][1] = 1.0f / std::tan(aVerticalFov * 45.0f * ourDegreesToRadians);
	perspective.m[2][2] = 1.001001f; // near 1, far 1000
	// Copies depth into w, so the later division by w makes the image shrink with distance.
	perspective.m[2][3] = 1.0f;
	perspective.m[3][2] = -1.001001f;
	perspective.m[3][3] = 0.0f;

	// Maps -1 to 1 onto 0 to 1 and turns y downwards. The offsets in the fourth row are multiplied
	// by w, so they come out as 0.5 after the division by w.
	QC_Matrix44 bias;
	bias.m[0][0] = 0.5f;
	bias.m[1][1] = -0.5f;
	bias.m[3][0] = 0.5f;
	bias.m[3][1] = 0.5f;
	bias.m[3][2] = 0.5f;

	QC_Matrix44 projected;
	QC_Matrix44::Multiply(projected, inverse, perspective);
	QC_Matrix44::Multiply(aMatrix, projected, bias);
}

bool QR_MathUtil::InvertMatrix(const QC_Matrix44& aSource, QC_Matrix44& aDestination)
{
	// Working on a copy lets source and destination be the same matrix and keeps the destination
	// unchanged on failure.
	float work[4][4];
	for (s32 row = 0; row < 4; ++row)
	{
		for (s32 column = 0; column < 4; ++column)
			work[row][column] = aSource.m[row][column];
	}
	// Counts how often each column has supplied a pivot. As each pivot is moved to the diagonal,
	// the same count also marks its row as done.
	s32 useCount[4] = {0, 0, 0, 0};
	s32 pivotRows[4];
	s32 pivotColumns[4];
	for (s32 pass = 0; pass < 4; ++pass)
	{
		float biggest = 0.0f;
		s32 pivotRow = 0;
		s32 pivotColumn = 0;
		for (s32 row = 0; row < 4; ++row)
		{
			if (useCount[row] == 1)
				continue;
			for (s32 column = 0; column < 4; ++column)
			{
				if (useCount[column] == 0)
				{
					// Equality counts too, so a remainder of zeros still picks an unused column
					// and then fails the zero test below. NaN entries never compare as larger; a
					// column that is picked twice because of them ends in the return below.
					if (std::fabs(work[row][column]) >= biggest)
					{
						biggest = std::fabs(work[row][column]);
						pivotRow = row;
						pivotColumn = column;
					}
				}
				else if (useCount[column] > 1)
					return false;
			}
		}
		++useCount[pivotColumn];
		// Moves the pivot onto the diagonal. The swap is recorded because it has to be undone on
		// the result.
		if (pivotRow != pivotColumn)
		{
			for (s32 column = 0; column < 4; ++column)
				std::swap(work[pivotRow][column], work[pivotColumn][column]);
		}
		pivotRows[pass] = pivotRow;
		pivotColumns[pass] = pivotColumn;
		const s32 c = pivotColumn;
		// Just an exact zero counts as singular; a nearly singular matrix passes and gives very
		// large entries.
		if (work[c][c] == 0.0f)
			return false;
		const float scale = 1.0f / work[c][c];
		// The inverse is built in place: the pivot's slot takes the identity's 1 before scaling. A
		// pivot of 4 thus leaves 0.25 there.
		work[c][c] = 1.0f;
		for (s32 column = 0; column < 4; ++column)
			work[c][column] *= scale;
		for (s32 row = 0; row < 4; ++row)
		{
			if (row == c)
				continue;
			// The factor is saved before its slot is cleared, since the slot then collects the
			// inverse's entry.
			const float factor = work[row][c];
			work[row][c] = 0.0f;
			for (s32 column = 0; column < 4; ++column)
				work[row][column] -= work[c][column] * factor;
		}
	}
	// Row swaps made on the source become column swaps on its inverse, undone from last to first;
	// another order would leave columns misplaced.
	for (s32 pass = 3; pass >= 0; --pass)
	{
		if (pivotRows[pass] == pivotColumns[pass])
			continue;
		for (s32 row = 0; row < 4; ++row)
			std::swap(work[row][pivotRows[pass]], work[row][pivotColumns[pass]]);
	}
	for (s32 row = 0; row < 4; ++row)
	{
		for (s32 column = 0; column < 4; ++column)
			aDestination.m[row][column] = work[row][column];
	}
	return true;
}
