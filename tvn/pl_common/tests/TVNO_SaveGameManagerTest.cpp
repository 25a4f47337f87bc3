/*
 * Checks the writing, listing and loading of save games, including the exact bytes of the files.
 * The small helpers build save files by hand or pick fields out of written ones, so the format is
 * tested apart from the manager's own reader. Saves go to a folder inside the fixture's temporary
 * folder, and a second manager started on the same folder shows what can be read back from disk. A
 * load with an in-game part takes two steps: StartLoadingGame, then the creation of the persistent
 * objects, then FinishLoad.
 */
#include "PLCO_ProfileTestSupport.h"

#include "PLCO_Persistent.h"
#include "PLCO_Profile.h"
#include "QC_Image.h"
#include "TVNO_SaveGameManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	class SavedCrate : public PLCO_Persistent<SavedCrate>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "SavedCrate";

		explicit SavedCrate(u32 anId)
			: PLCO_Persistent<SavedCrate>(anId)
		{
			// The member has to be registered before LoadMembers, which fills the members known by
			// then. The initialiser of myContents runs before the constructor's body, so its 0
			// does not overwrite a loaded value.
			AddMemoryMember("myContents", &myContents);
			LoadMembers();
		}

		s32 myContents = 0;
	};

	class TVNO_SaveGameManager_Test : public PLCO_ProfileTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PLCO_ProfileTest::Fixture::SetUp();
			// The type is registered before any test creates a SavedCrate, so that the load can
			// match stored objects with it.
			PLCO_PersistentInstanceManager<SavedCrate>::Register();
			myFolderPath = myFolder.Path() + "/saves";
		}

		std::string SaveFile(const TVNO_SaveGameManager::SaveGame& aSave) const
		{
			// Save paths use '\\' as the separator; the file layer takes both.
			std::string path = aSave.myFilePath.GetText();
			for (char& c : path)
				c = c == '\\' ? '/' : c;
			return TestTempFolder::Read(path);
		}

		std::string myFolderPath;
	};

	// The low byte comes first: 1001 is 0x03E9 and gives the bytes E9 03.
	std::string U16(u32 aValue) { return std::string{char(aValue & 0xFF), char((aValue >> 8) & 0xFF)}; }
	using PLCO_PersistenceTest::U32;
	// The length comes first and no zero byte follows the text, so "QRWTVN" takes 2 + 6 = 8 bytes.
	std::string Str16(const std::string& aText) { return U16(u32(aText.size())) + aText; }
	std::string Wstr(const std::u16string& aText)
	{
		// The length counts 16-bit units, not bytes, so a text of 5 units takes 2 + 10 bytes.
		std::string bytes = U16(u32(aText.size()));
		for (char16_t unit : aText)
			bytes += U16(unit);
		return bytes;
	}
	u32 ReadU32(const std::string& aBytes, size_t anOffset)
	{
		u32 value = 0;
		// The loop starts at the highest byte, since the lowest is stored first. The cast to u8
		// keeps bytes of 128 and above from being extended with their sign and spoiling the upper
		// bits.
		for (int i = 3; i >= 0; --i)
			value = (value << 8) | u8(aBytes[anOffset + i]);
		return value;
	}
	std::u16string ReadField(const std::string& aBytes, size_t anOffset)
	{
		std::u16string text;
		// A field ends at a zero unit or at the end of the data. The condition asks for both bytes
		// of a unit, so an odd last byte is left alone.
		for (size_t at = anOffset; at + 1 < aBytes.size(); at += 2)
		{
			char16_t unit = char16_t(u8(aBytes[at]) | (u8(aBytes[at + 1]) << 8));
			if (!unit)
				break;
			text += unit;
		}
		return text;
	}

	// The part after the header and thumbnail of a version 7 or 8 save.
	std::string SaveBody(u32 aVersion, const std::u16string& aCampaign, const std::u16string& aName, u32 aMedalCount, u32 aMedalsWritten, u32 aStreamSize = 0)
	{
		std::string body = Str16("QRWTVN") + U32(aVersion) + Wstr(aCampaign) + Wstr(aName)
			+ Str16("maps/dunes/dunes.ice") + Str16("") + U32(2006) + U32(1) + U32(2) + U32(3) + U32(4) + U32(5);
		// Version 8 has five more bytes here than version 7. Both versions go through the same
		// code otherwise, so the medals simply start later.
		if (aVersion == 8)
			body += U32(0) + std::string(1, char(2));
		body += U32(2) + U32(aMedalCount);
		// The stated count and the number of medals written are separate, so a file can promise
		// more than it holds.
		for (u32 i = 0; i < aMedalsWritten; ++i)
			body += U32(i);
		// The stream size always comes last, and no stream bytes follow it here. Tests that need a
		// stream cut off these four bytes and append their own.
		return body + U32(aStreamSize);
	}
	// The prefix is 8232 bytes of header plus 49206 bytes of picture, 57438 together. Everything
	// after the four letters is zero, and such a file must still be listed.
	std::string RichPrefix() { return "RGMH" + std::string(57438 - 4, '\0'); }
}

TEST_F(TVNO_SaveGameManager_Test, ASaveWithPictureAndStreamIsListedAndLoadedBack)
{
	TVNO_SaveGameManager manager;
	ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
	PLCO_Profile profile(&manager);
	ASSERT_TRUE(profile.LoadCampaigns("campaigns.ice"));
	profile.SetCampaignName(u"Western Front");
	PLCO_Campaign* campaign = profile.GetCurrentCampaign();
	ASSERT_NE(campaign, nullptr);
	campaign->GetEarnedMedalIds().Add(4);
	campaign->GetEarnedMedalIds().Add(9);
	campaign->SetFurthestIndex(2);

	// 64 x 64: top half red, bottom half green, a blue square at the top right.
	QC_Image* image = QC_Image::Create(24, 64, 64);
	ASSERT_NE(image, nullptr);
	for (s32 y = 0; y < 64; ++y)
	{
		for (s32 x = 0; x < 64; ++x)
		{
			// The image has three bytes per pixel, red first, and row 0 is the top row.
			u8* pixel = image->myData + (x + y * 64) * 3;
			pixel[0] = y < 32 && x < 32 ? 255 : 0;
			pixel[1] = y >= 32 ? 255 : 0;
			pixel[2] = y < 32 && x >= 32 ? 255 : 0;
		}
	}
	// The crate has to be alive during Save for its contents to get into the stream. It is deleted
	// before the load, which creates another one with the same id 7.
	SavedCrate* crate = new SavedCrate(7);
	crate->myContents = 1234;
	// The result is kept and tested after the image and the crate are released, because a failing
	// ASSERT would leave the function before that.
	bool savedFlag = manager.Save(u"Beachhead", false, "maps/dunes/dunes.ice", 3, 0, "maps/harbor/harbor.ice", image, campaign);
	QC_Image::Delete(image);
	delete crate;
	ASSERT_TRUE(savedFlag) << AllLines();

	TVNO_SaveGameManager::SaveGame* save = manager.FindSaveGame(u"Beachhead");
	ASSERT_NE(save, nullptr);
	std::string bytes = SaveFile(*save);
	ASSERT_GT(bytes.size(), 57438u);
	EXPECT_EQ(bytes.substr(0, 4), "RGMH");
	EXPECT_EQ(ReadU32(bytes, 4), 1u);
	EXPECT_EQ(ReadU32(bytes, 8), 8232u);
	// 49206 is the size of a BMP file of 128 x 128 pixels: 54 bytes of headers plus 128 * 128 * 3
	// = 49152 bytes of colour.
	EXPECT_EQ(ReadU32(bytes, 20), 49206u);
	EXPECT_EQ(ReadField(bytes, 40), u"Torvane - Pressvane");
	EXPECT_EQ(ReadField(bytes, 2088), u"Beachhead");
	EXPECT_EQ(bytes.substr(8232, 2), "BM");
	EXPECT_EQ(bytes.substr(57438, 8), Str16("QRWTVN"));

	// Pillow reads the thumbnail upright and in its colours.
	std::string picture = myFolder.File("thumb.bmp");
	TestTempFolder::Write(picture, bytes.substr(8232, 49206));
	// The picture has been scaled from 64 to 128, so the pixel (117, 10) comes from about (58, 5)
	// in the source, which is in the blue square. The script ends with 0 when the size and all
	// three colours match.
	std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
		"sys.exit(0 if (im.size, im.getpixel((10, 10)), im.getpixel((117, 10)), im.getpixel((64, 117))) == ((128, 128), (255, 0, 0), (0, 0, 255), (0, 255, 0)) else 1)\" '"
		+ picture + "'";
	// This needs Python 3 with Pillow under /usr/bin, otherwise the command returns something
	// other than 0 and the test fails.
	EXPECT_EQ(std::system(command.c_str()), 0);

	// A fresh manager lists the file; loading it restores the campaign part
	// and starts the in-game load.
	TVNO_SaveGameManager reread;
	ASSERT_TRUE(reread.Init(myFolderPath.c_str(), u"Autosave"));
	reread.SetCampaignName(u"Western Front");
	EXPECT_EQ(CountLines("1 save games found."), 1);
	PLCO_Profile loaded(&reread);
	ASSERT_TRUE(loaded.LoadCampaigns("campaigns.ice"));
	// The other campaign is chosen on purpose. The index 0 expected below then shows that the load
	// has switched back to the saved campaign.
	ASSERT_TRUE(loaded.SetCurrentCampaign(1));
	// A result of 2 means that an in-game load has begun, 1 that just the campaign part was
	// loaded, and 0 that the load failed.
	ASSERT_EQ(reread.StartLoadingGame(loaded, u"Beachhead"), 2) << AllLines();
	// The crate is created between the start and the end of the load, while the stream is open,
	// and finds its contents by its type and its id 7.
	SavedCrate restored(7);
	EXPECT_TRUE(reread.FinishLoad());
	EXPECT_EQ(restored.myContents, 1234);
	EXPECT_EQ(loaded.GetCurrentCampaignIndex(), 0);
	EXPECT_EQ(loaded.GetLastSelectedDifficulty(), 3);
	PLCO_Campaign* restoredCampaign = loaded.GetCurrentCampaign();
	ASSERT_EQ(restoredCampaign->GetEarnedMedalIds().Count(), 2);
	EXPECT_EQ(restoredCampaign->GetEarnedMedalIds()[1], 9);
	EXPECT_EQ(restoredCampaign->GetProgressIndex(), 1);
	EXPECT_EQ(restoredCampaign->GetFurthestIndex(), u8(restoredCampaign->GetItemSet().GetNumItems() - 1));
}

TEST_F(TVNO_SaveGameManager_Test, ACampaignOnlySaveHasZeroPictureAndStreamAndLoadsItsCampaignPart)
{
	TVNO_SaveGameManager manager;
	ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
	PLCO_Profile profile(&manager);
	ASSERT_TRUE(profile.LoadCampaigns("campaigns.ice"));
	ASSERT_TRUE(manager.Save(u"Between", true, "maps/harbor/harbor.ice", 2, 0, "", nullptr, profile.GetCurrentCampaign()));
	TVNO_SaveGameManager::SaveGame* save = manager.FindSaveGame(u"Between");
	ASSERT_NE(save, nullptr);
	std::string bytes = SaveFile(*save);
	EXPECT_EQ(ReadU32(bytes, 20), 0u);
	// The size field is 0, but the room for the picture is still written, filled with zeros. The
	// part after it therefore starts at the same offset in every save.
	EXPECT_EQ(bytes.substr(8232, 49206), std::string(49206, '\0'));
	// The file ends with the stream size, which is 0 as there is no stream.
	EXPECT_EQ(ReadU32(bytes, bytes.size() - 4), 0u);
	EXPECT_EQ(manager.StartLoadingGame(profile, u"Between"), 1);
	EXPECT_EQ(CountLines("LOADING CAMPAIGN PORTION ONLY"), 1);
	EXPECT_EQ(profile.GetCurrentCampaign()->GetProgressIndex(), 2);
	EXPECT_EQ(profile.GetCurrentCampaign()->GetFurthestIndex(), u8(PLCO_Campaign::NO_INDEX));
}

TEST_F(TVNO_SaveGameManager_Test, FilePathsUseTheDateAndOneBackslash)
{
	// A folder with no separator at its end, with a backslash and with a slash must all lead to
	// the same path with a single backslash.
	const char* folders[] = {"F", "F\\", "F/"};
	for (const char* folder : folders)
	{
		TVNO_SaveGameManager::SaveGame save;
		for (s32 i = 0; i < 6; ++i)
			save.myDate[i] = PLCO_ProfileTest::ourDate[i];
		save.MakeFilePath(folder);
		// The date parts appear in order, the last one in brackets: year 2007, month 09, day 18,
		// then 14.05 and 09 for the seconds.
		EXPECT_STREQ(save.myFilePath.GetText(), "F\\TvN Save 2007-09-18 14.05 (09).TvNSaveGame") << folder;
	}
}

TEST_F(TVNO_SaveGameManager_Test, SavingAgainReplacesTheOldFileOnlyAfterTheNewOneIsWritten)
{
	TVNO_SaveGameManager manager;
	ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
	ASSERT_TRUE(manager.Save(u"Slot", false, "a.ice", 1, 0, nullptr, nullptr, nullptr));
	std::string first = manager.FindSaveGame(u"Slot")->myFilePath.GetText();
	// Another save in the same second gets a file of its own.
	ASSERT_TRUE(manager.Save(u"Other", false, "a.ice", 1, 0, nullptr, nullptr, nullptr));
	EXPECT_NE(std::string(manager.FindSaveGame(u"Other")->myFilePath.GetText()), first);
	// Moving the clock to second 30 gives the new file of Slot a name of its own, so the old file
	// can remain until the new one is written and is removed after that.
	PLCO_ProfileTest::ourDate[5] = 30;
	ASSERT_TRUE(manager.Save(u"Slot", false, "b.ice", 2, 0, nullptr, nullptr, nullptr));
	QC_GrowingArray<TVNO_SaveGameManager::SaveGame*> saves;
	manager.GetSaveGames(saves, true);
	EXPECT_EQ(saves.Count(), 2);
	EXPECT_FALSE(QC_FileExists(first.c_str()));
	// With a null name the save made last is found, here Slot, which was written at second 30
	// while Other dates from before.
	EXPECT_EQ(manager.FindSaveGame(nullptr), manager.FindSaveGame(u"Slot"));
	EXPECT_STREQ(manager.FindSaveGame(u"Slot")->myLastFinishedMissionFile.GetText(), "b.ice");

	TVNO_SaveGameManager reread;
	ASSERT_TRUE(reread.Init(myFolderPath.c_str(), u"Autosave"));
	// The list still holds pointers from the first manager. It is emptied so that the count comes
	// from the second one alone.
	saves.SetSize(0);
	reread.GetSaveGames(saves, true);
	EXPECT_EQ(saves.Count(), 2);
	EXPECT_TRUE(reread.DeleteSaveGame(u"Other"));
	EXPECT_EQ(reread.FindSaveGame(u"Other"), nullptr);
	// The second attempt finds no save of that name and reports this with false.
	EXPECT_FALSE(reread.DeleteSaveGame(u"Other"));
}

TEST_F(TVNO_SaveGameManager_Test, FilesAreListedOnlyWhenTheirFieldsHold)
{
	struct Case
	{
		const char* myName;
		std::string myBytes;
		bool myListedFlag;
	};
	// The cut rich header is 50004 bytes long instead of 57438. The greedy file ends right after a
	// count of 0x40000000 medals; at four bytes each that is 2 to the power of 32, which wraps to
	// 0 in 32 bits, so a check on the wrapped product would let it pass. The long name promises
	// 5000 units and has 64 bytes.
	const Case cases[] = {
		{"no rich header, version 7", SaveBody(7, u"", u"Plain", 1, 1), true},
		{"rich header, version 8", RichPrefix() + SaveBody(8, u"", u"Rich", 0, 0), true},
		{"34 bytes", std::string(34, 'x'), false},
		{"rich header cut short", "RGMH" + std::string(50000, '\0'), false},
		{"wrong signature", Str16("QRWTVX") + SaveBody(8, u"", u"Bad", 0, 0).substr(8), false},
		{"version 9", Str16("QRWTVN") + U32(9) + std::string(64, '\0'), false},
		{"medal count beyond the file", SaveBody(8, u"", u"Greedy", 0x40000000, 0).substr(0, SaveBody(8, u"", u"Greedy", 0, 0).size() - 4), false},
		{"name longer than the file", Str16("QRWTVN") + U32(8) + U16(5000) + std::string(64, 'a'), false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// Each case starts with an empty folder, since a file from the case before would change
		// the count.
		std::filesystem::remove_all(myFolderPath);
		std::filesystem::create_directories(myFolderPath);
		TestTempFolder::Write(myFolderPath + "/case.TvNSaveGame", test.myBytes);
		// The contents of this file are valid, but its extension is not that of a save. It must
		// never be counted, so a listed case gives exactly 1.
		TestTempFolder::Write(myFolderPath + "/notes.txt", SaveBody(7, u"", u"Ignored", 0, 0));
		TVNO_SaveGameManager manager;
		ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
		QC_GrowingArray<TVNO_SaveGameManager::SaveGame*> saves;
		manager.GetSaveGames(saves, true);
		ASSERT_EQ(saves.Count(), test.myListedFlag ? 1 : 0) << AllLines();
		if (test.myListedFlag && saves[0]->myVersion == 7)
		{
			// A version 7 file lacks the five extra bytes, so these two values are the ones used
			// in their absence.
			EXPECT_EQ(saves[0]->myCampaignIndex, 0);
			EXPECT_EQ(saves[0]->myFurthestItem, 255);
			ASSERT_EQ(saves[0]->myMedals.Count(), 1);
		}
	}
}

TEST_F(TVNO_SaveGameManager_Test, TheMedalsOfAListedSaveTakeTheirRoomOnce)
{
	// 1001 medals: a list grown step by step would end with room for more.
	std::filesystem::create_directories(myFolderPath);
	TestTempFolder::Write(myFolderPath + "/many.TvNSaveGame", SaveBody(7, u"", u"Many", 1001, 1001));
	TVNO_SaveGameManager manager;
	ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
	QC_GrowingArray<TVNO_SaveGameManager::SaveGame*> saves;
	manager.GetSaveGames(saves, true);
	ASSERT_EQ(saves.Count(), 1) << AllLines();
	EXPECT_EQ(saves[0]->myMedals.Count(), 1001);
	// The count stands in the file before the medals, so the whole room can be reserved at once
	// and the capacity is exactly 1001.
	EXPECT_EQ(saves[0]->myMedals.Capacity(), 1001);
	EXPECT_EQ(saves[0]->myMedals[1000], 1000u);
}

TEST_F(TVNO_SaveGameManager_Test, AFailedInGameLoadLeavesTheProfileAlone)
{
	std::filesystem::create_directories(myFolderPath);
	struct Case
	{
		const char* myName;
		std::string myTail;
	};
	// The first tail states its size correctly, 8 bytes, but they do not form a stream. The second
	// states 1000 bytes and supplies 5.
	const Case cases[] = {
		{"stream that is no stream", U32(8) + "garbage!"},
		{"stream size beyond the file", U32(1000) + "short"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::string body = SaveBody(8, u"", u"Broken", 1, 1);
		// This takes off the stream size of 0 that SaveBody wrote, so that the size in the tail
		// stands in its place.
		body.resize(body.size() - 4);
		TestTempFolder::Write(myFolderPath + "/broken.TvNSaveGame", RichPrefix() + body + test.myTail);
		TVNO_SaveGameManager manager;
		ASSERT_TRUE(manager.Init(myFolderPath.c_str(), u"Autosave"));
		PLCO_Profile profile(&manager);
		ASSERT_TRUE(profile.LoadCampaigns("campaigns.ice"));
		// Campaign 1 and difficulty 5 are set before the load, so a load that changed the profile
		// first and failed afterwards would be noticed.
		ASSERT_TRUE(profile.SetCurrentCampaign(1));
		profile.SetLastSelectedDifficulty(5);
		EXPECT_EQ(manager.StartLoadingGame(profile, u"Broken"), 0);
		EXPECT_EQ(profile.GetCurrentCampaignIndex(), 1);
		EXPECT_EQ(profile.GetLastSelectedDifficulty(), 5);
		// Campaign 0 is the one the save refers to, so its progress is checked as well: it must
		// still have no index.
		EXPECT_EQ(profile.GetCampaigns().GetCampaign(0)->GetProgressIndex(), u8(PLCO_Campaign::NO_INDEX));
	}
}
