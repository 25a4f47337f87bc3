// The front-end tests' fixture: the demo data in the test's own folder, the
// compiled front-end GUI file on a GUI manager over the logging drawer, the
// data directory's root and the game text, and the screen set made over
// them with a navigator and an error list of the test's own.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "PLCO_OptionList.h"
#include "PLP_ViewWidgets.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_GlobalGui.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class PL_FrontEndTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myOldFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path());
		std::filesystem::current_path(myFolder.Path());
		myDrawer.myPrefabs = {"DialogBack", "ButtonUp", "ButtonInside", "ButtonDown", "TitlePlate", "TVN_logo", "TVN_SA_logo"};
		myDrawer.myFonts = {"Big", "Small"};
		QG_GuiDrawer::SetInstance(&myDrawer);
		myFactory.RegisterDefaultKinds();
		PLP_RegisterViewWidgets(myFactory);
		myManager = std::make_unique<QG_Manager>(myFactory);
		ASSERT_TRUE(myManager->LoadScript("gui/frontend.ice", false)) << myLog.Joined();
		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(nullptr, directory) << myLog.Joined();
		myRoot = directory->GetDataRoot();
		myGameTextFile = Ice::Create("gametext.ice");
		myGameText = Ice::GetMember(myGameTextFile, "myGameText", Ice::FAIL_LOG);
		ASSERT_NE(nullptr, myGameText) << myLog.Joined();
		QI_Time::ourCurrentTime = 100.0f;
		QI_Time::ourRealCurrentTime = 100.0;
	}
	void TearDown() override
	{
		myScreens.reset();
		myManager.reset();
		Ice::Delete(myGameTextFile);
		PLCO_DataDirectory::Destroy();
		QG_GuiDrawer::SetInstance(nullptr);
		std::filesystem::current_path(myOldFolder);
	}

	// The screen set on the main menu (or the screens given).
	PL_GlobalGui& MakeScreens(const char* aMainGuiName = "Menu_Main", const char* aSubGuiName = "")
	{
		PL_FrontEndContext context;
		FillContext(context);
		context.myTakeLoadingBriefing = myTakeLoadingBriefing;
		myScreens.reset(PL_GlobalGui::Create(context, aMainGuiName, aSubGuiName));
		EXPECT_NE(nullptr, myScreens) << myLog.Joined();
		return *myScreens;
	}
	// The test's manager, navigator, texts, error list and play settings.
	void FillContext(PL_FrontEndContext& aContext)
	{
		aContext.myManager = myManager.get();
		aContext.myNavigator = &myNavigator;
		aContext.myGameText = myGameText;
		aContext.myRoot = myRoot;
		aContext.myErrors = &myErrors;
		aContext.myPlaySettings = &mySettings;
	}
	static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }
	QG_Gui* Gui(const char* aName) { return myManager->GetGuiById(Id(aName)); }
	// A widget of a GUI by its name and kind (null when missing), and its
	// state (-1 when missing).
	template <class T>
	T* Widget(const char* aGuiName, const char* aName)
	{
		QG_Gui* gui = Gui(aGuiName);
		return gui ? gui->GetWidget<T>(aName, true) : nullptr;
	}
	s32 State(const char* aGuiName, const char* aName)
	{
		QG_Gui* gui = Gui(aGuiName);
		QG_Widget* widget = gui ? gui->GetBaseWidget(aName, true) : nullptr;
		return widget ? widget->GetState() : -1;
	}
	bool IsActive(const char* aGuiName) { return myManager->FindActiveGui(s32(QC_HashString(aGuiName))); }
	bool Activate(const char* aGuiName) { return myManager->ActivateGui(s32(QC_HashString(aGuiName)), QG_Event::NoGuiId()); }
	// An event on a widget of a GUI, as its input pass hands it to the
	// GUI's handler.
	void Send(const char* aGuiName, const char* aWidgetName, u32 aFlags)
	{
		QG_Handler* handler = myManager->GetHandler(s32(QC_HashString(aGuiName)));
		ASSERT_NE(nullptr, handler) << aGuiName;
		QG_Event event(myManager.get(), nullptr);
		event.SetGuiId(s32(QC_HashString(aGuiName)));
		event.myWidgetId = aWidgetName ? s32(QC_HashString(aWidgetName)) : 0;
		event.myFlags = aFlags;
		EXPECT_TRUE(handler->HandleEvent(event));
	}

	LogCapture myLog;
	TestTempFolder myFolder;
	std::filesystem::path myOldFolder;
	QG_LoggingDrawer myDrawer;
	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	const Ice* myRoot = nullptr;
	Ice* myGameTextFile = nullptr;
	const Ice* myGameText = nullptr;
	PL_AppStateNavigator myNavigator;
	PLCO_OptionList myErrors;
	TVNO_GameSetup mySettings;
	// The screens' hand-over of a loading match's briefing (unset: none).
	std::function<bool(const Ice*&)> myTakeLoadingBriefing;
	std::unique_ptr<PL_GlobalGui> myScreens;
};
