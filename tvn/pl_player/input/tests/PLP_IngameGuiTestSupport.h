// The demo's in-game GUIs ("gui/ingameslim.ice") on a real GUI manager for
// the tests of the in-game input and the HUD: the recording renderer makes
// the skin's texture, the domination bar's team models are faked, the
// view's own widget kinds are registered. PLP_ReleaseIngameGuis undoes it,
// the process's GUI drawer that the file's skin made included.
// PLP_LoadIngameGuiFile is the same for a test that has its renderer.
#pragma once

#include "PLP_BarModelFake.h"

#include "PLP_ViewWidgets.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <memory>

inline void PLP_LoadIngameGuiFile(QG_Factory& aFactory, std::unique_ptr<QG_Manager>& aManager)
{
	PLP_BarModelFake::Install();
	aFactory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(aFactory);
	aManager = std::make_unique<QG_Manager>(aFactory);
	ASSERT_TRUE(aManager->LoadScript("gui/ingameslim.ice", false));
}

inline void PLP_LoadIngameGuis(QR_RecordingRender& aRender, QG_Factory& aFactory, std::unique_ptr<QG_Manager>& aManager)
{
	QR_Render::ourRenderer = &aRender;
	PLP_LoadIngameGuiFile(aFactory, aManager);
}

inline void PLP_ReleaseIngameGuis(std::unique_ptr<QG_Manager>& aManager)
{
	aManager.reset();
	// A drawer left behind would keep its textures listed for the next
	// test's renderer to reload, from a data folder that is gone.
	QG_GuiDrawer::Destroy();
	QG_DrawerModel::ourGetModel = nullptr;
	QR_Render::ourRenderer = nullptr;
}
