// The choices the set-up of the type-1 renderer makes before it touches the
// device: the full-screen mode, the multisample level after a refusal or a
// lack of memory, the depth-stencil format and the presentation interval.
// Pure functions over what the device offers, so that each rule is tested
// without a device; QR_RenderD3D9::SetupDX applies them to its settings.
//
// Formats use the Direct3D 9 numbering (QR_D3D9Format).
#pragma once

#include "QC_Types.h"

#include <vector>

enum QR_D3D9Format : s32
{
	QR_D3D9FMT_UNKNOWN = 0,
	QR_D3D9FMT_R8G8B8 = 20,
	QR_D3D9FMT_A8R8G8B8 = 21,
	QR_D3D9FMT_X8R8G8B8 = 22,
	QR_D3D9FMT_R5G6B5 = 23,
	QR_D3D9FMT_X1R5G5B5 = 24,
	QR_D3D9FMT_A1R5G5B5 = 25,
	QR_D3D9FMT_A4R4G4B4 = 26,
	QR_D3D9FMT_V8U8 = 60,
	QR_D3D9FMT_D32 = 71,
	QR_D3D9FMT_D15S1 = 73,
	QR_D3D9FMT_D24S8 = 75,
	QR_D3D9FMT_D24X8 = 77,
	QR_D3D9FMT_D24X4S4 = 79,
	QR_D3D9FMT_D16 = 80,
	QR_D3D9FMT_DXT1 = 0x31545844, // "DXT1"
	QR_D3D9FMT_DXT3 = 0x33545844,
	QR_D3D9FMT_DXT5 = 0x35545844,
};

// One display mode of an adapter, in its listing order.
struct QR_D3D9DisplayMode
{
	s32 myWidth;
	s32 myHeight;
	s32 myRefreshRate;
	s32 myFormat; // QR_D3D9Format
};

class QR_D3D9DeviceChoice
{
public:
	// The colour bits of a display format: 32 for A8R8G8B8 and X8R8G8B8, 16
	// for R5G6B5, X1R5G5B5 and A1R5G5B5, 0 for any other.
	static s32 GetFormatBits(s32 aFormat);

	// The full-screen mode for a request. A mode qualifies when its format has
	// aBitDepth bits; with none at 32 bits aBitDepth becomes 16 and the list
	// is searched again. Among those that qualify: the width nearest
	// aWidth, then the height nearest aHeight, then, only when aRefreshRate
	// is not 0, the refresh rate nearest it, a later mode winning a tie of
	// rates (without a requested rate the earliest of the equals stays).
	// Null when no mode qualifies at 16 bits (aBitDepth is then 16).
	static const QR_D3D9DisplayMode* ChooseDisplayMode(const std::vector<QR_D3D9DisplayMode>& aModes, s32 aWidth,
		s32 aHeight, s32& aBitDepth, s32 aRefreshRate);

	// The multisample level to try after the device refused aLevel: one
	// less above 2, 0 for 2; -1 (give up) for 0 and 1.
	static s32 LowerRefusedMultiSample(s32 aLevel);
	// The level to try after the device could not be created for lack of
	// memory at aLevel: 2 above 2, 0 for 1 and 2; -1 (give up) for 0.
	static s32 LowerMultiSampleForMemory(s32 aLevel);

	// The depth-stencil formats to try, in order: with a stencil buffer D24S8,
	// D24X4S4, D15S1; without one at 16 bits D16, D32, D24X8, D15S1, D24S8;
	// without one at 32 bits D32, D24X8, D24S8, D16.
	static std::vector<s32> GetDepthFormatCandidates(bool aStencilFlag, s32 aBitDepth);
	// The first candidate aAcceptFunction takes; without one, the stencil
	// buffer is dropped (aStencilFlag cleared) and the candidates without
	// stencil are tried. QR_D3D9FMT_UNKNOWN when none fits at all.
	template <typename Accept>
	static s32 ChooseDepthFormat(bool& aStencilFlag, s32 aBitDepth, Accept aAcceptFunction)
	{
		for (;;)
		{
			for (s32 format : GetDepthFormatCandidates(aStencilFlag, aBitDepth))
				if (aAcceptFunction(format))
					return format;
			if (!aStencilFlag)
				return QR_D3D9FMT_UNKNOWN;
			aStencilFlag = false;
		}
	}

	enum : u32
	{
		PRESENT_INTERVAL_ONE = 1,
		PRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
	};
	// The presentation interval from the intervals the device offers (a
	// mask of the two above): immediate when offered and vertical sync is
	// off, else one, else immediate; 0 when neither is offered.
	static u32 ChoosePresentInterval(u32 anOfferedMask, bool aVSyncFlag);
};
