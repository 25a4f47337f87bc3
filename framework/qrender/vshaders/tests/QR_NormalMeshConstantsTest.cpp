// The per-draw constants of the normal-mesh and normal-map programs,
// uploaded to the recording renderer.
#include "QR_D3DVS_NormalMesh.h"
#include "QR_D3DVS_Normalmap.h"
#include "QR_NormalMeshConstants.h"
#include "QR_RecordingRender.h"
#include "QR_ShaderText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// Stubs for the device side; the constants code needs the record just for its key and the
	// register layout that follows from it.
	class QR_ConstantsCompiledData : public QR_D3DVS_CompiledVertexShaderData
	{
	public:
		bool CreateVertexShader(s32) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};

	struct ConstantsUpload
	{
		s32 myFirst;
		std::vector<f32> myValues;
	};

	// Keeps a copy of every constant upload in call order. A register is four floats, and copying
	// them means that later changes to the sender's registers cannot alter what was recorded.
	class QR_ConstantsRender : public QR_RecordingRender
	{
	public:
		void SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override
		{
			myUploads.push_back({aFirstRegister, std::vector<f32>(aValues, aValues + 4 * aRegisterCount)});
		}
		std::vector<ConstantsUpload> myUploads;
	};

	// A rigid one-set mesh with diffuse light, fog and one texture source. Tests change single
	// fields of it before SetKey.
	QR_VertexShaderKey ConstantsKey(u32 aFlags, u32 aSpecular)
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = 0x1 | 0x8 | (1u << 6);
		key.myDiffuseMode = 1;
		key.mySpecularMode = aSpecular;
		key.myFogFlag = 1;
		key.myFlags = aFlags;
		key.myTexSourceCount = 1;
		key.myTexSources[0] = 0x10018; // distance fade
		return key;
	}
}

TEST(QR_NormalMeshConstants, UploadsStartAtC1ThenC3OrC7)
{
	QR_ConstantsCompiledData record;
	record.SetKey(ConstantsKey(0, 0));
	QR_NormalMeshLight lights[2];
	// Light 0 keeps its initial type and is expected to be uploaded as a directional one.
	lights[0].myDirection[2] = 1.0f;
	lights[1].myType = QR_NormalMeshLight::POINT;
	lights[1].myPosition[0] = 5.0f;
	lights[1].myRange = 0.0f;
	QR_NormalMeshConstantInputs inputs;
	inputs.myFogStart = 100.0f;
	inputs.myFogEnd = 300.0f;
	inputs.myLightSetFlag = true;
	inputs.myAmbientColor = 0x00ff8000;
	inputs.myLights = lights;
	inputs.myLightCount = 2;

	QR_ConstantsRender render;
	QR_NormalMeshConstants constants;
	// A value no variant has, so an Upload that failed to set it would be noticed.
	s32 variant = -9;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(variant, 4);
	ASSERT_EQ(render.myUploads.size(), 1u);
	EXPECT_EQ(render.myUploads[0].myFirst, 1);
	// Refers into myUploads, so neither it nor the lambda below may be used after the next Upload,
	// which can move the recorded entries.
	const std::vector<f32>& first = render.myUploads[0].myValues;
	// c1: scales, fog scale -1/200 and offset 300/200.
	EXPECT_FLOAT_EQ(first[0], 0.005f);
	EXPECT_FLOAT_EQ(first[2], -1.0f / 200.0f);
	// Distance times scale plus offset gives 1 at the fog start, 1.5 - 100 / 200, and 0 at the fog
	// end, 1.5 - 300 / 200.
	EXPECT_FLOAT_EQ(first[3], 1.5f);
	// c7 ambience (red, green, blue) / 255, w 0; c8 light 0 direction, w 1;
	// c10 light 1 position, w 999.99994 for range 0; c12 distance fade;
	// c13.. the rigid matrix; 7 + 5 + 1 + 3 = 16 registers end the block.
	auto reg = [&](s32 aRegister, s32 aComponent) { return first[size_t(4 * (aRegister - 1) + aComponent)]; };
	// The block starts at c1, so c7 begins at float 24 of the upload.
	EXPECT_FLOAT_EQ(reg(7, 0), 1.0f);
	EXPECT_NEAR(reg(7, 1), 128.0f / 255.0f, 1e-6);
	EXPECT_FLOAT_EQ(reg(7, 3), 0.0f);
	// Directions are uploaded negated: +1 in z arrives as -1.
	EXPECT_FLOAT_EQ(reg(8, 2), -1.0f);
	EXPECT_FLOAT_EQ(reg(8, 3), 1.0f);
	EXPECT_FLOAT_EQ(reg(10, 0), 5.0f);
	// Stands where 1 / range would otherwise divide by zero.
	EXPECT_FLOAT_EQ(reg(10, 3), 999.99994f);
	EXPECT_FLOAT_EQ(reg(12, 0), -1.0f / 250.0f);
	EXPECT_FLOAT_EQ(reg(12, 1), 4.0f);
	EXPECT_FLOAT_EQ(reg(13, 0), 1.0f);
	// The total of 16 counts c0, which is not sent, so c1 to c15 make 15 registers of four floats.
	EXPECT_EQ(first.size(), size_t(4 * 15));

	// Same view: from c7. A new projection: from c3.
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	// Fog and projection are unchanged, so c1 to c6 are skipped; the block from c7 is sent again
	// even with the same inputs.
	EXPECT_EQ(render.myUploads[1].myFirst, 7);
	f32 projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
	inputs.myProjection = projection;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(render.myUploads[2].myFirst, 3);
	// The upload starts at c3, so c4 is the second register in it. The matrix arrives transposed:
	// a register holds one column of the row-by-row input.
	EXPECT_FLOAT_EQ(render.myUploads[2].myValues[4 * 1 + 1], 3.0f); // c4 = column 1
	EXPECT_FLOAT_EQ(render.myUploads[2].myValues[4 * 3 + 2], 1.0f); // c6.z = row 2, column 3
	// Makes the object forget what it has sent, so the next upload starts at c1 although nothing
	// in the inputs changed.
	constants.Invalidate();
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(render.myUploads[3].myFirst, 1);
}

TEST(QR_NormalMeshConstants, FogIsOffForAnEmptyRangeOrWithoutTheFlag)
{
	struct Case
	{
		f32 myStart;
		f32 myEnd;
		u8 myFog;
	};
	// The first range is empty, and 1 / (end - start) would divide by zero; the second is a proper
	// range with the key's fog flag off. Both must give scale 0 and offset 1, which is a factor of
	// 1 at any distance.
	const Case cases[] = {{200.0f, 200.0f, 1}, {100.0f, 300.0f, 0}};
	for (const Case& c : cases)
	{
		QR_ConstantsCompiledData record;
		QR_VertexShaderKey key = ConstantsKey(0, 0);
		key.myFogFlag = c.myFog;
		record.SetKey(key);
		QR_NormalMeshConstantInputs inputs;
		inputs.myFogStart = c.myStart;
		inputs.myFogEnd = c.myEnd;
		QR_ConstantsRender render;
		QR_NormalMeshConstants constants;
		s32 variant = -9;
		ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
		EXPECT_EQ(variant, 0);
		EXPECT_FLOAT_EQ(render.myUploads[0].myValues[2], 0.0f);
		EXPECT_FLOAT_EQ(render.myUploads[0].myValues[3], 1.0f);
	}
}

TEST(QR_NormalMeshConstants, RefusesMissingSpecialsAndBonesBeyondTheRegisters)
{
	QR_ConstantsCompiledData record;
	QR_VertexShaderKey key = ConstantsKey(0, 1);
	key.myCompressionMode = 1;
	record.SetKey(key);
	// Room for 40 matrices of 16 floats, more than the 30 bones of the refused call.
	std::vector<f32> bones(16 * 40, 0.0f);
	QR_NormalMeshConstantInputs inputs;
	inputs.myBones = bones.data();
	inputs.myBoneCount = 29; // bone base 9: 8 + 29 x 3 = 95 registers
	QR_ConstantsRender render;
	QR_NormalMeshConstants constants;
	s32 variant = -9;
	EXPECT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	inputs.myBoneCount = 30; // 98 reaches 96
	// Changed together with the bone count on purpose: had the refused call stored this fog start
	// as already sent, the final upload would not begin at c1.
	inputs.myFogStart = 5.0f;
	EXPECT_FALSE(constants.Upload(render, record, inputs, 96, variant));
	inputs.myBoneCount = 1;
	// View mode -2 asks for a special variant, and this key has no special flag, so the call is
	// refused even with a single bone.
	inputs.myViewMode = -2;
	EXPECT_FALSE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(render.myUploads.size(), 1u);
	// The refused calls left the fog cache alone: the next one starts at c1.
	inputs.myViewMode = 0;
	EXPECT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(render.myUploads.back().myFirst, 1);
}

namespace
{
	class QR_ConstantsNMCompiledData : public QR_D3DVS_NM_CompiledVertexShader
	{
	public:
		bool CreateVertexShader(s32) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};
}

TEST(QR_NormalmapConstants, OneLightPerPassWithItsOwnBlock)
{
	QR_ConstantsNMCompiledData record;
	QR_VertexShaderKey key;
	key.myStreamCount = 1;
	key.myStreamFormats[0] = 0x1 | 0x8 | (1u << 6);
	key.myDiffuseMode = 1;
	key.myFogFlag = 1;
	key.myFlags = QR_VSKEY_FILLLIGHTINAMBPASS | QR_VSKEY_OVERBRIGHTHALF;
	record.SetKey(key);
	QR_NormalMeshLight lights[2];
	lights[0].myDirection[1] = -1.0f;
	lights[0].myOverbright = 3.0f;
	lights[1].myType = QR_NormalMeshLight::PROJECTED;
	lights[1].myRange = 4.0f;
	// Three rows of four floats, which land in c11 to c13 of the projected pass.
	const f32 projector[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
	QR_NormalMeshConstantInputs inputs;
	inputs.myLights = lights;
	inputs.myLightCount = 2;
	inputs.myProjectorRows = projector;
	inputs.myFillColor[0] = 0.5f;

	struct Case
	{
		s32 myPassLight;
		s32 myVariant;
		s32 myFirst;
	};
	// The light index equal to the count draws the ambient pass.
	const Case cases[] = {{2, 0, 1}, {0, 1, 7}, {1, 3, 7}};
	// One object serves the three passes, so the first upload starts at c1 and the following ones,
	// with fog and view unchanged, at c7.
	QR_ConstantsRender render;
	QR_NormalmapConstants constants;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myPassLight);
		inputs.myPassLight = c.myPassLight;
		s32 variant = -9;
		ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
		EXPECT_EQ(variant, c.myVariant);
		EXPECT_EQ(render.myUploads.back().myFirst, c.myFirst);
	}
	// Ambient pass: fill direction (eye, negated: +y) with w 1, fill colour.
	inputs.myPassLight = 2;
	s32 variant = -9;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	// GetRegister reads the object's own registers as the latest Upload filled them, so the values
	// belong to the pass set just before.
	EXPECT_FLOAT_EQ(constants.GetRegister(7)[1], 1.0f);
	EXPECT_FLOAT_EQ(constants.GetRegister(7)[3], 1.0f);
	EXPECT_FLOAT_EQ(constants.GetRegister(8)[0], 0.5f);
	// Directional pass: w of the fill register is half the overbright; the
	// light's own register has w = 0 here.
	inputs.myPassLight = 0;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	// The light's overbright of 3.0 is halved to 1.5, as the key has the half overbright flag.
	EXPECT_FLOAT_EQ(constants.GetRegister(7)[3], 1.5f);
	// The light's direction of -1 in y is negated on the way, as the fill direction is.
	EXPECT_FLOAT_EQ(constants.GetRegister(9)[1], 1.0f);
	EXPECT_FLOAT_EQ(constants.GetRegister(9)[3], 0.0f);
	// Projected pass: position with 1 / range, colour, the projector rows.
	inputs.myPassLight = 1;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	// 1 / 4.0, from the range set above.
	EXPECT_FLOAT_EQ(constants.GetRegister(9)[3], 0.25f);
	EXPECT_FLOAT_EQ(constants.GetRegister(10)[3], 1.0f);
	EXPECT_FLOAT_EQ(constants.GetRegister(11)[0], 1.0f);
	// The last of the twelve projector values, so the three rows arrived complete and in order.
	EXPECT_FLOAT_EQ(constants.GetRegister(13)[3], 12.0f);
	// A fog change sends c1 again.
	inputs.myFogEnd = 50.0f;
	ASSERT_TRUE(constants.Upload(render, record, inputs, 96, variant));
	EXPECT_EQ(render.myUploads.back().myFirst, 1);
}

// The ambience goes to the light base only where the program declares it (a
// lit variant); an unlit or special variant's light base is the start of its
// bone table or of the camera-to-world matrix, which the ambient colour must
// leave alone.
TEST(QR_NormalMeshConstants, AmbienceIsWrittenOnlyWhereTheVariantDeclaresIt)
{
	struct AmbienceCase
	{
		const char* myName;
		u32 myDiffuse;
		s32 myViewMode;
		bool myAmbienceFlag;
	};
	const AmbienceCase cases[] = {
		{"lit", 1, 0, true},
		{"unlit", 0, 0, false},
		{"special vertex colour", 1, -1, false},
		{"special world space", 1, -2, false},
	};
	const f32 bone[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	for (const AmbienceCase& c : cases)
	{
		QR_ConstantsCompiledData record;
		QR_VertexShaderKey key = ConstantsKey(QR_VSKEY_SPECIAL_VCOL | QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL, 0);
		// The special flags are set in all four cases; the diffuse mode and the view mode decide
		// which variant is built.
		key.myDiffuseMode = c.myDiffuse;
		key.myTexSourceCount = 0;
		record.SetKey(key);
		QR_NormalMeshConstantInputs inputs;
		inputs.myViewMode = c.myViewMode;
		inputs.myLightSetFlag = true;
		inputs.myBones = bone;
		inputs.myBoneCount = 1;
		// Gives the camera-to-world matrix a value of its own beside the identity bone.
		inputs.myCameraToWorld[12] = 7.0f;
		std::vector<f32> seen[2];
		s32 variant = -9;
		for (s32 pass = 0; pass < 2; ++pass)
		{
			// The ambient colour is the one input that differs between the two passes, so a
			// difference at the light base can come from nothing else.
			inputs.myAmbientColor = pass == 0 ? 0xff102030u : 0xff405060u;
			// A new object for each pass, so no register value carries over from the first colour
			// to the second.
			QR_NormalMeshConstants constants;
			s32 first = 0;
			s32 end = 0;
			ASSERT_TRUE(constants.Build(record, inputs, 256, variant, first, end)) << c.myName;
			// Build has just set the variant, and the light base depends on it. The four floats
			// are copied because the object ends with this pass.
			const f32* light = constants.GetRegister(record.ComputeRegisterBases(variant).myLightBase);
			seen[pass].assign(light, light + 4);
		}
		// Different contents mean that the ambience was written there; equal contents mean that
		// the bone table or matrix at that place was left alone.
		EXPECT_EQ(seen[0] != seen[1], c.myAmbienceFlag) << c.myName;
	}
}

// The bone limit of a key, the upload check of every pass and the bone
// array of every pass's program agree: the limit's bones upload and fit
// the array in each pass, one more bone does not upload in the pass with
// the largest light block.
TEST(QR_NormalmapConstants, BoneLimitUploadAndProgramArrayAgree)
{
	struct Case
	{
		const char* myName;
		u32 myFlags;
		u32 myTexSource0;
	};
	const Case cases[] = {
		{"plain", 0, 0},
		{"fill light", QR_VSKEY_FILLLIGHTINAMBPASS, 0},
		{"wind", QR_VSKEY_WIND, 0},
		{"fill, wind, animated set 0", QR_VSKEY_FILLLIGHTINAMBPASS | QR_VSKEY_WIND, QR_VSSRC_CONSTANTS},
	};
	const QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	// A hundred matrices are enough for one bone above any limit here, since 256 registers at
	// three a bone hold at most 85.
	std::vector<f32> bones(16 * 100, 0.0f);
	// Steps of five floats walk the diagonal of a 4x4 matrix, which makes each bone an identity.
	for (s32 b = 0; b < 100; ++b)
		for (s32 i = 0; i < 4; ++i)
			bones[size_t(16 * b + 5 * i)] = 1.0f;
	for (const s32 registers : {96, 256})
	{
		// The settings feed the bone limit and the program text, while Upload gets the register
		// count as an argument. Both must be the same number for the comparison to mean anything.
		QR_VertexShaderSettings::ourSettings.myConstantRegisters = registers;
		QR_VertexShaderSettings::ourSettings.myVersion = QR_VertexShaderSettings::VERSION_2_0;
		QR_VertexShaderSettings::ourSettings.myHLSLFlag = true;
		for (const Case& c : cases)
		{
			for (const bool projectedFlag : {false, true})
			{
				SCOPED_TRACE(testing::Message() << registers << " registers, " << c.myName
												<< (projectedFlag ? ", projected lights" : ""));
				QR_ConstantsNMCompiledData record;
				QR_VertexShaderKey key;
				key.myStreamCount = 1;
				key.myStreamFormats[0] = 0x1 | 0x8 | (1u << 6);
				key.myCompressionMode = 1;
				key.myDiffuseMode = 1;
				key.myFlags = c.myFlags;
				key.myTexSourceCount = 1;
				key.myTexSources[0] = c.myTexSource0;
				record.SetKey(key);
				const s32 limit = QR_D3DVS_Normalmap::GetMaxBonesForKey(key, projectedFlag);
				ASSERT_GT(limit, 0);

				QR_NormalMeshLight lights[2];
				lights[1].myType = projectedFlag ? QR_NormalMeshLight::PROJECTED : QR_NormalMeshLight::POINT;
				lights[1].myRange = 4.0f;
				QR_NormalMeshConstantInputs inputs;
				inputs.myLights = lights;
				inputs.myLightCount = 2;
				inputs.myBones = bones.data();
				QR_ConstantsRender render;
				QR_NormalmapConstants constants;
				const s32 variants[3] = {QR_D3DVS_NM_CompiledVertexShader::VARIANT_AMBIENT,
					QR_D3DVS_NM_CompiledVertexShader::VARIANT_DIRECTIONAL,
					projectedFlag ? s32(QR_D3DVS_NM_CompiledVertexShader::VARIANT_PROJECTED)
								  : s32(QR_D3DVS_NM_CompiledVertexShader::VARIANT_POINT)};
				for (s32 pass = 0; pass < 3; ++pass)
				{
					// Pass 0 takes light index 2, equal to the light count, and so draws the
					// ambient pass. Passes 1 and 2 take lights 0 and 1.
					inputs.myPassLight = pass == 0 ? 2 : pass - 1;
					inputs.myBoneCount = limit;
					s32 variant = -9;
					EXPECT_TRUE(constants.Upload(render, record, inputs, registers, variant)) << "pass " << pass;
					EXPECT_EQ(variant, variants[pass]);
					inputs.myBoneCount = limit + 1;
					// Checked in the last pass alone, as a pass with a smaller light block may
					// still have room for another bone.
					if (pass == 2)
					{
						EXPECT_FALSE(constants.Upload(render, record, inputs, registers, variant));
					}

					QR_ShaderText text;
					record.WriteHLSLSource(variants[pass], text);
					const std::string source = text.GetText();
					const size_t at = source.find("myBones[");
					// Must stop the test here, because the position is used for pointer arithmetic
					// in the next check.
					ASSERT_NE(at, std::string::npos);
					// "myBones[" is eight characters long, so the number starts at at + 8, and
					// atoi stops at the closing bracket. The array may be larger than the limit,
					// but never smaller.
					EXPECT_GE(std::atoi(source.c_str() + at + 8), limit) << "pass " << pass;
				}
			}
		}
	}
	QR_VertexShaderSettings::ourSettings = saved;
}
