#include "TVNP_TimedMarkers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
	// An icon set that knows the icons "ping" and "flare"; each placing gets
	// a new id and replaces nothing, so the test sees which ids stay.
	class IconSet : public TVNP_MinimapIconSet
	{
	public:
		struct Placing
		{
			std::string myName;
			f32 mySize;
			u32 myAlpha;
		};
		s32 SetIcon(const char* aName, f32, f32, f32 aWidth, f32 aHeight, u32 aColor) override
		{
			if (std::string(aName) != "ping" && std::string(aName) != "flare")
				return -1;
			EXPECT_EQ(aWidth, aHeight);
			EXPECT_EQ(aColor & 0x00FFFFFFu, 0x00FFFFFFu);
			myPlacings.push_back({aName, aWidth, aColor >> 24});
			myLive.insert(myNextId);
			return myNextId++;
		}
		void RemoveIcon(s32 anId) override { myRemoved.push_back(anId); }

		std::vector<Placing> myPlacings;
		std::set<s32> myLive;
		std::vector<s32> myRemoved;
		s32 myNextId = 1;
	};
}

TEST(TVNP_TimedMarkers, AMarkerGrowsAndFadesOverItsLifeThenGoes)
{
	IconSet icons;
	TVNP_TimedMarkerList markers(icons);
	markers.AddTimedMarker("ping", 10.0f, 20.0f, 10.0f, 1.0f, 30.0f, 0.0f, 2.0f);
	ASSERT_EQ(icons.myPlacings.size(), 1u);
	EXPECT_EQ(icons.myPlacings[0].mySize, 10.0f);
	EXPECT_EQ(icons.myPlacings[0].myAlpha, 255u);

	// Each update shows the size of the time before its step: one second in,
	// the marker shows 20 at half alpha; that step runs its time out, and the
	// same update removes it (its latest icon).
	markers.UpdateTimedMarkers(1.0f);
	ASSERT_EQ(markers.Count(), 1);
	ASSERT_EQ(icons.myPlacings.size(), 2u);
	EXPECT_FLOAT_EQ(icons.myPlacings[1].mySize, 10.0f);
	EXPECT_EQ(icons.myPlacings[1].myAlpha, 255u);
	markers.UpdateTimedMarkers(1.0f);
	ASSERT_EQ(icons.myPlacings.size(), 3u);
	EXPECT_FLOAT_EQ(icons.myPlacings[2].mySize, 20.0f);
	EXPECT_EQ(icons.myPlacings[2].myAlpha, 127u);
	EXPECT_EQ(markers.Count(), 0);
	EXPECT_EQ(icons.myRemoved, std::vector<s32>{3});
}

TEST(TVNP_TimedMarkers, AnUnknownIconGoesAtTheNextUpdateAndTheLastMarkerTakesItsPlace)
{
	IconSet icons;
	TVNP_TimedMarkerList markers(icons);
	markers.AddTimedMarker("nosuchicon", 0.0f, 0.0f, 5.0f, 1.0f, 5.0f, 1.0f, 3.0f);
	markers.AddTimedMarker("ping", 1.0f, 0.0f, 5.0f, 1.0f, 5.0f, 1.0f, 0.5f);
	markers.AddTimedMarker("flare", 2.0f, 0.0f, 5.0f, 1.0f, 5.0f, 1.0f, 3.0f);
	ASSERT_EQ(markers.Count(), 3);
	EXPECT_EQ(markers.Get(0).myIconId, -1);
	markers.UpdateTimedMarkers(0.5f);
	// The refused one went (no icon to remove), "flare" moved into its place
	// and was examined there; "ping" ran out and went with its icon.
	ASSERT_EQ(markers.Count(), 1);
	EXPECT_EQ(markers.Get(0).myIcon, "flare");
	EXPECT_FLOAT_EQ(markers.Get(0).myRemaining, 2.5f);
	ASSERT_EQ(icons.myRemoved.size(), 1u);
	EXPECT_EQ(icons.myPlacings[size_t(icons.myRemoved[0]) - 1].myName, "ping");
}
