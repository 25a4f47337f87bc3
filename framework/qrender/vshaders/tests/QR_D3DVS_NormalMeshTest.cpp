// The normal-mesh shader: key preparation, the compiled-program cache,
// register bases and bone limits, on a recording back end.
#include "QR_D3DVS_NormalMesh.h"
#include "QR_RecordingNormalMesh.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace
{
	// Tests start from this rigid key and change single fields, so a different result comes from
	// the changed field. Output code 2 is oT0, matching the one texture source.
	QR_VertexShaderKey QR_LitKey()
	{
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = 0x1 | 0x8 | 0x40;
		key.myDiffuseMode = 1;
		key.myTexSourceCount = 1;
		key.myOutputCodes[2] = QR_VSOUT_UV0;
		key.myFlags = QR_VSKEY_PACKED_ALLOWED;
		return key;
	}
}

TEST(QR_D3DVS_NormalMesh, EqualKeysShareOneEntryUntilTheLastRelease)
{
	QR_RecordingNormalMesh shader;
	QR_VertexShaderKey key = QR_LitKey();
	QR_VertexShaderEntry* first = shader.GetCompiledShader(key);
	QR_VertexShaderEntry* second = shader.GetCompiledShader(key);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first, second);
	// Each successful GetCompiledShader call adds one reference and needs its own release.
	EXPECT_EQ(first->myRefCount, 2);
	EXPECT_EQ(first->myIndex, 0);

	key.myFogFlag = 1;
	QR_VertexShaderEntry* other = shader.GetCompiledShader(key);
	ASSERT_NE(other, first);
	EXPECT_EQ(other->myIndex, 1);
	// Serials grow with each new entry, whereas an index is handed out again once its entry is
	// gone.
	EXPECT_GT(other->mySerial, first->mySerial);

	shader.Activate(first);
	// The count goes from 2 to 1, so the entry stays in the cache and remains current.
	shader.ReleaseCompiledShader(first);
	EXPECT_EQ(shader.GetEntries().size(), 2u);
	EXPECT_EQ(shader.myCurrentEntry, first);
	// The count reaches 0 and the entry is removed. The current pointer must be cleared with it,
	// or it would point at a released entry; first must not be used from here on.
	shader.ReleaseCompiledShader(first);
	EXPECT_EQ(shader.GetEntries().size(), 1u);
	EXPECT_EQ(shader.myCurrentEntry, nullptr);

	// The freed index 0 is taken again.
	key.myFogFlag = 0;
	// The extra flag makes this a key not seen before, so a new entry is created while the fog
	// entry still holds index 1.
	key.myFlags |= QR_VSKEY_NORMALIZENORMALS;
	QR_VertexShaderEntry* reused = shader.GetCompiledShader(key);
	EXPECT_EQ(reused->myIndex, 0);
	shader.ReleaseCompiledShader(reused);
	shader.ReleaseCompiledShader(other);
	EXPECT_TRUE(shader.GetEntries().empty());
}

TEST(QR_D3DVS_NormalMesh, AFailedCompileCachesNothing)
{
	QR_RecordingNormalMesh shader;
	shader.myFailFlag = true;
	EXPECT_EQ(shader.GetCompiledShader(QR_LitKey()), nullptr);
	EXPECT_TRUE(shader.GetEntries().empty());
	shader.myFailFlag = false;
	QR_VertexShaderEntry* entry = shader.GetCompiledShader(QR_LitKey());
	ASSERT_NE(entry, nullptr);
	// A count of 1 shows that the failed attempt left no reference behind for the same key.
	EXPECT_EQ(entry->myRefCount, 1);
	shader.ReleaseCompiledShader(entry);
}

TEST(QR_D3DVS_NormalMesh, KeysOfOneHashGetTheirOwnEntries)
{
	// Two keys that differ and hash alike, found among keys that differ in
	// one word.
	QR_RecordingNormalMesh shader;
	std::unordered_map<u32, u32> seen;
	QR_VertexShaderKey first = QR_LitKey();
	QR_VertexShaderKey second = QR_LitKey();
	bool foundFlag = false;
	// With an evenly spread 32-bit hash, an even chance of a pair comes after about 77,000 values,
	// and a million values give over a hundred pairs, so the limit leaves ample room.
	for (u32 value = 0; value < 1000000 && !foundFlag; ++value)
	{
		QR_VertexShaderKey key = QR_LitKey();
		// Word 7 lies beyond the single source in use, yet it still counts towards the hash and
		// towards key equality.
		key.myTexSources[7] = value;
		// On a duplicate hash emplace keeps the old element, so place->second is the earlier value
		// that hashed the same.
		auto [place, newFlag] = seen.emplace(shader.HashKey(key), value);
		if (!newFlag)
		{
			first.myTexSources[7] = place->second;
			second.myTexSources[7] = value;
			foundFlag = true;
		}
	}
	// Without a pair both keys would still be equal and would rightly share one entry, so the
	// checks below would mean nothing.
	ASSERT_TRUE(foundFlag);
	ASSERT_EQ(shader.HashKey(first), shader.HashKey(second));

	QR_VertexShaderEntry* firstEntry = shader.GetCompiledShader(first);
	QR_VertexShaderEntry* secondEntry = shader.GetCompiledShader(second);
	ASSERT_NE(firstEntry, nullptr);
	ASSERT_NE(secondEntry, nullptr);
	EXPECT_NE(firstEntry, secondEntry);
	// The second entry must hold its own key, which shows that the lookup compares whole keys and
	// not just hashes.
	EXPECT_EQ(secondEntry->myData->myKey.myTexSources[7], second.myTexSources[7]);
	shader.ReleaseCompiledShader(firstEntry);
	shader.ReleaseCompiledShader(secondEntry);
}

TEST(QR_D3DVS_NormalMesh, PrepareKeyFillsSourcesFromTheOutputCodes)
{
	struct
	{
		u8 myCodes[10];
		// The count is raised to cover the last output filled: a code at index 4 is oT2, so 1
		// becomes 3. It is not lowered, as the last case keeps its 4.
		u32 myCountBefore;
		u32 myWordBefore0; // the word at oT0 before
		u32 myDiffuse;
		u32 mySpecular;
		u32 myCount;
		u32 myWords[3];
	} const cases[] = {
		// texProjectionWDiv on oT0: projected bit.
		{{0, 0, QR_VSOUT_TEXPROJECTIONWDIV}, 0, 0, 1, 2, 1, {0x1000c | 0x40000, 0, 0}},
		// noLightCalc clears the light modes; uv0 keeps bit 16 of the old word.
		{{QR_VSOUT_NOLIGHTCALC, QR_VSOUT_NOLIGHTCALC, QR_VSOUT_UV0, QR_VSOUT_UV1}, 0, 0x10005, 0, 0, 2, {0x10000, 1, 0}},
		{{0, 0, 0, 0, QR_VSOUT_SCREENSPACEUV01}, 1, 0, 1, 2, 3, {0, 0, 0x5000b}},
		{{0, 0, QR_VSOUT_WSREFLECTIONVECTOR, QR_VSOUT_TEXPROJECTION}, 0, 0, 1, 2, 2, {0x1000d, 0x1000c, 0}},
		{{0, 0, QR_VSOUT_WORLDPOSUV01, QR_VSOUT_DISTANCEFADE, QR_VSOUT_BONECOLOR}, 0, 0, 1, 2, 3, {0x10015, 0x10018, 0x17}},
		// Other codes leave the words and the count alone.
		{{0, 0, QR_VSOUT_LIGHTRGB}, 4, 0x7, 1, 2, 4, {0x7, 0, 0}},
	};
	QR_RecordingNormalMesh shader;
	for (const auto& testCase : cases)
	{
		QR_VertexShaderKey key;
		// Both modes start non-zero and different, so a cleared mode and a mix-up of the two would
		// each show.
		key.myDiffuseMode = key.myDiffuseExtra = 1;
		key.mySpecularMode = key.mySpecularExtra = 2;
		key.myTexSourceCount = testCase.myCountBefore;
		key.myTexSources[0] = testCase.myWordBefore0;
		shader.PrepareKey(testCase.myCodes, key);
		EXPECT_EQ(key.myDiffuseMode, testCase.myDiffuse);
		EXPECT_EQ(key.myDiffuseExtra, testCase.myDiffuse);
		EXPECT_EQ(key.mySpecularMode, testCase.mySpecular);
		EXPECT_EQ(key.mySpecularExtra, testCase.mySpecular);
		EXPECT_EQ(key.myTexSourceCount, testCase.myCount);
		for (s32 n = 0; n < 3; ++n)
			EXPECT_EQ(key.myTexSources[n], testCase.myWords[n]) << n;
	}
}

TEST(QR_D3DVS_NormalMesh, NoLightCalcCompilesOnlyVariantZero)
{
	QR_RecordingNormalMesh shader;
	QR_VertexShaderKey key = QR_LitKey();
	// One noLightCalc code in the first colour is enough here. The codes not listed are zero.
	const u8 codes[10] = {QR_VSOUT_NOLIGHTCALC, 0, QR_VSOUT_UV0};
	shader.PrepareKey(codes, key);
	QR_VertexShaderEntry* entry = shader.GetCompiledShader(key);
	ASSERT_NE(entry, nullptr);
	EXPECT_TRUE(entry->myData->HasVariant(0));
	// 1 and 5 are lit variants, which the cleared light modes rule out; -1 and -2 need special
	// flags this key lacks.
	for (s32 variant : {1, 5, -1, -2})
		EXPECT_FALSE(entry->myData->HasVariant(variant)) << variant;
	shader.ReleaseCompiledShader(entry);
}

TEST(QR_D3DVS_NormalMesh, MaxBonesFollowTheRegisterBudget)
{
	// The settings are restored by hand on the last line, so the checks in between use EXPECT; a
	// failing ASSERT would return before the restore.
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	QR_RecordingNormalMesh shader;
	QR_VertexShaderSettings::ourSettings.myVersion = QR_VertexShaderSettings::VERSION_1_1;
	EXPECT_EQ(shader.GetMaxBones(nullptr), 25);
	QR_VertexShaderSettings::ourSettings.myVersion = QR_VertexShaderSettings::VERSION_2_0;
	EXPECT_EQ(shader.GetMaxBones(nullptr), 75);

	struct
	{
		u32 myDiffuse;
		u32 mySpecular;
		u32 myFlags;
		u32 mySource0; // one source word
		bool myBoneColorFlag;
		// The budget per key is 96 registers, even though version 2.0 is set at this point. Wind
		// takes 3 and source 0x1000c takes 3, so the fourth case leaves 76, and 76 / 3 rounds down
		// to 25 bones. Bone colour raises the cost per bone from 3 registers to 4, so the last
		// case gives 86 / 4 = 21.
		s32 myBones;
	} const cases[] = {
		{0, 0, 0, 0, false, (96 - 8) / 3},
		{1, 0, 0, 0, false, (96 - 12) / 3},
		{1, 1, 0, 0, false, (96 - 14) / 3},
		{1, 1, QR_VSKEY_WIND, 0x1000c, false, (96 - 3 - 14 - 3) / 3},
		{0, 0, 0, 0x10000, true, (96 - 8 - 2) / 4},
	};
	for (const auto& testCase : cases)
	{
		QR_VertexShaderKey key;
		key.myDiffuseMode = testCase.myDiffuse;
		key.mySpecularMode = testCase.mySpecular;
		key.myFlags = testCase.myFlags;
		key.myTexSourceCount = 1;
		key.myTexSources[0] = testCase.mySource0;
		key.myOutputCodes[3] = testCase.myBoneColorFlag ? u32(QR_VSOUT_BONECOLOR) : 0u;
		EXPECT_EQ(QR_D3DVS_NormalMesh::GetMaxBonesForKey(key), testCase.myBones);
	}
	QR_VertexShaderSettings::ourSettings = saved;
}

TEST(QR_D3DVS_NormalMesh, RegisterBasesOfEachVariant)
{
	struct
	{
		u32 mySpecular;
		u32 myFlags;
		s32 myVariant;
		s32 myLight;
		s32 myTexture;
		// The blocks follow one another as wind, light, texture, bones. With wind, specular and
		// variant 5, wind fills c7 to c9, light c10 to c16 and the texture matrix c17 to c19, so
		// bones start at c20. Variant -1 reserves neither light nor texture registers, so all
		// three bases are 10.
		s32 myBone;
	} const cases[] = {
		{0, 0, 0, 7, 8, 11},
		{0, 0, 2, 7, 10, 13},
		{1, 0, 1, 7, 11, 14},
		{0, 0, 4, 7, 12, 15},
		{1, QR_VSKEY_WIND, 5, 10, 17, 20},
		{0, QR_VSKEY_WIND, -1, 10, 10, 10},
		{0, 0, -2, 7, 7, 10},
	};
	for (const auto& testCase : cases)
	{
		QR_RecordingCompiledData data(false);
		QR_VertexShaderKey key = QR_LitKey();
		key.mySpecularMode = testCase.mySpecular;
		// This replaces the flags from QR_LitKey, so packed positions are not allowed in these
		// keys.
		key.myFlags = testCase.myFlags;
		key.myTexSources[0] = 0x1000c; // three registers
		data.SetKey(key);
		QR_ShaderRegisterBases bases = data.ComputeRegisterBases(testCase.myVariant);
		SCOPED_TRACE(testCase.myVariant);
		// The wind base is 7 whether or not the key has wind; only the light base moves from 7 to
		// 10.
		EXPECT_EQ(bases.myWindBase, 7);
		EXPECT_EQ(bases.myLightBase, testCase.myLight);
		EXPECT_EQ(bases.myTextureBase, testCase.myTexture);
		EXPECT_EQ(bases.myBoneBase, testCase.myBone);
	}
}
