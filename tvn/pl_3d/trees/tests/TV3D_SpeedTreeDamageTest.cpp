// The trees' damage without a world (every tree is near every explosion's
// cells): the explosion's type and distance choose destroyed, knocked,
// burnt or pushed over by each tree's flags; a tree with a state stays as
// the game keeps it; the game's states replayed show their end at once; the
// fall plays to its end and a knocked tree fades away.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCraterList.h"
#include "TV3D_SpeedTreeDamage.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeTestForest.h"

#include "PL3D_Rep.h"
#include "PLCO_MapOverlay.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	constexpr u32 locDamageBit(s32 aBit) { return 1u << aBit; }

	class TV3D_SpeedTreeDamageTest : public TV3D_SpeedTreeTestForest
	{
	protected:
		void SetUp() override
		{
			TV3D_SpeedTreeTestForest::SetUp();
			QI_Time::ourCurrentTime = 10.0f;
			QI_Time::ourElapsedTime = 0.1f;
		}

		// A pine (size 12) of the forest at (x, 0, z) with the flags (the
		// game's flag word too).
		TV3D_SpeedTreeObject* Pine(f32 anX, f32 aZ, u32 someFlags)
		{
			TV3D_SpeedTreeObject* tree = NewPine();
			if (!tree)
				return nullptr;
			tree->myFlags = someFlags;
			tree->SetGameFlags(someFlags, true);
			tree->SetPosition(0.0f, anX, 0.0f, aZ);
			tree->UpdateDeformation(0);
			return tree;
		}
	};
}

TEST_F(TV3D_SpeedTreeDamageTest, AnExplosionsTypeAndDistanceChooseEachTreesDamage)
{
	struct Case
	{
		f32 mySize;
		f32 myDistance;
		u32 myFlags;
		u32 myState; // bits 24 to 27 afterwards
		bool myFallFlag;
		f32 myFade;
	};
	const u32 destroyable = locDamageBit(2), knockable = locDamageBit(4), burnable = locDamageBit(3), canFall = locDamageBit(9);
	const Case cases[] = {
		// Below size 1 nothing happens.
		{0.9f, 0.0f, destroyable | knockable, 0, false, 1.0f},
		// Type 1 (.1): a pushable tree 60 away falls (q = 2 < 3), a
		// destroyable one 25 away is destroyed.
		{30.1f, 60.0f, destroyable | canFall, TV3D_SpeedTreeObject::FLAG_PUSHED_OVER, true, 1.0f},
		{30.1f, 25.0f, destroyable | canFall, TV3D_SpeedTreeObject::FLAG_DESTROYED, false, 0.0f},
		// Type 2 (.2): only burnable trees burn; nothing is destroyed but
		// small trees.
		{30.2f, 20.0f, burnable, TV3D_SpeedTreeObject::FLAG_BURNT, false, 1.0f},
		{30.2f, 20.0f, destroyable | knockable, 0, false, 1.0f},
		{30.2f, 20.0f, locDamageBit(1) | destroyable, TV3D_SpeedTreeObject::FLAG_DESTROYED, false, 0.0f},
		// Type 0: q = 10 / 30 = 0.3333 is not below 0.333: knocked; at 9.9
		// destroyed; a tree that is never knocked stays.
		{30.0f, 10.0f, destroyable | knockable, TV3D_SpeedTreeObject::FLAG_KNOCKED, true, 1.0f},
		{30.0f, 9.9f, destroyable | knockable, TV3D_SpeedTreeObject::FLAG_DESTROYED, false, 0.0f},
		{30.0f, 10.0f, destroyable | knockable | locDamageBit(12), 0, false, 1.0f},
		// Beyond the reach (1 x size): untouched.
		{30.0f, 30.0f, destroyable | burnable, 0, false, 1.0f},
		// A tree the game counts as burnt stays burnt, even at the centre.
		{30.0f, 0.0f, destroyable | TV3D_SpeedTreeObject::FLAG_BURNT, TV3D_SpeedTreeObject::FLAG_BURNT, false, 1.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.mySize << " at " << c.myDistance << " flags " << c.myFlags);
		TV3D_SpeedTreeObject* tree = Pine(500.0f + c.myDistance, 500.0f, c.myFlags);
		ASSERT_NE(tree, nullptr) << myLog.Joined();
		TV3D_SpeedTree::ourInstance->ApplyExplosion({500.0f, 0.0f, 500.0f}, c.mySize);
		EXPECT_EQ(tree->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, c.myState);
		EXPECT_EQ(tree->GetDamageFlags() & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, c.myState);
		EXPECT_EQ(tree->HasFallMotion(), c.myFallFlag);
		EXPECT_FLOAT_EQ(tree->myFade, c.myFade);
		// Moved away for the next case.
		tree->SetPosition(0.0f, 5000.0f + f32(tree->myIndex) * 100.0f, 10.0f, 5000.0f);
	}
	// The knocked tree falls away from the blast (+x: 90 degrees), fading
	// with its fall; the pushed-over one is marked fallen in its forest.
	const TV3D_SpeedTreeObject& pushed = *myForest->GetTree(1);
	EXPECT_EQ(pushed.myFlags & locDamageBit(10), locDamageBit(10));
	EXPECT_EQ(myForest->myTreeStates[1] & TV3D_SpeedTreeForest::STATE_FALLEN, TV3D_SpeedTreeForest::STATE_FALLEN);
	const TV3D_SpeedTreeObject& knocked = *myForest->GetTree(6);
	EXPECT_EQ(knocked.myFallHeading, 90);
	EXPECT_EQ(knocked.myFlags & (locDamageBit(3) | locDamageBit(11)), locDamageBit(11));
	// The blast front reaches it 10 / 55 s later; a knock takes (h s 0.01 +
	// 1) x 3 seconds.
	EXPECT_NEAR(knocked.myFallStartTime, 10.0f + 10.0f / 55.0f, 1e-4f);
	EXPECT_NEAR(knocked.myFallDuration, (knocked.GetHeight(true) * 0.01f + 1.0f) * 3.0f, 1e-4f);
}

TEST_F(TV3D_SpeedTreeDamageTest, AKnockedTreeFallsAwayFromTheBlastAndFadesOutAfterItsFall)
{
	TV3D_SpeedTreeObject* tree = Pine(510.0f, 500.0f, locDamageBit(2) | locDamageBit(4));
	ASSERT_NE(tree, nullptr);
	TV3D_SpeedTree::ourInstance->ApplyExplosion({500.0f, 0.0f, 500.0f}, 30.0f);
	ASSERT_TRUE(tree->HasFallMotion());
	const f32 start = tree->myFallStartTime, duration = tree->myFallDuration;
	// Before the front arrives it stands; at the end of its fall its up axis
	// lies along +x; three seconds later it has faded and the fall is over.
	QI_Time::ourCurrentTime = start - 0.05f;
	tree->UpdateDeformation(0);
	EXPECT_NEAR(tree->myWorldMatrix.m[1][1], tree->mySizeFactor, 1e-3f);
	QI_Time::ourCurrentTime = start + duration * 0.999f;
	tree->UpdateDeformation(0);
	const f32* up = tree->myWorldMatrix.m[1];
	EXPECT_GT(up[0], 0.95f * tree->mySizeFactor);
	EXPECT_NEAR(up[1], 0.0f, 0.1f);
	EXPECT_FLOAT_EQ(tree->myFade, 1.0f);
	QI_Time::ourCurrentTime = start + duration + 1.5f;
	tree->UpdateDeformation(0);
	EXPECT_NEAR(tree->myFade, 0.5f, 1e-3f);
	QI_Time::ourCurrentTime = start + duration + 3.1f;
	tree->UpdateDeformation(0);
	EXPECT_FALSE(tree->HasFallMotion());
	EXPECT_FLOAT_EQ(tree->myFade, 0.0f);
	EXPECT_EQ(tree->myFlags & (locDamageBit(4) | locDamageBit(11)), 0u);
}

TEST_F(TV3D_SpeedTreeDamageTest, TheGamesStatesApplyWithTheirEndShownAtOnce)
{
	TV3D_SpeedTreeObject* trees[4] = {};
	for (s32 i = 0; i < 4; ++i)
	{
		trees[i] = Pine(100.0f + 20.0f * f32(i), 100.0f, locDamageBit(2) | locDamageBit(3) | locDamageBit(4) | locDamageBit(9));
		ASSERT_NE(trees[i], nullptr);
	}
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	// Indices that do not exist: false; no state: nothing changes.
	EXPECT_FALSE(TV3D_SpeedTree::ApplyTreeState(1, manager, TV3D_SpeedTreeObject::FLAG_DESTROYED, 0, 0));
	EXPECT_FALSE(TV3D_SpeedTree::ApplyTreeState(0, manager, TV3D_SpeedTreeObject::FLAG_DESTROYED, 4, 0));
	EXPECT_TRUE(TV3D_SpeedTree::ApplyTreeState(0, manager, 0x00FFFFFFu, 0, 0));
	EXPECT_EQ(trees[0]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, 0u);
	// The game's state bytes 1, 2, 4 and 8 in the top byte.
	for (u16 i = 0; i < 4; ++i)
		EXPECT_TRUE(TV3D_SpeedTree::ApplyTreeState(0, manager, (1u << i) << 24, i, s16(-90)));
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(trees[i]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, (1u << i) << 24) << i;
	// Destroyed and knocked trees are gone (a knock ends faded out), the
	// burnt one has lost its leaves.
	EXPECT_FLOAT_EQ(trees[0]->myFade, 0.0f);
	EXPECT_FLOAT_EQ(trees[1]->myFade, 0.0f);
	EXPECT_FLOAT_EQ(trees[2]->myLeafAmount, 0.0f);
	EXPECT_FLOAT_EQ(trees[2]->myFade, 1.0f);
	// The pushed-over tree lies (99 percent of its fall done) along -x.
	ASSERT_TRUE(trees[3]->HasFallMotion());
	trees[3]->UpdateDeformation(0);
	EXPECT_LT(trees[3]->myWorldMatrix.m[1][0], -0.9f * trees[3]->mySizeFactor);
	EXPECT_EQ(trees[3]->myFallHeading, -90);
	// A replayed state replaces what the tree showed; an explosion then
	// leaves it as the game does.
	EXPECT_TRUE(TV3D_SpeedTree::ApplyTreeState(0, manager, TV3D_SpeedTreeObject::FLAG_BURNT, 3, 0));
	EXPECT_FALSE(trees[3]->HasFallMotion());
	EXPECT_EQ(trees[3]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, TV3D_SpeedTreeObject::FLAG_BURNT);
	manager.ApplyExplosion({160.0f, 0.0f, 100.0f}, 30.0f);
	EXPECT_EQ(trees[3]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, TV3D_SpeedTreeObject::FLAG_BURNT);
}

// A crater's ground mark (20 x 20 cells of 3 units from cell (30, 30):
// centre (120, 0, 120), radius 30) holds the trees it reaches until its ground change is
// made; then a tree the sunk ground leaves floating fades out over 3 s and a
// tree still on the ground is let go at once. A mark to skip holds none.
TEST_F(TV3D_SpeedTreeDamageTest, ACratersTreesLeftFloatingFadeOutOnceItsGroundIsChanged)
{
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	TV3D_SpeedTreeObject* floating = Pine(130.0f, 120.0f, 0);
	TV3D_SpeedTreeObject* grounded = Pine(120.0f, 140.0f, 0);
	TV3D_SpeedTreeObject* far = Pine(200.0f, 200.0f, 0);
	ASSERT_TRUE(floating && grounded && far);
	// Without a map the ground stands at 0: the first tree stands above it.
	floating->SetPosition(0.0f, 130.0f, 5.0f, 120.0f);
	PLCO_MapOverlay* skipped = PLCO_MapOverlay::CreateCached("crater_skipped", PLCO_MapOverlay::KIND_CRATER, 20, 20);
	PLCO_MapOverlay* mark = PLCO_MapOverlay::CreateCached("crater_test", PLCO_MapOverlay::KIND_CRATER, 20, 20);
	ASSERT_TRUE(skipped && mark);
	skipped->myNegligibleFlag = true;
	for (PLCO_MapOverlay* overlay : {skipped, mark})
	{
		overlay->myFirstColumn = 30;
		overlay->myFirstRow = 30;
		manager.AddCrater(*overlay);
	}
	ASSERT_EQ(manager.myCraterLists.Count(), 1);
	EXPECT_EQ(manager.myCraterLists[0]->myTrees.Count(), 2);
	EXPECT_EQ(mark->myReferenceCount, 2);
	// Not applied yet: untouched.
	manager.UpdateCraters();
	EXPECT_EQ(manager.myCraterLists[0]->myTrees.Count(), 2);
	EXPECT_FLOAT_EQ(manager.myCraterLists[0]->myStartTime, -1.0f);
	// Applied at 10 s: the grounded tree goes at once, the floating one
	// fades with the time since.
	mark->myFinishedFlag = true;
	manager.UpdateCraters();
	ASSERT_EQ(manager.myCraterLists[0]->myTrees.Count(), 1);
	EXPECT_FLOAT_EQ(grounded->myFade, 1.0f);
	QI_Time::ourCurrentTime = 11.5f;
	manager.UpdateCraters();
	EXPECT_NEAR(floating->myFade, 0.5f, 1e-4f);
	QI_Time::ourCurrentTime = 13.0f;
	manager.UpdateCraters();
	EXPECT_FLOAT_EQ(floating->myFade, 0.0f);
	EXPECT_EQ(manager.myCraterLists.Count(), 0);
	EXPECT_EQ(mark->myReferenceCount, 1);
	EXPECT_FLOAT_EQ(far->myFade, 1.0f);
	mark->Release();
	skipped->Release();
}

// The world deleting an effect model empties the slots holding it; emptying
// the birds' slot readies the birds again; the first tree left with no model
// leaves the effect trees (a faded one is no longer drawn).
TEST_F(TV3D_SpeedTreeDamageTest, ARemovedEffectModelEmptiesItsSlotsAndTheTreeLeavesTheEffectTrees)
{
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	TV3D_SpeedTreeObject* tree = Pine(10.0f, 10.0f, 0);
	ASSERT_NE(tree, nullptr);
	PL3D_Rep birds, fire;
	TV3D_SpeedTreeDamage& damage = tree->GetDamage();
	damage.mySlots[TV3D_SpeedTreeDamage::SLOT_BIRDS] = &birds;
	damage.mySlots[TV3D_SpeedTreeDamage::SLOT_FIRE] = &fire;
	manager.AddEffectTree(tree);
	manager.AddEffectTree(tree);
	ASSERT_EQ(manager.myEffectTrees.Count(), 1);
	tree->myFade = 0.0f;
	manager.OnModelRemoved(&birds);
	EXPECT_EQ(damage.mySlots[TV3D_SpeedTreeDamage::SLOT_BIRDS], nullptr);
	EXPECT_EQ(tree->myFlags & locDamageBit(8), locDamageBit(8));
	EXPECT_EQ(manager.myEffectTrees.Count(), 1);
	EXPECT_TRUE(tree->HasDamageModel(locDamageBit(3)));
	manager.OnModelRemoved(&fire);
	EXPECT_EQ(manager.myEffectTrees.Count(), 0);
	EXPECT_FALSE(tree->myMayBeVisibleFlag);
}
