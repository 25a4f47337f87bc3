// QR_MathUtil: the geometry helpers of the renderer and of the code that
// draws the world. Free functions without state; any thread, except the
// screen operations, which read the current view (QR_View::ourCurrentView)
// on the main thread.
//
// Conventions:
// - a 4x4 matrix is a QC_Matrix44 used with row vectors (p' = p * M, the
//   fourth row the translation);
// - a plane is four floats (a, b, c, d), p on its positive side when
//   a p.x + b p.y + c p.z + d > 0;
// - a packed colour holds blue in bits 0-7, green 8-15, red 16-23, alpha
//   24-31; a float f of 0 to 1 packs as trunc(f * 255), a signed s of -1 to 1
//   as trunc((s * 0.5 + 0.5) * 255); a value outside packs as its truncation's
//   low 8 bits;
// - angles are degrees where a name says so, else radians.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

namespace QR_MathUtil
{
	// x86's truncating float-to-int conversion: toward zero, 0x80000000 for a
	// NaN or a value outside the int32 range.
	[[nodiscard]] s32 TruncateToInt(float aValue);

	// --- Packing ---
	[[nodiscard]] u32 PackColorRGB(float aRed, float aGreen, float aBlue);
	[[nodiscard]] u32 PackColorRGBA(float aRed, float aGreen, float aBlue, float anAlpha);
	// Alpha 255; x, y, z signed into blue, green, red.
	[[nodiscard]] u32 PackNormal(float aX, float aY, float aZ);
	// x, y, z, w signed into blue, green, red, alpha.
	[[nodiscard]] u32 PackSignedVector4(float aX, float aY, float aZ, float aW);
	// Each byte b of bits 0-7, 8-15, 16-23 (and 24-31) as b * 2 / 255 - 1.
	void UnpackSignedVector4(u32 aWord, float (&aOut)[4]);
	[[nodiscard]] QC_Vector3f UnpackNormal(u32 aWord);
	// Bytes in memory order blue, green, red (, alpha); results red, green,
	// blue (, alpha), each byte / 255.
	[[nodiscard]] QC_Vector3f UnpackColorRGB(const u8* aBytes);
	void UnpackColorRGBA(const u8* aBytes, float (&aOut)[4]);

	// --- Scalars and vectors ---
	// QC_Rand15() times the float nearest to 1/32767: 0 to 1, both included.
	[[nodiscard]] float Random01();
	// Minus 360 while above 360, then plus 360 while below 0 (360 stays).
	[[nodiscard]] float WrapDegrees(float anAngle);
	// aVector times the matrix's upper 3x3; TransformPoint adds the fourth row.
	[[nodiscard]] QC_Vector3f RotateVector(const QC_Matrix44& aMatrix, const QC_Vector3f& aVector);
	[[nodiscard]] QC_Vector3f TransformPoint(const QC_Matrix44& aMatrix, const QC_Vector3f& aPoint);
	// The inverses for an orthonormal matrix: the transposed 3x3 (after
	// taking off the fourth row for the point).
	[[nodiscard]] QC_Vector3f RotateVectorInverse(const QC_Matrix44& aMatrix, const QC_Vector3f& aVector);
	[[nodiscard]] QC_Vector3f InverseTransformPoint(const QC_Matrix44& aMatrix, const QC_Vector3f& aPoint);
	// The 3x3 matrix (nine floats in rows) times aVector as a column.
	[[nodiscard]] QC_Vector3f MulMatrix33(const float (&aMatrix)[9], const QC_Vector3f& aVector);
	// (b - a) x (c - a) / sqrt(its squared length + 1e-30).
	[[nodiscard]] QC_Vector3f TriangleNormal(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC);
	// The triangle's tangent (along u) and binormal (along v); a zero
	// texture-coordinate determinant counts as 1; each normalised when not zero.
	void TangentBasis(const QC_Vector3f (&aPositions)[3], const QC_Vector2f (&aTexCoords)[3], QC_Vector3f& aTangentOut, QC_Vector3f& aBinormalOut);
	// (cos e sin h, -sin e, cos e cos h) for heading h and elevation e in
	// degrees: heading 0 looks along +z, a positive elevation down.
	[[nodiscard]] QC_Vector3f DirectionFromAngles(float aHeadingDegrees, float anElevationDegrees);
	// The unit vector from the point of the segment aAxis to -aAxis nearest to
	// aPoint towards aPoint; zero when aPoint lies on the segment.
	[[nodiscard]] QC_Vector3f DirectionFromAxis(const QC_Vector3f& anAxis, const QC_Vector3f& aPoint);

	// --- Tests ---
	// Touching rectangles overlap.
	[[nodiscard]] bool RectsOverlap(float aX1, float aY1, float aWidth1, float aHeight1, float aX2, float aY2, float aWidth2, float aHeight2);
	// Right, left, bottom, top, far, near of a view-projection, each divided
	// by the length of its (a, b, c).
	void ExtractFrustumPlanes(const QC_Matrix44& aViewProjection, float (&aPlanesOut)[6][4]);
	// False when both points lie at -aRadius or below of one plane.
	[[nodiscard]] bool SegmentInPlanes(const QC_Vector3f& aA, const QC_Vector3f& aB, const float (&aPlanes)[6][4], float aRadius);
	// Note the order: the segment's end first, the point last.
	[[nodiscard]] float DistancePointToSegment(const QC_Vector3f& aSegmentEnd, const QC_Vector3f& aSegmentStart, const QC_Vector3f& aPoint);
	// The projection of aPoint onto the segment, clamped to its ends.
	[[nodiscard]] QC_Vector3f ClosestPointOnSegment(const QC_Vector3f& aPoint, const QC_Vector3f& aStart, const QC_Vector3f& anEnd);
	// Moller-Trumbore on the infinite line through the two points and the
	// triangle a, b, c (note the order of the arguments). No hit when
	// |determinant| < 1e-6.
	[[nodiscard]] bool LineHitsTriangle(const QC_Vector3f& aC, const QC_Vector3f& aB, const QC_Vector3f& aLineEnd, const QC_Vector3f& aLineStart, const QC_Vector3f& aA);
	// The same test limited to the segment from aStart to anEnd.
	[[nodiscard]] bool SegmentIntersectsTriangle(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC);
	// The weights of a, b, c of aPoint projected onto the triangle's plane.
	// False (weights unset) for a degenerate triangle.
	[[nodiscard]] bool Barycentric(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aPoint, float (&aWeightsOut)[3]);
	// normalise(normalise(a - c) x normalise(a - b)), d = -normal . c; all
	// zero when two points coincide or the three lie on a line.
	void PlaneFromPoints(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, float (&aPlaneOut)[4]);

	// --- Segment against meshes ---
	// Triangles of 16-bit indices over vertices whose first three floats are
	// the position (times aMatrix when given). The first triangle in index
	// order that the segment crosses from its front side wins: hit point and
	// its plane normal. Indices must lie within the vertex data.
	[[nodiscard]] bool SegmentHitsMesh(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Matrix44* aMatrix,
		const void* aVertices, s32 aStride, const u16* anIndices, s32 anIndexCount, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut);
	// The same, each position times the bone matrix of the vertex's byte at
	// aBoneIndexOffset. A triangle naming a bone outside aBoneCount is passed
	// over.
	[[nodiscard]] bool SegmentHitsSkinnedMesh(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, const QC_Matrix44* aBones, s32 aBoneCount,
		const void* aVertices, s32 aStride, s32 aBoneIndexOffset, const u16* anIndices, s32 anIndexCount, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut);

	// --- Screen and projection (the current view) ---
	// (u, v) in 0 to 1 of a world point, v down. False without a current view.
	[[nodiscard]] bool ProjectToScreen(const QC_Vector3f& aPoint, float& aUOut, float& aVOut);
	// The unit world direction through (u, v) of the view, picked 5 and 4
	// pixels off the cursor's corner. Zero without a current view or when the
	// projection's scales are below 0.001.
	[[nodiscard]] QC_Vector3f ScreenToWorldDirection(float aU, float aV);
	// M = orthonormal inverse(M * aFrame) * perspective * bias: world
	// positions to the projector's texture coordinates. The fields of view
	// are fractions of 90 degrees.
	void MakeProjectorMatrix(QC_Matrix44& aMatrix, const QC_Matrix44& aFrame, float aHorizontalFov, float aVerticalFov);

	// --- Matrix inversion ---
	// Gauss-Jordan with full pivoting. False, aDestination untouched, when
	// the matrix is singular. aSource may be aDestination.
	[[nodiscard]] bool InvertMatrix(const QC_Matrix44& aSource, QC_Matrix44& aDestination);
}
