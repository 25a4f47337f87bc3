// The producer's screens over a network view of the harbor: the console, the
// frame clock, a GUI manager with the producer's two GUIs attached, a game
// that records the orders and a pointer whose position and buttons a test
// sets (the in-world interface's). The local player (slot 0) spectates; slot 1 holds a computer player.
// Without a renderer the bar takes the size of the demo's button image
// (792 x 72) on a 1024 x 768 screen.
#pragma once

#include "PLP_PlayerViewTestSupport.h"
#include "PLP_TangibleTestSupport.h"
#include "PLP_PlayerTestAccess.h"
#include "TVNP_MessagesTestSupport.h"
#include "TestTempFolder.h"

#include "TVNP_ProducerButtonBar.h"
#include "TVNP_ProducerButtonBarHandler.h"
#include "TVNP_ProducerGuiHandler.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QI_Time.h"
#include "QR_Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

// A joined client's game: the match's clock is the host's.
class TVNP_ProducerClientGame : public PLCO_RecordingGame
{
public:
	using PLCO_RecordingGame::PLCO_RecordingGame;
	bool IsNetworkClient() override { return true; }
};

class TVNP_ProducerScreenTest : public PLP_PlayerViewTest
{
protected:
	void SetUp() override
	{
		PLP_PlayerViewTest::SetUp();
		// The screen's recordings and their options go to a documents
		// folder of the test's own.
		const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
		myOldDocuments = documents ? documents : "";
		myOldDocumentsFlag = documents != nullptr;
		setenv("XDG_DOCUMENTS_DIR", myDocuments.Path().c_str(), 1);
		QR_Console::ourConsole = &myConsole;
		// A clock an earlier test left stays.
		myOwnClockFlag = QI_Time::GetInstance() == nullptr;
		ASSERT_TRUE(!myOwnClockFlag || QI_Time::Create());
		myGuis = std::make_unique<TVNP_MessagesGuis>();
		ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
		PLP_Player& view = MakeView(true);
		PLP_PlayerTestAccess::SetGame(view, &myGame);
		// The local producer spectates; a computer player plays.
		myTable->GetPlayer(0)->Set(1, 0, u"Producer", "", PLCO_PlayerInfoTable::PLAYER_HUMAN, 0, -1, false);
		myTable->GetPlayer(0)->mySpectatorFlag = 1;
		myTable->GetPlayer(1)->Set(1, 1, u"Bot", "", PLCO_PlayerInfoTable::PLAYER_AI, 0, -1, false);
		myTable->GetPlayer(1)->mySpectatorFlag = 0;
		MakeScreens();
	}
	void TearDown() override
	{
		myBarHandler.reset();
		myScreen.reset();
		myView.reset();
		myGuis.reset();
		TVNP_ProducerGuiHandler::EditSettings() = TVNP_ProducerSettings();
		if (myOwnClockFlag)
			QI_Time::Destroy();
		QR_Console::ourConsole = nullptr;
		if (myOldDocumentsFlag)
			setenv("XDG_DOCUMENTS_DIR", myOldDocuments.c_str(), 1);
		else
			unsetenv("XDG_DOCUMENTS_DIR");
		PLP_PlayerViewTest::TearDown();
	}
	void MakeScreens()
	{
		myBarHandler.reset();
		myScreen.reset();
		myScreen = std::make_unique<TVNP_ProducerGuiHandler>(myGuis->GetManager(), *myView);
		myBarHandler = std::make_unique<TVNP_ProducerButtonBarHandler>(myGuis->GetManager(), *myView, &myPointer);
		ASSERT_TRUE(myScreen->AttachGui());
		ASSERT_TRUE(myBarHandler->AttachGui());
		ASSERT_TRUE(myGuis->Activate(TVNP_ProducerButtonBarHandler::ourGuiName));
		ASSERT_TRUE(myGuis->Activate(TVNP_ProducerGuiHandler::ourGuiName));
		ASSERT_NE(myBarHandler->GetBar(), nullptr);
		myBarHandler->GetBar()->SetImageSize(792, 72, 1024.0f, 768.0f);
	}
	TVNP_ProducerButtonBar& Bar() { return *myBarHandler->GetBar(); }
	// The pointer over the middle of button aButton.
	void PointAt(s32 aButton)
	{
		const TVNP_ProducerButtonBar& bar = Bar();
		myPointer.myX = bar.myX + (f32(aButton) + 0.5f) * f32(bar.GetButtonWidth()) / 1024.0f;
		myPointer.myY = bar.myY + bar.myHeight / 2.0f;
	}
	// A left click released over button aButton, as the GUI hands it on.
	void Click(s32 aButton)
	{
		PointAt(aButton);
		QG_Event event(myGuis->GetManager(), nullptr);
		event.myWidgetId = Bar().GetId();
		event.myFlags = QG_Event::FLAG_BUTTON_UP | QG_Event::FLAG_POINTER_OVER;
		ASSERT_TRUE(myBarHandler->HandleEvent(event));
	}
	// The console's reply to a line.
	std::string Run(const char* aLine)
	{
		const s32 before = myConsole.GetOutputLineCount();
		myConsole.ExecCommand(aLine, false);
		return myConsole.GetOutputLineCount() > before ? myConsole.GetOutputLine(myConsole.GetOutputLineCount() - 1) : "";
	}
	bool HasCommand(const char* aName) const
	{
		std::vector<const QR_ConsoleCommand*> commands;
		std::vector<const QR_ConsoleVariable*> variables;
		return myConsole.FindCommands(aName, commands) + myConsole.FindVariables(aName, variables) > 0;
	}
	s32 GameCalls(const char* aName) const
	{
		return s32(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), std::string(aName)));
	}
	static f32 Scale() { return QI_Time::GetInstance()->myTimeScale.load(); }

	TestTempFolder myDocuments;
	std::string myOldDocuments;
	bool myOldDocumentsFlag = false;
	bool myOwnClockFlag = false;
	QR_Console myConsole;
	PLCO_RecordingGame myGame{ false };
	PLP_TestPointer myPointer;
	std::unique_ptr<TVNP_MessagesGuis> myGuis;
	std::unique_ptr<TVNP_ProducerGuiHandler> myScreen;
	std::unique_ptr<TVNP_ProducerButtonBarHandler> myBarHandler;
};
