// The window procedure and the steps after the loop: a close request and
// the session's end post the quit message, leaving the window mutes the
// sound and coming back unmutes it, and at the end of the session the
// profile and its options are still saved although nothing else of the
// shutdown runs.
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PL_App.h"
#include "QC_Str.h"
#include "QR_Render.h"
#include "QR_SdlAppWindow.h"
#include "QS2_Engine.h"
#include "TVN_PCWindow.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
	QR_AppMessage WindowProcMessage(u32 aMessage, s64 aParameter)
	{
		QR_AppMessage message;
		message.myMessage = aMessage;
		message.myParameter = aParameter;
		return message;
	}

	TEST(TVN_WindowProc, ACloseRequestEndsTheLoopWithQuitCodeZero)
	{
		ResetWindowState_PC();
		EXPECT_EQ(0, WndProc(WindowProcMessage(QR_MSG_CLOSE, 0)));
		const TVN_WindowState& state = GetWindowState_PC();
		EXPECT_TRUE(state.myWindowClosingFlag);
		EXPECT_TRUE(state.myQuitPostedFlag);
		EXPECT_EQ(0, RunMessageLoop_PC());
		ResetWindowState_PC();
	}

	TEST(TVN_WindowProc, OnlyAnExactCloseAppParameterEndsTheSession)
	{
		const struct
		{
			u32 myMessage;
			s64 myParameter;
			s64 myAnswer;
			bool myQuitFlag;
		} cases[] = {
			{QR_MSG_QUERYENDSESSION, 1, 1, false},
			{QR_MSG_QUERYENDSESSION, 0, 0, false},
			{QR_MSG_ENDSESSION, 0, 0, false},
			{QR_MSG_ENDSESSION, 0x80000001, 0, false},
			{QR_MSG_ENDSESSION, 1, 0, true},
		};
		for (const auto& entry : cases)
		{
			ResetWindowState_PC();
			EXPECT_EQ(entry.myAnswer, WndProc(WindowProcMessage(entry.myMessage, entry.myParameter)))
				<< entry.myMessage << " " << entry.myParameter;
			EXPECT_EQ(entry.myQuitFlag, GetWindowState_PC().myQuitPostedFlag) << entry.myMessage << " " << entry.myParameter;
		}
		ResetWindowState_PC();
	}

	// A sound engine without output that keeps its master volume.
	class MasterVolumeEngine : public QS2_Engine
	{
	public:
		QS2_SoundInstance* CreateInstance(QS2_Sound*) override { return nullptr; }
		void Unmute() override { myMasterVolume = 1.0f; }
		void Mute() override { myMasterVolume = 0.0f; }
		void DestroyInstance(QS2_SoundInstance*) override {}
		void PauseAll() override {}
		void ResumeAll() override {}
		u32 DecodeToPcm(u8**, QS2_File*) override { return 0; }
		u32 GetTimeMs() override { return 0; }
		void PlayChannels(QS2_SoundInstance*) override {}
		void StopChannels(QS2_SoundInstance*) override {}
		void PauseInstance(QS2_SoundInstance*, bool) override {}
		f32 GetPosition(QS2_SoundInstance*) override { return 0.0f; }
		void SetPosition(QS2_SoundInstance*, f32) override {}
		void UpdateInstances(QC_GrowingArray<QS2_SoundInstance*>&) override {}
		void ReleaseDecodedBuffer(u32) override {}

		f32 myMasterVolume = 0.5f;
	};

	TEST(TVN_WindowProc, ActivationFollowsTheParameterAndTheGameIsHeardOnlyWhileActive)
	{
		ResetWindowState_PC();
		MasterVolumeEngine engine;
		QS2_Engine* const before = QS2_Engine::ourEngine;
		QS2_Engine::ourEngine = &engine;
		(void)WndProc(WindowProcMessage(QR_MSG_ACTIVATEAPP, 0));
		EXPECT_FALSE(GetWindowState_PC().myActiveFlag);
		EXPECT_EQ(engine.myMasterVolume, 0.0f);
		(void)WndProc(WindowProcMessage(QR_MSG_ACTIVATEAPP, 2));
		EXPECT_TRUE(GetWindowState_PC().myActiveFlag);
		EXPECT_EQ(engine.myMasterVolume, 1.0f);
		QS2_Engine::ourEngine = before;
		ResetWindowState_PC();
	}

	TEST(TVN_WindowProc, TheEndOfTheSessionStillSavesTheProfileAndItsOptions)
	{
		TestTempFolder folder;
		const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
		const std::string saved = previous ? previous : "";
		setenv("XDG_DOCUMENTS_DIR", folder.Path().c_str(), 1);
		PLCO_Directory::SetProductNames();
		ResetWindowState_PC();
		GetWindowState_PC().myHeadlessFlag = true;

		// The application without a data root: its profile loads, the rest of
		// its start fails; the profile is what the session's end must keep.
		PL_App* app = PL_App::Create(nullptr, nullptr);
		ASSERT_NE(nullptr, app);
		QC_Str<char> optionsPath;
		PLCO_GameOptions::GetFilePath(optionsPath);
		ASSERT_FALSE(optionsPath.IsEmpty());
		std::filesystem::remove(optionsPath.GetText());

		(void)WndProc(WindowProcMessage(QR_MSG_ENDSESSION, 1));
		EXPECT_TRUE(app->myEndSessionFlag);
		EXPECT_EQ(0, FinishAfterLoop_PC(RunMessageLoop_PC()));
		EXPECT_TRUE(std::filesystem::exists(optionsPath.GetText())) << optionsPath.GetText();
		// Nothing else of the shutdown ran: the application is still there.
		EXPECT_EQ(app, PL_App::GetInstance());

		PL_App::Destroy();
		QR_Render::DestroyRenderer();
		ResetWindowState_PC();
		if (previous)
			setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
		else
			unsetenv("XDG_DOCUMENTS_DIR");
	}
}
