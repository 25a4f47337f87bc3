// Every tvn.game function that reads a position argument (the computer
// players' ones in TVNG_QPycAIControlTest) refuses an object of another kind
// with a TypeError that names it (never the parser's SystemError of a
// converter that fails without an error), and nothing reaches a player.
#include "TVNG_ScriptFunctionsTestSupport.h"

namespace
{
	class TVNG_PositionArgumentsTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
		}
	};

	TEST_F(TVNG_PositionArgumentsTest, AnObjectThatIsNoPositionRaisesATypeError)
	{
		// "P" is where the refused object goes; a good position is V.
		const char* const calls[] = {
			"SetCamera(1, P, V)",
			"SetCamera(1, V, P)",
			"CameraSplineFromFile(1, 'pier.spline', 'ST_POSITION', 1, 2, V, P)",
			"CreateGenericModel(1, 'gull.qrb', P, 5.0)",
			"CreateGenericModel(1, 'gull.qrb', V, 5.0, P)",
			"DeploySupportWeapon('barrage', P, V, 1)",
			"ShowMessageBox(1, 'box', 0, -1, P, 0)",
			"ShowMinimapIcon('flag', P, 1, 1, 1, 1, 1)",
			"SetObjective(1, 'hold', 1, 0, -1, P, 'a', 'b')",
			"UpdateObjective(1, 'hold', 'keep', 0, 0, -1, P, 'a')",
			"CreateUnitsWithSpawner([], P, 1, 0, 0)",
			"CreateUnitsWithSpawner([], V, 1, 0, 0, 0, P)",
			"SetSpawnerDirection(1, P)",
			"SetDropzone(P)",
			"MoveUnit(0, P, 1, 0)",
			"MoveUnits([0], P, V)",
			"MoveUnits([0], V, P)",
			"MoveUnitsCover([0], P)",
			"UnitAttackPosition(0, P)",
			"TeleportPlayerUnit(0, P)",
			"GetUnitsInAreaXZ(P, 10)",
			"GetVisibleEnemyUnitsInArea(1, P, 10)",
			"CreateUnit(1, P, 0, 1, 0)",
			"AddRectToPathMap(V, V, V, P)",
			"RemoveRectFromPathMap(P, V, V, V)",
			"AddLOSRectangle(P, V, 1)",
			"AddLOSCircle(P, 10)",
		};
		ExpectPositionsRefused(calls);
		for (u32 slot = 0; slot < 3; ++slot)
			EXPECT_TRUE(Player(slot).myLines.empty()) << slot;
	}
}
