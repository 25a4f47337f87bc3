// QR_D3D9StateCache: the type-1 renderer's rule that a state the device
// already has is not sent again. Render states and sampler states are kept
// by their Direct3D 9 numbers; every value is 0xFFFFFFFF after Reset, which
// matches no real value, so the first set of each state is sent.
//
// ApplyRenderStates turns a QR_RenderStates block into those states (the
// group rules below) and answers the groups of which at least one state
// changed: QR_RenderD3D9 hands only those groups to the GL back end.
//
// Shader constants are not copied here: the registers they are compared
// with are the ones the back end will upload (its register file), so a
// register written by any other path is never taken for unchanged.
//
// Threads: none of its own; callers hold the device lock.
#pragma once

#include "QC_Types.h"

struct QR_RenderStates;

// Direct3D 9 render-state numbers used by the group rules.
enum QR_D3D9RenderState : u32
{
	QR_D3D9RS_ZENABLE = 7,
	QR_D3D9RS_ZWRITEENABLE = 14,
	QR_D3D9RS_SRCBLEND = 19,
	QR_D3D9RS_DESTBLEND = 20,
	QR_D3D9RS_CULLMODE = 22,
	QR_D3D9RS_ZFUNC = 23,
	QR_D3D9RS_ALPHAREF = 24,
	QR_D3D9RS_ALPHABLENDENABLE = 27,
	QR_D3D9RS_STENCILENABLE = 52,
	QR_D3D9RS_STENCILFAIL = 53,
	QR_D3D9RS_STENCILZFAIL = 54,
	QR_D3D9RS_STENCILPASS = 55,
	QR_D3D9RS_STENCILFUNC = 56,
	QR_D3D9RS_STENCILREF = 57,
	QR_D3D9RS_STENCILMASK = 58,
	QR_D3D9RS_STENCILWRITEMASK = 59,
	QR_D3D9RS_COLORWRITEENABLE = 168,
	QR_D3D9RS_SLOPESCALEDEPTHBIAS = 175,
	QR_D3D9RS_TWOSIDEDSTENCILMODE = 185,
	QR_D3D9RS_CCW_STENCILFAIL = 186,
	QR_D3D9RS_CCW_STENCILZFAIL = 187,
	QR_D3D9RS_CCW_STENCILPASS = 188,
	QR_D3D9RS_CCW_STENCILFUNC = 189,
	QR_D3D9RS_DEPTHBIAS = 195,
};

// Direct3D 9 sampler-state numbers and values.
enum QR_D3D9SamplerState : u32
{
	QR_D3D9SAMP_ADDRESSU = 1,
	QR_D3D9SAMP_ADDRESSV = 2,
	QR_D3D9SAMP_ADDRESSW = 3,
	QR_D3D9SAMP_MAGFILTER = 5,
	QR_D3D9SAMP_MINFILTER = 6,
	QR_D3D9SAMP_MIPFILTER = 7,
	QR_D3D9SAMP_MIPMAPLODBIAS = 8,

	QR_D3D9TADDRESS_WRAP = 1,
	QR_D3D9TADDRESS_CLAMP = 3,
	QR_D3D9TEXF_NONE = 0,
	QR_D3D9TEXF_POINT = 1,
	QR_D3D9TEXF_LINEAR = 2,
	QR_D3D9TEXF_ANISOTROPIC = 3,
};

class QR_D3D9StateCache
{
public:
	enum : s32
	{
		RENDER_STATE_COUNT = 210,
		SAMPLER_COUNT = 8,
		SAMPLER_STATE_COUNT = 14,
	};

	QR_D3D9StateCache() { Reset(); }

	// Forgets everything: the next set of each state is sent.
	void Reset();

	// True when the value differs from the cached one (it is then stored and
	// counted in mySendCount); false when it would be a redundant send.
	bool SetRenderState(u32 aState, u32 aValue);
	bool SetSamplerState(u32 aSampler, u32 aType, u32 aValue);
	u32 GetRenderState(u32 aState) const { return myRenderStates[aState]; }
	u32 GetSamplerState(u32 aSampler, u32 aType) const { return mySamplerStates[aSampler][aType]; }

	// The groups of aMask (QR_RENDERSTATES_*) applied to the cache:
	// cull mode; depth (test, write and comparison only while the test is
	// on, the two biases when aDepthBiasFlag); stencil (the counter-clockwise
	// states only with two-sided stencil); colour write mask; samplers 0-7
	// (filters from the filter method, wrap or clamp from each stage's
	// address bits, the mip bias when aMipBiasFlag); blending on in the
	// block (the pair ONE, ZERO switches it off, any other pair on with its
	// factors). Answers the groups that changed a state.
	s32 ApplyRenderStates(const QR_RenderStates& aStates, s32 aMask, bool aDepthBiasFlag, bool aMipBiasFlag);

	// The minifying and mip filters of a filter method (0-6).
	static void GetFilters(s32 aMethod, u32& aMinFilterOut, u32& aMipFilterOut);

	// Whether registers aFirst .. aFirst + aCount - 1 lie within aLimit
	// registers; a range outside is logged and refused.
	static bool CheckRegisterRange(s32 aFirst, s32 aCount, s32 aLimit, const char* aKind);
	// The index within the run of the first register whose four values
	// differ from the cached ones; aCount when the whole run is unchanged.
	// From that register on the run is sent, equal or not.
	static s32 FindFirstChangedRegister(const f32 (*aCached)[4], const f32* aValues, s32 aCount);

	u32 mySendCount = 0; // states that passed the cache since construction

private:
	u32 myRenderStates[RENDER_STATE_COUNT];
	u32 mySamplerStates[SAMPLER_COUNT][SAMPLER_STATE_COUNT];
};
