// The application thread's pass: the client physics step runs on it while
// the main thread draws, and the main thread takes the step's results only
// after the pass has ended. Run under ThreadSanitizer by make tsan (the
// suite's name starts with "PL_AppThread2_").
#include "LogCapture.h"
#include "PL_AppStateNavigator.h"
#include "PL_AppThread2.h"
#include "PLP_ClientPhysics_StandIn.h"
#include "QP_Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PL_AppThread2_HandOver : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			PLP_ClientPhysics_StandIn::ourThreadingFlag = true;
			myThread = PL_AppThread2::Create(&myNavigator);
			ASSERT_NE(nullptr, myThread);
		}
		void TearDown() override
		{
			PL_AppThread2::Destroy(myThread);
			myPhysics.reset();
			PLP_ClientPhysics_StandIn::ourThreadingFlag = true;
		}
		// One frame's hand-over as the frame makes it: the pass runs while
		// this thread draws, the results are taken after it.
		void Frame()
		{
			PL_AppThread2::BeginPass();
			// The drawing shows what the last frame took over.
			if (myPhysics)
				myDrawnPositions = myPhysics->GetAppliedPositions();
			PL_AppThread2::EndPass();
			if (myPhysics && myNavigator.GetEvent() == EVENT_OK)
				myPhysics->ApplyStepResults();
		}

		LogCapture myLog;
		PL_AppStateNavigator myNavigator;
		PL_AppThread2* myThread = nullptr;
		std::unique_ptr<PLP_ClientPhysics_StandIn> myPhysics;
		std::vector<QC_Vector3f> myDrawnPositions;
	};

	TEST_F(PL_AppThread2_HandOver, ThePhysicsStepRunsWhileTheFrameDrawsAndItsResultsAreTakenAfterIt)
	{
		myPhysics.reset(PLP_ClientPhysics_StandIn::Create());
		ASSERT_NE(nullptr, myPhysics);
		myPhysics->AddBox(QC_Vector3f(800.0f, 300.0f, 800.0f));
		myPhysics->AddBox(QC_Vector3f(900.0f, 200.0f, 800.0f));
		float lastHeight = 300.0f;
		for (s32 frame = 1; frame <= 30; ++frame)
		{
			Frame();
			EXPECT_EQ(frame, myPhysics->GetAppliedStepCount());
			ASSERT_EQ(2u, myPhysics->GetAppliedPositions().size());
			const float height = myPhysics->GetAppliedPositions()[0].y;
			EXPECT_LT(height, lastHeight) << frame;
			lastHeight = height;
		}
		// The body falls as the world's steps make it fall: n steps of
		// g dt^2 (n + 1) / 2 each on average.
		const double dt = PLP_ClientPhysics_StandIn::ourStepTime;
		EXPECT_NEAR(lastHeight, 300.0 - 9.82 * dt * dt * 30 * 31 / 2.0, 1e-3);
		// What the drawing of frame n showed is what frame n - 1 took over.
		ASSERT_EQ(2u, myDrawnPositions.size());
		EXPECT_GT(myDrawnPositions[0].y, lastHeight);
		// The thread was given its physics working memory before its first
		// step.
		EXPECT_EQ(PL_AppThread2::ourPhysicsMemorySize, myPhysics->GetStepThreadMemory());
	}

	TEST_F(PL_AppThread2_HandOver, APassStepsOnlyWithNoEventPendingAndThreadingOn)
	{
		const struct
		{
			s32 myEvent;
			bool myThreadingFlag;
			s32 mySteps;
		} cases[] = {
			{EVENT_OK, true, 3},
			{EVENT_PLAY_STATE_LOADING_INTERNAL, true, 0},
			{EVENT_GAME_EXIT, true, 0},
			{EVENT_OK, false, 0},
		};
		for (const auto& entry : cases)
		{
			myPhysics.reset();
			myPhysics.reset(PLP_ClientPhysics_StandIn::Create());
			ASSERT_NE(nullptr, myPhysics);
			myPhysics->AddBox(QC_Vector3f(800.0f, 300.0f, 800.0f));
			myNavigator.SetEvent(entry.myEvent);
			PLP_ClientPhysics_StandIn::ourThreadingFlag = entry.myThreadingFlag;
			for (s32 frame = 0; frame < 3; ++frame)
				Frame();
			EXPECT_EQ(entry.mySteps, myPhysics->GetStepCount()) << entry.myEvent << " " << entry.myThreadingFlag;
		}
	}

	TEST_F(PL_AppThread2_HandOver, WithoutClientPhysicsAPassOnlyHandsOver)
	{
		ASSERT_EQ(nullptr, PLP_ClientPhysics_StandIn::GetInstance());
		for (s32 frame = 0; frame < 5; ++frame)
			Frame();
		// A second world is refused while one exists.
		myPhysics.reset(PLP_ClientPhysics_StandIn::Create());
		ASSERT_NE(nullptr, myPhysics);
		EXPECT_EQ(nullptr, PLP_ClientPhysics_StandIn::Create());
	}
}
