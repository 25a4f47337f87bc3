// Shadow queueing, the attachment timers and the death objects' fade, with
// the cases the rules name.
#include "PL3D_WorldShadows.h"

#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTestTemplates.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// A representation at the origin seen from a camera aDistance away along
	// x, under a sun straight overhead.
	PL3D_ShadowQuery locQuery(TV3D_ShadowInstance& anInstance, f32 aDistance)
	{
		// Fields not set here keep the query's defaults, which leave the shadow visible and
		// enabled; a test changes just the flag it is about. The query holds a bare pointer, so
		// the instance has to outlive it.
		PL3D_ShadowQuery query;
		query.myInstance = &anInstance;
		query.myCamera[0] = aDistance;
		query.mySunPosition[1] = -1.0f;
		query.myCullOptimize2Flag = false;
		return query;
	}

	// Has the shape of the query's myUpdateModel callback; aCount is the query's myUserValue and
	// has to point to an s32.
	void locCountUpdate(void* aCount)
	{
		++*static_cast<s32*>(aCount);
	}
}

TEST(PL3D_WorldShadowsTest, TheFadeRuleKeepsShadowsOfFaintRepresentations)
{
	// Each pair brackets a limit, the lowest alpha that still queues: 196 with no fade running, 64
	// at a negative fade speed and 32 at a positive one.
	const struct
	{
		f32 myFadeSpeed;
		u32 myAlpha;
		bool myQueuedFlag;
	} cases[] = {{0.0f, 195, false}, {0.0f, 196, true}, {-1.0f, 64, true}, {-1.0f, 63, false}, {1.0f, 32, true},
		{1.0f, 31, false}};
	for (const auto& c : cases)
		EXPECT_EQ(PL3D_ShadowFadeAllows(c.myFadeSpeed, c.myAlpha), c.myQueuedFlag) << c.myFadeSpeed << " " << c.myAlpha;
}

TEST(PL3D_WorldShadowsTest, BlobShadowsAreQueuedUpTo600UnitsAndOnlyWhenVisible)
{
	std::unique_ptr<TV3D_ShadowInstance> blob(TV3D_MakeTestBlob());
	TV3D_ShadowInstance& instance = *blob;
	TV3D_ShadowManager manager;
	// The limit is exclusive: 599.9 is queued, 600 is not. The manager is shared by the whole
	// test, so a count that stays at 1 means the later query was refused.
	PL3D_QueueShadow(locQuery(instance, 599.9f), manager);
	EXPECT_EQ(manager.myQueuedEntries, 1);
	PL3D_QueueShadow(locQuery(instance, 600.0f), manager);
	EXPECT_EQ(manager.myQueuedEntries, 1);
	// At 10 units the distance can't be the reason, so the flag alone refuses the shadow.
	PL3D_ShadowQuery hidden = locQuery(instance, 10.0f);
	hidden.myVisibleFlag = false;
	PL3D_QueueShadow(hidden, manager);
	EXPECT_EQ(manager.myQueuedEntries, 1);
	PL3D_ShadowQuery switchedOff = locQuery(instance, 10.0f);
	switchedOff.myShadowsEnabledFlag = false;
	PL3D_QueueShadow(switchedOff, manager);
	// Starts from a fresh query so that shadows are enabled again; otherwise the megamap flag
	// would not be tested by itself.
	switchedOff = locQuery(instance, 10.0f);
	switchedOff.myMegamapFlag = true;
	PL3D_QueueShadow(switchedOff, manager);
	EXPECT_EQ(manager.myQueuedEntries, 1);
}

TEST(PL3D_WorldShadowsTest, StencilDrawDistancesAreCappedAt500InNormalPlayOnly)
{
	// One whole-model part.
	TV3D_ShadowStencilPart part;
	std::unique_ptr<TV3D_ShadowStencilInstance> shadow(TV3D_MakeTestStencil(800.0f, {part}));
	TV3D_ShadowStencilInstance& instance = *shadow;
	TV3D_ShadowStencilTemplate& stencil = *instance.GetStencilTemplate();
	// No reach: the distances are the camera's own.
	instance.myExtrusionLength = 0.0f;
	// The stencil's own draw distance is 800. Normal play refuses 700 because the cap of 500
	// applies first; recording goes by the 800, so 700 passes and 801 does not.
	const struct
	{
		const char* myCase;
		f32 myDistance;
		bool myRecordingFlag;
		bool myQueuedFlag;
	} cases[] = {
		{"normal play, 499", 499.0f, false, true},
		{"normal play, 700", 700.0f, false, false},
		{"recording, 700", 700.0f, true, true},
		{"recording, 801", 801.0f, true, false},
	};
	for (const auto& c : cases)
	{
		// A new manager for each case, so the queue size counts that case alone.
		TV3D_ShadowManager manager;
		PL3D_ShadowQuery query = locQuery(instance, c.myDistance);
		query.myCullOptimize2Flag = true;
		query.myRecordingFlag = c.myRecordingFlag;
		PL3D_QueueShadow(query, manager);
		EXPECT_EQ(manager.GetQueue().size(), c.myQueuedFlag ? 1u : 0u) << c.myCase;
	}
	// A sub-shadow entry that says 800 is drawn up to 800 in normal play.
	stencil.myPartLodsFlag = true;
	TV3D_ShadowPartLod lod;
	lod.mySwitchDistance = 800.0f;
	stencil.GetPartLods() = {lod};
	TV3D_ShadowManager manager;
	// 700 was refused above in normal play; now the part's switch distance of 800 decides.
	PL3D_ShadowQuery query = locQuery(instance, 700.0f);
	query.myCullOptimize2Flag = true;
	PL3D_QueueShadow(query, manager);
	ASSERT_EQ(manager.myQueuedEntries, 1);
	EXPECT_EQ(manager.GetQueue()[0].myPart, 0);
}

TEST(PL3D_WorldShadowsTest, AnInvisibleStencilShadowGetsItsModelUpdatedOnceBeforeItIsQueued)
{
	std::unique_ptr<TV3D_ShadowStencilInstance> shadow(TV3D_MakeTestStencil(400.0f, {{}, {}, {}}));
	TV3D_ShadowStencilInstance& instance = *shadow;
	instance.GetStencilTemplate()->myPartLodsFlag = true;
	TV3D_ShadowManager manager;
	s32 updates = 0;
	PL3D_ShadowQuery query = locQuery(instance, 100.0f);
	// Unlike a blob, a stencil shadow is still queued when its model is not visible.
	query.myVisibleFlag = false;
	query.myUpdateModel = &locCountUpdate;
	query.myUserValue = &updates;
	PL3D_QueueShadow(query, manager);
	// Three parts give three entries, yet the callback runs once for the whole model, not once for
	// each part.
	EXPECT_EQ(manager.GetQueue().size(), 3u);
	EXPECT_EQ(updates, 1);
}

TEST(PL3D_WorldShadowsTest, TheCullingDistanceSubtractsTheShadowsReach)
{
	const f32 camera[3] = {100.0f, 0.0f, 0.0f};
	const f32 position[3] = {0.0f, 0.0f, 0.0f};
	// A sun that throws the shadow away from the camera: the longest reach.
	const f32 away[3] = {-0.6f, -0.8f, 0.0f};
	const f32 awayH[3] = {-0.6f, 0.0f, 0.0f};
	// The full extrusion length of 50 counts as reach, being more than the radius 5: 100 - 50 =
	// 50.
	EXPECT_FLOAT_EQ(PL3D_ShadowCameraDistance(camera, position, 5.0f, away, awayH, 50.0f), 50.0f);
	// Towards the camera: the shadow of the object's top (height 20) lands
	// 15 units towards it.
	const f32 toward[3] = {0.6f, -0.8f, 0.0f};
	const f32 towardH[3] = {0.6f, 0.0f, 0.0f};
	// The top lands 20 x 0.6 / 0.8 = 15 units out. The reach of 9 is less than the radius, so 100
	// - 20 = 80.
	const f32 distance = PL3D_ShadowCameraDistance(camera, position, 20.0f, toward, towardH, 50.0f);
	EXPECT_FLOAT_EQ(distance, 80.0f) << "max(radius 20, reach 0.6 x 15)";
	// With radius 2 the reach is at most 0.6 x 1.5 = 0.9, so the radius wins again: 100 - 2 = 98.
	EXPECT_FLOAT_EQ(PL3D_ShadowCameraDistance(camera, position, 2.0f, toward, towardH, 1.0f), 98.0f);
}

TEST(PL3D_WorldShadowsTest, AttachmentListsSwitchThemselvesOff)
{
	// In state 4 the list lasts 7 seconds from myTime: still on at 16.9, off at exactly 17.
	PL3D_WreckPartList prop;
	prop.myState = 4;
	prop.myTime = 10.0f;
	PL3D_UpdateWreckTimer(prop, 16.9f);
	EXPECT_TRUE(prop.myFlag);
	PL3D_UpdateWreckTimer(prop, 17.0f);
	EXPECT_FALSE(prop.myFlag);
	PL3D_WreckPartList unit = prop;
	unit.myFlag = true;
	// A nonzero second value exempts the list from the timer: it is still on 90 seconds after
	// myTime.
	unit.mySecondValue = 1;
	PL3D_UpdateWreckTimer(unit, 100.0f);
	EXPECT_TRUE(unit.myFlag);

	PL3D_AddonList addons;
	// The same rule with a life of 2 seconds, 1 + 2 = 3.
	addons.myState = 4;
	addons.myTime = 1.0f;
	PL3D_UpdateAddonTimer(addons, 2.9f);
	EXPECT_TRUE(addons.myFlag);
	PL3D_UpdateAddonTimer(addons, 3.0f);
	EXPECT_FALSE(addons.myFlag);

	PL3D_SlotList inactive;
	inactive.myFlag = true;
	// The resized parts are not active, so the count is 0 and the list clears its own flag.
	inactive.myParts.resize(2);
	EXPECT_EQ(PL3D_UpdateSlotParts(inactive, 0.0f), 0);
	EXPECT_FALSE(inactive.myFlag);
	PL3D_SlotList timed;
	timed.myFlag = true;
	// The first part is timed from 1.0 and ends 3.5 seconds later, at 4.5. The second is active
	// but untimed, so it stays and keeps the list's flag set.
	timed.myParts = {{nullptr, true, true, 1.0f}, {nullptr, true, false, 0.0f}};
	EXPECT_EQ(PL3D_UpdateSlotParts(timed, 4.4f), 2);
	EXPECT_EQ(PL3D_UpdateSlotParts(timed, 4.5f), 1);
	EXPECT_FALSE(timed.myParts[0].myActiveFlag);
	EXPECT_FALSE(timed.myParts[0].myTimedFlag);
	EXPECT_TRUE(timed.myFlag);
}

TEST(PL3D_WorldShadowsTest, ADeathObjectFadesOverItsLifeAndTheOverride)
{
	// Alpha is the share of life left times 255, rounded: at 15, in a life from 10 to 20, half is
	// left and 127.5 becomes 128.
	EXPECT_EQ(PL3D_DeathObjectAlpha(10.0f, 10.0f, 20.0f, 0.0f), 255u);
	EXPECT_EQ(PL3D_DeathObjectAlpha(15.0f, 10.0f, 20.0f, 0.0f), 128u);
	EXPECT_EQ(PL3D_DeathObjectAlpha(20.0f, 10.0f, 20.0f, 0.0f), 0u);
	// With the override 10 the fade runs over 20 seconds.
	EXPECT_EQ(PL3D_DeathObjectAlpha(20.0f, 10.0f, 20.0f, 10.0f), 128u);
}
