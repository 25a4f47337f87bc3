// The view's squads come back from a save game with their name, largest
// size, full-strength health and resupply state; their members come back
// with the units.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_PersistenceManager.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "QF_File.h"

#include <cstdio>
#include <filesystem>

TEST_F(PLP_PlayerViewTest, SquadsSurviveASaveGame)
{
	PLP_Player& view = LoadView(false);
	// Neither squad gets a unit, so whatever is compared after the load comes from the saved squad
	// data and not from members.
	ASSERT_TRUE(view.GetSquads().SetSquadData(12, nullptr, 77));
	ASSERT_TRUE(view.GetSquads().SetSquadData(40, nullptr, 5));
	PLP_PredefinedSquad* squad = view.GetSquads().GetSquad(12);
	// A count of 3 on a squad without members cannot be worked out again from its units; it has to
	// be in the save.
	squad->myInitialMemberCount = 3;
	squad->myMaxHealth = 240.0f;
	squad->myIsResupplying = 1;

	const std::string path = (std::filesystem::current_path() / "squads_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	// The new view has to exist before FinishLoad runs; the earlier view and squad references are
	// not used again.
	PLP_Player& loaded = LoadView(false);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());

	const PLP_SquadContainer& squads = loaded.GetSquads();
	ASSERT_EQ(squads.GetSquadCount(), 2u);
	const PLP_PredefinedSquad* twelve = squads.GetSquad(12);
	ASSERT_NE(twelve, nullptr);
	EXPECT_EQ(twelve->mySquadName, 77);
	EXPECT_EQ(twelve->myInitialMemberCount, 3);
	EXPECT_EQ(twelve->myMaxHealth, 240.0f);
	EXPECT_EQ(twelve->myIsResupplying, 1);
	EXPECT_EQ(twelve->GetMemberCount(), 0u);
	ASSERT_NE(squads.GetSquad(40), nullptr);
	EXPECT_EQ(squads.GetSquad(40)->mySquadName, 5);
}
