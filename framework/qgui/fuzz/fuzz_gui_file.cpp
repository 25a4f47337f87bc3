// libFuzzer target: any bytes as a compiled GUI file, loaded by the GUI
// manager through the widget factory (plain widgets and custom draw widgets
// registered), then reloaded, updated once with a resting pointer and drawn.
// Seeded with the compiled test GUIs. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QG_CustomDraw.h"
#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

#include "FuzzFiles.h"

#include <string>

namespace
{
	class FuzzDrawer : public QG_GuiDrawer
	{
	public:
		s32 GetPrefabIndex(const char*) override { return 1; }
		s32 GetFontIndex(const char*) override { return 0; }
		s32 LoadTexture(const char*) override { return 0; }
		s32 SetTextureFromImage(const char*, const QC_Image*) override { return -1; }
		void DrawPrefab(const f32[4], s32, u32) override {}
		void DrawTexture(const f32[4], s32, u32, f32) override {}
		void DrawCustom(const f32[4], QG_CustomDraw* aWidget, bool aFlag) override { aWidget->DrawCustom(aFlag); }
	};

	class FuzzDevice : public QG_Device
	{
	public:
		void Draw() override {}
		u32 GetNumButtons() override { return 2; }
		bool IsButtonDown(u32) override { return false; }
		bool WasButtonPressed(u32) override { return false; }
		bool WasButtonReleased(u32) override { return false; }
		s32 GetWheelDirection() override { return 0; }
		f32 GetX() override { return 0.5f; }
		f32 GetY() override { return 0.5f; }
		void SetToolTip(const char16_t*) override {}
		void ClearToolTip() override {}
		QG_ToolTipInfo* GetToolTipInfo() override { return &myInfo; }
		void Update() override {}
		QG_ToolTipInfo myInfo{this};
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	static FuzzDrawer ourDrawer;
	QG_GuiDrawer::SetInstance(&ourDrawer);
	QG_Factory factory;
	factory.RegisterDefaultKinds();
	factory.RegisterKind<QG_CustomDraw>("PLP_Button");
	QG_Manager manager(factory);
	if (manager.LoadScript(input.c_str(), false))
	{
		for (s32 i = 0; i < manager.GetGuiCount(); ++i)
			(void)manager.ActivateGui(manager.GetGuiAt(i)->myId, 0);
		manager.RequestReload();
		FuzzDevice device;
		(void)manager.Update(&device, true);
		manager.Draw();
	}
	QG_GuiDrawer::SetInstance(nullptr);
	return 0;
}
