// QR_RenderD3D9: the renderer of type 1 (QR_RENDERER_D3D9, the "dx9"
// option). It draws through the GL back end of type 2 (QR_RenderD3D10) and
// changes only what makes type 1 itself: the set-up's choices (full-screen
// mode with its refresh rate, the 32 to 16 bit fallback, the multisample
// level, the depth-stencil format, the presentation interval; see
// QR_D3D9DeviceChoice), the generators' limits (96 constant registers for
// a vertex-shader version of 1.1, 256 from 2.0; HLSL always), the shader
// defines of a Direct3D 9 device (PS1.1 to PS3.0, no PS4.0, 2TMU to 8TMU,
// DESTALPHA), the state cache that sends no state the device has already
// (QR_D3D9StateCache), constants checked against those register counts
// and sent from the first changed register on, the gamma ramp at the
// set-up when full screen, mesh
// reordering (QR_D3D9MeshOptimize), the stencil rules of a clear, and DDS
// files of an unknown format refused. The list of what type 1 keeps and drops is in README.md.
//
// Threads and locks as QR_RenderD3D10.
#pragma once

#include "QR_D3D9StateCache.h"
#include "QR_RenderCaps.h"
#include "QR_RenderD3D10.h"

class QR_RenderD3D9 : public QR_RenderD3D10
{
public:
	enum : s32
	{
		// What the GL device offers as Direct3D 9 shader versions and texture
		// units; the settings' caps lower the versions.
		DEVICE_SHADER_VERSION = 0x300,
		TEXTURE_UNITS = 8,
	};

	QR_RenderD3D9();

	// Registers the constructor of type 1 with the renderer factory.
	static void Register();
	static QR_Render* Construct();

	// The choices of the set-up (errors 24 and 14 as the device choice
	// says), the GL device, the limits and the defines of type 1, the
	// gamma ramp when full screen, then the shared layer's set-up.
	[[nodiscard]] bool SetupDX() override;
	// The set-up's device part for type 1: ChooseDeviceSettings, the GL
	// device (SetupDevice), the device limits (shader versions 3.0 lowered
	// to the caps, 0 below 1.1; the GL texture size; block-compressed files
	// with GL's S3TC formats), the generators' limits and the shader defines.
	[[nodiscard]] bool SetupDevice9();
	// The capability override file "qrendercaps.txt" for the graphics card
	// (its PCI ids from ourDrmFolder; the driver version is not known here
	// and reads as 0): lowers the maximum shader versions of aCaps; false
	// only when the file refuses the card ("HALT", renderer error 30). No
	// card or no file leaves aCaps as detected.
	[[nodiscard]] static bool ApplyCapsOverrides(QR_DeviceCaps& aCaps);
	// Where the DRM cards are listed (tests point it elsewhere).
	static inline const char* ourDrmFolder = "/sys/class/drm";
	// Applies the mode, bit depth, multisample and depth-format choices to
	// mySettings; false with renderer error 24 (no mode, no presentation
	// interval) or 14 (no multisample level, no depth format).
	[[nodiscard]] bool ChooseDeviceSettings();
	// The generators' settings of type 1: HLSL, and the device's vertex
	// version (3.0) lowered to aVersionCap: 96 registers and version 1.1
	// when it is exactly 1.1, 256 and version 2.0 when it is 2.0 or more.
	static void FillVertexShaderSettings9(s32 aVersionCap);
	// The defines of a Direct3D 9 device with that pixel-shader version.
	void SetDeviceDefines(s32 aPixelShaderVersion);

	[[nodiscard]] bool BeginScene() override;
	void ReleaseDX(bool aFullFlag) override;
	s32 GetD3DVersion() override { return 0x900; }
	s32 GetSDKVersion() override { return 32; }
	bool SupportsDX10Features() override { return false; }
	// A lost device does not happen on GL: always restorable.
	bool CanRestoreDevice() override;

	// Through the state cache: only the groups of which a state changed go
	// to the GL back end (blending always, as the block's note).
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override;
	// Pixel registers 0-15 and the back end's 16 and 17 (alpha reference,
	// fog colour); vertex registers within the generators' count (96 or
	// 256). A range outside is refused with a log line; registers
	// before the first one that changed are not sent again.
	void SetPixelShaderConstant(s32 aRegister, const f32 aValues[4]);
	void SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override;
	void SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount) override;
	// The alpha reference through the state cache.
	void SetAlphaReference(s32 aValue) override;
	// Without a stencil buffer in the settings the stencil bit is dropped;
	// at 16 bits per pixel a stencil value other than 0 clears to 1.
	void Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil) override;
	// The pass binds its own states: the cache forgets what it knew.
	void ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor) override;

	// The back end's gamma ramp from aDisplayValues: brightness (all three
	// channels), contrast, gamma (the settings' myDisplayAdjust), the fourth
	// not read.
	void SetGamma(const f32 aDisplayValues[4]) override;

	[[nodiscard]] bool OptimizeTriangleList(u16* anIndices, s32 anIndexCount, s32 aVertexCount) override;
	// Refuses a file whose format the DDS reader does not know, rather than
	// loading it with a guessed size.
	[[nodiscard]] bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) override;

	QR_D3D9StateCache myStateCache9;
	s32 myDepthFormat = 0; // QR_D3D9Format chosen by the set-up
	u32 myPresentInterval = 0;
};
