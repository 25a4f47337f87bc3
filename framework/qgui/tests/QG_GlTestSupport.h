// The fixture of the GUI's GL tests: the drawer over the GL back end (type 2,
// headless, made by the render factory) in a fixture folder, with the data
// folder's surfaces copied in (the device's set-up loads system and game
// ones) and the test's skin compiled there.
#pragma once

#include "QC_ImageFactory.h"
#include "QG_GuiDrawer.h"
#include "QG_TestSupport.h"
#include "QR_D3D10TestDrawing.h"

#include <filesystem>
#include <string>

class QG_GlDrawerTestBase : public QR_GlTestFactoryFixture
{
protected:
	// Copies the surfaces, compiles "<aSkinName>.ice" from aSkinSource and
	// starts the GL back end on an aWidth x aHeight screen. Call it through
	// ASSERT_NO_FATAL_FAILURE.
	void StartRenderer(const char* aSkinName, const std::string& aSkinSource, s32 aWidth, s32 aHeight)
	{
		std::filesystem::copy(TVN_SOURCE_DIR "/data/surfaces", "surfaces", std::filesystem::copy_options::recursive);
		ASSERT_TRUE(myFolder.CompileSource(aSkinName, aSkinSource));
		ASSERT_NO_FATAL_FAILURE(MakeFactoryRender());
		QR_RenderSettings settings;
		settings.myWidth = aWidth;
		settings.myHeight = aHeight;
		ASSERT_TRUE(myRender->Init(settings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	}
	// The drawer of "<aSkinName>.ice". Call it through ASSERT_NO_FATAL_FAILURE.
	void CreateDrawer(const char* aSkinName)
	{
		QG_GuiDrawer::SetInstance(nullptr);
		ASSERT_TRUE(QC_ImageFactory::Create());
		myDrawer = QG_GuiDrawer::Create((std::string(aSkinName) + ".ice").c_str());
		ASSERT_NE(myDrawer, nullptr);
	}
	void TearDown() override
	{
		QG_GuiDrawer::Destroy();
		ClearHooks();
		QC_ImageFactory::Destroy();
		ReleaseFactoryRender();
	}
	// The test's own statics, reset after the drawer is gone and before the
	// renderer goes.
	virtual void ClearHooks() {}

	QG_FixtureFolder myFolder;
	QG_GuiDrawer* myDrawer = nullptr;
};
