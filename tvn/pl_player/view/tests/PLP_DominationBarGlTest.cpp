// The domination bar on the GL renderer owner (headless): two unit models of
// the demo set as the teams' bar models, split at the balance the frame
// reports. The split is read back twice: from the model draws the bar
// queues with the GUI drawer, and from the drawn frame, where the one-pixel
// gaps on each side of the split show the background between the models.
// In a clan match the models wear the clans' emblems: DDS pictures of the
// GL back end's texture tests in the online content cache.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_DominationBar.h"
#include "TVNP_FakeClanMatch.h"

#include "Ice.h"
#include "QG_DrawerMedia.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiModel.h"
#include "QR_MainObject.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "ZadivToIce.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	const char* const locBarTypes = R"(CLASS BarFaction
{
	FILE myDominationBarModelFile
}
CLASS BarPosition
{
	DECIMAL myX
	DECIMAL myY
	DECIMAL myZ
}
CLASS BarSettings
{
	BarPosition myModelPosition
	DECIMAL myModelHeading
	DECIMAL myCameraPitch
	DECIMAL myCameraFOV
	DECIMAL myDestructionLevel2
	DECIMAL myDestructionLevel3
	DECIMAL myDestructionLevel4
}
CLASS BarScreen
{
	BarSettings myDominationBar
}
)";
	const char* const locBarData = R"(INCLUDE dominationbar_types.zadiv
BarFaction first
{
	myDominationBarModelFile units/coast/tank.qrb
}
BarFaction second
{
	myDominationBarModelFile units/coast/boat.qrb
}
BarFaction missing
{
	myDominationBarModelFile units/coast/no_such_model.qrb
}
BarScreen screen
{
	myDominationBar
	{
		myModelPosition
		{
			myX 0.0
			myY -4.5
			myZ 0.5
		}
		myModelHeading 90.0
		myCameraPitch 0.0
		myCameraFOV 120.0
		myDestructionLevel2 0.1
		myDestructionLevel3 0.4
		myDestructionLevel4 0.7
	}
}
)";

	class PLP_DominationBarGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			if (HasFatalFailure())
				return;
			QG_GuiModel::Install();
			std::ofstream("dominationbar_types.zadiv") << locBarTypes;
			std::ofstream("dominationbar.zadiv") << locBarData;
			ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("dominationbar.zadiv", "dominationbar.ice")) << myLog.Joined();
			myData = Ice::Create("dominationbar.ice");
			ASSERT_NE(myData, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myBar.reset();
			Ice::Delete(myData);
			QG_GuiDrawer::Destroy();
			QG_DrawerModel::ourGetModel = nullptr;
			PL3D_RenderFrameTest::TearDown();
		}
		const Ice* Member(const char* aName) const { return Ice::GetMember(myData, aName, Ice::FAIL_SILENT); }

		// The bar over the middle of the screen, set up from the data.
		void MakeBar()
		{
			myBar = std::make_unique<PLP_DominationBar>(1, nullptr);
			myBar->SetPositionRaw(0.1f, 0.4f);
			myBar->SetSizeRaw(0.8f, 0.2f);
			ASSERT_TRUE(myBar->Setup(Member("screen"), Member("first"), Member("second"))) << myLog.Joined();
		}
		// The model draws the bar queued (left, right of each).
		std::vector<std::pair<f32, f32>> QueuedModels() const
		{
			std::vector<std::pair<f32, f32>> models;
			for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
				if (command.myKind == QG_DrawCommand::KIND_MODEL)
					models.emplace_back(command.myRect[0], command.myRect[2]);
			return models;
		}

		// The first texture of each part of a team's model that has a
		// texture slot.
		std::vector<const QR_Texture*> PartTextures(s32 aTeam) const
		{
			std::vector<const QR_Texture*> textures;
			const QR_MainObject* model = myDrawer->GetModelObject(myBar->GetModel(aTeam));
			for (u32 bone = 0; model && model->myTemplate && bone < model->myTemplate->myBoneCount; ++bone)
			{
				const QR_SurfaceInstance* instance = model->myBones[bone].mySurfaceInstance;
				if (instance && instance->mySurface && instance->mySurface->myNumMaxUsedTextures > 0)
					textures.push_back(instance->GetCurrentTexture(0, 0.0f));
			}
			return textures;
		}

		Ice* myData = nullptr;
		std::unique_ptr<PLP_DominationBar> myBar;
	};

	// The online content cache over aRoot for its test, with the clans'
	// pictures of aPictures (clan id, DDS fixture) on its disk.
	class CachedEmblems
	{
	public:
		CachedEmblems(const std::string& aRoot, std::initializer_list<std::pair<u32, const char*>> aPictures)
		{
			std::filesystem::create_directories(aRoot + "/pcc");
			for (const auto& [clan, fixture] : aPictures)
			{
				char name[64];
				std::snprintf(name, sizeof(name), "/pcc/001_%012u_001.dds", clan);
				std::filesystem::copy_file(std::string(TVN_GL_TEXTURE_FIXTURES "/") + fixture, aRoot + name);
			}
			myCache = QVH_PCCCache::Create(aRoot.c_str());
			for (const auto& [clan, fixture] : aPictures)
			{
				QVH_PCCProtocol::PCCInfo record;
				record.myContentId = clan;
				record.mySequenceNumber = 1;
				record.myContentType = QVH_PCCProtocol::TYPE_CLAN;
				record.myAddress.Assign("http://127.0.0.1:9/clan.dds");
				QVH_PCCCache::AddPCC(record);
			}
		}
		~CachedEmblems() { QVH_PCCCache::Destroy(); }
		CachedEmblems(const CachedEmblems&) = delete;
		CachedEmblems& operator=(const CachedEmblems&) = delete;

		// The texture of a clan's cached picture (the one its file gives).
		const QR_Texture* Picture(u32 aClan) const
		{
			const char* file = myCache ? myCache->PrivGetInCache(aClan, QVH_PCCProtocol::TYPE_CLAN) : nullptr;
			QR_Texture* texture =
				file ? QR_Texture::GetTexture(file, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1) : nullptr;
			if (texture)
				texture->Release();
			return texture;
		}

		QVH_PCCCache* myCache = nullptr;
	};

	bool locIsBackground(u32 aPixel, u32 aBackground)
	{
		for (u32 shift = 0; shift < 24; shift += 8)
			if (std::abs(s32((aPixel >> shift) & 0xFF) - s32((aBackground >> shift) & 0xFF)) > 2)
				return false;
		return true;
	}
}

TEST_F(PLP_DominationBarGlTest, TheBarSplitsAtTheBalanceTheGameReports)
{
	ASSERT_NO_FATAL_FAILURE(MakeBar());
	const f32 pixel = myDrawer->ToFractionX(1);
	for (const f32 balance : {0.25f, 0.5f, 0.8f})
	{
		PLP_DominationBar::Frame frame;
		frame.myBalance = balance;
		myBar->SetFrame(frame);
		myBar->Draw();
		const f32 split = 0.1f + 0.8f * balance;
		EXPECT_FLOAT_EQ(myBar->GetSplitPoint()[0], split);
		const std::vector<std::pair<f32, f32>> models = QueuedModels();
		ASSERT_EQ(models.size(), 2u) << balance;
		EXPECT_FLOAT_EQ(models[0].first, 0.1f);
		EXPECT_FLOAT_EQ(models[0].second, split - pixel);
		EXPECT_FLOAT_EQ(models[1].first, split + pixel);
		EXPECT_FLOAT_EQ(models[1].second, 0.9f);

		// In the frame: the split's column keeps the background over the
		// whole bar, and the models reach it from both sides.
		const std::vector<u32> pixels = DrawFrame();
		const s32 column = s32(split * 640.0f);
		const u32 background = pixels[size_t(10 * 640 + 5)];
		bool leftFlag = false;
		bool rightFlag = false;
		for (s32 row = s32(0.4f * 480.0f); row < s32(0.6f * 480.0f); ++row)
		{
			const u32* line = pixels.data() + size_t(row) * 640;
			EXPECT_TRUE(locIsBackground(line[column], background)) << balance << " row " << row;
			leftFlag = leftFlag || !locIsBackground(line[column - 3], background);
			rightFlag = rightFlag || !locIsBackground(line[column + 3], background);
		}
		EXPECT_TRUE(leftFlag) << balance;
		EXPECT_TRUE(rightFlag) << balance;
	}

	// The assault mode gives the whole bar to one side.
	for (const bool attacksFlag : {true, false})
	{
		PLP_DominationBar::Frame frame;
		frame.myBalance = 0.5f;
		frame.myAssaultFlag = true;
		frame.myLocalAttacksFlag = attacksFlag;
		myBar->SetFrame(frame);
		myBar->Draw();
		EXPECT_FLOAT_EQ(myBar->GetSplitPoint()[0], attacksFlag ? 0.9f : 0.1f);
		myDrawer->Flush();
	}

	// The second team's view puts the second team's model on the left.
	PLP_DominationBar::Frame second;
	second.myBalance = 0.3f;
	second.myLocalIsFirstTeamFlag = false;
	myBar->SetFrame(second);
	myBar->Draw();
	const std::vector<QG_DrawCommand>& commands = myDrawer->GetQueuedCommands(false);
	ASSERT_EQ(commands.size(), 2u);
	EXPECT_FLOAT_EQ(commands[0].myRect[2], 0.1f + 0.8f * 0.3f - pixel);
	myDrawer->Flush();
}

TEST_F(PLP_DominationBarGlTest, TheModelsPlayTheAnimationOfTheDestructionLevelAndStatesPickOneModel)
{
	ASSERT_NO_FATAL_FAILURE(MakeBar());
	// Averages times 4 against the thresholds 0.1, 0.4 and 0.7.
	const std::pair<f32, s32> levels[] = {{0.0f, 0}, {0.025f, 0}, {0.03f, 1}, {0.11f, 2}, {0.2f, 3}, {0.9f, 3}};
	for (const auto& [average, level] : levels)
		EXPECT_EQ(myBar->DestructionLevel(average), level) << average;

	QR_MainObject* model = myDrawer->GetModelObject(myBar->GetModel(0));
	ASSERT_NE(model, nullptr);
	EXPECT_EQ(myBar->GetAnimationLevel(), -1);
	PLP_DominationBar::Frame frame;
	myBar->SetFrame(frame);
	myBar->Draw();
	EXPECT_EQ(myBar->GetAnimationLevel(), 0);
	frame.myDestruction = 0.2f;
	myBar->SetFrame(frame);
	myBar->Draw();
	EXPECT_EQ(myBar->GetAnimationLevel(), 3);
	myDrawer->Flush();

	// One team's state: its model over the whole bar.
	myBar->SetState(PLP_DominationBar::STATE_SECOND_TEAM);
	myBar->Draw();
	const std::vector<QG_DrawCommand>& commands = myDrawer->GetQueuedCommands(false);
	ASSERT_EQ(commands.size(), 1u);
	EXPECT_FLOAT_EQ(commands[0].myRect[0], 0.1f);
	EXPECT_FLOAT_EQ(commands[0].myRect[2], 0.9f);
	// Not highlighted, not under the mouse: grey and no ambient.
	EXPECT_EQ(commands[0].myColor, 0xFF9F9F9Fu);
	myDrawer->Flush();
	myBar->SetState(3);
	myBar->Draw();
	EXPECT_TRUE(myDrawer->GetQueuedCommands(false).empty());
}

TEST_F(PLP_DominationBarGlTest, AMissingModelLeavesTheBarWithoutModels)
{
	PLP_DominationBar bar(1, nullptr);
	EXPECT_FALSE(bar.Setup(Member("screen"), Member("first"), Member("missing")));
	EXPECT_FALSE(bar.Setup(Member("screen"), Member("missing"), Member("second")));
	bar.Draw();
	EXPECT_TRUE(myDrawer->GetQueuedCommands(false).empty());
}

// In a clan match the bar's models wear the clans' emblems from the online
// content cache on every part: the local team's model its own clan's, the
// other model the opposing clan's. Outside a clan match, and for a clan
// whose picture is not cached, the models stay as they are.
TEST_F(PLP_DominationBarGlTest, InAClanMatchTheModelsWearTheCachedEmblemsOfTheirClans)
{
	ASSERT_NO_FATAL_FAILURE(MakeBar());
	CachedEmblems emblems((std::filesystem::current_path() / "online").string(), {{11, "argb32.dds"}, {22, "rgb24.dds"}});
	ASSERT_NE(emblems.myCache, nullptr);
	const std::vector<const QR_Texture*> own[2] = {PartTextures(0), PartTextures(1)};
	ASSERT_FALSE(own[0].empty());
	ASSERT_FALSE(own[1].empty());

	// No online session, then a session without a lobby: nothing changes.
	myBar->SetClanEmblems(true);
	TVNP_FakeClanMatch match;
	match.myLobbyFlag = false;
	match.myLocalClan = 11;
	match.myOpposingClan = 22;
	myBar->SetClanEmblems(true);
	EXPECT_EQ(PartTextures(0), own[0]);
	EXPECT_EQ(PartTextures(1), own[1]);

	// The local team is the first: its model takes clan 11's picture; the
	// opposing clan 33 has none cached, so the second model keeps its own.
	match.myLobbyFlag = true;
	match.myOpposingClan = 33;
	myBar->SetClanEmblems(true);
	const QR_Texture* local = emblems.Picture(11);
	const QR_Texture* opposing = emblems.Picture(22);
	ASSERT_NE(local, nullptr) << myLog.Joined();
	ASSERT_NE(opposing, nullptr) << myLog.Joined();
	EXPECT_EQ(PartTextures(0), std::vector<const QR_Texture*>(own[0].size(), local));
	EXPECT_EQ(PartTextures(1), own[1]);

	// The local team is the second: the second model is the local clan's.
	match.myOpposingClan = 22;
	myBar->SetClanEmblems(false);
	EXPECT_EQ(PartTextures(0), std::vector<const QR_Texture*>(own[0].size(), opposing));
	EXPECT_EQ(PartTextures(1), std::vector<const QR_Texture*>(own[1].size(), local));
}
