// The client script modules on a player view of the harbor with the demo's
// in-game GUIs: tvn.player.gui finds a screen and its widgets and moves,
// hides and labels them (a wrapper kept after its screen went raises), the
// input restrictions refuse orders, the tutorial helpers show and hide
// through the view's tutorial screen, and the camera mode flies the loaded
// view's camera.
#include "TVNP_Python.h"

#include "PLP_PlayerViewTestSupport.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "PLP_ViewWidgets.h"

#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "TV3D_MoodManager.h"
#include "TVNP_ClientScriptTestSupport.h"

#include <fstream>

namespace
{
	class TVNP_PythonViewTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			MakeView(false).SetGuiManager(myManager.get());
			myHost = TVNP_ClientScriptTest::StartHost(myScripts.Path(), "x = 1\n");
			ASSERT_NE(myHost, nullptr) << myLog.Joined();
			myNamespace = TVNP_ClientScriptTest::NewNamespace();
		}
		void TearDown() override
		{
			Py_CLEAR(myNamespace);
			delete myHost;
			myHost = nullptr;
			TVNO_PythonC::Shutdown();
			myView.reset();
			myManager.reset();
			PLP_PlayerViewTest::TearDown();
		}
		std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
		std::string Text(const std::string& anExpression) { return ScriptTest::Text(myNamespace, anExpression); }
		QG_Widget* Widget(const char* aGui, const char* aWidget)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString(aGui)));
			return gui ? gui->GetBaseWidget(aWidget, true) : nullptr;
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		TestTempFolder myScripts;
		TVNP_Python* myHost = nullptr;
		PyObject* myNamespace = nullptr;
	};

	TEST_F(TVNP_PythonViewTest, TheGuiModuleFindsMovesHidesAndLabelsWidgets)
	{
		QG_Widget* label = Widget("CamPosDebugInfo", "myStatusText");
		QG_Widget* plate = Widget("CamPosDebugInfo", "myPlate_CamPosDebugInfo");
		ASSERT_NE(label, nullptr);
		ASSERT_NE(plate, nullptr);
		ASSERT_FALSE(myManager->FindActiveGui(s32(QC_HashString("CamPosDebugInfo"))));
		// The screen is found although it is not active.
		ASSERT_EQ(Run("screen = gui.FindGui('CamPosDebugInfo')\n"
					  "label = gui.FindTextLabel('CamPosDebugInfo', 'myStatusText')\n"
					  "plate = gui.FindWidget('CamPosDebugInfo', 'myPlate_CamPosDebugInfo')\n"
					  "label.SetText('Harbor watch')\n"
					  "plate.SetPosition(0.5, 0.25)\n"
					  "by_pair = (plate.Position.X, plate.Position.Y)\n"
					  "plate.SetPosition(Vector2(0.25, 0.5))\n"
					  "plate.SetSize(0.2, 0.1)\n"
					  "plate.SetStatus(gui.WIDGETSTATUS_HIDDEN)\n"),
			"");
		EXPECT_EQ(Text("screen.Name"), "CamPosDebugInfo");
		EXPECT_EQ(Text("by_pair"), "(0.5, 0.25)");
		EXPECT_FLOAT_EQ(plate->myX, 0.25f);
		EXPECT_FLOAT_EQ(plate->myY, 0.5f);
		EXPECT_FLOAT_EQ(plate->myWidth, 0.2f);
		EXPECT_FLOAT_EQ(plate->myHeight, 0.1f);
		EXPECT_EQ(plate->GetState(), QG_Widget::STATE_HIDDEN);
		EXPECT_EQ(Text("plate.Status"), "2");
		// Position and Size are live views: a view kept reads the widget's
		// new place, and writing a component moves the widget.
		ASSERT_EQ(Run("where = plate.Position\nsize = plate.Size\nplate.SetPosition(0.75, 0.125)\n"), "");
		EXPECT_EQ(Text("(where.X, where.Y)"), "(0.75, 0.125)");
		ASSERT_EQ(Run("where.X = 0.5\nsize.Y = 0.3\n"), "");
		EXPECT_FLOAT_EQ(plate->myX, 0.5f);
		EXPECT_FLOAT_EQ(plate->myY, 0.125f);
		EXPECT_FLOAT_EQ(plate->myHeight, 0.3f);
		EXPECT_EQ(Text("isinstance(where, Vector2)"), "True");
		ASSERT_EQ(Run("plate.SetPosition(0.25, 0.5)\nplate.SetSize(0.2, 0.1)\n"), "");
		EXPECT_EQ(Text("plate.Id == " + std::to_string(s32(QC_HashString("myPlate_CamPosDebugInfo")))), "True");
		QC_Str<char> text;
		QC_WideToUtf8(text, static_cast<QG_TextLabel*>(label)->GetText());
		EXPECT_STREQ(text.GetText(), "Harbor watch");
		EXPECT_EQ(Text("label.Text"), "Harbor watch");

		// The Text attribute keeps the first line's colour; a Color sets one.
		ASSERT_EQ(Run("c = gui.Color()\nc.A = 255\nc.R = 200\nlabel.SetText('red', c)\n"), "");
		EXPECT_EQ(static_cast<QG_TextLabel*>(label)->GetTextColor(), 0xFFC80000u);
		ASSERT_EQ(Run("label.Text = 'still red'\n"), "");
		EXPECT_EQ(static_cast<QG_TextLabel*>(label)->GetTextColor(), 0xFFC80000u);
		EXPECT_EQ(Text("label.Text"), "still red");

		const TVNP_ClientScriptTest::ErrorCase cases[] = {
			{"gui.FindWidget('CamPosDebugInfo', 'myNothing')", "UnknownWidgetException: Found no widget named myNothing"},
			{"gui.FindButton('CamPosDebugInfo', 'myNothing')", "UnknownButtonException: Found no button named myNothing"},
			{"gui.FindTextLabel('Nowhere', 'myStatusText')", "UnknownGuiException: Found no gui named Nowhere"},
			// Any widget of the name is wrapped as a button; its button
			// operations refuse a widget that is none.
			{"gui.FindButton('CamPosDebugInfo', 'myStatusText').SetText('x')", "UnknownButtonException: The widget is no button."},
			{"plate.SetStatus(3)", "TypeError: Widget status must be WIDGETSTATUS_ENABLED, WIDGETSTATUS_DISABLED or WIDGETSTATUS_HIDDEN."},
			{"plate.SetPosition('a')", "TypeError: Widget position either have to be a Vector2 or a pair of floats."},
			{"setattr(plate, 'Position', (0.5, 0.5))", "no error"},
			{"screen.Activate()", "no error"},
		};
		TVNP_ClientScriptTest::ExpectErrors(myNamespace, cases);
		EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("CamPosDebugInfo"))));
		EXPECT_EQ(Text("screen.Deactivate()"), "True");

		// The screen goes: wrappers kept by the script raise, never reaching
		// the freed widgets.
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("CamPosDebugInfo")));
		myManager->RemoveGui(gui);
		delete gui;
		EXPECT_EQ(Text("raises(lambda: plate.SetPosition(0.1, 0.1))"), "UnknownWidgetException: This widget no longer exists.");
		EXPECT_EQ(Text("raises(lambda: label.Text)"), "UnknownWidgetException: This widget no longer exists.");
		EXPECT_EQ(Text("raises(lambda: where.X)"), "UnknownWidgetException: This widget no longer exists.");
		EXPECT_EQ(Text("raises(lambda: screen.Name)"), "UnknownGuiException: This Gui refers to no GUI screen.");
	}

	TEST_F(TVNP_PythonViewTest, TheRestrictionsRefuseOrdersOutsideTheMaskAndTheTacticalAidRectangle)
	{
		// An 8 x 4 image: the mask is 4 x 4 (the smaller side: the rows below
		// the image are never read), and only the top-left quarter allows
		// orders.
		const std::string mask = myScripts.Path() + "/mask.tga";
		{
			std::ofstream file(mask, std::ios::binary);
			const u8 header[18] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0, 8, 0x20};
			file.write(reinterpret_cast<const char*>(header), sizeof(header));
			for (s32 row = 0; row < 4; ++row)
				for (s32 column = 0; column < 8; ++column)
					file.put(row < 2 && column < 2 ? char(255) : char(0));
		}
		ASSERT_EQ(Run("tvn.player.LoadOrderRestrictionMask(r'" + mask + "')\n"
					  "tvn.player.EnableOrderRestrictionMask()\n"
					  "tvn.player.EnableTARestriction(Vector3(500, 0, 900), Vector3(100, 0, 300))\n"),
			"");
		const PLP_OrderRestrictions& restrictions = myView->GetOrderRestrictions();
		ASSERT_TRUE(restrictions.HasMask()) << myLog.Joined();
		const struct
		{
			f32 myX;
			f32 myZ;
			bool myRefusedFlag;
		} orders[] = {
			{100.0f, 100.0f, false}, {767.0f, 767.0f, false}, {768.0f, 100.0f, true}, {100.0f, 1200.0f, true},
			{-1.0f, 100.0f, true}, {100.0f, 1536.0f, true},
		};
		for (const auto& o : orders)
			EXPECT_EQ(restrictions.RefusesOrderAt(QC_Vector3f(o.myX, 0.0f, o.myZ)), o.myRefusedFlag) << o.myX << " " << o.myZ;
		// The corners in either order give the same rectangle.
		EXPECT_FLOAT_EQ(restrictions.GetTARectangle()[0], 100.0f);
		EXPECT_FLOAT_EQ(restrictions.GetTARectangle()[3], 900.0f);
		EXPECT_TRUE(restrictions.RefusesTacticalAidAt(QC_Vector3f(50.0f, 0.0f, 500.0f)));
		EXPECT_FALSE(restrictions.RefusesTacticalAidAt(QC_Vector3f(200.0f, 0.0f, 500.0f)));

		ASSERT_EQ(Run("tvn.player.DisableOrderRestrictionMask()\ntvn.player.DisableTARestriction()\n"), "");
		EXPECT_FALSE(restrictions.RefusesOrderAt(QC_Vector3f(1000.0f, 0.0f, 1000.0f)));
		EXPECT_FALSE(restrictions.RefusesTacticalAidAt(QC_Vector3f(50.0f, 0.0f, 500.0f)));
		// A file that does not load leaves no mask.
		ASSERT_EQ(Run("tvn.player.LoadOrderRestrictionMask('nowhere.tga')\n"), "");
		EXPECT_FALSE(restrictions.HasMask());
		EXPECT_EQ(Text("raises(lambda: tvn.player.EnableDZModel(16, 1))"), "ValueError: 16 is not a valid deployment zone model index");
	}
}

namespace
{
	// The print functions queue one text with the GUI drawer, the alpha
	// shifted into the colour word; nothing while the strategic map is up.
	TEST_F(TVNP_PythonViewTest, PrintedTextsGoToTheDrawerUnlessTheStrategicMapIsUp)
	{
		QG_GuiDrawer* previous = QG_GuiDrawer::GetInstance();
		QG_GuiDrawer drawer;
		ASSERT_TRUE(drawer.AddFont(QC_HashString("Small"), 12, 255, 255, 255, false)) << myLog.Joined();
		QG_GuiDrawer::SetInstance(&drawer);
		EXPECT_EQ(Text("tvn.player.PrintText('Hold the pier', 0.25, 0.5, 0x00FF00)"), "True");
		EXPECT_EQ(Text("tvn.player.PrintTextBig('Harbor', 0.25, 0.5, 0x0000FF, 128)"), "True");
		const std::vector<QG_DrawCommand>& commands = drawer.GetQueuedCommands(false);
		ASSERT_EQ(commands.size(), 2u);
		QC_Str<char> text;
		QC_WideToUtf8(text, drawer.GetCommandText(commands[0]).GetText());
		EXPECT_STREQ(text.GetText(), "Hold the pier");
		EXPECT_EQ(commands[0].myColor, 0xFF00FF00u);
		EXPECT_FLOAT_EQ(commands[0].myRect[0], 0.25f);
		EXPECT_EQ(commands[1].myColor, 0x800000FFu);
		// The text of a script is never a format.
		EXPECT_EQ(Text("tvn.player.PrintText('%s%n', 0, 0, 0)"), "True");
		QC_WideToUtf8(text, drawer.GetCommandText(drawer.GetQueuedCommands(false).back()).GetText());
		EXPECT_STREQ(text.GetText(), "%s%n");
		const size_t count = drawer.GetQueuedCommands(false).size();
		QG_Gui* map = QG_Gui::Create("MegaMap", myManager.get(), 0);
		ASSERT_NE(map, nullptr);
		myManager->AddGui(map);
		ASSERT_TRUE(myManager->ActivateGui(map->myId, 0));
		EXPECT_EQ(Text("tvn.player.PrintText('hidden', 0, 0, 0)"), "True");
		EXPECT_EQ(drawer.GetQueuedCommands(false).size(), count);
		QG_GuiDrawer::SetInstance(previous);
		// Without a drawer the print answers False.
		EXPECT_EQ(Text("tvn.player.PrintText('x', 0, 0, 0)"), previous ? "True" : "False");
	}
}

namespace
{
	// With the hooks installed a screen's activation reaches the client
	// function of the event's name with a Gui of the screen; without a host
	// nothing is called.
	TEST_F(TVNP_PythonViewTest, GuiEventsReachTheClientScriptWithAGuiOfTheScreen)
	{
		ASSERT_EQ(Run("import client\n"
					  "client.seen = []\n"
					  "def OnGuiActivated(aGui, aValue):\n"
					  "    client.seen.append('%s %d' % (aGui.Name, aValue))\n"
					  "client.OnGuiActivated = OnGuiActivated\n"),
			"");
		TVNP_Python::InstallGuiHooks();
		ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("CamPosDebugInfo")), 0));
		// The value is the one the GUI framework reports (its screen's id).
		const std::string seen = "['CamPosDebugInfo " + std::to_string(s32(QC_HashString("CamPosDebugInfo"))) + "']";
		EXPECT_EQ(Text("client.seen"), seen);
		delete myHost;
		myHost = nullptr;
		ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("CamPosDebugInfo"))));
		TVNP_Python::GuiEventHook("OnGuiActivated", nullptr, 0);
		EXPECT_EQ(Text("client.seen"), seen);
	}
}

namespace
{
	// The host's script reaches only the client functions the client script
	// offered it, with the registered types; the offers go with the host.
	TEST_F(TVNP_PythonViewTest, TheHostCallsOnlyTheFunctionsTheClientScriptRegistered)
	{
		ASSERT_EQ(Run("import client\n"
					  "client.fired = []\n"
					  "client.Fire = lambda n, x, t, f: client.fired.append((n, x, t, f))\n"
					  "client.Secret = lambda: client.fired.append('secret')\n"),
			"");
		EXPECT_EQ(Text("tvn.player.RegisterHostFunction('Fire', 'ifsb')"), "True");
		// What the table refuses answers False with the reason logged.
		EXPECT_EQ(Text("tvn.player.RegisterHostFunction('_Fire', '')"), "False");
		EXPECT_EQ(Text("tvn.player.RegisterHostFunction('Ping', 'x')"), "False");
		EXPECT_EQ(myLog.CountContaining("PLP_ClientCommands::Register()"), 2);
		EXPECT_EQ(Text("raises(lambda: tvn.player.RegisterHostFunction('Ping'))").substr(0, 10), "TypeError:");

		PLP_Player& view = *myView;
		EXPECT_TRUE(view.ClientPythonCommand("Fire", "(3, 2, 'pier', True)"));
		EXPECT_FALSE(view.ClientPythonCommand("Secret", "()"));
		EXPECT_FALSE(view.ClientPythonCommand("Ping", "()"));
		EXPECT_FALSE(view.ClientPythonCommand("Fire", "(3, 2, 'pier')"));
		EXPECT_EQ(Text("client.fired"), "[(3, 2.0, 'pier', True)]");

		// A new client script starts with nothing offered.
		delete myHost;
		myHost = nullptr;
		EXPECT_FALSE(view.GetClientCommands().IsRegistered("Fire"));
		myHost = TVNP_Python::Create((myScripts.Path() + "/client.py").c_str());
		ASSERT_NE(myHost, nullptr) << myLog.Joined();
		EXPECT_FALSE(view.ClientPythonCommand("Fire", "(3, 2, 'pier', True)"));
	}
}

namespace
{
	// SetCameraMode 0 flies the loaded view's current camera to the pose over
	// the duration (and it stands there at the end); mode 1 names a unit and
	// starts nothing for a unit that does not exist.
	TEST_F(TVNP_PythonViewTest, SetCameraModeFliesTheCurrentCamera)
	{
		PLP_Player& view = LoadView(false);
		ASSERT_NE(view.GetCameraManager(), nullptr) << myLog.Joined();
		PLP_TvnCamera* camera = view.GetCameraManager()->GetCurrentCamera();
		ASSERT_NE(camera, nullptr);
		QI_Time::ourCurrentTime = 10.0f;
		EXPECT_EQ(Text("tvn.player.SetCameraMode(0, 2.0, Vector3(400, 30, 500), Vector3(0.6, 1.0, 0))"), "True");
		EXPECT_EQ(camera->GetFlyMode(), PLP_TvnCamera::FLY_TO_POSE);
		EXPECT_FALSE(camera->IsFlyToDone());
		QI_Time::ourCurrentTime = 12.5f;
		camera->Update();
		EXPECT_TRUE(camera->IsFlyToDone());
		EXPECT_NEAR(camera->GetPosition().x, 400.0f, 1e-3f);
		EXPECT_NEAR(camera->GetPosition().z, 500.0f, 1e-3f);
		EXPECT_NEAR(camera->GetHeading(), 1.0f, 1e-4f);

		EXPECT_EQ(Text("tvn.player.SetCameraMode(1, 7, 2.0, Vector3(400, 30, 500), Vector3(0.6, 1.0, 0))"), "True");
		EXPECT_EQ(camera->GetFlyMode(), PLP_TvnCamera::FLY_TO_POSE);
		EXPECT_EQ(Text("tvn.player.SetCameraMode(2, 2.0, Vector3(400, 30, 500), Vector3(0.6, 1.0, 0))"), "False");
	}
}

namespace
{
	// The tutorial functions reach the view's tutorial screen: element 8
	// shows the message plate with its text, HideAllTutorialHelpers hides
	// them; the harbor has no tutorial texts, so the message stays; of its
	// tips a name it lacks opens no page, its first tip the tip page.
	TEST_F(TVNP_PythonViewTest, TheTutorialFunctionsReachTheViewsTutorialScreen)
	{
		PLP_Player& view = LoadView(false);
		view.SetGuiManager(myManager.get());
		ASSERT_TRUE(view.SetUpGuis()) << myLog.Joined();
		ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("TutorialHelper")), 0)) << myLog.Joined();
		QG_Widget* plate = Widget("TutorialHelper", "myPlate_Message");
		QG_Widget* text = Widget("TutorialHelper", "myText_Message");
		ASSERT_EQ(plate->GetState(), QG_Widget::STATE_HIDDEN);
		EXPECT_EQ(Text("tvn.player.ShowTutorialHelper(8)"), "True");
		EXPECT_EQ(plate->GetState(), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(text->GetState(), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(Text("tvn.player.ShowTutorialHelper(13)"), "True");
		EXPECT_EQ(Text("tvn.player.SetTutorialMessage('myLessonMove')"), "True");
		EXPECT_EQ(std::u16string(static_cast<QG_TextLabel*>(text)->GetText()), u"");
		EXPECT_EQ(Text("tvn.player.HideAllTutorialHelpers()"), "True");
		EXPECT_EQ(plate->GetState(), QG_Widget::STATE_HIDDEN);
		EXPECT_EQ(Text("tvn.player.ShowTipText('myNoSuchTip')"), "True");
		EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("FullscreenTipText"))));
		EXPECT_EQ(Text("tvn.player.ShowTipText('myFirstTip')"), "True");
		EXPECT_TRUE(myManager->FindActiveGui(s32(QC_HashString("FullscreenTipText"))));
	}
}

namespace
{
	// The script selects the harbor's moods by name, "DEFAULT" being the
	// base mood; selecting one switches the automatic moods off.
	TEST_F(TVNP_PythonViewTest, SetMoodFrameSelectsTheHarborsMoodsByName)
	{
		PLP_Player& view = LoadView(false);
		ASSERT_NE(TV3D_MoodManager::GetInstance(), nullptr);
		EXPECT_EQ(Text("tvn.player.EnableAutoMoods(1)"), "True");
		EXPECT_TRUE(view.IsAutoMoodOn());
		const TV3D_MoodManager& moods = *TV3D_MoodManager::GetInstance();
		ASSERT_EQ(moods.GetFrameCount(), 2) << myLog.Joined();
		EXPECT_EQ(Text("tvn.player.SetMoodFrame('smoke', 2.0)"), "True");
		EXPECT_FALSE(view.IsAutoMoodOn());
		EXPECT_EQ(moods.myCurrentFrame, 1);
		EXPECT_FLOAT_EQ(moods.myBlendLength, 2.0f);
		EXPECT_EQ(Text("tvn.player.SetMoodFrame('DEFAULT', 3.0)"), "True");
		EXPECT_EQ(moods.myCurrentFrame, -1);
		EXPECT_EQ(moods.myPreviousFrame, 1);
		EXPECT_EQ(Text("tvn.player.SetMoodFrame('fog', 1.0)"), "Exception: No such mood frame exists ('fog')");
		EXPECT_EQ(moods.myCurrentFrame, -1);
	}
}
