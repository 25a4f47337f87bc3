/*
 * Runs a text console for a remote administrator over one connection. Receive gathers the arriving
 * bytes, which are cut into lines at each carriage return; a line is checked as the password until
 * login and is afterwards run as a command on the match or shown to the players as a message.
 * Replies go out through PrivSend, in one or two bytes a character, the same mode flag that
 * governs how input is decoded. A wrong password or "/exit" clears the keep flag, and Receive then
 * returns false to its caller. Chat is held back while a half-typed line is pending.
 */
#include "PLR_Admin.h"

#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QN_Connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// Shared by all consoles of the process, as is the command line; a console sends both as they
	// stand when its login succeeds.
	std::string ourBuildBanner = "Built " __DATE__ " " __TIME__ " with " __VERSION__;
	std::string ourCommandLine;

	std::u16string Widen(const char* aText)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aText);
		return wide.GetText();
	}

	std::string Narrow(const std::u16string& aText)
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aText.c_str());
		return narrow.GetText();
	}

	// Folds only A to Z, so "/KICK" equals "/kick" while other letters must match exactly.
	bool EqualsIgnoringCase(const std::u16string& aWord, const char* aCommand)
	{
		size_t length = std::strlen(aCommand);
		if (aWord.size() != length)
			return false;
		for (size_t i = 0; i < length; ++i)
		{
			char16_t a = aWord[i];
			char b = aCommand[i];
			if (a >= u'A' && a <= u'Z')
				a = char16_t(a - u'A' + u'a');
			if (b >= 'A' && b <= 'Z')
				b = char(b - 'A' + 'a');
			// The cast through u8 keeps a char above 127 from being sign-extended before the
			// comparison.
			if (a != char16_t(u8(b)))
				return false;
		}
		return true;
	}

	// Leading decimal digits (with a sign) as atoi reads them; 0 for none.
	s32 ReadNumber(const std::u16string& aText)
	{
		std::string narrow = Narrow(aText);
		const char* at = narrow.c_str();
		while (*at == ' ')
			++at;
		long value = std::strtol(at, nullptr, 10);
		// long may be wider than s32, so the value is clamped before the cast: "3000000000" gives
		// 2147483647.
		return value > 0x7FFFFFFFL ? 0x7FFFFFFF : value < -0x7FFFFFFFL ? -0x7FFFFFFF : s32(value);
	}

	// The text after the first space, and the word before it.
	void SplitWord(const std::u16string& aText, std::u16string& aWordOut, std::u16string& aRestOut)
	{
		// Only the first space splits: "/ban 3 30 Bye now" gives "/ban" and "3 30 Bye now". A
		// second space in a row stays at the start of the rest, so the next split yields an empty
		// word.
		size_t space = aText.find(u' ');
		aWordOut = space == std::u16string::npos ? aText : aText.substr(0, space);
		aRestOut = space == std::u16string::npos ? std::u16string() : aText.substr(space + 1);
	}

	const char* const ourHelpLines[] = {
		"Listing available commands:",
		"/Nick",
		"/DisallowSpec",
		"/AllowSpec",
		"/DisallowFreeSpec",
		"/AllowFreeSpec",
		"/DisallowTeamSpec <team>",
		"/AllowTeamSpec <team>",
		"/SetMatchMode",
		"/ExitMatchMode",
		"/LockTeams",
		"/UnlockTeam",
		"/ListPlayerSlots",
		"/ListPlayerSlots",
		"/ListSettings",
		"/toggleunicode (Observe, this command will make the server send it's infomation in unicode)",
		"/Kick <player slot>",
		"/Ban <player slot> <ban time> <message>",
		"/Exit",
	};

	// The commands that carry out a vote without arguments, and its type.
	struct VoteCommand
	{
		const char* myName;
		s32 myVoteType;
	};
	// Types 4 and 5 are not in this table because they need a team; PrivExecute handles them
	// separately.
	const VoteCommand ourVoteCommands[] = {
		{"/DisallowSpec", 0},
		{"/AllowSpec", 1},
		{"/DisallowFreeSpec", 2},
		{"/AllowFreeSpec", 3},
		{"/SetMatchMode", 6},
		{"/ExitMatchMode", 7},
		{"/LockTeams", 8},
		{"/UnlockTeams", 9},
	};
	constexpr s32 ourKickVote = 10;
	constexpr s32 ourMapVote = 14;
	constexpr s32 ourDefaultBanMinutes = 60;
}

void PLR_Admin::SetBuildBanner(const char* aText)
{
	// Null becomes an empty text, since a std::string must not be assigned a null pointer.
	ourBuildBanner = aText ? aText : "";
}

void PLR_Admin::SetCommandLine(const char* aText)
{
	ourCommandLine = aText ? aText : "";
}

PLR_Admin::PLR_Admin(QN_Connection* aConnection, const char16_t* anAdminPassword)
	: myConnection(aConnection), myNickname(u"Administrator")
{
	// Stops one element short of the array's end, leaving the last one unwritten; a null password
	// copies nothing.
	for (u32 i = 0; anAdminPassword && i + 1 < TVNR_Handshake::ourPasswordChars && anAdminPassword[i]; ++i)
		myPassword[i] = anAdminPassword[i];
	myQueuedLines.reserve(5);
	SendLine("Enter password");
}

PLR_Admin::~PLR_Admin()
{
	std::memset(myPassword, 0, sizeof(myPassword));
	// The console owns its connection and ends it here, so the creator must not delete it as well.
	QN_Connection::CloseAndDelete(myConnection);
}

bool PLR_Admin::Receive(PLR_AdminMatch* aMatch)
{
	if (!myConnection)
		return false;
	QN_ConnectionStatus status = myConnection->Receive();
	if (status == QN_CONN_BROKEN)
	{
		QC_LOG("Got QN_CONN_BROKEN");
		return false;
	}
	// An idle connection is not an error: the answer stays true until the console itself has
	// ended.
	if (status == QN_CONN_NODATA || myConnection->GetByteCount() == 0)
		return myKeepFlag;
	u32 count = myConnection->GetByteCount();
	// HandleInput copies the bytes into myRawInput, so the whole read can be consumed even when it
	// ends in the middle of a line.
	HandleInput(myConnection->GetData(), count, aMatch);
	myConnection->ConsumeData(count);
	return myKeepFlag;
}

void PLR_Admin::HandleInput(const u8* someBytes, u32 aCount, PLR_AdminMatch* aMatch)
{
	// The bytes wait undecoded: each line is read in the mode in force when
	// it is handled, so that a line switching the mode ("/toggleunicode")
	// changes how everything after it reads, in this read or the next.
	myRawInput.insert(myRawInput.end(), someBytes, someBytes + aCount);
	// A wrong password ends the console: nothing more of the input is read.
	while (myKeepFlag && PrivProcessLine(aMatch))
	{
	}
	// Chat queued by ForwardChat goes out once no partly typed line is left.
	if (!myQueuedLines.empty() && myInput.empty())
	{
		std::vector<std::u16string> lines;
		lines.swap(myQueuedLines);
		for (const std::u16string& line : lines)
			PrivSend(line);
	}
}

// Returns true only after handling one complete line, which makes HandleInput call again; false
// means that no complete line is left or that the input was discarded.
bool PLR_Admin::PrivProcessLine(PLR_AdminMatch* aMatch)
{
	const size_t unit = myWideFlag ? 2 : 1;
	// The limit counts all pending characters, complete lines included, before any of them is
	// decoded.
	if (myRawInput.size() / unit > ourMaxLineChars)
	{
		myRawInput.clear();
		myInput.clear();
		SendLine("\r\nStop spamming.");
		return false;
	}
	std::u16string line;
	// Decoding restarts at the first pending byte on each call, because an unfinished line is kept
	// raw. In wide mode an odd last byte waits for its other half.
	for (size_t at = 0; at + unit <= myRawInput.size(); at += unit)
	{
		// Wide characters arrive low byte first: 0x41 0x00 reads as 'A'.
		const char16_t c = unit == 2 ? char16_t(myRawInput[at] | (myRawInput[at + 1] << 8)) : char16_t(myRawInput[at]);
		if (c == 13)
		{
			// The line and its carriage return are removed before it is handled, measured in the
			// mode they were read in. A line feed that follows stays behind and is skipped as part
			// of the next line.
			myRawInput.erase(myRawInput.begin(), myRawInput.begin() + std::ptrdiff_t(at + unit));
			myInput.clear();
			if (myLoggedInFlag)
				PrivExecute(line, aMatch);
			else
				PrivCheckPassword(line);
			return true;
		}
		if (c == 8 && !line.empty())
			line.pop_back();
		else if (c != 10)
			line.push_back(c);
		if (line.size() > ourMaxLineChars)
		{
			myRawInput.clear();
			myInput.clear();
			SendLine("\r\nStop spamming.");
			return false;
		}
	}
	// The unfinished line (chat waits while it is there).
	myInput = line;
	return false;
}

void PLR_Admin::PrivCheckPassword(const std::u16string& aLine)
{
	char16_t submitted[TVNR_Handshake::ourPasswordChars] = {};
	// The line must be shorter than the buffer, so a terminating zero always remains; a longer
	// line is not copied at all and fails below.
	bool fitsFlag = aLine.size() < TVNR_Handshake::ourPasswordChars;
	for (size_t i = 0; fitsFlag && i < aLine.size(); ++i)
		submitted[i] = aLine[i];
	// The comparison runs first, whatever the line's length; a line with a zero character inside
	// is refused too.
	bool matchFlag = TVNR_Handshake::PasswordsMatch(submitted, myPassword) && fitsFlag && aLine.find(char16_t(0)) == std::u16string::npos;
	std::memset(submitted, 0, sizeof(submitted));
	if (!matchFlag)
	{
		QC_LOG("Wrong admin password: the admin console closes.");
		// There is no second attempt: this stops the loop in HandleInput and makes Receive return
		// false.
		myKeepFlag = false;
		return;
	}
	char text[96];
	std::snprintf(text, sizeof(text), "TvN DS version %d.%04d, protocol %d.", TVNR_Handshake::ourBuildNumber,
		TVNR_Handshake::ourMinorVersion, TVNR_Handshake::ourProtocolVersion);
	SendLine(text);
	SendLine(ourBuildBanner.c_str());
	SendLine(("Command line: " + ourCommandLine).c_str());
	SendLine("Welcome to Torvane dedicated server admin tool. Type '/help' for help.");
	// Lines after the password in the same read are already run as commands.
	myLoggedInFlag = true;
}

void PLR_Admin::PrivSendSlotLine(PLR_AdminMatch& aMatch, u32 aSlot)
{
	PLR_AdminMatch::SlotInfo info;
	if (!aMatch.GetSlot(aSlot, info))
		return;
	char text[256];
	// The narrowed strings are temporaries that live until this call ends, so their pointers stay
	// valid; overlong text is cut to fit the buffer.
	std::snprintf(text, sizeof(text), "Slot: %i Role: %s Score: %i Name: %s", s32(aSlot),
		info.myRole.empty() ? "undefined" : Narrow(info.myRole).c_str(), info.myScore, Narrow(info.myName).c_str());
	SendLine(text);
}

void PLR_Admin::PrivListPlayerSlots(PLR_AdminMatch& aMatch)
{
	s32 count = 0;
	PLR_AdminMatch::SlotInfo info;
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
	{
		if (!aMatch.GetSlot(slot, info))
			continue;
		PrivSendSlotLine(aMatch, slot);
		++count;
	}
	char text[64];
	std::snprintf(text, sizeof(text), "There are %i players on this server.", count);
	SendLine(text);
}

// Compares the first word with the command names in turn, ignoring case; a line that does not
// begin with a slash becomes a message to the players.
void PLR_Admin::PrivExecute(const std::u16string& aLine, PLR_AdminMatch* aMatch)
{
	// Without a match every line gets this answer, even "/help" and "/exit".
	if (!aMatch)
	{
		SendLine("The server is currently initializing, please try this command later.");
		return;
	}
	std::u16string word;
	std::u16string rest;
	SplitWord(aLine, word, rest);
	auto is = [&](const char* aName) { return EqualsIgnoringCase(word, aName); };

	if (is("/help"))
	{
		for (const char* line : ourHelpLines)
			SendLine(line);
		return;
	}
	if (is("/exit"))
	{
		SendLine("Exit confirmed.");
		myKeepFlag = false;
		return;
	}
	if (is("/ListPlayerSlots"))
	{
		PrivListPlayerSlots(*aMatch);
		return;
	}
	if (is("/ListPlayers"))
	{
		SendLine("Listing players");
		PLR_AdminMatch::SlotInfo info;
		for (u32 team = 0; team < 2; ++team)
		{
			SendLine((u"Team: " + aMatch->GetTeamName(team)).c_str());
			// Team names are indexed from 0 but slots store teams from 1, so index 0 lists the
			// players whose myTeam is 1.
			for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
				if (aMatch->GetSlot(slot, info) && !info.mySpectatorFlag && info.myTeam == s32(team + 1))
					PrivSendSlotLine(*aMatch, slot);
		}
		SendLine("Spectators:");
		for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
			if (aMatch->GetSlot(slot, info) && info.mySpectatorFlag)
				PrivSendSlotLine(*aMatch, slot);
		return;
	}
	if (is("/listmaps"))
	{
		SendLine("Maps in mapcycle");
		for (u32 i = 0; i < aMatch->GetNumMaps(); ++i)
		{
			char text[320];
			std::snprintf(text, sizeof(text), "Map: %i %s", s32(i), Narrow(aMatch->GetMapName(i)).c_str());
			SendLine(text);
		}
		return;
	}
	if (is("/mapcycle"))
	{
		s32 index = ReadNumber(rest);
		// The sign is tested before the cast, as -1 would turn into a huge index. A number outside
		// the cycle is ignored without a reply.
		if (index >= 0 && u32(index) < aMatch->GetNumMaps())
			(void)aMatch->ExecuteVote(ourMapVote, 0, index, aMatch->GetMapFile(u32(index)));
		return;
	}
	if (is("/kick") || is("/ban"))
	{
		bool banFlag = is("/ban");
		std::u16string slotText;
		std::u16string afterSlot;
		SplitWord(rest, slotText, afterSlot);
		if (slotText.empty())
		{
			SendLine("Wrong syntax.");
			return;
		}
		s32 slot = ReadNumber(slotText);
		PLR_AdminMatch::SlotInfo info;
		// The range is checked first, so GetSlot is never asked about a negative or too large
		// slot.
		bool presentFlag = slot >= 0 && slot < s32(TVNR_Handshake::ourNumSlots) && aMatch->GetSlot(u32(slot), info);
		if (!presentFlag)
		{
			SendLine("No player on that slot.");
			PrivListPlayerSlots(*aMatch);
			return;
		}
		// Kick and ban use the same vote type; a kick passes 0 minutes.
		if (!banFlag)
		{
			(void)aMatch->ExecuteVote(ourKickVote, u32(slot), 0, "You were kicked by the remote admin.");
			return;
		}
		std::u16string minutesText;
		std::u16string message;
		SplitWord(afterSlot, minutesText, message);
		// "/ban 3" bans for 60 minutes with the generated reason, "/ban 3 30 Bye" for 30 minutes
		// with "Bye".
		s32 minutes = minutesText.empty() ? ourDefaultBanMinutes : ReadNumber(minutesText);
		std::string reason = Narrow(message);
		if (reason.empty())
		{
			char text[96];
			std::snprintf(text, sizeof(text), "You were banned by the remote admin for %i minutes.", minutes);
			reason = text;
		}
		(void)aMatch->ExecuteVote(ourKickVote, u32(slot), minutes, reason);
		PrivListPlayerSlots(*aMatch);
		return;
	}
	for (const VoteCommand& command : ourVoteCommands)
	{
		if (is(command.myName))
		{
			(void)aMatch->ExecuteVote(command.myVoteType, 0, 0, std::string());
			return;
		}
	}
	if (is("/DisallowTeamSpec") || is("/AllowTeamSpec"))
	{
		if (rest.empty())
		{
			SendLine("Wrong syntax.");
			return;
		}
		// 2 selects the second team, any other number the first.
		s32 team = ReadNumber(rest);
		(void)aMatch->ExecuteVote(is("/DisallowTeamSpec") ? 4 : 5, team == 2 ? 2u : 1u, 0, std::string());
		return;
	}
	if (is("/SetRanked") || is("/UnsetRanked"))
	{
		aMatch->NotifyRankedChange(is("/SetRanked"));
		return;
	}
	if (is("/listsettings"))
	{
		SendSettings(aMatch);
		return;
	}
	if (is("/Nick"))
	{
		myNickname = rest;
		SendLine("Your wish has been granted.");
		return;
	}
	if (is("/exportmap"))
	{
		if (aMatch->ExportMap())
			SendLine("Map exported.");
		return;
	}
	if (is("/toggleunicode"))
	{
		// Flipped before the reply, which therefore already goes out in the new mode.
		myWideFlag = !myWideFlag;
		SendLine(myWideFlag ? "Unicode enabled." : "Unicode disabled.");
		return;
	}
	if (word.empty() || word[0] == u'/')
	{
		SendLine("Not a legal command. Type /help for help.");
		return;
	}
	// Puts the split line together again: "Hello all" under the initial nickname reads "REMOTE
	// ADMIN Administrator: Hello all".
	std::u16string message = u"REMOTE ADMIN " + myNickname + u": " + word + u" " + rest;
	aMatch->ShowSystemMessage(message.c_str());
}

void PLR_Admin::SendLine(const char* aText)
{
	PrivSend(Widen(aText));
}

void PLR_Admin::SendLine(const char16_t* aText)
{
	PrivSend(aText ? std::u16string(aText) : std::u16string());
}

void PLR_Admin::PrivSend(const std::u16string& aLine)
{
	if (!myConnection)
		return;
	std::u16string line = aLine + u"\r\n";
	std::vector<u8> bytes;
	if (myWideFlag)
	{
		// Low byte first, the order PrivProcessLine reads.
		for (char16_t c : line)
		{
			bytes.push_back(u8(c & 0xFF));
			bytes.push_back(u8(c >> 8));
		}
	}
	else
	{
		// Codes up to 255 go out as one byte; anything above becomes a question mark.
		for (char16_t c : line)
			bytes.push_back(c < 256 ? u8(c) : u8('?'));
	}
	(void)myConnection->Send(bytes.data(), u32(bytes.size()));
}

void PLR_Admin::ForwardChat(const char16_t* aText, const char16_t* aSenderName)
{
	std::u16string line = u"Chat: ";
	if (aSenderName)
		line += std::u16string(aSenderName) + u": ";
	line += aText ? aText : u"";
	// Sent at once unless the administrator is in the middle of a line; then it is queued, and
	// chat beyond the queue's limit is dropped.
	if (myInput.empty())
	{
		PrivSend(line);
		return;
	}
	if (myQueuedLines.size() < ourMaxQueuedLines)
		myQueuedLines.push_back(line);
}

void PLR_Admin::SendSettings(PLR_AdminMatch* aMatch)
{
	std::vector<std::string> lines;
	if (aMatch)
		lines = aMatch->GetSettingsLines();
	// A null match and a match without settings lines get the same answer.
	if (lines.empty())
	{
		SendLine("Stats currently not available, waiting for server to initialize.");
		return;
	}
	for (const std::string& line : lines)
		SendLine(line.c_str());
}

void PLR_Admin::NotifyMapStarted(PLR_AdminMatch* aMatch)
{
	SendLine("Map has started. Admin commands are available again.");
	SendSettings(aMatch);
}
