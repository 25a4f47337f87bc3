// The mission screens' tests: a view of the harbor's single-player mission
// (or a network match) with its screens made over the demo's in-game GUIs
// and the question dialog, and the clicks and list choices a player makes,
// handed to the screen as the GUI manager's input pass hands them.
#pragma once

#include "PLP_PlayerViewTestSupport.h"
#include "PLP_IngameGuiTestSupport.h"

#include "PLCO_RecordingGame.h"
#include "PLP_BarModelFake.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "TVNVORN_GenericQuestion.h"

#include <gtest/gtest.h>

#include <memory>

class TVNP_MissionScreensTest : public PLP_PlayerViewTest
{
protected:
	void SetUp() override
	{
		PLP_PlayerViewTest::SetUp();
		PLP_LoadIngameGuiFile(myFactory, myManager);
		if (HasFatalFailure())
			return;
		myQuestions = std::make_unique<TVNVORN_GenericQuestion>(myManager.get(), nullptr);
	}
	void TearDown() override
	{
		myView.reset();
		myQuestions.reset();
		myManager.reset();
		QG_DrawerModel::ourGetModel = nullptr;
		PLP_PlayerViewTest::TearDown();
	}
	// A match playing with its screens made.
	PLP_Player& StartMatch(bool aNetworkFlag)
	{
		PLP_Player& view = MakeView(aNetworkFlag);
		view.SetGuiManager(myManager.get());
		view.SetGame(&myGame);
		EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
		PLP_PlayerTestAccess::SetMultiplayer(view, aNetworkFlag);
		EXPECT_TRUE(view.SetUpGuis()) << myLog.Joined();
		return view;
	}
	bool Open(const char* aGui) { return myManager->ActivateGui(s32(QC_HashString(aGui)), 0); }
	bool Close(const char* aGui) { return myManager->DeactivateGui(s32(QC_HashString(aGui))); }
	bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
	template <typename T = QG_Widget>
	T* Widget(const char* aGui, const char* aName)
	{
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aGui)));
		return gui ? dynamic_cast<T*>(gui->GetBaseWidget(aName, true)) : nullptr;
	}
	// The event of aGui's widget aName with aFlags (the widget took the
	// press: an activation).
	void Send(const char* aGui, const char* aName, u32 aFlags = QG_Event::FLAG_PRESS_TAKEN)
	{
		QG_Widget* widget = Widget(aGui, aName);
		ASSERT_NE(widget, nullptr) << aName;
		QG_Handler* handler = myManager->GetHandler(s32(QC_HashString(aGui)));
		ASSERT_NE(handler, nullptr) << aGui;
		QG_Event event(myManager.get(), nullptr);
		event.SetGuiId(s32(QC_HashString(aGui)));
		event.myWidgetId = widget->GetId();
		event.myFlags = aFlags;
		EXPECT_TRUE(handler->HandleEvent(event));
	}
	// A line of a list chosen by the player.
	void Choose(const char* aGui, const char* aList, s32 aLine)
	{
		QG_TextList* list = Widget<QG_TextList>(aGui, aList);
		ASSERT_NE(list, nullptr) << aList;
		ASSERT_TRUE(list->SetSelectedIndex(aLine)) << aList << " " << aLine;
		Send(aGui, aList, QG_Event::FLAG_SELECTION_CHANGED);
	}

	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
	PLCO_RecordingGame myGame{ false };
};
