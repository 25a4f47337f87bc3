// The mission's message box on the demo's "MessageBox" GUI with a stepped
// clock: the order of the queue, the three ways a message closes, audio
// that cannot be had, hiding, purging, the renderer's pause, and the queue
// through a save game.
#include "PLP_MessageBoxHandler.h"

#include "LogCapture.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"
#include "TVNP_MessagesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// A voice that plays until the test ends it.
	struct VoiceState
	{
		bool myPlayingFlag = false;
		std::vector<f32> myFades;
		s32 myStops = 0;
	};
	class TestVoice : public PLP_MessageBoxHandler::Voice
	{
	public:
		explicit TestVoice(VoiceState* aState) : myState(aState) {}
		bool Play() override
		{
			myState->myPlayingFlag = true;
			return true;
		}
		bool IsPlaying() const override { return myState->myPlayingFlag; }
		void Stop() override
		{
			myState->myPlayingFlag = false;
			++myState->myStops;
		}
		void FadeOut(f32 aSeconds) override { myState->myFades.push_back(aSeconds); }
		VoiceState* myState;
	};

	class PLP_MessageBoxHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			QI_Time::ourCurrentTime = 50.0f;
			QI_Time::ourElapsedTime = 0.1f;
			Make();
		}
		void TearDown() override
		{
			myBox.reset();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		void Make()
		{
			myBox.reset();
			PLP_MessageBoxHandler::Links links;
			links.myCreateVoice = [this](const char* aFile) -> std::unique_ptr<PLP_MessageBoxHandler::Voice> {
				myVoiceFiles.push_back(aFile);
				if (std::string(aFile) == "missing.wav")
					return nullptr;
				return std::make_unique<TestVoice>(&myVoice);
			};
			links.mySetCategoryVolume = [this](u32 aCategory, f32 aVolume, f32 aSeconds) {
				myVolumes.push_back({ f32(aCategory), aVolume, aSeconds });
			};
			links.mySoundEffectsVolume = []() { return 10.0f; };
			links.myMessageBoxClosed = [this](u32 aName) { myClosed.push_back(aName); };
			links.myRendererPaused = [this]() { return myRendererPausedFlag; };
			links.mySkipPressed = [this]() { return mySkipFlag; };
			links.myDrawTalkingMarker = [this](const QC_Vector3f& aPosition) { myMarkers.push_back(aPosition); };
			myBox = std::make_unique<PLP_MessageBoxHandler>(myGuis.GetManager(), std::move(links));
			ASSERT_TRUE(myGuis.Activate("MessageBox")) << myLog.Joined();
		}
		static std::unique_ptr<PLP_MessageBoxHandler::Message> Message(u32 aName, u32 aType, const char* anAudio = "", f32 aLength = 0.0f)
		{
			auto message = std::make_unique<PLP_MessageBoxHandler::Message>();
			message->myName = aName;
			message->myType = aType;
			message->myAudioFile = anAudio;
			message->myLength = aLength;
			message->myString = u"Message " + std::u16string(1, char16_t(u'0' + aName % 10));
			return message;
		}
		// Steps the clock and updates the box.
		void Step(f32 aSeconds)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
			QI_Time::ourElapsedTime = aSeconds;
			ASSERT_TRUE(myBox->Update());
		}
		s32 TextState() { return myGuis.Widget("MessageBox", "Text")->GetState(); }

		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<PLP_MessageBoxHandler> myBox;
		VoiceState myVoice;
		std::vector<std::string> myVoiceFiles;
		std::vector<std::array<f32, 3>> myVolumes;
		std::vector<u32> myClosed;
		std::vector<QC_Vector3f> myMarkers;
		bool myRendererPausedFlag = false;
		bool mySkipFlag = false;
	};
}

// A message with audio closes when its audio ends and is reported; the
// effect sounds go down while it shows and come back after.
TEST_F(PLP_MessageBoxHandlerTest, AMessageWithAudioClosesWhenItsAudioEnds)
{
	myBox->QueueMessage(Message(7, PLP_MessageBoxHandler::TYPE_AUTOMATIC, "voice.wav"));
	EXPECT_EQ(TextState(), QG_Widget::STATE_HIDDEN);
	Step(0.1f);
	ASSERT_NE(myBox->GetCurrentMessage(), nullptr);
	EXPECT_TRUE(myBox->IsShown());
	EXPECT_EQ(TextState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(static_cast<QG_TextLabel*>(myGuis.Widget("MessageBox", "Text"))->GetText(), std::u16string(u"Message 7"));
	EXPECT_EQ(myVoiceFiles, std::vector<std::string>{ "voice.wav" });
	ASSERT_EQ(myVolumes.size(), 3u);
	EXPECT_FLOAT_EQ(myVolumes[0][1], 0.65f);
	EXPECT_FLOAT_EQ(myVolumes[2][1], 0.4f);
	EXPECT_FLOAT_EQ(myVolumes[2][2], 0.5f);
	for (s32 i = 0; i < 50; ++i)
		Step(1.0f);
	EXPECT_TRUE(myClosed.empty());
	myVoice.myPlayingFlag = false;
	Step(0.1f);
	EXPECT_EQ(myClosed, std::vector<u32>{ 7u });
	EXPECT_EQ(myBox->GetCurrentMessage(), nullptr);
	EXPECT_EQ(TextState(), QG_Widget::STATE_HIDDEN);
	ASSERT_EQ(myVolumes.size(), 6u);
	EXPECT_FLOAT_EQ(myVolumes[5][1], 1.0f);
	EXPECT_FALSE(myBox->IsDucked());
}

// Without audio an automatic message lasts 2 s; audio that cannot be
// loaded makes it last 10 s; a timed one its own length; a button message
// stays until skipped. The queue shows them in order, one at a time.
TEST_F(PLP_MessageBoxHandlerTest, MessagesShowInTheirOrderAndCloseByTheirKind)
{
	myBox->QueueMessage(Message(1, PLP_MessageBoxHandler::TYPE_AUTOMATIC));
	myBox->QueueMessage(Message(2, PLP_MessageBoxHandler::TYPE_AUTOMATIC, "missing.wav"));
	myBox->QueueMessage(Message(3, PLP_MessageBoxHandler::TYPE_TIMED, "", 4.0f));
	myBox->QueueMessage(Message(4, PLP_MessageBoxHandler::TYPE_BUTTON));
	struct Phase
	{
		u32 myShowing;
		f32 myStaysFor;
	};
	for (const Phase& phase : { Phase{ 1, 2.0f }, Phase{ 2, 10.0f }, Phase{ 3, 4.0f } })
	{
		Step(0.0f);
		ASSERT_NE(myBox->GetCurrentMessage(), nullptr) << phase.myShowing;
		EXPECT_EQ(myBox->GetCurrentMessage()->myName, phase.myShowing);
		EXPECT_FLOAT_EQ(myBox->GetEndTime() - QI_Time::ourCurrentTime, phase.myStaysFor) << phase.myShowing;
		Step(phase.myStaysFor - 0.05f);
		EXPECT_EQ(myBox->GetCurrentMessage()->myName, phase.myShowing);
		Step(0.1f);
		EXPECT_EQ(myBox->GetCurrentMessage(), nullptr) << phase.myShowing;
		EXPECT_EQ(myClosed.back(), phase.myShowing);
	}
	EXPECT_TRUE(myLog.Contains("converting to TIMED (2 seconds)")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("failed to load audio file 'missing.wav'")) << myLog.Joined();
	Step(0.0f);
	for (s32 i = 0; i < 100; ++i)
		Step(1.0f);
	ASSERT_NE(myBox->GetCurrentMessage(), nullptr);
	mySkipFlag = true;
	Step(0.1f);
	EXPECT_EQ(myClosed, (std::vector<u32>{ 1, 2, 3, 4 }));
}

// Hiding fades the audio (at least 0.01 s) and closes after the fade;
// purging closes without telling the game; the renderer's pause hides the
// box but keeps its message.
TEST_F(PLP_MessageBoxHandlerTest, HidingPurgingAndTheRenderersPause)
{
	myBox->QueueMessage(Message(5, PLP_MessageBoxHandler::TYPE_AUTOMATIC, "voice.wav"));
	Step(0.0f);
	myRendererPausedFlag = true;
	Step(1.0f);
	EXPECT_EQ(TextState(), QG_Widget::STATE_HIDDEN);
	ASSERT_NE(myBox->GetCurrentMessage(), nullptr);
	myRendererPausedFlag = false;
	Step(0.1f);
	EXPECT_EQ(TextState(), QG_Widget::STATE_NORMAL);
	myBox->HideMessage(-1.0f);
	EXPECT_EQ(myVoice.myFades, std::vector<f32>{ 0.01f });
	Step(0.1f);
	EXPECT_EQ(myClosed, std::vector<u32>{ 5u });

	myBox->QueueMessage(Message(6, PLP_MessageBoxHandler::TYPE_BUTTON));
	myBox->QueueMessage(Message(8, PLP_MessageBoxHandler::TYPE_BUTTON));
	Step(0.1f);
	myBox->PurgeQueue();
	EXPECT_EQ(myBox->GetCurrentMessage(), nullptr);
	EXPECT_EQ(myBox->GetWaitingCount(), 0u);
	EXPECT_EQ(myClosed, std::vector<u32>{ 5u });
	EXPECT_EQ(TextState(), QG_Widget::STATE_HIDDEN);
}

// The talking marker blinks over its position: shown in [0, 0.5) and
// [1, 1.5) of each 2 s, 3 units above it.
TEST_F(PLP_MessageBoxHandlerTest, TheTalkingMarkerBlinksAboveItsPosition)
{
	auto message = Message(9, PLP_MessageBoxHandler::TYPE_BUTTON);
	message->myBlinkFlag = true;
	message->myWorldPosition = QC_Vector3f(10.0f, 2.0f, 20.0f);
	myBox->QueueMessage(std::move(message));
	Step(0.0f);
	std::vector<bool> shown;
	for (s32 i = 0; i < 8; ++i)
	{
		const size_t before = myMarkers.size();
		Step(0.25f);
		shown.push_back(myMarkers.size() > before);
	}
	EXPECT_EQ(shown, (std::vector<bool>{ true, false, false, true, true, false, false, true }));
	ASSERT_FALSE(myMarkers.empty());
	EXPECT_FLOAT_EQ(myMarkers.back().y, 5.0f);
}

// The showing message and the waiting ones come back from a save in their
// order (the state dump is equal); saved files that leave the data root
// are dropped.
TEST_F(PLP_MessageBoxHandlerTest, TheQueueSurvivesASaveGameAndItsFilesStayInsideTheDataRoot)
{
	myBox->QueueMessage(Message(1, PLP_MessageBoxHandler::TYPE_BUTTON, "voice.wav"));
	auto second = Message(2, PLP_MessageBoxHandler::TYPE_TIMED, "", 3.5f);
	second->myPortraitFileName = "movies/head.bik";
	second->myPortraitText = u"Captain";
	second->myBlinkFlag = true;
	second->myUnitId = 17;
	second->myWorldPosition = QC_Vector3f(1.0f, 2.0f, 3.0f);
	myBox->QueueMessage(std::move(second));
	myBox->QueueMessage(Message(3, PLP_MessageBoxHandler::TYPE_AUTOMATIC));
	Step(0.0f);
	ASSERT_EQ(myBox->GetCurrentMessage()->myName, 1u);
	auto boxLines = []() {
		std::vector<std::string> lines;
		for (const std::string& line : PLCO_PersistentStateDump::Lines())
			if (line.rfind("PLP_MessageBoxHandler", 0) == 0)
				lines.push_back(line);
		return lines;
	};
	const std::vector<std::string> before = boxLines();
	ASSERT_GE(before.size(), 30u);
	const std::string path = (std::filesystem::temp_directory_path() / "message_box_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(TVNP_MessagesGuis::SaveAndStartLoad(path, [this]() { myBox.reset(); }));
	Make();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(before, boxLines()), std::vector<std::string>{});
	EXPECT_EQ(myBox->GetWaitingCount(), 3u);
	Step(0.0f);
	ASSERT_NE(myBox->GetCurrentMessage(), nullptr);
	EXPECT_EQ(myBox->GetCurrentMessage()->myName, 1u);

	// Saved records that name files outside the data root.
	PLP_MessageBoxHandler::MessageQueue queue;
	for (const char* file : { "../../etc/passwd", "/etc/passwd", "C:\\Windows\\win.ini", "sounds\\..\\..\\x.wav", "sounds/ok.wav" })
	{
		PLCO_PersistentDynamicMember record("PLP_MessageBoxHandler::Message", u32(queue.myWaiting.size()));
		record.AddStringParameter("myAudioFile", file);
		record.AddStringParameter("myPortraitFileName", file);
		record.AddStringParameter("myType", "99");
		ASSERT_TRUE(queue.CreateDynamicMember(record));
		const PLP_MessageBoxHandler::Message& loaded = *queue.myWaiting.back();
		const bool keptFlag = std::string(file) == "sounds/ok.wav";
		EXPECT_EQ(loaded.myAudioFile, keptFlag ? file : "") << file;
		EXPECT_EQ(loaded.myPortraitFileName, keptFlag ? file : "") << file;
		EXPECT_EQ(loaded.myType, u32(PLP_MessageBoxHandler::TYPE_BUTTON));
	}
	EXPECT_TRUE(myLog.Contains("saved file '/etc/passwd' lies outside the data root, dropped")) << myLog.Joined();
}
