// Particles and decals are drawn in world space with the default mesh shader
// right after model meshes: the inputs a model left (its object-to-eye
// matrix, its bones and its lights) must not move or light them.
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DrawObjectRecord.h"
#include "QR_Light.h"
#include "QR_RecordingCompiledData.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
	// A mesh shader without a device: only its inputs are looked at.
	class QR_WorldSpaceTestShader : public QR_D3DVS_NormalMesh
	{
	public:
		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override { return new QR_RecordingCompiledData(false); }
		bool SetDeviceShader(s32 aVariant) override
		{
			myBoundVariant = aVariant;
			return true;
		}
		bool Activate(QR_VertexShaderEntry* anEntry) override
		{
			myCurrentEntry = anEntry;
			return anEntry != nullptr;
		}
		s32 myBoundVariant = -9;
	};
}

TEST(QR_WorldSpaceInputs, AWorldSpacePassTakesTheViewMatrixAndDropsTheLastModelsBones)
{
	QR_WorldSpaceTestShader shader;
	const f32 modelToEye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 400, 17, 776, 1};
	const f32 palette[32] = {};
	const u32 colours[2] = {};
	const f32 otherProjection[16] = {};
	QR_NormalMeshConstantInputs& inputs = shader.myConstantInputs;
	auto leaveModelInputs = [&]() {
		inputs.myObjectToEye = modelToEye;
		inputs.myProjection = otherProjection;
		inputs.myBones = palette;
		inputs.myBoneColors = colours;
		inputs.myBoneCount = 2;
	};

	// Without a current view there is nothing to take: left as they are.
	QR_View::ourCurrentView = nullptr;
	leaveModelInputs();
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(&shader);
	EXPECT_EQ(inputs.myObjectToEye, modelToEye);
	EXPECT_EQ(inputs.myBoneCount, 2);

	auto view = std::make_unique<QR_View>(nullptr);
	view->myViewMatrix.m[3][0] = 12.0f;
	view->myCamera.myRenderProjection.m[2][2] = 0.25f;
	const QC_Matrix44* savedProjection = QR_View::ourCurrentProjection;
	QR_View::ourCurrentView = view.get();
	struct Case
	{
		const QC_Matrix44* myCurrentProjection;
		const QC_Matrix44* myExpectedProjection;
	};
	QC_Matrix44 drawProjection;
	drawProjection.m[2][2] = 0.5f;
	const Case cases[] = {
		{nullptr, &view->myCamera.myRenderProjection},
		{&drawProjection, &drawProjection},
	};
	const u8* viewBytes = reinterpret_cast<const u8*>(view.get());
	auto inView = [&](const f32* aPointer) {
		const u8* bytes = reinterpret_cast<const u8*>(aPointer);
		return bytes >= viewBytes && bytes < viewBytes + sizeof(QR_View);
	};
	for (const Case& c : cases)
	{
		QR_View::ourCurrentProjection = c.myCurrentProjection;
		leaveModelInputs();
		QR_D3DVS_NormalMesh::UseWorldSpaceInputs(&shader);
		EXPECT_EQ(0, std::memcmp(inputs.myObjectToEye, &view->myViewMatrix.m[0][0], sizeof(QC_Matrix44)));
		EXPECT_EQ(0, std::memcmp(inputs.myProjection, &c.myExpectedProjection->m[0][0], sizeof(QC_Matrix44)));
		// Copies: the inputs outlive the view (the GUI drawer's model
		// view goes with the drawer, and the shader reads them again).
		EXPECT_FALSE(inView(inputs.myObjectToEye));
		EXPECT_FALSE(inView(inputs.myProjection));
		EXPECT_EQ(inputs.myBones, nullptr);
		EXPECT_EQ(inputs.myBoneCount, 0);
	}
	QR_View::ourCurrentProjection = nullptr;
	view.reset();
	// Another kind of shader (or none) is not touched.
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(nullptr);
	QR_View::ourCurrentProjection = savedProjection;
	QR_View::ourCurrentView = nullptr;
}

TEST(QR_WorldSpaceInputs, ADecalOrParticleAfterALitModelIsDrawnUnlit)
{
	QR_RecordingRender render;
	QR_Render* const savedRenderer = QR_Render::ourRenderer;
	QR_Render::ourRenderer = &render;
	QR_View view(nullptr);
	QR_View::ourCurrentView = &view;

	// An entry whose key is lit: its variant follows the object's lights.
	QR_WorldSpaceTestShader shader;
	QR_VertexShaderKey key;
	key.myStreamCount = 1;
	key.myStreamFormats[0] = 0x1 | 0x8 | 0x40;
	key.myDiffuseMode = 1;
	key.myFogFlag = 1;
	key.myTexSourceCount = 1;
	QR_VertexShaderEntry* entry = shader.GetCompiledShader(key);
	ASSERT_NE(entry, nullptr);
	ASSERT_TRUE(shader.Activate(entry));

	QR_Light sun;
	sun.myType = QR_LIGHT_DIRECTIONAL;
	sun.myDirection[1] = -1.0f;
	QR_LightSet lights;
	lights.myAmbientColor = 0x404040;
	lights.myLightCount = 1;
	lights.myLights[0] = &sun;
	lights.myLightColors[0][0] = lights.myLightColors[0][1] = lights.myLightColors[0][2] = 1.0f;
	QR_DrawObjectRecord litModel;
	litModel.myLightSet = &lights;
	ASSERT_TRUE(shader.SetConstants(&litModel));
	ASSERT_EQ(shader.myBoundVariant, 1); // one directional light

	// The decal manager's and the particle batch's order of calls.
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(&shader);
	ASSERT_TRUE(shader.SetConstants(nullptr));
	EXPECT_EQ(shader.myBoundVariant, 0);
	EXPECT_FALSE(shader.myConstantInputs.myLightSetFlag);
	EXPECT_EQ(shader.myConstantInputs.myLightCount, 0);

	shader.ReleaseCompiledShader(entry);
	QR_View::ourCurrentView = nullptr;
	QR_Render::ourRenderer = savedRenderer;
}
