// TVNP_VoteHandler: the client side of the match votes (see the header).
#include "TVNP_VoteHandler.h"

#include "PLP_ChatManager.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "TVNP_GameEventsHandler.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Debug.h"
#include "QI_Input.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"
#include "TVNO_Vote.h"

#include <cmath>
#include <cstdio>

namespace
{
	constexpr f32 locMessageSeconds = 10.0f;
	// How long the result of an ended vote stays on the vote line before Update clears it.
	constexpr f32 locVoteLineSeconds = 5.0f;

	// Widens byte by byte, without decoding UTF-8, so it suits plain ASCII such as key names. The
	// u8 cast stops a byte above 127 from being sign-extended where char is signed: 0xE9 becomes
	// U+00E9, not U+FFE9. Null gives an empty text.
	std::u16string locWide(const char* aText)
	{
		std::u16string text;
		for (const char* c = aText ? aText : ""; *c; ++c)
			text += char16_t(u8(*c));
		return text;
	}
}

TVNP_VoteHandler::TVNP_VoteHandler(PLP_Player& aView, const Ice* aTexts, const Ice* aGameData)
	: myView(aView)
	, myTexts(aTexts)
	, myGameData(aGameData)
{
	const Ice* settings = Ice::GetMember(aGameData, "myPlayState.myVoteSettings", Ice::FAIL_SILENT);
	if (!settings)
		return;
	myPlayerCooldown = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPlayerCooldown", settings);
	myYesWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myYesWeight", settings);
	myNoWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myNoWeight", settings);
	myBlankWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlankWeight", settings);
	myKickTeamExtraWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myKickTeamExtraWeight", settings);
}

std::u16string TVNP_VoteHandler::PrivText(const char* aMember) const
{
	return PLP_LocText(myTexts, aMember);
}

std::u16string TVNP_VoteHandler::GetStringForSlot(u32 aSlot) const
{
	// The range is checked first, so the table is only asked for slots 0 to 15 and 255. Callers
	// cast signed host values to u32: -1 becomes 4294967295 and ends up as the invalid player.
	const PLCO_PlayerInfo* record =
		aSlot < NUM_SLOTS || aSlot == OBSERVER_SLOT ? myView.GetPlayerTable().GetPlayer(aSlot) : nullptr;
	if (!record)
	{
		QC_ERROR("CODETEAM: Could not find player %u", aSlot);
		return u"HC: Invalid player";
	}
	return myView.GetDisplayName(u8(aSlot));
}

std::u16string TVNP_VoteHandler::PrivTeamName() const
{
	// Any value but 2 counts as team 1, matching PrivApplyPassed, which locks index 1 for 2 and
	// index 0 otherwise.
	return PLP_Player::GetTeamName(myFirst == 2 ? 2 : 1);
}

// Reads the stored vote (myType, myFirst, mySecond, myString), so MakeVote must fill those fields
// before calling it.
std::u16string TVNP_VoteHandler::PrivBuildVoteText(u8 aStarter) const
{
	// Pause and resume have no start text; the game's key of the spectator
	// chat lock ends in a blank that no text member carries.
	const char* key = myType == TYPE_PAUSE || myType == TYPE_RESUME ? nullptr : TVNO_Vote::GetMessageKey(myType, mySecond == 0);
	if (!key)
		return locWide(ourFallbackText);
	std::string member(key);
	while (!member.empty() && member.back() == ' ')
		member.pop_back();
	const std::u16string format = PrivText(member.c_str());
	const std::u16string starter = GetStringForSlot(aStarter);
	switch (myType)
	{
	case 4:
	case 5:
		return PLP_FormatText(format, { starter, PrivTeamName() });
	case TYPE_KICK_BAN:
	case TYPE_KICK:
		return PLP_FormatText(format, { starter, GetStringForSlot(u32(myFirst)) });
	case TYPE_CHANGE_MAP:
	{
		// Without a map list, or with a name the list lacks, the text carries the localised "not
		// found" wording in place of the map's name.
		const PLCO_MissionMetaInfo* map = myMapList ? myMapList->FindMapByName(myString.c_str()) : nullptr;
		const std::u16string name = map && map->GetName() ? std::u16string(map->GetName()) : PrivText("myVoteMessages.myVoteMapNotFound");
		return PLP_FormatText(format, { starter, name });
	}
	case 17:
		// Type 17 prints mySecond as a plain number, while type 18 below reads the same field as a
		// player slot.
		return PLP_FormatText(format, { starter, mySecond });
	case 18:
		return PLP_FormatText(format, { starter, GetStringForSlot(u32(mySecond)) });
	default:
		return PLP_FormatText(format, { starter });
	}
}

bool TVNP_VoteHandler::MakeVote(u8 aStarter, s32 aType, s32 aFirst, s32 aSecond, f32 aFloat, const char* aText)
{
	// Counted before the early returns, so the two types that open no vote are included.
	++myStartedCount;
	if (aType == TYPE_SERVER_GAME_OVER)
		return true;
	if (aType == TYPE_COOLDOWN_RESET)
	{
		// An end time equal to the current time leaves 0 seconds, which CanStartVote lets through.
		// The stored vote stays as it was.
		if (aStarter == myView.GetPlayerIndex())
			myCooldownEnd = QI_Time::ourCurrentTime;
		return true;
	}
	const TVNO_GameSetup* settings = myView.GetMission() ? myView.GetMission()->GetGameSettings() : nullptr;
	const bool spectatorsVoteFlag = settings && settings->mySpectatorVoteFlag;
	// Eligibility is fixed when the vote starts. PrivEligibleCount reads this snapshot, so later
	// changes in the player table do not shift the percentage or the total shown.
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
	{
		const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(slot);
		myMayVote[slot] = record && record->myReadyFlag && record->myStateValue != 1 && record->myStateValue != 2
			&& (!record->mySpectatorFlag || spectatorsVoteFlag);
	}
	// The starter counts as a yes from the beginning, which is why a local starter is marked below
	// as having voted.
	myYesCount = 1;
	myNoCount = 0;
	myYesExtraWeight = 0.0f;
	myNoExtraWeight = 0.0f;
	myLocalNotVotedFlag = true;
	myType = aType;
	myFirst = aFirst;
	mySecond = aSecond;
	myFloat = aFloat;
	myString = aText ? aText : "";
	myVoteText = PrivBuildVoteText(aStarter);

	// Only a slot out of range stops here, before any cooldown, announcement or in-progress flag.
	// A slot in range without a record goes on.
	if (aStarter >= NUM_SLOTS && aStarter != OBSERVER_SLOT)
	{
		QC_ERROR("CODETEAM: Could not find player %u", u32(aStarter));
		myType = TYPE_NONE;
		return true;
	}
	if (aStarter == myView.GetPlayerIndex())
	{
		myCooldownEnd = QI_Time::ourCurrentTime + myPlayerCooldown;
		myLocalNotVotedFlag = false;
	}
	QC_LOG("Vote started, of type %u", u32(aType));
	myVoteInProgressFlag = true;
	// Needs myFirst, the kick's target, already stored, and must come before the refresh below,
	// whose percentage includes this weight.
	if (PrivIsKickType(aType))
		myYesExtraWeight = PrivKickWeight(aStarter, true);
	if (PrivIsAdminType(aType))
		PLP_ChatManager::AppendToChatLog(myVoteText);
	else
	{
		PrivPostEvent(myVoteText);
		PrivRefreshVoteLine();
	}
	return true;
}

bool TVNP_VoteHandler::Vote(u8 aVoter, bool aYesFlag)
{
	if (aYesFlag)
		myYesCount = u8(myYesCount + 1);
	else
		myNoCount = u8(myNoCount + 1);
	// A no from the target's team adds a negative amount, so myNoExtraWeight runs below zero;
	// GetPercentage uses its absolute value.
	if (PrivIsKickType(myType))
		(aYesFlag ? myYesExtraWeight : myNoExtraWeight) += PrivKickWeight(aVoter, aYesFlag);
	if (myVoteInProgressFlag && myType != TYPE_SERVER_GAME_OVER && !PrivIsAdminType(myType))
	{
		// The local player's confirmation appears when the vote is reported here, not when Update
		// sees the key.
		if (aVoter == myView.GetPlayerIndex())
			PrivPostEvent(PrivText(aYesFlag ? "myVoteMessages.myVoteYes" : "myVoteMessages.myVoteNo"));
		PrivRefreshVoteLine();
	}
	return true;
}

void TVNP_VoteHandler::PrivApplyPassed(s32 aType, s32 aFirst)
{
	TVNO_GameSetup* settings = myView.GetMission() ? myView.GetMission()->GetGameSettings() : nullptr;
	// Pause and resume come before the settings check because they need only the clock, not a
	// mission.
	if (aType == TYPE_PAUSE || aType == TYPE_RESUME)
	{
		(void)myView.PlayerReceiveSystemMessage(
			PrivText(aType == TYPE_PAUSE ? "myVoteMessages.myVotePause" : "myVoteMessages.myVoteResume").c_str(), false);
		if (QI_Time* time = QI_Time::GetInstance())
			time->myTimeScale = aType == TYPE_PAUSE ? 0.0f : 1.0f;
		return;
	}
	if (!settings)
		return;
	switch (aType)
	{
	// In the pairs 0/1 and 2/3 the odd type switches the setting on; from 4 to 9 the even type
	// does. Swapping a comparison would invert the vote's result.
	case 0:
	case 1:
		settings->myAllowSpectatingFlag = aType == 1;
		break;
	case 2:
	case 3:
		settings->myAllowFreeSpectatingFlag = aType == 3;
		break;
	case 4:
	case 5:
		settings->myLockedSpectatorTeams[aFirst == 2 ? 1 : 0] = aType == 4;
		break;
	case 6:
	case 7:
		settings->myMatchModeFlag = aType == 6;
		break;
	case 8:
	case 9:
		settings->myTeamsAreLockedFlag = aType == 8;
		break;
	default:
		break;
	}
}

// Works from the type and value passed in, not the stored vote, so a result is applied even when
// no matching start was recorded.
bool TVNP_VoteHandler::VoteEnded(s32 aType, s32 aFirst, const char* /*aText*/, bool aPassedFlag)
{
	++myEndedCount;
	if (aType == TYPE_SERVER_GAME_OVER)
		myServerGameOverFlag = true;
	if (aType != TYPE_KICK_BAN && aType != TYPE_COOLDOWN_RESET && aType != TYPE_SERVER_GAME_OVER)
	{
		if (aPassedFlag)
			PrivApplyPassed(aType, aFirst);
		if (!PrivIsAdminType(aType))
		{
			PrivPostEvent(PrivText(aPassedFlag ? "myVoteMessages.myVoteEndedYes" : "myVoteMessages.myVoteEndedNo"));
			myClearTime = QI_Time::ourCurrentTime + locVoteLineSeconds;
			// Must precede the refresh, so that the closing line uses the layout without the key
			// help.
			myLocalNotVotedFlag = false;
			PrivRefreshVoteLine();
		}
	}
	myVoteInProgressFlag = false;
	myType = TYPE_NONE;
	return true;
}

bool TVNP_VoteHandler::Update()
{
	PLCO_ControllerOptions* keys = myView.GetControllerOptions();
	PLCO_IGame* game = myView.GetGame();
	if (keys && game && myVoteInProgressFlag && myType != TYPE_SERVER_GAME_OVER && myLocalNotVotedFlag)
	{
		if (keys->IsPressed(PLCO_GameActions::VOTE_YES))
		{
			(void)game->Vote(&myView, true);
			// Cleared at once, so a key held over several frames sends one answer. The counts
			// change only when the answer comes back through Vote. If both keys are down, yes
			// wins.
			myLocalNotVotedFlag = false;
		}
		else if (keys->IsPressed(PLCO_GameActions::VOTE_NO))
		{
			(void)game->Vote(&myView, false);
			myLocalNotVotedFlag = false;
		}
	}
	// Zero means that no clearing is due.
	if (myClearTime > 0.0f && QI_Time::ourCurrentTime >= myClearTime)
	{
		myVoteLine.clear();
		if (TVNP_GameEventsHandler* events = myView.GetGameEvents())
			events->SetVoteText(u"");
		myClearTime = 0.0f;
	}
	return true;
}

bool TVNP_VoteHandler::CanStartVote()
{
	// Checked before the administrator exemption below, so an administrator skips the cooldown but
	// not a running vote.
	if (myVoteInProgressFlag)
	{
		PrivPostMessage(PrivText("myVoteMessages.myVoteInProgress"));
		return false;
	}
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	if (own && own->myAdminFlag)
		return true;
	// With a cooldown of 120, a vote started at 100 sets the end to 220; at 190 there are 30
	// seconds left and the request is refused.
	const f32 left = myCooldownEnd - QI_Time::ourCurrentTime;
	if (left > 0.0f)
	{
		PrivPostMessage(PLP_FormatText(PrivText("myVoteMessages.myVoteCooldownInProgress"), { f64(left) }));
		return false;
	}
	return true;
}

// The extra weight applies only when voter and kick target share a team: positive for yes,
// negative for no. An unknown voter or target gives 0.
f32 TVNP_VoteHandler::PrivKickWeight(u32 aVoter, bool aYesFlag) const
{
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	const PLCO_PlayerInfo* voter = aVoter < NUM_SLOTS || aVoter == OBSERVER_SLOT ? table.GetPlayer(aVoter) : nullptr;
	const u32 target = u32(myFirst);
	const PLCO_PlayerInfo* victim = target < NUM_SLOTS || target == OBSERVER_SLOT ? table.GetPlayer(target) : nullptr;
	if (!voter || !victim || voter->myTeam != victim->myTeam)
		return 0.0f;
	return aYesFlag ? myKickTeamExtraWeight : -myKickTeamExtraWeight;
}

s32 TVNP_VoteHandler::PrivEligibleCount() const
{
	s32 count = 0;
	for (bool may : myMayVote)
		count += may ? 1 : 0;
	return count;
}

s32 TVNP_VoteHandler::GetPercentage() const
{
	const f32 yes = f32(myYesCount) + myYesExtraWeight;
	const f32 no = f32(myNoCount) + std::fabs(myNoExtraWeight);
	// Eligible players who have not answered weigh against the yes share. The default blank weight
	// is negative, hence the absolute value. With 7 eligible, one yes and weight -0.5, blank is 3
	// and the result 1 / 4, or 25. In a kick with 8 eligible and one yes and one no from the
	// target's team, each side is 1.5, blank is 3, and 1.5 / 6 gives 25 again.
	const f32 blank = std::fabs(f32(PrivEligibleCount() - s32(myYesCount) - s32(myNoCount)) * myBlankWeight);
	f32 denominator = yes + no + blank;
	// Keeps the division defined before any vote, when all counts are zero.
	if (denominator < 1.0f)
		denominator = 1.0f;
	return s32(yes / denominator * 100.0f);
}

std::u16string TVNP_VoteHandler::PrivKeyName(s32 anAction) const
{
	const PLCO_ControllerOptions* keys = myView.GetControllerOptions();
	const PLCO_ControllerOptions::Mapping* mapping = keys ? keys->FindMapping(anAction) : nullptr;
	// A count above MAX_INPUTS is refused because the last input is read by index just below.
	if (!mapping || mapping->myInputCount == 0 || mapping->myInputCount > PLCO_ControllerOptions::MAX_INPUTS)
		return u"HC: Unbound key";
	const PLCO_ControllerOptions::Input& input = mapping->myInputs[mapping->myInputCount - 1];
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	PLCO_ControllerOptions::FindDevices(pad, keyboard, mouse);
	// The test for 0 or more keeps an input whose device is -1 from matching a device that was not
	// found. A key without a name falls through to the unbound text.
	if (input.myDevice == keyboard && keyboard >= 0)
	{
		const char* name = QI_Input::GetKeyName(input.myInput);
		if (name && name[0])
			return locWide(name);
	}
	else if (input.myDevice == mouse && mouse >= 0)
	{
		if (input.myKind == PLCO_ControllerOptions::KIND_AXIS_NEGATIVE)
			return PrivText("MouseWheelDown");
		if (input.myKind == PLCO_ControllerOptions::KIND_AXIS_POSITIVE)
			return PrivText("MouseWheelUp");
		// Sixteen characters hold the blank, the ten digits of the largest u32 and the terminator.
		char number[16];
		std::snprintf(number, sizeof(number), " %u", u32(input.myInput));
		return PrivText("MouseButton") + locWide(number);
	}
	return u"HC: Unbound key";
}

void TVNP_VoteHandler::PrivRefreshVoteLine()
{
	const s32 eligible = PrivEligibleCount();
	const std::u16string stats = PLP_FormatText(PrivText("myVoteMessages.myVoteStatsText"),
		{ GetPercentage(), s32(myYesCount) + s32(myNoCount), eligible });
	// The key help is shown only while the local player still has to answer; both layouts carry
	// the vote text and the statistics.
	if (myLocalNotVotedFlag)
	{
		const std::u16string help = PLP_FormatText(PrivText("myVoteMessages.myVoteHelpText"),
			{ PrivKeyName(PLCO_GameActions::VOTE_YES), PrivKeyName(PLCO_GameActions::VOTE_NO) });
		myVoteLine = PLP_FormatText(PrivText("myVoteMessages.myVoteLayoutHasNotVoted"), { myVoteText, stats, help });
	}
	else
		myVoteLine = PLP_FormatText(PrivText("myVoteMessages.myVoteLayoutHasVoted"), { myVoteText, stats });
	if (TVNP_GameEventsHandler* events = myView.GetGameEvents())
		events->SetVoteText(myVoteLine.c_str());
}

void TVNP_VoteHandler::PrivPostEvent(const std::u16string& aText)
{
	TVNP_GameEventsHandler* events = myView.GetGameEvents();
	if (!events)
		return;
	const Ice* info = Ice::GetMember(myGameData, "myObjectiveGuiInfo", Ice::FAIL_SILENT);
	(void)events->AddScriptEvent(aText.c_str(), Ice::GetMemberValue(info, "myCompletedPrimaryEventIcon", Ice::FAIL_SILENT), 0,
		Ice::GetMemberValue(info, "myEventSound", Ice::FAIL_SILENT), nullptr, nullptr, nullptr, false,
		TVNP_GameEventsHandler::KIND_PLAIN, 0, nullptr);
}

void TVNP_VoteHandler::PrivPostMessage(const std::u16string& aText)
{
	TVNP_GameEventsHandler* events = myView.GetGameEvents();
	const PLCO_IGame* game = myView.GetGame();
	// Messages are dropped while the game's creation flag is set; having no game at all does not
	// block them.
	if (events && !(game && game->GetCreationFlag()))
		events->AddMessage(0, aText.c_str(), locMessageSeconds);
}
