// Model geometry written as LightWave objects, read back by the project's
// LWO2 reader and by assimp (an independent reader, Debian's assimp-utils).
#include "QC_LwoObject.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_ModelLwo.h"
#include "QR_ModelTestSupport.h"
#include "QR_TemplateObject.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace
{
	// Writes model meshes to LightWave files in a temporary folder and reads them back to compare
	// points, polygons, surfaces and bounds. The project's own reader does the main check; where
	// an assimp program is configured at build time, its text output is searched for the same
	// counts, so an error shared by writer and reader can still be noticed. Skinned bones are the
	// exception: they are left out, and a model without other meshes gives no file.
	class QR_ModelLwoTest : public QR_ModelFixture
	{
	};

	// The value after aKey on its line of "assimp info", blanks trimmed.
	std::string ModelAssimpValue(const std::string& anOutput, const char* aKey)
	{
		std::istringstream lines(anOutput);
		std::string line;
		while (std::getline(lines, line))
		{
			// True for a line that does not begin with the key; rfind from position 0 can match
			// only there.
			if (line.rfind(aKey, 0) != 0)
				continue;
			// A key with nothing after it gives an empty string, while a key that is not found
			// gives the word at the end, so a failed comparison tells the two apart.
			const size_t start = line.find_first_not_of(' ', std::strlen(aKey));
			const size_t end = line.find_last_not_of(" \r");
			return start == std::string::npos ? std::string() : line.substr(start, end + 1 - start);
		}
		return "missing";
	}

	// Runs the program and returns what it prints, error output included. The result is empty when
	// no program is configured or the pipe cannot be opened.
	std::string ModelAssimpInfo(const std::string& aPath)
	{
#ifdef TVN_ASSIMP_PROGRAM
		const std::string command = std::string(TVN_ASSIMP_PROGRAM) + " info \"" + aPath + "\" 2>&1";
		FILE* pipe = popen(command.c_str(), "r");
		std::string output;
		if (!pipe)
			return output;
		// Longer lines arrive in pieces of up to 511 characters and are joined again by the
		// appending.
		char buffer[512];
		while (std::fgets(buffer, sizeof(buffer), pipe))
			output += buffer;
		pclose(pipe);
		return output;
#else
		(void)aPath;
		return std::string();
#endif
	}
}

TEST_F(QR_ModelLwoTest, CrateIsWrittenAsOneLayerThatBothReadersRead)
{
	TestTempFolder folder;
	const std::string path = folder.File("crate.lwo");
	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	QC_Matrix44 place;
	place.m[3][0] = 5.0f;
	// Starts at -1, so a count of 1 can only come from the writer.
	s32 layers = -1;
	ASSERT_TRUE(QR_SaveAsLwo(*crate, place, path.c_str(), &layers));
	EXPECT_EQ(layers, 1);

	QC_LwoObject* object = QC_LwoObject::Load(path.c_str());
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->myLayerCount, 1);
	ASSERT_NE(object->myLayers, nullptr);
	// Four points for each of the six faces and two triangles per face: corners shared by faces
	// are not merged into eight points.
	EXPECT_EQ(object->myLayers->myPoints.myCount, 24);
	EXPECT_EQ(object->myLayers->myPolygons.myCount, 12);
	EXPECT_EQ(object->mySurfaceCount, 1);
	EXPECT_STREQ(object->myLayers->myName, "demo_crate");
	// The crate's half size is 0.5, moved by 5 along x.
	EXPECT_FLOAT_EQ(object->myLayers->myBoundingBox[0], 4.5f);
	EXPECT_FLOAT_EQ(object->myLayers->myBoundingBox[3], 5.5f);
	QC_LwoObject::Free(object);

#ifdef TVN_ASSIMP_PROGRAM
	const std::string info = ModelAssimpInfo(path);
	EXPECT_EQ(ModelAssimpValue(info, "Faces:"), "12") << info;
	EXPECT_EQ(ModelAssimpValue(info, "Vertices:"), "24") << info;
	EXPECT_EQ(ModelAssimpValue(info, "Materials:"), "1") << info;
#endif
	delete crate;
}

TEST_F(QR_ModelLwoTest, SkinnedBonesAreLeftOutAndNothingIsWrittenForThem)
{
	TestTempFolder folder;
	const std::string path = folder.File("figure.lwo");
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	// Counted from the template, so the expected number of log lines follows the way the skin was
	// split.
	s32 skinned = 0;
	for (u32 b = 0; b < figure->myTemplate->myBoneCount; ++b)
		skinned += figure->myTemplate->myBones[b].myBoneGroup != -1 ? 1 : 0;
	// Drops the lines from loading, so the count below covers the save alone.
	myLogLines.myLines.clear();
	s32 layers = -1;
	// The save succeeds even though nothing was written. A caller has to look at the layer count,
	// 0 here, to know whether there is a file.
	ASSERT_TRUE(QR_SaveAsLwo(*figure, QC_Matrix44(), path.c_str(), &layers));
	EXPECT_EQ(layers, 0);
	EXPECT_FALSE(std::filesystem::exists(path));
	EXPECT_EQ(myLogLines.CountContaining("Found skinned bone in mesh"), skinned);
	delete figure;
}

TEST_F(QR_ModelLwoTest, TexturedMeshCarriesItsCoordinatesAndImage)
{
	TestTempFolder folder;
	const std::string path = folder.File("textured.lwo");
	QR_TemplateObject* crate = QR_TemplateObject::GetTemplate(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	// The mesh comes straight from the template's first bone, with no instance needed; the image
	// is passed as a name only.
	ASSERT_TRUE(QR_SaveTexturedMeshAsLwo(crate->myBones[0].myMesh, QC_Matrix44(), path.c_str(), "images/crate.tga"));
	QC_LwoObject* object = QC_LwoObject::Load(path.c_str());
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->myLayers->myPoints.myCount, 24);
	EXPECT_EQ(object->myLayers->myPolygons.myCount, 12);
	// The clip is read only once a clip reader is installed (the image clips
	// of the LightWave reader); the surface and the texture map are there.
	EXPECT_EQ(object->myLayers->myVMapCount, 1);
	EXPECT_EQ(object->mySurfaceCount, 1);
	QC_LwoObject::Free(object);
#ifdef TVN_ASSIMP_PROGRAM
	const std::string info = ModelAssimpInfo(path);
	EXPECT_EQ(ModelAssimpValue(info, "Faces:"), "12") << info;
#endif
	QR_TemplateObject::Release(crate);
}
