// The action-camera set-up read from its file: the groups recognised by
// their types, missing keys 0, the physics taken only where positive, and
// nothing changed by a file that does not load.
#include "TVNP_ActionCam.h"

#include "PLCO_DemoMapFixture.h"

#include <fstream>

namespace
{
	class TVNP_ActionCamTest : public DemoMap
	{
	};

	const char* const locTypes = "CLASS ActionPhysics\n{\n\tDECIMAL myMaxSpeed\n\tDECIMAL myMaxAcceleration\n\tDECIMAL myAngularDrag\n"
								 "\tDECIMAL myPosDrag\n}\n"
								 "CLASS UnitPriorities\n{\n\tDECIMAL myCloseUnitsBonus\n\tNUMBER myMaxTargetedCount\n\tDECIMAL myUnitJustDiedTime\n}\n"
								 "CLASS TAPriorities\n{\n\tDECIMAL myCloseUnitsBonus\n\tDECIMAL myTimeToImpactBonus\n}\n"
								 "CLASS GlobalParams\n{\n\tActionPhysics myDefaultPhysics\n\tDECIMAL myNewCamDistanceBonus\n}\n"
								 "CLASS Unrelated\n{\n\tDECIMAL myCloseUnitsBonus\n}\n";
	const char* const locSetup = "INCLUDE actioncam_types.zadiv\n"
								 "UnitPriorities units\n{\n\tmyCloseUnitsBonus 2.5\n\tmyMaxTargetedCount 4\n\tmyUnitJustDiedTime 3\n}\n"
								 "Unrelated other\n{\n\tmyCloseUnitsBonus 99\n}\n"
								 "TAPriorities aids\n{\n\tmyCloseUnitsBonus 1.5\n\tmyTimeToImpactBonus 7\n}\n"
								 "GlobalParams global\n{\n\tmyDefaultPhysics\n\t{\n\t\tmyMaxSpeed 40\n\t\tmyMaxAcceleration 0\n"
								 "\t\tmyAngularDrag -2\n\t\tmyPosDrag 0.5\n\t}\n\tmyNewCamDistanceBonus 0.75\n}\n";
}

TEST_F(TVNP_ActionCamTest, TheSetUpReadsItsGroupsByTypeAndThePositivePhysics)
{
	std::ofstream("actioncam_types.zadiv") << locTypes;
	std::ofstream("actioncam.zadiv") << locSetup;
	TVNP_ActionCam::MotionParameters base;
	base.myMaxAcceleration = 3.0f;
	base.myAngularDrag = 0.25f;
	TVNP_ActionCam::ourScriptedBaseMotion = &base;
	{
		TVNP_ActionCam camera;
		EXPECT_EQ(TVNP_ActionCam::ourInstance, &camera);
		camera.myMovingBonus = 8.0f;
		camera.LoadSetup("actioncam.ice");
		EXPECT_FLOAT_EQ(camera.myCloseUnitsBonus, 2.5f);
		EXPECT_EQ(camera.myMaxTargetedCount, 4);
		EXPECT_FLOAT_EQ(camera.myUnitJustDiedTime, 3.0f);
		// A key the file leaves out of a group it has reads 0.
		EXPECT_FLOAT_EQ(camera.myMovingBonus, 0.0f);
		EXPECT_FLOAT_EQ(camera.myTACloseUnitsBonus, 1.5f);
		EXPECT_FLOAT_EQ(camera.myTimeToImpactBonus, 7.0f);
		EXPECT_FLOAT_EQ(camera.myNewCamDistanceBonus, 0.75f);
		// Physics: 40 and 0.5 replace; 0 and -2 keep the scripted camera's.
		EXPECT_FLOAT_EQ(camera.myMotion.myMaxSpeed, 40.0f);
		EXPECT_FLOAT_EQ(camera.myMotion.myMaxAcceleration, 3.0f);
		EXPECT_FLOAT_EQ(camera.myMotion.myAngularDrag, 0.25f);
		EXPECT_FLOAT_EQ(camera.myMotion.myPosDrag, 0.5f);

		// A file that does not load changes nothing.
		camera.LoadSetup("no_such_setup.ice");
		EXPECT_FLOAT_EQ(camera.myCloseUnitsBonus, 2.5f);
	}
	EXPECT_EQ(TVNP_ActionCam::ourInstance, nullptr);
	TVNP_ActionCam::ourScriptedBaseMotion = nullptr;
}
