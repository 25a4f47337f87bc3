// The support weapon camera pose along a demo weapon's flight, against the
// poses numpy computes from the same flight (support_pose_reference.py);
// the types and flights that give no pose.
#include "PLP_SupportCameraPose.h"

#include "PLCO_SupportThing.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_SplinePath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Releases the loaded path on scope exit, so a failed ASSERT, which returns from the test at
	// once, still gives it back; a failed load leaves null and nothing to release.
	struct PathOwner
	{
		explicit PathOwner(TVNO_SplinePath* aPath) : myPath(aPath) {}
		~PathOwner()
		{
			if (myPath)
				myPath->Release();
		}
		TVNO_SplinePath* myPath;
	};

	class PLP_SupportCameraPoseTest : public testing::Test
	{
	protected:
		// The clock is a global that the tests set to pass the current time to the pose; it goes
		// back to 0 so that no later test starts at a leftover time.
		void TearDown() override { QI_Time::ourCurrentTime = 0.0f; }
		static std::string Fixture(const char* aName) { return std::string(TVN_SUPPORT_POSE_FIXTURES) + "/" + aName; }
	};
}

TEST_F(PLP_SupportCameraPoseTest, ThePoseAlongTheFlightMatchesTheReference)
{
	PathOwner path(TVNO_SplinePath::Load(Fixture("support_flight.mot").c_str()));
	ASSERT_NE(path.myPath, nullptr);
	std::ifstream in(Fixture("support_pose_reference.txt"));
	ASSERT_TRUE(in.good());
	// A type that can give a pose, so whether a row is valid depends on the row's own numbers.
	const u32 name = QC_HashString("AirStrike_NATO");
	std::string line;
	s32 poses = 0;
	s32 refusals = 0;
	while (std::getline(in, line))
	{
		std::istringstream fields(line);
		std::string word;
		f32 now, order, ttl, delay;
		QC_Vector3f target, attack, expected;
		s32 valid = 0;
		f32 angles[2];
		// Refusal rows need all 17 fields too: a short or blank line fails the check below.
		fields >> word >> now >> order >> ttl >> delay >> target.x >> target.y >> target.z >> attack.x >> attack.y >> attack.z >> valid
			>> expected.x >> expected.y >> expected.z >> angles[0] >> angles[1];
		ASSERT_TRUE(fields) << line;
		SCOPED_TRACE(line);
		QI_Time::ourCurrentTime = now;
		// Start values that the valid rows must overwrite and a refusal must leave as they are.
		QC_Vector3f position(-1.0f, -1.0f, -1.0f);
		f32 outAngles[2] = {-7.0f, -7.0f};
		const bool poseFlag = PLP_GetSupportCameraPose(name, path.myPath, ttl, delay, order, target, attack, position, outAngles);
		ASSERT_EQ(poseFlag, valid != 0);
		if (!poseFlag)
		{
			// Untouched outputs.
			EXPECT_EQ(position, QC_Vector3f(-1.0f, -1.0f, -1.0f));
			EXPECT_EQ(outAngles[0], -7.0f);
			++refusals;
			continue;
		}
		++poses;
		EXPECT_NEAR(position.x, expected.x, 2e-2f);
		EXPECT_NEAR(position.y, expected.y, 2e-2f);
		EXPECT_NEAR(position.z, expected.z, 2e-2f);
		EXPECT_NEAR(outAngles[0], angles[0], 1e-4f);
		EXPECT_NEAR(outAngles[1], angles[1], 1e-4f);
	}
	// An empty or cut-off reference file would pass the loop without comparing anything; these
	// floors demand at least 21 poses and 11 refusals.
	EXPECT_GT(poses, 20);
	EXPECT_GT(refusals, 10);
}

// The excluded types, and descriptions without a flight, never give a pose;
// a flight shorter than 7 s neither.
TEST_F(PLP_SupportCameraPoseTest, ExcludedTypesMissingAndShortFlightsGiveNoPose)
{
	PathOwner path(TVNO_SplinePath::Load(Fixture("support_flight.mot").c_str()));
	ASSERT_NE(path.myPath, nullptr);
	const QC_Vector3f target(600.0f, 0.0f, 600.0f);
	const QC_Vector3f attack(1.0f, 0.0f, 0.0f);
	QC_Vector3f position;
	f32 angles[2];
	// The numbers fit m = now - order + ttl - delay, here 100 - 100 + 10 - 2 = 8.
	QI_Time::ourCurrentTime = 100.0f;
	// m = 8: well inside the interesting part.
	const char* const excluded[] = {"GasAttack_USSR", "Tankbuster_NATO", "Paratrooper_US", "CarpetBombing_USSR"};
	for (const char* name : excluded)
		EXPECT_FALSE(PLP_GetSupportCameraPose(QC_HashString(name), path.myPath, 10.0f, 2.0f, 100.0f, target, attack, position, angles)) << name;
	// The same arguments with a type that is not excluded give a pose, so the refusals above come
	// from the name alone.
	EXPECT_TRUE(PLP_GetSupportCameraPose(QC_HashString("AirStrike_NATO"), path.myPath, 10.0f, 2.0f, 100.0f, target, attack, position, angles));

	const PLCO_SupportThing withoutFlight(QC_HashString("AirStrike_NATO"));
	EXPECT_FALSE(PLP_GetSupportCameraPose(withoutFlight, 100.0f, target, attack, position, angles));

	// 6.9 s of flight: too short; 7.25 s can be followed.
	const f32 durations[][2] = {{6.9f, 0.0f}, {7.25f, 1.0f}};
	// Each row is the flight's length in seconds and whether a pose is expected (0 for no).
	for (const auto& duration : durations)
	{
		// A scale of 1 / length makes the flight last that long, 1 / 7.25 being about 0.138. It
		// changes the loaded path, so the checks that need its own length come first.
		path.myPath->SetTimeScale(1.0f / duration[0]);
		// Order time less ttl plus 3 gives 102, which is m = 3 for both lengths, so only the
		// length differs.
		QI_Time::ourCurrentTime = 100.0f - 1.0f + 3.0f;
		EXPECT_EQ(PLP_GetSupportCameraPose(QC_HashString("AirStrike_NATO"), path.myPath, 1.0f, 0.0f, 100.0f, target, attack, position,
					  angles),
			duration[1] != 0.0f)
			<< duration[0];
	}
}
