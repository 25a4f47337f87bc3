/*
 * Shows a clan's summary: labels, medals with stars, and a roster grouped by rank whose context
 * menu offers clan commands. ReceiveClanInfo stores the clan and asks the tracker for its medals;
 * the page appears only when ReceiveClanMedals accepts the answer, fills texts and roster and
 * calls Hide(false). Refresh refills both from newer clan data without asking for medals.
 * PrivFillRoster also works out myLeaderFlag, which Hide reads, so it has to run before the page
 * is shown. Menu entries refer to myCommands by index, from SetupContextMenu until
 * HandleContextMenuSelection.
 */
#include "TVNVORN_ClanOverviewScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QVH_ClanPage.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ProfileCommand.h"
#include "TVNVORN_ProfileMedalPopUpScreenHandler.h"
#include "TVNVORN_Template.h"

#include <cstdio>
#include <string>

TVNVORN_ClanOverviewScreenHandler* TVNVORN_ClanOverviewScreenHandler::ourInstance = nullptr;
std::u16string TVNVORN_ClanOverviewScreenHandler::ourTemplates[5];
std::function<void()> TVNVORN_ClanOverviewScreenHandler::ourMessageAllOpener;

namespace
{
	using ClanPopUp = TVNVORN_ClanPopUpScreenHandler;

	// Indices into ourTemplates. The order has to match the labels array in PrivInit, from which
	// the templates are filled.
	enum : u32
	{
		TEMPLATE_LEADER,
		TEMPLATE_PLAYER_OF_THE_WEEK,
		TEMPLATE_MEMBERS,
		TEMPLATE_TAG,
		TEMPLATE_HOMEPAGE,
	};

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	// Null without the messaging service, so callers have to test the result.
	const QVH_Profile* locOwnProfile()
	{
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}

} // namespace

TVNVORN_ClanOverviewScreenHandler::TVNVORN_ClanOverviewScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanOverview_WIP")
	, mySession(aSession)
	, myData(aData)
	, myTexts(aTexts)
	, myMedals(MEDAL_COUNT)
{
	myClan.Clear();
	(void)TVNVORN_ProfileMedalPopUpScreenHandler::GetOrCreate(aManager);
	ourInstance = this;
}

TVNVORN_ClanOverviewScreenHandler::~TVNVORN_ClanOverviewScreenHandler()
{
	// The tracker may still hold this page as the receiver of a medal answer.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearDecorationListener(this);
	// The medal pop-up was obtained in the constructor and ends together with this page.
	TVNVORN_ProfileMedalPopUpScreenHandler::DestroyInstance();
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ClanOverviewScreenHandler::PrivInit()
{
	// Any failure below returns before myWidgetsFlag is set, so the next Activate starts the whole
	// lookup again.
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	// The positions matter: 0 to 3 are buttons, 4 to 8 labels and 9 the roster. The casts and the
	// type check below rely on these ranges.
	const char* const names[] = {"myTab_Stats", "myTab_Guestbook", "myTab_Matches", "myButton_MessageAll",
		"myText_Player_ClanLeader", "myText_PlayerOfTheWeek", "myText_NUMBERSOFMEMBERS", "myText_ClanTag",
		"myText_Homepage", "myMultiColumn_Roster"};
	QG_Widget* found[std::size(names)] = {};
	for (size_t index = 0; index < std::size(names); ++index)
		if (!(found[index] = myGui->GetBaseWidget(names[index], true)))
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	myStatsTab = dynamic_cast<QG_Button*>(found[0]);
	myGuestbookTab = dynamic_cast<QG_Button*>(found[1]);
	myMatchesTab = dynamic_cast<QG_Button*>(found[2]);
	myMessageAllButton = dynamic_cast<QG_Button*>(found[3]);
	QG_TextLabel** labels[] = {&myLeaderLabel, &myPlayerOfTheWeekLabel, &myMembersLabel, &myTagLabel, &myHomepageLabel};
	for (size_t index = 0; index < std::size(labels); ++index)
		*labels[index] = dynamic_cast<QG_TextLabel*>(found[4 + index]);
	myRoster = dynamic_cast<QG_MultiColumnTextList*>(found[9]);
	// A widget that exists under the right name but has another type gives a null cast and is
	// reported like a missing one. Index 6, for example, is checked through labels[2], the members
	// label.
	for (size_t index = 0; index < std::size(names); ++index)
		if (!found[index] || (index < 4 && !dynamic_cast<QG_Button*>(found[index]))
			|| (index >= 4 && index < 9 && !*labels[index - 4]) || (index == 9 && !myRoster))
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	char name[64];
	for (u32 medal = 0; medal < MEDAL_COUNT; ++medal)
	{
		// Widget names count from 1, the arrays from 0: medal 0 uses "myPlate_Medal_1".
		std::snprintf(name, sizeof(name), "myPlate_Medal_%u", unsigned(medal + 1));
		if (!(myMedalPlates[medal] = myGui->GetBaseWidget(name, true)))
		{
			QC_LOG("Failed to find widget '%s'", name);
			return false;
		}
		if (!myMedals[medal].Read(myData, myTexts, "myMedals", "myMedal", s32(medal + FIRST_MEDAL)))
			return false;
	}
	for (u32 star = 0; star < MEDAL_COUNT * STARS_PER_MEDAL; ++star)
	{
		// The stars are numbered through all medals. Division gives the medal and the remainder
		// the place within it, so star number STARS_PER_MEDAL (counted from 0) becomes [1][0], the
		// first star of the second medal.
		std::snprintf(name, sizeof(name), "myPlate_Star_%u", unsigned(star + 1));
		if (!(myStarPlates[star / STARS_PER_MEDAL][star % STARS_PER_MEDAL] = myGui->GetBaseWidget(name, true)))
		{
			QC_LOG("Failed to find widget '%s'", name);
			return false;
		}
	}
	for (u32 star = 0; star < STARS_PER_MEDAL; ++star)
	{
		std::snprintf(name, sizeof(name), "myMedals.myStarImage%u", unsigned(star + 1));
		// A missing image entry is no error here; it leaves an empty file name.
		const char* file = Ice::GetMemberValue(myData, name, Ice::FAIL_SILENT);
		myStarImages[star] = file ? file : "";
	}
	// The label texts hold placeholders such as __CLANTAG__ until PrivFillTexts overwrites them.
	// They are therefore read only once and kept in a static, so that a later instance does not
	// take filled-in text for a template.
	if (ourTemplates[0].empty())
		for (size_t index = 0; index < std::size(labels); ++index)
			ourTemplates[index] = (*labels[index])->GetText();
	myRoster->SetColumnType(0, 2, 4);
	myRoster->SetColumnType(1, 0, 0);
	// The medal pop-up shown over the page.
	TVNVORN_ProfileMedalPopUpScreenHandler* medalPopUp = TVNVORN_ProfileMedalPopUpScreenHandler::GetInstance();
	// The medal pop-up needs an active GUI before a press on a medal can show it; one that is
	// already active is left alone.
	if (!medalPopUp
		|| (!myManager->FindActiveGui(medalPopUp->GetGuiId())
			&& !myManager->ActivateGui(medalPopUp->GetGuiId(), QG_Event::NoGuiId())))
	{
		QC_LOG("the clan overview's medal pop-up could not be activated");
		return false;
	}
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanOverviewScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	return true;
}

void TVNVORN_ClanOverviewScreenHandler::ReceiveClanInfo(const ClanPopUp::ClanInfo& aClan)
{
	myClan = aClan;
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return;
	// The page is not shown here. That happens in ReceiveClanMedals, once the answer for this clan
	// is in.
	tracker->GetClanMedals(aClan.myClanId, this);
	myAwaitedClan = aClan.myClanId;
}

void TVNVORN_ClanOverviewScreenHandler::Refresh(const ClanPopUp::ClanInfo& aClan)
{
	myClan = aClan;
	PrivFillTexts();
	PrivFillRoster();
}

void TVNVORN_ClanOverviewScreenHandler::ReceiveClanMedals(const DecorationList& aList)
{
	// The levels are handed on as one block for all of myMedals, so a list of another length is
	// refused as a whole.
	if (aList.myEntries.size() != MEDAL_COUNT)
	{
		QC_LOG("incorrect number of medals from server");
		return;
	}
	// Drops answers for a clan that is no longer awaited. Zero means that nothing is awaited, so
	// even an answer with id 0 is refused.
	if (aList.myId != myAwaitedClan || myAwaitedClan == 0)
	{
		QC_LOG("got data for wrong profile back");
		return;
	}
	TVNVORN_MedalRecord::TakeLevels(myMedals, 0, aList);
	// The request is settled; a repeated answer for the same clan is now refused by the check
	// above.
	myAwaitedClan = 0;
	// The texts and the roster come before Hide(false), because Hide sets the message-all button
	// from the myLeaderFlag that PrivFillRoster works out.
	PrivFillTexts();
	PrivFillRoster();
	Hide(false);
}

void TVNVORN_ClanOverviewScreenHandler::PrivDrawMedals()
{
	if (!myWidgetsFlag)
		return;
	for (u32 medal = 0; medal < MEDAL_COUNT; ++medal)
		myMedals[medal].Draw(myMedalPlates[medal], myStarPlates[medal], myStarImages, "clan overview");
}

void TVNVORN_ClanOverviewScreenHandler::PrivFillTexts()
{
	if (!myWidgetsFlag)
		return;
	if (const ClanPopUp::ClanMember* leader = myClan.GetLeader())
		myLeaderLabel->SetText(
			TVNVORN_FillTemplate(ourTemplates[TEMPLATE_LEADER].c_str(), {{u"__CLANLEADER__", leader->myName.c_str()}}).c_str());
	const std::u16string count = TVNVORN_LadderScreen::Number(s64(myClan.myMembers.size()));
	myMembersLabel->SetText(
		TVNVORN_FillTemplate(ourTemplates[TEMPLATE_MEMBERS].c_str(), {{u"__NUMBEROFMEMBERS__", count.c_str()}}).c_str());
	myTagLabel->SetText(TVNVORN_FillTemplate(ourTemplates[TEMPLATE_TAG].c_str(), {{u"__CLANTAG__", myClan.myTag.c_str()}}).c_str());
	myHomepageLabel->SetText(
		TVNVORN_FillTemplate(ourTemplates[TEMPLATE_HOMEPAGE].c_str(), {{u"__CLANWEBPAGE__", myClan.myHomepage.c_str()}}).c_str());
	// Not every clan has a player of the week; without one the label is emptied, so that no
	// earlier name or raw placeholder stays.
	if (const ClanPopUp::ClanMember* best = myClan.GetPlayerOfTheWeek())
		myPlayerOfTheWeekLabel->SetText(TVNVORN_FillTemplate(ourTemplates[TEMPLATE_PLAYER_OF_THE_WEEK].c_str(),
			{{u"__PLAYEROFTHEWEEK__", best->myName.c_str()}})
											.c_str());
	else
		myPlayerOfTheWeekLabel->SetText(u"");
}

void TVNVORN_ClanOverviewScreenHandler::PrivFillRoster()
{
	if (!myWidgetsFlag)
		return;
	myRoster->Clear();
	const ClanPopUp::ClanMember* leader = myClan.GetLeader();
	// The player's own id comes from the session if there is one, otherwise from the messaging
	// service; it stays 0 if neither knows it.
	u32 current = 0;
	if (mySession)
		current = mySession->GetProfile().myProfileId;
	else if (const QVH_Profile* own = locOwnProfile())
		current = own->myProfileId;
	// Worked out before the return for an empty clan, so the flag does not keep the value of an
	// earlier clan.
	myLeaderFlag = leader && leader->myProfileId == current;
	if (myClan.myMembers.empty())
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// The leading backslash leaves the icon column empty and puts the heading in the name column.
	// Item data 0 marks the row as a heading, which SetupContextMenu relies on.
	auto addHeading = [this](const char* aKey) {
		(void)myRoster->AddItem(0, 0, (std::u16string(u"\\") + TVNVORN_OnlineText(myTexts, aKey)).c_str());
	};
	auto addMember = [this, messaging](const ClanPopUp::ClanMember& aMember) {
		QVH_Profile profile;
		// The rank icon needs the member's cached profile; a member without one is listed with an
		// empty icon column.
		const bool knownFlag = messaging && messaging->GetProfileCache().GetProfile(aMember.myProfileId, profile);
		const std::u16string icon = knownFlag ? TVNVORN_LadderScreen::RankIcon(mySession, profile.myRank) : u"";
		const std::u16string text = icon + u"\\" + TVNVORN_PlayerText::Cell(aMember.myName.c_str());
		(void)myRoster->AddItem(
			TVNVORN_ContactsScreenHandler::GetProfileNameColor(aMember.myProfileId), intptr_t(aMember.myProfileId), text.c_str());
	};
	if (leader)
	{
		addHeading("myClanStrings.ClanLeader");
		addMember(*leader);
	}
	// These ranks follow the leader in this order. A member whose rank is none of the three gets
	// no row in the loop below.
	const struct
	{
		u32 myRank;
		const char* myHeading;
	} groups[] = {{ClanPopUp::RANK_OFFICER, "myClanStrings.Officers"}, {ClanPopUp::RANK_GRUNT, "myClanStrings.Grunts"},
		{ClanPopUp::RANK_RECRUIT, "myClanStrings.Recruits"}};
	for (const auto& group : groups)
	{
		// The heading is added with the first member found, so a rank without members shows no
		// heading.
		bool headingFlag = false;
		for (const ClanPopUp::ClanMember& member : myClan.myMembers)
			if (member.myClanRank == group.myRank)
			{
				if (!headingFlag)
					addHeading(group.myHeading);
				headingFlag = true;
				addMember(member);
			}
	}
}

void TVNVORN_ClanOverviewScreenHandler::Hide(bool aHideFlag)
{
	if (myGui)
	{
		// The medals are drawn only on showing, from the levels last taken.
		if (!aHideFlag)
			PrivDrawMedals();
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
		// Setting all widgets to normal has just enabled this button too, so it has to be disabled
		// again afterwards for anyone but the leader.
		if (!aHideFlag && myMessageAllButton)
			myMessageAllButton->SetState(myLeaderFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_ClanOverviewScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag)
		return true;
	ClanPopUp* popUp = ClanPopUp::GetInstance();
	if (locPressed(anEvent, myStatsTab) && popUp)
		popUp->ShowStats();
	else if (locPressed(anEvent, myGuestbookTab) && popUp)
		popUp->ShowGuestbook();
	else if (locPressed(anEvent, myMatchesTab) && popUp)
		popUp->ShowMatchLog();
	else if (locPressed(anEvent, myMessageAllButton))
	{
		// The opener is a static function that may be unset; the press then does nothing.
		if (ourMessageAllOpener)
			ourMessageAllOpener();
	}
	else if (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
	{
		TVNVORN_ProfileMedalPopUpScreenHandler* medalPopUp = TVNVORN_ProfileMedalPopUpScreenHandler::GetInstance();
		// The medal plates are plain widgets rather than buttons, so the raw button-down event is
		// compared with each plate's id.
		for (u32 medal = 0; medal < MEDAL_COUNT; ++medal)
			if (anEvent.myWidgetId == myMedalPlates[medal]->GetId() && medalPopUp)
				medalPopUp->Show(myMedals[medal], myStarImages);
	}
	return true;
}

void TVNVORN_ClanOverviewScreenHandler::PrivAddCommand(
	QG_ContextMenu& aMenu, const char* aKey, u32 aCode, u32 aProfileId, u32 aValue)
{
	// The menu value is COMMAND_VALUE_BASE plus the command's index: the second command added gets
	// COMMAND_VALUE_BASE + 1 and is found again as myCommands[1]. The offset tells these entries
	// from those of the contacts page, which are indices into its own command list.
	Command command;
	command.myCode = aCode;
	command.myProfileId = aProfileId;
	command.myValue = aValue;
	myCommands.push_back(command);
	(void)aMenu.AddItem(TVNVORN_OnlineText(myTexts, aKey), COMMAND_VALUE_BASE + s32(myCommands.size() - 1), true);
}

void TVNVORN_ClanOverviewScreenHandler::PrivAddMemberCommands(QG_ContextMenu& aMenu, u32 aProfileId)
{
	const QVH_Profile* own = locOwnProfile();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	// Clan commands are offered only to a leader or officer looking at the own clan, and only for
	// a member whose profile is cached, since the current rank is read from it.
	if (!own || !messaging || own->myClanId == 0 || own->myClanId != myClan.myClanId
		|| (own->myClanRank != ClanPopUp::RANK_LEADER && own->myClanRank != ClanPopUp::RANK_OFFICER)
		|| !messaging->GetProfileCache().GetProfile(aProfileId, profile))
		return;
	const u32 rank = profile.myClanRank;
	const u32 ownRank = own->myClanRank;
	const bool leaderFlag = ownRank == ClanPopUp::RANK_LEADER;
	// Rank changes and kicking are not offered for the player's own row; only the
	// player-of-the-week entry below can appear there.
	if (aProfileId != own->myProfileId)
	{
		if (rank == ClanPopUp::RANK_OFFICER && leaderFlag && ClanPopUp::IsLobbyHidden())
			PrivAddCommand(aMenu, "myClanStrings.PromoteToLeader", COMMAND_PROMOTE_TO_LEADER, aProfileId, ClanPopUp::RANK_LEADER);
		// A larger number is a lower rank, so demoting asks for rank + 1 and promoting for rank -
		// 1. The two conditions exclude each other: officers and above can be demoted, those below
		// promoted.
		if (rank <= ClanPopUp::RANK_OFFICER && leaderFlag)
			PrivAddCommand(aMenu, "myClanStrings.Demote", COMMAND_DEMOTE, aProfileId, rank + 1);
		if (rank > ClanPopUp::RANK_OFFICER && leaderFlag)
			PrivAddCommand(aMenu, "myClanStrings.Promote", COMMAND_PROMOTE, aProfileId, rank - 1);
		if (leaderFlag || (ownRank == ClanPopUp::RANK_OFFICER && rank == ClanPopUp::RANK_GRUNT))
			PrivAddCommand(aMenu, "myClanStrings.KickPlayer", COMMAND_KICK, aProfileId, 0);
	}
	const ClanPopUp::ClanMember* best = myClan.GetPlayerOfTheWeek();
	// Left out for the member who already is player of the week.
	if (leaderFlag && (!best || best->myProfileId != aProfileId))
		PrivAddCommand(aMenu, "myClanStrings.SetRecruitment", COMMAND_PLAYER_OF_THE_WEEK, aProfileId, 0);
}

bool TVNVORN_ClanOverviewScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	if (!myRoster || aMenu.myOwner != myRoster)
		return true;
	// The row under the mouse goes before the selected one, so the menu fits what was pointed at.
	const s32 row = myRoster->myHoverIndex >= 0 ? myRoster->myHoverIndex : myRoster->GetSelectedIndex();
	// Cleared before the early returns, so commands of an earlier menu cannot be matched with
	// entries of this one.
	myCommands.clear();
	if (row < 0 || row >= myRoster->GetItemCount())
		return true;
	const u32 id = u32(myRoster->GetItemData(row));
	// Heading rows carry no profile.
	if (id == 0)
		return true;
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->FillProfileContextMenu(aMenu, id, true);
	PrivAddMemberCommands(aMenu, id);
	return true;
}

void TVNVORN_ClanOverviewScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	const s32 value = aMenu.GetEntryValue(anEntry);
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Values from COMMAND_VALUE_BASE up belong to this page; the index is also checked against the
	// commands of the open menu.
	if (value >= COMMAND_VALUE_BASE && size_t(value - COMMAND_VALUE_BASE) < myCommands.size())
	{
		const Command command = myCommands[size_t(value - COMMAND_VALUE_BASE)];
		// The range test needs the codes from promote-to-leader to kick to stay next to each
		// other. All of them go out as a rank for the member; a kick carries rank 0.
		if (messaging && command.myCode >= COMMAND_PROMOTE_TO_LEADER && command.myCode <= COMMAND_KICK)
			messaging->SetClanRank(command.myProfileId, command.myValue);
		else if (messaging && command.myCode == COMMAND_PLAYER_OF_THE_WEEK)
		{
			// The update carries the whole clan page, so the current motto, message and homepage
			// are copied in beside the new player of the week; otherwise they would go out unset.
			QVH_ClanPage page;
			page.myMotto.Assign(myClan.myMotto.c_str());
			page.myMessageOfTheDay.Assign(myClan.myMessageOfTheDay.c_str());
			page.myHomepage.Assign(myClan.myHomepage.c_str());
			page.myPlayerOfTheWeek = command.myProfileId;
			messaging->UpdateClanPage(page);
			// Asks for the clan's data again, since myClan still holds the former player of the
			// week.
			messaging->RequestFullClanInfo(myClan.myClanId);
		}
	}
	else if (contacts && value >= 0 && size_t(value) < contacts->GetCommands().size()
		&& contacts->GetCommands()[size_t(value)].myCommand == PROFILECOMMAND_JOIN_SAME_SERVER)
	{
		// Joining the member's server closes the clan pop-up first; the join itself is left to the
		// contacts page below.
		if (ClanPopUp* popUp = ClanPopUp::GetInstance())
			popUp->Close();
	}
	myCommands.clear();
	if (contacts)
		contacts->HandleContextMenuSelection(aMenu, anEntry);
}
