// The road passes on the loaded harbor: the planes pushed out around a pass
// and put back, which pieces each pass draws and with which depth writes,
// the frame's road culling and the removal of a piece.
#include "PL3D_WorldFrameTestSupport.h"
#include "PL3D_WorldTestSupport.h"

#include "PL3D_RoadPiece.h"
#include "PL3D_WorldConsole.h"

#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// A road piece over a model of its own (no template: drawing it queues
	// nothing, but the passes still batch it).
	struct TestPiece
	{
		TestPiece(bool aZWriteFlag, bool aStaticFlag)
		{
			myRep.myModel = &myModel;
			myPiece = new PL3D_RoadPiece();
			myPiece->myRep = &myRep;
			myPiece->myZWriteFlag = aZWriteFlag;
			myPiece->myStaticFlag = aStaticFlag;
			myPiece->myEnabledFlag = true;
		}
		~TestPiece() { myRep.myModel = nullptr; }

		QR_MainObject myModel;
		PL3D_Rep myRep;
		PL3D_RoadPiece* myPiece; // the world's once listed
	};

	class PL3D_WorldRoadsTest : public PL3D_WorldTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldTest::SetUp();
			QR_Render::ourRenderer = &myFrameRender;
		}
		void TearDown() override
		{
			myWorld.reset();
			myPieces.clear();
			PL3D_WorldTest::TearDown();
			PL3D_World::ourGlobals = PL3D_World::Globals();
			QR_View::ourCurrentView = nullptr;
		}

		// The loaded harbor, its camera's planes at 1 and 1000, the main view
		// current.
		PL3D_World& LoadAndPlace()
		{
			PL3D_World& world = LoadWorld();
			PL3D_World::ourGlobals.myNearPlane = 1.0f;
			PL3D_World::ourGlobals.myFarPlane = 1000.0f;
			QR_Camera camera;
			camera.SetViewport(0, 0, 640, 480, 0.0f);
			world.SetCamera(camera);
			world.GetView()->Activate();
			return world;
		}

		// Adds a piece to the world's list of every piece and to aList.
		PL3D_RoadPiece* Add(PL3D_World& aWorld, QC_GrowingArray<PL3D_RoadPiece*>& aList, bool aZWriteFlag,
			bool aStaticFlag = true)
		{
			myPieces.push_back(std::make_unique<TestPiece>(aZWriteFlag, aStaticFlag));
			PL3D_RoadPiece* piece = myPieces.back()->myPiece;
			EXPECT_TRUE(aWorld.GetRoadPieces().Add(piece));
			EXPECT_TRUE(aList.Add(piece));
			return piece;
		}

		// The depth-write state of every batch the passes drew.
		std::vector<std::string> Batches() const
		{
			std::vector<std::string> batches;
			for (const std::string& line : myFrameRender.LinesStartingWith("States 2 "))
				batches.push_back(line.find("write=1") != std::string::npos ? "write" : "nowrite");
			return batches;
		}

		PL3D_FrameRecordingRender myFrameRender;
		std::vector<std::unique_ptr<TestPiece>> myPieces;
	};
}

TEST_F(PL3D_WorldRoadsTest, ThePlanesArePushedOutDuringAPassAndPutBackAfterIt)
{
	PL3D_World& world = LoadAndPlace();
	PL3D_RenderTuning::ourTuning.myRoadsZPlaneZBias = 0.001f;
	Add(world, world.GetRoadsPlain(), true);
	myFrameRender.myPlanesAtStates.clear();
	world.RenderRoadDepthPass();
	ASSERT_FALSE(myFrameRender.myPlanesAtStates.empty());
	for (const auto& [nearPlane, farPlane] : myFrameRender.myPlanesAtStates)
	{
		EXPECT_FLOAT_EQ(nearPlane, 1.001f);
		EXPECT_FLOAT_EQ(farPlane, 1000.001f);
	}
	EXPECT_EQ(world.GetView()->myCamera.myNearPlane, 1.0f);
	EXPECT_EQ(world.GetView()->myCamera.myFarPlane, 1000.0f);
	PL3D_RenderTuning::ourTuning = PL3D_RenderTuning();
}

TEST_F(PL3D_WorldRoadsTest, EachBatchIsDrawnWithTheDepthWritesOfItsPieces)
{
	struct Case
	{
		const char* myWhat;
		std::vector<bool> myZWrites; // the plain roads, in list order
		bool myZWritesOnFlag;
		bool myNoZWritesOnFlag;
		std::vector<std::string> myDepthPass;
		std::vector<std::string> myLayers;
	};
	const Case cases[] = {
		{"z-write pieces first, then the others", {true, true, false}, true, true, {"write"}, {"write", "nowrite"}},
		{"a first piece without z-writes gives no depth pass", {false, true}, true, true, {}, {"nowrite", "write"}},
		{"only the pieces without z-writes", {true, false, false}, false, true, {}, {"nowrite"}},
		{"only the z-write pieces", {true, false}, true, false, {"write"}, {"write"}},
	};
	for (const Case& test : cases)
	{
		PL3D_World& world = LoadAndPlace();
		world.myRoadsRenderZWritesFlag = test.myZWritesOnFlag;
		world.myRoadsRenderNoZWritesFlag = test.myNoZWritesOnFlag;
		for (const bool zWrite : test.myZWrites)
			Add(world, world.GetRoadsPlain(), zWrite);
		myFrameRender.Calls().clear();
		world.RenderRoadDepthPass();
		EXPECT_EQ(Batches(), test.myDepthPass) << test.myWhat;
		// The layers without soft shadows: a darkening pass, then the
		// sunlight where the stencil holds the frame's clear value.
		myFrameRender.Calls().clear();
		world.RenderRoadLayers(false);
		std::vector<std::string> twice = test.myLayers;
		twice.insert(twice.end(), test.myLayers.begin(), test.myLayers.end());
		EXPECT_EQ(Batches(), twice) << test.myWhat;
		const std::vector<std::string> stencil = myFrameRender.LinesStartingWith("States 68 ");
		ASSERT_EQ(stencil.size(), 2u) << test.myWhat;
		EXPECT_NE(stencil[0].find("blend=1 5 6 cull=2 stencil=0"), std::string::npos) << stencil[0];
		EXPECT_NE(stencil[1].find("blend=1 5 2 cull=2 stencil=1 2 32"), std::string::npos) << stencil[1];
		myWorld.reset();
		myPieces.clear();
	}
}

TEST_F(PL3D_WorldRoadsTest, NonStaticRoadsNeedTheRoadsOption)
{
	PL3D_World& world = LoadAndPlace();
	Add(world, world.GetRoadsOneLayer(), false, false);
	world.myRoadsFlag = false;
	myFrameRender.Calls().clear();
	world.RenderRoadLayers(true);
	EXPECT_TRUE(Batches().empty());
	world.myRoadsFlag = true;
	world.RenderRoadLayers(true);
	EXPECT_EQ(Batches(), (std::vector<std::string>{"nowrite", "nowrite"}));
}

TEST_F(PL3D_WorldRoadsTest, RemovingAPieceTakesItOutOfItsListAndTheWholeList)
{
	PL3D_World& world = LoadAndPlace();
	PL3D_RoadPiece* plain = Add(world, world.GetRoadsPlain(), true);
	PL3D_RoadPiece* overlay = Add(world, world.GetRoadsOneLayer(), false);
	PL3D_RoadPiece* twoLayer = Add(world, world.GetRoadsTwoLayers(), false);
	PL3D_Rep stranger;
	world.RemoveRoadPiece(&stranger);
	EXPECT_EQ(world.GetRoadPieces().Count(), 3);
	const PL3D_Rep* overlayRep = overlay->myRep;
	world.RemoveRoadPiece(overlayRep);
	ASSERT_EQ(world.GetRoadPieces().Count(), 2);
	EXPECT_EQ(world.GetRoadPieces()[0], plain);
	EXPECT_EQ(world.GetRoadPieces()[1], twoLayer);
	EXPECT_EQ(world.GetRoadsOneLayer().Count(), 0);
	EXPECT_EQ(world.GetRoadsPlain().Count(), 1);
	EXPECT_EQ(world.GetRoadsTwoLayers().Count(), 1);
}

TEST_F(PL3D_WorldRoadsTest, TheFrameRewritesTheEnabledFlagsEvenWithAllRoadsOff)
{
	PL3D_World& world = LoadAndPlace();
	PL3D_RoadPiece* piece = Add(world, world.GetRoadsPlain(), true);
	world.myRoadsDisableAllFlag = true;
	piece->myEnabledFlag = true;
	myFrameRender.Calls().clear();
	world.Render();
	// A model without a template is never visible.
	EXPECT_FALSE(piece->myEnabledFlag);
	EXPECT_TRUE(Batches().empty());
}
