// The cursor made from the demo data on GL (headless, llvmpipe): the cursor
// set's prefabs and colours, the hardware cursor file's pictures (a numbered
// sequence loads until its first missing frame), the failures of a cursor
// set without its prefabs or its file, and the program's own pointer
// ("oldmouse") drawn in kinds 0, 2 and 7 by the GUI drawer's flush in the
// renderer owner's frame. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_Cursor.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PLP_CursorGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			if (HasFatalFailure())
				return;
			myRoot = Ice::Create("directory.ice");
			ASSERT_NE(myRoot, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myCursor.reset();
			for (Ice* file : myFiles)
				Ice::Delete(file);
			Ice::DeleteOwned(&myRoot);
			PL3D_RenderFrameTest::TearDown();
		}
		const Ice* GuiMouse() const { return Ice::GetMember(myRoot, "TvnData.myGuiMouse", Ice::FAIL_SILENT); }

		// A cursor set "<aName>.zadiv" naming aCursorFile, with every prefab
		// member (all "CursorArrow") unless aPrefabsFlag is false; its node
		// (the file lives until TearDown), null when it does not load.
		const Ice* WriteGuiMouse(const char* aName, const char* aCursorFile, bool aPrefabsFlag)
		{
			static const char* const prefabs[] = {"myStandard", "myExplicit", "myAttack", "myAttackOutOfRange",
				"myRepair", "myEnter", "myLZ", "myFollow", "mySupportWeapon", "myCamLeft", "myCamRight", "myCamForward",
				"myCamBackward", "myCamRotateLeft", "myCamRotateRight", "myCamRotateUp", "myCamRotateDown", "myWait"};
			{
				std::ofstream out(std::string(aName) + ".zadiv");
				out << "INCLUDE types/cursors.zadiv\nGuiMouse " << aName << "\n{\n	myHardwareMouseCursors " << aCursorFile
					<< "\n	myToolTipFont Small\n";
				for (size_t i = 0; aPrefabsFlag && i < std::size(prefabs); ++i)
					out << "	" << prefabs[i] << " CursorArrow\n";
				out << "}\n";
			}
			Ice* file = Ice::Create((std::string(aName) + ".ice").c_str());
			if (!file)
				return nullptr;
			myFiles.push_back(file);
			return Ice::GetMember(file, aName, Ice::FAIL_SILENT);
		}

		// A 4 x 4 picture of one colour as an uncompressed 32-bit TGA file.
		static void WriteTga(const std::string& aPath, u32 anArgb)
		{
			u8 header[18] = {0, 0, 2};
			header[12] = 4;
			header[14] = 4;
			header[16] = 32;
			header[17] = 0x28;
			std::ofstream out(aPath, std::ios::binary);
			out.write(reinterpret_cast<const char*>(header), sizeof(header));
			for (s32 i = 0; i < 16; ++i)
				out.write(reinterpret_cast<const char*>(&anArgb), 4);
		}

		Ice* myRoot = nullptr;
		std::vector<Ice*> myFiles;
		PLCO_ControllerOptions myControls;
		std::unique_ptr<PLP_Cursor> myCursor;
	};
}

// The demo's cursor set: each kind of the table has its skin prefab and its
// colour (the camera kinds the set's camera colour); every kind has its
// hardware picture, "Wait" its four numbered frames.
TEST_F(PLP_CursorGlTest, TheDemoCursorSetGivesEveryKindItsPrefabColourAndPictures)
{
	myCursor.reset(PLP_Cursor::Create(QR_Render::ourRenderer, &myControls, GuiMouse(), false));
	ASSERT_NE(myCursor, nullptr) << myLog.Joined();
	EXPECT_EQ(PLP_Cursor::GetInstance(), myCursor.get());
	EXPECT_FALSE(myLog.Contains("not found, using cursor Standard")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("Could not load image")) << myLog.Joined();
	const struct
	{
		s32 myKind;
		const char* myPrefab;
		u32 myColour;
	} kinds[] = {
		{PLP_Cursor::KIND_STANDARD, "CursorArrow", 0xFFFFFFFFu},
		{PLP_Cursor::KIND_ATTACK, "CursorCrosshair", 0xFFFF3C28u},
		{PLP_Cursor::KIND_SET_LZ, "CursorLZ", 0xFF3CFF78u},
		{PLP_Cursor::KIND_CANCEL, "CursorArrow", 0xFFFFFFFFu},
		{PLP_Cursor::KIND_CAM_LEFT, "CursorCamera", 0xFFC8DCFFu},
		{PLP_Cursor::KIND_WAIT, "CursorWait", 0xFFE6E678u},
		{PLP_Cursor::KIND_HIDDEN, nullptr, 0xFFFFFFFFu},
	};
	for (const auto& k : kinds)
	{
		SCOPED_TRACE(k.myKind);
		EXPECT_EQ(myCursor->GetPrefab(k.myKind), k.myPrefab ? myDrawer->GetPrefabIndex(k.myPrefab) : 0);
		EXPECT_EQ(myCursor->GetColour(k.myKind), k.myColour);
	}
	EXPECT_GT(myCursor->GetPrefab(PLP_Cursor::KIND_STANDARD), 0);
	for (s32 kind = 0; kind < PLP_Cursor::KIND_COUNT; ++kind)
		EXPECT_EQ(myCursor->GetFrameCount(kind), kind == PLP_Cursor::KIND_WAIT ? 4u : 1u) << kind;
	EXPECT_NE(myCursor->GetInfoBox(), nullptr);
	EXPECT_EQ(myCursor->GetToolTipInfo(), myCursor->GetInfoBox());
}

// A numbered sequence whose frame 2 is missing loads frames 0 and 1; a
// kind whose picture does not load, and a kind the file leaves out, take
// the pictures of "Standard".
TEST_F(PLP_CursorGlTest, ANumberedSequenceStopsAtItsFirstMissingFrame)
{
	WriteTga("seq0000.tga", 0xFFFF0000u);
	WriteTga("seq0001.tga", 0xFF00FF00u);
	WriteTga("seq0003.tga", 0xFF0000FFu);
	std::ofstream("gui/testcursors.zadiv") << "INCLUDE types/cursors.zadiv\n"
											  "MouseCursorList MouseCursors\n{\n"
											  "	MouseCursor Standard\n	{\n		myFilename gui/cursors/standard.tga\n	}\n"
											  "	MouseCursor Wait\n	{\n		myFilename seq0000.tga\n		myAnimationTime 1.0\n	}\n"
											  "	MouseCursor Attack\n	{\n		myFilename gui/cursors/none.tga\n	}\n"
											  "}\n";
	const Ice* set = WriteGuiMouse("testmouse", "gui/testcursors.ice", true);
	ASSERT_NE(set, nullptr) << myLog.Joined();
	myCursor.reset(PLP_Cursor::Create(nullptr, &myControls, set, true));
	ASSERT_NE(myCursor, nullptr) << myLog.Joined();
	EXPECT_EQ(myCursor->GetFrameCount(PLP_Cursor::KIND_WAIT), 2u);
	EXPECT_FALSE(myLog.Contains("seq0002")) << "the probe past the last frame is quiet:\n" << myLog.Joined();
	EXPECT_EQ(myCursor->GetFrameCount(PLP_Cursor::KIND_ATTACK), 1u);
	EXPECT_TRUE(myLog.Contains("CODETEAM: Could not load image for cursor Attack, using cursor Standard")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Cursor instance Repair not found, using cursor Standard"));
	// The system pointer starts as "Standard".
	EXPECT_TRUE(myCursor->IsSetThisFrame());
}

// A cursor set without its prefab members, or naming a cursor file that is
// not there, makes no cursor; each says why.
TEST_F(PLP_CursorGlTest, ACursorSetWithoutItsPrefabsOrItsFileMakesNoCursor)
{
	EXPECT_EQ(PLP_Cursor::Create(nullptr, &myControls, nullptr, false), nullptr);
	EXPECT_TRUE(myLog.Contains("Could not create the cursor's tooltip (myToolTipFont)")) << myLog.Joined();
	const Ice* bare = WriteGuiMouse("noprefab", "gui/cursors.ice", false);
	ASSERT_NE(bare, nullptr) << myLog.Joined();
	EXPECT_EQ(PLP_Cursor::Create(nullptr, &myControls, bare, false), nullptr);
	EXPECT_TRUE(myLog.Contains("Missing cursor prefab member myStandard")) << myLog.Joined();

	const Ice* noFile = WriteGuiMouse("nofile", "gui/missing.ice", true);
	ASSERT_NE(noFile, nullptr) << myLog.Joined();
	EXPECT_EQ(PLP_Cursor::Create(nullptr, &myControls, noFile, false), nullptr);
	EXPECT_TRUE(myLog.Contains("Could not open mouse cursor file gui\\missing.ice")) << myLog.Joined();
	EXPECT_EQ(PLP_Cursor::GetInstance(), nullptr);
}

// The program's own pointer at the screen's middle in kinds 0 ("Standard",
// white, its tip at the pointer), 2 ("Attack", red, centred) and 7
// ("SetLZ", green, centred), each in its colour at the first pulse step.
TEST_F(PLP_CursorGlTest, TheProgramsOwnPointerIsDrawnInItsKindAndColour)
{
	myCursor.reset(PLP_Cursor::Create(QR_Render::ourRenderer, &myControls, GuiMouse(), false));
	ASSERT_NE(myCursor, nullptr) << myLog.Joined();
	const struct
	{
		s32 myKind;
		const char* myGolden;
		// A pixel inside the picture and its dominant channel (16 red,
		// 8 green, -1 all).
		s32 myPixel[2];
		s32 myChannel;
	} kinds[] = {
		{PLP_Cursor::KIND_STANDARD, "cursor_kind_0", {322, 246}, -1},
		{PLP_Cursor::KIND_ATTACK, "cursor_kind_2", {314, 240}, 16},
		{PLP_Cursor::KIND_SET_LZ, "cursor_kind_7", {320, 240}, 8},
	};
	for (const auto& k : kinds)
	{
		SCOPED_TRACE(k.myGolden);
		myCursor->SetPosition(0.5f, 0.5f);
		myCursor->SetCursor(-1, k.myKind, true);
		myCursor->Draw();
		const std::vector<u32> pixels = DrawFrame(k.myGolden);
		const u32 pixel = pixels[size_t(k.myPixel[1]) * 640 + size_t(k.myPixel[0])];
		const s32 r = s32((pixel >> 16) & 0xFF);
		const s32 g = s32((pixel >> 8) & 0xFF);
		const s32 b = s32(pixel & 0xFF);
		if (k.myChannel < 0)
			EXPECT_GT(std::min({r, g, b}), 200) << std::hex << pixel;
		else if (k.myChannel == 16)
			EXPECT_TRUE(r > 60 && r > 2 * g && r > 2 * b) << std::hex << pixel;
		else
			EXPECT_TRUE(g > 60 && g > 2 * r) << std::hex << pixel;
		myCursor->Update();
	}
}
