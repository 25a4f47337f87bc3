// The state cache of renderer type 1: what a block sends to the device the
// first and the second time, the filter and address rules, and the
// constant ranges.
#include "QR_D3D9StateCache.h"

#include "LogCapture.h"
#include "QR_RenderStates.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// A render state and the value the cache should hold for it after the second block.
	struct CacheExpectedState
	{
		u32 myState;
		u32 myValue;
	};
}

// Each case applies a first block and then a second one (with its mask) and
// checks the groups the second one changed and the states it left.
TEST(QR_D3D9StateCache, SecondBlockSendsOnlyWhatDiffers)
{
	struct Case
	{
		const char* myName;
		// Edits a copy of the first block, so what it sets is the only difference between the two.
		// A plain function pointer is enough because the lambdas capture nothing.
		void (*mySecond)(QR_RenderStates&);
		s32 myMask;
		s32 myExpectedGroups;
		// May be empty; then only the returned groups are checked, as for the sampler address.
		std::vector<CacheExpectedState> myExpectedStates;
	};
	const Case cases[] = {
		{"the same block again sends nothing", [](QR_RenderStates&) {}, QR_RENDERSTATES_ALL, 0, {}},
		{"another cull mode sends the cull group only", [](QR_RenderStates& s) { s.myCullMode = QR_CULL_NONE; },
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_CULL, {{QR_D3D9RS_CULLMODE, 1}}},
		{"a group outside the mask is not looked at", [](QR_RenderStates& s) { s.myCullMode = QR_CULL_NONE; },
			QR_RENDERSTATES_DEPTH, 0, {{QR_D3D9RS_CULLMODE, 3}}},
		{"depth test off leaves write and comparison",
			[](QR_RenderStates& s) {
				// Only the enable state is expected to change. The write flag and comparison asked
				// for here have no effect while the test is off, so the cache still holds the
				// first block's 1 and 4.
				s.myDepthTestFlag = false;
				s.myDepthWriteFlag = false;
				s.myDepthFunction = QR_CMP_ALWAYS;
			},
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_DEPTH,
			{{QR_D3D9RS_ZENABLE, 0}, {QR_D3D9RS_ZWRITEENABLE, 1}, {QR_D3D9RS_ZFUNC, 4}}},
		{"blending ONE, ZERO switches blending off",
			[](QR_RenderStates& s) {
				// Source times one plus destination times zero is the source itself, the same
				// picture as without blending, so the enable state alone has to change.
				s.myBlendOverrideFlag = true;
				s.mySrcBlend = QR_BLEND_ONE;
				s.myDestBlend = QR_BLEND_ZERO;
			},
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_BLEND, {{QR_D3D9RS_ALPHABLENDENABLE, 0}}},
		{"blending 5, 6 switches it on with its factors",
			[](QR_RenderStates& s) {
				s.myBlendOverrideFlag = true;
				s.mySrcBlend = QR_BLEND_SRC_ALPHA;
				s.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
			},
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_BLEND,
			{{QR_D3D9RS_ALPHABLENDENABLE, 1}, {QR_D3D9RS_SRCBLEND, 5}, {QR_D3D9RS_DESTBLEND, 6}}},
		{"stencil on, one-sided", [](QR_RenderStates& s) {
				// One-sided stencil leaves the counter-clockwise states unsent; the cache reports
				// such a state as 0xffffffff.
				s.myStencilTestFlag = true;
				s.myStencilFunction = QR_CMP_EQUAL;
				s.myStencilRef = 9;
			},
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_STENCIL,
			{{QR_D3D9RS_STENCILENABLE, 1}, {QR_D3D9RS_STENCILFUNC, 3}, {QR_D3D9RS_STENCILREF, 9},
				{QR_D3D9RS_TWOSIDEDSTENCILMODE, 0}, {QR_D3D9RS_CCW_STENCILFUNC, 0xffffffffu}}},
		{"a new sampler address sends the samplers", [](QR_RenderStates& s) { s.mySamplerAddress[3] = 5; },
			QR_RENDERSTATES_ALL, QR_RENDERSTATES_SAMPLERS, {}},
	};
	for (const Case& c : cases)
	{
		QR_D3D9StateCache cache;
		QR_RenderStates first;
		first.myFilterMethod = 5;
		// A fresh cache must not take the device's states for known, so the first block has to
		// send something. Without this check a cache that never sends would pass the first case.
		EXPECT_NE(cache.ApplyRenderStates(first, QR_RENDERSTATES_ALL, true, true), 0) << c.myName;
		QR_RenderStates second = first;
		c.mySecond(second);
		// The counter runs on over both blocks, so the second one is measured against this
		// snapshot.
		const u32 before = cache.mySendCount;
		EXPECT_EQ(cache.ApplyRenderStates(second, c.myMask, true, true), c.myExpectedGroups) << c.myName;
		// A return of 0 promises that nothing went out, and the counter has to agree with it.
		if (c.myExpectedGroups == 0)
		{
			EXPECT_EQ(cache.mySendCount, before) << c.myName;
		}
		for (const CacheExpectedState& state : c.myExpectedStates)
			EXPECT_EQ(cache.GetRenderState(state.myState), state.myValue) << c.myName << " state " << state.myState;
	}
}

TEST(QR_D3D9StateCache, FilterMethodsAndAddressBitsGiveTheSamplerStates)
{
	struct Case
	{
		s32 myMethod;
		u32 myMin, myMip;
	};
	// Methods 0 to 5 pair up: an even one filters by point and an odd one linearly, while the mip
	// filter goes from none (0, 1) over point (2, 3) to linear (4, 5). Method 6 keeps the linear
	// mip filter and makes the minification anisotropic.
	const Case cases[] = {{0, QR_D3D9TEXF_POINT, QR_D3D9TEXF_NONE}, {1, QR_D3D9TEXF_LINEAR, QR_D3D9TEXF_NONE},
		{2, QR_D3D9TEXF_POINT, QR_D3D9TEXF_POINT}, {3, QR_D3D9TEXF_LINEAR, QR_D3D9TEXF_POINT},
		{4, QR_D3D9TEXF_POINT, QR_D3D9TEXF_LINEAR}, {5, QR_D3D9TEXF_LINEAR, QR_D3D9TEXF_LINEAR},
		{6, QR_D3D9TEXF_ANISOTROPIC, QR_D3D9TEXF_LINEAR}};
	for (const Case& c : cases)
	{
		QR_D3D9StateCache cache;
		QR_RenderStates states;
		states.myFilterMethod = c.myMethod;
		// 5 is binary 101: the set bits 0 and 2 give wrapping in U and W, the clear bit 1 gives
		// clamping in V.
		states.mySamplerAddress[2] = 5;
		cache.ApplyRenderStates(states, QR_RENDERSTATES_SAMPLERS, false, false);
		// The filter method is one value for the whole block, so it is read back at sampler 0 and
		// at sampler 7; the address bits belong to a single sampler, here 2.
		EXPECT_EQ(cache.GetSamplerState(0, QR_D3D9SAMP_MINFILTER), c.myMin) << c.myMethod;
		EXPECT_EQ(cache.GetSamplerState(7, QR_D3D9SAMP_MIPFILTER), c.myMip) << c.myMethod;
		EXPECT_EQ(cache.GetSamplerState(2, QR_D3D9SAMP_ADDRESSU), u32(QR_D3D9TADDRESS_WRAP));
		EXPECT_EQ(cache.GetSamplerState(2, QR_D3D9SAMP_ADDRESSV), u32(QR_D3D9TADDRESS_CLAMP));
		EXPECT_EQ(cache.GetSamplerState(2, QR_D3D9SAMP_ADDRESSW), u32(QR_D3D9TADDRESS_WRAP));
		EXPECT_EQ(cache.GetSamplerState(2, QR_D3D9SAMP_MIPMAPLODBIAS), 0xffffffffu); // no mip bias on this device
	}
}

TEST(QR_D3D9StateCache, ConstantRunsAreSentFromTheFirstChangedRegisterWithinTheRegisterCount)
{
	// Registers 10-13 where only 12 changed: 12 and 13 are sent.
	f32 cached[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
	// Four floats make a register, so run[11] is the last component of the register at index 2.
	// The result counts from the start of the run: 2 means register 12, with 4 - 2 = 2 registers
	// to send. When nothing differs it is the run's length, 4, which leaves none.
	f32 run[16] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 9, 4, 4, 4, 4};
	EXPECT_EQ(QR_D3D9StateCache::FindFirstChangedRegister(cached, run, 4), 2);
	run[11] = 3;
	EXPECT_EQ(QR_D3D9StateCache::FindFirstChangedRegister(cached, run, 4), 4);

	struct Case
	{
		s32 myFirst, myCount, myLimit;
		bool myExpected;
	};
	// A range may end exactly at the limit: 90 + 6 = 96 passes, 90 + 7 = 97 does not. A negative
	// start or count is refused although its sum stays below the limit.
	const Case cases[] = {{0, 16, 16, true}, {15, 2, 16, false}, {90, 6, 96, true}, {90, 7, 96, false},
		{250, 6, 256, true}, {255, 2, 256, false}, {-1, 1, 256, false}, {0, -1, 256, false}};
	for (const Case& c : cases)
	{
		// A new capture for each case, so that the count below sees the log lines of this one
		// check only: one for a refusal, none for an accepted range.
		LogCapture capture;
		EXPECT_EQ(QR_D3D9StateCache::CheckRegisterRange(c.myFirst, c.myCount, c.myLimit, "Vertex-shader"), c.myExpected)
			<< c.myFirst << " + " << c.myCount << " of " << c.myLimit;
		EXPECT_EQ(capture.CountContaining("exceed the"), c.myExpected ? 0 : 1) << c.myFirst << " + " << c.myCount;
	}
}
