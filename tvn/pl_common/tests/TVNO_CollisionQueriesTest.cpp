// Every query of every collision shape, placed in the world by a collision
// instance, against the answers of an independent reference
// (tools/fixtures/collision_reference.py), which also writes the terrain and
// the hierarchy description used here.
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_CollisionObject_BB.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_CollisionObject_Plane.h"
#include "TVNO_CollisionObject_Sphere.h"

#include "../../../framework/data/tests/DataTestSupport.h"
#include "Ice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	enum class ShapeKind
	{
		SPHERE,
		BB,
		AABB,
		PLANE,
		TERRAIN, // terrain.raw, 513 x 513 samples
		FLAT,    // 65 x 65 samples, all at height 10
		HIERARCHY, // collision_hierarchy.ice
	};

	// One shape of the table. Which fields count depends on the kind: a sphere reads position,
	// radius and material, a BB also needs the rotation and half extents, an AABB or plane reads
	// vector, position and material. The two height fields and the hierarchy take their data from
	// the fixture instead.
	struct ShapeDefinition
	{
		const char* myName;
		ShapeKind myKind;
		float myPosition[3]; // centre or point
		float myVector[3];   // half extents or normal
		float myRadius;
		u32 myMaterial;
		float myRotation[9];
	};

	// Where an instance puts its shape. Placement 0 has to leave points where they are, because
	// the query test then also asks the shape directly, with the same points and the same expected
	// answers.
	struct Placement
	{
		float myRotation[9];
		float myPosition[3];
	};

	// One start and end with the expected answer of each query. The points are in world space, as
	// they are handed to the placed instance; myShape and myPlacement are indices into locShapes
	// and locPlacements.
	struct QueryCase
	{
		const char* myLabel;
		s32 myShape;
		s32 myPlacement;
		float myStart[3];
		float myEnd[3];
		float myRadius;
		// Relative for large values: ExpectNear scales it by one plus the size of the expected
		// component.
		float myTolerance;
		// IntersectRay and IntersectSegment
		bool mySegmentHitFlag;
		float mySegmentHit[3];
		float mySegmentNormal[3];
		u32 mySegmentMaterial;
		// IntersectRayWithLength
		bool mySweepHitFlag;
		float mySweepHit[3];
		float mySweepNormal[3];
		u32 mySweepMaterial;
		bool myTouchFlag;    // IntersectSphere
		bool myContainsFlag; // ContainsPoint
	};

	// Bounds of a shape by itself, without a placement; myShape is an index into locShapes.
	struct BoundsCase
	{
		s32 myShape;
		float myRadius;
		float myHalfExtents[3];
		float myCenter[3];
		float myCenterOffset[3];
	};

#include "collision_cases.inc"

	// Taking the array by reference keeps its length in the type, so an array of another length
	// doesn't compile.
	QC_Vector3f Vector(const float (&aValues)[3]) { return QC_Vector3f(aValues[0], aValues[1], aValues[2]); }

	QC_Matrix33 Matrix(const float (&aValues)[9])
	{
		return QC_Matrix33(aValues[0], aValues[1], aValues[2], aValues[3], aValues[4], aValues[5], aValues[6], aValues[7], aValues[8]);
	}

	void ExpectNear(const QC_Vector3f& anActual, const float (&anExpected)[3], float aTolerance, const std::string& aWhat)
	{
		const float actual[3] = {anActual.x, anActual.y, anActual.z};
		// Near zero the tolerance is absolute, further out it grows with the value: 1e-6 stays
		// 1e-6 at 0 but becomes about 0.0015 at 1536, where a float can't hold a finer fixed
		// tolerance.
		for (s32 i = 0; i < 3; ++i)
			EXPECT_NEAR(actual[i], anExpected[i], aTolerance * (1.0f + std::fabs(anExpected[i]))) << aWhat << ", component " << i;
	}

	std::vector<u16> ReadTerrain()
	{
		std::vector<u16> samples(513 * 513);
		std::ifstream file(std::string(TVN_COLLISION_FIXTURES) + "/terrain.raw", std::ios::binary);
		for (u16& sample : samples)
		{
			// Zeroed for each sample, so that a short file gives zeros and not the bytes of the
			// sample before.
			unsigned char bytes[2] = {};
			file.read(reinterpret_cast<char*>(bytes), 2);
			// The low byte comes first whatever the machine's own order: bytes 0x00, 0x14 give
			// 0x1400 = 5120, which is height 10 at 512 steps per unit.
			sample = u16(bytes[0] | (bytes[1] << 8));
		}
		// Reading exactly 513 * 513 * 2 bytes leaves the stream good; a missing or short file
		// makes a read fail, and the state stays failed until here.
		EXPECT_TRUE(file.good()) << "terrain.raw";
		return samples;
	}

	// Holds one object for each row of locShapes, in the same order, so that a case's shape index
	// fits both. The height fields are built on the sample vectors in place, so these must not be
	// resized, and the destructor releases the shapes before the vectors go.
	class TVNO_CollisionQueries : public testing::Test
	{
	protected:
		TVNO_CollisionQueries()
			: myTerrain(ReadTerrain())
			, myFlat(65 * 65, u16(5120))
			, myData(nullptr)
		{
			{
				// The inner block ends the stay in the fixture folder as soon as the relative name
				// has been opened.
				DataTest::WorkingFolder folder(TVN_COLLISION_FIXTURES);
				myData = Ice::Create("collision_hierarchy.ice");
			}
			EXPECT_NE(myData, nullptr) << myLog.Joined();
			for (const ShapeDefinition& definition : locShapes)
			{
				TVNO_CollisionObject* shape = Make(definition);
				// The fixture's own reference, given back in the destructor, keeps the shape alive
				// from one case to the next.
				shape->AddReference();
				myShapes.push_back(shape);
			}
		}
		~TVNO_CollisionQueries() override
		{
			for (TVNO_CollisionObject* shape : myShapes)
				shape->Release();
			Ice::Delete(myData);
		}

		TVNO_CollisionObject* Make(const ShapeDefinition& aDefinition)
		{
			const QC_Vector3f position = Vector(aDefinition.myPosition);
			const QC_Vector3f vector = Vector(aDefinition.myVector);
			switch (aDefinition.myKind)
			{
			case ShapeKind::SPHERE:
				return new TVNO_CollisionObject_Sphere(position, aDefinition.myRadius, aDefinition.myMaterial);
			case ShapeKind::BB:
				return new TVNO_CollisionObject_BB(position, Matrix(aDefinition.myRotation), vector.x, vector.y, vector.z, aDefinition.myMaterial);
			case ShapeKind::AABB:
				// This constructor and the plane's take the vector before the position, the other
				// way round from the sphere and BB. Both are QC_Vector3f, so a swap would compile.
				return new TVNO_CollisionObject_AABB(vector, position, aDefinition.myMaterial);
			case ShapeKind::PLANE:
				return new TVNO_CollisionObject_Plane(vector, position, aDefinition.myMaterial);
			case ShapeKind::TERRAIN:
				// 512 cells of 3 units make the 1536 across; the flat field below has 64 cells and
				// 192 units.
				return new TVNO_CollisionObject_Heightfield(myTerrain.data(), 513, 513, 1536.0f, 1536.0f);
			case ShapeKind::FLAT:
				return new TVNO_CollisionObject_Heightfield(myFlat.data(), 65, 65, 192.0f, 192.0f);
			case ShapeKind::HIERARCHY:
				// Leaves the switch for the return below it, which builds the hierarchy from the
				// loaded description.
				break;
			}
			return TVNO_CollisionObject_Hierarchy::Create(myData);
		}

		LogCapture myLog;
		std::vector<u16> myTerrain;
		std::vector<u16> myFlat;
		Ice* myData;
		std::vector<TVNO_CollisionObject*> myShapes;
	};
}

TEST_F(TVNO_CollisionQueries, EveryShapeAnswersAsTheReferenceThroughAPlacedInstance)
{
	// What a miss must leave in the out-parameters.
	const QC_Vector3f untouched(-123.0f, 456.0f, -789.0f);
	const u32 untouchedMaterial = 0xDEADBEEFu;
	for (const QueryCase& c : locQueryCases)
	{
		const std::string what = std::string(locShapes[c.myShape].myName) + ": " + c.myLabel + " (placement " + std::to_string(c.myPlacement) + ")";
		// A new instance for each case, so no transform is carried over from the one before.
		TVNO_CollisionInstance instance;
		instance.SetObject(myShapes[c.myShape]);
		instance.SetTransform(Matrix(locPlacements[c.myPlacement].myRotation));
		instance.GetPosition() = Vector(locPlacements[c.myPlacement].myPosition);
		const QC_Vector3f start = Vector(c.myStart);
		const QC_Vector3f end = Vector(c.myEnd);

		// A query's answer against the reference: the hit and the normal when
		// both hit, the out-parameters untouched on a miss.
		auto expectAnswer = [&](const char* aQuery, bool aFlag, bool anExpectedFlag, const QC_Vector3f& aHit, const QC_Vector3f& aNormal,
								const float(&anExpectedHit)[3], const float(&anExpectedNormal)[3]) {
			EXPECT_EQ(aFlag, anExpectedFlag) << what << ", " << aQuery;
			// When the flags differ, the line above has already failed. An unexpected hit is then
			// not compared, as the reference has no point for it.
			if (aFlag && anExpectedFlag)
			{
				ExpectNear(aHit, anExpectedHit, c.myTolerance, what + ", " + aQuery + " hit");
				ExpectNear(aNormal, anExpectedNormal, c.myTolerance, what + ", " + aQuery + " normal");
			}
			else if (!aFlag)
			{
				EXPECT_EQ(aHit, untouched) << what << ", " << aQuery;
				EXPECT_EQ(aNormal, untouched) << what << ", " << aQuery;
			}
		};

		QC_Vector3f hit = untouched;
		QC_Vector3f normal = untouched;
		u32 material = untouchedMaterial;
		const bool rayFlag = instance.IntersectRay(start, end, hit, normal, material);
		expectAnswer("ray", rayFlag, c.mySegmentHitFlag, hit, normal, c.mySegmentHit, c.mySegmentNormal);
		if (rayFlag && c.mySegmentHitFlag)
		{
			EXPECT_EQ(material, c.mySegmentMaterial) << what;
		}
		else if (!rayFlag)
		{
			EXPECT_EQ(material, untouchedMaterial) << what;
		}

		// Set back before each query; otherwise the hit of the last query would look like a value
		// written on a miss.
		hit = untouched;
		normal = untouched;
		const bool segmentFlag = instance.IntersectSegment(start, end, hit, normal);
		expectAnswer("segment", segmentFlag, c.mySegmentHitFlag, hit, normal, c.mySegmentHit, c.mySegmentNormal);

		hit = untouched;
		normal = untouched;
		const bool sweepFlag = instance.IntersectRayWithLength(start, end, c.myRadius, hit, normal);
		expectAnswer("sweep", sweepFlag, c.mySweepHitFlag, hit, normal, c.mySweepHit, c.mySweepNormal);

		EXPECT_EQ(instance.IntersectSphere(start, end, c.myRadius), c.myTouchFlag) << what;
		EXPECT_EQ(instance.ContainsPoint(start, end), c.myContainsFlag) << what;

		// The sweep with material is the shape's own (the instance has none).
		if (c.myPlacement == 0)
		{
			hit = untouched;
			normal = untouched;
			material = untouchedMaterial;
			// The expected hit is in world space while the shape works in its own, so the two can
			// be compared only under placement 0.
			const bool materialFlag = myShapes[c.myShape]->IntersectSphereSweepWithMaterial(start, end, c.myRadius, hit, normal, material);
			EXPECT_EQ(materialFlag, c.mySweepHitFlag) << what;
			if (materialFlag && c.mySweepHitFlag)
			{
				ExpectNear(hit, c.mySweepHit, c.myTolerance, what + ", sweep with material");
				EXPECT_EQ(material, c.mySweepMaterial) << what;
			}
			else if (!materialFlag)
			{
				EXPECT_EQ(material, untouchedMaterial) << what;
			}
		}
	}
}

TEST_F(TVNO_CollisionQueries, EveryShapeHasTheReferenceBounds)
{
	for (const BoundsCase& c : locBoundsCases)
	{
		const TVNO_CollisionObject* shape = myShapes[c.myShape];
		const std::string what = locShapes[c.myShape].myName;
		const float tolerance = 1e-6f;
		// Scaled in the same way as the vector components in ExpectNear.
		EXPECT_NEAR(shape->GetRadius(), c.myRadius, tolerance * (1.0f + c.myRadius)) << what;
		ExpectNear(shape->GetHalfExtents(), c.myHalfExtents, tolerance, what + ", half extents");
		ExpectNear(shape->GetCenter(), c.myCenter, tolerance, what + ", centre");
		ExpectNear(shape->GetCenterOffset(), c.myCenterOffset, tolerance, what + ", centre offset");
	}
}
