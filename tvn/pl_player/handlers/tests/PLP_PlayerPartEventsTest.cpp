// The weapon, transport, garrison, repair, bridge and special ability events
// of the player view: each is handed to the recorder with its fields and
// then reaches the unit's parts, or checks its unit; events for missing
// units are answered as their rows say. A scripted boarding and leaving of
// a transport and a gun pit, seen through the view's relation events. The
// projectiles and aircraft the scripted camera follows.
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLP_BridgeLayer.h"
#include "PLP_Container.h"
#include "PLCO_ProjectileMover.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_GenericModel.h"
#include "PLP_SelectionMarkers.h"
#include "PLP_UnitSelection.h"
#include "PL3D_Rep.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Projectile.h"
#include "PLP_Shooter.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_UnitHarborTestSupport.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_UnitParts.h"
#include "PLP_VisualRep.h"
#include "PLCO_BitArray.h"
#include "PLP_ReplayEventsTestSupport.h"
#include "PLP_DemoRecorder.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"
#include "QC_Hash.h"
#include "TVNO_SplinePath.h"
#include "TVNP_ScriptCamera.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <memory>

namespace
{
	class PLP_PlayerPartEventsTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			myView = std::make_unique<PLP_Player>(MakeSetup());
		}
		// A multiplayer view of slot 0 in the harbor's match.
		PLP_Player::Setup MakeSetup() const
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myMultiplayerFlag = true;
			setup.myGame = myBuilder->GetGame();
			return setup;
		}
		void TearDown() override
		{
			myView.reset();
			PLP_UnitHarborTest::TearDown();
		}
		// aView's unit selection from the demo's in-game input settings, its
		// order markers made without meshes.
		bool GiveSelection(PLP_Player& aView)
		{
			aView.GetEffects().GetContext().myWorld = &myMarkerWorld;
			return PLP_PlayerTestAccess::CreateUnitSelection(aView);
		}
		// The pick-up spot markers aView's selection shows.
		static u32 PickupMarkers(const PLP_Player& aView)
		{
			const PLP_UnitSelection* selection = aView.GetUnitSelection();
			if (!selection || !selection->GetMarkers())
				return 0;
			u32 shown = 0;
			for (const PLP_GenericModel* instance :
				selection->GetMarkers()->GetFeedbackMarkers()->GetType(TVNP_FeedbackMarkerContainer::LOAD_PICKUP_SPOT).myWorldInstances)
				shown += instance->GetRep()->IsVisibleFlag() ? 1u : 0u;
			return shown;
		}
		PLP_EffectWorld3D myMarkerWorld{nullptr};
		bool Create(u16 anId, const char* aType, s32 aSquadId = 0, u8 aSlot = 0, f32 aX = 500.0f, f32 aZ = 500.0f)
		{
			const PLCO_UnitType* type = Type(aType);
			return myView->UnitCreate(0, aSlot, 1, anId, type ? type->GetIndex() : -1, aX, 0.0f, aZ, 0.25f, type ? type->GetHealth() : 0, 2,
				0.0f, 1, aSquadId, 0, 255, false, 0);
		}
		PLP_Unit* Unit(u16 anId) const { return myView->GetUnitTable().GetUnit(anId); }
		// The view's units' frame aStep seconds on.
		void ViewFrame(f32 aStep)
		{
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			myView->GetUnitTable().Update();
		}
		u32 Recorded(const char* anOperation) const
		{
			return myView->GetDemoRecorder().GetCount(PLP_EventTable::FindOperation(anOperation));
		}

		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_PlayerPartEventsTest, EventsThatCheckTheirUnitAnswerByTheUnitTheyName)
{
	ASSERT_TRUE(Create(10, "tideRunner")) << myLog.Joined();
	ASSERT_TRUE(Create(11, "pierRifles"));
	PLP_Player& v = *myView;
	struct Case
	{
		const char* myName;
		std::function<bool()> myCall;
		bool myResult;
	};
	const Case cases[] = {
		{ "ShooterIsAttacking_Unit", [&] { return v.ShooterIsAttacking_Unit(11, 600); }, true },
		{ "ShooterIsAttacking_Unit", [&] { return v.ShooterIsAttacking_Unit(12, 11); }, false },
		{ "ShooterIsAttacking_Pos", [&] { return v.ShooterIsAttacking_Pos(600, 1.0f, 2.0f, 3.0f); }, false },
		{ "ShooterCantAttack_Unit", [&] { return v.ShooterCantAttack_Unit(12, 11); }, true },
		{ "ShooterCantAttack_Pos", [&] { return v.ShooterCantAttack_Pos(12, 1.0f, 2.0f, 3.0f); }, true },
		// The second argument is the one checked.
		{ "ContainerCantLoad", [&] { return v.ContainerCantLoad(99, 11); }, true },
		{ "ContainerCantLoad", [&] { return v.ContainerCantLoad(10, 99); }, false },
		{ "UnitWillLoadQueued", [&] { return v.UnitWillLoadQueued(99, 10); }, true },
		{ "UnitWillLoadQueued", [&] { return v.UnitWillLoadQueued(11, 99); }, false },
		{ "ContainerCantUnloadAll", [&] { return v.ContainerCantUnloadAll(10); }, true },
		{ "ResidentCantEnterBuilding", [&] { return v.ResidentCantEnterBuilding(99, 4); }, false },
		{ "BlowerBlew", [&] { return v.BlowerBlew(99); }, true },
		{ "RepairerWillRepair", [&] { return v.RepairerWillRepair(99, 98); }, true },
		{ "RepairerWillRepairQueued", [&] { return v.RepairerWillRepairQueued(99, 10); }, false },
		{ "RepairerCantRepair", [&] { return v.RepairerCantRepair(99, 10); }, true },
		{ "BridgeLayerCantLayBridge", [&] { return v.BridgeLayerCantLayBridge(10); }, true },
		{ "BridgeLayerQueued", [&] { return v.BridgeLayerQueued(99); }, false },
		// No bridge layer: logged and false.
		{ "BridgeLayerWillRemoveBridge", [&] { return v.BridgeLayerWillRemoveBridge(10); }, false },
		// The special abilities: a missing unit fails, except for disabling.
		{ "EnableSpecialAbility", [&] { return v.EnableSpecialAbility(99, 3); }, false },
		{ "EnableSpecialAbility", [&] { return v.EnableSpecialAbility(10, 3); }, true },
		{ "DisableSpecialAbilities", [&] { return v.DisableSpecialAbilities(99, true); }, true },
		{ "ShooterAcquiredTarget", [&] { return v.ShooterAcquiredTarget(99, 11); }, false },
		{ "ShooterAcquiredTarget", [&] { return v.ShooterAcquiredTarget(11, 99); }, false },
		{ "ShooterAcquiredTarget", [&] { return v.ShooterAcquiredTarget(11, 10); }, true },
		{ "ShooterQueuedAttack", [&] { return v.ShooterQueuedAttack(99, 1.0f, 2.0f, 3.0f); }, false },
		{ "SetShooterNumRounds", [&] { return v.SetShooterNumRounds(99, 0, 3); }, true },
		{ "SetShooterAmmoType", [&] { return v.SetShooterAmmoType(11, 9, 3); }, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const u32 before = Recorded(c.myName);
		EXPECT_EQ(c.myCall(), c.myResult);
		// Kept events go to the recorder whatever happens.
		EXPECT_EQ(Recorded(c.myName), before + (PLP_EventTable::IsRecorded(PLP_EventTable::FindOperation(c.myName)) ? 1u : 0u));
	}
	EXPECT_EQ(myView->GetDemoRecorder().GetFieldMismatches(), 0u);
	EXPECT_TRUE(myLog.Contains("failed to find unit 12")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("PLP_Player::BridgeLayerWillRemoveBridge: unit '10' did not exist."));
	EXPECT_TRUE(myLog.Contains("PLP_Player::DisableSpecialAbilities: unit '99', didn't exist."));
}

TEST_F(PLP_PlayerPartEventsTest, WeaponEventsReachTheShooters)
{
	ASSERT_TRUE(Create(11, "pierRifles"));
	ASSERT_TRUE(Create(12, "duneRifles", 0, 1));
	PLP_MultipleShooter* set = Unit(11)->GetMultipleShooter();
	ASSERT_NE(set, nullptr);
	PLP_Shooter* shooter = set->GetShooter(0);
	// Switching: bit 7 and numbers from the primary count leave it; a unit
	// without weapons refuses.
	EXPECT_TRUE(myView->SwitchShooter(11, 0x85));
	EXPECT_TRUE(myView->SwitchShooter(11, u8(set->GetPrimaryCount())));
	EXPECT_EQ(set->GetCurrentShooterIndex(), 0);
	ASSERT_TRUE(Create(13, "lighthouseBeacon"));
	EXPECT_FALSE(myView->SwitchShooter(13, 0));
	EXPECT_FALSE(myView->SwitchShooter(600, 0));

	EXPECT_TRUE(myView->ShooterAcquiredTarget(11, 12));
	EXPECT_TRUE(shooter->myHasTargetFlag);
	EXPECT_EQ(shooter->myTargetPlayerIndex, 1);

	QI_Time::ourCurrentTime = 70.0f;
	EXPECT_TRUE(myView->SetShooterNumRounds(11, 0, 5));
	EXPECT_EQ(shooter->myRoundsLeft, 5);
	EXPECT_TRUE(myView->SetShooterNumRounds(11, 0, 0));
	EXPECT_EQ(shooter->myRoundsLeft, 0);
	EXPECT_GT(shooter->myReloadEndTime, 70.0f);

	EXPECT_TRUE(myView->ShooterQueuedAttack(11, 5.0f, 6.0f, 7.0f));
	ASSERT_EQ(Unit(11)->GetQueuedOrderCount(), 1u);
	EXPECT_EQ(Unit(11)->GetQueuedOrder(0).myType, 1);
	EXPECT_EQ(Unit(11)->GetQueuedOrder(0).myPosition.z, 7.0f);
}

TEST_F(PLP_PlayerPartEventsTest, ALoadOrderShowsItsPickUpSpotBeyondTwentyUnitsAndTellsOfAlliesPickedUp)
{
	// The squad of two stands at (500, 500); the transport is another
	// player's. The marker is the view's selection's.
	ASSERT_TRUE(GiveSelection(*myView)) << myLog.Joined();
	ASSERT_TRUE(Create(10, "tideRunner", 0, 1));
	ASSERT_TRUE(Create(11, "pierRifles", 7));
	ASSERT_TRUE(Create(12, "pierRifles", 7));
	struct Case
	{
		f32 myX;
		f32 myY;
		u32 myMarkers;
	};
	const Case cases[] = { { 520.0f, 0.0f, 0u }, { 520.5f, 0.0f, 1u }, { 500.0f, 90.0f, 0u } };
	for (const Case& c : cases)
	{
		const u32 before = PickupMarkers(*myView);
		EXPECT_TRUE(myView->ContainerWillLoad(10, 7, c.myX, c.myY, 500.0f));
		EXPECT_EQ(PickupMarkers(*myView) - before, c.myMarkers) << c.myX;
	}
	// Not a single-player game: allies picked up are told of every time.
	EXPECT_EQ(myView->GetPostedGameEventCount(), 3u);
	EXPECT_FALSE(myView->ContainerWillLoad(99, 7, 0.0f, 0.0f, 0.0f));
}

TEST_F(PLP_PlayerPartEventsTest, UnitsBoardAndLeaveATransportAndAGunPitThroughTheRelationEvents)
{
	ASSERT_TRUE(Create(10, "tideRunner"));
	ASSERT_TRUE(Create(11, "pierRifles", 7));
	ASSERT_TRUE(Create(12, "pierRifles", 7));
	ASSERT_TRUE(Create(20, "pierGun", 0, 0, 540.0f, 500.0f));
	ASSERT_TRUE(Create(21, "pierSquad", 0, 0, 541.0f, 500.0f));
	PLCO_BitArray seen;
	for (u16 id : { 10, 11, 12, 20, 21 })
		seen.SetBit(id);
	myView->UpdateLOS(seen);
	ViewFrame(1.5f);
	for (u16 id : { 11, 12, 21 })
		ASSERT_TRUE(Unit(id)->IsModelShown()) << id;

	// The squad boards the transport, the gunner the gun pit.
	EXPECT_TRUE(myView->CreateUnitRelation(2, 10, 11));
	EXPECT_TRUE(myView->CreateUnitRelation(2, 10, 12));
	EXPECT_TRUE(myView->CreateUnitRelation(2, 20, 21));
	ViewFrame(1.5f);
	for (u16 id : { 11, 12, 21 })
	{
		EXPECT_FALSE(Unit(id)->IsModelShown()) << id;
		EXPECT_TRUE(Unit(id)->IsHidden()) << id;
	}
	EXPECT_EQ(myView->GetUnitRelations().myAllAboardReports, 1u);
	const auto* pit = dynamic_cast<const PLP_ControlPointContainer*>(Unit(20)->GetContainer());
	ASSERT_NE(pit, nullptr);
	EXPECT_EQ(pit->GetSeat(0).myOccupant, 21);

	// They leave again (the transport's squad by list 1's unload, the
	// gunner because it dies): each reappears a second later.
	EXPECT_TRUE(myView->CreateUnitRelation(1, 11, 10));
	EXPECT_TRUE(myView->DestroyUnitRelations(2, 10, 11));
	EXPECT_TRUE(myView->DestroyUnitRelations(2, 10, PLP_UnitRelations::ANY_UNIT));
	EXPECT_TRUE(myView->DestroyUnitRelations_Unit(21));
	ViewFrame(0.5f);
	EXPECT_FALSE(Unit(11)->IsModelShown());
	ViewFrame(0.6f);
	for (u16 id : { 11, 12, 21 })
	{
		EXPECT_TRUE(Unit(id)->IsModelShown()) << id;
		EXPECT_FALSE(Unit(id)->IsHidden()) << id;
		EXPECT_EQ(Unit(id)->GetContainerOf(), nullptr) << id;
	}
	// The unit that left with its unload animation plays it.
	EXPECT_TRUE(Unit(11)->myUnloadFlag);
	ViewFrame(0.1f);
	EXPECT_EQ(pit->GetSeat(0).myOccupant, PLP_ControlPointContainer::FREE_SEAT);
}

TEST_F(PLP_PlayerPartEventsTest, ADirectFirePartIsTheDirectControlsAndItsSettingsReachTheCameras)
{
	ASSERT_TRUE(Create(10, "duneHalftrack"));
	ASSERT_TRUE(Create(11, "pierRifles"));
	const TVNP_DirectFireModeParasite* part = Unit(10)->myDirectFireMode;
	ASSERT_NE(part, nullptr);
	EXPECT_EQ(part->myPenalty, 1.0f);
	EXPECT_EQ(part->myMaxPenalty, 12.0f);
	ASSERT_NE(Unit(10)->myRepair, nullptr);
	// Without a direct-fire part, and without a fortification zone (the
	// client game objects' zones are not built), direct control is refused.
	EXPECT_FALSE(myView->SetDirectControlMode(0, 11, true));
	EXPECT_TRUE(myLog.Contains("Unit LACKS DFM parasite"));
	EXPECT_FALSE(myView->SetDirectControlMode(0, 10, true));
	EXPECT_TRUE(myLog.Contains("found no zone for unit"));
	EXPECT_TRUE(myView->SetDirectControlMode(0, 10, false));

	PLP_CameraUnitTable cameras;
	myView->FillCameraUnits(cameras);
	ASSERT_NE(cameras.GetUnit(10), nullptr);
	EXPECT_TRUE(cameras.GetUnit(10)->myDirectFireModeFlag);
	EXPECT_EQ(cameras.GetUnit(10)->myDirectFireMode.myDFMType, 0);
	EXPECT_FALSE(cameras.GetUnit(11)->myDirectFireModeFlag);
}

namespace
{
	// What a view shows of a unit's parts: its weapon set, its orders, its
	// carrier and visibility.
	std::string locPresentation(PLP_Player& aView, u16 aUnit)
	{
		const PLP_Unit* unit = aView.GetUnitTable().GetUnit(aUnit);
		if (!unit)
			return "none";
		std::string text = "hide " + std::to_string(unit->GetHideCount()) + " shown " + std::to_string(unit->IsModelShown())
			+ " carrier " + std::to_string(unit->GetContainerOf() ? s32(unit->GetContainerOf()->myId) : -1)
			+ " orders " + std::to_string(unit->GetQueuedOrderCount());
		if (const PLP_MultipleShooter* set = unit->GetMultipleShooter())
		{
			text += " current " + std::to_string(set->GetCurrentShooterIndex());
			for (s32 i = 0; i < set->GetShooterCount(); ++i)
			{
				const PLP_Shooter* shooter = set->GetShooter(u32(i));
				text += " [rounds " + std::to_string(shooter->myRoundsLeft) + " ammo " + std::to_string(shooter->myCurrentAmmo)
					+ " target " + std::to_string(shooter->myHasTargetFlag) + " " + std::to_string(shooter->myTargetPlayerIndex)
					+ " reload " + std::to_string(shooter->myReloadEndTime) + "]";
			}
		}
		return text;
	}
}

TEST_F(PLP_PlayerPartEventsTest, TheRecordedPartEventsReplayedGiveTheSamePresentation)
{
	// The live view records; the same units are made in a second view, which
	// then hears the part events as the replay holds them.
	PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	header.myRecordingSlot = 0;
	ASSERT_TRUE(recorder.StartRecording(header));
	std::unique_ptr<PLP_Player> live = std::move(myView);
	ASSERT_TRUE(GiveSelection(*live)) << myLog.Joined();
	auto makeUnits = [&](PLP_Player& aView) {
		myView.reset(&aView);
		EXPECT_TRUE(Create(10, "tideRunner"));
		EXPECT_TRUE(Create(11, "pierRifles", 7));
		EXPECT_TRUE(Create(12, "pierRifles", 7));
		EXPECT_TRUE(Create(13, "duneRifles", 0, 1));
		(void)myView.release();
	};
	makeUnits(*live);
	QI_Time::ourCurrentTime = 40.0f;
	// The part events, live.
	EXPECT_TRUE(live->CreateUnitRelation(2, 10, 11));
	EXPECT_TRUE(live->SwitchShooter(12, 0));
	EXPECT_TRUE(live->ShooterAcquiredTarget(12, 13));
	EXPECT_TRUE(live->SetShooterNumRounds(12, 0, 3));
	EXPECT_TRUE(live->SetShooterAmmoType(13, 0, 12345));
	EXPECT_TRUE(live->ShooterQueuedAttack(12, 1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(live->ContainerWillLoad(10, 7, 600.0f, 0.0f, 500.0f));
	EXPECT_TRUE(live->CreateUnitRelation(2, 10, 12));
	EXPECT_TRUE(live->DestroyUnitRelations(2, 10, 11));
	const std::string path = myFolder.Path() + "/parts.tvndemo";
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"parts"));
	const std::vector<PLP_ReplayedEvent> events = PLP_ReadMatchEvents(path);

	auto replayed = std::make_unique<PLP_Player>(MakeSetup());
	ASSERT_TRUE(GiveSelection(*replayed)) << myLog.Joined();
	makeUnits(*replayed);
	QI_Time::ourCurrentTime = 40.0f;
	u32 played = 0;
	for (const PLP_ReplayedEvent& e : events)
	{
		SCOPED_TRACE(e.myName);
		bool handledFlag = true;
		bool result = true;
		if (e.myName == "CreateUnitRelation")
			result = replayed->CreateUnitRelation(u8(e.Get("aType")), u16(e.Get("aFirstUnit")), u16(e.Get("aSecondUnit")));
		else if (e.myName == "DestroyUnitRelations")
			result = replayed->DestroyUnitRelations(u8(e.Get("aType")), u16(e.Get("aFirstUnit")), u16(e.Get("aSecondUnit")));
		else if (e.myName == "SwitchShooter")
			result = replayed->SwitchShooter(u16(e.Get("aUnit")), u8(e.Get("aShooterNumber")));
		else if (e.myName == "ShooterAcquiredTarget")
			result = replayed->ShooterAcquiredTarget(u16(e.Get("aShooter")), u16(e.Get("aTargetUnit")));
		else if (e.myName == "SetShooterNumRounds")
			result = replayed->SetShooterNumRounds(u16(e.Get("aUnitId")), u16(e.Get("aShooterIndex")), u16(e.Get("aNumRounds")));
		else if (e.myName == "SetShooterAmmoType")
			result = replayed->SetShooterAmmoType(u16(e.Get("aUnitId")), u16(e.Get("aShooterIndex")), u32(e.Get("anAmmoName")));
		else if (e.myName == "ShooterQueuedAttack")
			result = replayed->ShooterQueuedAttack(u16(e.Get("aShooter")), f32(e.Get("aPosition.x")), f32(e.Get("aPosition.y")),
				f32(e.Get("aPosition.z")));
		else if (e.myName == "ContainerWillLoad")
			result = replayed->ContainerWillLoad(u16(e.Get("aContainer")), u16(e.Get("aSquadId")), f32(e.Get("aPosition.x")),
				f32(e.Get("aPosition.y")), f32(e.Get("aPosition.z")));
		else
			handledFlag = false;
		EXPECT_TRUE(result);
		played += handledFlag ? 1u : 0u;
	}
	EXPECT_EQ(played, 9u);
	// The events changed what the live view shows.
	EXPECT_NE(locPresentation(*live, 12).find("carrier 10 orders 1 current 0 [rounds 3"), std::string::npos) << locPresentation(*live, 12);
	EXPECT_NE(locPresentation(*live, 11).find("carrier -1"), std::string::npos);
	for (u16 id = 10; id <= 13; ++id)
		EXPECT_EQ(locPresentation(*replayed, id), locPresentation(*live, id)) << id;
	EXPECT_EQ(PickupMarkers(*live), 1u);
	EXPECT_EQ(PickupMarkers(*replayed), PickupMarkers(*live));
	EXPECT_EQ(replayed->GetUnitRelations().myLeavings, live->GetUnitRelations().myLeavings);
	replayed.reset();
	myView = std::move(live);
}

// The scripted camera follows what the view shows: a projectile in flight
// where its mover has it, and a support aircraft along its path; what the
// view does not show (or no longer does) is not found.
TEST_F(PLP_PlayerPartEventsTest, TheScriptedCameraFollowsTheViewsProjectilesAndAircraft)
{
	// The hosted match's view with its effects, as the match shows them.
	myView.reset();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	PLP_Player::InstallCameraLinks();
	const TVNP_ScriptCameraLinks& links = TVNP_ScriptCamera::ourLinks;
	ASSERT_NE(links.myProjectile, nullptr);
	ASSERT_NE(links.myEffect, nullptr);
	QC_Vector3f position;
	QC_Vector3f velocity;
	const u32 barrage = QC_HashString("harborBarrage");
	ASSERT_TRUE(myView->ProjectileBallisticSupportCreate(100, s32(barrage), 400.0f, 80.0f, 300.0f, 0.0f, 20.0f, 30.0f, 0)) << myLog.Joined();
	const PLP_Projectile* shell = myView->GetEffects().FindProjectile(100);
	ASSERT_NE(shell, nullptr);
	ASSERT_NE(shell->GetMover(), nullptr);
	ASSERT_TRUE(links.myProjectile(100, position, velocity));
	EXPECT_EQ(position, shell->GetMover()->GetPosition());
	EXPECT_EQ(velocity, shell->GetMover()->GetVelocity());
	EXPECT_FALSE(links.myProjectile(101, position, velocity));
	EXPECT_FALSE(links.myProjectile(-1, position, velocity));

	// An aircraft on a path of its own: 30 up, 40 along in 2 s.
	std::ofstream("flight.mot") << "LWMO\n3\n\nNumChannels 3\n"
								   "Channel 0\n{ Envelope\n  1\n  Key 0 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
								   "Channel 1\n{ Envelope\n  1\n  Key 30 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
								   "Channel 2\n{ Envelope\n  2\n  Key 0 0 3 0 0 0 0 0\n  Key 40 2 3 0 0 0 0 0\n  Behaviors 1 1\n}\n";
	TVNO_SplinePath* path = TVNO_SplinePath::Load("flight.mot");
	ASSERT_NE(path, nullptr) << myLog.Joined();
	const PLP_SupportWeaponMarker* aircraft = myView->GetEffects().AddDelayedSupportMarker("models/plane.qrb", QC_Vector3f(500.0f, 0.0f, 500.0f),
		3.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), nullptr, path, 0.5f, true, "run");
	ASSERT_NE(aircraft, nullptr);
	ASSERT_TRUE(links.myEffect(aircraft->GetId(), position));
	EXPECT_EQ(position, aircraft->GetPosition());
	EXPECT_FALSE(links.myEffect(aircraft->GetId() + 1, position));
	const s32 id = aircraft->GetId();
	EXPECT_TRUE(myView->DestroyAllProjectiles());
	EXPECT_FALSE(links.myProjectile(100, position, velocity));
	EXPECT_FALSE(links.myEffect(id, position));
}
