// The reference-counted collision shape (type code 3): spheres, boxes,
// capsules, cylinders, convex hulls and convex pieces for debris, triangle
// meshes for larger static pieces, compounds of convex parts, and the map's
// sampled height field. A shape is never inserted into the world by itself;
// a rigid body built from it (QP_RigidBodyInfo) keeps a reference. Every
// shape carries a size measure that explosion impulses scale with.
//
// Creation returns a new shape with one reference for the caller, or null
// (and an error line) when the arguments make no shape. Capsules and
// cylinders lie along z, from -length/2 to +length/2.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Vector3.h"
#include "QP_Object.h"

class btCollisionShape;
class QP_RigidBody;

// A convex piece: vertices (three floats each) and the plane equations of
// its faces (four floats each).
struct QP_ConvexPiece
{
	s32 myVertexCount = 0;
	const float* myVertices = nullptr;
	s32 myPlaneCount = 0;
	const float* myPlanes = nullptr;
};

// Draws a body's collision geometry: each call receives the primitive's
// world transform first.
class QP_ShapeDrawer
{
public:
	virtual ~QP_ShapeDrawer() = default;
	virtual void DrawBox(const QC_Matrix44& aTransform, const QC_Vector3f& aHalfExtents) = 0;
	virtual void DrawSphere(const QC_Matrix44& aTransform, float aRadius) = 0;
	virtual void DrawCapsule(const QC_Matrix44& aTransform, float aRadius, float aLength) = 0;
	virtual void DrawCylinder(const QC_Matrix44& aTransform, float aRadius, float aLength) = 0;
	virtual void DrawConvex(const QC_Matrix44& aTransform, const class QP_Shape& aShape) = 0;
};

class QP_Shape : public QP_Object
{
public:
	// Compounds above this many parts get a plain list and an error line.
	static constexpr s32 ourMaxCompoundParts = 256;

	[[nodiscard]] static QP_Shape* CreateSphere(float aRadius);
	[[nodiscard]] static QP_Shape* CreateBox(float aHalfX, float aHalfY, float aHalfZ);
	[[nodiscard]] static QP_Shape* CreateCapsule(float aRadius, float aLength);
	[[nodiscard]] static QP_Shape* CreateCylinder(float aRadius, float aLength);
	// The convex hull of the points.
	[[nodiscard]] static QP_Shape* CreateConvexHull(s32 aCount, const QC_Vector3f* aPoints);
	// Null when the piece has no vertices (the caller skips that part).
	[[nodiscard]] static QP_Shape* CreateConvex(const QP_ConvexPiece& aPiece);
	// Triangle i is made of indices 3i, 3i + 1, 3i + 2; vertices and indices
	// are copied.
	[[nodiscard]] static QP_Shape* CreateMesh(s32 aVertexCount, const float* aVertices, s32 anIndexCount, const u16* anIndices);
	// The ground: aXResolution x aZResolution samples, sample (x, z) at
	// aSamples[x + z * aXResolution], height sample / aHeightDivisor. Sample
	// (0, 0) lies at the body's origin and (x, z) at (x * aSizeX /
	// (aXResolution - 1), height, z * aSizeZ / (aZResolution - 1)); each cell
	// is split along its diagonal from (x, z) to (x + 1, z + 1). The samples
	// are not copied: they must outlive the shape. aTriangleFlag asks for the
	// ray-cast accelerator.
	[[nodiscard]] static QP_Shape* CreateHeightField(const u16* aSamples, s32 aXResolution, s32 aZResolution, float aSizeX,
		float aHeightDivisor, float aSizeZ, bool aTriangleFlag);
	// One part becomes a transformed part; more a list of transformed parts
	// (parts without a kit shape skipped), which keeps a bounding-volume tree
	// over them when aTreeFlag is set and there are 6 to 256 parts. The tree is
	// rebuilt from the parts each time: aStoredCode (a caller's cache of a
	// compiled tree) is neither read nor written. Each part keeps a reference.
	[[nodiscard]] static QP_Shape* CreateCompound(const QC_GrowingArray<QP_Shape*>& aParts, const QC_GrowingArray<QC_Matrix44>& aTransforms,
		bool aTreeFlag, QC_GrowingArray<u8>* aStoredCode);

	[[nodiscard]] float GetSizeMeasure() const { return mySizeMeasure; }
	[[nodiscard]] btCollisionShape* GetKitShape() const { return myKitShape; }
	// Half the size of the shape's box in its own space.
	[[nodiscard]] QC_Vector3f GetHalfExtents() const;
	// Whether a compound keeps a bounding-volume tree over its parts.
	[[nodiscard]] bool HasPartTree() const { return myPartTreeFlag; }

	// Walks the body's shape with the body's current transform and calls the
	// drawer for each primitive.
	void Draw(QP_RigidBody& aBody, QP_ShapeDrawer& aDrawer);

private:
	struct Storage;

	QP_Shape();
	~QP_Shape() override;
	void PrivDraw(const btCollisionShape* aShape, const QC_Matrix44& aTransform, QP_ShapeDrawer& aDrawer) const;

	btCollisionShape* myKitShape = nullptr;
	float mySizeMeasure = 1.0f;
	bool myPartTreeFlag = false;
	Storage* myStorage = nullptr;
};
