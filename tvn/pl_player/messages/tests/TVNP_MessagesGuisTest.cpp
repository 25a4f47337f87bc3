// The GUIs of the game events screen, the message box and the request
// screen: the demo's GUI file opens each; a copy of it without any one of
// the widgets a screen binds fails that screen's activation with the line
// naming the widget, and the GUI does not open. The game events' message
// lines let the pointer through.
#include "Ice.h"
#include "LogCapture.h"
#include "PLP_MessageBoxHandler.h"
#include "QC_Hash.h"
#include "QG_Widget.h"
#include "TVNO_Request.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_Request.h"
#include "TVNP_RequestHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	struct Screen
	{
		const char* myGui;
		std::vector<std::string> myWidgets;
	};

	std::vector<Screen> locScreens()
	{
		Screen events{ "GameEvents",
			{ "myText_MessageVote", "myText_MessageOutputSystem", "myText_MessageOutputGame", "myText_MessageOutputChat",
				"myExtendedGameText", "myText_Teambalance", "myPlate_OutgoingVOIP", "myText_OutgoingVOIP",
				"myPlate_ScriptEventButtonStartPos", "myPlate_ScriptEventLabelStartPos" } };
		for (s32 i = 0; i < 3; ++i)
		{
			events.myWidgets.push_back("myPlate_IncomingVOIP" + std::to_string(i));
			events.myWidgets.push_back("myText_IncomingVOIP" + std::to_string(i));
			events.myWidgets.push_back("myButton_POL" + std::to_string(i));
			events.myWidgets.push_back("myText_POL" + std::to_string(i));
		}
		for (s32 i = 0; i < 4; ++i)
		{
			events.myWidgets.push_back("myButton_ScriptEvent" + std::to_string(i));
			events.myWidgets.push_back("myText_ScriptEvent" + std::to_string(i));
		}
		const Screen box{ "MessageBox", { "Text", "Plate", "myVideo_Portrait", "myText_PortraitText", "Plate01", "Plate02" } };
		const Screen request{ "Request",
			{ "myButton_Sorry", "myButton_ThankYou", "myButton_Attention", "myButton_ImGoingHere", "myButton_AdvanceHere",
				"myButton_DefendHere", "myButton_CeaseFire", "myButton_Artillery", "myButton_AntiAir", "myButton_GroundSupport",
				"myButton_AirSupport", "myButton_Repairs", "myButton_TAs", "myButton_WriteToPos", "myMultiColumnTextList_TAs" } };
		return { events, box, request };
	}

	// The GUI file's text without the widget aName of the GUI aGui.
	std::string locWithout(const std::string& aText, const char* aGui, const std::string& aName)
	{
		const size_t gui = aText.find("\t\tGui " + std::string(aGui) + "\n");
		size_t line = aText.find(" " + aName + "\n", gui);
		if (gui == std::string::npos || line == std::string::npos)
			return std::string();
		line = aText.rfind('\n', line) + 1;
		const size_t end = aText.find("\t\t\t\t}\n", line) + 6;
		return aText.substr(0, line) + aText.substr(end);
	}

	class TVNP_MessagesGuisTest : public TVNP_MessagesDemoTest
	{
	protected:
		// Makes the screen of aGui over aGuis and activates it.
		bool Open(TVNP_MessagesGuis& aGuis, const char* aGui)
		{
			std::unique_ptr<QG_Handler> handler;
			const std::string gui = aGui;
			if (gui == "GameEvents")
				handler = std::make_unique<TVNP_GameEventsHandler>(aGuis.GetManager(), myData, TVNP_GameEventsHandler::Links());
			else if (gui == "MessageBox")
				handler = std::make_unique<PLP_MessageBoxHandler>(aGuis.GetManager(), PLP_MessageBoxHandler::Links());
			else
				handler = std::make_unique<TVNP_RequestHandler>(aGuis.GetManager(), *myModel, TVNP_RequestHandler::Links());
			const bool openFlag = aGuis.Activate(aGui);
			EXPECT_EQ(aGuis.IsActive(aGui), openFlag) << aGui;
			return openFlag;
		}
		void SetUp() override
		{
			myRoot.reset(Ice::Create("directory.ice"));
			ASSERT_NE(myRoot.get(), nullptr) << myLog.Joined();
			myData = Ice::GetMember(myRoot.get(), "TvnData", Ice::FAIL_SILENT);
			TVNO_Request::Init(myData);
			myModel = TVNP_Request::Create(myData, TVNP_Request::Links());
			ASSERT_NE(myModel, nullptr) << myLog.Joined();
		}

		LogCapture myLog;
		std::unique_ptr<Ice, void (*)(Ice*)> myRoot{ nullptr, &Ice::Delete };
		const Ice* myData = nullptr;
		std::unique_ptr<TVNP_Request> myModel;
	};
}

TEST_F(TVNP_MessagesGuisTest, EachScreenOpensAndFailsWithTheLineOfAnyMissingWidget)
{
	std::stringstream source;
	source << std::ifstream("gui/ingameslim.zadiv").rdbuf();
	const std::string text = source.str();
	ASSERT_FALSE(text.empty());
	{
		TVNP_MessagesGuis guis;
		ASSERT_TRUE(guis.IsLoaded()) << myLog.Joined();
		for (const Screen& screen : locScreens())
			EXPECT_TRUE(Open(guis, screen.myGui)) << screen.myGui << myLog.Joined();
		// The message lines lie over the middle of the world: they only show
		// text and never take the pointer (an order or a drop zone click there
		// reaches the world).
		for (const char* line : { "myText_MessageVote", "myText_MessageOutputSystem", "myText_MessageOutputGame",
				 "myText_MessageOutputChat", "myExtendedGameText", "myText_Teambalance" })
		{
			const QG_Widget* widget = guis.Widget("GameEvents", line);
			ASSERT_NE(widget, nullptr) << line;
			EXPECT_FALSE(widget->AcceptsEvents()) << line;
		}
	}
	s32 copy = 0;
	for (const Screen& screen : locScreens())
	{
		for (const std::string& widget : screen.myWidgets)
		{
			const std::string without = locWithout(text, screen.myGui, widget);
			ASSERT_FALSE(without.empty()) << widget;
			const std::string name = "gui/without_" + std::to_string(copy++);
			TVNP_MessagesDataFolder::Write(name + ".zadiv", without);
			TVNP_MessagesGuis guis((name + ".ice").c_str());
			ASSERT_TRUE(guis.IsLoaded()) << widget << myLog.Joined();
			myLog.Clear();
			EXPECT_FALSE(Open(guis, screen.myGui)) << widget;
			EXPECT_TRUE(myLog.Contains("Failed to find widget '" + widget + "'")) << widget << myLog.Joined();
		}
	}
}
