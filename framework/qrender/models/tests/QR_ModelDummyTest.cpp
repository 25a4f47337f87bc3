// The figure of thirty skinned bones on the renderer without a device, with
// a 24-bone vertex shader beside the device-less ones: read, split, bound
// with its child objects, animated and queued.
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// A device-less shader that blends 24 bones.
	class QR_DummySkinShader : public QR_VertexShader
	{
	public:
		QR_DummySkinShader() : QR_VertexShader("SKIN24", 0) {}
		// The same non-null entry for each key, so code that checks for a compiled shader carries
		// on. It points into this object, which is why the release below has nothing to free.
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& /*aKey*/) override
		{
			return reinterpret_cast<QR_VertexShaderEntry*>(myEntry);
		}
		void ReleaseCompiledShader(QR_VertexShaderEntry* /*anEntry*/) override {}
		bool Activate(QR_VertexShaderEntry* /*anEntry*/) override { return true; }
		bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override { return true; }
		bool AddMesh(QR_Mesh* /*aMesh*/) override { return true; }
		bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
		void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
		{
			aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
		}
		// Fewer than the figure's 30 bones, which is what forces its skin to be split.
		s32 GetMaxBones(const QR_Mesh* /*aMesh*/) override { return 24; }

		u8 myEntry[16] = {};
	};

	TEST(QR_ModelDummyTest, FigureOf30BonesSplitsBindsWithItsChildAndIsQueued)
	{
		ASSERT_TRUE(QC_ImageFactory::Create());
		// The renderer is a global; one left over from an earlier test would make the results here
		// depend on test order.
		ASSERT_EQ(QR_Render::ourRenderer, nullptr);
		QR_SET_ERROR(0);
		// Registration comes first: the factory can only create the device-less renderer once it
		// has a way to open it. The hook is cleared again at the end.
		QR_RenderDummy::Register();
		ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_NO_DEVICE));
		QR_RenderSettings settings;
		ASSERT_TRUE(QR_Render::ourRenderer->Init(settings));
		// Taken before the model is loaded and compared after the block, so a mesh that outlives
		// the figure shows up as a difference.
		const s32 meshes = QR_Mesh::GetMeshCount();
		{
			// Constructing the shader is enough for the model loader to find it, so it must exist
			// before Create. The block ends its life before the renderer is destroyed.
			QR_DummySkinShader shader;
			const std::string path = std::string(TVN_MODEL_FIXTURES) + "/figure30.qrb";
			QR_MainObject* figure = QR_MainObject::Create(path.c_str(), QR_LOADFLAG_ALL);
			ASSERT_NE(figure, nullptr);
			const QR_TemplateObject* shape = figure->myTemplate;
			EXPECT_GT(shape->myBoneCount, 31u);
			for (u32 b = 31; b < shape->myBoneCount; ++b)
			{
				ASSERT_NE(shape->myBones[b].myMesh, nullptr);
				// The split pieces take the 24-bone shader, while the rigid box further down stays
				// with the default one.
				EXPECT_EQ(shape->myBones[b].myMesh->myVertexShader, static_cast<QR_VertexShader*>(&shader));
			}
			ASSERT_NE(figure->myChildren, nullptr);
			ASSERT_EQ(figure->myChildren->Count(), 2);
			const QR_MainObject* box = (*figure->myChildren)[0]->myObject;
			ASSERT_NE(box, nullptr);
			EXPECT_EQ(box->myBones[0].myMesh->myVertexShader, QR_VertexShader::GetDefaultShader());

			QR_View view(nullptr);
			view.myCamera.myWorldMatrix.m[3][2] = -10.0f;
			QR_View::ourCurrentView = &view;
			ASSERT_TRUE(figure->PlayAnimation(QR_MakeAnimationId("WALK"), -1, false, true));
			// Steps on from the current time, so the walk is half a second in whatever the clock
			// showed before.
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.5f;
			++QR_MainObject::ourRenderFrame;
			QR_MainObject::ourForceUpdateFlag = true;
			figure->Update(figure->myMatrix, false);
			QR_MainObject::ourForceUpdateFlag = false;
			figure->Render(0x9);
			EXPECT_GE(view.myObjectQueue.size(), 3u) << "two pieces or more and the box";
			QR_View::ourCurrentView = nullptr;
			delete figure;
			// Deleting the figure must also give back the template of its child objects, not just
			// its own.
			EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
		}
		EXPECT_EQ(QR_Mesh::GetMeshCount(), meshes);
		QR_Render::DestroyRenderer();
		QR_RenderFactory::ourNoDeviceOpen = nullptr;
	}
}
