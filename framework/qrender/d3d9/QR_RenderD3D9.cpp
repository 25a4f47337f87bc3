// The renderer of type 1 over the GL back end: its set-up choices, limits
// and defines, the state cache in front of the back end's state shadow, the
// constant ranges, the gamma ramp, mesh reordering and the DDS format check.
#include "QR_RenderD3D9.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_CustomShader.h"
#include "QR_D3D10VS_CustomShader.h"
#include "QR_D3D9DeviceChoice.h"
#include "QR_D3D9MeshOptimize.h"
#include "QR_DdsFile.h"
#include "QR_Error.h"
#include "QR_GlApi.h"
#include "QR_GlContext.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	enum : s32
	{
		ERROR_INIT = 14,
		ERROR_MISSING_FEATURE = 24,
	};

	// DXT1, DXT3 and DXT5 data go to GL as they are with this extension.
	bool D3D9HasS3tc()
	{
		GLint count = 0;
		glGetIntegerv(GL_NUM_EXTENSIONS, &count);
		for (GLint i = 0; i < count; ++i)
			if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))),
					"GL_EXT_texture_compression_s3tc") == 0)
				return true;
		return false;
	}
}

QR_RenderD3D9::QR_RenderD3D9()
{
	ourRendererType = QR_RENDERER_D3D9;
}

void QR_RenderD3D9::Register()
{
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D9] = &QR_RenderD3D9::Construct;
	// The custom vertex shaders (the water's, the clouds') are the back
	// end's, as every other vertex-shader record.
	QR_CustomShader::ourD3D9Constructor = &QR_D3D10VS_CustomShader::Construct;
}

QR_Render* QR_RenderD3D9::Construct()
{
	return new QR_RenderD3D9();
}

bool QR_RenderD3D9::ChooseDeviceSettings()
{
	QR_RenderSettings& settings = mySettings;
	if (settings.myFullscreen && !myDisplayAdapters.empty() && myDisplayAdapters[0]
		&& !myDisplayAdapters[0]->myModeLists.empty() && myDisplayAdapters[0]->myModeLists[0])
	{
		// The listed modes are the desktop's 32-bit ones: a request of 16
		// bits is taken as 32, else it could never find a mode.
		std::vector<QR_D3D9DisplayMode> modes;
		for (const QR_DisplayMode& mode : myDisplayAdapters[0]->myModeLists[0]->myModes)
			modes.push_back({mode.myWidth, mode.myHeight, 0,
				mode.myBitDepth == 16 ? s32(QR_D3D9FMT_R5G6B5) : s32(QR_D3D9FMT_X8R8G8B8)});
		s32 bits = 32;
		const QR_D3D9DisplayMode* mode =
			QR_D3D9DeviceChoice::ChooseDisplayMode(modes, settings.myWidth, settings.myHeight, bits, settings.myRefreshRate);
		if (!mode)
		{
			QC_ERROR("No display mode for %d x %d", settings.myWidth, settings.myHeight);
			QR_SET_ERROR(ERROR_MISSING_FEATURE);
			return false;
		}
		settings.myWidth = mode->myWidth;
		settings.myHeight = mode->myHeight;
		settings.myBitDepth = bits;
	}
	else
		settings.myBitDepth = 32; // the desktop's

	myPresentInterval = QR_D3D9DeviceChoice::ChoosePresentInterval(
		QR_D3D9DeviceChoice::PRESENT_INTERVAL_ONE | QR_D3D9DeviceChoice::PRESENT_INTERVAL_IMMEDIATE, settings.myVSync);

	// The back buffer's depth is 24 bits with 8 of stencil.
	bool stencilFlag = settings.myStencilBuffer;
	myDepthFormat = QR_D3D9DeviceChoice::ChooseDepthFormat(stencilFlag, settings.myBitDepth,
		[](s32 aFormat) { return aFormat == QR_D3D9FMT_D24S8 || aFormat == QR_D3D9FMT_D24X8; });
	settings.myStencilBuffer = stencilFlag;
	if (myDepthFormat == QR_D3D9FMT_UNKNOWN)
	{
		QC_ERROR("No depth-stencil format for the back buffer");
		QR_SET_ERROR(ERROR_INIT);
		return false;
	}

	GLint maxSamples = 0;
	if (ourContext && ourContext->MakeCurrent())
		glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
	while (settings.myFSAA > 1 && settings.myFSAA > maxSamples)
	{
		const s32 lower = QR_D3D9DeviceChoice::LowerRefusedMultiSample(settings.myFSAA);
		if (lower < 0)
		{
			QC_ERROR("No multisample level the device takes from %d", settings.myFSAA);
			QR_SET_ERROR(ERROR_INIT);
			return false;
		}
		settings.myFSAA = lower;
	}
	return true;
}

void QR_RenderD3D9::FillVertexShaderSettings9(s32 aVersionCap)
{
	// The generated text stays the GL back end's (its compile bridge and
	// register file); type 1 sets the register count and the version.
	FillVertexShaderSettings(aVersionCap);
	QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	settings.myHLSLFlag = true;
	const s32 version = aVersionCap < DEVICE_SHADER_VERSION ? aVersionCap : s32(DEVICE_SHADER_VERSION);
	if (version == QR_VertexShaderSettings::VERSION_1_1)
	{
		settings.myConstantRegisters = 96;
		settings.myVersion = QR_VertexShaderSettings::VERSION_1_1;
	}
	else if (version >= QR_VertexShaderSettings::VERSION_2_0)
	{
		settings.myConstantRegisters = MAX_VERTEX_REGISTERS;
		settings.myVersion = QR_VertexShaderSettings::VERSION_2_0;
	}
}

void QR_RenderD3D9::SetDeviceDefines(s32 aPixelShaderVersion)
{
	RemoveShaderDefine("DISABLE");
	AddShaderDefine("DESTALPHA");
	char name[16];
	for (s32 units = 2; units <= 8; ++units)
	{
		std::snprintf(name, sizeof(name), "%dTMU", units);
		if (units <= TEXTURE_UNITS)
			AddShaderDefine(name);
		else
			RemoveShaderDefine(name);
	}
	AddShaderDefine("PS1.1");
	RemoveShaderDefine("PS4.0");
	const s32 major = aPixelShaderVersion >> 8;
	if (major >= 2)
		AddShaderDefine("PS2.0");
	else
		RemoveShaderDefine("PS2.0");
	if (major >= 3)
		AddShaderDefine("PS3.0");
	else
		RemoveShaderDefine("PS3.0");
	SetQualityDefines();
}

bool QR_RenderD3D9::ApplyCapsOverrides(QR_DeviceCaps& aCaps)
{
	u32 vendor = 0;
	u32 device = 0;
	if (!QR_ReadDrmDeviceIds(ourDrmFolder, vendor, device))
		return true;
	if (QR_ReadCapsOverrides(vendor, aCaps, device, 0, 0) || QR_Error::GetLastError() != QR_CAPS_ERROR_HALT)
		return true;
	QC_ERROR("TECHTEAM: qrendercaps.txt refuses the graphics card 0x%x 0x%x", vendor, device);
	return false;
}

bool QR_RenderD3D9::SetupDevice9()
{
	QR_DeviceCaps caps;
	caps.myMaxVertexShaderVersion = DEVICE_SHADER_VERSION;
	caps.myMaxPixelShaderVersion = DEVICE_SHADER_VERSION;
	if (!ApplyCapsOverrides(caps) || !ChooseDeviceSettings() || !SetupDevice())
		return false;
	auto capped = [](s32 aCap) {
		const s32 version = aCap < DEVICE_SHADER_VERSION ? aCap : s32(DEVICE_SHADER_VERSION);
		return version >= QR_VertexShaderSettings::VERSION_1_1 ? version : 0;
	};
	// The file's maxima lower the settings' caps.
	const s32 vertexCap = std::min(mySettings.myVertexShaderVersionCap, caps.myMaxVertexShaderVersion);
	const s32 pixelCap = std::min(mySettings.myPixelShaderVersionCap, caps.myMaxPixelShaderVersion);
	myVertexShaderVersion = capped(vertexCap);
	myPixelShaderVersion = capped(pixelCap);
	GLint maxSize = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
	myMaxTextureSize = maxSize > 0 ? maxSize : myMaxTextureSize;
	myMaxTextureAspectRatio = 2048; // GL sets no limit of its own
	mySupportsDXT5Flag = D3D9HasS3tc();
	FillVertexShaderSettings9(vertexCap);
	SetDeviceDefines(myPixelShaderVersion);
	myStateCache9.Reset();
	if (mySettings.myFullscreen)
	{
		const f32* adjust = mySettings.myDisplayAdjust;
		SetBrightnessContrastGamma(adjust[0], adjust[0], adjust[0], adjust[1], adjust[2]);
	}
	return true;
}

bool QR_RenderD3D9::SetupDX()
{
	if (!SetupDevice9())
		return false;
	// The models' meshes name the generated vertex shaders ("NORMAL_MESH"
	// and its wrappers): without them no model loads.
	CreateGeneratedShaders();
	return QR_RenderD3D::SetupDX();
}

bool QR_RenderD3D9::BeginScene()
{
	// The back end starts each frame from its default states.
	myStateCache9.Reset();
	return QR_RenderD3D10::BeginScene();
}

void QR_RenderD3D9::ReleaseDX(bool aFullFlag)
{
	myStateCache9.Reset();
	QR_RenderD3D10::ReleaseDX(aFullFlag);
}

bool QR_RenderD3D9::CanRestoreDevice()
{
	QC_LOG("A GL device is never lost: nothing to wait for before a restore");
	return true;
}

bool QR_RenderD3D9::SetRenderStates(const QR_RenderStates& aStates, s32 aMask)
{
	const s32 changed = myStateCache9.ApplyRenderStates(aStates, aMask, true, true);
	const s32 groups = changed | (aMask & QR_RENDERSTATES_BLEND);
	if (groups)
		return QR_RenderD3D10::SetRenderStates(aStates, groups);
	return true;
}

void QR_RenderD3D9::SetPixelShaderConstant(s32 aRegister, const f32 aValues[4])
{
	SetPixelShaderConstants(aRegister, aValues, 1);
}

void QR_RenderD3D9::SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount)
{
	// The surface passes' 16 registers and, on this back end, the alpha
	// reference (16) and the fog colour (17) that its pass application
	// writes through the same call: a run beyond them would overwrite the
	// vertex registers.
	if (!QR_D3D9StateCache::CheckRegisterRange(aFirstRegister, aRegisterCount, FIRST_VERTEX_REGISTER, "Pixel-shader"))
		return;
	const s32 changed =
		QR_D3D9StateCache::FindFirstChangedRegister(&myShadow.myRegisters[aFirstRegister], aValues, aRegisterCount);
	if (changed < aRegisterCount)
		QR_RenderD3D10::SetPixelShaderConstants(aFirstRegister + changed, aValues + 4 * changed,
			aRegisterCount - changed);
}

void QR_RenderD3D9::SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount)
{
	if (!QR_D3D9StateCache::CheckRegisterRange(aFirstRegister, aRegisterCount,
			QR_VertexShaderSettings::ourSettings.myConstantRegisters, "Vertex-shader"))
		return;
	const s32 changed = QR_D3D9StateCache::FindFirstChangedRegister(
		&myShadow.myRegisters[FIRST_VERTEX_REGISTER + aFirstRegister], aValues, aRegisterCount);
	if (changed < aRegisterCount)
	{
		QR_RenderD3D10::SetVertexShaderConstants(aFirstRegister + changed, aValues + 4 * changed,
			aRegisterCount - changed);
		return;
	}
	// Nothing to send, but the registers in use are those of this call.
	const s32 count = aFirstRegister + aRegisterCount;
	if (count > 1 && !ourHoldConstantCountFlag && myShadow.myVertexRegisterCount != count)
	{
		myShadow.myVertexRegisterCount = count;
		MarkRegistersChanged(FIRST_VERTEX_REGISTER, count);
	}
}

void QR_RenderD3D9::SetAlphaReference(s32 aValue)
{
	if (myStateCache9.SetRenderState(QR_D3D9RS_ALPHAREF, u32(aValue)))
		QR_RenderD3D10::SetAlphaReference(aValue);
}

void QR_RenderD3D9::Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil)
{
	if (!mySettings.myStencilBuffer)
		aFlags &= ~u32(QR_CLEAR_STENCIL);
	if (mySettings.myBitDepth == 16 && aStencil != 0)
		aStencil = 1;
	QR_RenderD3D10::Clear(aRect, aFlags, aColor, aDepth, aStencil);
}

void QR_RenderD3D9::ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor)
{
	QR_RenderD3D10::ApplySurfacePass(anInstance, aPass, aColor);
	myStateCache9.Reset();
}

void QR_RenderD3D9::SetGamma(const f32 aDisplayValues[4])
{
	SetBrightnessContrastGamma(aDisplayValues[0], aDisplayValues[0], aDisplayValues[0], aDisplayValues[1],
		aDisplayValues[2]);
}

bool QR_RenderD3D9::OptimizeTriangleList(u16* anIndices, s32 anIndexCount, s32 aVertexCount)
{
	EnterDeviceLock();
	const bool result = QR_D3D9MeshOptimize::OptimizeFaces(anIndices, anIndexCount, aVertexCount);
	LeaveDeviceLock();
	return result;
}

bool QR_RenderD3D9::LoadSpecialTexture(QR_Texture* aTexture, const char* aName)
{
	QF_File local;
	QF_File* file = QR_DdsFile::Open(aName, local);
	QR_DdsHeader header;
	if (!file || !QR_DdsFile::ReadHeader(file->GetData(), file->GetSize(), aName, header))
		return false;
	if (header.myFormat == QR_DDS_UNKNOWN)
	{
		QC_ERROR("Unknown DDS format for texture %s: not loaded", aName);
		return false;
	}
	return QR_RenderD3D10::LoadSpecialTexture(aTexture, aName);
}
