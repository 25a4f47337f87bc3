/*
 * Runs the online options page: a frame with three tab buttons, plus the handlers of the general
 * and messaging tabs. The tabs edit one shared record, QVH_OnlineOptions. Refresh and PrivApply
 * copy it into the widgets, while a user change is copied back, saved to the options file and, for
 * most settings, passed on to the messaging service. Widget pointers are looked up on activation,
 * so event handling stays idle until that lookup has succeeded. A reset goes through a question
 * first, and its answer arrives later in OnQuestionResponse.
 */
#include "TVNVORN_OptionsScreenHandler.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_Slider.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "TVNO_MapList.h"
#include "TVNVORN_OptionsNetworkHandler.h"
#include "TVNVORN_OnlineOptionsFile.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <algorithm>
#include <string>

TVNVORN_OptionsScreenHandler* TVNVORN_OptionsScreenHandler::ourInstance = nullptr;

namespace
{
	const char* const locFrameGui = "Vornhold_Options_WIP";
	const char* const locGeneralGui = "Vornhold_Options_GENERAL_WIP";
	const char* const locMessagingGui = "Vornhold_Options_IM_WIP";

	// A press, a change of a box, a slider or a list: what the widgets
	// report when the user changed them.
	bool locChanged(const QG_Event& anEvent)
	{
		// One matching flag is enough. Both tab handlers test this first, so whatever they look at
		// later already carries at least one of the three.
		return (anEvent.myFlags & (QG_Event::FLAG_PRESS_TAKEN | QG_Event::FLAG_SELECTION_CHANGED | QG_Event::FLAG_CHANGE_NOTIFY)) != 0;
	}

	bool locIs(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		// Events name their widget by id. A null widget matches nothing, so callers may pass
		// pointers that were not found yet.
		return aWidget && anEvent.myWidgetId == aWidget->GetId();
	}

	// A check box turns over when the button is let go on it (its press
	// reports too, unchanged).
	bool locBoxTurned(const QG_Event& anEvent, const QG_CheckBox* aBox)
	{
		// The handlers ask locChanged first, so the button-up counts only when it arrives together
		// with one of the flags tested there.
		return locIs(anEvent, aBox) && (anEvent.myFlags & QG_Event::FLAG_BUTTON_UP);
	}

	void locSetEnabled(QG_Widget* aWidget, bool anEnabledFlag)
	{
		if (aWidget)
			aWidget->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}

	QVH_OnlineOptions* locOptions()
	{
		// The record is fetched at each use instead of being kept, and each caller checks for null
		// before touching it.
		return QVH_OnlineOptions::GetInstance();
	}

	// Only asks; nothing is reset here. The listener does the reset when OnQuestionResponse brings
	// KIND_YES. Without a question instance the press has no effect. The texts come from the game
	// text, not from the page's own texts that GetText reads.
	void locAskReset(TVNVORN_OptionsScreenHandler& aFrame, TVNVORN_GenericQuestion::GenericQuestionListener* aListener)
	{
		TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
		if (!questions)
			return;
		const Ice* text = aFrame.GetGameText();
		const char16_t* headline = Ice::GetMemberValueLocString(text, "myPopupBoxes.myResetDefaults.myHeadline", Ice::FAIL_SILENT);
		const char16_t* message = Ice::GetMemberValueLocString(text, "myPopupBoxes.myResetDefaults.myDescription", Ice::FAIL_SILENT);
		const char* icon = Ice::GetMemberValue(text, "myPopupBoxes.myResetDefaults.myIcon", Ice::FAIL_SILENT);
		questions->Ask(headline, message, icon, TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
			TVNVORN_GenericQuestion::KIND_NO, aListener, 0, true);
	}

	template <typename T> bool locFind(QG_Gui* aGui, const char* aName, T*& aWidgetOut)
	{
		// The output is written on failure too, so a widget that is not found leaves its pointer
		// null. Callers chain these calls with || and stop at the first missing name, which is the
		// one logged.
		aWidgetOut = aGui ? aGui->GetWidget<T>(aName, false) : nullptr;
		if (!aWidgetOut)
			QC_LOG("Failed to find widget '%s'", aName);
		return aWidgetOut != nullptr;
	}
} // namespace

// --- the frame ---------------------------------------------------------------

TVNVORN_OptionsScreenHandler::TVNVORN_OptionsScreenHandler(
	QG_Manager* aManager, const Ice* aTexts, const Ice* aGameText, const TVNO_MapList* aLocalMaps)
	: QG_Handler(aManager, locFrameGui)
	, myTexts(aTexts)
	, myGameText(aGameText)
	, myLocalMaps(aLocalMaps)
	, myGeneral(std::make_unique<GeneralOptionsHandler>(aManager, *this))
	, myMessaging(std::make_unique<MessagingOptionsHandler>(aManager, *this))
	, myNetwork(std::make_unique<NetworkOptionsHandler>(aManager, *this))
{
	// The tab handlers were given a reference to this frame in the initialiser list, before this
	// body runs. Their constructors may therefore store the reference but not call through it.
	ourInstance = this;
}

TVNVORN_OptionsScreenHandler::~TVNVORN_OptionsScreenHandler()
{
	// The frame built last owns the pointer. An older frame destroyed afterwards must not clear
	// the newer one's entry.
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_OptionsScreenHandler::GetText(const char* aKey) const
{
	// A missing key gives an empty text and never null, because Refresh appends the result
	// straight to a string.
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_OptionsScreenHandler::PrivInit()
{
	// Tabs are added once only. A failed lookup returns before the first AddTab and leaves the
	// flag false, so a later activation can try again without adding a tab twice.
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	const char* const names[3] = {"myTab_GENERAL", "myTab_IM", "myTab_NETWORK"};
	for (u32 tab = 0; tab < 3; ++tab)
		myTabButtons[tab] = myGui->GetWidget<QG_Button>(names[tab], false);
	if (!myTabButtons[0] || !myTabButtons[1] || !myTabButtons[2])
	{
		QC_LOG("Could not find all widgets");
		return false;
	}
	// The order fixes the tab numbers: 0 general, 1 messaging, 2 network. Hide picks the opening
	// tab by these numbers, so a new tab in between would change what ShowOptionsAtNetwork opens.
	myTabs.AddTab(new QG_TabView::DeactivatableScreen(myManager, myGeneral.get()), myTabButtons[0], 0, 0);
	myTabs.AddTab(new QG_TabView::DeactivatableScreen(myManager, myMessaging.get()), myTabButtons[1], 0, 0);
	myTabs.AddTab(new QG_TabView::HideableScreen(myNetwork.get()), myTabButtons[2], 0, 0);
	// The map downloads' folder, made once the page is first shown.
	if (const char* downloads = PLCO_Directory::GetContentDownloadDirectory())
		(void)QF_File::CreatePath((std::string(downloads) + "maps/").c_str());
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_OptionsScreenHandler::Activate()
{
	// The result of LoadOptions is dropped on purpose: without a readable file the page still
	// opens with what the record holds.
	if (!PrivInit())
		return false;
	(void)LoadOptions();
	// The network GUI is activated along with the page. Its tab wrapper, HideableScreen, gets no
	// manager, unlike the wrappers of the other two tabs.
	if (myManager && !myManager->FindActiveGui(myNetwork->GetGuiId()))
		(void)myManager->ActivateGui(myNetwork->GetGuiId(), QG_Event::NoGuiId());
	return true;
}

bool TVNVORN_OptionsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitialisedFlag || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	for (QG_Button* button : myTabButtons)
		if (locIs(anEvent, button))
			(void)myTabs.OnTabButton(button);
	return true;
}

void TVNVORN_OptionsScreenHandler::Hide(bool aHideFlag)
{
	if (!myManager)
		return;
	if (aHideFlag)
	{
		if (!myInitialisedFlag)
			return;
		// Focus is dropped before the GUI goes away. The check for an active GUI lets a second
		// hide pass without deactivating it again.
		if (myManager->FindActiveGui(myGuiId))
		{
			(void)myManager->SetFocusWidget(nullptr);
			(void)myManager->DeactivateGui(myGuiId);
		}
		myTabs.Hide();
		return;
	}
	if (!myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	// Tested after the activation above, since Activate is where PrivInit sets the flag. If the
	// widgets were not found, no tab is shown.
	if (!myInitialisedFlag)
		return;
	// The request for the network tab counts for one showing; the next one opens the general tab
	// again. The early return above leaves the request standing.
	myTabs.myCurrentTab = myOpenAtNetworkFlag ? 2 : 0;
	myOpenAtNetworkFlag = false;
	myTabs.Show();
}

void TVNVORN_OptionsScreenHandler::ShowOptions()
{
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->ShowScreen(this);
}

void TVNVORN_OptionsScreenHandler::ShowOptionsAtNetwork()
{
	// Has to be set before ShowOptions, because Hide(false) reads it while the page is being
	// shown.
	myOpenAtNetworkFlag = true;
	ShowOptions();
}

bool TVNVORN_OptionsScreenHandler::LoadOptions()
{
	QVH_OnlineOptions* options = locOptions();
	if (!options)
		return false;
	// Taken twice: here so the network tab has the record's setting even when no file can be read,
	// and again after a successful load, which may have changed it.
	myNetwork->TakeDownloadSetting();
	const std::string path = TVNVORN_OnlineOptionsFile::GetPath();
	const bool readFlag = TVNVORN_OnlineOptionsFile::Load(path.c_str(), *options);
	if (readFlag)
		myNetwork->TakeDownloadSetting();
	return readFlag;
}

// Writes the whole record, not just the changed setting. False means there is no record or the
// write failed; the tabs go on with the record in memory either way.
bool TVNVORN_OptionsScreenHandler::SaveOptions()
{
	QVH_OnlineOptions* options = locOptions();
	if (!options)
		return false;
	const std::string path = TVNVORN_OnlineOptionsFile::GetPath();
	return TVNVORN_OnlineOptionsFile::Save(path.c_str(), *options);
}

void TVNVORN_OptionsScreenHandler::SendCommunicationOptions()
{
	QVH_OnlineOptions* options = locOptions();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Needs both the record and the messaging instance. If either is absent nothing is sent and
	// the caller is not told.
	if (options && messaging)
		messaging->SetCommunicationsOptions(options->GetCommunicationOptions());
}

// --- the general tab -----------------------------------------------------------

TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::GeneralOptionsHandler(
	QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame)
	: QG_Handler(aManager, locGeneralGui)
	, myFrame(aFrame)
{
}

bool TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myMapPicture = myGui->GetBaseWidget("myPlate_MapGfx", false);
	if (!myMapPicture)
	{
		QC_LOG("Failed to find widget '%s'", "myPlate_MapGfx");
		return false;
	}
	// Every later method uses these pointers without a null check, so a single missing widget
	// keeps the tab uninitialised.
	if (!locFind(myGui, "myMultiColumnTextList_SelectedMaps", myMapList) || !locFind(myGui, "myButton_Activate", myActivateButton)
		|| !locFind(myGui, "myButton_Deactivate", myDeactivateButton) || !locFind(myGui, "myButton_Default", myDefaultButton)
		|| !locFind(myGui, "myCheckBox_ActivateClanPCC", myClanContentBox) || !locFind(myGui, "myCheckBox_ActivatePCC", myContentBox)
		|| !locFind(myGui, "myCheckBox_ShowAllOthers", myOthersContentBox)
		|| !locFind(myGui, "myCheckBox_ShowMyFriendPCC", myFriendsContentBox)
		|| !locFind(myGui, "myCheckBox_ShowMyPCC", myMyContentBox) || !locFind(myGui, "BrightnessSlider", mySlider)
		|| !locFind(myGui, "myCheckBox_Any", myAnyBox) || !locFind(myGui, "myCheckBox_Domination", myDominationBox)
		|| !locFind(myGui, "myCheckBox_Assault", myAssaultBox) || !locFind(myGui, "myCheckBox_Tog", myTugOfWarBox)
		|| !locFind(myGui, "myDropDown_Rankbalance", myRankBalance))
		return false;
	// The order matters: entries 0, 1 and 2 are the values stored in myRankBalance. They are added
	// after the last lookup that can fail, so a repeated PrivInit does not add them twice.
	for (const char* key : {"Options.rankBalanceAny", "Options.rankBalanceYes", "Options.rankBalanceNo"})
		myRankBalance->AddItem(myFrame.GetText(key), 0);
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::Activate()
{
	if (!PrivInit())
		return false;
	Refresh();
	return true;
}

bool TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivIsDisliked(u64 aHash) const
{
	const QVH_OnlineOptions* options = locOptions();
	if (!options)
		return false;
	for (s32 index = 0; index < options->myDislikedMaps.Count(); ++index)
		if (options->myDislikedMaps[index] == aHash)
			return true;
	return false;
}

// Translates the selected row into a map by position, which holds because Refresh adds one row per
// map in the list's order. Sorting or filtering the rows would break it. 0 stands for no
// selection, and HandleEvent then leaves the disliked list alone.
u64 TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivSelectedHash() const
{
	const TVNO_MapList* maps = myFrame.GetLocalMaps();
	const PLCO_MissionMetaInfo* map = maps && myMapList ? maps->GetMap(myMapList->GetSelectedIndex()) : nullptr;
	return map ? map->GetContentId() : 0;
}

void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::Refresh()
{
	QVH_OnlineOptions* options = locOptions();
	if (!myInitialisedFlag || !options)
		return;
	// The map list, selection and first row kept.
	const s32 selected = myMapList->GetSelectedIndex();
	// Read before the list is emptied, so that a like or dislike does not make the view jump.
	const s32 firstRow = myMapList->GetScrollPosition();
	myMapList->Clear();
	const TVNO_MapList* maps = myFrame.GetLocalMaps();
	for (s32 index = 0; maps && index < maps->GetCount(); ++index)
	{
		const PLCO_MissionMetaInfo* map = maps->GetMap(index);
		std::u16string row = map->GetName() ? map->GetName() : u"";
		// The backslash parts the two columns, the map's name and its like or dislike text.
		row += u"\\";
		row += myFrame.GetText(PrivIsDisliked(map->GetContentId()) ? "Options.dislikeMap" : "Options.likeMap");
		(void)myMapList->AddItem(0xFFFFFFFF, intptr_t(map->GetContentId()), row.c_str());
	}
	// The old selection is fitted to the new row count. With 5 rows, row 7 becomes 4 and no
	// selection (-1) becomes 0; an empty list gets -1.
	const s32 count = myMapList->GetItemCount();
	(void)myMapList->SetSelectedIndex(count == 0 ? -1 : std::clamp(selected < 0 ? 0 : selected, 0, count - 1));
	myMapList->SetScrollPosition(firstRow);
	// Comes after the selection is set, as it reads the selected row for the buttons and the
	// picture.
	PrivApplySelection();

	// The slider and the boxes.
	const f32 slider = std::min(1.0f, std::max(0.0f, options->myPreferenceSlider));
	// The record's value is a fraction from 0 to 1, limited above because it may come from a file.
	// The cast drops the rest: 0.25 on a slider with maximum 10 gives 2.
	mySlider->SetValue(s32(f32(mySlider->myMaxValue) * slider));
	myContentBox->SetChecked(options->myShowContentFlag);
	myClanContentBox->SetChecked(options->myShowClanContentFlag);
	// Reads the master box itself, not its flag, so that box must be set first. The same goes for
	// myAnyBox and PrivApplyModeBoxes below.
	PrivApplyContentBoxes();
	myAnyBox->SetChecked(options->myAnyGameModeFlag);
	myDominationBox->SetChecked(options->myDominationFlag);
	myAssaultBox->SetChecked(options->myAssaultFlag);
	myTugOfWarBox->SetChecked(options->myTugOfWarFlag);
	PrivApplyModeBoxes();
	(void)myRankBalance->SetSelectedIndex(options->myRankBalance <= 2 ? s32(options->myRankBalance) : 1);
}

// With the master box off, the three dependent boxes are shown unticked and disabled while their
// flags in the record stay as they are. The ticks on screen then no longer mirror the record.
void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivApplyContentBoxes()
{
	const QVH_OnlineOptions* options = locOptions();
	if (!options)
		return;
	const bool masterFlag = myContentBox->IsChecked();
	myMyContentBox->SetChecked(masterFlag && options->myShowMyContentFlag);
	myFriendsContentBox->SetChecked(masterFlag && options->myShowFriendsContentFlag);
	myOthersContentBox->SetChecked(masterFlag && options->myShowOthersContentFlag);
	for (QG_CheckBox* box : {myMyContentBox, myFriendsContentBox, myOthersContentBox})
		locSetEnabled(box, masterFlag);
}

// Only enables or disables the mode boxes. Their ticks stay, so the earlier choice is there again
// once any mode is turned off.
void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivApplyModeBoxes()
{
	const bool anyFlag = myAnyBox->IsChecked();
	for (QG_CheckBox* box : {myDominationBox, myAssaultBox, myTugOfWarBox})
		locSetEnabled(box, !anyFlag);
}

void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivApplySelection()
{
	const u64 hash = PrivSelectedHash();
	// A hash of 0 counts as not disliked, so without a selection the deactivate button is the one
	// shown.
	const bool dislikedFlag = hash != 0 && PrivIsDisliked(hash);
	myActivateButton->SetState(dislikedFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	myDeactivateButton->SetState(dislikedFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	const TVNO_MapList* maps = myFrame.GetLocalMaps();
	const PLCO_MissionMetaInfo* map = maps ? maps->GetMap(myMapList->GetSelectedIndex()) : nullptr;
	if (map && map->GetOverviewMapFile() && map->GetOverviewMapFile()[0])
		(void)myMapPicture->SetImage(map->GetOverviewMapFile());
	else
		myMapPicture->ClearImage();
}

void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::PrivStoreControls()
{
	QVH_OnlineOptions* options = locOptions();
	if (!options)
		return;
	// The reverse of the step in Refresh: 30 on a slider with maximum 120 is stored as 0.25. A
	// maximum of 0 stores 0 instead of dividing by it.
	options->myPreferenceSlider = mySlider->myMaxValue > 0 ? f32(mySlider->GetValue()) / f32(mySlider->myMaxValue) : 0.0f;
	options->myShowContentFlag = myContentBox->IsChecked();
	options->myShowClanContentFlag = myClanContentBox->IsChecked();
	// The dependent boxes keep their flags while the master box is off.
	if (options->myShowContentFlag)
	{
		// Reading these boxes while the master is off would store false for all three, since
		// PrivApplyContentBoxes unticks them.
		options->myShowMyContentFlag = myMyContentBox->IsChecked();
		options->myShowFriendsContentFlag = myFriendsContentBox->IsChecked();
		options->myShowOthersContentFlag = myOthersContentBox->IsChecked();
	}
	options->myAnyGameModeFlag = myAnyBox->IsChecked();
	options->myDominationFlag = myDominationBox->IsChecked();
	options->myAssaultFlag = myAssaultBox->IsChecked();
	options->myTugOfWarFlag = myTugOfWarBox->IsChecked();
	// An index outside 0 to 2, such as -1 for no selection, leaves the stored value alone. Refresh
	// shows a stored value above 2 as entry 1.
	const s32 balance = myRankBalance->GetSelectedIndex();
	if (balance >= 0 && balance <= 2)
		options->myRankBalance = u8(balance);
}

bool TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	QVH_OnlineOptions* options = locOptions();
	if (!myInitialisedFlag || !options || !locChanged(anEvent))
		return true;
	if (locIs(anEvent, myMapList))
	{
		PrivApplySelection();
		return true;
	}
	if (locIs(anEvent, myDeactivateButton) || locIs(anEvent, myActivateButton))
	{
		const u64 hash = PrivSelectedHash();
		if (hash == 0)
			return true;
		QC_HybridArray<u64, 64>& disliked = options->myDislikedMaps;
		if (locIs(anEvent, myDeactivateButton))
		{
			// Keeps each hash in the list once, however often the button is pressed.
			if (!PrivIsDisliked(hash))
				(void)disliked.Add(hash);
		}
		else
		{
			// Later entries move up.
			s32 kept = 0;
			// Compacts in place; kept never runs ahead of index, so no entry is overwritten before
			// it is read. Removing 5 from 5, 9, 5, 7 leaves 9, 7 with kept at 2, and Truncate then
			// cuts the leftover tail.
			for (s32 index = 0; index < disliked.Count(); ++index)
				if (disliked[index] != hash)
					disliked[kept++] = disliked[index];
			disliked.Truncate(kept);
		}
		// Rebuilds the rows because the like text is part of the row, and swaps the two buttons
		// through PrivApplySelection.
		Refresh();
		(void)myFrame.SaveOptions();
		return true;
	}
	if (locIs(anEvent, myDefaultButton))
	{
		locAskReset(myFrame, this);
		return true;
	}
	if (locIs(anEvent, myContentBox) || locIs(anEvent, myAnyBox))
	{
		// The press itself reports before the box has turned. Going on then would store the old
		// tick.
		if (!locBoxTurned(anEvent, locIs(anEvent, myContentBox) ? myContentBox : myAnyBox))
			return true;
	}
	if (locIs(anEvent, myContentBox))
	{
		const bool flag = myContentBox->IsChecked();
		// A click on the master box overwrites all three dependent flags, so switching it off and
		// on again ends with all of them true. The clan flag is separate and stays. The flags must
		// be written before PrivApplyContentBoxes, which reads them from the record.
		options->myShowContentFlag = flag;
		options->myShowMyContentFlag = flag;
		options->myShowFriendsContentFlag = flag;
		options->myShowOthersContentFlag = flag;
		PrivApplyContentBoxes();
		(void)myFrame.SaveOptions();
		myFrame.SendCommunicationOptions();
		return true;
	}
	if (locIs(anEvent, myAnyBox))
	{
		PrivApplyModeBoxes();
		// Only this flag changes; the three mode flags keep their values in the record.
		options->myAnyGameModeFlag = myAnyBox->IsChecked();
		(void)myFrame.SaveOptions();
		return true;
	}
	const bool knownFlag = locIs(anEvent, mySlider) || locIs(anEvent, myRankBalance) || locBoxTurned(anEvent, myClanContentBox)
		|| locBoxTurned(anEvent, myMyContentBox) || locBoxTurned(anEvent, myFriendsContentBox)
		|| locBoxTurned(anEvent, myOthersContentBox) || locBoxTurned(anEvent, myDominationBox)
		|| locBoxTurned(anEvent, myAssaultBox) || locBoxTurned(anEvent, myTugOfWarBox);
	if (!knownFlag)
		return true;
	// Runs for each control handled here, the slider included. Unticking the last mode, say
	// assault with the other two off, ticks all four boxes, so a search is never stored with no
	// mode at all.
	if (!myDominationBox->IsChecked() && !myAssaultBox->IsChecked() && !myTugOfWarBox->IsChecked())
	{
		// No mode left: any mode.
		for (QG_CheckBox* box : {myAnyBox, myDominationBox, myAssaultBox, myTugOfWarBox})
			box->SetChecked(true);
		// Any mode is ticked now, so the mode boxes have to be disabled to match.
		PrivApplyModeBoxes();
	}
	// Reads the widgets, so it must follow the correction above, or the record would keep three
	// false modes.
	PrivStoreControls();
	(void)myFrame.SaveOptions();
	myFrame.SendCommunicationOptions();
	return true;
}

void TVNVORN_OptionsScreenHandler::GeneralOptionsHandler::OnQuestionResponse(s32 aKind)
{
	QVH_OnlineOptions* options = locOptions();
	if (aKind != TVNVORN_GenericQuestion::KIND_YES || !options)
		return;
	// The record is reset first, since saving, sending and Refresh all take their values from it.
	options->ResetGeneralDefaults();
	(void)myFrame.SaveOptions();
	myFrame.SendCommunicationOptions();
	Refresh();
	// The answer comes some time after the question, so the GUI is restarted only if it is still
	// active.
	if (myManager && myManager->FindActiveGui(myGuiId))
	{
		(void)myManager->DeactivateGui(myGuiId);
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	}
}

// --- the messaging tab -----------------------------------------------------------

TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::MessagingOptionsHandler(
	QG_Manager* aManager, TVNVORN_OptionsScreenHandler& aFrame)
	: QG_Handler(aManager, locMessagingGui)
	, myFrame(aFrame)
{
}

bool TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::Activate()
{
	if (!myGui)
		return false;
	// Each name's position is the BOX_ value used to index myBoxes, so this list and the
	// enumeration must change together.
	const char* const names[BOX_COUNT] = {"myCheckBox_FriendsIM", "myCheckBox_ClanmembersIM", "myCheckBox_AcquaintanceIM",
		"myCheckBox_EveryoneIM", "myCheckBox_IMsettings_InGame", "myCheckBox_IMsettings_InGame01",
		"myCheckBox_IMsettings_Email", "myCheckBox_GroupInvites", "myCheckBox_ClanInvites"};
	for (u32 box = 0; box < BOX_COUNT; ++box)
		if (!locFind(myGui, names[box], myBoxes[box]))
			return false;
	// Looked up last on purpose of order: HandleEvent takes a non-null myDefaultButton as the sign
	// that the boxes were found as well.
	if (!locFind(myGui, "myButton_Default", myDefaultButton))
		return false;
	PrivApply();
	myBoxes[BOX_IN_GAME_HIDDEN]->SetState(QG_Widget::STATE_HIDDEN);
	return true;
}

void TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::PrivApply()
{
	const QVH_OnlineOptions* options = locOptions();
	// One box stands for all here; before the first successful lookup there is nothing to fill.
	if (!options || !myBoxes[0])
		return;
	// Just the value 1 counts as on. Any other number shows as unticked and is written back as 0
	// by the next PrivStore.
	myBoxes[BOX_FRIENDS]->SetChecked(options->myMessagesFromFriends == 1);
	myBoxes[BOX_CLAN_MEMBERS]->SetChecked(options->myMessagesFromClanMembers == 1);
	myBoxes[BOX_ACQUAINTANCES]->SetChecked(options->myMessagesFromAcquaintances == 1);
	myBoxes[BOX_EVERYONE]->SetChecked(options->myMessagesFromEveryone == 1);
	myBoxes[BOX_IN_GAME_HIDDEN]->SetChecked(options->myMessagesWhilePlaying == 1);
	// Both in-game boxes show the same flag. PrivStore reads this one, as the other is hidden by
	// Activate and the user cannot turn it.
	myBoxes[BOX_IN_GAME]->SetChecked(options->myMessagesWhilePlaying == 1);
	myBoxes[BOX_EMAIL]->SetChecked(options->myMessagesByEmail == 1);
	myBoxes[BOX_GROUP_INVITES]->SetChecked(options->myGroupInvitesFromFriendsOnly == 1);
	myBoxes[BOX_CLAN_INVITES]->SetChecked(options->myClanInvitesFromFriendsOnly == 1);
}

void TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::PrivStore()
{
	QVH_OnlineOptions* options = locOptions();
	if (!options)
		return;
	// Dereferences the box unchecked, so PrivStore may run only after Activate has found them all.
	auto value = [this](u32 aBox) { return myBoxes[aBox]->IsChecked() ? 1u : 0u; };
	options->myMessagesFromFriends = value(BOX_FRIENDS);
	options->myMessagesFromClanMembers = value(BOX_CLAN_MEMBERS);
	options->myMessagesFromAcquaintances = value(BOX_ACQUAINTANCES);
	options->myMessagesFromEveryone = value(BOX_EVERYONE);
	options->myMessagesWhilePlaying = value(BOX_IN_GAME);
	options->myMessagesByEmail = value(BOX_EMAIL);
	// Each invitation box sets the flag it is named for.
	options->myGroupInvitesFromFriendsOnly = value(BOX_GROUP_INVITES);
	options->myClanInvitesFromFriendsOnly = value(BOX_CLAN_INVITES);
}

bool TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myDefaultButton || !locChanged(anEvent))
		return true;
	if (locIs(anEvent, myDefaultButton))
	{
		locAskReset(myFrame, this);
		return true;
	}
	bool boxFlag = false;
	// Which box turned does not matter, because PrivStore writes all the flags again. The press
	// before the turn is left out, as in the general tab.
	for (QG_CheckBox* box : myBoxes)
		boxFlag = boxFlag || locBoxTurned(anEvent, box);
	if (!boxFlag)
		return true;
	PrivStore();
	(void)myFrame.SaveOptions();
	myFrame.SendCommunicationOptions();
	return true;
}

void TVNVORN_OptionsScreenHandler::MessagingOptionsHandler::OnQuestionResponse(s32 aKind)
{
	QVH_OnlineOptions* options = locOptions();
	if (aKind != TVNVORN_GenericQuestion::KIND_YES || !options)
		return;
	options->ResetMessagingDefaults();
	// Must follow the reset, since it copies the record into the boxes. Without it the next click
	// would store the old ticks over the defaults.
	PrivApply();
	(void)myFrame.SaveOptions();
	myFrame.SendCommunicationOptions();
}
