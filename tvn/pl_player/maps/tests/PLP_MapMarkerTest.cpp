// The minimap's markers: blinking and expiry at sampled times, the frozen
// list, a save game, and the map signal event of the view with its colour
// and the input's signal settings.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_MapMarker.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QF_File.h"
#include "TVNP_VisualConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
	class PLP_MapMarkerTest : public PLP_PlayerViewTest
	{
	protected:
		// The list's state at a time: -1 gone, 0 dark, 1 lit.
		static s32 StateAt(PLP_MapMarkerList& aList, f32 aTime, bool aFrozenFlag = false)
		{
			QI_Time::ourCurrentTime = aTime;
			aList.UpdateAndDraw(aFrozenFlag);
			if (aList.GetCount() == 0)
				return -1;
			return aList.GetDrawnIcons().empty() ? 0 : 1;
		}
	};
}

// Blinking: n flashes of two phases each starting lit; with the delete flag
// the marker goes when it would light up for the last time.
TEST_F(PLP_MapMarkerTest, MarkersBlinkExpireAndFreezeAsTheirSettingsSay)
{
	struct Case
	{
		const char* myName;
		s32 myFlashes;
		bool myDeleteFlag;
		f32 myTimeToDie;
		std::vector<std::pair<f32, s32>> myStates;
	};
	const Case cases[] = {
		{ "three flashes, deleted", 3, true, 0.0f,
			{ { 0.25f, 1 }, { 0.5f, 0 }, { 0.75f, 0 }, { 1.0f, 1 }, { 1.5f, 0 }, { 2.0f, 1 }, { 2.5f, 0 }, { 3.0f, -1 } } },
		{ "three flashes, kept lit", 3, false, 0.0f, { { 0.5f, 0 }, { 1.0f, 1 }, { 1.5f, 0 }, { 2.0f, 1 }, { 2.5f, 0 }, { 3.0f, 1 }, { 9.0f, 1 } } },
		{ "no flashes", 0, true, 0.0f, { { 0.5f, 1 }, { 1.0f, 1 }, { 5.0f, 1 } } },
		{ "expired, kept", 0, false, 2.0f, { { 1.0f, 1 }, { 2.5f, 1 }, { 10.0f, 1 } } },
		{ "expired, deleted", 5, true, 2.0f, { { 0.5f, 0 }, { 1.0f, 1 }, { 2.0f, -1 } } },
	};
	for (const Case& entry : cases)
	{
		PLP_MapMarkerList list;
		QI_Time::ourCurrentTime = 0.0f;
		(void)list.Create(QC_Vector3f(10.0f, 0.0f, 20.0f), 0, 8.0f, "icon.tga", entry.myFlashes, 0xff00ff00, entry.myDeleteFlag,
			0.5f, entry.myTimeToDie);
		for (const auto& [time, state] : entry.myStates)
			EXPECT_EQ(StateAt(list, time), state) << entry.myName << " at " << time;
	}
	// A frozen list changes nothing, not even an expiry.
	PLP_MapMarkerList frozen;
	QI_Time::ourCurrentTime = 0.0f;
	(void)frozen.Create(QC_Vector3f(0.0f, 0.0f, 0.0f), 0, 8.0f, "icon.tga", 2, 0, true, 0.5f, 1.0f);
	EXPECT_EQ(StateAt(frozen, 0.6f, true), 1);
	EXPECT_EQ(StateAt(frozen, 5.0f, true), 1);
	EXPECT_EQ(StateAt(frozen, 5.1f), -1);
	// Drawn icons carry the marker's place, size and colour.
	PLP_MapMarkerList named;
	PLP_MapMarker* marker = named.FindOrCreate(77, QC_Vector3f(3.0f, 1.0f, 4.0f), 6.0f, "cp.tga", 0, 0xff112233);
	EXPECT_EQ(named.FindOrCreate(77, QC_Vector3f(), 1.0f, "other.tga", 0, 0), marker);
	named.UpdateAndDraw(false);
	ASSERT_EQ(named.GetDrawnIcons().size(), 1u);
	EXPECT_EQ(named.GetDrawnIcons()[0].myFile, "cp.tga");
	EXPECT_EQ(named.GetDrawnIcons()[0].myZ, 4.0f);
	EXPECT_EQ(named.GetDrawnIcons()[0].myColor, 0xff112233u);
}

// A map signal blinks in the signalling player's colour with the input's
// signal settings and deletes itself; the view's markers survive a save.
TEST_F(PLP_MapMarkerTest, AMapSignalBlinksInItsPlayersColourAndMarkersSurviveASaveGame)
{
	PLP_Player& view = LoadView(true);
	myTable->GetPlayer(0)->myTeam = 1;
	myTable->GetPlayer(2)->myTeam = 1;
	myTable->GetPlayer(5)->myTeam = 2;
	const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	QI_Time::ourCurrentTime = 100.0f;
	struct Signal
	{
		u8 mySlot;
		u32 myColor;
	};
	const Signal signals[] = { { 0, colours.mySelfPlayerColors.myHighlightColor },
		{ 2, colours.myFriendlyPlayerColors.myHighlightColor }, { 5, colours.myEnemyPlayerColors.myHighlightColor },
		{ 20, colours.myNeutralPlayerColors.myHighlightColor } };
	PLP_MapMarkerList& markers = view.GetMapMarkers();
	for (const Signal& signal : signals)
	{
		EXPECT_TRUE(view.MapSignal(signal.mySlot, 300.0f, 0.0f, 400.0f));
		const PLP_MapMarker* marker = markers.GetAt(markers.GetCount() - 1);
		ASSERT_NE(marker, nullptr);
		EXPECT_EQ(marker->myColor, signal.myColor) << u32(signal.mySlot);
		// The data name it as compiled data keep file names.
		EXPECT_STREQ(marker->myIconName.GetText(), "gui\\minimap\\signal.tga");
		EXPECT_EQ(marker->myRadius, 12.0f);
		EXPECT_EQ(marker->myNumFlashes, 4);
	}
	// Four flashes of 0.5 s phases: gone after 4 s.
	for (f32 t = 100.0f; t <= 104.01f; t += 0.25f)
	{
		QI_Time::ourCurrentTime = t;
		markers.UpdateAndDraw(false);
	}
	EXPECT_EQ(markers.GetCount(), 0);

	// A named marker, dark in its blinking, through a save game.
	QI_Time::ourCurrentTime = 200.0f;
	PLP_MapMarker* kept = markers.FindOrCreate(4242, QC_Vector3f(12.0f, 3.0f, 34.0f), 9.0f, "cp.tga", 3, 0xff445566);
	QI_Time::ourCurrentTime = 200.6f;
	markers.UpdateAndDraw(false);
	ASSERT_EQ(kept->myIsEnabledFlag, 0);
	const std::string path = (std::filesystem::current_path() / "markers_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(SaveDropViewAndStartLoad(path));
	PLP_Player& loaded = LoadView(true);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	ASSERT_EQ(loaded.GetMapMarkers().GetCount(), 1);
	const PLP_MapMarker& back = *loaded.GetMapMarkers().GetAt(0);
	EXPECT_EQ(back.myName, 4242u);
	EXPECT_EQ(back.myPosition.z, 34.0f);
	EXPECT_EQ(back.myColor, 0xff445566u);
	EXPECT_EQ(back.myNumFlashes, 3);
	EXPECT_EQ(back.myIsEnabledFlag, 0);
	EXPECT_STREQ(back.myIconName.GetText(), "cp.tga");
	// It goes on blinking from where it was.
	QI_Time::ourCurrentTime = 201.2f;
	loaded.GetMapMarkers().UpdateAndDraw(false);
	EXPECT_EQ(back.myIsEnabledFlag, 1);
	EXPECT_EQ(back.myNumFlashes, 2);
}

// Removing a name deletes its first marker and the last one takes its
// place; a name no marker has changes nothing and is a success.
TEST_F(PLP_MapMarkerTest, RemovingANameDeletesItsFirstMarkerAndAnUnknownNameIsASuccess)
{
	PLP_MapMarkerList markers;
	for (u32 name : { 11u, 22u, 33u, 22u })
		ASSERT_NE(markers.Create(QC_Vector3f(f32(name), 0.0f, 0.0f), name, 4.0f, "a.tga", 0, 0xFFFFFFFF, false, 0.5f, 0.0f), nullptr);
	EXPECT_TRUE(markers.RemoveMarker(22));
	ASSERT_EQ(markers.GetCount(), 3);
	EXPECT_EQ(markers.GetAt(1)->myName, 22u); // the last one moved in
	EXPECT_EQ(markers.GetAt(2)->myName, 33u);
	EXPECT_TRUE(markers.RemoveMarker(99));
	EXPECT_EQ(markers.GetCount(), 3);
}
