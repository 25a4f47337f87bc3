// The harbor's road bridge: made with its two repair entries, told to
// joining players with the repair faction, broken (its deck cut from the
// ground meshes), rebuilt by the engineers' repair barrage (the ground
// opened again, the US deck's health) or refunded when there is nothing to
// rebuild, broken again, and saved and loaded as it stood.
#include "PLCO_DataDirectory.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Support.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"
#include "TVNG_Bridge.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_SupportManager.h"

#include "PLG_GameTestSupport.h"
#include "TVNG_RecordingScriptHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// The deck runs from z 685 to 715 at x 1146 to 1154.
	const QC_Vector3f locBridge(1150.0f, 38.0f, 700.0f);
	// Faction 2 is deliberately left without a constant: the bridge has repair entries for 1 and 3
	// only, and one test below asks for 2 to reach the fallback.
	constexpr s32 locFactionUS = 1;
	constexpr s32 locFactionUSSR = 3;

	// Each test gets a fresh game on the harbor map with one recording player in slot 0. SetUp
	// loads the map, mesh and support data before the game is made, and TearDown drops the game
	// before any of them.
	class TVNG_BridgeTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			LoadUnitTypes();
			LoadPropTypes();
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
			ASSERT_TRUE(LoadMesh()) << myLog.Joined();
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			// One player a side is enough for a match to become ready, which the barrage test
			// waits for with its two players.
			mySettings.myMinPlayersPerTeam = 1;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myLines = &JoinWithLines(0);
		}
		void TearDown() override
		{
			// A test may have pointed this at a script host on its own stack. That host is gone by
			// now, so the pointer is cleared before the game is torn down.
			TVNG_Python::ourInstance = nullptr;
			myGame.reset();
			TVNO_SupportManager::Destroy();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
			PLG_GameTest::TearDown();
		}
		static bool LoadMesh()
		{
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			return TVNO_NavMeshManager::Create(harbor.c_str()) != nullptr;
		}

		// Looks the bridge up by the hash of its name on each call. The save test replaces the
		// game, so a reference taken before the load must not be used after it.
		TVNG_Bridge& Bridge() const
		{
			TVNG_GameObject_Destroyable* object = myGame->GetDestroyables()->FindByObjectId(QC_HashString("eastBridge"));
			EXPECT_NE(object, nullptr);
			return *static_cast<TVNG_Bridge*>(object);
		}
		// 1000 damage is enough for both decks: the map's has 100 health, and a repaired one loses
		// 1000 - 10 armour = 990 of its 800.
		void Break() const
		{
			(void)Bridge().TakeDamage(512, -1, nullptr, 1000, 0.0f, 0.0f, 0, locBridge, locBridge, 0, -1, false, 0.0f, false);
		}
		// Whether the deck's centre is free on the ground meshes 0 to 2, one
		// character per mesh.
		static std::string Deck()
		{
			// "..." means the deck is open on all three meshes, "###" that it is cut from all
			// three.
			std::string marks;
			for (s32 layer = 0; layer < 3; ++layer)
				marks += TVNO_NavMeshManager::GetInstance()->IsPositionFree(locBridge, layer) ? '.' : '#';
			return marks;
		}
		std::vector<std::string> Lines(const std::string& aName) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines->myLines)
			{
				// The bracket before the name and the parenthesis after it force a whole-name
				// match, so that asking for PropDamaged does not also count RepairablePropDamaged.
				if (line.find("] " + aName + "(") != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		// The line slot 0 records for the bridge. The hash is cast because the call carries it as
		// a signed number. aFlag is true for a repair that has just happened and false when a
		// joining player is told how the bridge stands.
		static std::string Reported(s32 aState, s32 aHealth, s32 aFaction, bool aFlag)
		{
			return "[slot 0] RepairablePropDamaged(" + std::to_string(s32(QC_HashString("eastBridge"))) + ", " + std::to_string(aState) + ", " +
				std::to_string(aHealth) + ", " + std::to_string(aFaction) + ", " + (aFlag ? "true" : "false") + ")";
		}

		PLG_RecordingPlayer* myLines = nullptr;
	};
}

TEST_F(TVNG_BridgeTest, TheMapsBridgeHasARepairEntryPerFactionSharingTheRepairDeck)
{
	TVNG_Bridge& bridge = Bridge();
	EXPECT_EQ(bridge.GetObjectType(), 5);
	EXPECT_EQ(bridge.GetHealth(), 100);
	ASSERT_EQ(bridge.GetRepairPropertyCount(), 2);
	EXPECT_EQ(bridge.GetRepairProperty(0).myFactionId, locFactionUS);
	EXPECT_EQ(bridge.GetRepairProperty(1).myFactionId, locFactionUSSR);
	for (s32 i = 0; i < 2; ++i)
	{
		EXPECT_EQ(bridge.GetRepairProperty(i).myHealth, 800) << i;
		EXPECT_EQ(bridge.GetRepairProperty(i).myArmour, 10) << i;
		// Pointers are compared, not shapes: both entries must refer to the bridge's own hulls,
		// not to equal copies.
		EXPECT_EQ(bridge.GetRepairProperty(i).myRepairHull, bridge.GetRepairHull()) << i;
		EXPECT_EQ(bridge.GetRepairProperty(i).myBlockingHull, bridge.GetBlockingHull()) << i;
	}
	ASSERT_NE(bridge.GetRepairHull(), nullptr);
	ASSERT_EQ(bridge.GetRepairHull()->GetPointCount(), 4);
	// Points 0 and 2 are opposite corners, giving a deck 8 wide and 30 long centred on locBridge.
	EXPECT_EQ(bridge.GetRepairHull()->GetPoint(0), QC_Vector2f(1146.0f, 685.0f));
	EXPECT_EQ(bridge.GetRepairHull()->GetPoint(2), QC_Vector2f(1154.0f, 715.0f));
	// A joining player hears the bridge as a repairable prop never repaired.
	EXPECT_EQ(Lines("RepairablePropDamaged"), (std::vector<std::string>{ Reported(0, 100, -1, false) }));
	EXPECT_TRUE(Lines("PropDamaged").size() > 0);
}

TEST_F(TVNG_BridgeTest, OnlyABrokenBridgeIsRepairedAndItsDeckIsCutThenOpenedAgain)
{
	RecordingScriptHost script;
	TVNG_Python::ourInstance = &script;
	TVNG_Bridge& bridge = Bridge();
	(void)bridge.TakeDamage(512, -1, nullptr, 80, 0.0f, 0.0f, 0, locBridge, locBridge, 0, -1, false, 0.0f, false);
	EXPECT_EQ(bridge.GetState(), TVNG_GameObject_Destroyable::STATE_BADLY_DAMAGED);
	// 100 - 80 leaves 20 health, badly damaged but not destroyed, so the repair is refused and
	// must leave health and faction alone.
	EXPECT_FALSE(bridge.Repair(locFactionUS));
	EXPECT_EQ(bridge.GetHealth(), 20);
	EXPECT_EQ(bridge.GetRepairFactionId(), -1);
	EXPECT_EQ(Deck(), "...");

	Break();
	EXPECT_EQ(bridge.GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	EXPECT_EQ(Deck(), "###");
	// A broken bridge still stops a segment through its deck.
	QC_Vector3f hit;
	QC_Vector3f normal;
	EXPECT_TRUE(bridge.IntersectSegment(QC_Vector3f(1150.0f, 60.0f, 700.0f), QC_Vector3f(1150.0f, 20.0f, 700.0f), hit, normal, 0, nullptr));
	EXPECT_TRUE(bridge.TouchesSegment(QC_Vector3f(1150.0f, 60.0f, 700.0f), QC_Vector3f(1150.0f, 20.0f, 700.0f), 0, nullptr));

	// Emptied so that the lines counted below come from the repair alone, not from the join or the
	// break.
	myLines->myLines.clear();
	ASSERT_TRUE(bridge.Repair(locFactionUSSR));
	EXPECT_EQ(bridge.GetState(), TVNG_GameObject_Destroyable::STATE_INTACT);
	EXPECT_EQ(bridge.GetHealth(), 800);
	EXPECT_EQ(bridge.GetArmour(), 10);
	EXPECT_EQ(bridge.GetRepairFactionId(), locFactionUSSR);
	EXPECT_EQ(Deck(), "...");
	EXPECT_EQ(Lines("AddPathingHull").size(), 3u);
	EXPECT_EQ(Lines("RepairablePropDamaged"), (std::vector<std::string>{ Reported(0, 800, locFactionUSSR, true) }));
	// The late player is told the present health and faction, but with the flag false. Reported()
	// writes slot 0 lines, so this one is spelled out.
	PLG_RecordingPlayer& late = JoinWithLines(1);
	EXPECT_NE(std::find(late.myLines.begin(), late.myLines.end(), "[slot 1] RepairablePropDamaged(" +
		std::to_string(s32(QC_HashString("eastBridge"))) + ", 0, 800, 3, false)"), late.myLines.end());

	// Broken again: the deck goes, and scripts hear of a bridge only.
	Break();
	EXPECT_EQ(Deck(), "###");
	// The whole list is compared, in order. The first break raises both destruction events, the
	// break after a repair only OnBridgeDestroyed.
	EXPECT_EQ(script.myEvents, (std::vector<std::string>{ "OnDestroyableObjectDestroyed " + std::to_string(s32(QC_HashString("eastBridge"))),
		"OnBridgeDestroyed " + std::to_string(s32(QC_HashString("eastBridge"))),
		// The late player's arrival is heard too.
		"OnPlayerConnected 1 2", "OnPlayerReady 1 2",
		"OnBridgeDestroyed " + std::to_string(s32(QC_HashString("eastBridge"))) }));
}

TEST_F(TVNG_BridgeTest, AFactionWithoutARepairEntryOfItsOwnGetsTheFirstOne)
{
	Break();
	ASSERT_TRUE(Bridge().Repair(2));
	// The bridge takes the faction of the entry used, 1, not the 2 that was asked for.
	EXPECT_EQ(Bridge().GetRepairFactionId(), locFactionUS);
	EXPECT_GE(myLog.CountContaining("Could not find repair property for faction (2)"), 1);
}

TEST_F(TVNG_BridgeTest, TheRepairBarrageRebuildsABrokenBridgeAndRefundsWhenThereIsNone)
{
	PLG_RecordingPlayer& enemy = JoinWithLines(1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(myLines, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&enemy, 2, false, false));
	// The bound makes a match that never becomes ready fail the assertion below instead of hanging
	// the test.
	for (s32 i = 0; i < 400 && !mySettings.myMatchReadyToStartFlag; ++i)
		Step();
	ASSERT_TRUE(mySettings.myMatchReadyToStartFlag);
	(void)myLines->ChangeHonors(1000.0f);
	const u32 repair = QC_HashString("harborBridgeRepair");
	PLG_Support& support = myGame->GetPlayers().GetSlot(0)->GetSupport();
	const QC_Vector3f direction(0.0f, 0.0f, 1.0f);

	// An intact bridge is not rebuilt: the barrage ends and the cost comes back.
	ASSERT_TRUE(support.SetCooldownFinished(repair));
	ASSERT_TRUE(support.Use(repair, QC_Vector3f(1152.0f, 0.0f, 710.0f), direction));
	// The repair costs 10. The full 1000 after the step is therefore the refund.
	EXPECT_FLOAT_EQ(myLines->GetHonors(), 990.0f);
	Step();
	EXPECT_EQ(support.GetBarrages().Count(), 0);
	EXPECT_FLOAT_EQ(myLines->GetHonors(), 1000.0f);
	EXPECT_EQ(Bridge().GetRepairFactionId(), -1);

	// A broken one within reach is rebuilt with the weapon's faction.
	Break();
	ASSERT_TRUE(support.SetCooldownFinished(repair));
	// x 1160 lies 6 beyond the deck's edge at 1154, so the barrage must find the bridge by reach,
	// not by a direct hit.
	ASSERT_TRUE(support.Use(repair, QC_Vector3f(1160.0f, 0.0f, 710.0f), direction));
	Step();
	EXPECT_EQ(Bridge().GetState(), TVNG_GameObject_Destroyable::STATE_INTACT);
	EXPECT_EQ(Bridge().GetRepairFactionId(), locFactionUS);
	EXPECT_EQ(Deck(), "...");
	// Charged from the refunded 1000 and kept this time, because something was rebuilt.
	EXPECT_FLOAT_EQ(myLines->GetHonors(), 990.0f);
	// Nothing is fired, so the opponents hear nothing of it.
	EXPECT_TRUE(std::none_of(enemy.myLines.begin(), enemy.myLines.end(),
		[](const std::string& aLine) { return aLine.find("SupportThingFeedback") != std::string::npos; }));
}

TEST_F(TVNG_BridgeTest, ARepairedBridgeSavedAndLoadedKeepsItsFactionDeckAndHealth)
{
	Break();
	ASSERT_TRUE(Bridge().Repair(locFactionUSSR));
	(void)Bridge().TakeDamage(512, -1, nullptr, 300, 0.0f, 0.0f, 0, locBridge, locBridge, 0, -1, false, 0.0f, false);
	const std::string save = SaveToFile();
	ASSERT_FALSE(save.empty()) << myLog.Joined();

	myGame.reset();
	// The mesh is loaded anew so that the deck checks below see nothing left over from the cuts
	// made before the save.
	TVNO_NavMeshManager::Destroy();
	ASSERT_TRUE(LoadMesh());
	// The load is opened before the game is made and finished after it, so that the saved state
	// meets the new game's objects.
	ASSERT_TRUE(StartLoadFromFile(save)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();

	TVNG_Bridge& bridge = Bridge();
	// 300 damage less 10 armour takes 290 from the repaired deck's 800. A load that fell back to
	// the map's values could not give 510.
	EXPECT_EQ(bridge.GetHealth(), 510);
	EXPECT_EQ(bridge.GetArmour(), 10);
	EXPECT_EQ(bridge.GetState(), TVNG_GameObject_Destroyable::STATE_INTACT);
	EXPECT_EQ(bridge.GetRepairFactionId(), locFactionUSSR);
	EXPECT_EQ(Deck(), "...");
	// Broken again after the load, it goes the way of a repaired bridge.
	Break();
	EXPECT_EQ(Deck(), "###");
}

TEST_F(TVNG_BridgeTest, ALoadRefusesTheRecordOfAnotherBridge)
{
	PLCO_PersistentDynamicMember other("myName", QC_HashString("someOtherBridge"));
	PLCO_PersistentDynamicMember own("myName", QC_HashString("eastBridge"));
	// The bridge knows its record by the name hash it carries. False tells the caller that the
	// record is not this bridge's.
	EXPECT_FALSE(Bridge().CreateDynamicMember(other));
	EXPECT_TRUE(Bridge().CreateDynamicMember(own));
}
