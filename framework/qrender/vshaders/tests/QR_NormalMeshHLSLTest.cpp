// The normal-mesh HLSL program over a table of keys: golden text, and every
// text of both flavours compiles through glslang's HLSL front end.
//
// Re-record the golden files (read them before committing):
//   TVN_WRITE_GOLDEN=1 build/framework/qrender/qrender_tests --gtest_filter='QR_NormalMeshHLSL.*'
#include "QR_D3DVS_NormalMesh.h"
#include "QR_NormalMeshHLSL.h"
#include "QR_VertexFormat.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	constexpr u32 ourHLSLPositionNormalUV = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | (1u << 6);
	constexpr u32 ourHLSLSkinned = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL
		| QR_VERTEXFLAG_COLOR | (2u << 6);
	constexpr u32 ourHLSLFourSets = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR
		| QR_VERTEXFLAG_COLOR3 | QR_VERTEXFLAG_UV4 | (2u << 6);

	struct HLSLCase
	{
		const char* myName;
		u32 myFormat;
		u32 myMode;
		u32 myDiffuse;
		u32 mySpecular;
		u8 myFog;
		u32 myFlags;
		std::vector<u32> mySources;
		std::vector<u32> myOutputs; // register, code pairs
	};

	std::vector<HLSLCase> HLSLCases()
	{
		constexpr u32 packed = QR_VSKEY_PACKED_ALLOWED;
		constexpr u32 bit16 = QR_VSSRC_CONSTANTS;
		constexpr u32 set1 = 1u << QR_VSSRC_INPUT_SHIFT;
		return {
			{"rigid unlit uv0", ourHLSLPositionNormalUV, 0, 0, 0, 0, 0, {0}, {}},
			{"rigid lit fog", ourHLSLPositionNormalUV, 0, 1, 0, 1, QR_VSKEY_NORMALIZENORMALS, {0}, {}},
			{"rigid lit specular overbright", ourHLSLPositionNormalUV, 0, 2, 1, 1,
				QR_VSKEY_OVERBRIGHT | QR_VSKEY_DIFFUSEFULLDOT3RANGE, {0 | bit16}, {}},
			{"packed skinned colour", ourHLSLSkinned, 1, 3, 3, 1, packed, {0, 1}, {}},
			{"packed fine one bone", ourHLSLSkinned, 1, 1, 2, 0, packed | QR_VSKEY_FINE_POSITIONS | QR_VSKEY_ONE_BONE,
				{1 | bit16}, {}},
			{"wide skinned bone colour", ourHLSLSkinned, 2, 1, 0, 1, packed, {0, 23}, {3, QR_VSOUT_BONECOLOR}},
			{"wide bone colour minimum", ourHLSLSkinned, 2, 0, 0, 0, packed | QR_VSKEY_CUSTOM01, {0},
				{2, QR_VSOUT_BONECOLOR}},
			{"wind with colour", ourHLSLSkinned, 1, 1, 0, 1, packed | QR_VSKEY_WIND, {0}, {}},
			{"wind without colour", ourHLSLPositionNormalUV, 0, 1, 0, 0, QR_VSKEY_WIND, {0}, {}},
			{"eye sources", ourHLSLPositionNormalUV, 0, 1, 0, 0, 0,
				{8, 8 | QR_VSSRC_NORMALISED, 9, 10, 11, 0x1000c | QR_VSSRC_PROJECTED, 0x1000d}, {}},
			{"screen and light sources", ourHLSLFourSets, 0, 1, 1, 1, 0,
				{14 | bit16, 15 | bit16, 16 | set1, 19, 20 | bit16, 21 | bit16, 22 | bit16, 0x10018}, {}},
			{"bone sources", ourHLSLFourSets, 0, 1, 0, 0, QR_VSKEY_CUSTOM02,
				{0, 17 | set1, 18 | set1, 25 | bit16}, {}},
			{"specials", ourHLSLPositionNormalUV, 0, 1, 0, 1,
				QR_VSKEY_SPECIAL_VCOL | QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL, {0}, {}},
			{"screen position", QR_VERTEXFLAG_XYZRHW | QR_VERTEXFLAG_COLOR | (1u << 6), 0, 0, 0, 1, 0, {0}, {}},
			{"lit without normal", QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_COLOR3, 0, 1, 0, 0, 0, {}, {}},
		};
	}

	QR_VertexShaderKey HLSLKey(const HLSLCase& aCase)
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = aCase.myFormat;
		key.myCompressionMode = aCase.myMode;
		key.myDiffuseMode = aCase.myDiffuse;
		key.mySpecularMode = aCase.mySpecular;
		key.myFogFlag = aCase.myFog;
		key.myFlags = aCase.myFlags;
		key.myTexSourceCount = u32(aCase.mySources.size());
		for (size_t i = 0; i < aCase.mySources.size(); ++i)
			key.myTexSources[i] = aCase.mySources[i];
		for (size_t i = 0; i + 1 < aCase.myOutputs.size(); i += 2)
			key.myOutputCodes[aCase.myOutputs[i]] = aCase.myOutputs[i + 1];
		return key;
	}

	// A compiled record without a device: its own bases for each variant.
	class QR_HLSLCompiledData : public QR_D3DVS_CompiledVertexShaderData
	{
	public:
		bool CreateVertexShader(s32) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};

	QR_ShaderRegisterBases HLSLBases(const QR_VertexShaderKey& aKey, s32 aVariant)
	{
		QR_HLSLCompiledData data;
		data.SetKey(aKey);
		return data.ComputeRegisterBases(aVariant);
	}

	std::vector<s32> HLSLVariants(const QR_VertexShaderKey& aKey)
	{
		std::vector<s32> variants = {0};
		if (aKey.myDiffuseMode != 0)
			variants = {0, 1, 2, 3, 4, 5};
		if (aKey.myFlags & QR_VSKEY_SPECIAL_VCOL)
			variants.push_back(-1);
		if (aKey.myFlags & QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL)
			variants.push_back(-2);
		return variants;
	}

	struct HLSLFlavour
	{
		const char* myGolden;
		u8 myGeneration;
		s32 myRendererType;
	};
	const HLSLFlavour ourHLSLFlavours[] = {
		{"NormalMeshHLSL_D3D9.txt", 9, 1},
		{"NormalMeshHLSL_D3D10.txt", 10, 2},
	};

	struct HLSLProgram
	{
		std::string myTitle;
		std::string myText;
	};

	std::vector<HLSLProgram> HLSLPrograms(const HLSLFlavour& aFlavour)
	{
		QR_VertexShaderSettings settings;
		settings.myDeviceGeneration = aFlavour.myGeneration;
		settings.myRendererType = aFlavour.myRendererType;
		settings.myConstantRegisters = 256;
		std::vector<HLSLProgram> programs;
		for (const HLSLCase& c : HLSLCases())
		{
			const QR_VertexShaderKey key = HLSLKey(c);
			for (s32 variant : HLSLVariants(key))
			{
				QR_ShaderText text;
				QR_WriteNormalMeshHLSL(key, HLSLBases(key, variant), variant, settings, text);
				programs.push_back({std::string(c.myName) + ", variant " + std::to_string(variant), text.GetText()});
			}
		}
		return programs;
	}

	std::string HLSLJoined(const std::vector<HLSLProgram>& aPrograms)
	{
		std::string all;
		for (const HLSLProgram& program : aPrograms)
			all += "//// " + program.myTitle + "\n" + program.myText + "\n";
		return all;
	}
}

TEST(QR_NormalMeshHLSL, TextsMatchTheGoldenFiles)
{
	for (const HLSLFlavour& flavour : ourHLSLFlavours)
	{
		const std::string path =
			std::string(TVN_SOURCE_DIR) + "/framework/qrender/vshaders/tests/golden/" + flavour.myGolden;
		const std::string text = HLSLJoined(HLSLPrograms(flavour));
		if (std::getenv("TVN_WRITE_GOLDEN"))
		{
			TestTempFolder::Write(path, text);
			continue;
		}
		const std::string golden = TestTempFolder::Read(path);
		size_t line = 1;
		size_t at = 0;
		while (at < text.size() && at < golden.size() && text[at] == golden[at])
			line += text[at++] == '\n';
		EXPECT_EQ(text.size(), at) << flavour.myGolden << " differs from line " << line;
		EXPECT_EQ(golden.size(), at) << flavour.myGolden << " differs from line " << line;
	}
}

TEST(QR_NormalMeshHLSL, EveryTextCompilesThroughTheHLSLFrontEnd)
{
	ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
		<< "glslangValidator is missing: make deps installs glslang-tools";
	TestTempFolder folder;
	struct CompiledFile
	{
		std::string myName;
		const HLSLProgram* myProgram;
		const char* myFlavour;
	};
	std::vector<std::vector<HLSLProgram>> programs;
	for (const HLSLFlavour& flavour : ourHLSLFlavours)
		programs.push_back(HLSLPrograms(flavour));
	std::vector<CompiledFile> files;
	for (size_t f = 0; f < programs.size(); ++f)
		for (const HLSLProgram& program : programs[f])
		{
			files.push_back({"p" + std::to_string(files.size()), &program, ourHLSLFlavours[f].myGolden});
			TestTempFolder::Write(folder.File((files.back().myName + ".hlsl").c_str()), program.myText);
		}
	// A process a file (one run would link the files into one stage), a few
	// at a time; each leaves its messages and its exit status beside it.
	const std::string command = "cd " + folder.Path()
		+ " && ls *.hlsl | xargs -P 4 -I{} sh -c "
		  "'glslangValidator -D -V -S vert -e main -o /dev/null {} > {}.log 2>&1; echo $? > {}.rc'";
	ASSERT_EQ(std::system(command.c_str()), 0);
	for (const CompiledFile& file : files)
	{
		const std::string log = TestTempFolder::Read(folder.File((file.myName + ".hlsl.log").c_str()));
		const std::string rc = TestTempFolder::Read(folder.File((file.myName + ".hlsl.rc").c_str()));
		EXPECT_EQ(rc, "0\n") << file.myFlavour << ": " << file.myProgram->myTitle << "\n"
							   << log << "\n"
							   << file.myProgram->myText;
		EXPECT_EQ(log.find("ERROR"), std::string::npos) << file.myProgram->myTitle << "\n" << log;
	}
}

TEST(QR_NormalMeshHLSL, FlavoursDifferInBindingsAndColourReads)
{
	std::vector<HLSLCase> cases = HLSLCases();
	const QR_VertexShaderKey key = HLSLKey(cases[3]); // packed, skinned, with colour
	QR_ShaderText d3d9;
	QR_ShaderText d3d10;
	QR_VertexShaderSettings settings;
	settings.myDeviceGeneration = 9;
	settings.myRendererType = 1;
	QR_WriteNormalMeshHLSL(key, HLSLBases(key, 1), 1, settings, d3d9);
	settings.myDeviceGeneration = 10;
	settings.myRendererType = 2;
	QR_WriteNormalMeshHLSL(key, HLSLBases(key, 1), 1, settings, d3d10);
	const std::string nine = d3d9.GetText();
	const std::string ten = d3d10.GetText();
	EXPECT_NE(nine.find("// cb0 \n\tfloat4 ourD3D10ClipProjection : register(c0); \n"), std::string::npos);
	EXPECT_EQ(nine.find("cbuffer"), std::string::npos);
	EXPECT_NE(ten.find("cbuffer cb0\n{ \n\tfloat4 ourD3D10ClipProjection : packoffset(c0); \n"), std::string::npos);
	EXPECT_NE(ten.find("\tfloat4 colorReg = vsin.myDiffuse.zyxw; \n"), std::string::npos);
	EXPECT_EQ(nine.find("colorReg"), std::string::npos);
	EXPECT_NE(nine.find("\tvsout.oD0.xyz = r0.xyz * vsin.myDiffuse.xyz; \n"), std::string::npos);
	// Without wind the ambience opens the per-object block at c7.
	EXPECT_NE(nine.find("\tfloat4 myAmbience : register(c7); \n"), std::string::npos);
	EXPECT_EQ(nine.find("myWindConst"), std::string::npos);
}
