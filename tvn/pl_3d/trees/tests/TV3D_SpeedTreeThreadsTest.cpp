// The forest visibility walk as a job of the worker pool ("SpeedTreeThreading")
// gives every tree the state word, colour, LOD, wind and world matrices that
// the same walk gives on the calling thread, for a table of cameras (among
// the trees, far off, looking away, standing still with the refresh spread
// over frames); the main thread goes on with a frame's work of its own while
// the job runs. Made to run under ThreadSanitizer (make tsan).
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeVisibilityJob.h"
#include "TV3D_PineGrid.h"

#include "PL3D_Render.h"
#include "QI_Time.h"
#include "QR_View.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
	// What one walk leaves on one tree.
	struct TreeResult
	{
		u32 myState = 0;
		u32 myColorA = 0;
		u32 myColorB = 0;
		f32 myLod = 0.0f;
		f32 myWind[3] = {};
		QC_Matrix44 mySwayed;
		bool myVisibleFlag = false;

		bool operator==(const TreeResult& anOther) const
		{
			return myState == anOther.myState && myColorA == anOther.myColorA && myColorB == anOther.myColorB
				&& myLod == anOther.myLod && std::memcmp(myWind, anOther.myWind, sizeof(myWind)) == 0
				&& std::memcmp(&mySwayed, &anOther.mySwayed, sizeof(mySwayed)) == 0 && myVisibleFlag == anOther.myVisibleFlag;
		}
	};

	struct Camera
	{
		f32 myPosition[3];
		f32 myHeading;
		f32 myPitch;
	};

	class TV3D_SpeedTreeThreadsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(TV3D_SpeedTree::Create());
			myManager = TV3D_SpeedTree::ourInstance;
			myFrameCounter = QI_Time::ourFrameCounter.load();
			QI_Time::ourCurrentTime = 12.0f;
		}
		void TearDown() override
		{
			TV3D_SpeedTree::Destroy();
			QI_Time::ourFrameCounter = myFrameCounter;
		}

		// One frame's walk over a new forest seen from the cameras in turn
		// (the frame counter one up each), on aPool or at once; the last
		// frame's result of every tree.
		std::vector<TreeResult> Walk(const std::vector<Camera>& someCameras, bool aStaticFlag, QT_Supervisor* aPool)
		{
			myManager->ClearLists();
			TV3D_SpeedTreeForest* forest = TV3D_PineGrid(400, 50, 10.0f);
			(void)myManager->myForests.Add(forest);
			QR_View view(nullptr);
			std::atomic<s32> pending{0};
			for (size_t c = 0; c < someCameras.size(); ++c)
			{
				const Camera& camera = someCameras[c];
				QI_Time::ourFrameCounter = u32(40 + c);
				PL3D_Render::PlaceCamera(view.myCamera, camera.myPosition, camera.myHeading, camera.myPitch);
				view.BeginFrame(false, 0);
				const QC_Matrix44& m = view.myCamera.myWorldMatrix;
				const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
				const f32 direction[3] = {m.m[2][0], m.m[2][1], m.m[2][2]};
				myManager->SetCamera(position, direction);
				myManager->myCameraStaticFlag = aStaticFlag && c > 0;
				const bool postedFlag = TV3D_SpeedTreeVisibilityJob::Start(*myManager, &view, aPool, pending);
				EXPECT_EQ(postedFlag, aPool != nullptr);
				// The main thread's own work of the frame meanwhile: another
				// view made current (as the sky's is), which the job must not
				// test against.
				QR_View other(nullptr);
				other.BeginFrame(false, 0);
				other.Activate();
				TV3D_SpeedTreeVisibilityJob::Wait(*myManager, pending);
				QR_View::ourCurrentView = nullptr;
				EXPECT_EQ(myManager->myCullView, nullptr);
			}
			std::vector<TreeResult> results;
			for (s32 i = 0; i < forest->GetTreeCount(); ++i)
			{
				const TV3D_SpeedTreeObject* tree = forest->GetTree(i);
				TreeResult result;
				result.myState = forest->myTreeStates[i];
				result.myColorA = forest->myTreeColorsA[i];
				result.myColorB = forest->myTreeColorsB[i];
				if (tree)
				{
					result.myLod = tree->myLod;
					std::memcpy(result.myWind, tree->myWind, sizeof(result.myWind));
					result.mySwayed = tree->mySwayedWorldMatrix;
					result.myVisibleFlag = tree->myVisibleFlag;
				}
				results.push_back(result);
			}
			return results;
		}

		TV3D_SpeedTree* myManager = nullptr;
		u32 myFrameCounter = 0;
	};
}

TEST_F(TV3D_SpeedTreeThreadsTest, TheJobGivesTheTreesWhatTheWalkOnTheCallingThreadGives)
{
	QT_Supervisor pool("SpeedTreeThreading test", 2, 0);
	ASSERT_GT(pool.GetWorkerCount(), 0u);
	const struct
	{
		const char* myWhat;
		std::vector<Camera> myCameras;
		bool myStaticFlag;
		// Whether some tree is in view at the end, and some in view in 3D.
		bool mySomeInViewFlag;
		bool mySomeInViewDrawnFlag;
	} cases[] = {
		{"among the trees", {{{1200.0f, 60.0f, 380.0f}, 0.0f, 0.1f}}, false, true, true},
		{"far off: billboards", {{{1250.0f, 120.0f, -200.0f}, 0.0f, 0.1f}}, false, true, false},
		{"looking away", {{{1200.0f, 60.0f, 380.0f}, 3.14159f, 0.1f}}, false, false, false},
		{"moving through", {{{1100.0f, 60.0f, 380.0f}, 0.0f, 0.1f}, {{1300.0f, 60.0f, 380.0f}, 0.3f, 0.1f}}, false, true,
			true},
		{"standing still: a fifth refreshed",
			{{{1250.0f, 120.0f, -200.0f}, 0.0f, 0.1f}, {{1250.0f, 120.0f, -200.0f}, 0.0f, 0.1f},
				{{1250.0f, 120.0f, -200.0f}, 0.0f, 0.1f}},
			true, true, false},
	};
	for (const auto& test : cases)
	{
		const std::vector<TreeResult> here = Walk(test.myCameras, test.myStaticFlag, nullptr);
		const std::vector<TreeResult> pooled = Walk(test.myCameras, test.myStaticFlag, &pool);
		ASSERT_EQ(here.size(), 400u) << test.myWhat;
		ASSERT_EQ(pooled.size(), here.size()) << test.myWhat;
		bool inViewFlag = false, drawnFlag = false;
		constexpr u32 inView = TV3D_SpeedTreeForest::STATE_IN_VIEW, drawn = TV3D_SpeedTreeForest::STATE_DRAWN;
		for (size_t i = 0; i < here.size(); ++i)
		{
			EXPECT_TRUE(here[i] == pooled[i]) << test.myWhat << ": tree " << i << " state " << here[i].myState << " / "
											  << pooled[i].myState;
			inViewFlag = inViewFlag || (here[i].myState & inView);
			drawnFlag = drawnFlag || (here[i].myState & (inView | drawn)) == (inView | drawn);
		}
		EXPECT_EQ(inViewFlag, test.mySomeInViewFlag) << test.myWhat;
		EXPECT_EQ(drawnFlag, test.mySomeInViewDrawnFlag) << test.myWhat;
	}
	pool.Stop();
}
