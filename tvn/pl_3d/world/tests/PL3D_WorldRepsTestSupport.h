// The world's tests over the demo models: the harbor loaded with the
// vertex shaders the demo models name registered on the recording renderer,
// the frame clock and a current view (camera at the origin looking along +z)
// under the test's control.
#pragma once

#include "PL3D_WorldTestSupport.h"

#include "QI_Time.h"
#include "QR_Mesh.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

// The demo models' vertex shaders on the recording renderer.
class PL3D_WorldRepsShader : public QR_MeshTestShader
{
public:
	PL3D_WorldRepsShader(QR_RecordingLog* aLog, const char* aName, s32 aMaxBones)
		: QR_MeshTestShader(aLog, aName), myMaxBones(aMaxBones) {}
	s32 GetMaxBones(const QR_Mesh* /*aMesh*/) override { return myMaxBones; }
	bool DrawMesh(QR_Mesh* aMesh, f32 /*aDistance*/, u32 /*aRandom*/) override
	{
		myLog->Add("DrawMesh %s %s", GetName(), aMesh->myName);
		return true;
	}

	s32 myMaxBones;
};

class PL3D_WorldRepsTest : public PL3D_WorldTest
{
protected:
	void SetUp() override
	{
		PL3D_WorldTest::SetUp();
		myRender.myVertexShaderVersion = 0x200;
		mySavedTime = QI_Time::ourCurrentTime.load();
		QI_Time::ourCurrentTime = 100.0f;
		QR_View::ourCurrentView = &myView;
	}
	void TearDown() override
	{
		PL3D_WorldTest::TearDown();
		QR_View::ourCurrentView = nullptr;
		QI_Time::ourCurrentTime = mySavedTime;
		EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0) << "a test left a template alive";
		QR_MeshBufferGroup::Layout(&myShader.myGroup);
		QR_MeshBufferGroup::Layout(&mySkinShader.myGroup);
	}

	static void SetTime(f32 aTime) { QI_Time::ourCurrentTime = aTime; }

	f32 mySavedTime = 0.0f;
	QR_View myView{nullptr};
	QR_RecordingLog myShaderLog;
	PL3D_WorldRepsShader myShader{&myShaderLog, "NORMAL_MESH", 1000};
	PL3D_WorldRepsShader mySkinShader{&myShaderLog, "SKIN24", 24};
};
