// Placed ground-height objects against the answers of an independent
// reference (tools/fixtures/ground_reference.py, which also writes the ground
// models), and the sharing, loading and bookkeeping of their meshes.
#include "TVNO_GetYObject.h"

#include "QC_Ascii.h"
#include "QC_Matrix44.h"
#include "TVNO_GetYObjectShared.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
	// One placed model. The flag decides which rotation counts: myAngles when set, otherwise
	// myRotation. myModel is an index into locModelFiles.
	struct PlacementCase
	{
		s32 myModel;
		bool myAnglesFlag;
		QC_Vector3f myAngles;
		// Row by row: element (row, column) is at row * 3 + column.
		float myRotation[9];
		QC_Vector3f myPosition;
	};

	// Expected world bounds, matched to the placements by position: entry i belongs to placement
	// i, so both tables must keep the same order.
	struct BoundsCase
	{
		QC_Vector3f myMin;
		QC_Vector3f myMax;
		float myRadius;
	};

	// A height query at a point. myHeight and myNormal are read only when myHitFlag is set.
	struct HeightCase
	{
		const char* myLabel;
		s32 myPlacement;
		QC_Vector3f myPoint;
		bool myHitFlag;
		float myHeight;
		QC_Vector3f myNormal;
	};

	// A segment query from start to end. myHit is read only for a hit; on a miss the test expects
	// the output to be left as it was.
	struct SegmentCase
	{
		const char* myLabel;
		s32 myPlacement;
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		bool myHitFlag;
		QC_Vector3f myHit;
	};

#include "ground_cases.inc"

	std::string ModelPath(const char* aName)
	{
		return std::string(TVN_GROUND_FIXTURES) + "/" + aName;
	}

	TVNO_GetYObject* Place(const PlacementCase& aCase)
	{
		const std::string path = ModelPath(locModelFiles[aCase.myModel]);
		if (aCase.myAnglesFlag)
			return TVNO_GetYObject::CreateInstanceFromAngles(aCase.myAngles.x, aCase.myAngles.y, aCase.myAngles.z, path.c_str(), aCase.myPosition);
		// Rotation goes into the upper 3 x 3 and position into row 3, the layout for row vectors.
		// The fourth column keeps what the constructor gave it.
		QC_Matrix44 transform;
		for (s32 row = 0; row < 3; ++row)
		{
			for (s32 column = 0; column < 3; ++column)
				transform.m[row][column] = aCase.myRotation[row * 3 + column];
		}
		transform.m[3][0] = aCase.myPosition.x;
		transform.m[3][1] = aCase.myPosition.y;
		transform.m[3][2] = aCase.myPosition.z;
		return TVNO_GetYObject::CreateInstance(transform, path.c_str());
	}

	// The caller owns the object and must hand it to DeleteInstance, or its mesh stays cached and
	// upsets later tests that expect it gone.
	TVNO_GetYObject* PlaceAtOrigin(const char* aName)
	{
		return TVNO_GetYObject::CreateInstance(QC_Matrix44(), ModelPath(aName).c_str());
	}

	void ExpectNear(const QC_Vector3f& anActual, const QC_Vector3f& anExpected, float aTolerance, const char* aLabel)
	{
		EXPECT_NEAR(anActual.x, anExpected.x, aTolerance) << aLabel;
		EXPECT_NEAR(anActual.y, anExpected.y, aTolerance) << aLabel;
		EXPECT_NEAR(anActual.z, anExpected.z, aTolerance) << aLabel;
	}

	// All placements of the reference, deleted together.
	class Placements
	{
	public:
		// A failed placement is still stored, as null, so that indices keep matching
		// locPlacements. ASSERT cannot be used in a constructor, hence EXPECT here and the
		// HasFailure check in each test.
		Placements()
		{
			for (const PlacementCase& placement : locPlacements)
			{
				myObjects.push_back(Place(placement));
				EXPECT_NE(myObjects.back(), nullptr) << locModelFiles[placement.myModel];
			}
		}
		~Placements()
		{
			for (TVNO_GetYObject* object : myObjects)
				TVNO_GetYObject::DeleteInstance(object);
		}
		const TVNO_GetYObject& operator[](s32 anIndex) const { return *myObjects[size_t(anIndex)]; }

	private:
		std::vector<TVNO_GetYObject*> myObjects;
	};

	// World coordinates of the placements reach 400: a few float steps.
	const float locTolerance = 2e-4f;
}

TEST(TVNO_GetYObject, BoundsHoldTheModelUnrotatedAndRotatedWithHalfTheirDiagonalAsRadius)
{
	const Placements objects;
	// Stops before operator[] would dereference a placement that failed to load.
	ASSERT_FALSE(HasFailure());
	for (size_t i = 0; i < std::size(locBounds); ++i)
	{
		const TVNO_GetYObject& object = objects[s32(i)];
		const BoundsCase& expected = locBounds[i];
		ExpectNear(object.GetWorldMin(), expected.myMin, locTolerance, locModelFiles[locPlacements[i].myModel]);
		ExpectNear(object.GetWorldMax(), expected.myMax, locTolerance, locModelFiles[locPlacements[i].myModel]);
		EXPECT_NEAR(object.GetRadius(), expected.myRadius, locTolerance);
		EXPECT_FLOAT_EQ(object.GetRadius2(), object.GetRadius() * object.GetRadius());
		// The unrotated model, placed without its rotation, lies inside.
		const QC_Vector3f low = object.GetPosition() + object.GetLocalMin();
		const QC_Vector3f high = object.GetPosition() + object.GetLocalMax();
		// Only x and z are compared, the axes of the ground plane. The bounds must therefore cover
		// the footprint both with and without the rotation.
		EXPECT_TRUE(object.GetWorldMin().x <= low.x && object.GetWorldMin().z <= low.z && object.GetWorldMax().x >= high.x && object.GetWorldMax().z >= high.z);
	}
}

TEST(TVNO_GetYObject, HeightsAndNormalsAgreeWithTheReference)
{
	const Placements objects;
	ASSERT_FALSE(HasFailure());
	for (const HeightCase& c : locHeights)
	{
		const TVNO_GetYObject& object = objects[c.myPlacement];
		float height = -1.0f;
		ASSERT_EQ(object.GetY(c.myPoint, height), c.myHitFlag) << c.myLabel;
		float heightWithNormal = -1.0f;
		QC_Vector3f normal;
		// Both queries must agree on hit or miss, and below on exactly the same height, not merely
		// within the tolerance.
		ASSERT_EQ(object.GetYAndNormal(c.myPoint, heightWithNormal, normal), c.myHitFlag) << c.myLabel;
		if (!c.myHitFlag)
			continue;
		EXPECT_NEAR(height, c.myHeight, locTolerance) << c.myLabel;
		EXPECT_EQ(heightWithNormal, height) << c.myLabel;
		ExpectNear(normal, c.myNormal, 1e-5f, c.myLabel);
	}
}

TEST(TVNO_GetYObject, SegmentHitsAgreeWithTheReference)
{
	const Placements objects;
	ASSERT_FALSE(HasFailure());
	for (const SegmentCase& c : locSegments)
	{
		// A value the query would have to overwrite, so that the miss branch can show the output
		// was not touched.
		QC_Vector3f hit(-1.0f, -1.0f, -1.0f);
		ASSERT_EQ(objects[c.myPlacement].IntersectSegment(c.myStart, c.myEnd, hit), c.myHitFlag) << c.myLabel;
		if (c.myHitFlag)
			ExpectNear(hit, c.myHit, locTolerance, c.myLabel);
		else
			EXPECT_EQ(hit, QC_Vector3f(-1.0f, -1.0f, -1.0f)) << c.myLabel;
	}
}

TEST(TVNO_GetYObject, ASegmentFromAFaceOfTheBoundsToInsideThemStillHitsTheSurface)
{
	// The ramp's bounds run from x = 0; the segment starts on that face and
	// ends inside the bounds, crossing the first section (y = 0.3 x) at x = 5.
	TVNO_GetYObject* ramp = PlaceAtOrigin("ramp.lwo");
	ASSERT_NE(ramp, nullptr);
	// The case rests on this: were the bounds to begin elsewhere, the segment would no longer
	// start on their face.
	ASSERT_EQ(ramp->GetLocalMin().x, 0.0f);
	QC_Vector3f hit;
	// The segment falls from y = 2 to 1 over 10 units, so y = 2 - 0.1 x. It meets y = 0.3 x where
	// 0.4 x = 2: x = 5, y = 1.5, with z constant at 0.5.
	ASSERT_TRUE(ramp->IntersectSegment(QC_Vector3f(0.0f, 2.0f, 0.5f), QC_Vector3f(10.0f, 1.0f, 0.5f), hit));
	ExpectNear(hit, QC_Vector3f(5.0f, 1.5f, 0.5f), 1e-5f, "the first section");
	TVNO_GetYObject::DeleteInstance(ramp);
}

TEST(TVNO_GetYObject, APointOnASideSharedByTwoTrianglesIsAnsweredByTheFirst)
{
	// The ramp's first two sections meet at x = 10 with different slopes;
	// triangle 1 (0, 3, 2) is the first that holds that side.
	TVNO_GetYObject* ramp = PlaceAtOrigin("ramp.lwo");
	ASSERT_NE(ramp, nullptr);
	float height = 0.0f;
	QC_Vector3f normal;
	// The point's own height of 50 has no part in the answer: the surface at x = 10 is 0.3 * 10 =
	// 3.
	ASSERT_TRUE(ramp->GetYAndNormal(QC_Vector3f(10.0f, 50.0f, 0.0f), height, normal));
	EXPECT_FLOAT_EQ(height, 3.0f);
	// A surface y = 0.3 x has the upward normal (-0.3, 1, 0); this is the same direction times 60,
	// brought to unit length.
	const QC_Vector3f firstSection = QC_Vector3f(-18.0f, 60.0f, 0.0f).GetNormalized();
	ExpectNear(normal, firstSection, 1e-6f, "the first section's slope");
	TVNO_GetYObject::DeleteInstance(ramp);
}

TEST(TVNO_GetYObject, AnglesOfZeroGiveTheIdentityRotation)
{
	TVNO_GetYObject* deck = TVNO_GetYObject::CreateInstanceFromAngles(0.0f, 0.0f, 0.0f, ModelPath("deck.lwo").c_str(), QC_Vector3f(1.0f, 2.0f, 3.0f));
	ASSERT_NE(deck, nullptr);
	// Exact equality holds because the sine of 0 is 0 and the cosine is 1, with no rounding.
	EXPECT_EQ(deck->GetRotation(), QC_Matrix33());
	EXPECT_EQ(deck->GetPosition(), QC_Vector3f(1.0f, 2.0f, 3.0f));
	TVNO_GetYObject::DeleteInstance(deck);
}

TEST(TVNO_GetYObject, ReleasingOrResettingDropsTheMeshAndLeavesNothingToHit)
{
	TVNO_GetYObject* deck = PlaceAtOrigin("deck.lwo");
	TVNO_GetYObject* other = PlaceAtOrigin("deck.lwo");
	ASSERT_NE(deck, nullptr);
	ASSERT_NE(other, nullptr);
	// This raw pointer outlives the deck's own reference. It stays valid only as long as the other
	// placement holds the mesh.
	TVNO_GetYObjectShared* shared = deck->GetShared();
	ASSERT_EQ(shared->GetReferenceCount(), 2);

	// Gives the object a range that is not empty, so that ResetInstance has something to clear.
	deck->SetCellRange(QM_GridCellRange{1, 2, 3, 4});
	deck->ReleaseShared();
	EXPECT_EQ(shared->GetReferenceCount(), 1);
	EXPECT_EQ(deck->GetShared(), nullptr);
	EXPECT_EQ(deck->GetSharedIndices(), nullptr);
	deck->ReleaseShared(); // nothing more to give back
	EXPECT_EQ(shared->GetReferenceCount(), 1);
	float height;
	QC_Vector3f hit;
	// Without a mesh, both queries must answer false instead of reading triangles through the null
	// shared pointer.
	EXPECT_FALSE(deck->GetY(QC_Vector3f(0.0f, 0.0f, 0.0f), height));
	EXPECT_FALSE(deck->IntersectSegment(QC_Vector3f(0.0f, 10.0f, 0.0f), QC_Vector3f(0.0f, -10.0f, 0.0f), hit));

	deck->ResetInstance();
	EXPECT_EQ(deck->GetCellRange(), QM_GridFrame::ourEmptyRange);
	EXPECT_EQ(deck->GetRotation(), QC_Matrix33());
	TVNO_GetYObject::DeleteInstance(deck);
	// Deleting an object that has already released its mesh must not give back a second reference;
	// the one left belongs to the other placement.
	EXPECT_EQ(shared->GetReferenceCount(), 1);

	// This drops the last reference and the mesh leaves the cache. From here the check goes by
	// path, since the shared pointer can no longer be relied on.
	other->ResetInstance();
	EXPECT_FALSE(TVNO_GetYObjectShared::IsCached(ModelPath("deck.lwo").c_str()));
	TVNO_GetYObject::DeleteInstance(other);
}

TEST(TVNO_GetYObjectShared, PlacementsOfOneFileShareOneMeshUntilTheLastIsDeleted)
{
	const std::string path = ModelPath("deck.lwo");
	std::string otherSpelling = path;
	// The same path with backslashes and upper-case letters, which the cache must treat as equal
	// to the first.
	for (char& character : otherSpelling)
		character = character == '/' ? '\\' : QC_UpperAscii(character);
	// The cache outlives single tests, so a placement left undeleted by an earlier one would show
	// here.
	ASSERT_FALSE(TVNO_GetYObjectShared::IsCached(path.c_str()));

	TVNO_GetYObject* first = TVNO_GetYObject::CreateInstanceFromAngles(0.0f, 0.0f, 0.0f, path.c_str(), QC_Vector3f(0.0f, 0.0f, 0.0f));
	// The first placement already holds the mesh, so the altered spelling is found in the cache. A
	// different angle and position still share it, as those belong to the placement.
	TVNO_GetYObject* second = TVNO_GetYObject::CreateInstanceFromAngles(1.0f, 0.0f, 0.0f, otherSpelling.c_str(), QC_Vector3f(5.0f, 0.0f, 5.0f));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->GetShared(), second->GetShared());
	EXPECT_EQ(first->GetShared()->GetReferenceCount(), 2);
	EXPECT_TRUE(TVNO_GetYObjectShared::IsCached(otherSpelling.c_str()));

	TVNO_GetYObject::DeleteInstance(first);
	EXPECT_EQ(second->GetShared()->GetReferenceCount(), 1);
	EXPECT_TRUE(TVNO_GetYObjectShared::IsCached(path.c_str()));
	TVNO_GetYObject::DeleteInstance(second);
	EXPECT_FALSE(TVNO_GetYObjectShared::IsCached(path.c_str()));
}

// A polygon of n corners gives n - 2 triangles, each starting at its first corner. The ramp's
// pentagon 4, 5, 7, 8, 6 becomes (4, 5, 7), (4, 7, 8), (4, 8, 6). With two quads before it, that
// makes 2 + 2 + 3 = 7 triangles or 21 indices.
TEST(TVNO_GetYObjectShared, PolygonsFanOutFromTheirFirstCornerAndShorterOnesAddNothing)
{
	const struct
	{
		const char* myFile;
		std::vector<u16> myIndices;
	} cases[] = {
		// A quad and a two-corner polygon.
		{"deck.lwo", {0, 1, 2, 0, 2, 3}},
		// Two quads and a pentagon.
		{"ramp.lwo", {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 8, 4, 8, 6}},
	};
	for (const auto& c : cases)
	{
		TVNO_GetYObject* object = PlaceAtOrigin(c.myFile);
		ASSERT_NE(object, nullptr) << c.myFile;
		// Must stop on a mismatch, because the next line reads as many indices as the expected
		// list has.
		ASSERT_EQ(size_t(object->GetTriangleCount()) * 3, c.myIndices.size()) << c.myFile;
		EXPECT_EQ(std::vector<u16>(object->GetSharedIndices(), object->GetSharedIndices() + c.myIndices.size()), c.myIndices) << c.myFile;
		TVNO_GetYObject::DeleteInstance(object);
	}
}

TEST(TVNO_GetYObjectShared, EachTriangleHasItsFootprintOnTheGround)
{
	// The deck's first triangle: (-10, -4), (-10, 4), (10, 4) on x-z.
	TVNO_GetYObjectShared* deck = TVNO_GetYObjectShared::Acquire(ModelPath("deck.lwo").c_str());
	ASSERT_NE(deck, nullptr);
	// Refers into the mesh's own storage, so it must not be used after the Release below.
	const TVNO_GetYObjectCell& cell = deck->GetCells()[0];
	// The centre is the mean of the corners: x = (-10 - 10 + 10) / 3, z = (-4 + 4 + 4) / 3.
	EXPECT_FLOAT_EQ(cell.myCentreX, -10.0f * 0.33333334f);
	EXPECT_FLOAT_EQ(cell.myCentreZ, 4.0f * 0.33333334f);
	// (10, 4) is the corner farthest from the centre (-3.33, 1.33): about 13.33 and 2.67 away,
	// squared and added 184.9. The other two give about 72.9 and 51.6.
	const float farX = 10.0f - cell.myCentreX;
	const float farZ = 4.0f - cell.myCentreZ;
	EXPECT_FLOAT_EQ(cell.myRadius2, farX * farX + farZ * farZ);
	EXPECT_EQ(cell.myMinX, -10.0f);
	EXPECT_EQ(cell.myMinZ, -4.0f);
	EXPECT_EQ(cell.myMaxX, 10.0f);
	EXPECT_EQ(cell.myMaxZ, 4.0f);
	TVNO_GetYObjectShared::Release(deck);
	EXPECT_FALSE(TVNO_GetYObjectShared::IsCached(ModelPath("deck.lwo").c_str()));
}

// A refused model must yield no object, one general failure line and no cache entry. The limit of
// 65536 points is what u16 indices can address, 0 to 65535.
TEST(TVNO_GetYObjectShared, ModelsThatGiveNoMeshPlaceNoObject)
{
	const struct
	{
		std::string myPath;
		const char* myReason; // logged before the failure, or empty
	} cases[] = {
		{ModelPath("missing.lwo"), ""},
		{ModelPath(locRefusedFiles[0]), "has 65537 points, more than 65536"},
		{ModelPath(locRefusedFiles[1]), "has no triangles"},
	};
	for (const auto& c : cases)
	{
		// A fresh capture for each model keeps the counts of one from including the lines of
		// another.
		const LogCapture errors(LogCapture::ERROR_TABLE);
		EXPECT_EQ(TVNO_GetYObject::CreateInstance(QC_Matrix44(), c.myPath.c_str()), nullptr) << c.myPath;
		EXPECT_EQ(errors.CountContaining("Failed to load object: " + c.myPath), 1) << c.myPath;
		if (*c.myReason)
		{
			EXPECT_EQ(errors.CountContaining(c.myReason), 1) << c.myPath;
		}
		EXPECT_FALSE(TVNO_GetYObjectShared::IsCached(c.myPath.c_str())) << c.myPath;
	}
}
