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
	if (settings && settings->myStartListener == this)
		settings->myStartListener = PL_CreateMPScreenHandler::GetInstance();
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_CreateGameScreenHandler::Hide(bool aHideFlag)
{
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
			for (s32 index = 0; index < gui->GetWidgetCount(); ++index)
				if (QG_Widget* widget = gui->GetWidgetAt(index); widget && myManager->IsFocusWidget(widget))
					myManager->DropFocus(widget);
		if (myManager->FindActiveGui(guiId))
			(void)myManager->DeactivateGui(guiId);
		return;
	}
	settings->myStartListener = this;
	(void)myManager->ActivateGui(guiId, QG_Event::NoGuiId());
	// The front end's file is loaded before the online screens': the page
	// goes over the online frame, or the frame's background takes its
	// pointer and hides it.
	(void)myManager->RaiseGui(guiId);
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->Hide(false);
}

void TVNVORN_CreateGameScreenHandler::DoStartGame()
{
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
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
	const QVH_Profile* profile = session && session->IsLoggedIn() ? &session->GetProfile() : nullptr;
	host.myFlag = false;
	host.myCounters[0] = profile ? s32(profile->myProfileId) : 0;
	host.myFlags[0] = true;
	host.myCommunicationPort = locResponderPort();
	host.myCounters[1] = host.myCounters[2] = host.myCounters[3] = 0;
	char address[64] = {};
	host.myFlags[1] = QC_CommandLine::GetStringValue("privateip", address, sizeof(address)) && address[0];
	myPrivateAddress = host.myFlags[1] ? address : "";
	myPlaySettings->myPeerId = host.myFlags[1] ? u32(host.myCounters[0]) : 0;
	host.myCounters[4] = profile ? s32(profile->myClanId) : 0;
	host.myCounters[5] = profile ? s32(profile->myRank) : 0;
	host.myCounters[6] = profile ? s32(profile->myClanRank) : 0;
	myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE;
	if (session)
	{
		session->SetStartJoinPending();
		session->ShowConnecting("myConnect.Connecting");
	}
}
