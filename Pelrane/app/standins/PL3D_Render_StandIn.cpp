#include "PL3D_Render_StandIn.h"

#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"

PL3D_Render_StandIn::PL3D_Render_StandIn()
{
	ourInstance = this;
}

PL3D_Render_StandIn::~PL3D_Render_StandIn()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PL3D_Render_StandIn::CreateEngine(const Ice* /*aRenderFiles*/, const QR_RenderSettings& aSettings,
	const char* /*aFont*/, const char* /*aFontDefinition*/)
{
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	QR_ModelEmitterHook::Install();
	QR_ModelItemDrawer::Install();
	if (!QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10))
	{
		QC_ERROR("The renderer could not be created: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	QR_RenderSettings settings = aSettings;
	if (!QR_Render::ourRenderer->Init(settings))
	{
		QC_ERROR("The renderer could not be set up: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	return true;
}

bool PL3D_Render_StandIn::ChangeSettings(const QR_RenderSettings& /*aSettings*/)
{
	return true;
}

void PL3D_Render_StandIn::Render(bool /*anEventOkFlag*/)
{
	if (!QR_Render::ourRenderer)
		return;
	if (QR_Render::ourRenderer->BeginScene())
	{
		QR_Render::ourRenderer->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, ourClearColor, 1.0f, 0);
		QR_Render::ourRenderer->EndScene();
	}
}

bool PL3D_Render_StandIn::TakeScreenshot(const char* aFileName, bool /*aFirstFlag*/, bool /*aSecondFlag*/)
{
	if (!QR_Render::ourRenderer || !aFileName)
		return false;
	// The frame under the name as it is: a JPEG for a ".jpg" name.
	return QR_Render::ourRenderer->SaveScreenshot(aFileName, true, false);
}
