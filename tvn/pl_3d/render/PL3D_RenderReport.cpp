// PL3D_Render: the "Graphics Setup" report written after every set-up.
#include "PL3D_Render.h"

#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"

#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QR_Render.h"

#include <cstdarg>
#include <cstdio>

namespace
{
	// Appends a formatted line and its line break.
	QC_PRINTF_FORMAT(2, 3) void locReportLine(std::string& aText, const char* aFormat, ...)
	{
		char line[512];
		va_list arguments;
		va_start(arguments, aFormat);
		// Output beyond 511 characters is cut, and the buffer stays terminated.
		std::vsnprintf(line, sizeof(line), aFormat, arguments);
		va_end(arguments);
		aText += line;
		// The break is added outside the buffer, so even a cut line ends properly.
		aText += "\n";
	}

	// "name:" padded so that the value starts in column aColumn (1-based).
	void locReportValue(std::string& aText, const char* aName, s32 aColumn, const char* aValue)
	{
		// The colon counts towards the padding. For column 27, "myWidth:" has 8 characters and
		// gets 18 spaces, so the value starts at the 27th. A name that already reaches the column
		// gets no space at all, and its value follows the colon directly.
		std::string line = std::string(aName) + ":";
		while (s32(line.size()) < aColumn - 1)
			line += ' ';
		aText += line + aValue + "\n";
	}

	void locReportInt(std::string& aText, const char* aName, s32 aColumn, s32 aValue)
	{
		char value[32];
		std::snprintf(value, sizeof(value), "%d", aValue);
		locReportValue(aText, aName, aColumn, value);
	}

	// Pads to at least four hex digits, so 0x200 prints as 0x0200. Larger values print wider, and
	// a negative one shows as its eight-digit unsigned pattern.
	void locReportHex(std::string& aText, const char* aName, s32 aColumn, s32 aValue)
	{
		char value[32];
		std::snprintf(value, sizeof(value), "0x%04x", u32(aValue));
		locReportValue(aText, aName, aColumn, value);
	}

	void locReportFloat(std::string& aText, const char* aName, s32 aColumn, f32 aValue)
	{
		char value[32];
		// Rounds to two decimals, so nearby factors such as 1.251 and 1.252 look the same in the
		// report.
		std::snprintf(value, sizeof(value), "%.2f", double(aValue));
		locReportValue(aText, aName, aColumn, value);
	}
}

// Builds the whole report as one string and changes no state. The hardware part comes from the
// shared PL3D_HardwareInfo::ourInfo, so that must be filled in before the call for the figures to
// mean anything.
std::string PL3D_Render::BuildSetupReport() const
{
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	std::string text = "\n";
	locReportLine(text, "--------------------- Graphics Setup ----------------------");
	locReportLine(text, "--- RAM/Disk ---");
	// The shift turns bytes into megabytes, so 2147483648 prints as 2048mb. It comes before the
	// cast to s32, which keeps sizes of 2 GB and more from overflowing. The disk and video sizes
	// below are printed unshifted, as they are already stored in the printed unit.
	locReportLine(text, "Physical Size:  %dmb", s32(info.myPhysicalMemory >> 20));
	locReportLine(text, "Avaliable Size: %dmb", s32(info.myAvailableMemory >> 20));
	locReportLine(text, "Disk Size:      %dmb", s32(info.myDiskSize));
	locReportLine(text, "Disk Free:      %dmb", s32(info.myDiskFree));
	text += "\n";
	locReportLine(text, "--- Display card ---");
	// The temporary string lives until the end of this full statement, so its c_str() stays valid
	// during the call.
	locReportLine(text, "Driver:      %s", PL3D_HardwareTests::FormatDriverVersion().c_str());
	locReportLine(text, "Adapter:     %s", info.myDescription);
	locReportLine(text, "Video RAM:   %dmb", s32(info.myVideoMemory));
	locReportLine(text, "Tex Units:   %d", info.myTextureUnits);
	locReportLine(text, "AGP Mode:    %d", info.myAgpMode);
	locReportLine(text, "Max VS:      0x%04x", u32(info.myVertexShaderVersion));
	locReportLine(text, "Max PS:      0x%04x", u32(info.myPixelShaderVersion));
	locReportLine(text, "Num Devices: %d", s32(info.myAdapterCount));
	locReportLine(text, "Device no:   %d", s32(info.myAdapter));
	locReportLine(text, "Device id:   0x%08x", info.myDeviceId);
	text += "\n";
	locReportLine(text, "--- QR_RenderSettings ---");
	// Without a renderer the heading still appears, with no values under it.
	if (const QR_Render* render = QR_Render::ourRenderer)
	{
		const QR_RenderSettings& s = render->mySettings;
		// The longest name here, myVertexShaderVersionCap, takes 25 characters with its colon, so
		// column 27 leaves it one space. A longer name needs a larger column to stay aligned.
		const s32 c = 27;
		locReportInt(text, "myWidth", c, s.myWidth);
		locReportInt(text, "myHeight", c, s.myHeight);
		// This value comes from PL3D_Render's own flag, not from the renderer's settings like its
		// neighbours.
		locReportInt(text, "myFullscreen", c, myFullscreenFlag ? 1 : 0);
		locReportHex(text, "myVertexShaderVersionCap", c, s.myVertexShaderVersionCap);
		locReportHex(text, "myPixelShaderVersionCap", c, s.myPixelShaderVersionCap);
		locReportInt(text, "myVSync", c, s.myVSync ? 1 : 0);
		locReportInt(text, "myForceSyncFrame", c, s.myForceSyncFrame);
		locReportInt(text, "myRefreshRate", c, s.myRefreshRate);
		locReportInt(text, "myStencilBuffer", c, s.myStencilBuffer ? 1 : 0);
		locReportInt(text, "myAlphaBuffer", c, s.myAlphaBuffer ? 1 : 0);
		locReportInt(text, "myZFeather", c, s.myZFeather ? 1 : 0);
		locReportInt(text, "myFSAA", c, s.myFSAA);
		locReportInt(text, "myCSAALevel", c, s.myCSAALevel);
		locReportInt(text, "myAnisoFilteringValue", c, s.myAnisoFilteringValue);
		locReportInt(text, "myTextureQuality", c, s.myTextureQuality);
		locReportInt(text, "myTextureFilterMethod", c, s.myTextureFilterMethod);
		locReportInt(text, "myMeshPerfSetting", c, s.myMeshPerfSetting);
		locReportInt(text, "mySurfacePerfSetting", c, s.mySurfacePerfSetting);
		locReportInt(text, "myRenderWindows", c, s.myRenderWindows ? 1 : 0);
		locReportInt(text, "myRenderDetails", c, s.myRenderDetails ? 1 : 0);
		locReportFloat(text, "myGlobalLodFudgeValue", c, s.myGlobalLodFudgeValue);
		locReportFloat(text, "myGlobalParticleEmitRate", c, s.myGlobalParticleEmitRate);
		locReportInt(text, "myParticlesPerfSetting", c, s.myParticlesPerfSetting);
	}
	text += "\n";
	locReportLine(text, "--- Graphics Options ---");
	// Null options likewise leave just the heading.
	if (const PLCO_GameOptions* o = myOptions)
	{
		// One column less than above: myTerrainTextureQuality with its colon takes 24 characters
		// and still gets one space.
		const s32 c = 26;
		// Prints a switch as 1 or 0. It captures text and c by reference, so it appends to the
		// same report in call order.
		auto flag = [&](const char* aName, const PLCO_GraphicsSwitch& aSwitch) {
			locReportInt(text, aName, c, aSwitch.myValue ? 1 : 0);
		};
		// Labels are written by hand and can differ from the member names, as here and where
		// "Flag" is dropped. Renaming a member therefore leaves the report's text as it was.
		flag("Direct3D 10", o->myDX10Flag);
		locReportInt(text, "myPhysicsDetail", c, s32(o->myPhysicsDetail.myValue));
		locReportInt(text, "myWaterReflectionSize", c, s32(o->myWaterReflectionSize.myValue));
		locReportInt(text, "myWiresQuality", c, s32(o->myWiresQuality.myValue));
		locReportInt(text, "myShadowQuality", c, o->myShadowQuality.myValue);
		locReportInt(text, "myWaterQuality", c, o->myWaterQuality.myValue);
		locReportInt(text, "myTerrainTextureQuality", c, o->myTerrainTextureQuality.myValue);
		locReportInt(text, "myUITextureQuality", c, o->myUITextureQuality.myValue);
		flag("myUseHighestLod", o->myUseHighestLod);
		flag("myUnitTracks", o->myUnitTracksFlag);
		locReportInt(text, "myUnitTracksLength", c, o->myUnitTracksLength.myValue);
		flag("myDecals", o->myDecalsFlag);
		flag("myAutoprops", o->myAutopropsFlag);
		flag("myWreckFxFlag", o->myWreckFxFlag);
		flag("myGrass", o->myGrassFlag);
		flag("myHighQualityTerrain", o->myHighQualityTerrainFlag);
		flag("myCraters", o->myCratersFlag);
		flag("myWaterReflectClouds", o->myWaterReflectClouds);
		flag("myWaterReflectUnits", o->myWaterReflectUnits);
		flag("myWaterReflectProps", o->myWaterReflectProps);
		flag("myWaterReflectEffects", o->myWaterReflectEffects);
		flag("myWaterCrests", o->myWaterCrestsFlag);
		flag("myWaterTrails", o->myWaterTrailsFlag);
		flag("myRoads", o->myRoadsFlag);
		flag("myClouds", o->myCloudsFlag);
		flag("myCameraWarpEffect", o->myCameraWarpEffectFlag);
		// The same label also appears under the render settings. That one shows the renderer's
		// value and this one the chosen option, so the two can be compared.
		flag("myZFeather", o->myZFeatherFlag);
		flag("myParticlePhysics", o->myParticlePhysicsFlag);
		flag("myPostFX", o->myPostFXFlag);
		flag("myPostFXSoftShadows", o->myPostFXSoftShadowsFlag);
		flag("myPostFXBloom", o->myPostFXBloomFlag);
		flag("myPostFXHeatHaze", o->myPostFXHeatHazeFlag);
		locReportFloat(text, "mySpeedTreeLodFactor", c, o->mySpeedTreeLodFactor.myValue);
		flag("mySpeedTreeShadows", o->mySpeedTreeShadowsFlag);
		flag("mySpeedtreeHQShaders", o->mySpeedtreeHQShadersFlag);
		flag("myTransparencyAA", o->myTransparencyAAFlag);
		flag("myVeryLowQuality", o->myVeryLowQualityFlag);
		flag("myCloudShadows", o->myCloudShadowsFlag);
		locReportInt(text, "myMaxFPS", c, o->myMaxFPS.myValue);
	}
	// The closing rule has no line break after it, while the text starts with one.
	text += "-----------------------------------------------------------";
	return text;
}

void PL3D_Render::PrintSetupToDebugFile() const
{
	// The report is passed as an argument, not as the format, so a percent sign in an adapter name
	// is printed as it stands.
	QC_LOG("%s", BuildSetupReport().c_str());
}
