// The remote administration console through a real TCP client: the password
// prompt, one guess per prompt, every command with its reply lines (CR LF),
// messages to the players, chat held back while the administrator types,
// and input that is too long.
#include "PLR_Admin.h"

#include "PLR_ReplicationTestSupport.h"
#include "QN_Connection.h"
#include "QN_TcpServerConnectionFactory.h"

#include <fcntl.h>

using namespace PLR_Test;

namespace
{
	// The running match as the console sees it; records what it is asked.
	class RecordingMatch : public PLR_AdminMatch
	{
	public:
		// An empty slot is simply one without an entry in mySlots; anInfoOut then stays as the
		// caller passed it.
		bool GetSlot(u32 aSlot, SlotInfo& anInfoOut) override
		{
			auto found = mySlots.find(aSlot);
			if (found == mySlots.end())
				return false;
			anInfoOut = found->second;
			return true;
		}
		// The index counts from 0 while SlotInfo::myTeam counts from 1: a player with myTeam 1
		// belongs under index 0, "Allies".
		std::u16string GetTeamName(u32 aTeamIndex) override { return aTeamIndex == 0 ? u"Allies" : u"Axis"; }
		// With two maps, index 1 is the last one that exists, so "/mapcycle 1" must give a vote
		// and "/mapcycle 2" none.
		u32 GetNumMaps() override { return 2; }
		std::u16string GetMapName(u32 anIndex) override { return anIndex == 0 ? u"harbor" : u"bridge"; }
		std::string GetMapFile(u32 anIndex) override { return anIndex == 0 ? "maps/harbor" : "maps/bridge"; }
		// Flattens a vote into "type uint int text" so that a test can compare one string. An
		// empty text still leaves the last separator, which is why expected votes such as "0 0 0 "
		// end in a space.
		bool ExecuteVote(s32 aType, u32 aValueUInt, s32 aValueInt, const std::string& aText) override
		{
			myVotes.push_back(std::to_string(aType) + " " + std::to_string(aValueUInt) + " " + std::to_string(aValueInt) + " " + aText);
			if (myVoteAction)
				myVoteAction(aType, aValueUInt, aValueInt, aText);
			return true;
		}
		// The record is a std::u16string built from aText, so it stays valid after the caller's
		// buffer is gone.
		void ShowSystemMessage(const char16_t* aText) override { myMessages.push_back(aText); }
		void NotifyRankedChange(bool aRankedFlag) override { myRanked.push_back(aRankedFlag); }
		bool ExportMap() override { return true; }
		std::vector<std::string> GetSettingsLines() override { return {"Settings: myGameName Test", "Settings: myMaxPlayers 16"}; }

		std::map<u32, SlotInfo> mySlots;
		std::vector<std::string> myVotes;
		std::vector<std::u16string> myMessages;
		std::vector<bool> myRanked;
		std::function<void(s32, u32, s32, const std::string&)> myVoteAction;
	};

	// A raw TCP client of a console.
	class Terminal
	{
	public:
		// The connect is finished by the kernel as soon as the port is listening, so it returns
		// before the host has accepted and one thread can play both sides.
		explicit Terminal(u16 aPort)
		{
			mySocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(aPort);
			EXPECT_EQ(0, connect(mySocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
			// Set only after connect: on a non-blocking socket connect would return at once with
			// EINPROGRESS and the check above would fail. From here on Read must not block, since
			// the same thread runs the host's frames.
			fcntl(mySocket, F_SETFL, O_NONBLOCK);
		}
		~Terminal() { close(mySocket); }

		// Sends the whole text even when it exceeds the socket buffers. When send takes nothing,
		// myPump runs a frame so that the console reads and makes room; without it a megabyte
		// typed at once would wait forever, as nobody else empties the connection.
		void Type(const std::string& aText)
		{
			size_t sent = 0;
			while (sent < aText.size())
			{
				// MSG_NOSIGNAL turns a write to a closed connection into an error return; the
				// default SIGPIPE would end the whole test process.
				ssize_t got = send(mySocket, aText.data() + sent, aText.size() - sent, MSG_NOSIGNAL);
				if (got > 0)
					sent += size_t(got);
				else if (myPump)
					myPump();
			}
		}
		// Reads what arrived; true when the host closed.
		bool Read()
		{
			// One recv per call, so callers poll. Only 0 means the host closed; -1, the usual
			// result when nothing has arrived yet, counts as still open.
			char buffer[65536];
			ssize_t got = recv(mySocket, buffer, sizeof(buffer), 0);
			if (got > 0)
				myReceived.append(buffer, size_t(got));
			return got == 0;
		}
		// The swap leaves myReceived empty, so each call returns only the bytes read since the one
		// before.
		std::string Take()
		{
			std::string text;
			text.swap(myReceived);
			return text;
		}

		int mySocket = -1;
		std::string myReceived;
		std::function<void()> myPump;
	};

	// One console over a real connection, driven frame by frame.
	class PLR_AdminTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Port 0 lets the system choose a free port, which GetListenAddress reports for the
			// terminal to connect to. The order matters: listen, connect, accept, and only then
			// the console on the accepted connection.
			ASSERT_TRUE(myListener.EnableListening(0, false, htonl(INADDR_LOOPBACK)));
			sockaddr_in address = {};
			ASSERT_TRUE(myListener.GetListenAddress(address));
			myTerminal = std::make_unique<Terminal>(ntohs(address.sin_port));
			QN_Connection* connection = nullptr;
			ASSERT_TRUE(QN_Test::WaitFor([&] { return myListener.AcceptConnection(connection, true); }));
			myAdmin = std::make_unique<PLR_Admin>(connection, u"s3cret");
			myTerminal->myPump = [this] { Frame(); };
			PLR_Admin::SetCommandLine("tvn host");
		}
		// Also called by hand between the rounds of the password test, so it may run twice in a
		// row; resetting an empty pointer does nothing.
		void TearDown() override
		{
			myAdmin.reset();
			myTerminal.reset();
		}

		// Plays the host's part for one frame: when Receive reports the console finished, it is
		// destroyed here. A null myAdmin is therefore how the tests recognise a closed console,
		// and they must check it before using the pointer after input that may close it.
		void Frame()
		{
			if (myAdmin && !myAdmin->Receive(myMatchFlag ? &myMatch : nullptr))
				myAdmin.reset();
		}
		// Runs frames until the terminal has received aText (or the console
		// closed); returns everything received.
		std::string Until(const std::string& aText)
		{
			// Gathers over all rounds, because a reply may arrive split over several reads. The
			// result can also hold bytes that came after aText in the same read. A close ends the
			// wait without a failure, so a test can expect "" from a console that closes silently.
			std::string all;
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				Frame();
				bool closedFlag = myTerminal->Read();
				all += myTerminal->Take();
				return all.find(aText) != std::string::npos || closedFlag;
			})) << aText;
			return all;
		}
		// Types a line and returns the replies up to the marker line the
		// next command gives.
		std::string Command(const std::string& aLine)
		{
			// /Nick answers with a fixed line, so its reply marks the end of whatever aLine
			// produced, even when that is nothing: "/allowspec" returns "". As a side effect the
			// nickname is "admin" after each call. A command that closes the console can't be run
			// this way, since the marker would never come.
			myTerminal->Type(aLine + "\r/Nick admin\r");
			std::string all = Until("Your wish has been granted.\r\n");
			return all.substr(0, all.find("Your wish has been granted.\r\n"));
		}
		// A failed ASSERT in here leaves only this helper; the calling test goes on.
		void LogIn()
		{
			EXPECT_EQ("Enter password\r\n", Until("\r\n"));
			myTerminal->Type("s3cret\r");
			EXPECT_NE(std::string::npos, Until("Type '/help' for help.\r\n").find("TvN DS version 34.0001, protocol 126.\r\n"));
			ASSERT_TRUE(myAdmin && myAdmin->IsLoggedIn());
		}

		// Declared first and so destroyed last, after the listener, the terminal and the console.
		QN_Test::ThreadedLogCapture myLog;
		QN_TcpServerConnectionFactory myListener;
		std::unique_ptr<Terminal> myTerminal;
		std::unique_ptr<PLR_Admin> myAdmin;
		RecordingMatch myMatch;
		bool myMatchFlag = true;
	};

	TEST_F(PLR_AdminTest, TheRightPasswordGreetsTheAdministrator)
	{
		EXPECT_EQ("Enter password\r\n", Until("\r\n"));
		// The password arrives in two reads with a frame between them: the unfinished "s3c" has to
		// be kept and joined with "ret" rather than judged as a guess.
		myTerminal->Type("s3c");
		Frame();
		myTerminal->Type("ret\r");
		std::string greeting = Until("Type '/help' for help.\r\n");
		EXPECT_EQ(0u, greeting.find("TvN DS version 34.0001, protocol 126.\r\n")) << greeting;
		EXPECT_NE(std::string::npos, greeting.find("\r\nCommand line: tvn host\r\n"));
		EXPECT_NE(std::string::npos, greeting.find("\r\nWelcome to Torvane dedicated server admin tool. Type '/help' for help.\r\n"));
		EXPECT_EQ(0, myLog.CountContaining("s3cret"));
	}

	// One guess per prompt: a read carrying several guesses, the right one
	// and a command among them, ends at the first wrong one.
	TEST_F(PLR_AdminTest, AWrongPasswordClosesTheConsoleBeforeAnyLaterGuess)
	{
		// Besides a plain wrong guess: a right one behind a wrong one in the same send, the right
		// one with a character too many, an empty line, which counts as a guess too, and the right
		// one in the wrong case.
		for (const char* input : {"guess\r", "guess\rs3cret\r/exit\r", "s3cret1\r", "\r", "S3CRET\r"})
		{
			// The fixture has already set up the first round; later rounds find myAdmin empty
			// after TearDown and need a new connection.
			if (!myAdmin)
				SetUp();
			EXPECT_EQ("Enter password\r\n", Until("\r\n"));
			myTerminal->Type(input);
			// Ends through the close, not through the text. Had "/exit" been run after the right
			// guess, its "Exit confirmed." would show up here.
			std::string after = Until("\r\n");
			EXPECT_EQ("", after) << input;
			EXPECT_EQ(nullptr, myAdmin) << input;
			TearDown();
		}
		EXPECT_EQ(0, myLog.CountContaining("guess"));
	}

	TEST_F(PLR_AdminTest, CommandsAnswerWithTheirLines)
	{
		LogIn();
		// The three players cover the listing's branches: no role (shown as "undefined") in team
		// 1, a role in team 2, and a spectator without a team. The gaps between their slots leave
		// 0, 5 and 15 free for the commands that must find nobody.
		PLR_AdminMatch::SlotInfo anna;
		anna.myName = u"Anna";
		anna.myScore = 12;
		anna.myTeam = 1;
		myMatch.mySlots[3] = anna;
		PLR_AdminMatch::SlotInfo bert;
		bert.myName = u"Bert";
		bert.myRole = u"Engineer";
		bert.myTeam = 2;
		myMatch.mySlots[7] = bert;
		PLR_AdminMatch::SlotInfo cleo;
		cleo.myName = u"Cleo";
		cleo.mySpectatorFlag = true;
		myMatch.mySlots[9] = cleo;

		// In slot order. The console also sends this list after a kick or ban that names an empty
		// slot and after a successful ban, so several cases share it.
		const std::string slots = "Slot: 3 Role: undefined Score: 12 Name: Anna\r\n"
			"Slot: 7 Role: Engineer Score: 0 Name: Bert\r\n"
			"Slot: 9 Role: undefined Score: 0 Name: Cleo\r\n"
			"There are 3 players on this server.\r\n";
		struct Case
		{
			const char* myLine;
			std::string myReply;
			const char* myVote; // "" for none
		};
		// Votes read as type, unsigned value, signed value, text. "/mapcycle 1" gives "14 0 1
		// maps/bridge": the index is the signed value and the text is the map's file, not its
		// name. Kick and ban share type 10 with the slot as the unsigned value; the signed one is
		// 0 for a kick and the minutes for a ban, 60 when none are typed. Words after the minutes
		// replace the standard text. Command names match in any case, but only whole:
		// "/UnlockTeam" is refused.
		const Case cases[] = {
			{"/ListPlayerSlots", slots, ""},
			{"/listplayers", "Listing players\r\nTeam: Allies\r\nSlot: 3 Role: undefined Score: 12 Name: Anna\r\nTeam: Axis\r\n"
				"Slot: 7 Role: Engineer Score: 0 Name: Bert\r\nSpectators:\r\nSlot: 9 Role: undefined Score: 0 Name: Cleo\r\n", ""},
			{"/listmaps", "Maps in mapcycle\r\nMap: 0 harbor\r\nMap: 1 bridge\r\n", ""},
			{"/mapcycle 1", "", "14 0 1 maps/bridge"},
			{"/mapcycle 2", "", ""},
			{"/kick", "Wrong syntax.\r\n", ""},
			{"/kick 5", "No player on that slot.\r\n" + slots, ""},
			// Text that is no number reads as slot 0.
			{"/kick x", "No player on that slot.\r\n" + slots, ""},
			{"/kick 3", "", "10 3 0 You were kicked by the remote admin."},
			{"/ban", "Wrong syntax.\r\n", ""},
			{"/ban 3", slots, "10 3 60 You were banned by the remote admin for 60 minutes."},
			{"/ban 7 -1 cheating again", slots, "10 7 -1 cheating again"},
			{"/ban 15 10", "No player on that slot.\r\n" + slots, ""},
			{"/DisallowSpec", "", "0 0 0 "},
			{"/allowspec", "", "1 0 0 "},
			{"/DisallowFreeSpec", "", "2 0 0 "},
			{"/AllowFreeSpec", "", "3 0 0 "},
			{"/DisallowTeamSpec 2", "", "4 2 0 "},
			{"/AllowTeamSpec 1", "", "5 1 0 "},
			{"/AllowTeamSpec", "Wrong syntax.\r\n", ""},
			{"/SetMatchMode", "", "6 0 0 "},
			{"/ExitMatchMode", "", "7 0 0 "},
			{"/LockTeams", "", "8 0 0 "},
			{"/UnlockTeams", "", "9 0 0 "},
			{"/UnlockTeam", "Not a legal command. Type /help for help.\r\n", ""},
			{"/nonsense", "Not a legal command. Type /help for help.\r\n", ""},
			{"/listsettings", "Settings: myGameName Test\r\nSettings: myMaxPlayers 16\r\n", ""},
			{"/exportmap", "Map exported.\r\n", ""},
		};
		for (const Case& c : cases)
		{
			// myVotes grows over all cases, so the count before the command shows both a missing
			// vote and an unexpected one.
			size_t votes = myMatch.myVotes.size();
			EXPECT_EQ(c.myReply, Command(c.myLine)) << c.myLine;
			if (*c.myVote)
			{
				// An ASSERT, because back() on an empty vector is undefined.
				ASSERT_EQ(votes + 1, myMatch.myVotes.size()) << c.myLine;
				EXPECT_EQ(c.myVote, myMatch.myVotes.back()) << c.myLine;
			}
			else
				EXPECT_EQ(votes, myMatch.myVotes.size()) << c.myLine;
		}

		std::string help = Command("/HELP");
		EXPECT_EQ(0u, help.find("Listing available commands:\r\n/Nick\r\n/DisallowSpec\r\n")) << help;
		EXPECT_NE(std::string::npos, help.find("/ListPlayerSlots\r\n/ListPlayerSlots\r\n/ListSettings\r\n"));
		EXPECT_NE(std::string::npos, help.find("\r\n/Exit\r\n"));

		EXPECT_EQ("", Command("/SetRanked"));
		EXPECT_EQ("", Command("/UnsetRanked"));
		EXPECT_EQ((std::vector<bool>{true, false}), myMatch.myRanked);

		// Any other line is the administrator's message to the players.
		EXPECT_EQ("", Command("hello"));
		// Sent without Command, which would set the name back to "admin" at once. The next Command
		// runs "gg all" before its own /Nick, so that message still carries "Boss", while "hello"
		// carries the "admin" left by the Command before it.
		myTerminal->Type("/Nick Boss\r");
		Until("granted.\r\n");
		EXPECT_EQ("", Command("gg all"));
		EXPECT_EQ((std::vector<std::u16string>{u"REMOTE ADMIN admin: hello ", u"REMOTE ADMIN Boss: gg all"}), myMatch.myMessages);

		myTerminal->Type("/exit\r");
		// Frame destroys the console in the same frame that sends this line, so the reply has to
		// reach the terminal although the connection is already closing.
		EXPECT_EQ("Exit confirmed.\r\n", Until("\r\n"));
		EXPECT_EQ(nullptr, myAdmin);
	}

	TEST_F(PLR_AdminTest, WideModeSendsUtf16AndReadsIt)
	{
		LogIn();
		myTerminal->Type("/toggleunicode\r");
		// The length 4 is needed: built from the literal alone, the string would end at the first
		// zero byte. CR LF in UTF-16LE is 0D 00 0A 00, and already the answer to the switch itself
		// is wide.
		std::string reply = Until(std::string("\r\0\n\0", 4));
		std::u16string expected = u"Unicode enabled.\r\n";
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2), reply);
		// Input is UTF-16LE now, an odd byte waiting for its partner.
		std::u16string line = u"/Nick \u00c5sa\r";
		std::string bytes(reinterpret_cast<const char*>(line.data()), line.size() * 2);
		// Five bytes are "/N" and the low half of "i". The console has to keep that odd byte;
		// dropping it would shift every later character by one byte.
		myTerminal->Type(bytes.substr(0, 5));
		Frame();
		myTerminal->Type(bytes.substr(5));
		Until(std::string("\r\0\n\0", 4));
		EXPECT_EQ(std::u16string(u"\u00c5sa"), myAdmin->GetNickname());
	}

	// The switch to wide input holds for the bytes after it, whether they
	// came with it or later, and for a command split over two reads.
	TEST_F(PLR_AdminTest, TheBytesAfterAUnicodeSwitchReadAsUtf16)
	{
		LogIn();
		std::u16string line = u"/Nick \u00c5sa\r";
		const std::string wide(reinterpret_cast<const char*>(line.data()), line.size() * 2);
		myTerminal->Type("/toggle");
		Frame();
		// The end of the 8-bit command and the wide line come in one send. Only the bytes up to
		// the CR may be read as 8-bit text; the rest must wait until the switch has taken effect,
		// or the nickname would come out wrong.
		myTerminal->Type("unicode\r" + wide);
		const std::u16string expected = u"Unicode enabled.\r\nYour wish has been granted.\r\n";
		const std::string expectedBytes(reinterpret_cast<const char*>(expected.data()), expected.size() * 2);
		EXPECT_EQ(expectedBytes, Until(expectedBytes));
		ASSERT_NE(nullptr, myAdmin);
		EXPECT_EQ(std::u16string(u"\u00c5sa"), myAdmin->GetNickname());
	}

	TEST_F(PLR_AdminTest, BetweenMatchesEveryCommandWaits)
	{
		// Frame now passes a null match. Logging in needs no match, so it still works.
		myMatchFlag = false;
		LogIn();
		myTerminal->Type("/help\rhello\r");
		// The text spans the end of the first answer and the whole second one; waiting for a
		// single answer could return before the other had arrived.
		std::string reply = Until("later.\r\nThe server is currently initializing, please try this command later.\r\n");
		EXPECT_EQ("The server is currently initializing, please try this command later.\r\n"
			"The server is currently initializing, please try this command later.\r\n", reply);
		EXPECT_TRUE(myMatch.myMessages.empty());
	}

	TEST_F(PLR_AdminTest, ChatWaitsWhileTheAdministratorTypes)
	{
		LogIn();
		myAdmin->ForwardChat(u"hi", u"Anna");
		EXPECT_EQ("Chat: Anna: hi\r\n", Until("\r\n"));
		myTerminal->Type("/lists");
		// A few frames give "/lists" time to arrive, so that the console holds an unfinished line
		// when the chat comes.
		for (int i = 0; i < 5; ++i)
			Frame();
		myAdmin->ForwardChat(u"one", nullptr);
		// With the line before, 13 chat lines are offered to a queue of ourMaxQueuedLines, 10.
		// "one" and nine of these are kept, and the last three are dropped.
		for (int i = 0; i < 12; ++i)
			myAdmin->ForwardChat(u"more", u"Bert");
		myTerminal->Read();
		EXPECT_EQ("", myTerminal->Take());
		// Backspace and a dropped LF are applied before the line runs.
		myTerminal->Type("x\bettings\n\r");
		// The typed pieces add up to "/listsettings": "/lists", an x taken back by the backspace,
		// then "ettings". The command's own lines must come first and the held chat after them,
		// oldest first.
		std::string reply = Until("Chat: Bert: more\r\n");
		EXPECT_EQ(0u, reply.find("Settings: myGameName Test\r\nSettings: myMaxPlayers 16\r\nChat: one\r\n")) << reply;
		size_t count = 0;
		for (size_t at = reply.find("Chat: "); at != std::string::npos; at = reply.find("Chat: ", at + 1))
			++count;
		EXPECT_EQ(PLR_Admin::ourMaxQueuedLines, count);
	}

	TEST_F(PLR_AdminTest, OverlongInputIsDiscardedAndTheConsoleGoesOn)
	{
		LogIn();
		// 600 characters without a CR exceed the limit of 512.
		myTerminal->Type(std::string(600, 'a'));
		EXPECT_EQ("\r\nStop spamming.\r\n", Until("spamming.\r\n"));
		// A megabyte in one go, with and without line ends.
		std::string flood(1 << 20, 'b');
		// Puts a CR at 100000, 200000 and so on up to 1000000: ten line ends, each after a run of
		// 99999 characters, far beyond the limit.
		for (size_t at = 100000; at < flood.size(); at += 100000)
			flood[at] = '\r';
		myTerminal->Type(flood);
		std::string reply = Until("spamming.\r\n");
		// Whatever is left of the flood goes in the frames after it.
		for (int i = 0; i < 200; ++i)
		{
			Frame();
			myTerminal->Read();
		}
		reply += myTerminal->Take();
		EXPECT_NE(std::string::npos, reply.find("Stop spamming."));
		// Flooding must cost the administrator neither the connection nor the login, and the next
		// command has to work as usual.
		ASSERT_NE(nullptr, myAdmin);
		EXPECT_TRUE(myAdmin->IsLoggedIn());
		myTerminal->Type("/listmaps\r");
		EXPECT_NE(std::string::npos, Until("Map: 1 bridge\r\n").find("Maps in mapcycle"));
	}

	// The host factory opens the admin port on 127.0.0.1 only when an admin
	// password is set, and a ban from the console ends in the ban list.
	class PLR_AdminHostTest : public HostFixture
	{
	};

	TEST_F(PLR_AdminHostTest, TheAdminPortOpensOnlyWithAPasswordAndBansReachTheList)
	{
		mySettings.myAdminPort = FreePort();
		StartHost();
		EXPECT_EQ(0, myHost->GetAdminPort());
		EXPECT_EQ(1, myLog.CountContaining("No admin password is set"));
		// The first host has to go before the second starts with the password set.
		myHost.reset();

		const char16_t password[] = u"adm1n";
		// The copied range includes the terminating zero, so the password ends properly in its
		// fixed-size array.
		std::copy(std::begin(password), std::end(password), mySettings.myAdminPassword);
		mySettings.myAdminPort = FreePort();
		StartHost();
		ASSERT_EQ(mySettings.myAdminPort, myHost->GetAdminPort());
		Terminal terminal(myHost->GetAdminPort());
		std::string all;
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			// This is the host fixture's Frame, which runs the whole host; the terminal has no
			// myPump here, and its short texts need none.
			Frame();
			terminal.Read();
			all += terminal.Take();
			return all == "Enter password\r\n";
		})) << all;
		EXPECT_EQ(1u, myHost->GetNumAdmins());

		// A joined client to ban.
		Joiner& joiner = AddJoiner(u"Griefer");
		ASSERT_TRUE(PumpUntil([&] { return joiner.myFactory->GetState() == TVNR_ServerFactory::CONNECTED; }));
		// The slot comes with the host's approval, so it is read only after the client is
		// connected.
		u32 slot = joiner.myFactory->GetApproval().mySlot;
		myHost->BanPlayer(-1, slot, u"Griefer", "camping");
		myHost->BanPlayer(30, slot, u"Griefer", "camping");
		EXPECT_EQ(2u, myHost->GetBanList().GetNumEntries());
		EXPECT_FALSE(myHost->GetBanList().IsAllowed("127.0.0.1"));
		// Reads the file into a new list: the running list holds two entries for the player, the
		// file gives back one.
		TVNR_BanList reread(myBanFile.c_str());
		EXPECT_EQ(1u, reread.GetNumEntries());

		// Chat from the game reaches the console.
		myHost->SendToRemoteAdmins(255, u"server says");
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			terminal.Read();
			all += terminal.Take();
			return all.find("Chat: server says\r\n") != std::string::npos;
		})) << all;

		// A wrong guess closes this console, and the host must then drop it from its count.
		terminal.Type("wrong\r");
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumAdmins() == 0; }));
	}
}
