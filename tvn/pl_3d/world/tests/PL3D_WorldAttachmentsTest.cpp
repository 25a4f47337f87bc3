// What hangs off a prop (wreck parts, add-ons, slot parts) walked by the
// world each frame over the demo crate: listed on the frame's visible or
// void props when in view, bound parts following their bone, the lists
// switching themselves off, and the shadows queued through the world.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_Rep.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTestTemplates.h"

#include "QR_MainObject.h"

#include <gtest/gtest.h>

namespace
{
	class PL3D_WorldAttachmentsTest : public PL3D_WorldRepsTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldRepsTest::SetUp();
			ASSERT_TRUE(TV3D_ShadowManager::Create("", "", ""));
		}
		void TearDown() override
		{
			PL3D_WorldRepsTest::TearDown();
			TV3D_ShadowManager::Destroy();
		}

		// A crate at (aX, 0, aZ) (in view at x 0, z 20).
		static PL3D_Rep* Crate(f32 aX, f32 aZ = 20.0f)
		{
			auto* rep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
			rep->SetModel(QR_MainObject::Create("models/crate.qrb", QR_LOADFLAG_ALL));
			if (rep->myModel)
			{
				rep->myModel->myMatrix.m[3][0] = aX;
				rep->myModel->myMatrix.m[3][2] = aZ;
				rep->myModel->Update(rep->myModel->myMatrix, true);
			}
			return rep;
		}

		// Shadows handed to the manager (blob shadows go to its blob items).
		static s32 Queued() { return TV3D_ShadowManager::GetInstance()->myQueuedEntries; }
	};
}

TEST_F(PL3D_WorldAttachmentsTest, WreckPartsAreListedAndBoundPartsFollowTheirBone)
{
	PL3D_World& world = LoadWorld();
	std::unique_ptr<PL3D_Rep> prop(Crate(0.0f));
	ASSERT_NE(prop->myModel, nullptr) << myLog.Joined();
	PL3D_WreckPartList& list = *prop->CreateWreckParts();
	auto* bound = new PL3D_WreckFx();
	bound->myRep = Crate(50.0f);
	bound->myAttachedFlag = true;
	bound->myBoneIndex = 0;
	bound->myLocalOffset[1] = 0.25f;
	auto* hidden = new PL3D_WreckFx();
	hidden->myRep = Crate(1e6f);
	list.myParts = {bound, hidden};
	list.myFlag = true;
	list.myState = 4;
	list.myTime = 100.0f;

	world.UpdateWreckParts(list, prop->myModel);
	QC_Matrix44 bone;
	ASSERT_TRUE(prop->myModel->GetBoneMatrix(0, bone));
	for (s32 i = 0; i < 3; ++i)
		EXPECT_FLOAT_EQ(bound->myRep->myModel->myMatrix.m[3][i], bone.m[3][i] + (i == 1 ? 0.25f : 0.0f)) << i;
	ASSERT_EQ(world.GetVisiblePropReps().Count(), 1);
	EXPECT_EQ(world.GetVisiblePropReps()[0], bound->myRep);
	EXPECT_TRUE(list.myFlag);
	// A prop's list stops 7 seconds after the damage code's time.
	SetTime(107.0f);
	world.UpdateWreckParts(list, prop->myModel);
	EXPECT_FALSE(list.myFlag);
}

TEST_F(PL3D_WorldAttachmentsTest, AddonsGoToTheirListAndQueueTheirShadows)
{
	PL3D_World& world = LoadWorld();
	world.myShadowsEnableFlag = true;
	std::unique_ptr<PL3D_Rep> prop(Crate(0.0f));
	PL3D_AddonList& list = *prop->CreateAddons();
	PL3D_Rep* visible = Crate(0.0f);
	visible->SetShadowInstance(TV3D_MakeTestBlob(visible->myModel));
	PL3D_Rep* voidProp = Crate(2.0f);
	voidProp->myFlags |= PL3D_Rep::FLAG_VOID;
	PL3D_Rep* away = Crate(1e6f);
	list.myEntries = {{visible, 0}, {voidProp, 0}, {away, 0}};

	world.UpdateAddonReps(list, false);
	EXPECT_EQ(world.GetVisiblePropReps().Count(), 1);
	EXPECT_EQ(world.GetVoidPropReps().Count(), 1);
	EXPECT_EQ(Queued(), 0) << "no stencil shadows this frame";
	world.UpdateAddonReps(list, true);
	ASSERT_EQ(Queued(), 1);
	// The visible crate's blob was the one queued: its grid was laid down.
	EXPECT_EQ(static_cast<TV3D_ShadowBlobInstance*>(visible->myShadowInstance)->GetGrids()[0].myUpdateCount, 1);
	// Switched off, in the overview or for a representation without shadow
	// nothing more is queued.
	world.myMegamap3DFlag = true;
	world.QueueShadow(visible, true);
	world.myMegamap3DFlag = false;
	world.myShadowsEnableFlag = false;
	world.QueueShadow(visible, true);
	world.myShadowsEnableFlag = true;
	visible->myFlags |= PL3D_Rep::FLAG_NO_SHADOW;
	world.QueueShadow(visible, true);
	EXPECT_EQ(Queued(), 1);

	list.myState = 4;
	list.myTime = 100.0f;
	SetTime(101.9f);
	world.UpdateAddonReps(list, false);
	EXPECT_TRUE(list.myFlag);
	SetTime(102.0f);
	world.UpdateAddonReps(list, false);
	EXPECT_FALSE(list.myFlag);
}

TEST_F(PL3D_WorldAttachmentsTest, OnlyActiveSlotPartsAreListedUntilTheirTimeEnds)
{
	PL3D_World& world = LoadWorld();
	std::unique_ptr<PL3D_Rep> prop(Crate(0.0f));
	PL3D_SlotList& list = *prop->CreateSlots();
	list.myFlag = true;
	PL3D_SlotPart timed;
	timed.myRep = Crate(0.0f);
	timed.myActiveFlag = timed.myTimedFlag = true;
	timed.myStartTime = 99.0f;
	PL3D_SlotPart inactive;
	inactive.myRep = Crate(0.0f);
	list.myParts = {timed, inactive};

	world.UpdateSlotParts(list);
	ASSERT_EQ(world.GetVisiblePropReps().Count(), 1);
	EXPECT_EQ(world.GetVisiblePropReps()[0], timed.myRep);
	EXPECT_TRUE(list.myFlag);
	SetTime(102.5f);
	world.UpdateSlotParts(list);
	EXPECT_EQ(world.GetVisiblePropReps().Count(), 1) << "ended 3.5 seconds after its start";
	EXPECT_FALSE(list.myFlag);
}
