// The automatic match's scores as a table, and its screen's refusal of a
// server whose map cycle the tracker does not know.
#include "TVNVORN_AutomatchScore.h"
#include "TVNVORN_AutomatchSlimSearchScreen.h"

#include "QG_TestSupport.h"
#include "QN_WriteMessage.h"
#include "QVH_OnlineOptions.h"
#include "QVH_ServerTracker.h"

#include <gtest/gtest.h>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	// The scores are checked as plain sums on a static function, without a screen or a service;
	// the refusal needs a screen and an empty tracker. This helper fills in what the score reads
	// and leaves the other fields at their defaults, with map 1 as one that nobody dislikes.
	ServerInfo locServer(u8 aPlayers, u32 aPing, u64 aMapHash = 1)
	{
		ServerInfo server;
		server.myPlayerCount = aPlayers;
		server.myPing = aPing;
		server.myMapHash = aMapHash;
		return server;
	}
} // namespace

TEST(TVNVORN_AutomatchTest, ScoresFollowPlayersPingContactsSliderAndDislikedMaps)
{
	QVH_OnlineOptions options;
	// The map the rows with hash 66 refer to.
	options.myDislikedMaps.Add(66);
	struct Case
	{
		const char* myWhat;
		ServerInfo myServer;
		TVNVORN_AutomatchScore::Contacts myContacts;
		f32 mySlider;
		bool myOptionsFlag;
		s32 myScore;
	};
	// The sums are written in parts: 20 for each player up to 12, up to 500 for the ping with
	// nothing left at 250, the slider's points for each player, and 200 for a map that is not
	// disliked. With 200 players at 0.95 that is 240 + 31 * 200 + 200 = 6640.
	const Case cases[] = {
		// 12 players count, the ping 300 gives nothing: 240, then the map.
		{"20 players, ping 300", locServer(20, 300), {}, 0.0f, true, 240 + 200},
		{"a disliked map", locServer(20, 300, 66), {}, 0.0f, true, 240},
		{"no options: the map bonus always", locServer(20, 300, 66), {}, 0.0f, false, 440},
		{"an empty server, ping 0", locServer(0, 0), {}, 0.0f, true, 500 + 200},
		// At 0.5 a friend adds 50 per player and so does every player.
		{"slider 0.5, a friend, 8 players", locServer(8, 250), {1, 0, 0}, 0.5f, true, 160 + 0 + 400 + 400 + 200},
		{"slider 0.1, a friend, 8 players", locServer(8, 250), {1, 0, 0}, 0.1f, true, 160 + 1600 + 200},
		{"slider 0.15 is the first row", locServer(1, 250), {0, 1, 0}, 0.15f, true, 20 + 200},
		{"slider 0.2, a clan member", locServer(1, 250), {0, 1, 0}, 0.2f, true, 20 + 25 + 200},
		{"slider 0.7, an acquaintance", locServer(2, 250), {0, 0, 1}, 0.7f, true, 40 + 2 * (75 + 100) + 200},
		{"slider 0.8", locServer(2, 250), {0, 0, 1}, 0.8f, true, 40 + 2 * (25 + 175) + 200},
		{"slider 0.95", locServer(2, 250), {3, 3, 3}, 0.95f, true, 40 + 2 * 200 + 200},
		{"players beyond 31 count as 31", locServer(200, 250), {}, 0.95f, true, 240 + 31 * 200 + 200},
	};
	for (const Case& c : cases)
	{
		// One options object serves all rows, so the slider is set anew each time. A row without
		// options passes null, and its slider has no effect.
		options.myPreferenceSlider = c.mySlider;
		EXPECT_EQ(c.myScore, TVNVORN_AutomatchScore::Score(c.myServer, c.myContacts, c.myOptionsFlag ? &options : nullptr))
			<< c.myWhat;
	}
}

namespace
{
	class TVNVORN_AutomatchScreenTest : public QG_GuiTestBase
	{
	protected:
		QG_Manager myManager{myFactory};
	};
} // namespace

TEST_F(TVNVORN_AutomatchScreenTest, AServerWhoseCycleIsNotKnownIsNeverAccepted)
{
	TVNVORN_AutomatchSlimSearchScreen screen(&myManager, nullptr);
	// Declared before the tracker is created and alive until after Destroy, because the tracker is
	// given this message to write to.
	QN_WriteMessage outgoing(4096);
	ASSERT_NE(nullptr, QVH_ServerTracker::Create(outgoing));
	ServerInfo server = locServer(2, 40);
	// The new tracker has been told of no cycle, so this hash is unknown to it. Players and ping
	// are ordinary and give no other reason to refuse.
	server.myMapCycleHash = 0x99;
	// No cycle known: never accepted.
	EXPECT_FALSE(screen.AcceptServer(server));
	QVH_ServerTracker::Destroy();
}
