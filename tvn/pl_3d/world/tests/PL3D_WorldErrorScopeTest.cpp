// The error scope of the world's model loads: an error pending from before
// comes back unchanged after the model is made, an error of the model's own
// is reported with its department and file and does not leak out, and
// nested scopes keep each level's errors.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_ErrorScope.h"
#include "PL3D_ModelDesc.h"

#include "QC_Matrix33.h"
#include "QR_Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locOrigin[3] = {10.0f, 2.0f, 30.0f};
	const char* const locElsewhere = "elsewhere.cpp";

	class PL3D_WorldErrorScopeTest : public PL3D_WorldRepsTest
	{
	protected:
		void TearDown() override
		{
			for (PL3D_Rep* rep : myOwned)
				delete rep;
			myOwned.clear();
			QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			PL3D_WorldRepsTest::TearDown();
		}
		// An error another load recorded and nobody reported.
		static void RaiseElsewhere()
		{
			QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			QR_Error::SetQRenderError2(3, 77, locElsewhere);
			(void)QR_Error::SetErrorDetails("File: 'pl_elsewhere'");
		}
		static void ExpectElsewhere()
		{
			EXPECT_EQ(QR_Error::GetLastError(), 3);
			EXPECT_STREQ(QR_Error::GetErrorDetails(), "File: 'pl_elsewhere'");
			EXPECT_EQ(QR_Error::GetSourceFile(), locElsewhere);
			EXPECT_EQ(QR_Error::GetSourceLine(), 77);
			// Its detail was set: a later error's detail is not taken.
			EXPECT_EQ(QR_Error::SetErrorDetails("%s", "later"), 0);
		}
		static PL3D_ModelDesc Desc(const char* aFile)
		{
			PL3D_ModelDesc desc;
			std::strncpy(desc.myModelFile, aFile, sizeof(desc.myModelFile) - 1);
			desc.myDataFlag = true;
			return desc;
		}

		std::vector<PL3D_Rep*> myOwned; // representations the world does not delete
	};

	// One creation path of the world: made or not, the representations it
	// hands over to the caller in anOwned.
	using Make = bool (*)(PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>& anOwned);
	struct Path
	{
		const char* myName;
		const char* myTag;
		const char* myFile; // made
		const char* myMissing; // cannot be had; null: the path takes no file name
		Make myMake;
		const char* mySecondFile = nullptr; // made the second time; null: myFile
	};
	const Path locPaths[] = {
		{"model", "ARTTEAM", "models/crate.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) {
				return aWorld.CreateModel(QC_Matrix33(), aFile, locOrigin, 0.0f) != nullptr;
			}},
		{"script model", "ARTTEAM", "roofCrate", nullptr,
			[](PL3D_World& aWorld, const char* aName, std::vector<PL3D_Rep*>&) {
				return aWorld.CreateScriptModel(aName, locOrigin, QC_Matrix33()) != nullptr;
			}},
		{"projectile", "ARTTEAM", "models/shell.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) {
				return aWorld.CreateProjectile(aFile, locOrigin) != nullptr;
			}},
		{"unit", "ARTTEAM", "models/crate.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) {
				PL3D_ModelDesc desc;
				std::strncpy(desc.myModelFile, aFile, sizeof(desc.myModelFile) - 1);
				return aWorld.CreateUnit(desc, locOrigin, 0.0f, 0.0f, 0.0f) != nullptr;
			}},
		// The hut's wreck parts, slot and precache open scopes inside its own.
		{"prop with parts", "ARTTEAM", "models/hut.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>& anOwned) {
				aWorld.myWreckFxFlag = true;
				PL3D_ModelDesc desc;
				std::strncpy(desc.myModelFile, aFile, sizeof(desc.myModelFile) - 1);
				desc.myDataFlag = true;
				const f32 position[3] = {600.0f, 20.0f, 900.0f};
				PL3D_Rep* rep = aWorld.CreateProp(desc, position, QC_Matrix33(), nullptr);
				if (rep)
					anOwned.push_back(rep);
				return rep != nullptr && rep->myWreckParts != nullptr;
			}},
		{"precache", "ARTTEAM", "models/hut.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) { return aWorld.PrecacheQRB(aFile); }},
		{"surround mesh", "MAPTEAM", "models/crate.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) {
				return aWorld.CreateSurroundMesh(aFile, locOrigin, QC_Matrix33()) != nullptr;
			}},
		// Static roads: never the placeholder. A road file is made once.
		{"road", "MAPTEAM", "models/roads/scope_static.qrb", "models/missing_static.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) {
				const f32 position[3] = {600.0f, 20.0f, 600.0f};
				return aWorld.CreateRoad(aFile, position, QC_Matrix33()) != nullptr;
			},
			"models/roads/scope2_static.qrb"},
		{"cached model", "MAPTEAM", "models/crate.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>&) { return aWorld.CacheModel(aFile); }},
		{"queued map model", "MAPTEAM", "models/crate.qrb", "models/missing.qrb",
			[](PL3D_World& aWorld, const char* aFile, std::vector<PL3D_Rep*>& anOwned) {
				const f32 direction[3] = {0.0f, 0.0f, 1.0f};
				PL3D_Rep* rep = aWorld.QueueModel(aFile, direction, locOrigin);
				anOwned.push_back(rep);
				aWorld.LoadPendingModels();
				return rep->myModel != nullptr;
			}},
	};

	std::string MissingLine(const char* aTag, const char* aFile)
	{
		return std::string(aTag) + ": (Template Objects) A file was missing:'" + aFile + "' QRB:" + aFile;
	}
}

TEST_F(PL3D_WorldErrorScopeTest, EveryPathReportsItsOwnErrorOnceAndGivesBackTheOneBeforeIt)
{
	std::filesystem::create_directories("models/roads");
	for (const char* road : {"models/roads/scope_static.qrb", "models/roads/scope2_static.qrb"})
		std::filesystem::copy_file("models/road.qrb", road, std::filesystem::copy_options::overwrite_existing);
	PL3D_World& world = LoadWorld();
	for (const Path& path : locPaths)
	{
		SCOPED_TRACE(path.myName);
		for (const bool pendingFlag : {true, false})
		{
			SCOPED_TRACE(pendingFlag ? "an error pending before" : "none pending before");
			myLog.Clear();
			if (pendingFlag)
				RaiseElsewhere();
			else
				QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			const char* file = !pendingFlag && path.mySecondFile ? path.mySecondFile : path.myFile;
			EXPECT_TRUE(path.myMake(world, file, myOwned)) << myLog.Joined();
			EXPECT_EQ(myLog.CountContaining("A renderer failure occurred"), 0) << myLog.Joined();
			if (pendingFlag)
				ExpectElsewhere();
			else
				EXPECT_EQ(QR_Error::GetLastError(), 0);
			if (!path.myMissing)
				continue;
			myLog.Clear();
			if (pendingFlag)
				RaiseElsewhere();
			else
				QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			EXPECT_FALSE(path.myMake(world, path.myMissing, myOwned));
			// Reported once, with the path's department and file, and not
			// left in the record.
			EXPECT_EQ(myLog.CountContaining(MissingLine(path.myTag, path.myMissing).c_str()), 1) << myLog.Joined();
			EXPECT_EQ(myLog.CountContaining("A file was missing"), 1) << myLog.Joined();
			EXPECT_EQ(myLog.CountContaining("A renderer failure occurred"), 0) << myLog.Joined();
			if (pendingFlag)
				ExpectElsewhere();
			else
				EXPECT_EQ(QR_Error::GetLastError(), 0);
		}
	}
}

// A prop's error raised before its part is made stays the prop's: the
// part's scope reports only its own, and the prop's scope the prop's when it
// closes.
TEST_F(PL3D_WorldErrorScopeTest, NestedScopesReportEachLevelsErrorWithItsFile)
{
	(void)LoadWorld();
	const std::string propLine = "ARTTEAM: (Surfaces) There was a surface parsing error:'surfaces/hut.sur' QRB:models/hut.qrb";
	const std::string partLine = "ARTTEAM: (Textures) Failed loading:'textures/door' QRB:models/hut_door.qrb";
	RaiseElsewhere();
	{
		PL3D_ErrorScope prop("ARTTEAM", "models/hut.qrb");
		EXPECT_EQ(QR_Error::GetLastError(), 0);
		QR_SET_ERROR(5);
		(void)QR_Error::SetErrorDetails("%s", "surfaces/hut.sur");
		{
			PL3D_ErrorScope part("ARTTEAM", "models/hut_door.qrb");
			EXPECT_EQ(QR_Error::GetLastError(), 0);
			QR_SET_ERROR(1);
			EXPECT_GT(QR_Error::SetErrorDetails("%s", "textures/door"), 0) << "the part's error keeps its detail";
		}
		EXPECT_EQ(myLog.CountContaining(partLine.c_str()), 1) << myLog.Joined();
		EXPECT_EQ(myLog.CountContaining("surfaces/hut.sur"), 0) << myLog.Joined();
		EXPECT_EQ(QR_Error::GetLastError(), 5);
		EXPECT_STREQ(QR_Error::GetErrorDetails(), "surfaces/hut.sur");
	}
	EXPECT_EQ(myLog.CountContaining(propLine.c_str()), 1) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining(partLine.c_str()), 1) << myLog.Joined();
	ExpectElsewhere();

	// Without a world nothing is reported; the record is still cleared and
	// the error from before given back.
	myWorld.reset();
	myLog.Clear();
	RaiseElsewhere();
	{
		PL3D_ErrorScope scope("MAPTEAM", "models/road.qrb");
		QR_SET_ERROR(7);
	}
	EXPECT_EQ(myLog.CountContaining("MAPTEAM"), 0) << myLog.Joined();
	ExpectElsewhere();
}
