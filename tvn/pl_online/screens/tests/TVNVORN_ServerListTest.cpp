// The server list's parts that stand without a GUI: the filter settings as
// the search and as the list's own tests, the rows' cells, the filter and
// favourites files, the details' values and the game radar.
#include "TVNVORN_FavouriteServersFile.h"
#include "TVNVORN_GameRadar.h"
#include "TVNVORN_ServerDetails.h"
#include "TVNVORN_ServerFilterFile.h"
#include "TVNVORN_ServerListFilter.h"

#include "QC_Hash.h"
#include "QC_Image.h"
#include "QF_File.h"
#include "QN_FileStream.h"
#include "QN_Message.h"
#include "QN_WriteMessage.h"
#include "QVH_ServerFilter.h"
#include "QVH_ServerTracker.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;
	using Filter = TVNVORN_ServerListFilter;

	// Sets the fields that the filter cases look at. The address and the ports stay as ServerInfo
	// makes them.
	ServerInfo locServer(const char16_t* aName, u32 anId, u8 aFlags, u32 aModId, u8 aPlayers, u8 aMax, u32 aPing,
		u64 aMapHash)
	{
		ServerInfo server;
		server.myServerName.Assign(aName);
		server.myServerId = anId;
		server.myFlags = aFlags;
		server.myModId = aModId;
		server.myPlayerCount = aPlayers;
		server.myMaxPlayers = aMax;
		server.myPing = aPing;
		server.myMapHash = aMapHash;
		return server;
	}

	// Four servers unlike each other in every filtered respect.
	std::vector<ServerInfo> locServers()
	{
		// The ids run from 1 to 4 in this order because locKept turns them into the letters A to
		// D.
		return {
			// A: ranked dedicated domination, modded, half full, ping 40, map 1.
			locServer(u"Alpha Ranked", 1,
				ServerInfo::FLAG_RANKED | ServerInfo::FLAG_DEDICATED | ServerInfo::FLAG_DOMINATION, 7, 4, 8, 40, 1),
			// B: password, rank balanced, assault, full, ping 120, map 2.
			locServer(u"Bravo Locked", 2,
				ServerInfo::FLAG_PASSWORD | ServerInfo::FLAG_RANK_BALANCED | ServerInfo::FLAG_ASSAULT, 0, 8, 8, 120, 2),
			// C: tug of war, empty, ping 1, a map that is not local.
			locServer(u"charlie open", 3, ServerInfo::FLAG_TUG_OF_WAR, 0, 0, 6, 1, 99),
			// D: no game mode flag at all, ping 9999 (not measured).
			locServer(u"Delta", 4, ServerInfo::FLAG_DEDICATED, 3, 2, 4, 9999, 1),
		};
	}

	// Stands in for the friends list and the installed maps. The friend is on A alone and the
	// contact on B alone, so "friend" gives A and "contact or friend" gives AB. A null name means
	// that the map is not local, as for hash 99 of server C.
	Filter::Context locContext()
	{
		Filter::Context context;
		context.myFriendOnServer = [](u32 anId) { return anId == 1; };
		context.myContactOnServer = [](u32 anId) { return anId == 2; };
		context.myLocalMapName = [](u64 aHash) -> const char16_t* {
			return aHash == 1 ? u"Frozen Harbour" : aHash == 2 ? u"Ash Valley" : nullptr;
		};
		return context;
	}

	// Runs each of the four servers through the filter and returns the kept ones as letters: id 2
	// becomes 'A' + 1, which is B. The letters follow the order of locServers, so a plain string
	// comparison is enough.
	std::string locKept(const Filter::Settings& aSettings)
	{
		std::string kept;
		for (const ServerInfo& server : locServers())
			if (Filter::Accepts(aSettings, server, locContext()))
				kept += char('A' + server.myServerId - 1);
		return kept;
	}

	// Binary mode keeps line-end bytes as they are on platforms that would translate them. A file
	// that cannot be opened gives an empty vector.
	std::vector<u8> locFileBytes(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
} // namespace

TEST(TVNVORN_ServerListTest, FilterSettingsKeepTheServersTheyName)
{
	struct Case
	{
		const char* myWhat;
		Filter::Combo myCombo;
		u32 myIndex;
		// In the order map name, server name, maximum ping. A null entry stands for an empty text.
		const char16_t* myTexts[Filter::TEXT_COUNT];
		const char* myKept;
	};
	// The map text "a" is found in Frozen Harbour (A and D) and Ash Valley (B), while C has no
	// local name to search. The ping limit includes its own value: B with 120 passes a limit of
	// 120, and C with 1 passes a limit of 0, which is raised to 1. D, at 9999, fails them all.
	const Case cases[] = {
		{"no filter", Filter::COMBO_FRIENDS, 0, {}, "ABCD"},
		{"a friend on it", Filter::COMBO_FRIENDS, 1, {}, "A"},
		{"a contact or friend on it", Filter::COMBO_FRIENDS, 2, {}, "AB"},
		{"no friend on it", Filter::COMBO_FRIENDS, 3, {}, "BCD"},
		{"no password", Filter::COMBO_PASSWORD, 1, {}, "ACD"},
		{"password", Filter::COMBO_PASSWORD, 2, {}, "B"},
		{"not full", Filter::COMBO_POPULATION, 1, {}, "ACD"},
		{"not empty", Filter::COMBO_POPULATION, 2, {}, "ABD"},
		{"neither full nor empty", Filter::COMBO_POPULATION, 3, {}, "AD"},
		{"dedicated", Filter::COMBO_DEDICATED, 1, {}, "AD"},
		{"not dedicated", Filter::COMBO_DEDICATED, 2, {}, "BC"},
		{"ranked", Filter::COMBO_RANKED, 1, {}, "A"},
		{"unranked", Filter::COMBO_RANKED, 2, {}, "BCD"},
		// The mod combo as its labels say: 1 a mod on the server, 2 none.
		{"mod on the server", Filter::COMBO_MOD, 1, {}, "AD"},
		{"no mod on the server", Filter::COMBO_MOD, 2, {}, "BC"},
		{"rank balanced", Filter::COMBO_RANK_BALANCE, 1, {}, "B"},
		{"not rank balanced", Filter::COMBO_RANK_BALANCE, 2, {}, "ACD"},
		// A server without any mode flag passes every mode.
		{"domination", Filter::COMBO_GAME_MODE, 1, {}, "AD"},
		{"assault", Filter::COMBO_GAME_MODE, 2, {}, "BD"},
		{"tug of war", Filter::COMBO_GAME_MODE, 3, {}, "CD"},
		{"an index past the combo's items filters nothing", Filter::COMBO_GAME_MODE, 9, {}, "ABCD"},
		{"map name, trimmed and in any case", Filter::COMBO_FRIENDS, 0, {u"  HARB ", nullptr, nullptr}, "AD"},
		{"a map name keeps no server of an unknown map", Filter::COMBO_FRIENDS, 0, {u"a", nullptr, nullptr}, "ABD"},
		{"server name", Filter::COMBO_FRIENDS, 0, {nullptr, u"CHARLIE", nullptr}, "C"},
		{"a blank server name filters nothing", Filter::COMBO_FRIENDS, 0, {nullptr, u"   ", nullptr}, "ABCD"},
		{"maximum ping", Filter::COMBO_FRIENDS, 0, {nullptr, nullptr, u"120"}, "ABC"},
		{"a maximum ping of 0 counts as 1", Filter::COMBO_FRIENDS, 0, {nullptr, nullptr, u"0"}, "C"},
		{"a negative maximum ping counts as 1", Filter::COMBO_FRIENDS, 0, {nullptr, nullptr, u"-5"}, "C"},
	};
	for (const Case& c : cases)
	{
		Filter::Settings settings;
		// Written without a range check on purpose of the case with index 9, which has to reach
		// Accepts unchanged.
		settings.myCombos[c.myCombo] = c.myIndex;
		for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
			settings.myTexts[text] = c.myTexts[text] ? c.myTexts[text] : u"";
		EXPECT_EQ(c.myKept, locKept(settings)) << c.myWhat;
	}
}

TEST(TVNVORN_ServerListTest, FilterSettingsMakeTheSearch)
{
	Filter::Settings none;
	QVH_ServerFilter filter;
	Filter::MakeServerFilter(none, filter);
	// Both numbers are in the search even when no filter is set.
	EXPECT_EQ(34u, filter.myBuildNumber);
	EXPECT_EQ(126u, filter.myProtocolNumber);
	// Population is always sent; nothing else without a setting.
	for (u32 criterion = 0; criterion < QVH_ServerFilter::CRITERION_COUNT; ++criterion)
		EXPECT_EQ(criterion == QVH_ServerFilter::POPULATION, filter.Has(QVH_ServerFilter::Criterion(criterion)))
			<< criterion;

	struct Case
	{
		Filter::Combo myCombo;
		u32 myIndex;
		QVH_ServerFilter::Criterion myCriterion;
		bool myValue;
	};
	// Index 1 does not always mean true: for the password combo it asks for servers without one,
	// so the criterion is false there, while for mod, ranked and rank balance it is true.
	const Case cases[] = {
		{Filter::COMBO_MOD, 1, QVH_ServerFilter::MOD, true},
		{Filter::COMBO_MOD, 2, QVH_ServerFilter::MOD, false},
		{Filter::COMBO_PASSWORD, 1, QVH_ServerFilter::PASSWORD, false},
		{Filter::COMBO_PASSWORD, 2, QVH_ServerFilter::PASSWORD, true},
		{Filter::COMBO_DEDICATED, 2, QVH_ServerFilter::DEDICATED, false},
		{Filter::COMBO_RANKED, 1, QVH_ServerFilter::RANKED, true},
		{Filter::COMBO_RANK_BALANCE, 1, QVH_ServerFilter::RANK_BALANCED, true},
	};
	for (const Case& c : cases)
	{
		// The settings are new in each case but filter is reused, so an earlier value has to be
		// overwritten: MOD goes from true in the first case to false in the second.
		Filter::Settings settings;
		settings.myCombos[c.myCombo] = c.myIndex;
		Filter::MakeServerFilter(settings, filter);
		// Checked before the value, so that a criterion that was not set cannot pass for one set
		// to false.
		ASSERT_TRUE(filter.Has(c.myCriterion)) << c.myCombo << " " << c.myIndex;
		EXPECT_EQ(c.myValue, filter.GetFlag(c.myCriterion)) << c.myCombo << " " << c.myIndex;
	}

	Filter::Settings assault;
	assault.myCombos[Filter::COMBO_GAME_MODE] = 2;
	assault.myCombos[Filter::COMBO_POPULATION] = 3;
	assault.myTexts[Filter::TEXT_SERVER_NAME] = u"Bravo";
	assault.myTexts[Filter::TEXT_MAX_PING] = u"50";
	assault.myCombos[Filter::COMBO_FRIENDS] = 1;
	Filter::MakeServerFilter(assault, filter);
	EXPECT_FALSE(filter.GetFlag(QVH_ServerFilter::DOMINATION));
	EXPECT_TRUE(filter.GetFlag(QVH_ServerFilter::ASSAULT));
	EXPECT_FALSE(filter.GetFlag(QVH_ServerFilter::TUG_OF_WAR));
	// Choosing one mode sends all three. Tug of war is present with the value false, which is
	// different from being left out.
	EXPECT_TRUE(filter.Has(QVH_ServerFilter::TUG_OF_WAR));
	EXPECT_EQ(3, filter.GetNumber(QVH_ServerFilter::POPULATION));
	EXPECT_EQ(std::u16string(u"Bravo"), filter.GetText(QVH_ServerFilter::SERVER_NAME));
	// The map text was left empty, and an empty text sends no criterion.
	EXPECT_FALSE(filter.Has(QVH_ServerFilter::MAP_NAME));
}

TEST(TVNVORN_ServerListTest, TheFilterFileKeepsTheSettingsAcrossARestart)
{
	TestTempFolder folder;
	// The test does not create the vornhold folder, so Save has to make it.
	const std::string path = folder.Path() + "/vornhold/serverfilters.qvh";
	Filter::Settings saved;
	// None of the values is 0, the index a new Settings starts with, so a combo that was not saved
	// or loaded would show.
	const u32 combos[Filter::COMBO_COUNT] = {3, 2, 1, 2, 1, 2, 2, 3};
	std::copy(combos, combos + Filter::COMBO_COUNT, saved.myCombos);
	saved.myTexts[Filter::TEXT_MAP_NAME] = u"harbour";
	// An empty text between two filled ones: it must still write its zero, or the ping would be
	// read back as the server name.
	saved.myTexts[Filter::TEXT_SERVER_NAME] = u"";
	saved.myTexts[Filter::TEXT_MAX_PING] = u"150";
	ASSERT_TRUE(TVNVORN_ServerFilterFile::Save(path.c_str(), saved));

	Filter::Settings loaded;
	ASSERT_EQ(TVNVORN_ServerFilterFile::LOADED, TVNVORN_ServerFilterFile::Load(path.c_str(), loaded));
	for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
		EXPECT_EQ(saved.myCombos[combo], loaded.myCombos[combo]) << combo;
	for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
		EXPECT_EQ(saved.myTexts[text], loaded.myTexts[text]) << text;

	// The layout: version, eight words, then the texts with their zeros.
	const std::vector<u8> bytes = locFileBytes(path);
	// 4 bytes of version, 8 indexes of 4 bytes, then 13 characters of 2 bytes: "harbour" with its
	// zero, the lone zero of the server name and "150" with its zero. That makes 62 bytes.
	ASSERT_EQ(4u + 32u + 2u * (7 + 1 + 3 + 1 + 1), bytes.size());
	EXPECT_EQ(2, bytes[0]);
	// Numbers are stored with the low byte first, so byte 4 is the first combo's 3. The texts
	// begin at 4 + 32 = 36, with the map name.
	EXPECT_EQ(3, bytes[4]);
	EXPECT_EQ('h', bytes[36]);

	// A file that is not there has a result of its own, so the caller can tell a first start from
	// a damaged file.
	Filter::Settings missing;
	EXPECT_EQ(TVNVORN_ServerFilterFile::MISSING,
		TVNVORN_ServerFilterFile::Load((folder.Path() + "/none.qvh").c_str(), missing));
}

TEST(TVNVORN_ServerListTest, AFilterFileOfAnotherVersionOrCutShortChangesNothing)
{
	TestTempFolder folder;
	const std::string path = folder.Path() + "/serverfilters.qvh";
	Filter::Settings saved;
	// These two values differ from the defaults used below, so any part of the file that leaks
	// into the settings of a failed read is noticed.
	saved.myCombos[Filter::COMBO_FRIENDS] = 2;
	saved.myTexts[Filter::TEXT_MAX_PING] = u"99";
	ASSERT_TRUE(TVNVORN_ServerFilterFile::Save(path.c_str(), saved));
	const std::vector<u8> good = locFileBytes(path);

	auto withByte = [&good](size_t anAt, u8 aValue) {
		std::vector<u8> bytes = good;
		bytes[anAt] = aValue;
		return bytes;
	};
	struct Case
	{
		const char* myWhat;
		std::vector<u8> myBytes;
		TVNVORN_ServerFilterFile::Result myResult;
	};
	// Drops the last two bytes, which are the zero that ends the ping text.
	std::vector<u8> noZero(good.begin(), good.end() - 2);
	// Keeps the valid 36 bytes of version and indexes and adds a text of 600 characters, each 0x41
	// with a zero high byte set by the loop. The six zero bytes after it end this text and give
	// two empty ones, so the length is the only thing wrong.
	std::vector<u8> longText(good.begin(), good.begin() + 36);
	longText.insert(longText.end(), 2 * 600, u8(0x41));
	for (size_t at = 36; at < longText.size(); at += 2)
		longText[at + 1] = 0;
	longText.insert(longText.end(), 6, 0);
	// Twenty bytes hold the version and four of the eight indexes. The password combo has the
	// items 0 to 2, so 3 is the first index past it.
	const Case cases[] = {
		{"version 1", withByte(0, 1), TVNVORN_ServerFilterFile::OLD_VERSION},
		{"no version", {1, 0}, TVNVORN_ServerFilterFile::DAMAGED},
		{"cut in the indexes", std::vector<u8>(good.begin(), good.begin() + 20), TVNVORN_ServerFilterFile::DAMAGED},
		{"an index past its combo", withByte(4 + 4 * Filter::COMBO_PASSWORD, 3), TVNVORN_ServerFilterFile::DAMAGED},
		{"the last text without its zero", noZero, TVNVORN_ServerFilterFile::DAMAGED},
		{"a text past 512 characters", longText, TVNVORN_ServerFilterFile::DAMAGED},
		{"empty", {}, TVNVORN_ServerFilterFile::DAMAGED},
	};
	for (const Case& c : cases)
	{
		// The defaults the screen puts in before reading stay.
		Filter::Settings settings;
		settings.myCombos[Filter::COMBO_RANKED] = 1;
		settings.myCombos[Filter::COMBO_DEDICATED] = 1;
		settings.myCombos[Filter::COMBO_RANK_BALANCE] = 1;
		EXPECT_EQ(c.myResult,
			TVNVORN_ServerFilterFile::Read(c.myBytes.data(), u32(c.myBytes.size()), settings))
			<< c.myWhat;
		// The saved file has 2 here. In the case of the missing zero all eight indexes are intact,
		// and still none of them may be taken over: a read either succeeds as a whole or leaves
		// the settings alone.
		EXPECT_EQ(0u, settings.myCombos[Filter::COMBO_FRIENDS]) << c.myWhat;
		EXPECT_EQ(1u, settings.myCombos[Filter::COMBO_RANKED]) << c.myWhat;
		EXPECT_TRUE(settings.myTexts[Filter::TEXT_MAX_PING].empty()) << c.myWhat;
	}
}

TEST(TVNVORN_ServerListTest, TheFavouritesFileKeepsKeysAndMapCyclesAcrossARestart)
{
	TestTempFolder folder;
	const std::string path = folder.Path() + "/vornhold/favoriteservers2.qvh";
	// Compression is a setting shared by all messages, so the old value is kept here and put back
	// at the end of the test.
	const bool compression = QN_Message::GetCompression();
	QN_Message::SetCompression(true);

	// A tracker that knows one map cycle, read from a file made by hand.
	QN_WriteMessage outgoing(4096);
	QVH_ServerTracker first(outgoing);
	{
		// The inner block and the checked Close make sure that the file is complete before Load
		// opens it.
		QF_File file((folder.Path() + "/seed.qvh").c_str(), QF_File::MODE_WRITE);
		QN_FileStream stream(file);
		QN_WriteMessage message(TVNVORN_FavouriteServersFile::PACKET_CAPACITY);
		// Version 3, then under delimiter 2 one cycle with the key 0xC0FFEE and its two maps, 11
		// and 12. No favourites are written, so the list loaded from this file stays empty while
		// the tracker learns the cycle.
		message.WriteUChar(3);
		message.WriteDelimiter(2);
		message.WriteUInt(1);
		message.WriteUInt64(0xC0FFEE);
		message.WriteUInt(2);
		message.WriteUInt64(11);
		message.WriteUInt64(12);
		ASSERT_EQ(QN_CONN_OK, message.SendMe(stream, false));
		ASSERT_TRUE(file.Close());
	}
	std::vector<u32> none;
	ASSERT_TRUE(TVNVORN_FavouriteServersFile::Load((folder.Path() + "/seed.qvh").c_str(), none, &first));
	EXPECT_TRUE(none.empty());
	ASSERT_NE(nullptr, first.GetMapCycle(0xC0FFEE));

	std::vector<u32> keys;
	// The names repeat after 26 letters, so 0 and 26 hash the same text. Adding i keeps such keys
	// apart.
	for (u32 i = 0; i < 300; ++i)
		keys.push_back(QC_HashWideString(std::u16string(u"server " + std::u16string(1, char16_t(u'A' + i % 26))).c_str()) + i);
	ASSERT_TRUE(TVNVORN_FavouriteServersFile::Save(path.c_str(), keys, &first));

	// A tracker that has seen nothing yet: if it knows the cycle after the load, the cycle came
	// out of the saved file.
	QVH_ServerTracker second(outgoing);
	std::vector<u32> loaded;
	ASSERT_TRUE(TVNVORN_FavouriteServersFile::Load(path.c_str(), loaded, &second));
	EXPECT_EQ(keys, loaded);
	const QVH_ServerTracker::MapCycle* cycle = second.GetMapCycle(0xC0FFEE);
	ASSERT_NE(nullptr, cycle);
	ASSERT_EQ(2, cycle->myMapHashes.Count());
	// The maps keep their order, with 12 still second. The comparison of the keys above depends on
	// order as well.
	EXPECT_EQ(12u, cycle->myMapHashes[1]);
	QN_Message::SetCompression(compression);
}

TEST(TVNVORN_ServerListTest, AFavouritesFileOfAnotherVersionOrWithADamagedPacketGivesNoFavourites)
{
	TestTempFolder folder;
	// Writes a file of one packet holding a version and the favourite 77, and returns its bytes.
	// Calls with different versions differ in that byte of the message alone, so the version is
	// what decides the result.
	auto write = [&folder](u8 aVersion, const char* aName) {
		const std::string path = folder.Path() + "/" + aName;
		QF_File file(path.c_str(), QF_File::MODE_WRITE);
		QN_FileStream stream(file);
		QN_WriteMessage message(TVNVORN_FavouriteServersFile::PACKET_CAPACITY);
		message.WriteUChar(aVersion);
		message.WriteDelimiter(1);
		message.WriteUInt(77);
		EXPECT_EQ(QN_CONN_OK, message.SendMe(stream, false));
		EXPECT_TRUE(file.Close());
		return locFileBytes(path);
	};
	// Read successfully first, to show that the failures below come from the change made to the
	// bytes and not from the way the packet was built.
	const std::vector<u8> good = write(3, "good.qvh");
	{
		std::vector<u32> taken;
		ASSERT_TRUE(TVNVORN_FavouriteServersFile::Read(good.data(), u32(good.size()), taken, nullptr));
		EXPECT_EQ(std::vector<u32>{77}, taken);
	}
	// The first packet is still whole and holds 77, but the bytes after it spoil the file. The
	// favourite must not be handed out even though it could be read.
	std::vector<u8> trailing = good;
	trailing.insert(trailing.end(), {0x09, 0x00, 0x01});
	std::vector<u8> cut(good.begin(), good.end() - 1);
	const struct
	{
		const char* myWhat;
		std::vector<u8> myBytes;
	} cases[] = {
		{"version 2", write(2, "old.qvh")},
		{"a trailing damaged packet", trailing},
		{"the last packet cut", cut},
		{"empty", {}},
	};
	for (const auto& c : cases)
	{
		std::vector<u32> taken;
		EXPECT_FALSE(TVNVORN_FavouriteServersFile::Read(c.myBytes.data(), u32(c.myBytes.size()), taken, nullptr))
			<< c.myWhat;
		EXPECT_TRUE(taken.empty()) << c.myWhat;
	}
}

TEST(TVNVORN_ServerListTest, DetailsShowTheGameTimeAndThePlayersWithoutSpectators)
{
	const char16_t* format = u"__MINUTES__:__SECONDS__";
	struct Case
	{
		f32 mySeconds;
		const char16_t* myText;
	};
	// Seconds are cut, not rounded, and minutes run on past 59 instead of turning into hours. The
	// last three values have no sensible time, and converting NaN or infinity to an integer is
	// undefined in C++, so they have to be caught before that and give 0:00.
	const Case cases[] = {
		{125.7f, u"2:05"},
		{0.0f, u"0:00"},
		{3600.0f, u"60:00"},
		{-3.0f, u"0:00"},
		{std::numeric_limits<f32>::quiet_NaN(), u"0:00"},
		{std::numeric_limits<f32>::infinity(), u"0:00"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(std::u16string(c.myText), TVNVORN_ServerDetails::GameTimeText(format, c.mySeconds)) << c.mySeconds;
	// The counts are unsigned: 3 - 5 would wrap round to a huge number, so the result is held at
	// 0.
	EXPECT_EQ(0u, TVNVORN_ServerDetails::PlayersWithoutSpectators(3, 5));
	EXPECT_EQ(2u, TVNVORN_ServerDetails::PlayersWithoutSpectators(7, 5));
}

namespace
{
	// A blank picture and a 4 x 4 icon for one drawing. It owns both as plain pointers and deletes
	// them in its destructor, so it must not be copied.
	struct RadarPicture
	{
		RadarPicture(s32 aWidth, s32 aHeight)
			: myImage(QC_Image::Create(32, aWidth, aHeight)), myIcon(QC_Image::Create(32, 4, 4))
		{
			// All bytes zero, so a pixel that reads 0 is one that nothing was drawn on.
			std::fill(myImage->myData, myImage->myData + myImage->mySize, u8(0));
			// A white opaque icon takes the tint's colour.
			std::fill(myIcon->myData, myIcon->myData + myIcon->mySize, u8(0xFF));
		}
		~RadarPicture()
		{
			QC_Image::Delete(myImage);
			QC_Image::Delete(myIcon);
		}
		// Packs alpha, red, green and blue from the top byte down, so opaque red is 0xFFFF0000. A
		// position outside the image gives 0, the same as an untouched pixel.
		u32 Pixel(s32 anX, s32 aY) const
		{
			u8 rgba[4];
			if (!myImage->GetPixelRGBA(anX, aY, rgba))
				return 0;
			return u32(rgba[3]) << 24 | u32(rgba[0]) << 16 | u32(rgba[1]) << 8 | rgba[2];
		}
		// Adds 1 for each exact match. A pixel blended with the background would not be counted.
		s32 Count(u32 aColour) const
		{
			s32 count = 0;
			for (s32 y = 0; y < myImage->myHeight; ++y)
				for (s32 x = 0; x < myImage->myWidth; ++x)
					count += Pixel(x, y) == aColour;
			return count;
		}
		QC_Image* myImage;
		QC_Image* myIcon;
	};
} // namespace

TEST(TVNVORN_ServerListTest, TheRadarDrawsPointsAndUnitsWhereTheBytesSay)
{
	const TVNVORN_GameRadar::Colours colours;
	struct Case
	{
		const char* myWhat;
		std::vector<u8> myBytes;
		TVNVORN_GameRadar::Result myResult;
		// Counted in pixels, not in marks: a whole point covers the 4 x 4 icon, 16 pixels, and a
		// whole unit 9. Two first-team units therefore make 18.
		s32 myNeutral, myFirstPoint, mySecondPoint, myFirstUnits, mySecondUnits;
	};
	const Case cases[] = {
		{"fewer than 5 bytes", {0, 1, 10, 10}, TVNVORN_GameRadar::PLAIN, 0, 0, 0, 0, 0},
		{"one point, no units", {128, 1, 128, 128, 0, 0}, TVNVORN_GameRadar::DRAWN, 16, 0, 0, 0, 0},
		// The hosting server leaves the unit lists out when nobody spectates.
		{"points only", {128, 2, 129, 128, 129, 201}, TVNVORN_GameRadar::DRAWN, 0, 16, 16, 0, 0},
		{"a first-team list and no second", {0, 1, 128, 128, 1, 60, 60}, TVNVORN_GameRadar::DRAWN, 16, 0, 0, 9, 0},
		{"units of both teams", {0, 0, 2, 20, 20, 200, 200, 1, 100, 40}, TVNVORN_GameRadar::DRAWN, 0, 0, 0, 18, 9},
		{"three points announced, two held", {0, 3, 1, 2, 3, 4}, TVNVORN_GameRadar::FORMAT_ERROR, 0, 0, 0, 0, 0},
		{"first-team units past the block", {0, 1, 10, 10, 4, 1, 1}, TVNVORN_GameRadar::FORMAT_ERROR, 0, 0, 0, 0, 0},
		{"second-team units past the block", {0, 0, 0, 255, 1, 1}, TVNVORN_GameRadar::FORMAT_ERROR, 0, 0, 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		// A new picture for each case, so that the counts do not add up from one to the next.
		RadarPicture picture(64, 64);
		EXPECT_EQ(c.myResult,
			TVNVORN_GameRadar::Draw(*picture.myImage, picture.myIcon, c.myBytes.data(), u32(c.myBytes.size()), colours))
			<< c.myWhat;
		// For the three format errors every count is 0, even where a point stands complete in
		// front of the bad unit list. Draw therefore has to check the whole block before it draws
		// anything.
		EXPECT_EQ(c.myNeutral, picture.Count(colours.myNeutralPoint)) << c.myWhat;
		EXPECT_EQ(c.myFirstPoint, picture.Count(colours.myFirstTeamPoint)) << c.myWhat;
		EXPECT_EQ(c.mySecondPoint, picture.Count(colours.mySecondTeamPoint)) << c.myWhat;
		EXPECT_EQ(c.myFirstUnits, picture.Count(colours.myFirstTeamUnit)) << c.myWhat;
		EXPECT_EQ(c.mySecondUnits, picture.Count(colours.mySecondTeamUnit)) << c.myWhat;
	}
}

TEST(TVNVORN_ServerListTest, RadarPositionsRunRightToLeftAndClipAtTheEdges)
{
	const TVNVORN_GameRadar::Colours colours;
	// Width and height differ, so mixing up the two axes would show in the positions.
	RadarPicture picture(100, 50);
	// x = 255 lands on the left edge: the icon's left half is clipped.
	// A unit at x = 0, y = 255 sits in the bottom-right corner.
	const std::vector<u8> bytes = {0, 1, 255, 1, 1, 0, 255, 0};
	ASSERT_EQ(TVNVORN_GameRadar::DRAWN,
		TVNVORN_GameRadar::Draw(*picture.myImage, picture.myIcon, bytes.data(), u32(bytes.size()), colours));
	// The 4 x 4 icon is centred on the top-left corner, so just its lower right quarter is inside:
	// x and y from 0 to 1, four pixels, with x = 2 already blank.
	EXPECT_EQ(colours.mySecondTeamPoint, picture.Pixel(0, 0));
	EXPECT_EQ(colours.mySecondTeamPoint, picture.Pixel(1, 1));
	EXPECT_EQ(0u, picture.Pixel(2, 0));
	EXPECT_EQ(4, picture.Count(colours.mySecondTeamPoint));
	// A whole unit mark has nine pixels; in this corner one of them is left.
	EXPECT_EQ(colours.myFirstTeamUnit, picture.Pixel(99, 49));
	EXPECT_EQ(1, picture.Count(colours.myFirstTeamUnit));
	// x runs from 255 at the left edge to 0 at the right, so 128 lands just left of the middle, at
	// 49 of 100. y is not mirrored, and 128 gives 25 of 50.
	EXPECT_EQ(49, TVNVORN_GameRadar::MapX(128, 100));
	EXPECT_EQ(25, TVNVORN_GameRadar::MapY(128, 50));
}
