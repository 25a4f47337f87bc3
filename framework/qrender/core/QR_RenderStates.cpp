// The defaults of the render-state block.
#include "QR_RenderStates.h"

#include "QR_Render.h"

#include <cstring>
#include <type_traits>

// Fills a new block with the default device state, taking the filter method and bias from the
// renderer's settings at that moment, and splits a filter method into its two sampler filters.
QR_RenderStates::QR_RenderStates()
{
	static_assert(std::is_trivially_copyable_v<QR_RenderStates>, "the block is compared and hashed as bytes");
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
	myCullMode = QR_CULL_COUNTER_CLOCKWISE;
	myDepthTestFlag = true;
	myDepthFunction = QR_CMP_LESS_EQUAL;
	myDepthWriteFlag = true;
	// 1 + 2 + 4: red, green and blue are written, alpha is not.
	myColorWriteMask = 7;
	for (s32& address : mySamplerAddress)
		address = 7;
	const QR_Render* renderer = QR_Render::ourRenderer;
	myFilterMethod = renderer ? renderer->mySettings.myTextureFilterMethod : 5;
	myMipMapLodBias = renderer ? renderer->mySettings.myMipMapLodBias : 0.0f;
}

void QR_RenderStates::GetFilters(s32 aFilterMethod, s32& aMinFilterOut, s32& aMipFilterOut)
{
	// Must come before the parity test, which would give the even 6 point minification.
	if (aFilterMethod == 6)
	{
		aMinFilterOut = QR_FILTER_ANISOTROPIC;
		aMipFilterOut = QR_FILTER_LINEAR;
		return;
	}
	// Method 5 is odd and above 3, so linear for both; 2 gives point for both.
	aMinFilterOut = (aFilterMethod & 1) ? QR_FILTER_LINEAR : QR_FILTER_POINT;
	if (aFilterMethod <= 1)
		aMipFilterOut = QR_FILTER_NONE;
	else if (aFilterMethod <= 3)
		aMipFilterOut = QR_FILTER_POINT;
	else
		aMipFilterOut = QR_FILTER_LINEAR;
}
