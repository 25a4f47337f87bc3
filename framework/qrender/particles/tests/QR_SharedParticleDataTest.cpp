/*
 * Checks how particle definitions are loaded, shared and released through
 * QR_SharedParticleData::GetSharedData, using fixture files. The tests that load something set up
 * a QR_ParticleTestWorld first, and settings that influence a load are written to that world
 * before the request. Each successful request adds a reference, which the tests give back with
 * Release; a definition's fields are read before that. Fields of one kind of definition are
 * reached by a cast that depends on myKind.
 */
#include "LogCapture.h"
#include "QR_ParticleTestWorld.h"
#include "QR_SharedCompoundParticleData.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Surface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Hands the caller one reference to release, or null with nothing to release: a definition of
	// another kind gives its reference back here first. A failed load passes through the cast as
	// null.
	QR_SharedGenericParticleData* SharedDataTestGeneric(const char* aName)
	{
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(aName);
		if (data && data->myKind != QR_PARTICLEDATA_GENERIC)
		{
			data->Release();
			return nullptr;
		}
		return static_cast<QR_SharedGenericParticleData*>(data);
	}

	// Matches any part of a captured line, so callers can leave out whatever the log puts before
	// or after the text.
	bool SharedDataTestLogged(const LogCapture& aLog, const char* aText)
	{
		for (const std::string& line : aLog.Lines())
			if (line.find(aText) != std::string::npos)
				return true;
		return false;
	}
}

// Every fixture of the manifest: loads or is refused, with the error code
// and, for the generic ones, the sub-definitions that could be had; nothing
// stays live once the last reference is gone.
TEST(QR_SharedParticleData, FixturesLoadOrAreRefusedAsTheManifestSays)
{
	QR_ParticleTestWorld world;
	// Taken once the world exists, so the comparison at the end counts only what the loop itself
	// left behind.
	const s32 liveBefore = QR_SharedParticleData::GetLiveCount();
	std::ifstream manifest(std::string(TVN_PARTICLE_FIXTURES) + "/manifest.txt");
	ASSERT_TRUE(manifest.good());
	std::string line;
	s32 cases = 0;
	while (std::getline(manifest, line))
	{
		std::istringstream fields(line);
		std::string name, expectation, code;
		s32 subs = 0;
		// A row without a fourth field leaves subs at 0. The code must be "-" (not checked) or a
		// number, because std::stoi throws on other text.
		fields >> name >> expectation >> code >> subs;
		SCOPED_TRACE(line);
		// Clears the last error, so a code left by an earlier row cannot satisfy this one.
		QR_Error::SetQRenderError2(0, 0, "");
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(("particles/" + name).c_str());
		EXPECT_EQ(data != nullptr, expectation == "loads");
		if (code != "-")
		{
			EXPECT_EQ(QR_Error::GetLastError(), std::stoi(code));
		}
		if (data && data->myKind == QR_PARTICLEDATA_GENERIC)
		{
			// Counts the sub-definitions that were really loaded, not the names the file lists.
			EXPECT_EQ(s32(static_cast<QR_SharedGenericParticleData*>(data)->mySubDefinitions.size()), subs);
		}
		if (data)
			data->Release();
		++cases;
	}
	// An empty manifest would otherwise pass without having tested anything.
	EXPECT_GT(cases, 0);
	EXPECT_EQ(QR_SharedParticleData::GetLiveCount(), liveBefore);
}

TEST(QR_SharedParticleData, NamesNormaliseToOneDefinitionWhoseCountRisesWithEachRequest)
{
	struct NameCase
	{
		const char* myName;
		const char* myNormalized;
	};
	// Backslashes become slashes, letters become upper case and an extension is cut from the last
	// path part only: the dot in "fx.v2/smoke" belongs to a folder and stays. The first three rows
	// must remain spellings of one name, since they are requested again below.
	const NameCase cases[] = {
		{"particles\\Base.pe", "PARTICLES/BASE"},
		{"PARTICLES/BASE", "PARTICLES/BASE"},
		{"particles/base.txt", "PARTICLES/BASE"},
		{"fx.v2/smoke", "FX.V2/SMOKE"},
		{"fx.v2\\smoke.pe", "FX.V2/SMOKE"},
		// Only ASCII letters change case: bytes of a multibyte name stay.
		{"\xc3\xa9t\xc3\xa9/r\xc3\xa9.pe", "\xc3\xa9T\xc3\xa9/R\xc3\xa9"},
	};
	for (const NameCase& c : cases)
	{
		char normalized[QR_SharedParticleData::NAME_SIZE];
		QR_SharedParticleData::NormalizeName(c.myName, normalized);
		EXPECT_STREQ(normalized, c.myNormalized) << c.myName;
	}

	QR_ParticleTestWorld world;
	QR_SharedParticleData* first = QR_SharedParticleData::GetSharedData(cases[0].myName);
	ASSERT_NE(first, nullptr);
	EXPECT_STREQ(first->GetName(), "PARTICLES/BASE");
	QR_SharedParticleData* second = QR_SharedParticleData::GetSharedData(cases[1].myName);
	QR_SharedParticleData* third = QR_SharedParticleData::GetSharedData(cases[2].myName);
	EXPECT_EQ(second, first);
	EXPECT_EQ(third, first);
	// Three requests for one object give a count of 3, so three releases are needed although the
	// pointers are equal.
	EXPECT_EQ(first->GetRefCount(), 3);
	third->Release();
	second->Release();
	first->Release();
}

TEST(QR_SharedParticleData, GenericDefinitionKeepsTheValuesOfItsFile)
{
	QR_ParticleTestWorld world;
	QR_SharedGenericParticleData* data = SharedDataTestGeneric("particles/base");
	ASSERT_NE(data, nullptr);
	// Compares the whole flag word, so an unexpected extra flag fails as well as a missing one.
	EXPECT_EQ(data->myFlags, u32(QR_PARTICLE_ENABLED | QR_PARTICLE_SORT | QR_PARTICLE_LOOPTEXTUREANIM));
	EXPECT_FLOAT_EQ(data->myRadius, 2.5f);
	// Both distance values come from a removal distance of 200: 200 x 200 = 40000 and 1 / 200 =
	// 0.005.
	EXPECT_FLOAT_EQ(data->myRemoveDistSqr, 40000.0f);
	EXPECT_FLOAT_EQ(data->myInvRemoveDist, 0.005f);
	EXPECT_FLOAT_EQ(data->myWindAffect, 0.5f);
	EXPECT_FLOAT_EQ(data->mySpread, 0.8f);
	EXPECT_FLOAT_EQ(data->myFadeOutStart, 3.0f);
	EXPECT_FLOAT_EQ(data->myFadeOutTime, 1.0f);
	EXPECT_EQ(data->myEmitOrigin, QR_EMITORIGIN_BOX);
	EXPECT_FLOAT_EQ(data->myEmitOriginSize[0], 1.0f);
	EXPECT_FLOAT_EQ(data->myEmitOriginSize[2], 3.0f);
	EXPECT_EQ(data->myTextureRotation, QR_TEXTUREROTATION_RANDOM);
	EXPECT_FLOAT_EQ(data->myRotationMin, 10.0f);
	EXPECT_FLOAT_EQ(data->myRotationMax, 20.0f);
	EXPECT_FLOAT_EQ(data->myAlphaStart, 200.0f);
	EXPECT_EQ(data->myColor1.myRed, 255);
	EXPECT_EQ(data->myColor1.myBlue, 64);
	EXPECT_EQ(data->myColor2.myRed, 32);
	EXPECT_FLOAT_EQ(data->myAddAlphaStart, 0.0f); // no ADDALPHA line: replaced by 0
	EXPECT_FLOAT_EQ(data->myInvMaxSize, 1.0f / 1.5f);
	EXPECT_GE(data->myZFeatherPass, 0);
	EXPECT_EQ(data->myTexDetailPass, -1);
	ASSERT_EQ(data->myNumPhases, 1);
	EXPECT_FLOAT_EQ(data->myPhases[0].myLengthMax, 3.0f);
	EXPECT_FLOAT_EQ(data->myPhaseLengthSum, 3.0f);
	EXPECT_EQ(data->myPhases[0].myVelocityMode[0], QR_PARTICLEVALUE_ADD);
	// Base size 1; the phase sets 1 over weight 1 + 3.
	EXPECT_FLOAT_EQ(data->myMeanSize, 1.0f);
	// One frame without an atlas, full width at thickness 1.
	ASSERT_EQ(data->myNumFrames, 1);
	EXPECT_FLOAT_EQ(data->myFrames[0].myCorners[2][0], 1.0f);
	EXPECT_EQ(data->myFrames16[0].myCorners[1][0], 256);
	EXPECT_EQ(data->myFrames16[0].myCorners[1][2], 256);
	EXPECT_EQ(data->myFrames16[0].myCorners[1][3], 0);
	data->Release();
}

TEST(QR_SharedParticleData, ParticleCountFollowsSpawnIntervalModifierFlagsAndEmitRate)
{
	struct CountCase
	{
		const char* myName;
		f32 myEmitRate;
		s32 myMaxParticles;
	};
	const CountCase cases[] = {
		{"particles/base", 1.0f, 21}, // trunc(2 / 0.1 + 0.5) + 1
		{"particles/size_modifier", 1.0f, 91}, // trunc(20 x 4.5 + 0.5) + 1
		{"particles/size_modifier", 0.5f, 45}, // above 16: scaled by the emit rate
		{"particles/force_one_3", 1.0f, 3},
		{"particles/force_one_half", 1.0f, 1},
	};
	for (const CountCase& c : cases)
	{
		// A fresh world for each case lets the emit rate be set before the load that works out the
		// count. size_modifier is listed with two rates, so its first definition has to be
		// released before the second is requested.
		QR_ParticleTestWorld world;
		world.myRender.mySettings.myGlobalParticleEmitRate = c.myEmitRate;
		QR_SharedGenericParticleData* data = SharedDataTestGeneric(c.myName);
		ASSERT_NE(data, nullptr) << c.myName;
		EXPECT_EQ(data->myMaxParticles, c.myMaxParticles) << c.myName << " rate " << c.myEmitRate;
		EXPECT_LE(data->myMaxSpawnPerUpdate, data->myMaxParticles);
		data->Release();
	}
}

TEST(QR_SharedParticleData, AtlasFramesAreCutLeftToRightThenTopToBottom)
{
	QR_ParticleTestWorld world;
	QR_SharedGenericParticleData* data = SharedDataTestGeneric("particles/atlas4");
	ASSERT_NE(data, nullptr);
	ASSERT_EQ(data->myNumFrames, 4);
	// Frame 3 covers pixels 64..127 on both axes of the 128 x 128 texture.
	const QR_ParticleFrame& last = data->myFrames[3];
	// The far edges name the last covered pixel, not the one after it: frame 3 runs from 64/128 =
	// 0.5 to 127/128, not to 1.
	EXPECT_FLOAT_EQ(last.myCorners[0][0], 64.0f / 128.0f);
	EXPECT_FLOAT_EQ(last.myCorners[0][1], 64.0f / 128.0f);
	EXPECT_FLOAT_EQ(last.myCorners[2][0], 127.0f / 128.0f);
	EXPECT_FLOAT_EQ(last.myCorners[2][1], 127.0f / 128.0f);
	// Frame 1 is the right-hand frame of the top row. Cutting downwards first would put it at the
	// left with a v of 0.5.
	EXPECT_FLOAT_EQ(data->myFrames[1].myCorners[1][0], 127.0f / 128.0f);
	EXPECT_FLOAT_EQ(data->myFrames[1].myCorners[1][1], 0.0f);
	// The 16-bit corners count 256 steps across the texture: 127/128 x 256 = 254.
	EXPECT_EQ(data->myFrames16[3].myCorners[2][0], 254);
	EXPECT_EQ(data->myFrames16[3].myCorners[1][2], 0);
	EXPECT_EQ(data->myFrames16[3].myCorners[1][3], 256);
	// ANIMTIMEMIN 0.2 with ANIMTIMEMAX 0.1: the maximum is raised.
	EXPECT_FLOAT_EQ(data->myAnimTimeMin, 0.2f);
	EXPECT_FLOAT_EQ(data->myAnimTimeMax, 0.2f);
	data->Release();
}

TEST(QR_SharedParticleData, LenientKeysKeepTheFileLoading)
{
	QR_ParticleTestWorld world;
	// Has to exist before the load, because the message is written while the file is read.
	LogCapture log;
	QR_SharedGenericParticleData* spawn = SharedDataTestGeneric("particles/spawn_zero");
	ASSERT_NE(spawn, nullptr);
	// The interval is forced to a small positive value and the file still loads; the particle
	// count divides by this interval.
	EXPECT_FLOAT_EQ(spawn->mySpawnTime, 0.00001f);
	EXPECT_TRUE(SharedDataTestLogged(log, "Forced mySpawnTime to 0.00001f for PE"));
	spawn->Release();

	QR_SharedGenericParticleData* haze = SharedDataTestGeneric("particles/heat_haze");
	ASSERT_NE(haze, nullptr);
	EXPECT_EQ(haze->myPostFx, 1);
	EXPECT_NE(haze->mySurfaceInstance->mySurface->myName.find("POSTFX_HEATHAZE_PARTICLE"), std::string::npos);
	haze->Release();

	QR_SharedGenericParticleData* detail = SharedDataTestGeneric("particles/no_texture2");
	ASSERT_NE(detail, nullptr);
	EXPECT_FLOAT_EQ(detail->myDetailTex[4], 5.0f);
	detail->Release();

	QR_SharedParticleData* compound = QR_SharedParticleData::GetSharedData("particles/compound");
	ASSERT_NE(compound, nullptr);
	ASSERT_EQ(compound->myKind, QR_PARTICLEDATA_COMPOUND);
	// The cast holds only after the kind check above, and the reference points into the
	// definition, so it must not be used after Release.
	const auto& names = static_cast<QR_SharedCompoundParticleData*>(compound)->myNames;
	ASSERT_EQ(names.size(), 2u);
	// Names in the list keep the spelling of the file; they are not normalised as GetName's result
	// is.
	EXPECT_EQ(names[1], "particles/atlas4");
	compound->Release();
}

// A definition naming itself (or a cycle of two) is refused as its own
// sub-definition, not loaded again and again.
TEST(QR_SharedParticleData, SubDefinitionCyclesAreCut)
{
	QR_ParticleTestWorld world;
	LogCapture log;
	QR_SharedGenericParticleData* self = SharedDataTestGeneric("particles/sub_self");
	ASSERT_NE(self, nullptr);
	// The refused name stays in mySubNames but gets no entry in mySubDefinitions, so the two lists
	// cannot be indexed side by side.
	EXPECT_EQ(self->mySubNames.size(), 1u);
	EXPECT_TRUE(self->mySubDefinitions.empty());
	EXPECT_TRUE(SharedDataTestLogged(log, "lists itself among its sub-definitions"));
	EXPECT_TRUE(SharedDataTestLogged(log, "Couldnt load subpe particles/sub_self"));
	self->Release();

	QR_SharedGenericParticleData* a = SharedDataTestGeneric("particles/cycle_a");
	ASSERT_NE(a, nullptr);
	ASSERT_EQ(a->mySubDefinitions.size(), 1u);
	// Borrowed from a's list: it is not released here and has to be read before a is. The cycle is
	// cut one level down, where B's request for A is refused and B is left without
	// sub-definitions.
	auto* b = static_cast<QR_SharedGenericParticleData*>(a->mySubDefinitions[0]);
	EXPECT_STREQ(b->GetName(), "PARTICLES/CYCLE_B");
	EXPECT_TRUE(b->mySubDefinitions.empty());
	a->Release();
}

// The texture loader's level override follows the particles' quality setting
// while the surface loads and is put back afterwards, refused file or not.
TEST(QR_SharedParticleData, TextureLevelOverrideIsRestoredOnEveryExit)
{
	QR_ParticleTestWorld world;
	world.myRender.mySettings.myParticlesPerfSetting = 0;
	// Sets a known value, so the check in the loop does not depend on what an earlier test left
	// here.
	QR_Surface::ourInstanceLevelOverride = -1;
	for (const char* name : {"particles/base", "particles/atlas5"})
	{
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(name);
		if (data)
			data->Release();
		EXPECT_EQ(QR_Surface::ourInstanceLevelOverride, -1) << name;
	}
}
