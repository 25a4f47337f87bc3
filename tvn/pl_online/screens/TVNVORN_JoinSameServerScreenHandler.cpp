/*
 * Finds one server, shows it and hands it to the session to join. FindServer and FindServerByName
 * open the window, reset the view and start the lookup; Update then polls the lookup, first until
 * a server is found or the deadline passes, afterwards to refresh what is shown. mySearchingFlag
 * stays set through both phases and myFoundFlag tells them apart. The window must be open before a
 * search starts, because activating it stops the lookup and clears both flags.
 */
#include "TVNVORN_JoinSameServerScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_LastClanMatch.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ServerListScreenHandler.h"
#include "TVNVORN_ServerLookup.h"
#include "TVNVORN_Template.h"

#include <cstdio>
#include <string>

std::u16string TVNVORN_JoinSameServerScreenHandler::ourTemplates[LABEL_COUNT];
TVNVORN_JoinSameServerScreenHandler* TVNVORN_JoinSameServerScreenHandler::ourInstance = nullptr;

namespace
{
	const char* const locJoinSameGui = "VornholdJoinSameServer_WIP";
	// In the order of the screen's labels.
	const char* const locJoinSameLabels[] = {"myText_Servername", "myText_Ping", "myText_NumPlayers", "myText_Gametime",
		"myText_Password", "myText_Ranked", "myText_Map"};

	bool locJoinSamePressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locJoinSameNumber(u32 aValue)
	{
		const std::string text = std::to_string(aValue);
		return std::u16string(text.begin(), text.end());
	}
} // namespace

TVNVORN_JoinSameServerScreenHandler::TVNVORN_JoinSameServerScreenHandler(QG_Manager* aManager, const Ice* aTexts)
	: QG_Handler(aManager, locJoinSameGui)
	, myTexts(aTexts)
	, myLookup(std::make_unique<TVNVORN_ServerLookup>())
{
	ourInstance = this;
}

TVNVORN_JoinSameServerScreenHandler::~TVNVORN_JoinSameServerScreenHandler()
{
	QC_Image::Delete(myMapPicture);
	// A screen made after this one has taken over ourInstance and must keep it.
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_JoinSameServerScreenHandler::PrivText(const char* aKey) const
{
	// A missing text becomes an empty string, since callers build strings from the result and a
	// null pointer would be undefined behaviour there.
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_JoinSameServerScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myStatusLabel = myGui->GetWidget<QG_TextLabel>("myText_Status", false);
	bool foundFlag = myStatusLabel != nullptr;
	// Each lookup runs only when the one before succeeded, down to the Cancel button, so a
	// non-null myCancelButton means that every widget was found.
	for (u32 label = 0; label < LABEL_COUNT && foundFlag; ++label)
	{
		myLabels[label] = myGui->GetWidget<QG_TextLabel>(locJoinSameLabels[label], false);
		foundFlag = myLabels[label] != nullptr;
	}
	myMapPlate = foundFlag ? myGui->GetBaseWidget("myPlate_MapGfx", false) : nullptr;
	myJoinButton = myMapPlate ? myGui->GetWidget<QG_Button>("myButton_Join", false) : nullptr;
	myCancelButton = myJoinButton ? myGui->GetWidget<QG_Button>("myButton_Cancel", false) : nullptr;
	if (!myCancelButton)
	{
		QC_LOG("could not load gui");
		return false;
	}
	// Read only while nothing is saved: PrivFillView overwrites the labels, and their later texts
	// no longer hold the placeholders. The templates are static, so they outlast the screen, and
	// the ping text stands for the whole set.
	if (ourTemplates[LABEL_PING].empty())
		for (u32 label = 0; label < LABEL_COUNT; ++label)
			ourTemplates[label] = myLabels[label]->GetText() ? myLabels[label]->GetText() : u"";
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_JoinSameServerScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	myLookup->Stop();
	mySearchingFlag = false;
	myFoundFlag = false;
	PrivShowView(false);
	myCancelButton->SetState(QG_Widget::STATE_NORMAL);
	myStatus.clear();
	myStatusLabel->SetText(u"");
	return true;
}

bool TVNVORN_JoinSameServerScreenHandler::Deactivate()
{
	myLookup->Stop();
	mySearchingFlag = false;
	// The reservation belongs to one search; PrivJoin therefore copies it before closing the
	// window.
	myReservation = 0;
	myNextRefresh = 0;
	PrivDropMapPicture();
	return true;
}

bool TVNVORN_JoinSameServerScreenHandler::IsSearching() const
{
	return mySearchingFlag && !myFoundFlag;
}

bool TVNVORN_JoinSameServerScreenHandler::IsFound() const
{
	return myFoundFlag;
}

void TVNVORN_JoinSameServerScreenHandler::PrivShowView(bool aShownFlag)
{
	const s32 state = aShownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN;
	for (QG_TextLabel* label : myLabels)
		label->SetState(state);
	myJoinButton->SetState(state);
	myMapPlate->SetState(aShownFlag && myMapPicture ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
}

void TVNVORN_JoinSameServerScreenHandler::PrivDropMapPicture()
{
	// The plate lets go of the image before the picture is deleted; the null afterwards keeps a
	// second drop or the destructor from deleting it again.
	if (myMapPlate)
		myMapPlate->ClearImage();
	QC_Image::Delete(myMapPicture);
	myMapPicture = nullptr;
}

void TVNVORN_JoinSameServerScreenHandler::PrivShowMapPicture()
{
	PrivDropMapPicture();
	const QVH_IServerTrackerListener::ServerInfo& server = *myLookup->GetFound();
	const std::vector<u8>& radar = myLookup->GetRadar();
	// No local map name means no picture, and the plate is hidden below. An answer without radar
	// bytes still asks for the map picture, with null and length 0.
	if (!TVNVORN_ServerListScreenHandler::GetLocalMapName(server.myMapHash))
		QC_LOG("Mission is null!");
	else if ((myMapPicture = TVNVORN_ServerListScreenHandler::CreateGameRadar(server.myMapHash,
				  radar.empty() ? nullptr : radar.data(), u32(radar.size()))))
		(void)myMapPlate->SetImageFromMemory("JS_GAMERADAR", myMapPicture);
	myMapPlate->SetState(myMapPicture ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
}

void TVNVORN_JoinSameServerScreenHandler::PrivSetStatus(const char* aKey)
{
	myStatus = PrivText(aKey);
	myStatusLabel->SetText(myStatus.c_str());
}

bool TVNVORN_JoinSameServerScreenHandler::PrivOpen()
{
	// An open window is reused without another Activate, which is why PrivStartSearch resets the
	// view itself. The return value also stops a search in a window whose widgets were not found.
	if (!myManager->FindActiveGui(GetGuiId()) && !myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId()))
		return false;
	return myInitialisedFlag;
}

void TVNVORN_JoinSameServerScreenHandler::PrivStartSearch()
{
	mySearchingFlag = true;
	myFoundFlag = false;
	// Started at 100000 ms, the search gives up at 115000 ms. A zero myNextRefresh means that no
	// refresh is due.
	myDeadline = QVH_Clock::Get().GetMilliseconds() + SEARCH_MS;
	myNextRefresh = 0;
	PrivDropMapPicture();
	PrivShowView(false);
	PrivSetStatus("myGames.JoinSame_Searching");
}

void TVNVORN_JoinSameServerScreenHandler::FindServer(u32 aServerId, u32 aReservation)
{
	if (!PrivOpen())
		return;
	QC_LOG("Looking for server %u", unsigned(aServerId));
	myReservation = aReservation;
	myByNameFlag = false;
	PrivStartSearch();
	(void)myLookup->FindById(aServerId);
}

void TVNVORN_JoinSameServerScreenHandler::FindServerByName(const char16_t* aName)
{
	if (!PrivOpen())
		return;
	// A reservation left from an earlier search by id must not go with this join.
	myReservation = 0;
	myByNameFlag = true;
	PrivStartSearch();
	(void)myLookup->FindByName(aName);
}

void TVNVORN_JoinSameServerScreenHandler::PrivOnFound()
{
	const QVH_IServerTrackerListener::ServerInfo& server = *myLookup->GetFound();
	// A server of this player's recent clan match is joined at once with
	// the match's password.
	u32 serverId = 0;
	u32 password = 0;
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	// Needs the own profile, a stored clan match for that profile and clan, and the same server
	// id; otherwise the server is shown and waits for the Join button.
	if (own
		&& TVNVORN_LastClanMatch::ReadFor(own->myProfileId, own->myClanId, u64(QVH_Clock::Get().GetSeconds()), serverId,
			password)
		&& serverId == server.myServerId)
	{
		QC_LOG("Server %u is the last clan match's: joining it", unsigned(serverId));
		// A u32 has at most 10 digits, so 16 bytes hold it with the terminator.
		char text[16];
		std::snprintf(text, sizeof(text), "%u", unsigned(password));
		myReservation = 0;
		PrivJoin(text);
		return;
	}
	myFoundFlag = true;
	QC_LOG("got server with map %llu", static_cast<unsigned long long>(server.myMapHash));
	// The answer shown now counts as seen, so Update reacts only to later ones.
	mySeenAnswers = myLookup->GetAnswerCount();
	PrivShowMapPicture();
	PrivFillView();
	myNextRefresh = QVH_Clock::Get().GetMilliseconds() + REFRESH_MS;
	PrivPing();
}

void TVNVORN_JoinSameServerScreenHandler::PrivPing()
{
	const QVH_IServerTrackerListener::ServerInfo& server = *myLookup->GetFound();
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (tracker && server.myCommunicationPort != 0)
		tracker->AddPinger(server.myAddress, server.myCommunicationPort, true);
}

void TVNVORN_JoinSameServerScreenHandler::PrivFillView()
{
	const QVH_IServerTrackerListener::ServerInfo& server = *myLookup->GetFound();
	PrivSetStatus(myByNameFlag ? "myGames.JoinLast_Found" : "myGames.JoinSame_Found");
	const char16_t* yes = PrivText("GenericStrings.yes");
	const char16_t* no = PrivText("GenericStrings.no");
	const char16_t* map = QVH_ServerTracker::GetMapName(server.myMapHash);
	const std::u16string mapName = TVNVORN_PlayerText::Plain(map ? map : u"???");
	myLabels[LABEL_SERVER_NAME]->SetText(
		TVNVORN_PlayerText::Plain(server.myServerName.GetText()).c_str());
	// Each fill starts from the saved template, so the placeholders are there every time. The
	// temporary strings live until the end of the whole statement, so their c_str pointers hold
	// while the template is filled.
	myLabels[LABEL_PING]->SetText(
		TVNVORN_FillTemplate(ourTemplates[LABEL_PING].c_str(), {{u"__CURRENTPING__", locJoinSameNumber(server.myPing).c_str()}})
			.c_str());
	myLabels[LABEL_PLAYERS]->SetText(TVNVORN_FillTemplate(ourTemplates[LABEL_PLAYERS].c_str(),
		{{u"__NUMPLAYERS__", locJoinSameNumber(server.myPlayerCount).c_str()},
			{u"__MAXPLAYERS__", locJoinSameNumber(server.myMaxPlayers).c_str()}})
			.c_str());
	const f32 gameTime = myLookup->GetGameTime();
	// A negative game time leaves the label empty and is not cast, since a float of -1 or less has
	// no defined conversion to u32. 754.6 becomes 754 seconds, shown as 12 minutes and 34 seconds.
	const u32 seconds = gameTime >= 0.0f ? u32(gameTime) : 0;
	myLabels[LABEL_GAME_TIME]->SetText(gameTime < 0.0f ? u""
		: TVNVORN_FillTemplate(ourTemplates[LABEL_GAME_TIME].c_str(),
			{{u"__NUMMINUTES__", locJoinSameNumber(seconds / 60).c_str()}, {u"__NUMSECONDS__", locJoinSameNumber(seconds % 60).c_str()}})
			.c_str());
	using Info = QVH_IServerTrackerListener::ServerInfo;
	myLabels[LABEL_PASSWORD]->SetText(TVNVORN_FillTemplate(ourTemplates[LABEL_PASSWORD].c_str(),
		{{u"__YESNO__", server.HasFlag(Info::FLAG_PASSWORD) ? yes : no}})
			.c_str());
	myLabels[LABEL_RANKED]->SetText(TVNVORN_FillTemplate(ourTemplates[LABEL_RANKED].c_str(),
		{{u"__YESNO__", server.HasFlag(Info::FLAG_RANKED) ? yes : no}})
			.c_str());
	myLabels[LABEL_MAP]->SetText(
		TVNVORN_FillTemplate(ourTemplates[LABEL_MAP].c_str(), {{u"__CURRENTMAP__", mapName.c_str()}}).c_str());
	PrivShowView(true);
}

void TVNVORN_JoinSameServerScreenHandler::PrivJoin(const char* aPassword)
{
	const QVH_IServerTrackerListener::ServerInfo* found = myLookup->GetFound();
	if (!found)
		return;
	// Server and reservation are copied before PrivClose: it stops the lookup that found points
	// into, and Deactivate zeroes myReservation.
	const QVH_IServerTrackerListener::ServerInfo server = *found;
	const u32 reservation = myReservation;
	PrivClose();
	if (PLVORN_Client* session = PLVORN_Client::GetInstance())
		(void)session->JoinServerAt(TVNVORN_ServerLookup::GetAddressText(server).c_str(), server.myGamePort, reservation,
			aPassword);
}

void TVNVORN_JoinSameServerScreenHandler::PrivClose()
{
	myLookup->Stop();
	mySearchingFlag = false;
	myFoundFlag = false;
	if (myManager->FindActiveGui(GetGuiId()))
		(void)myManager->DeactivateGui(GetGuiId());
}

bool TVNVORN_JoinSameServerScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitialisedFlag)
		return true;
	if (locJoinSamePressed(anEvent, myJoinButton) && myFoundFlag)
		PrivJoin("");
	else if (locJoinSamePressed(anEvent, myCancelButton))
		PrivClose();
	return true;
}

bool TVNVORN_JoinSameServerScreenHandler::Update()
{
	if (!myInitialisedFlag || !mySearchingFlag || !myManager->FindActiveGui(GetGuiId()))
		return true;
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (!myFoundFlag)
	{
		// The lookup is asked before the deadline, so a server found just as time runs out still
		// counts. PrivOnFound may close the window at once.
		if (myLookup->GetFound())
			PrivOnFound();
		else if (!QVH_Clock::IsEarlier(now, myDeadline))
		{
			QC_LOG("No answer for the server searched: giving up");
			myLookup->Stop();
			mySearchingFlag = false;
			PrivSetStatus("myGames.JoinSame_Error");
		}
		return true;
	}
	if (myLookup->GetAnswerCount() != mySeenAnswers)
	{
		// A new answer: the view and the radar afresh, the next refresh
		// 5 s from now.
		mySeenAnswers = myLookup->GetAnswerCount();
		PrivShowMapPicture();
		PrivFillView();
		// An answer seen at 20000 ms moves the next refresh to 25000 ms, so frequent answers hold
		// off the timed ping.
		myNextRefresh = now + REFRESH_MS;
	}
	else if (myNextRefresh != 0 && !QVH_Clock::IsEarlier(now, myNextRefresh))
	{
		// No new answer in time: the view is filled from what the lookup holds and the server is
		// pinged again. Counting from now means a late call brings one refresh, not several in a
		// row.
		PrivFillView();
		myNextRefresh = now + REFRESH_MS;
		PrivPing();
	}
	return true;
}
