/*
 * Loads and releases the passes of surfaces, and for a draw picks a pass and fills its
 * pixel-shader constants. A selection with stage -1 must come first: it records the colour's
 * alpha, the time and the chosen pass set, which later calls with a stage of 0 or more index for
 * sub-passes. Values are computed from the view, the instance and the draw colour, staged in a
 * process-wide register array and uploaded in one call from c0. The array keeps its contents
 * between draws. Loading and releasing take the device lock, while selection does not.
 */
#include "QR_RenderD3D.h"

#include "QR_Error.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include "QC_Ascii.h"
#include "QF_File.h"

#include <cstdlib>
#include <cstring>

namespace
{
	enum : u32
	{
		VERSION_LINE_SIZE = 256,
	};

	// Holds the device lock for a scope, so the early returns of the functions below also release
	// it.
	struct locDeviceLock
	{
		locDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locDeviceLock() { QR_Render::LeaveDeviceLock(); }
	};

	// Splits an ARGB colour into red, green, blue, alpha from 0 to 1: 0x80FF0000 gives 1, 0, 0 and
	// about 0.502.
	void locColor(u32 aColor, f32 anOut[4])
	{
		anOut[0] = f32((aColor >> 16) & 0xff) / 255.0f;
		anOut[1] = f32((aColor >> 8) & 0xff) / 255.0f;
		anOut[2] = f32(aColor & 0xff) / 255.0f;
		anOut[3] = f32(aColor >> 24) / 255.0f;
	}

	void locSet(f32 anOut[4], f32 aX, f32 aY, f32 aZ, f32 aW)
	{
		anOut[0] = aX;
		anOut[1] = aY;
		anOut[2] = aZ;
		anOut[3] = aW;
	}

	// Colour modes of the surface's object constants and codes 0 to 2.
	void locColorMode(s32 aMode, u32 aColor, f32 anOut[4])
	{
		// Alpha is converted like the other channels. A channel of 0x40 is about 0.251 in mode 0,
		// -0.498 in mode 1 and 0.749 in mode 2.
		f32 color[4];
		locColor(aColor, color);
		for (s32 i = 0; i < 4; ++i)
			anOut[i] = aMode == 0 ? color[i] : aMode == 1 ? color[i] * 2.0f - 1.0f : 1.0f - color[i];
	}

	// The values of the current view that pass constants read; all zero
	// without a view.
	struct locViewValues
	{
		locViewValues() = default;
		explicit locViewValues(const QR_View& aView)
		{
			myAmbientColor[0] = u8(aView.myAmbientColor >> 16);
			myAmbientColor[1] = u8(aView.myAmbientColor >> 8);
			myAmbientColor[2] = u8(aView.myAmbientColor);
			// The sizes are those of the members here, so the view's arrays must be at least as
			// large.
			std::memcpy(mySunDirection, aView.mySunDirection, sizeof(mySunDirection));
			std::memcpy(mySunColor, aView.mySunColor, sizeof(mySunColor));
			std::memcpy(myWorldToCamera, aView.myViewMatrix.m, sizeof(myWorldToCamera));
			std::memcpy(myRimLightData, aView.myRimLightData, sizeof(myRimLightData));
			const QR_Camera& camera = aView.myCamera;
			myViewport[0] = camera.myViewportX;
			myViewport[1] = camera.myViewportY;
			myViewport[2] = camera.myViewportWidth;
			myViewport[3] = camera.myViewportHeight;
		}

		u8 myAmbientColor[3] = {0, 0, 0}; // red, green, blue
		f32 mySunDirection[3] = {0.0f, 0.0f, 0.0f};
		f32 mySunColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		f32 myWorldToCamera[4][4] = {}; // rows; the 3 x 3 rotation is read
		// Rim light: two directions (x, y, z), then the colour row.
		f32 myRimLightData[3][4] = {};
		s32 myViewport[4] = {0, 0, 0, 0}; // left, top, width, height in pixels
	};

	// The value of one pass constant into aRegisters (up to three); answers
	// the registers written: 0 for an unrecognised code.
	s32 locNamedValue(const QR_Render& aRender, const QR_SurfaceInstance* anInstance, const QR_SurfacePassConstant& aConstant,
		u32 aColor, f32 aRegisters[3][4])
	{
		const QR_View* view = QR_View::ourCurrentView;
		const locViewValues values = view ? locViewValues(*view) : locViewValues();
		const s32 code = aConstant.mySource;
		f32* out = aRegisters[0];
		if (code >= 0 && code <= 2)
			locColorMode(code, aColor, out);
		else if (code == 3)
		{
			// Alpha comes from the draw colour, not the view. Without a view it is zero as well,
			// which is why this case does not rely on the zeroed values alone.
			if (view)
				locSet(out, values.myAmbientColor[0] / 255.0f, values.myAmbientColor[1] / 255.0f,
					values.myAmbientColor[2] / 255.0f, f32(aColor >> 24) / 255.0f);
			else
				locSet(out, 0.0f, 0.0f, 0.0f, 0.0f);
		}
		else if (code == 4)
			std::memcpy(out, aConstant.myValue, sizeof(aConstant.myValue));
		else if (code == 5)
		{
			// Each row takes its own register with w set to 1. The early return skips the scale at
			// the end.
			for (s32 row = 0; row < 3; ++row)
				locSet(aRegisters[row], values.myWorldToCamera[row][0], values.myWorldToCamera[row][1],
					values.myWorldToCamera[row][2], 1.0f);
			return 3;
		}
		else if (code == 6)
			locSet(out, -values.mySunDirection[0], -values.mySunDirection[1], -values.mySunDirection[2], 0.0f);
		else if (code == 7)
			locSet(out, -values.mySunDirection[0], 0.0f, -values.mySunDirection[2], 0.0f);
		else if (code == 8)
		{
			// Multiplies the sun direction as a row by the rotation and negates it, giving the
			// direction towards the sun in camera space. With an identity matrix the result equals
			// code 6.
			f32 camera[3];
			for (s32 column = 0; column < 3; ++column)
				camera[column] = -(values.mySunDirection[0] * values.myWorldToCamera[0][column]
					+ values.mySunDirection[1] * values.myWorldToCamera[1][column]
					+ values.mySunDirection[2] * values.myWorldToCamera[2][column]);
			locSet(out, camera[0], camera[1], camera[2], 0.0f);
		}
		else if (code == 9)
			std::memcpy(out, values.mySunColor, sizeof(values.mySunColor));
		else if (code >= 10 && code <= 19)
		{
			// Code 12 reads slot 2, and only the slot's first texture counts.
			const size_t slot = size_t(code - 10);
			const QR_Texture* texture = nullptr;
			if (anInstance && slot < anInstance->mySlots.size() && !anInstance->mySlots[slot].myTextures.empty())
				texture = anInstance->mySlots[slot].myTextures[0];
			// The size test prevents a division by zero. A 256 x 128 texture gives 1/256 in x and
			// 1/128 in w.
			if (texture && texture->myWidth > 0 && texture->myHeight > 0)
				locSet(out, 1.0f / f32(texture->myWidth), 0.0f, 0.0f, 1.0f / f32(texture->myHeight));
			else
				locSet(out, 0.0f, 0.0f, 0.0f, 0.0f);
		}
		else if (code == 20)
			locSet(out, values.myAmbientColor[0] / 255.0f + values.mySunColor[0] * 0.5f,
				values.myAmbientColor[1] / 255.0f + values.mySunColor[1] * 0.5f,
				values.myAmbientColor[2] / 255.0f + values.mySunColor[2] * 0.5f, 1.5f);
		else if (code == 21)
		{
			// Both direction rows get w 1, while the third row is copied whole. As with code 5, no
			// scale is applied.
			for (s32 row = 0; row < 2; ++row)
				locSet(aRegisters[row], values.myRimLightData[row][0], values.myRimLightData[row][1],
					values.myRimLightData[row][2], 1.0f);
			std::memcpy(aRegisters[2], values.myRimLightData[2], sizeof(values.myRimLightData[2]));
			return 3;
		}
		else if (code >= 22 && code <= 37)
			std::memcpy(out, aRender.myCustomConstants[code - 22], sizeof(aRender.myCustomConstants[0]));
		else if (code == 38)
		{
			if (view)
			{
				// A zero width or height becomes 1 so that the reciprocal stays finite. Without a
				// view a size of 1024 x 768 is assumed.
				const s32 width = values.myViewport[2] != 0 ? values.myViewport[2] : 1;
				const s32 height = values.myViewport[3] != 0 ? values.myViewport[3] : 1;
				locSet(out, f32(values.myViewport[0]), f32(values.myViewport[1]), 1.0f / f32(width), 1.0f / f32(height));
			}
			else
				locSet(out, 0.0f, 0.0f, 1.0f / 1024.0f, 1.0f / 768.0f);
		}
		else
			return 0;
		// Reached only by the codes that fill one register, including the literal value of code 4.
		for (s32 i = 0; i < 4; ++i)
			out[i] *= aConstant.myScale[i];
		return 1;
	}

	// Registers outside c0 to c15 are not staged: the pass parser takes any
	// register number from the file.
	bool locStage(s32 aRegister, const f32 aValue[4], s32& aHighest)
	{
		// For a three-register value starting at c14, c14 and c15 are stored and the third row is
		// dropped, leaving aHighest at 15 at most.
		if (aRegister < 0 || aRegister >= QR_RenderD3D::STAGING_REGISTERS)
			return false;
		std::memcpy(QR_RenderD3D::ourStagingRegisters[aRegister], aValue, sizeof(f32) * 4);
		aHighest = aRegister > aHighest ? aRegister : aHighest;
		return true;
	}

	// Picks the pass set for a draw. It reads ourCurrentAlpha, so SelectSurfacePass must have
	// stored the draw's alpha before. Null when there is no surface or the override index is out
	// of range.
	QR_SurfacePass* locChoosePassSet(QR_SurfaceInstance* anInstance)
	{
		QR_Surface* surface = anInstance->mySurface;
		if (!surface)
			return nullptr;
		QR_SurfacePass* set = nullptr;
		const s32 override = anInstance->myPassIndex;
		// Only an alpha of exactly 255 counts as opaque: at 254 the fade set is taken if the
		// surface has one. An explicit index ignores alpha.
		if (override == -1)
			set = QR_RenderD3D::ourCurrentAlpha == 255 || !surface->myFadePass ? surface->myNormalPass : surface->myFadePass;
		else if (override >= 0 && size_t(override) < surface->myPasses.size())
			set = surface->myPasses[size_t(override)];
		// The light variant also replaces a set chosen by index. Where the set has none for this
		// selector, the set itself stays.
		const s32 selector = QR_SurfaceInstance::ourNamedPassSelector;
		if (set && selector >= 0 && selector < QR_LIGHT_TYPES && set->myLightVariants[selector])
			set = set->myLightVariants[selector];
		return set;
	}
}

bool QR_RenderD3D::LoadSurfaceFile(QR_Surface* aSurface)
{
	locDeviceLock lock;
	QR_Error::SetErrorDetails("%s", aSurface->myName.c_str());
	// Emptied before anything can fail, so a failed load does not leave the old contents. The name
	// is still read afterwards, so Clear must keep it.
	aSurface->Clear();

	const char* systemFile = nullptr;
	if (aSurface->myName == "INTERNAL_SOLID")
		systemFile = "surfaces/system/SystemInternalSolid.sur";
	else if (aSurface->myName == "INTERNAL_ALPHA")
		systemFile = "surfaces/system/SystemInternalAlpha.sur";
	if (systemFile)
	{
		// Load runs under the system file's name, and the internal name comes back whether it
		// succeeds or not, so later loads recognise it again. This path skips the version check
		// below.
		std::string name = aSurface->myName;
		aSurface->myName = systemFile;
		const bool resultFlag = QR_Surface::Load(aSurface, nullptr);
		aSurface->myName = name;
		return resultFlag;
	}

	QF_File file;
	if (!file.Open(aSurface->myName.c_str(), QF_File::MODE_READ))
	{
		QR_SET_ERROR(1);
		QR_Error::SetErrorDetails("%s", aSurface->myName.c_str());
		return false;
	}
	// Starts empty, so if ReadLine stores nothing, the comparison fails and gives error 5.
	char line[VERSION_LINE_SIZE] = "";
	(void)file.ReadLine(line, VERSION_LINE_SIZE);
	if (QC_CompareNoCaseN(line, "VERSION", 7) != 0)
	{
		QR_SET_ERROR(5);
		return false;
	}
	// The test of line[7] comes first because line + 8 would lie past the terminator of a bare
	// "VERSION". "VERSION 2" passes, "VERSION 20" does not.
	if (line[7] == 0 || std::atoi(line + 8) != 2)
		return false;
	// The open file is handed on with its first line already read, so Load must continue from the
	// second.
	return QR_Surface::Load(aSurface, &file);
}

void QR_RenderD3D::ReleaseSurfacePasses(QR_Render& aRender, QR_Surface* aSurface)
{
	locDeviceLock lock;
	if (aSurface->myNormalPass)
		aRender.ReleaseSurfacePass(aSurface->myNormalPass);
	// Both fields may point to the same pass set, which must be released once only.
	if (aSurface->myFadePass && aSurface->myFadePass != aSurface->myNormalPass)
		aRender.ReleaseSurfacePass(aSurface->myFadePass);
	for (QR_SurfacePass* pass : aSurface->myPasses)
		if (pass)
			aRender.ReleaseSurfacePass(pass);
}

QR_SurfacePass* QR_RenderD3D::SelectSurfacePass(QR_Render& aRender, QR_SurfaceInstance* aNullInstance,
	QR_SurfaceInstance*& anInstance, u32 aColor, f32 aTime, s32 aStage)
{
	if (aStage == -1)
	{
		// Stored before the null instance steps in, so a draw without an instance leaves this
		// null.
		QR_SurfaceInstance::ourCurrentInstance = anInstance;
		ourCurrentAlpha = s32(aColor >> 24);
		ourCurrentTime = aTime < 0.0f ? ourRendererTime : aTime;
		if (!anInstance)
		{
			// Without an instance the draw colour goes to c0 at once, so it is there even if the
			// null surface's pass has no constants to upload.
			locColor(aColor, ourStagingRegisters[0]);
			aRender.SetPixelShaderConstants(0, ourStagingRegisters[0], 1);
		}
	}
	// Writes through the reference, so the caller applies the pass with the same instance that was
	// used here.
	if (!anInstance)
		anInstance = aNullInstance;
	if (!anInstance)
		return nullptr;

	QR_SurfacePass* pass = nullptr;
	if (aStage == -1)
	{
		pass = locChoosePassSet(anInstance);
		// Also stored when null, so later stages of this draw find no set and answer null instead
		// of using the previous draw's.
		ourCurrentPassSet = pass;
	}
	else if (ourCurrentPassSet && aStage >= 0 && size_t(aStage) < ourCurrentPassSet->mySubPasses.size())
		pass = ourCurrentPassSet->mySubPasses[size_t(aStage)];
	ourCurrentPass = pass;
	if (!pass)
		return nullptr;

	const QR_Surface* surface = anInstance->mySurface;
	const s32 objectConstants = surface ? surface->myObjectConstantCount : 0;
	s32 highest = 0;
	f32 values[3][4];
	// Object constants go first, so a pass constant naming the same register overwrites them.
	// Sources other than 0 to 2 are not computed here; they only widen the upload, which then
	// sends what the register already holds.
	for (s32 i = 0; i < objectConstants && i < QR_Surface::MAX_OBJECT_CONSTANTS; ++i)
	{
		const QR_SurfacePassConstant& constant = surface->myObjectConstants[i];
		if (constant.mySource >= 0 && constant.mySource <= 2)
		{
			locColorMode(constant.mySource, aColor, values[0]);
			locStage(constant.myFirstRegister, values[0], highest);
		}
		else if (constant.myFirstRegister >= 0 && constant.myFirstRegister < STAGING_REGISTERS)
			highest = constant.myFirstRegister > highest ? constant.myFirstRegister : highest;
	}
	for (const QR_SurfacePassConstant& constant : pass->myConstants)
	{
		const s32 written = locNamedValue(aRender, anInstance, constant, aColor, values);
		// An unrecognised code stages nothing but still widens the upload to the register below
		// it: a first register of 5 makes c0 to c4 go out.
		if (written == 0)
		{
			const s32 below = constant.myFirstRegister - 1;
			if (below < STAGING_REGISTERS)
				highest = below > highest ? below : highest;
			continue;
		}
		for (s32 r = 0; r < written; ++r)
			locStage(constant.myFirstRegister + r, values[r], highest);
	}
	// The count includes gaps: constants in c2 and c5 send six registers, with c0, c1, c3 and c4
	// as earlier staging left them. A pass and surface without constants upload nothing here.
	if (!pass->myConstants.empty() || objectConstants > 0)
		aRender.SetPixelShaderConstants(0, ourStagingRegisters[0], highest + 1);
	return pass;
}

void QR_RenderD3D::SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage)
{
	// A separate variable because the selection may swap in the null instance, which
	// ApplySurfacePass must then receive. Without a pass nothing is applied.
	QR_SurfaceInstance* instance = anInstance;
	QR_SurfacePass* pass = SelectSurfacePass(*this, myNullSurfaceInstance, instance, aColor, aTime, aStage);
	if (pass)
		ApplySurfacePass(instance, pass, aColor);
}
