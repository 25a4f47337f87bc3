// The landscape's console commands. Registered by the world with its own
// commands, before a landscape exists: each looks the landscape up when run.
#include "MapRenderer.h"

#include "PLCO_Map.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QR_Console.h"
#include "QR_Render.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	constexpr const char* locNotLoaded = "Landscape not loaded!";

	// The text is copied, so the result stays valid after a reply overwrites the console's buffer.
	// Null and blank text both give an empty string, which callers take as "no argument". Line
	// ends are cut only at the back: "  a.tga \r\n" becomes "a.tga".
	std::string locTrimmed(const char* aText)
	{
		std::string text(aText ? aText : "");
		const size_t first = text.find_first_not_of(" \t");
		if (first == std::string::npos)
			return std::string();
		const size_t last = text.find_last_not_of(" \t\r\n");
		return text.substr(first, last - first + 1);
	}

	// The buffer that brought the arguments also carries the reply, so a command must read its
	// arguments before it calls this. Longer text is cut to fit TEXT_SIZE.
	void locReply(char* anArguments, const char* aText) { std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%s", aText); }

	// The mode indexes the table directly, hence the range check before it. With no landscape, or
	// a mode outside 0 to 3, the reply is empty rather than the "not loaded" text.
	bool locLandscapeMode(char* anArguments)
	{
		static const char* const lines[4] = {"Landscape mode: Editor (lowend)", "Landscape mode: Lowend",
			"Landscape mode: Highend", "Landscape mode: Editor (Highend)"};
		const MapRenderer* landscape = MapRenderer::ourInstance;
		if (!landscape || landscape->myLandscapeMode < 0 || landscape->myLandscapeMode > 3)
		{
			anArguments[0] = 0;
			return true;
		}
		locReply(anArguments, lines[landscape->myLandscapeMode]);
		return true;
	}

	bool locStats(char* anArguments)
	{
		const MapRenderer* landscape = MapRenderer::ourInstance;
		if (!landscape)
		{
			locReply(anArguments, locNotLoaded);
			return true;
		}
		// Floating-point division keeps the fraction for the one-decimal output: 1572864 bytes
		// print as 1.5.
		const f64 megabyte = 1024.0 * 1024.0;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"LandscapeStats: numFullResTex(%d/%d) MeshMem(%.1fmbRAM, %.1fmbGPU) TexMem(%.1fmb)", landscape->myFullResDrawCount,
			MapRenderer::PATCHES, f64(landscape->myCpuMeshBytes) / megabyte, f64(landscape->myGpuMeshBytes) / megabyte,
			f64(landscape->myTextureBytes) / megabyte);
		return true;
	}

	// The crater-depth layer as an 8-bit image: each byte the signed depth
	// plus 128.
	bool locWriteGetYMap(char* anArguments)
	{
		const std::string name = locTrimmed(anArguments);
		if (name.empty())
		{
			locReply(anArguments, "usage: Ground.WriteGetYMap filename.tga");
			return true;
		}
		const MapRenderer* landscape = MapRenderer::ourInstance;
		const PLCO_Map* map = landscape ? landscape->myMapData : nullptr;
		if (!map)
		{
			locReply(anArguments, locNotLoaded);
			return true;
		}
		// One byte per map point, stored row by row: point (x, z) lands at z * width + x. An
		// offset of -3 is stored as 125 and an untouched 0 as 128.
		QC_Image* image = QC_Image::Create(8, map->GetWidth(), map->GetHeight());
		if (!image)
		{
			anArguments[0] = 0;
			return true;
		}
		for (s32 z = 0; z < map->GetHeight(); ++z)
			for (s32 x = 0; x < map->GetWidth(); ++x)
				image->myData[size_t(z) * size_t(map->GetWidth()) + size_t(x)] = u8(s32(map->GetOffset(x, z)) + 128);
		// The image is deleted whether or not the save worked. Success leaves an empty reply;
		// failure names the file.
		const bool okFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), name.c_str(), image, -1);
		QC_Image::Delete(image);
		if (okFlag)
			anArguments[0] = 0;
		else
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Failed to write %s", name.c_str());
		return true;
	}

	bool locPreviewLowendDetails(char* anArguments)
	{
		const std::string value = locTrimmed(anArguments);
		if (value.empty())
		{
			locReply(anArguments, "usage: LandscapePreviewLowendDetails <0 or 1>");
			return true;
		}
		if (!MapRenderer::ourInstance)
		{
			locReply(anArguments, locNotLoaded);
			return true;
		}
		// Text that isn't a number reads as 0 and so means off; any nonzero number means on.
		const bool onFlag = std::atoi(value.c_str()) != 0;
		// The define has to change before the surface is reloaded below, or the reload would still
		// use the old setting. Without a renderer the command only replies.
		if (QR_Render* render = QR_Render::ourRenderer)
		{
			if (onFlag)
				(void)render->AddShaderDefine("LOWEND_PREVIEW");
			else
				(void)render->RemoveShaderDefine("LOWEND_PREVIEW");
		}
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Previewing lowend details: %s", onFlag ? "on" : "off");
		// The landscape surface is loaded again with the define (on a device).
		if (MapRenderer::ourInstance->IsDrawable())
			(void)MapRenderer::ourInstance->ReloadSurface();
		return true;
	}
}

void MapRenderer::RegisterCommands(QR_Console& aConsole)
{
	aConsole.AddCommand("Ground.LandscapeMode", &locLandscapeMode);
	aConsole.AddCommand("Ground.Stats", &locStats);
	aConsole.AddCommand("Ground.WriteGetYMap", &locWriteGetYMap, true);
	aConsole.AddCommand("Ground.PreviewLowendDetails", &locPreviewLowendDetails);
}
