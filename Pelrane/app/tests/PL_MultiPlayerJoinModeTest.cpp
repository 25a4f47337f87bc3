// The join mode takes the host's game start only with a slot of the player
// table (0 to 15) or the observer's (255), a map below the map folders and no
// mod; a refused game start loads nothing. (The whole join, host and client
// as two processes, is Pelrane/tests/check_join.py.)
#include "PL_MultiPlayerJoinMode.h"

#include "PLCO_OptionList.h"
#include "PLR_Game.h"
#include "QN_Resolver.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(PL_MultiPlayerJoinModeTest, AGameStartWithAForeignSlotMapOrModIsRefused)
{
	struct Row
	{
		const char* myWhat;
		u8 mySlot;
		const char* myMap;
		s32 myMod;
	};
	const Row rows[] = {
		{"slot 16", 16, "maps/harbor/harbor.ice", 0},
		{"slot 254", 254, "maps/harbor/harbor.ice", 0},
		{"a map up the tree", 3, "maps/../../etc/passwd", 0},
		{"a map outside the map folders", 3, "savegames/harbor.ice", 0},
		{"an absolute map", 3, "/maps/harbor/harbor.ice", 0},
		{"a mod", 3, "maps/harbor/harbor.ice", 12},
	};
	TVNO_GameSetup settings;
	std::strcpy(settings.myJoinAddress, "127.0.0.1");
	// Nothing listens there: the connection is made on the first update,
	// which no row reaches.
	settings.myJoinPort = 9;
	PLCO_OptionList errors;
	PL_MultiPlayerJoinMode::Setup setup;
	setup.myGameSetup = &settings;
	setup.myErrors = &errors;
	std::unique_ptr<PL_MultiPlayerJoinMode> mode(PL_MultiPlayerJoinMode::Create(setup));
	ASSERT_NE(nullptr, mode);
	EXPECT_TRUE(PL_MultiPlayerJoinMode::IsInLobby());
	QN_WriteMessage outgoing(1364);
	PLR_Game game(outgoing);
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.myWhat);
		TVNO_GameSetup host;
		host.myModId = row.myMod;
		EXPECT_FALSE(mode->ReceiveGame(&game, row.mySlot, row.myMap, u"Harbor", host));
		EXPECT_FALSE(mode->IsLoading());
		EXPECT_EQ(nullptr, mode->GetPlayer());
	}
	EXPECT_EQ(1u, errors.GetCount());
	EXPECT_TRUE(PL_MultiPlayerJoinMode::IsMapInMapFolder("custom_maps/cove/cove.ice"));
	mode.reset();
	EXPECT_FALSE(PL_MultiPlayerJoinMode::IsInLobby());
	QN_Resolver::Shutdown();
}
