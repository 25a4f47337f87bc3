// libFuzzer target: any bytes as a compiled skin file ("PLP_Skin" objects in
// "mySkinFile.mySkins"), read by the drawer's own skin reader
// (QG_GuiDrawer::Create: the skin texture, the prefabs, the TrueType faces,
// the character ranges and the fonts). A skin that loads has every part of
// every prefab measured, its prefabs looked up by name, a prefab and a marked
// text in each font queued and the queue drawn, and the drawer destroyed
// again. The seeds' skin texture ("gui/skins/demo.tga", the drawer tests'
// texture) lies in the fuzz folder, the working folder while an input runs.
// The renderer (the font tests' recording renderer) and the image loaders
// are made once per process. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_ImageFactory.h"
#include "QG_GuiDrawer.h"
#include "QR_FontTestRender.h"

#include "FuzzFiles.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	std::error_code error;
	std::filesystem::create_directories(FuzzFolder() + "/gui/skins", error);
	std::filesystem::copy_file(TVN_GUI_FIXTURES "/guiskin.tga", FuzzFolder() + "/gui/skins/demo.tga",
		std::filesystem::copy_options::overwrite_existing, error);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_FontTestRender* ourRender = new QR_FontTestRender(512);
	static const bool ourImagesFlag = QC_ImageFactory::Create();
	FuzzWorkingFolder folder;
	if (!ourImagesFlag || !folder.IsChanged() || !FuzzWriteInput("skin.ice", aData, aSize))
		return 0;
	QG_GuiDrawer* drawer = QG_GuiDrawer::Create("skin.ice");
	if (!drawer)
		return 0;
	const f32 rect[4] = {0.1f, 0.1f, 0.6f, 0.3f};
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	for (s32 prefab = 0; drawer->GetPrefab(prefab); ++prefab)
	{
		for (s32 part = 0; part < 9; ++part)
		{
			f32 width = 0.0f;
			f32 height = 0.0f;
			drawer->GetPrefabPartSize(prefab, part, width, height);
		}
		if (prefab < 8)
			drawer->DrawPrefab(rect, prefab, 0xFFFFFFFFu);
	}
	(void)drawer->GetPrefabIndex("ButtonUp");
	(void)drawer->GetFontIndex("Big");
	for (s32 font = 0; font < 4 && drawer->GetFont(font); ++font)
		drawer->PrintText(font, rect, u"Ab <#F80>c</>\u00E9\u4E00\u3002", clip, 0, -1.0f, true, false);
	drawer->Flush();
	QG_GuiDrawer::Destroy();
	// The recording renderer's notes go with the input, so that it leaves
	// the heap as it found it (libFuzzer scans for leaks after every input
	// that does not).
	std::vector<std::string>().swap(ourRender->Calls());
	std::vector<std::pair<f32, f32>>().swap(ourRender->myDrawOrigins);
	std::vector<u8>().swap(ourRender->myPlainDrawBytes);
	return 0;
}
