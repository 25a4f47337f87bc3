// The physics data reader over IFF images written by
// tools/fixtures/make_physics_iff.py: every chunk, bad payloads skipped
// whole, images cut at every byte, and the shape buffers released.
#include "Ice.h"
#include "LogCapture.h"
#include "QC_IffChunk.h"
#include "TV3D_PhysicsData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	// Reads the whole file into memory. A file that cannot be opened gives an empty vector, not an
	// error, so a caller has to check for that itself.
	std::vector<u8> locImage(const char* aName)
	{
		// Binary mode keeps every byte as written; a text mode that translates line ends would
		// change the payloads and the chunk lengths.
		std::ifstream file(std::string(TVN_PHYSICS_IFF_FIXTURES) + "/" + aName, std::ios::binary);
		return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}

	// Read must return true for damaged images too, since the bad and cut images also come through
	// here. What was lost shows only in the log and in the records. Callers may pass a temporary
	// image, so the returned data has to hold its own copies.
	TV3D_PhysicsData locRead(const std::vector<u8>& anImage)
	{
		TV3D_PhysicsData data;
		EXPECT_TRUE(data.Read(OpenIffFromMemory(anImage.data(), u32(anImage.size()))));
		return data;
	}

	// The three checks are EXPECTs, so one wrong component does not hide the others. A failure is
	// reported at the line in here, not at the caller's.
	void locExpectVector(const QC_Vector3f& aVector, f32 anX, f32 aY, f32 aZ)
	{
		EXPECT_FLOAT_EQ(aVector.x, anX);
		EXPECT_FLOAT_EQ(aVector.y, aY);
		EXPECT_FLOAT_EQ(aVector.z, aZ);
	}
}

TEST(TV3D_PhysicsData, AnImageOfEveryChunkFillsEveryRecord)
{
	LogCapture log;
	const std::vector<u8> image = locImage("full.iff");
	// Without this stop, a missing fixture would show up as a long row of wrong field values.
	ASSERT_FALSE(image.empty());
	const TV3D_PhysicsData data = locRead(image);
	EXPECT_EQ(data.myRepresentation, 4u);
	ASSERT_EQ(data.myRigidBodies.size(), 2u) << log.Joined();
	const TV3D_PhysicsData::Body& hull = data.myRigidBodies[0];
	EXPECT_EQ(hull.myFlags, 3u);
	EXPECT_EQ(hull.myName, "hull");
	EXPECT_FLOAT_EQ(hull.myWeight, 800.0f);
	locExpectVector(hull.myCentreOfGravity, 0.0f, 0.5f, 0.0f);
	EXPECT_FLOAT_EQ(hull.myFriction, 0.25f);
	EXPECT_FLOAT_EQ(hull.myElasticity, 0.5f);
	EXPECT_EQ(hull.myInteractionLayer, 1);
	EXPECT_EQ(hull.myWaterDepth, 3);
	EXPECT_EQ(hull.myMaxVsUnitCollisions, 4u);
	EXPECT_FLOAT_EQ(hull.myTouchOfDeathTime, 2.5f);
	locExpectVector(hull.myRootPosition, 1.0f, 2.0f, 3.0f);
	// The element before the first body is dropped; odd payloads keep the
	// chunks after them in step.
	ASSERT_EQ(hull.myElements.size(), 2u);
	const TV3D_PhysicsData::Element& box = hull.myElements[0];
	EXPECT_EQ(box.myType, TV3D_PhysicsData::ELEMENT_BOX);
	EXPECT_EQ(box.myFlags, TV3D_PhysicsData::ELEMENT_PHYSICAL | TV3D_PhysicsData::ELEMENT_PATHING_HULL);
	EXPECT_FALSE(box.myNoPhysicsFlag);
	locExpectVector(box.myPosition, 0.5f, 1.0f, 1.5f);
	locExpectVector(box.myHeadingPitchBank, 0.1f, 0.2f, 0.3f);
	locExpectVector(box.myHalfExtents, 2.0f, 1.0f, 0.5f);
	EXPECT_EQ(box.myBlockingMask, 0xFFFFFFFFu);
	EXPECT_EQ(box.myMaterial, "metal");
	EXPECT_EQ(hull.myElements[1].myType, TV3D_PhysicsData::ELEMENT_CONVEX);
	EXPECT_TRUE(hull.myElements[1].myNoPhysicsFlag);
	EXPECT_EQ(hull.myElements[1].myBlockingMask, 5u);
	EXPECT_TRUE(hull.myElements[1].myVertices.empty());
	// The box alone carries the body here: it has ELEMENT_PHYSICAL, while the convex element has
	// its no-physics flag set.
	EXPECT_TRUE(hull.HasPhysicalElement());
	ASSERT_EQ(hull.myEvents.size(), 2u);
	// Both events hold the same values up to the type. They differ only in the extra value after
	// it, which reads as 0 when the payload is too short to hold one; the event itself is kept.
	for (const TV3D_PhysicsData::Event& event : hull.myEvents)
	{
		EXPECT_EQ(event.myCount, 3);
		EXPECT_FLOAT_EQ(event.myDelay, 0.5f);
		EXPECT_FLOAT_EQ(event.myRadius, 10.0f);
		EXPECT_EQ(event.mySoundFile, "debris_metal");
		EXPECT_EQ(event.myTriggerState, "HUR2");
		EXPECT_FLOAT_EQ(event.myStrength, 2.0f);
		EXPECT_EQ(event.myType, 1);
	}
	EXPECT_EQ(hull.myEvents[0].myExtraValue, 9u);
	EXPECT_EQ(hull.myEvents[1].myExtraValue, 0u) << "the payload ends after the type";
	// The one-character "X" is kept when it comes from a STAT chunk, whereas ReadFromIce drops
	// names that are not four characters long.
	EXPECT_EQ(hull.myStates, (std::vector<std::string>{"HUR1", "BURN", "X"}));
	EXPECT_EQ(hull.myWreckState, "WRK1");
	EXPECT_EQ(hull.myMeshBone, "hull");
	ASSERT_NE(hull.myHull, nullptr);
	EXPECT_EQ(hull.myHull->myKey, 77u);
	// The translation lies in row 3 of the transform, so the last column has to read 0 in the
	// upper rows and 1 in row 3.
	EXPECT_FLOAT_EQ(hull.myHull->myTransform[3][0], 4.0f);
	EXPECT_FLOAT_EQ(hull.myHull->myTransform[3][2], 6.0f);
	EXPECT_FLOAT_EQ(hull.myHull->myTransform[3][3], 1.0f);
	EXPECT_FLOAT_EQ(hull.myHull->myTransform[0][3], 0.0f);
	ASSERT_EQ(hull.myHull->myVertices.size(), 4u);
	locExpectVector(hull.myHull->myVertices[3], 0.0f, 0.0f, 1.0f);
	ASSERT_EQ(hull.myHull->myTriangles.size(), 2u);
	EXPECT_EQ(hull.myHull->myTriangles[1], (std::array<u32, 3>{1, 2, 3}));
	ASSERT_EQ(hull.myHull->myPlanes.size(), 2u);
	EXPECT_FLOAT_EQ(hull.myHull->myPlanes[1][3], 0.5f);
	// A null pointer means that the body has no such chunk, so the pointer is tested before the
	// bytes are compared.
	ASSERT_NE(hull.myMoppCode, nullptr);
	EXPECT_EQ(*hull.myMoppCode, (std::vector<u8>{1, 2, 3, 4, 5}));
	ASSERT_EQ(hull.myPfanRecords.size(), 1u);
	// The expected numbers equal each field's place in the record, counted from one: the third
	// vector takes 7 to 9, the sixth value is 15 and the second word 17. A field read out of place
	// gives a wrong number.
	locExpectVector(hull.myPfanRecords[0].myVectors[2], 7.0f, 8.0f, 9.0f);
	EXPECT_FLOAT_EQ(hull.myPfanRecords[0].myValues[5], 15.0f);
	EXPECT_EQ(hull.myPfanRecords[0].myWords[1], 17u);
	EXPECT_EQ(log.CountContaining("Unknown chunk (ID_XTRA) in IFF data."), 1) << log.Joined();

	const TV3D_PhysicsData::Body& mast = data.myRigidBodies[1];
	EXPECT_EQ(mast.myName, "mast");
	EXPECT_TRUE(mast.myElements.empty());
	// The first body's hull and code must not carry over to a body that brings none.
	EXPECT_EQ(mast.myHull, nullptr);
	EXPECT_EQ(mast.myMoppCode, nullptr);
	ASSERT_EQ(data.myExplosions.size(), 1u);
	const TV3D_PhysicsData::Explosion& explosion = data.myExplosions[0];
	EXPECT_FLOAT_EQ(explosion.myDelay, 0.1f);
	// The high and low bounds differ, so reading them in the wrong order would be noticed.
	EXPECT_FLOAT_EQ(explosion.myDelayRandomHigh, 0.3f);
	EXPECT_FLOAT_EQ(explosion.myDelayRandomLow, 0.2f);
	EXPECT_FLOAT_EQ(explosion.myProbability, 0.75f);
	EXPECT_EQ(explosion.myBone, "b01");
	EXPECT_EQ(explosion.myState, "DEAD");
	EXPECT_EQ(explosion.mySoundFile, "boom");
	ASSERT_EQ(data.myJoints.size(), 2u);
	EXPECT_EQ(data.myJoints[0].myType, 0);
	EXPECT_EQ(data.myJoints[0].myBody1, "hull");
	EXPECT_EQ(data.myJoints[0].myBody2, "mast");
	EXPECT_FLOAT_EQ(data.myJoints[0].myBreakThreshold, 150.0f);
	locExpectVector(data.myJoints[0].myPosition, 0.0f, 1.0f, 0.0f);
	EXPECT_FLOAT_EQ(data.myJoints[0].myFurther[0], 7.0f);
	EXPECT_FLOAT_EQ(data.myJoints[0].myFurther[1], 8.0f);
	EXPECT_EQ(data.myJoints[1].myType, 1);
	EXPECT_FLOAT_EQ(data.myJoints[1].myFurther[0], 0.0f) << "the payload ends after the axis";
	EXPECT_EQ(data.myRagdolls.size(), 2u);

	// The shapes' buffers go; everything else stays.
	TV3D_PhysicsData released = locRead(image);
	// After this call the two shape pointers are null even for a body that had shapes, so later
	// code has to test them again.
	released.ReleaseShapeData();
	EXPECT_EQ(released.myRigidBodies[0].myHull, nullptr);
	EXPECT_EQ(released.myRigidBodies[0].myMoppCode, nullptr);
	EXPECT_EQ(released.myRigidBodies[0].myElements.size(), 2u);
	EXPECT_EQ(released.myRigidBodies[0].myPfanRecords.size(), 1u);
}

TEST(TV3D_PhysicsData, ABadChunkIsLoggedAndSkippedWhole)
{
	LogCapture log;
	const TV3D_PhysicsData data = locRead(locImage("bad.iff"));
	ASSERT_EQ(data.myRigidBodies.size(), 1u) << "a cut BODY starts no body";
	const TV3D_PhysicsData::Body& hull = data.myRigidBodies[0];
	EXPECT_EQ(hull.myMoppCode, nullptr) << "its count passes the payload";
	// With n vertices the valid indices are 0 to n - 1. One index equal to n drops the whole hull,
	// not just its triangle.
	EXPECT_EQ(hull.myHull, nullptr) << "an index at the vertex count";
	EXPECT_TRUE(hull.myEvents.empty());
	EXPECT_TRUE(hull.myStates.empty()) << "no state of a chunk with a string without its NUL";
	// Only the good element after them.
	ASSERT_EQ(hull.myElements.size(), 1u);
	// This element follows the bad chunks, so reading it correctly shows that the reader skipped
	// each by its full length.
	EXPECT_EQ(hull.myElements[0].myType, TV3D_PhysicsData::ELEMENT_SPHERE);
	EXPECT_EQ(hull.myElements[0].myMaterial, "stone");
	// Exactly one line per id: a reader that lost its step would log further chunks or miss some
	// of these.
	for (const char* id : {"MOPP", "HULL", "ELEM", "EVNT", "BODY", "STAT"})
		EXPECT_EQ(log.CountContaining(std::string("Bad chunk (ID_") + id + ") in IFF data, skipped."), 1) << id << "\n"
																										<< log.Joined();
}

TEST(TV3D_PhysicsData, AnImageCutAnywhereIsReadUpToTheCut)
{
	LogCapture log;
	// The fixture cut inside its hull: what lies before the cut is read.
	const TV3D_PhysicsData cut = locRead(locImage("cut.iff"));
	ASSERT_EQ(cut.myRigidBodies.size(), 1u);
	EXPECT_EQ(cut.myRigidBodies[0].myStates.size(), 3u);
	// A hull cut in the middle stays null and is never left half filled.
	EXPECT_EQ(cut.myRigidBodies[0].myHull, nullptr);
	// Every length of the whole image, its FORM size fitted: never more
	// bodies or elements than the whole holds.
	const std::vector<u8> image = locImage("full.iff");
	// The first 8 bytes are the FORM id and its size, so the shortest cut leaves a size of 0 and
	// the subtraction below cannot wrap.
	for (size_t length = 8; length < image.size(); ++length)
	{
		// The copy is exactly as long as the cut, so reading too far leaves the buffer and does
		// not quietly find the rest of the full image.
		std::vector<u8> part(image.begin(), image.begin() + std::ptrdiff_t(length));
		const u32 size = u32(length - 8);
		// IFF sizes are big-endian, highest byte first at offset 4. A length of 300 gives a size
		// of 292, written as 0, 0, 1, 36.
		for (s32 i = 0; i < 4; ++i)
			part[size_t(4 + i)] = u8(size >> (24 - 8 * i));
		const TV3D_PhysicsData data = locRead(part);
		// Only upper bounds are checked, because the number of records depends on where the cut
		// falls.
		ASSERT_LE(data.myRigidBodies.size(), 2u) << length;
		if (!data.myRigidBodies.empty())
			EXPECT_LE(data.myRigidBodies[0].myElements.size(), 2u) << length;
	}
}

TEST(TV3D_PhysicsData, ADataFileGivesTheElementFlagsStatesAndJointTypesByName)
{
	LogCapture log;
	Ice* root = Ice::Create((std::string(TVN_PHYSICS_TEST_FIXTURES) + "/element_flags.ice").c_str());
	ASSERT_NE(root, nullptr) << log.Joined();
	TV3D_PhysicsData data;
	EXPECT_TRUE(data.ReadFromIce(root));
	// The tree is deleted before any check, so the data must not point into it.
	Ice::Delete(root);
	ASSERT_EQ(data.myRigidBodies.size(), 1u);
	const TV3D_PhysicsData::Body& body = data.myRigidBodies[0];
	EXPECT_EQ(body.myStates, (std::vector<std::string>{"HUR1"})) << "a name of other than four characters is dropped";
	ASSERT_EQ(body.myElements.size(), 2u);
	const TV3D_PhysicsData::Element& hull = body.myElements[0];
	EXPECT_EQ(hull.myFlags, TV3D_PhysicsData::ELEMENT_PATHING_HULL | TV3D_PhysicsData::ELEMENT_FENCE | TV3D_PhysicsData::ELEMENT_AIM_TARGET)
		<< "a pathing hull without collisions is not physical";
	EXPECT_TRUE(hull.myNoPhysicsFlag);
	// All bits but bit 1 are set: 0xFFFFFFFD.
	EXPECT_EQ(hull.myBlockingMask, ~2u);
	EXPECT_EQ(hull.myMaterial, "metal");
	const TV3D_PhysicsData::Element& box = body.myElements[1];
	EXPECT_EQ(box.myFlags, TV3D_PhysicsData::ELEMENT_PHYSICAL | TV3D_PhysicsData::ELEMENT_CUTTING);
	EXPECT_EQ(box.myBlockingMask, 0u);
	ASSERT_EQ(data.myJoints.size(), 2u) << "another name is no joint";
	// The joint names give the same type numbers, 0 and 1, as the joints of the binary image.
	EXPECT_EQ(data.myJoints[0].myType, 0);
	EXPECT_EQ(data.myJoints[1].myType, 1);
}
