/*
 * Collects the score values of each slot, sorts them by category and writes the results into the
 * widgets of the end-of-match screen. SetPlayerScore just stores values and raises myRefreshFlag;
 * it touches no widget. The first successful Activate finds the widgets and fills the parts set
 * once, then raises mySetUpFlag, which lets Update and HandleEvent use the widget pointers.
 * PrivRefresh rebuilds the rows, names and totals from the stored values while myRefreshFlag is
 * up. Its steps share mySortList, which SortCategory refills on each call, so their order matters.
 */
#include "PLP_GameEndGuiHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLP_DemoRecorder.h"
#include "PLP_DominationBar.h"
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "PLP_VoiceChat.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "TVNP_GameMode.h"
#include "TVNP_Root.h"
#include "TVNP_VisualConfig.h"
#include "TVNP_VoteHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	// Each name is a part of three widget names, such as "myPlate_Repair_PlayerRank". Entry k
	// shows score category 1 + k, so the order here must follow the categories: "Repair" is entry
	// 3 and shows category 4.
	const char* const locAwardNames[PLP_GameEndGuiHandler::AWARD_ROWS] = { "CommandPoints", "Fortifications", "Transportation",
		"Repair", "Bridgelaying", "UnitDamage", "TacticalAid" };

	// The wanted type comes from the pointer passed in. A widget of another type counts as
	// missing, and aWidget is then null, so no pointer from an earlier try stays behind.
	template <class T>
	bool locFind(QG_Gui* aGui, const std::string& aName, T*& aWidget)
	{
		aWidget = aGui ? dynamic_cast<T*>(aGui->GetBaseWidget(aName.c_str(), true)) : nullptr;
		if (!aWidget)
			QC_ERROR("Failed to find widget '%s'", aName.c_str());
		return aWidget != nullptr;
	}

	// aFormat must take exactly one s32. The callers' formats put a 0 before %d, which gives two
	// digits for 1 to 9: 3 becomes "03". Names over 79 characters are cut.
	std::string locName(const char* aFormat, s32 aNumber)
	{
		char name[80];
		std::snprintf(name, sizeof(name), aFormat, aNumber);
		return name;
	}

	// Turns each char into one UTF-16 unit. That holds for ASCII, such as the numbers and
	// percentages passed here, but would garble UTF-8 text beyond it.
	std::u16string locWide(const std::string& aText)
	{
		return std::u16string(aText.begin(), aText.end());
	}

	// Null is allowed because not every row group has all five widgets: award rows, for example,
	// have no position and no role plate.
	void locSetState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	// A button takes three prefabs and gets the same one for all of them. It has to be tested
	// first, since it is a QG_Widget too and would otherwise get the single-prefab call. Null is
	// ignored.
	void locSetPrefab(QG_Widget* aWidget, const std::string& aPrefab)
	{
		if (QG_Button* button = dynamic_cast<QG_Button*>(aWidget))
			(void)button->SetPrefab(aPrefab.c_str(), aPrefab.c_str(), aPrefab.c_str());
		else if (aWidget)
			aWidget->SetPrefab(aPrefab.c_str());
	}

	// Packs the colour as 0xAARRGGBB. A missing node gives aDefault; a missing member gives full
	// alpha or a colour part of 0. With myR 300, myG 128 and nothing else the result is
	// 0xFFFF8000.
	u32 locColour(const Ice* aNode, u32 aDefault)
	{
		if (!aNode)
			return aDefault;
		auto part = [aNode](const char* aMember, u32 aFallback) {
			const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
			// The clamp keeps a part within its eight bits; a larger value would spill into its
			// neighbour.
			return value ? u32(std::clamp(std::atoi(value), 0, 255)) : aFallback;
		};
		return part("myA", 255) << 24 | part("myR", 0) << 16 | part("myG", 0) << 8 | part("myB", 0);
	}
}

PLP_GameEndGuiHandler* PLP_GameEndGuiHandler::Create(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts,
	bool aShowEndButtonFlag, const Ice* aTangibleData)
{
	if (!aManager)
		return nullptr;
	return new PLP_GameEndGuiHandler(aManager, aView, aTexts, aShowEndButtonFlag, aTangibleData);
}

// aTexts and aTangibleData are kept as plain pointers and read at activation and refresh, so they
// must outlive the handler, as must aView.
PLP_GameEndGuiHandler::PLP_GameEndGuiHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts,
	bool aShowEndButtonFlag, const Ice* aTangibleData)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
	, myShowEndButtonFlag(aShowEndButtonFlag)
	, myTangibleData(aTangibleData)
{
	// SortCategory pushes exactly NUM_SLOTS entries after each clear, so the list does not have to
	// grow later.
	mySortList.reserve(NUM_SLOTS);
}

PLP_GameEndGuiHandler::~PLP_GameEndGuiHandler() = default;

// The array reference makes the compiler reject anything but twelve values. A second call for the
// same slot replaces the first, and the rows change at the next refresh.
void PLP_GameEndGuiHandler::SetPlayerScore(u32 aSlot, u32 aRoleId, const s32 (&someValues)[NUM_CATEGORIES])
{
	if (aSlot >= NUM_SLOTS)
		return;
	myRoleIds[aSlot] = aRoleId;
	std::copy(std::begin(someValues), std::end(someValues), myValues[aSlot]);
	myRefreshFlag = true;
}

std::u16string PLP_GameEndGuiHandler::PrivText(const char* aMember) const
{
	return PLP_LocText(myTexts, aMember);
}

// Goes through all widgets even after a miss, so one try reports as much as it can. On failure
// some pointers are set and others null; mySetUpFlag, not a single pointer, tells whether the
// screen is usable.
bool PLP_GameEndGuiHandler::PrivLookUp()
{
	QG_Gui* gui = myGui;
	bool foundFlag = true;
	// locFind stands left of the && so that it runs even when foundFlag is already false.
	auto find = [&](auto*& aWidget, const std::string& aName) { foundFlag = locFind(gui, aName, aWidget) && foundFlag; };
	for (s32 n = 1; n <= SIDE_ROWS; ++n)
	{
		// Widget names count from 1 and rows from 0: n = 3 is own row 2 and, eight rows further,
		// other row 10.
		ScoreRow& own = myRows[size_t(FIRST_OWN_ROW + n - 1)];
		find(own.myPosition, locName("myText_PlayerTeam_Position0%d", n));
		find(own.myRole, locName("myPlate_TeamMemberRole0%d", n));
		find(own.myRank, locName("myPlate_TeamMemberRank0%d", n));
		find(own.myName, locName("myText_TeamMemberName_Position0%d", n));
		find(own.myScore, locName("myText_TeamMemberScore_Position0%d", n));
		ScoreRow& other = myRows[size_t(FIRST_OTHER_ROW + n - 1)];
		find(other.myPosition, locName("myText_EnemyTeam_Position0%d", n));
		find(other.myRole, locName("myPlate_EnemyPlayerRole0%d", n));
		find(other.myRank, locName("myPlate_EnemyPlayerRank0%d", n));
		find(other.myName, locName("myText_EnemyPlayerName_Position0%d", n));
		find(other.myScore, locName("myText_EnemyPlayerScore_Position0%d", n));
	}
	for (s32 n = 1; n <= TOP_PLAYER_ROWS; ++n)
	{
		// These rows have no role plate, so myRole stays null and the row helpers skip it.
		ScoreRow& top = myRows[size_t(FIRST_TOP_PLAYER_ROW + n - 1)];
		find(top.myPosition, locName("myText_TopPlayer_Position0%d", n));
		find(top.myRank, locName("myPlate_TopPlayerRank_0%d", n));
		find(top.myName, locName("myText_TopPlayers_0%d", n));
		find(top.myScore, locName("myText_TopPlayerScore_0%d", n));
	}
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	// Only widgets for existing roles are required. The count also bounds the role loops in
	// PrivSetUp and PrivRefresh, whose plates and labels are null beyond it.
	myNumTopRoles = std::min<s32>(roles ? roles->GetNumRoles() : 0, TOP_ROLE_ROWS);
	for (s32 n = 1; n <= myNumTopRoles; ++n)
	{
		ScoreRow& top = myRows[size_t(FIRST_TOP_ROLE_ROW + n - 1)];
		find(top.myRank, locName("myPlate_TopRoleRank0%d", n));
		find(top.myName, locName("myText_TopRolePlayerName_Position0%d", n));
		find(top.myScore, locName("myText_TopRolePlayerScore_Position0%d", n));
		myTopRolePlates[n - 1] = gui ? gui->GetBaseWidget(locName("myPlate_TopRole_0%d", n).c_str(), true) : nullptr;
		foundFlag = myTopRolePlates[n - 1] && foundFlag;
		find(myTopRoleLabels[n - 1], locName("myText_TopRole_0%d", n));
	}
	for (s32 k = 0; k < AWARD_ROWS; ++k)
	{
		ScoreRow& award = myRows[size_t(FIRST_AWARD_ROW + k)];
		find(award.myRank, std::string("myPlate_") + locAwardNames[k] + "_PlayerRank");
		find(award.myName, std::string("myText_") + locAwardNames[k] + "_PlayerName");
		find(award.myScore, std::string("myText_") + locAwardNames[k] + "_PlayerScore");
	}
	find(mySaveReplay, "SaveReplayButton");
	find(myGameEnd, "GameEndButton");
	find(myCameraFreedom, "CameraFreedomButton");
	find(myServerName, "myText_ServerName");
	find(myServerInfo, "myText_ServerInfo");
	find(myWinningTeam, "myText_WinningTeam");
	find(myOwnOutcome, "myText_PlayerTeamOutcome");
	find(myOtherOutcome, "myText_EnemyTeamOutcome");
	find(myTeam1Share, "myText_Team1");
	find(myTeam2Share, "myText_Team2");
	find(myOwnFlag, "myPlate_PlayerTeamFlag");
	find(myOtherFlag, "myPlate_EnemyTeamFlag");
	find(myDominationBar, "myDominationBar");
	return foundFlag;
}

// Needs a successful PrivLookUp, as it uses most widgets without a null check. Activate runs it
// once, so the values read here are not followed later.
void PLP_GameEndGuiHandler::PrivSetUp()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	const char* noRank = Ice::GetMemberValue(root, "myNoRankIcon", Ice::FAIL_SILENT);
	myNoRankIcon = noRank ? noRank : "";
	// The colour of the local player's own name, opaque red unless the data gives another.
	myLocalColour = locColour(Ice::GetMember(root, "myVornholdInfo.myProfileColors.currentUserColor", Ice::FAIL_SILENT), 0xFFFF0000);
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	for (s32 k = 0; k < myNumTopRoles; ++k)
	{
		// Plate k shows the role looked up by k, and PrivRefresh fills the row beside it from
		// category 8 + k, so both must count the roles in the same order.
		const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRoleById(k) : nullptr;
		if (!role)
			continue;
		locSetPrefab(myTopRolePlates[k], role->myUIIcon.GetText() ? role->myUIIcon.GetText() : "");
		myTopRoleLabels[k]->SetText(role->myUIName.GetText());
	}
	for (ScoreRow& row : myRows)
		PrivHideRow(row);
	const PLCO_MissionInfo* mission = myView.GetMission();
	const TVNO_GameSetup* settings = mission ? mission->GetGameSettings() : nullptr;
	myServerName->SetText(settings ? settings->myGameName : u"");
	PrivStatisticsLine();
	myGameEnd->SetState(myShowEndButtonFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	// Reads the recorder once; later changes come through SetSaveReplayState.
	mySaveReplay->SetState(myView.GetDemoRecorder().IsRecording() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

void PLP_GameEndGuiHandler::SetSaveReplayState(s32 aState)
{
	if (mySaveReplay)
		mySaveReplay->SetState(aState);
}

void PLP_GameEndGuiHandler::PrivStatisticsLine()
{
	// Only an online match that is no clan match reports its statistics.
	const PLCO_MissionInfo* mission = myView.GetMission();
	const TVNO_GameSetup* settings = mission ? mission->GetGameSettings() : nullptr;
	if (!myView.IsMultiplayer() || !myView.IsOnlineConnected() || myView.IsClanMatch())
	{
		myServerInfo->SetTextAndColor(u"", 0xFFFFFFFF);
		return;
	}
	// Missing settings count as not ranked. The notes that the match does not count are red, the
	// confirmation white.
	if (!settings || !settings->myRankedFlag)
		myServerInfo->SetTextAndColor(PrivText("myServerMessages.myStatsNotRanked").c_str(), 0xFFFF0000);
	else if (myView.AreStatsReported())
		myServerInfo->SetTextAndColor(PrivText("myServerMessages.myStatsReported").c_str(), 0xFFFFFFFF);
	else
		myServerInfo->SetTextAndColor(PrivText("myServerMessages.myStatsPlayLonger").c_str(), 0xFFFF0000);
}

// mySetUpFlag is raised last, so a failed lookup or bar setup is repeated in full at the next
// activation. Without any score so far no refresh runs, and the rows stay hidden as PrivSetUp left
// them.
bool PLP_GameEndGuiHandler::Activate()
{
	myLeavePendingFlag = true;
	if (!mySetUpFlag)
	{
		if (!PrivLookUp())
			return false;
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* teamData = directory ? directory->GetTeams() : nullptr;
		const Ice* factions[2] = { nullptr, nullptr };
		for (u32 side = 0; side < 2; ++side)
			factions[side] = PLCO_GetSideTeamEntry(teamData, s32(side));
		if (!myDominationBar->Setup(myTangibleData, factions[0], factions[1]))
		{
			QC_ERROR("The game end screen's domination bar could not be set up");
			return false;
		}
		myDominationBar->SetClanEmblems(PLP_DominationBar::IsLocalTeamFirst(myView, &myView.GetPlayingTeams()));
		PrivSetUp();
		mySetUpFlag = true;
	}
	if (myRefreshFlag)
		PrivRefresh();
	myView.UpdateDominationBar(false);
	myShownFlag = true;
	return true;
}

bool PLP_GameEndGuiHandler::Deactivate()
{
	// The GUI manager asks screens that are not shown too.
	if (!myShownFlag)
		return true;
	// Cleared at once so that the steps below run once per successful Activate; a failed one never
	// raised it.
	myShownFlag = false;
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->SetGuiShown(true);
	myView.UpdateDominationBar(true);
	// The flag is down when the player went to the free end camera. He has not left the end of the
	// match then, and that screen's handler takes over turning on all-talk.
	if (myLeavePendingFlag)
		PLP_VoiceChat::EnableAllTalk();
	return true;
}

bool PLP_GameEndGuiHandler::Update()
{
	// Scores can arrive before the widgets are found. myRefreshFlag then stays up until Activate
	// has set up the screen, since PrivRefresh uses the widgets unchecked.
	if (mySetUpFlag && myRefreshFlag)
		PrivRefresh();
	if (myDominationBar && mySetUpFlag)
		myDominationBar->SetFrame(PLP_DominationBar::ReadFrame(myView, &myView.GetPlayingTeams()));
	return true;
}

// Returns the shared list, valid until the next call. It holds all 16 slots, so front() always
// exists. With 40 in slots 1 and 3, 75 in slot 2 and 0 elsewhere the order is 2, 1, 3, 0, 4 and so
// on. A negative value still sorts above a slot without one, and an unknown category gives
// NO_VALUE throughout.
const std::vector<PLP_GameEndGuiHandler::SortEntry>& PLP_GameEndGuiHandler::SortCategory(s32 aCategory)
{
	mySortList.clear();
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
	{
		const s32 value = aCategory >= 0 && aCategory < NUM_CATEGORIES ? myValues[slot][aCategory] : 0;
		mySortList.push_back({ u8(slot), value == 0 ? s32(NO_VALUE) : value });
	}
	// Equal values keep the slot order, so the screen repeats itself.
	std::stable_sort(mySortList.begin(), mySortList.end(),
		[](const SortEntry& aFirst, const SortEntry& aSecond) { return aFirst.myValue > aSecond.myValue; });
	return mySortList;
}

// aPlayer is a score slot and also the index into the player table. False means that the slot gets
// no row, and aData is then unchanged.
bool PLP_GameEndGuiHandler::PrivGetRowData(u32 aPlayer, RowData& aData) const
{
	const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(aPlayer);
	if (!record || !record->myReadyFlag || record->myPlayerType == 2 || record->mySpectatorFlag)
		return false;
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRole(record->myRoleId) : nullptr;
	aData.myRoleIcon = role && role->myUIIcon.GetText() ? role->myUIIcon.GetText() : "";
	aData.myColour = aPlayer == myView.GetPlayerIndex() ? myLocalColour : 0xFFFFFFFF;
	// Without the profile's rank the row shows the no-rank icon.
	const char* rankIcon = nullptr;
	(void)TVNP_VisualConfig::FindOnlineRowLook(*record, aData.myColour, rankIcon);
	aData.myRankIcon = rankIcon ? rankIcon : "";
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	// A spectator on team 0 gets the second team as his own side, in line with PrivRefresh, which
	// takes the second team whenever the own team is not the first. Without an own record
	// everybody counts as own side.
	aData.myOwnSideFlag = !own || own->myTeam == record->myTeam
		|| (own->mySpectatorFlag && own->myTeam == 0 && record->myTeam == teams.mySecondTeam);
	aData.myName = myView.GetDisplayName(u8(aPlayer));
	return true;
}

// Also resets the name and player, so GetRow tells an empty row by NO_PLAYER.
void PLP_GameEndGuiHandler::PrivHideRow(ScoreRow& aRow)
{
	for (QG_Widget* widget : { static_cast<QG_Widget*>(aRow.myScore), static_cast<QG_Widget*>(aRow.myName),
			 static_cast<QG_Widget*>(aRow.myRank), aRow.myRole, static_cast<QG_Widget*>(aRow.myPosition) })
		locSetState(widget, QG_Widget::STATE_HIDDEN);
	if (aRow.myName)
		aRow.myName->SetText(u"");
	aRow.myPlayer = NO_PLAYER;
}

// Score and name must exist; rank, role and position may be null. The position label is only
// shown, its text is left alone.
void PLP_GameEndGuiHandler::PrivFillRow(ScoreRow& aRow, s32 aValue, u32 aPlayer, const RowData& aData)
{
	aRow.myScore->SetText(locWide(std::to_string(aValue)).c_str());
	aRow.myName->SetTextAndColor(aData.myName.c_str(), aData.myColour);
	if (aRow.myRank)
		TVNP_VisualConfig::ShowRankIcon(*aRow.myRank, aData.myRankIcon.c_str(), myNoRankIcon.c_str());
	locSetPrefab(aRow.myRole, aData.myRoleIcon);
	aRow.myPlayer = u8(aPlayer);
	for (QG_Widget* widget : { static_cast<QG_Widget*>(aRow.myScore), static_cast<QG_Widget*>(aRow.myName),
			 static_cast<QG_Widget*>(aRow.myRank), aRow.myRole, static_cast<QG_Widget*>(aRow.myPosition) })
		locSetState(widget, QG_Widget::STATE_NORMAL);
}

// Rebuilds everything from the stored values. The totals of step 4 feed step 5, and step 6 reuses
// the sorted list of step 4, so it must come before steps 7 and 8 sort other categories.
void PLP_GameEndGuiHandler::PrivRefresh()
{
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	// False also without an own record; the second team then takes the own side's place.
	const bool ownIsFirstFlag = own && own->myTeam == teams.myFirstTeam;
	const s32 ownTeam = ownIsFirstFlag ? teams.myFirstTeam : teams.mySecondTeam;
	const s32 otherTeam = ownIsFirstFlag ? teams.mySecondTeam : teams.myFirstTeam;
	const std::u16string ownName = PLP_Player::GetTeamName(ownIsFirstFlag ? 1 : 2);
	const std::u16string otherName = PLP_Player::GetTeamName(ownIsFirstFlag ? 2 : 1);
	const s32 winner = myView.GetWinningTeam();
	TVNP_GameMode* mode = myView.GetClientGameMode();
	const s32 kind = mode ? mode->GetKind() : -1;
	// 1. The winner line.
	if (winner == 0)
		myWinningTeam->SetText(u"");
	else
	{
		const std::u16string winnerName = PLP_Player::GetTeamName(winner == teams.myFirstTeam ? 1 : 2);
		// Whole seconds, never negative: 754.6 becomes 754 and is passed on as 12 minutes and 34
		// seconds. Below one second the text without a time is used.
		const s32 seconds = mode ? s32(std::max(mode->myTimeValue, 0.0f)) : 0;
		if ((kind == 0 || kind == 2) && seconds >= 1)
			myWinningTeam->SetText(PLP_FormatText(PrivText("myStatus.myWinningSideTextWithTime"),
				{ PLP_TextArg(winnerName), PLP_TextArg(seconds / 60), PLP_TextArg(seconds % 60) })
									   .c_str());
		else
			myWinningTeam->SetText(PLP_FormatText(PrivText("myStatus.myWinningSideText"), { PLP_TextArg(winnerName) }).c_str());
	}
	// 2. The flags.
	const PLCO_TeamDefinitions* definitions = TVNP_Root::GetTeamDefinitions();
	auto icon = [definitions](s32 aTeamNumber) {
		const PLCO_TeamDefinitions::Team* team = definitions
			? definitions->GetTeam(aTeamNumber == 1 ? definitions->GetTeam1Id() : definitions->GetTeam2Id())
			: nullptr;
		return std::string(team && team->myIconPrefab ? team->myIconPrefab : "");
	};
	locSetPrefab(myOwnFlag, icon(ownIsFirstFlag ? 1 : 2));
	locSetPrefab(myOtherFlag, icon(ownIsFirstFlag ? 2 : 1));
	// 3. The balance of a domination match.
	if (kind == 0)
	{
		// The first team's share as a fraction: 0.625 gives "62.50%" and "37.50%". The labels
		// belong to the team numbers, so they are not swapped for the own side, and a share of
		// zero is hidden.
		const f32 balance = myView.GetBalanceFactor();
		char text[32];
		std::snprintf(text, sizeof(text), "%0.2f%%", f64(balance * 100.0f));
		myTeam1Share->SetText(locWide(text).c_str());
		std::snprintf(text, sizeof(text), "%0.2f%%", f64((1.0f - balance) * 100.0f));
		myTeam2Share->SetText(locWide(text).c_str());
		myTeam1Share->SetState(balance > 0.0f ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		myTeam2Share->SetState(balance < 1.0f ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	}
	else
	{
		myTeam1Share->SetState(QG_Widget::STATE_HIDDEN);
		myTeam2Share->SetState(QG_Widget::STATE_HIDDEN);
	}
	// 4. Both sides by total score; every player counts in the total.
	for (ScoreRow& row : myRows)
		PrivHideRow(row);
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	s32 totals[2] = { 0, 0 };
	s32 filled[2] = { 0, 0 };
	for (const SortEntry& entry : SortCategory(0))
	{
		RowData data;
		if (!PrivGetRowData(entry.myPlayer, data))
			continue;
		// A role id sent with the score replaces the icon of the player record's role; 0 keeps
		// that icon.
		if (myRoleIds[entry.myPlayer] >= 1)
		{
			const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRole(myRoleIds[entry.myPlayer]) : nullptr;
			data.myRoleIcon = role && role->myUIIcon.GetText() ? role->myUIIcon.GetText() : "";
		}
		// Turns the sorting mark back into 0, which would otherwise put -10000 into the row and
		// the total.
		const s32 value = entry.myValue == NO_VALUE ? 0 : entry.myValue;
		const s32 side = data.myOwnSideFlag ? 0 : 1;
		totals[side] += value;
		// Each side fills its rows from the top: the other side's third player goes to row 8 + 2 =
		// 10. From the ninth on, players get no row.
		if (filled[side] < SIDE_ROWS)
			PrivFillRow(myRows[size_t((side == 0 ? FIRST_OWN_ROW : FIRST_OTHER_ROW) + filled[side]++)], value, entry.myPlayer, data);
	}
	// 5. The outcomes.
	if (winner != 0)
	{
		const std::u16string winText = PrivText("myStatus.myWinnerText");
		const std::u16string loseText = PrivText("myStatus.myLoserText");
		myOwnOutcome->SetText(
			PLP_FormatText(winner == ownTeam ? winText : loseText, { PLP_TextArg(ownName), PLP_TextArg(totals[0]) }).c_str());
		myOtherOutcome->SetText(
			PLP_FormatText(winner == otherTeam ? winText : loseText, { PLP_TextArg(otherName), PLP_TextArg(totals[1]) }).c_str());
	}
	else
	{
		myOwnOutcome->SetText(ownName.c_str());
		myOtherOutcome->SetText(otherName.c_str());
	}
	// 6. The three best players.
	s32 top = 0;
	// Still the order by total score from step 4, now with both sides mixed.
	for (const SortEntry& entry : mySortList)
	{
		RowData data;
		if (top >= TOP_PLAYER_ROWS || !PrivGetRowData(entry.myPlayer, data))
			continue;
		PrivFillRow(myRows[size_t(FIRST_TOP_PLAYER_ROW + top++)], entry.myValue == NO_VALUE ? 0 : entry.myValue, entry.myPlayer, data);
	}
	// 7. The best player of each role.
	for (s32 k = 0; k < myNumTopRoles; ++k)
	{
		// Categories 8 to 11 belong to the roles. Only the leader is tried; the row stays hidden
		// when nobody has a value there or the leader has no row data.
		const SortEntry first = SortCategory(8 + k).front();
		RowData data;
		if (first.myValue != NO_VALUE && PrivGetRowData(first.myPlayer, data))
			PrivFillRow(myRows[size_t(FIRST_TOP_ROLE_ROW + k)], first.myValue, first.myPlayer, data);
	}
	// 8. The awards: the first with row data, when at least 1.
	for (s32 k = 0; k < AWARD_ROWS; ++k)
	{
		for (const SortEntry& entry : SortCategory(1 + k))
		{
			RowData data;
			if (!PrivGetRowData(entry.myPlayer, data))
				continue;
			// The list falls, so if this player has less than 1, nobody after him has more and the
			// award stays hidden.
			if (entry.myValue >= 1)
				PrivFillRow(myRows[size_t(FIRST_AWARD_ROW + k)], entry.myValue, entry.myPlayer, data);
			break;
		}
	}
	myRefreshFlag = false;
}

bool PLP_GameEndGuiHandler::HandleEvent(QG_Event& anEvent)
{
	myView.CancelWorldMouseInput();
	if (const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent(); tangible && tangible->GetPointerBusyFlag())
		return true;
	// Before the setup the button pointers may be null, so nothing below may run.
	if (!mySetUpFlag || !(anEvent.myFlags & ourActionFlag))
		return true;
	const s32 id = anEvent.myWidgetId;
	PLCO_IGame* game = myView.GetGame();
	if (id == myGameEnd->GetId())
	{
		PLP_VoiceChat::EnableAllTalk();
		// In these cases the player leaves directly. Otherwise the button casts a vote, unless one
		// is already running.
		if (myView.IsClanMatch() || myView.IsTournamentMatch() || myView.IsReplay())
		{
			if (game)
				(void)game->ExitGame(&myView);
		}
		else if (game && !myView.GetVoteHandler().IsVoteInProgress())
		{
			(void)game->Vote(&myView, true);
			// Stops a second vote from this screen; a refresh does not enable the button again.
			myGameEnd->SetState(QG_Widget::STATE_DISABLED);
		}
	}
	else if (id == mySaveReplay->GetId() && myManager)
		(void)myManager->ActivateGui(s32(QC_HashString("SaveReplay")), 0);
	else if (id == myCameraFreedom->GetId())
	{
		// Must be cleared before the layout request, because Deactivate reads it when this screen
		// closes.
		myLeavePendingFlag = false;
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->RequestLayout(PLP_UIHandler::LAYOUT_FREE_END_CAMERA);
	}
	return true;
}
