// The client buildings of the harbor's match with client units of the
// harbor's types: access points on the match's navigation mesh, the health
// bands of the damage states and the low-health warning, and garrisons
// filling and emptying the buildings (squads, owners, the local player's
// enter and leave actions told to the game).
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_UnitHarborTestSupport.h"

#include "PL3D_Primitives.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_RecordingGame.h"
#include "QC_Hash.h"
#include "QC_Matrix44.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PropTypeSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
	// The player actions the buildings tell, by index.
	class locActionGame : public PLCO_RecordingGame
	{
	public:
		locActionGame()
			: PLCO_RecordingGame(true)
		{
		}
		bool PlayerAction(PLCO_IPlayer* /*aPlayer*/, u32 anActionIndex) override
		{
			myActions.push_back(anActionIndex);
			return true;
		}
		std::vector<u32> myActions;
	};

	class PLP_BuildingTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			myTypes.reset(TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(), PLCO_DataDirectory::GetInstance()->GetDataRoot()));
			ASSERT_NE(myTypes, nullptr) << myLog.Joined();
			myBuildings = std::make_unique<PLP_BuildingContainer>(nullptr, nullptr, nullptr, myBuilder->GetMission());
			ASSERT_TRUE(myBuildings->Init(*myTypes)) << myLog.Joined();
			myBuildings->SetGameLinks(&myGame, nullptr);
		}
		void TearDown() override
		{
			myBuildings.reset();
			myTypes.reset();
			PLP_UnitHarborTest::TearDown();
		}
		PLP_Building& Building(const char* anInstance) const
		{
			PLP_Building* building = myBuildings->FindBuilding(s32(QC_HashString(anInstance)));
			EXPECT_NE(building, nullptr) << anInstance;
			return *building;
		}
		static std::vector<u16> Ids(const QC_GrowingArray<u16>& someIds) { return std::vector<u16>(someIds.begin(), someIds.end()); }
		static std::vector<s32> Ids(const QC_GrowingArray<s32>& someIds) { return std::vector<s32>(someIds.begin(), someIds.end()); }

		locActionGame myGame;
		std::unique_ptr<TVNO_BuildingTypeSet> myTypes;
		std::unique_ptr<PLP_BuildingContainer> myBuildings;
	};
}

TEST_F(PLP_BuildingTest, DoorsLeadOntoTheNavigationMeshOrTheBuildingIsNotMade)
{
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(myBuildings->GetBuildings().Count(), 3);
	for (const PLP_Building* building : myBuildings->GetBuildings())
	{
		SCOPED_TRACE(building->GetPropName());
		ASSERT_GT(building->GetAccessPoints().Count(), 0);
		for (const QC_Vector3f& point : building->GetAccessPoints())
		{
			EXPECT_TRUE(mesh->IsPositionFree(point, 0));
			// Near the building: a door within a ring of 18 around it.
			EXPECT_LT((point - *building->GetPosition()).Length(), 40.0f);
		}
	}
	// A warehouse in the middle of the lake has no door on the mesh: not
	// made.
	const TVNO_BuildingType* type = myBuildings->GetBuildings()[0]->GetBuildingType().GetSlots() ? &myBuildings->GetBuildings()[0]->GetBuildingType() : nullptr;
	ASSERT_NE(type, nullptr);
	const f32 white[3] = { 255.0f, 255.0f, 255.0f };
	PLP_Building* lost = PLP_Building::Create(const_cast<TVNO_BuildingType&>(*type), QC_Vector3f(350.0f, 0.0f, 1200.0f),
		QC_Vector3f(0.0f, 0.0f, 0.0f), 4711, "lost", nullptr, white, nullptr);
	EXPECT_EQ(lost, nullptr);
	EXPECT_TRUE(myLog.Contains("Building with no accesible door Name : 4711 , Position 350.000000 0.000000 1200.000000")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("PLP_Building::Init() - failed to calc accesspoints for building 4711 of type"));
}

TEST_F(PLP_BuildingTest, DamageStatesMoveTheHealthIntoTheirBandsAndTheFallBelowAQuarterWarns)
{
	PLP_Building& office = Building("harborOffice");
	const s32 h = office.GetMaxHealth();
	ASSERT_GE(h, 8);
	struct Case
	{
		s32 myHealth;
		s32 myState;
		s32 myExpected;
		const char* myVisualState;
	};
	const Case cases[] = {
		{ h, 1, 3 * h / 4, "HUR1" },    // lowered to the band's top
		{ 1, 2, h / 4, "HUR2" },        // raised to its bottom
		{ h / 2 - 1, 0, 3 * h / 4, "STND" },
		{ 2 * h / 4 - 1, 2, 2 * h / 4 - 1, "HUR2" }, // inside the band: kept
		{ h, 7, h, "STND" },            // no such state: standing
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myState);
		office.SetHealth(c.myHealth);
		EXPECT_TRUE(office.ChangeBuildingVisualRep(c.myState, PLP_Building::KIND_SILENT));
		EXPECT_EQ(office.GetHealth(), c.myExpected);
		EXPECT_STREQ(office.GetVisualState(), c.myVisualState);
		EXPECT_FALSE(office.IsDestroyed());
	}
	// From a quarter and above to below it warns; below it to lower not.
	PLP_Building& market = Building("fishMarket");
	const s32 m = market.GetMaxHealth();
	const s32 warnings = market.GetHealthWarningCount();
	market.SetHealth(m * 3 / 10);
	EXPECT_EQ(market.GetHealthWarningCount(), warnings);
	market.SetHealth(m / 5);
	EXPECT_EQ(market.GetHealthWarningCount(), warnings + 1);
	market.SetHealth(m / 10);
	EXPECT_EQ(market.GetHealthWarningCount(), warnings + 1);
	market.SetHealth(m / 4);
	market.SetHealth(m / 4 - 1);
	EXPECT_EQ(market.GetHealthWarningCount(), warnings + 2);
}

TEST_F(PLP_BuildingTest, AGarrisonFillsTheBuildingWithSquadsAndItsOwnerAndLeavesItShown)
{
	const QC_Vector3f place(130.0f, 0.0f, 700.0f);
	ASSERT_NE(Make(10, "pierRifles", place, 0.0f, 3), nullptr) << myLog.Joined();
	ASSERT_NE(Make(11, "pierRifles", place, 0.0f, 3), nullptr);
	ASSERT_NE(Make(12, "pierRifles", place, 0.0f, 4), nullptr);
	ASSERT_NE(Make(13, "pierRifles", place, 0.0f, 5, myOther), nullptr);
	PLP_Building& office = Building("harborOffice");
	PLP_Building& market = Building("fishMarket");

	// Our three riflemen and an id of no unit go in: our squads 3 and 4, we
	// own it, the game learns that we entered.
	const u16 ours[] = { 10, 11, 12, 400 };
	office.AddOccupants(ours, 4);
	EXPECT_EQ(Ids(office.GetOccupants()), (std::vector<u16>{ 10, 11, 12 }));
	EXPECT_EQ(Ids(office.GetSquads()), (std::vector<s32>{ 3, 4 }));
	EXPECT_EQ(office.FindSquad(4), 1);
	EXPECT_EQ(office.FindSquad(5), -1);
	EXPECT_TRUE(office.IsOccupied());
	EXPECT_EQ(office.GetOwnerPlayer(), myOwner);
	EXPECT_EQ(office.GetOwnerTeam(), myOwner->myTeam);
	EXPECT_TRUE(office.HasLocalOccupant());
	EXPECT_EQ(myTable->GetUnit(11)->myBuildingId, office.GetName());
	EXPECT_EQ(myGame.myActions, std::vector<u32>{ PLP_Building::ACTION_ENTER_BUILDING });
	std::vector<u16> collected;
	office.CollectOccupants(myOwner, collected);
	EXPECT_EQ(collected, (std::vector<u16>{ 10, 11, 12 }));

	// Leaving one by one: a squad stays while one of it is inside; each
	// leaver is shown again (the slot that hid it is given up).
	PLP_Unit& second = *myTable->GetUnit(11);
	second.SetBuildingSlot(2);
	const s32 hides = second.GetHideCount();
	struct Leave
	{
		u16 myUnit;
		std::vector<u16> myOccupants;
		std::vector<s32> mySquads;
	};
	const Leave leaves[] = {
		{ 10, { 11, 12 }, { 3, 4 } },
		{ 13, { 11, 12 }, { 3, 4 } }, // not inside: nothing changes
		{ 11, { 12 }, { 4 } },
	};
	for (const Leave& leave : leaves)
	{
		SCOPED_TRACE(leave.myUnit);
		office.RemoveOccupant(leave.myUnit);
		EXPECT_EQ(Ids(office.GetOccupants()), leave.myOccupants);
		EXPECT_EQ(Ids(office.GetSquads()), leave.mySquads);
	}
	EXPECT_EQ(second.myBuildingId, PLP_Unit::NO_BUILDING);
	EXPECT_TRUE(second.myWasInBuildingFlag);
	EXPECT_EQ(second.GetBuildingSlot(), -1);
	EXPECT_EQ(second.GetHideCount(), hides - 1);
	office.RemoveOccupant(12);
	EXPECT_FALSE(office.IsOccupied());
	EXPECT_EQ(office.GetOwnerPlayer(), nullptr);
	EXPECT_EQ(myGame.myActions.size(), 1u) << "leaving one by one tells nothing";

	// The other player's rifleman holds the market: nothing told; evicted,
	// the owners go.
	market.AddOccupants(ours + 3, 1);
	EXPECT_FALSE(market.IsOccupied()) << "no unit given";
	const u16 theirs[] = { 13 };
	market.AddOccupants(theirs, 1);
	EXPECT_EQ(market.GetOwnerPlayer(), myOther);
	EXPECT_FALSE(market.HasLocalOccupant());
	market.EvictAll();
	EXPECT_TRUE(market.GetOccupants().Count() == 0 && market.GetSquads().Count() == 0 && !market.IsOccupied());
	EXPECT_EQ(myTable->GetUnit(13)->myBuildingId, PLP_Unit::NO_BUILDING);
	EXPECT_EQ(myGame.myActions.size(), 1u);
	// Ours evicted all at once: the game learns that we left.
	office.AddOccupants(ours, 2);
	office.EvictAll();
	EXPECT_EQ(myGame.myActions,
		(std::vector<u32>{ PLP_Building::ACTION_ENTER_BUILDING, PLP_Building::ACTION_ENTER_BUILDING, PLP_Building::ACTION_EXIT_BUILDING }));
	EXPECT_EQ(office.GetOwnerPlayer(), nullptr);

	// Destroyed, the building holds nobody and belongs to nobody.
	office.AddOccupants(ours, 3);
	EXPECT_TRUE(office.ChangeBuildingVisualRep(PLP_Building::STATE_DESTROYED, PLP_Building::KIND_VISIBLE));
	EXPECT_TRUE(office.IsDestroyed());
	EXPECT_EQ(office.GetHealth(), 0);
	EXPECT_FALSE(office.IsOccupied());
	EXPECT_EQ(office.GetOccupants().Count(), 0);
	EXPECT_EQ(office.GetOwnerPlayer(), nullptr);
}

TEST_F(PLP_BuildingTest, AnOccupantReachesAPointWithinItsWeaponsRangeFromTheBuilding)
{
	PLP_Building& office = Building("harborOffice");
	EXPECT_FALSE(office.FindOccupantInRange(QC_Vector3f(130.0f, 0.0f, 700.0f))) << "empty";
	ASSERT_NE(Make(10, "pierRifles", QC_Vector3f(130.0f, 0.0f, 700.0f), 0.0f, 3), nullptr) << myLog.Joined();
	const u16 rifleman[] = { 10 };
	office.AddOccupants(rifleman, 1);
	const PLP_MultipleShooter* shooters = myTable->GetUnit(10)->GetMultipleShooter();
	const PLP_Shooter* shooter = shooters ? shooters->GetCurrentShooter() : nullptr;
	ASSERT_NE(shooter, nullptr);
	ASSERT_NE(shooter->GetCurrentAmmo(), nullptr);
	const f32 reach = shooter->GetCurrentAmmo()->myMaxRange;
	const f32 least = shooter->GetCurrentAmmo()->myMinRange;
	ASSERT_GT(reach, 10.0f);
	// The match's range factor counts twice on the reach, once on the
	// least distance; the distance is the building's.
	PLP_Shooter::ourWeaponRangeFactor = 1.2f;
	const QC_Vector3f& from = *office.GetPosition();
	struct Case
	{
		f32 myDistance;
		bool myReachedFlag;
	};
	const Case cases[] = {
		{ reach * 1.2f * 1.2f - 0.5f, true },
		{ reach * 1.2f * 1.2f + 0.5f, false },
		{ least * 1.2f + 0.5f, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		EXPECT_EQ(office.FindOccupantInRange(from + QC_Vector3f(0.0f, 0.0f, c.myDistance)), c.myReachedFlag);
	}
	if (least > 1.0f)
	{
		EXPECT_FALSE(office.FindOccupantInRange(from + QC_Vector3f(0.0f, 0.0f, least * 1.2f - 0.5f)));
	}
	PLP_Shooter::ourWeaponRangeFactor = 1.0f;
}

// The harbor's buildings as the demo data places them: each has a box with
// a size, and its walls stand on the ground where the building does: a
// line 1 above the ground across the building meets them, one 10 above it
// passes over the roof.
TEST_F(PLP_BuildingTest, EachHarborBuildingsWallsStandOnTheGroundUnderIt)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	ASSERT_EQ(myBuildings->GetBuildings().Count(), 3);
	for (const PLP_Building* building : myBuildings->GetBuildings())
	{
		SCOPED_TRACE(building->GetPropName());
		const TVNO_CollisionObject* shape = const_cast<PLP_Building*>(building)->GetCollision().GetObject();
		ASSERT_NE(shape, nullptr);
		const QC_Vector3f& half = shape->GetHalfExtents();
		EXPECT_GT(std::min({ half.x, half.y, half.z }), 1.0f);
		const QC_Vector3f& at = *building->GetPosition();
		const f32 ground = map->GetY(map->GetHeightMap(), at.x, at.z, false, false);
		QC_Vector3f hit;
		QC_Vector3f normal;
		EXPECT_TRUE(building->IntersectSegment(QC_Vector3f(at.x - 30.0f, ground + 1.0f, at.z), QC_Vector3f(at.x + 30.0f, ground + 1.0f, at.z), hit, normal));
		EXPECT_FALSE(building->IntersectSegment(QC_Vector3f(at.x - 30.0f, ground + 10.0f, at.z), QC_Vector3f(at.x + 30.0f, ground + 10.0f, at.z), hit, normal));
	}
}

TEST_F(PLP_BuildingTest, TheDeveloperOverlayDrawsEachCollisionBoxInTranslucentWhite)
{
	QR_Camera camera;
	// One box's vertices, as the primitives draw it.
	u32 perBox = 0;
	{
		PL3D_Primitives one(camera);
		one.DrawBox(PLP_Building::ourDebugBoxColor, QC_Vector3f(1.0f, 1.0f, 1.0f), QC_Matrix44(), false);
		for (const PL3D_PrimitiveBatch* batch : one.myBatches)
			perBox += batch->myVertexCount;
	}
	ASSERT_GT(perBox, 0u);
	PL3D_Primitives primitives(camera);
	myBuildings->DrawDebug(primitives);
	s32 shapes = 0;
	for (const PLP_Building* building : myBuildings->GetBuildings())
		shapes += const_cast<PLP_Building*>(building)->GetCollision().GetObject() ? 1 : 0;
	ASSERT_GT(shapes, 0);
	u32 vertices = 0;
	for (const PL3D_PrimitiveBatch* batch : primitives.myBatches)
	{
		for (u32 v = 0; v < batch->myVertexCount; ++v)
			EXPECT_EQ(batch->myVertices[v].myColor, PLP_Building::ourDebugBoxColor);
		vertices += batch->myVertexCount;
	}
	EXPECT_EQ(vertices, perBox * u32(shapes));
	// The box stands around the building.
	const PLP_Building& first = *myBuildings->GetBuildings()[0];
	if (const TVNO_CollisionObject* shape = const_cast<PLP_Building&>(first).GetCollision().GetObject())
	{
		PL3D_Primitives alone(camera);
		first.DrawDebug(alone);
		QC_Vector3f low(1e9f, 1e9f, 1e9f);
		QC_Vector3f high(-1e9f, -1e9f, -1e9f);
		for (const PL3D_PrimitiveBatch* batch : alone.myBatches)
		{
			for (u32 v = 0; v < batch->myVertexCount; ++v)
			{
				const PL3D_PrimitiveVertex& vertex = batch->myVertices[v];
				low = QC_Vector3f(std::min(low.x, vertex.myX), std::min(low.y, vertex.myY), std::min(low.z, vertex.myZ));
				high = QC_Vector3f(std::max(high.x, vertex.myX), std::max(high.y, vertex.myY), std::max(high.z, vertex.myZ));
			}
		}
		const f32 reach = shape->GetHalfExtents().Length() + shape->GetPosition().Length() + 0.01f;
		const QC_Vector3f& at = *first.GetPosition();
		EXPECT_LE(low.x, at.x + reach);
		EXPECT_GE(high.x, at.x - reach);
		EXPECT_NEAR((low.x + high.x) * 0.5f, at.x, reach);
		EXPECT_NEAR((low.z + high.z) * 0.5f, at.z, reach);
	}
}

TEST(PLP_BuildingMarkerScale, TheScaleFollowsTheCameraDistanceInThirtySecondsUnlessFixed)
{
	PLP_BuildingMarkerLook look;
	look.myBaseScale = 2.0f;
	look.myCloseScale = 1.0f;
	look.myDistantScale = 0.5f;
	look.myFixedScale = 0.7f;
	struct Case
	{
		bool myFixedFlag;
		f32 myDistance;
		f32 myScale;
	};
	const Case cases[] = {
		{ false, 500.0f, 1.5f },
		{ false, 0.0f, 63.0f / 32.0f }, // as at 0.1: 1.9999 rounded down
		{ false, 2000.0f, 1.0f }, // as at 999.9: 1.0001 rounded down
		{ false, 250.0f, 1.75f },
		{ false, 260.0f, 55.0f / 32.0f }, // 1.74 rounded down
		{ true, 500.0f, 0.7f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		look.myFixedSizeFlag = c.myFixedFlag;
		EXPECT_FLOAT_EQ(PLP_Building::GetMarkerScale(look, c.myDistance), c.myScale);
	}
}

TEST_F(PLP_BuildingTest, SlotMarkersShowTheSquadsWhileTheGarrisonChangesAndEverySlotOnceItSettles)
{
	const QC_Vector3f place(130.0f, 0.0f, 700.0f);
	ASSERT_NE(Make(10, "pierRifles", place, 0.0f, 3), nullptr) << myLog.Joined();
	ASSERT_NE(Make(11, "pierRifles", place, 0.0f, 4), nullptr);
	ASSERT_NE(Make(12, "pierRifles", place, 0.0f, 5, myOther), nullptr);
	PLP_Building& office = Building("harborOffice");
	const s32 slots = office.GetSlotCount();
	ASSERT_GT(slots, 2);
	office.SetHealth(office.GetMaxHealth() / 2);
	const PLP_BuildingMarkerLook& look = myBuildings->GetMarkerLook();
	// The building's top at the middle of the screen, 300 from the camera.
	const f32 screen[2] = { 0.5f, 0.4f };
	const f32 distance = 300.0f;
	const f32 scale = PLP_Building::GetMarkerScale(look, distance);
	const f32 step = 1.2f * look.myMarkerWidth * scale;

	// Frames a sixteenth of a second apart; the garrison changes in some.
	struct Frame
	{
		f32 myTime;
		s32 myChange; // 1: our two squads enter, 2: squad 3 leaves, 0: none
		s32 myMarkers;
	};
	const Frame frames[] = {
		{ 10.0f, 1, slots }, // a change in the frame keeps the settled row
		{ 10.0625f, 0, 2 },
		{ 10.125f, 0, 2 },
		{ 10.1875f, 0, slots }, // unchanged for 0.15 s and more
		{ 12.0f, 0, slots },
		{ 12.0625f, 2, slots },
		{ 12.125f, 0, 1 },
		{ 12.25f, 0, slots },
	};
	for (const Frame& f : frames)
	{
		SCOPED_TRACE(f.myTime);
		QI_Time::ourCurrentTime = f.myTime;
		if (f.myChange == 1)
		{
			const u16 ours[] = { 10, 11 };
			office.AddOccupants(ours, 2);
		}
		else if (f.myChange == 2)
			office.RemoveOccupant(10);
		QG_GuiDrawer drawer;
		office.DrawSlotMarkersAt(drawer, screen, distance, look, myOwner->myTeam);
		const std::vector<QG_DrawCommand>& commands = drawer.GetQueuedCommands(false);
		ASSERT_EQ(commands.size(), size_t(f.myMarkers + 2));
		// A row centred on the building, the squads' markers first in our
		// colour, then the empty slots.
		for (s32 i = 0; i < f.myMarkers; ++i)
		{
			const f32 centre = 0.5f * (commands[i].myRect[0] + commands[i].myRect[2]);
			EXPECT_NEAR(centre, screen[0] + f32(i) * step - f32(f.myMarkers - 1) * step * 0.5f, 1e-5f) << i;
			EXPECT_EQ(commands[i].myColor, i < office.GetSquadCount() ? look.myOwnColour : look.myEmptySlotColour) << i;
		}
		// The health bar under the row, half filled.
		const QG_DrawCommand& back = commands[f.myMarkers];
		const QG_DrawCommand& bar = commands[f.myMarkers + 1];
		EXPECT_NEAR(back.myRect[2] - back.myRect[0], f32(f.myMarkers) * step, 1e-5f);
		EXPECT_NEAR(bar.myRect[2] - bar.myRect[0], (back.myRect[2] - back.myRect[0]) * f32(office.GetHealth()) / f32(office.GetMaxHealth()),
			1e-5f);
		EXPECT_GT(back.myRect[1], commands[0].myRect[3] - 1e-6f);
		EXPECT_EQ(bar.myColor, look.myOwnColour);
	}

	// The owner's colour: ours (whatever team looks), an ally's, an enemy's,
	// nobody's.
	PLP_Building& market = Building("fishMarket");
	EXPECT_EQ(office.GetMarkerColour(look, myOwner->myTeam + 1), look.myOwnColour);
	EXPECT_EQ(market.GetMarkerColour(look, myOwner->myTeam), look.myNeutralColour);
	const u16 theirs[] = { 12 };
	market.AddOccupants(theirs, 1);
	EXPECT_EQ(market.GetMarkerColour(look, myOther->myTeam), look.myAlliedColour);
	EXPECT_EQ(market.GetMarkerColour(look, myOther->myTeam + 1), look.myEnemyColour);

	// With the HUD's empty-slot icon each empty slot is the HUD's, on the
	// row at the slot's place; the squads' markers stay.
	{
		PLP_BuildingMarkerLook hud = look;
		std::vector<f32> empties;
		hud.myDrawEmptySlot = [&empties, distance](const f32 (&aPoint)[2], f32 aDistance) {
			EXPECT_EQ(aDistance, distance);
			empties.push_back(aPoint[0]);
		};
		QI_Time::ourCurrentTime += 1.0f;
		QG_GuiDrawer drawer;
		office.DrawSlotMarkersAt(drawer, screen, distance, hud, myOwner->myTeam);
		QI_Time::ourCurrentTime += 1.0f;
		empties.clear();
		office.DrawSlotMarkersAt(drawer, screen, distance, hud, myOwner->myTeam);
		EXPECT_EQ(empties.size(), size_t(slots - office.GetSquadCount()));
		for (size_t i = 0; i < empties.size(); ++i)
			EXPECT_NEAR(empties[i], screen[0] + f32(office.GetSquadCount() + s32(i)) * step - f32(slots - 1) * step * 0.5f, 1e-5f) << i;
	}

	// Hidden by the interface, or a ruin: nothing is drawn.
	PLP_BuildingMarkerLook hidden = look;
	hidden.myHiddenFlag = true;
	QG_GuiDrawer drawer;
	office.DrawSlotMarkersAt(drawer, screen, distance, hidden, myOwner->myTeam);
	EXPECT_TRUE(drawer.GetQueuedCommands(false).empty());
	ASSERT_TRUE(office.ChangeBuildingVisualRep(PLP_Building::STATE_DESTROYED, PLP_Building::KIND_SILENT));
	office.DrawSlotMarkersAt(drawer, screen, distance, look, myOwner->myTeam);
	EXPECT_TRUE(drawer.GetQueuedCommands(false).empty());
}
