// Markers in the view loaded for the harbor from the demo data: a drop
// zone the game sets for the local player puts the game data's marker model
// there, and for another player of the match its marker too; a tactical
// aid placed on the map shows its ground marker, a script model of the
// harbor mission.
#include "PLP_PlayerViewTestSupport.h"

#include "PL3D_Rep.h"
#include "PLP_DropZoneMarker.h"
#include "PLP_EffectContainer.h"
#include "QC_Hash.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_SupportManager.h"
#include "TVNP_SupportMarkerContainer.h"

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

TEST_F(PLP_PlayerViewTest, APlacedTacticalAidShowsItsScriptModelGroundMarker)
{
	// The support weapons of the game data, as a match loads them, kept
	// until the view has gone.
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	struct Catalogue
	{
		std::unique_ptr<PLP_Player>& myViewToGo;
		~Catalogue()
		{
			myViewToGo.reset();
			TVNO_SupportManager::Destroy();
		}
	} catalogue{myView};
	PLP_Player& view = LoadView(true);
	myTable->GetPlayer(0)->myTeam = 1;
	myLog.Clear();
	// The spotter rounds' ground marker is the harbor's script model
	// "spotterMarker" (models/marker.qrb), 20 along the aim past the target.
	ASSERT_TRUE(view.SupportThingMarker(1, QC_HashString("harborSpotterRounds"), 300.0f, 20.0f, 200.0f, 1, 1, 0.0f, 0.0f, 1.0f, 0.0f));
	const TVNP_SupportMarkerContainer* markers = view.GetSupportMarkers();
	ASSERT_NE(markers, nullptr);
	ASSERT_EQ(markers->Count(), 1) << myLog.Joined();
	const PL3D_Rep* rep = view.GetEffects().GetGenericModelRep(markers->GetAt(0).myModel);
	ASSERT_NE(rep, nullptr);
	ASSERT_NE(rep->myModel, nullptr);
	EXPECT_EQ(rep->myModel->myTemplate, QR_TemplateObject::FindCached("models/marker.qrb"));
	EXPECT_FLOAT_EQ(rep->myModel->myMatrix.m[3][2], 220.0f);
	EXPECT_EQ(myLog.CountContaining("generic model"), 0) << myLog.Joined();
}
