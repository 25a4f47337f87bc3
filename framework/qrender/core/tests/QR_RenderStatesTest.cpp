// The render-state block: its defaults, the filters of each filter method,
// and blocks that compare equal byte for byte.
#include "QR_RecordingRender.h"
#include "QR_RenderStates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

TEST(QR_RenderStates, DefaultsWithoutARenderer)
{
	// A renderer left in place by another test would supply its own filter method and mip bias,
	// and the defaults checked below would not hold.
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	const QR_RenderStates states;
	EXPECT_EQ(states.myCullMode, QR_CULL_COUNTER_CLOCKWISE);
	EXPECT_TRUE(states.myDepthTestFlag);
	EXPECT_EQ(states.myDepthFunction, QR_CMP_LESS_EQUAL);
	EXPECT_TRUE(states.myDepthWriteFlag);
	EXPECT_EQ(states.myDepthBias, 0.0f);
	EXPECT_EQ(states.mySlopeScaleDepthBias, 0.0f);
	EXPECT_FALSE(states.myStencilTestFlag);
	EXPECT_FALSE(states.myTwoSidedStencilFlag);
	EXPECT_EQ(states.myColorWriteMask, 7);
	for (s32 address : states.mySamplerAddress)
		EXPECT_EQ(address, 7);
	// Method 5 means linear minification and linear mip filtering, as the filter table further
	// down shows.
	EXPECT_EQ(states.myFilterMethod, 5);
	EXPECT_EQ(states.myMipMapLodBias, 0.0f);
	EXPECT_FALSE(states.myBlendOverrideFlag);
	EXPECT_FALSE(states.mySeparateAlphaBlendFlag);
}

TEST(QR_RenderStates, SamplerDefaultsComeFromTheRendererInUse)
{
	QR_RecordingRender render;
	// Both values differ from the defaults without a renderer, 5 and 0.0, so a block that ignored
	// the renderer would fail the checks.
	render.mySettings.myTextureFilterMethod = 6;
	render.mySettings.myMipMapLodBias = -0.5f;
	QR_Render::ourRenderer = &render;
	const QR_RenderStates states;
	// The pointer is needed only while the block is constructed. It is cleared before the local
	// renderer dies, so that later tests do not find a dangling one.
	QR_Render::ourRenderer = nullptr;
	EXPECT_EQ(states.myFilterMethod, 6);
	EXPECT_EQ(states.myMipMapLodBias, -0.5f);
}

TEST(QR_RenderStates, BlocksBuiltAlikeAreEqualByteForByteWhateverTheMemoryHeld)
{
	// Fields without a default and the padding between fields must not carry
	// what the memory held before: the state caches compare whole blocks.
	alignas(QR_RenderStates) unsigned char first[sizeof(QR_RenderStates)];
	alignas(QR_RenderStates) unsigned char second[sizeof(QR_RenderStates)];
	// Two different patterns, so a byte that construction leaves alone is 0xCD in one block and
	// 0x5A in the other, and the comparison below fails.
	std::memset(first, 0xCD, sizeof(first));
	std::memset(second, 0x5A, sizeof(second));
	// Placement new builds the block inside the prepared bytes, so whatever construction does not
	// write keeps the pattern.
	QR_RenderStates* firstStates = new (first) QR_RenderStates;
	QR_RenderStates* secondStates = new (second) QR_RenderStates;
	EXPECT_EQ(std::memcmp(first, second, sizeof(QR_RenderStates)), 0);
	EXPECT_EQ(firstStates->myStencilFunction, 0);
	EXPECT_EQ(firstStates->mySrcBlend, 0);
	EXPECT_EQ(firstStates->myCCWStencilDepthFail, 0);
	(void)secondStates;
}

TEST(QR_RenderStates, FilterMethodsGiveTheirMinificationAndMipFilters)
{
	// In methods 0 to 5 the odd ones minify linearly and the even ones by point, while each pair
	// steps the mip filter from none to point to linear. Method 7 gives the same two filters as 5,
	// and method 8 the same as 4.
	struct
	{
		s32 myMethod;
		s32 myMinFilter;
		s32 myMipFilter;
	} const cases[] = {
		{0, QR_FILTER_POINT, QR_FILTER_NONE},
		{1, QR_FILTER_LINEAR, QR_FILTER_NONE},
		{2, QR_FILTER_POINT, QR_FILTER_POINT},
		{3, QR_FILTER_LINEAR, QR_FILTER_POINT},
		{4, QR_FILTER_POINT, QR_FILTER_LINEAR},
		{5, QR_FILTER_LINEAR, QR_FILTER_LINEAR},
		{6, QR_FILTER_ANISOTROPIC, QR_FILTER_LINEAR},
		{7, QR_FILTER_LINEAR, QR_FILTER_LINEAR},
		{8, QR_FILTER_POINT, QR_FILTER_LINEAR},
	};
	for (const auto& filterCase : cases)
	{
		// Reset for each case, so a method that wrote nothing could not pass on the results of the
		// one before.
		s32 minFilter = -1;
		s32 mipFilter = -1;
		QR_RenderStates::GetFilters(filterCase.myMethod, minFilter, mipFilter);
		EXPECT_EQ(minFilter, filterCase.myMinFilter) << "method " << filterCase.myMethod;
		EXPECT_EQ(mipFilter, filterCase.myMipFilter) << "method " << filterCase.myMethod;
	}
}

TEST(QR_RenderStates, ScreenSpaceModeAppliesDepthAlwaysWithoutStencilAndColourWrites)
{
	QR_RecordingRender render;
	QR_RecordingVertexShader shader(&render.myLog, "NORMAL_MESH");
	// Init is not run here, so slot 0 is filled by hand. The address only stands for an entry: the
	// log line tells an entry from null and nothing more.
	render.myDefaultShaders[0] = reinterpret_cast<QR_VertexShaderEntry*>(&shader.myEntryReferences);
	EXPECT_TRUE(render.SetScreenSpaceMode(true));
	// Leaving the mode logs the same state line as entering it; the two halves differ only in the
	// Activate line, which has the entry on entering and null on leaving.
	EXPECT_TRUE(render.SetScreenSpaceMode(false));
	const std::vector<std::string> expected = {
		"Activate NORMAL_MESH entry",
		"SetConstants NORMAL_MESH null",
		"SetRenderStates -21 depth=7",
		"Activate NORMAL_MESH null",
		"SetConstants NORMAL_MESH null",
		"SetRenderStates -21 depth=7",
	};
	EXPECT_EQ(render.Calls(), expected);
}
