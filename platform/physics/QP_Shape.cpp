/*
 * Builds the kit's collision shapes behind the reference-counted wrapper, then measures and draws
 * them. A creator gives a new wrapper its kit shape and, where there is a formula, a size measure;
 * convex pieces, meshes and height fields keep the default of 1. The kit shape only points at its
 * mesh data and child shapes, so Storage holds those until the destructor runs. CreateCompound
 * builds on finished wrappers, sharing their kit shapes and combining their measures. Drawing
 * walks the same tree of kit shapes down to the primitives.
 */
#include "QP_Shape.h"

#include "QC_Debug.h"
#include "QP_Kit.h"
#include "QP_Maths.h"
#include "QP_RigidBody.h"

#include <algorithm>
#include <vector>

namespace
{
// The ground's samples read through the wrapper: 16-bit unsigned heights
// (the kit reads only signed ones) scaled by the height factor.
class QP_KitHeightField : public btHeightfieldTerrainShape
{
public:
	// Heights reach the kit already scaled, so its own height scale is 1 and its range runs from 0
	// to aMaxHeight, with y (axis 1) up. The override below does the reading, whatever sample type
	// is named here. The last argument makes each cell's diagonal run from (x, z) to (x + 1, z +
	// 1).
	QP_KitHeightField(const u16* aSamples, s32 aXResolution, s32 aZResolution, float aHeightFactor, float aMaxHeight)
		: btHeightfieldTerrainShape(aXResolution, aZResolution, aSamples, 1.0f, 0.0f, aMaxHeight, 1, PHY_SHORT, true)
		, mySamples(aSamples)
		, myXResolution(aXResolution)
		, myHeightFactor(aHeightFactor)
	{
	}

protected:
	// Sample 40000 stays 40000 here, where a signed read would give -25536; with a factor of 1/512
	// its height is 78.125.
	btScalar getRawHeightFieldValue(int aX, int aZ) const override
	{
		return float(mySamples[aX + aZ * myXResolution]) * myHeightFactor;
	}

private:
	const u16* mySamples;
	s32 myXResolution;
	float myHeightFactor;
};

// Gives half the size of the box and drops its position: a hull from x = 1 to x = 3 gives 1.
QC_Vector3f locAabbHalfExtents(const btCollisionShape* aShape)
{
	btVector3 minimum;
	btVector3 maximum;
	if (aShape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
	{
		// The hull's own points, without the kit's collision margin.
		const btConvexHullShape* hull = static_cast<const btConvexHullShape*>(aShape);
		if (hull->getNumPoints() == 0)
			return QC_Vector3f();
		// The first point seeds both corners, so a hull lying away from the origin is not
		// stretched to include it.
		minimum = maximum = hull->getUnscaledPoints()[0];
		for (int i = 1; i < hull->getNumPoints(); ++i)
		{
			minimum.setMin(hull->getUnscaledPoints()[i]);
			maximum.setMax(hull->getUnscaledPoints()[i]);
		}
	}
	else
	{
		btTransform identity;
		identity.setIdentity();
		aShape->getAabb(identity, minimum, maximum);
	}
	return QP_FromKit((maximum - minimum) * 0.5f);
}
}

// What the kit shape points at without owning. The two arrays must not be resized once the kit
// mesh holds their addresses.
struct QP_Shape::Storage
{
	std::vector<btCollisionShape*> myInnerShapes;
	// One reference per entry: a part listed twice is held, and later released, twice.
	std::vector<QP_Shape*> myParts;
	std::vector<btScalar> myVertices;
	std::vector<u16> myIndices;
	btTriangleIndexVertexArray* myMesh = nullptr;
};

QP_Shape::QP_Shape()
	: QP_Object(TYPE_SHAPE)
	, myStorage(new Storage)
{
}

QP_Shape::~QP_Shape()
{
	// The outer shape goes first, while the inner shapes, mesh and parts it points at still exist.
	delete myKitShape;
	for (btCollisionShape* inner : myStorage->myInnerShapes)
		delete inner;
	delete myStorage->myMesh;
	for (QP_Shape* part : myStorage->myParts)
		part->Release();
	delete myStorage;
}

QC_Vector3f QP_Shape::GetHalfExtents() const
{
	return myKitShape ? locAabbHalfExtents(myKitShape) : QC_Vector3f();
}

QP_Shape* QP_Shape::CreateSphere(float aRadius)
{
	QP_Shape* shape = new QP_Shape;
	shape->myKitShape = new btSphereShape(aRadius);
	shape->mySizeMeasure = QP_SphereSizeMeasure(aRadius);
	return shape;
}

QP_Shape* QP_Shape::CreateBox(float aHalfX, float aHalfY, float aHalfZ)
{
	QP_Shape* shape = new QP_Shape;
	const btVector3 halfExtents(aHalfX, aHalfY, aHalfZ);
	btBoxShape* box = new btBoxShape(halfExtents);
	// The kit keeps its margin inside the box; a thin box keeps a margin that
	// fits its thinnest side.
	const float thinnest = std::min({aHalfX, aHalfY, aHalfZ});
	// The outer size stays the same; only the core inside the margin changes. With a margin of
	// 0.04, a thinnest half side of 0.05 is below 0.08 and gets a margin of 0.025. A side of zero
	// leaves the margin alone.
	if (thinnest < box->getMargin() * 2.0f && thinnest > 0.0f)
		box->setMargin(thinnest * 0.5f);
	shape->myKitShape = box;
	shape->mySizeMeasure = QP_BoxSizeMeasure(QC_Vector3f(aHalfX, aHalfY, aHalfZ));
	return shape;
}

QP_Shape* QP_Shape::CreateCapsule(float aRadius, float aLength)
{
	QP_Shape* shape = new QP_Shape;
	// The kit measures the length between the centres of the two caps, so radius 1 and length 4
	// reach from z = -3 to z = 3.
	shape->myKitShape = new btCapsuleShapeZ(aRadius, aLength);
	shape->mySizeMeasure = QP_CapsuleSizeMeasure(aRadius, aLength);
	return shape;
}

QP_Shape* QP_Shape::CreateCylinder(float aRadius, float aLength)
{
	QP_Shape* shape = new QP_Shape;
	shape->myKitShape = new btCylinderShapeZ(btVector3(aRadius, aRadius, aLength * 0.5f));
	shape->mySizeMeasure = QP_CapsuleSizeMeasure(aRadius, aLength);
	return shape;
}

QP_Shape* QP_Shape::CreateConvexHull(s32 aCount, const QC_Vector3f* aPoints)
{
	if (aCount <= 0 || !aPoints)
	{
		QC_ERROR("QP_Shape::CreateConvexHull: no points");
		return nullptr;
	}
	btConvexHullShape* hull = new btConvexHullShape;
	// Passing false puts off the box update for each point; the single recalcLocalAabb after the
	// loop does it for all of them.
	for (s32 i = 0; i < aCount; ++i)
		hull->addPoint(QP_ToKit(aPoints[i]), false);
	hull->recalcLocalAabb();
	// Drops the points that are not corners of the hull.
	hull->optimizeConvexHull();
	QP_Shape* shape = new QP_Shape;
	shape->myKitShape = hull;
	// GetHalfExtents reads myKitShape, so the hull must be set first.
	shape->mySizeMeasure = QP_BoxSizeMeasure(shape->GetHalfExtents());
	return shape;
}

QP_Shape* QP_Shape::CreateConvex(const QP_ConvexPiece& aPiece)
{
	// An empty piece is refused without an error line, unlike the other creators that check their
	// input.
	if (aPiece.myVertexCount <= 0 || !aPiece.myVertices)
		return nullptr;
	// The kit finds the faces from the vertices; the plane equations are not
	// needed.
	btConvexHullShape* hull = new btConvexHullShape(aPiece.myVertices, aPiece.myVertexCount, sizeof(float) * 3);
	QP_Shape* shape = new QP_Shape;
	shape->myKitShape = hull;
	return shape;
}

QP_Shape* QP_Shape::CreateMesh(s32 aVertexCount, const float* aVertices, s32 anIndexCount, const u16* anIndices)
{
	if (aVertexCount <= 0 || !aVertices || anIndexCount < 3 || !anIndices)
	{
		QC_ERROR("QP_Shape::CreateMesh: no triangles");
		return nullptr;
	}
	// Checks every index, even those after the last whole triangle, before anything is allocated,
	// so the early return has nothing to free.
	for (s32 i = 0; i < anIndexCount; ++i)
		if (anIndices[i] >= aVertexCount)
		{
			QC_ERROR("QP_Shape::CreateMesh: index %d names vertex %d of %d", i, s32(anIndices[i]), aVertexCount);
			return nullptr;
		}
	QP_Shape* shape = new QP_Shape;
	Storage& storage = *shape->myStorage;
	// The kit mesh keeps addresses rather than data, so the copies in Storage let the caller free
	// its arrays. Leftover indices are cut: 8 indices give 2 triangles and 6 stored indices.
	storage.myVertices.assign(aVertices, aVertices + size_t(aVertexCount) * 3);
	storage.myIndices.assign(anIndices, anIndices + size_t(anIndexCount / 3) * 3);
	btIndexedMesh mesh;
	mesh.m_numTriangles = anIndexCount / 3;
	mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage.myIndices.data());
	mesh.m_triangleIndexStride = 3 * sizeof(u16);
	mesh.m_numVertices = aVertexCount;
	mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(storage.myVertices.data());
	mesh.m_vertexStride = 3 * sizeof(btScalar);
	storage.myMesh = new btTriangleIndexVertexArray;
	storage.myMesh->addIndexedMesh(mesh, PHY_SHORT);
	// The kit builds its triangle tree in this constructor, so the arrays must be filled by now.
	shape->myKitShape = new btBvhTriangleMeshShape(storage.myMesh, true);
	return shape;
}

QP_Shape* QP_Shape::CreateHeightField(const u16* aSamples, s32 aXResolution, s32 aZResolution, float aSizeX, float aHeightDivisor,
	float aSizeZ, bool aTriangleFlag)
{
	// Written as !(x > 0) so that NaN is refused along with zero and negative values.
	if (!aSamples || aXResolution < 2 || aZResolution < 2 || !(aHeightDivisor > 0.0f) || !(aSizeX > 0.0f) || !(aSizeZ > 0.0f))
	{
		QC_ERROR("QP_Shape::CreateHeightField: %d x %d samples, size %g x %g, divisor %g make no ground", aXResolution, aZResolution,
			double(aSizeX), double(aSizeZ), double(aHeightDivisor));
		return nullptr;
	}
	const float heightFactor = 1.0f / aHeightDivisor;
	// The top of the 16-bit range, not the highest sample, so the vertical centre is known without
	// a scan. A divisor of 512 gives about 128, and the offset below lifts the field by about 64.
	const float maxHeight = 65535.0f * heightFactor;
	QP_KitHeightField* field = new QP_KitHeightField(aSamples, aXResolution, aZResolution, heightFactor, maxHeight);
	// There is one gap fewer than samples: 513 samples over 1536 units lie 3 apart.
	const float spacingX = aSizeX / float(aXResolution - 1);
	const float spacingZ = aSizeZ / float(aZResolution - 1);
	field->setLocalScaling(btVector3(spacingX, 1.0f, spacingZ));
	if (aTriangleFlag)
		field->buildAccelerator();
	// The kit centres the field on its box; the compound moves sample (0, 0)
	// back to the body's origin.
	btCompoundShape* placed = new btCompoundShape(false, 1);
	btTransform offset;
	offset.setIdentity();
	offset.setOrigin(btVector3(aSizeX * 0.5f, maxHeight * 0.5f, aSizeZ * 0.5f));
	placed->addChildShape(offset, field);
	QP_Shape* shape = new QP_Shape;
	// The compound does not delete its children, so the field is kept here for the destructor.
	shape->myStorage->myInnerShapes.push_back(field);
	shape->myKitShape = placed;
	return shape;
}

QP_Shape* QP_Shape::CreateCompound(const QC_GrowingArray<QP_Shape*>& aParts, const QC_GrowingArray<QC_Matrix44>& aTransforms, bool aTreeFlag,
	QC_GrowingArray<u8>* aStoredCode)
{
	(void)aStoredCode;
	const s32 count = aParts.Count();
	if (count <= 0 || aTransforms.Count() < count)
	{
		QC_ERROR("QP_Shape::CreateCompound: %d parts with %d transforms", count, aTransforms.Count());
		return nullptr;
	}
	if (count > ourMaxCompoundParts)
		QC_ERROR("ARTTEAM: Too many parts in physics, will be slow!!");
	const bool treeFlag = aTreeFlag && count >= 6 && count <= ourMaxCompoundParts;
	QP_Shape* shape = new QP_Shape;
	btCompoundShape* compound = new btCompoundShape(treeFlag, count);
	float sum = 0.0f;
	for (s32 i = 0; i < count; ++i)
	{
		QP_Shape* part = aParts[i];
		if (!part || !part->myKitShape)
			continue;
		// Keeps the part's kit shape alive as long as the compound uses it; the caller still has
		// to release its own reference.
		part->AddRef();
		shape->myStorage->myParts.push_back(part);
		compound->addChildShape(QP_TransformFromMatrix(aTransforms[i]), part->myKitShape);
		sum += part->mySizeMeasure;
	}
	shape->myKitShape = compound;
	shape->myPartTreeFlag = treeFlag;
	// One part passes on its own measure, and an oversized list takes the mean: 300 parts adding
	// up to 600 give 2. Otherwise the smaller of box and sum wins, so widely spread parts do not
	// count as one solid block: a sum of 6 in a box measuring 9 gives 6.
	if (count == 1)
		shape->mySizeMeasure = sum;
	else if (count > ourMaxCompoundParts)
		shape->mySizeMeasure = sum * (1.0f / float(count));
	else
		shape->mySizeMeasure = std::min(QP_BoxSizeMeasure(shape->GetHalfExtents()), sum);
	return shape;
}

void QP_Shape::Draw(QP_RigidBody& aBody, QP_ShapeDrawer& aDrawer)
{
	if (myKitShape)
		PrivDraw(myKitShape, aBody.GetTransform(), aDrawer);
}

// Calls itself for the children of a compound, nested ones included, with aTransform as the world
// transform of aShape. Triangle meshes and height fields reach the default case and draw nothing.
void QP_Shape::PrivDraw(const btCollisionShape* aShape, const QC_Matrix44& aTransform, QP_ShapeDrawer& aDrawer) const
{
	switch (aShape->getShapeType())
	{
	case SPHERE_SHAPE_PROXYTYPE:
		aDrawer.DrawSphere(aTransform, static_cast<const btSphereShape*>(aShape)->getRadius());
		break;
	case BOX_SHAPE_PROXYTYPE:
		aDrawer.DrawBox(aTransform, QP_FromKit(static_cast<const btBoxShape*>(aShape)->getHalfExtentsWithMargin()));
		break;
	case CAPSULE_SHAPE_PROXYTYPE:
	{
		const btCapsuleShape* capsule = static_cast<const btCapsuleShape*>(aShape);
		aDrawer.DrawCapsule(aTransform, capsule->getRadius(), capsule->getHalfHeight() * 2.0f);
		break;
	}
	case CYLINDER_SHAPE_PROXYTYPE:
	{
		const btCylinderShape* cylinder = static_cast<const btCylinderShape*>(aShape);
		aDrawer.DrawCylinder(aTransform, cylinder->getRadius(), cylinder->getHalfExtentsWithMargin()[cylinder->getUpAxis()] * 2.0f);
		break;
	}
	case CONVEX_HULL_SHAPE_PROXYTYPE:
		aDrawer.DrawConvex(aTransform, *this);
		break;
	case COMPOUND_SHAPE_PROXYTYPE:
	{
		const btCompoundShape* compound = static_cast<const btCompoundShape*>(aShape);
		for (int i = 0; i < compound->getNumChildShapes(); ++i)
		{
			// Row vectors: the child's transform first, then the parent's.
			QC_Matrix44 child;
			QC_Matrix44::Multiply(child, QP_MatrixFromTransform(compound->getChildTransform(i)), aTransform);
			PrivDraw(compound->getChildShape(i), child, aDrawer);
		}
		break;
	}
	default:
		break;
	}
}
