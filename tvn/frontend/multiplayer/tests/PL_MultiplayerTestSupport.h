// The multiplayer screens on the demo data: the front-end tests' fixture
// (the demo data as the working folder, the compiled front-end GUIs on a
// GUI manager, the game text, the data directory, a navigator, an error
// list and play settings), with the roles, the hostable maps (the harbor and
// the cove), bot options, a screen switch and a context of the multiplayer
// screens, and the frame clock at 0. Helpers send the screens the events the
// GUI sends and announce hosts to a browser over loopback.
#pragma once

#include "PL_FrontEndTestSupport.h"

#include "PL_ScreenSwitch.h"

#include "PLCO_MissionMetaInfo.h"
#include "PLR_GameFinder.h"
#include "PLR_GameFinderServer.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Event.h"
#include "QG_Handler.h"
#include "QG_TextLabel.h"
#include "QN_TestSupport.h"
#include "QN_WriteMessage.h"
#include "TVNO_BotOptions.h"
#include "TVNO_MapList.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

class PL_MultiplayerTest : public PL_FrontEndTest
{
public:
	static std::string Utf8(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText ? aText : u"");
		return text.GetText() ? text.GetText() : "";
	}

protected:
	void SetUp() override
	{
		PL_FrontEndTest::SetUp();
		if (HasFatalFailure())
			return;
		ZadivToIce::Install();
		QI_Time::ourCurrentTime = 0.0f;
		// The pictures the screens show, by name.
		myDrawer.myTextures = {"icons/role_armor.tga", "icons/role_infantry.tga", "icons/role_support.tga",
			"icons/role_air.tga", "maps/harbor/overview.dds"};
		ASSERT_TRUE(TVNO_RoleManager::Create(myRoot)) << myLog.Joined();
		ASSERT_NE(myMaps.FindOrAddMap("maps/harbor/harbor.ice"), nullptr) << myLog.Joined();
		ASSERT_NE(myMaps.FindOrAddMap("maps/cove/cove.ice"), nullptr) << myLog.Joined();
		mySwitch = std::make_unique<PL_ScreenSwitch>(myManager.get());
		myContext.myManager = myManager.get();
		myContext.myNavigator = &myNavigator;
		myContext.myGameText = myGameText;
		myContext.myRoot = myRoot;
		myContext.myErrors = &myErrors;
		myContext.myPlaySettings = &mySettings;
		myContext.mySwitch = mySwitch.get();
		myContext.myBotOptions = &myBotOptions;
		myContext.myMatchMaps = &myMaps;
		myContext.myMatchPlayerName = &myMatchPlayerName;
		myContext.myOnlineSessionSuspendedFlag = &mySuspendedFlag;
	}
	void TearDown() override
	{
		myHandlers.clear();
		mySwitch.reset();
		myMaps.ReleaseMaps();
		myMaps.Init();
		TVNO_RoleManager::Destroy();
		PLCO_OptionList::Clear(&myErrors);
		ZadivToIce::Uninstall();
		PL_FrontEndTest::TearDown();
	}

	// A handler of the test, kept until the test ends.
	template <class T>
	T& Make()
	{
		myHandlers.push_back(std::make_unique<T>(myContext));
		return static_cast<T&>(*myHandlers.back());
	}


	// An event of aFlags on aWidget, handed to aHandler as its GUI would.
	bool Send(QG_Handler& aHandler, const char* aWidget, u32 aFlags)
	{
		QG_Event event(myManager.get(), nullptr);
		event.myWidgetId = aWidget ? Id(aWidget) : 0;
		event.myFlags = aFlags;
		event.SetGuiId(aHandler.GetGuiId());
		return aHandler.HandleEvent(event);
	}
	// A button click: the press the widget takes.
	bool Click(QG_Handler& aHandler, const char* aWidget)
	{
		return Send(aHandler, aWidget, QG_Event::FLAG_BUTTON_DOWN | QG_Event::FLAG_PRESS_TAKEN);
	}

	static std::string Label(QG_TextLabel* aLabel) { return aLabel ? Utf8(aLabel->GetText()) : "<none>"; }
	void Step(f32 aSeconds) { QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + aSeconds; }

	TVNO_MapList myMaps;
	TVNO_BotOptions myBotOptions;
	std::unique_ptr<PL_ScreenSwitch> mySwitch;
	std::u16string myMatchPlayerName;
	bool mySuspendedFlag = false;
	PL_FrontEndContext myContext;
	std::vector<std::unique_ptr<QG_Handler>> myHandlers;
};

// A LAN host's announcement, sent as the host sends it: one datagram to
// the browser's port on loopback.
class PL_TestAnnouncer
{
public:
	PL_TestAnnouncer() : mySocket(socket(AF_INET, SOCK_DGRAM, 0)) {}
	~PL_TestAnnouncer()
	{
		if (mySocket >= 0)
			close(mySocket);
	}
	PL_TestAnnouncer(const PL_TestAnnouncer&) = delete;
	PL_TestAnnouncer& operator=(const PL_TestAnnouncer&) = delete;

	bool Send(const PLR_GameFinder::Response& aResponse, u16 aPort)
	{
		QN_WriteMessage message(1364);
		message.WriteUShort(34);
		message.WriteUShort(126);
		message.WriteUShort(1);
		PLR_GameFinderServer::WriteResponse(aResponse, message);
		QN_Test::RecordingSink sink;
		if (message.SendMe(sink, true) != QN_CONN_OK)
			return false;
		const std::vector<u8> bytes = sink.All();
		sockaddr_in target = {};
		target.sin_family = AF_INET;
		target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		target.sin_port = htons(aPort);
		return sendto(mySocket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target))
			== ssize_t(bytes.size());
	}

private:
	int mySocket;
};
