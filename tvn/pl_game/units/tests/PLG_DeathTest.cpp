// The death part on the demo harbor: a dying sand crawler queues a blast of
// the walls around it, leaves a cloud and its crew next to the wreck; the
// crew's cell is one of the eight around the wreck that a unit can stand on.
#include "PLG_Death.h"

#include "PLCO_CloudType.h"
#include "PLCO_UnitType.h"
#include "PLG_CloudContainer.h"
#include "PLG_ObjectBlastQueue.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNO_TypeLists.h"

#include "PLG_HarborMatchTest.h"

#include <cmath>

namespace
{
	class PLG_DeathTest : public PLG_HarborMatchTest
	{
	protected:
		// The match knows the clouds of the harbor's unit types.
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			ASSERT_TRUE(TVNO_CreateCloudTypes(myCloudList, *myTypes, nullptr)) << myLog.Joined();
			myCloudTypes = &myCloudList;
			ASSERT_TRUE(MakeMatch(false));
		}
		void TearDown() override
		{
			myGame.reset();
			myCloudList.DeleteAll();
			PLG_HarborMatchTest::TearDown();
		}

		static PLG_Death* DeathOf(const PLG_Unit& aUnit)
		{
			for (PLG_UnitParasite* part : aUnit.GetParasites())
			{
				if (PLG_Death* death = dynamic_cast<PLG_Death*>(part))
					return death;
			}
			return nullptr;
		}

		QC_GrowingArray<PLCO_CloudType*> myCloudList;
	};
}

TEST(PLG_DeathCells, TheEightNeighboursOfTheWrecksSixMetreCellComeInIndexOrder)
{
	struct Case
	{
		f32 myX;
		f32 myZ;
		// The first and the last neighbour's centre.
		f32 myFirstX;
		f32 myFirstZ;
		f32 myLastX;
		f32 myLastZ;
	};
	const Case cases[] = {
		{100.0f, 200.0f, 93.0f, 195.0f, 105.0f, 207.0f},
		{5.9f, 5.9f, -3.0f, -3.0f, 9.0f, 9.0f},
		// Off the grid's first row: the cell index wraps as it is computed.
		{0.0f, 0.0f, -3.0f, -3.0f, 9.0f, 9.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myX);
		QC_Vector3f points[PLG_Death::NUM_NEIGHBOURS];
		PLG_Death::GetNeighbourPoints(QC_Vector3f(c.myX, 0.0f, c.myZ), points);
		EXPECT_FLOAT_EQ(points[0].x, c.myFirstX);
		EXPECT_FLOAT_EQ(points[0].z, c.myFirstZ);
		EXPECT_FLOAT_EQ(points[7].x, c.myLastX);
		EXPECT_FLOAT_EQ(points[7].z, c.myLastZ);
		// Each one a cell away from the others.
		for (s32 i = 1; i < PLG_Death::NUM_NEIGHBOURS; ++i)
			EXPECT_GE(std::fabs(points[i].x - points[i - 1].x) + std::fabs(points[i].z - points[i - 1].z), 6.0f) << i;
	}
}

TEST_F(PLG_DeathTest, ADyingCrawlerBlastsItsSurroundingsSmokesAndLeavesItsCrewBeside)
{
	PLG_Unit* crawler = Spawn("sandCrawler", QC_Vector3f(300.0f, 0.0f, 300.0f), 2, false);
	ASSERT_NE(crawler, nullptr) << myLog.Joined();
	ASSERT_NE(DeathOf(*crawler), nullptr);
	const QC_Vector3f wreck = *crawler->GetPosition();
	const s32 units = myGame->GetUnits().GetNumUnits();
	const s32 clouds = myGame->GetClouds()->GetCount();

	crawler->KillUnattributed();
	const QC_GrowingArray<PLG_ObjectBlast>& blasts = myGame->GetObjectBlasts().GetQueue();
	ASSERT_EQ(blasts.Count(), 1);
	EXPECT_EQ(blasts[0].myDamage, 60);
	EXPECT_FLOAT_EQ(blasts[0].myRadius, 15.0f);
	EXPECT_EQ(blasts[0].myPosition.x, wreck.x);
	EXPECT_EQ(blasts[0].myOwner, crawler->GetOwner());
	EXPECT_EQ(myGame->GetClouds()->GetCount(), clouds + 1);

	ASSERT_EQ(myGame->GetUnits().GetNumUnits(), units + 1);
	const PLG_Unit* crew = nullptr;
	for (const PLG_Unit* unit : myGame->GetUnits().GetUnitSlots())
	{
		if (unit && unit != crawler && unit->GetType() == myTypes->GetUnitTypeByName("duneRifles"))
			crew = unit;
	}
	ASSERT_NE(crew, nullptr);
	EXPECT_EQ(crew->GetOwner(), crawler->GetOwner());
	QC_Vector3f cells[PLG_Death::NUM_NEIGHBOURS];
	PLG_Death::GetNeighbourPoints(wreck, cells);
	bool besideFlag = false;
	for (const QC_Vector3f& cell : cells)
		besideFlag = besideFlag || (std::fabs(cell.x - crew->GetPosition()->x) < 0.01f && std::fabs(cell.z - crew->GetPosition()->z) < 0.01f);
	EXPECT_TRUE(besideFlag) << crew->GetPosition()->x << ", " << crew->GetPosition()->z;
	EXPECT_TRUE(PLG_UnitContainer::CanPlaceUnitTypeAt(*crew->GetType(), *crew->GetPosition()));
}

// Where no neighbour cell can take the crew, the crew stays away, the blast
// and the cloud come all the same.
TEST_F(PLG_DeathTest, ACrawlerDyingWhereNoCellAroundCanTakeItsCrewLeavesNone)
{
	PLG_Unit* crawler = Spawn("sandCrawler", QC_Vector3f(300.0f, 0.0f, 300.0f), 2, false);
	ASSERT_NE(crawler, nullptr) << myLog.Joined();
	// Off the map's edge: no cell around is inside the playable area.
	crawler->SetPosition(QC_Vector3f(-400.0f, 0.0f, -400.0f));
	const s32 units = myGame->GetUnits().GetNumUnits();
	crawler->KillUnattributed();
	EXPECT_EQ(myGame->GetUnits().GetNumUnits(), units);
	EXPECT_EQ(myLog.CountContaining("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): No valid positions to spawn units at."), 1);
	EXPECT_EQ(myGame->GetObjectBlasts().GetQueue().Count(), 1);
}
