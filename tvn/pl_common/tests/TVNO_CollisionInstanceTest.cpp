/*
 * Checks how a collision instance holds its shape and its placement. Shapes are reference counted:
 * instances share them, and a shape deletes itself when its last holder lets go, which
 * CountedSphere makes visible. Taking a different shape or none resets the placement, while
 * CopyTransform brings both over from another instance.
 */
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_Sphere.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// A sphere that records its deletion.
	class CountedSphere : public TVNO_CollisionObject_Sphere
	{
	public:
		// The counter belongs to the test and must outlive the sphere, which writes to it when
		// destroyed.
		explicit CountedSphere(s32* aDeletions)
			: TVNO_CollisionObject_Sphere(QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 7), myDeletions(aDeletions)
		{
		}
		~CountedSphere() override { ++*myDeletions; }

	private:
		s32* myDeletions;
	};

	QC_Matrix33 QuarterTurn() { return QC_Matrix33(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f); }

	void Place(TVNO_CollisionInstance& anInstance)
	{
		anInstance.SetTransform(QuarterTurn());
		anInstance.SetPosition(QC_Vector3f(4.0f, 5.0f, 6.0f));
	}

	bool IsIdentityAtOrigin(const TVNO_CollisionInstance& anInstance)
	{
		// The inverse rotation is stored beside the rotation, so a reset has to reach both.
		return anInstance.GetRotation() == QC_Matrix33() && anInstance.GetInverseRotation() == QC_Matrix33()
			&& anInstance.GetPosition() == QC_Vector3f(0.0f, 0.0f, 0.0f);
	}
}

TEST(TVNO_CollisionInstance, SettingTheSameShapeKeepsThePlacementAndAnotherResetsIt)
{
	s32 deletions = 0;
	CountedSphere* first = new CountedSphere(&deletions);
	CountedSphere* second = new CountedSphere(&deletions);
	second->AddReference(); // kept alive by the test
	{
		TVNO_CollisionInstance instance;
		instance.SetObject(first);
		EXPECT_EQ(first->GetReferenceCount(), 1);
		Place(instance);

		// Setting the held shape again neither counts it twice nor touches the placement.
		instance.SetObject(first);
		EXPECT_EQ(first->GetReferenceCount(), 1);
		EXPECT_EQ(instance.GetRotation(), QuarterTurn());
		EXPECT_EQ(instance.GetInverseRotation(), QuarterTurn().GetTranspose());
		EXPECT_EQ(instance.GetPosition(), QC_Vector3f(4.0f, 5.0f, 6.0f));

		instance.SetObject(second);
		EXPECT_EQ(deletions, 1) << "the first shape lost its last holder";
		// One reference is the test's, the other the instance's.
		EXPECT_EQ(second->GetReferenceCount(), 2);
		EXPECT_TRUE(IsIdentityAtOrigin(instance));

		Place(instance);
		instance.SetObject(nullptr);
		EXPECT_EQ(second->GetReferenceCount(), 1);
		EXPECT_TRUE(IsIdentityAtOrigin(instance));
	}
	// The instance gave up the second shape earlier, so its end deletes nothing more.
	EXPECT_EQ(deletions, 1);
	// Drops the test's own reference, the last one, and the sphere deletes itself.
	second->Release();
	EXPECT_EQ(deletions, 2);
}

TEST(TVNO_CollisionInstance, CopiesShareTheShapeUntilTheLastHolderGoes)
{
	s32 deletions = 0;
	CountedSphere* shape = new CountedSphere(&deletions);
	// Created with new so that the test can choose the order in which the holders go.
	TVNO_CollisionInstance* original = new TVNO_CollisionInstance(shape);
	Place(*original);
	TVNO_CollisionInstance* copy = new TVNO_CollisionInstance(*original);
	EXPECT_EQ(copy->GetObject(), shape);
	EXPECT_EQ(copy->GetRotation(), QuarterTurn());
	EXPECT_EQ(copy->GetPosition(), QC_Vector3f(4.0f, 5.0f, 6.0f));
	TVNO_CollisionInstance* assigned = new TVNO_CollisionInstance();
	*assigned = *copy;
	// Original, copy and assigned instance each hold one reference.
	EXPECT_EQ(shape->GetReferenceCount(), 3);

	delete original;
	delete copy;
	EXPECT_EQ(deletions, 0) << "a shape still held survives";
	EXPECT_EQ(shape->GetReferenceCount(), 1);
	delete assigned;
	EXPECT_EQ(deletions, 1);
}

TEST(TVNO_CollisionInstance, CopyTransformTakesThePlacementAndTheOthersShape)
{
	s32 deletions = 0;
	CountedSphere* own = new CountedSphere(&deletions);
	CountedSphere* other = new CountedSphere(&deletions);
	TVNO_CollisionInstance target(own);
	TVNO_CollisionInstance source(other);
	Place(source);

	target.CopyTransform(source);
	// The target was the only holder of its own sphere, so replacing it deletes that sphere.
	EXPECT_EQ(deletions, 1);
	EXPECT_EQ(target.GetObject(), other);
	EXPECT_EQ(other->GetReferenceCount(), 2);
	EXPECT_EQ(target.GetRotation(), QuarterTurn());
	EXPECT_EQ(target.GetInverseRotation(), QuarterTurn().GetTranspose());
	EXPECT_EQ(target.GetPosition(), QC_Vector3f(4.0f, 5.0f, 6.0f));

	target.CopyTransform(source);
	EXPECT_EQ(other->GetReferenceCount(), 2) << "the same shape is not taken twice";
}

TEST(TVNO_CollisionInstance, SetTransformKeepsThePosition)
{
	TVNO_CollisionInstance instance;
	instance.SetPosition(QC_Vector3f(1.0f, 2.0f, 3.0f));
	const QC_Matrix33 turn = QC_Matrix33::XRotation(0.5f) * QC_Matrix33::YRotation(-1.0f);
	instance.SetTransform(turn);
	EXPECT_EQ(instance.GetRotation(), turn);
	// For a pure rotation the transpose is the inverse.
	EXPECT_EQ(instance.GetInverseRotation(), turn.GetTranspose());
	EXPECT_EQ(instance.GetPosition(), QC_Vector3f(1.0f, 2.0f, 3.0f));
}

TEST(TVNO_CollisionInstance, EveryQueryWithoutAShapeAnswersFalseAndLeavesItsOutputs)
{
	const TVNO_CollisionInstance instance;
	const QC_Vector3f start(0.0f, 0.0f, 0.0f);
	const QC_Vector3f end(10.0f, 0.0f, 0.0f);
	// The outputs start with distinct values, so a query that writes to them despite answering
	// false is noticed.
	QC_Vector3f hit(1.0f, 2.0f, 3.0f);
	QC_Vector3f normal(4.0f, 5.0f, 6.0f);
	u32 material = 99;
	EXPECT_FALSE(instance.IntersectRay(start, end, hit, normal, material));
	EXPECT_FALSE(instance.IntersectRayWithLength(start, end, 1.0f, hit, normal));
	EXPECT_FALSE(instance.IntersectSegment(start, end, hit, normal));
	EXPECT_FALSE(instance.IntersectSphere(start, end, 1.0f));
	EXPECT_FALSE(instance.ContainsPoint(start, end));
	EXPECT_EQ(hit, QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(normal, QC_Vector3f(4.0f, 5.0f, 6.0f));
	EXPECT_EQ(material, 99u);
	// Drawing without a shape must simply return.
	instance.DebugDraw();
}
