// The orders' own markers: the selection made with the demo's in-game input
// settings (its markers' models made without meshes) shows the attack, the
// attack-position, follow, repair and building markers where its orders go,
// and a selection without those settings is not made.
#include "PLP_SelectionTestSupport.h"

#include "PL3D_Rep.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_GenericModel.h"
#include "PLP_SelectionMarkers.h"

#include <gtest/gtest.h>

namespace
{
	using OrderMarkers = TVNP_FeedbackMarkerContainer;

	class PLP_SelectionOrderMarkersTest : public PLP_SelectionTest
	{
	protected:
		void SetUp() override
		{
			PLP_SelectionTest::SetUp();
			if (HasFatalFailure())
				return;
			myEffects.myWorld = &myWorld;
			PLP_UnitSelection::Context context = MakeContext();
			context.myEffects = &myEffects;
			context.myDataRoot = PLCO_DataDirectory::GetInstance()->GetDataRoot();
			context.myBuildingPlace = [](u32 aKey, QC_Vector3f& aPosition, f32& aRadius, PL3D_Rep*& aModel) {
				aPosition = QC_Vector3f(300.0f, 0.0f, 250.0f);
				aRadius = 8.0f;
				aModel = nullptr;
				return aKey == 77;
			};
			mySelection.reset(PLP_UnitSelection::Create(TangibleData(), context));
			ASSERT_NE(mySelection, nullptr) << myLog.Joined();
		}
		static const Ice* TangibleData()
		{
			return Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
		}
		const OrderMarkers::MarkerType& Marker(u32 aType) const
		{
			return mySelection->GetMarkers()->GetFeedbackMarkers()->GetType(aType);
		}
		u32 Shown(u32 aType) const
		{
			u32 count = 0;
			for (const PLP_GenericModel* instance : Marker(aType).myWorldInstances)
				count += instance->GetRep()->IsVisibleFlag() ? 1u : 0u;
			return count;
		}

		PLP_EffectWorld3D myWorld{nullptr};
		PLP_EffectContext myEffects;
	};
}

TEST_F(PLP_SelectionOrderMarkersTest, WithoutTheInputSettingsNoSelectionIsMade)
{
	EXPECT_EQ(PLP_UnitSelection::Create(nullptr, MakeContext()), nullptr);
	EXPECT_TRUE(myLog.Contains("myVisualComponents")) << myLog.Joined();
	// Without the view's effects the markers are read and show nothing.
	std::unique_ptr<PLP_UnitSelection> plain(PLP_UnitSelection::Create(TangibleData(), [this] {
		PLP_UnitSelection::Context context = MakeContext();
		context.myDataRoot = PLCO_DataDirectory::GetInstance()->GetDataRoot();
		return context;
	}()));
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	plain->ShowMoveMarker(QC_Vector3f(1.0f, 0.0f, 1.0f));
	EXPECT_TRUE(plain->GetMarkers()->GetFeedbackMarkers()->GetType(OrderMarkers::MOVE).myWorldInstances.empty());
}

TEST_F(PLP_SelectionOrderMarkersTest, AttacksFollowsAndRepairsMarkTheirTargets)
{
	Squad(1, "pierRifles", 100.0f);
	Squad(2, "dockEngineers", 110.0f);
	PLP_PredefinedSquad* enemies = Squad(3, "duneRifles", 200.0f, 200.0f, 2, myOther);
	const u16 first = enemies->GetMemberId(0);
	const u16 second = enemies->GetMemberId(1);
	Select({1, 2});

	// Every existing target, with its type's radius; a missing one none.
	mySelection->AttackUnits({first, second, 511}, false, false);
	EXPECT_EQ(Shown(OrderMarkers::ATTACK), 2u);
	EXPECT_FLOAT_EQ(Marker(OrderMarkers::ATTACK).myWorldInstances[0]->GetRep()->myScale[0],
		myTable->GetUnit(first)->myUnitType->GetRadius());
	// A new attack replaces the marks.
	mySelection->AttackUnits({second}, false, false);
	EXPECT_EQ(Shown(OrderMarkers::ATTACK), 1u);

	// A position attack marks only with a radius.
	mySelection->AttackPosition(QC_Vector3f(150.0f, 0.0f, 150.0f), false, 0.0f);
	EXPECT_EQ(Shown(OrderMarkers::ATTACK_POSITION), 0u);
	mySelection->AttackPosition(QC_Vector3f(150.0f, 0.0f, 150.0f), false, 6.0f);
	EXPECT_EQ(Shown(OrderMarkers::ATTACK_POSITION), 1u);
	EXPECT_FLOAT_EQ(Marker(OrderMarkers::ATTACK_POSITION).myWorldInstances[0]->GetRep()->myScale[0], 6.0f);

	mySelection->Follow(*myTable->GetUnit(first));
	EXPECT_EQ(Shown(OrderMarkers::MOVE_FOLLOW), 1u);

	// The friendly target of a repair is marked.
	const u16 rifleman = mySquads.GetSquad(1)->GetMemberId(0);
	mySelection->Repair({rifleman}, false);
	EXPECT_EQ(Shown(OrderMarkers::REPAIR), 1u);
	// No target: nothing dealt, nothing marked anew.
	mySelection->GetMarkers()->GetFeedbackMarkers()->HideAll(OrderMarkers::REPAIR);
	mySelection->Repair({}, false);
	EXPECT_EQ(Shown(OrderMarkers::REPAIR), 0u);
}

TEST_F(PLP_SelectionOrderMarkersTest, AnOrderIntoABuildingMarksTheBuildingTheViewNames)
{
	Squad(1, "pierRifles", 100.0f, 200.0f, 2);
	Select({1});
	// A key the view knows no building of: ordered, not marked.
	EXPECT_TRUE(mySelection->EnterBuilding(12, false));
	EXPECT_EQ(Shown(OrderMarkers::ENTER_BUILDING), 0u);
	EXPECT_TRUE(mySelection->EnterBuilding(77, false));
	EXPECT_EQ(Shown(OrderMarkers::ENTER_BUILDING), 1u);
	EXPECT_FLOAT_EQ(Marker(OrderMarkers::ENTER_BUILDING).myWorldInstances[0]->GetRep()->myScale[0], 8.0f);
}
