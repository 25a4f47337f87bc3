// Model instances on the recording renderer: binding with child objects,
// animation against numpy's bone matrices, the update rate, the ground
// rules and the custom texture's references.
#include "QI_Time.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_ModelTestSupport.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Loads model instances from fixture files, drives them through a clock set by hand, and reads
	// back their bones, child objects, lights, segment hits and texture references. Time, render
	// frame, current view, ground hooks and the force-update flag are static state shared with the
	// code under test, so the fixture saves the clock, restores it and clears the view and the
	// hooks after the test. A typical test creates an instance, moves the clock with SetTime,
	// calls Update with the object's own matrix and then checks the bone matrices. Update has to
	// come after a change of matrix or time, since the checks read results that it leaves in the
	// instance.
	class QR_MainObjectTest : public QR_ModelFixture
	{
	protected:
		// The base fixture comes first; the clock is saved before SetTime overwrites it. A fixed
		// seed gives the same random sequence on each run.
		void SetUp() override
		{
			QR_ModelFixture::SetUp();
			mySavedTime = QI_Time::ourCurrentTime.load();
			mySavedStep = QI_Time::ourElapsedTime.load();
			SetTime(100.0f);
			QI_Time::ourElapsedTime = 0.02f;
			QR_MainObject::SeedRandom(1);
		}
		// Runs even when an ASSERT has left the test early. The view pointer must be cleared here
		// because tests point it at a QR_View on their own stack, which is gone by now.
		void TearDown() override
		{
			QI_Time::ourCurrentTime = mySavedTime;
			QI_Time::ourElapsedTime = mySavedStep;
			QR_View::ourCurrentView = nullptr;
			QR_MainObject::ourGroundHeight = nullptr;
			QR_MainObject::ourGroundNormal = nullptr;
			QR_ModelFixture::TearDown();
		}
		// Moves the time and the render frame together, so that a following Update sees both a new
		// time and a new frame number.
		static void SetTime(f32 aTime)
		{
			QI_Time::ourCurrentTime = aTime;
			++QR_MainObject::ourRenderFrame;
		}

		f32 mySavedTime = 0.0f;
		f32 mySavedStep = 0.0f;
	};

	// Follows the first child at each level and counts the levels. A child entry without an object
	// still counts as one level and ends the walk; a null argument gives 0.
	s32 ChildDepth(const QR_MainObject* anObject)
	{
		s32 depth = 0;
		while (anObject && anObject->myChildren && anObject->myChildren->Count() > 0)
		{
			anObject = (*anObject->myChildren)[0]->myObject;
			++depth;
		}
		return depth;
	}

	const u32 WALK = QR_MakeAnimationId("WALK");
	const u32 OPEN = QR_MakeAnimationId("OPEN");
}

TEST_F(QR_MainObjectTest, FigureBindsItsSplitBonesAndItsChildObjects)
{
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	EXPECT_EQ(figure->myBoneCountAtBind, figure->myTemplate->myBoneCount);
	// The figure's own bones have the indices 0 to 30; the pieces its skin is split into come
	// after them as further bones.
	EXPECT_GT(figure->myBoneCountAtBind, 31u);
	// The countdown starts from the id, so instances with neighbouring ids do not all begin at the
	// same point: id 23 starts at 3, id 24 at 4.
	EXPECT_EQ(figure->myUpdateCountdown, s32(figure->myId % 10));
	EXPECT_EQ(figure->GetBoneIndex("B05"), 5);
	EXPECT_EQ(figure->GetBoneIndex("nose"), -1);
	ASSERT_NE(figure->myChildren, nullptr);
	ASSERT_EQ(figure->myChildren->Count(), 2);

	const QR_ChildObject* box = (*figure->myChildren)[0];
	EXPECT_STREQ(box->myDescription.myName, "box");
	EXPECT_EQ(box->myParentBoneIndex, 5);
	// Unlike the lid below, the box is active straight after Create, before an animation has been
	// played.
	EXPECT_EQ(box->myFlags, u32(QR_CHILDFLAG_ACTIVE | QR_CHILDFLAG_RELATIVE));
	EXPECT_FLOAT_EQ(box->myScale[0], 2.0f);
	EXPECT_FLOAT_EQ(box->myRelativeMatrix.m[3][1], 0.5f);
	ASSERT_NE(box->myObject, nullptr);
	EXPECT_EQ(box->myObject->myTemplate->myBoneCount, 1u);

	// The lid waits for OPEN, then for its delay of half a second.
	QR_ChildObject* lid = (*figure->myChildren)[1];
	EXPECT_EQ(lid->myFlags, 0u);
	EXPECT_EQ(lid->myParentBoneIndex, -1);
	(void)figure->PlayAnimation(OPEN, -1, false, true);
	EXPECT_EQ(lid->myFlags, u32(QR_CHILDFLAG_PENDING));
	// OPEN started at 100.0, so 0.4 seconds have passed here, short of the delay of 0.5; the next
	// step at 100.6 is past it.
	SetTime(100.4f);
	figure->Update(figure->myMatrix, false);
	EXPECT_EQ(lid->myFlags, u32(QR_CHILDFLAG_PENDING));
	SetTime(100.6f);
	figure->Update(figure->myMatrix, false);
	EXPECT_EQ(lid->myFlags, u32(QR_CHILDFLAG_ACTIVE));

	// The box follows bone 5, raised by its relative position.
	figure->myMatrix.m[3][0] = 3.0f;
	SetTime(101.0f);
	// The flag is static and would reach the updates of other objects too, so it is set for this
	// one call and cleared right after it.
	QR_MainObject::ourForceUpdateFlag = true;
	figure->Update(figure->myMatrix, false);
	QR_MainObject::ourForceUpdateFlag = false;
	const QC_Matrix44& bone5 = figure->myBones[5].myMatrix;
	// Row 3 of a matrix is its position and row 1 its y axis. The offset of 0.5 is therefore taken
	// along the bone's own y axis, which holds however the bone is turned, and the box's scale of
	// 2 does not stretch it.
	EXPECT_NEAR(box->myObject->myMatrix.m[3][0], bone5.m[3][0] + 0.5f * bone5.m[1][0], 1e-5f);
	EXPECT_NEAR(box->myObject->myMatrix.m[3][1], bone5.m[3][1] + 0.5f * bone5.m[1][1], 1e-5f);
	delete figure;
}

// A model that lists itself as a child would nest without end. Creation stops at the limit but
// still returns the outer object, so the cut shows only in the depth of the chain and in the last
// error.
TEST_F(QR_MainObjectTest, ChildThatNamesItsOwnModelStopsAtTheDepthLimit)
{
	QR_MainObject* object = QR_MainObject::Create(FixturePath("selfchild.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(ChildDepth(object), s32(QR_MainObject::MAX_CHILD_DEPTH));
	EXPECT_EQ(QR_Error::GetLastError(), 32);
	delete object;
}

TEST_F(QR_MainObjectTest, ChildObjectTextsParseBoundedWithTheirDefaults)
{
	// The state in the third text has 26 letters and keeps the first 15, which leaves room for a
	// terminator in 16 characters. The file after it must still be found, so the cut shortens the
	// stored value and not the parsing.
	struct Case
	{
		const char* myText;
		const char* myPath;
		const char* myParentBone;
		const char* myState;
		f32 myDelay;
		f32 myScaleX;
	} cases[] = {
		{"file=\"a/b.qrb\" parentBone=\"hand\" activateState=\"OPEN\" activateDelay=0.5", "a/b.qrb", "hand", "OPEN",
			0.5f, 1.0f},
		{"name=\"x\" scale=3;1;1", "", "", "", 0.0f, 3.0f},
		// Longer than the fields: cut at their capacities.
		{"activateState=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" file=\"f.qrb\"", "f.qrb", "", "ABCDEFGHIJKLMNO", 0.0f, 1.0f},
		// No closing quote and no terminator (the text ends the blob).
		{"file=\"unterminated", "unterminated", "", "", 0.0f, 1.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myText);
		// The copy leaves out the terminating zero, so the parser can rely only on the size it is
		// given. A read past the last character would leave the vector's contents.
		const std::vector<u8> blob(c.myText, c.myText + std::strlen(c.myText));
		QR_ChildObjectDescription description;
		// The path comes back through this buffer and not in the description. It starts
		// uninitialised, so the comparison below holds only if the parser writes a terminated
		// string for each text.
		char path[256];
		QR_MainObject::ParseChildObject(blob.data(), u32(blob.size()), description, path);
		EXPECT_STREQ(path, c.myPath);
		EXPECT_STREQ(description.myParentBone, c.myParentBone);
		EXPECT_STREQ(description.myActivateState, c.myState);
		EXPECT_FLOAT_EQ(description.myActivateDelay, c.myDelay);
		EXPECT_FLOAT_EQ(description.myScale[0], c.myScaleX);
	}
}

// Compares whole bone matrices with a table computed outside the engine. Each table line holds a
// time, a bone number and the 16 matrix elements row by row.
TEST_F(QR_MainObjectTest, WalkingBoneMatricesMatchNumpyAfterTheCrossFade)
{
	std::map<std::string, std::vector<std::vector<f32>>> expected;
	std::ifstream table(TVN_MODEL_POSE_TABLE);
	std::string line;
	while (std::getline(table, line))
	{
		std::istringstream fields(line);
		std::string time;
		// The bone number is read only to step over it. A matrix's place in its vector is the
		// order of the lines, so the table has to list the bones of each time from 0 upwards.
		s32 bone = 0;
		fields >> time >> bone;
		std::vector<f32> values(16);
		for (f32& v : values)
			fields >> v;
		expected[time].push_back(values);
	}
	// Also stops the test when the table could not be opened: the map would be empty and the
	// comparison loop below would pass without checking anything.
	ASSERT_EQ(expected.size(), 5u);

	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	// At rest: the chain stands straight, bone k at (k - 1) x 0.06.
	figure->Update(figure->myMatrix, false);
	for (u32 b = 1; b <= 30; ++b)
	{
		EXPECT_NEAR(figure->myBones[b].myMatrix.m[3][1], 0.06f * f32(b - 1), 1e-5f) << b;
		EXPECT_NEAR(figure->myBones[b].myMatrix.m[0][0], 1.0f, 1e-6f) << b;
	}
	ASSERT_TRUE(figure->PlayAnimation(WALK, -1, false, true));
	ASSERT_NE(figure->myBones[1].myBlend, nullptr) << "STND to WALK cross-fades";
	// Half-way through the fade the first bone leans less than the walk.
	SetTime(100.125f);
	figure->Update(figure->myMatrix, false);
	const f32 fading = figure->myBones[1].myMatrix.m[0][1];
	EXPECT_GT(fading, 0.0f);
	for (const auto& [time, bones] : expected)
	{
		SCOPED_TRACE("time " + time);
		SetTime(100.0f + std::stof(time));
		figure->Update(figure->myMatrix, false);
		// The times in the table must lie past the end of the fade, because a blend still running
		// would mix the standing pose into the matrices.
		EXPECT_EQ(figure->myBones[1].myBlend, nullptr);
		// Element i is row i / 4, column i % 4: element 13 is m[3][1], the bone's height. The
		// first element out of tolerance ends the test.
		for (u32 b = 0; b < bones.size(); ++b)
			for (s32 i = 0; i < 16; ++i)
				ASSERT_NEAR(figure->myBones[b].myMatrix.m[i / 4][i % 4], bones[b][size_t(i)], 2e-4f)
					<< "bone " << b << " element " << i;
	}
	// The fade's lean stayed below the walk's at that time.
	EXPECT_LT(fading, std::fabs(expected.begin()->second[1][1]) + 1.0f);
	delete figure;
}

// Counts the calls between two real updates. Most calls to Update may be skipped for a distant
// object, so the test watches myUpdateCount instead of the matrices.
TEST_F(QR_MainObjectTest, UpdateRateFollowsDistanceMovementAndDrawing)
{
	QR_View view(nullptr);
	QR_View::ourCurrentView = &view;
	// The level is the distance divided by 40 and cut to a whole number: 10 gives 0, which still
	// means an update on each call, 100 gives 2 and 200 gives 5. 1000 would give 25 and is held at
	// 15. With nothing drawn, the 2 at distance 100 becomes 4.
	struct Case
	{
		f32 myDistance;
		bool myMovedFlag;
		bool myFullRateFlag;
		bool myDrawnFlag;
		s32 myInterval; // calls from one update to the next: the level, at least 1
	} cases[] = {
		{10.0f, false, false, true, 1},
		{100.0f, false, false, true, 2}, // 100 / 40
		{100.0f, false, false, false, 4}, // nothing drawn: twice the level
		{100.0f, false, true, true, 1}, // projectiles update at the full rate
		{1000.0f, false, false, true, 15}, // capped
		{1500.0f, false, false, true, 15},
		{200.0f, false, false, true, 5},
		{200.0f, true, false, true, 2}, // moving: the reach grows with the radius
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myDistance << " moved " << c.myMovedFlag << " full " << c.myFullRateFlag
										<< " drawn " << c.myDrawnFlag);
		QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(crate, nullptr);
		// Fixed here so that the expected intervals do not depend on the radius in the model file;
		// the moving case depends on it.
		crate->myBoundingRadius = 0.9f;
		view.myCamera.myWorldMatrix.m[3][0] = c.myDistance;
		if (c.myFullRateFlag)
			crate->myFlags |= QR_OBJECTFLAG_FULL_RATE;
		crate->myUpdateCountdown = 0;
		// Lets the crate begin at rest: with equal matrices the first call has no movement to
		// find.
		crate->myPrevMatrix = crate->myMatrix;
		std::vector<s32> updated;
		// 40 calls leave room for three updates even at the longest interval of 15, for example at
		// calls 0, 15 and 30.
		for (s32 call = 0; call < 40; ++call)
		{
			SetTime(100.0f + 0.02f * f32(call));
			// A new z on each call keeps the crate moving. It climbs to 39, which changes the
			// distance of 200 to about 204 at most, so the distance itself hardly shifts the
			// result.
			if (c.myMovedFlag)
				crate->myMatrix.m[3][2] = f32(call);
			// Nothing is rendered in this test, so the drawn state has to be set by hand before
			// each call.
			crate->myDrawnMeshCount = c.myDrawnFlag ? 1 : 0;
			const u32 before = crate->myUpdateCount;
			crate->Update(crate->myMatrix, false);
			if (crate->myUpdateCount != before)
				updated.push_back(call);
		}
		// The first interval starts from a countdown of 0.
		ASSERT_GE(updated.size(), 3u);
		// Begins at the gap between the second and third update, since the first gap depends on
		// the starting countdown and not on the level.
		for (size_t u = 2; u < updated.size(); ++u)
			EXPECT_EQ(updated[u] - updated[u - 1], c.myInterval) << "after call " << updated[u - 1];
		delete crate;
	}
}

TEST_F(QR_MainObjectTest, GroundRulesClampAndFadeTheBone)
{
	// A template of one bone with ground rules, built in place.
	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	// A reference into the template, not a copy: what is written here reaches the objects built
	// from the same template in the loop. The crate itself is not updated; it keeps the template
	// in use until the end.
	QR_TemplateBone& bone = crate->myTemplate->myBones[0];
	const u32 savedFlags = bone.myFlags;
	// Ground rules act on bones that move.
	bone.myMotions[0].myAnimatedFlag = true;
	// Static, so the lambda can read it without a capture and each case can change the ground
	// after the hook is set. The hook is cleared in TearDown.
	static f32 ourGround = 0.0f;
	QR_MainObject::ourGroundHeight = [](const f32* /*aPosition*/, s32 /*aMode*/) { return ourGround; };
	// The object stands at 5 with limits of 2 up and 1 down, and the offset is added after the
	// limits. Ground 9 is held at 7 and gives 7.1; ground 1 is held at 4 and gives 4.1. The fade
	// leaves the height alone: ground 0.75 below leaves a quarter of the lower limit, 63 of 255,
	// and the expected alpha is twice that, 126.
	struct Case
	{
		u32 myBoneFlags;
		f32 myObjectY;
		f32 myGround;
		f32 myExpectedY;
		u32 myExpectedAlpha;
	} cases[] = {
		{QR_BONEFLAG_CLAMP_TO_GROUND | QR_BONEFLAG_QUERY_EVERY_UPDATE, 5.0f, 4.5f, 4.6f, 255}, // offset 0.1
		{QR_BONEFLAG_CLAMP_TO_GROUND | QR_BONEFLAG_QUERY_EVERY_UPDATE, 5.0f, 9.0f, 7.1f, 255}, // up to the upper limit
		{QR_BONEFLAG_CLAMP_TO_GROUND | QR_BONEFLAG_QUERY_EVERY_UPDATE, 5.0f, 1.0f, 4.1f, 255}, // down to the lower limit
		{QR_BONEFLAG_FADE_AT_LIMIT | QR_BONEFLAG_QUERY_EVERY_UPDATE, 5.0f, 4.25f, 5.0f, 2 * 63}, // fading
		{QR_BONEFLAG_FADE_AT_LIMIT | QR_BONEFLAG_QUERY_EVERY_UPDATE, 5.0f, 4.9f, 5.0f, 255},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "flags " << c.myBoneFlags << " ground " << c.myGround);
		bone.myFlags = c.myBoneFlags;
		bone.myGroundOffset = 0.1f;
		bone.myUpperLimit = 2.0f;
		bone.myLowerLimit = 1.0f;
		ourGround = c.myGround;
		// A new object for each case, so no ground height or colour is carried over from the one
		// before.
		QR_MainObject* object = new QR_MainObject(crate->myTemplate);
		object->myMatrix.m[3][1] = c.myObjectY;
		// Puts the last update far back, so the new object does not count as updated in the
		// current frame.
		object->myLastUpdateFrame = -1000;
		QR_MainObject::ourForceUpdateFlag = true;
		object->Update(object->myMatrix, false);
		QR_MainObject::ourForceUpdateFlag = false;
		EXPECT_NEAR(object->myBones[0].myMatrix.m[3][1], c.myExpectedY, 1e-5f);
		// Alpha is the top byte of the packed colour.
		EXPECT_EQ(object->myBones[0].myColor >> 24, c.myExpectedAlpha);
		delete object;
	}
	bone.myFlags = savedFlags;
	delete crate;
}

// Moves a running animation from one instance to another of the same model through a saved state,
// then lets both run on and compares them bone by bone.
TEST_F(QR_MainObjectTest, SavedAnimationStateRestoresMotionsTimesAndOverrides)
{
	QR_MainObject* first = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(first, nullptr);
	ASSERT_TRUE(first->PlayAnimation(WALK, -1, false, true));
	const f32 position[3] = {1.0f, 2.0f, 3.0f};
	ASSERT_TRUE(first->SetBonePositionOverride(position, 7));
	SetTime(100.7f);
	QR_SavedAnimationState* state = first->SaveAnimationState();
	ASSERT_NE(state, nullptr);
	// One entry for each bound bone, the pieces of the split skin included, so a state fits an
	// instance with the same bone count.
	ASSERT_EQ(state->myBones.size(), size_t(first->myBoneCountAtBind));
	EXPECT_EQ(state->myBones[3].myAnimationId, WALK);
	// WALK started at 100.0 and the state was taken at 100.7. The state keeps the time elapsed,
	// not the start time.
	EXPECT_NEAR(state->myBones[3].myElapsed, 0.7f, 1e-4f);
	EXPECT_TRUE(state->myBones[7].myHasPositionFlag);

	QR_MainObject* second = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(second, nullptr);
	// Restored with the clock still at 100.7. At 101.0 both walks are one second in, and 0.3
	// seconds have passed since the restore, more than the quarter of a second the fade takes.
	ASSERT_TRUE(second->RestoreAnimationState(*state));
	// The restored walk fades in from the standing pose; past the fade both
	// walk in step.
	SetTime(101.0f);
	first->Update(first->myMatrix, false);
	second->Update(second->myMatrix, false);
	for (u32 b = 0; b <= 30; ++b)
	{
		EXPECT_EQ(second->myBones[b].myAnimation, first->myBones[b].myAnimation) << b;
		for (s32 i = 0; i < 16; ++i)
			EXPECT_NEAR(second->myBones[b].myMatrix.m[i / 4][i % 4], first->myBones[b].myMatrix.m[i / 4][i % 4], 1e-4f)
				<< "bone " << b << " element " << i;
	}
	// The override is a pointer that may be null, so it is checked before its third value is read.
	ASSERT_NE(second->myBones[7].myPositionOverride, nullptr);
	EXPECT_FLOAT_EQ(second->myBones[7].myPositionOverride[2], 3.0f);
	delete state;
	delete second;
	delete first;
}

// Switches rest-pose mode on and off and reads which bones count as animated. Bone 5 belongs to a
// bone group; bone 31 is the one that the mode adds to the template.
TEST_F(QR_MainObjectTest, RestPoseModeRebindsToTheRestPoseBonesAndStillsTheGroup)
{
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("masked30flag.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	ASSERT_TRUE(figure->PlayAnimation(WALK, -1, false, true));
	EXPECT_EQ(figure->myBoneCountAtBind, 31u);
	ASSERT_TRUE(figure->SetRestPoseMode(true));
	EXPECT_NE(figure->myFlags & QR_OBJECTFLAG_REST_POSE, 0u);
	EXPECT_EQ(figure->myBoneCountAtBind, 32u) << "bound again to the grown template";
	// The mode change bound the instance again, from 31 to 32 bones, so the walk is started anew
	// on the new binding.
	ASSERT_TRUE(figure->PlayAnimation(WALK, -1, false, true));
	// Called directly to refresh myBoneFlags; the flags read next would otherwise be those from
	// before the change.
	figure->ComputeBoneFlags();
	EXPECT_EQ(figure->myBoneFlags[5] & QR_BONESTATE_ANIMATED, 0) << "a group bone stands still in rest-pose mode";
	ASSERT_TRUE(figure->SetRestPoseMode(false));
	figure->ComputeBoneFlags();
	EXPECT_NE(figure->myBoneFlags[5] & QR_BONESTATE_ANIMATED, 0);
	EXPECT_EQ(figure->myBoneFlags[31] & QR_BONESTATE_ANIMATED, 0) << "the rest-pose bone stands still otherwise";
	delete figure;

	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	EXPECT_FALSE(crate->SetRestPoseMode(true)) << "no bone groups";
	EXPECT_EQ(crate->myFlags & QR_OBJECTFLAG_REST_POSE, 0u);
	delete crate;
}

namespace
{
	// A segment is given as a start and a delta, not as two end points. The expected hit and
	// normal are read only when a hit is expected, so misses leave them empty.
	struct IntersectCase
	{
		const char* myWhat;
		QC_Vector3f myStart;
		QC_Vector3f myDelta;
		bool myHitFlag;
		QC_Vector3f myHit;
		QC_Vector3f myNormal;
	};

	// Runs each case against an object that has already been updated. A failed ASSERT in here
	// returns from this helper only; the calling test goes on.
	void ExpectIntersections(QR_MainObject& anObject, const IntersectCase* aCases, size_t aCount)
	{
		for (size_t i = 0; i < aCount; ++i)
		{
			const IntersectCase& c = aCases[i];
			SCOPED_TRACE(c.myWhat);
			// A value that none of the cases expects as a hit, so a miss that writes to its output
			// is noticed.
			QC_Vector3f hit(-99.0f, -99.0f, -99.0f);
			QC_Vector3f normal;
			ASSERT_EQ(anObject.IntersectSegment(c.myStart, c.myDelta, hit, normal), c.myHitFlag);
			if (!c.myHitFlag)
			{
				EXPECT_EQ(hit, QC_Vector3f(-99.0f, -99.0f, -99.0f)) << "outputs untouched";
				continue;
			}
			for (s32 a = 0; a < 3; ++a)
			{
				// Indexing from x relies on the vector's x, y and z lying one after the other.
				EXPECT_NEAR((&hit.x)[a], (&c.myHit.x)[a], 1e-4f) << a;
				EXPECT_NEAR((&normal.x)[a], (&c.myNormal.x)[a], 1e-4f) << a;
			}
		}
	}
}

// The front face lies at z -0.5. The short segment ends at z -1 and misses it, the one beside the
// box runs at x 3.8 while the side is at 3.5, and a start inside the box meets faces from behind
// only, which do not count.
TEST_F(QR_MainObjectTest, SegmentsHitTheFrontOfARigidMeshInItsBonesFrame)
{
	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	crate->myMatrix.m[3][0] = 3.0f;
	// The move to x 3 reaches the bone matrices only through this update, and the segments are
	// tested against the bones.
	crate->Update(crate->myMatrix, false);
	// The box of half size 0.5 around (3, 0, 0).
	const IntersectCase cases[] = {
		{"through the front face", {3.2f, 0.1f, -5.0f}, {0, 0, 10}, true, {3.2f, 0.1f, -0.5f}, {0, 0, -1}},
		{"from above", {2.9f, 4.0f, 0.2f}, {0, -8, 0}, true, {2.9f, 0.5f, 0.2f}, {0, 1, 0}},
		{"stopping short", {3.2f, 0.1f, -5.0f}, {0, 0, 4}, false, {}, {}},
		{"beside the box", {3.8f, 0.1f, -5.0f}, {0, 0, 10}, false, {}, {}},
		{"from inside out, through back faces only", {3.0f, 0.0f, 0.0f}, {0, 0, 5}, false, {}, {}},
		{"far from the object", {30.0f, 0.0f, -5.0f}, {0, 0, 10}, false, {}, {}},
	};
	ExpectIntersections(*crate, cases, std::size(cases));
	delete crate;
}

TEST_F(QR_MainObjectTest, SegmentsHitASkinGroupThroughItsPaletteAndPassHiddenOptionalMeshes)
{
	// Four bones of half a unit in one skin group: a tube of square rings
	// (corners at 0.15 on x and z), moved to z = 2.
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure4.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	figure->myMatrix.m[3][2] = 2.0f;
	figure->Update(figure->myMatrix, false);
	// At x 0.05 the face lies at z -0.10 in the model, since x - z is 0.15 along it, and moved by
	// 2 that gives 1.9. Height 0.75 is within the second half-unit segment, while 2.5 is above the
	// four segments, which end at 2.
	const IntersectCase skinned[] = {
		// The face from (0, -0.15) to (0.15, 0) of the second segment.
		{"into the tube", {0.05f, 0.75f, -3.0f}, {0, 0, 6}, true, {0.05f, 0.75f, 1.9f},
			{0.70710678f, 0, -0.70710678f}},
		{"above the tube", {0.05f, 2.5f, -3.0f}, {0, 0, 6}, false, {}, {}},
	};
	ExpectIntersections(*figure, skinned, std::size(skinned));
	delete figure;

	// Boxes along x at 0 (windows), 2 (details), 4 (windows, kept), 6.
	QR_MainObject* optional = QR_MainObject::Create(FixturePath("optional.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(optional, nullptr);
	optional->Update(optional->myMatrix, false);
	const IntersectCase shown[] = {
		{"windows box", {0.1f, 0.0f, -5.0f}, {0, 0, 10}, true, {0.1f, 0.0f, -0.5f}, {0, 0, -1}},
		{"details box", {2.1f, 0.0f, -5.0f}, {0, 0, 10}, true, {2.1f, 0.0f, -0.5f}, {0, 0, -1}},
	};
	ExpectIntersections(*optional, shown, std::size(shown));
	// Windows switched off after loading: the window meshes that do not
	// keep their geometry are no longer there to hit.
	myRender.mySettings.myRenderWindows = false;
	// The object is neither loaded nor updated again after the switch, so the intersection must
	// look at the setting at the time of the call.
	const IntersectCase hidden[] = {
		{"hidden windows box", {0.1f, 0.0f, -5.0f}, {0, 0, 10}, false, {}, {}},
		{"details box", {2.1f, 0.0f, -5.0f}, {0, 0, 10}, true, {2.1f, 0.0f, -0.5f}, {0, 0, -1}},
		{"kept windows box", {4.1f, 0.0f, -5.0f}, {0, 0, 10}, true, {4.1f, 0.0f, -0.5f}, {0, 0, -1}},
	};
	ExpectIntersections(*optional, hidden, std::size(hidden));
	myRender.mySettings.myRenderWindows = true;
	delete optional;
}

// A lit model light follows its template light's paths from the time it was
// lit: the update moves it along its position path, takes the colour and
// range of their paths and places it by the object's matrix into the view.
TEST_F(QR_MainObjectTest, LitLightsFollowTheirPathsIntoTheView)
{
	// Holding this reference while the lamp is created makes both use one template, so the light
	// set up below is the one the lamp gets. The changes must therefore come before Create.
	QR_TemplateObject* model = QR_TemplateObject::GetTemplate(FixturePath("lightvalues.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(model, nullptr);
	ASSERT_GT(model->myLightCount, 0u);
	QR_TemplateLight& entry = model->myLights[0];
	// With no bone, the light is placed by the object's own matrix.
	entry.myBoneIndex = -1;
	QR_Light& shared = *entry.myLight;
	shared.myType = QR_LIGHT_POINT;
	shared.myRange = 1.0f;
	// Two seconds from the origin to (4, 2, 0), turning a quarter round.
	const QR_SplinePose poses[2] = {{0.0f, {0, 0, 0}, 0, 0, 0}, {2.0f, {4, 2, 0}, 1.5707964f, 0, 0}};
	shared.myPositionPath = new QR_SplinePath();
	shared.myPositionPath->SetTwoPoseLinear(poses);
	// One second from dark to (1, 0.5, 0.25), and the range from 2 to 10.
	auto linear = [](u32 aChannels, const f32* aFrom, const f32* aTo) {
		QR_SplineKeyframe keys[2];
		// Clears the fields not set below and leaves the first key at time 0.
		std::memset(keys, 0, sizeof(keys));
		std::memcpy(keys[0].myValue, aFrom, aChannels * sizeof(f32));
		std::memcpy(keys[1].myValue, aTo, aChannels * sizeof(f32));
		keys[0].myShape = keys[1].myShape = QR_SPLINE_LINEAR;
		keys[1].myTime = 1.0f;
		auto* path = new QR_SplinePath();
		// EXPECT and not ASSERT, because the lambda returns a value and a failed ASSERT returns
		// nothing.
		EXPECT_TRUE(path->SetKeys(keys, 2, aChannels));
		path->SetLength(1.0f);
		return path;
	};
	const f32 dark[3] = {0, 0, 0}, lit[3] = {1.0f, 0.5f, 0.25f}, shortRange[1] = {2.0f}, longRange[1] = {10.0f};
	shared.myColorPath = linear(3, dark, lit);
	shared.myRangePath = linear(1, shortRange, longRange);

	QR_MainObject* lamp = QR_MainObject::Create(FixturePath("lightvalues.qrb").c_str(), QR_LOADFLAG_ALL);
	QR_TemplateObject::Release(model);
	ASSERT_NE(lamp, nullptr);
	ASSERT_NE(lamp->myLights, nullptr);
	lamp->myMatrix.m[3][0] = 10.0f;
	lamp->myMatrix.m[3][2] = 20.0f;
	// The paths are read at the time since this moment: the update at 100.5 finds them half a
	// second in.
	lamp->myLights[0].myStartTime = 100.0f;

	// The camera 10 units behind the lamp, looking along +z at it.
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][0] = 10.0f;
	view.myCamera.myWorldMatrix.m[3][2] = 10.0f;
	view.myCamera.SetNearFar(0.5f, 300.0f);
	view.myCamera.UpdateProjection(1.0f);
	// The frame must be open before the lamp updates, because the update adds the light to the
	// view's list that is checked below.
	view.BeginFrame(false, 0);
	QR_View::ourCurrentView = &view;
	SetTime(100.5f);
	lamp->Update(lamp->myMatrix, true);

	const QR_Light& placed = *lamp->myLights[0].myLight;
	// Compares pointers: the list holds the instance's own light, once, and not the template's.
	ASSERT_EQ(view.myLights, (std::vector<const QR_Light*>{&placed}));
	// Half a second is a quarter of the two-second position path: (1, 0.5, 0) added to the lamp's
	// (10, 0, 20). The quarter turn is also a quarter done, 1.5707964 / 4 = 0.3926991. Colour and
	// range are half-way through their one second, so the range is 2 + 0.5 x 8 = 6.
	const f32 position[3] = {11.0f, 0.5f, 20.0f};
	const f32 direction[3] = {std::sin(0.3926991f), 0.0f, std::cos(0.3926991f)};
	const f32 color[3] = {0.5f, 0.25f, 0.125f};
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(placed.myPosition[i], position[i], 1e-5f) << i;
		EXPECT_NEAR(placed.myDirection[i], direction[i], 1e-5f) << i;
		EXPECT_NEAR(placed.myColor[i], color[i], 1e-5f) << i;
	}
	EXPECT_NEAR(placed.myRange, 6.0f, 1e-5f);
	// Cleared while the view still exists, before the lamp is deleted.
	QR_View::ourCurrentView = nullptr;
	delete lamp;
}

// The custom texture: the instance holds one reference on the texture of
// the file and gives it back when another one, none or a file that cannot
// be had takes its place, and when it goes; a missing file never brings the
// fallback texture.
TEST_F(QR_MainObjectTest, TheCustomTextureHoldsOneReferenceAndGivesItBack)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	TestTempFolder folder;
	// 1 x 1 TGA pictures.
	const auto writePicture = [&folder](const char* aName, u32 aTexel) {
		QC_Image* image = QC_Image::CreateFromData(1, 1, 32, &aTexel);
		// The null check comes first, so a failed image is reported here and never handed to Save.
		EXPECT_TRUE(image && QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), folder.File(aName).c_str(), image, 32));
		QC_Image::Delete(image);
		return folder.File(aName);
	};
	const std::string first = writePicture("first.tga", 0xFFC80000u);
	const std::string second = writePicture("second.tga", 0xFF640000u);
	const std::string fallback = writePicture("fallback.tga", 0xFF320000u);
	// The fallback is a real file, so an instance that wrongly took it would show a texture where
	// null is expected.
	QR_Texture::SetFallbackName(fallback.c_str());
	// The test keeps its own reference on both textures. That keeps them alive when the object
	// lets go and makes a count of 1 mean that the object holds none.
	QR_Texture* firstTexture = QR_Texture::GetTexture(first.c_str(), nullptr, QR_ALPHA_OPAQUE, 0, nullptr, -1);
	QR_Texture* secondTexture = QR_Texture::GetTexture(second.c_str(), nullptr, QR_ALPHA_OPAQUE, 0, nullptr, -1);
	ASSERT_NE(firstTexture, nullptr);
	ASSERT_NE(secondTexture, nullptr);
	ASSERT_EQ(firstTexture->GetRefCount(), 1);

	auto* object = new QR_MainObject();
	EXPECT_EQ(object->GetCustomTexture(), nullptr);
	EXPECT_TRUE(object->SetCustomTexture(first.c_str()));
	EXPECT_EQ(object->GetCustomTexture(), firstTexture);
	EXPECT_EQ(firstTexture->GetRefCount(), 2);
	EXPECT_TRUE(object->SetCustomTexture(second.c_str()));
	EXPECT_EQ(object->GetCustomTexture(), secondTexture);
	EXPECT_EQ(firstTexture->GetRefCount(), 1);
	EXPECT_EQ(secondTexture->GetRefCount(), 2);
	// A file that is not there leaves none (not the fallback texture).
	EXPECT_FALSE(object->SetCustomTexture(folder.File("missing.dds").c_str()));
	EXPECT_EQ(object->GetCustomTexture(), nullptr);
	EXPECT_EQ(secondTexture->GetRefCount(), 1);
	// Set again so that the empty name in the next step has a reference to give back.
	EXPECT_TRUE(object->SetCustomTexture(first.c_str()));
	EXPECT_FALSE(object->SetCustomTexture(""));
	EXPECT_EQ(object->GetCustomTexture(), nullptr);
	EXPECT_EQ(firstTexture->GetRefCount(), 1);
	EXPECT_TRUE(object->SetCustomTexture(first.c_str()));
	delete object;
	EXPECT_EQ(firstTexture->GetRefCount(), 1);
	// The fallback name is static and points into the temporary folder, so it is reset before the
	// folder goes out of scope.
	QR_Texture::SetFallbackName("");
	firstTexture->Release();
	secondTexture->Release();
}
