// The wind block of the generated mesh shaders (keys with flag 0x20000, the
// material's extra light), normal mesh and normal map alike: the
// renderer-wide point less the drawn object's place, the object's speed,
// amplitude and colour bytes, in the registers from the record's wind base;
// a key without the flag uploads no such block, and a draw without an object
// record keeps nothing of the last.
#include "QR_D3DVS_NormalMesh.h"
#include "QR_D3DVS_Normalmap.h"
#include "QR_DrawObjectRecord.h"
#include "QR_RecordingCompiledData.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

namespace
{
	// Either generated shader, binding nothing; its records compute their
	// register bases and compile nothing.
	template <typename Shader>
	class QR_WindTestShader : public Shader
	{
	public:
		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override
		{
			if constexpr (std::is_same_v<Shader, QR_D3DVS_Normalmap>)
				return new NormalmapData;
			else
				return new QR_RecordingCompiledData(false);
		}
		bool SetDeviceShader(s32 /*aVariant*/) override { return true; }
		bool Activate(QR_VertexShaderEntry* anEntry) override
		{
			this->myCurrentEntry = anEntry;
			return anEntry != nullptr;
		}

	private:
		class NormalmapData : public QR_D3DVS_NM_CompiledVertexShader
		{
		public:
			bool CreateVertexShader(s32 /*aVariant*/) override { return true; }
			void Unload() override {}
			bool CreateVariants() override { return true; }
		};
	};

	// The register aRegister as the last upload that covered it wrote it.
	std::vector<f32> locUploaded(const QR_RecordingRender& aRender, s32 aRegister)
	{
		for (auto upload = aRender.myConstantUploads.rbegin(); upload != aRender.myConstantUploads.rend(); ++upload)
		{
			const s32 count = s32(upload->myValues.size() / 4);
			if (aRegister >= upload->myFirstRegister && aRegister < upload->myFirstRegister + count)
			{
				const auto first = upload->myValues.begin() + 4 * (aRegister - upload->myFirstRegister);
				return std::vector<f32>(first, first + 4);
			}
		}
		return {};
	}
}

TEST(QR_WindInputs, TheBlockTakesTheRenderersPointLessTheObjectsPlaceAndTheObjectsValues)
{
	QR_RecordingRender render;
	QR_Render* const savedRenderer = QR_Render::ourRenderer;
	QR_Render::ourRenderer = &render;
	QR_View view(nullptr);
	QR_View::ourCurrentView = &view;
	const f32 savedPoint[3] = {QR_D3DVS_NormalMesh::ourWindReference[0], QR_D3DVS_NormalMesh::ourWindReference[1],
		QR_D3DVS_NormalMesh::ourWindReference[2]};
	const f32 point[3] = {500.0f, 0.0f, 500.0f};
	std::copy(std::begin(point), std::end(point), std::begin(QR_D3DVS_NormalMesh::ourWindReference));

	QR_DrawObjectRecord object;
	object.myTranslation[0] = 120.0f;
	object.myTranslation[1] = 8.0f;
	object.myTranslation[2] = -30.0f;
	object.myWindSpeed = 40.0f; // the light's radius
	object.myWindAmplitude = 0.75f; // its intensity
	object.myWindBytes[0] = 255;
	object.myWindBytes[1] = 51;
	object.myWindBytes[2] = 0;
	object.myWindBytes[3] = 102;
	// The normal map's third register ends in 1, the normal mesh's in 0; the
	// first two are the same.
	const struct
	{
		const char* myWhat;
		bool myNormalmapFlag;
		u32 myFlags;
		const QR_DrawObjectRecord* myObject;
		std::vector<f32> myFirst; // empty: no block uploaded
		std::vector<f32> mySecond;
	} cases[] = {
		{"normal mesh with the flag", false, QR_VSKEY_WIND, &object, {380.0f, -8.0f, 530.0f, 40.0f}, {1.0f, 0.2f, 0.0f, 0.75f}},
		{"normal mesh with the flag, no object", false, QR_VSKEY_WIND, nullptr, {500.0f, 0.0f, 500.0f, 0.0f},
			{0.0f, 0.0f, 0.0f, 0.0f}},
		{"normal mesh without it", false, 0, &object, {}, {}},
		{"normal map with the flag", true, QR_VSKEY_WIND, &object, {380.0f, -8.0f, 530.0f, 40.0f}, {1.0f, 0.2f, 0.0f, 0.75f}},
		{"normal map with the flag, no object", true, QR_VSKEY_WIND, nullptr, {500.0f, 0.0f, 500.0f, 0.0f},
			{0.0f, 0.0f, 0.0f, 0.0f}},
		{"normal map without it", true, 0, &object, {}, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		QR_WindTestShader<QR_D3DVS_NormalMesh> normalMesh;
		QR_WindTestShader<QR_D3DVS_Normalmap> normalmap;
		QR_D3DVS_NormalMesh& shader = c.myNormalmapFlag ? static_cast<QR_D3DVS_NormalMesh&>(normalmap) : normalMesh;
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		// Position, normal, colour, tangent frame and one set for the normal
		// map; position, normal and one set for the normal mesh.
		key.myStreamFormats[0] = c.myNormalmapFlag ? 0x1 | 0x8 | 0x10 | 0x20 | 0x40 : 0x1 | 0x8 | 0x40;
		key.myTexSourceCount = c.myNormalmapFlag ? 0 : 1;
		key.myDiffuseMode = c.myNormalmapFlag ? 1 : 0;
		key.myFlags = c.myFlags;
		QR_VertexShaderEntry* entry = shader.GetCompiledShader(key);
		ASSERT_NE(entry, nullptr);
		ASSERT_TRUE(shader.Activate(entry));
		const QR_ShaderRegisterBases bases = entry->myData->ComputeRegisterBases(0);
		render.myConstantUploads.clear();
		// An object drawn before with other values: nothing of it stays.
		QR_DrawObjectRecord before;
		before.myWindSpeed = 9.0f;
		before.myTranslation[0] = 7.0f;
		ASSERT_TRUE(shader.SetConstants(&before));
		ASSERT_TRUE(shader.SetConstants(c.myObject));
		if (c.myFirst.empty())
		{
			// The light block starts where the wind block would have.
			EXPECT_EQ(bases.myLightBase, bases.myWindBase);
		}
		else
		{
			EXPECT_EQ(bases.myLightBase, bases.myWindBase + 3);
			const std::vector<f32> first = locUploaded(render, bases.myWindBase);
			const std::vector<f32> second = locUploaded(render, bases.myWindBase + 1);
			const std::vector<f32> third = locUploaded(render, bases.myWindBase + 2);
			ASSERT_EQ(first.size(), 4u);
			ASSERT_EQ(second.size(), 4u);
			ASSERT_EQ(third.size(), 4u);
			for (s32 k = 0; k < 4; ++k)
			{
				EXPECT_NEAR(first[size_t(k)], c.myFirst[size_t(k)], 1e-4f) << k;
				EXPECT_NEAR(second[size_t(k)], c.mySecond[size_t(k)], 1e-4f) << k;
			}
			EXPECT_EQ(third[3], c.myNormalmapFlag ? 1.0f : 0.0f);
		}
		shader.ReleaseCompiledShader(entry);
	}
	std::copy(std::begin(savedPoint), std::end(savedPoint), std::begin(QR_D3DVS_NormalMesh::ourWindReference));
	QR_View::ourCurrentView = nullptr;
	QR_Render::ourRenderer = savedRenderer;
}
