// Models on the recording renderer: the mesh tests' logging vertex shader
// registered as "NORMAL_MESH" (blending any number of bones) and as "SKIN24"
// (24 bones), the model fixtures' folder and its manifest.
#pragma once

#include "QC_Debug.h"
#include "QR_DrawObjectRecord.h"
#include "QR_Error.h"
#include "QR_MeshTestSupport.h"
#include "QR_ObjectLightInputs.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// Both test shaders are this class and differ in name and bone limit. The limit is what makes a
// skinned group split at load: a 30-bone group is cut into pieces for the shader with 24.
class QR_ModelTestShader : public QR_MeshTestShader
{
public:
	QR_ModelTestShader(QR_RecordingLog* aLog, const char* aName, s32 aMaxBones)
		: QR_MeshTestShader(aLog, aName), myMaxBones(aMaxBones) {}
	s32 GetMaxBones(const QR_Mesh* /*aMesh*/) override { return myMaxBones; }
	bool DrawMesh(QR_Mesh* aMesh, f32 /*aDistance*/, u32 /*aRandom*/) override
	{
		myLog->Add("DrawMesh %s %s", GetName(), aMesh->myName);
		return true;
	}
	// Keeps the light inputs the generated shaders would build their light
	// registers from, and the record's texture animation.
	bool SetConstants(const QR_DrawObjectRecord* anObject) override
	{
		// The entry is added before the null test, so entry n belongs to call n even when a call
		// has no record; such an entry keeps its defaults.
		myObjectLights.push_back({});
		if (anObject)
		{
			for (s32 t = 0; t < QR_DrawObjectRecord::TEXTURE_SETS; ++t)
				myObjectLights.back().myTextureAnimations[t] = anObject->myTextureAnimations[t];
			QR_NormalMeshConstantInputs inputs;
			// The count filled in below picks how many of these are copied, so it must not exceed
			// two.
			QR_NormalMeshLight lights[2];
			QR_SetObjectLightInputs(inputs, anObject, lights);
			myObjectLights.back().myLitFlag = inputs.myLightSetFlag;
			myObjectLights.back().myLights.assign(lights, lights + inputs.myLightCount);
			std::copy(anObject->myTranslation, anObject->myTranslation + 3, myObjectLights.back().myTranslation);
		}
		return QR_MeshTestShader::SetConstants(anObject);
	}

	struct ObjectLights
	{
		bool myLitFlag = false;
		std::vector<QR_NormalMeshLight> myLights;
		QR_DrawTextureAnimation myTextureAnimations[QR_DrawObjectRecord::TEXTURE_SETS];
		f32 myTranslation[3] = {};
	};
	s32 myMaxBones;
	std::vector<ObjectLights> myObjectLights; // one a SetConstants
};

// Keeps the log lines written while it is registered.
class QR_ModelLogListener : public QC_DebugListener
{
public:
	void DebugMessage(const char* aText) override
	{
		// Lines can arrive from several threads at once, as in the test that loads one model from
		// four threads.
		std::lock_guard<std::mutex> lock(myMutex);
		myLines.push_back(aText);
	}
	void Close() override {}
	void Flush() override {}
	// Counts lines, not occurrences: a line holding the text twice adds one.
	s32 CountContaining(const std::string& aText)
	{
		std::lock_guard<std::mutex> lock(myMutex);
		s32 count = 0;
		for (const std::string& line : myLines)
			count += line.find(aText) != std::string::npos ? 1 : 0;
		return count;
	}

	std::mutex myMutex;
	std::vector<std::string> myLines;
};

struct QR_ModelManifestRecord
{
	std::string myKind; // good, bad, light
	std::string myName;
	std::string myDetail;
};

class QR_ModelFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		// The renderer is installed before anything else, and TearDown clears the pointer last
		// because it refers to a member of this fixture.
		QR_Render::ourRenderer = &myRender;
		myRender.myVertexShaderVersion = 0x200;
		QR_Error::SetQRenderError2(0, 0, "");
		// Leaks are measured against this baseline, so meshes that were alive before the test do
		// not count.
		myMeshCountAtStart = QR_Mesh::GetMeshCount();
		myLogLines.myLines.clear();
		ASSERT_TRUE(QC_Debug::AddDebugListener(&myLogLines));
	}
	void TearDown() override
	{
		// The listener leaves first, so the lines can then be walked without taking its lock.
		QC_Debug::RemoveDebugListener(&myLogLines);
		if (HasFailure())
			for (const std::string& line : myLogLines.myLines)
				std::printf("log: %s\n", line.c_str());
		EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0) << "a test left a template alive";
		EXPECT_EQ(QR_Mesh::GetMeshCount(), myMeshCountAtStart) << "a test left a mesh alive";
		QR_MeshBufferGroup::Layout(&myShader.myGroup);
		QR_MeshBufferGroup::Layout(&mySkinShader.myGroup);
		QR_Error::SetQRenderError2(0, 0, "");
		QR_Render::ourRenderer = nullptr;
	}

	static std::string FixturePath(const std::string& aName) { return std::string(TVN_MODEL_FIXTURES) + "/" + aName; }

	static std::vector<QR_ModelManifestRecord> Manifest()
	{
		std::vector<QR_ModelManifestRecord> records;
		// A manifest that cannot be opened gives an empty list and no failure here; a test that
		// loops over it has to check that it saw records.
		std::ifstream in(FixturePath("manifest.txt"));
		std::string line;
		while (std::getline(in, line))
		{
			std::istringstream fields(line);
			QR_ModelManifestRecord record;
			std::getline(fields, record.myKind, '\t');
			std::getline(fields, record.myName, '\t');
			// The detail takes the rest of the line, further tabs included. Fields absent from a
			// line stay empty.
			std::getline(fields, record.myDetail);
			records.push_back(record);
		}
		return records;
	}

	QR_RecordingRender myRender;
	// Declared ahead of the shaders, which keep its address, so it is built before them and
	// destroyed after them.
	QR_RecordingLog myLog;
	QR_ModelTestShader myShader{&myLog, "NORMAL_MESH", 1000};
	QR_ModelTestShader mySkinShader{&myLog, "SKIN24", 24};
	s32 myMeshCountAtStart = 0;
	QR_ModelLogListener myLogLines;
};
