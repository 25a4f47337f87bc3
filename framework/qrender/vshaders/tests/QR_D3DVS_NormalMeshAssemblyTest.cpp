// The normal-mesh assembly program: the hand-checked cases, and the
// golden texts of a table of keys (every variant each key has, vs_1_1 and
// vs_2_0). There is no assembler on Linux, so the goldens are read by eye
// when written. Write them again with
//   TVN_WRITE_GOLDEN=1 build/framework/qrender/qrender_tests --gtest_filter='QR_D3DVS_NormalMeshAssembly.*'
#include "QR_D3DVS_NormalMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The three overrides do no device work and the two that return a value report success, so
	// program text can be written from a key alone.
	class QR_AsmCompiledData : public QR_D3DVS_CompiledVertexShaderData
	{
	public:
		bool CreateVertexShader(s32 /*aVariant*/) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};

	// Each call builds its own data object, so nothing carries over between variants. The text
	// still depends on the global settings, so callers keep a QR_AsmSettingsScope alive around it.
	std::string QR_AsmText(const QR_VertexShaderKey& aKey, s32 aVariant)
	{
		QR_AsmCompiledData data;
		data.SetKey(aKey);
		QR_ShaderText text;
		data.WriteAssemblySource(aVariant, text);
		return text.GetText();
	}

	// Fields without a parameter keep the key's defaults. Tests that need fog or output codes set
	// them on the returned key.
	QR_VertexShaderKey QR_AsmKey(u32 aFormat, u32 aMode, u32 aDiffuse, u32 aSpecular, u32 aFlags)
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = aFormat;
		key.myCompressionMode = aMode;
		key.myDiffuseMode = aDiffuse;
		key.mySpecularMode = aSpecular;
		key.myFlags = aFlags;
		return key;
	}

	// The key comes in by value, so the caller's copy is unchanged. Source n feeds output oTn, and
	// the list must not be longer than myTexSources.
	QR_VertexShaderKey QR_WithSources(QR_VertexShaderKey aKey, std::vector<u32> aSources)
	{
		aKey.myTexSourceCount = static_cast<u32>(aSources.size());
		for (size_t n = 0; n < aSources.size(); ++n)
			aKey.myTexSources[n] = aSources[n];
		return aKey;
	}

	// The settings are global, so every change has to be undone before the next test. The
	// destructor does this on an early return from an ASSERT too, and also undoes changes a test
	// makes later inside the scope.
	struct QR_AsmSettingsScope
	{
		explicit QR_AsmSettingsScope(s32 aVersion)
		{
			QR_VertexShaderSettings::ourSettings.myVersion = aVersion;
			QR_VertexShaderSettings::ourSettings.myUByte4Flag = true;
		}
		~QR_AsmSettingsScope() { QR_VertexShaderSettings::ourSettings = mySaved; }
		// This initialiser runs before the constructor body, so it captures the settings as they
		// were before the body overwrites them.
		QR_VertexShaderSettings mySaved = QR_VertexShaderSettings::ourSettings;
	};

	const u32 ourRigidFormat = 0x1 | 0x8 | 0x40; // position, normal, one set
	const u32 ourSkinnedFormat = 0x1 | 0x6 | 0x800 | 0x8 | 0x10 | 0x40; // three weights, indices, colour
}

TEST(QR_D3DVS_NormalMeshAssembly, RigidUnlitVariantZero)
{
	QR_AsmSettingsScope settings(QR_VertexShaderSettings::VERSION_2_0);
	QR_VertexShaderKey key = QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0, 0), {0});
	key.myOutputCodes[2] = QR_VSOUT_UV0;
	// The whole text is compared, so one extra instruction fails the test. In these programs c0.z
	// holds 1 and c0.w holds 0. Variant 0 uses only c7 for light and source 0 needs no constants,
	// so the world matrix starts at c8.
	EXPECT_EQ(QR_AsmText(key, 0),
		"vs_2_0\n"
		"dcl_position v0\n"
		"dcl_normal v3\n"
		"dcl_texcoord0 v5\n"
		"m4x3 r9.xyz, v0, c8\n"
		"mov r9.w, c0.z\n"
		"m4x4 oPos, r9, c3\n"
		"mov oT0.xy, v5.xy\n"
		"mov r5.xyzw, c0.w\n"
		"mov r4, c0.wwww\n"
		"mov oD1, c0.wwww\n"
		"mov oD0.xyz, c7.xyz\n"
		"mov oD0.w, c0.z\n");
}

TEST(QR_D3DVS_NormalMeshAssembly, PartsEdgeCases)
{
	QR_AsmSettingsScope settings(QR_VertexShaderSettings::VERSION_2_0);
	// Packed positions: the scale follows the fine-position flag.
	const u32 packed = QR_VSKEY_PACKED_ALLOWED;
	EXPECT_NE(QR_AsmText(QR_AsmKey(ourSkinnedFormat, 1, 0, 0, packed | QR_VSKEY_FINE_POSITIONS), 0).find("mul r11, v0, c2.w\n"), std::string::npos);
	EXPECT_NE(QR_AsmText(QR_AsmKey(ourSkinnedFormat, 1, 0, 0, packed), 0).find("mul r11, v0, c1.x\n"), std::string::npos);
	// Uncompressed positions need no scale, so r11, which holds the scaled position, must not
	// appear at all.
	EXPECT_EQ(QR_AsmText(QR_AsmKey(ourSkinnedFormat, 1, 0, 0, packed | QR_VSKEY_UNCOMPRESSED), 0).find("r11"), std::string::npos);

	// A lit key without a normal zeroes r8 on its own line and does not
	// normalise it.
	std::string noNormal = QR_AsmText(QR_AsmKey(0x1 | 0x40, 0, 1, 0, QR_VSKEY_NORMALIZENORMALS), 1);
	EXPECT_NE(noNormal.find("\nmov r8, c0.wwww\n"), std::string::npos);
	// The key asks for normalising, but r8 is zero here, and its length would lead to the
	// reciprocal root of 0.
	EXPECT_EQ(noNormal.find("rsq r8.w"), std::string::npos);

	// Variant -2 ends with oT0, oT1 and a white oD0: no fog, no texture outputs.
	QR_VertexShaderKey special = QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0, QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL), {0});
	// Fog and a texture source are both set, so their absence from the end of the program shows
	// that variant -2 ignores them.
	special.myFogFlag = 1;
	std::string specialText = QR_AsmText(special, -2);
	// m4x3 applies the translation to the position, while m3x3 leaves it out for the normal. Both
	// read their matrix from c7.
	const std::string specialEnd = "m4x4 oPos, r9, c3\nm4x3 oT0.xyz, r9, c7\nm3x3 oT1.xyz, r8, c7\nmov oD0, c0.zzzz\n";
	// A shorter text would make the subtraction below wrap round, and substr would throw instead
	// of giving a readable failure.
	ASSERT_GE(specialText.size(), specialEnd.size());
	EXPECT_EQ(specialText.substr(specialText.size() - specialEnd.size()), specialEnd);

	// Source 25 leaves w at 0.
	std::string soft = QR_AsmText(QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 0, 0, 0), {0x10019}), 0);
	// The low byte 0x19 is source 25. Subtracting r9.x from itself gives the 0 for w without
	// reading a constant.
	EXPECT_NE(soft.find("m4x3 oT0.xyz, r9, c7\nsub oT0.w, r9.x, r9.x\n"), std::string::npos);

	// Two bones: the last blend writes r9 and r8; one bone: no blend.
	QR_VertexShaderSettings::ourSettings.myUByte4Flag = false;
	std::string twoBones = QR_AsmText(QR_AsmKey(ourSkinnedFormat, 2, 1, 0, packed | QR_VSKEY_UNCOMPRESSED), 1);
	// The second bone's result in r0 is scaled by the weight v1.y and added to the sum so far, r2
	// for the position and r3 for the normal. A third bone would read its index from v2.z, which
	// must therefore be missing.
	EXPECT_NE(twoBones.find("mad r9.xyz, r0.xyz, v1.y, r2.xyz\n"), std::string::npos);
	EXPECT_NE(twoBones.find("mad r8.xyz, r0.xyz, v1.y, r3.xyz\n"), std::string::npos);
	EXPECT_EQ(twoBones.find("v2.z"), std::string::npos);
	std::string oneBone = QR_AsmText(QR_AsmKey(ourSkinnedFormat, 2, 1, 0, packed | QR_VSKEY_ONE_BONE), 1);
	EXPECT_NE(oneBone.find("mova a0.x, v2.x\nm3x3 r8.xyz, r10, c[a0.x + 10]\nm4x3 r9.xyz, v0, c[a0.x + 10]\n"), std::string::npos);
	// The dot matters: it matches any read of a weight component, while a declaration line would
	// end in v1 without one.
	EXPECT_EQ(oneBone.find("v1."), std::string::npos);
}

TEST(QR_D3DVS_NormalMeshAssembly, GoldenTextsOfTheKeyTable)
{
	const u32 packed = QR_VSKEY_PACKED_ALLOWED;
	struct QR_AsmCase
	{
		// The name is the heading in the golden file and also a filter: only names containing
		// "bone" are written for vs_1_1. Renaming a case can therefore change which texts are
		// produced.
		const char* myName;
		QR_VertexShaderKey myKey;
	};
	// The order is fixed by the golden file and by the two indexed fog lines after the table, so
	// new cases belong at the end.
	std::vector<QR_AsmCase> cases = {
		{"rigid lit uv0", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0, packed), {0})},
		{"rigid unlit colour", QR_WithSources(QR_AsmKey(0x1 | 0x10 | 0x40, 0, 0, 0, packed), {0})},
		{"rigid specular overbright fullrange", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 3, 1,
			packed | QR_VSKEY_OVERBRIGHT | QR_VSKEY_DIFFUSEFULLDOT3RANGE | QR_VSKEY_NORMALIZENORMALS), {0})},
		{"rigid second colour noambience", QR_WithSources(QR_AsmKey(ourRigidFormat | 0x1000, 0, 1, 0,
			packed | QR_VSKEY_NOAMBIENCEINLIGHTCALC), {0})},
		{"skinned compact packed", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 1, 1, 0, packed), {0})},
		{"skinned compact packed fine", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 1, 3, 0, packed | QR_VSKEY_FINE_POSITIONS), {0x10000})},
		{"skinned wide packed", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 2, 1, 2, packed), {0})},
		{"skinned wide uncompressed", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 2, 1, 0, packed | QR_VSKEY_UNCOMPRESSED), {0x10000})},
		{"skinned one bone", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 2, 1, 3, packed | QR_VSKEY_ONE_BONE), {0})},
		{"wind rigid", QR_WithSources(QR_AsmKey(ourRigidFormat | 0x10, 0, 1, 0, packed | QR_VSKEY_WIND), {0})},
		{"wind skinned compact", QR_WithSources(QR_AsmKey(ourSkinnedFormat, 1, 1, 0, packed | QR_VSKEY_WIND), {0})},
		{"wind without colour", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 0, 0, packed | QR_VSKEY_WIND), {0})},
		{"fog rigid", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0, packed), {0})},
		{"fog transformed", QR_WithSources(QR_AsmKey(0x400 | 0x10 | 0x40, 0, 0, 0, 0), {0})},
		{"specials", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0,
			packed | QR_VSKEY_SPECIAL_VCOL | QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL), {0})},
		{"sources eye", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 0, 0, packed), {8, 8 | QR_VSSRC_NORMALISED, 9, 10, 11})},
		{"sources matrices", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 1, 0, packed), {0x1000c, 0x1000d, 0x1000e, 0x1000f})},
		{"sources bone table", QR_WithSources(QR_AsmKey(ourSkinnedFormat | 0x80, 1, 1, 0, packed | QR_VSKEY_CUSTOM02),
			{0, 16 | (1u << 29), 17 | (1u << 29), 18 | (1u << 29)})},
		{"sources world", QR_WithSources(QR_AsmKey(ourRigidFormat, 0, 0, 0, packed), {19, 0x10014, 0x10015, 0x10016, 0x17, 0x10018, 0x10019})},
		{"sources texture sets", QR_WithSources(QR_AsmKey(0x1 | 0x8 | 0x80 | 0x2000, 0, 0, 0, packed), {0, 1, 0x10001, 1})},
		{"sources without sets", QR_WithSources(QR_AsmKey(0x1 | 0x8, 0, 0, 0, packed), {0})},
	};
	// Index 12 is "fog rigid" and 13 is "fog transformed". An entry inserted before them would put
	// the fog on the wrong keys.
	cases[12].myKey.myFogFlag = 1;
	cases[13].myKey.myFogFlag = 1;
	// Bone colour: weighted, minimum under CUSTOM01, one bone.
	QR_VertexShaderKey boneColour = QR_WithSources(QR_AsmKey(ourSkinnedFormat, 1, 0, 0, packed), {0, 0x17});
	// Codes 0 and 1 belong to the colours, so code 3 is oT1 and pairs with source word 1, the 0x17
	// above.
	boneColour.myOutputCodes[3] = QR_VSOUT_BONECOLOR;
	cases.push_back({"bone colour weighted", boneColour});
	boneColour.myFlags |= QR_VSKEY_CUSTOM01;
	cases.push_back({"bone colour minimum", boneColour});
	// push_back copies the key, so earlier cases stay as they were, but the changes add up: this
	// last case still carries CUSTOM01.
	boneColour.myCompressionMode = 0;
	cases.push_back({"bone colour rigid", boneColour});

	std::string all;
	for (s32 version : {static_cast<s32>(QR_VertexShaderSettings::VERSION_1_1), static_cast<s32>(QR_VertexShaderSettings::VERSION_2_0)})
	{
		QR_AsmSettingsScope settings(version);
		for (const QR_AsmCase& asmCase : cases)
		{
			// vs_1_1 differs in the version line and the address moves only.
			if (version == QR_VertexShaderSettings::VERSION_1_1 && std::string(asmCase.myName).find("bone") == std::string::npos)
				continue;
			QR_AsmCompiledData data;
			data.SetKey(asmCase.myKey);
			// The loop starts at -2 to include the special programs, and HasVariant drops those
			// the key does not ask for. This data object only answers that question; QR_AsmText
			// builds another for the text.
			for (s32 variant = -2; variant < QR_D3DVS_CompiledVertexShaderData::VARIANT_COUNT; ++variant)
			{
				if (!data.HasVariant(variant))
					continue;
				all += "### " + std::string(asmCase.myName) + ", variant " + std::to_string(variant) + ", version 0x"
					+ (version == QR_VertexShaderSettings::VERSION_1_1 ? "101" : "200") + "\n";
				all += QR_AsmText(asmCase.myKey, variant);
			}
		}
	}

	const std::string path = std::string(TVN_SOURCE_DIR) + "/framework/qrender/vshaders/tests/golden/NormalMeshAssembly.txt";
	// Only the presence of the variable counts, so a value of 0 also writes the file.
	if (std::getenv("TVN_WRITE_GOLDEN"))
	{
		// The temporary stream closes at the end of this statement, so the file is complete before
		// the skip leaves the test. Binary mode keeps the line ends identical on each platform.
		std::ofstream(path, std::ios::binary) << all;
		GTEST_SKIP() << "golden written: " << path;
	}
	std::ifstream in(path, std::ios::binary);
	ASSERT_TRUE(in) << path;
	std::stringstream golden;
	golden << in.rdbuf();
	// Compare line by line for a readable failure.
	std::istringstream expected(golden.str());
	std::istringstream actual(all);
	std::string expectedLine;
	std::string actualLine;
	s32 lineNumber = 0;
	while (true)
	{
		bool expectedFlag = static_cast<bool>(std::getline(expected, expectedLine));
		bool actualFlag = static_cast<bool>(std::getline(actual, actualLine));
		++lineNumber;
		if (!expectedFlag && !actualFlag)
			break;
		// ASSERT stops at the first difference, since one inserted line would make nearly all
		// later lines differ as well.
		ASSERT_EQ(actualFlag ? actualLine : "<end>", expectedFlag ? expectedLine : "<end>") << "line " << lineNumber;
	}
}
