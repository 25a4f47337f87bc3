/*
 * Checks rigid bodies and shapes through their public calls, against expected numbers worked out
 * by hand. The tests build shapes, wrap some of them in bodies and read the results back; two
 * tests also step an engine and look at where a body ends up. Shapes and bodies are reference
 * counted: the code that creates one holds a reference and must release it, while a body or a
 * compound keeps its own hold on the shapes it is given. Drawing is checked with a drawer that
 * only records what it is asked to draw.
 */
#include "LogCapture.h"
#include "PhysicsTestBodies.h"
#include "QP_Maths.h"

#include <memory>

using namespace PhysicsTest;

TEST(QP_RigidBody, ThinDynamicShapesGetThinInertiaAndContinuousCollision)
{
	// The second and fourth rows stand on either side of the thin limit: 6 to 0.5 is a ratio of 12
	// and counts as thin, 5 to 0.5 is a ratio of 10 and does not. The last two rows show that a
	// thin shape changes nothing for a body that is not dynamic.
	struct
	{
		QC_Vector3f myHalfExtents;
		s32 myMotionKind;
		// Raises an ordinary dynamic body to QUALITY_HIGH; a thin one keeps QUALITY_THIN even with
		// the flag set.
		u8 myHighQualityFlag;
		s32 myMotion;
		s32 myQuality;
	} const cases[] = {
		{{5.0f, 0.2f, 5.0f}, 1, 0, QP_RigidBody::MOTION_THIN_BOX_INERTIA, QP_RigidBody::QUALITY_THIN},
		{{6.0f, 0.5f, 0.5f}, 1, 0, QP_RigidBody::MOTION_THIN_BOX_INERTIA, QP_RigidBody::QUALITY_THIN},
		{{0.5f, 10.0f, 10.0f}, 1, 0, QP_RigidBody::MOTION_THIN_BOX_INERTIA, QP_RigidBody::QUALITY_THIN},
		{{5.0f, 0.5f, 0.5f}, 1, 0, QP_RigidBody::MOTION_DYNAMIC, QP_RigidBody::QUALITY_FROM_MOTION},
		{{2.0f, 2.0f, 2.0f}, 1, 0, QP_RigidBody::MOTION_DYNAMIC, QP_RigidBody::QUALITY_FROM_MOTION},
		{{0.5f, 0.5f, 0.5f}, 1, 0, QP_RigidBody::MOTION_DYNAMIC, QP_RigidBody::QUALITY_FROM_MOTION},
		{{5.0f, 0.2f, 5.0f}, 1, 1, QP_RigidBody::MOTION_THIN_BOX_INERTIA, QP_RigidBody::QUALITY_THIN},
		{{2.0f, 2.0f, 2.0f}, 1, 1, QP_RigidBody::MOTION_DYNAMIC, QP_RigidBody::QUALITY_HIGH},
		{{5.0f, 0.2f, 5.0f}, 0, 0, QP_RigidBody::MOTION_FIXED, QP_RigidBody::QUALITY_FROM_MOTION},
		{{5.0f, 0.2f, 5.0f}, 2, 0, QP_RigidBody::MOTION_KEYFRAMED, QP_RigidBody::QUALITY_FROM_MOTION},
	};
	for (const auto& c : cases)
	{
		QP_Shape* shape = QP_Shape::CreateBox(c.myHalfExtents.x, c.myHalfExtents.y, c.myHalfExtents.z);
		// Kind 0 gives a fixed body, 1 a dynamic one and 2 a keyframed one. The mass of 3 is
		// passed for every kind but checked only for the dynamic rows.
		QP_RigidBody* body = MakeBody(shape, QC_Vector3f(), c.myMotionKind, 3.0f, 1, c.myHighQualityFlag);
		// All rows share the same checks, so a failure needs this text to tell which row it came
		// from.
		const std::string name = std::to_string(c.myHalfExtents.x) + ", " + std::to_string(c.myHalfExtents.y) + ", " +
			std::to_string(c.myHalfExtents.z) + " kind " + std::to_string(c.myMotionKind) + " quality flag " + std::to_string(c.myHighQualityFlag);
		EXPECT_EQ(body->GetMotionType(), c.myMotion) << name;
		EXPECT_EQ(body->GetQuality(), c.myQuality) << name;
		// Continuous collision exactly for the qualities that ask for it.
		EXPECT_EQ(body->GetPhysicsBody()->getCcdMotionThreshold() > 0.0f, c.myQuality != QP_RigidBody::QUALITY_FROM_MOTION) << name;
		EXPECT_EQ(body->IsDynamic(), c.myMotionKind == 1) << name;
		if (c.myMotionKind == 1)
		{
			EXPECT_FLOAT_EQ(body->GetMass(), 3.0f) << name;
		}
		body->Release();
		shape->Release();
	}
}

TEST(QP_RigidBody, ATransformRoundTripsAndVelocityIsRefusedToFixedBodies)
{
	// Only the entries that differ from identity are written, here and for the part transforms
	// further down, so the tests rely on a default matrix being the identity.
	QC_Matrix44 turned;
	// 90 degrees about y: x goes to -z, z to x (row vectors).
	turned.m[0][0] = 0.0f;
	turned.m[0][2] = -1.0f;
	turned.m[2][0] = 1.0f;
	turned.m[2][2] = 0.0f;
	turned.m[3][0] = 10.0f;
	turned.m[3][1] = 20.0f;
	turned.m[3][2] = 30.0f;
	QP_RigidBody* body = MakeBox(QC_Vector3f(1.0f, 2.0f, 3.0f), QC_Vector3f(), QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, 1);
	body->SetTransform(turned);
	const QC_Matrix44& back = body->GetTransform();
	// The fourth column is left out, as it carries neither rotation nor translation with row
	// vectors.
	for (int row = 0; row < 4; ++row)
		for (int column = 0; column < 3; ++column)
			EXPECT_NEAR(back.m[row][column], turned.m[row][column], 1e-6f) << row << ", " << column;
	// The body's box in body space is unchanged by the turn.
	EXPECT_NEAR(body->GetAabbExtents().z, 6.0f, 1e-4f);
	// In the world the 3-unit half extent lies along x.
	EXPECT_TRUE(body->IsWithinDistance(QC_Vector3f(10.0f + 2.5f, 20.0f, 30.0f), 0.1f));
	// The box reaches 3 units along world x, so this point lies 0.3 outside it. Without the turn
	// the reach would be 1 and the distance 2.3, which fails the check.
	EXPECT_TRUE(body->IsWithinDistance(QC_Vector3f(10.0f + 3.3f, 20.0f, 30.0f), 0.5f));
	// Along world z the box now reaches only 1 unit, so the point is 0.5 away and just beyond the
	// 0.4 allowed.
	EXPECT_FALSE(body->IsWithinDistance(QC_Vector3f(10.0f, 20.0f, 30.0f + 1.5f), 0.4f));
	// A fixed body drops the velocity without any error, which shows only when it is read back as
	// zero.
	body->SetLinearVelocity(QC_Vector3f(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
	body->SetCollisionLayer(17);
	EXPECT_EQ(body->GetCollisionLayer(), 17);
	body->Release();
}

TEST(QP_RigidBody, AHardKeyFrameReachesItsTargetInOneStep)
{
	for (const s32 kind : {QP_RigidBodyInfo::MOTION_KIND_KEYFRAMED, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC})
	{
		// Each kind gets an engine of its own, so the body of the first pass cannot meet that of
		// the second at the same spot.
		QP_Engine engine(nullptr, true);
		QP_RigidBody* body = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 100.0f, 800.0f), kind, 1.0f, 1);
		engine.Insert(body);
		// A dynamic body may already be moving after this step. The start is read afterwards, so
		// the target is exactly 1 unit from where the key frame takes over.
		engine.Step(ourStep);
		const QC_Vector3f start = body->GetPosition();
		QC_Matrix44 target;
		target.m[3][0] = start.x + 1.0f;
		target.m[3][1] = start.y;
		target.m[3][2] = start.z;
		body->ApplyHardKeyFrame(target, ourStep);
		engine.Step(ourStep);
		EXPECT_NEAR(body->GetPosition().x, start.x + 1.0f, 1e-3f) << kind;
		// One unit in one step of 1/60 second makes 60 units a second.
		EXPECT_NEAR(body->GetLinearVelocity().x, 60.0f, 0.05f) << kind;
		body->Release();
	}
}

TEST(QP_Shape, SizeMeasuresFollowTheShapeKind)
{
	// A sphere measures 4 pi r squared. The others here measure pi times the sum of their squared
	// half extents: the cube gives 3 x 0.25 = 0.75 pi. For the capsule and cylinder the length of
	// 2 enters the sum whole, so 0.25 + 4 + 0.25 = 4.5.
	struct
	{
		const char* myName;
		// The deleter gives back the table's reference when the case goes, so no release is needed
		// at the end of the test.
		std::unique_ptr<QP_Shape, void (*)(QP_Shape*)> myShape;
		float mySize;
	} cases[] = {
		{"sphere of radius 1", {QP_Shape::CreateSphere(1.0f), [](QP_Shape* s) { s->Release(); }}, 12.566371f},
		{"unit cube", {QP_Shape::CreateBox(0.5f, 0.5f, 0.5f), [](QP_Shape* s) { s->Release(); }}, 2.3561945f},
		{"capsule", {QP_Shape::CreateCapsule(0.5f, 2.0f), [](QP_Shape* s) { s->Release(); }}, QP_PI * 4.5f},
		{"cylinder", {QP_Shape::CreateCylinder(0.5f, 2.0f), [](QP_Shape* s) { s->Release(); }}, QP_PI * 4.5f},
	};
	for (const auto& c : cases)
		EXPECT_NEAR(c.myShape->GetSizeMeasure(), c.mySize, 1e-5f) << c.myName;
	// The points span half extents of 1, 2 and 3, hence 1 + 4 + 9 = 14 times pi. The point at the
	// origin lies inside and adds nothing.
	const QC_Vector3f corners[] = {{-1, -2, -3}, {1, 2, 3}, {1, -2, 3}, {-1, 2, -3}, {0, 0, 0}};
	QP_Shape* hull = QP_Shape::CreateConvexHull(5, corners);
	EXPECT_NEAR(hull->GetSizeMeasure(), QP_PI * 14.0f, 1e-4f);
	hull->Release();
	const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
	// A piece without vertices yields no shape. Once filled, its measure is a plain 1 and not
	// derived from its size.
	QP_ConvexPiece piece;
	EXPECT_EQ(QP_Shape::CreateConvex(piece), nullptr);
	piece.myVertexCount = 4;
	piece.myVertices = vertices;
	QP_Shape* convex = QP_Shape::CreateConvex(piece);
	ASSERT_NE(convex, nullptr);
	EXPECT_EQ(convex->GetSizeMeasure(), 1.0f);
	convex->Release();
}

TEST(QP_Shape, CompoundsKeepATreeFromSixToTwoHundredFiftySixParts)
{
	// A tree exists only when asked for and only from 6 to 256 parts. At 257 the compound is still
	// built, but without a tree and with an error in the log.
	struct
	{
		s32 myParts;
		bool myTreeFlag;
		bool myHasTreeFlag;
		bool myErrorFlag;
	} const cases[] = {
		{1, true, false, false},
		{5, true, false, false},
		{6, true, true, false},
		{6, false, false, false},
		{256, true, true, false},
		{257, true, false, true},
	};
	for (const auto& c : cases)
	{
		// Made anew for each case, so a message logged by one case is not credited to the next.
		LogCapture log;
		QC_GrowingArray<QP_Shape*> parts;
		QC_GrowingArray<QC_Matrix44> transforms;
		parts.Init(16, 16);
		transforms.Init(16, 16);
		for (s32 i = 0; i < c.myParts; ++i)
		{
			parts.Add(QP_Shape::CreateBox(0.5f, 0.5f, 0.5f));
			QC_Matrix44 transform;
			// Unit cubes spaced 1 apart form an unbroken row along x.
			transform.m[3][0] = float(i);
			transforms.Add(transform);
		}
		QP_Shape* compound = QP_Shape::CreateCompound(parts, transforms, c.myTreeFlag, nullptr);
		ASSERT_NE(compound, nullptr);
		EXPECT_EQ(compound->HasPartTree(), c.myHasTreeFlag) << c.myParts;
		EXPECT_EQ(log.Contains("ARTTEAM: Too many parts in physics, will be slow!!"), c.myErrorFlag) << c.myParts;
		const float part = QP_PI * 0.75f;
		// A single part and the oversized compound both measure as one part. Five parts give 5 x
		// 0.75 = 3.75 pi, less than the 6.25 + 0.25 + 0.25 = 6.75 pi of the box around the row.
		if (c.myParts == 1)
			EXPECT_NEAR(compound->GetSizeMeasure(), part, 1e-5f);
		else if (c.myErrorFlag)
			EXPECT_NEAR(compound->GetSizeMeasure(), part, 1e-4f);
		else if (c.myParts == 5)
		{
			// The row of five: the parts' sum is below the row's box.
			EXPECT_NEAR(compound->GetSizeMeasure(), 5.0f * part, 1e-4f);
		}
		// The compound holds its parts.
		EXPECT_EQ(parts[0]->GetRefCount(), 2);
		// The count of 2 is the test's reference plus the compound's, so the test gives back its
		// own for each part and then lets the compound go.
		for (QP_Shape* shape : parts)
			shape->Release();
		compound->Release();
	}
}

namespace
{
struct DrawnPrimitive
{
	char myKind;
	QC_Vector3f myPosition;
	// Half extent along x for a box, radius for a sphere, length for a capsule or cylinder, and 0
	// for a convex shape.
	float mySize;
};

struct RecordingDrawer : public QP_ShapeDrawer
{
	void DrawBox(const QC_Matrix44& aTransform, const QC_Vector3f& aHalfExtents) override { Add('b', aTransform, aHalfExtents.x); }
	void DrawSphere(const QC_Matrix44& aTransform, float aRadius) override { Add('s', aTransform, aRadius); }
	void DrawCapsule(const QC_Matrix44& aTransform, float, float aLength) override { Add('c', aTransform, aLength); }
	void DrawCylinder(const QC_Matrix44& aTransform, float, float aLength) override { Add('y', aTransform, aLength); }
	void DrawConvex(const QC_Matrix44& aTransform, const QP_Shape&) override { Add('v', aTransform, 0.0f); }
	// Keeps only the translation row of the transform, so a wrong rotation shows up here only if
	// it moves a part.
	void Add(char aKind, const QC_Matrix44& aTransform, float aSize)
	{
		myPrimitives.push_back({aKind, QC_Vector3f(aTransform.m[3][0], aTransform.m[3][1], aTransform.m[3][2]), aSize});
	}
	std::vector<DrawnPrimitive> myPrimitives;
};
}

TEST(QP_Shape, DrawingACompoundPlacesEachPartByItsTransformThenTheBodys)
{
	QC_GrowingArray<QP_Shape*> parts;
	QC_GrowingArray<QC_Matrix44> transforms;
	parts.Init(4, 4);
	transforms.Init(4, 4);
	parts.Add(QP_Shape::CreateBox(0.5f, 1.0f, 0.5f));
	parts.Add(QP_Shape::CreateSphere(0.25f));
	parts.Add(QP_Shape::CreateCapsule(0.1f, 2.0f));
	const float offsets[3] = {1.0f, 2.0f, 3.0f};
	for (const float offset : offsets)
	{
		QC_Matrix44 transform;
		transform.m[3][0] = offset;
		transforms.Add(transform);
	}
	QP_Shape* compound = QP_Shape::CreateCompound(parts, transforms, false, nullptr);
	QP_RigidBody* body = MakeBody(compound, QC_Vector3f(10.0f, 0.0f, 0.0f), QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, 1);
	// The body turned 90 degrees about y: its x axis points along -z.
	QC_Matrix44 turned;
	turned.m[0][0] = 0.0f;
	turned.m[0][2] = -1.0f;
	turned.m[2][0] = 1.0f;
	turned.m[2][2] = 0.0f;
	turned.m[3][0] = 10.0f;
	body->SetTransform(turned);
	RecordingDrawer drawer;
	compound->Draw(*body, drawer);
	// Stops the test on a wrong count, since the loop below indexes three entries.
	ASSERT_EQ(drawer.myPrimitives.size(), 3u);
	const char kinds[3] = {'b', 's', 'c'};
	const float sizes[3] = {0.5f, 0.25f, 2.0f};
	// The part's offset is turned by the body and then moved with it: the sphere at x = 2 ends at
	// (10, 0, -2). The opposite order would put it elsewhere.
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(drawer.myPrimitives[i].myKind, kinds[i]);
		EXPECT_NEAR(drawer.myPrimitives[i].mySize, sizes[i], 1e-4f);
		EXPECT_NEAR(drawer.myPrimitives[i].myPosition.x, 10.0f, 1e-5f);
		EXPECT_NEAR(drawer.myPrimitives[i].myPosition.z, -offsets[i], 1e-5f);
	}
	body->Release();
	compound->Release();
	for (QP_Shape* part : parts)
		part->Release();
}

TEST(QP_Shape, AMeshFloorCarriesABoxAndABadIndexMakesNoMesh)
{
	// Two triangles: a 20 x 20 floor at height 5 around (800, 800).
	const float vertices[] = {790, 5, 790, 810, 5, 790, 810, 5, 810, 790, 5, 810};
	// Both triangles are wound so that their normals point up, towards the box.
	const u16 indices[] = {0, 2, 1, 0, 3, 2};
	// Four vertices allow indices 0 to 3, so the 4 at position 2 is one past the end.
	const u16 badIndices[] = {0, 2, 4};
	LogCapture log;
	EXPECT_EQ(QP_Shape::CreateMesh(4, vertices, 3, badIndices), nullptr);
	EXPECT_TRUE(log.Contains("QP_Shape::CreateMesh: index 2 names vertex 4 of 4"));
	QP_Shape* mesh = QP_Shape::CreateMesh(4, vertices, 6, indices);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->GetSizeMeasure(), 1.0f);
	QP_Engine engine(nullptr, true);
	QP_RigidBody* floor = MakeBody(mesh, QC_Vector3f(), QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, 0);
	// The body holds the mesh from here on, so the test can drop its reference early.
	mesh->Release();
	// The underside starts at 7.5 and falls 2.5 units to the floor at 5, which leaves the centre
	// resting at 5.5.
	QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(800.0f, 8.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 1.0f, 0);
	engine.Insert(floor);
	engine.Insert(box);
	Steps(engine, 180);
	EXPECT_NEAR(box->GetPosition().y, 5.5f, 0.03f);
	box->Release();
	floor->Release();
}
