#include "PL3D_Render_StandIn.h"

#include "PL_WindowPlacement.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderD3D.h"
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
	settings.myFullscreen = false;
	myFullscreenFlag = aSettings.myFullscreen;
	if (!QR_Render::ourRenderer->Init(settings))
	{
		QC_ERROR("The renderer could not be set up: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	return true;
}

bool PL3D_Render_StandIn::ChangeSettings(const QR_RenderSettings& aSettings)
{
	if (!QR_Render::ourRenderer)
		return false;
	QR_RenderSettings settings = aSettings;
	settings.myFullscreen = false;
	if (!QR_Render::ourRenderer->Update(settings))
	{
		QC_ERROR("The renderer refused the new settings: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	myFullscreenFlag = aSettings.myFullscreen;
	PL_WindowPlacement::Apply(QR_RenderD3D::ourWindows, aSettings.myWindowHandle, aSettings.myWidth, aSettings.myHeight,
		myFullscreenFlag, QC_CommandLine::IsPresent("borderlesswindow"));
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
