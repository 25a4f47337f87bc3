// The drop zone's marker in the view loaded for the harbor from the demo
// data: a drop zone the game sets for the local player puts the game data's
// marker model there, and for another player of the match its marker too.
#include "PLP_PlayerViewTestSupport.h"

#include "PL3D_Rep.h"
#include "PLP_DropZoneMarker.h"
#include "PLP_EffectContainer.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

TEST_F(PLP_PlayerViewTest, ADropZoneSetInTheMatchShowsTheGameDatasMarkerThere)
{
	PLP_Player& view = LoadView(true);
	EXPECT_FALSE(view.GetPlayerMarkerModel().empty());
	myTable->GetPlayer(0)->myTeam = 1;
	myTable->GetPlayer(3)->myTeam = 2;
	myLog.Clear();
	struct Case
	{
		u8 mySlot;
		f32 myX;
		f32 myZ;
	};
	const Case cases[] = { { 0, 300.0f, 200.0f }, { 3, 900.0f, 260.0f } };
	for (const Case& drop : cases)
	{
		SCOPED_TRACE(int(drop.mySlot));
		EXPECT_TRUE(view.SpawnerSetPosition(drop.myX, 0.0f, drop.myZ, drop.mySlot));
		const PLP_DropZoneMarker* marker = view.GetEffects().GetDropZoneMarker(drop.mySlot);
		ASSERT_NE(marker, nullptr) << myLog.Joined();
		ASSERT_NE(marker->GetRep(), nullptr);
		const QR_MainObject* model = marker->GetRep()->myModel;
		ASSERT_NE(model, nullptr);
		// On the drop zone, on the ground.
		EXPECT_FLOAT_EQ(model->myMatrix.m[3][0], drop.myX);
		EXPECT_FLOAT_EQ(model->myMatrix.m[3][2], drop.myZ);
		EXPECT_GT(model->myMatrix.m[3][1], 0.0f);
	}
	EXPECT_EQ(myLog.CountContaining("ARTTEAM"), 0) << myLog.Joined();
}
