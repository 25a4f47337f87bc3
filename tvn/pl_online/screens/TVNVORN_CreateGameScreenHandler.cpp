/*
 * Shows the front end's server settings screen as a page of the online menu and prepares an online
 * game when the player starts one. Hide(false) makes this object the screen's start listener,
 * activates its GUI and moves the widgets to the online layout, remembering where they were;
 * Hide(true) puts them back and deactivates the GUI. The screen's start then arrives in
 * DoStartGame, which fills the shared play settings and marks the session as waiting to join. The
 * GUI belongs to the front end, so the saved rectangles in myFrontEndPlaces must be restored
 * before this object goes.
 */
#include "TVNVORN_CreateGameScreenHandler.h"

#include "PLVORN_Client.h"
#include "PL_CreateMPScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_TrackableServer.h"
#include "TVNO_GameSetup.h"

namespace
{
	// The server settings screen the page shows (null before the front end
	// made it).
	PL_CreateMPScreenHandler::ServerSettingsScreenHandler* locSettingsScreen()
	{
		PL_CreateMPScreenHandler* screen = PL_CreateMPScreenHandler::GetInstance();
		return screen ? &screen->myServerSettings : nullptr;
	}

	// The port the ping responder answers on: it is started here (the hosted
	// game's registration takes the same one); 22993 when it bound none.
	u16 locResponderPort()
	{
		// Created on demand, because the port is needed before a hosted game has registered
		// anything.
		if (!QVH_TrackableServer::GetInstance())
			(void)QVH_TrackableServer::Create();
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		if (!registration)
			return TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT;
		registration->StartPingHandler();
		const u16 port = registration->GetPingPort();
		return port ? port : TVNVORN_CreateGameScreenHandler::DEFAULT_COMMUNICATION_PORT;
	}
}

TVNVORN_CreateGameScreenHandler::TVNVORN_CreateGameScreenHandler(QG_Manager* aManager, TVNO_GameSetup* aPlaySettings)
	: myManager(aManager)
	, myPlaySettings(aPlaySettings)
{
	ourInstance = this;
}

TVNVORN_CreateGameScreenHandler::~TVNVORN_CreateGameScreenHandler()
{
	PL_CreateMPScreenHandler::ServerSettingsScreenHandler* settings = locSettingsScreen();
	// The start listener goes back to the front end's own screen only if it is still this object,
	// so a listener set by someone else since then is kept. Without this the settings screen would
	// hold a dangling pointer.
	if (settings && settings->myStartListener == this)
		settings->myStartListener = PL_CreateMPScreenHandler::GetInstance();
	// Has an effect only when the page is destroyed while shown; Hide(true) has already emptied
	// the saved places otherwise.
	if (QG_Gui* gui = settings && myManager ? myManager->GetGuiById(settings->GetGuiId()) : nullptr)
		PlaceBack(*gui, myFrontEndPlaces);
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_CreateGameScreenHandler::Hide(bool aHideFlag)
{
	// Repeated calls must stop here: a second Hide(false) would run PlaceOnline on widgets already
	// moved and save the online rectangles as the front end's, losing the originals.
	if (aHideFlag == myHiddenFlag)
		return;
	myHiddenFlag = aHideFlag;
	PL_CreateMPScreenHandler::ServerSettingsScreenHandler* settings = locSettingsScreen();
	if (!settings || !myManager)
		return;
	const s32 guiId = settings->GetGuiId();
	if (aHideFlag)
	{
		if (QG_Gui* gui = myManager->GetGuiById(guiId))
		{
			// Focus may be on any widget of the GUI, so all of them are checked before it goes
			// inactive.
			for (s32 index = 0; index < gui->GetWidgetCount(); ++index)
				if (QG_Widget* widget = gui->GetWidgetAt(index); widget && myManager->IsFocusWidget(widget))
					myManager->DropFocus(widget);
			PlaceBack(*gui, myFrontEndPlaces);
			// Emptied so that the destructor does not move the widgets again after the front end
			// may have changed them.
			myFrontEndPlaces.clear();
		}
		if (myManager->FindActiveGui(guiId))
			(void)myManager->DeactivateGui(guiId);
		return;
	}
	settings->myStartListener = this;
	(void)myManager->ActivateGui(guiId, QG_Event::NoGuiId());
	if (QG_Gui* gui = myManager->GetGuiById(guiId))
		PlaceOnline(*gui, myFrontEndPlaces);
	// The front end's file is loaded before the online screens': the page
	// goes over the online frame, or the frame's background takes its
	// pointer and hides it.
	(void)myManager->RaiseGui(guiId);
	// The contacts panel lies in the page's corner, over its back plate.
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
	{
		contacts->Hide(false);
		if (myManager->FindActiveGui(contacts->GetGuiId()))
			(void)myManager->RaiseGui(contacts->GetGuiId());
	}
}

// Entries are x, y, width and height. Only the back plate may run under the contacts panel: the
// map plate and the create button both end at x 630 + 130 = 760, short of 772, while the selected
// maps list reaches x 900 but ends at y 344 + 150 = 494, above 516. Check both limits when moving
// an entry.
const std::vector<TVNVORN_CreateGameScreenHandler::Place>& TVNVORN_CreateGameScreenHandler::GetOnlinePlaces()
{
	// The menu's page area is x 228 to 1008, y 144 to 700; the contacts
	// panel takes its corner from x 772, y 516 (data/gui/online_menu.zadiv,
	// online_contacts.zadiv).
	static const std::vector<Place> places = {
		{"myPlate_Back", 228, 144, 780, 556},
		{"myLabel_ServerName", 240, 156, 160, 24},
		{"myTextInput", 410, 154, 300, 26},
		{"myLabel_Password", 240, 188, 160, 24},
		{"myTextInput_Password", 410, 186, 300, 26},
		{"myLabel_MaxPlayers", 240, 220, 160, 24},
		{"myCombo_MaxPlayers", 410, 218, 120, 26},
		{"myCheckBox_FPMMode", 560, 220, 22, 22},
		{"myLabel_FPMMode", 590, 220, 120, 24},
		{"myLabel_RoundTime", 240, 252, 160, 24},
		{"myCombo_RoundTime", 410, 250, 160, 26},
		{"myLabel_AutoEven", 240, 284, 160, 24},
		{"myCombo_AutoEven", 410, 282, 120, 26},
		{"myButton_AddBots", 760, 154, 190, 30},
		{"myText_BotsAdded", 760, 190, 190, 24},
		{"myCheckBox_RandomMaps", 760, 220, 22, 22},
		{"myLabel_RandomMaps", 790, 220, 160, 24},
		{"myLabel_AvailableMaps", 240, 318, 200, 24},
		{"myTextList_AvailableMaps", 240, 344, 260, 150},
		{"myLabel_SelectedMaps", 640, 318, 200, 24},
		{"myTextList_SelectedMaps", 640, 344, 260, 150},
		{"myButton_AddMap", 520, 344, 100, 28},
		{"myButton_RemoveMap", 520, 374, 100, 28},
		{"myButton_MoveUp", 520, 404, 100, 28},
		{"myButton_MoveDown", 520, 434, 100, 28},
		{"myButton_ClearAll", 520, 464, 100, 28},
		{"myText_MapName", 240, 510, 380, 22},
		{"myText_MapGameMode", 240, 532, 380, 22},
		{"myText_MapMatchLength", 240, 554, 380, 22},
		{"myTextList_MapInfoText", 240, 580, 380, 112},
		{"myPlate_Map", 630, 510, 130, 130},
		{"myButton_CreateServer", 630, 652, 130, 40},
	};
	return places;
}

void TVNVORN_CreateGameScreenHandler::PlaceOnline(QG_Gui& aGui, std::vector<Kept>& aKeptOut)
{
	aKeptOut.clear();
	for (const Place& place : GetOnlinePlaces())
	{
		// A name the GUI does not have is skipped and gets no saved entry, so PlaceBack later
		// touches only widgets that were really moved.
		QG_Widget* widget = aGui.GetBaseWidget(place.myName, false);
		if (!widget)
			continue;
		// The rectangle has to be saved before the next two calls overwrite it. The id is kept
		// instead of the pointer, so PlaceBack looks the widget up afresh.
		aKeptOut.push_back({widget->GetId(), {widget->myX, widget->myY, widget->myWidth, widget->myHeight}});
		widget->SetPosition(place.myX, place.myY);
		widget->SetSize(place.myWidth, place.myHeight);
		widget->UpdateLayout();
	}
}

void TVNVORN_CreateGameScreenHandler::PlaceBack(QG_Gui& aGui, const std::vector<Kept>& aKept)
{
	for (const Kept& kept : aKept)
		if (QG_Widget* widget = aGui.GetBaseWidgetById(kept.myId, true))
		{
			widget->SetPositionRaw(kept.myRect[0], kept.myRect[1]);
			widget->SetSizeRaw(kept.myRect[2], kept.myRect[3]);
			widget->UpdateLayout();
		}
}

void TVNVORN_CreateGameScreenHandler::DoStartGame()
{
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// A player in a gang cannot host. The refusal comes before any setting is written, so the play
	// settings stay as they were; without a messaging object the check is passed over.
	if (messaging && messaging->HasGangMembers())
	{
		if (session)
		{
			session->HideConnecting();
			session->ShowMessage("myGangStrings.InfoCannotCreateServer", 19);
		}
		return;
	}
	if (!myPlaySettings)
	{
		QC_LOG("Create game: no play settings, the game is not started");
		return;
	}
	TVNO_GameSetup::HostSettings& host = myPlaySettings->myHostSettings;
	// Without a logged-in session the profile is null, and the ids and ranks below are written as
	// 0, so no values from an earlier game remain.
	const QVH_Profile* profile = session && session->IsLoggedIn() ? &session->GetProfile() : nullptr;
	host.myFlag = false;
	host.myCounters[0] = profile ? s32(profile->myProfileId) : 0;
	host.myFlags[0] = true;
	// This call also starts the ping responder, which is why it comes after the refusals above.
	host.myCommunicationPort = locResponderPort();
	host.myCounters[1] = host.myCounters[2] = host.myCounters[3] = 0;
	char address[64] = {};
	// True only when the command line has "privateip" with a non-empty value. The peer id depends
	// on it: with profile id 1234 it becomes 1234 when the address is given and 0 when it is not.
	host.myFlags[1] = QC_CommandLine::GetStringValue("privateip", address, sizeof(address)) && address[0];
	myPrivateAddress = host.myFlags[1] ? address : "";
	myPlaySettings->myPeerId = host.myFlags[1] ? u32(host.myCounters[0]) : 0;
	host.myCounters[4] = profile ? s32(profile->myClanId) : 0;
	host.myCounters[5] = profile ? s32(profile->myRank) : 0;
	host.myCounters[6] = profile ? s32(profile->myClanRank) : 0;
	myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE;
	if (session)
	{
		// Nothing is hosted in this method itself; it leaves the filled settings and the pending
		// mark behind, and shows the connecting message meanwhile.
		session->SetStartJoinPending();
		session->ShowConnecting("myConnect.Connecting");
	}
}
