// The application thread's pass over the match view's physics world (the
// harbor's, as the view's loading makes it): the world steps on the thread
// while the main thread draws, the view's update no longer steps it, and
// the main thread reads the world only after the pass has ended. Run under
// ThreadSanitizer by make tsan (the suite's name starts with
// "PL_AppThread2_").
#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_Map.h"
#include "PLP_Physics.h"
#include "PL_AppStateNavigator.h"
#include "PL_AppThread2.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "QP_Engine.h"
#include "QP_Listener.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
	// Frames of this many seconds: three physics steps of 0.016 s each (the
	// millisecond left over adds up to a fourth step only after 15 frames).
	constexpr f32 locFrameTime = 0.049f;

	// Hears the box's contacts from inside the step, on the stepping thread.
	class StepWitness : public QP_Listener
	{
	public:
		void OnEvent(const QP_Event& anEvent) override
		{
			if (anEvent.myKind != QP_Event::KIND_CONTACT)
				return;
			++myContacts;
			myThread = std::this_thread::get_id();
			myThreadMemory = QP_Engine::GetThreadMemorySize();
		}

		s32 myContacts = 0;
		std::thread::id myThread;
		s32 myThreadMemory = 0;
	};

	class PL_AppThread2_HandOver : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(PLCO_Map::Create(myHarbor.myMission)) << myLog.Joined();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
			myThread = PL_AppThread2::Create(&myNavigator);
			ASSERT_NE(nullptr, myThread);
			// As the application names its thread once it runs.
			PLP_Physics::SetPhysicsThreadPresent(true);
		}
		void TearDown() override
		{
			PLP_Physics::SetPhysicsThreadPresent(false);
			PL_AppThread2::Destroy(myThread);
			DropBox();
			myPhysics.reset();
			PLCO_Map::Release();
			QC_CommandLine::Destroy();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		// The view's physics as its loading makes it (the threading chosen
		// then), with a box of 1 kg falling from 20 above the ground in the
		// map's middle.
		void MakePhysics()
		{
			DropBox();
			myPhysics.reset();
			myPhysics = std::make_unique<PLP_Physics>();
			ASSERT_TRUE(myPhysics->Init()) << myLog.Joined();
			const PLCO_Map* map = PLCO_Map::GetInstance();
			myGround = PLCO_Map::SampleHeightField(map->GetHeightMap(), map->GetWidth(), map->GetHeight(), 768.0f, 768.0f);
			QP_Shape* shape = QP_Shape::CreateBox(0.5f, 0.5f, 0.5f);
			QP_RigidBodyInfo info;
			info.myShape = shape;
			info.myTransform.m[3][0] = 768.0f;
			info.myTransform.m[3][1] = myGround + 20.0f;
			info.myTransform.m[3][2] = 768.0f;
			info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_DYNAMIC;
			info.myMass = 1.0f;
			info.myCollisionLayer = 1;
			myBox = new QP_RigidBody;
			ASSERT_NE(nullptr, myBox->CreateHavokBody(info));
			shape->Release();
			myBox->AddCollisionListener(&myWitness);
			myPhysics->Insert(myBox);
		}
		void DropBox()
		{
			if (!myBox)
				return;
			if (myPhysics)
				myPhysics->Remove(myBox);
			myBox->Release();
			myBox = nullptr;
		}
		// One frame as the program makes it: the play mode's update (the
		// view's physics update among it), then the drawing, during which
		// the thread runs its pass; the main thread touches the world only
		// before and after the pass.
		void Frame()
		{
			QI_Time::ourElapsedTime = locFrameTime;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + locFrameTime;
			myPhysics->Update();
			PL_AppThread2::BeginPass();
			PL_AppThread2::EndPass();
		}

		LogCapture myLog;
		PLCO_DemoHarborMission myHarbor;
		PL_AppStateNavigator myNavigator;
		PL_AppThread2* myThread = nullptr;
		std::unique_ptr<PLP_Physics> myPhysics;
		QP_RigidBody* myBox = nullptr;
		StepWitness myWitness;
		f32 myGround = 0.0f;
	};

	TEST_F(PL_AppThread2_HandOver, TheViewsPhysicsStepsOnTheThreadWhileTheFrameDrawsAndTheUpdateTakesItsResults)
	{
		ASSERT_NO_FATAL_FAILURE(MakePhysics());
		ASSERT_TRUE(PLP_Physics::IsThreadingOn());
		// The view's update alone leaves the world where it is.
		QI_Time::ourElapsedTime = locFrameTime;
		myPhysics->Update();
		EXPECT_EQ(0u, myPhysics->GetTotalStepCount());
		EXPECT_FLOAT_EQ(myGround + 20.0f, myBox->GetPosition().y);
		// A pass steps it by the frame's time: three fixed steps a frame.
		f32 lastHeight = myBox->GetPosition().y;
		for (s32 frame = 1; frame <= 10; ++frame)
		{
			Frame();
			EXPECT_EQ(3, myPhysics->GetLastStepCount()) << frame;
			EXPECT_EQ(u64(frame) * 3u, myPhysics->GetTotalStepCount()) << frame;
			EXPECT_LT(myBox->GetPosition().y, lastHeight) << frame;
			lastHeight = myBox->GetPosition().y;
		}
		// The update after the last pass finds the box awake: the step's
		// results reach the view there.
		myPhysics->Update();
		EXPECT_GE(myPhysics->GetActiveBodyCount(), 1);
		// Until it lands: the contact is reported from inside the step, on
		// the application thread, which had its 1 MB of physics memory.
		for (s32 frame = 0; frame < 100 && myWitness.myContacts == 0; ++frame)
			Frame();
		ASSERT_GT(myWitness.myContacts, 0);
		EXPECT_NE(std::this_thread::get_id(), myWitness.myThread);
		EXPECT_EQ(PL_AppThread2::ourPhysicsMemorySize, myWitness.myThreadMemory);
		EXPECT_LT(myBox->GetPosition().y, myGround + 2.0f);
	}

	TEST_F(PL_AppThread2_HandOver, APassStepsOnlyWithNoEventPendingAndThreadingOnAndElseTheUpdateSteps)
	{
		const struct
		{
			s32 myEvent;
			bool myThreadPresentFlag;
			const char* myCommandLine;
			u64 myPassSteps;
			u64 myUpdateSteps;
		} cases[] = {
			{EVENT_OK, true, "tvn", 9, 0},
			{EVENT_PLAY_STATE_LOADING_INTERNAL, true, "tvn", 0, 0},
			{EVENT_GAME_EXIT, true, "tvn", 0, 0},
			// Without threading the view's update steps the world itself.
			{EVENT_OK, false, "tvn", 0, 9},
			{EVENT_OK, true, "tvn -nophysthreading", 0, 9},
		};
		for (const auto& entry : cases)
		{
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse(entry.myCommandLine));
			PLP_Physics::SetPhysicsThreadPresent(entry.myThreadPresentFlag);
			ASSERT_NO_FATAL_FAILURE(MakePhysics());
			myNavigator.SetEvent(entry.myEvent);
			u64 passSteps = 0;
			u64 updateSteps = 0;
			for (s32 frame = 0; frame < 3; ++frame)
			{
				QI_Time::ourElapsedTime = locFrameTime;
				const u64 beforeUpdate = myPhysics->GetTotalStepCount();
				myPhysics->Update();
				const u64 beforePass = myPhysics->GetTotalStepCount();
				updateSteps += beforePass - beforeUpdate;
				PL_AppThread2::BeginPass();
				PL_AppThread2::EndPass();
				passSteps += myPhysics->GetTotalStepCount() - beforePass;
			}
			EXPECT_EQ(entry.myPassSteps, passSteps) << entry.myEvent << " " << entry.myCommandLine;
			EXPECT_EQ(entry.myUpdateSteps, updateSteps) << entry.myEvent << " " << entry.myCommandLine;
		}
	}

	TEST_F(PL_AppThread2_HandOver, WithoutTheViewsPhysicsAPassOnlyHandsOver)
	{
		ASSERT_EQ(nullptr, PLP_Physics::GetInstance());
		for (s32 frame = 0; frame < 5; ++frame)
		{
			PL_AppThread2::BeginPass();
			PL_AppThread2::EndPass();
		}
		// A world made afterwards is stepped by the next pass; one shut
		// down is no longer reached.
		ASSERT_NO_FATAL_FAILURE(MakePhysics());
		Frame();
		EXPECT_EQ(3u, myPhysics->GetTotalStepCount());
		DropBox();
		myPhysics->Shutdown();
		EXPECT_EQ(nullptr, PLP_Physics::GetInstance());
		Frame();
		EXPECT_EQ(3u, myPhysics->GetTotalStepCount());
	}
}
