// The bridge layer of the harbor's tide layer (a laying time of 8 s): the
// "Bridge_Pitch" bone swings level while laying and back while removing at
// a tenth of a turn a second at most, the bridge's collision takes the
// unit's place while it is down, and the lay and remove events' timings.
#include "PLP_UnitPartsTestSupport.h"

#include "PLP_BridgeLayer.h"
#include "PL3D_Rep.h"
#include "PLP_VisualRep.h"
#include "TVNO_CollisionInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	class PLP_BridgeLayerTest : public PLP_UnitPartsTest
	{
	protected:
		// The tide layer standing pitched by aPitch, its clock at 0.
		PLP_BridgeLayer* MakeLayer(f32 aPitch)
		{
			QI_Time::ourCurrentTime = 0.0f;
			myUnit = Make(1, "tideLayer", QC_Vector3f(400.0f, 0.0f, 400.0f));
			EXPECT_NE(myUnit, nullptr) << myLog.Joined();
			if (!myUnit)
				return nullptr;
			myUnit->GetVisualRep()->SetOrientationHPB(0.0f, aPitch, 0.0f);
			return myUnit->GetBridgeLayer();
		}
		// The part's frames of 0.25 s up to aTime.
		void RunTo(PLP_BridgeLayer& aLayer, f32 aTime)
		{
			while (QI_Time::ourCurrentTime + 0.125f < aTime)
			{
				QI_Time::ourElapsedTime = 0.25f;
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
				aLayer.Update();
			}
		}
		PLP_Unit* myUnit = nullptr;
	};
}

TEST_F(PLP_BridgeLayerTest, TheBoneSwingsLevelWhileLayingAndBackWhileRemovingAtTheSampledTimes)
{
	PLP_BridgeLayer* layer = MakeLayer(0.5f);
	ASSERT_NE(layer, nullptr);
	EXPECT_EQ(layer->myDelay, 8.0f);
	EXPECT_EQ(layer->myRemovePitchDelay, 3.0f);
	TVNO_CollisionObject* own = myUnit->myCollision.GetObject();
	ASSERT_TRUE(layer->WillLayBridge(QC_Vector3f(410.0f, 0.0f, 420.0f), false, 1.0f));
	EXPECT_EQ(myUnit->myPosition.z, 420.0f);
	EXPECT_EQ(myUnit->myHeading, 1.0f);
	EXPECT_EQ(myUnit->myAimHeading, 1.0f);
	EXPECT_EQ(myUnit->GetVisualRep()->GetAnimation(), "FIR1");
	EXPECT_FLOAT_EQ(layer->myOriginalPitch, 0.5f);

	struct Sample
	{
		f32 myTime;
		f32 myPitch;
		PLP_BridgeLayer::State myState;
	};
	// 0.62831855 rad/s: 0.15707964 a frame of 0.25 s.
	const std::vector<Sample> laying = {
		{ 0.25f, 0.5f - 0.15707964f, PLP_BridgeLayer::STATE_LAYING },
		{ 0.5f, 0.5f - 2.0f * 0.15707964f, PLP_BridgeLayer::STATE_LAYING },
		{ 0.75f, 0.5f - 3.0f * 0.15707964f, PLP_BridgeLayer::STATE_LAYING },
		{ 1.0f, 0.0f, PLP_BridgeLayer::STATE_LAYING },
		{ 8.0f, 0.0f, PLP_BridgeLayer::STATE_LAYING },
		{ 8.25f, 0.0f, PLP_BridgeLayer::STATE_LAID },
	};
	for (const Sample& sample : laying)
	{
		RunTo(*layer, sample.myTime);
		SCOPED_TRACE(sample.myTime);
		EXPECT_NEAR(layer->GetBridgePitch(), sample.myPitch, 1e-5f);
		EXPECT_EQ(layer->GetState(), sample.myState);
	}
	// Laid: the bridge's collision is the unit's (the tide layer names no
	// physics description: no body to take out of the physics world).
	EXPECT_TRUE(layer->IsBridgeBuilt());
	EXPECT_NE(myUnit->myCollision.GetObject(), own);
	EXPECT_NE(myUnit->myCollision.GetObject(), nullptr);
	EXPECT_EQ(myUnit->GetPhysRep(), nullptr);

	RunTo(*layer, 10.0f);
	ASSERT_TRUE(layer->WillRemoveBridge());
	EXPECT_EQ(myUnit->GetVisualRep()->GetAnimation(), "RELD");
	const std::vector<Sample> removing = {
		{ 13.0f, 0.0f, PLP_BridgeLayer::STATE_REMOVING },
		{ 13.25f, 0.15707964f, PLP_BridgeLayer::STATE_REMOVING },
		{ 13.75f, 3.0f * 0.15707964f, PLP_BridgeLayer::STATE_REMOVING },
		{ 14.0f, 0.5f, PLP_BridgeLayer::STATE_REMOVING },
		{ 18.0f, 0.5f, PLP_BridgeLayer::STATE_REMOVING },
	};
	for (const Sample& sample : removing)
	{
		RunTo(*layer, sample.myTime);
		SCOPED_TRACE(sample.myTime);
		EXPECT_NEAR(layer->GetBridgePitch(), sample.myPitch, 1e-5f);
		EXPECT_EQ(layer->GetState(), sample.myState);
	}
	RunTo(*layer, 18.25f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_IDLE);
	EXPECT_FALSE(layer->IsBridgeBuilt());
	EXPECT_EQ(myUnit->myCollision.GetObject(), own);
}

TEST_F(PLP_BridgeLayerTest, ARemovalWhileLayingWaitsAndBuildsNothingAndAnExistingBridgeBuildsAfterTwiceTheDelay)
{
	PLP_BridgeLayer* layer = MakeLayer(0.0f);
	ASSERT_NE(layer, nullptr);
	// Idle: nothing.
	EXPECT_TRUE(layer->WillRemoveBridge());
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_IDLE);
	(void)layer->WillLayBridge(myUnit->myPosition, false, 0.0f);
	RunTo(*layer, 2.0f);
	(void)layer->WillRemoveBridge();
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_REMOVE_PENDING);
	RunTo(*layer, 8.0f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_REMOVE_PENDING);
	RunTo(*layer, 8.25f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_REMOVING);
	EXPECT_EQ(myUnit->GetVisualRep()->GetAnimation(), "RELD");
	RunTo(*layer, 16.5f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_IDLE);
	EXPECT_FALSE(layer->IsBridgeBuilt());

	// The unit is a bridge already: laid 2 x 8 s after the event.
	QI_Time::ourCurrentTime = 20.0f;
	(void)layer->WillLayBridge(myUnit->myPosition, true, 0.0f);
	RunTo(*layer, 36.0f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_LAYING);
	RunTo(*layer, 36.25f);
	EXPECT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_LAID);
}

TEST_F(PLP_BridgeLayerTest, TheBoneTakesTheShortWayNoFasterThanATenthOfATurnASecond)
{
	struct Case
	{
		f32 myCurrent;
		f32 myTarget;
		f32 myFrameTime;
		f32 myExpected;
	};
	const Case cases[] = {
		{ 0.0f, 3.5f, 10.0f, 3.5f }, // -2.78 rad the short way, wrapped
		{ 0.0f, 3.5f, 0.5f, 6.2831853f - 0.31415927f },
		{ 1.0f, 0.0f, 100.0f, 0.0f },
		{ 1.0f, 0.0f, 0.5f, 1.0f - 0.31415927f },
		{ 0.2f, 0.2f, 1.0f, 0.2f },
	};
	for (const Case& c : cases)
		EXPECT_NEAR(PLP_BridgeLayer::SwingStep(c.myCurrent, c.myTarget, c.myFrameTime), c.myExpected, 1e-5f)
			<< c.myCurrent << " to " << c.myTarget << " in " << c.myFrameTime;
}

TEST_F(PLP_BridgeLayerTest, TheGhostBridgeFollowsThePreviewAndIsLetGoWhenTheEffectsAreCleared)
{
	PLP_BridgeLayer* layer = MakeLayer(0.0f);
	ASSERT_NE(layer, nullptr);
	// The tide layer's data names no ghost model: give it one as its
	// creation would.
	layer->myGhostBridgeModel = myEffects->CreateGenericModel("ghost.qrb", myUnit->myPosition, 0.0f, QC_Vector3f(1.0f, 0.0f, 0.0f), -1);
	ASSERT_NE(layer->myGhostBridgeModel, nullptr);
	PL3D_Rep* ghost = layer->myGhostBridgeModel->GetRep();
	ghost->myFlags &= ~u32(PL3D_Rep::FLAG_ACTIVE);
	layer->myBridgeOffset = 2.0f;
	layer->ShowGhostBridge(QC_Vector3f(10.0f, 0.0f, 0.0f), QC_Vector3f(10.0f, 0.0f, 20.0f));
	ASSERT_NE(layer->myGhostBridgeModel, nullptr);
	// Shown, and fading out unless the preview places it again.
	EXPECT_TRUE(ghost->myFlags & PL3D_Rep::FLAG_ACTIVE);
	EXPECT_LT(ghost->myFadeSpeed, 0.0f);
	EXPECT_FALSE(ghost->myDeleteWhenFadedFlag);
	// Every effect goes (the game destroyed all projectiles): the preview
	// goes on without its ghost.
	myEffects->DeleteAllEffects();
	layer->ShowGhostBridge(QC_Vector3f(10.0f, 0.0f, 0.0f), QC_Vector3f(30.0f, 0.0f, 0.0f));
	EXPECT_EQ(layer->myGhostBridgeModel, nullptr);
	EXPECT_EQ(layer->myGhostTo.x, 30.0f);
}
