// The normal-map program: output lookup, the cache's match rule, the worked
// cases, golden assembly and HLSL texts over a table of keys, and every HLSL
// text compiles through glslang's HLSL front end. Write the goldens again with
//   TVN_WRITE_GOLDEN=1 build/framework/qrender/qrender_tests --gtest_filter='QR_D3DVS_Normalmap.*'
#include "QR_D3DVS_Normalmap.h"
#include "QR_HLSLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The three virtuals are stubs that report success and touch no device. The output lookup and
	// the two text writers need nothing from them: SetKey is the one call these tests make before
	// GetOutputRegister, WriteAssemblySource or WriteHLSLSource.
	class QR_NMTestData : public QR_D3DVS_NM_CompiledVertexShader
	{
	public:
		bool CreateVertexShader(s32 /*aVariant*/) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};

	// CreateCompiledData hands out the stub record above, so GetCompiledShader can create and
	// share cache entries without a renderer. The remaining overrides just let the class be
	// instantiated.
	class QR_NMTestShader : public QR_D3DVS_Normalmap
	{
	public:
		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override { return new QR_NMTestData; }
		bool SetDeviceShader(s32 /*aVariant*/) override { return true; }
		bool Activate(QR_VertexShaderEntry* /*anEntry*/) override { return true; }
		bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override { return true; }
		bool AddMesh(QR_Mesh* /*aMesh*/) override { return true; }
		bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
		void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
		{
			aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
		}
	};

	// Position, normal, colour, tangent frame, one or two sets.
	QR_VertexShaderKey QR_NMKey(u32 aSets, u32 aMode, u32 aDiffuse, u32 aSpecular, u32 aFlags, std::vector<u32> aCodes = {})
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		// The set count goes in from bit 6 up, and a mode other than 0 adds 0x4 and 0x800. One set
		// in mode 0 gives 0x79, two sets give 0xb9, and one set in mode 1 gives 0x87d.
		key.myStreamFormats[0] = 0x1 | 0x8 | 0x10 | 0x20 | (aSets << 6) | (aMode != 0 ? 0x4 | 0x800 : 0);
		key.myCompressionMode = aMode;
		key.myDiffuseMode = aDiffuse;
		key.mySpecularMode = aSpecular;
		key.myFlags = aFlags;
		// Entries past the end of aCodes keep the key's initial value, so an empty list leaves the
		// key without named outputs and the defaults apply. The list must fit myOutputCodes; the
		// longest one in the case table has ten entries.
		for (size_t r = 0; r < aCodes.size(); ++r)
			key.myOutputCodes[r] = aCodes[r];
		return key;
	}

	// Builds a new record for each call, so no text depends on an earlier key. The text does
	// depend on the global QR_VertexShaderSettings, which the caller must set beforehand.
	std::string QR_NMText(const QR_VertexShaderKey& aKey, s32 aVariant)
	{
		QR_NMTestData data;
		data.SetKey(aKey);
		QR_ShaderText text;
		data.WriteAssemblySource(aVariant, text);
		return text.GetText();
	}

	// A plain substring search. A part that ends in \n also pins the end of the instruction, and a
	// part holding several lines pins their order and that nothing stands between them.
	bool QR_Has(const std::string& aText, const char* aPart) { return aText.find(aPart) != std::string::npos; }

	struct QR_NMCase
	{
		// More than a label: the assembly golden test looks for "skinned" in it to pick the keys
		// written for version 1.1, and the headings in the golden files contain it. Renaming a
		// case therefore changes the expected texts.
		const char* myName;
		QR_VertexShaderKey myKey;
	};

	// The key table of the golden texts (assembly and HLSL).
	std::vector<QR_NMCase> QR_NMCases()
	{
		const u32 packed = QR_VSKEY_PACKED_ALLOWED;
		std::vector<QR_NMCase> cases = {
			{"defaults", QR_NMKey(1, 0, 1, 0, packed)},
			{"defaults specular", QR_NMKey(2, 0, 1, 1, packed | QR_VSKEY_OVERBRIGHT)},
			{"fill light", QR_NMKey(1, 0, 1, 0, packed | QR_VSKEY_FILLLIGHTINAMBPASS)},
			{"compact packed skinned", QR_NMKey(1, 1, 3, 0, packed | QR_VSKEY_CUSTOM02)},
			{"wide packed skinned", QR_NMKey(2, 2, 1, 1, packed)},
			{"wide uncompressed wind fog", QR_NMKey(1, 2, 1, 0, packed | QR_VSKEY_UNCOMPRESSED | QR_VSKEY_WIND)},
			{"named outputs", QR_NMKey(2, 0, 1, 0, packed | QR_VSKEY_DIFFUSEFULLDOT3RANGE,
				{QR_VSOUT_VERTEXLIGHTCALC, QR_VSOUT_FRESNELTERM, QR_VSOUT_UV0AND1, QR_VSOUT_ATTENUATION, QR_VSOUT_TSLIGHTVECTOR,
					QR_VSOUT_TSCAMERAVECTOR, QR_VSOUT_TSHALFVECTOR, QR_VSOUT_INVTANSPACE0, QR_VSOUT_INVTANSPACE1, QR_VSOUT_INVTANSPACE2})},
			{"world block", QR_NMKey(1, 0, 1, 0, packed,
				{QR_VSOUT_LIGHTRGB, QR_VSOUT_VERTEXCOLOR, QR_VSOUT_UV0, QR_VSOUT_WSCAMERAVECTOR, QR_VSOUT_TANTOWORLD33XAXIS,
					QR_VSOUT_TANTOWORLD33YAXIS, QR_VSOUT_TANTOWORLD33ZAXIS, QR_VSOUT_WSREFLECTIONVECTOR, QR_VSOUT_LIGHTPROJECTION})},
			{"screen outputs animated", QR_NMKey(2, 0, 1, 0, packed,
				{QR_VSOUT_LIGHTRGB, 0, QR_VSOUT_UV0, QR_VSOUT_UV1, QR_VSOUT_SCREENSPACEUV01, QR_VSOUT_WORLDPOSUV01,
					QR_VSOUT_DISTANCEFADE, QR_VSOUT_TSHALFVECTOR})},
			{"specials", QR_NMKey(1, 0, 1, 0, packed | QR_VSKEY_SPECIAL_VCOL | QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL)},
		};
		// Fog and texture sources are not parameters of QR_NMKey, so they are set afterwards by
		// position, counted from 0: 5 is "wide uncompressed wind fog" and 8 is "screen outputs
		// animated". A row inserted before either one would move these settings to a different
		// case.
		cases[5].myKey.myFogFlag = 1;
		cases[8].myKey.myTexSources[0] = QR_VSSRC_CONSTANTS;
		cases[8].myKey.myTexSources[1] = QR_VSSRC_CONSTANTS;
		// Replaces the specular mode 0 that the table row passed.
		cases[8].myKey.mySpecularMode = 1;
		return cases;
	}
}

TEST(QR_D3DVS_Normalmap, OutputsWithoutAVertexShaderSectionTakeTheDefaults)
{
	QR_NMTestData data;
	data.SetKey(QR_NMKey(1, 0, 1, 0, 0));
	// The second argument counts, from 0, the registers that carry the code. Without specular the
	// defaults give UV0 two of them, so index 2 yields null; specular mode 1 below adds oT2 for
	// UV0 and oT3 for the half vector.
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_UV0, 0), "oT0");
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_UV0, 1), "oT1");
	EXPECT_EQ(data.GetOutputRegister(QR_VSOUT_UV0, 2), nullptr);
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_LIGHTRGB, 0), "oD0");
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_TSLIGHTVECTORBXHALF, 0), "oD1");
	EXPECT_EQ(data.GetOutputRegister(QR_VSOUT_TSHALFVECTOR, 0), nullptr);
	// The record is reused with a new key, so the lookup has to follow the latest SetKey.
	data.SetKey(QR_NMKey(1, 0, 1, 1, 0));
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_UV0, 2), "oT2");
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_TSHALFVECTOR, 0), "oT3");
	// Named outputs: the n-th register holding the code.
	data.SetKey(QR_NMKey(1, 0, 1, 1, 0, {QR_VSOUT_LIGHTRGB, 0, QR_VSOUT_UV0, QR_VSOUT_ATTENUATION, QR_VSOUT_UV0}));
	// Entries 0 and 1 of the code list are oD0 and oD1, and entry 2 is oT0. UV0 stands at entries
	// 2 and 4, that is oT0 and oT2, so index 1 finds oT2.
	EXPECT_STREQ(data.GetOutputRegister(QR_VSOUT_UV0, 1), "oT2");
	// Once a key names outputs, the defaults no longer fill gaps: specular mode 1 alone would have
	// given oT3 here.
	EXPECT_EQ(data.GetOutputRegister(QR_VSOUT_TSHALFVECTOR, 0), nullptr);
}

TEST(QR_D3DVS_Normalmap, PartsCases)
{
	// Fill light: the light moves up one register and oT1 is written in
	// every pass.
	QR_VertexShaderKey fill = QR_NMKey(1, 0, 1, 0, QR_VSKEY_FILLLIGHTINAMBPASS);
	for (s32 variant = 0; variant < 4; ++variant)
		EXPECT_TRUE(QR_Has(QR_NMText(fill, variant), "mul oT1, r0, c8\n")) << variant;
	// Variant 1 is the directional pass. The two keys differ in the fill light flag alone, so c9
	// against c8 shows the shift by one register.
	EXPECT_TRUE(QR_Has(QR_NMText(fill, 1), "mov r0, c9\n"));
	EXPECT_TRUE(QR_Has(QR_NMText(QR_NMKey(1, 0, 1, 0, 0), 1), "mov r0, c8\n"));

	// A directional pass writes the light projection as 0.5; the projected
	// pass from its three rows.
	QR_VertexShaderKey projection = QR_NMKey(1, 0, 1, 0, 0, {0, 0, QR_VSOUT_UV0, QR_VSOUT_LIGHTPROJECTION});
	EXPECT_TRUE(QR_Has(QR_NMText(projection, 1), "mov oT1, c0.w\n"));
	// One string for three instructions, so they must follow each other in this order. The last
	// row is written to z and w together, which leaves both with the same value.
	EXPECT_TRUE(QR_Has(QR_NMText(projection, 3), "dp4 oT1.x, r9, c10\ndp4 oT1.y, r9, c11\ndp4 oT1.zw, r9, c12\n"));

	// Texture set 1 on a one-set mesh reads v5, on a two-set mesh v6.
	QR_VertexShaderKey uv1 = QR_NMKey(1, 0, 1, 0, 0, {0, 0, QR_VSOUT_UV1});
	// These keys lack the packed flag, so the coordinates are multiplied by c0.z, which is 1, and
	// arrive unchanged.
	EXPECT_TRUE(QR_Has(QR_NMText(uv1, 0), "mul oT0.xy, v5.xyxy, c0.z\n"));
	uv1 = QR_NMKey(2, 0, 1, 0, 0, {0, 0, QR_VSOUT_UV1});
	EXPECT_TRUE(QR_Has(QR_NMText(uv1, 0), "mul oT0.xy, v6.xyxy, c0.z\n"));
}

TEST(QR_D3DVS_Normalmap, RigidPackedVerticesAreUnpackedLikeSkinnedOnes)
{
	// A rigid mesh (mode 0) is packed as the skinned ones are: its normal
	// as bytes and its texture coordinates as 16-bit values times 1024, so
	// both programs unpack them; uncompressed vertices are read as they are.
	const QR_VertexShaderKey rigid = QR_NMKey(1, 0, 1, 0, QR_VSKEY_PACKED_ALLOWED);
	const std::string assembly = QR_NMText(rigid, 0);
	// Packing stores the normal's bytes as z, y, x, hence the .zyx. Times 2 minus 1 brings the
	// byte range back to -1..1: 255 reads as 1.0 and becomes 1, while 0 becomes -1.
	EXPECT_TRUE(QR_Has(assembly, "mad r10, v3.zyx, c0.y, -c0.z\n"));
	EXPECT_TRUE(QR_Has(assembly, "mul oT0.xy, v5.xy, c1.y\n"));
	// Guards against the position input being multiplied into r11 for a rigid mesh.
	EXPECT_FALSE(QR_Has(assembly, "mul r11, v0"));
	// The settings are shared by the whole test process, so they are copied here and put back
	// below. The checks in between are EXPECT and not ASSERT, because a failing ASSERT would leave
	// the function before the restore.
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	QR_VertexShaderSettings::ourSettings.myDeviceGeneration = 10;
	QR_VertexShaderSettings::ourSettings.myRendererType = 2;
	QR_NMTestData data;
	data.SetKey(rigid);
	QR_ShaderText hlsl;
	data.WriteHLSLSource(0, hlsl);
	EXPECT_TRUE(QR_Has(hlsl.GetText(), "float3 normal  = (vsin.myNormal.xyz * ourZeroTwoOneHalf.y) - ourZeroTwoOneHalf.z;"));
	EXPECT_TRUE(QR_Has(hlsl.GetText(), "vsout.oT0.xy = vsin.myTexcoord0.xy * ourScaleAndFog1.y;"));
	QR_VertexShaderKey uncompressed = rigid;
	// QR_VSKEY_PACKED_ALLOWED stays set; the uncompressed flag has to win over it. The normal is
	// then taken without the times 2 minus 1 step, and the coordinate factor becomes a literal
	// 1.0.
	uncompressed.myFlags |= QR_VSKEY_UNCOMPRESSED;
	data.SetKey(uncompressed);
	QR_ShaderText raw;
	data.WriteHLSLSource(0, raw);
	EXPECT_TRUE(QR_Has(raw.GetText(), "float3 normal  = vsin.myNormal.xyz;"));
	EXPECT_TRUE(QR_Has(raw.GetText(), "vsout.oT0.xy = vsin.myTexcoord0.xy * 1.0;"));
	QR_VertexShaderSettings::ourSettings = saved;
	// Runs after the restore, so this assembly text is written under the same settings as the
	// first one.
	EXPECT_TRUE(QR_Has(QR_NMText(uncompressed, 0), "mov r10, v3.xyz\n"));
}

TEST(QR_D3DVS_Normalmap, TheCacheComparesWhatTheProgramReads)
{
	QR_NMTestShader shader;
	EXPECT_STREQ(shader.GetName(), "NORMAL_MAP");
	QR_VertexShaderKey key = QR_NMKey(1, 0, 1, 0, 0);
	QR_VertexShaderKey unread = key;
	unread.myTexSources[2] = 0x1000c; // not read by the normal map
	unread.myDiffuseExtra = 5;
	QR_VertexShaderKey animated = key;
	// Texture source 1 is read by the program, so this key must get an entry of its own, whereas
	// the differences in the unread key must not lead to one.
	animated.myTexSources[1] = QR_VSSRC_CONSTANTS;
	QR_VertexShaderEntry* first = shader.GetCompiledShader(key);
	EXPECT_EQ(shader.GetCompiledShader(unread), first);
	QR_VertexShaderEntry* other = shader.GetCompiledShader(animated);
	EXPECT_NE(other, first);
	// Two lookups, by the first key and by the unread variant, share this entry. Each lookup needs
	// its own release: two for the first entry and one for the other, after which the list is
	// empty. Neither pointer may be used after its last release.
	EXPECT_EQ(first->myRefCount, 2);
	shader.ReleaseCompiledShader(first);
	shader.ReleaseCompiledShader(first);
	shader.ReleaseCompiledShader(other);
	EXPECT_TRUE(shader.GetEntries().empty());

	// Its PrepareKey leaves the key alone.
	QR_VertexShaderKey prepared = key;
	// The codes ask for no light calculation and for a texture projection, yet the diffuse mode
	// must stay 1 and the texture source count 0. The seven entries not listed are zero.
	const u8 codes[10] = {QR_VSOUT_NOLIGHTCALC, 0, QR_VSOUT_TEXPROJECTION};
	shader.PrepareKey(codes, prepared);
	EXPECT_EQ(prepared.myDiffuseMode, 1u);
	EXPECT_EQ(prepared.myTexSourceCount, 0u);
}

TEST(QR_D3DVS_Normalmap, MaxBonesFollowTheRegisterBudget)
{
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	QR_NMTestShader shader;
	QR_VertexShaderSettings::ourSettings.myVersion = QR_VertexShaderSettings::VERSION_1_1;
	// Without a key the answer depends on the shader version alone here: 27 bones for 1.1 and 75
	// for 2.0.
	EXPECT_EQ(shader.GetMaxBones(nullptr), 27);
	QR_VertexShaderSettings::ourSettings.myVersion = QR_VertexShaderSettings::VERSION_2_0;
	EXPECT_EQ(shader.GetMaxBones(nullptr), 75);

	QR_VertexShaderKey key = QR_NMKey(1, 0, 1, 0, 0);
	// The bone table after c0-c12 (c0-c9 without projected lights), one
	// register kept free after it.
	EXPECT_EQ(QR_D3DVS_Normalmap::GetMaxBonesForKey(key, true), (96 - 13 - 1) / 3);
	// The division drops the remainder: 82 / 3 gives 27 bones with projected lights, and 85 / 3
	// gives 28 without them.
	EXPECT_EQ(QR_D3DVS_Normalmap::GetMaxBonesForKey(key, false), (96 - 10 - 1) / 3);
	key.myFlags = QR_VSKEY_FILLLIGHTINAMBPASS | QR_VSKEY_WIND;
	key.myTexSources[0] = QR_VSSRC_CONSTANTS; // 5
	key.myOutputCodes[2] = QR_VSOUT_WORLDPOSUV01; // 4
	key.myOutputCodes[3] = QR_VSOUT_DISTANCEFADE; // 1
	key.myOutputCodes[4] = QR_VSOUT_WSCAMERAVECTOR; // the world block, 3
	// The two flags cost four registers together and the four annotated items 5 + 4 + 1 + 3 = 13.
	// That leaves 96 - 13 - 1 - 4 - 13 = 65 registers, enough for 21 bones.
	EXPECT_EQ(QR_D3DVS_Normalmap::GetMaxBonesForKey(key, true), (96 - 13 - 1 - 3 - 13 - 1) / 3);
	QR_VertexShaderSettings::ourSettings = saved;
}

TEST(QR_D3DVS_Normalmap, GoldenTextsOfTheKeyTable)
{
	const std::vector<QR_NMCase> cases = QR_NMCases();

	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	QR_VertexShaderSettings::ourSettings.myUByte4Flag = true;
	std::string all;
	// Version, then key, then variant: this nesting fixes the order of the texts in the golden
	// file, so changing it means writing the file again.
	for (s32 version : {static_cast<s32>(QR_VertexShaderSettings::VERSION_1_1), static_cast<s32>(QR_VertexShaderSettings::VERSION_2_0)})
	{
		QR_VertexShaderSettings::ourSettings.myVersion = version;
		for (const QR_NMCase& nmCase : cases)
		{
			// Version 1.1 covers just the keys with "skinned" in their name; version 2.0 covers
			// the whole table.
			if (version == QR_VertexShaderSettings::VERSION_1_1 && std::string(nmCase.myName).find("skinned") == std::string::npos)
				continue;
			QR_NMTestData data;
			data.SetKey(nmCase.myKey);
			// Starts at -2 to take in the special variants, which have negative numbers.
			// HasVariant drops the ones this key does not have.
			for (s32 variant = -2; variant < QR_D3DVS_NM_CompiledVertexShader::NM_VARIANT_COUNT; ++variant)
			{
				if (!data.HasVariant(variant))
					continue;
				all += "### " + std::string(nmCase.myName) + ", variant " + std::to_string(variant) + ", version 0x"
					+ (version == QR_VertexShaderSettings::VERSION_1_1 ? "101" : "200") + "\n";
				all += QR_NMText(nmCase.myKey, variant);
			}
		}
	}
	// Restored before any file is touched, because GTEST_SKIP and a failing ASSERT below both
	// leave the function at once.
	QR_VertexShaderSettings::ourSettings = saved;

	const std::string path = std::string(TVN_SOURCE_DIR) + "/framework/qrender/vshaders/tests/golden/NormalmapAssembly.txt";
	// It is enough that the variable exists; its value is not looked at, so 0 or an empty value
	// also rewrites the file.
	if (std::getenv("TVN_WRITE_GOLDEN"))
	{
		std::ofstream(path, std::ios::binary) << all;
		GTEST_SKIP() << "golden written: " << path;
	}
	std::ifstream in(path, std::ios::binary);
	ASSERT_TRUE(in) << path;
	std::stringstream golden;
	golden << in.rdbuf();
	std::istringstream expected(golden.str());
	std::istringstream actual(all);
	std::string expectedLine;
	std::string actualLine;
	// Both streams advance by one line per round before anything is compared, which keeps them in
	// step. When one text ends early, "<end>" takes the place of its line, so a missing tail fails
	// and does not pass as a match.
	for (s32 lineNumber = 1;; ++lineNumber)
	{
		bool expectedFlag = static_cast<bool>(std::getline(expected, expectedLine));
		bool actualFlag = static_cast<bool>(std::getline(actual, actualLine));
		if (!expectedFlag && !actualFlag)
			break;
		ASSERT_EQ(actualFlag ? actualLine : "<end>", expectedFlag ? expectedLine : "<end>") << "line " << lineNumber;
	}
}

namespace
{
	struct QR_NMFlavour
	{
		const char* myGolden;
		u8 myGeneration;
		s32 myRendererType;
	};
	// One golden file per pair of device generation and renderer type. The pair is written into
	// the settings together, so the two values of a row belong with each other.
	const QR_NMFlavour ourNMFlavours[] = {
		{"NormalmapHLSL_D3D9.txt", 9, 1},
		{"NormalmapHLSL_D3D10.txt", 10, 2},
	};

	// Every variant of every key of the table, in one flavour.
	std::vector<QR_HLSLTestProgram> QR_NMHLSLPrograms(const QR_NMFlavour& aFlavour)
	{
		// The settings stay changed until the last text has been written. The programs keep their
		// texts as strings, so they remain valid after the restore.
		QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
		QR_VertexShaderSettings::ourSettings.myDeviceGeneration = aFlavour.myGeneration;
		QR_VertexShaderSettings::ourSettings.myRendererType = aFlavour.myRendererType;
		// Set explicitly so that the texts do not depend on whatever register count an earlier
		// test left behind.
		QR_VertexShaderSettings::ourSettings.myConstantRegisters = 256;
		std::vector<QR_HLSLTestProgram> programs;
		for (const QR_NMCase& nmCase : QR_NMCases())
		{
			QR_NMTestData data;
			data.SetKey(nmCase.myKey);
			for (s32 variant = -2; variant < QR_D3DVS_NM_CompiledVertexShader::NM_VARIANT_COUNT; ++variant)
			{
				if (!data.HasVariant(variant))
					continue;
				QR_ShaderText text;
				data.WriteHLSLSource(variant, text);
				programs.push_back({std::string(nmCase.myName) + ", variant " + std::to_string(variant), text.GetText()});
			}
		}
		QR_VertexShaderSettings::ourSettings = saved;
		return programs;
	}
}

TEST(QR_D3DVS_Normalmap, HLSLTextsMatchTheGoldenFiles)
{
	for (const QR_NMFlavour& flavour : ourNMFlavours)
		QR_ExpectGoldenHLSL(flavour.myGolden, QR_JoinHLSLPrograms(QR_NMHLSLPrograms(flavour)));
}

TEST(QR_D3DVS_Normalmap, EveryHLSLTextCompilesThroughTheHLSLFrontEnd)
{
	std::vector<QR_HLSLTestProgram> programs;
	// Both flavours go into one call, so the compiler check runs once over the combined list. Case
	// and variant titles repeat between flavours; the golden file's name in front tells a failing
	// program's flavour.
	for (const QR_NMFlavour& flavour : ourNMFlavours)
		for (const QR_HLSLTestProgram& program : QR_NMHLSLPrograms(flavour))
			programs.push_back({std::string(flavour.myGolden) + ": " + program.myTitle, program.myText});
	QR_ExpectHLSLCompiles(programs);
}
