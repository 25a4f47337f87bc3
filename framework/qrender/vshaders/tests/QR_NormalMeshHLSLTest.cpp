// The normal-mesh HLSL program over a table of keys: golden text, and every
// text of both flavours compiles through glslang's HLSL front end.
//
// Re-record the golden files (read them before committing):
//   TVN_WRITE_GOLDEN=1 build/framework/qrender/qrender_tests --gtest_filter='QR_NormalMeshHLSL.*'
#include "QR_D3DVS_NormalMesh.h"
#include "QR_NormalMeshHLSL.h"
#include "QR_VertexFormat.h"

#include "QR_HLSLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The bits from 6 up count the texture coordinate sets, so 1u << 6 asks for one set and 2u <<
	// 6 in the formats below for two.
	constexpr u32 ourHLSLPositionNormalUV = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | (1u << 6);
	// 0x2 asks for a single blend weight. With the indices beside it, this is the format the table
	// pairs with the nonzero compression modes.
	constexpr u32 ourHLSLSkinned = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL
		| QR_VERTEXFLAG_COLOR | (2u << 6);
	constexpr u32 ourHLSLFourSets = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR
		| QR_VERTEXFLAG_COLOR3 | QR_VERTEXFLAG_UV4 | (2u << 6);

	// One row of the key table. HLSLKey copies the fields into a shader key, and myName becomes
	// the start of the program title that failures and joined texts refer to.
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
		// A flat list read two at a time: {3, QR_VSOUT_BONECOLOR} stores that code in
		// myOutputCodes[3]. An empty list leaves the output codes at the key's defaults.
		std::vector<u32> myOutputs; // register, code pairs
	};

	// Row order matters twice: programs are written in this order, and
	// FlavoursDifferInBindingsAndColourReads picks its key as cases[3]. A row inserted before
	// "packed skinned colour" would make that test read another key.
	std::vector<HLSLCase> HLSLCases()
	{
		constexpr u32 packed = QR_VSKEY_PACKED_ALLOWED;
		constexpr u32 bit16 = QR_VSSRC_CONSTANTS;
		// Places the value 1 in the input field of a source word, so 16 | set1 is source 16
		// reading input 1.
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

	// Fills a one-stream key from a table row. Fields not assigned here keep what the key's own
	// construction gave them. The lists are copied without a range check, so a row must fit the
	// key's source and output arrays.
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
		// Testing i + 1 instead of comparing with size() - 1 keeps an empty list out of the loop,
		// since the unsigned subtraction would wrap. It also drops a last register that has no
		// code.
		for (size_t i = 0; i + 1 < aCase.myOutputs.size(); i += 2)
			key.myOutputCodes[aCase.myOutputs[i]] = aCase.myOutputs[i + 1];
		return key;
	}

	// A compiled record without a device: its own bases for each variant.
	class QR_HLSLCompiledData : public QR_D3DVS_CompiledVertexShaderData
	{
	public:
		// The three overrides only make the class concrete. The tests never build variants through
		// it; they call ComputeRegisterBases directly.
		bool CreateVertexShader(s32) override { return true; }
		void Unload() override {}
		bool CreateVariants() override { return true; }
	};

	// Builds a fresh record on each call, so the bases of one variant cannot depend on a variant
	// computed before it. The key has to be set first because the bases are worked out from it.
	QR_ShaderRegisterBases HLSLBases(const QR_VertexShaderKey& aKey, s32 aVariant)
	{
		QR_HLSLCompiledData data;
		data.SetKey(aKey);
		return data.ComputeRegisterBases(aVariant);
	}

	// Lists the variants to write for a key, in the order their texts appear. An unlit key without
	// special flags gives just 0, while the "specials" row, with diffuse mode 1 and both flags,
	// gives 0 to 5, then -1 and -2.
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
	// Generation and renderer type change together: 9 goes with 1 and 10 with 2.
	// FlavoursDifferInBindingsAndColourReads sets the same pairs by hand.
	const HLSLFlavour ourHLSLFlavours[] = {
		{"NormalMeshHLSL_D3D9.txt", 9, 1},
		{"NormalMeshHLSL_D3D10.txt", 10, 2},
	};

	// Writes each variant of each table row for one flavour. The settings are a local object
	// handed to the writer, so the shared ourSettings is not touched and needs no restoring.
	std::vector<QR_HLSLTestProgram> HLSLPrograms(const HLSLFlavour& aFlavour)
	{
		QR_VertexShaderSettings settings;
		settings.myDeviceGeneration = aFlavour.myGeneration;
		settings.myRendererType = aFlavour.myRendererType;
		settings.myConstantRegisters = 256;
		std::vector<QR_HLSLTestProgram> programs;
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
}

TEST(QR_NormalMeshHLSL, TextsMatchTheGoldenFiles)
{
	for (const HLSLFlavour& flavour : ourHLSLFlavours)
		QR_ExpectGoldenHLSL(flavour.myGolden, QR_JoinHLSLPrograms(HLSLPrograms(flavour)));
}

// Puts both flavours into one list for a single compile call. The golden file name is added to
// each title because the two flavours otherwise produce identical titles.
TEST(QR_NormalMeshHLSL, EveryTextCompilesThroughTheHLSLFrontEnd)
{
	std::vector<QR_HLSLTestProgram> programs;
	for (const HLSLFlavour& flavour : ourHLSLFlavours)
		for (const QR_HLSLTestProgram& program : HLSLPrograms(flavour))
			programs.push_back({std::string(flavour.myGolden) + ": " + program.myTitle, program.myText});
	QR_ExpectHLSLCompiles(programs);
}

// Writes the same key and variant twice, changing just the generation and renderer type, so a
// difference between the texts comes from those two settings. The expected strings include the
// blank before each line end.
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
	// Direct3D 10 vertex layouts declare the colour as R8G8B8A8, so the shader swaps the first and
	// third components itself. The Direct3D 9 colour type already delivers them in order, and its
	// text reads myDiffuse directly.
	EXPECT_NE(ten.find("\tfloat4 colorReg = vsin.myDiffuse.zyxw; \n"), std::string::npos);
	EXPECT_EQ(nine.find("colorReg"), std::string::npos);
	EXPECT_NE(nine.find("\tvsout.oD0.xyz = r0.xyz * vsin.myDiffuse.xyz; \n"), std::string::npos);
	// Without wind the ambience opens the per-object block at c7.
	EXPECT_NE(nine.find("\tfloat4 myAmbience : register(c7); \n"), std::string::npos);
	EXPECT_EQ(nine.find("myWindConst"), std::string::npos);
}

// No two constants of a program share a register, in either flavour: a GLSL
// uniform block refuses overlapping members, and an upload can fill a
// register for one reader only. A member's registers: its column count
// (float4xK, float3x3), or its element count for an array of float4.
TEST(QR_NormalMeshHLSL, DeclaredConstantsNeverShareARegister)
{
	for (const HLSLFlavour& flavour : ourHLSLFlavours)
		for (const QR_HLSLTestProgram& program : HLSLPrograms(flavour))
		{
			// One slot per register, holding the name of the constant that claimed it. It starts
			// empty for each program, since separate programs may reuse registers.
			std::vector<std::string> owners(512);
			size_t at = 0;
			// Searching for "(c" finds both register(c7) and packoffset(c7), so one scan serves
			// both flavours.
			while ((at = program.myText.find("(c", at)) != std::string::npos)
			{
				// When the match is on the first line, rfind returns npos and adding 1 wraps to 0,
				// which is the start of the text.
				const size_t lineStart = program.myText.rfind('\n', at) + 1;
				const std::string line = program.myText.substr(lineStart, program.myText.find('\n', at) - lineStart);
				const s32 first = std::atoi(program.myText.c_str() + at + 2);
				// Steps past the match before the continue below can run; otherwise the search
				// would find the same place forever.
				at += 2;
				char type[32] = {};
				char name[96] = {};
				// Takes the first word as the type and the next, up to a blank or colon, as the
				// name. An array keeps its bracket in the name, which the count below relies on.
				if (std::sscanf(line.c_str(), " %31s %95[^ :]", type, name) != 2)
					continue;
				s32 count = 1;
				// float4x3 has eight characters with 'x' at index 6, so its last digit gives 3
				// registers. A plain float4 is shorter and keeps 1.
				if (std::strlen(type) == 8 && type[6] == 'x')
					count = type[7] - '0';
				if (const char* bracket = std::strchr(name, '['))
					count = std::atoi(bracket + 1);
				for (s32 r = first; r < first + count && r < s32(owners.size()); ++r)
				{
					EXPECT_TRUE(owners[size_t(r)].empty()) << flavour.myGolden << ": " << program.myTitle << ": c" << r
														   << " of " << name << " is " << owners[size_t(r)] << "'s";
					// The later constant takes over the register even after a clash, so a third
					// claimant is reported against the second.
					owners[size_t(r)] = name;
				}
			}
		}
}
