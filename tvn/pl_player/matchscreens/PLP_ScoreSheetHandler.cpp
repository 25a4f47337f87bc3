// PLP_ScoreSheetHandler: the in-match score sheet (see the header).
#include "PLP_ScoreSheetHandler.h"

#include "PLP_GameModeData.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "PLP_VoiceChat.h"
#include "TVNP_CustomColorHandler.h"
#include "TVNP_VisualConfig.h"
#include "TVNP_VoteHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
	// The values given to SetState throughout. HandleEvent also compares against the first, so
	// that a disabled vote button does nothing.
	constexpr s32 locSheetShown = 0;
	constexpr s32 locSheetDisabled = 1;
	constexpr s32 locSheetHidden = 2;
	constexpr u32 locSheetWhite = 0xFFFFFFFFu;

	// The bases already end in 0, so a base ending in Position0 with number 3 gives Position03.
	// This yields two digits only for numbers up to 9.
	std::string locRowName(const char* aBase, u32 aNumber)
	{
		char name[96];
		std::snprintf(name, sizeof(name), "%s%u", aBase, aNumber);
		return name;
	}
	std::string locReadyName(u32 aNumber)
	{
		char name[32];
		// Pads to two digits itself, unlike the row names: 3 gives myButton_Ready03 and 12 gives
		// myButton_Ready12.
		std::snprintf(name, sizeof(name), "%s%.2u", "myButton_Ready", aNumber);
		return name;
	}
}

// Looks up no widgets; that waits for the first Activate, and until it succeeds the other methods
// return early. The list is reserved for all slots so that refilling it in Update does not
// allocate.
PLP_ScoreSheetHandler::PLP_ScoreSheetHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
	mySortList.reserve(NUM_SLOTS);
}

// Goes through every widget even after a failure, so one attempt logs all the missing names. The
// result is true only if each was found with its expected type.
bool PLP_ScoreSheetHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	// The type to look for is deduced from the member passed in. A widget of another type fails
	// the cast and is treated like a missing one, leaving the member null.
	auto find = [this, &foundFlag]<typename W>(W*& aWidget, const std::string& aName) {
		QG_Widget* widget = myGui ? myGui->GetBaseWidget(aName.c_str(), true) : nullptr;
		aWidget = dynamic_cast<W*>(widget);
		if (!aWidget)
		{
			QC_ERROR("Failed to find widget '%s'", aName.c_str());
			foundFlag = false;
		}
	};
	find(myOwnFlag, "myPlate_PlayerTeamFlag");
	find(myOwnHeader, "myText_PlayerTeamHeader");
	for (u32 n = 1; n <= ROWS; ++n)
	{
		OwnRow& row = myOwnRows[n - 1];
		find(row.myPosition, locRowName("myText_PlayerTeam_Position0", n));
		find(row.myRole, locRowName("myPlate_TeamMemberRole0", n));
		find(row.myRank, locRowName("myPlate_TeamMemberRank0", n));
		find(row.myName, locRowName("myText_TeamMemberName_Position0", n));
		find(row.myScore, locRowName("myText_TeamMemberScore_Position0", n));
		find(row.myMute, locRowName("myCheck_MuteTeamMember_Position0", n));
		find(row.myTalk, locRowName("myButton_TalkToSpecificly_Position0", n));
		find(row.myGiveOne, locRowName("myButton_GiveTeamMemberOneTA_Position0", n));
		find(row.myGiveFive, locRowName("myButton_GiveTeamMemberFiveTA_Position0", n));
		find(row.myReady, locReadyName(n));
	}
	find(myEnemyFlag, "myPlate_EnemyTeamFlag");
	find(myEnemyHeader, "myText_EnemyTeamHeader");
	for (u32 n = 1; n <= ROWS; ++n)
	{
		EnemyRow& row = myEnemyRows[n - 1];
		find(row.myPosition, locRowName("myText_EnemyTeam_Position0", n));
		find(row.myRole, locRowName("myPlate_EnemyPlayerRole0", n));
		find(row.myRank, locRowName("myPlate_EnemyPlayerRank0", n));
		find(row.myName, locRowName("myText_EnemyPlayerName_Position0", n));
		find(row.myScore, locRowName("myText_EnemyPlayerScore_Position0", n));
		// The ready buttons share one run of numbers: the enemy's continue after the last of the
		// own team.
		find(row.myReady, locReadyName(n + ROWS));
	}
	find(mySpectators, "myMultiColumn_Spectators");
	find(myServerName, "myText_ServerName");
	find(myCurrentMap, "myText_CurrentMap");
	find(myRanked, "myText_RankedYesNo");
	find(myFavourites, "myButton_AddToFavorites");
	find(myVoteBackground, "myPlate_VoteBackground");
	find(myVoteMap, "myButton_VoteMap");
	find(myVoteKick, "myButton_VoteKick");
	find(myVoteList, "myTextList_VoteSelection");
	find(myInitiate, "myButton_InitiateVotation");
	find(myCancel, "myButton_CancelVotation");
	find(myMuteAll, "myCheck_MuteAll");
	find(myLanPlate, "myPlate_LANChangeName");
	find(myLanLabel, "myText_LANChangeName");
	find(myLanInput, "myTextInput_LANChangeName");
	find(myLanOk, "myButton_LANChangeNameOK");
	find(myLanCancel, "myButton_LANChangeNameCancel");
	return foundFlag;
}

// The lookup is done once. If it fails, the flag stays false and the next activation tries again.
// The two panels are closed on each opening, so none is left over from the last one.
bool PLP_ScoreSheetHandler::Activate()
{
	if (!myWidgetsFoundFlag)
	{
		if (!PrivFindWidgets())
			return false;
		// Done on the first activation only, so the player's choice to mute everyone survives
		// closing and reopening the sheet.
		myMuteAll->SetChecked(false);
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const char* noRank = Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr, "myNoRankIcon", Ice::FAIL_SILENT);
		myNoRankIcon = noRank ? noRank : "";
		// A spectator's line is his rank icon, then his name.
		if (auto* columns = dynamic_cast<QG_MultiColumnTextList*>(mySpectators))
		{
			// The two columns match the lines that Update builds: icon, backslash, name.
			columns->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
			columns->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
		}
		myWidgetsFoundFlag = true;
	}
	// The online favourites come with the online client.
	myFavourites->SetState(locSheetDisabled);
	ShowLanNamePanel(false);
	CloseVotePanel();
	return true;
}

// Closing the name panel here also gives back the chat input it took; leaving that out would keep
// the input marked as open after the sheet is gone.
bool PLP_ScoreSheetHandler::Deactivate()
{
	if (!myWidgetsFoundFlag)
		return true;
	for (OwnRow& row : myOwnRows)
		row.myName->SetText(u"");
	for (EnemyRow& row : myEnemyRows)
		row.myName->SetText(u"");
	ShowLanNamePanel(false);
	CloseVotePanel();
	return true;
}

// The box is null until the widgets are found, so the flag is tested first and the answer before
// then is not muted.
bool PLP_ScoreSheetHandler::IsVoiceMuted() const
{
	return myWidgetsFoundFlag && myMuteAll->IsChecked();
}

void PLP_ScoreSheetHandler::OpenVotePanel(s32 aType)
{
	if (!myWidgetsFoundFlag)
		return;
	myVoteList->Clear();
	// Kept for the later click on the initiate button, which passes it to the game as the kind of
	// vote.
	myVoteType = aType;
	if (aType == VOTE_KICK)
	{
		const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
		for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		{
			const PLCO_PlayerInfo* record = table.GetPlayer(slot);
			// Leaves out the player himself, slots not in the game, records in state 2 and admins.
			// The slot is stored as the item's data, because line numbers in the list do not match
			// slots once some are skipped.
			if (slot == myView.GetPlayerIndex() || !record || !record->myInGameFlag || record->myStateValue == 2 || record->myAdminFlag)
				continue;
			(void)myVoteList->AddItem(locSheetWhite, intptr_t(slot), myView.GetDisplayName(u8(slot)).c_str());
		}
	}
	// Map votes list the maps the match's map list holds (none on the
	// client yet: the map vote button stays disabled).
	for (QG_Widget* widget : { myVoteBackground, static_cast<QG_Widget*>(myVoteList), static_cast<QG_Widget*>(myCancel) })
		widget->SetState(locSheetShown);
	// Stays disabled until the next Update, where PrivUpdateVoteButtons enables it if the panel is
	// still open and voting is not locked.
	myInitiate->SetState(locSheetDisabled);
	myVoteTarget = 0;
	myVoteText.clear();
	myVotePanelOpenFlag = true;
}

// May be called when the panel is already closed, as Activate and Deactivate do. Clearing the list
// drops the selection, so a vote's target has to be read before this.
void PLP_ScoreSheetHandler::CloseVotePanel()
{
	if (!myWidgetsFoundFlag)
		return;
	myVoteList->Clear();
	for (QG_Widget* widget : { myVoteBackground, static_cast<QG_Widget*>(myVoteList), static_cast<QG_Widget*>(myInitiate),
			 static_cast<QG_Widget*>(myCancel) })
		widget->SetState(locSheetHidden);
	myVotePanelOpenFlag = false;
}

void PLP_ScoreSheetHandler::PrivUpdateVoteButtons()
{
	const PLCO_IGame* game = myView.GetGame();
	const TVNO_GameSetup* settings = myView.GetMission() ? myView.GetMission()->GetGameSettings() : nullptr;
	// Voting needs a running game past its creation and a player who takes part: replays and
	// spectators are locked out.
	const bool lockedFlag = !game || game->GetCreationFlag() || myView.IsReplay() || myView.IsSpectator();
	if (lockedFlag)
	{
		myVoteMap->SetState(locSheetDisabled);
		myVoteKick->SetState(locSheetDisabled);
		// An open panel takes every click in HandleEvent, so it must not stay open once voting is
		// locked.
		if (myVotePanelOpenFlag)
			CloseVotePanel();
		return;
	}
	// No map list reaches the client yet: no map vote.
	myVoteMap->SetState(locSheetDisabled);
	// Kicking is off only when the settings exist and the flag is set; missing settings leave the
	// button usable.
	myVoteKick->SetState(settings && settings->myFPMModeFlag ? locSheetDisabled : locSheetShown);
	if (myVotePanelOpenFlag)
		myInitiate->SetState(locSheetShown);
}

// Besides hiding the widgets, this sets each slot to -1, which HandleEvent and SetupContextMenu
// read as an unused row. Hiding without the reset would let a click reach a player who is no
// longer listed there.
void PLP_ScoreSheetHandler::PrivHideRows()
{
	for (OwnRow& row : myOwnRows)
	{
		for (QG_Widget* widget : std::initializer_list<QG_Widget*>{ row.myPosition, row.myRole, row.myRank, row.myName, row.myScore,
				 row.myMute, row.myTalk, row.myGiveOne, row.myGiveFive, row.myReady })
			widget->SetState(locSheetHidden);
		row.mySlot = -1;
	}
	for (EnemyRow& row : myEnemyRows)
	{
		for (QG_Widget* widget :
			std::initializer_list<QG_Widget*>{ row.myPosition, row.myRole, row.myRank, row.myName, row.myScore, row.myReady })
			widget->SetState(locSheetHidden);
		row.mySlot = -1;
	}
}

void PLP_ScoreSheetHandler::PrivRowLook(u32 aSlot, u32& aColorOut, const char*& aRankIconOut) const
{
	// The defaults have to be set before the lookup, which receives both by reference; they stand
	// wherever it writes nothing. The player's own row differs from the others in colour.
	aColorOut = aSlot == myView.GetPlayerIndex() ? 0xFFFF0000u : locSheetWhite;
	aRankIconOut = nullptr;
	if (const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(aSlot))
		(void)TVNP_VisualConfig::FindOnlineRowLook(*record, aColorOut, aRankIconOut);
}

void PLP_ScoreSheetHandler::PrivShowRowLook(QG_TextLabel* aName, QG_Widget* aRank, QG_TextLabel* aScore, u32 aSlot)
{
	u32 colour = locSheetWhite;
	const char* rankIcon = nullptr;
	PrivRowLook(aSlot, colour, rankIcon);
	TVNP_VisualConfig::ShowRankIcon(*aRank, rankIcon, myNoRankIcon.c_str());
	aName->SetTextAndColor(myView.GetDisplayName(u8(aSlot)).c_str(), colour);
	const std::string score = std::to_string(myView.GetGameModeData().GetScore(u8(aSlot)));
	// The score's text holds digits and perhaps a minus sign, so widening it character by
	// character gives valid UTF-16.
	aScore->SetText(std::u16string(score.begin(), score.end()).c_str());
}

void PLP_ScoreSheetHandler::PrivShowOwnRow(OwnRow& aRow, u32 aSlot, bool aLocalSpectatorFlag)
{
	// Ties the row to the slot until the next Update; clicks and context menus find the player
	// through this and not through the name shown.
	aRow.mySlot = s32(aSlot);
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{ aRow.myPosition, aRow.myRole, aRow.myRank, aRow.myName, aRow.myScore })
		widget->SetState(locSheetShown);
	const bool ownFlag = aSlot == myView.GetPlayerIndex();
	// For a spectator or in a replay the mute, talk and give buttons stay hidden, as PrivHideRows
	// left them. This method therefore depends on that call having come first.
	if (!aLocalSpectatorFlag && !myView.IsReplay())
	{
		aRow.myGiveOne->SetState(ownFlag ? locSheetDisabled : locSheetShown);
		aRow.myGiveFive->SetState(ownFlag ? locSheetDisabled : locSheetShown);
		const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(aSlot);
		PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
		// Voice needs a client, another player, a record in state 0 and a key that is neither 0
		// nor -1. If one of these is missing, both buttons are disabled and unchecked.
		const bool voiceFlag = voice && voice->GetClient() && !ownFlag && record && record->myVoiceKey != 0
			&& record->myVoiceKey != -1 && record->myStateValue == 0;
		aRow.myMute->SetState(voiceFlag ? locSheetShown : locSheetDisabled);
		aRow.myTalk->SetState(voiceFlag ? locSheetShown : locSheetDisabled);
		// The flag comes first on purpose: it is true only if the voice chat and the record exist,
		// so neither is read through a null pointer here or in the next line.
		aRow.myMute->SetChecked(voiceFlag && voice->IsMuted(record->myVoiceKey));
		aRow.myTalk->SetChecked(voiceFlag && voice->GetPeerFlagB(record->myVoiceKey));
	}
	PrivShowRowLook(aRow.myName, aRow.myRank, aRow.myScore, aSlot);
}

void PLP_ScoreSheetHandler::PrivShowEnemyRow(EnemyRow& aRow, u32 aSlot)
{
	aRow.mySlot = s32(aSlot);
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{ aRow.myPosition, aRow.myRole, aRow.myRank, aRow.myName, aRow.myScore })
		widget->SetState(locSheetShown);
	PrivShowRowLook(aRow.myName, aRow.myRank, aRow.myScore, aSlot);
}

// Rebuilds the sheet from nothing each time: vote buttons, sorting, hiding all rows, then filling
// them from the top. Players who left or changed team thus vanish without being tracked.
bool PLP_ScoreSheetHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	PrivUpdateVoteButtons();
	// The 16 slots by score, highest first.
	mySortList.clear();
	// Pairs of score and slot are sorted, so the slot travels with its score and can still be used
	// to look up the record.
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		mySortList.emplace_back(myView.GetGameModeData().GetScore(u8(slot)), slot);
	std::sort(mySortList.begin(), mySortList.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
	// Must come before the rows are filled, since it would hide them again and reset their slots.
	PrivHideRows();
	mySpectators->Clear();

	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	const bool localSpectatorFlag = myView.IsSpectator();
	// A teamless spectator sees the second team in the own column.
	const s32 ownTeam = own && own->myTeam != 0 ? own->myTeam : myView.GetPlayingTeams().mySecondTeam;
	s32 ownCount = 0;
	s32 enemyCount = 0;
	for (const auto& [score, slot] : mySortList)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// The same test as in the kick list, apart from the player himself and admins: unused
		// slots and records in state 2 get no line.
		if (!record || !record->myInGameFlag || record->myStateValue == 2)
			continue;
		// Tested before the team, so a spectator goes to the list even if his record carries a
		// team, and takes none of the rows.
		if (record->mySpectatorFlag)
		{
			u32 colour = locSheetWhite;
			const char* rankIcon = nullptr;
			PrivRowLook(slot, colour, rankIcon);
			const std::string icon = rankIcon ? rankIcon : myNoRankIcon;
			std::u16string line(icon.begin(), icon.end());
			// Separates the icon's column from the name's. It is added after the icon's text and
			// before the name, whose own backslashes are turned into slashes for that reason.
			line += u'\\';
			// A backslash of the name would open a column of its own.
			for (char16_t letter : myView.GetDisplayName(u8(slot)))
				line += letter == u'\\' ? u'/' : letter;
			line += u' ';
			(void)mySpectators->AddItem(colour, intptr_t(slot), line.c_str());
			continue;
		}
		if (record->myTeam == ownTeam)
		{
			// Once the column is full, further members are left out. The records come highest
			// score first, so those dropped are the lowest.
			if (ownCount < ROWS)
				PrivShowOwnRow(myOwnRows[ownCount++], slot, localSpectatorFlag);
		}
		else if (enemyCount < ROWS)
			PrivShowEnemyRow(myEnemyRows[enemyCount++], slot);
	}
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	// The names are asked for by position, 1 or 2, and not by team id. If the own team is the
	// second, its header gets name 2 and the enemy's name 1.
	const bool firstFlag = ownTeam == teams.myFirstTeam;
	myOwnHeader->SetText(PLP_Player::GetTeamName(firstFlag ? 1 : 2));
	myEnemyHeader->SetText(PLP_Player::GetTeamName(firstFlag ? 2 : 1));
	return true;
}

// Serves both the row's box and the context menu, so it checks the slot, the record and the voice
// key itself instead of relying on a disabled button.
void PLP_ScoreSheetHandler::PrivToggleMute(u32 aSlot)
{
	const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(aSlot);
	PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	if (!voice || !record || aSlot == myView.GetPlayerIndex() || record->myVoiceKey == 0 || record->myVoiceKey == -1)
		return;
	// The new state is worked out once, before anything is written, and given to flags A and C as
	// well as to the mute, so the three agree afterwards.
	const bool mutedFlag = !voice->IsMuted(record->myVoiceKey);
	voice->SetPeerFlagA(record->myVoiceKey, mutedFlag);
	voice->SetPeerFlagC(record->myVoiceKey, mutedFlag);
	voice->SetMuted(record->myVoiceKey, mutedFlag);
}

// Showing fills in the current name, takes the focus and marks the chat input as open; hiding
// undoes the last of these, but only if the panel was up.
void PLP_ScoreSheetHandler::ShowLanNamePanel(bool aShowFlag)
{
	if (!myWidgetsFoundFlag)
		return;
	for (QG_Widget* widget : { myLanPlate, static_cast<QG_Widget*>(myLanLabel), static_cast<QG_Widget*>(myLanInput),
			 static_cast<QG_Widget*>(myLanOk), static_cast<QG_Widget*>(myLanCancel) })
		widget->SetState(aShowFlag ? locSheetShown : locSheetHidden);
	PLP_UIHandler* handler = myView.GetUIHandler();
	if (aShowFlag)
	{
		const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
		myLanInput->SetText(own ? own->myName : u"");
		if (myManager)
			(void)myManager->SetFocusWidget(myLanInput);
		if (handler)
			handler->SetChatInputOpen(true);
	}
	else if (myLanPanelShownFlag && handler)
		handler->SetChatInputOpen(false);
	// Has to be set after the test above, which needs the previous state. Without it, the hide in
	// Activate would close a chat input that something else had opened.
	myLanPanelShownFlag = aShowFlag;
}

void PLP_ScoreSheetHandler::PrivAddMenuEntry(QG_ContextMenu& aMenu, const char* aText, s32 anAction, u8 aSlot) const
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// The text keys are looked up relative to this member, so the callers pass names such as
	// myToolTips.myMute.
	const Ice* texts = directory ? Ice::GetMember(directory->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT) : nullptr;
	(void)aMenu.AddItem(PLP_LocText(texts, aText).c_str(), MenuValue(anAction, aSlot), true);
}

// Fills the menu in two steps: find the slot behind the clicked widget, then add what applies to
// that player. Returning true with no entry added is the normal result for any other widget.
bool PLP_ScoreSheetHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	if (!myWidgetsFoundFlag || !myView.IsNetworkPlay())
		return true;
	// Which line was clicked: a spectator's, an own-team or an enemy name.
	enum Place { NONE, SPECTATORS, OWN_NAMES, ENEMY_NAMES } place = NONE;
	s32 slot = -1;
	// The value is used as a line of the spectator list, which Update refills, so it is checked
	// against the present count before the slot is read from the item's data.
	if (aMenu.myOwner == mySpectators && aMenu.myUserValueA >= 0 && aMenu.myUserValueA < mySpectators->GetItemCount())
	{
		place = SPECTATORS;
		slot = s32(mySpectators->GetItemData(aMenu.myUserValueA));
	}
	for (const OwnRow& row : myOwnRows)
		if (row.mySlot >= 0 && aMenu.myOwner == row.myName)
		{
			place = OWN_NAMES;
			slot = row.mySlot;
		}
	for (const EnemyRow& row : myEnemyRows)
		if (row.mySlot >= 0 && aMenu.myOwner == row.myName)
		{
			place = ENEMY_NAMES;
			slot = row.mySlot;
		}
	const PLCO_PlayerInfo* record = slot >= 0 ? myView.GetPlayerTable().GetPlayer(u32(slot)) : nullptr;
	if (place == NONE || !record)
		return true;
	const bool otherFlag = u32(slot) != myView.GetPlayerIndex();
	const PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	const bool voiceFlag = otherFlag && record->myVoiceKey != 0 && record->myVoiceKey != -1;
	// The label names what the click will do, so a muted player gets the unmute text. Without
	// voice chat it falls back to mute.
	const char* mute = voice && voice->IsMuted(record->myVoiceKey) ? "myToolTips.myUnmute" : "myToolTips.myMute";
	const bool colourFlag = place == OWN_NAMES && otherFlag && !myView.IsSpectator();
	// The hook may be unset and may also answer no. When connected, this branch adds its own
	// entries, lets the fill hook add more and returns, so the LAN rename below is not offered.
	if (ourOnlineMenu.myConnected && ourOnlineMenu.myConnected())
	{
		if (place == SPECTATORS && voiceFlag)
			PrivAddMenuEntry(aMenu, mute, ACTION_MUTE, u8(slot));
		if (colourFlag)
			PrivAddMenuEntry(aMenu, "myToolTips.mySetCustomPlayerColor", ACTION_CUSTOM_COLOR, u8(slot));
		if (ourOnlineMenu.myFill)
			ourOnlineMenu.myFill(aMenu, record->myProfileId);
		return true;
	}
	// At most one entry is added here: the rename for the player's own line, mute for another
	// spectator with a voice key, or the custom colour for a team mate.
	if ((place == SPECTATORS || place == OWN_NAMES) && !otherFlag)
		PrivAddMenuEntry(aMenu, "myToolTips.myLANChangeName", ACTION_LAN_NAME, u8(slot));
	else if (place == SPECTATORS && voiceFlag)
		PrivAddMenuEntry(aMenu, mute, ACTION_MUTE, u8(slot));
	else if (colourFlag)
		PrivAddMenuEntry(aMenu, "myToolTips.mySetCustomPlayerColor", ACTION_CUSTOM_COLOR, u8(slot));
	return true;
}

void PLP_ScoreSheetHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	if (!myView.IsNetworkPlay())
		return;
	const s32 value = aMenu.GetEntryValue(anEntry);
	// The upper bits mark entries made by this handler; below them lie the action in bits 8 to 15
	// and the slot in bits 0 to 7. Values with another mark go to the online hook.
	if ((value >> 16) == MENU_OWNER)
	{
		const s32 action = (value >> 8) & 0xFF;
		const u8 slot = u8(value & 0xFF);
		if (action == ACTION_LAN_NAME)
			ShowLanNamePanel(true);
		else if (action == ACTION_MUTE)
			PrivToggleMute(slot);
		else if (action == ACTION_CUSTOM_COLOR)
		{
			if (TVNP_CustomColorHandler* colours = myView.GetCustomColorScreen(); colours && myManager)
			{
				// The slot is set before the screen is activated, so that it opens for the chosen
				// player.
				colours->SetPlayerSlot(slot);
				(void)myManager->ActivateGui(s32(QC_HashString(TVNP_CustomColorHandler::ourGuiName)), 0);
			}
		}
	}
	else if (ourOnlineMenu.myConnected && ourOnlineMenu.myConnected() && ourOnlineMenu.myChoice)
		ourOnlineMenu.myChoice(aMenu, anEntry);
	// Has to stay last, as both branches above still need the values: this handler reads them and
	// the online hook receives the same menu.
	for (s32 i = 0; i < aMenu.myEntries.Count(); ++i)
		aMenu.ClearEntryValue(i);
}

void PLP_ScoreSheetHandler::PrivGive(u32 aSlot, u8 anAmount)
{
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->GiveAllyTA(&myView, u8(aSlot), anAmount);
}

// Acts on button releases only and returns true in every case. An open vote panel is handled
// first, then the rows in use, then the single buttons.
bool PLP_ScoreSheetHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag || !(anEvent.myFlags & QG_Event::FLAG_BUTTON_UP))
		return true;
	myView.CancelWorldMouseInput();
	const s32 id = anEvent.myWidgetId;
	// While the panel is open it takes every click, so rows and other buttons do nothing until the
	// vote is sent, cancelled or closed by Update.
	if (myVotePanelOpenFlag)
	{
		if (id == myInitiate->GetId())
		{
			const s32 selected = myVoteList->GetSelectedIndex();
			// Initiating without a selected line changes nothing and leaves the panel open.
			if (selected < 0)
				return true;
			// Turns the chosen line back into the slot that OpenVotePanel stored with it.
			myVoteTarget = s32(myVoteList->GetItemData(selected));
			if (myView.CanStartVote())
			{
				if (PLCO_IGame* game = myView.GetGame())
					(void)game->MakeVote(&myView, myVoteType, u32(myVoteTarget), 0, 0.0f, myVoteText.c_str());
				// Reached only if a vote may start; otherwise the panel stays open with its
				// selection and the player can try again.
				CloseVotePanel();
			}
		}
		else if (id == myCancel->GetId())
			CloseVotePanel();
		return true;
	}
	for (const OwnRow& row : myOwnRows)
	{
		// Unused rows still have widgets with ids, so they are passed over before any comparison.
		// In a used row a match ends the method, and no match moves on to the next row.
		if (row.mySlot < 0)
			continue;
		if (id == row.myMute->GetId())
			PrivToggleMute(u32(row.mySlot));
		else if (id == row.myTalk->GetId())
		{
			// Unlike the mute, this checks only the voice chat and the record; it relies on
			// PrivShowOwnRow having disabled the button for players without voice.
			const PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(u32(row.mySlot));
			if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent(); voice && record)
				voice->SetPeerFlagB(record->myVoiceKey, !voice->GetPeerFlagB(record->myVoiceKey));
		}
		else if (id == row.myGiveOne->GetId())
			PrivGive(u32(row.mySlot), 1);
		else if (id == row.myGiveFive->GetId())
			PrivGive(u32(row.mySlot), 5);
		else
			continue;
		return true;
	}
	if (QG_Widget* favourite = myGui ? myGui->GetBaseWidget("myButton_AddToFavorites", true) : nullptr;
		favourite && id == favourite->GetId())
	{
		if (ourAddToFavorites)
			ourAddToFavorites();
	}
	else if (id == myMuteAll->GetId())
	{
		// The flag is the opposite of the box: a checked mute-all passes false.
		if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent())
			voice->SetLocalVoiceFlag(!IsVoiceMuted());
	}
	else if (id == myVoteMap->GetId() && myVoteMap->GetState() == locSheetShown)
		OpenVotePanel(VOTE_MAP);
	else if (id == myVoteKick->GetId() && myVoteKick->GetState() == locSheetShown)
		OpenVotePanel(VOTE_KICK);
	else if (id == myLanOk->GetId())
	{
		// An unchanged name sends nothing.
		const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
		// A null text counts as an empty name, since a string cannot be built from a null pointer.
		const std::u16string name = myLanInput->GetText() ? myLanInput->GetText() : u"";
		PLCO_IGame* game = myView.GetGame();
		if (own && game && name != own->myName)
			(void)game->SetPlayerLANName(&myView, name.c_str());
		// The panel closes whether or not a name was sent, which also gives back the chat input.
		ShowLanNamePanel(false);
	}
	else if (id == myLanCancel->GetId())
		ShowLanNamePanel(false);
	return true;
}
