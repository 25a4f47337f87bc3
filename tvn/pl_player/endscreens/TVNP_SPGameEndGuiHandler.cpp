// TVNP_SPGameEndGuiHandler: the end of a single-player mission (see the
// header).
#include "TVNP_SPGameEndGuiHandler.h"

#include "TVNP_LeaveMatch.h"
#include "TVNP_ScreenWidget.h"
#include "TVNP_SinglePlayerMedalPopupHandler.h"
#include "PLP_Objectives.h"
#include "PLP_Player.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_Profile.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_WideFormat.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"
#include "TVNO_Medal.h"
#include "TVNO_StatsManager.h"

#include <algorithm>
#include <cstdio>

namespace
{
	const char* const locDifficulties[4] = { "myFrontEnd.myDifficultyEasy", "myFrontEnd.myDifficultyNormal",
		"myFrontEnd.myDifficultyHard", "myFrontEnd.myDifficultyVeryHard" };
	const char* const locColourMembers[TVNP_SPGameEndGuiHandler::NUM_GROUPS] = { "myNewObjectiveColor",
		"myCompletedObjectiveColor", "myFailedObjectiveColor", "myCanceledObjectiveColor" };
	const char* const locIconMembers[TVNP_SPGameEndGuiHandler::NUM_GROUPS] = { "myNewObjectiveIcon",
		"myCompletedObjectiveIcon", "myFailedObjectiveIcon", "myCanceledObjectiveIcon" };

	s32 locGroupOf(s32 aState)
	{
		switch (aState)
		{
		case 0:
			return TVNP_SPGameEndGuiHandler::GROUP_COMPLETED;
		case 1:
			return TVNP_SPGameEndGuiHandler::GROUP_CANCELED;
		case 2:
			return TVNP_SPGameEndGuiHandler::GROUP_FAILED;
		case 3:
		case 4:
			return TVNP_SPGameEndGuiHandler::GROUP_ACTIVE;
		default:
			return -1;
		}
	}

	// The counter format takes the name and two numbers ("%s", then two
	// "%d"); another format shows the name alone.
	bool locIsCounterFormat(const std::u16string& aFormat)
	{
		std::string kinds;
		for (size_t i = 0; i < aFormat.size(); ++i)
		{
			if (aFormat[i] != u'%')
				continue;
			++i;
			while (i < aFormat.size() && (aFormat[i] == u'-' || aFormat[i] == u'+' || aFormat[i] == u' ' || aFormat[i] == u'#'
				|| aFormat[i] == u'.' || (aFormat[i] >= u'0' && aFormat[i] <= u'9')))
				++i;
			if (i < aFormat.size() && aFormat[i] != u'%')
				kinds.push_back(char(aFormat[i]));
		}
		return kinds == "sdd" || kinds == "sdu" || kinds == "suu" || kinds == "sud";
	}
}

TVNP_SPGameEndGuiHandler::TVNP_SPGameEndGuiHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts, const Ice* aGameText)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
	, myGameText(aGameText)
{
}

TVNP_SPGameEndGuiHandler::~TVNP_SPGameEndGuiHandler() = default;

s32 TVNP_SPGameEndGuiHandler::ClampDifficulty(s32 aSelection)
{
	return std::clamp(aSelection, 0, 3);
}

TVNP_SPGameEndGuiHandler::ObjectiveStyle TVNP_SPGameEndGuiHandler::ReadObjectiveStyle(const Ice* anInfo)
{
	ObjectiveStyle style;
	if (!anInfo)
		return style;
	for (s32 group = 0; group < NUM_GROUPS; ++group)
	{
		if (const Ice* colour = Ice::GetMember(anInfo, locColourMembers[group], Ice::FAIL_SILENT))
		{
			auto part = [colour](const char* aName) { return u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, colour)) & 0xffu; };
			style.myColours[group] = part("myA") << 24 | part("myR") << 16 | part("myG") << 8 | part("myB");
		}
		if (const char* icon = Ice::GetMemberValue(anInfo, locIconMembers[group], Ice::FAIL_SILENT))
			style.myIcons[group] = icon;
	}
	if (const char16_t* format = Ice::GetMemberValueLocString(anInfo, "myCounterStringFormatting", Ice::FAIL_SILENT))
		style.myCounterFormat = format;
	return style;
}

const char16_t* TVNP_SPGameEndGuiHandler::PrivText(const Ice* aNode, const char* aPath) const
{
	const char16_t* text = aNode ? Ice::GetMemberValueLocString(aNode, aPath, Ice::FAIL_LOG) : nullptr;
	return text ? text : u"";
}

bool TVNP_SPGameEndGuiHandler::PrivSetUp()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myText_Congratulation", myCongratulation, foundFlag);
	TVNP_FindScreenWidget(myGui, "myTextList_MissionReport", myReport, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_BlackBackground", myBlackBackground, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Banner", myBanner, foundFlag);
	char name[64];
	for (s32 slot = 0; slot < ourMedalSlots; ++slot)
	{
		std::snprintf(name, sizeof(name), "myButton_Medal_%u", unsigned(slot + 1));
		TVNP_FindScreenWidget(myGui, name, myMedalButtons[slot], foundFlag);
		std::snprintf(name, sizeof(name), "myText_MedalName_%u", unsigned(slot + 1));
		TVNP_FindScreenWidget(myGui, name, myMedalNames[slot], foundFlag);
	}
	TVNP_FindScreenWidget(myGui, "myMultiColumnTextList_Primary", myPrimary, foundFlag);
	TVNP_FindScreenWidget(myGui, "myMultiColumnTextList_Secondary", mySecondary, foundFlag);
	TVNP_FindScreenWidget(myGui, "myDropDown_Menu", myDifficulty, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_Stats", myStatsButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_Exit", myExitButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_Continue", myContinueButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_Restart", myRestartButton, foundFlag);
	if (!foundFlag)
		return false;
	if (QG_TextList* list = myDifficulty->GetList())
		list->Clear();
	myDifficulty->ClearText();
	for (s32 level = 0; level < 4; ++level)
		myDifficulty->AddItem(PrivText(myGameText, locDifficulties[level]), level);
	mySetUpFlag = true;
	Fill(PrivGatherOutcome());
	return true;
}

TVNP_SPGameEndGuiHandler::Outcome TVNP_SPGameEndGuiHandler::PrivGatherOutcome() const
{
	Outcome outcome;
	const PLCO_Profile* profile = PLP_Player::GetProfile();
	outcome.myDifficulty = profile ? profile->GetLastSelectedDifficulty() : 0;
	const Ice* info = nullptr;
	if (const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance())
		info = Ice::GetMember(directory->GetDataRoot(), "myObjectiveGuiInfo", Ice::FAIL_SILENT);
	outcome.myStyle = ReadObjectiveStyle(info);
	if (!myView)
		return outcome;
	const PLCO_PlayerInfo* own = myView->GetPlayerInfo();
	outcome.myWonFlag = myView->IsOwnTeamWinner();
	outcome.myUssrFlag = own && own->myTeam == PLCO_GetTeamIndex("USSR");
	if (const PLCO_MissionInfo* mission = myView->GetMission())
		outcome.myMissionStats = mission->GetSinglePlayerMissionStats();
	if (PLCO_IGame* game = myView->GetGame())
		outcome.myStats = game->GetStatsManager();
	const PLCO_Campaign* campaign = profile ? profile->GetCurrentCampaign() : nullptr;
	const char* file = myView->GetMission() ? myView->GetMission()->GetMissionFileName() : nullptr;
	if (campaign && file)
	{
		outcome.myItem = campaign->GetItemSet().FindItem(file);
		const PLCO_Campaign::Item* next = campaign->GetNextItem(nullptr, true);
		outcome.myContinueFlag = outcome.myWonFlag && next && next == outcome.myItem;
	}
	const PLP_Objectives& objectives = myView->GetObjectives();
	for (s32 i = 0; i < objectives.GetCount(); ++i)
	{
		const PLP_Objectives::Objective* objective = objectives.GetAt(i);
		ObjectiveLine line;
		line.myKind = objective->objectiveType;
		line.myState = objective->objectiveState;
		line.myName = objective->myDescription;
		line.myCounter = objective->myCounter;
		line.myTotal = objective->myTotalCount;
		line.myData = intptr_t(objective);
		outcome.myObjectives.push_back(std::move(line));
	}
	return outcome;
}

void TVNP_SPGameEndGuiHandler::Fill(const Outcome& anOutcome)
{
	if (!mySetUpFlag)
		return;
	myContinueButton->SetState(anOutcome.myContinueFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	(void)myDifficulty->SetSelectedIndex(ClampDifficulty(anOutcome.myDifficulty));
	const char* banner = anOutcome.myUssrFlag ? "spStatusImages.myUSSRBannerImage" : "spStatusImages.myUSBannerImage";
	if (const char* image = myTexts ? Ice::GetMemberValue(myTexts, banner, Ice::FAIL_SILENT) : nullptr)
		(void)myBanner->SetImage(image);
	myCongratulation->SetText(u"");
	myCongratulation->SetText(PrivText(myTexts, anOutcome.myWonFlag ? "myStatus.mySPWonHeadline" : "myStatus.mySPLostHeadline"));
	myReport->Clear();
	const char* reportMember = anOutcome.myWonFlag ? "myWonText" : "myLostText";
	const char16_t* report =
		anOutcome.myMissionStats ? Ice::GetMemberValueLocString(anOutcome.myMissionStats, reportMember, Ice::FAIL_SILENT) : nullptr;
	(void)myReport->AddItem(0xffffffffu, 0, report ? report : u"");

	// Medals: the mission's slots shown not clickable, then the earned ones
	// in the mission's order.
	myShownMedals.clear();
	for (s32 slot = 0; slot < ourMedalSlots; ++slot)
	{
		myMedalButtons[slot]->ClearImage();
		myMedalButtons[slot]->SetState(QG_Widget::STATE_HIDDEN);
		myMedalNames[slot]->SetText(u"");
		myMedalNames[slot]->SetState(QG_Widget::STATE_HIDDEN);
	}
	if (const PLCO_Campaign::Item* item = anOutcome.myItem)
	{
		s32 medals = s32(item->myMedals.Count());
		if (medals > ourMedalSlots)
		{
			QC_LOG("TVNP_SPGameEndGuiHandler: the mission has %d medals; the first %d are shown", medals, ourMedalSlots);
			medals = ourMedalSlots;
		}
		for (s32 slot = 0; slot < medals; ++slot)
		{
			myMedalButtons[slot]->SetState(QG_Widget::STATE_DISABLED);
			myMedalNames[slot]->SetState(QG_Widget::STATE_DISABLED);
		}
		s32 slot = 0;
		for (s32 i = 0; i < medals && anOutcome.myStats; ++i)
		{
			const TVNO_Medal& medal = item->myMedals[u32(i)];
			if (!medal.IsEarned(u32(i), *anOutcome.myStats))
				continue;
			(void)myMedalButtons[slot]->SetImage(medal.myImage.GetText());
			myMedalButtons[slot]->SetState(QG_Widget::STATE_NORMAL);
			myMedalNames[slot]->SetText(medal.myName.GetText());
			myMedalNames[slot]->SetState(QG_Widget::STATE_NORMAL);
			myShownMedals.push_back(&medal);
			++slot;
		}
	}

	for (QG_MultiColumnTextList* list : { myPrimary, mySecondary })
	{
		list->SetColumnType(0, 2, 1);
		list->SetColumnType(1, 0, 0);
		list->Clear();
	}
	PrivFillObjectives(myPrimary, 0, anOutcome);
	PrivFillObjectives(mySecondary, 1, anOutcome);
}

void TVNP_SPGameEndGuiHandler::PrivFillObjectives(QG_MultiColumnTextList* aList, s32 aKind, const Outcome& anOutcome)
{
	const ObjectiveStyle& style = anOutcome.myStyle;
	const bool counterFlag = locIsCounterFormat(style.myCounterFormat);
	for (s32 group = 0; group < NUM_GROUPS; ++group)
	{
		bool addedFlag = false;
		for (auto it = anOutcome.myObjectives.rbegin(); it != anOutcome.myObjectives.rend(); ++it)
		{
			if (it->myKind != aKind || locGroupOf(it->myState) != group)
				continue;
			std::u16string text = it->myName;
			if (group == GROUP_ACTIVE && it->myCounter != 0 && counterFlag)
			{
				char16_t buffer[512];
				(void)QC_WideFormat(buffer, 512, style.myCounterFormat.c_str(), it->myName.c_str(), s32(it->myCounter), s32(it->myTotal));
				text = buffer;
			}
			std::u16string line;
			line.append(style.myIcons[group].begin(), style.myIcons[group].end());
			line.push_back(u'\\');
			line += text;
			(void)aList->AddItem(style.myColours[group], it->myData, line.c_str());
			addedFlag = true;
		}
		if (addedFlag && group != GROUP_CANCELED)
			(void)aList->AddItem(style.myColours[group], 0, u"");
	}
}

bool TVNP_SPGameEndGuiHandler::Activate()
{
	if (!mySetUpFlag)
		(void)PrivSetUp();
	return mySetUpFlag;
}

bool TVNP_SPGameEndGuiHandler::Deactivate()
{
	return true;
}

void TVNP_SPGameEndGuiHandler::PrivChooseDifficulty()
{
	myChosenDifficulty = ClampDifficulty(myDifficulty ? myDifficulty->GetSelectedIndex() : 0);
	if (PLCO_Profile* profile = PLP_Player::GetProfile())
		profile->SetLastSelectedDifficulty(myChosenDifficulty);
}

bool TVNP_SPGameEndGuiHandler::HandleEvent(QG_Event& anEvent)
{
	if (myView)
		myView->CancelWorldMouseInput();
	if (!mySetUpFlag || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	const s32 id = anEvent.myWidgetId;
	if (id == myExitButton->GetId() || id == myContinueButton->GetId())
	{
		if (QC_CommandLine::IsPresent("benchmark") && myView)
			myView->ExitApp();
		PrivChooseDifficulty();
		if (myView)
			TVNP_LeaveMatch(*myView);
		return true;
	}
	if (id == myRestartButton->GetId())
	{
		if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
			questions->AskPopupBox(myGameText, "myRestartMap", TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
				TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		return true;
	}
	if (id == myStatsButton->GetId())
	{
		if (myManager)
			(void)myManager->ActivateGui(s32(QC_HashString("MissionEnd_Stats")), myGuiId);
		return true;
	}
	for (s32 slot = 0; slot < ourMedalSlots; ++slot)
	{
		if (id != myMedalButtons[slot]->GetId())
			continue;
		auto* popup = myManager ? dynamic_cast<TVNP_SinglePlayerMedalPopupHandler*>(
						  myManager->GetHandler(s32(QC_HashString(TVNP_SinglePlayerMedalPopupHandler::ourGuiName))))
								: nullptr;
		if (!popup)
			return false;
		popup->SetMedal(size_t(slot) < myShownMedals.size() ? myShownMedals[size_t(slot)] : nullptr);
		popup->Refresh();
		(void)myManager->ActivateGui(popup->GetGuiId(), myGuiId);
		return true;
	}
	return true;
}

void TVNP_SPGameEndGuiHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	PrivChooseDifficulty();
	// The game has no map restart yet: the choice is kept and logged.
	QC_LOG("TVNP_SPGameEndGuiHandler: the restart of the map was confirmed (difficulty %d)", myChosenDifficulty);
}
