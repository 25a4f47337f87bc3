// The player view's members a save game keeps: saved with the game's
// objects, loaded by the view made while the save is loaded, defaults
// otherwise.
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PLP_PlayerSavedMembersTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void TearDown() override
		{
			// The view goes first, while the table and teams it was given pointers to and the
			// fixture's persistence state still exist.
			myView.reset();
			QI_Time::ourElapsedTime = 0.0f;
			PLCO_PersistenceTest::Fixture::TearDown();
		}
		PLP_Player& MakeView()
		{
			// Assigning the new view alone would construct it while the old one still lived; the
			// reset keeps the two from overlapping.
			myView.reset();
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myTable;
			setup.myPlayingTeams = &myTeams;
			setup.mySlot = 0;
			myView = std::make_unique<PLP_Player>(setup);
			return *myView;
		}

		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		// Declared after the table and the teams, so it is destroyed before them.
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_PlayerSavedMembersTest, ASaveGameKeepsTheViewsMembersAndANewViewStartsFromTheDefaults)
{
	PLP_Player& fresh = MakeView();
	EXPECT_TRUE(fresh.IsSpawnerEnabled());
	EXPECT_FALSE(fresh.IsSpawnerAvailable());
	EXPECT_FLOAT_EQ(fresh.GetSPLookAtPosition()[0], 768.0f);
	EXPECT_FLOAT_EQ(fresh.GetSPLookAtPosition()[1], 0.0f);
	EXPECT_FLOAT_EQ(fresh.GetSPLookAtPosition()[2], 768.0f);
	EXPECT_EQ(fresh.GetElapsedPlayingTimeOnMap(), 0.0f);

	// Played for a while with its own values.
	QI_Time::ourElapsedTime = 0.5f;
	(void)fresh.Update(true);
	(void)fresh.Update(true);
	EXPECT_TRUE(fresh.SetMaxAP(1200));
	PLP_PlayerTestAccess::SetSpawner(fresh, false, true);
	PLP_PlayerTestAccess::SetSPLookAt(fresh, 100.0f, 5.0f, 200.0f);
	// Saved while the view is alive; it is then dropped, so the values checked below can only come
	// from the save.
	const std::string saved = SaveStream();
	myView.reset();

	// The order matters: the view must be made between StartLoadFrom and FinishLoad to receive the
	// saved values.
	ASSERT_TRUE(StartLoadFrom(saved)) << AllLines();
	PLP_Player& loaded = MakeView();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_FALSE(loaded.IsSpawnerEnabled());
	EXPECT_TRUE(loaded.IsSpawnerAvailable());
	// Two updates of 0.5 seconds each were played before the save, so 1.0 is expected.
	EXPECT_FLOAT_EQ(loaded.GetElapsedPlayingTimeOnMap(), 1.0f);
	EXPECT_FLOAT_EQ(loaded.GetSPLookAtPosition()[0], 100.0f);
	EXPECT_FLOAT_EQ(loaded.GetSPLookAtPosition()[2], 200.0f);
	EXPECT_EQ(loaded.GetCurrentMaxAP(), 1200);
}
