/*
 * Filters out device states that already hold the requested value. ApplyRenderStates translates a
 * block of settings into numbered states, passes each through SetRenderState or SetSamplerState,
 * and gathers the groups where something differed. The cache knows only what went through it, so
 * Reset has to follow any change made to the device by another path. The two register helpers keep
 * no state and work on the arrays their caller passes.
 */
#include "QR_D3D9StateCache.h"

#include "QC_Debug.h"
#include "QR_RenderStates.h"

#include <cstring>

namespace
{
	u32 D3D9FloatBits(f32 aValue)
	{
		// Float states are cached as raw bits, 1.0 as 0x3F800000, so 0.0 and -0.0 count as
		// different values.
		u32 bits;
		std::memcpy(&bits, &aValue, 4);
		return bits;
	}
}

void QR_D3D9StateCache::Reset()
{
	// Filling every byte with 0xff makes each u32 entry 0xFFFFFFFF. mySendCount is left running.
	std::memset(myRenderStates, 0xff, sizeof(myRenderStates));
	std::memset(mySamplerStates, 0xff, sizeof(mySamplerStates));
}

bool QR_D3D9StateCache::SetRenderState(u32 aState, u32 aValue)
{
	// The range test must come first, as it guards the array read. An out-of-range state answers
	// false, just like an unchanged one.
	if (aState >= RENDER_STATE_COUNT || myRenderStates[aState] == aValue)
		return false;
	myRenderStates[aState] = aValue;
	++mySendCount;
	return true;
}

bool QR_D3D9StateCache::SetSamplerState(u32 aSampler, u32 aType, u32 aValue)
{
	if (aSampler >= SAMPLER_COUNT || aType >= SAMPLER_STATE_COUNT || mySamplerStates[aSampler][aType] == aValue)
		return false;
	mySamplerStates[aSampler][aType] = aValue;
	++mySendCount;
	return true;
}

void QR_D3D9StateCache::GetFilters(s32 aMethod, u32& aMinFilterOut, u32& aMipFilterOut)
{
	if (aMethod == 6)
	{
		aMinFilterOut = QR_D3D9TEXF_ANISOTROPIC;
		aMipFilterOut = QR_D3D9TEXF_LINEAR;
		return;
	}
	// Below 6, odd methods minify linearly and even ones by point, while each pair shares a mip
	// filter: 0 and 1 none, 2 and 3 point, 4 and 5 linear. Method 3 is thus linear with point
	// mips.
	aMinFilterOut = (aMethod & 1) ? QR_D3D9TEXF_LINEAR : QR_D3D9TEXF_POINT;
	aMipFilterOut = aMethod < 2 ? QR_D3D9TEXF_NONE : aMethod < 4 ? QR_D3D9TEXF_POINT : QR_D3D9TEXF_LINEAR;
}

s32 QR_D3D9StateCache::ApplyRenderStates(const QR_RenderStates& aStates, s32 aMask, bool aDepthBiasFlag,
	bool aMipBiasFlag)
{
	s32 changed = 0;
	// Marks the group only when the cache took a new value, so a group whose states all match
	// stays out of the result.
	auto set = [&](s32 aGroup, u32 aState, u32 aValue) {
		if (SetRenderState(aState, aValue))
			changed |= aGroup;
	};
	// Direct3D 9 numbers its cull modes, comparison functions and stencil operations from 1, hence
	// the + 1 here and below.
	if (aMask & QR_RENDERSTATES_CULL)
		set(QR_RENDERSTATES_CULL, QR_D3D9RS_CULLMODE, u32(aStates.myCullMode + 1));
	if (aMask & QR_RENDERSTATES_DEPTH)
	{
		const s32 group = QR_RENDERSTATES_DEPTH;
		set(group, QR_D3D9RS_ZENABLE, aStates.myDepthTestFlag ? 1 : 0);
		// While the test is off, the cached write flag and comparison keep their last values and
		// are compared again when it is next switched on.
		if (aStates.myDepthTestFlag)
		{
			set(group, QR_D3D9RS_ZWRITEENABLE, aStates.myDepthWriteFlag ? 1 : 0);
			set(group, QR_D3D9RS_ZFUNC, u32(aStates.myDepthFunction + 1));
		}
		if (aDepthBiasFlag)
		{
			set(group, QR_D3D9RS_DEPTHBIAS, D3D9FloatBits(aStates.myDepthBias));
			set(group, QR_D3D9RS_SLOPESCALEDEPTHBIAS, D3D9FloatBits(aStates.mySlopeScaleDepthBias));
		}
	}
	if (aMask & QR_RENDERSTATES_STENCIL)
	{
		const s32 group = QR_RENDERSTATES_STENCIL;
		set(group, QR_D3D9RS_STENCILENABLE, aStates.myStencilTestFlag ? 1 : 0);
		if (aStates.myStencilTestFlag)
		{
			set(group, QR_D3D9RS_STENCILFUNC, u32(aStates.myStencilFunction + 1));
			set(group, QR_D3D9RS_STENCILREF, u32(aStates.myStencilRef));
			set(group, QR_D3D9RS_STENCILMASK, u32(aStates.myStencilMask));
			set(group, QR_D3D9RS_STENCILWRITEMASK, u32(aStates.myStencilWriteMask));
			set(group, QR_D3D9RS_STENCILPASS, u32(aStates.myStencilPass + 1));
			set(group, QR_D3D9RS_STENCILFAIL, u32(aStates.myStencilFail + 1));
			set(group, QR_D3D9RS_STENCILZFAIL, u32(aStates.myStencilDepthFail + 1));
			set(group, QR_D3D9RS_TWOSIDEDSTENCILMODE, aStates.myTwoSidedStencilFlag ? 1 : 0);
			if (aStates.myTwoSidedStencilFlag)
			{
				set(group, QR_D3D9RS_CCW_STENCILFUNC, u32(aStates.myCCWStencilFunction + 1));
				set(group, QR_D3D9RS_CCW_STENCILPASS, u32(aStates.myCCWStencilPass + 1));
				set(group, QR_D3D9RS_CCW_STENCILFAIL, u32(aStates.myCCWStencilFail + 1));
				set(group, QR_D3D9RS_CCW_STENCILZFAIL, u32(aStates.myCCWStencilDepthFail + 1));
			}
		}
	}
	if (aMask & QR_RENDERSTATES_COLOR_WRITE)
		set(QR_RENDERSTATES_COLOR_WRITE, QR_D3D9RS_COLORWRITEENABLE, u32(aStates.myColorWriteMask));
	if ((aMask & QR_RENDERSTATES_BLEND) && aStates.myBlendOverrideFlag)
	{
		const s32 group = QR_RENDERSTATES_BLEND;
		// ONE, ZERO simply replaces the destination, so blending goes off and the cached factors
		// stay as they were. The factors are passed without the + 1 used for the other
		// enumerations.
		if (aStates.mySrcBlend == QR_BLEND_ONE && aStates.myDestBlend == QR_BLEND_ZERO)
			set(group, QR_D3D9RS_ALPHABLENDENABLE, 0);
		else
		{
			set(group, QR_D3D9RS_ALPHABLENDENABLE, 1);
			set(group, QR_D3D9RS_SRCBLEND, u32(aStates.mySrcBlend));
			set(group, QR_D3D9RS_DESTBLEND, u32(aStates.myDestBlend));
		}
	}
	if (aMask & QR_RENDERSTATES_SAMPLERS)
	{
		u32 minFilter = 0;
		u32 mipFilter = 0;
		GetFilters(aStates.myFilterMethod, minFilter, mipFilter);
		for (u32 sampler = 0; sampler < SAMPLER_COUNT; ++sampler)
		{
			bool samplerChanged = false;
			// The |= on a bool does not short-circuit, so every sampler state still reaches the
			// cache after a first change.
			auto setSampler = [&](u32 aType, u32 aValue) { samplerChanged |= SetSamplerState(sampler, aType, aValue); };
			if (aMipBiasFlag)
				setSampler(QR_D3D9SAMP_MIPMAPLODBIAS, D3D9FloatBits(aStates.myMipMapLodBias));
			setSampler(QR_D3D9SAMP_MINFILTER, minFilter);
			setSampler(QR_D3D9SAMP_MIPFILTER, mipFilter);
			// One bit per axis: address 5 wraps U and W and clamps V.
			const s32 address = aStates.mySamplerAddress[sampler];
			setSampler(QR_D3D9SAMP_ADDRESSU, (address & 1) ? QR_D3D9TADDRESS_WRAP : QR_D3D9TADDRESS_CLAMP);
			setSampler(QR_D3D9SAMP_ADDRESSV, (address & 2) ? QR_D3D9TADDRESS_WRAP : QR_D3D9TADDRESS_CLAMP);
			setSampler(QR_D3D9SAMP_ADDRESSW, (address & 4) ? QR_D3D9TADDRESS_WRAP : QR_D3D9TADDRESS_CLAMP);
			// All samplers share one group bit, so a change in a single sampler reports the whole
			// group.
			if (samplerChanged)
				changed |= QR_RENDERSTATES_SAMPLERS;
		}
	}
	return changed;
}

bool QR_D3D9StateCache::CheckRegisterRange(s32 aFirst, s32 aCount, s32 aLimit, const char* aKind)
{
	// The end is exclusive: with a limit of 32, 30 + 2 passes and 30 + 3 is refused. An empty run
	// passes even at the limit itself.
	if (aFirst >= 0 && aCount >= 0 && aFirst + aCount <= aLimit)
		return true;
	QC_ERROR("%s constants %d + %d exceed the %d registers", aKind, aFirst, aCount, aLimit);
	return false;
}

s32 QR_D3D9StateCache::FindFirstChangedRegister(const f32 (*aCached)[4], const f32* aValues, s32 aCount)
{
	// Compares 16 raw bytes per register and checks no bounds, so the range must be validated
	// before this call. If registers 0 and 1 of a run of 4 match and 2 differs, the answer is 2
	// and the caller sends the last two.
	for (s32 i = 0; i < aCount; ++i)
		if (std::memcmp(aCached[i], aValues + 4 * i, 16) != 0)
			return i;
	return aCount;
}
