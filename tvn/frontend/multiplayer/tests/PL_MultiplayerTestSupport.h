// The multiplayer screens on the demo data: a copy of data/ as the working
// folder (its Zadiv sources compile on load), the front-end GUIs loaded
// into a GUI manager, the game text, the data directory and roles, the
// hostable maps (the harbor and the cove), the play settings, bot options,
// error list, navigator and screen switch of a context, and the frame clock
// at 0. Helpers send the screens the events the GUI sends and announce
// hosts to a browser over loopback.
#pragma once

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_ScreenSwitch.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_OptionList.h"
#include "PLR_GameFinder.h"
#include "PLR_GameFinderServer.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "QN_TestSupport.h"
#include "QN_WriteMessage.h"
#include "TVNO_BotOptions.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "PLCO_DemoSources.h"
#include "QG_GuiDrawer.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A drawer without a renderer: prefabs, fonts and pictures by name (index
// 0 up in list order; an unknown one is -1), nothing drawn.
class PL_TestDrawer : public QG_GuiDrawer
{
public:
	s32 GetPrefabIndex(const char* aName) override { return PrivIndex(myPrefabs, aName); }
	s32 GetFontIndex(const char* aName) override { return PrivIndex(myFonts, aName); }
	s32 LoadTexture(const char* aFileName) override { return PrivIndex(myTextures, aFileName); }
	s32 SetTextureFromImage(const char*, const QC_Image*) override { return -1; }
	void DrawPrefab(const f32[4], s32, u32) override {}
	void DrawTexture(const f32[4], s32, u32, f32) override {}
	void DrawCustom(const f32[4], QG_CustomDraw*, bool) override {}

	std::vector<std::string> myPrefabs;
	std::vector<std::string> myFonts;
	std::vector<std::string> myTextures;

private:
	static s32 PrivIndex(const std::vector<std::string>& someNames, const char* aName)
	{
		for (size_t index = 0; index < someNames.size(); ++index)
			if (aName && someNames[index] == aName)
				return s32(index);
		return -1;
	}
};

class PL_MultiplayerTest : public ::testing::Test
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
		myPreviousFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path() + "/data");
		std::filesystem::current_path(myFolder.Path() + "/data");
		QC_CommandLine::Destroy();
		ZadivToIce::Install();
		QI_Time::ourCurrentTime = 0.0f;
		// The skin's prefabs and fonts, and the pictures the screens show, by
		// name.
		myDrawer.myPrefabs = {"ButtonUp", "ButtonInside", "ButtonDown", "TitlePlate", "DialogBack", "ContextBack",
			"ContextSelected"};
		myDrawer.myFonts = {"Big", "Small"};
		myDrawer.myTextures = {"icons/role_armor.tga", "icons/role_infantry.tga", "icons/role_support.tga",
			"icons/role_air.tga", "maps/harbor/overview.dds"};
		QG_GuiDrawer::SetInstance(&myDrawer);
		myFactory.RegisterDefaultKinds();
		myManager = std::make_unique<QG_Manager>(myFactory);
		ASSERT_TRUE(myManager->LoadScript("gui/frontend.ice", false)) << myLog.Joined();
		myTextFile = Ice::Create("gametext.ice");
		ASSERT_NE(myTextFile, nullptr) << myLog.Joined();
		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(directory, nullptr) << myLog.Joined();
		ASSERT_TRUE(TVNO_RoleManager::Create(directory->GetDataRoot())) << myLog.Joined();
		ASSERT_NE(myMaps.FindOrAddMap("maps/harbor/harbor.ice"), nullptr) << myLog.Joined();
		ASSERT_NE(myMaps.FindOrAddMap("maps/cove/cove.ice"), nullptr) << myLog.Joined();
		PLCO_OptionList::Init(&myErrors);
		mySwitch = std::make_unique<PL_ScreenSwitch>(myManager.get());
		myContext.myManager = myManager.get();
		myContext.myNavigator = &myNavigator;
		myContext.myGameText = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT);
		myContext.myRoot = directory->GetDataRoot();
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
		myManager.reset();
		QG_GuiDrawer::SetInstance(nullptr);
		myMaps.ReleaseMaps();
		myMaps.Init();
		TVNO_RoleManager::Destroy();
		PLCO_DataDirectory::Destroy();
		Ice::Delete(myTextFile);
		PLCO_OptionList::Clear(&myErrors);
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myPreviousFolder, ignored);
	}

	// A handler of the test, kept until the test ends.
	template <class T>
	T& Make()
	{
		myHandlers.push_back(std::make_unique<T>(myContext));
		return static_cast<T&>(*myHandlers.back());
	}

	static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }
	bool IsActive(const char* aGui) { return myManager->FindActiveGui(Id(aGui)); }
	bool Activate(const char* aGui) { return myManager->ActivateGui(Id(aGui), QG_Event::NoGuiId()); }
	QG_Gui* Gui(const char* aName) { return myManager->GetGuiById(Id(aName)); }
	template <class T>
	T* Widget(const char* aGui, const char* aName)
	{
		QG_Gui* gui = Gui(aGui);
		return gui ? gui->GetWidget<T>(aName, true) : nullptr;
	}
	s32 State(const char* aGui, const char* aName)
	{
		QG_Gui* gui = Gui(aGui);
		QG_Widget* widget = gui ? gui->GetBaseWidget(aName, true) : nullptr;
		return widget ? widget->GetState() : -1;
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

	LogCapture myLog;
	TestTempFolder myFolder;
	std::filesystem::path myPreviousFolder;
	PL_TestDrawer myDrawer;
	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	Ice* myTextFile = nullptr;
	TVNO_MapList myMaps;
	TVNO_GameSetup mySettings;
	TVNO_BotOptions myBotOptions;
	PLCO_OptionList myErrors;
	PL_AppStateNavigator myNavigator;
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
