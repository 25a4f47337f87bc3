/*
 * Shows the details of one played clan match: both teams' players, the clans' pictures and a
 * summary. RequestDetails activates the GUI, empties it and asks the server tracker;
 * ReceiveClanMatchDetails takes only the answer for the match last requested, fills the page and
 * then shows it. Pictures missing from the cache are requested and arrive later through
 * ContentReady, which matches them by the two clan ids kept from the answer. The winner is always
 * team one, the loser team two.
 */
#include "TVNVORN_ClanMatchLogPopupScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_PCCCache.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNO_RoleManager.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"

#include <cstdio>
#include <string>

TVNVORN_ClanMatchLogPopupScreenHandler* TVNVORN_ClanMatchLogPopupScreenHandler::ourInstance = nullptr;
// Static, so the texts with their placeholders outlive the instance and the labels they were read
// from.
std::u16string TVNVORN_ClanMatchLogPopupScreenHandler::ourTeamOneTemplate;
std::u16string TVNVORN_ClanMatchLogPopupScreenHandler::ourTeamTwoTemplate;

namespace
{
	using Details = QVH_ClanMatchHistoryProtocol::GetDetailedRsp;

	const u32 locOpaqueBlack = 0xFF000000u;
	// Indexed by the side number, so the order is fixed and there must be TEAM_COUNT entries; a
	// missing one would be a null pointer that TeamName hands out.
	const char16_t* const locTeamNames[TVNVORN_ClanMatchLogPopupScreenHandler::TEAM_COUNT] = {
		u"Neutral", u"US", u"NATO", u"USSR", u"TEAM4", u"TEAM5", u"TEAM6", u"TEAM7"};
	const char* const locRoleNames[] = {"ARMOR_ROLE", "AIR_ROLE", "ARMY_ROLE", "ENGINEER_ROLE"};

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locWide(const char* aText)
	{
		std::u16string text;
		// The cast to u8 matters where char is signed: the byte 0xE9 would otherwise widen to
		// 0xFFE9 instead of 0x00E9. Each byte becomes one unit, and a null text gives an empty
		// string.
		for (const char* c = aText ? aText : ""; *c; ++c)
			text.push_back(char16_t(u8(*c)));
		return text;
	}

	std::u16string locTwoDigits(u32 aValue)
	{
		char text[16];
		// Two digits are the minimum, not a limit: 5 gives "05" and 125 gives "125".
		std::snprintf(text, sizeof(text), "%02u", unsigned(aValue));
		return locWide(text);
	}
} // namespace

const char16_t* TVNVORN_ClanMatchLogPopupScreenHandler::TeamName(u32 aFaction)
{
	// Sides come from the service's answer, so a number past the table must not index it.
	return aFaction < TEAM_COUNT ? locTeamNames[aFaction] : u"unknown";
}

std::u16string TVNVORN_ClanMatchLogPopupScreenHandler::ShareText(u16 aValue)
{
	char text[32];
	// The share is a 16-bit fraction in which 65535 is the whole: 65535 gives "100.00 %", 32768
	// gives "50.00 %" and 0 gives "0.00 %".
	std::snprintf(text, sizeof(text), "%.2f %%", double(aValue) * 100.0 / 65535.0);
	return locWide(text);
}

TVNVORN_ClanMatchLogPopupScreenHandler::TVNVORN_ClanMatchLogPopupScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanMatches_POPUP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_ClanMatchLogPopupScreenHandler::~TVNVORN_ClanMatchLogPopupScreenHandler()
{
	// Both registrations hold a plain pointer to this object. No flag records whether they were
	// made, so both are removed in any case.
	QVH_PCCCache::RemoveContentReadyListener(this);
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveClanMatchHistoryListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ClanMatchLogPopupScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	// The order is a contract: the indexes into found below and the order of typed must follow it,
	// or a widget lands in the wrong member and the log names the wrong one.
	const char* const names[] = {"myButton_Close", "myPlate_TeamOne", "myPlate_TeamTwo", "myTextLabel_TeamOne",
		"myTextLabel_TeamTwo", "myTextList_Details", "myMultiColumnTextList_TeamOne", "myMultiColumnTextList_TeamTwo"};
	QG_Widget* found[std::size(names)] = {};
	for (size_t index = 0; index < std::size(names); ++index)
		if (!(found[index] = myGui->GetBaseWidget(names[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	// A dynamic_cast to the wrong kind gives null, which the loop over typed then finds and logs
	// under the widget's name.
	myCloseButton = dynamic_cast<QG_Button*>(found[0]);
	myTeamOnePlate = found[1];
	myTeamTwoPlate = found[2];
	myTeamOneLabel = dynamic_cast<QG_TextLabel*>(found[3]);
	myTeamTwoLabel = dynamic_cast<QG_TextLabel*>(found[4]);
	myDetails = dynamic_cast<QG_TextList*>(found[5]);
	myTeamOneList = dynamic_cast<QG_MultiColumnTextList*>(found[6]);
	myTeamTwoList = dynamic_cast<QG_MultiColumnTextList*>(found[7]);
	// A widget of another kind than its role needs counts as missing.
	const void* typed[] = {myCloseButton, myTeamOnePlate, myTeamTwoPlate, myTeamOneLabel, myTeamTwoLabel, myDetails,
		myTeamOneList, myTeamTwoList};
	for (size_t index = 0; index < std::size(typed); ++index)
		if (!typed[index])
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	// Read once, before any match has been filled in: ReceiveClanMatchDetails overwrites the label
	// texts, and the placeholders are then gone from them. Both templates are set together, so
	// testing the first is enough.
	if (ourTeamOneTemplate.empty())
	{
		ourTeamOneTemplate = myTeamOneLabel->GetText();
		ourTeamTwoTemplate = myTeamTwoLabel->GetText();
	}
	for (QG_MultiColumnTextList* list : {myTeamOneList, myTeamTwoList})
		list->SetColumnType(0, 3, 4);
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanMatchLogPopupScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	return true;
}

bool TVNVORN_ClanMatchLogPopupScreenHandler::Deactivate()
{
	// An answer that arrives after the page was closed down is no longer wanted. The listener for
	// pictures stays registered until the destructor, which is why ContentReady checks for an
	// active GUI itself.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveClanMatchHistoryListener(this);
	return true;
}

void TVNVORN_ClanMatchLogPopupScreenHandler::Hide(bool aHideFlag)
{
	// Shown, the details lie above the match log and the clan pop-up, which
	// may have been raised since they were first shown.
	if (!aHideFlag && myManager->FindActiveGui(GetGuiId()))
		(void)myManager->RaiseGui(GetGuiId());
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_ClanMatchLogPopupScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// Close only hides the widgets and leaves the GUI active, so the next RequestDetails can skip
	// the activation.
	if (myWidgetsFlag && locPressed(anEvent, myCloseButton))
		Hide(true);
	return true;
}

void TVNVORN_ClanMatchLogPopupScreenHandler::RequestDetails(u32 aMatchId)
{
	// Comes first because activation is what finds the widgets; on the very first request the flag
	// tested below is still false before it.
	if (!myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	if (myWidgetsFlag)
	{
		// The previous match is removed at once. The answer only adds rows, so the lists must be
		// empty before it arrives.
		myTeamOneList->Clear();
		myTeamTwoList->Clear();
		myDetails->Clear();
		myTeamOnePlate->ClearImage();
		myTeamTwoPlate->ClearImage();
	}
	// Stored before the tracker is asked, so that even an answer given during the call finds the
	// right id to compare with.
	myRequestedMatch = aMatchId;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->GetClanMatchDetails(aMatchId, this);
}

std::u16string TVNVORN_ClanMatchLogPopupScreenHandler::PrivClanName(u32 aClanId) const
{
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
	// With no messaging or no name for the id, the clan appears under the text for a deleted clan,
	// so the labels and the summary are never left without a name.
	if (!messaging || !messaging->GetClanName(aClanId, name))
		return TVNVORN_OnlineText(myTexts, "myClanMatchLogStrings.clanDeleted");
	return TVNVORN_PlayerText::Plain(name.GetText());
}

void TVNVORN_ClanMatchLogPopupScreenHandler::PrivPicture(u32 aClanId, QG_Widget* aPlate)
{
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	// Missing options count as pictures being allowed.
	const char* file = !options || options->myShowClanContentFlag
		? QVH_PCCCache::FindInEnabledCache(aClanId, QVH_PCCProtocol::TYPE_CLAN)
		: nullptr;
	// A cached picture is set at once. Otherwise the plate stays empty, as RequestDetails left it,
	// until the requested file arrives in ContentReady.
	if (file)
		(void)aPlate->SetImage(file);
	else if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RequestPCC(1, aClanId);
}

void TVNVORN_ClanMatchLogPopupScreenHandler::ReceiveClanMatchDetails(const Details& aDetails)
{
	// If match 7 and then match 9 are requested, the late answer for 7 is dropped because 7 is not
	// myRequestedMatch. A play date of 0 marks an answer without a match, and the page then stays
	// as it is.
	if (aDetails.myMatchId != myRequestedMatch || aDetails.myDatePlayed == 0 || !myWidgetsFlag)
		return;
	myWinnerClan = aDetails.myWinnerClanId;
	myLoserClan = aDetails.myLoserClanId;
	(void)QVH_PCCCache::AddContentReadyListener(this);
	// The clan ids and the listener are in place before this, so a picture that arrives right
	// after the request can be matched to its plate.
	PrivPicture(myWinnerClan, myTeamOnePlate);
	PrivPicture(myLoserClan, myTeamTwoPlate);

	// The two further bytes of the answer are the winner's and the loser's
	// sides.
	const u8 winnerSide = aDetails.myFurther[0];
	const u8 loserSide = aDetails.myFurther[1];
	// An unknown side is logged but does not reject the answer; TeamName shows it as "unknown".
	for (u8 side : {winnerSide, loserSide})
		if (side >= TEAM_COUNT)
			QC_LOG("match %u names the unknown side %u", unsigned(aDetails.myMatchId), unsigned(side));
	const std::u16string winner = PrivClanName(myWinnerClan);
	const std::u16string loser = PrivClanName(myLoserClan);
	// The side is added for the labels alone: a clan "Foxes" on side 2 reads "Foxes (NATO)" there,
	// while the summary gets the plain name.
	const std::u16string winnerTeam = winner + u" (" + TeamName(winnerSide) + u")";
	const std::u16string loserTeam = loser + u" (" + TeamName(loserSide) + u")";
	myTeamOneLabel->SetText(TVNVORN_FillTemplate(ourTeamOneTemplate.c_str(), {{u"__TEAMONE__", winnerTeam.c_str()}}).c_str());
	myTeamTwoLabel->SetText(TVNVORN_FillTemplate(ourTeamTwoTemplate.c_str(), {{u"__TEAMTWO__", loserTeam.c_str()}}).c_str());

	for (const QVH_ClanMatchHistoryProtocol::Player& player : aDetails.myWinners)
		PrivAddPlayer(player, myTeamOneList);
	for (const QVH_ClanMatchHistoryProtocol::Player& player : aDetails.myLosers)
		PrivAddPlayer(player, myTeamTwoList);
	PrivAddSummary(aDetails, winner, loser);
	// Shown last, so the player never sees a half-filled page.
	Hide(false);
}

void TVNVORN_ClanMatchLogPopupScreenHandler::PrivAddPlayer(
	const QVH_ClanMatchHistoryProtocol::Player& aPlayer, QG_MultiColumnTextList* aList)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	// A player whose profile is not in the cache is logged and left out; the remaining players
	// still get their rows.
	if (!messaging || !messaging->GetProfileCache().GetProfile(aPlayer.myProfileId, profile))
	{
		QC_LOG("failed to look up profile %u which I should know about by now", unsigned(aPlayer.myProfileId));
		return;
	}
	std::u16string icon;
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	// Roles count from 1, the table from 0: role 1 is ARMOR_ROLE and role 4 ENGINEER_ROLE. With 0,
	// 5 or an unknown role the icon stays empty and the row is still added.
	if (aPlayer.myRole >= 1 && aPlayer.myRole <= std::size(locRoleNames) && roles)
		if (const TVNO_RoleManager::PlayerRole* role = roles->GetRole(QC_HashString(locRoleNames[aPlayer.myRole - 1])))
			icon = locWide(role->myUIIcon.GetText());
	// Backslashes separate the columns for icon, name and score, so an empty icon keeps its place:
	// "\Name\1200". The name goes through Cell, not Plain, because it becomes part of such a row.
	const std::u16string row = icon + u"\\" + TVNVORN_PlayerText::Cell(profile.myName.GetText()) + u"\\"
		+ TVNVORN_LadderScreen::Number(aPlayer.myScore);
	(void)aList->AddItem(locOpaqueBlack, 0, row.c_str());
}

void TVNVORN_ClanMatchLogPopupScreenHandler::PrivLine(const std::u16string& aText)
{
	(void)myDetails->AddItem(locOpaqueBlack, 0, aText.c_str());
}

void TVNVORN_ClanMatchLogPopupScreenHandler::PrivAddSummary(
	const Details& aDetails, const std::u16string& aWinner, const std::u16string& aLoser)
{
	// For lines with one value. The sentence comes from the text data and only its placeholder is
	// replaced, so a translation can put the value where it likes.
	auto line = [this](const char* aKey, const std::u16string& aValue) {
		PrivLine(TVNVORN_FillTemplate(TVNVORN_OnlineText(myTexts, aKey), {{u"__REPLACE__", aValue.c_str()}}));
	};
	// For lines kept per clan; these are added in pairs, the winner's first.
	auto clanLine = [this](const char* aKey, const std::u16string& aClan, const std::u16string& aValue) {
		PrivLine(TVNVORN_FillTemplate(
			TVNVORN_OnlineText(myTexts, aKey), {{u"__CLAN__", aClan.c_str()}, {u"__REPLACE__", aValue.c_str()}}));
	};
	line("myClanMatchLogStrings.datePlayed", TVNVORN_ClanStatsScreenHandler::DateText(aDetails.myDatePlayed));
	line("myClanMatchLogStrings.map", TVNVORN_PlayerText::Plain(aDetails.myMapName.GetText()));
	const char* const modes[] = {"myClanMatchLogStrings.gameModeDomination", "myClanMatchLogStrings.gameModeAssault",
		"myClanMatchLogStrings.gameModeTugOfWar"};
	// The mode number indexes the array, so 0 is domination, 1 assault and 2 tug of war; from 3 on
	// the text for an unknown mode is used.
	line("myClanMatchLogStrings.gameMode",
		TVNVORN_OnlineText(myTexts,
			aDetails.myGameMode < std::size(modes) ? modes[aDetails.myGameMode] : "myClanMatchLogStrings.gameModeUnknown"));
	// Minutes and seconds without hours: 1234 seconds give "20:34" and 4000 give "66:40".
	line("myClanMatchLogStrings.gameTime", locTwoDigits(aDetails.myGameTime / 60) + u":" + locTwoDigits(aDetails.myGameTime % 60));
	line("myClanMatchLogStrings.winner", aWinner);
	line("myClanMatchLogStrings.loser", aLoser);
	clanLine("myClanMatchLogStrings.score", aWinner, TVNVORN_LadderScreen::Number(aDetails.myWinnerScore));
	clanLine("myClanMatchLogStrings.score", aLoser, TVNVORN_LadderScreen::Number(aDetails.myLoserScore));
	clanLine("myClanMatchLogStrings.numCriticalHits", aWinner, TVNVORN_LadderScreen::Number(aDetails.myWinnerCriticalHits));
	clanLine("myClanMatchLogStrings.numCriticalHits", aLoser, TVNVORN_LadderScreen::Number(aDetails.myLoserCriticalHits));

	// The lines that only one mode has. An unknown mode adds none, and the summary ends with the
	// common lines above.
	switch (aDetails.myGameMode)
	{
	case QVH_ClanMatchHistoryProtocol::MODE_DOMINATION:
		clanLine("myClanMatchLogStrings.domination", aWinner, ShareText(aDetails.myWinnerDomination));
		clanLine("myClanMatchLogStrings.domination", aLoser, ShareText(aDetails.myLoserDomination));
		break;
	case QVH_ClanMatchHistoryProtocol::MODE_ASSAULT:
	{
		// Minutes and seconds have placeholders of their own here, so the time is split and not
		// joined with a colon: 95 seconds give "01" and "35".
		auto assault = [this](const std::u16string& aClan, u8 aPoints, u32 aTime) {
			const std::u16string points = TVNVORN_LadderScreen::Number(aPoints);
			const std::u16string minutes = locTwoDigits(aTime / 60);
			const std::u16string seconds = locTwoDigits(aTime % 60);
			PrivLine(TVNVORN_FillTemplate(TVNVORN_OnlineText(myTexts, "myClanMatchLogStrings.assaultiness"),
				{{u"__CLAN__", aClan.c_str()}, {u"__NUMCOMMANDPOINTS__", points.c_str()}, {u"__MINUTES__", minutes.c_str()},
					{u"__SECONDS__", seconds.c_str()}}));
		};
		assault(aWinner, aDetails.myWinnerCommandPoints, aDetails.myWinnerTime);
		assault(aLoser, aDetails.myLoserCommandPoints, aDetails.myLoserTime);
		break;
	}
	case QVH_ClanMatchHistoryProtocol::MODE_TUG_OF_WAR:
	{
		// This mode adds a single line, with the winner's values.
		const std::u16string lines = TVNVORN_LadderScreen::Number(aDetails.myWinnerLines);
		const std::u16string points = TVNVORN_LadderScreen::Number(aDetails.myWinnerPerimeterPoints);
		PrivLine(TVNVORN_FillTemplate(TVNVORN_OnlineText(myTexts, "myClanMatchLogStrings.tugOfWariness"),
			{{u"__CLAN__", aWinner.c_str()}, {u"__NUMLINES__", lines.c_str()}, {u"__NUMPERIMITERPOINTS__", points.c_str()}}));
		break;
	}
	default:
		break;
	}
}

void TVNVORN_ClanMatchLogPopupScreenHandler::ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName)
{
	// The cache reports content of other kinds and owners too, and may do so while the page is
	// inactive. Type 1 is the number PrivPicture requests with, and an empty file name leaves the
	// plate unchanged.
	if (!myWidgetsFlag || !myManager->FindActiveGui(GetGuiId()) || aContentType != 1 || !aLocalFileName || !*aLocalFileName)
		return;
	if (aContentId == myWinnerClan)
		(void)myTeamOnePlate->SetImage(aLocalFileName);
	else if (aContentId == myLoserClan)
		(void)myTeamTwoPlate->SetImage(aLocalFileName);
}
