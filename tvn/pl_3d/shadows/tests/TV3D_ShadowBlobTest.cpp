// Blob shadows on the recording renderer: the harbor infantry's blob file as
// its stencil shadow's companion, blob sections in memory (shared buckets,
// the refused ones, a missing bone), grids that follow their unit, the fade
// with distance in the drawn vertices, the item array that grows a frame
// late, and the one vertex shader entry the blob pass keeps over its frames.
#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"
#include "TV3D_ShadowBlobInstance.h"
#include "TV3D_ShadowBlobTemplate.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilTemplate.h"

#include "LogCapture.h"
#include "QR_RecordingNormalMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	struct locBlobVertex
	{
		f32 myX, myY, myZ;
		u32 myColor;
		f32 myU, myV;
	};

	// A blob file: version 4, section type 2, the parts (bone, texture,
	// rectangle).
	struct locPart
	{
		std::string myBone;
		std::string myTexture;
		f32 myRect[4];
	};
	std::vector<u8> locBlobFile(const std::vector<locPart>& someParts, u32 aClaimedParts = 0)
	{
		std::vector<u8> body;
		auto u32Out = [&](u32 aValue) {
			for (s32 k = 0; k < 4; ++k)
				body.push_back(u8(aValue >> (8 * k)));
		};
		u32Out(aClaimedParts ? aClaimedParts : u32(someParts.size()));
		for (const locPart& part : someParts)
		{
			body.insert(body.end(), part.myBone.begin(), part.myBone.end());
			body.push_back(0);
			body.insert(body.end(), part.myTexture.begin(), part.myTexture.end());
			body.push_back(0);
			for (f32 corner : part.myRect)
			{
				u32 word;
				std::memcpy(&word, &corner, 4);
				u32Out(word);
			}
		}
		std::vector<u8> file;
		const u32 header[3] = {u32('S') | (u32('D') << 8) | (u32('W') << 16) | (4u << 24), 2u, u32(body.size())};
		file.resize(12);
		std::memcpy(file.data(), header, 12);
		file.insert(file.end(), body.begin(), body.end());
		return file;
	}

	class TV3D_ShadowBlobTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_Render::ourRenderer = &myRender;
			myRender.mySettings.myWidth = 640;
			myRender.mySettings.myHeight = 480;
			ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
			ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
			// The surfaces, the texture and the harbor's models come from the
			// data folder.
			myPrevious = std::filesystem::current_path();
			std::filesystem::current_path(std::filesystem::path(TVN_DEMO_MAP_FOLDER) / ".." / "..");
			ASSERT_TRUE(TV3D_ShadowManager::Create(
				"", "effects/shadows/blob_shadow.tga", "surfaces/game/blob_shadow.sur"));
			myView.Activate();
			mySavedGround = TV3D_ShadowManager::ourBlobGroundHeight;
			// A flat ground at height 2.
			TV3D_ShadowManager::ourBlobGroundHeight = [](f32, f32, bool, f32& aHeightOut) {
				aHeightOut = 2.0f;
				return true;
			};
		}
		void TearDown() override
		{
			TV3D_ShadowManager::ourBlobGroundHeight = mySavedGround;
			QR_View::ourCurrentView = nullptr;
			TV3D_ShadowManager::Destroy();
			std::filesystem::current_path(myPrevious);
			QR_Render::ourRenderer = nullptr;
			EXPECT_EQ(TV3D_ShadowTemplate::GetFirst(), nullptr);
		}
		static TV3D_ShadowManager& Manager() { return *TV3D_ShadowManager::GetInstance(); }
		static TV3D_ShadowTemplate* Read(const char* aName, const std::vector<u8>& aFile)
		{
			return TV3D_ShadowTemplate::Read(aName, aFile.data(), u32(aFile.size()), 0, "rifles.qrb");
		}
		// The camera at (x, 0, 0).
		void PlaceCamera(f32 anX)
		{
			myView.myCamera.myWorldMatrix = QC_Matrix44();
			myView.myCamera.myWorldMatrix.m[3][0] = anX;
		}
		const locBlobVertex* Vertices() const
		{
			auto* buffer = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
			return reinterpret_cast<const locBlobVertex*>(buffer->myData.data());
		}

		QR_RecordingRender myRender;
		QR_View myView{nullptr};
		std::filesystem::path myPrevious;
		TV3D_ShadowManager::BlobGroundFunction mySavedGround = nullptr;
	};
}

TEST_F(TV3D_ShadowBlobTest, TheInfantrysBlobTakesOverFromItsStencilShadow)
{
	TV3D_ShadowTemplate* rifles = TV3D_ShadowTemplate::Get("units/coast/rifles.sdw", "rifles.qrb");
	ASSERT_NE(rifles, nullptr);
	ASSERT_EQ(rifles->GetType(), TV3D_ShadowTemplate::TYPE_STENCIL);
	TV3D_ShadowTemplate* companion = static_cast<TV3D_ShadowStencilTemplate*>(rifles)->GetCompanion();
	ASSERT_NE(companion, nullptr);
	ASSERT_EQ(companion->GetType(), TV3D_ShadowTemplate::TYPE_BLOB);
	EXPECT_STREQ(companion->GetName(), "units/coast/rifles_blob.sdw");
	const auto& parts = static_cast<TV3D_ShadowBlobTemplate*>(companion)->GetParts();
	ASSERT_EQ(parts.size(), 1u);
	EXPECT_STREQ(parts[0].myBoneName, "");
	EXPECT_FLOAT_EQ(parts[0].myRect[0], -0.9f);
	EXPECT_FLOAT_EQ(parts[0].myRect[3], 0.9f);
	// The default texture, without its extension, in the first bucket.
	ASSERT_EQ(Manager().GetBlobBuckets().size(), 1u);
	EXPECT_EQ(parts[0].myBucket, 0);
	EXPECT_STREQ(Manager().GetBlobBuckets()[0]->myTextureName, "effects/shadows/blob_shadow");
	EXPECT_NE(Manager().GetBlobBuckets()[0]->mySurface, nullptr);

	// A model beyond the stencil shadow's switch distance queues its blob
	// (the infantry's hull follows the whole model).
	auto model = std::make_unique<QR_MainObject>();
	rifles->Release();
	std::unique_ptr<TV3D_ShadowInstance> instance(
		TV3D_ShadowTemplate::CreateInstance("units/coast/rifles.sdw", model.get(), 0));
	ASSERT_NE(instance, nullptr);
	static_cast<TV3D_ShadowStencilTemplate*>(instance->GetTemplate())->mySwitchDistance = 50.0f;
	PlaceCamera(-100.0f);
	TV3D_ShadowManager::AddForRendering(instance.get(), &Manager(), -1);
	EXPECT_TRUE(Manager().GetQueue().empty());
	EXPECT_EQ(Manager().GetBlobItemCount(), 1);
	PlaceCamera(-20.0f);
	TV3D_ShadowManager::AddForRendering(instance.get(), &Manager(), -1);
	EXPECT_EQ(Manager().GetQueue().size(), 1u);
	EXPECT_EQ(Manager().GetBlobItemCount(), 1);
	Manager().ClearQueue();
	TV3D_ShadowManager::RenderBlobs(&Manager(), 0x80000000u);
	EXPECT_EQ(Manager().myBlobDraws, 1);
	EXPECT_EQ(Manager().GetBlobItemCount(), 0);
	instance.reset();
	model.reset();
}

TEST_F(TV3D_ShadowBlobTest, BlobSectionsShareBucketsAndBadOnesAreRefused)
{
	// Two parts of one texture (named with and without its extension, with
	// a backslash) share a bucket; an empty name takes the default.
	TV3D_ShadowTemplate* two = Read("two.sdw",
		locBlobFile({{"", "effects\\shadows\\blob_shadow.tga", {-1, -1, 1, 1}},
			{"", "effects/shadows/blob_shadow", {-2, -2, 2, 2}}, {"", "", {0, 0, 1, 1}}}));
	ASSERT_NE(two, nullptr);
	ASSERT_EQ(two->GetType(), TV3D_ShadowTemplate::TYPE_BLOB);
	for (const TV3D_ShadowBlobPart& part : static_cast<TV3D_ShadowBlobTemplate*>(two)->GetParts())
		EXPECT_EQ(part.myBucket, 0);
	EXPECT_EQ(Manager().GetBlobBuckets().size(), 1u);

	const std::string broken = "ARTTEAM: Broken .sdw belonging to qrb 'rifles.qrb', ";
	struct Case
	{
		const char* myName;
		std::vector<u8> myFile;
		std::string myLine;
	};
	std::vector<u8> cut = locBlobFile({{"", "", {0, 0, 1, 1}}});
	cut.resize(cut.size() - 3);
	const Case cases[] = {
		{"many.sdw", locBlobFile({{"", "", {0, 0, 1, 1}}}, 100000000u), broken + "many.sdw - file too short"},
		{"cut.sdw", cut, broken + "cut.sdw - file too short"},
		{"nan.sdw", locBlobFile({{"", "", {0, 0, std::nanf(""), 1}}}), broken + "nan.sdw - bad vertex data"},
	};
	for (const Case& c : cases)
	{
		LogCapture log;
		EXPECT_EQ(Read(c.myName, c.myFile), nullptr) << c.myName;
		EXPECT_EQ(log.CountContaining(c.myLine.c_str()), 1) << c.myName << "\n" << log.Joined();
	}

	// A part naming a bone the model lacks gives no instance, and the
	// caller's reference stays the only one.
	TV3D_ShadowTemplate* boned = Read("boned.sdw", locBlobFile({{"no_such_bone", "", {0, 0, 1, 1}}}));
	ASSERT_NE(boned, nullptr);
	QR_MainObject model;
	{
		LogCapture log;
		EXPECT_EQ(boned->CreateInstance(&model), nullptr);
		EXPECT_EQ(log.CountContaining("couldn't find bone name \"no_such_bone\""), 1) << log.Joined();
	}
	EXPECT_EQ(boned->GetReferenceCount(), 1);
	boned->Release();
	two->Release();
}

TEST_F(TV3D_ShadowBlobTest, AGridFollowsItsUnitAndFadesOutWithDistance)
{
	TV3D_ShadowTemplate* shadow = Read("unit.sdw", locBlobFile({{"", "", {-1, -2, 1, 2}}}));
	ASSERT_NE(shadow, nullptr);
	QR_MainObject model;
	std::unique_ptr<TV3D_ShadowInstance> owned(shadow->CreateInstance(&model));
	ASSERT_NE(owned, nullptr);
	auto& instance = static_cast<TV3D_ShadowBlobInstance&>(*owned);
	const TV3D_ShadowBlobGrid& grid = instance.GetGrids()[0];
	EXPECT_EQ(grid.myIndexCount, 7 * 7 * 6);
	EXPECT_EQ(grid.myIndices[0], 0);
	EXPECT_EQ(grid.myIndices[1], 9);
	EXPECT_EQ(grid.myIndices[2], 1);

	// Driven straight along x: the rotation never changes, yet the grid goes
	// along each time and lies on the ground 0.3 above it.
	for (s32 step = 0; step < 3; ++step)
	{
		model.myMatrix.m[3][0] = 10.0f * f32(step);
		instance.Update(-1);
		EXPECT_EQ(grid.myUpdateCount, step + 1);
		EXPECT_FLOAT_EQ(grid.myPoints[0], 10.0f * f32(step) - 1.0f) << step;
		EXPECT_FLOAT_EQ(grid.myPoints[63 * 3], 10.0f * f32(step) + 1.0f) << step;
		EXPECT_FLOAT_EQ(grid.myPoints[63 * 3 + 2], 2.0f) << step;
		EXPECT_FLOAT_EQ(grid.myPoints[1], 2.3f) << step;
	}
	// Standing still: nothing to recompute.
	instance.Update(-1);
	EXPECT_EQ(grid.myUpdateCount, 3);

	// Drawn at 540 units the blob has half the colour's alpha; at 480 all of
	// it; at 600 or more none is queued.
	struct Case
	{
		f32 myDistance;
		s32 myItems;
		u32 myAlpha;
	};
	for (const Case& c : {Case{540.0f, 1, 0x40u}, Case{480.0f, 1, 0x80u}, Case{100.0f, 1, 0x80u}, Case{600.0f, 0, 0u}})
	{
		PlaceCamera(model.myMatrix.m[3][0] - c.myDistance);
		// Reached twice in a frame (once per part of a stencil shadow whose
		// companion it is), it is queued once.
		TV3D_ShadowManager::AddForRendering(owned.get(), &Manager(), -1);
		TV3D_ShadowManager::AddForRendering(owned.get(), &Manager(), 0);
		EXPECT_EQ(Manager().GetBlobItemCount(), c.myItems) << c.myDistance;
		myRender.myLog.myLines.clear();
		TV3D_ShadowManager::RenderBlobs(&Manager(), 0x80000000u);
		EXPECT_EQ(Manager().myBlobDraws, c.myItems) << c.myDistance;
		if (c.myItems)
		{
			EXPECT_EQ(Vertices()[0].myColor, c.myAlpha << 24) << c.myDistance;
			EXPECT_EQ(Vertices()[63].myU, 1.0f);
			EXPECT_EQ(Vertices()[63].myV, 1.0f);
		}
	}
	EXPECT_EQ(TV3D_ShadowManager::BlobAlpha(255, 570.0f), 64u);
	owned.reset();
}

TEST_F(TV3D_ShadowBlobTest, MoreGridsThanItemsWaitAFrameAndBigBucketsSplit)
{
	// 300 grids of one texture: the first frame has room for 64 items, so
	// the instance waits; the next frame has room, and draws in three locks of at most 128.
	std::vector<locPart> parts(300, locPart{"", "", {-1, -1, 1, 1}});
	TV3D_ShadowTemplate* shadow = Read("many.sdw", locBlobFile(parts));
	ASSERT_NE(shadow, nullptr);
	QR_MainObject model;
	std::unique_ptr<TV3D_ShadowInstance> instance(shadow->CreateInstance(&model));
	ASSERT_NE(instance, nullptr);
	PlaceCamera(-10.0f);
	TV3D_ShadowManager::AddForRendering(instance.get(), &Manager(), -1);
	EXPECT_EQ(Manager().GetBlobItemCount(), 0);
	EXPECT_EQ(Manager().GetBlobRequestedCapacity(), 64 + 300);
	TV3D_ShadowManager::RenderBlobs(&Manager(), 0xFF000000u);
	EXPECT_EQ(Manager().myBlobDraws, 0);
	EXPECT_EQ(Manager().GetBlobCapacity(), 364);
	TV3D_ShadowManager::AddForRendering(instance.get(), &Manager(), -1);
	EXPECT_EQ(Manager().GetBlobItemCount(), 300);
	EXPECT_EQ(Manager().GetBlobBuckets()[0]->myVertexTotal, 300 * 64);
	TV3D_ShadowManager::RenderBlobs(&Manager(), 0xFF000000u);
	EXPECT_EQ(Manager().myBlobDraws, 3);
	EXPECT_EQ(Manager().myBlobVertices, 300 * 64);
	EXPECT_EQ(Manager().GetBlobBuckets()[0]->myFirstItem, -1);
	instance.reset();
}

// The blob pass compiles its vertex shader once and keeps the entry over its
// frames (released with the blobs), where taking and releasing it every pass
// deleted it and compiled it again each frame.
TEST_F(TV3D_ShadowBlobTest, ThePassKeepsItsShaderEntryFromFrameToFrame)
{
	// The generated shader is the default one while it lives.
	QR_RecordingNormalMesh shader;
	ASSERT_EQ(QR_VertexShader::GetDefaultShader(), &shader);
	TV3D_ShadowTemplate* blob = Read("unit.sdw", locBlobFile({{"", "", {-1, -2, 1, 2}}}));
	ASSERT_NE(blob, nullptr);
	QR_MainObject model;
	std::unique_ptr<TV3D_ShadowInstance> owned(blob->CreateInstance(&model));
	ASSERT_NE(owned, nullptr);
	static_cast<TV3D_ShadowBlobInstance&>(*owned).Update(-1);
	PlaceCamera(-100.0f);
	for (s32 frame = 0; frame < 3; ++frame)
	{
		TV3D_ShadowManager::AddForRendering(owned.get(), &Manager(), -1);
		TV3D_ShadowManager::RenderBlobs(&Manager(), 0x80000000u);
		EXPECT_EQ(Manager().myBlobDraws, 1) << frame;
		EXPECT_EQ(shader.myCompiles, 1) << frame;
		ASSERT_EQ(shader.GetEntries().size(), 1u) << frame;
		EXPECT_EQ(shader.GetEntries()[0]->myRefCount, 1) << frame;
	}
	owned.reset();
	// The manager's end gives the entry back.
	TV3D_ShadowManager::Destroy();
	EXPECT_TRUE(shader.GetEntries().empty());
}
