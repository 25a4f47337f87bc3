// The account creation form and the profile list drawn on GL (headless,
// llvmpipe) over the demo data's account GUIs, skin, texts and country
// list, with the session made over the demo data root (no service is
// reached). With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PLVORN_Client.h"
#include "TVNVORN_ILicenceListener.h"
#include "TVNVORN_ManageProfiles.h"
#include "TVNVORN_TvNCreateAccountScreenHandler.h"

#include "PL3D_RenderFrameFixture.h"
#include "PLCO_DemoSources.h"
#include "PLCO_OptionList.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_Profile.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
	// Runs its test inside a private copy of the demo data. Image factory, GL engine, drawer,
	// manager, directory and session are built in that order, and TearDown takes them down in
	// exactly the reverse order.
	class TVNVORN_AccountScreensGlTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myPrevious = std::filesystem::current_path();
			PLCO_CopyDemoSources(myFolder.Path() + "/data");
			// The skin, script and directory paths below are relative, so the copy has to be the
			// working directory before any of them is opened.
			std::filesystem::current_path(myFolder.Path() + "/data");
			ASSERT_TRUE(QC_ImageFactory::Create());
			// A fatal assertion inside the helper only leaves the helper; this wrapper makes SetUp
			// stop as well.
			ASSERT_NO_FATAL_FAILURE(CreateGlEngine(myOptions, myHome)) << myLog.Joined();
			QG_GuiDrawer::SetInstance(nullptr);
			ASSERT_NE(nullptr, QG_GuiDrawer::Create("gui/skins/demo.ice")) << myLog.Joined();
			myFactory.RegisterDefaultKinds();
			myManager = std::make_unique<QG_Manager>(myFactory);
			// Both scripts are loaded before the session is made with this manager; the test takes
			// its GUIs from them by name.
			ASSERT_TRUE(myManager->LoadScript("gui/online.ice", false)) << myLog.Joined();
			ASSERT_TRUE(myManager->LoadScript("gui/online_account.ice", false)) << myLog.Joined();
			myDirectory = Ice::Create("directory.ice");
			ASSERT_NE(myDirectory, nullptr);
			mySession.reset(PLVORN_Client::Create(
				Ice::GetMember(myDirectory, "TvnData", Ice::FAIL_LOG), myManager.get(), &myErrors, nullptr));
			ASSERT_NE(mySession, nullptr) << myLog.Joined();
		}
		// Googletest calls this even when an assertion ended SetUp early, so some of the objects
		// may never have been made.
		void TearDown() override
		{
			// The session was given raw pointers to the manager and to a member of the directory,
			// so it goes before both.
			mySession.reset();
			Ice::DeleteOwned(&myDirectory);
			myManager.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			QC_ImageFactory::Destroy();
			std::error_code ignored;
			// Later tests in the same process start from the former folder again; the error_code
			// form keeps a failed change from throwing here.
			std::filesystem::current_path(myPrevious, ignored);
			PLCO_CheckDemoCopy(myFolder.Path() + "/data");
		}
		// True only if the manager accepts the activation and the GUI is then found among the
		// active ones. GUIs are addressed by the hash of their name.
		bool Activate(const char* aGui)
		{
			return myManager->ActivateGui(s32(QC_HashString(aGui)), QG_Event::NoGuiId())
				&& myManager->FindActiveGui(s32(QC_HashString(aGui)));
		}
		// aGui must name a GUI of a loaded script, since the lookup's result is used without a
		// null check.
		template <typename T> T* Widget(const char* aGui, const char* aName)
		{
			return myManager->GetGuiById(s32(QC_HashString(aGui)))->GetWidget<T>(aName, true);
		}
		// The manager draws first, then the frame is rendered under the golden name and its pixels
		// are returned for comparison.
		std::vector<u32> Drawn(const char* aGoldenName)
		{
			myManager->Draw();
			return PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), aGoldenName, myLog);
		}

		LogCapture myLog;
		TestTempFolder myFolder;
		TestTempFolder myHome;
		std::filesystem::path myPrevious;
		PLCO_GameOptions myOptions;
		QG_Factory myFactory;
		// Declared after the factory it is built with, so that it would also be destroyed before
		// it.
		std::unique_ptr<QG_Manager> myManager;
		Ice* myDirectory = nullptr;
		PLCO_OptionList myErrors;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

TEST_F(TVNVORN_AccountScreensGlTest, TheCreationFormAndTheProfileListAreDrawn)
{
	// The form as the terms' acceptance shows it, filled in.
	TVNVORN_TvNCreateAccountScreenHandler* form = TVNVORN_TvNCreateAccountScreenHandler::GetInstance();
	ASSERT_NE(form, nullptr);
	ASSERT_TRUE(Activate("VornholdCreateAccount_WIP")) << myLog.Joined();
	// The acceptance is handed straight to the form, so the test needs no click through the terms
	// screen.
	form->LicenceResult(TVNVORN_ILicenceListener::RESULT_ACCEPTED);
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myEmailInput")->SetText(u"new.player@example.org");
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myVerifyEmailInput")->SetText(u"new.player@example.org");
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myPasswordInput")->SetText(u"secret");
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myVerifyPasswordInput")->SetText(u"secret");
	Widget<QG_CheckBox>("VornholdCreateAccount_WIP", "mymyCheckBox")->SetChecked(true);
	QG_ComboBox* countries = Widget<QG_ComboBox>("VornholdCreateAccount_WIP", "myDropDown_Menu");
	// Checks that the country list was filled before a country is suggested; an empty list could
	// not show the name expected below.
	ASSERT_GT(countries->GetItemCount(), 20);
	// The country code is turned into a list entry: "DE" must select the item whose text is
	// "Deutschland".
	form->OnPrepareCreateAccount("DE");
	EXPECT_EQ(std::u16string(countries->GetText()), u"Deutschland");
	EXPECT_TRUE(form->Update());
	// The terms screen the suggestion started stays hidden behind the form.
	EXPECT_EQ(Widget<QG_Widget>("Licence_WIP", "myButton_Accept")->GetState(), QG_Widget::STATE_HIDDEN);
	const std::vector<u32> creation = Drawn("online_create_account");
	// Taken down after its frame was captured, so the form cannot appear in the profile list's
	// frame.
	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("VornholdCreateAccount_WIP"))));

	// Three profiles, the second used last.
	QVH_Profile profiles[3];
	const char16_t* const names[] = {u"Harbourmaster", u"Kestrel", u"Tidewatch"};
	for (u32 index = 0; index < 3; ++index)
	{
		// The index gives each profile distinct values: ids 300, 301 and 302 with ranks 0, 6 and
		// 12.
		profiles[index].myName.Assign(names[index]);
		profiles[index].myProfileId = 300 + index;
		profiles[index].myRank = u8(index * 6);
	}
	ASSERT_TRUE(Activate("New_ManageProfiles")) << myLog.Joined();
	// 301 is the id of the second profile, "Kestrel", not its position in the array.
	TVNVORN_ManageProfiles::GetInstance()->SetProfiles(301, 3, profiles);
	EXPECT_TRUE(TVNVORN_ManageProfiles::GetInstance()->Update());
	const std::vector<u32> list = Drawn("online_manage_profiles");
	// The two screens differ, and each shows more than the clear colour.
	s32 differing = 0;
	// One index serves both frames because the same engine drew them, so they have the same size.
	for (size_t pixel = 0; pixel < list.size(); ++pixel)
		differing += list[pixel] != creation[pixel] ? 1 : 0;
	// Two equal frames, blank ones included, would count 0; the high bound also rules out a
	// difference of just a few pixels.
	EXPECT_GT(differing, 10000);
}
