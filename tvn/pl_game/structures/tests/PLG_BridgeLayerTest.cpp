// The tide layer's folding bridge on the demo harbor: laid only where the
// layer stands and never near another busy layer, opened on the infantry
// and vehicle meshes once the laying time is out (the layer then collides
// as the bridge, which every team sees), taken up again by a removal or a
// move order, closed at once when the layer dies, and saved and loaded as
// it stood.
#include "PLG_BridgeLayer.h"

#include "PLCO_PersistenceManager.h"
#include "PLG_Unit.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "TVNG_LOSAreaList.h"
#include "TVNG_NavMeshManager.h"
#include "TVNO_Hull.h"

#include "PLG_HarborMatchTest.h"

#include <cstring>
#include <string>

namespace
{
	const QC_Vector3f locSpot(300.0f, 0.0f, 300.0f);
	constexpr f32 locLayDelay = 8.0f;

	class PLG_BridgeLayerTest : public PLG_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
		}
		PLG_Unit* Layer(f32 aDx = 0.0f)
		{
			PLG_Unit* unit = Spawn("tideLayer", QC_Vector3f(locSpot.x + aDx, 0.0f, locSpot.z), 1, false);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return unit;
		}
		static PLG_BridgeLayer& PartOf(const PLG_Unit& aUnit) { return *dynamic_cast<PLG_BridgeLayer*>(aUnit.myBridgeLayer); }
		// The deck changes of the match so far: 'A' added, 'C' cut, with the
		// path type.
		std::string DeckChanges() const
		{
			std::string changes;
			for (const TVNG_NavMeshManager::PathHull* hull : myGame->GetNavMeshManager().GetPathHulls())
				changes += (hull->IsCutting() ? "C" : "A") + std::to_string(hull->GetPathType());
			return changes;
		}
		void Wait(f32 aSeconds)
		{
			for (f32 end = QI_Time::ourCurrentTime + aSeconds; QI_Time::ourCurrentTime < end;)
				ASSERT_EQ(Step(0.25f), 0);
		}
		// Whether the last team's units would see aUnit (none of them stand
		// near it) after a rebuild of the teams' sight.
		bool SeenByTheOtherTeam(const PLG_Unit& aUnit)
		{
			TVNG_LOSAreaList& sight = myGame->GetPlayers().GetLOSAreas();
			sight.RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime);
			return sight.IsSeenByTeam(2, aUnit.GetUnitId());
		}
		bool Lay(const PLG_Unit& aUnit, const QC_Vector3f& aSpot)
		{
			return myGame->LayBridge(myLinePlayers[0].get(), aUnit.GetUnitId(), aSpot.x, aSpot.y, aSpot.z, 0.5f, false);
		}
	};
}

TEST_F(PLG_BridgeLayerTest, TheLayerLaysOnlyWhereItStands)
{
	PLG_Unit* unit = Layer();
	ASSERT_NE(unit, nullptr);
	PLG_BridgeLayer& layer = PartOf(*unit);
	EXPECT_FLOAT_EQ(layer.GetDelay(), locLayDelay);
	EXPECT_STREQ(layer.GetGetYObject(), "tidebridge_gety");
	EXPECT_TRUE(layer.IsIdle());

	EXPECT_FALSE(layer.StartLaying(QC_Vector3f(locSpot.x + 2.1f, 0.0f, locSpot.z), 0.5f));
	EXPECT_EQ(unit->GetPosition()->x, locSpot.x);
	EXPECT_TRUE(layer.IsIdle());

	ASSERT_TRUE(layer.StartLaying(QC_Vector3f(locSpot.x + 1.5f, 0.0f, locSpot.z + 1.0f), 0.5f));
	EXPECT_EQ(unit->GetPosition()->x, locSpot.x + 1.5f);
	EXPECT_EQ(unit->GetPosition()->z, locSpot.z + 1.0f);
	EXPECT_TRUE(layer.IsBusy());
	EXPECT_TRUE(layer.IsLayingOrLaid());
	EXPECT_FLOAT_EQ(layer.GetDeadline(), QI_Time::ourCurrentTime + locLayDelay);
	EXPECT_FALSE(layer.StartLaying(*unit->GetPosition(), 0.5f));
}

TEST_F(PLG_BridgeLayerTest, NoLayerLaysWithinAHundredMetresOfABusyOne)
{
	PLG_Unit* first = Layer();
	PLG_Unit* near = Layer(90.0f);
	PLG_Unit* far = Layer(110.0f);
	ASSERT_TRUE(first && near && far);
	ASSERT_TRUE(Lay(*first, locSpot)) << myLog.Joined();
	EXPECT_EQ(CountLinesWith("BridgeLayerWillLayBridge(" + std::to_string(first->GetUnitId())), 1);
	EXPECT_TRUE(Lay(*near, *near->GetPosition()));
	EXPECT_EQ(CountLinesWith("BridgeLayerCantLayBridge(" + std::to_string(near->GetUnitId()) + ")"), 1);
	EXPECT_TRUE(PartOf(*near).IsIdle());
	EXPECT_TRUE(Lay(*far, *far->GetPosition()));
	EXPECT_TRUE(PartOf(*far).IsBusy());
}

TEST_F(PLG_BridgeLayerTest, TheDeckOpensAfterTheLayingTimeAndClosesAfterTheRemovalTime)
{
	PLG_Unit* unit = Layer();
	ASSERT_NE(unit, nullptr);
	PLG_BridgeLayer& layer = PartOf(*unit);
	const TVNO_CollisionObject* ownShape = unit->GetCollision().GetObject();
	ASSERT_TRUE(Lay(*unit, locSpot));
	Wait(locLayDelay - 0.5f);
	EXPECT_EQ(DeckChanges(), "");
	EXPECT_FALSE(SeenByTheOtherTeam(*unit));
	Wait(1.0f);
	ASSERT_TRUE(layer.IsLaid());
	EXPECT_TRUE(SeenByTheOtherTeam(*unit));
	// Infantry and vehicles cross the deck: the middle box of the three,
	// 5 wide and 24 long, turned by the ordered heading.
	EXPECT_EQ(DeckChanges(), "A0A1");
	ASSERT_NE(layer.GetDeckHull(), nullptr);
	EXPECT_EQ(layer.GetDeckHull()->GetPointCount(), 4);
	EXPECT_EQ(layer.GetSideHull()->GetPointCount(), 8);
	EXPECT_NE(unit->GetCollision().GetObject(), ownShape);

	// A move order takes the bridge up first.
	ASSERT_TRUE(myGame->MoveToPosition(myLinePlayers[0].get(), unit->GetUnitId(), 350.0f, 0.0f, 300.0f, 0.0f, 1.0f, false, 0));
	EXPECT_EQ(CountLinesWith("BridgeLayerWillRemoveBridge(" + std::to_string(unit->GetUnitId()) + ")"), 1);
	EXPECT_EQ(layer.GetState(), PLG_BridgeLayer::STATE_REMOVING);
	Wait(locLayDelay + 0.5f);
	EXPECT_TRUE(layer.IsIdle());
	EXPECT_FALSE(SeenByTheOtherTeam(*unit));
	EXPECT_EQ(DeckChanges(), "A0A1C0C1");
	EXPECT_EQ(layer.GetDeckHull(), nullptr);
	EXPECT_EQ(unit->GetCollision().GetObject(), ownShape);
}

TEST_F(PLG_BridgeLayerTest, AMoveOrderWhileLayingLetsTheLayingRunOutThenRemoves)
{
	PLG_Unit* unit = Layer();
	ASSERT_NE(unit, nullptr);
	PLG_BridgeLayer& layer = PartOf(*unit);
	ASSERT_TRUE(Lay(*unit, locSpot));
	Wait(2.0f);
	(void)myGame->MoveToPosition(myLinePlayers[0].get(), unit->GetUnitId(), 350.0f, 0.0f, 300.0f, 0.0f, 1.0f, false, 0);
	EXPECT_EQ(layer.GetState(), PLG_BridgeLayer::STATE_LAYING_CANCELLED);
	EXPECT_EQ(CountLinesWith("BridgeLayerCantRemoveBridge(" + std::to_string(unit->GetUnitId()) + ")"), 1);
	Wait(locLayDelay - 2.0f + 0.5f);
	EXPECT_EQ(layer.GetState(), PLG_BridgeLayer::STATE_REMOVING);
	EXPECT_EQ(CountLinesWith("BridgeLayerWillRemoveBridge(" + std::to_string(unit->GetUnitId()) + ")"), 1);
	Wait(locLayDelay - 1.0f);
	EXPECT_EQ(layer.GetState(), PLG_BridgeLayer::STATE_REMOVING);
	Wait(1.0f);
	EXPECT_TRUE(layer.IsIdle());
	// No deck was ever open, so none was closed.
	EXPECT_EQ(DeckChanges(), "");
}

TEST_F(PLG_BridgeLayerTest, AKilledLayerClosesItsDeckAtOnce)
{
	PLG_Unit* unit = Layer();
	ASSERT_NE(unit, nullptr);
	ASSERT_TRUE(Lay(*unit, locSpot));
	Wait(locLayDelay + 0.5f);
	ASSERT_TRUE(PartOf(*unit).IsLaid());
	PLG_BridgeLayer& layer = PartOf(*unit);
	unit->KillUnattributed();
	EXPECT_EQ(DeckChanges(), "A0A1C0C1");
	EXPECT_EQ(layer.GetDeckHull(), nullptr);
}

TEST_F(PLG_BridgeLayerTest, ALaidBridgeSavedAndLoadedStandsAsItStoodAndADamagedStateIsRefused)
{
	PLG_Unit* unit = Layer();
	ASSERT_NE(unit, nullptr);
	const u16 id = unit->GetUnitId();
	const TVNO_CollisionObject* ownShape = unit->GetCollision().GetObject();
	ASSERT_TRUE(Lay(*unit, locSpot));
	Wait(locLayDelay + 0.5f);
	ASSERT_TRUE(PartOf(*unit).IsLaid());
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	PLG_Unit* loaded = myGame->GetUnits().GetUnit(id);
	ASSERT_NE(loaded, nullptr);
	PLG_BridgeLayer& layer = PartOf(*loaded);
	EXPECT_TRUE(layer.IsLaid());
	EXPECT_FLOAT_EQ(layer.GetBridgeHeading(), 0.5f);
	ASSERT_NE(layer.GetDeckHull(), nullptr);
	EXPECT_EQ(DeckChanges(), "A0A1");
	EXPECT_NE(loaded->GetCollision().GetObject(), nullptr);
	(void)ownShape;
	ASSERT_TRUE(layer.RequestRemoval());
	Wait(locLayDelay + 0.5f);
	EXPECT_EQ(DeckChanges(), "A0A1C0C1");

	// A state no layer has is refused; the layer starts idle.
	std::string bytes = TestTempFolder::Read(path);
	const s32 laid = PLG_BridgeLayer::STATE_LAID;
	const std::string laidBytes(reinterpret_cast<const char*>(&laid), sizeof(laid));
	const size_t at = bytes.find(laidBytes, bytes.find("myState", bytes.find("PLG_BridgeLayer")));
	ASSERT_NE(at, std::string::npos);
	const s32 bad = 9;
	std::memcpy(bytes.data() + at, &bad, sizeof(bad));
	TestTempFolder::Write(path, bytes);
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(myLog.CountContaining("PLG_BridgeLayer: unit " + std::to_string(id) + ": saved state 9 is not valid, refused"), 1);
	ASSERT_NE(myGame->GetUnits().GetUnit(id), nullptr);
	EXPECT_TRUE(PartOf(*myGame->GetUnits().GetUnit(id)).IsIdle());
}
